#include "app/function_windows_win32.h"

namespace lvt {

DLGPROC FunctionWindowProc(uint32_t code) {
    switch (code) {
    default: return nullptr;
    }
}

void RunOptionsDialog(HWND, AppState&) {
    // The Options dialog is not part of the program yet: nothing changes.
}

} // namespace lvt
