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

constexpr wchar_t kPageProperty[] = L"LvtOptionsPage";

HWND MakeToolTipWindow(HWND owner) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (tip) {
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    return tip;
}

void AddTool(HWND tip, HWND page, HWND control, const std::wstring& text) {
    TOOLINFOW ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = page;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = const_cast<wchar_t*>(text.c_str()); // copied by the control
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

UINT IconFlags(PageMessageIcon icon) {
    return icon == PageMessageIcon::Question ? MB_ICONQUESTION : MB_ICONERROR;
}

HWND OwnerOf(HWND page, const AppState& s, PageMessageOwner owner) {
    switch (owner) {
    case PageMessageOwner::Page: return page;
    case PageMessageOwner::MainWindow: return MainWindowOf(s);
    case PageMessageOwner::None: break;
    }
    return nullptr;
}

} // namespace

PageBase::~PageBase() {
    if (white) {
        DeleteObject(white);
    }
}

AppState* PageStateFromInit(LPARAM lp) {
    const auto* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lp);
    return psp ? reinterpret_cast<AppState*>(psp->lParam) : nullptr;
}

void AttachPage(HWND page, PageBase* base, AppState& s, int index) {
    base->state = &s;
    base->index = index;
    base->white = CreateSolidBrush(RGB(255, 255, 255));
    SetPropW(page, kPageProperty, base);
}

PageBase* GetPage(HWND page) {
    return static_cast<PageBase*>(GetPropW(page, kPageProperty));
}

void DetachPage(HWND page) {
    delete static_cast<PageBase*>(RemovePropW(page, kPageProperty));
}

HWND SheetOf(HWND page) {
    return GetParent(page);
}

HWND MainWindowOf(const AppState& s) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(s.MainWindow));
}

void MarkPageModified(HWND page, PageBase& p) {
    if (p.filling) {
        return;
    }
    p.options().PageModified[p.index] = 1;
    HWND sheet = SheetOf(page);
    PropSheet_Changed(sheet, page);
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void RequestSave(const AppState& s) {
    if (HWND main = MainWindowOf(s)) {
        SendMessageW(main, UM_SAVE_OPTIONS, 0, 0);
    }
}

void SaveNow(AppState& s) {
    s.Options->SaveRequired = 1;
    RequestSave(s);
}

bool PageCtlColor(HWND page, const PageBase& p, UINT msg, WPARAM wp, INT_PTR* result) {
    if (msg == WM_ERASEBKGND) {
        // Themed pages paint the tab's texture and never ask WM_CTLCOLORDLG.
        RECT r;
        GetClientRect(page, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, p.white);
        *result = TRUE;
        return true;
    }
    if (msg != WM_CTLCOLORDLG && msg != WM_CTLCOLORSTATIC) {
        return false;
    }
    *result = HandleCtlColor(msg, reinterpret_cast<HDC>(wp), p.white);
    return true;
}

// ---------------------------------------------------------------- controls

std::u16string FieldText(HWND page, int id, int capacity) {
    std::wstring text(static_cast<size_t>(capacity), L'\0');
    const int n = GetDlgItemTextW(page, id, text.data(), capacity);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return ToU(text);
}

void SetFieldText(HWND page, int id, std::u16string_view text) {
    SetDlgItemTextW(page, id, ToW(std::u16string(text)).c_str());
}

void WriteBackField(HWND page, int id, std::u16string_view text) {
    SetFieldText(page, id, text);
    const auto end = static_cast<LPARAM>(text.size());
    SendDlgItemMessageW(page, id, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void EnableControl(HWND page, int id, bool enabled) {
    EnableWindow(GetDlgItem(page, id), enabled ? TRUE : FALSE);
}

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
        items.push_back(ChoiceText(choices[i], s.LanguageModuleLoaded != 0, s.LanguageModule));
    }
    FillCombo(page, id, items);
}

int32_t ComboPosition(HWND page, int id) {
    const LRESULT pos = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
    return pos == CB_ERR ? -1 : static_cast<int32_t>(pos);
}

void SelectCombo(HWND page, int id, int32_t position) {
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

// ---------------------------------------------------------------- texts

void LocalisePage(HWND page, const AppState& s, const PageLabel* labels, size_t count) {
    if (!s.LanguageModuleLoaded) {
        return;
    }
    const int32_t lengthUnit = s.Options && s.Options->LengthUnit == 1 ? 1 : 0;
    for (size_t i = 0; i < count; ++i) {
        const PageLabel& l = labels[i];
        if (l.unitKind == 0) {
            SetControlText(page, l.controlId, s, l.stringId);
        } else {
            SetControlTextWithUnit(page, l.controlId, s, lengthUnit, l.stringId, l.unitKind);
        }
    }
}

void CreatePageToolTips(HWND page, PageBase& p, const PageToolTip* tips, size_t count) {
    if (p.toolTip) {
        DestroyWindow(p.toolTip);
    }
    p.toolTip = MakeToolTipWindow(page);
    if (!p.toolTip) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (HWND control = GetDlgItem(page, tips[i].controlId)) {
            AddTool(p.toolTip, page, control,
                    ToW(LoadText(*p.state, tips[i].stringId, kToolTipTextCapacity)));
        }
    }
}

int ShowPageMessageText(HWND page, AppState& s, const PageMessage& style, std::u16string_view text,
                        std::u16string_view caption) {
    MessageStyle ms;
    ms.owner = OwnerOf(page, s, style.owner);
    ms.flags = IconFlags(style.icon) | (style.yesNo ? MB_YESNO : MB_OK);
    return ShowMessageText(s, ms, text, caption);
}

int ShowPageMessage(HWND page, AppState& s, const PageMessage& message) {
    const PageMessageTexts t =
        ResolvePageMessage(message, s.LanguageModuleLoaded != 0, s.LanguageModule);
    return ShowPageMessageText(page, s, message, t.text, t.caption);
}

INT_PTR PageNotifyResult(HWND page, LONG_PTR result) {
    SetWindowLongPtrW(page, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace lvt
