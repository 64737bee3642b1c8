// The main window procedure: a dispatch table of the life-cycle messages and
// the function-window protocol.
#include "app/main_window.h"

#include "app/messages.h"

namespace lvt {
namespace {

// Life-cycle handlers receive only the window, not wParam or lParam.
struct Handler {
    UINT message;
    LRESULT (*handle)(HWND);
};

const Handler kLifeCycle[] = {
    {UM_ALLOC_STATE, OnAllocState},
    {UM_LOAD_LANGUAGE, OnLoadLanguage},
    {UM_READ_REGISTRY, OnReadRegistry},
    {UM_SAVE_REGISTRY, OnSaveRegistry},
    {UM_ALLOC_NC_BUFFER, OnAllocNcBuffer},
    {UM_ALLOC_MIC_LIST, OnAllocMicList},
    {UM_ALLOC_USED_WINDOW_DATA, OnAllocUsedWindowData},
    {UM_ALLOC_DOWEL_PIN_DATA, OnAllocDowelPinData},
    {UM_READ_OPTIONS, OnReadOptions},
    {UM_SAVE_OPTIONS, OnSaveOptions},
    {UM_CHECK_SINGLE_INSTANCE, OnCheckSingleInstance},
    {UM_RESTORE_POSITION, OnRestorePosition},
    {UM_RELEASE_ALL, OnReleaseAll},
    {UM_RESTART, OnRestart},
    {UM_OPEN_START_PAGE, OnOpenStartPage},
};

LRESULT OnDestroy() {
    ReleaseLibraries();
    PostQuitMessage(0);
    return 0;
}

// Written only while the state exists; the foreground thread reads this flag.
void SetFocusFlag(uint8_t value) {
    if (AppState* s = Globals().state) {
        s->MainWindowHasFocus = value;
    }
}

} // namespace

namespace {

// Table messages are answered first and never reach HandleProtocolMessage or DefWindowProcW.
// Protocol messages come next, then the standard ones.
LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    for (const Handler& h : kLifeCycle) {
        if (h.message == msg) {
            return h.handle(hwnd);
        }
    }
    LRESULT result = 0;
    if (HandleProtocolMessage(hwnd, msg, wp, lp, &result)) {
        return result;
    }
    switch (msg) {
    // -1 makes CreateWindowExW fail, and wWinMain then ends the instance.
    case WM_CREATE: return RunStartup(hwnd) ? 0 : -1;
    case WM_DESTROY: return OnDestroy();
    case WM_SETFOCUS: SetFocusFlag(1); return 0;
    case WM_KILLFOCUS: SetFocusFlag(0); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_CLICKACTIVE) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        // WM_ACTIVATE still goes on to DefWindowProcW after the repaint.
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

// No exception reaches USER32: a failed handler leaves the message answered
// as unhandled, and the program runs on.
LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Dispatch(hwnd, msg, wp, lp);
    } catch (...) {
        OutputDebugStringW(L"Lurventiko main window: a message handler failed\n");
        // -1 also makes a failed start-up abort window creation.
        return msg == WM_CREATE ? -1 : 0;
    }
}

} // namespace lvt
