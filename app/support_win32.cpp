/*
 * Carries out the support services on Windows. WinINet sessions with 15-second timeouts fetch
 * replies and files from the download server while bypassing the cache, and the pure functions of
 * support.h judge what came back. A download lands in the target's name plus ".download". It
 * replaces the target only after it was written in full, matched any announced Content-Length and
 * passed DownloadAcceptable. Shell actions go through the SupportShell table and the addresses
 * through a static, both created on first use and returned by reference so they can be replaced.
 * HandleSupportMessage routes the main window's UM_ messages to the About box, the e-mail dialog
 * and the manual.
 */
#include "app/support_win32.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include "app/about_dialog.h"
#include "app/messages.h"
#include "app/support_mail_dialog.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "text_ids.h"

#include <cstdio>
#include <cwchar>
#include <memory>

namespace lvt {
namespace {

// ---------------------------------------------------------------- WinINet

struct InternetCloser {
    // Closes any WinINet handle. A request is declared after its session, so it is closed first.
    void operator()(void* h) const { InternetCloseHandle(h); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

// Nobody waits minutes for a server that does not answer.
constexpr DWORD kTimeoutMs = 15000;

Internet OpenSession() {
    // INTERNET_OPEN_TYPE_DIRECT connects without a proxy. The timeouts are set on the session, and
    // every request opened from it takes them over.
    Internet session(InternetOpenW(L"WinINet", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (session) {
        DWORD timeout = kTimeoutMs;
        for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_SEND_TIMEOUT}) {
            InternetSetOptionW(session.get(), option, &timeout, sizeof timeout);
        }
    }
    return session;
}

// Always from the server: an update check must not read yesterday's answer.
Internet OpenUrl(void* session, const std::u16string& url) {
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                        INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI;
    return Internet(InternetOpenUrlW(session, W(url.c_str()), nullptr, 0, flags, 0));
}

uint32_t StatusOf(void* request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr)) {
        // 0 is not a valid status, so both ParseLatestBuildReply and DownloadAcceptable treat it
        // as a failure.
        return 0;
    }
    return status;
}

// The Content-Length the server announced; 0 when it announced none.
uint64_t ContentLength(void* request) {
    wchar_t text[32] = {};
    // HttpQueryInfoW takes the buffer size in bytes, not in characters.
    DWORD size = sizeof text;
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
        return 0;
    }
    // Text that is not a decimal number parses as 0 and so counts as no announced length.
    return std::wcstoull(text, nullptr, 10);
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    // The returned path ends with a backslash, so UpdateLogPath appends the file name directly. On
    // failure the result is empty.
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    return n ? std::wstring(buffer, n) : std::wstring();
}

// ---------------------------------------------------------------- shell

bool ChooseSaveFileDefault(HWND owner, AppState& s, std::wstring& path) {
    std::wstring filter = ToW(Text(s, IDS_ABOUT_SAVE_FILTER));
    // The resource text separates description and pattern with '|', and the common dialog's filter
    // format separates them with NUL characters.
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    FileDialogSpec spec;
    spec.filter = std::u16string_view(U(filter.c_str()), filter.size());
    spec.defaultExtension = L"msi";
    spec.flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    spec.save = true;
    const std::u16string name = ToU(path);
    spec.initialName = name;
    const std::u16string chosen = AskFilePath(s, owner, spec);
    // path holds the proposed name on entry and is overwritten only when the user picked a file.
    if (!chosen.empty()) {
        path = ToW(chosen);
    }
    return !chosen.empty();
}

void OpenDefault(HWND owner, const std::wstring& target) {
    ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenInNotepadDefault(const std::wstring& file) {
    // The quotes keep a path with spaces a single argument. CreateProcessW may write to its
    // command buffer, so a mutable buffer is passed.
    std::wstring command = L"notepad.exe \"" + file + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        // Both handles are closed at once; the editor is not waited for.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void ShowInFolderDefault(HWND owner, AppState& s, const std::wstring& file) {
    // SHOpenFolderAndSelectItems needs COM. S_FALSE also counts as success here, and every
    // successful CoInitialize is paired with the CoUninitialize below.
    const HRESULT init = CoInitialize(nullptr);
    if (FAILED(init)) {
        ShowMessageText(s, {owner, MB_OK | MB_ICONERROR}, u"CoInitialize failed",
                        u"Error_NVTZR017");
        return;
    }
    if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(file.c_str())) {
        SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
        ILFree(item);
    }
    CoUninitialize();
}

} // namespace

// ---------------------------------------------------------------- network

Reachability CheckReachable(const std::u16string& baseUrl) {
    Internet session = OpenSession();
    if (!session) {
        return Reachability::NoSession;
    }
    // Any reply counts as reachable, even an error status. The request handle is closed on return.
    return OpenUrl(session.get(), baseUrl) ? Reachability::Reachable : Reachability::NotReachable;
}

HttpReply ReadUrl(const std::u16string& url, std::size_t maxBytes) {
    HttpReply reply;
    Internet session = OpenSession();
    // Without a session no request is attempted, and reached stays false.
    Internet request = session ? OpenUrl(session.get(), url) : Internet();
    if (!request) {
        return reply;
    }
    reply.reached = true;
    reply.status = StatusOf(request.get());
    char buffer[512];
    // Reads in pieces of up to 512 bytes and never beyond maxBytes. A failed read or a read of
    // zero bytes ends the loop. Example: with 256 the loop asks once for 256 bytes.
    while (reply.body.size() < maxBytes) {
        DWORD want = DWORD(std::min(sizeof buffer, maxBytes - reply.body.size()));
        DWORD got = 0;
        if (!InternetReadFile(request.get(), buffer, want, &got) || got == 0) {
            break;
        }
        reply.body.append(buffer, got);
    }
    return reply;
}

DownloadResult DownloadFile(const std::u16string& url, const std::wstring& target,
                            DownloadKind kind) {
    // The URL's cache entry is removed first, so an older cached copy cannot be served.
    DeleteUrlCacheEntryW(W(url.c_str()));
    Internet session = OpenSession();
    Internet request = session ? OpenUrl(session.get(), url) : Internet();
    if (!request) {
        return DownloadResult::NoConnection;
    }
    const uint32_t status = StatusOf(request.get());
    // The temporary file sits beside the target, so the move at the end is a rename on the same
    // volume.
    const std::wstring temp = target + L".download";
    std::string head;
    uint64_t size = 0;
    bool written = true;
    {
        // The file lives only in this scope, so it is closed before being moved or deleted.
        std::unique_ptr<FILE, FileCloser> out(_wfopen(temp.c_str(), L"wb"));
        if (!out) {
            return DownloadResult::Failed;
        }
        char buffer[16384];
        for (;;) {
            DWORD got = 0;
            if (!InternetReadFile(request.get(), buffer, sizeof buffer, &got)) {
                written = false; // the connection broke off
                break;
            }
            if (got == 0) {
                break;
            }
            // Only the first 16 bytes are kept, enough for DownloadAcceptable's header test.
            if (head.size() < 16) {
                head.append(buffer, std::min<std::size_t>(got, 16 - head.size()));
            }
            // After a failed write the remaining data is still read and counted, but nothing more
            // is written.
            written = written && std::fwrite(buffer, 1, got, out.get()) == got;
            size += got;
        }
        written = written && std::fflush(out.get()) == 0;
    }
    // A reply shorter than the server announced is a broken download.
    const uint64_t announced = ContentLength(request.get());
    written = written && (announced == 0 || announced == size);
    // The move happens only after the checks pass. Any failure deletes the temporary file and
    // leaves the existing target as it was.
    if (!written || !DownloadAcceptable(kind, status, head, size) ||
        !MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return DownloadResult::Failed;
    }
    return DownloadResult::Done;
}

// ---------------------------------------------------------------- services

SupportShell& ActiveSupportShell() {
    // Holds the default actions until something assigns other functions through the returned
    // reference.
    static SupportShell shell{ChooseSaveFileDefault, OpenDefault, OpenInNotepadDefault,
                              ShowInFolderDefault};
    return shell;
}

SupportAddresses& ActiveSupportAddresses() {
    // Initialised once from the built-in addresses; changes made through the reference stay for
    // the rest of the run.
    static SupportAddresses addresses = BuiltInSupportAddresses();
    return addresses;
}

// Returns whatever ShowMessageText returns; DownloadManual compares it with IDYES.
int SupportMessage(AppState& s, HWND owner, UINT flags, uint32_t textId, uint32_t captionId) {
    return ShowMessageText(s, {owner, flags}, Text(s, textId), Text(s, captionId));
}

void DownloadManual(HWND main, AppState& s) {
    if (SupportMessage(s, main, MB_YESNO | MB_ICONQUESTION, IDS_MANUAL_DOWNLOAD_QUESTION,
                       IDS_QUESTION) != IDYES) {
        return;
    }
    const std::u16string& base = ActiveSupportAddresses().updateBaseUrl;
    // Reachability is tested before the target path is built, so an offline machine gets the
    // no-internet message rather than a download error.
    if (CheckReachable(base) != Reachability::Reachable) {
        SupportMessage(s, main, MB_OK | MB_ICONERROR, IDS_NO_INTERNET, IDS_ERROR);
        return;
    }
    const std::wstring target = ToW(ManualPath(s.DataPath, s.Language));
    if (DownloadFile(ManualUrl(base, s.Language), target, DownloadKind::Manual) !=
        DownloadResult::Done) {
        // A successful download shows no message.
        SupportMessage(s, main, MB_OK | MB_ICONERROR, IDS_DOWNLOAD_FAILED, IDS_ERROR);
    }
}

void OpenManual(HWND main, AppState& s) {
    SupportShell& shell = ActiveSupportShell();
    if (!HasManual(s.Language)) {
        // Without a manual for the language, the data folder is opened instead.
        shell.open(main, W(s.DataPath));
        return;
    }
    const std::wstring path = ToW(ManualPath(s.DataPath, s.Language));
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // SendMessageW runs the download question and the download itself to completion before the
        // file is looked for again.
        SendMessageW(main, UM_DOWNLOAD_MANUAL, 0, 0);
    }
    // A declined or failed download reaches this second check and shows the not-found message.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MessageTexts m = ManualNotFoundMessage(ToU(path), s.Language);
        ShowMessageText(s, {main, MB_OK | MB_ICONERROR}, m.text, m.caption);
        return;
    }
    shell.open(main, path);
}

bool HandleSupportMessage(HWND main, UINT msg, AppState* s, LRESULT* result) {
    *result = 0;
    switch (msg) {
    case UM_SHOW_ABOUT:
        if (s) {
            ShowAboutBox(main, *s);
        }
        return true;
    case UM_SUPPORT_MAIL:
        if (s) {
            ShowSupportMailDialog(main, *s);
        }
        return true;
    case UM_OPEN_MANUAL:
        if (s) {
            OpenManual(main, *s);
        }
        return true;
    case UM_DOWNLOAD_MANUAL:
        if (s) {
            DownloadManual(main, *s);
        }
        return true;
    default: return false;
    }
}

// The update log goes to the temporary folder: it is read once and replaced
// by the next one.
std::wstring UpdateLogPath(uint32_t language) {
    return TempFolder() + ToW(UpdateLogLocalName(language));
}

} // namespace lvt
