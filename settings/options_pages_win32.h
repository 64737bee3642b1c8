#pragma once
// What the three pages of the Options dialog do alike: their per-page state,
// the white background, the page-modified flag with PSM_CHANGED, field and
// combo-box access, localised labels, tool tips and message boxes.
#include <windows.h>

#include "app/app_state.h"
#include "common/ui_win32.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

// Index of a page in LVT_Options.PageModified.
enum OptionsPageIndex : int { kPageGeneral = 0, kPageMachine1 = 1, kPageMachine2 = 2 };

// The page procedures (one file each).
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK Machine1PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK Machine2PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);

// State every page keeps. A page derives its own struct from it; the struct
// is created at WM_INITDIALOG and deleted at WM_NCDESTROY.
struct PageBase {
    AppState* state = nullptr;
    int index = 0;
    // Set while the page writes its own controls: their change notifications
    // are not the user's changes.
    bool filling = false;
    HWND toolTip = nullptr;

    PageBase() = default;
    PageBase(const PageBase&) = delete;
    PageBase& operator=(const PageBase&) = delete;
    virtual ~PageBase();

    LVT_Options& options() const { return *state->Options; }
    int32_t lengthUnit() const { return state->Options->LengthUnit == 1 ? 1 : 0; }
};

// The AppState* the sheet handed to the page (PROPSHEETPAGE.lParam of
// WM_INITDIALOG).
AppState* PageStateFromInit(LPARAM lp);
// Attaches the page's state (taking ownership).
void AttachPage(HWND page, PageBase* base, AppState& s, int index);
PageBase* GetPage(HWND page);
template <typename T> T* GetPageAs(HWND page) {
    return static_cast<T*>(GetPage(page));
}
// Deletes the page's state (WM_NCDESTROY).
void DetachPage(HWND page);

// The dialog procedure of a page: Init makes the page's state at
// WM_INITDIALOG, WM_NCDESTROY deletes it, the colour messages get the white
// page, and every other message goes to Dispatch with the state. No
// exception leaves the procedure.
template <typename Page, BOOL (*Init)(HWND, LPARAM),
          INT_PTR (*Dispatch)(HWND, Page&, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        if (msg == WM_INITDIALOG) {
            return Init(page, lp);
        }
        if (msg == WM_NCDESTROY) {
            DetachPage(page);
            return FALSE;
        }
        Page* p = GetPageAs<Page>(page);
        if (!p) {
            return FALSE;
        }
        INT_PTR result = 0;
        if (PageCtlColor(page, *p, msg, wp, &result)) {
            return result;
        }
        return Dispatch(page, *p, msg, wp, lp);
    } catch (...) {
        return FALSE;
    }
}

HWND SheetOf(HWND page);

// A change the user made: the page's flag, the sheet's Apply button, a
// repaint. Ignored while the page fills its controls.
void MarkPageModified(HWND page, PageBase& p);
// SaveRequired := 1, then the save request (RequestOptionsSave).
void SaveNow(AppState& s);

// WM_ERASEBKGND, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC: white page, black labels.
// Returns true with the dialog result in result when the message was one of
// them.
bool PageCtlColor(HWND page, const PageBase& p, UINT msg, WPARAM wp, INT_PTR* result);

// ---------------------------------------------------------------- controls
// Fields: FieldText, SetFieldText, WriteBackField and EnableControl of
// common/ui_win32.h.

bool IsChecked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);

void FillCombo(HWND page, int id, const std::vector<std::u16string>& items);
void FillChoiceCombo(HWND page, int id, const TextChoice* choices, size_t count, const AppState& s);
// -1 when nothing is selected.
int32_t ComboPosition(HWND page, int id);
// A position outside the list selects nothing.
void SelectCombo(HWND page, int id, int32_t position);

// ---------------------------------------------------------------- texts

// Labels: ControlLabel and LocaliseLabels of common/ui_win32.h.

struct PageToolTip {
    int controlId;
    uint32_t stringId;
};
// One tool-tip control for the page (destroyed with it); a previous one of
// the page is destroyed first, so the tips can be made again in a new
// language.
void CreatePageToolTips(HWND page, PageBase& p, const PageToolTip* tips, size_t count);

// Sets MessageBoxPending and shows the message with its icon and owner
// (None, the page, or the main window). Returns MessageBoxW's answer.
int ShowPageMessage(HWND page, AppState& s, const PageMessage& message);
// The same for a text and caption the caller already has.
int ShowPageMessageText(HWND page, AppState& s, const PageMessage& style, std::u16string_view text,
                        std::u16string_view caption);

// PSNRET_* as the result of a WM_NOTIFY of a property sheet page.
INT_PTR PageNotifyResult(HWND page, LONG_PTR result);

} // namespace lvt
