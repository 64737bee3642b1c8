/*
 * Reads the items of the popup menu the program under test shows. It waits for a visible
 * popup-menu window, loads the hook DLL from the driver's own folder and hooks the thread that
 * owns the popup. It then sends a registered message that makes the hook write the menu to a file
 * in the temp folder, which the driver reads and splits into lines. The file is deleted before the
 * message and the hook is removed after the read, so each call sees only its own answer, and the
 * DLL stays loaded until any close wait ends.
 */
#include "driver_menu.h"

#include "driver_win32.h"

namespace e2e {
namespace {

constexpr wchar_t kPopupClass[] = L"#32768";
constexpr wchar_t kHookDll[] = L"lvt_e2e_menu.dll";
constexpr wchar_t kOutputName[] = L"lvt_e2e_menu.txt";

// When several visible popups exist the first one found wins, and any title is accepted.
HWND VisiblePopup() {
    std::vector<HWND> popups = FindTopLevel(MakeWinSpec(kPopupClass, L"*"), true);
    return popups.empty() ? nullptr : popups.front();
}

// The condition is tested before the deadline, so one that is already true succeeds even with a
// zero timeout; between tests it pauses via PollSleep.
bool PollFor(unsigned long long timeoutMs, bool (*done)(void*), void* arg) {
    const unsigned long long end = NowMs() + timeoutMs;
    while (!done(arg)) {
        if (NowMs() >= end)
            return false;
        PollSleep();
    }
    return true;
}

std::wstring BesideDriver(const wchar_t* file) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so only the bare file
    // name is returned.
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

std::wstring OutputPath() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW's result ends with a backslash, so the name is appended directly.
    return std::wstring(dir) + kOutputName;
}

bool ReadWholeFile(const std::wstring& path, std::string& text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD n = 0;
    text.clear();
    while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0)
        text.append(buffer, n);
    CloseHandle(f);
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A trailing newline adds no empty last line: "a\nb\n" gives {"a", "b"}, while "a\n\nb" keeps
    // the empty middle line; a carriage return stays on its line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Lets the hook in the program write the menu; false when nothing came.
bool AskProgram(HWND popup, HMODULE dll, bool close, std::string& text, std::wstring& why) {
    // Through void*: the exported function's real type is HOOKPROC.
    auto proc =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "LvtE2eMenuHook")));
    if (!proc) {
        why = L"the hook DLL has no LvtE2eMenuHook";
        return false;
    }
    // The hook is limited to the thread that owns the popup, which is where the registered message
    // is handled.
    const DWORD thread = GetWindowThreadProcessId(popup, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, proc, dll, thread);
    if (!hook) {
        why = L"SetWindowsHookExW failed (" + std::to_wstring(GetLastError()) + L")";
        return false;
    }
    const std::wstring out = OutputPath();
    // A file left from an earlier call would otherwise be read as this call's answer.
    DeleteFileW(out.c_str());
    const UINT readMenu = RegisterWindowMessageW(L"LvtE2eReadMenu");
    DWORD_PTR ignored = 0;
    // The reply is ignored; success is judged only by whether the output file now exists.
    SendMessageTimeoutW(popup, readMenu, close ? 1 : 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    const bool written = ReadWholeFile(out, text);
    UnhookWindowsHookEx(hook);
    if (!written)
        why = L"the program wrote no menu (was the hook DLL loaded?)";
    return written;
}

} // namespace

bool ReadPopupMenu(unsigned long long timeoutMs, bool close, std::vector<std::string>& lines,
                   std::wstring& why) {
    HWND popup = nullptr;
    // The lambda stores each probe's result in popup, so on success popup holds the menu that was
    // found.
    if (!PollFor(
            timeoutMs, [](void* p) { return (*static_cast<HWND*>(p) = VisiblePopup()) != nullptr; },
            &popup)) {
        why = L"no popup menu within " + std::to_wstring(timeoutMs) + L" ms";
        return false;
    }
    HMODULE dll = LoadLibraryW(BesideDriver(kHookDll).c_str());
    if (!dll) {
        why = std::wstring(L"cannot load ") + kHookDll + L" beside the driver";
        return false;
    }
    std::string text;
    const bool ok = AskProgram(popup, dll, close, text, why);
    if (ok)
        lines = SplitLines(text);
    // The close wait runs only after a successful read and allows five seconds.
    if (ok && close &&
        !PollFor(
            5000, [](void* p) { return !IsWindowVisible(*static_cast<HWND*>(p)); }, &popup)) {
        why = L"the popup menu did not close";
        FreeLibrary(dll);
        return false;
    }
    FreeLibrary(dll);
    return ok;
}

} // namespace e2e
