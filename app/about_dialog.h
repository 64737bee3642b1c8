#pragma once
// The About box (template 104): build, edition, the update check and download.
#include <windows.h>

#include "app/app_state.h"

namespace lvt {

// Modal, owned by owner; does nothing while an About box is open.
void ShowAboutBox(HWND owner, AppState& s);
// lParam of WM_INITDIALOG: the AppState.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

} // namespace lvt
