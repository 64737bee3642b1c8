#pragma once
// The dialog procedures of the function windows that exist in this build.
#include <windows.h>

#include "app/app_state.h"

namespace lvt {

// nullptr for a window code whose window is not part of the program (yet).
DLGPROC FunctionWindowProc(uint32_t code);

// The modal Options dialog; returns when it closed.
void RunOptionsDialog(HWND mainWindow, AppState& s);

} // namespace lvt
