#pragma once
// The RS232 window (function RS232, window code 121, dialog 700): the NC
// editor and the serial transfer to and from the machine control.
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK Rs232DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
