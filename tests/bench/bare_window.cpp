// A yardstick of the start-time benchmark: the cutting-data window's own
// template shown by an otherwise empty program, started the same way as the
// real program. It tells what creating the window's controls costs by itself.
#include <windows.h>

#include "resources/sdr_ids.h"

static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) {
        DestroyWindow(hwnd);
        PostQuitMessage(0);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND dlg = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_SDR), nullptr, Proc, 0);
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
