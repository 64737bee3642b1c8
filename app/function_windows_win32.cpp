#include "app/function_windows_win32.h"

#include "calculators/cutting_data_window.h"

namespace lvt {

DLGPROC FunctionWindowProc(uint32_t code) {
    switch (code) {
    case kWindowSdr: return CuttingDataDialogProc;
    default: return nullptr;
    }
}

void RunOptionsDialog(HWND, AppState&) {
    // The Options dialog is not part of the program yet: nothing changes.
}

} // namespace lvt
