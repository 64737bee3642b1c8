#pragma once
// The eccentric-turning window (function AMDWS, window code 130, dialog 800).
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK EccentricTurningDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
