// The parallel-blocks window in this process, from the program's own dialog
// template, beside a stand-in main window: what the fields, the list box, the
// message boxes, the reports and the schematic view show after each button,
// typed text repaired in place, the machine chosen in the menu, the saved
// inputs, the re-initialisation after the Options dialog and the English
// library.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/parallel_blocks.h"
#include "calculators/parallel_blocks_window.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lvt {
namespace {

struct Block {
    float heightMm, depthMm;
};

// The colours the view paints the parallels and the jaws with.
constexpr COLORREF kParallelColour = RGB(222, 160, 40);
constexpr COLORREF kJawColour = RGB(150, 158, 168);

class ParallelBlocksWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SetMachine(0, {{10, 8}, {20, 8}, {25, 8}, {30, 10}, {35, 10}}, 40);
    }

    void SetMachine(int machine, const std::vector<Block>& blocks, float jawMm) {
        MachineProfile& m = options_->Machines[machine];
        for (ParallelBlockEntry& e : m.ParallelBlocks) {
            e = ParallelBlockEntry{};
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            m.ParallelBlocks[i + 1].Height = blocks[i].heightMm;
            m.ParallelBlocks[i + 1].Height2 = blocks[i].depthMm;
        }
        m.ViceJawHeight = jawMm;
    }

    void EnableReports() { WindowFixture::EnableReports(L"PSH"); }
    HWND Open() { return psh_ = OpenDialog(810, ParallelBlocksDialogProc); }
    PshSavedInputs& Saved() { return windowData_->PshInputs; }

    std::vector<std::wstring> ListItems() const {
        std::vector<std::wstring> items;
        HWND list = GetDlgItem(psh_, IDC_PSH_LIST);
        const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            items.push_back(text);
        }
        return items;
    }
    int Selected() const {
        return static_cast<int>(SendDlgItemMessageW(psh_, IDC_PSH_LIST, LB_GETCURSEL, 0, 0));
    }
    std::wstring SelectedText() const {
        const std::vector<std::wstring> items = ListItems();
        const int i = Selected();
        return i >= 0 && i < static_cast<int>(items.size()) ? items[i] : L"<none>";
    }
    // A click on list entry index, as the list box reports it.
    void Pick(int index) {
        SendDlgItemMessageW(psh_, IDC_PSH_LIST, LB_SETCURSEL, index, 0);
        SendMessageW(psh_, WM_COMMAND, MAKEWPARAM(IDC_PSH_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(psh_, IDC_PSH_LIST)));
    }

    // The six result fields: recommended, required, height above, depth
    // below, percentage, clearance.
    std::vector<std::wstring> Six() const {
        return {Text(IDC_PSH_RECOMMENDED), Text(IDC_PSH_REQUIRED), Text(IDC_PSH_HEIGHT_ABOVE),
                Text(IDC_PSH_DEPTH_BELOW), Text(IDC_PSH_PERCENT),  Text(IDC_PSH_CLEARANCE)};
    }

    std::wstring Builtin(uint32_t id) const { return ToW(lvt::Text(*state_, id)); }

    // The view frame in client coordinates.
    RECT ViewArea() const {
        RECT r = {};
        GetWindowRect(GetDlgItem(psh_, IDC_PSH_VIEW), &r);
        MapWindowPoints(nullptr, psh_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // What the window paints, through WM_PRINTCLIENT into a white bitmap:
    // how many pixels of the view area have colour, and how many of its
    // pixels above the drawing (where the warnings go) are not white.
    struct Painted {
        int parallel = 0, jaw = 0, inWarningBand = 0;
    };
    Painted Paint() const {
        const PrintedClient printed = PrintClient(psh_, PRF_CLIENT | PRF_ERASEBKGND);
        Painted p;
        const RECT a = ViewArea();
        for (int y = a.top; y < a.bottom && y < printed.height; ++y) {
            for (int x = a.left; x < a.right && x < printed.width; ++x) {
                const COLORREF v = printed.At(x, y);
                p.parallel += v == kParallelColour;
                p.jaw += v == kJawColour;
                p.inWarningBand += y < a.top + 140 && v != RGB(255, 255, 255);
            }
        }
        return p;
    }

    HWND psh_ = nullptr;
};

TEST_F(ParallelBlocksWindow, FirstOpeningShowsTheDefaultsAndTheMachinesList) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_HEIGHT), L"24.00");
    EXPECT_EQ(Text(IDC_PSH_SIDE_DEPTH), L"14.00");
    EXPECT_EQ(Text(IDC_PSH_OVERHANG), L" 1.00");
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_DEPTH), L"18.00");
    EXPECT_EQ(Text(IDC_PSH_JAW_HEIGHT), L"40.00");
    EXPECT_EQ(Six(), std::vector<std::wstring>(6));
    const std::vector<std::wstring> items = ListItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], L"*Ohne Parallelstücke ");
    EXPECT_EQ(items[1], L"*Höhe  10.00x8.00 *Tiefe  ");
    EXPECT_EQ(items[5], L"*Höhe  35.00x10.00 *Tiefe  ");
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Checked(IDC_PSH_AUTO_OPEN));
    // Without a library the template's texts stay.
    EXPECT_EQ(Text(IDC_PSH_DETERMINE), L"*Calc PSHeight");
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().WorkpieceHeightMm, 24.0f);
    EXPECT_EQ(Saved().ParallelHeightMm, 10.0f);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
    EXPECT_EQ(Paint().jaw, 0) << "nothing is drawn before a calculation";
}

// "*Calc PSHeight" from the fields as typed: the six results, the entry
// selected in the list, the message box (no owner) and whether a report was
// written.
TEST_F(ParallelBlocksWindow, DeterminationShowsResultsListMessageAndReport) {
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        const wchar_t* typed[4]; // J, Wh, S, O
        uint32_t box[2];         // text and caption; 0: no message box
        std::vector<std::wstring> six;
        std::wstring selected;
        size_t reports;
    };
    const std::wstring err = Builtin(IDS_ERROR);
    const Case cases[] = {
        {"x = 31: the nearest block 30 is too low, 35 is recommended",
         {{10, 8}, {20, 8}, {25, 8}, {30, 10}, {35, 10}},
         {L"40", L"24", L"14", L"1"},
         {0, 0},
         {L"35.00", L"31.00", L"19.00", L" 5.00", L"20.83", L" 4.00"},
         L"*Höhe  35.00x10.00 *Tiefe  ",
         1},
        {"x = 30: no block, 10 + 20 together",
         {{10, 8}, {12, 6}, {20, 8}},
         {L"39", L"24", L"14", L"1"},
         {IDS_PSH_PAIR_AVAILABLE, IDS_PSH_MISSING_CAPTION},
         {L"30.00", L"30.00", L"15.00", L" 9.00", L"37.50", L" 0.00"},
         L"*Kombiniert: 10.00 und 20.00",
         1},
        {"x = 30: neither a block nor a pair",
         {{10, 8}, {12, 6}},
         {L"39", L"24", L"14", L"1"},
         {IDS_PSH_MISSING_BEFORE, IDS_PSH_MISSING_CAPTION},
         {L"-", L"30.00", err, err, err, err},
         L"*Parallelstück nicht vorhanden ",
         1},
        {"x below 0: no parallel needed",
         {{10, 8}},
         {L"5", L"24", L"2", L"1"},
         {0, 0},
         {L" 0.00", L" 0.00", L"19.00", L" 5.00", L"20.83", L"16.00"},
         L"*Ohne Parallelstücke ",
         1},
        {"side machining as deep as the workpiece: nothing happens",
         {{10, 8}},
         {L"40", L"24", L"24", L"1"},
         {IDS_PSH_SIDE_DEPTH_TOO_LARGE, IDS_ERROR},
         {L"", L"", L"", L"", L"", L""},
         L"*Höhe  10.00x8.00 *Tiefe  ",
         0},
        {"0.5 mm left below the tool: too deep, no report",
         {{10, 8}},
         {L"40", L"10", L"8", L"1.5"},
         {IDS_PSH_MACHINING_TOO_DEEP, IDS_ERROR},
         {err, err, err, err, err, err},
         L"*Ohne Parallelstücke ",
         0},
    };
    EnableReports();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMachine(0, c.blocks, 40);
        Saved() = PshSavedInputs{}; // a first opening each time
        const size_t before = Reports().size();
        ASSERT_TRUE(Open());
        const int fields[] = {IDC_PSH_JAW_HEIGHT, IDC_PSH_WORKPIECE_HEIGHT, IDC_PSH_SIDE_DEPTH,
                              IDC_PSH_OVERHANG};
        for (int i = 0; i < 4; ++i) {
            Type(fields[i], c.typed[i]);
        }
        const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_PSH_DETERMINE); });
        EXPECT_EQ(box.found, c.box[0] != 0);
        if (c.box[0] != 0 && box.found) {
            const std::wstring text = Builtin(c.box[0]);
            EXPECT_EQ(box.text.substr(0, text.size()), text);
            EXPECT_EQ(box.caption, Builtin(c.box[1]));
            EXPECT_EQ(box.owner, nullptr);
        }
        EXPECT_EQ(Six(), c.six);
        EXPECT_EQ(SelectedText(), c.selected);
        EXPECT_EQ(Reports().size() - before, c.reports);
        DestroyWindow(psh_);
    }
}

TEST_F(ParallelBlocksWindow, MissingParallelMessageNamesTheRequiredHeight) {
    SetMachine(0, {{10, 8}, {12, 6}}, 39);
    ASSERT_TRUE(Open());
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_PSH_DETERMINE); });
    EXPECT_EQ(box.text,
              Builtin(IDS_PSH_MISSING_BEFORE) + L"30.00" + Builtin(IDS_PSH_MISSING_AFTER));
    // The next determination replaces the marker entry instead of adding one.
    Type(IDC_PSH_SIDE_DEPTH, L"2");
    WithBoxAnswer(IDOK, [&] { Press(IDC_PSH_DETERMINE); });
    EXPECT_EQ(ListItems().size(), 4u);
    EXPECT_EQ(Selected(), 3);
}

// A report of the determination: the inputs and what the fields show.
TEST_F(ParallelBlocksWindow, ReportHoldsTheInputsAndResults) {
    EnableReports();
    ASSERT_TRUE(Open());
    Press(IDC_PSH_DETERMINE);
    const std::vector<std::wstring> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(L"PSH Report_", 0), 0u);
    const std::string report = ReportBytes(reports[0]);
    for (const char* line :
         {"*Parallelst\xFC"
          "ckh\xF6hen ermitteln",
          "*Empfohlene Parallelst", "\t: 35.00", "\t: 31.00", "\t: 19.00", "\t: 5.00", "\t: 20.83",
          "\t: 4.00", "\t: 24.00", "\t: 14.00", "\t: 40.00"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
}

// Each change is checked at once; a minus sign gives the magnitude, written
// back; the value typed is the one calculated with.
TEST_F(ParallelBlocksWindow, TypedTextIsRepairedAndUsed) {
    ASSERT_TRUE(Open());
    Type(IDC_PSH_WORKPIECE_HEIGHT, L"2x4");
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_HEIGHT), L"2");
    Type(IDC_PSH_WORKPIECE_HEIGHT, L"24,5.5");
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_HEIGHT), L"24.5");
    Type(IDC_PSH_SIDE_DEPTH, L"-14.5");
    EXPECT_EQ(Text(IDC_PSH_SIDE_DEPTH), L"14.50");
    DWORD start = 0, end = 0;
    SendDlgItemMessageW(psh_, IDC_PSH_SIDE_DEPTH, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 5u);
    Press(IDC_PSH_DETERMINE); // 40 - (24.5 - 14.5 - 1) = 31
    EXPECT_EQ(Text(IDC_PSH_REQUIRED), L"31.00");
    EXPECT_EQ(Text(IDC_PSH_HEIGHT_ABOVE), L"19.50");
}

// A click in the list calculates for that entry without a report;
// "*UpdateScr" and the edit menu's "*Berechnen" write one.
TEST_F(ParallelBlocksWindow, ListSelectionUpdateAndEditMenu) {
    EnableReports();
    ASSERT_TRUE(Open());
    Pick(5); // 35 mm
    EXPECT_EQ(Six(), (std::vector<std::wstring>{L"", L"", L"19.00", L" 5.00", L"20.83", L" 4.00"}));
    Pick(0); // without parallels
    EXPECT_EQ(Text(IDC_PSH_HEIGHT_ABOVE), L" 0.00");
    EXPECT_EQ(Text(IDC_PSH_DEPTH_BELOW), L"24.00");
    EXPECT_TRUE(Reports().empty());
    Type(IDC_PSH_JAW_HEIGHT, L"20");
    Press(IDC_PSH_UPDATE);
    EXPECT_EQ(Text(IDC_PSH_HEIGHT_ABOVE), L" 4.00");
    EXPECT_EQ(Reports().size(), 1u);
    Choose(IDM_EDIT_STANDARD_CALCULATE); // x = 11: the 20 mm block
    EXPECT_EQ(Text(IDC_PSH_RECOMMENDED), L"20.00");
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Reports().size(), 2u);
}

// The flag is the window's own: it goes into the saved part, not into the
// settings.
TEST_F(ParallelBlocksWindow, AutoOpenIsSavedWithTheWindow) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Checked(IDC_PSH_AUTO_OPEN));
    SendDlgItemMessageW(psh_, IDC_PSH_AUTO_OPEN, BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(IDC_PSH_AUTO_OPEN));
    Press(IDC_PSH_EXIT);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_EQ(options_->OpenReportsAutomatically, 0);
    EXPECT_EQ(options_->SaveRequired, 0);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_EXIT_REQUEST});
    SendDlgItemMessageW(psh_, IDC_PSH_AUTO_OPEN, BM_CLICK, 0, 0);
    EXPECT_FALSE(Checked(IDC_PSH_AUTO_OPEN));
}

// A machine from the menu: its jaws and its list; results of a calculation
// are made anew for its first block.
TEST_F(ParallelBlocksWindow, MachineFromTheMenuBringsItsJawsAndList) {
    SetMachine(1, {{50, 20}, {60, 20}}, 80);
    ASSERT_TRUE(Open());
    Press(IDC_PSH_UPDATE);
    Choose(45671);
    EXPECT_EQ(options_->CurrentMachine, 1);
    EXPECT_EQ(options_->SaveRequired, 1);
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));
    EXPECT_EQ(Text(IDC_PSH_JAW_HEIGHT), L"80.00");
    EXPECT_EQ(ListItems().size(), 3u);
    EXPECT_EQ(SelectedText(), L"*Höhe  50.00x20.00 *Tiefe  ");
    EXPECT_EQ(Text(IDC_PSH_RECOMMENDED), L"");
    EXPECT_EQ(Text(IDC_PSH_DEPTH_BELOW), L"24.00"); // min(Wh, 80 - 50)
    Press(IDC_PSH_EXIT);
    EXPECT_EQ(Saved().Machine, 1u);
    EXPECT_EQ(Saved().JawHeightMm, 80.0f);
}

// A window opened again shows the saved inputs and the entry, calculated
// again without a report.
TEST_F(ParallelBlocksWindow, SavedInputsComeBackCalculated) {
    EnableReports();
    ASSERT_TRUE(Open());
    Type(IDC_PSH_WORKPIECE_DEPTH, L"40");
    Press(IDC_PSH_DETERMINE);
    Choose(360); // to the cutting-data window
    EXPECT_FALSE(IsWindow(psh_));
    ASSERT_EQ(Reports().size(), 1u);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_DEPTH), L"40.00");
    EXPECT_EQ(SelectedText(), L"*Höhe  35.00x10.00 *Tiefe  ");
    EXPECT_EQ(Text(IDC_PSH_HEIGHT_ABOVE), L"19.00");
    EXPECT_EQ(Text(IDC_PSH_CLEARANCE), L" 4.00");
    EXPECT_EQ(Reports().size(), 1u);
}

// After the Options dialog: the unit is read again and the saved inputs come
// back in it, the list with inch fractions.
TEST_F(ParallelBlocksWindow, OptionsChangedShowsEverythingInTheNewUnit) {
    ASSERT_TRUE(Open());
    Pick(5);
    Press(IDC_PSH_EXIT); // saves the inputs
    options_->LengthUnit = 1;
    SendMessageW(psh_, 2402, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_HEIGHT), L"0.9449");
    EXPECT_EQ(Text(IDC_PSH_JAW_HEIGHT), L"1.5748");
    EXPECT_EQ(SelectedText(), L"*Höhe  1.3779x0.3937 *Tiefe   1 3/8x25/64");
    EXPECT_EQ(Text(IDC_PSH_HEIGHT_ABOVE), L"0.7480");
    EXPECT_EQ(Text(IDC_PSH_PERCENT), L"20.83");
}

TEST_F(ParallelBlocksWindow, EnglishTextsWithUnits) {
    LoadEnglish();
    ASSERT_TRUE(Open());
    wchar_t title[128] = {};
    GetWindowTextW(psh_, title, 128);
    EXPECT_STREQ(title, L"Parallel blocks");
    EXPECT_EQ(Text(IDC_PSH_WORKPIECE_HEIGHT_LABEL), L"Workpiece height mm");
    EXPECT_EQ(Text(IDC_PSH_PERCENT_LABEL), L"Share clamped %");
    EXPECT_EQ(Text(IDC_PSH_DETERMINE), L"Find parallel block");
    EXPECT_EQ(Text(IDC_PSH_AUTO_OPEN), L"Open automatically");
    EXPECT_EQ(ListItems()[0], L"Without parallel blocks");
    EXPECT_EQ(ListItems()[1], L"Height 10.00x8.00 depth ");
    const SeenBox box = WithBoxAnswer(IDOK, [&] {
        Type(IDC_PSH_SIDE_DEPTH, L"30");
        Press(IDC_PSH_DETERMINE);
    });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"The side machining depth is not less than the workpiece height.");
    EXPECT_EQ(box.owner, nullptr);
}

// The view: the set-up after a calculation, warnings above it, nothing when
// the parallel is missing.
TEST_F(ParallelBlocksWindow, ViewShowsTheSetUpAndItsWarnings) {
    ASSERT_TRUE(Open());
    Type(IDC_PSH_WORKPIECE_DEPTH, L"40");
    Press(IDC_PSH_DETERMINE); // 35 x 10 under a 40 mm deep workpiece
    Painted p = Paint();
    EXPECT_GT(p.parallel, 100);
    EXPECT_GT(p.jaw, 100);
    EXPECT_EQ(p.inWarningBand, 0);

    Type(IDC_PSH_WORKPIECE_DEPTH, L"18"); // two 10 mm deep blocks do not fit under 18
    Press(IDC_PSH_UPDATE);
    p = Paint();
    EXPECT_GT(p.parallel, 100);
    EXPECT_GT(p.inWarningBand, 50) << "the depth warning";

    Type(IDC_PSH_SIDE_DEPTH, L"22"); // x = 39: no block, no pair
    WithBoxAnswer(IDOK, [&] { Press(IDC_PSH_DETERMINE); });
    p = Paint();
    EXPECT_EQ(p.parallel, 0);
    EXPECT_EQ(p.jaw, 0);
}

} // namespace
} // namespace lvt
