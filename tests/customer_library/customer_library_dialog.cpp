// A customer's calculations library as the tests use it: built only from the
// published interface (plugin/plugin_api.h and the record headers), it opens
// a window of its own and shows two AppState fields it read through the
// pointer it was given, so a test can see that both sides agree on them.
#include <windows.h>

#include "plugin/plugin_api.h"

#include <cwchar>

namespace {

constexpr int kDialog = 100;
constexpr int kFields = 1000;

HINSTANCE Module() {
    HMODULE m = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Module), &m);
    return m;
}

INT_PTR CALLBACK CustomerProc(HWND hwnd, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const auto* s = reinterpret_cast<const lvt::AppState*>(lp);
        wchar_t text[128];
        std::swprintf(text, 128, L"RequestingWindowCode=%u MainWindowRect.left=%d",
                      static_cast<unsigned>(s->RequestingWindowCode),
                      static_cast<int>(s->MainWindowRect.left));
        SetDlgItemTextW(hwnd, kFields, text);
        HWND main = reinterpret_cast<HWND>(static_cast<uintptr_t>(s->MainWindow));
        SendMessageW(main, lvt::UM_REGISTER_PLUGIN_WINDOW, 0, reinterpret_cast<LPARAM>(hwnd));
        return TRUE;
    }
    if (msg == WM_CLOSE) {
        EndDialog(hwnd, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

extern "C" __declspec(dllexport) HWND
    ShowCalculationsDialog_NV(HWND mainWindow, lvt::AppState* state) {
    if (!state) {
        return nullptr;
    }
    HWND dialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(kDialog), mainWindow, CustomerProc,
                                     reinterpret_cast<LPARAM>(state));
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
    }
    return dialog;
}
