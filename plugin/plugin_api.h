#pragma once
// The interface between the program and a calculations library: the
// program's own plug-in (Lurventiko_Tools_Calculations_Common_64.dll) or a
// customer's replacement (Lurventiko_Tools_Calculations_NV_64.dll). Both
// sides build from this header; it names every message that crosses, with
// its wParam, lParam and result, and the AppState fields a library may use.
//
// A library runs in the program's process and shares the record layouts of
// app/app_state.h, app/used_window_data.h and plugin/mic_calc_list.h: it
// reads and writes the fields below in place through the AppState pointer it
// is given. It frees nothing the program allocated and the program frees
// nothing it allocated. No exception may leave the library.
#include "app/app_state.h"
#include "app/messages.h"

#include <cstdint>

struct HWND__; // the window handle type of <windows.h>

namespace lvt {

// ---------------------------------------------------------------- the export
//
// HWND <entry>(HWND mainWindow, AppState* state), C linkage, by name.
// Creates the modeless calculations dialog (template 850 of the library's
// own module) with mainWindow as owner and state as the creation parameter
// and returns its handle (null when it could not be created). The program
// ignores the handle: the dialog registers itself.
//
// On UM_RUN_CALCULATIONS the main window releases the library loaded before,
// then by LVT_Options.CalculationLevel loads
//   1: kCommonLibraryFile beside the program, export kCommonEntry;
//   2: kCustomLibraryFile below the data folder, export kCustomEntry;
// and calls the export with its own handle and AppState.
constexpr wchar_t kCommonLibraryFile[] = L"Lurventiko_Tools_Calculations_Common_64.dll";
constexpr char kCommonEntry[] = "ShowCalculationsDialog_Common";
constexpr wchar_t kCustomLibraryFile[] =
    L"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\CustomCalculations\\64\\"
    L"Lurventiko_Tools_Calculations_NV_64.dll";
constexpr char kCustomEntry[] = "ShowCalculationsDialog_NV";

// The window code of the calculations window; its "*Menü" button has this ID
// and its popup menu this resource number.
constexpr uint32_t kCalculationsWindowCode = kWindowMic;

// ---------------------------------------------------------------- to the main window
//
// Every message goes to AppState.MainWindow with SendMessageW; wParam is 0
// and the result is 0 unless noted.
//
// UM_REGISTER_PLUGIN_WINDOW (4931)  lParam: the dialog. At creation; the main
//     window keeps it in window slot 5 and closes it on a window switch
//     (WM_CLOSE, then DestroyWindow).
// UM_RESTORE_POSITION (4626)        lParam: 0. After every move, once the
//     dialog has written its rectangle to AppState.MainWindowRect.
// UM_OPEN_<window> (2150 ... 4898)  lParam: WindowSwitchRequest* of the
//     library, valid while the message is sent; SenderCode 133, SenderWindow
//     the dialog. The main window closes the dialog, then opens the window.
//     Menu items 400 SDR, 401 KSM, 402 RS232, 403 TA, 406 STFT, 407 FLA,
//     408 SLN, 409 BTB, 410 AMDWS, 411 PSH, 413 TDW, 414 GAL; "*Zurück" sends
//     the open message of AppState.RequestingWindowCode.
// UM_SHOW_OPTIONS (2160)            lParam: the dialog. The modal Options
//     dialog; AppState.OptionsCallerCode is 133 (set at creation).
// UM_EXIT_REQUEST (2168)            lParam: the dialog. The exit question;
//     the dialog stays unless the program ends.
// The dialog saves its inputs (kMicSaveInputs) before every one of these
// but the first two.

// ---------------------------------------------------------------- to the dialog
//
// The options-changed message of the window table (2404 for code 133),
// wParam 0, lParam: AppState*. Sent after the Options dialog changed
// settings: texts, units and the inputs are shown anew.
constexpr uint32_t kMicOptionsChanged = 2404;
// The dialog's own messages, which it sends itself; wParam and lParam 0.
constexpr uint32_t kMicSetPosition = 4185; // OptionsCallerCode 133, menu, move to the shared place
constexpr uint32_t kMicSaveInputs = 4211;  // the inputs to UsedWindowData
constexpr uint32_t kMicFillList = 4212;    // the combo box from MicMasterList
constexpr uint32_t kMicLayout = 4213;      // the rows laid out for the selected calculation

// ---------------------------------------------------------------- AppState
//
// Fields a library may read (r) or write (w); nothing else.
//   RequestingWindowCode  r  at creation: the target of "*Zurück"
//   MainWindow            r  receiver of every message above
//   Instance              r  the program's module: edit-field menu 425
//   LanguageModule        r  texts; null: built-in texts
//   Options               r  LVT_Options.CopyUnitsToClipboard
//   MainWindowRect        rw read at creation, written on every move
//   ToolTipWindows        rw row of window code 133, slots 0 and 43 to 49
//   MicCalcList           rw the catalogue block (plugin/mic_calc_list.h)
//   OptionsCallerCode     w  133 at creation
//   UsedWindowData        rw the Mic... fields of app/used_window_data.h
//   HandoverFlag          rw read at creation, then cleared
//   HandoverCalc4         rw calculation to preselect (14 from the flanges); cleared
//   Handover3             r  value for the first two inputs with HandoverCalc4
//   HandoverCalc5         rw kept and handed back by "*Zurück"
//   MessageBoxPending     w  1 before every message box
//   ToolTipText           w  the text of the tool tip being created

// The export's type as the program calls it.
using CalculationsEntry = HWND__* (*)(HWND__* mainWindow, AppState* state);

} // namespace lvt
