// The cutting-data window in this process, from the program's own dialog
// template, beside a stand-in main window: the ways that the end-to-end
// scenario cannot reach (the tool data dialog does not exist yet), typed text
// repaired in place, the auto-open setting and the re-initialisation after
// the Options dialog.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "app/window_table.h"
#include "calculators/cutting_data.h"
#include "calculators/cutting_data_window.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "nc/nc_text_buffer.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr float kSpeeds[] = {250, 315, 400, 500, 630};

class CuttingDataWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::memcpy(options_->Machines[0].SpindleSpeeds, kSpeeds, sizeof kSpeeds);
        options_->Machines[0].DwellRevolutions = 2;
    }

    void EnableReports() {
        WindowFixture::EnableReports(L"SDR");
        state_->Language = 49;
    }

    HWND Open() { return sdr_ = OpenDialog(690, CuttingDataDialogProc); }

    CuttingDataExchange& Exchange() { return state_->CuttingDataExchange; }
    SdrSavedInputs& Saved() { return windowData_->SdrInputs; }

    HWND sdr_ = nullptr;
};

TEST_F(CuttingDataWindow, FirstOpeningShowsTheDefaultsAndMarksTheSavedPartValid) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"20.0");
    EXPECT_EQ(Text(IDC_SDR_CUTTING_SPEED), L"24");
    EXPECT_EQ(Text(IDC_SDR_PLUNGE_PERCENT), L"50");
    EXPECT_EQ(Text(IDC_SDR_DWELL_REVS), L" 2.0");
    EXPECT_TRUE(Checked(IDC_SDR_BASIS_SPEED_ONLY));
    EXPECT_TRUE(Checked(IDC_SDR_STEP_NEAREST));
    EXPECT_FALSE(Enabled(IDC_SDR_FEED_PER_REV));
    EXPECT_EQ(Text(IDC_SDR_CO_ROTARY), L"        0");
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().DiameterMm, 20.0f);
    EXPECT_EQ(Saved().DwellRevolutions, 2.0f);
    EXPECT_TRUE(MainMessageNumbers().empty());
}

// The check works on each change: the field keeps what is a number so far.
TEST_F(CuttingDataWindow, TypedTextIsRepairedInTheFieldAndTheNumberIsUsed) {
    EnableReports();
    ASSERT_TRUE(Open());
    // A length field names the refused character.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Type(IDC_SDR_DIAMETER, L"12,5.3"); });
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"12.5");
    EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!");
    Type(IDC_SDR_TOOTH_COUNT, L"1.5");
    EXPECT_EQ(Text(IDC_SDR_TOOTH_COUNT), L"1");
    Type(IDC_SDR_CUTTING_SPEED, L"-3");
    EXPECT_EQ(Text(IDC_SDR_CUTTING_SPEED), L"");

    // A cutting speed of 0: nothing is calculated and no report written.
    Press(IDC_SDR_CALCULATE);
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"");
    EXPECT_TRUE(Reports().empty());

    Type(IDC_SDR_CUTTING_SPEED, L"2 4");
    Press(IDC_SDR_BASIS_PER_REV);
    Type(IDC_SDR_FEED_PER_REV, L"0,1");
    Press(IDC_SDR_CALCULATE);
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"611"); // 24000 / (12.5 pi)
    EXPECT_EQ(Text(IDC_SDR_STEP_SPEED), L"630");
    EXPECT_EQ(Text(IDC_SDR_TH_FEED), L"61.100");
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(CuttingDataWindow, StepButtonsCalculateAndTheBasisButtonsOnlySwitch) {
    EnableReports();
    ASSERT_TRUE(Open());
    Press(IDC_SDR_BASIS_PER_TOOTH);
    EXPECT_TRUE(Checked(IDC_SDR_BASIS_PER_TOOTH));
    EXPECT_FALSE(Enabled(IDC_SDR_FEED_PER_REV));
    EXPECT_TRUE(Enabled(IDC_SDR_FEED_PER_TOOTH));
    Type(IDC_SDR_FEED_PER_TOOTH, L"0.05");
    Type(IDC_SDR_TOOTH_COUNT, L"4");
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"");
    EXPECT_TRUE(Reports().empty());

    Press(IDC_SDR_STEP_LOWER);
    EXPECT_TRUE(Checked(IDC_SDR_STEP_LOWER));
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"381");
    EXPECT_EQ(Text(IDC_SDR_STEP_SPEED), L"315");
    Press(IDC_SDR_CALCULATE);
    EXPECT_TRUE(Checked(IDC_SDR_STEP_NEAREST));
    EXPECT_FALSE(Checked(IDC_SDR_STEP_LOWER));
    EXPECT_EQ(Text(IDC_SDR_STEP_SPEED), L"400");

    // The axial mode locks the plunge percentage at 100; speed only shows
    // zeros in the feed fields.
    Type(IDC_SDR_PLUNGE_PERCENT, L"30");
    Press(IDC_SDR_BASIS_AXIAL);
    EXPECT_EQ(Text(IDC_SDR_PLUNGE_PERCENT), L"100");
    EXPECT_FALSE(Enabled(IDC_SDR_PLUNGE_PERCENT));
    Press(IDC_SDR_BASIS_SPEED_ONLY);
    EXPECT_EQ(Text(IDC_SDR_TH_FEED), L"        0");
    EXPECT_EQ(Reports().size(), 2u);
}

// A click selects exactly that button, and the tab stop goes with the check
// so that Tab lands on the chosen one.
TEST_F(CuttingDataWindow, RadioButtonsFollowClicksAndKeepTheTabStopOnTheChosenOne) {
    ASSERT_TRUE(Open());
    const int basis[] = {IDC_SDR_BASIS_PER_REV, IDC_SDR_BASIS_PER_TOOTH, IDC_SDR_BASIS_AXIAL,
                         IDC_SDR_BASIS_SPEED_ONLY};
    auto onlyChecked = [&](int id) {
        for (int b : basis) {
            const LONG style = GetWindowLongW(GetDlgItem(sdr_, b), GWL_STYLE);
            EXPECT_EQ(Checked(b), b == id) << b;
            EXPECT_EQ((style & WS_TABSTOP) != 0, b == id) << b;
        }
    };
    onlyChecked(IDC_SDR_BASIS_SPEED_ONLY);
    SendMessageW(GetDlgItem(sdr_, IDC_SDR_BASIS_PER_TOOTH), BM_CLICK, 0, 0);
    onlyChecked(IDC_SDR_BASIS_PER_TOOTH);
    EXPECT_TRUE(Enabled(IDC_SDR_FEED_PER_TOOTH));
    Press(IDC_SDR_BASIS_AXIAL);
    onlyChecked(IDC_SDR_BASIS_AXIAL);
    EXPECT_EQ(Text(IDC_SDR_PLUNGE_PERCENT), L"100");
}

TEST_F(CuttingDataWindow, AutoOpenIsKeptInTheSettingsAndSaved) {
    ASSERT_TRUE(Open());
    Choose(kSdrCmdAutoOpen);
    EXPECT_EQ(options_->OpenReportsAutomatically, 1);
    EXPECT_EQ(options_->SaveRequired, 1);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_SAVE_OPTIONS});
    options_->SaveRequired = 0;
    Choose(kSdrCmdAutoOpen);
    EXPECT_EQ(options_->OpenReportsAutomatically, 0);
    EXPECT_EQ(options_->SaveRequired, 1);
    EXPECT_EQ(MainMessageNumbers(), (std::vector<UINT>{UM_SAVE_OPTIONS, UM_SAVE_OPTIONS}));
}

// Opened by the tool data dialog: the tool's values replace the restored
// inputs without a calculation; the way back hands the step values over and
// asks the main window for the tool database window.
TEST_F(CuttingDataWindow, ToolDataValuesAreLoadedAndTheStepValuesGoBack) {
    Saved() = SdrSavedInputs{};
    Saved().DiameterMm = 8;
    Saved().CuttingSpeedMpm = 100;
    Saved().SpeedOnlySelected = 1;
    Saved().Calculated = 1;
    Saved().Valid = 1;
    state_->RequestingWindowCode = kSdrOpenedFromToolData;
    Exchange().DiameterMm = 20;
    Exchange().CuttingSpeed = 24;
    Exchange().FeedPerRevolution = 0.1f;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"20.000");
    EXPECT_EQ(Text(IDC_SDR_CUTTING_SPEED), L"24.000");
    EXPECT_EQ(Text(IDC_SDR_FEED_PER_REV), L" 0.100");
    EXPECT_TRUE(Checked(IDC_SDR_BASIS_PER_REV));
    EXPECT_FALSE(Checked(IDC_SDR_BASIS_SPEED_ONLY));
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L""); // the restored results are gone
    EXPECT_EQ(Exchange().FeedModeCode, 1);
    EXPECT_EQ(state_->RequestingWindowCode, 0u);

    Choose(kSdrCmdReturnStep);
    EXPECT_FALSE(IsWindow(sdr_));
    ASSERT_EQ(MainMessages().size(), 1u);
    EXPECT_EQ(MainMessages()[0].message, UM_OPEN_TDW);
    EXPECT_EQ(MainMessages()[0].request.SenderCode, kWindowSdr);
    EXPECT_EQ(Exchange().ReturnChoice, 2);
    EXPECT_EQ(Exchange().Speed, 400.0f);
    EXPECT_EQ(Exchange().DiameterMm, 20.0f);
    EXPECT_NEAR(Exchange().CuttingSpeed, 25.133f, 0.0005f);
    EXPECT_NEAR(Exchange().FeedRate, 40.0f, 1e-4f);
    EXPECT_NEAR(Exchange().PlungeFeedRate, 20.0f, 1e-4f);
    EXPECT_EQ(Saved().FeedPerRevolutionSelected, 1);
    EXPECT_NEAR(Saved().FeedPerRevolutionMm, 0.1f, 1e-6f);
}

// A later opening from the menu restores the user's inputs and offers no way
// back, although the opener code of the tool data dialog would still be there.
TEST_F(CuttingDataWindow, OnlyTheOpeningByTheToolDataDialogLoadsItsValues) {
    state_->RequestingWindowCode = kSdrOpenedFromToolData;
    Exchange().DiameterMm = 20;
    Exchange().CuttingSpeed = 24;
    ASSERT_TRUE(Open());
    Type(IDC_SDR_DIAMETER, L"16");
    Choose(153); // to the coolant window through the "Menü" popup
    ASSERT_FALSE(IsWindow(sdr_));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"16.000");
    MainMessages().clear();
    Choose(kSdrCmdReturnTheoretical);
    EXPECT_TRUE(IsWindow(sdr_));
    EXPECT_TRUE(MainMessages().empty());
    EXPECT_EQ(Exchange().ReturnChoice, 0);
}

// After the Options dialog: the unit is read again and the saved inputs come
// back in it, calculated when they were.
TEST_F(CuttingDataWindow, OptionsChangedRestoresTheSavedInputsInTheNewUnit) {
    ASSERT_TRUE(Open());
    Saved() = SdrSavedInputs{};
    Saved().DiameterMm = 25.40005f;
    Saved().CuttingSpeedMpm = 30.48f;
    Saved().SpeedOnlySelected = 1;
    Saved().Calculated = 1;
    Saved().Valid = 1;
    options_->LengthUnit = 1;
    SendMessageW(sdr_, 2386, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L" 1.000");
    EXPECT_EQ(Text(IDC_SDR_CUTTING_SPEED), L"100.000");
    EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"381"); // 30480 / (25.40005 pi)
    EXPECT_EQ(Text(IDC_SDR_CO_CUTTING_SPEED), L"104.7199");
}

// Lengths in inch mode are typed as a machinist writes them.
TEST_F(CuttingDataWindow, InchLengthsTakeFractions) {
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    const struct {
        const wchar_t* typed;
        const wchar_t* speed; // 100 ft/min at the diameter
    } cases[] = {{L"5/8", L"611"}, {L"1 3/4", L"218"}, {L"1-3/4", L"218"}, {L"0.625", L"611"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(IDC_SDR_CUTTING_SPEED, L"100");
        Type(IDC_SDR_DIAMETER, c.typed);
        EXPECT_EQ(Text(IDC_SDR_DIAMETER), c.typed);
        Press(IDC_SDR_CALCULATE);
        EXPECT_EQ(Text(IDC_SDR_TH_SPEED), c.speed);
    }
}

// Values no machine can use are named with their range instead of giving
// absurd results; nothing is calculated and the field keeps the focus.
TEST_F(CuttingDataWindow, ValuesOutsideTheirRangeAreRefusedWithTheRange) {
    const struct {
        uint8_t unit;
        int field;
        std::wstring typed;
        const wchar_t* message;
    } cases[] = {
        {0, IDC_SDR_DIAMETER, L"0,000001", L"*Bitte einen Wert zwischen 0.1 und 2000 eingeben."},
        {0, IDC_SDR_CUTTING_SPEED, std::wstring(400, L'9'),
         L"*Bitte einen Wert zwischen 1 und 2000 eingeben."},
        {1, IDC_SDR_DIAMETER, L"100", L"*Bitte einen Wert zwischen 0.0039 und 78.74 eingeben."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 10));
        options_->LengthUnit = c.unit;
        windowData_->SdrInputs.Valid = 0;
        ASSERT_TRUE(Open());
        Type(IDC_SDR_DIAMETER, L"20");
        Type(IDC_SDR_CUTTING_SPEED, L"24");
        Type(c.field, c.typed.c_str());
        const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_SDR_CALCULATE); });
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(Text(IDC_SDR_TH_SPEED), L"");
        EXPECT_EQ(GetFocus(), GetDlgItem(sdr_, c.field));
        DestroyWindow(sdr_);
    }
}

// A pasted text the field would cut is not a number of the field: it is
// refused whole, so "1e308" never becomes 1.
TEST_F(CuttingDataWindow, PastedTextIsTakenWholeOrNotAtAll) {
    ASSERT_TRUE(Open());
    Type(IDC_SDR_DIAMETER, L"20");
    HWND diameter = GetDlgItem(sdr_, IDC_SDR_DIAMETER);
    for (const char16_t* pasted : {u"1e308", u"5/8", u"12abc"}) {
        ASSERT_TRUE(CopyTextToClipboard(sdr_, pasted));
        const SeenBox box = WithBoxAnswer(IDOK, [&] { SendMessageW(diameter, WM_PASTE, 0, 0); });
        EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!") << W(pasted);
        EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"20") << W(pasted);
    }
    ASSERT_TRUE(CopyTextToClipboard(sdr_, u"16,5"));
    const SeenBox none = WithBoxAnswer(IDOK, [&] { SendMessageW(diameter, WM_PASTE, 0, 0); });
    EXPECT_FALSE(none.found);
    EXPECT_EQ(Text(IDC_SDR_DIAMETER), L"16,5"); // as pasted; the comma reads as a point
}

} // namespace
} // namespace lvt
