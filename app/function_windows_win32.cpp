#include "app/function_windows_win32.h"

#include "calculators/cutting_data_window.h"
#include "settings/options_dialog.h"

namespace lvt {

DLGPROC FunctionWindowProc(uint32_t code) {
    switch (code) {
    case kWindowSdr: return CuttingDataDialogProc;
    default: return nullptr;
    }
}

void RunOptionsDialog(HWND mainWindow, AppState& s) {
    ShowOptionsDialog(mainWindow, s);
}

} // namespace lvt
