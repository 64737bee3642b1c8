#include "settings/options_store_win32.h"

#include <shlobj.h>

#include "app/messages.h"
#include "common/folder_path.h"
#include "common/text_win32.h"
#include "settings/lvt_options.h"
#include "settings/options_crypto_win32.h"
#include "settings/options_file_layer_win32.h"
#include "settings/options_first_start.h"
#include "settings/options_store.h"
#include "text_ids.h"

namespace lvt {

namespace {

// Reads and saves run on the UI thread; a read can only meet a running save
// through a message box of that save, so a plain flag is enough.
bool g_saveInProgress = false;

// Set by a read that found a file it could not take in: before the next
// save replaces it, the file is kept under a name of its own.
bool g_keepUnreadFile = false;

// Without a valid data folder the program says once that nothing is saved.
bool g_toldNoDataFolder = false;

// The cipher buffer and key of every read and save, kept until
// UM_RELEASE_ALL or the end of the process.
OptionsWorkspace g_workspace;

std::u16string OptionsFilePath(const AppState& state) {
    return std::u16string(state.DataPath) + u"Options.lvt";
}

// The window the user works in (a function window, the Options sheet), so
// that it waits while the message is open; the main window when none is
// active.
HWND MessageOwner(const AppState& state) {
    if (HWND active = GetActiveWindow()) {
        return active;
    }
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(state.MainWindow));
}

void ShowOptionsMessage(OptionsMessageBoxFn show, HWND owner, OptionsMessage message) {
    if (message != OptionsMessage::None) {
        show(owner, OptionsMessageText(message), kOptionsMessageCaption,
             MB_OK | MB_ICONINFORMATION);
    }
}

// The options file lives only in an absolute data folder: a relative path
// would read and write wherever the program was started from (the
// installation folder, Downloads). Without one the record stays as it is,
// and the user is told once that settings cannot be saved.
bool HaveDataFolder(const AppState& state, OptionsMessageBoxFn show) {
    if (IsAbsoluteFolderPath(state.DataPath)) {
        return true;
    }
    if (!g_toldNoDataFolder) {
        g_toldNoDataFolder = true;
        show(MessageOwner(state), LoadText(state, IDS_OPTIONS_NO_DATA_FOLDER).c_str(),
             kOptionsMessageCaption, MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

void CALLBACK RetryRead(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    SendMessageW(hwnd, UM_READ_OPTIONS, 0, 0);
}

void DebugOutput(const wchar_t* line) {
    OutputDebugStringW(line);
}

uint32_t TempToken() {
    return GetCurrentProcessId() * 0x10001u ^ GetTickCount();
}

OptionsFileServices Services(Win32FileLayer& files, CngOptionsCipher& cipher) {
    OptionsFileServices services = {files, cipher, DefaultOptionsKeySettings(), &g_workspace};
    services.tempToken = TempToken();
    return services;
}

} // namespace

void RemoveStaleOptionsTempFiles(const std::u16string& dataPath) {
    if (dataPath.empty()) {
        return;
    }
    const std::wstring folder(reinterpret_cast<const wchar_t*>(dataPath.c_str()));
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"Options.lvt*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // Folders are left alone: the program never makes one of that name.
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsOptionsTempFileName(name)) {
            DeleteFileW((folder + found.cFileName).c_str());
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

bool OptionsSaveInProgress() {
    return g_saveInProgress;
}

void ReleaseOptionsWorkspace() {
    g_workspace.Release();
    g_toldNoDataFolder = false;
}

namespace {

OptionsLocalTime LocalTimeNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Keeps a file that the last read could not take in before a save replaces
// it. Returns false when the save must not run because the copy failed;
// *kept names the copy when one was made.
bool KeepUnreadFile(Win32FileLayer& files, const std::u16string& path, std::u16string* kept) {
    if (!g_keepUnreadFile) {
        return true;
    }
    if (files.Exists(path)) {
        *kept = KeepUnreadableOptionsFile(files, path, LocalTimeNow());
        if (kept->empty()) {
            return false;
        }
    }
    g_keepUnreadFile = false;
    return true;
}

} // namespace

namespace {

struct SaveOutcome {
    bool notKept = false; // an unread file could not be kept: nothing saved
    std::u16string kept;  // where an unread file was kept
    OptionsMessage message = OptionsMessage::None;
};

SaveOutcome RunSave(AppState& state) {
    SaveOutcome o;
    Win32FileLayer files;
    CngOptionsCipher cipher;
    const std::u16string path = OptionsFilePath(state);
    if (!KeepUnreadFile(files, path, &o.kept)) {
        o.notKept = true;
        return o;
    }
    o.message =
        SaveOptionsFile(Services(files, cipher), path, *state.Options, &state.OptionsChanged)
            .message;
    return o;
}

} // namespace

LRESULT HandleSaveOptions(AppState& state, OptionsMessageBoxFn show) {
    if (!state.Options || g_saveInProgress || state.Options->SaveRequired != 1 ||
        !HaveDataFolder(state, show)) {
        return 0;
    }
    // The save itself shows nothing: its messages come after it has ended,
    // so that a save requested while one is open (the one at the exit, say)
    // is done and not lost.
    g_saveInProgress = true;
    const SaveOutcome o = RunSave(state);
    g_saveInProgress = false;
    const HWND owner = MessageOwner(state);
    if (o.notKept) {
        show(owner, LoadText(state, IDS_OPTIONS_FILE_NOT_KEPT).c_str(), kOptionsMessageCaption,
             MB_OK | MB_ICONERROR);
    }
    if (!o.kept.empty()) {
        show(owner, (LoadText(state, IDS_OPTIONS_FILE_KEPT) + u"\n" + o.kept).c_str(),
             kOptionsMessageCaption, MB_OK | MB_ICONINFORMATION);
    }
    ShowOptionsMessage(show, owner, o.message);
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
    if (!HaveDataFolder(state, show)) {
        return 0;
    }
    if (recordIsZero) {
        RemoveStaleOptionsTempFiles(state.DataPath);
    }
    Win32FileLayer files;
    CngOptionsCipher cipher;
    const OptionsFileServices services = Services(files, cipher);
    const OptionsReadResult r =
        recordIsZero
            ? ReadOptionsFileIntoZeroRecord(services, OptionsFilePath(state), *state.Options)
            : ReadOptionsFile(services, OptionsFilePath(state), *state.Options);
    g_keepUnreadFile = ReadLeftFileUnread(r.status);
    ShowOptionsMessage(show, MessageOwner(state), r.message);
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
