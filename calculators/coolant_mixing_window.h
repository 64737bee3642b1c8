#pragma once
// The coolant-mixing window (function KSM, window code 122, dialog 710).
#include <windows.h>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK CoolantMixingDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
