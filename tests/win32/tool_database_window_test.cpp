// The tool database window and its tool data dialog in this process, from
// the program's templates, beside a stand-in main window: the list and the
// selection, copy/move/paste/delete singly and in ranges, the tool files
// with their pictures (and a crafted and a truncated file), the fields of
// the tool data dialog, and the way to the cutting-data window and back.
#include <windows.h>

#include <commctrl.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "resources/menu_ids.h"
#include "resources/tdw_ids.h"
#include "settings/lvt_options.h"
#include "tests/file_bytes.h"
#include "tests/win32/window_fixture.h"
#include "tools/tool_data.h"
#include "tools/tool_data_dialog.h"
#include "tools/tool_database.h"
#include "tools/tool_database_window.h"
#include "tools/tool_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace lvt {
namespace {

namespace fs = std::filesystem;

// Only NC data, description and current date are set; every other field stays zero from
// value-initialisation, which the tests read back, such as Length staying 0.
ToolRecord Tool(const std::u16string& nc, const std::u16string& description = u"d") {
    ToolRecord r{};
    SetToolText(r, ToolTextField::NcData, nc);
    SetToolText(r, ToolTextField::Description, description);
    SetToolText(r, ToolTextField::CurrentDate, u"01.03.2024");
    return r;
}

// Milliseconds since t as a fraction, used only for the printed figures.
double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Opens the tool database dialog from the program's template with per-test folders under the
// report directory, and replaces the tool file chooser so exports and imports use chosen_ without
// a file dialog.
class ToolDatabaseWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        EnableReports(L"ToolsDatabase");
        // Machine00 to Machine09 exist beforehand, so any machine a test switches to already has a
        // folder for copied pictures.
        for (int m = 0; m < 10; ++m)
            fs::create_directories(Folder(m));
        work_ = fs::path(reportDir_) / "files";
        fs::create_directories(work_);
        // Keeps file actions from opening a file manager or an editor during the run; TearDown
        // restores both before the base fixture closes the windows.
        ToolFileChooserForWindow().showInFileManager = false;
        ToolReportOpens() = false;
        // Every file prompt answers with chosen_, so a test sets it before it exports or imports.
        ToolFileChooserForWindow().choose = [this](HWND, bool, int) { return chosen_; };
    }
    void TearDown() override {
        ToolFileChooserForWindow() = ToolFileChooser{};
        ToolReportOpens() = true;
        WindowFixture::TearDown();
        std::error_code ignored;
        // Errors are ignored so a file still held open cannot fail the teardown.
        fs::remove_all(fs::path(reportDir_), ignored);
    }

    fs::path Folder(int machine) const {
        wchar_t name[32];
        // Machine 2 gives ToolsDatabase\Machine02, the two digits coming from %02d.
        swprintf(name, 32, L"ToolsDatabase\\Machine%02d", machine);
        return fs::path(reportDir_) / name;
    }
    ToolDatabase& Db(int machine = 0) { return options_->Machines[machine].ToolDatabase; }
    // Tool numbers count from 1 and Records from 0: tool 7 reads Records[6].
    std::u16string Nc(int tool, int machine = 0) {
        return std::u16string(ToolText(Db(machine).Records[tool - 1], ToolTextField::NcData));
    }
    HWND Open() { return OpenDialog(IDD_TDW, ToolDatabaseDialogProc); }
    // Selects as a user would, typing the number and pressing the load button, so clamping and the
    // list selection run too.
    void Select(int tool) {
        Type(IDC_TDW_NUMBER, std::to_wstring(tool).c_str());
        Press(IDC_TDW_LOAD);
    }
    std::wstring Cell(int row, int column) {
        wchar_t text[300] = {};
        ListView_GetItemText(GetDlgItem(dialog_, IDC_TDW_LIST), row, column, text, 300);
        return text;
    }
    int Saves() {
        int n = 0;
        for (const MainMessage& m : MainMessages())
            n += m.message == UM_SAVE_OPTIONS;
        return n;
    }
    // The tool data dialog's handle, as the program keeps it in its window slots.
    HWND ToolData() { return reinterpret_cast<HWND>(state_->WindowSlots[14]); }
    // Runs every queued message, so posted closes and destroys take effect before the next check.
    void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    fs::path work_;
    std::u16string chosen_;
};

TEST_F(ToolDatabaseWindow, ListsTheToolsAndPublishesTheSelection) {
    Db().Records[2] = Tool(u"T03 M06", u"Bohrer 8");
    Db().Records[41] = Tool(u"T42 M06");
    state_->SelectedToolNumber = 3; // kept from the last opening
    ASSERT_TRUE(Open());
    HWND list = GetDlgItem(dialog_, IDC_TDW_LIST);
    // There is one row per tool number from 0 to 499, so row n shows tool n from Records[n-1]. Row
    // 0 has no record and carries "WZL" in its second column.
    EXPECT_EQ(ListView_GetItemCount(list), 500);
    EXPECT_EQ(Cell(0, 0), L"000");
    EXPECT_NE(Cell(0, 1).find(L"WZL"), std::wstring::npos);
    EXPECT_EQ(Cell(3, 0), L"003");
    EXPECT_EQ(Cell(3, 1), L"T03 M06");
    EXPECT_EQ(Cell(3, 2), L"Bohrer 8");
    EXPECT_EQ(Text(IDC_TDW_NC_DATA), L"T03 M06");
    EXPECT_EQ(Text(IDC_TDW_NUMBER), L"003");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 3);

    // LAST goes to tool 42, the last one occupied, not to 499, and publishes its number and NC
    // text to the shared state.
    Press(IDC_TDW_LAST);
    EXPECT_EQ(state_->SelectedToolNumber, 42u);
    EXPECT_EQ(std::u16string(state_->SelectedToolNcText), u"T42 M06");
    EXPECT_EQ(std::u16string(state_->SelectedToolNumberText), u"042");
    // NEXT steps by one even onto an empty tool: 043 shows blank NC data.
    Press(IDC_TDW_NEXT);
    EXPECT_EQ(Text(IDC_TDW_NUMBER), L"043");
    EXPECT_EQ(Text(IDC_TDW_NC_DATA), L"");
    // Numbers above the range are clamped: 999 selects 499.
    Select(999);
    EXPECT_EQ(state_->SelectedToolNumber, 499u);
    // FIRST goes to 0, which has no record, so the NC field empties.
    Press(IDC_TDW_FIRST);
    EXPECT_EQ(Text(IDC_TDW_NC_DATA), L"");
    EXPECT_EQ(state_->SelectedToolNumber, 0u);

    // A scanner types the number and Return.
    Type(IDC_TDW_SCANNER, L"42");
    SetFocus(GetDlgItem(dialog_, IDC_TDW_SCANNER));
    // Return on the scanner field arrives as IDOK. With that field focused, it loads the scanned
    // number and clears the field for the next scan.
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(state_->SelectedToolNumber, 42u);
    EXPECT_EQ(Text(IDC_TDW_SCANNER), L"");
}

TEST_F(ToolDatabaseWindow, FillSwitchAndPageOfAVirtualList) {
    for (int i = 0; i < 499; ++i) {
        // Machine 0 gets upper-case and machine 1 lower-case letters, so after the switch row 1
        // must read "Ta M06" from machine 1's Records[0].
        Db(0).Records[i] = Tool(u"T" + std::u16string(1, u'A' + i % 26) + u" M06");
        Db(1).Records[i] = Tool(u"T" + std::u16string(1, u'a' + i % 26) + u" M06");
    }
    auto t = std::chrono::steady_clock::now();
    ASSERT_TRUE(Open());
    // UpdateWindow forces the pending paint, so each timing includes drawing the visible rows.
    UpdateWindow(dialog_);
    const double open = MsSince(t);
    t = std::chrono::steady_clock::now();
    InvalidateRect(GetDlgItem(dialog_, IDC_TDW_LIST), nullptr, TRUE);
    UpdateWindow(GetDlgItem(dialog_, IDC_TDW_LIST));
    const double fill = MsSince(t);
    t = std::chrono::steady_clock::now();
    Choose(IDM_MACHINE_1);
    UpdateWindow(GetDlgItem(dialog_, IDC_TDW_LIST));
    const double machine = MsSince(t);
    EXPECT_EQ(options_->CurrentMachine, 1);
    EXPECT_EQ(Cell(1, 1), L"Ta M06");
    t = std::chrono::steady_clock::now();
    Select(499);
    UpdateWindow(GetDlgItem(dialog_, IDC_TDW_LIST));
    const double page = MsSince(t);
    std::printf("[ figures  ] opening the window %.1f ms, filling the list of 499 tools %.1f ms, "
                "machine switch %.1f ms, page to the end %.1f ms\n",
                open, fill, machine, page);
    // The times are figures, not checks (a busy machine would fail them);
    // what keeps them small is a virtual list that one call fills or
    // switches, instead of 500 rows inserted one by one.
    const HWND list = GetDlgItem(dialog_, IDC_TDW_LIST);
    // These checks do hold: the list is owner-data and its count stays 500 after the switch and
    // the paging.
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & LVS_OWNERDATA);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 500);
}

TEST_F(ToolDatabaseWindow, CopyMoveAndPasteAskAndSave) {
    Db().Records[2] = Tool(u"T03 M06");
    Db().Records[6] = Tool(u"T07 M06");
    ASSERT_TRUE(Open());
    Select(3);
    Choose(IDM_TDW_COPY);
    Select(7);
    // Pasting onto occupied tool 7 asks first; IDNO leaves the tool as it is and posts no save.
    SeenBox box = WithBoxAnswer(IDNO, [&] { Choose(IDM_TDW_PASTE); });
    EXPECT_TRUE(box.found);
    EXPECT_EQ(Nc(7), u"T07 M06");
    EXPECT_EQ(Saves(), 0);
    WithBoxAnswer(IDYES, [&] { Choose(IDM_TDW_PASTE); });
    // A pasted copy carries the suffix "___!!!" in its NC data, in the record and the list row
    // alike, and the overwrite saves once.
    EXPECT_EQ(Nc(7), u"T03 M06___!!!");
    EXPECT_EQ(Cell(7, 1), L"T03 M06___!!!");
    EXPECT_EQ(Saves(), 1);

    // Moving a tool onto itself keeps it.
    Choose(IDM_TDW_CANCEL_MARKS);
    // Cut marks the selected tool 7, and pasting it onto itself changes nothing. Pasting onto 9
    // then moves it there and empties 7.
    Choose(IDM_TDW_CUT);
    Choose(IDM_TDW_PASTE);
    EXPECT_EQ(Nc(7), u"T03 M06___!!!");
    Select(9);
    Choose(IDM_TDW_PASTE);
    EXPECT_EQ(Nc(9), u"T03 M06___!!!");
    EXPECT_EQ(Nc(7), u"");

    // The move used up the mark, so a further paste finds nothing selected and only reports it.
    box = WithBoxAnswer(IDOK, [&] { Choose(IDM_TDW_PASTE); });
    EXPECT_EQ(box.text, L"*Keine Daten zum Kopieren oder Verschieben selektiert!");
}

// A move marked on one machine must not clear a tool of another.
TEST_F(ToolDatabaseWindow, MarksEndWithAMachineSwitch) {
    // Both machines hold a tool 3 with different text, so a wrong clear would show on either of
    // them.
    Db(0).Records[2] = Tool(u"T03 on 0");
    Db(1).Records[2] = Tool(u"T03 on 1");
    ASSERT_TRUE(Open());
    Select(3);
    Choose(IDM_TDW_CUT);
    Choose(IDM_MACHINE_1);
    Select(5);
    // The switch dropped the cut mark, so pasting on machine 1 only shows a box. Tool 5 stays
    // empty and tool 3 on both machines is kept.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Choose(IDM_TDW_PASTE); });
    EXPECT_TRUE(box.found);
    EXPECT_EQ(Nc(3, 1), u"T03 on 1");
    EXPECT_EQ(Nc(5, 1), u"");
    EXPECT_EQ(Nc(3, 0), u"T03 on 0");
}

TEST_F(ToolDatabaseWindow, RangePasteAsksPerOccupiedToolAndSavesOnce) {
    Db().Records[0] = Tool(u"T01");
    Db().Records[10] = Tool(u"T11");
    ASSERT_TRUE(Open());
    Select(1);
    Choose(IDM_TDW_COPY);
    // Copy of tool 1 pasted from 10 to 12 fills 10, 11 and 12. Only tool 11 (Records[10]) is
    // occupied, so exactly one question comes, and IDNO keeps that tool.
    Select(10);
    Choose(IDM_TDW_PASTE_START);
    Select(12);
    const std::vector<SeenBox> boxes = WithBoxAnswers(IDNO, [&] { Choose(IDM_TDW_PASTE_END); });
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Nc(10), u"T01___!!!");
    EXPECT_EQ(Nc(11), u"T11");
    EXPECT_EQ(Nc(12), u"T01___!!!");
    // The whole range posts a single save, not one per tool.
    EXPECT_EQ(Saves(), 1);

    // 498 tools: still one save.
    MainMessages().clear();
    Select(1);
    Choose(IDM_TDW_COPY);
    Select(2);
    Choose(IDM_TDW_PASTE_START);
    // 2 to 499 is 499 - 2 + 1 = 498 tools.
    Select(499);
    auto t = std::chrono::steady_clock::now();
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_PASTE_END); });
    std::printf("[ figures  ] range paste of 498 tools %.1f ms with %d save(s)\n", MsSince(t),
                Saves());
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(Nc(499), u"T01___!!!");

    // Ending a delete range without a start only reports it.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Choose(IDM_TDW_DELETE_END); });
    EXPECT_EQ(box.text, L"*Bitte erst die Startposition auswählen!");
    Select(10);
    Choose(IDM_TDW_DELETE_START);
    Select(499);
    // Deleting 10 to 499 empties both ends and leaves tool 9 from the earlier paste.
    WithBoxAnswer(IDYES, [&] { Choose(IDM_TDW_DELETE_END); });
    EXPECT_EQ(Nc(10), u"");
    EXPECT_EQ(Nc(499), u"");
    EXPECT_EQ(Nc(9), u"T01___!!!");
}

TEST_F(ToolDatabaseWindow, ExportAndImportCarryTheToolsAndTheirPictures) {
    // Non-ASCII characters in the picture name check that the name survives export and import
    // unchanged.
    const fs::path picture = work_ / "Fräser Ø10.png";
    WriteAll(picture, {1, 2, 3});
    Db().Records[4] = Tool(u"(ROUGH) T5", u"");
    SetToolText(Db().Records[4], ToolTextField::ImagePath, picture.u16string());
    Db().Records[8] = Tool(u"12 T9", u"  blanks  ");
    ASSERT_TRUE(Open());
    fs::create_directories(work_ / "export");
    chosen_ = (work_ / "export" / "tools.lvwz").u16string();
    // Export writes the .lvwz to chosen_, copies each picture beside it and leaves no .tmp file
    // behind.
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_EXPORT); });
    ASSERT_TRUE(fs::exists(work_ / "export" / "tools.lvwz"));
    EXPECT_TRUE(fs::exists(work_ / "export" / "Fräser Ø10.png"));
    EXPECT_FALSE(fs::exists(work_ / "export" / "tools.lvwz.tmp"));

    // Another installation: machine 2 takes them.
    Choose(IDM_MACHINE_2);
    // The import reads chosen_ again. Tools 5 and 9 arrive as tools 1 and 2 of machine 2, in their
    // order, with descriptions taken as they are, blanks included.
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_IMPORT); });
    EXPECT_EQ(Nc(1, 2), u"(ROUGH) T5");
    EXPECT_EQ(Nc(2, 2), u"12 T9");
    EXPECT_EQ(ToolText(Db(2).Records[1], ToolTextField::Description), u"  blanks  ");
    const fs::path copied = Folder(2) / "Fräser Ø10.png";
    // The picture path is rewritten to machine 2's folder, where the same bytes were copied.
    EXPECT_EQ(ToolText(Db(2).Records[0], ToolTextField::ImagePath), copied.u16string());
    EXPECT_EQ(ReadAll(copied), (std::vector<uint8_t>{1, 2, 3}));
    // The list shows the imported tools at once.
    EXPECT_EQ(Cell(1, 1), L"(ROUGH) T5");
}

TEST_F(ToolDatabaseWindow, ExportAndImportOfAFullDatabaseWithPictures) {
    fs::create_directories(work_ / "pictures");
    for (int i = 0; i < 499; ++i) {
        const fs::path picture = work_ / "pictures" / ("t" + std::to_string(i + 1) + ".png");
        // Each picture holds 2048 bytes of the value i, so a mixed-up copy would show in its
        // bytes.
        WriteAll(picture, std::vector<uint8_t>(2048, static_cast<uint8_t>(i)));
        Db().Records[i] = Tool(u"T" + std::u16string(1, u'A' + i % 26) + u" M06");
        SetToolText(Db().Records[i], ToolTextField::ImagePath, picture.u16string());
    }
    ASSERT_TRUE(Open());
    fs::create_directories(work_ / "full");
    chosen_ = (work_ / "full" / "tools.lvwz").u16string();
    auto t = std::chrono::steady_clock::now();
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_EXPORT); });
    const double exportMs = MsSince(t);
    Choose(IDM_MACHINE_3);
    t = std::chrono::steady_clock::now();
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_IMPORT); });
    const double importMs = MsSince(t);
    std::printf("[ figures  ] export of 499 tools with 499 pictures %.0f ms, import %.0f ms\n",
                exportMs, importMs);
    // Tool 499 is i = 498: 498 % 26 = 4 gives 'E', and its picture bytes are 498 % 256 = 242.
    EXPECT_EQ(Nc(499, 3), u"TE M06");
    EXPECT_EQ(ReadAll(Folder(3) / "t499.png"), std::vector<uint8_t>(2048, 498 % 256));
    EXPECT_EQ(ToolText(Db(3).Records[498], ToolTextField::ImagePath),
              (Folder(3) / "t499.png").u16string());
}

TEST_F(ToolDatabaseWindow, CraftedAndTruncatedFilesChangeNothingOutside) {
    const fs::path options = fs::path(reportDir_) / "Options.lvt";
    // Two files named Options.lvt with different bytes, 7,7,7 in the report directory and 6,6 in
    // work_, so an overwrite of either would show.
    WriteAll(options, {7, 7, 7});
    WriteAll(work_ / "Options.lvt", {6, 6});
    ToolRecord crafted = Tool(u"T1");
    // A relative image path that climbs out of the import folder.
    SetToolText(crafted, ToolTextField::ImagePath, u"..\\..\\Options.lvt");
    const std::u16string line = FormatToolLine(crafted) + u"\n";
    std::vector<uint8_t> bytes;
    // The line is written as UTF-16 little-endian, low byte first, with no byte order mark.
    for (char16_t c : line) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    WriteAll(work_ / "crafted.lvwz", bytes);
    Db().Records[0] = Tool(u"T1 old");
    ASSERT_TRUE(Open());
    chosen_ = (work_ / "crafted.lvwz").u16string();
    WithBoxAnswers(IDYES, [&] { Choose(IDM_TDW_IMPORT); });
    // The file the path points at stays as it was, and the stored path keeps only its file name
    // under machine 0's folder.
    EXPECT_EQ(ReadAll(options), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(ToolText(Db().Records[0], ToolTextField::ImagePath),
              (Folder(0) / "Options.lvt").u16string());

    // A file cut short keeps every tool and says so.
    Db().Records[0] = Tool(u"T1 kept");
    bytes.resize(bytes.size() / 4 * 2); // whole UTF-16 units, the line cut in the middle
    WriteAll(work_ / "cut.lvwz", bytes);
    chosen_ = (work_ / "cut.lvwz").u16string();
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Choose(IDM_TDW_IMPORT); });
    EXPECT_NE(box.text.find(L"(Zeile 1)"), std::wstring::npos) << box.text;
    EXPECT_EQ(Nc(1), u"T1 kept");
}

// The tip of a control of window in slot of code's row, waiting for the kit,
// which makes the tips after the first paint.
std::wstring TipText(AppState& s, uint32_t code, uint32_t slot, HWND window, int control) {
    // Waits up to 2000 ms, dispatching messages, until the tip window of that row and slot exists.
    // If it never appears, the query goes to a null window and the text stays empty, so the check
    // fails instead of hanging.
    const DWORD end = GetTickCount() + 2000;
    MSG msg;
    while (!s.ToolTipWindows[ToolTipIndex(code, slot)] && GetTickCount() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    HWND tip =
        reinterpret_cast<HWND>(static_cast<uintptr_t>(s.ToolTipWindows[ToolTipIndex(code, slot)]));
    wchar_t text[512] = {};
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = window;
    // The tool is looked up by the control's window handle as its id.
    info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window, control));
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
    return text;
}

// Outer height in pixels, which grows by exactly the scroll bar height when a field gains its bar.
int HeightOf(HWND window, int control) {
    RECT r;
    GetWindowRect(GetDlgItem(window, control), &r);
    return r.bottom - r.top;
}

// The NC data and description of the selected tool grow by a scroll bar for
// a long text and shrink again for a short one; "*Menü" and "*Beenden" have
// the tips of every function window, "*Mehr..." none.
TEST_F(ToolDatabaseWindow, LongTextsGrowAndTheButtonsHaveTheirTips) {
    // Tool 1 has a 56-character description and tool 2 a 55-character NC text, so one field grows
    // and the other stays a single line.
    Db().Records[0] = Tool(u"T1 M06", std::u16string(56, u'x'));
    Db().Records[1] = Tool(std::u16string(55, u'T'), u"short");
    ASSERT_TRUE(Open());
    // Height of a single line, taken before any tool is selected.
    const int one = HeightOf(dialog_, IDC_TDW_NC_DATA);
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    Select(1);
    EXPECT_EQ(HeightOf(dialog_, IDC_TDW_DESCRIPTION), one + bar);
    EXPECT_EQ(HeightOf(dialog_, IDC_TDW_NC_DATA), one);
    Select(2);
    EXPECT_EQ(HeightOf(dialog_, IDC_TDW_DESCRIPTION), one);
    EXPECT_EQ(HeightOf(dialog_, IDC_TDW_NC_DATA), one);
    EXPECT_EQ(Text(IDC_TDW_NC_DATA), std::wstring(55, L'T'));

    EXPECT_EQ(TipText(*state_, kWindowTdw, 0, dialog_, IDC_TDW_NUMBER),
              L"*Werkzeugnummer eingeben");
    // Slots 0 to 12 of the window's row hold tips, and slot 13 has none.
    for (uint32_t slot = 0; slot < 13; ++slot)
        EXPECT_NE(state_->ToolTipWindows[ToolTipIndex(kWindowTdw, slot)], 0u) << slot;
    EXPECT_EQ(state_->ToolTipWindows[ToolTipIndex(kWindowTdw, 13)], 0u);
}

class ToolDataDialog : public ToolDatabaseWindow {
  protected:
    // Opens the database window, selects the tool and presses the tool data button. Returns the
    // dialog's handle, or null when the window did not open.
    HWND OpenTool(int tool) {
        if (!Open())
            return nullptr;
        Select(tool);
        Press(IDC_TDW_TOOL_DATA);
        return ToolData();
    }
};

// Every field and button but "*Clear" has its tip in the dialog's own row
// (code 138); closing the dialog takes them away.
TEST_F(ToolDataDialog, TipsInTheDialogsOwnRow) {
    Db().Records[4] = Tool(u"T5");
    HWND d = OpenTool(5);
    ASSERT_TRUE(d);
    constexpr uint32_t kCode = 138;
    const struct {
        uint32_t slot;
        int control;
        const wchar_t* text;
    } cases[] = {
        {0, IDC_TD_NC_DATA, L"*NC-Daten des Werkzeugs"},
        {2, IDC_TD_CATEGORY, L"*Werkzeugtyp, mit \"Ausw.\" aus dem Menü wählen"},
        {6, IDC_TD_DIAMETER, L"*Durchmesser; gespeichert wird der halbe Wert als Radius"},
        {22, IDC_TD_SAVE, L"*Werkzeugdaten speichern und schließen"},
        {24, IDC_TD_REPORT, L"*Speichern und Bericht im Editor öffnen"},
        {30, IDC_TD_ROTATE, L"*Bild um 90° drehen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TipText(*state_, kCode, c.slot, d, c.control), c.text) << c.slot;
    // Slot 31 stays empty, past the dialog's tips.
    EXPECT_EQ(state_->ToolTipWindows[ToolTipIndex(kCode, 31)], 0u);
    // Cancel closes the dialog; once the messages have run, every slot from 0 to 30 is zero again.
    Press(IDC_TD_CANCEL, d);
    Pump();
    for (uint32_t slot = 0; slot < 31; ++slot)
        EXPECT_EQ(state_->ToolTipWindows[ToolTipIndex(kCode, slot)], 0u) << slot;
}

// NC data, description, maker and picture path grow from 56 characters on,
// the category from 45.
TEST_F(ToolDataDialog, LongTextFieldsGrowAndShrink) {
    Db().Records[4] = Tool(u"T5", std::u16string(60, u'd'));
    HWND d = OpenTool(5);
    ASSERT_TRUE(d);
    // IDC_TD_ARTICLE is not among the fields below, so it keeps its single-line height as the
    // reference.
    const int one = HeightOf(d, IDC_TD_ARTICLE);
    const int two = one + GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(HeightOf(d, IDC_TD_DESCRIPTION), two); // shown grown at once
    const struct {
        int control;
        size_t growAt;
    } fields[] = {{IDC_TD_NC_DATA, 56},
                  {IDC_TD_DESCRIPTION, 56},
                  {IDC_TD_MAKER, 56},
                  {IDC_TD_IMAGE_PATH, 56},
                  {IDC_TD_CATEGORY, 45}};
    for (const auto& f : fields) {
        // One character below the limit stays a single line, the limit itself grows and gains
        // WS_HSCROLL, and a single character shrinks it again. The counts are 55 and 56 for most
        // fields, 44 and 45 for the category.
        Type(f.control, std::wstring(f.growAt - 1, L'a').c_str(), d);
        EXPECT_EQ(HeightOf(d, f.control), one) << f.control;
        Type(f.control, std::wstring(f.growAt, L'a').c_str(), d);
        EXPECT_EQ(HeightOf(d, f.control), two) << f.control;
        EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(d, f.control), GWL_STYLE) & WS_HSCROLL);
        Type(f.control, L"a", d);
        EXPECT_EQ(HeightOf(d, f.control), one) << f.control;
    }
    // The bar scrolls the text and follows it.
    HWND nc = GetDlgItem(d, IDC_TD_NC_DATA);
    // 127 characters overrun the field. For a single-line edit, EM_GETFIRSTVISIBLELINE gives the
    // first visible character, which must match the bar's position after SB_RIGHT.
    Type(IDC_TD_NC_DATA, std::wstring(127, L'a').c_str(), d);
    SendMessageW(nc, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(SendMessageW(nc, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(nc, WM_HSCROLL, SB_RIGHT, 0);
    const LRESULT first = SendMessageW(nc, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 0);
    EXPECT_EQ(GetScrollPos(nc, SB_HORZ), first);
}

TEST_F(ToolDataDialog, ShowsAndStoresTheEditedFields) {
    Db().Records[4] = Tool(u"T5");
    Db().Records[4].Radius = 5;
    Db().Records[4].FeedPerTooth = 0.002f;
    // LengthUnit 1 shows inches: radius 5 mm is a diameter of 10 / 25.4 = 0.3937 and a radius of 5
    // / 25.4 = 0.1969. The unset length 0 shows as "---".
    options_->LengthUnit = 1;
    HWND d = OpenTool(5);
    ASSERT_TRUE(d);
    EXPECT_EQ(Text(IDC_TD_DIAMETER, d), L"0.3937");
    EXPECT_EQ(Text(IDC_TD_RADIUS, d), L"0.1969");
    EXPECT_EQ(Text(IDC_TD_LENGTH, d), L"---");
    // A second press on the tool data button keeps the same dialog.
    Press(IDC_TDW_TOOL_DATA); // one dialog at a time
    EXPECT_EQ(ToolData(), d);

    // Fractions are accepted in inches: 3 1/2 = 3.5 × 25.4 = 88.9 mm is stored.
    Type(IDC_TD_LENGTH, L"3 1/2", d);
    Type(IDC_TD_MAKER, L"Hoffmann", d);
    Press(IDC_TD_SAVE, d);
    Pump();
    // Save closes the dialog once the posted messages run, records index 4 (tool 5) as last saved
    // and asks the main window to save.
    EXPECT_FALSE(IsWindow(d));
    const ToolRecord& r = Db().Records[4];
    EXPECT_NEAR(r.Length, 88.9002f, 1e-3f);
    EXPECT_FLOAT_EQ(r.FeedPerTooth, 0.002f); // not edited: no drift through "%.4f"
    EXPECT_FLOAT_EQ(r.Radius, 5);
    EXPECT_EQ(ToolText(r, ToolTextField::Maker), u"Hoffmann");
    EXPECT_EQ(state_->LastSavedToolIndex, 4u);
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));
}

TEST_F(ToolDataDialog, ReportStoresFirstAndLandsInTheTdwFolder) {
    Db().Records[4] = Tool(u"T5");
    fs::create_directories(fs::path(reportDir_) / "TDW");
    HWND d = OpenTool(5);
    ASSERT_TRUE(d);
    Type(IDC_TD_DESCRIPTION, L"Fräser D10", d);
    // The report saves the edited fields first and keeps the dialog open. Exactly one file whose
    // name starts with "TDW Report_" lands in the TDW folder.
    Press(IDC_TD_REPORT, d);
    EXPECT_TRUE(IsWindow(d));
    EXPECT_EQ(ToolText(Db().Records[4], ToolTextField::Description), u"Fräser D10");
    int reports = 0;
    for (const auto& e : fs::directory_iterator(fs::path(reportDir_) / "TDW"))
        reports += e.path().filename().wstring().rfind(L"TDW Report_", 0) == 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(ToolDataDialog, RefusesBarsAndKeepsRotationOnlyWhenSaved) {
    Db().Records[1] = Tool(u"T2");
    HWND d = OpenTool(2);
    ASSERT_TRUE(d);
    Type(IDC_TD_DESCRIPTION, L"a | b", d);
    // A "|" in a text field is refused with a box; the dialog stays open and the record keeps its
    // description "d" from Tool().
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_TD_SAVE, d); });
    EXPECT_TRUE(box.found);
    EXPECT_TRUE(IsWindow(d));
    EXPECT_EQ(ToolText(Db().Records[1], ToolTextField::Description), u"d");

    // Rotation goes into the record at once, two presses giving 2. Cancel puts it back to 0
    // without marking a saved tool.
    Press(IDC_TD_ROTATE, d);
    Press(IDC_TD_ROTATE, d);
    EXPECT_EQ(Db().Records[1].ImageRotation, 2u);
    Press(IDC_TD_CANCEL, d);
    EXPECT_EQ(Db().Records[1].ImageRotation, 0u);
    EXPECT_EQ(state_->LastSavedToolIndex, kNoSavedToolIndex);

    // The cancelled dialog must be gone before opening again, since the button otherwise returns
    // the dialog still open.
    Pump();
    d = OpenTool(2);
    ASSERT_TRUE(d);
    Press(IDC_TD_ROTATE, d);
    Press(IDC_TD_SAVE, d);
    // One press followed by Save keeps the rotation at 1.
    EXPECT_EQ(Db().Records[1].ImageRotation, 1u);
}

// "*Erm" stores first, hands over and names the tool; the return fills only
// that tool once.
TEST_F(ToolDataDialog, RoundTripWithTheCuttingDataWindow) {
    Db().Records[6] = Tool(u"T7");
    Db().Records[6].TeethCount = 4;
    HWND d = OpenTool(7);
    ASSERT_TRUE(d);
    // The diameter is typed but not saved. Pressing the cutting-data button stores it first, so
    // the radius becomes 12 / 2 = 6 and the exchange carries 12 mm and 4 teeth.
    Type(IDC_TD_DIAMETER, L"12", d);
    MainMessages().clear();
    Press(IDC_TD_CUTTING_DATA, d);
    // The request posted to the main window names the database window as sender, in
    // HandoverValues[6] too.
    ASSERT_TRUE(MainGot(UM_OPEN_SDR));
    const MainMessage& open = MainMessages().back();
    EXPECT_EQ(open.request.SenderCode, kWindowTdw);
    EXPECT_EQ(open.request.HandoverValues[6], kWindowTdw);
    CuttingDataExchange& ex = state_->CuttingDataExchange;
    EXPECT_FLOAT_EQ(ex.DiameterMm, 12); // the edited diameter, stored first
    EXPECT_FLOAT_EQ(Db().Records[6].Radius, 6);
    EXPECT_EQ(ex.ToothCount, 4u);
    Pump();
    // With RequestingWindowCode set to the cutting-data window, opening the database window again
    // reopens the tool data dialog with the returned values.
    DestroyWindow(dialog_);
    Pump();

    // The cutting-data window returns 400 mm/min at 2000 rpm.
    ex.Speed = 2000;
    ex.CuttingSpeed = 75.4f;
    ex.FeedRate = 400;
    ex.PlungeFeedRate = 0;
    ex.ReturnChoice = 1;
    state_->RequestingWindowCode = kWindowSdr;
    ASSERT_TRUE(Open());
    d = ToolData();
    ASSERT_TRUE(d);
    // 400 mm/min at 2000 rpm is 0.2 mm per revolution, and over 4 teeth 0.05 mm per tooth; the
    // return choice is consumed back to 0.
    EXPECT_EQ(Text(IDC_TD_FEED_PER_TOOTH, d), L"0.0500");
    EXPECT_EQ(Text(IDC_TD_FEED_PER_REV, d), L"0.2000");
    EXPECT_EQ(Text(IDC_TD_SPEED, d), L"2000.0000");
    EXPECT_EQ(ex.ReturnChoice, 0);
    // Saving writes the returned feed per tooth and feed into the record.
    Press(IDC_TD_SAVE, d);
    EXPECT_FLOAT_EQ(Db().Records[6].FeedPerTooth, 0.05f);
    EXPECT_FLOAT_EQ(Db().Records[6].Feed, 400);
    Pump();

    // Opening again later takes nothing stale.
    Db().Records[6].Feed = 1;
    DestroyWindow(dialog_);
    Pump();
    state_->RequestingWindowCode = kWindowSdr;
    // Even with the return requested again, the earlier values are not applied, and the record
    // keeps Feed 1 after saving.
    ex.ReturnChoice = 1;
    ASSERT_TRUE(Open());
    d = ToolData();
    ASSERT_TRUE(d);
    Press(IDC_TD_SAVE, d);
    EXPECT_FLOAT_EQ(Db().Records[6].Feed, 1);
}

} // namespace
} // namespace lvt
