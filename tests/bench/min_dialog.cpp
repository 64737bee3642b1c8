// The yardsticks of the start-time benchmark: a minimal Win32 program that
// shows one modeless dialog from a template, started the same way as the
// real program. Built twice: with a three-control template, and with the
// cutting-data window's own template (LVT_BENCH_DIALOG), which tells what
// creating its controls costs by itself.
#include <windows.h>

#ifndef LVT_BENCH_DIALOG
#define LVT_BENCH_DIALOG 100
#endif

static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_CLOSE || (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)) {
        DestroyWindow(hwnd);
        PostQuitMessage(0);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND dlg = CreateDialogParamW(instance, MAKEINTRESOURCEW(LVT_BENCH_DIALOG), nullptr, Proc, 0);
    ShowWindow(dlg, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
