// The cut-to-length window in this process, from the program's own dialog
// template, beside a stand-in main window: the layout, texts, tool tips and
// sketch of each mode, the coordinates as the fields show them, the messages,
// the report, the saved inputs and the re-initialisation after the Options
// dialog.
#include <windows.h>

#include <commctrl.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/cut_to_length_window.h"
#include "resources/gal_ids.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr UINT kOptionsChanged = 4914;
constexpr uint32_t kToolTipSlotOfTool = 9;

class CutToLengthWindow : public WindowFixture {
  protected:
    HWND Open() { return OpenDialog(IDD_GAL, CutToLengthDialogProc); }
    GalSavedInputs& Saved() { return windowData_->GalInputs; }

    void SelectMode(int index) { Select(IDC_GAL_MODE, index); }
    std::vector<std::wstring> ComboTexts() const { return Items(IDC_GAL_MODE); }

    // Height of the results group in dialog units.
    int ResultsGroupHeight() const {
        RECT r;
        GetWindowRect(GetDlgItem(dialog_, IDC_GAL_GROUP_RESULTS), &r);
        RECT unit = {0, 0, 4, 8};
        MapDialogRect(dialog_, &unit);
        return ((r.bottom - r.top) * 8 + unit.bottom / 2) / unit.bottom;
    }

    // The tool tip of the tool field as it shows now (made after the first
    // paint, so the messages are let through first).
    std::wstring ToolTipOfTool() {
        MSG msg;
        const DWORD end = GetTickCount() + 2000;
        while (!state_->ToolTipWindows[ToolTipIndex(kWindowGal, kToolTipSlotOfTool)] &&
               GetTickCount() < end) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
            Sleep(10);
        }
        HWND tip = reinterpret_cast<HWND>(static_cast<uintptr_t>(
            state_->ToolTipWindows[ToolTipIndex(kWindowGal, kToolTipSlotOfTool)]));
        wchar_t text[512] = {};
        TTTOOLINFOW info = {};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = dialog_;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, IDC_GAL_TOOL));
        info.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        return text;
    }
};

// Mode 1 (parting off on the lathe), origin left, raw face: only what the
// lathe needs, the tool width, the small results group and sketch 912.
TEST_F(CutToLengthWindow, FirstOpeningShowsTheLatheLayoutAndMarksTheSavedPartValid) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(ComboTexts(), (std::vector<std::wstring>{
                                L"*Abstechen auf der Drehmaschine",
                                L"*Abl\u00e4ngen auf der Fr\u00e4smaschine Startpunkt links",
                                L"*Abl\u00e4ngen auf der Fr\u00e4smaschine Startpunkt rechts"}));
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_GAL_MODE, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Checked(IDC_GAL_ORIGIN_LEFT));
    EXPECT_TRUE(Checked(IDC_GAL_FACE_RAW));
    for (int id :
         {IDC_GAL_FACE_RAW, IDC_GAL_FACE_USABLE, IDC_GAL_STOCK, IDC_GAL_STOCK_LABEL,
          IDC_GAL_ALLOWANCE, IDC_GAL_ALLOWANCE_LABEL, IDC_GAL_INFEED, IDC_GAL_INFEED_LABEL}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_TRUE(Visible(IDC_GAL_TARGET));
    EXPECT_EQ(Text(IDC_GAL_TOOL_LABEL), L"*Werkzeugbreite");
    EXPECT_EQ(ResultsGroupHeight(), 65);
    EXPECT_NE(state_->PictureStream, 0u); // the sketch was found and read
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().Mode, 1);
    EXPECT_EQ(Saved().Origin, 1);
    EXPECT_EQ(Saved().Face, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
}

// The coordinate table as the result fields show it.
TEST_F(CutToLengthWindow, CutCoordinateFollowsModeOriginAndFace) {
    EnableReports(L"GAL");
    ASSERT_TRUE(Open());
    Type(IDC_GAL_START, L"0");
    Type(IDC_GAL_TOOL, L"3");
    Type(IDC_GAL_TARGET, L"50");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"-53.000");
    const uint64_t latheLeft = state_->PictureStream;
    Press(IDC_GAL_ORIGIN_RIGHT);
    EXPECT_TRUE(Checked(IDC_GAL_ORIGIN_RIGHT));
    EXPECT_FALSE(Checked(IDC_GAL_ORIGIN_LEFT));
    EXPECT_NE(state_->PictureStream, latheLeft); // the other sketch
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"53.000");

    // Milling from the left: the milling controls, the cutter diameter and
    // the large results group.
    Press(IDC_GAL_ORIGIN_LEFT);
    SelectMode(1);
    for (int id : {IDC_GAL_FACE_RAW, IDC_GAL_FACE_USABLE, IDC_GAL_STOCK, IDC_GAL_ALLOWANCE,
                   IDC_GAL_INFEED, IDC_GAL_INFEED_LABEL}) {
        EXPECT_TRUE(Visible(id)) << id;
    }
    EXPECT_EQ(Text(IDC_GAL_TOOL_LABEL), L"*Werkzeugdurchmesser");
    EXPECT_EQ(ResultsGroupHeight(), 100);
    Type(IDC_GAL_START, L"10");
    Type(IDC_GAL_TOOL, L"10");
    Type(IDC_GAL_TARGET, L"40");
    Type(IDC_GAL_STOCK, L"60");
    Type(IDC_GAL_ALLOWANCE, L"0,5");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"60.000");
    EXPECT_EQ(Text(IDC_GAL_INFEED), L"20.000");
    Press(IDC_GAL_FACE_USABLE);
    Choose(IDM_EDIT_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"55.000");

    // From the right with a negative start point.
    SelectMode(2);
    Press(IDC_GAL_FACE_RAW);
    Type(IDC_GAL_START, L"-100");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"-150.000");
    Press(IDC_GAL_EXIT);
    EXPECT_EQ(Saved().Mode, 3);
    EXPECT_EQ(Saved().Face, 1);
    EXPECT_FLOAT_EQ(Saved().StartMm, -100);
    EXPECT_FLOAT_EQ(Saved().AllowanceMm, 0.5f);
}

// Milling with a finishing allowance: the report gives the roughing and the
// finishing coordinate, then the infeed; it ends with the dash line.
TEST_F(CutToLengthWindow, ReportOfAMillingCut) {
    EnableReports(L"GAL");
    ASSERT_TRUE(Open());
    SelectMode(1);
    Type(IDC_GAL_START, L"10");
    Type(IDC_GAL_TOOL, L"10");
    Type(IDC_GAL_TARGET, L"40");
    Type(IDC_GAL_STOCK, L"60");
    Type(IDC_GAL_ALLOWANCE, L"0.5");
    Press(IDC_GAL_CALCULATE);
    const std::vector<std::wstring> names = Reports();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(L"GAL Report_", 0), 0u);
    const std::vector<std::string> lines = NewestReport();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "*Material abl\xE4ngen / abstechen");
    EXPECT_EQ(lines.back(), std::string(69, '-')); // no line break after it
    const std::vector<std::string> expected = {
        "*Abl\xE4ngen auf der Fr\xE4smaschine Startpunkt links",
        "*Seite B: Rohfl\xE4"
        "che, mu\xDF noch gefr\xE4st werden",
        ValueLine("*Soll-L\xE4nge A", "40.000"),
        ValueLine("*Rohteil-L\xE4nge C", "60.000"),
        ValueLine("*Achs-Koordinate von Startpunkt B", "10.000"),
        ValueLine("*Schlicht-Unterma\xDF", " 0.500"),
        ValueLine("*Werkzeugdurchmesser", "10.000"),
        ValueLine("*Schrupp-Koordinate", "60.500"),
        ValueLine("*Abl\xE4ng-Koordinate Schlichten", "60.000"),
        ValueLine("*Zustellung", "20.000"),
        "*Koordinaten vor dem Bearbeiten pr\xFC"
        "fen!",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// Without A or T nothing is calculated: a stop box owned by the window, no
// report. A stock not longer than the target is only pointed out.
TEST_F(CutToLengthWindow, MessagesStopOrOnlyWarn) {
    EnableReports(L"GAL");
    ASSERT_TRUE(Open());
    Type(IDC_GAL_TOOL, L"3");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_GAL_CALCULATE); });
    EXPECT_EQ(box.caption, L"*Fehler");
    EXPECT_EQ(box.text, L"*Soll-Laenge darf nicht 0 sein.");
    EXPECT_EQ(box.owner, dialog_);
    EXPECT_EQ(state_->MessageBoxPending, 1);
    Type(IDC_GAL_TARGET, L"50");
    Type(IDC_GAL_TOOL, L" ");
    box = WithBoxAnswer(IDOK, [&] { Press(IDC_GAL_CALCULATE); });
    EXPECT_EQ(box.text, L"*Die Werkzeugbreite oder der Werkzeugdurchmesser darf nicht 0 sein.");
    EXPECT_EQ(Text(IDC_GAL_CUT), L"");
    EXPECT_TRUE(Reports().empty());

    // Milling without a stock length: both stock messages, then the results.
    SelectMode(1);
    Type(IDC_GAL_TARGET, L"40");
    Type(IDC_GAL_TOOL, L"10");
    const std::vector<SeenBox> boxes = WithBoxAnswers(IDOK, [&] { Press(IDC_GAL_CALCULATE); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"*Die Rohteil-Laenge mu\u00df gr\u00f6\u00dfer als die Soll - "
                             L"Laenge sein.");
    EXPECT_EQ(boxes[1].text, L"*Die Rohteil-Laenge darf nicht 0 sein.");
    EXPECT_EQ(Text(IDC_GAL_CUT), L"50.000");
    EXPECT_EQ(Text(IDC_GAL_INFEED), L"-40.000");
    EXPECT_EQ(Reports().size(), 1u);
}

// The results may be copied, not pasted into or cleared.
TEST_F(CutToLengthWindow, ResultFieldsKeepTheirTextsAgainstTheEditMenu) {
    ASSERT_TRUE(Open());
    Type(IDC_GAL_TOOL, L"3");
    Type(IDC_GAL_TARGET, L"50");
    Press(IDC_GAL_CALCULATE);
    const SeenMenu menu = UseFieldMenu(IDC_GAL_CUT, 4); // "*Feld löschen"
    ASSERT_EQ(menu.items.size(), 5u);
    EXPECT_EQ(menu.ids[4], static_cast<UINT>(IDM_EDIT_GAL_CLEAR));
    EXPECT_EQ(Text(IDC_GAL_CUT), L"-53.000");
    UseFieldMenu(IDC_GAL_TARGET, 4);
    EXPECT_EQ(Text(IDC_GAL_TARGET), L" ");
}

// Inch mode: fractions and four decimals in the results; the restored
// inputs have three.
TEST_F(CutToLengthWindow, InchModeTakesFractionsAndRestoresWithThreeDecimals) {
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    Type(IDC_GAL_START, L"-1/2");
    Type(IDC_GAL_TOOL, L"1/8");
    Type(IDC_GAL_TARGET, L"1 1/2");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"-2.1250");
    Press(IDC_GAL_EXIT);
    EXPECT_NEAR(Saved().TargetLengthMm, 38.10008f, 1e-4f);
    EXPECT_NEAR(Saved().StartMm, -12.70003f, 1e-4f);

    DestroyWindow(dialog_);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_GAL_TARGET), L" 1.500");
    EXPECT_EQ(Text(IDC_GAL_START), L"-0.500");
    EXPECT_EQ(Text(IDC_GAL_TOOL), L" 0.125");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"-2.1250");
}

// The saved part comes back with its mode, origin and face; after the
// Options dialog the texts are those of the library and the tool tip of the
// tool field follows the mode.
TEST_F(CutToLengthWindow, RestoredSelectorsAndTheLibraryAfterTheOptionsDialog) {
    Saved() = GalSavedInputs{};
    Saved().TargetLengthMm = 40;
    Saved().StockLengthMm = 60;
    Saved().StartMm = 100;
    Saved().ToolMm = 10;
    Saved().Mode = 3;
    Saved().Origin = 2;
    Saved().Face = 2;
    Saved().Valid = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_GAL_MODE, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Checked(IDC_GAL_ORIGIN_RIGHT));
    EXPECT_TRUE(Checked(IDC_GAL_FACE_USABLE));
    EXPECT_TRUE(Visible(IDC_GAL_STOCK));
    EXPECT_EQ(Text(IDC_GAL_TARGET), L"40.000");
    EXPECT_EQ(Text(IDC_GAL_START), L"100.000");
    Press(IDC_GAL_CALCULATE);
    EXPECT_EQ(Text(IDC_GAL_CUT), L"145.000");
    EXPECT_EQ(ToolTipOfTool(), L"*Durchmesser des Fr\u00e4sers");

    LoadEnglish();
    options_->OpenReportsAutomatically = 1;
    SendMessageW(dialog_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    wchar_t title[128] = {};
    GetWindowTextW(dialog_, title, 128);
    EXPECT_EQ(std::wstring(title), L"Cut to length / part off");
    EXPECT_EQ(ComboTexts()[0], L"Parting off on the lathe");
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_GAL_MODE, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(IDC_GAL_TOOL_LABEL), L"Tool diameter T mm");
    EXPECT_EQ(Text(IDC_GAL_CALCULATE), L"Calculate");
    EXPECT_TRUE(Checked(IDC_GAL_AUTO_OPEN));
    EXPECT_EQ(ToolTipOfTool(), L"Diameter of the milling cutter");
    SelectMode(0);
    EXPECT_EQ(Text(IDC_GAL_TOOL_LABEL), L"Tool width T mm");
    EXPECT_EQ(ToolTipOfTool(), L"Width of the cutting edge of the parting tool");
}

} // namespace
} // namespace lvt
