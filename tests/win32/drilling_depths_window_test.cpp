// The drilling-depth window in this process, from the program's own dialog
// template, beside a stand-in main window: the three modes with their boxes,
// layouts and results, the messages, the report, the saved inputs, the
// locked reaming mode of the dowel-pin window with its "*Zurück", the
// sketch and the library's texts after the Options dialog.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "common/ui_win32.h"
#include "design/drilling_depths_window.h"
#include "resources/btb_ids.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr UINT kOptionsChanged = 2400;

class DrillingDepthsWindow : public WindowFixture {
  protected:
    HWND Open() { return OpenDialog(IDD_BTB, DrillingDepthsDialogProc); }
    BtbSavedInputs& Saved() { return windowData_->BtbInputs; }

    int Selection(int combo) const {
        return static_cast<int>(SendDlgItemMessageW(dialog_, combo, CB_GETCURSEL, 0, 0));
    }

    bool ReadOnly(int id) const {
        return (GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & ES_READONLY) != 0;
    }

    // The square of the sketch: the largest in the area right of the inputs
    // and above the buttons.
    RECT SketchBox() const {
        RECT area = {304, 8, 452, 202};
        MapDialogRect(dialog_, &area);
        const LONG side = std::min(area.right - area.left, area.bottom - area.top);
        const LONG left = area.left + (area.right - area.left - side) / 2;
        return RECT{left, area.top, left + side, area.top + side};
    }
};

// Drilling mode with the defaults of a first opening; the edge case of the
// point angle 0, the drilling depth of a 10 mm drill and its rounding.
TEST_F(DrillingDepthsWindow, DrillingDepthWithPointAngleAndRounding) {
    EnableReports(L"BTB");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Checked(IDC_BTB_MODE_DRILLING));
    EXPECT_TRUE(Checked(IDC_BTB_LEAD_IN_LENGTH));
    EXPECT_EQ(Text(IDC_BTB_SAFETY), L"  0.50");
    EXPECT_EQ(Text(IDC_BTB_APPROACH), L"  0.00");
    for (int id :
         {IDC_BTB_DIAMETER, IDC_BTB_DEPTH, IDC_BTB_POINT_LENGTH, IDC_BTB_WORKPIECE_HEIGHT}) {
        EXPECT_TRUE(Visible(id)) << id;
    }
    for (int id :
         {IDC_BTB_THREAD, IDC_BTB_UNDERSIZE, IDC_BTB_DRILL, IDC_BTB_CHAMFER, IDC_BTB_REAMING_DEPTH,
          IDC_BTB_ROUND_REAMING, IDC_BTB_DRILLING_STEP, IDC_BTB_BACK}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_EQ(Saved().Valid, 1);

    Type(IDC_BTB_DIAMETER, L"10");
    Type(IDC_BTB_DEPTH, L"20");
    Type(IDC_BTB_POINT_ANGLE, L"0");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_POINT_ANGLE), L"118.00");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 23.50");
    EXPECT_EQ(Text(IDC_BTB_POINT_LENGTH), L"  3.00");
    EXPECT_EQ(Reports().size(), 1u);

    // Ticking the rounding shows its step and calculates again.
    CheckDlgButton(dialog_, IDC_BTB_ROUND_DRILLING, BST_CHECKED);
    Press(IDC_BTB_ROUND_DRILLING);
    EXPECT_TRUE(Visible(IDC_BTB_DRILLING_STEP));
    EXPECT_EQ(Text(IDC_BTB_DRILLING_STEP), L"0.50");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 24.00");
    CheckDlgButton(dialog_, IDC_BTB_ROUND_DRILLING, BST_UNCHECKED);
    Press(IDC_BTB_ROUND_DRILLING);
    EXPECT_FALSE(Visible(IDC_BTB_DRILLING_STEP));
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 23.50");

    const std::vector<std::string> lines = NewestReport();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "*Bohrtiefen");
    const std::vector<std::string> expected = {
        "*Bohren",
        std::string(69, '-'),
        ValueLine("*Durchmesser", "10.00"),
        ValueLine("*Tiefe", "20.00"),
        ValueLine("*Spitzenwinkel Bohrer", "118.00"),
        ValueLine("*Sicherheitswert", "0.50"),
        ValueLine("*Durchgangsbohrung", "*Nein"),
        ValueLine("*Bohrtiefe", "23.50"),
        ValueLine("*Anschnitt Bohrer", "3.00"),
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// Reaming: the undersize and pre-drill boxes follow the diameter; "*Custom"
// shows the free values; a chamfer of 0 is refused with the error box.
TEST_F(DrillingDepthsWindow, ReamingChoicesFreeValuesAndTheChamferMessage) {
    ASSERT_TRUE(Open());
    Type(IDC_BTB_SAFETY, L"1");
    Press(IDC_BTB_MODE_REAMING);
    EXPECT_TRUE(Checked(IDC_BTB_MODE_REAMING));
    EXPECT_EQ(Text(IDC_BTB_SAFETY), L"  0.50"); // entering a mode resets it
    for (int id : {IDC_BTB_UNDERSIZE, IDC_BTB_DRILL, IDC_BTB_CHAMFER, IDC_BTB_REAMING_DEPTH,
                   IDC_BTB_ROUND_REAMING}) {
        EXPECT_TRUE(Visible(id)) << id;
    }
    EXPECT_FALSE(Visible(IDC_BTB_POINT_LENGTH));
    // No diameter yet: only "*Custom", with its free field.
    EXPECT_EQ(Items(IDC_BTB_UNDERSIZE), (std::vector<std::wstring>{L"*Custom"}));
    EXPECT_TRUE(Visible(IDC_BTB_UNDERSIZE_FREE));

    Type(IDC_BTB_DIAMETER, L"10");
    EXPECT_FALSE(Visible(IDC_BTB_UNDERSIZE_FREE));
    EXPECT_EQ(Items(IDC_BTB_UNDERSIZE),
              (std::vector<std::wstring>{L"-0.200", L"-0.300", L"*Custom"}));
    EXPECT_EQ(Selection(IDC_BTB_UNDERSIZE), 0);
    EXPECT_EQ(Items(IDC_BTB_DRILL), (std::vector<std::wstring>{L"9.80", L"*Custom"}));
    Select(IDC_BTB_UNDERSIZE, 1);
    EXPECT_EQ(Items(IDC_BTB_DRILL)[0], L"9.70");

    Type(IDC_BTB_DEPTH, L"20");
    Type(IDC_BTB_POINT_ANGLE, L"118");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_BTB_CALCULATE); });
    EXPECT_EQ(box.caption, L"*Fehler");
    EXPECT_EQ(box.text, L"*Fasenh\u00f6he / Anschnitt der Reibahle darf nicht 0 sein.");
    EXPECT_EQ(box.owner, dialog_);
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH), L"");

    // Reaming depth 20 + 1; the 9.70 drill with its point below it.
    Type(IDC_BTB_CHAMFER, L"1");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH), L" 21.00");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 24.41");

    // "*Custom" undersize: the free field with 0, the pre-drill follows it.
    Select(IDC_BTB_UNDERSIZE, 2);
    EXPECT_TRUE(Visible(IDC_BTB_UNDERSIZE_FREE));
    EXPECT_EQ(Text(IDC_BTB_UNDERSIZE_FREE), L"0");
    EXPECT_EQ(Items(IDC_BTB_DRILL)[0], L"10.00");
    Type(IDC_BTB_UNDERSIZE_FREE, L"0,25");
    EXPECT_EQ(Items(IDC_BTB_DRILL)[0], L"9.80");

    // A free pre-drill always counts and selects "*Custom" at the calculation.
    Select(IDC_BTB_DRILL, 1);
    EXPECT_TRUE(Visible(IDC_BTB_DRILL_FREE));
    Select(IDC_BTB_DRILL, 0);
    EXPECT_FALSE(Visible(IDC_BTB_DRILL_FREE));
    Select(IDC_BTB_DRILL, 1);
    Type(IDC_BTB_DRILL_FREE, L"9.5");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Selection(IDC_BTB_DRILL), 1);
    EXPECT_EQ(Text(IDC_BTB_UNDERSIZE_FREE), L" 0.250");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 24.35");
}

// Thread core hole: the sorted thread box, the core hole of M10, the lead-in
// as three pitches, the relabelled fields; a lead-in of 0 is refused.
TEST_F(DrillingDepthsWindow, ThreadCoreHoleWithLeadInInPitches) {
    EnableReports(L"BTB");
    ASSERT_TRUE(Open());
    Press(IDC_BTB_MODE_THREAD);
    EXPECT_TRUE(Visible(IDC_BTB_THREAD));
    EXPECT_TRUE(Visible(IDC_BTB_CORE_HOLE));
    EXPECT_TRUE(Visible(IDC_BTB_LEAD_IN_PITCHES));
    EXPECT_FALSE(Visible(IDC_BTB_DIAMETER));
    EXPECT_FALSE(Visible(IDC_BTB_UNDERSIZE));
    EXPECT_EQ(Text(IDC_BTB_CHAMFER_LABEL), L"*Anschnitt Gewindebohrer:");
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH_LABEL), L"*Gewindetiefe [mm]:");
    const std::vector<std::wstring> threads = Items(IDC_BTB_THREAD);
    ASSERT_EQ(threads.size(), 24u);
    EXPECT_EQ(std::vector<std::wstring>(threads.begin(), threads.begin() + 4),
              (std::vector<std::wstring>{L"M3x0,5 M", L"M3,5x0,6 M", L"M4x0.5 MF", L"M4x0,7 M"}));
    EXPECT_EQ(threads[13], L"M10x1.5 M");
    EXPECT_EQ(threads.back(), L"M20x2.5 M");
    EXPECT_EQ(Selection(IDC_BTB_THREAD), -1);

    Select(IDC_BTB_THREAD, 13);
    EXPECT_EQ(Text(IDC_BTB_CORE_HOLE), L"  8.50");
    EXPECT_EQ(Text(IDC_BTB_CHAMFER), L"0");
    Type(IDC_BTB_DEPTH, L"20");
    Type(IDC_BTB_POINT_ANGLE, L"118");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_BTB_CALCULATE); });
    EXPECT_EQ(box.text, L"*Anschnitt des Gewindebohrers darf nicht 0 sein.");

    Press(IDC_BTB_LEAD_IN_PITCHES);
    Type(IDC_BTB_CHAMFER, L"3");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH), L" 24.50");  // 20 + 3 x 1.5
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L" 27.55"); // + 0.5 + the 8.5 drill's point
    const std::vector<std::string> lines = NewestReport();
    EXPECT_NE(std::find(lines.begin(), lines.end(), ValueLine("*Gewinde", "M10x1.5 M")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ValueLine("*Anschnitt Gewindebohrer", "4.50")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ValueLine("*Gewindetiefe", "24.50")),
              lines.end());
}

// Through hole: the depth field goes and takes the workpiece height; a
// height of 0 is refused; unticking brings the field back with 100.
TEST_F(DrillingDepthsWindow, ThroughHoleTakesTheWorkpieceHeight) {
    ASSERT_TRUE(Open());
    Type(IDC_BTB_DIAMETER, L"10");
    Type(IDC_BTB_DEPTH, L"20");
    CheckDlgButton(dialog_, IDC_BTB_THROUGH_HOLE, BST_CHECKED);
    Press(IDC_BTB_THROUGH_HOLE);
    EXPECT_FALSE(Visible(IDC_BTB_DEPTH));
    EXPECT_EQ(Text(IDC_BTB_DEPTH), L"  0.00");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_BTB_CALCULATE); });
    EXPECT_EQ(box.text, L"*Die Werkst\u00fcckdicke darf nicht 0 sein.");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L"");

    CheckDlgButton(dialog_, IDC_BTB_THROUGH_HOLE, BST_UNCHECKED);
    Press(IDC_BTB_THROUGH_HOLE);
    EXPECT_TRUE(Visible(IDC_BTB_DEPTH));
    EXPECT_EQ(Text(IDC_BTB_WORKPIECE_HEIGHT), L"100.00");
    CheckDlgButton(dialog_, IDC_BTB_THROUGH_HOLE, BST_CHECKED);
    Press(IDC_BTB_THROUGH_HOLE);
    Type(IDC_BTB_POINT_ANGLE, L"118");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L"103.50");
}

// Opened by the dowel-pin window with its 5 mm pin: reaming only, the
// diameter read-only also against the edit menu, no depth field, and
// "*Zurück" takes the drilling and reaming depths back without the approach.
TEST_F(DrillingDepthsWindow, LockedByTheDowelPinWindowAndBack) {
    state_->RequestingWindowCode = kWindowStft;
    state_->HandoverFlag = 1;
    state_->Handover3 = HandoverBits(5.0f);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Checked(IDC_BTB_MODE_REAMING));
    EXPECT_EQ(Text(IDC_BTB_DIAMETER), L" 5.0000");
    EXPECT_TRUE(ReadOnly(IDC_BTB_DIAMETER));
    EXPECT_EQ(Text(IDC_BTB_POINT_ANGLE), L"118.00");
    for (int id : {IDC_BTB_DEPTH, IDC_BTB_MODE_DRILLING, IDC_BTB_MODE_THREAD}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_TRUE(Visible(IDC_BTB_BACK));
    EXPECT_EQ(Items(IDC_BTB_UNDERSIZE),
              (std::vector<std::wstring>{L"-0.100", L"-0.200", L"*Custom"}));
    EXPECT_EQ(Items(IDC_BTB_DRILL)[0], L"4.90");

    // The mode stays when a mode button is pressed by other means.
    Press(IDC_BTB_MODE_THREAD);
    EXPECT_TRUE(Checked(IDC_BTB_MODE_REAMING));
    EXPECT_FALSE(Visible(IDC_BTB_THREAD));

    CopyTextToClipboard(dialog_, u"8");
    UseFieldMenu(IDC_BTB_DIAMETER, 3); // "*Einfügen"
    UseFieldMenu(IDC_BTB_DIAMETER, 4); // "*Feld löschen"
    // Ctrl+V
    SendDlgItemMessageW(dialog_, IDC_BTB_DIAMETER, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(IDC_BTB_DIAMETER), L" 5.0000");
    EXPECT_EQ(Items(IDC_BTB_DRILL)[0], L"4.90");

    Type(IDC_BTB_CHAMFER, L"1");
    Type(IDC_BTB_APPROACH, L"2");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH), L"  3.00");  // 0 + 1, + la
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L"  4.97"); // 1 + 0.5 + 1.47, + la
    // Without a usable depth the sketch shows the bore below the pin: a
    // shallow hole of the chamfer's depth in the top of the workpiece.
    const RECT box = SketchBox();
    const LONG side = box.right - box.left;
    const std::vector<COLORREF> c = PrintedPixels({{box.left + side / 2, box.top + side * 7 / 100},
                                                   {box.left + side / 8, box.top + side / 10}});
    EXPECT_EQ(c[0], RGB(255, 255, 255));
    EXPECT_NE(c[1], RGB(255, 255, 255));

    Press(IDC_BTB_BACK);
    ASSERT_EQ(MainMessageNumbers(), (std::vector<UINT>{UM_OPEN_STFT}));
    const WindowSwitchRequest& r = MainMessages()[0].request;
    EXPECT_EQ(r.SenderCode, static_cast<uint32_t>(kWindowBtb));
    EXPECT_EQ(r.HandoverFlag, 1);
    EXPECT_NEAR(HandoverFloat(r.HandoverValues[0]), 2.97211f, 1e-4f);
    EXPECT_FLOAT_EQ(HandoverFloat(r.HandoverValues[1]), 1.0f);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(Saved().Mode, 2);
    EXPECT_FLOAT_EQ(Saved().Chamfer, 1.0f);
}

// Opened from another window's menu: no "*Zurück". With hand-over values
// from a window that takes none back, "*Zurück" returns without them.
TEST_F(DrillingDepthsWindow, BackServesTheCallerWithoutDepths) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Visible(IDC_BTB_BACK));
    DestroyWindow(dialog_);

    state_->RequestingWindowCode = kWindowSdr;
    state_->HandoverFlag = 1;
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Visible(IDC_BTB_BACK));
    EXPECT_TRUE(Checked(IDC_BTB_MODE_DRILLING));
    EXPECT_FALSE(ReadOnly(IDC_BTB_DIAMETER));
    Press(IDC_BTB_BACK);
    ASSERT_EQ(MainMessageNumbers(), (std::vector<UINT>{UM_OPEN_SDR}));
    EXPECT_EQ(MainMessages()[0].request.HandoverFlag, 0);
}

// The saved part brings back mode, boxes, choices and fields; a calculated
// window calculates again when it opens.
TEST_F(DrillingDepthsWindow, SavedInputsComeBack) {
    EnableReports(L"BTB");
    ASSERT_TRUE(Open());
    Press(IDC_BTB_MODE_REAMING);
    Type(IDC_BTB_DIAMETER, L"10");
    Select(IDC_BTB_UNDERSIZE, 1);
    Type(IDC_BTB_DEPTH, L"20");
    Type(IDC_BTB_CHAMFER, L"1");
    Type(IDC_BTB_POINT_ANGLE, L"118");
    CheckDlgButton(dialog_, IDC_BTB_ROUND_REAMING, BST_CHECKED);
    Press(IDC_BTB_ROUND_REAMING);
    Press(IDC_BTB_CALCULATE);
    const std::wstring drilled = Text(IDC_BTB_DRILLING_DEPTH);
    Press(IDC_BTB_EXIT);
    EXPECT_TRUE(MainGot(UM_EXIT_REQUEST));
    EXPECT_EQ(Saved().Mode, 2);
    EXPECT_EQ(Saved().UndersizePosition, 1);
    EXPECT_EQ(Saved().Calculated, 1);
    DestroyWindow(dialog_);

    ASSERT_TRUE(Open());
    EXPECT_TRUE(Checked(IDC_BTB_MODE_REAMING));
    EXPECT_TRUE(Checked(IDC_BTB_ROUND_REAMING));
    EXPECT_TRUE(Visible(IDC_BTB_REAMING_STEP));
    EXPECT_EQ(Text(IDC_BTB_REAMING_STEP), L"  0.50");
    EXPECT_EQ(Text(IDC_BTB_DIAMETER), L" 10.00");
    EXPECT_EQ(Selection(IDC_BTB_UNDERSIZE), 1);
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH), L" 21.00");
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), drilled);
    EXPECT_EQ(Reports().size(), 1u); // the press, not the opening
}

// The section: the hole is cut out of the hatched workpiece.
TEST_F(DrillingDepthsWindow, SketchShowsTheHoleInTheWorkpiece) {
    ASSERT_TRUE(Open());
    Type(IDC_BTB_DIAMETER, L"10");
    Type(IDC_BTB_DEPTH, L"20");
    Type(IDC_BTB_POINT_ANGLE, L"118");
    Press(IDC_BTB_CALCULATE);
    const RECT box = SketchBox();
    const LONG side = box.right - box.left;
    // The workpiece is as wide as it is deep (1.25 x (20 + 3)), the hole
    // 10 mm wide in its middle.
    const POINT hole = {box.left + side / 2, box.top + side / 4};
    const POINT steel = {box.left + side / 10 + 2, box.top + side / 4};
    const std::vector<COLORREF> c = PrintedPixels({hole, steel});
    EXPECT_EQ(c[0], RGB(255, 255, 255));
    EXPECT_NE(c[1], RGB(255, 255, 255));
}

// With the library: its title and labels with units, the thread mode's
// labels; after the Options dialog the window opens anew from the saved part.
TEST_F(DrillingDepthsWindow, LibraryTextsAndTheOptionsDialog) {
    LoadEnglish();
    ASSERT_TRUE(Open());
    wchar_t title[128] = {};
    GetWindowTextW(dialog_, title, 128);
    EXPECT_EQ(std::wstring(title), L"Drilling, reaming and tapping depths");
    EXPECT_EQ(Text(IDC_BTB_DIAMETER_LABEL), L"Diameter mm");
    EXPECT_EQ(Text(IDC_BTB_CALCULATE), L"Calculate");
    Press(IDC_BTB_MODE_THREAD);
    EXPECT_EQ(Text(IDC_BTB_CHAMFER_LABEL), L"Tap lead-in");
    EXPECT_EQ(Text(IDC_BTB_REAMING_DEPTH_LABEL), L"Tapping depth mm");
    Select(IDC_BTB_THREAD, 0);
    Type(IDC_BTB_DEPTH, L"8");

    // "*Optionen" saves the inputs before the dialog; the main window then
    // sends the options-changed message.
    Choose(IDM_BTB_OPTIONS);
    EXPECT_TRUE(MainGot(UM_SHOW_OPTIONS));
    options_->OpenReportsAutomatically = 1;
    SendMessageW(dialog_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_TRUE(Checked(IDC_BTB_MODE_THREAD));
    EXPECT_EQ(Selection(IDC_BTB_THREAD), 0);
    EXPECT_EQ(Text(IDC_BTB_DEPTH), L"  8.00");
    EXPECT_TRUE(Checked(IDC_BTB_AUTO_OPEN));
    EXPECT_EQ(Text(IDC_BTB_CHAMFER_LABEL), L"Tap lead-in");

    // With the library the box has the library's texts and no owner.
    Type(IDC_BTB_CHAMFER, L"0");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_BTB_CALCULATE); });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"The lead-in of the tap must not be 0.");
    EXPECT_EQ(box.owner, nullptr);
}

} // namespace
} // namespace lvt
