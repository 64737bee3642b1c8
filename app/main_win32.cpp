// Program entry: registers the main window class, creates the hidden main
// window (its creation runs the whole start-up) and runs the message loop.
#include "app/main_window.h"

#include "app/startup.h"
#include "resources/resource_ids.h"

namespace lvt {
namespace {

bool OfferToDialogs(MSG& msg) {
    AppState* s = Globals().state;
    for (int slot : kDialogSlotOrder) {
        HWND dlg = FromSlot<HWND>(s->WindowSlots[slot]);
        if (dlg && IsDialogMessageW(dlg, &msg)) {
            return true;
        }
    }
    return false;
}

int RunMessageLoop(HWND mainWindow, HACCEL accel) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!Globals().state) {
            continue; // everything is released; wait for WM_QUIT
        }
        if (OfferToDialogs(msg)) {
            continue;
        }
        if (!TranslateAcceleratorW(mainWindow, accel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

} // namespace
} // namespace lvt

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace lvt;
    RestrictLibrarySearch();
    Globals().instance = instance;
    wchar_t title[100] = {};
    wchar_t cls[100] = {};
    LoadStringW(instance, IDS_APP_TITLE, title, 100);
    LoadStringW(instance, IDS_APP_CLASS, cls, 100);

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = AppIcon(instance);
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);

    HWND hwnd = CreateWindowExW(0, cls, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 50, 50,
                                nullptr, nullptr, instance, nullptr);
    if (!hwnd || !IsWindow(hwnd)) {
        return 0; // the start-up ended this instance (second instance, failed thread)
    }
    // The main window stays hidden: it is never shown with the show command,
    // which would leave a stray 50 x 50 window on the desktop.
    HACCEL accel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN));
    return RunMessageLoop(hwnd, accel);
}
