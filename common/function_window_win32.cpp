#include "common/function_window_win32.h"

#include "app/messages.h"
#include "app/window_menus.h"
#include "app/window_table.h"
#include "common/text_win32.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "settings/lvt_options.h"

#include <new>
#include <string>
#include <vector>

namespace lvt {
namespace {

// Per-window state of the shared behaviour, freed with the window.
struct Chrome {
    FunctionWindowHooks hooks;
    AppState* state = nullptr;
    uint32_t optionsChangedMessage = 0;
    HBRUSH white = nullptr;
};

// The function windows of the UI thread with their state. Every message of a
// function window looks its state up; a window property would cost a round
// trip to the window server each time, this list is in the process.
struct ChromeEntry {
    HWND window;
    Chrome* chrome;
};
std::vector<ChromeEntry> g_chromes;

Chrome* GetChrome(HWND hwnd) {
    for (const ChromeEntry& e : g_chromes) {
        if (e.window == hwnd) {
            return e.chrome;
        }
    }
    return nullptr;
}

void ForgetChrome(HWND hwnd) {
    for (size_t i = 0; i < g_chromes.size(); ++i) {
        if (g_chromes[i].window == hwnd) {
            g_chromes.erase(g_chromes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

HWND MainWindowOf(const AppState& s) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(s.MainWindow));
}

void Trace(const wchar_t* what) {
    OutputDebugStringW(L"Lurventiko function window: ");
    OutputDebugStringW(what);
    OutputDebugStringW(L"\n");
}

// ---------------------------------------------------------------- position

// A minimised window reports -32000/-32000; the next window must not open there.
void StorePosition(HWND hwnd, AppState& s) {
    RECT r;
    if (IsIconic(hwnd) || !GetWindowRect(hwnd, &r)) {
        return;
    }
    s.MainWindowRect = WindowRect{r.left, r.top, r.right, r.bottom};
}

void MoveToSharedPosition(HWND hwnd, const AppState& s) {
    SetWindowPos(hwnd, nullptr, s.MainWindowRect.left, s.MainWindowRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- tool tips

void CreateToolTips(HWND hwnd, AppState& s, const FunctionWindowHooks& hooks) {
    for (size_t i = 0; i < hooks.toolTipCount; ++i) {
        const ToolTipSpec& t = hooks.toolTips[i];
        AddToolTip(hwnd, hooks.code, s, t.controlId, t.stringId, t.slot);
    }
}

// Each tip is a window of its own and costs as much as a few controls; they
// are made once the window is on the screen. WM_TIMER comes after WM_PAINT,
// so the window is drawn first.
constexpr UINT_PTR kToolTipTimer = 0x4C56;

void ScheduleToolTips(HWND hwnd, AppState& s, const FunctionWindowHooks& hooks) {
    if (!SetTimer(hwnd, kToolTipTimer, USER_TIMER_MINIMUM, nullptr)) {
        CreateToolTips(hwnd, s, hooks);
    }
}

void OnToolTipTimer(HWND hwnd, const Chrome& c) {
    KillTimer(hwnd, kToolTipTimer);
    DestroyToolTips(*c.state, c.hooks.code);
    CreateToolTips(hwnd, *c.state, c.hooks);
}

// ---------------------------------------------------------------- popup menu

void SetItemText(HMENU menu, UINT item, BOOL byPosition, const std::u16string& text) {
    std::wstring w = ToW(text);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = w.data();
    SetMenuItemInfoW(menu, item, byPosition, &info);
}

void ShowPopup(HWND hwnd, const Chrome& c) {
    HMENU menu = LoadFunctionWindowMenu(*c.state, c.hooks.code);
    if (!menu) {
        return;
    }
    RECT r = {};
    GetWindowRect(hwnd, &r);
    const MenuPoint at = MenuAnchor(WindowRect{r.left, r.top, r.right, r.bottom});
    // The chosen command arrives as WM_COMMAND with lParam 0.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_LEFTBUTTON, at.x,
                   at.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

// ---------------------------------------------------------------- commands

bool SaveInputs(HWND hwnd, const Chrome& c) {
    return !c.hooks.saveInputs || c.hooks.saveInputs(hwnd, *c.state);
}

// Sends the exit question; the window stays whatever the answer.
void RequestExit(HWND hwnd, const Chrome& c) {
    if (SaveInputs(hwnd, c)) {
        SendMessageW(MainWindowOf(*c.state), UM_EXIT_REQUEST, 0, reinterpret_cast<LPARAM>(hwnd));
    }
}

void SelectMachine(HWND hwnd, const Chrome& c, uint32_t machine) {
    AppState& s = *c.state;
    if (!s.Options || machine >= kMachineCount) {
        return;
    }
    s.Options->CurrentMachine = static_cast<uint8_t>(machine);
    s.Options->SaveRequired = 1;
    SendMessageW(MainWindowOf(s), UM_SAVE_OPTIONS, 0, 0);
    if (c.hooks.machineChanged) {
        c.hooks.machineChanged(hwnd, s);
    }
}

// The copies matter: the main window destroys hwnd (and its Chrome) while the
// open message is being sent.
void OpenTarget(HWND hwnd, const Chrome& c, uint32_t target) {
    if (!SaveInputs(hwnd, c)) {
        return;
    }
    const AppState& s = *c.state;
    const uint32_t code = c.hooks.code;
    WindowSwitchRequest request = {};
    RequestFunctionWindow(hwnd, s, code, target, request);
}

void ShowOptions(HWND hwnd, const Chrome& c) {
    if (!SaveInputs(hwnd, c)) {
        return;
    }
    c.state->OptionsCallerCode = c.hooks.code;
    SendMessageW(MainWindowOf(*c.state), UM_SHOW_OPTIONS, 0, reinterpret_cast<LPARAM>(hwnd));
}

bool OnMenuCommand(HWND hwnd, const Chrome& c, uint32_t id) {
    const MenuCommand cmd = ResolveMenuCommand(c.hooks.code, id);
    switch (cmd.action) {
    case MenuAction::OpenWindow: OpenTarget(hwnd, c, cmd.targetCode); return true;
    case MenuAction::ShowOptions: ShowOptions(hwnd, c); return true;
    case MenuAction::SelectMachine: SelectMachine(hwnd, c, cmd.machine); return true;
    case MenuAction::None: return false;
    }
    return false;
}

bool OnCommand(HWND hwnd, const Chrome& c, WPARAM wp, LPARAM lp) {
    const uint32_t id = LOWORD(wp);
    const uint32_t notification = HIWORD(wp);
    if (lp == 0) { // a menu item (accelerators have notification 1)
        return notification == 0 && OnMenuCommand(hwnd, c, id);
    }
    if (notification != BN_CLICKED) {
        return false;
    }
    if (id == c.hooks.code) {
        ShowPopup(hwnd, c);
        return true;
    }
    if (c.hooks.exitButtonId != 0 && id == static_cast<uint32_t>(c.hooks.exitButtonId)) {
        RequestExit(hwnd, c);
        return true;
    }
    return false;
}

void OnOptionsChanged(HWND hwnd, const Chrome& c) {
    // The language may have changed: the tips are created anew in it.
    KillTimer(hwnd, kToolTipTimer);
    DestroyToolTips(*c.state, c.hooks.code);
    CreateToolTips(hwnd, *c.state, c.hooks);
    if (c.hooks.optionsChanged) {
        c.hooks.optionsChanged(hwnd, *c.state);
    }
}

void Detach(HWND hwnd, Chrome* c) {
    ForgetChrome(hwnd);
    if (c->white) {
        DeleteObject(c->white);
    }
    delete c;
}

bool Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result, Chrome* c) {
    switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        *result = HandleCtlColor(msg, reinterpret_cast<HDC>(wp), c->white);
        return true;
    case WM_MOVE:
    case WM_EXITSIZEMOVE: StorePosition(hwnd, *c->state); return false;
    case WM_DESTROY:
        StorePosition(hwnd, *c->state);
        // The tips go with their owner; their slots must not keep stale handles.
        DestroyToolTips(*c->state, c->hooks.code);
        return false;
    case WM_NCDESTROY: Detach(hwnd, c); return false;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) != SC_CLOSE) {
            return false;
        }
        RequestExit(hwnd, *c);
        *result = TRUE;
        return true;
    case WM_COMMAND: *result = TRUE; return OnCommand(hwnd, *c, wp, lp);
    case WM_TIMER:
        if (wp != kToolTipTimer) {
            return false;
        }
        OnToolTipTimer(hwnd, *c);
        *result = TRUE;
        return true;
    default: break;
    }
    if (msg == c->optionsChangedMessage) {
        OnOptionsChanged(hwnd, *c);
        *result = TRUE;
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- public

bool FunctionWindowInit(HWND hwnd, AppState& s, const FunctionWindowHooks& hooks) {
    try {
        const FunctionWindowInfo* info = FindWindowByCode(hooks.code);
        if (!info || GetChrome(hwnd)) {
            return false;
        }
        Chrome* c = new (std::nothrow) Chrome;
        if (!c) {
            return false;
        }
        c->hooks = hooks;
        c->state = &s;
        c->optionsChangedMessage = info->optionsChanged;
        c->white = CreateSolidBrush(RGB(255, 255, 255));
        try {
            g_chromes.push_back({hwnd, c});
        } catch (...) {
            Detach(hwnd, c);
            return false;
        }
        MoveToSharedPosition(hwnd, s);
        ScheduleToolTips(hwnd, s, c->hooks);
        return true;
    } catch (...) {
        Trace(L"initialisation failed");
        return false;
    }
}

bool FunctionWindowHandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result) {
    *result = 0;
    Chrome* c = GetChrome(hwnd);
    if (!c) {
        return false;
    }
    try {
        return Dispatch(hwnd, msg, wp, lp, result, c);
    } catch (...) {
        Trace(L"a message handler failed");
        *result = 0;
        return true;
    }
}

AppState* FunctionWindowState(HWND hwnd) {
    Chrome* c = GetChrome(hwnd);
    return c ? c->state : nullptr;
}

bool RequestFunctionWindow(HWND hwnd, const AppState& s, uint32_t senderCode, uint32_t targetCode,
                           WindowSwitchRequest& request) {
    const FunctionWindowInfo* target = FindWindowByCode(targetCode);
    HWND main = MainWindowOf(s);
    if (!target || !main) {
        return false;
    }
    request.SenderCode = senderCode;
    request.SenderWindow = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd));
    SendMessageW(main, target->openMessage, 0, reinterpret_cast<LPARAM>(&request));
    return true;
}

HMENU LoadFunctionWindowMenu(const AppState& s, uint32_t code) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.Instance));
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(code));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu) {
            DestroyMenu(menu);
        }
        return nullptr;
    }
    LocalisePopupMenu(popup, s, code);
    ShowMachineItems(popup, s);
    return menu;
}

void LocalisePopupMenu(HMENU popup, const AppState& s, uint32_t code) {
    const WindowMenu* menu = FindWindowMenu(code);
    if (!popup || !menu || !s.LanguageModuleLoaded) {
        return;
    }
    SubMenuText subs[3];
    const size_t n = SubMenuTexts(*menu, subs);
    for (size_t i = 0; i < n; ++i) {
        SetItemText(popup, subs[i].position, TRUE, LoadText(s, subs[i].textId));
    }
    for (uint16_t id : menu->commands) {
        if (const uint32_t text = MenuCommandTextId(code, id)) {
            SetItemText(popup, id, FALSE, LoadText(s, text));
        }
    }
}

// Shown with and without a language library: the names are the user's own
// and the check mark is the only sign of the machine in use.
void ShowMachineItems(HMENU popup, const AppState& s) {
    if (!popup || !s.Options || GetMenuState(popup, kMachineCommandFirst, MF_BYCOMMAND) == ~0u) {
        return;
    }
    const std::u16string empty = LoadText(s, kTextEmptyMachine);
    const uint32_t current = s.Options->CurrentMachine;
    constexpr size_t kNameCapacity = sizeof(MachineProfile::MachineName) / sizeof(char16_t);
    for (uint32_t i = 0; i < kMachineCommandCount; ++i) {
        const UINT id = kMachineCommandFirst + i;
        const char16_t* name = s.Options->Machines[i].MachineName;
        SetItemText(popup, id, FALSE, MachineItemText(name, kNameCapacity, empty));
        CheckMenuItem(popup, id, MF_BYCOMMAND | (i == current ? MF_CHECKED : MF_UNCHECKED));
    }
}

} // namespace lvt
