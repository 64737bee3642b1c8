// The yardsticks of the start-time benchmark: a minimal Win32 program that
// shows one modeless dialog from a template, started the same way as the
// real program. Built three times: with a three-control template; with the
// cutting-data window's own template (LVT_BENCH_DIALOG), which tells what
// creating its controls costs by itself; and with that template after the
// least the program has to do before it (LVT_BENCH_FLOOR): the hidden main
// window and reading the options file into a fresh record.
#include <windows.h>

#ifdef LVT_BENCH_FLOOR
#include "settings/lvt_options.h"
#include "settings/options_crypto_win32.h"
#include "settings/options_file_layer_win32.h"
#include "settings/options_store.h"
#endif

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

#ifdef LVT_BENCH_FLOOR
static HWND FloorWork(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"LvtBenchMain";
    RegisterClassExW(&wc);
    HWND main = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 50,
                                50, nullptr, nullptr, instance, nullptr);
    void* record =
        VirtualAlloc(nullptr, sizeof(lvt::LVT_Options), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    lvt::Win32FileLayer files;
    lvt::CngOptionsCipher cipher;
    lvt::ReadOptionsFileIntoZeroRecord({files, cipher, lvt::DefaultOptionsKeySettings()},
                                       u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\Options.lvt",
                                       static_cast<uint8_t*>(record));
    return main;
}
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND owner = nullptr;
#ifdef LVT_BENCH_FLOOR
    owner = FloorWork(instance);
#endif
    HWND dlg = CreateDialogParamW(instance, MAKEINTRESOURCEW(LVT_BENCH_DIALOG), owner, Proc, 0);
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
