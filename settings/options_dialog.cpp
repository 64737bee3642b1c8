/*
 * Builds and shows the Options property sheet, either modal or modeless, with three pages: general
 * and two machine pages. Prepare fills one SheetSetup from the page table. It loads the caption
 * and titles through the program's text lookup and hands the AppState to every page. SheetCallback
 * marks the sheet as an application window before the sheet is created.
 */
#include "settings/options_dialog.h"

#include <commctrl.h>
#include <prsht.h>

#include "common/text_win32.h"
#include "common/wstr_win32.h"
#include "resources/options_ids.h"
#include "settings/options_pages_win32.h"
#include "text_ids.h"

#include <array>
#include <string>

namespace lvt {
namespace {

struct PageSpec {
    int templateId;
    uint32_t titleId;
    DLGPROC proc;
};

// The array order is the tab order, and nStartPage 0 opens the sheet on the general page.
constexpr PageSpec kPages[] = {
    {IDD_OPTIONS_GENERAL, IDS_OPTIONS_GENERAL_TITLE, GeneralPageProc},
    {IDD_OPTIONS_MACHINE1, IDS_OPTIONS_MACHINE1_TITLE, Machine1PageProc},
    {IDD_OPTIONS_MACHINE2, IDS_OPTIONS_MACHINE2_TITLE, Machine2PageProc},
};
constexpr size_t kPageCount = std::size(kPages);

// The header and the texts it points to; comctl32 copies them while the
// sheet is created.
struct SheetSetup {
    std::wstring caption;
    std::array<std::wstring, kPageCount> titles;
    std::array<PROPSHEETPAGEW, kPageCount> pages = {};
    PROPSHEETHEADERW header = {};
};

// The main window that owns the sheet is hidden: like the function windows the
// sheet needs its own taskbar button, or it could be lost behind other
// programs while the calling window waits for it.
int CALLBACK SheetCallback(HWND, UINT msg, LPARAM lp) {
    // Only the pre-create notification carries the dialog template in lp; every other call is
    // ignored.
    if (msg != PSCB_PRECREATE || !lp) {
        return 0;
    }
    auto* words = reinterpret_cast<WORD*>(lp);
    // An extended template begins with dlgVer and signature, two WORDs, followed by a DWORD
    // helpID, so exStyle starts four WORDs in. The plain template has a named field instead.
    if (words[0] == 1 && words[1] == 0xFFFF) { // DLGTEMPLATEEX: dlgVer 1, signature
        DWORD* exStyle = reinterpret_cast<DWORD*>(words + 4);
        *exStyle |= WS_EX_APPWINDOW;
    } else {
        reinterpret_cast<DLGTEMPLATE*>(lp)->dwExtendedStyle |= WS_EX_APPWINDOW;
    }
    return 0;
}

void Prepare(SheetSetup& setup, HWND owner, AppState& s, DWORD extraFlags) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.Instance));
    setup.caption = ToW(LoadText(s, IDS_OPTIONS_CAPTION));
    for (size_t i = 0; i < kPageCount; ++i) {
        setup.titles[i] = ToW(LoadText(s, kPages[i].titleId));
        PROPSHEETPAGEW& p = setup.pages[i];
        p.dwSize = sizeof p;
        p.dwFlags = PSP_USETITLE;
        p.hInstance = instance;
        p.pszTemplate = MAKEINTRESOURCEW(kPages[i].templateId);
        p.pfnDlgProc = kPages[i].proc;
        p.pszTitle = setup.titles[i].c_str();
        // Every page receives &s through its PROPSHEETPAGE, which is how the page procedures reach
        // the application state.
        p.lParam = reinterpret_cast<LPARAM>(&s);
    }
    PROPSHEETHEADERW& h = setup.header;
    h.dwSize = sizeof h;
    // PSH_USECALLBACK is what makes comctl32 call pfnCallback; extraFlags adds PSH_MODELESS for
    // CreateOptionsSheet and is 0 for the modal sheet.
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP | PSH_USECALLBACK | extraFlags;
    h.pfnCallback = SheetCallback;
    h.hwndParent = owner;
    h.hInstance = instance;
    h.pszCaption = setup.caption.c_str();
    h.nPages = static_cast<UINT>(kPageCount);
    h.nStartPage = 0;
    h.ppsp = setup.pages.data();
}

void EnsureCommonControls() {
    // The tab classes cover the sheet's tab control.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

} // namespace

void ShowOptionsDialog(HWND owner, AppState& s) {
    // Without a loaded settings record, no sheet is shown.
    if (!s.Options) {
        return;
    }
    EnsureCommonControls();
    SheetSetup setup;
    Prepare(setup, owner, s, 0);
    PropertySheetW(&setup.header);
}

HWND CreateOptionsSheet(HWND owner, AppState& s) {
    if (!s.Options) {
        return nullptr;
    }
    EnsureCommonControls();
    SheetSetup setup;
    Prepare(setup, owner, s, PSH_MODELESS);
    const INT_PTR sheet = PropertySheetW(&setup.header);
    // A modeless sheet returns its window handle; zero or a negative result means it was not
    // created.
    return sheet > 0 ? reinterpret_cast<HWND>(sheet) : nullptr;
}

} // namespace lvt
