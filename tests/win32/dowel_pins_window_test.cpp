// The dowel-pin window in this process, from the program's own dialog
// template, beside a stand-in main window and the dowel-pin block as the
// start-up fills it: the diameter and length boxes, the pin depths, the
// standard length for the factor with its marks, the messages, the depths
// handed back by the drilling-depth window (also the whole way there and back
// through both windows), the report, the sketch, inch mode and the library.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "app/window_protocol.h"
#include "design/dowel_pin_data.h"
#include "design/dowel_pins_window.h"
#include "design/drilling_depths_window.h"
#include "resources/btb_ids.h"
#include "resources/menu_ids.h"
#include "resources/stft_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/test_support.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr UINT kOptionsChanged = 2392;

class DowelPinsWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        pins_ = static_cast<PinLengthTable*>(AllocateTestBlock(sizeof(PinLengthTable)));
        ASSERT_TRUE(pins_);
        FillPinLengthTable(*pins_);
        state_->DowelPinData = pins_;
        options_->SafetyValue = 0.5f;
    }
    void TearDown() override {
        WindowFixture::TearDown();
        FreeTestBlock(pins_);
    }

    HWND Open() { return OpenDialog(IDD_STFT, DowelPinsDialogProc); }
    StftSavedInputs& Saved() { return windowData_->StftInputs; }

    // A 5 mm pin of 14 mm, factor 1.5, allowances 0.5, calculated before.
    void SaveFiveByFourteen() {
        Saved() = StftSavedInputs{};
        Saved().Diameter = 5;
        Saved().Length = 14;
        Saved().DiameterPosition = 4;
        Saved().LengthPosition = 5;
        Saved().Factor = 1.5f;
        Saved().Allowance1 = 0.5f;
        Saved().Allowance2 = 0.5f;
        Saved().Thickness1 = 15;
        Saved().Thickness2 = 20;
        Saved().Calculated = 1;
        Saved().Valid = 1;
    }

    int Selection(int combo) const {
        return static_cast<int>(SendDlgItemMessageW(dialog_, combo, CB_GETCURSEL, 0, 0));
    }

    std::vector<std::wstring> BoreTexts() const {
        return {Text(IDC_STFT_DRILLING_DEPTH1), Text(IDC_STFT_DRILLING_DEPTH2),
                Text(IDC_STFT_REAMING_DEPTH1), Text(IDC_STFT_REAMING_DEPTH2)};
    }

    PinLengthTable* pins_ = nullptr;
};

// The 5 mm pin with its shortest length and f = 1.5: t2 is negative; the
// bore depths wait for the drilling-depth window.
TEST_F(DowelPinsWindow, FirstOpeningTakesTheFiveMillimetrePin) {
    ASSERT_TRUE(Open());
    const std::vector<std::wstring> diameters = Items(IDC_STFT_DIAMETER);
    ASSERT_EQ(diameters.size(), 12u);
    EXPECT_EQ(diameters.front(), L" 1.500");
    EXPECT_EQ(diameters.back(), L"25.000");
    EXPECT_EQ(Selection(IDC_STFT_DIAMETER), 4);
    const std::vector<std::wstring> lengths = Items(IDC_STFT_LENGTH);
    ASSERT_EQ(lengths.size(), 20u);
    EXPECT_EQ(lengths.front(), L" 5.000");
    EXPECT_EQ(lengths.back(), L"60.000");
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 0);
    EXPECT_EQ(Text(IDC_STFT_FACTOR), L"  1.50");
    EXPECT_EQ(Text(IDC_STFT_ALLOWANCE1), L"  0.50");
    EXPECT_EQ(Text(IDC_STFT_THICKNESS2), L" 20.00");
    EXPECT_EQ(Text(IDC_STFT_EXTRA_DEPTH), L" 0.000");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH1), L" 7.500");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L"-2.500");
    EXPECT_EQ(BoreTexts(), (std::vector<std::wstring>(4, L"")));
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().DiameterPosition, 4);
    EXPECT_TRUE(MainMessageNumbers().empty());

    // A length chosen by hand calculates at once.
    Select(IDC_STFT_LENGTH, 5);
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L" 6.500");
}

// "*D/L Stiftlänge": the longest length not above 2 f d, marked with the
// next one; pressed again nothing is marked twice; after f changed only the
// new pair carries the mark.
TEST_F(DowelPinsWindow, PinLengthForTheFactorIsChosenAndMarked) {
    ASSERT_TRUE(Open());
    Press(IDC_STFT_PIN_LENGTH);
    std::vector<std::wstring> lengths = Items(IDC_STFT_LENGTH);
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 5);
    EXPECT_EQ(lengths[5], L"14.000 D/L Opt.");
    EXPECT_EQ(lengths[6], L"16.000 D/L Opt.");
    EXPECT_EQ(lengths[4], L"12.000");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH1), L" 7.500");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L" 6.500");
    Press(IDC_STFT_PIN_LENGTH);
    EXPECT_EQ(Items(IDC_STFT_LENGTH), lengths);

    Type(IDC_STFT_FACTOR, L"1,2");
    Press(IDC_STFT_PIN_LENGTH); // T = 12
    lengths = Items(IDC_STFT_LENGTH);
    EXPECT_EQ(lengths[4], L"12.000 D/L Opt.");
    EXPECT_EQ(lengths[5], L"14.000 D/L Opt.");
    EXPECT_EQ(lengths[6], L"16.000");
    EXPECT_EQ(Saved().Marked, 0); // saved when the window closes

    // The 6 mm pin with f = 2: T = 24, the 22 mm pin.
    Select(IDC_STFT_DIAMETER, 5);
    Type(IDC_STFT_FACTOR, L"2");
    Press(IDC_STFT_PIN_LENGTH);
    EXPECT_EQ(Items(IDC_STFT_LENGTH)[Selection(IDC_STFT_LENGTH)], L"22.000 D/L Opt.");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH1), L"12.000");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L"10.000");
    Press(IDC_STFT_EXIT);
    EXPECT_EQ(Saved().Marked, 1);
    EXPECT_FLOAT_EQ(Saved().Length, 22.0f);
}

// f = 0 and a factor no standard length fits: a box each, nothing changes
// and no report is written.
TEST_F(DowelPinsWindow, MessagesLeaveTheResults) {
    EnableReports(L"STFT");
    ASSERT_TRUE(Open());
    Type(IDC_STFT_FACTOR, L"0");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_STFT_CALCULATE); });
    EXPECT_EQ(box.caption, L"*ERROR");
    EXPECT_EQ(box.text, L"*D / L Faktor darf nicht 0 sein");
    EXPECT_EQ(box.owner, dialog_);
    box = WithBoxAnswer(IDOK, [&] { Press(IDC_STFT_PIN_LENGTH); });
    EXPECT_EQ(box.text, L"*D / L Faktor darf nicht 0 sein");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L"-2.500");
    EXPECT_TRUE(Reports().empty());

    // The 1.5 mm pin with f = 0.5: 2 f d = 1.5 mm, shorter than any pin.
    Select(IDC_STFT_DIAMETER, 0);
    Type(IDC_STFT_FACTOR, L"0.5");
    box = WithBoxAnswer(IDOK, [&] { Press(IDC_STFT_PIN_LENGTH); });
    EXPECT_EQ(box.caption, L"*Verstiftungen");
    EXPECT_EQ(box.text, L"*Keine Norml\u00e4nge passt zu diesem D/L Faktor.");
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 0);
    EXPECT_EQ(Items(IDC_STFT_LENGTH)[0], L" 4.000");
}

// The depths the drilling-depth window handed back enter the bore depths
// (the safety value on workpiece 1 only); the report lists inputs and
// results; another diameter drops them again.
TEST_F(DowelPinsWindow, HandedBackDepthsReportAndAnotherDiameter) {
    EnableReports(L"STFT");
    SaveFiveByFourteen();
    state_->Handover0 = HandoverBits(2.0f);
    state_->Handover1 = HandoverBits(1.5f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 5);
    EXPECT_EQ(Text(IDC_STFT_EXTRA_DEPTH), L" 2.000");
    EXPECT_EQ(BoreTexts(), (std::vector<std::wstring>{L"10.500", L" 9.000", L"10.000", L" 8.500"}));
    EXPECT_TRUE(Reports().empty());

    Choose(IDM_EDIT_STANDARD_CALCULATE); // "*Berechnen" of the edit-field menu
    std::vector<std::wstring> names = Reports();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(L"STFT Report_", 0), 0u);
    const std::vector<std::string> lines = LinesOf(ReportBytes(names[0]));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "*Verstiftungen");
    const std::vector<std::string> expected = {
        "*Verbindung zweier Werkst\xFC"
        "cke mit Zylinderstift",
        ValueLine("*Durchmesser Zylinderstift", "5.00"),
        ValueLine("*L\xE4nge Zylinderstift", "14.00"),
        ValueLine("*D/L Faktor der 1. Bohrung", "1.50"),
        ValueLine("*Zus\xE4tzliche Bohrtiefe", "2.00"),
        ValueLine("*Tiefenzugabe WS1", "0.50"),
        ValueLine("*Dicke Werkst\xFC"
                  "ck 2",
                  "20.00"),
        ValueLine("*Stift-Tiefe Werkst\xFC"
                  "ck 1",
                  "7.50"),
        ValueLine("*Bohrtiefe WS 1", "10.50"),
        ValueLine("*Bohrtiefe WS 2", "9.00"),
        ValueLine("*Reibtiefe WS 1", "10.00"),
        ValueLine("*Reibtiefe WS 2", "8.50"),
        "*Alle Angaben ohne Gew\xE4hr",
        std::string(69, '-'),
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }

    Select(IDC_STFT_DIAMETER, 5);
    EXPECT_EQ(Text(IDC_STFT_EXTRA_DEPTH), L"0");
    EXPECT_EQ(BoreTexts(), (std::vector<std::wstring>(4, L"0")));
    EXPECT_EQ(Items(IDC_STFT_LENGTH)[0], L" 6.000");
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 0);
    Press(IDC_STFT_CALCULATE); // B = 0: the bore fields keep their texts
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH2), L"-3.000");
    EXPECT_EQ(BoreTexts(), (std::vector<std::wstring>(4, L"0")));
}

// "*Erm." saves the inputs and asks for the drilling-depth window with the
// pin diameter; that window opens locked, and its "*Zurück" brings the
// depths back into the four bore fields.
TEST_F(DowelPinsWindow, DepthWindowThereAndBack) {
    ASSERT_TRUE(Open());
    Select(IDC_STFT_LENGTH, 5);
    Press(IDC_STFT_DETERMINE);
    ASSERT_EQ(MainMessageNumbers(), (std::vector<UINT>{UM_OPEN_BTB}));
    WindowSwitchRequest there = MainMessages()[0].request;
    EXPECT_EQ(there.SenderCode, static_cast<uint32_t>(kWindowStft));
    EXPECT_EQ(there.HandoverFlag, 1);
    EXPECT_FLOAT_EQ(HandoverFloat(there.HandoverValues[3]), 5.0f);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(Saved().LengthPosition, 5);

    ApplyHandover(*state_, there, kWindowBtb);
    ASSERT_TRUE(OpenDialog(IDD_BTB, DrillingDepthsDialogProc));
    EXPECT_TRUE(Checked(IDC_BTB_MODE_REAMING));
    Type(IDC_BTB_CHAMFER, L"1");
    Press(IDC_BTB_CALCULATE);
    EXPECT_EQ(Text(IDC_BTB_DRILLING_DEPTH), L"  2.97");
    Press(IDC_BTB_BACK);
    ASSERT_EQ(MainMessageNumbers().size(), 2u);
    WindowSwitchRequest back = MainMessages()[1].request;
    EXPECT_EQ(MainMessages()[1].message, static_cast<UINT>(UM_OPEN_STFT));

    ApplyHandover(*state_, back, kWindowStft);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 5);
    EXPECT_EQ(Text(IDC_STFT_EXTRA_DEPTH), L" 2.972");
    EXPECT_EQ(BoreTexts(), (std::vector<std::wstring>{L"11.472", L" 9.972", L" 9.500", L" 8.000"}));
}

// The plates, the pin across the joint, the allowance and the extra depth
// above it, at 4 pixels per mm from (377, 0).
TEST_F(DowelPinsWindow, SketchOfThePlatesAndThePin) {
    SaveFiveByFourteen();
    state_->Handover0 = HandoverBits(2.0f);
    state_->Handover1 = HandoverBits(1.5f);
    ASSERT_TRUE(Open());
    // Joint at 280; pin 20 px wide about x 577 from 250 to 306; allowance
    // 248..250, extra depth 240..248.
    const std::vector<COLORREF> c = PrintedPixels(
        {{577, 270}, {577, 300}, {400, 270}, {400, 300}, {577, 249}, {577, 244}, {577, 236}});
    EXPECT_EQ(c[0], RGB(60, 80, 130));
    EXPECT_EQ(c[1], RGB(60, 80, 130));
    EXPECT_EQ(c[2], RGB(200, 212, 224));
    EXPECT_EQ(c[3], RGB(176, 190, 204));
    EXPECT_EQ(c[4], RGB(250, 196, 110));
    EXPECT_EQ(c[5], RGB(222, 100, 80));
    EXPECT_EQ(c[6], RGB(200, 212, 224));
}

// Inch mode: the pins by their fractions, the lengths as fractions with
// their decimals, results with four decimals.
TEST_F(DowelPinsWindow, InchModeNamesPinsAndLengthsByFractions) {
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    const std::vector<std::wstring> diameters = Items(IDC_STFT_DIAMETER);
    ASSERT_EQ(diameters.size(), 17u);
    EXPECT_EQ(diameters[0], L"1/16");
    EXPECT_EQ(diameters[4], L"5/32");
    EXPECT_EQ(diameters[16], L"1");
    EXPECT_EQ(Selection(IDC_STFT_DIAMETER), 4);
    const std::vector<std::wstring> lengths = Items(IDC_STFT_LENGTH);
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(lengths[0], L"      5/32 0.156");
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), L"     1 1/4 1.250"), lengths.end());
    EXPECT_EQ(Text(IDC_STFT_ALLOWANCE1), L"0.0200");
    EXPECT_EQ(Text(IDC_STFT_EXTRA_DEPTH), L"0.0000");
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH1), L"0.2343");
}

// With the library: title, labels with units, buttons and the message in
// its language; after the Options dialog the window keeps its pin and takes
// the settings' auto-open.
TEST_F(DowelPinsWindow, LibraryTextsAndTheOptionsDialog) {
    LoadEnglish();
    ASSERT_TRUE(Open());
    wchar_t title[128] = {};
    GetWindowTextW(dialog_, title, 128);
    EXPECT_EQ(std::wstring(title), L"Dowel pins");
    EXPECT_EQ(Text(IDC_STFT_DIAMETER_LABEL), L"Dowel pin diameter mm");
    EXPECT_EQ(Text(IDC_STFT_FACTOR_LABEL), L"Depth factor, 1st bore (depth / d)");
    EXPECT_EQ(Text(IDC_STFT_DETERMINE), L"Find");
    EXPECT_EQ(Text(IDC_STFT_CALCULATE), L"Calculate");
    Type(IDC_STFT_FACTOR, L"0");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_STFT_CALCULATE); });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"The depth factor of the 1st bore must not be 0.");

    Type(IDC_STFT_FACTOR, L"1.5");
    Select(IDC_STFT_DIAMETER, 6);
    Select(IDC_STFT_LENGTH, 2);
    Choose(IDM_STFT_OPTIONS); // the inputs are saved first
    EXPECT_TRUE(MainGot(UM_SHOW_OPTIONS));
    options_->OpenReportsAutomatically = 1;
    SendMessageW(dialog_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Selection(IDC_STFT_DIAMETER), 6);
    EXPECT_EQ(Selection(IDC_STFT_LENGTH), 2);
    EXPECT_EQ(Text(IDC_STFT_PIN_DEPTH1), L"12.000");
    EXPECT_TRUE(Checked(IDC_STFT_AUTO_OPEN));
}

} // namespace
} // namespace lvt
