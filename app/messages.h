#pragma once
// Message numbers of the main window. Function windows, the Options dialog and
// the calculations plug-in send them by number, so the values are fixed.
// Unless noted, wParam and lParam are 0 and the message is sent synchronously.
#include <cstdint>

namespace lvt {

enum MainWindowMessage : uint32_t {
    // Start-up and life cycle (the main window sends these to itself).
    UM_LOAD_LANGUAGE = 2080,          // load the language library for AppState.Language
    UM_SAVE_REGISTRY = 2146,          // write position, language and start page to the start-up key
    UM_READ_REGISTRY = 2147,          // read the start-up key, first-start work, data folders
    UM_READ_OPTIONS = 2148,           // read Options.lvt into LVT_Options
    UM_SAVE_OPTIONS = 2149,           // write Options.lvt when SaveRequired is 1
    UM_OPEN_START_PAGE = 2377,        // open the window of StartupPage
    UM_ALLOC_NC_BUFFER = 2421,        // allocate the NC text block
    UM_ALLOC_USED_WINDOW_DATA = 4406, // allocate the window-data block
    UM_CHECK_SINGLE_INSTANCE = 4417,  // end this instance if another one runs
    UM_ALLOC_MIC_LIST = 4450,         // allocate the calculations list
    UM_ALLOC_STATE = 4452,            // allocate AppState and LVT_Options
    UM_ALLOC_DOWEL_PIN_DATA = 4484,   // allocate and fill the dowel-pin block
    UM_RESTORE_POSITION = 4626,       // move to MainWindowRect.left/top without resizing
    UM_RELEASE_ALL = 4688,            // stop the foreground thread, release every block
    UM_RESTART = 4935,                // start a new instance and end this one

    // Open a function window. lParam: WindowSwitchRequest* (null: nothing happens).
    UM_OPEN_SDR = 2150,
    UM_OPEN_RS232 = 2151,
    UM_OPEN_KSM = 2152,
    UM_OPEN_TA = 2153,
    UM_OPEN_FLA = 2162,
    UM_OPEN_STFT = 2163,
    UM_OPEN_SLN = 2164,
    UM_OPEN_BTB = 2165,
    UM_OPEN_AMDWS = 2166,
    UM_OPEN_PSH = 2167,
    UM_OPEN_TDW = 2177,
    UM_OPEN_MIC = 2200,
    UM_OPEN_GAL = 4898,

    UM_SHOW_OPTIONS = 2160,           // lParam: caller's window; modal Options, then hand-over
    UM_EXIT_REQUEST = 2168,           // lParam: caller's window or 0; asks whether to end
    UM_SHOW_ABOUT = 4418,             // About box with the update check
    UM_OPEN_MANUAL = 4660,            // open the user manual
    UM_SUPPORT_MAIL = 4709,           // prepare a support e-mail
    UM_OPEN_TOOL_DATABASE = 4722,     // tool-database window beside the caller (slot 13)
    UM_SAVE_ALL = 4866,               // SaveRequired := 1, write options and registry
    UM_REGISTER_PLUGIN_WINDOW = 4931, // lParam: the plug-in's dialog; stored in slot 5
    UM_RUN_CALCULATIONS = 4932,       // load the calculations library and call it
    UM_OPEN_DATA_FOLDER = 4934,       // open DataPath in the shell
    UM_DOWNLOAD_MANUAL = 4947,        // download the user manual
};

} // namespace lvt
