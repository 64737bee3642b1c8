#pragma once
// The support e-mail dialog (template 143): sender, description, the mailto
// link and the copy to the clipboard.
#include <windows.h>

#include "app/app_state.h"

#include <cstdint>

namespace lvt {

// Modal, owned by owner; does nothing while the dialog is open.
void ShowSupportMailDialog(HWND owner, AppState& s);
// lParam of WM_INITDIALOG: the AppState.
INT_PTR CALLBACK SupportMailDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The number the dialog shows as the characters left.
int32_t SupportMailCharactersLeft(HWND dialog);

} // namespace lvt
