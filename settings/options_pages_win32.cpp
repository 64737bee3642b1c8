/*
 * Shared plumbing of the Options dialog pages. At WM_INITDIALOG, AttachPage hangs each page's
 * state object on its window as a property. GetPage finds it for every later message, and
 * DetachPage deletes it at WM_NCDESTROY. MarkPageModified records a user edit in the options
 * record and signals the sheet, unless the page is filling its own controls. The other helpers
 * wrap check boxes, combo boxes, tool tips and message boxes, so that texts follow the loaded
 * language module.
 */
#include "settings/options_pages_win32.h"

#include <commctrl.h>
#include <prsht.h>

#include "app/messages.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"

namespace lvt {
namespace {

// Property name under which the page window holds its PageBase pointer; AttachPage, GetPage and
// DetachPage must all use this same name.
constexpr wchar_t kPageProperty[] = L"LvtOptionsPage";

UINT IconFlags(PageMessageIcon icon) {
    return icon == PageMessageIcon::Question ? MB_ICONQUESTION : MB_ICONERROR;
}

// None maps to nullptr, which gives an unowned message box.
HWND OwnerOf(HWND page, const AppState& s, PageMessageOwner owner) {
    switch (owner) {
    case PageMessageOwner::Page: return page;
    case PageMessageOwner::MainWindow: return MainWindowOf(s);
    case PageMessageOwner::None: break;
    }
    return nullptr;
}

} // namespace

PageBase::~PageBase() = default;

// For a property-sheet page, lp of WM_INITDIALOG points at the PROPSHEETPAGEW, whose lParam
// carries the AppState the sheet was built with; a null lp yields nullptr.
AppState* PageStateFromInit(LPARAM lp) {
    const auto* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lp);
    return psp ? reinterpret_cast<AppState*>(psp->lParam) : nullptr;
}

void AttachPage(HWND page, PageBase* base, AppState& s, int index) {
    base->state = &s;
    base->index = index;
    // state and index are set before the pointer is stored, so GetPage never returns a base that
    // is only half set up.
    SetPropW(page, kPageProperty, base);
}

PageBase* GetPage(HWND page) {
    return static_cast<PageBase*>(GetPropW(page, kPageProperty));
}

void DetachPage(HWND page) {
    // RemovePropW hands back the stored pointer, or null when none is stored, and deleting null
    // does nothing, so a page without state frees nothing.
    delete static_cast<PageBase*>(RemovePropW(page, kPageProperty));
}

HWND SheetOf(HWND page) {
    return GetParent(page);
}

void MarkPageModified(HWND page, PageBase& p) {
    // Notifications caused by the page writing its own controls are not recorded as the user's
    // changes.
    if (p.filling) {
        return;
    }
    // index is the value given to AttachPage, one of the OptionsPageIndex values, and selects this
    // page's flag.
    p.options().PageModified[p.index] = 1;
    HWND sheet = SheetOf(page);
    PropSheet_Changed(sheet, page);
    // RDW_UPDATENOW repaints the sheet and all its children at once instead of waiting for the
    // next paint.
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void SaveNow(AppState& s) {
    // SaveOptionsFile saves only when this byte is exactly 1, so without it the request would end
    // as NotRequired.
    s.Options->SaveRequired = 1;
    RequestOptionsSave(s);
}

bool PageCtlColor(HWND page, const PageBase& p, UINT msg, WPARAM wp, INT_PTR* result) {
    // The whole client area is filled white, and TRUE tells the dialog manager the background is
    // already erased, so nothing paints over it.
    if (msg == WM_ERASEBKGND) {
        // Themed pages paint the tab's texture and never ask WM_CTLCOLORDLG.
        RECT r;
        GetClientRect(page, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, WhiteBrush());
        *result = TRUE;
        return true;
    }
    if (msg != WM_CTLCOLORDLG && msg != WM_CTLCOLORSTATIC) {
        return false;
    }
    *result = HandleCtlColor(msg, reinterpret_cast<HDC>(wp));
    return true;
}

// ---------------------------------------------------------------- controls

bool IsChecked(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void SetChecked(HWND page, int id, bool checked) {
    CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void FillCombo(HWND page, int id, const std::vector<std::u16string>& items) {
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item.c_str())));
    }
}

void FillChoiceCombo(HWND page, int id, const TextChoice* choices, size_t count,
                     const AppState& s) {
    std::vector<std::u16string> items;
    for (size_t i = 0; i < count; ++i) {
        // Any nonzero LanguageModuleLoaded counts as loaded.
        items.push_back(ChoiceText(choices[i], s.LanguageModuleLoaded != 0, s.LanguageModule));
    }
    FillCombo(page, id, items);
}

int32_t ComboPosition(HWND page, int id) {
    const LRESULT pos = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
    // CB_ERR, returned when nothing is selected, becomes -1.
    return pos == CB_ERR ? -1 : static_cast<int32_t>(pos);
}

void SelectCombo(HWND page, int id, int32_t position) {
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

// ---------------------------------------------------------------- texts

void CreatePageToolTips(HWND page, PageBase& p, const PageToolTip* tips, size_t count) {
    // Destroying the old control first keeps a rebuild in a new language from leaving two tool-tip
    // windows on the page.
    if (p.toolTip) {
        DestroyWindow(p.toolTip);
    }
    p.toolTip = CreateToolTipWindow(page);
    if (!p.toolTip) {
        return;
    }
    // A maximum width of 400 pixels makes long tips wrap onto several lines.
    SendMessageW(p.toolTip, TTM_SETMAXTIPWIDTH, 0, 400);
    for (size_t i = 0; i < count; ++i) {
        // Controls that the page does not contain are skipped.
        if (HWND control = GetDlgItem(page, tips[i].controlId)) {
            RegisterTool(p.toolTip, page, control,
                         ToW(Text(*p.state, tips[i].stringId, kToolTipTextCapacity)).c_str());
        }
    }
}

int ShowPageMessageText(HWND page, AppState& s, const PageMessage& style, std::u16string_view text,
                        std::u16string_view caption) {
    MessageStyle ms;
    ms.owner = OwnerOf(page, s, style.owner);
    // With yesNo the answer is IDYES or IDNO; otherwise the box has only OK.
    ms.flags = IconFlags(style.icon) | (style.yesNo ? MB_YESNO : MB_OK);
    return ShowMessageText(s, ms, text, caption);
}

int ShowPageMessage(HWND page, AppState& s, const PageMessage& message) {
    const PageMessageTexts t =
        ResolvePageMessage(message, s.LanguageModuleLoaded != 0, s.LanguageModule);
    return ShowPageMessageText(page, s, message, t.text, t.caption);
}

INT_PTR PageNotifyResult(HWND page, LONG_PTR result) {
    // A property-sheet page answers WM_NOTIFY through DWLP_MSGRESULT; returning TRUE makes the
    // dialog manager use that value.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace lvt
