#pragma once
// The support services' Windows side: the download server over WinINet, the
// manual, and what the About box and the e-mail dialog hand to the shell.
#include <windows.h>

#include "app/app_state.h"
#include "app/support.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lvt {

// ---------------------------------------------------------------- network

enum class Reachability { Reachable, NoSession = 1, NotReachable = 3 };
// Opens the base address without a cached copy.
Reachability CheckReachable(const std::u16string& baseUrl);

struct HttpReply {
    bool reached = false; // an HTTP reply came, whatever its status
    uint32_t status = 0;
    std::string body; // at most the bytes asked for
};
// Reads at most maxBytes of url, bypassing the Internet cache.
HttpReply ReadUrl(const std::u16string& url, std::size_t maxBytes);

enum class DownloadResult { Done, NoConnection, Failed };
// Downloads url into a temporary file beside target, checks the reply for
// kind, and only then moves it onto target: a failed download leaves target
// as it was. Nothing downloaded is ever run.
DownloadResult DownloadFile(const std::u16string& url, const std::wstring& target,
                            DownloadKind kind);

// ---------------------------------------------------------------- services

// What the services hand to the user's desktop; tests replace them.
struct SupportShell {
    // The save dialog for the installer; false when the user cancels.
    std::function<bool(HWND owner, AppState& s, std::wstring& path)> chooseSaveFile;
    // ShellExecuteW "open" of a file, folder, web or mailto address.
    std::function<void(HWND owner, const std::wstring& target)> open;
    std::function<void(const std::wstring& file)> openInNotepad;
    // The shell's folder window with the file selected.
    std::function<void(HWND owner, AppState& s, const std::wstring& file)> showInFolder;
};
SupportShell& ActiveSupportShell();
// The addresses in use: those the program was built with, unless a test
// points them at its own server.
SupportAddresses& ActiveSupportAddresses();

// UM_SHOW_ABOUT, UM_OPEN_MANUAL, UM_DOWNLOAD_MANUAL, UM_SUPPORT_MAIL of the
// main window; false for any other message.
bool HandleSupportMessage(HWND main, UINT msg, AppState* s, LRESULT* result);

// The manual: opened from the data folder, downloaded first when missing.
void OpenManual(HWND main, AppState& s);
void DownloadManual(HWND main, AppState& s);

// Where the update log is kept for Notepad.
std::wstring UpdateLogPath(uint32_t language);

// A message box with the given icon, owned by owner (MessageBoxPending set).
int SupportMessage(AppState& s, HWND owner, UINT flags, uint32_t textId, uint32_t captionId);

} // namespace lvt
