// Start-up, restart and release of the program: the life-cycle messages that
// the main window sends to itself.
#include "app/calculations_library_win32.h"
#include "app/main_window.h"

#include "app/messages.h"
#include "app/registry_win32.h"
#include "app/startup.h"
#include "common/folder_path.h"
#include "common/wstr_win32.h"
#include "design/dowel_pin_data.h"
#include "resources/resource_ids.h"
#include "settings/options_store_win32.h"
#include "text_ids.h"

#include <commctrl.h>
#include <objidl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "common/text_win32.h"

namespace lvt {
namespace {

// All of the program's globals live in this single object, handed out by reference through
// Globals().
MainGlobals g_globals;

// Takes the pointer by reference and nulls it, so a second release of the same block does nothing.
void ReleaseBlock(void*& block) {
    if (block) {
        VirtualFree(block, 0, MEM_RELEASE);
        block = nullptr;
    }
}

// Blocks are committed in one piece; Windows hands out demand-zero pages,
// so nothing of the 95 MB is touched before a window uses it.
template <class T> void AllocateBlock(HWND hwnd, Block kind, T*& block) {
    // Any block already held is freed first, so sending the allocation message again yields a
    // fresh zero-filled block rather than a leak.
    void* p = block;
    ReleaseBlock(p);
    const BlockInfo info = BlockInfoOf(kind);
    block =
        static_cast<T*>(VirtualAlloc(nullptr, info.size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    // On failure the pointer stays null and start-up goes on; each handler checks its block for
    // null before use.
    if (!block) {
        MessageBeep(MB_ICONERROR);
        MainMessageBox(hwnd, kTextAllocFailed, info.failureCaption, MB_ICONERROR);
    }
}

template <class T> void FreeBlock(T*& block) {
    // ReleaseBlock nulls only the local copy, so the typed pointer is cleared separately.
    void* p = block;
    ReleaseBlock(p);
    block = nullptr;
}

void InfoWithBeep(HWND hwnd, const char16_t* text, const char16_t* caption) {
    MessageBeep(MB_ICONINFORMATION);
    MainMessageBox(hwnd, text, caption, MB_ICONINFORMATION);
}

// Empty when the shell cannot report the common application-data folder; CreateDataFolders then
// does nothing.
std::u16string ComputedDataFolder() {
    wchar_t common[MAX_PATH] = {};
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common))) {
        return u"";
    }
    return DataFolderFrom(U(common));
}

void CreateDataFolders(const std::u16string& dataPath) {
    if (dataPath.empty()) {
        return;
    }
    // The data folder itself and its parent are created first, so that the
    // listed sub-folders can be made on a machine the installer never saw.
    std::u16string product = dataPath.substr(0, dataPath.size() - 1);
    // dataPath ends with a backslash, so product is the folder without it and maker is its parent;
    // if no backslash is left, rfind gives npos and maker is the whole of product.
    std::u16string maker = product.substr(0, product.rfind(u'\\'));
    CreateDirectoryW(W(maker.c_str()), nullptr);
    CreateDirectoryW(W(product.c_str()), nullptr);
    for (const std::u16string& sub : DataSubFolders()) {
        std::u16string path = dataPath + sub;
        // This one sub-folder is never created here directly; it always goes through
        // CreateCustomCalculationsFolder, whether it exists or not.
        if (sub == u"CustomCalculations\\64") {
            CreateCustomCalculationsFolder(ToW(path)); // writable by administrators only
        } else if (!PathFileExistsW(W(path.c_str()))) {
            CreateDirectoryW(W(path.c_str()), nullptr);
        }
    }
}

void CopyLimited(char16_t* dest, size_t capacity, const std::u16string& src) {
    // Copies at most capacity - 1 characters and always terminates; for example, with capacity 256
    // a 300-character path keeps its first 255 characters.
    size_t n = src.size() < capacity - 1 ? src.size() : capacity - 1;
    std::char_traits<char16_t>::copy(dest, src.data(), n);
    dest[n] = 0;
}

// With a null token, CheckTokenMembership tests the calling thread's effective token, so under UAC
// a non-elevated administrator counts as not a member.
bool IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    BOOL member = FALSE;
    if (AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                 0, 0, 0, 0, &admins)) {
        if (!CheckTokenMembership(nullptr, admins, &member)) {
            member = FALSE;
        }
        FreeSid(admins);
    }
    return member != FALSE;
}

// Creates the missing DWORD values and rewrites "OptionsPath".
void CreateMissingValues(const RegKey& key, const std::u16string& dataFolder) {
    // Existing values are never overwritten, so positions the user has saved survive.
    for (const StartupDword& v : kStartupDwords) {
        if (!key.HasValue(W(v.name))) {
            key.WriteDword(W(v.name), v.defaultValue);
        }
    }
    key.DeleteValue(W(kOptionsPathValue));
    key.WriteString(W(kOptionsPathValue), ToW(dataFolder));
}

// Copies the installer's "SetupDirLVT64" into the start-up key.
bool CopyInstallerSetupDir(const RegKey& key) {
    // Read-only access: the installer's key is only read from.
    RegKey installer = RegKey::Open(HKEY_CURRENT_USER, W(kInstallerKey), false, KEY_READ);
    std::optional<std::wstring> setupDir = installer.ReadString(W(kSetupDirValue), 8192);
    // The copy is deleted first, so when the installer value is missing the start-up key holds no
    // stale setup folder.
    key.DeleteValue(W(kSetupDirValue));
    if (!setupDir) {
        return false;
    }
    key.WriteString(W(kSetupDirValue), *setupDir);
    return true;
}

// The first start after an installation: as administrator the data folder
// and the options file are prepared; a plain user cannot do that and is sent
// back to the setup.
void RunFirstStart(HWND hwnd, AppState& s, const RegKey& key, const std::u16string& dataFolder) {
    // The marker below lives under HKEY_LOCAL_MACHINE; without administrator rights it could not
    // be set to 2, and the process ends here without returning.
    if (!IsAdministrator()) {
        MainMessageBox(hwnd, LoadText(s, IDS_STARTUP_LANGUAGE_LIBRARY_MISSING).c_str(),
                       LoadText(s, IDS_ERROR).c_str(), MB_ICONINFORMATION);
        SendMessageW(hwnd, UM_RELEASE_ALL, 0, 0);
        ReleaseLibraries();
        ExitProcess(0);
    }
    if (!CopyInstallerSetupDir(key)) {
        InfoWithBeep(hwnd, kTextInstallerKeyError, kTextError);
    }
    CreateMissingValues(key, dataFolder);
    CreateDataFolders(dataFolder);
    // Read back from the start-up key rather than taken from the installer, so an empty string is
    // passed when the copy failed.
    std::optional<std::wstring> setup = key.ReadString(W(kSetupDirValue), 8192);
    PrepareOptionsFileAtFirstStart(hwnd, s, dataFolder, setup ? ToU(*setup) : u"");
    key.DeleteValue(W(kOptionsPathValue));
    key.WriteString(W(kOptionsPathValue), ToW(dataFolder));
    // Opened with create set, and only after the options file is prepared; a start that exits
    // earlier leaves the marker at 1.
    RegKey marker = RegKey::Open(HKEY_LOCAL_MACHINE, W(kInstallerKey), true);
    marker.WriteDword(W(kFirstStartMarkerValue), kMarkerStarted);
}

bool IsFirstStart() {
    RegKey marker = RegKey::Open(HKEY_LOCAL_MACHINE, W(kInstallerKey), false, KEY_READ);
    std::optional<DWORD> v = marker.ReadDword(W(kFirstStartMarkerValue));
    // Any value other than exactly 1, or a missing key or value, means this is not a first start.
    return v && *v == kMarkerNotStarted;
}

// Reads a path value; accepted only when read and plain ASCII.
bool ReadAcceptedPath(const RegKey& key, const char16_t* name, char16_t* dest) {
    // On rejection dest is emptied, so the caller never sees a partly copied path.
    std::optional<std::wstring> v = key.ReadString(W(name), 8192);
    if (!v || !IsAcceptedRegistryPath(ToU(*v))) {
        dest[0] = 0;
        return false;
    }
    // 256 characters is the capacity assumed for SetupPath and DataPath, the only two
    // destinations.
    CopyLimited(dest, 256, ToU(*v));
    return true;
}

// The fallback applies only when reading fails; a value that is present but unusual is taken as it
// is.
DWORD ReadDwordOr(const RegKey& key, const StartupDword& v) {
    return key.ReadDword(W(v.name)).value_or(v.fallbackValue);
}

} // namespace

MainGlobals& Globals() {
    return g_globals;
}

// A buffer of 32768 characters covers long paths; n equal to the buffer size means the path was
// cut short, so an empty result is returned instead.
std::u16string ProgramFile(const char16_t* file) {
    std::wstring exe(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0 || n >= exe.size()) {
        return u"";
    }
    exe.resize(n);
    return BesideExecutable(ToU(exe), file);
}

// Affects later LoadLibraryEx calls that pass no search flags of their own.
void RestrictLibrarySearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
}

// Shared: the class and the window use the same icon, made once.
HICON AppIcon(HINSTANCE instance) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 32, 32, LR_SHARED));
}

// The flag is set only while AppState is allocated, and nothing in this function clears it after
// the box closes.
int MainMessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT style) {
    if (g_globals.state) {
        g_globals.state->MessageBoxPending = 1;
    }
    return MessageBoxW(owner, W(text), W(caption), style);
}

// AppState comes before the options block, which is then linked into it; if either allocation
// fails the link is not made.
LRESULT OnAllocState(HWND hwnd) {
    AllocateBlock(hwnd, Block::State, g_globals.state);
    AllocateBlock(hwnd, Block::Options, g_globals.options);
    // Set only when the options block exists, so OnReadOptions takes the zero-record path only for
    // a real fresh block.
    g_globals.optionsRecordZero = g_globals.options != nullptr;
    if (g_globals.state) {
        g_globals.state->Options = g_globals.options;
    }
    return 0;
}

LRESULT OnAllocNcBuffer(HWND hwnd) {
    AllocateBlock(hwnd, Block::NcText, g_globals.ncText);
    return 0;
}

LRESULT OnAllocMicList(HWND hwnd) {
    AllocateBlock(hwnd, Block::MicList, g_globals.micList);
    if (g_globals.micList) {
        memset(g_globals.micList->MicMatchFlags, 0, sizeof g_globals.micList->MicMatchFlags);
    }
    return 0;
}

LRESULT OnAllocUsedWindowData(HWND hwnd) {
    AllocateBlock(hwnd, Block::WindowData, g_globals.windowData);
    return 0;
}

// The standard pin lengths are written once, into the fresh block.
LRESULT OnAllocDowelPinData(HWND hwnd) {
    AllocateBlock(hwnd, Block::DowelPins, g_globals.dowelPins);
    if (g_globals.dowelPins) {
        FillPinLengthTable(*g_globals.dowelPins);
    }
    return 0;
}

// Callers release the blocks first, so AppState is usually gone by now and its library slots are
// skipped.
void ReleaseLibraries() {
    if (g_globals.calcLibrary) {
        FreeLibrary(g_globals.calcLibrary);
        g_globals.calcLibrary = nullptr;
    }
    if (g_globals.languageModule) {
        FreeLibrary(g_globals.languageModule);
        g_globals.languageModule = nullptr;
    }
    // Cleared only while AppState still exists, so no slot keeps pointing at a freed module.
    if (g_globals.state) {
        g_globals.state->LanguageModule = 0;
        g_globals.state->LanguageModuleLoaded = 0;
    }
}

LRESULT OnLoadLanguage(HWND hwnd) {
    AppState* s = g_globals.state;
    if (!s) {
        return 0;
    }
    // The new library is loaded before the previous one is released: when
    // both are the same file (the start loads English, then the language of
    // the registry) the loader keeps the module mapped instead of unmapping
    // and mapping it again.
    HMODULE previous = g_globals.languageModule;
    g_globals.languageModule = nullptr;
    s->LanguageModule = 0;
    s->LanguageModuleLoaded = 0;
    const char16_t* name = LanguageLibraryName(s->Language);
    // Only its string tables are used: mapped as an image resource and a
    // data file, no code of it runs, and only the file beside the program is
    // taken.
    const std::u16string path = name ? ProgramFile(name) : u"";
    HMODULE lib = path.empty()
                      ? nullptr
                      : LoadLibraryExW(W(path.c_str()), nullptr,
                                       LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    if (previous) {
        FreeLibrary(previous);
    }
    // With no library name for the language nothing is loaded, and no message is shown.
    if (name) {
        if (lib) {
            g_globals.languageModule = lib;
            s->LanguageModule = ToSlot(lib);
            s->LanguageModuleLoaded = 1;
        } else {
            MainMessageBox(hwnd, LanguageLoadFailureText(s->Language), kTextProgramError,
                           MB_ICONINFORMATION);
        }
    }
    // A Language of 0 is replaced with German only after the load attempt, so the change takes
    // effect from the next UM_LOAD_LANGUAGE.
    if (s->Language == 0) {
        s->Language = kGerman;
    }
    return 0;
}

// Runs twice during start-up; each run creates missing values, copies the setup folder and rereads
// the paths.
LRESULT OnReadRegistry(HWND hwnd) {
    AppState* s = g_globals.state;
    if (!s) {
        return 0;
    }
    // The marker is read before anything is written, so this whole pass is decided by the state
    // the installer left.
    const bool firstStart = IsFirstStart();
    const std::u16string dataFolder = ComputedDataFolder();
    RegKey key = RegKey::Open(HKEY_CURRENT_USER, W(kStartupKey), true);
    // Creating the missing values before reading means the reads below normally find defaults; the
    // fallbacks cover failed reads.
    CreateMissingValues(key, dataFolder);
    CopyInstallerSetupDir(key);
    if (firstStart) {
        RunFirstStart(hwnd, *s, key, dataFolder);
    }
    // A failed read gives 50, not the default of 100 that is written; a saved negative position,
    // stored as a DWORD such as 0xFFFFFFF8, comes back through LONG as -8.
    g_globals.initialPosition.x = static_cast<LONG>(ReadDwordOr(key, kStartupDwords[2]));
    g_globals.initialPosition.y = static_cast<LONG>(ReadDwordOr(key, kStartupDwords[3]));
    s->Language = ReadDwordOr(key, kStartupDwords[4]);
    s->StartupPage = ReadDwordOr(key, kStartupDwords[5]);
    // On failure SetupPath is left empty and start-up continues; only OnRestart's fallback path
    // reads it here.
    if (!ReadAcceptedPath(key, kSetupDirValue, s->SetupPath)) {
        InfoWithBeep(hwnd, kTextSetupPathError, kTextError);
    }
    // Only an absolute folder: a relative one would put the options file and
    // the reports wherever the program was started from.
    if (ReadAcceptedPath(key, kOptionsPathValue, s->DataPath) &&
        IsAbsoluteFolderPath(s->DataPath)) {
        CreateDataFolders(s->DataPath);
    } else {
        s->DataPath[0] = 0;
        InfoWithBeep(hwnd, kTextOptionsPathError, kTextError);
    }
    return 0;
}

// Width and height are not written here; only the position, language and start page are saved.
LRESULT OnSaveRegistry(HWND) {
    AppState* s = g_globals.state;
    if (!s) {
        return 0;
    }
    RegKey key = RegKey::Open(HKEY_CURRENT_USER, W(kStartupKey), true);
    key.WriteDword(L"MainWindow_Pos_X", static_cast<DWORD>(s->MainWindowRect.left));
    key.WriteDword(L"MainWindow_Pos_Y", static_cast<DWORD>(s->MainWindowRect.top));
    key.WriteDword(L"Language", s->Language);
    key.WriteDword(L"StartupPage", s->StartupPage);
    return 0;
}

LRESULT OnCheckSingleInstance(HWND hwnd) {
    // When the options read from the file ask for a restart, the check is skipped, so an instance
    // started by OnRestart is not ended while the previous one is still closing.
    if (g_globals.options && g_globals.options->RestartRequired) {
        return 0;
    }
    wchar_t cls[100] = {};
    LoadStringW(g_globals.instance, IDS_APP_CLASS, cls, 100);
    // Finds at most two top-level windows of the program's class; the second search begins after
    // the first window found.
    HWND first = FindWindowExW(nullptr, nullptr, cls, nullptr);
    HWND second = first ? FindWindowExW(nullptr, first, cls, nullptr) : nullptr;
    // A single window of the class is this instance's own window.
    if (!second) {
        return 0;
    }
    // This instance is the newcomer: only the first one stays.
    SendMessageW(hwnd, UM_RELEASE_ALL, 0, 0);
    ReleaseLibraries();
    DestroyWindow(hwnd);
    return 0;
}

LRESULT OnRestorePosition(HWND hwnd) {
    if (AppState* s = g_globals.state) {
        SetWindowPos(hwnd, nullptr, s->MainWindowRect.left, s->MainWindowRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// Everything is released unconditionally; later uses of the globals see null pointers.
LRESULT OnReleaseAll(HWND) {
    // The thread is stopped before any block it might read is freed.
    StopForegroundThread();
    if (AppState* s = g_globals.state) {
        // The stream owns its memory (it was opened to free it on release).
        if (s->PictureStream) {
            FromSlot<IStream*>(s->PictureStream)->Release();
            s->PictureStream = 0;
            s->PictureMemory = 0;
        } else if (s->PictureMemory) {
            GlobalFree(FromSlot<HGLOBAL>(s->PictureMemory));
            s->PictureMemory = 0;
        }
    }
    // The options block is freed last, after AppState, which holds a pointer to it.
    FreeBlock(g_globals.micList);
    FreeBlock(g_globals.ncText);
    FreeBlock(g_globals.state);
    FreeBlock(g_globals.windowData);
    FreeBlock(g_globals.dowelPins);
    FreeBlock(g_globals.options);
    ReleaseOptionsWorkspace();
    return 0;
}

LRESULT OnRestart(HWND hwnd) {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Fallback covers both a failed query and a path cut off at MAX_PATH.
    bool fallback = n == 0 || n >= MAX_PATH;
    std::wstring exe = path;
    if (fallback) {
        exe = (g_globals.state ? std::wstring(W(g_globals.state->SetupPath)) : L"") + W(kExeName);
    }
    // The path is quoted so a folder with spaces is passed as one argument; CreateProcessW needs a
    // writable command line, hence &cmd[0].
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        // Waits until the new process ends or two seconds pass, whichever comes first; the outcome
        // is not checked.
        WaitForSingleObject(pi.hProcess, 2000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        MainMessageBox(hwnd, RestartFailureText(fallback).c_str(), kTextRestartCaption,
                       MB_ICONERROR);
    }
    // Releases and exits whether or not the new process started; this function never returns.
    SendMessageW(hwnd, UM_RELEASE_ALL, 0, 0);
    ReleaseLibraries();
    ExitProcess(0);
}

namespace {

// Only these four addresses are copied; Options was linked when the blocks were allocated.
void CopyBlockAddresses(AppState& s) {
    s.NcTextBuffer = g_globals.ncText;
    s.MicCalcList = g_globals.micList;
    s.UsedWindowData = g_globals.windowData;
    s.DowelPinData = g_globals.dowelPins;
}

// LR_SHARED gives the same handle for both sizes, and it must never be destroyed.
void SetIcons(HWND hwnd) {
    HICON icon = AppIcon(g_globals.instance);
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Lets files be dropped from programs that run without elevation.
void AllowDropsIntoElevatedProcess() {
    // A non-elevated program's messages to an elevated window are blocked by default; these
    // filters let drag-and-drop and data copies through.
    if (IsAdministrator()) {
        ChangeWindowMessageFilter(WM_DROPFILES, MSGFLT_ADD);
        ChangeWindowMessageFilter(WM_COPYDATA, MSGFLT_ADD);
        ChangeWindowMessageFilter(0x0049, MSGFLT_ADD); // WM_COPYGLOBALDATA
    }
}

} // namespace

// The order matters: blocks exist before the thread starts, languages and paths before the options
// are read, and the instance check runs after the options that may exempt a restart.
bool RunStartup(HWND hwnd) {
    g_globals.mainWindow = hwnd;
    g_globals.bitness = kBuildBitness;
    SendMessageW(hwnd, UM_ALLOC_STATE, 0, 0);
    // The thread failing ends the instance, but the blocks just allocated are not released here.
    if (!StartForegroundThread()) {
        MessageBeep(MB_ICONERROR);
        MainMessageBox(hwnd, kTextThreadFailure, kTextProductCaption, MB_ICONERROR);
        ReleaseLibraries();
        return false;
    }
    // English is set so the first UM_LOAD_LANGUAGE loads a library before any text is needed; the
    // registry value replaces it afterwards.
    if (AppState* s = g_globals.state) {
        s->MainWindow = ToSlot(hwnd);
        s->Instance = ToSlot(g_globals.instance);
        s->Language = kEnglish; // the first load uses English
    }
    // UM_READ_OPTIONS comes last, after UM_READ_REGISTRY has set DataPath and every block has been
    // allocated.
    for (UINT m : {UM_LOAD_LANGUAGE, UM_READ_REGISTRY, UM_ALLOC_NC_BUFFER, UM_ALLOC_MIC_LIST,
                   UM_ALLOC_USED_WINDOW_DATA, UM_ALLOC_DOWEL_PIN_DATA, UM_READ_OPTIONS}) {
        SendMessageW(hwnd, m, 0, 0);
    }
    // The position read from the registry is applied; the size is left unchanged.
    SetWindowPos(hwnd, nullptr, g_globals.initialPosition.x, g_globals.initialPosition.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Loaded after English, so when both are the same file the module stays mapped, as
    // OnLoadLanguage explains.
    SendMessageW(hwnd, UM_LOAD_LANGUAGE, 0, 0); // now the language from the registry
    // The hidden window is shrunk to 50 x 50 without moving it.
    SetWindowPos(hwnd, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, UM_CHECK_SINGLE_INSTANCE, 0, 0);
    // OnCheckSingleInstance destroys this window when another instance already runs; start-up then
    // stops.
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (g_globals.options) {
        g_globals.options->RestartRequired = 0; // it has served the single-instance rule
    }
    // The rectangle is recorded after the move, so UM_SAVE_REGISTRY later writes the position that
    // was actually applied.
    if (AppState* s = g_globals.state) {
        RECT r;
        GetWindowRect(hwnd, &r);
        s->MainWindowRect = {r.left, r.top, r.right, r.bottom};
        CopyBlockAddresses(*s);
    }
    INITCOMMONCONTROLSEX icc = {sizeof icc,
                                ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&icc);
    // The main window stays hidden; only the function windows are shown.
    ShowWindow(hwnd, SW_HIDE);
    // Writes only when SaveRequired is 1.
    SendMessageW(hwnd, UM_SAVE_OPTIONS, 0, 0);
    // By now a first start has set the marker to 2, so this second pass normally skips the
    // first-start work.
    SendMessageW(hwnd, UM_READ_REGISTRY, 0, 0);
    SetIcons(hwnd);
    AllowDropsIntoElevatedProcess();
    // Opened last, once the blocks, languages and paths are all in place.
    SendMessageW(hwnd, UM_OPEN_START_PAGE, 0, 0);
    return true;
}

} // namespace lvt
