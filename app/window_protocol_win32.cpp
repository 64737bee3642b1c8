// The function-window protocol of the main window: opening windows with
// their hand-over values, the Options hand-over, the exit question, saving,
// the calculations plug-in and the data folder.
#include "app/calculations_library_win32.h"
#include "app/main_window.h"

#include "app/function_windows_win32.h"
#include "app/messages.h"
#include "app/support_win32.h"
#include "app/window_protocol.h"
#include "app/window_table.h"
#include "plugin/plugin_api.h"
#include "text_ids.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "text_ids.h"

#include <shellapi.h>

namespace lvt {
namespace {

void RefreshHeader(HWND hwnd) {
    MainGlobals& g = Globals();
    AppState& s = *g.state;
    s.LanguageModule = ToSlot(g.languageModule);
    s.MainWindow = ToSlot(hwnd);
    s.Instance = ToSlot(g.instance);
    s.LanguageModuleLoaded = g.languageModule ? 1 : 0;
    s.Options = g.options;
}

void CloseWindowHandle(HWND hwnd, uint64_t slotValue) {
    HWND w = FromSlot<HWND>(slotValue);
    if (w && w != hwnd && IsWindow(w)) {
        SendMessageW(w, WM_CLOSE, 0, 0);
        DestroyWindow(w);
    }
}

// refused: set when the user has already been told why nothing opened.
HWND RunCalculations(HWND hwnd, bool* refused = nullptr);

// The Options sheet and the exit question belong to the hidden main window:
// when they close, the keyboard would stay with it. It goes back to the
// function window the user came from.
void GiveKeyboardBack(HWND caller) {
    if (caller && IsWindow(caller) && IsWindowVisible(caller)) {
        SetForegroundWindow(caller);
        SetActiveWindow(caller);
    }
}

// The function cannot be opened (its window is not part of this installation,
// or the calculations library cannot be loaded): the user is told, and the
// window the request came from stays.
void TellNotAvailable(HWND owner, AppState& s, const FunctionWindowInfo& target) {
    ShowMessageText(s, MessageStyle{owner, MB_OK | MB_ICONINFORMATION},
                    Text(s, IDS_FUNCTION_NOT_AVAILABLE), Text(s, target.menuTextId));
}

// Opens the target first and closes the requesting window only once the
// target exists, so that a switch never leaves the user without a window.
// Returns 1 when the target was opened.
LRESULT OnOpenWindow(HWND hwnd, const FunctionWindowInfo& target, LPARAM lp) {
    AppState* s = Globals().state;
    auto* request = reinterpret_cast<WindowSwitchRequest*>(lp);
    if (!request || !s) {
        return 0;
    }
    ApplyHandover(*s, *request, target.code);
    RefreshHeader(hwnd);
    const uint32_t previousCode = s->CurrentWindowCode;
    s->CurrentWindowCode = target.code;
    HWND opened = nullptr;
    bool refused = false;
    if (target.code == kWindowMic) {
        opened = RunCalculations(hwnd, &refused);
    } else if (DLGPROC proc = FunctionWindowProc(target.code)) {
        opened = CreateDialogParamW(Globals().instance, MAKEINTRESOURCEW(target.dialogTemplate),
                                    hwnd, proc, reinterpret_cast<LPARAM>(s));
        if (opened) {
            s->WindowSlots[target.slot] = ToSlot(opened);
        }
    }
    HWND sender = FromSlot<HWND>(request->SenderWindow);
    if (!opened) {
        s->CurrentWindowCode = previousCode;
        // A refused library has said why already; one message is enough.
        if (!refused) {
            TellNotAvailable(sender && IsWindow(sender) ? sender : nullptr, *s, target);
        }
        GiveKeyboardBack(sender);
        return 0;
    }
    CloseWindowHandle(hwnd, request->SenderWindow);
    if (target.code == kWindowSdr) {
        CloseWindowHandle(hwnd, request->SecondWindow);
    }
    return 1;
}

// A customer library that ordinary users can change is refused with a
// message that says why (and *refused set); a missing one is a normal case
// (nothing happens).
bool CustomLibraryMayLoad(AppState& s, bool* refused) {
    const LibraryAccess access = CustomLibraryAccess(kCustomLibraryFile);
    if (access == LibraryAccess::Writable) {
        ShowMessage(s, nullptr, IDS_MIC_CUSTOM_LIBRARY_UNSAFE, IDS_ERROR_CAPTION);
        if (refused) {
            *refused = true;
        }
    }
    return access == LibraryAccess::Safe;
}

// Loads the calculations library of the settings' level and calls its
// export; the dialog it made, or null.
HWND RunCalculations(HWND hwnd, bool* refused) {
    MainGlobals& g = Globals();
    if (g.calcLibrary) {
        FreeLibrary(g.calcLibrary);
        g.calcLibrary = nullptr;
    }
    if (!g.state || !g.options) {
        return nullptr;
    }
    std::wstring file;
    const char* entry = nullptr;
    switch (g.options->CalculationLevel) {
    case 1:
        // Beside the program only, never from the working directory or PATH.
        file = W(ProgramFile(reinterpret_cast<const char16_t*>(kCommonLibraryFile)).c_str());
        entry = kCommonEntry;
        break;
    case 2:
        if (!CustomLibraryMayLoad(*g.state, refused)) {
            return nullptr;
        }
        file = kCustomLibraryFile;
        entry = kCustomEntry;
        break;
    default: return nullptr;
    }
    g.calcLibrary = file.empty() ? nullptr : LoadLibraryW(file.c_str());
    if (!g.calcLibrary) {
        return nullptr;
    }
    // GetProcAddress hands out a generic function pointer; go through void*.
    auto show = reinterpret_cast<CalculationsEntry>(
        reinterpret_cast<void*>(GetProcAddress(g.calcLibrary, entry)));
    return show ? show(hwnd, g.state) : nullptr;
}

LRESULT OnRunCalculations(HWND hwnd) {
    RunCalculations(hwnd);
    return 0;
}

LRESULT OnShowOptions(HWND hwnd, LPARAM lp) {
    MainGlobals& g = Globals();
    if (!g.state || !g.options) {
        return 0;
    }
    AppState& s = *g.state;
    HWND caller = reinterpret_cast<HWND>(lp);
    RefreshHeader(hwnd);
    EnableWindow(caller, FALSE);
    RunOptionsDialog(hwnd, s);
    EnableWindow(caller, TRUE);
    if (g.options->RestartRequired) {
        g.options->RestartRequired = 0;
        SendMessageW(hwnd, UM_RESTART, 0, 0);
        return 0;
    }
    if (!s.OptionsChanged && !s.KsmRefreshPending) {
        GiveKeyboardBack(caller);
        return 0;
    }
    SendMessageW(hwnd, UM_LOAD_LANGUAGE, 0, 0);
    SendMessageW(hwnd, UM_SAVE_REGISTRY, 0, 0);
    if (s.OptionsCallerCode == kWindowKsm) {
        SendMessageW(hwnd, UM_READ_OPTIONS, 0, 0);
        s.KsmRefreshPending = 0;
    }
    if (const FunctionWindowInfo* w = FindWindowByCode(s.OptionsCallerCode)) {
        SendMessageW(caller, w->optionsChanged, 0, reinterpret_cast<LPARAM>(&s));
    }
    s.OptionsChanged = 0;
    GiveKeyboardBack(caller);
    return 0;
}

LRESULT OnExitRequest(HWND hwnd, LPARAM lp) {
    MainGlobals& g = Globals();
    if (!g.state) {
        return 0;
    }
    AppState& s = *g.state;
    HWND caller = reinterpret_cast<HWND>(lp);
    if (caller) {
        EnableWindow(caller, FALSE);
    }
    if (g.options && g.options->StartWithLastWindow) {
        s.StartupPage = s.CurrentWindowCode;
    }
    const std::u16string caption = LoadText(s, IDS_QUESTION);
    const std::u16string text = LoadText(s, IDS_EXIT_QUESTION);
    int answer = MainMessageBox(hwnd, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION);
    if (caller) {
        EnableWindow(caller, TRUE);
    }
    if (answer == IDYES) {
        SendMessageW(hwnd, UM_SAVE_REGISTRY, 0, 0);
        SendMessageW(hwnd, UM_SAVE_OPTIONS, 0, 0);
        SendMessageW(hwnd, UM_RELEASE_ALL, 0, 0);
        PostQuitMessage(0);
        return 0;
    }
    GiveKeyboardBack(caller);
    return 0;
}

LRESULT OnSaveAll(HWND hwnd) {
    if (Globals().options) {
        Globals().options->SaveRequired = 1;
    }
    SendMessageW(hwnd, UM_SAVE_OPTIONS, 0, 0);
    SendMessageW(hwnd, UM_SAVE_REGISTRY, 0, 0);
    return 0;
}

LRESULT OnOpenDataFolder(HWND hwnd) {
    AppState* s = Globals().state;
    if (s && s->DataPath[0] != 0) {
        ShellExecuteW(hwnd, L"open", W(s->DataPath), nullptr, nullptr, SW_SHOWNORMAL);
    }
    return 0;
}

LRESULT OnOpenToolDatabase(HWND hwnd) {
    AppState* s = Globals().state;
    const FunctionWindowInfo* tdw = FindWindowByCode(kWindowTdw);
    DLGPROC proc = FunctionWindowProc(kWindowTdw);
    if (!s || !tdw || !proc) {
        return 0;
    }
    HWND dlg = CreateDialogParamW(Globals().instance, MAKEINTRESOURCEW(tdw->dialogTemplate), hwnd,
                                  proc, reinterpret_cast<LPARAM>(s));
    s->WindowSlots[tdw->slot] = ToSlot(dlg);
    if (dlg) {
        ShowWindow(dlg, SW_SHOW);
    }
    return 0;
}

} // namespace

LRESULT OnOpenStartPage(HWND hwnd) {
    AppState* s = Globals().state;
    if (!s) {
        return 0;
    }
    s->StartupPage = NormaliseStartPage(s->StartupPage);
    if (const FunctionWindowInfo* w = FindWindowByCode(s->StartupPage)) {
        WindowSwitchRequest request = {};
        // A start page that cannot open (its window is not part of this
        // installation) leaves the cutting-data window, not an invisible program.
        if (!SendMessageW(hwnd, w->openMessage, 0, reinterpret_cast<LPARAM>(&request)) &&
            w->code != kWindowSdr) {
            request = {};
            SendMessageW(hwnd, UM_OPEN_SDR, 0, reinterpret_cast<LPARAM>(&request));
        }
    }
    return 0;
}

bool HandleProtocolMessage(HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
    if (const FunctionWindowInfo* w = FindWindowByOpenMessage(msg)) {
        *result = OnOpenWindow(hwnd, *w, lp);
        return true;
    }
    if (HandleSupportMessage(hwnd, msg, Globals().state, result)) {
        return true;
    }
    switch (msg) {
    case UM_SHOW_OPTIONS: *result = OnShowOptions(hwnd, lp); return true;
    case UM_EXIT_REQUEST: *result = OnExitRequest(hwnd, lp); return true;
    case UM_SAVE_ALL: *result = OnSaveAll(hwnd); return true;
    case UM_RUN_CALCULATIONS: *result = OnRunCalculations(hwnd); return true;
    case UM_OPEN_DATA_FOLDER: *result = OnOpenDataFolder(hwnd); return true;
    case UM_OPEN_TOOL_DATABASE: *result = OnOpenToolDatabase(hwnd); return true;
    case UM_REGISTER_PLUGIN_WINDOW:
        if (AppState* s = Globals().state) {
            s->WindowSlots[5] = ToSlot(reinterpret_cast<HWND>(lp));
        }
        *result = 0;
        return true;
    default: return false;
    }
}

} // namespace lvt
