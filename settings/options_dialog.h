#pragma once
// The Options dialog: a property sheet with the general page and the two pages
// of the current machine. The pages write straight into the settings record;
// Apply and OK ask the main window to write the options file.
#include <windows.h>

#include "app/app_state.h"

namespace lvt {

// Runs the modal sheet owned by owner (the main window) and returns when the
// user closed it.
void ShowOptionsDialog(HWND owner, AppState& s);

// The same sheet without its own message loop (tests drive it by messages):
// the caller offers messages to PropSheet_IsDialogMessage and destroys the
// sheet once PropSheet_GetCurrentPageHwnd returns null. nullptr on failure.
HWND CreateOptionsSheet(HWND owner, AppState& s);

} // namespace lvt
