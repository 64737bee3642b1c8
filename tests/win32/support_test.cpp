// The About box, the manual and the support e-mail dialog in this process,
// from the program's own templates, against a small http server of the test
// on the loopback interface. The shell (save dialog, Explorer, Notepad, the
// mail program) is replaced by recorders: nothing is started.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "app/about_dialog.h"
#include "app/messages.h"
#include "app/support.h"
#include "app/support_mail_dialog.h"
#include "app/support_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "resources/support_ids.h"
#include "tests/win32/window_fixture.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace lvt {
namespace {

// ---------------------------------------------------------------- server

struct Reply {
    // HTTP status code written into the reply line; the default of 200 covers the plain success
    // replies.
    int status = 200;
    std::string body;
    // Lets a test announce more bytes than it sends: with a 9-byte body and 4096 here the header
    // says "Content-Length: 4096", the connection closes early and the client sees a truncated
    // reply.
    size_t announced = std::string::npos; // Content-Length; npos: the body's size
};

// Answers GET requests on 127.0.0.1 from a table of paths; every other path
// gets 404. One request per connection.
class LoopbackServer {
  public:
    // Binds to port 0 so the system picks a free loopback port, then reads the chosen port back
    // with getsockname; the serving thread starts last, after listener_ and port_ are set.
    LoopbackServer() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 8);
        int len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // stop_ is set before the listener is closed; closing it makes the blocked accept return
    // INVALID_SOCKET, so Serve returns and join can finish.
    ~LoopbackServer() {
        stop_ = true;
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    std::u16string Base() const { return u"http://127.0.0.1:" + ToU(std::to_wstring(port_)); }
    // Replaces any earlier reply for the same path; the lock is needed because the serving thread
    // reads the table at the same time.
    void Set(const std::string& path, Reply r) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(r);
    }
    // Returns a copy taken under the lock, so a test can compare counts before and after a call
    // while the thread keeps appending.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    // Handles one connection at a time: read the header, look up the path, send head and body,
    // close; the loop then waits for the next client.
    void Serve() {
        while (!stop_) {
            // Blocks until a client connects or the destructor closes the listener.
            SOCKET c = accept(listener_, nullptr, nullptr);
            if (c == INVALID_SOCKET) {
                return;
            }
            std::string request;
            char buffer[2048];
            // Reads only until the blank line that ends the header; any request body is never
            // read, and a closed or failed connection ends reading with what has arrived.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, n);
            }
            // Only the first two tokens of the request line count: the method is ignored and the
            // path is looked up exactly as sent, so "//downloads//x" and "/downloads/x" are
            // different keys.
            std::istringstream line(request);
            std::string method, path;
            line >> method >> path;
            Reply r{404, "<html><body>Not Found</body></html>"};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Every path is recorded, known or not, before the lookup; tests use the count to
                // prove that a step made no request.
                requests_.push_back(path);
                auto it = replies_.find(path);
                if (it != replies_.end()) {
                    r = it->second;
                }
            }
            // The reason phrase is a fixed "X"; the client is expected to go by the status code
            // alone.
            std::string head =
                "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                std::to_string(r.announced == std::string::npos ? r.body.size() : r.announced) +
                "\r\nContent-Type: application/octet-stream\r\n"
                "Connection: close\r\n\r\n";
            std::string all = head + r.body;
            send(c, all.data(), int(all.size()), 0);
            // Signals end of data to the client before the socket is closed.
            shutdown(c, SD_SEND);
            closesocket(c);
        }
    }
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards replies_ and requests_, which the test thread and the serving thread both touch;
    // stop_ is atomic for the same reason.
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
};

// A loopback port with nothing listening.
std::u16string DeadBase() {
    // Binds a socket to a free loopback port without listening, then closes it, so a connection to
    // the returned URL is refused; its own WSAStartup and WSACleanup keep the Winsock count
    // balanced.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    closesocket(s);
    WSACleanup();
    return u"http://127.0.0.1:" + ToU(std::to_wstring(port));
}

// Reads the whole file in binary mode; a missing file yields an empty string.
std::string FileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
}

// True for any existing entry, file or directory.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Window text up to 255 characters; longer text is cut.
std::wstring TextOfWindow(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
}

// The text of the id in the state's current language, widened for comparison with control texts.
std::wstring T(const AppState& s, uint32_t id) {
    return ToW(Text(s, id));
}

// ---------------------------------------------------------------- fixture

class SupportServices : public WindowFixture {
  protected:
    // Saves the global support addresses and shell so TearDown can restore them, points the update
    // address at this test's server and replaces every shell action with a recorder.
    void SetUp() override {
        WindowFixture::SetUp();
        state_->Language = kGerman;
        savedAddresses_ = ActiveSupportAddresses();
        savedShell_ = ActiveSupportShell();
        ActiveSupportAddresses() = {server_.Base(), u"https://www.example.test",
                                    u"support@example.test"};
        SupportShell& shell = ActiveSupportShell();
        // Records the name the program proposes; an empty saveAs_ acts as a cancelled save dialog,
        // otherwise the path is replaced with the test's choice.
        shell.chooseSaveFile = [this](HWND, AppState&, std::wstring& path) {
            proposed_ = path;
            if (saveAs_.empty()) {
                return false;
            }
            path = saveAs_;
            return true;
        };
        shell.open = [this](HWND, const std::wstring& target) { opened_.push_back(target); };
        shell.openInNotepad = [this](const std::wstring& f) { notepad_.push_back(f); };
        shell.showInFolder = [this](HWND, AppState&, const std::wstring& f) {
            shownInFolder_.push_back(f);
        };
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // One folder per process id, with a trailing backslash so file names can be appended
        // directly.
        dir_ = std::wstring(temp) + L"lvt_support_test_" + std::to_wstring(GetCurrentProcessId()) +
               L"\\";
        CreateDirectoryW(dir_.c_str(), nullptr);
        // Copies the terminating null as well, so DataPath holds exactly the test folder.
        std::memcpy(state_->DataPath, dir_.c_str(), (dir_.size() + 1) * sizeof(wchar_t));
    }

    // Globals are restored before the base fixture tears down; only entries directly in the folder
    // are deleted, and the folder is then removed.
    void TearDown() override {
        ActiveSupportAddresses() = savedAddresses_;
        ActiveSupportShell() = savedShell_;
        WIN32_FIND_DATAW f;
        HANDLE h = FindFirstFileW((dir_ + L"*").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((dir_ + f.cFileName).c_str());
            } while (FindNextFileW(h, &f));
            FindClose(h);
        }
        RemoveDirectoryW(dir_.c_str());
        WindowFixture::TearDown();
    }

    HWND OpenAbout() { return OpenDialog(IDD_ABOUT, AboutDialogProc); }
    HWND OpenMail() { return OpenDialog(IDD_SUPPORT_MAIL, SupportMailDialogProc); }

    void ServeBuild(const std::string& body, int status = 200) {
        // The file the update check fetches; its body is the build number the server reports.
        server_.Set("/downloads/lvt25_v64.txt", {status, body});
    }
    void ClickLink(int id) {
        // Sends the STN_CLICKED notification a clicked static link sends, with the control's
        // handle as lParam.
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
    }
    // The test's dialogs are never shown: the control's own style tells.
    bool Visible(int id) const {
        return (GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // A multi-line edit reports WM_SETTEXT as no change; typing does.
    void TypeDescription(const std::wstring& text) {
        Type(IDC_MAIL_DESCRIPTION, text.c_str());
        // Sends EN_CHANGE by hand so the dialog reacts as it would to typing, for example by
        // updating the characters-left count.
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDC_MAIL_DESCRIPTION, EN_CHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog_, IDC_MAIL_DESCRIPTION)));
    }

    LoopbackServer server_;
    SupportAddresses savedAddresses_;
    SupportShell savedShell_;
    // saveAs_ is the path the save recorder answers with; proposed_ is the name the program
    // offered.
    std::wstring dir_, saveAs_, proposed_;
    // Targets handed to the recorded shell actions, in call order.
    std::vector<std::wstring> opened_, notepad_, shownInFolder_;
};

// ---------------------------------------------------------------- About box

TEST_F(SupportServices, AboutBoxShowsTheBuildAndStartsWithoutDownload) {
    OpenAbout();
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(Text(IDC_ABOUT_EDITION), L"64bit Edition");
    EXPECT_EQ(Text(IDC_ABOUT_BUILD), L"Build 9699");
    EXPECT_EQ(Text(IDC_ABOUT_PRODUCT), L"Lurventiko Tools 2025");
    EXPECT_EQ(Text(IDC_ABOUT_VERSION), L"Version 2025-04-10 09:52");
    EXPECT_EQ(Text(IDC_ABOUT_LINK), L"www.example.test");
    EXPECT_FALSE(Enabled(IDC_ABOUT_DOWNLOAD));
    EXPECT_FALSE(Visible(IDC_ABOUT_UPDATE_INFO));
    // The label shows the host only, while the recorder gets the full https address.
    ClickLink(IDC_ABOUT_LINK);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], L"https://www.example.test");
}

// What the server says decides the message; only a newer build enables the
// download, and a reply that is no build number is a failed check, not "no update".
TEST_F(SupportServices, UpdateCheckAgainstTheServersReplies) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool deadServer;
        uint32_t text, caption;
        bool downloadEnabled;
    };
    // Each case sets the reply for the build file; the "no server" case points the update address
    // at a refused port instead.
    const Case cases[] = {
        {"same build", "9699\r\n", 200, false, IDS_NO_UPDATE, IDS_INFO, false},
        {"newer build", "9700", 200, false, IDS_UPDATE_AVAILABLE, IDS_INFO, true},
        {"html page", "<html><body>Anmeldung</body></html>", 200, false, IDS_UPDATE_CHECK_FAILED,
         IDS_ERROR, false},
        {"server error", "9700", 500, false, IDS_UPDATE_CHECK_FAILED, IDS_ERROR, false},
        {"no server", "", 200, true, IDS_NO_INTERNET, IDS_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every case, since the dead-server case would otherwise leave later cases without
        // a server.
        ActiveSupportAddresses().updateBaseUrl = c.deadServer ? DeadBase() : server_.Base();
        ServeBuild(c.body, c.status);
        OpenAbout();
        SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_CHECK); });
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.text, T(*state_, c.text));
        EXPECT_EQ(box.caption, T(*state_, c.caption));
        EXPECT_EQ(box.owner, dialog_);
        EXPECT_EQ(Enabled(IDC_ABOUT_DOWNLOAD), c.downloadEnabled);
        EXPECT_EQ(Visible(IDC_ABOUT_UPDATE_INFO), c.downloadEnabled);
        if (c.downloadEnabled) {
            EXPECT_EQ(Text(IDC_ABOUT_STATUS), L"Build 9700 " + T(*state_, IDS_AVAILABLE));
        } else {
            EXPECT_EQ(Text(IDC_ABOUT_STATUS), L"");
        }
        // Each case opens a fresh About box, so no state carries over from the previous check.
        DestroyWindow(dialog_);
    }
}

TEST_F(SupportServices, DownloadSavesThePackageWhereTheUserChose) {
    const std::string package("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 package of build 9700", 33);
    server_.Set("/downloads/LurventikoTools_Setupx64_DE.msi", {200, package});
    ServeBuild("9700");
    OpenAbout();
    // The check has to find a newer build first, otherwise the download button stays disabled.
    WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_CHECK); });
    saveAs_ = dir_ + L"setup.msi";
    // Every message box is answered with Yes; the list shows how many boxes appeared.
    std::vector<SeenBox> boxes = WithBoxAnswers(IDYES, [&] { Press(IDC_ABOUT_DOWNLOAD); });
    // The name offered in the save dialog is checked, not the path served.
    EXPECT_EQ(proposed_, L"LurventikoTools_Setup64_DE.msi");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, T(*state_, IDS_UPDATE_DOWNLOADED));
    EXPECT_EQ(FileBytes(saveAs_), package);
    ASSERT_EQ(shownInFolder_.size(), 1u);
    EXPECT_EQ(shownInFolder_[0], saveAs_);
    // After a success no temporary ".download" file is left beside the package.
    EXPECT_FALSE(Exists(saveAs_ + L".download"));
    EXPECT_TRUE(opened_.empty()) << "a downloaded package is never run";

    // An error page does not replace the package saved before.
    server_.Set("/downloads/LurventikoTools_Setupx64_DE.msi", {500, "<html>error</html>"});
    // A 500 reply ends in the failure message, and the file saved earlier keeps its bytes.
    SeenBox failed = WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_DOWNLOAD); });
    EXPECT_EQ(failed.text, T(*state_, IDS_DOWNLOAD_FAILED));
    EXPECT_EQ(FileBytes(saveAs_), package);
    EXPECT_FALSE(Exists(saveAs_ + L".download"));

    // Nor does a reply that breaks off before the announced length.
    server_.Set("/downloads/LurventikoTools_Setupx64_DE.msi", {200, "\xD0\xCF\x11\xE0 half", 4096});
    // The header announces 4096 bytes but far fewer arrive before the connection closes.
    failed = WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_DOWNLOAD); });
    EXPECT_EQ(failed.text, T(*state_, IDS_DOWNLOAD_FAILED));
    EXPECT_EQ(FileBytes(saveAs_), package);

    // Cancelling the save dialog downloads nothing.
    const size_t requests = server_.Requests().size();
    // An empty saveAs_ makes the save recorder return false, as Cancel would.
    saveAs_.clear();
    WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_DOWNLOAD); });
    EXPECT_EQ(server_.Requests().size(), requests);
}

TEST_F(SupportServices, UpdateInfoOpensTheLogOfTheLanguageInNotepad) {
    // The English log path is served because the language is switched to English below.
    server_.Set("/downloads/LVT2025_UpdateLog_EN.txt", {200, "Build 9700: faster start\r\n"});
    LoadEnglish();
    ServeBuild("9700");
    OpenAbout();
    EXPECT_EQ(TextOfWindow(dialog_), L"About Lurventiko Tools");
    EXPECT_EQ(Text(IDC_ABOUT_CHECK), L"Check for update");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_ABOUT_CHECK); });
    EXPECT_EQ(box.caption, L"Information");
    EXPECT_EQ(Text(IDC_ABOUT_STATUS), L"Build 9700 available");
    Press(IDC_ABOUT_UPDATE_INFO);
    ASSERT_EQ(notepad_.size(), 1u);
    EXPECT_NE(notepad_[0].find(L"LVT2025_UpdateLog_EN.txt"), std::wstring::npos);
    // The file handed to Notepad holds the served bytes unchanged.
    EXPECT_EQ(FileBytes(notepad_[0]), "Build 9700: faster start\r\n");
    DeleteFileW(notepad_[0].c_str());
}

// ---------------------------------------------------------------- manual

TEST_F(SupportServices, ManualIsDownloadedIntoTheDataFolderOnlyWhenItIsAPdf) {
    const std::wstring manual = dir_ + L"Lurventiko_Tools_2025_Handbuch_Deutsch.pdf";
    // The path as the server receives it, doubled slashes included.
    const std::string url = "//downloads//Lurventiko_Tools_2025_Handbuch_Deutsch.pdf";
    server_.Set("/", {200, "ok"});

    // The server's error page is not kept as the manual.
    server_.Set(url, {200, "<html>Wartungsarbeiten</html>"});
    // The first box asks whether to download, the second reports the failure; the HTML body is
    // rejected even with status 200.
    std::vector<SeenBox> boxes = WithBoxAnswers(IDYES, [&] { DownloadManual(main_, *state_); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, T(*state_, IDS_MANUAL_DOWNLOAD_QUESTION));
    EXPECT_EQ(boxes[0].caption, T(*state_, IDS_QUESTION));
    EXPECT_EQ(boxes[1].text, T(*state_, IDS_DOWNLOAD_FAILED));
    EXPECT_FALSE(Exists(manual));

    // "No" asks nothing of the server.
    const size_t before = server_.Requests().size();
    // Answering No must send no request at all.
    WithBoxAnswers(IDNO, [&] { DownloadManual(main_, *state_); });
    EXPECT_EQ(server_.Requests().size(), before);

    server_.Set(url, {200, "%PDF-1.7\nmanual"});
    boxes = WithBoxAnswers(IDYES, [&] { DownloadManual(main_, *state_); });
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(FileBytes(manual), "%PDF-1.7\nmanual");

    // Present: opened from the data folder without any network access.
    const size_t requests = server_.Requests().size();
    // The manual now exists in the data folder, so it is opened there directly.
    OpenManual(main_, *state_);
    EXPECT_EQ(server_.Requests().size(), requests);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], manual);
}

TEST_F(SupportServices, ManualThatStaysMissingIsReportedWithItsPath) {
    state_->Language = kEnglish;
    // A missing manual shows its full path with "Not found" and posts a download request to the
    // main window.
    SeenBox box = WithBoxAnswer(IDOK, [&] { OpenManual(main_, *state_); });
    EXPECT_TRUE(MainGot(UM_DOWNLOAD_MANUAL));
    EXPECT_EQ(box.text, dir_ + L"Lurventiko_Tools_2025_Manual_English.pdf Not found");
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_TRUE(opened_.empty());

    // No server: the question, then "no connection".
    ActiveSupportAddresses().updateBaseUrl = DeadBase();
    // With no server the question still comes first; the second box reports the missing
    // connection.
    std::vector<SeenBox> boxes = WithBoxAnswers(IDYES, [&] { DownloadManual(main_, *state_); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, T(*state_, IDS_NO_INTERNET));

    // A language without a manual opens the data folder.
    state_->Language = 33;
    OpenManual(main_, *state_);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], dir_);
}

// ---------------------------------------------------------------- support e-mail

TEST_F(SupportServices, MailNeedsNameThenAddress) {
    OpenMail();
    ASSERT_TRUE(dialog_);
    // The link shows the configured support address.
    EXPECT_EQ(Text(IDC_MAIL_LINK), L"support@example.test");
    // Clicking the link with an empty name stops at the first check; the address is checked only
    // after a name is typed.
    SeenBox box = WithBoxAnswer(IDOK, [&] { ClickLink(IDC_MAIL_LINK); });
    EXPECT_EQ(box.text, T(*state_, IDS_SUPPORT_NAME_MISSING));
    EXPECT_EQ(box.caption, T(*state_, IDS_ERROR));
    Type(IDC_MAIL_NAME, L"Eva");
    box = WithBoxAnswer(IDOK, [&] { Press(IDC_MAIL_COPY); });
    EXPECT_EQ(box.text, T(*state_, IDS_SUPPORT_ADDRESS_MISSING));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(SupportServices, MailLinkAndCopyCarryTheWholeDescription) {
    OpenMail();
    // The count starts at 2499 and drops by each character of the description.
    EXPECT_EQ(SupportMailCharactersLeft(dialog_), 2499);
    Type(IDC_MAIL_NAME, L"Jörg Müller");
    Type(IDC_MAIL_ADDRESS, L"j.m@werk.de");
    std::wstring description = L"Fräse & Drehbank #2: 50% mehr\r\nx+y=z&cc=evil@x.de";
    // Many line breaks: each becomes six characters in the address.
    for (int i = 0; i < 1200; ++i) {
        description += L"\r\n";
    }
    TypeDescription(description);
    // Each CR LF pair counts as two characters here.
    EXPECT_EQ(SupportMailCharactersLeft(dialog_), 2499 - int(description.size()));

    ClickLink(IDC_MAIL_LINK);
    ASSERT_EQ(opened_.size(), 1u);
    // The expected address is built by the same functions from the same name, address and
    // description, so any difference lies in what the dialog passes on.
    const std::wstring expected = ToW(BuildMailtoUrl(
        u"support@example.test", SupportMailSubject(lvt::Text(*state_, IDS_SUPPORT_SUBJECT)),
        SupportMailBody({u"Jörg Müller", u"j.m@werk.de", ToU(description)})));
    EXPECT_EQ(opened_[0], expected);
    // A length above 3140 shows the long body is passed on whole.
    EXPECT_GT(opened_[0].size(), 3140u);
    // The "&cc=" typed in the description must arrive encoded, so it adds no header field to the
    // mail.
    EXPECT_EQ(opened_[0].find(L"&cc="), std::wstring::npos);

    Press(IDC_MAIL_COPY);
    const std::u16string clip = ClipboardText(dialog_);
    // The clipboard gets the plain-text form of the same address, subject and body.
    EXPECT_EQ(clip, SupportMailPlainText(
                        u"support@example.test",
                        SupportMailSubject(lvt::Text(*state_, IDS_SUPPORT_SUBJECT)),
                        SupportMailBody({u"Jörg Müller", u"j.m@werk.de", ToU(description)})));
}

TEST_F(SupportServices, MailDialogInEnglish) {
    LoadEnglish();
    OpenMail();
    EXPECT_EQ(TextOfWindow(dialog_), L"Create a support e-mail");
    EXPECT_EQ(Text(IDC_MAIL_NAME_LABEL), L"Sender name");
    EXPECT_EQ(Text(IDC_MAIL_COPY), L"Copy");
    Type(IDC_MAIL_NAME, L"Eva");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_MAIL_COPY); });
    // In English the second check gives its own message.
    EXPECT_EQ(box.text, L"Please enter the sender's e-mail address!");
    EXPECT_EQ(box.caption, L"Error");
}

} // namespace
} // namespace lvt
