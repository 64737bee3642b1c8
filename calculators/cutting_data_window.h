#pragma once
// The cutting-data window (function SDR, window code 120, dialog 690).
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK CuttingDataDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
