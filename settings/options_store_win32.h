#pragma once
// The main window's side of "Options.lvt": the handlers of UM_READ_OPTIONS and
// UM_SAVE_OPTIONS and the first-start preparation. Message boxes go through
// the caller's function, which sets MessageBoxPending first.
#include <windows.h>

#include <string>

#include "app/app_state.h"
#include "settings/options_access_win32.h"

namespace lvt {

// Shows one message box and returns its result; MainMessageBox fits.
using OptionsMessageBoxFn = int (*)(HWND owner, const char16_t* text, const char16_t* caption,
                                    UINT style);

// Timer of the main window that retries a read which found a save running.
constexpr UINT_PTR kReadOptionsRetryTimer = 2148;
constexpr UINT kReadOptionsRetryMs = 500;

// UM_SAVE_OPTIONS: when state.Options->SaveRequired is 1, writes the record to
// DataPath + "Options.lvt" (clearing SaveRequired, setting OptionsChanged).
// A failure shows its message, keeps the previous file and sets SaveRequired
// again. The messages, owned by the active window, come after the save has
// ended, so a save requested while one of them is open is done at once.
LRESULT HandleSaveOptions(AppState& state, OptionsMessageBoxFn show);

// UM_READ_OPTIONS: reads DataPath + "Options.lvt" into state.Options; the
// record changes only when the whole file was read. While a save is running
// the read is not done now: a timer sends UM_READ_OPTIONS to mainWindow again
// after 500 ms, until the save has ended. recordIsZero says that the record
// was freshly committed and never written (the first read at the start): it
// is then read piece by piece, touching only the pages that are not zero.
LRESULT HandleReadOptions(HWND mainWindow, AppState& state, OptionsMessageBoxFn show,
                          bool recordIsZero = false);

// Deletes the temporary files that killed saves left in dataPath (a folder
// ending with a backslash); the first read at the start calls it.
void RemoveStaleOptionsTempFiles(const std::u16string& dataPath);

// True between the start and the end of a save (not while its messages show).
bool OptionsSaveInProgress();

// Frees the cipher buffer that reads and saves keep (UM_RELEASE_ALL) and
// forgets that the missing data folder was reported; the next read or save
// starts afresh.
void ReleaseOptionsWorkspace();

// First start after an installation (as administrator): dataPath (with its
// trailing backslash) is created if missing; without an options file there
// the installation's default file setupPath + "Options.lvt" is copied in,
// otherwise the existing file is copied to "Options<ddmmyyyy_hhmm>.sav".
// The built-in Users group gets write access on the copies; diagnostics go
// to the debug output.
void PrepareOptionsFile(const std::u16string& setupPath, const std::u16string& dataPath);

// The same with a given local time and debug sink (tests).
void PrepareOptionsFileAt(const std::u16string& setupPath, const std::u16string& dataPath,
                          const SYSTEMTIME& now, DebugLineFn debug);

} // namespace lvt
