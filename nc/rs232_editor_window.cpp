// The RS232 window's editor and its file: loading, saving with a backup,
// the external editor and the status line.
#include "nc/rs232_window_internal_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include "app/messages.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "nc/nc_program.h"
#include "settings/options_file_layer_win32.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lvt::rs232 {

using namespace std::string_view_literals;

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
    // Rich text, so that the colouring can give each word its colour.
    SendMessageW(editor_, EM_SETTEXTMODE, TM_RICHTEXT, 0);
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
void Rs232Window::FillFreshEditor(uint32_t limit, const std::function<void()>& fill) {
    const bool wasLoading = loading_;
    loading_ = true;
    const bool focused = GetFocus() == editor_;
    CreateEditor();
    SendMessageW(editor_, WM_SETREDRAW, FALSE, 0);
    fill();
    SendMessageW(editor_, EM_EXLIMITTEXT, 0, limit);
    SendMessageW(editor_, EM_SETSEL, 0, 0); // the program from its start
    SendMessageW(editor_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(editor_, nullptr, TRUE);
    if (focused) {
        SetFocus(editor_);
    }
    loading_ = wasLoading;
}

namespace {

struct TextSource {
    const char16_t* text;
    std::size_t size; // characters
    std::size_t at;
};

// Whole characters, and never a piece that ends between CR and LF: the
// editor would read the two halves as two line ends.
DWORD CALLBACK ReadText(DWORD_PTR cookie, LPBYTE out, LONG want, LONG* got) {
    auto* src = reinterpret_cast<TextSource*>(cookie);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(want) / sizeof(char16_t),
                                          src->size - src->at);
    const std::size_t end = src->at + n;
    if (n > 1 && end < src->size && src->text[end - 1] == u'\r' && src->text[end] == u'\n') {
        --n;
    }
    std::memcpy(out, src->text + src->at, n * sizeof(char16_t));
    src->at += n;
    *got = static_cast<LONG>(n * sizeof(char16_t));
    return 0;
}

} // namespace

// The text goes in as plain text: a program that happens to begin with
// "{\rtf" must show as it is in the file, not be read as formatting.
void Rs232Window::SetEditorText(const std::u16string& text, uint32_t limit) {
    FillFreshEditor(limit, [&] {
        TextSource src = {text.data(), text.size(), 0};
        EDITSTREAM es = {reinterpret_cast<DWORD_PTR>(&src), 0, ReadText};
        // A plain-text stream stops at the limit, and it marks the text as
        // changed: a fresh text is not.
        SendMessageW(editor_, EM_EXLIMITTEXT, 0, limit);
        SendMessageW(editor_, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&es));
        SendMessageW(editor_, EM_SETMODIFY, FALSE, 0);
    });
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
    OfferColouring();
    ClearChangedLines();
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
    OfferColouring();
    ClearChangedLines();
    RefreshStatus(true);
}

std::u16string Rs232Window::AskFileName(bool save) const {
    FileDialogSpec spec;
    spec.filter = u"Dialog 2/3 NC Datei (*.dat)\0*.dat\0Text Datei (*.txt)\0*.txt\0"
                  u"All Files (*.*)\0*.*\0"sv;
    spec.defaultExtension = L"dat";
    spec.flags = save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT
                      : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    spec.save = save;
    return AskFilePath(state(), hwnd(), spec);
}

// The new text goes to a temporary file beside the old one first; only then
// is the old file moved to its backup name and the new one put in its
// place. Any failure leaves the old file under its name.
bool Rs232Window::WriteReplacing(const std::u16string& path, bool keepBackup) {
    NcTextBuffer* b = buffer();
    if (!b) {
        return false;
    }
    std::u16string backup;
    if (keepBackup) {
        SYSTEMTIME now = {};
        GetLocalTime(&now);
        const StampTime t = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
        backup = BackupName(path, BackupDateStamp(t, state().Language));
    }
    Win32FileLayer files;
    if (!WriteFileInPlace(files, path, reinterpret_cast<const uint8_t*>(b->Text),
                          strnlen(b->Text, kNcTextCapacity), backup)) {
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

} // namespace lvt::rs232
