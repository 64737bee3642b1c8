#pragma once
// The cut-to-length window (function GAL, window code 140, dialog 860).
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK CutToLengthDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
