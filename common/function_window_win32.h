#pragma once
// What every function window does alike: it opens where the previous one was
// and keeps that position up to date, draws white with black result text,
// gets its tool tips, opens the "Menü" popup (other functions, calculations,
// machine selection, Options) and asks the main window to switch, to show the
// Options or to end the program.
//
// A window calls FunctionWindowInit in WM_INITDIALOG and offers every message
// to FunctionWindowHandleMessage first:
//
//     INT_PTR CALLBACK SinebarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
//         INT_PTR result = 0;
//         if (FunctionWindowHandleMessage(hwnd, msg, wp, lp, &result)) return result;
//         switch (msg) { ... the window's own messages ... }
//     }
//
// Messages it answers (returns true): WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, the
// close command of the system menu, the "Menü" and "Beenden" buttons, the
// commands of the popup and the window's options-changed message. Messages it
// only watches (returns false, the window may handle them too): WM_MOVE,
// WM_EXITSIZEMOVE, WM_DESTROY, WM_NCDESTROY.
#include <windows.h>

#include "app/app_state.h"

#include <cstddef>
#include <cstdint>

namespace lvt {

// A tool tip of the window: the control, the text's string ID and the slot
// (0..49) in the window's row of AppState.ToolTipWindows.
struct ToolTipSpec {
    int controlId;
    uint32_t stringId;
    uint32_t slot;
};

// The window's own parts of the shared behaviour. Any callback may be null.
// Callbacks run on the UI thread; the helper catches whatever they throw.
struct FunctionWindowHooks {
    uint32_t code;    // window code 120..140: "Menü" button, popup menu, tool-tip row
    int exitButtonId; // "Beenden" button; 0 when the window has none
    const ToolTipSpec* toolTips = nullptr; // must outlive the window (a static table)
    size_t toolTipCount = 0;
    // Store the inputs in UsedWindowData before the window is handed over,
    // before the Options dialog and before the exit question. Returning false
    // keeps the window as it is and sends nothing.
    bool (*saveInputs)(HWND hwnd, AppState& s) = nullptr;
    // A machine was selected in the popup: reload what depends on the profile.
    void (*machineChanged)(HWND hwnd, AppState& s) = nullptr;
    // The Options dialog changed settings (the window's options-changed
    // message); the tool tips are already re-created in the current language.
    void (*optionsChanged)(HWND hwnd, AppState& s) = nullptr;
};

// Attaches the shared behaviour (the hooks are copied), moves the window to
// MainWindowRect.left/top and creates its tool tips. False when the window
// code has no entry in the window table or memory ran out.
bool FunctionWindowInit(HWND hwnd, AppState& s, const FunctionWindowHooks& hooks);

// See above. result receives the dialog procedure's return value.
bool FunctionWindowHandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result);

// The AppState given to FunctionWindowInit; nullptr before it or after the
// window was destroyed.
AppState* FunctionWindowState(HWND hwnd);

// Asks the main window to close hwnd and open targetCode. SenderCode and
// SenderWindow of request are set here; hand-over values are the caller's.
// hwnd is usually destroyed when this returns. False when targetCode is not a
// function window or there is no main window.
bool RequestFunctionWindow(HWND hwnd, const AppState& s, uint32_t senderCode, uint32_t targetCode,
                           WindowSwitchRequest& request);

// The popup menu resource of window code (from AppState.Instance) with its
// texts from the language library when one is loaded, the machine names and
// the check mark on the current machine. The caller destroys it; the popup
// itself is its first sub-menu. nullptr when the resource is missing.
HMENU LoadFunctionWindowMenu(const AppState& s, uint32_t code);

// Puts the texts of the language library on the popup (the first sub-menu of
// the menu resource): the sub-menus by position, every command item of the
// window's row by command ID. Does nothing without a library.
void LocalisePopupMenu(HMENU popup, const AppState& s, uint32_t code);

// Machine items: the profile names (string 66921 for an empty one) and the
// check mark on CurrentMachine only. Does nothing without the machine items.
void ShowMachineItems(HMENU popup, const AppState& s);

} // namespace lvt
