#pragma once
// The hidden main window: owner of AppState and the large blocks, hub of the
// function-window protocol. Internal to the program.
#include <windows.h>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "design/dowel_pin_data.h"
#include "nc/nc_text_buffer.h"
#include "plugin/mic_calc_list.h"
#include "settings/lvt_options.h"

#include <string>

#include <cstdint>

namespace lvt {

// Handles live in 8-byte slots of AppState.
template <class H> H FromSlot(uint64_t v) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(v));
}
template <class H> uint64_t ToSlot(H h) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
}

// What the executable keeps in globals besides AppState: each block's
// address (copied into AppState at the end of start-up), the foreground
// thread and the loaded calculations library.
struct MainGlobals {
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    AppState* state = nullptr; // the global AppState pointer; null once released
    LVT_Options* options = nullptr;
    NcTextBuffer* ncText = nullptr;
    MicCalcList* micList = nullptr;
    UsedWindowData* windowData = nullptr;
    PinLengthTable* dowelPins = nullptr;
    HANDLE foregroundThread = nullptr;
    HANDLE stopForeground = nullptr; // event: set to end the foreground thread
    HMODULE calcLibrary = nullptr;
    HMODULE languageModule = nullptr; // also in AppState, which may be released first
    POINT initialPosition = {50, 50};
    uint32_t bitness = 64;
    bool firstStart = false;
    // True from the allocation of the options record until its first read:
    // nothing writes the record before the start reads the file into it.
    bool optionsRecordZero = false;
};

MainGlobals& Globals();

// The program icon (32 x 32), loaded once and kept by the system.
HICON AppIcon(HINSTANCE instance);

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Start-up and life-cycle handlers (startup_win32.cpp).
bool RunStartup(HWND hwnd); // WM_CREATE; false when this instance ends
LRESULT OnAllocState(HWND hwnd);
LRESULT OnLoadLanguage(HWND hwnd);
LRESULT OnReadRegistry(HWND hwnd);
LRESULT OnSaveRegistry(HWND hwnd);
LRESULT OnAllocNcBuffer(HWND hwnd);
LRESULT OnAllocMicList(HWND hwnd);
LRESULT OnAllocUsedWindowData(HWND hwnd);
LRESULT OnAllocDowelPinData(HWND hwnd);
LRESULT OnReadOptions(HWND hwnd);
LRESULT OnSaveOptions(HWND hwnd);
LRESULT OnCheckSingleInstance(HWND hwnd);
LRESULT OnRestorePosition(HWND hwnd);
LRESULT OnReleaseAll(HWND hwnd);
LRESULT OnRestart(HWND hwnd);
void ReleaseLibraries();
// The path of file in the program's folder; empty when it cannot be told.
std::u16string ProgramFile(const char16_t* file);
// Libraries are then searched only in System32 and the program's folder,
// never in the working directory or on PATH (called first in wWinMain).
void RestrictLibrarySearch();

// Function-window protocol (window_protocol_win32.cpp).
LRESULT OnOpenStartPage(HWND hwnd);
bool HandleProtocolMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// The foreground thread (foreground_thread_win32.cpp).
bool StartForegroundThread();
void StopForegroundThread();

// Options file of the first start, reading and saving (options_glue_win32.cpp).
void PrepareOptionsFileAtFirstStart(HWND hwnd, AppState& s, const std::u16string& dataFolder,
                                    const std::u16string& setupPath);

// A message box of the main window: sets MessageBoxPending first.
int MainMessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT style);

} // namespace lvt
