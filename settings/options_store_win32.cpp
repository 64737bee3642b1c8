#include "settings/options_store_win32.h"

#include <shlobj.h>

#include "app/messages.h"
#include "settings/lvt_options.h"
#include "settings/options_crypto_win32.h"
#include "settings/options_file_layer_win32.h"
#include "settings/options_first_start.h"
#include "settings/options_store.h"

namespace lvt {

namespace {

// Reads and saves run on the UI thread; a read can only meet a running save
// through a message box of that save, so a plain flag is enough.
bool g_saveInProgress = false;

// The cipher buffer and key of every read and save, kept until
// UM_RELEASE_ALL or the end of the process.
OptionsWorkspace g_workspace;

std::u16string OptionsFilePath(const AppState& state) {
    return std::u16string(state.DataPath) + u"Options.lvt";
}

void ShowOptionsMessage(OptionsMessageBoxFn show, OptionsMessage message) {
    if (message != OptionsMessage::None) {
        show(nullptr, OptionsMessageText(message), kOptionsMessageCaption,
             MB_OK | MB_ICONINFORMATION);
    }
}

void CALLBACK RetryRead(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    SendMessageW(hwnd, UM_READ_OPTIONS, 0, 0);
}

void DebugOutput(const wchar_t* line) {
    OutputDebugStringW(line);
}

} // namespace

bool OptionsSaveInProgress() {
    return g_saveInProgress;
}

void ReleaseOptionsWorkspace() {
    g_workspace.Release();
}

LRESULT HandleSaveOptions(AppState& state, OptionsMessageBoxFn show) {
    if (!state.Options || g_saveInProgress || state.Options->SaveRequired != 1) {
        return 0;
    }
    g_saveInProgress = true;
    Win32FileLayer files;
    CngOptionsCipher cipher;
    const OptionsSaveResult r =
        SaveOptionsFile({files, cipher, DefaultOptionsKeySettings(), &g_workspace},
                        OptionsFilePath(state), *state.Options, &state.OptionsChanged);
    ShowOptionsMessage(show, r.message);
    g_saveInProgress = false;
    return 0;
}

LRESULT HandleReadOptions(HWND mainWindow, AppState& state, OptionsMessageBoxFn show,
                          bool recordIsZero) {
    if (!state.Options) {
        return 0;
    }
    if (g_saveInProgress) {
        // A timer instead of waiting here: the save that runs further up this
        // thread's stack can only end once this handler has returned.
        if (!SetTimer(mainWindow, kReadOptionsRetryTimer, kReadOptionsRetryMs, RetryRead)) {
            Sleep(kReadOptionsRetryMs);
            PostMessageW(mainWindow, UM_READ_OPTIONS, 0, 0);
        }
        return 0;
    }
    Win32FileLayer files;
    CngOptionsCipher cipher;
    const OptionsFileServices services = {files, cipher, DefaultOptionsKeySettings(), &g_workspace};
    const OptionsReadResult r =
        recordIsZero
            ? ReadOptionsFileIntoZeroRecord(services, OptionsFilePath(state), *state.Options)
            : ReadOptionsFile(services, OptionsFilePath(state), *state.Options);
    ShowOptionsMessage(show, r.message);
    return 0;
}

void PrepareOptionsFileAt(const std::u16string& setupPath, const std::u16string& dataPath,
                          const SYSTEMTIME& now, DebugLineFn debug) {
    std::u16string folder = dataPath;
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) {
        folder.pop_back();
    }
    SHCreateDirectoryExW(nullptr, reinterpret_cast<const wchar_t*>(folder.c_str()), nullptr);
    Win32FileLayer files;
    const LocalMinute minute = {now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute};
    const FirstStartFiles done = PrepareOptionsFiles(files, setupPath, dataPath, minute);
    for (const std::u16string& path : done.grantAccess) {
        GrantUsersWriteAccess(reinterpret_cast<const wchar_t*>(path.c_str()), debug);
    }
}

void PrepareOptionsFile(const std::u16string& setupPath, const std::u16string& dataPath) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    PrepareOptionsFileAt(setupPath, dataPath, now, DebugOutput);
}

} // namespace lvt
