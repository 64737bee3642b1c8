// The RS232 window in this process, without a serial port (the machine's
// port is COM0, which no prefix has): the messages without a language
// library, the notice of the missing port, the title, loading through the
// open dialog, an empty file, saving with its backup and a failed save that
// keeps the old file, two dropped files, and the question on closing a
// changed program. Transfers over a port are end-to-end scenarios.
#include <windows.h>

#include <richedit.h>
#include <shlobj.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "common/fixed_text.h"
#include "nc/nc_text_buffer.h"
#include "nc/rs232_window.h"
#include "nc/rs232_window_texts.h"
#include "settings/lvt_options.h"
#include "settings/nc_keywords.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace lvt {
namespace {

std::wstring g_dialogPath;

// Answers an open or save dialog of this process with g_dialogPath.
BOOL CALLBACK FindFileDialog(HWND top, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    wchar_t cls[16] = {};
    GetClassNameW(top, cls, 16);
    HWND name = GetDlgItem(top, 1148); // the file name box
    if (pid != GetCurrentProcessId() || lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(top) ||
        !name) {
        return TRUE;
    }
    SetWindowTextW(name, g_dialogPath.c_str());
    PostMessageW(top, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumWindows(FindFileDialog, 0);
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream f(path.c_str(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const std::wstring& path, const std::string& bytes) {
    std::ofstream f(path.c_str(), std::ios::binary | std::ios::trunc);
    f << bytes;
}

class Rs232Window : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        EnableReports(L"RS232");
        options_->Machines[0].SendPort.Port = 0;
        options_->Machines[0].ReceivePort.Port = 0;
        options_->Machines[0].EditorMode = 1;
        options_->Machines[0].Mem = 128000;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"lvt_rs232_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((folder_ + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((folder_ + L"\\" + fd.cFileName).c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(folder_.c_str());
    }

    HWND Open() {
        LoadEnglish();
        return OpenDialog(IDD_RS232, Rs232DialogProc);
    }
    HWND Editor() const { return GetDlgItem(dialog_, IDC_RS232_EDITOR); }
    std::wstring EditorText() const {
        const int n = GetWindowTextLengthW(Editor());
        std::wstring t(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(Editor(), &t[0], n + 1);
        t.resize(static_cast<size_t>(n));
        return t;
    }
    std::wstring Title() const {
        wchar_t t[512] = {};
        GetWindowTextW(dialog_, t, 512);
        return t;
    }
    // Runs action with the file dialog answered by path.
    static void WithDialogPath(const std::wstring& path, const std::function<void()>& action) {
        g_dialogPath = path;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerFileDialog);
        action();
        KillTimer(nullptr, timer);
    }
    void LoadThroughDialog(const std::wstring& path) {
        WithDialogPath(path, [&] { Press(IDC_RS232_LOAD); });
    }
    std::vector<std::wstring> Files() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((folder_ + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    names.push_back(fd.cFileName);
                }
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        return names;
    }
    // A WM_DROPFILES of paths, as the shell sends it.
    void Drop(const std::vector<std::wstring>& paths) {
        size_t chars = 1;
        for (const std::wstring& p : paths) {
            chars += p.size() + 1;
        }
        HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
        auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
        df->pFiles = sizeof(DROPFILES);
        df->fWide = TRUE;
        auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(df) + sizeof(DROPFILES));
        for (const std::wstring& p : paths) {
            std::copy(p.begin(), p.end(), out);
            out += p.size() + 1;
        }
        GlobalUnlock(mem);
        SendMessageW(dialog_, WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
    }

    std::wstring folder_;
};

TEST_F(Rs232Window, WithoutALanguageLibraryThreeErrorsThenTheBuiltInTexts) {
    HWND w = nullptr;
    const std::vector<SeenBox> boxes =
        WithBoxAnswers(IDOK, [&] { w = OpenDialog(IDD_RS232, Rs232DialogProc); });
    ASSERT_TRUE(w);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, L"Error 1");
    EXPECT_EQ(boxes[1].text, L"Error 2");
    EXPECT_EQ(boxes[2].text, L"Error 3");
    for (const SeenBox& b : boxes) {
        EXPECT_EQ(b.caption, L"RS232");
        EXPECT_EQ(b.owner, w);
    }
    EXPECT_EQ(Title(), L"*Serielle Kommunikation - *Keine Datei geöffnet");
    EXPECT_EQ(Text(IDC_RS232_SAVE_EDIT), L"*Speichern");
    EXPECT_FALSE(Enabled(IDC_RS232_SAVE_EDIT));
    EXPECT_EQ(EditorText(), L"COM0* ist nicht vorhanden. Bitte die RS232-Einstellungen prüfen.");
}

TEST_F(Rs232Window, OpensInEnglishWithTheEditorWhereItBelongs) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), L"Serial NC transfer - No file open");
    EXPECT_EQ(Text(IDC_RS232_LOAD), L"Open file");
    EXPECT_EQ(Text(IDC_RS232_SAVE_EDIT), L"Save");
    EXPECT_EQ(EditorText(), L"COM0 does not exist. Please check the RS232 settings.");
    RECT r = {};
    GetWindowRect(Editor(), &r);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 760);
    EXPECT_EQ(r.bottom - r.top, 440);
    wchar_t cls[32] = {};
    GetClassNameW(Editor(), cls, 32);
    EXPECT_EQ(lstrcmpiW(cls, L"RICHEDIT50W"), 0) << cls;
}

TEST_F(Rs232Window, LoadsAFileAndAnEmptyOne) {
    const std::wstring path = folder_ + L"\\p01.dat";
    const std::string program = "%\r\nN10 G0 X0 Y0\r\nN20 M30\r\n%";
    WriteAll(path, program);
    ASSERT_TRUE(Open());
    LoadThroughDialog(path);
    EXPECT_EQ(EditorText(), std::wstring(program.begin(), program.end()));
    EXPECT_EQ(Title(), L"Serial NC transfer - " + path);
    EXPECT_EQ(state_->NcTextBuffer->ByteCount, program.size());
    EXPECT_EQ(state_->NcTextBuffer->LineCount, 3u);
    EXPECT_FALSE(Enabled(IDC_RS232_SAVE_EDIT)) << "nothing changed yet";

    const std::wstring empty = folder_ + L"\\empty.dat";
    WriteAll(empty, "");
    LoadThroughDialog(empty);
    EXPECT_EQ(EditorText(), L"File empty");
    EXPECT_EQ(state_->NcTextBuffer->ByteCount, 0u);

    // A program that looks like formatted text stays the text of the file.
    const std::wstring rtf = folder_ + L"\\rtf.dat";
    const std::string look = "{\\rtf1\\ansi {\\b N10} G0}\r\nN20 M30";
    WriteAll(rtf, look);
    LoadThroughDialog(rtf);
    EXPECT_EQ(EditorText(), std::wstring(look.begin(), look.end()));
}

// Typing enables "Save"; saving moves the old file to its dated backup name
// and writes the editor's text with CR LF line ends.
TEST_F(Rs232Window, SaveKeepsABackup) {
    const std::wstring path = folder_ + L"\\p02.dat";
    WriteAll(path, "%\r\nN10 G0\r\n%");
    ASSERT_TRUE(Open());
    LoadThroughDialog(path);
    SetWindowTextW(Editor(), L"%\r\nN10 G1 F100\r\n%");
    EXPECT_TRUE(Enabled(IDC_RS232_SAVE_EDIT));
    Press(IDC_RS232_SAVE_EDIT);
    EXPECT_FALSE(Enabled(IDC_RS232_SAVE_EDIT));
    EXPECT_EQ(ReadAll(path), "%\r\nN10 G1 F100\r\n%");
    const std::vector<std::wstring> files = Files();
    ASSERT_EQ(files.size(), 2u);
    std::wstring backup;
    for (const std::wstring& f : files) {
        if (f != L"p02.dat") {
            backup = f;
        }
    }
    // English texts: p02_Save_YYYY_MM_DD_hh_mm_ss.dat
    ASSERT_EQ(backup.size(), std::wstring(L"p02_Save_2026_12_13_21_30_05.dat").size());
    EXPECT_EQ(backup.substr(0, 9), L"p02_Save_");
    EXPECT_EQ(backup.substr(backup.size() - 4), L".dat");
    EXPECT_EQ(ReadAll(folder_ + L"\\" + backup), "%\r\nN10 G0\r\n%");
}

// A file that cannot be replaced stays as it was, and the user is told.
TEST_F(Rs232Window, AFailedSaveKeepsTheOldFile) {
    const std::wstring path = folder_ + L"\\p03.dat";
    WriteAll(path, "OLD");
    ASSERT_TRUE(Open());
    LoadThroughDialog(path);
    SetWindowTextW(Editor(), L"NEW");
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_RS232_SAVE_EDIT); });
    CloseHandle(lock);
    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.text, L"The file could not be saved. The previous file is unchanged.");
    EXPECT_EQ(ReadAll(path), "OLD");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"p03.dat"}) << "no backup, no temporary file";
    EXPECT_TRUE(Enabled(IDC_RS232_SAVE_EDIT)) << "still changed";
}

TEST_F(Rs232Window, TwoDroppedFilesLoadNothingOneLoads) {
    const std::wstring a = folder_ + L"\\a.dat", b = folder_ + L"\\b.dat";
    WriteAll(a, "%\r\nA\r\n%");
    WriteAll(b, "%\r\nB\r\n%");
    ASSERT_TRUE(Open());
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Drop({a, b}); });
    EXPECT_EQ(box.text, L"Please choose only one file.");
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(Title(), L"Serial NC transfer - No file open");
    Drop({b});
    EXPECT_EQ(EditorText(), L"%\r\nB\r\n%");
}

// Closing a changed program asks: Cancel keeps the window, No closes.
TEST_F(Rs232Window, ClosingAChangedProgramAsks) {
    ASSERT_TRUE(Open());
    SetWindowTextW(Editor(), L"N10 G0");
    SeenBox box = WithBoxAnswer(IDCANCEL, [&] { Press(IDC_RS232_EXIT); });
    EXPECT_EQ(box.text, L"The NC program was changed.\nSave it (Yes), discard it (No) or cancel?");
    EXPECT_FALSE(MainGot(UM_EXIT_REQUEST));
    box = WithBoxAnswer(IDNO, [&] { Press(IDC_RS232_EXIT); });
    EXPECT_TRUE(box.found);
    EXPECT_TRUE(MainGot(UM_EXIT_REQUEST));
}

// A typed program without a file goes to the file chosen in the save dialog.
TEST_F(Rs232Window, SavingATypedProgramAsksForAName) {
    ASSERT_TRUE(Open());
    SetWindowTextW(Editor(), L"%\r\nN10 G0\r\n%");
    const std::wstring path = folder_ + L"\\typed.dat";
    WithDialogPath(path, [&] { Press(IDC_RS232_SAVE_EDIT); });
    EXPECT_EQ(ReadAll(path), "%\r\nN10 G0\r\n%");
    EXPECT_EQ(Title(), L"Serial NC transfer - " + path);
}

// In an external mode the tool-data update saves at once, with a backup; a
// format holding an umlaut is reported and the update still goes on with
// the prefix and width read from it.
TEST_F(Rs232Window, ToolDataUpdateInAnExternalModeSavesAtOnce) {
    MachineProfile& m = ActiveMachine(*options_);
    m.EditorMode = 3;
    CopyToFixedText(m.NcToolLengthFormat, 256, u"T00\u00e4");
    CopyToFixedText(m.ToolDatabase.Records[4].NcData, 128, u"T05 M06 D5 H5");
    const std::wstring path = folder_ + L"\\tools.dat";
    WriteAll(path, "%\r\nN10 T05 M06\r\nN20 T07 M06\r\nN30 M30\r\n%");
    ASSERT_TRUE(Open());
    LoadThroughDialog(path);
    const SeenBox box =
        WithBoxAnswer(IDOK, [&] { SendMessageW(dialog_, WM_COMMAND, IDM_RS232_UPDATE_TOOLS, 0); });
    EXPECT_EQ(box.text,
              L"The list contains umlauts (\u00e4, \u00f6, \u00fc). No numbers can be read.");
    const std::string updated = "%\r\nN10 T05 M06 D5 H5\r\nN20 T07 M06\r\nN30 M30\r\n%";
    EXPECT_EQ(ReadAll(path), updated) << "tool 7 is not in the database and stays";
    EXPECT_EQ(EditorText(), std::wstring(updated.begin(), updated.end()));
    EXPECT_EQ(Files().size(), 2u) << "the file and its backup";
}

// In an external mode a character typed into the read-only editor runs the
// external program and reloads the file when it ends: the editor then shows
// what the program left on disk, and the typed character is not in it.
TEST_F(Rs232Window, ATypedCharacterInAnExternalModeOpensTheExternalEditor) {
    MachineProfile& m = ActiveMachine(*options_);
    m.EditorMode = 2;
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    // Any program that ends by itself stands in for the external editor.
    const std::wstring editor = std::wstring(system) + L"\\whoami.exe";
    std::copy(editor.begin(), editor.end(), reinterpret_cast<wchar_t*>(m.ExternalEditorPath));
    const std::wstring path = folder_ + L"\\ext.dat";
    WriteAll(path, "%\r\nN10 G0\r\n%");
    ASSERT_TRUE(Open());
    LoadThroughDialog(path);
    EXPECT_EQ(EditorText(), L"%\r\nN10 G0\r\n%");

    WriteAll(path, "%\r\nN10 G1\r\n%"); // what the external editor saved
    SendMessageW(Editor(), WM_CHAR, L'x', 0);
    MSG msg; // the posted request runs the program and reloads
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(EditorText(), L"%\r\nN10 G1\r\n%");
}

// ---------------------------------------------------------------- colouring

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255),
                   kGrey = RGB(128, 128, 128);

// The machine's lists as the Options dialog stores them: G0 red, M green,
// X blue, brackets grey.
class Rs232Colouring : public Rs232Window {
  protected:
    void SetUp() override {
        Rs232Window::SetUp();
        MachineProfile& m = ActiveMachine(*options_);
        const char16_t* lists[] = {u"G0", u"M", u"X", u"( )"};
        const COLORREF colours[] = {kRed, kGreen, kBlue, kGrey};
        for (int i = 0; i < kNcColourCount; ++i) {
            std::fill(std::begin(m.NcColourKeywordLists[i]), std::end(m.NcColourKeywordLists[i]),
                      u'\0');
            std::u16string_view l = lists[i];
            std::copy(l.begin(), l.end(), m.NcColourKeywordLists[i]);
            m.NcColours[i] = {GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i])};
        }
        BuildNcKeywordTable(m);
    }
    // Loads bytes as the file prog.dat (by dropping it: no dialog).
    void LoadProgram(const std::string& bytes) {
        const std::wstring path = folder_ + L"\\prog.dat";
        WriteAll(path, bytes);
        Drop({path});
    }
    // The colour of the character at the editor's position at (one CR per
    // line); automatic colour counts as black.
    COLORREF ColourAt(LONG at) const {
        CHARRANGE keep = {};
        SendMessageW(Editor(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
        CHARRANGE r = {at, at + 1};
        SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof cf;
        SendMessageW(Editor(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
        return (cf.dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : cf.crTextColor;
    }
    // The editor position of the first occurrence of what in the program
    // (CR LF there counts as one character in the editor).
    static LONG At(const std::string& program, const std::string& what, size_t from = 0) {
        const size_t i = program.find(what, from);
        LONG crlf = 0;
        for (size_t k = program.find("\r\n"); k != std::string::npos && k < i;
             k = program.find("\r\n", k + 2)) {
            ++crlf;
        }
        return static_cast<LONG>(i) - crlf;
    }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
    }
    void Paint(LONG from, LONG to, COLORREF colour) {
        CHARRANGE keep = {};
        SendMessageW(Editor(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
        CHARRANGE r = {from, to};
        SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = colour;
        SendMessageW(Editor(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
    }
};

// A loaded program comes coloured and reads back exactly as loaded: RTF
// specials, a non-ASCII byte, a tab and the final line ends survive the RTF stream. Later runs win: G0 inside a comment is grey.
TEST_F(Rs232Colouring, ALoadedProgramIsColouredAndKeepsItsText) {
    const std::string endings[] = {"%\r\n", "%", "%\r\n\r\n"};
    for (const std::string& end : endings) {
        const std::string program = "%\r\nN10 G01 X5 (T1 {a} \\ G0 \xE4)\r\nN20\tm30 (open\r\n" + end;
        ASSERT_TRUE(dialog_ || Open());
        LoadProgram(program);
        std::wstring expected(program.begin(), program.end());
        for (wchar_t& c : expected) {
            c = static_cast<unsigned char>(c);
        }
        EXPECT_EQ(EditorText(), expected) << "ending " << end.size();
        EXPECT_GT(state_->NcTextBuffer->RunCount, 0u);
        EXPECT_FALSE(Enabled(IDC_RS232_SAVE_EDIT)) << "colouring is no change";
        EXPECT_FALSE(SendMessageW(Editor(), EM_GETMODIFY, 0, 0));
        EXPECT_EQ(ColourAt(At(program, "G01")), kRed);
        EXPECT_EQ(ColourAt(At(program, "G01") + 1), kRed);
        EXPECT_EQ(ColourAt(At(program, "G01") + 2), RGB(0, 0, 0));
        EXPECT_EQ(ColourAt(At(program, "X5")), kBlue);
        EXPECT_EQ(ColourAt(At(program, "m30")), kGreen) << "any case";
        for (LONG i = At(program, "(T1"); i <= At(program, ")"); ++i) {
            EXPECT_EQ(ColourAt(i), kGrey) << i;
        }
        EXPECT_EQ(ColourAt(At(program, "(open")), RGB(0, 0, 0)) << "unclosed bracket";
    }
}

// The menu colours what the editor holds now; the program stays changed.
TEST_F(Rs232Colouring, TheMenuColoursTheTypedTextAndKeepsItChanged) {
    ASSERT_TRUE(Open());
    LoadProgram("N10 X1\r\n");
    SetWindowTextW(Editor(), L"N10 G0 X1\r\nN20 M3\r\n");
    ASSERT_TRUE(Enabled(IDC_RS232_SAVE_EDIT));
    CHARRANGE caret = {14, 14};
    SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    Choose(IDM_RS232_COLOUR_TEXT);
    EXPECT_EQ(EditorText(), L"N10 G0 X1\r\nN20 M3\r\n");
    EXPECT_EQ(ColourAt(4), kRed);
    EXPECT_EQ(ColourAt(14), kGreen);
    EXPECT_TRUE(Enabled(IDC_RS232_SAVE_EDIT)) << "still changed";
    EXPECT_TRUE(IsWindowEnabled(dialog_));
    CHARRANGE now = {};
    SendMessageW(Editor(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
    EXPECT_EQ(now.cpMin, 14) << "the caret stays";
}

// Up to 10000 lines are coloured at once; more ask first, and No leaves the
// text uncoloured.
TEST_F(Rs232Colouring, MoreThan10000LinesAskFirst) {
    struct Case {
        int lines;
        int answer;
        size_t boxes;
        COLORREF keyword;
    };
    const Case cases[] = {{10000, IDYES, 0, kRed}, {10001, IDNO, 1, RGB(0, 0, 0)},
                          {10001, IDYES, 1, kRed}};
    ASSERT_TRUE(Open());
    for (const Case& c : cases) {
        std::string program;
        for (int i = 0; i < c.lines; ++i) {
            program += "N" + std::to_string(i) + " G0 X1\r\n";
        }
        const std::vector<SeenBox> boxes = WithBoxAnswers(c.answer, [&] { LoadProgram(program); });
        ASSERT_EQ(boxes.size(), c.boxes) << c.lines;
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, L"The NC file has more than 10000 lines.\n\nColouring the text "
                                     L"will take some time.\n\nColour the text?");
            EXPECT_EQ(boxes[0].caption, L"Question");
        }
        EXPECT_EQ(state_->NcTextBuffer->LineCount, static_cast<uint32_t>(c.lines));
        EXPECT_EQ(EditorText(), std::wstring(program.begin(), program.end())) << "no line end split";
        EXPECT_EQ(ColourAt(At(program, "G0", program.size() - 20)), c.keyword) << c.lines;
    }
}

// A typed character recolours its line and the one before: a keyword typed
// in comes red, a character typed behind it black again. The line is marked
// for the watcher, the program as changed.
TEST_F(Rs232Colouring, TypingRecoloursTheLine) {
    ASSERT_TRUE(Open());
    LoadProgram("N10 X1\r\nN20 Y2\r\n");
    CHARRANGE caret = {6, 6}; // end of the first line
    SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    for (wchar_t c : std::wstring(L" G0Z")) {
        SendMessageW(Editor(), WM_CHAR, c, 0);
        Pump();
    }
    EXPECT_EQ(EditorText(), L"N10 X1 G0Z\r\nN20 Y2\r\n");
    EXPECT_EQ(ColourAt(4), kBlue);
    EXPECT_EQ(ColourAt(7), kRed);
    EXPECT_EQ(ColourAt(8), kRed);
    EXPECT_EQ(ColourAt(9), RGB(0, 0, 0));
    EXPECT_EQ(state_->NcTextBuffer->ChangedLines[0], 1u);
    EXPECT_EQ(state_->NcTextBuffer->ChangedLines[1], 0u);
    EXPECT_EQ(state_->NcTextBuffer->DirtyStart, 0u);
    EXPECT_GE(state_->NcTextBuffer->DirtyEnd, 5u);
    EXPECT_TRUE(Enabled(IDC_RS232_SAVE_EDIT));
}

// Lines painted wrongly behind the window's back are put right by F5 (the
// caret's line and the one before), by Up after a typed character, and by
// the watcher for every marked line once the editor has lost the focus.
TEST_F(Rs232Colouring, F5UpAndTheWatcherRecolour) {
    const std::string program = "N10 X1\r\nN20 M3\r\nN30 G0\r\nN40 X2\r\n";
    ASSERT_TRUE(Open());
    LoadProgram(program);
    const LONG x1 = At(program, "X1"), m3 = At(program, "M3"), g0 = At(program, "G0"),
               x2 = At(program, "X2");
    auto spoil = [&] {
        for (LONG at : {x1, m3, g0, x2}) {
            Paint(at, at + 2, kGrey);
        }
    };
    auto caretAt = [&](LONG at) {
        CHARRANGE r = {at, at};
        SendMessageW(Editor(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    };

    spoil();
    caretAt(g0);
    SendMessageW(Editor(), WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(ColourAt(x1), kGrey) << "two lines up stays";
    EXPECT_EQ(ColourAt(m3), kGreen);
    EXPECT_EQ(ColourAt(g0), kRed);
    EXPECT_EQ(ColourAt(x2), kGrey);

    // Up without a typed character does nothing; after one it recolours.
    spoil();
    caretAt(x2 + 2);
    SendMessageW(Editor(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(ColourAt(x2), kGrey);
    caretAt(x2 + 2);
    SendMessageW(Editor(), WM_CHAR, L' ', 0);
    spoil(); // before the posted recolouring
    caretAt(x2 + 3);
    SendMessageW(Editor(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(ColourAt(x2), kBlue);
    EXPECT_EQ(ColourAt(g0), kRed);
    Pump();

    spoil();
    std::fill_n(state_->NcTextBuffer->ChangedLines, 4, 0u);
    state_->NcTextBuffer->ChangedLines[1] = 1;
    SetFocus(Editor());
    SendMessageW(dialog_, WM_TIMER, 7040, 0);
    EXPECT_EQ(ColourAt(m3), kGrey) << "the editor still has the focus";
    SetFocus(GetDlgItem(dialog_, IDC_RS232_LOAD));
    SendMessageW(dialog_, WM_TIMER, 7040, 0);
    EXPECT_EQ(ColourAt(x1), kBlue);
    EXPECT_EQ(ColourAt(m3), kGreen);
    EXPECT_EQ(ColourAt(g0), kGrey);
    EXPECT_EQ(state_->NcTextBuffer->ChangedLines[1], 0u);
    EXPECT_EQ(EditorText(), L"N10 X1\r\nN20 M3\r\nN30 G0\r\nN40 X2 \r\n");
}

// ---------------------------------------------------------------- benchmark

// A 4 MB program into the editor, against a minimal program that reads the
// same file and puts its text into a fresh RICHEDIT50W: both until the text
// is painted. Prints the times; the window may take at most 1.2 times as
// long. Each load takes about half a minute under Wine, so the benchmark
// runs on request only: --gtest_also_run_disabled_tests
// --gtest_filter=Rs232Window.DISABLED_Bench*
// The sample programs lie beside the repository: from the build folder
// three levels up, or four for a worktree.
std::wstring BigProgram() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.find_last_of(L"\\/"));
    for (const wchar_t* up : {L"\\..\\..\\..\\", L"\\..\\..\\..\\..\\"}) {
        const std::wstring p = dir + up + L"shared\\data\\nc\\la_peinture.gc";
        if (GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return p;
        }
    }
    return {};
}

double MinimalRichEditSeconds(const std::wstring& path, HWND parent) {
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    const std::string bytes = ReadAll(path);
    std::wstring text(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[i] = static_cast<unsigned char>(bytes[i]);
    }
    HWND edit = CreateWindowExW(0, L"RICHEDIT50W", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER |
                                    ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                20, 40, 760, 440, parent, nullptr, nullptr, nullptr);
    SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SetWindowTextW(edit, text.c_str());
    UpdateWindow(edit);
    QueryPerformanceCounter(&t1);
    DestroyWindow(edit);
    return double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart);
}

TEST_F(Rs232Window, DISABLED_BenchLoadingAFourMegabyteProgram) {
    const std::wstring path = BigProgram();
    if (path.empty()) {
        GTEST_SKIP() << "no la_peinture.gc beside the repository";
    }
    ASSERT_TRUE(Open());
    LoadLibraryW(L"Msftedit.dll");
    double window = 1e9, minimal = 1e9;
    for (int run = 0; run < 1; ++run) {
        LARGE_INTEGER f, t0, t1;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&t0);
        Drop({path});
        UpdateWindow(Editor());
        QueryPerformanceCounter(&t1);
        window = std::min(window, double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart));
        minimal = std::min(minimal, MinimalRichEditSeconds(path, dialog_));
    }
    // Line feeds alone count as CR LF here.
    EXPECT_GE(static_cast<uint32_t>(GetWindowTextLengthW(Editor())),
              state_->NcTextBuffer->ByteCount);
    printf("[ bench    ] la_peinture.gc (%u bytes) into the editor: window %.3f s, minimal "
           "RICHEDIT50W %.3f s, ratio %.2f\n",
           state_->NcTextBuffer->ByteCount, window, minimal, window / minimal);
    EXPECT_LE(window, 1.2 * minimal + 0.05);
}


// Colouring against loading, on the first lines of la_peinture.gc made CR LF
// and on the whole program, with the lists of a new machine's options. Prints
// the times; run on request:
// --gtest_also_run_disabled_tests --gtest_filter=Rs232Colouring.DISABLED_Bench*
TEST_F(Rs232Colouring, DISABLED_BenchColouring) {
    const std::wstring path = BigProgram();
    if (path.empty()) {
        GTEST_SKIP() << "no la_peinture.gc beside the repository";
    }
    MachineProfile& m = ActiveMachine(*options_);
    const char16_t* lists[] = {u"G0 G1 G2 G3 G17 G40 G41 G42 G90 G91", u"M3 M4 M5 M6 M8 M9 M30",
                               u"T S F", u"( )"};
    for (int i = 0; i < kNcColourCount; ++i) {
        std::fill(std::begin(m.NcColourKeywordLists[i]), std::end(m.NcColourKeywordLists[i]),
                  u'\0');
        std::u16string_view l = lists[i];
        std::copy(l.begin(), l.end(), m.NcColourKeywordLists[i]);
    }
    BuildNcKeywordTable(m);
    ASSERT_TRUE(Open());
    const std::string all = ReadAll(path);
    auto seconds = [](const std::function<void()>& f) {
        LARGE_INTEGER freq, t0, t1;
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&t0);
        f();
        QueryPerformanceCounter(&t1);
        return double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    };
    // The first n lines with CR LF.
    auto firstLines = [&](size_t n) {
        std::string out;
        size_t at = 0;
        for (size_t i = 0; i < n && at < all.size(); ++i) {
            const size_t end = all.find('\n', at);
            out += all.substr(at, end - at) + "\r\n";
            at = end == std::string::npos ? all.size() : end + 1;
        }
        return out;
    };
    const std::wstring small = folder_ + L"\\lines.dat", whole = folder_ + L"\\whole.dat";
    WriteAll(small, firstLines(10000));
    WriteAll(whole, firstLines(all.size()));
    // Without words a load is not coloured.
    const MachineProfile withWords = m;
    auto words = [&](bool on) {
        std::memcpy(m.NcKeywords, withWords.NcKeywords, sizeof m.NcKeywords);
        if (!on) {
            std::memset(m.NcKeywords, 0, sizeof m.NcKeywords);
        }
    };
    auto load = [&](const std::wstring& file) {
        return seconds([&] {
            Drop({file});
            UpdateWindow(Editor());
        });
    };
    auto colour = [&] {
        return seconds([&] {
            Choose(IDM_RS232_COLOUR_TEXT);
            UpdateWindow(Editor());
        });
    };
    double plain = 1e9, coloured = 1e9, alone = 1e9;
    for (int run = 0; run < 3; ++run) {
        words(false);
        plain = std::min(plain, load(small));
        words(true);
        coloured = std::min(coloured, load(small));
        alone = std::min(alone, colour());
    }
    printf("[ bench    ] 10000 lines: load %.3f s, load and colour %.3f s (ratio %.2f), colour "
           "alone %.3f s\n",
           plain, coloured, coloured / plain, alone);
    words(false);
    const double loadAll = load(whole);
    words(true);
    const double colourAll = colour();
    printf("[ bench    ] la_peinture.gc, %u lines, %u runs: load %.3f s, colour %.3f s\n",
           state_->NcTextBuffer->LineCount, state_->NcTextBuffer->RunCount, loadAll, colourAll);
}

} // namespace
} // namespace lvt
