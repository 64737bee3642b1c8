// The foreground thread: once a second it brings a pending message box to
// the front by tapping the Alt key. It only reads AppState, apart from
// clearing MessageBoxPending; the flags are single-writer bytes.
#include "app/main_window.h"

namespace lvt {
namespace {

void TapAlt() {
    keybd_event(VK_MENU, 0, 0, 0);
    Sleep(300);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
}

DWORD WINAPI ForegroundThread(LPVOID) {
    MainGlobals& g = Globals();
    while (WaitForSingleObject(g.stopForeground, 1000) == WAIT_TIMEOUT) {
        volatile AppState* s = g.state;
        if (!s || !s->MessageBoxPending) {
            continue;
        }
        if (!s->FileDialogActive) {
            TapAlt();
            s->MessageBoxPending = 0;
        } else if (s->MainWindowHasFocus) {
            TapAlt(); // MessageBoxPending stays set while the file dialog is open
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
