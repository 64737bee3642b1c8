// The foreground thread: once a second it brings a pending message box to
// the front. It only reads AppState, apart from clearing MessageBoxPending;
// the flags are single-writer bytes.
//
// A box that already has the keyboard is left alone. Another one is brought
// forward with SetForegroundWindow, after a tap of the Shift key that gives
// this process the last input event (which Windows asks for before it lets a
// process take the foreground). An Alt tap would do the same but leaves the
// box in menu mode: its "Y"/"N" would be ignored and Enter would open its
// system menu.
#include "app/main_window.h"

namespace lvt {
namespace {

bool IsOurs(HWND hwnd) {
    DWORD pid = 0;
    return hwnd && GetWindowThreadProcessId(hwnd, &pid) && pid == GetCurrentProcessId();
}

// The topmost visible message box of the program (a dialog with the text
// control of a message box), or null.
BOOL CALLBACK FindBox(HWND top, LPARAM found) {
    wchar_t cls[8] = {};
    if (!IsOurs(top) || !IsWindowVisible(top) || !GetClassNameW(top, cls, 8) ||
        lstrcmpW(cls, L"#32770") != 0 || !GetDlgItem(top, 0xFFFF)) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = top;
    return FALSE;
}

void BringBoxForward() {
    if (IsOurs(GetForegroundWindow())) {
        return; // the box, or the window it belongs to, has the keyboard already
    }
    HWND box = nullptr;
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box) {
        return;
    }
    keybd_event(VK_SHIFT, 0, 0, 0);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    SetForegroundWindow(box);
}

DWORD WINAPI ForegroundThread(LPVOID) {
    MainGlobals& g = Globals();
    while (WaitForSingleObject(g.stopForeground, 1000) == WAIT_TIMEOUT) {
        volatile AppState* s = g.state;
        if (!s || !s->MessageBoxPending) {
            continue;
        }
        if (!s->FileDialogActive) {
            BringBoxForward();
            s->MessageBoxPending = 0;
        } else if (s->MainWindowHasFocus) {
            BringBoxForward(); // MessageBoxPending stays set while the file dialog is open
        }
    }
    return 0;
}

} // namespace

bool StartForegroundThread() {
    MainGlobals& g = Globals();
    if (!g.stopForeground) {
        g.stopForeground = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ResetEvent(g.stopForeground);
    g.foregroundThread = CreateThread(nullptr, 0, ForegroundThread, nullptr, 0, nullptr);
    return g.stopForeground && g.foregroundThread;
}

void StopForegroundThread() {
    MainGlobals& g = Globals();
    if (!g.foregroundThread) {
        return;
    }
    SetEvent(g.stopForeground);
    if (WaitForSingleObject(g.foregroundThread, 1000) != WAIT_OBJECT_0) {
        TerminateThread(g.foregroundThread, 0);
    }
    CloseHandle(g.foregroundThread);
    g.foregroundThread = nullptr;
}

} // namespace lvt
