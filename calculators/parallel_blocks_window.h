#pragma once
// The parallel-blocks window (function PSH, window code 131, dialog 810).
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK ParallelBlocksDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
