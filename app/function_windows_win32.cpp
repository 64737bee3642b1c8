#include "app/function_windows_win32.h"

#include "app/window_registry.h"
#include "settings/options_dialog.h"

namespace lvt {

// The dialog procedure of every window of the registry; a window that is not
// part of the program yet names this one.
INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

#define LVT_DECLARE_PROCEDURE(code, name, open, dialog, slot, changed, kind, prefix, extra, keep,  \
                              text, proc)                                                          \
    INT_PTR CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
LVT_FUNCTION_WINDOWS(LVT_DECLARE_PROCEDURE)
#undef LVT_DECLARE_PROCEDURE

DLGPROC FunctionWindowProc(uint32_t code) {
#define LVT_PROCEDURE_CASE(code, name, open, dialog, slot, changed, kind, prefix, extra, keep,     \
                           text, proc)                                                             \
    case code: return proc == NoDialogProcedure ? nullptr : proc;
    switch (code) {
        LVT_FUNCTION_WINDOWS(LVT_PROCEDURE_CASE)
    default: return nullptr;
    }
#undef LVT_PROCEDURE_CASE
}

void RunOptionsDialog(HWND mainWindow, AppState& s) {
    ShowOptionsDialog(mainWindow, s);
}

} // namespace lvt
