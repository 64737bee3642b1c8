// The RS232 window: the NC program in a rich-text editor, loaded from and
// saved to a file, sent to the machine control and received from it. The
// send and the reception run in worker threads over nc/serial_transfer; this
// file opens and closes the port, starts and stops the workers and shows what
// they report. Workers talk back by posted messages only, so that the window
// can wait for a worker without the worker waiting for the window.
#include "nc/rs232_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "common/function_window_win32.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "nc/nc_program.h"
#include "nc/nc_text_buffer.h"
#include "nc/rs232_window_texts.h"
#include "nc/serial_link_win32.h"
#include "nc/serial_transfer.h"
#include "settings/lvt_options.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lvt {
namespace {

// Messages of the workers (posted).
constexpr UINT kMsgSendFinished = WM_APP + 21;
constexpr UINT kMsgReceptionFinished = WM_APP + 22;
constexpr UINT kMsgFirstByte = WM_APP + 23;
// A character typed into the read-only editor of an external mode (posted, so
// that the editor's own key handling ends before the external program runs).
constexpr UINT kMsgOpenExternal = WM_APP + 24;
constexpr UINT_PTR kProgressTimer = 7021;
constexpr UINT kProgressMs = 100;
constexpr DWORD kGraceMs = 1000;

// Port configurations.
constexpr uint8_t kConfigNone = 0;
constexpr uint8_t kConfigSend = 1;
constexpr uint8_t kConfigReceive = 2;
constexpr uint8_t kConfigSent = 3;

constexpr FunctionWindowSpec kSpec = {
    kRs232WindowCode, 0, 0, kRs232ControlTexts, kRs232ToolTips, {}, {},
};

// ---------------------------------------------------------------- workers

// What the window and its workers share; a worker that outlives its grace
// time keeps it (and its port) alive until it ends.
struct LinkShared {
    TransferControl control;
    LinkStatus status;
    std::atomic<uint8_t> monitorRunning{0};
    ReceiveResult received; // written by the reception before it posts its end
    SendResult sent;
};

// A worker thread that can be waited for with a limit.
class Worker {
  public:
    ~Worker() { Stop("worker"); }
    bool Running() const { return thread_.joinable() && !done_->load(); }
    template <typename F> bool Start(F work) {
        Stop("worker");
        done_ = std::make_shared<std::atomic<bool>>(false);
        auto done = done_;
        try {
            thread_ = std::thread([done, work]() mutable {
                work();
                done->store(true);
            });
        } catch (...) {
            return false;
        }
        return true;
    }
    // Waits up to the grace time; a thread that has not ended by then is let
    // go with a debug line (it holds what it uses).
    void Stop(const char* name) {
        if (!thread_.joinable()) {
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMs);
        while (!done_->load() && std::chrono::steady_clock::now() < until) {
            Sleep(5);
        }
        if (done_->load()) {
            thread_.join();
        } else {
            std::string line = std::string("RS232: ") + name + " did not end within 1000 ms\n";
            OutputDebugStringA(line.c_str());
            thread_.detach();
        }
    }

  private:
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(true);
};

UINT IconFlags(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    default: return MB_ICONINFORMATION;
    }
}

// ---------------------------------------------------------------- window

class Rs232Window : public FunctionWindow {
  public:
    Rs232Window(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}
    ~Rs232Window() override {
        StopAll();
        if (buffer()) {
            buffer()->Editor = 0;
        }
    }

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    bool OnMenuCommand(UINT id) override;
    bool SaveInputs() override;
    void OnMachineChanged() override { ReopenForSending(); }
    void OnOptionsChanged() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

    // ------------------------------------------------ set-up and texts
    MachineProfile* Machine() const;
    void SetEditorMode();
    void SetTitle();
    void Paint();
    void ShowTransferMenu();
    std::u16string SendTimeTip();
    void MakeSendTip();
    int Box(std::u16string_view text, std::u16string_view caption, UINT flags, HWND owner);
    int Box(uint32_t text, uint32_t caption, UINT flags);

    // ------------------------------------------------ editor and file
    void CreateEditor();
    void SetEditorText(const std::u16string& text, uint32_t limit);
    std::u16string EditorText() const;
    uint32_t EditorLength() const;
    void EditorToNcText();
    void ClearBuffer();
    uint32_t ReadFileIntoBuffer(const std::u16string& path);
    void ShowBuffer();
    void LoadFile(const std::u16string& path);
    void Load();
    void Reload();
    bool Save();
    bool WriteReplacing(const std::u16string& path, bool keepBackup);
    std::u16string AskFileName(bool save) const;
    void OpenInExternalEditor(bool saveFirst);
    void RefreshStatus(bool force = false);
    void OnDropFiles(HDROP drop);
    void SetModified(bool modified);

    // ------------------------------------------------ link
    std::u16string PortName(int32_t mode) const;
    bool OpenPort(int32_t mode);
    void ClosePort();
    void OpenForSending();
    void ReopenForSending();
    void OpenForReceiving();
    void StartMonitor();
    void StopMonitor();
    void StopAll();
    void PrepareSend();
    void StartSend();
    void OnSendFinished();
    void ArmReception();
    void StartReception();
    void OnFirstByte();
    void OnReceptionFinished();
    void StopWaiting();
    void AbortTransfer();
    void CancelReception();
    void PulseLines();
    void Repaint() { InvalidateRect(hwnd(), nullptr, TRUE); }

    NcTextBuffer* buffer() const { return state().NcTextBuffer; }

    HWND editor_ = nullptr;
    HWND sendTip_ = nullptr;
    HMODULE richEdit_ = nullptr;
    std::u16string fileName_;
    bool fileOpen_ = false;
    bool modified_ = false;
    bool loading_ = false; // the editor is being filled: no modified mark
    uint32_t byteCount_ = 0;
    uint8_t editorMode_ = 1;
    std::u16string statusText_;
    COLORREF statusColour_ = RGB(0, 0, 0);
    uint32_t statusLength_ = 0xFFFFFFFFu;
    std::u16string lampText_[kLampCount];

    uint8_t portPresent_ = 0;
    uint8_t config_ = kConfigNone;
    bool sendInProgress_ = false;
    bool receptionArmed_ = false;
    bool suspended_ = false; // the link was stopped for a modal dialog
    std::shared_ptr<LinkShared> shared_ = std::make_shared<LinkShared>();
    std::shared_ptr<Win32SerialPort> port_;
    Worker send_, receive_, monitor_;
};

MachineProfile* Rs232Window::Machine() const {
    return state().Options ? &ActiveMachine(*state().Options) : nullptr;
}

int Rs232Window::Box(std::u16string_view text, std::u16string_view caption, UINT flags,
                     HWND owner) {
    return ShowMessageText(state(), MessageStyle{owner, flags}, text, caption);
}

int Rs232Window::Box(uint32_t text, uint32_t caption, UINT flags) {
    return Box(Text(state(), text), Text(state(), caption), flags, hwnd());
}

// ---------------------------------------------------------------- set-up

void Rs232Window::OnInit() {
    AppState& s = state();
    if (MachineProfile* m = Machine()) {
        const int present = TestComPort(ComPortName(m->SendPort.Port));
        if (present >= 0) {
            portPresent_ = static_cast<uint8_t>(present);
        }
    }
    richEdit_ = LoadLibraryW(L"Msftedit.dll");
    CreateEditor();
    SetEditorMode();
    OpenForSending();
    DragAcceptFiles(hwnd(), TRUE);
    if (!s.LanguageModuleLoaded) {
        Box(u"Error 1", u"RS232", MB_OK | MB_ICONERROR, hwnd());
    }
    if (s.LanguageModule == 0) {
        Box(u"Error 2", u"RS232", MB_OK | MB_ICONERROR, hwnd());
        Box(u"Error 3", u"RS232", MB_OK | MB_ICONERROR, hwnd());
    }
    for (int i = 0; i < kLampCount; ++i) {
        lampText_[i] = Text(s, kRs232Lamps[i].text);
    }
    if (!portPresent_ && Machine()) {
        loading_ = true;
        SetWindowTextW(
            editor_,
            ToW(ComPortName(Machine()->SendPort.Port) + Text(s, IDS_RS232_PORT_MISSING)).c_str());
        loading_ = false;
    }
    SendMessageW(editor_, EM_EXLIMITTEXT, 0, kRs232EditorLimit);
    SetTitle();
    MakeSendTip();
    RefreshStatus(true);
}

void Rs232Window::SetEditorMode() {
    const MachineProfile* m = Machine();
    editorMode_ = m && m->EditorMode >= 1 && m->EditorMode <= 3 ? m->EditorMode : 1;
    const bool internal = editorMode_ == 1;
    SetDlgItemTextW(hwnd(), IDC_RS232_SAVE_EDIT,
                    ToW(Text(state(), internal ? IDS_RS232_SAVE : IDS_RS232_EDIT)).c_str());
    SendMessageW(editor_, EM_SETREADONLY, internal ? FALSE : TRUE, 0);
    Enable(IDC_RS232_SAVE_EDIT, !internal || modified_);
}

void Rs232Window::OnOptionsChanged() {
    for (int i = 0; i < kLampCount; ++i) {
        lampText_[i] = Text(state(), kRs232Lamps[i].text);
    }
    SetEditorMode();
    SetTitle();
    ReopenForSending();
}

void Rs232Window::SetTitle() {
    std::u16string title = Text(state(), IDS_WINDOW_RS232) + u" - ";
    title += fileOpen_ ? fileName_ : Text(state(), IDS_RS232_NO_FILE);
    SetWindowTextW(hwnd(), ToW(title).c_str());
}

// The send button's tip is asked for its text each time it shows, so the
// time is that of the program as it is now.
void Rs232Window::MakeSendTip() {
    sendTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                               nullptr, nullptr, nullptr);
    if (!sendTip_) {
        return;
    }
    TOOLINFOW ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hwnd(), IDC_RS232_SEND));
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(sendTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(sendTip_, TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(sendTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
}

std::u16string Rs232Window::SendTimeTip() {
    const MachineProfile* m = Machine();
    if (!m) {
        return {};
    }
    const SerialPortSettings& p = m->SendPort;
    const TransferTime t = EstimateTransferTime(p.BaudRate, EditorLength(), p.DataBits & 0xFF,
                                                StopBitsCode(p.StopBits));
    const TransferTimeWords words = {
        Text(state(), IDS_RS232_TIME_BEFORE), Text(state(), IDS_RS232_TIME_HOURS),
        Text(state(), IDS_RS232_TIME_MINUTES), Text(state(), IDS_RS232_TIME_SECONDS),
        Text(state(), IDS_RS232_TIME_AFTER)};
    return Text(state(), IDS_RS232_TIP_SEND) + u"\n" + TransferTimeText(t, words);
}

void Rs232Window::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int i = 0; i < kLampCount; ++i) {
        if (shared_->status.displayed[i].load()) {
            TextOutW(dc, kRs232Lamps[i].x, kRs232LampY, W(lampText_[i].c_str()),
                     static_cast<int>(lampText_[i].size()));
        }
    }
    SetTextColor(dc, statusColour_);
    TextOutW(dc, kRs232StatusX, kRs232LampY, W(statusText_.c_str()),
             static_cast<int>(statusText_.size()));
    SelectObject(dc, old);
    EndPaint(hwnd(), &ps);
    shared_->status.repaintNeeded.store(0);
}

void Rs232Window::ShowTransferMenu() {
    HMENU menu = LoadMenuW(reinterpret_cast<HINSTANCE>(state().Instance),
                           MAKEINTRESOURCEW(IDR_MENU_RS232_TRANSFER));
    if (!menu) {
        return;
    }
    HMENU popup = GetSubMenu(menu, 0);
    if (state().LanguageModuleLoaded) {
        for (const MenuText& t : kRs232TransferMenuTexts) {
            ModifyMenuW(popup, t.command, MF_BYCOMMAND | MF_STRING, t.command,
                        ToW(Text(state(), t.text)).c_str());
        }
    }
    const bool transfer = sendInProgress_ || shared_->control.receiving.load() != 0;
    // Colouring, renumbering and the tool-data update are not part of this
    // window yet.
    for (UINT id : {IDM_RS232_COLOUR_TEXT, IDM_RS232_RENUMBER, IDM_RS232_UPDATE_TOOLS}) {
        EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
    }
    EnableMenuItem(popup, IDM_RS232_ARM_RECEPTION,
                   MF_BYCOMMAND | (!sendInProgress_ && !receptionArmed_ ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        popup, IDM_RS232_STOP_WAITING,
        MF_BYCOMMAND |
            (receptionArmed_ && !shared_->control.receiving.load() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, IDM_RS232_ABORT, MF_BYCOMMAND | (transfer ? MF_ENABLED : MF_GRAYED));
    RECT r = {};
    GetWindowRect(hwnd(), &r);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, r.left + 390, r.top + 540, 0, hwnd(),
                   nullptr);
    DestroyMenu(menu);
}

// ---------------------------------------------------------------- editor

void Rs232Window::CreateEditor() {
    if (editor_) {
        DestroyWindow(editor_);
    }
    editor_ = CreateWindowExW(0, L"RICHEDIT50W", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER |
                                  WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                  ES_WANTRETURN | ES_NOHIDESEL,
                              kRs232EditorX, kRs232EditorY, kRs232EditorWidth, kRs232EditorHeight,
                              hwnd(), reinterpret_cast<HMENU>(IDC_RS232_EDITOR), nullptr, nullptr);
    if (!editor_) {
        return;
    }
    SendMessageW(editor_, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
    SendMessageW(editor_, EM_SETUNDOLIMIT, 0, 0);
    SendMessageW(editor_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageW(editor_, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_KEYEVENTS);
    SendMessageW(editor_, EM_SETREADONLY, editorMode_ == 1 ? FALSE : TRUE, 0);
    if (buffer()) {
        buffer()->Editor = reinterpret_cast<uint64_t>(editor_);
    }
}

// Replacing the text of a rich edit control that holds a long text is slow
// far beyond its length; a fresh control is filled fast. So every new text
// goes into a new control, with the undo buffer off.
void Rs232Window::SetEditorText(const std::u16string& text, uint32_t limit) {
    loading_ = true;
    const bool focused = GetFocus() == editor_;
    CreateEditor();
    SendMessageW(editor_, WM_SETREDRAW, FALSE, 0);
    SETTEXTEX st = {ST_DEFAULT, 1200};
    SendMessageW(editor_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st),
                 reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(editor_, EM_EXLIMITTEXT, 0, limit);
    SendMessageW(editor_, EM_SETSEL, 0, 0); // the program from its start
    SendMessageW(editor_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(editor_, nullptr, TRUE);
    if (focused) {
        SetFocus(editor_);
    }
    loading_ = false;
}

uint32_t Rs232Window::EditorLength() const {
    GETTEXTLENGTHEX gl = {GTL_USECRLF | GTL_NUMCHARS, 1200};
    const LRESULT n = SendMessageW(editor_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

std::u16string Rs232Window::EditorText() const {
    const uint32_t n = EditorLength();
    std::u16string text(n + 1, u'\0');
    GETTEXTEX gt = {};
    gt.cb = static_cast<DWORD>((n + 1) * sizeof(char16_t));
    gt.flags = GT_USECRLF;
    gt.codepage = 1200;
    const LRESULT got = SendMessageW(editor_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

void Rs232Window::ClearBuffer() {
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    std::memset(b->Text, 0, sizeof b->Text);
    std::memset(b->WideText, 0, sizeof b->WideText);
    b->ByteCount = 0;
    b->WideLength = 0;
    b->LineCount = 0;
}

// The editor's text with CR LF line ends in the ANSI code page becomes the
// NC text.
void Rs232Window::EditorToNcText() {
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    const std::u16string text = EditorText().substr(0, kNcTextCapacity - 1);
    ClearBuffer();
    std::memcpy(b->WideText, text.data(), text.size() * sizeof(char16_t));
    b->WideLength = static_cast<uint32_t>(text.size());
    const int n = text.empty() ? 0
                               : WideCharToMultiByte(CP_ACP, 0, W(text.c_str()),
                                                     static_cast<int>(text.size()), b->Text,
                                                     kNcTextCapacity - 1, nullptr, nullptr);
    b->ByteCount = static_cast<uint32_t>(n > 0 ? n : 0);
    b->LineCount = CountLines(text);
    byteCount_ = b->WideLength;
}

uint32_t Rs232Window::ReadFileIntoBuffer(const std::u16string& path) {
    ClearBuffer();
    NcTextBuffer* b = buffer();
    if (!b) {
        return 0;
    }
    HANDLE f = CreateFileW(W(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD read = 0;
    if (f != INVALID_HANDLE_VALUE) {
        if (!ReadFile(f, b->Text, kNcTextCapacity - 1, &read, nullptr)) {
            read = 0;
        }
        CloseHandle(f);
    }
    b->Text[read] = '\0';
    b->ByteCount = read;
    byteCount_ = read;
    return read;
}

// Widens the bytes one to one, counts the lines and shows the text.
void Rs232Window::ShowBuffer() {
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    const uint32_t n = b->ByteCount < kNcTextCapacity ? b->ByteCount : kNcTextCapacity - 1;
    for (uint32_t i = 0; i < n; ++i) {
        b->WideText[i] = static_cast<unsigned char>(b->Text[i]);
    }
    b->WideText[n] = 0;
    b->WideTextPointer = b->WideText;
    b->WideLength = n;
    b->LineCount = CountLines(std::u16string_view(b->WideText, n));
    const std::u16string text =
        n == 0 ? Text(state(), IDS_RS232_FILE_EMPTY) : std::u16string(b->WideText, n);
    SetEditorText(text, n + kRs232EditorReserve);
}

void Rs232Window::LoadFile(const std::u16string& path) {
    fileName_ = path.substr(0, 255);
    fileOpen_ = true;
    ReadFileIntoBuffer(fileName_);
    if (NcTextBuffer* b = buffer()) {
        std::memset(b->FilePath, 0, sizeof b->FilePath);
        std::memcpy(b->FilePath, fileName_.data(), fileName_.size() * sizeof(char16_t));
    }
    ShowBuffer();
    SetTitle();
    SetModified(false);
    ReopenForSending();
    RefreshStatus(true);
}

void Rs232Window::Load() {
    const std::u16string path = AskFileName(false);
    if (!path.empty()) {
        LoadFile(path);
    }
}

void Rs232Window::Reload() {
    if (fileName_.empty()) {
        return;
    }
    ReadFileIntoBuffer(fileName_);
    Sleep(300);
    ShowBuffer();
    SetModified(false);
    RefreshStatus(true);
}

std::u16string Rs232Window::AskFileName(bool save) const {
    wchar_t path[MAX_PATH + 1] = {};
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = L"Dialog 2/3 NC Datei (*.dat)\0*.dat\0Text Datei (*.txt)\0*.txt\0"
                      L"All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"dat";
    ofn.Flags = save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT
                     : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    state().FileDialogActive = 1;
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    state().FileDialogActive = 0;
    return chosen ? ToU(path) : std::u16string();
}

// The new text goes to a temporary file beside the old one first; only then
// is the old file moved to its backup name and the new one put in its
// place. Any failure leaves the old file under its name.
bool Rs232Window::WriteReplacing(const std::u16string& path, bool keepBackup) {
    NcTextBuffer* b = buffer();
    if (!b) {
        return false;
    }
    const std::wstring target = ToW(path);
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash);
    wchar_t temp[MAX_PATH + 1] = {};
    bool ok = GetTempFileNameW(folder.c_str(), L"lvt", 0, temp) != 0;
    if (ok) {
        HANDLE f = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD size = static_cast<DWORD>(strnlen(b->Text, kNcTextCapacity));
        DWORD written = 0;
        ok = f != INVALID_HANDLE_VALUE &&
             (size == 0 || (WriteFile(f, b->Text, size, &written, nullptr) && written == size));
        if (f != INVALID_HANDLE_VALUE) {
            ok = FlushFileBuffers(f) && ok;
            CloseHandle(f);
        }
    }
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    std::wstring backup;
    if (ok && keepBackup && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SYSTEMTIME now = {};
        GetLocalTime(&now);
        const StampTime t = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
        backup = ToW(BackupName(path, BackupDateStamp(t, state().Language)));
        ok = MoveFileExW(target.c_str(), backup.c_str(), flags) != 0;
        if (!ok) {
            backup.clear();
        }
    }
    if (ok && !MoveFileExW(temp, target.c_str(), flags)) {
        ok = false;
        if (!backup.empty()) {
            MoveFileExW(backup.c_str(), target.c_str(), flags);
        }
    }
    if (!ok) {
        if (temp[0]) {
            DeleteFileW(temp);
        }
        Box(IDS_RS232_SAVE_FAILED, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
        return false;
    }
    Sleep(100);
    return true;
}

bool Rs232Window::Save() {
    const bool exists =
        !fileName_.empty() && GetFileAttributesW(ToW(fileName_).c_str()) != INVALID_FILE_ATTRIBUTES;
    // The editor holds what the user sees; the NC text follows it.
    if (editorMode_ == 1) {
        EditorToNcText();
    }
    if (!exists) {
        const std::u16string path = AskFileName(true);
        if (path.empty()) {
            return false;
        }
        if (!WriteReplacing(path, false)) {
            return false;
        }
        fileName_ = path.substr(0, 255);
        fileOpen_ = true;
        SetTitle();
        SetModified(false);
        return true;
    }
    if (!WriteReplacing(fileName_, true)) {
        return false;
    }
    SetModified(false);
    return true;
}

void Rs232Window::SetModified(bool modified) {
    modified_ = modified;
    Enable(IDC_RS232_SAVE_EDIT, editorMode_ != 1 || modified_);
}

void Rs232Window::OpenInExternalEditor(bool saveFirst) {
    if (fileName_.empty()) {
        if (!saveFirst || !Save()) {
            Box(IDS_RS232_SAVE_FIRST, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
            return;
        }
    }
    std::wstring commandLine = L" " + ToW(fileName_);
    if (editorMode_ == 2 && commandLine.find(L' ', 1) != std::wstring::npos) {
        Box(IDS_RS232_PATH_BLANKS, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    std::wstring program;
    if (editorMode_ == 3) {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        program = std::wstring(system) + L"\\notepad.exe";
    } else if (const MachineProfile* m = Machine()) {
        program = W(m->ExternalEditorPath);
    }
    // The program by its full path, never searched for along the PATH.
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (program.empty() || !CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr,
                                           FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Reload();
}

void Rs232Window::RefreshStatus(bool force) {
    const uint32_t n = EditorLength();
    if (!force && n == statusLength_) {
        return;
    }
    statusLength_ = n;
    statusText_ = ProgramSizeText(n);
    const MachineProfile* m = Machine();
    statusColour_ = m && ProgramSizeIsRed(n, m->Mem) ? RGB(255, 0, 0) : RGB(0, 0, 0);
    Repaint();
}

void Rs232Window::OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    if (count > 1) {
        DragFinish(drop);
        if (state().LanguageModuleLoaded) {
            Box(IDS_RS232_ONE_FILE, IDS_ERROR_CAPTION, MB_OK | MB_ICONINFORMATION);
        } else {
            Box(Text(state(), IDS_RS232_ONE_FILE), u"Fehler_NVTFRR_018", MB_OK | MB_ICONERROR,
                hwnd());
        }
        return;
    }
    wchar_t path[MAX_PATH + 1] = {};
    const bool got = count == 1 && DragQueryFileW(drop, 0, path, MAX_PATH) > 0;
    DragFinish(drop);
    if (got) {
        LoadFile(ToU(path));
    }
}

// ---------------------------------------------------------------- port

std::u16string Rs232Window::PortName(int32_t mode) const {
    const MachineProfile* m = Machine();
    return m ? ComPortName(PortSetFor(*m, mode).Port) : std::u16string();
}

bool Rs232Window::OpenPort(int32_t mode) {
    ClosePort();
    const MachineProfile* m = Machine();
    if (!m) {
        return false;
    }
    const SerialPortSettings& set = PortSetFor(*m, mode);
    PortOpenRequest r;
    r.mode = mode;
    r.baudRate = set.BaudRate;
    r.dataBits = static_cast<uint8_t>(set.DataBits & 0xFF);
    r.parity = static_cast<uint8_t>(set.Parity);
    r.stopBitsCode = StopBitsCode(set.StopBits);
    r.flowControl = set.FlowControl;
    const uint64_t before = state().ComPort;
    if (!OpenComPort(state(), PortName(mode), r) || state().ComPort == before) {
        return false;
    }
    port_ = std::make_shared<Win32SerialPort>(ComPortHandle(state()));
    return true;
}

// The handle goes with the last user: a worker that is still running keeps
// it.
void Rs232Window::ClosePort() {
    if (port_ && ComPortHandle(state()) == port_->handle()) {
        state().ComPort = 0;
    }
    port_.reset();
}

void Rs232Window::OpenForSending() {
    if (!portPresent_ || config_ == kConfigSend) {
        return;
    }
    StopAll();
    if (!OpenPort(kComModeSend)) {
        Box(IDS_RS232_PORT_NOT_OPEN, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    }
    config_ = kConfigSend;
    StartMonitor();
}

void Rs232Window::ReopenForSending() {
    if (config_ == kConfigSend) {
        config_ = kConfigNone;
    }
    OpenForSending();
}

void Rs232Window::OpenForReceiving() {
    if (!portPresent_ || config_ == kConfigReceive) {
        return;
    }
    StopAll();
    if (!OpenPort(kComModeReceive)) {
        Box(IDS_RS232_PORT_NOT_OPEN, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    } else {
        SetupComm(port_->handle(), 256, 256);
    }
    config_ = kConfigReceive;
    StartMonitor();
}

// The connected lamp follows the modem lines every 500 ms.
void Rs232Window::StartMonitor() {
    if (!portPresent_ || !port_) {
        return;
    }
    shared_->monitorRunning.store(1);
    if (monitor_.Running()) {
        return;
    }
    auto shared = shared_;
    auto port = port_;
    HWND window = hwnd();
    const bool started = monitor_.Start([shared, port, window] {
        UpdateStatusLamps(shared->status);
        InvalidateRect(window, nullptr, TRUE);
        while (shared->monitorRunning.load()) {
            uint32_t lines = 0;
            if (port->ModemStatus(lines)) {
                shared->status.Set(kLampConnected, AnyModemLineOn(lines) ||
                                                       shared->status.current[kLampSending].load());
            }
            UpdateStatusLamps(shared->status);
            if (shared->status.repaintNeeded.exchange(0)) {
                InvalidateRect(window, nullptr, TRUE);
            }
            for (int i = 0; i < 10 && shared->monitorRunning.load(); ++i) {
                Sleep(50);
            }
        }
    });
    if (!started) {
        Box(u"Error 4", u"RS232", MB_OK | MB_ICONERROR, nullptr);
    }
}

void Rs232Window::StopMonitor() {
    shared_->status.ClearAll();
    shared_->monitorRunning.store(0);
    monitor_.Stop("ModemMonitor");
    ClosePort();
    Repaint();
}

void Rs232Window::StopAll() {
    shared_->control.stop.store(1);
    shared_->monitorRunning.store(0);
    if (port_) {
        port_->Cancel();
    }
    send_.Stop("SendWorker");
    receive_.Stop("ReceiveWorker");
    KillTimer(hwnd(), kProgressTimer);
    StopMonitor();
    shared_->control.stop.store(0);
    config_ = kConfigNone;
}

// ---------------------------------------------------------------- send

void Rs232Window::PrepareSend() {
    NcTextBuffer* b = buffer();
    const MachineProfile* m = Machine();
    if (!b || !m) {
        return;
    }
    if (editorMode_ == 1 && (!fileOpen_ || modified_)) {
        EditorToNcText();
    } else {
        // The text as loaded, widened again for the check.
        for (uint32_t i = 0; i < b->ByteCount && i < kNcTextCapacity; ++i) {
            b->WideText[i] = static_cast<unsigned char>(b->Text[i]);
        }
        b->WideLength = b->ByteCount;
    }
    const ToolOffsetCheck check =
        CheckToolOffsets(*m, std::u16string_view(b->WideText, b->WideLength));
    if (check.umlauts) {
        if (state().LanguageModuleLoaded) {
            Box(IDS_INPUT_LIST_UMLAUTS, IDS_ERROR_CAPTION, MB_OK | MB_ICONINFORMATION);
        } else {
            Box(Text(state(), IDS_INPUT_LIST_UMLAUTS), u"NVF GetNumbersOoutofTCHAR_Int",
                MB_OK | MB_ICONERROR, hwnd());
        }
    }
    if (check.result == 0) {
        if (fileOpen_) {
            if (!Save()) {
                return;
            }
            Reload();
        }
        StartSend();
        return;
    }
    if (Box(IDS_RS232_TOOL_OFFSET_QUESTION, IDS_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        StartSend();
    }
}

void Rs232Window::StartSend() {
    if (!portPresent_ || receptionArmed_ || !buffer()) {
        return;
    }
    sendInProgress_ = true;
    OpenForSending();
    shared_->status.Set(kLampConnected, true);
    shared_->status.Set(kLampSending, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
    UpdateWindow(hwnd());
    if (!port_) {
        config_ = kConfigReceive;
        OpenForSending();
        shared_->status.Set(kLampConnected, true);
        shared_->status.Set(kLampSending, true);
    }
    if (!port_ || send_.Running()) {
        sendInProgress_ = false;
        return;
    }
    const MachineProfile& m = *Machine();
    const uint32_t size = byteCount_ < kNcTextCapacity ? byteCount_ : kNcTextCapacity - 1;
    auto bytes = std::make_shared<std::vector<uint8_t>>(buffer()->Text, buffer()->Text + size);
    const uint32_t baud = m.SendPort.BaudRate;
    const ComTimeoutsMs timeouts = ComTimeoutsFor(kComModeSend, m.SendPort.TimeoutMinutes);
    auto shared = shared_;
    auto port = port_;
    AppState* s = &state();
    HWND window = hwnd();
    port->ResetCancel();
    shared->control.stop.store(0);
    shared->control.bytes.store(0);
    SetTimer(hwnd(), kProgressTimer, kProgressMs, nullptr);
    send_.Start([shared, port, bytes, baud, timeouts, s, window] {
        const SendResult r = SendBytes(*port, bytes->data(), static_cast<uint32_t>(bytes->size()),
                                       baud, timeouts, shared->control, nullptr);
        shared->sent = r;
        if (!r.stopped) {
            for (const LinkMessage& m : SendMessages(r)) {
                ShowMessageText(*s, MessageStyle{nullptr, MB_OK | IconFlags(m.icon)}, m.text,
                                m.caption);
            }
        }
        // A complete send has drained the output; purging it again would
        // lose what a pty peer has not read yet.
        port->Purge(!r.complete);
        shared->status.Set(kLampSending, false);
        shared->status.repaintNeeded.store(1);
        if (!r.stopped) {
            PostMessageW(window, kMsgSendFinished, 0, 0);
        }
    });
}

void Rs232Window::OnSendFinished() {
    send_.Stop("SendWorker");
    KillTimer(hwnd(), kProgressTimer);
    shared_->status.Set(kLampConnected, true);
    shared_->status.Set(kLampSending, false);
    Repaint();
    StopMonitor();
    Sleep(500);
    config_ = kConfigSent;
    OpenForSending();
    sendInProgress_ = false;
    RefreshStatus(true);
}

// ---------------------------------------------------------------- reception

void Rs232Window::ArmReception() {
    if (sendInProgress_) {
        return;
    }
    receptionArmed_ = true;
    fileOpen_ = false;
    SetTitle();
    ClearBuffer();
    byteCount_ = 0;
    SetEditorText(u"", kRs232EditorLimit);
    SetModified(false);
    StartReception();
}

void Rs232Window::StartReception() {
    if (!portPresent_ || receive_.Running() || !buffer()) {
        receptionArmed_ = false;
        return;
    }
    OpenForReceiving();
    if (!port_) {
        config_ = kConfigNone;
        OpenForReceiving();
    }
    if (!port_) {
        receptionArmed_ = false;
        return;
    }
    shared_->status.Set(kLampWaiting, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
    const MachineProfile& m = *Machine();
    shared_->control.stop.store(0);
    shared_->control.cancel.store(0);
    shared_->control.idleLimit = m.TransferTimeout;
    port_->ResetCancel();
    auto shared = shared_;
    auto port = port_;
    AppState* s = &state();
    HWND window = hwnd();
    char* text = buffer()->Text;
    LinkTexts texts;
    texts.library = s->LanguageModuleLoaded != 0;
    texts.bytesReceived = Text(*s, IDS_RS232_BYTES_RECEIVED);
    texts.readyCaption = Text(*s, IDS_RS232_READY_CAPTION);
    SetTimer(hwnd(), kProgressTimer, kProgressMs, nullptr);
    receive_.Start([shared, port, s, window, text, texts] {
        const ReceiveResult r = ReceiveBytes(*port, text, kReceiveCapacity, shared->control,
                                             [&] { PostMessageW(window, kMsgFirstByte, 0, 0); });
        shared->received = r;
        if (r.end == ReceiveEnd::Stopped) {
            return;
        }
        shared->status.Set(kLampReceiving, false);
        shared->status.repaintNeeded.store(1);
        for (const LinkMessage& m : ReceptionMessages(r, texts)) {
            ShowMessageText(*s, MessageStyle{nullptr, MB_OK | IconFlags(m.icon)}, m.text,
                            m.caption);
        }
        port->Purge();
        PostMessageW(window, kMsgReceptionFinished, 0, 0);
    });
}

void Rs232Window::OnFirstByte() {
    if (!receptionArmed_) {
        return; // posted before an abort
    }
    shared_->status.Set(kLampWaiting, false);
    shared_->status.Set(kLampReceiving, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
}

// The received text goes into the editor and, when the user names one, a
// file; zero bytes show as blanks.
void Rs232Window::OnReceptionFinished() {
    receive_.Stop("ReceiveWorker");
    KillTimer(hwnd(), kProgressTimer);
    NcTextBuffer* b = buffer();
    const uint32_t count = shared_->received.count;
    const uint32_t kept = count < kNcTextCapacity ? count : kNcTextCapacity - 1;
    if (b) {
        ZerosToBlanks(b->Text, count, kNcTextCapacity);
        b->ByteCount = kept;
        byteCount_ = kept;
        const std::u16string path = AskFileName(true);
        if (!path.empty() && WriteReplacing(path, false)) {
            fileName_ = path.substr(0, 255);
            fileOpen_ = true;
            SetTitle();
        }
        ShowBuffer();
        if (kept == 0) {
            SetEditorText(u"", kRs232EditorLimit);
        }
    }
    shared_->status.Set(kLampWaiting, false);
    shared_->status.Set(kLampReceiving, false);
    ClosePort();
    config_ = kConfigNone;
    OpenForSending();
    receptionArmed_ = false;
    SetModified(false);
    RefreshStatus(true);
}

void Rs232Window::PulseLines() {
    if (port_) {
        PulseDtrRts(
            *port_, [](uint32_t ms) { Sleep(ms); },
            [](const std::string& line) { OutputDebugStringA(line.c_str()); });
    }
}

void Rs232Window::StopWaiting() {
    shared_->control.stop.store(1);
    if (port_) {
        port_->Cancel();
    }
    receive_.Stop("ReceiveWorker");
    if (port_) {
        port_->ResetCancel();
    }
    PulseLines();
    KillTimer(hwnd(), kProgressTimer);
    StopAll();
    config_ = kConfigReceive;
    OpenForSending();
    Sleep(200);
    receptionArmed_ = false;
    RefreshStatus(true);
}

void Rs232Window::AbortTransfer() {
    const bool sending = sendInProgress_;
    shared_->control.stop.store(1);
    if (port_) {
        port_->Cancel();
    }
    (sending ? send_ : receive_).Stop(sending ? "SendWorker" : "ReceiveWorker");
    sendInProgress_ = false;
    receptionArmed_ = false;
    if (port_) {
        port_->ResetCancel();
    }
    PulseLines();
    StopAll();
    config_ = kConfigReceive;
    OpenForSending();
    Sleep(200);
    ClearBuffer();
    byteCount_ = 0;
    RefreshStatus(true);
}

// Escape: a running reception ends with what has arrived; a waiting one
// stops waiting.
void Rs232Window::CancelReception() {
    if (shared_->control.receiving.load()) {
        shared_->control.cancel.store(1);
        if (port_) {
            port_->Cancel();
        }
    } else if (receptionArmed_) {
        StopWaiting();
    }
}

// ---------------------------------------------------------------- commands

bool Rs232Window::OnCommand(int id, UINT code) {
    if (id == IDC_RS232_EDITOR) {
        if (code == EN_CHANGE && !loading_ && editorMode_ == 1) {
            SetModified(true);
            RefreshStatus();
        }
        return code == EN_CHANGE;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_RS232_LOAD: Load(); return true;
    case IDC_RS232_SAVE_EDIT:
        if (editorMode_ == 1) {
            Save();
        } else {
            OpenInExternalEditor(true);
        }
        return true;
    case IDC_RS232_SEND: PrepareSend(); return true;
    case IDC_RS232_MORE: ShowTransferMenu(); return true;
    case IDC_RS232_EXIT:
        if (GetKeyState(VK_ESCAPE) < 0) {
            CancelReception();
            return true;
        }
        if (SaveInputs()) {
            SendMessageW(MainWindowOf(state()), UM_EXIT_REQUEST, 0,
                         reinterpret_cast<LPARAM>(hwnd()));
        }
        return true;
    default: return OnMenuCommand(static_cast<UINT>(id));
    }
}

bool Rs232Window::OnMenuCommand(UINT id) {
    switch (id) {
    case IDM_RS232_ARM_RECEPTION: ArmReception(); return true;
    case IDM_RS232_STOP_WAITING: StopWaiting(); return true;
    case IDM_RS232_ABORT: AbortTransfer(); return true;
    case IDCANCEL: CancelReception(); return true;
    case IDOK: StopAll(); return true;
    default: return false;
    }
}

// Before the window closes, hands over or opens the Options: a changed
// program may be saved, and the port is let go. It is opened again when the
// window is enabled after a modal dialog.
bool Rs232Window::SaveInputs() {
    if (modified_) {
        const int answer =
            Box(IDS_RS232_CLOSE_QUESTION, IDS_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            return false;
        }
        if (answer == IDYES && !Save()) {
            return false;
        }
        if (answer == IDNO) {
            SetModified(false);
        }
    }
    StopAll();
    suspended_ = true;
    return true;
}

bool Rs232Window::OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) {
    switch (msg) {
    case WM_PAINT: Paint(); return true;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wp)); return true;
    case WM_ENABLE:
        if (wp && suspended_) {
            suspended_ = false;
            ReopenForSending();
        }
        return false;
    case WM_TIMER:
        if (wp == kProgressTimer) {
            const uint32_t n = shared_->control.bytes.load();
            if (sendInProgress_) {
                const MachineProfile* m = Machine();
                const uint32_t left = byteCount_ > n ? byteCount_ - n : 0;
                statusText_ = SendProgressText(
                    n, byteCount_,
                    m ? EstimateTransferTime(m->SendPort.BaudRate, left, m->SendPort.DataBits,
                                             StopBitsCode(m->SendPort.StopBits))
                      : TransferTime{});
            } else {
                std::u16string unit = Text(state(), IDS_RS232_BYTES_RECEIVED);
                while (!unit.empty() && unit.front() == u' ') {
                    unit.erase(0, 1);
                }
                statusText_.clear();
                for (char c : std::to_string(n)) {
                    statusText_.push_back(static_cast<char16_t>(c));
                }
                statusText_ += u" " + unit;
            }
            statusLength_ = 0xFFFFFFFFu;
            statusColour_ = RGB(0, 0, 0);
            Repaint();
            return true;
        }
        return false;
    case kMsgSendFinished: OnSendFinished(); return true;
    case kMsgReceptionFinished: OnReceptionFinished(); return true;
    case kMsgFirstByte: OnFirstByte(); return true;
    case kMsgOpenExternal:
        if (editorMode_ != 1 && !fileName_.empty()) {
            OpenInExternalEditor(false);
        }
        return true;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr && hdr->hwndFrom == sendTip_ && hdr->code == TTN_GETDISPINFOW) {
            static std::wstring tip;
            tip = ToW(SendTimeTip());
            reinterpret_cast<NMTTDISPINFOW*>(lp)->lpszText = &tip[0];
            return true;
        }
        // A character typed in an external mode with a file open starts the
        // external editor; the read-only editor then ignores the character.
        if (hdr && hdr->hwndFrom == editor_ && hdr->code == EN_MSGFILTER) {
            const auto* filter = reinterpret_cast<MSGFILTER*>(lp);
            if (filter->msg == WM_CHAR && editorMode_ != 1 && !fileName_.empty()) {
                PostMessageW(hwnd(), kMsgOpenExternal, 0, 0);
            }
            result = 0;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace

INT_PTR CALLBACK Rs232DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<Rs232Window>(hwnd, msg, wp, lp);
}

} // namespace lvt
