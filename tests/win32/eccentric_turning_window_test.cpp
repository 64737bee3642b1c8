// The eccentric-turning window in this process, from the program's own
// dialog template, beside a stand-in main window: the two passes of one press
// as the fields show them and the saved part keeps them, the modes, the
// offset message, the paired edit menu, inch input and the re-initialisation
// after the Options dialog.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/eccentric_turning_window.h"
#include "resources/amdws_ids.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr UINT kOptionsChanged = 2401;

// ---------------------------------------------------------------- fixture

class EccentricTurningWindow : public WindowFixture {
  protected:
    HWND Open() { return OpenDialog(IDD_AMDWS, EccentricTurningDialogProc); }
    AmdwsSavedInputs& Saved() { return windowData_->AmdwsInputs; }

    bool ReadOnly(int id) const {
        return (GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & ES_READONLY) != 0;
    }
};

TEST_F(EccentricTurningWindow, FirstOpeningIsModeTwoAndMarksTheSavedPartValid) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Checked(IDC_AMDWS_MODE_INFO));
    EXPECT_FALSE(Checked(IDC_AMDWS_MODE_INPUT));
    EXPECT_FALSE(ReadOnly(IDC_AMDWS_OFFSET));
    EXPECT_FALSE(ReadOnly(IDC_AMDWS_THICKNESS));
    EXPECT_TRUE(ReadOnly(IDC_AMDWS_PRODUCIBLE));
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET_LABEL), L"*Offset [mm]:");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE_LABEL), L"*Max D erstellbar [mm]:");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L"");
    EXPECT_TRUE(Checked(IDC_AMDWS_AUTO_OPEN)); // from the settings
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().Mode, 2);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
}

// The second pass clears what the first computed: the field keeps showing
// it, the exit saves it as 0, and the next press computes it again over a
// typed value.
TEST_F(EccentricTurningWindow, ThicknessFromOffsetIsComputedAgainOnEveryPress) {
    EnableReports(L"AMDWS");
    ASSERT_TRUE(Open());
    Type(IDC_AMDWS_DIAMETER, L"50");
    Type(IDC_AMDWS_OFFSET, L"2");
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 2.940");
    EXPECT_EQ(Text(IDC_AMDWS_ERROR), L"0.0025");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE), L"46.000");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L"2");
    Press(IDC_AMDWS_EXIT);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_EXIT_REQUEST});
    EXPECT_FLOAT_EQ(Saved().DiameterMm, 50);
    EXPECT_FLOAT_EQ(Saved().OffsetMm, 2);
    EXPECT_EQ(Saved().ThicknessMm, 0);
    EXPECT_EQ(Saved().Mode, 2);

    // A thickness in its field: the first pass clears it, the second
    // computes it again from the offset, and this time it stays.
    Type(IDC_AMDWS_THICKNESS, L"9");
    Choose(IDM_EDIT_AMDWS_CALCULATE); // "*Berechnen" of the edit menu
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 2.940");
    Press(IDC_AMDWS_EXIT);
    EXPECT_NEAR(Saved().ThicknessMm, 2.94f, 0.0005f);

    // A report per press in the AMDWS folder (two in the same second are one).
    const std::vector<std::wstring> names = Reports();
    ASSERT_TRUE(names.size() == 1u || names.size() == 2u) << names.size();
    EXPECT_EQ(names[0].rfind(L"AMDWS Report_", 0), 0u);
    const std::vector<std::string> lines = NewestReport();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "*Au\xDF"
                        "er mittig drehen...");
    EXPECT_EQ(lines[2], "*Dicke Unterlegst\xFC"
                        "ck aus Offset");
    EXPECT_EQ(lines[3], std::string(69, '-'));
    const std::vector<std::string> values = {
        ValueLine("*Durchmesser D", "50.000"),
        ValueLine("*Offset e", " 2.000"),
        ValueLine("*Dicke Unterlegst\xFC"
                  "ck t",
                  " 2.940"),
        ValueLine("*Max D erstellbar", "46.000"),
    };
    for (const std::string& v : values) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), v), lines.end()) << v;
    }
}

// "*Korrespondierende Felder löschen" comes only on the offset and the
// thickness; it clears both, and the thickness then gives the offset (the
// minus root).
TEST_F(EccentricTurningWindow, PairedMenuClearsOffsetAndThicknessForTheOtherDirection) {
    ASSERT_TRUE(Open());
    const SeenMenu ordinary = UseFieldMenu(IDC_AMDWS_DIAMETER);
    EXPECT_EQ(ordinary.items,
              (std::vector<std::wstring>{L"*Berechnen", L"", L"*Kopieren", L"*Einf\u00fcgen",
                                         L"*Feld l\u00f6schen"}));
    const SeenMenu onOffset = UseFieldMenu(IDC_AMDWS_OFFSET);
    ASSERT_EQ(onOffset.items.size(), 6u);
    EXPECT_EQ(onOffset.items[5], L"*Korrespondierende Felder l\u00f6schen");
    EXPECT_EQ(onOffset.ids[5], static_cast<UINT>(IDM_EDIT_AMDWS_CLEAR_PAIR));

    Type(IDC_AMDWS_DIAMETER, L"50");
    Type(IDC_AMDWS_OFFSET, L"2");
    Press(IDC_AMDWS_CALCULATE);
    ASSERT_EQ(Text(IDC_AMDWS_THICKNESS), L" 2.940");
    // The thickness as input: without clearing the offset, the thickness
    // would only be computed again from it.
    UseFieldMenu(IDC_AMDWS_THICKNESS, 5);
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L"0");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L"0");
    Type(IDC_AMDWS_THICKNESS, L"2,94");
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 2.000");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE), L"46.000");
    EXPECT_EQ(Text(IDC_AMDWS_ERROR), L"0.0025");

    // "*Feld löschen" leaves a blank, which counts as 0.
    UseFieldMenu(IDC_AMDWS_DIAMETER, 4);
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER), L" ");
    Press(IDC_AMDWS_EXIT);
    EXPECT_EQ(Saved().DiameterMm, 0);
}

// The offset at or beyond the radius: the offset field shows the radius, the
// others 0, a stop box owned by the window says why; the report follows.
TEST_F(EccentricTurningWindow, OffsetNotBelowTheRadiusIsRefusedWithAMessage) {
    EnableReports(L"AMDWS");
    ASSERT_TRUE(Open());
    Type(IDC_AMDWS_DIAMETER, L"20");
    Type(IDC_AMDWS_OFFSET, L"10");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_AMDWS_CALCULATE); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"*ERROR");
    EXPECT_EQ(box.text, L"*Das Offset muss kleiner als der Radius sein!");
    EXPECT_EQ(box.owner, dialog_);
    EXPECT_EQ(state_->MessageBoxPending, 1);
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L"10.000");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_ERROR), L"0.0000");
    ASSERT_EQ(Reports().size(), 1u);
    // Nothing computed yet: the report says so and lists the diameter alone.
    const std::vector<std::string> lines = NewestReport();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "*Noch kein Ergebnis");
    EXPECT_NE(std::find(lines.begin(), lines.end(), ValueLine("*Durchmesser D", "20.000")),
              lines.end());
}

// Mode 1: the producible diameter is the input, offset and thickness the
// results; switching shows zeros and swaps which fields take input.
TEST_F(EccentricTurningWindow, ModeOneComputesOffsetAndThicknessFromTheDiameterToBeTurned) {
    ASSERT_TRUE(Open());
    Type(IDC_AMDWS_DIAMETER, L"50");
    Type(IDC_AMDWS_OFFSET, L"2");
    Press(IDC_AMDWS_MODE_INPUT);
    EXPECT_TRUE(Checked(IDC_AMDWS_MODE_INPUT));
    EXPECT_FALSE(Checked(IDC_AMDWS_MODE_INFO));
    EXPECT_TRUE(ReadOnly(IDC_AMDWS_OFFSET));
    EXPECT_TRUE(ReadOnly(IDC_AMDWS_THICKNESS));
    EXPECT_FALSE(ReadOnly(IDC_AMDWS_PRODUCIBLE));
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET_LABEL), L"*Offset errechnet [mm]:");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE_LABEL), L"*Zu drehender D [mm]:");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_ERROR), L"0.0000");
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER), L"50");

    Type(IDC_AMDWS_PRODUCIBLE, L"46");
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 2.000");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 2.940");
    EXPECT_EQ(Text(IDC_AMDWS_ERROR), L"0.0025");
    Press(IDC_AMDWS_CALCULATE); // computed again from the diameters
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 2.000");

    // Nothing to take off: offset and thickness 0.
    Type(IDC_AMDWS_DIAMETER, L"46");
    Type(IDC_AMDWS_PRODUCIBLE, L"50");
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.000");

    Press(IDC_AMDWS_EXIT);
    EXPECT_EQ(Saved().Mode, 1);
    Press(IDC_AMDWS_MODE_INFO);
    EXPECT_FALSE(ReadOnly(IDC_AMDWS_OFFSET));
    EXPECT_TRUE(ReadOnly(IDC_AMDWS_PRODUCIBLE));
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET_LABEL), L"*Offset [mm]:");
}

// Inch mode: lengths may be typed as fractions, results have four decimals.
TEST_F(EccentricTurningWindow, InchModeTakesFractionsAndShowsFourDecimals) {
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    Type(IDC_AMDWS_DIAMETER, L"2");
    Type(IDC_AMDWS_OFFSET, L"1/10");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L"1/10");
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.1462");
    EXPECT_EQ(Text(IDC_AMDWS_PRODUCIBLE), L" 1.8000");
    // A letter is cut off at once, and named.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Type(IDC_AMDWS_DIAMETER, L"1 1/2x"); });
    EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!");
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER), L"1 1/2");
    Press(IDC_AMDWS_EXIT);
    EXPECT_NEAR(Saved().DiameterMm, 38.10008f, 1e-4f);
    EXPECT_NEAR(Saved().OffsetMm, 2.54001f, 1e-4f);
}

// With the library: its texts, the labels with the unit, the caption of the
// offset message from the library; the box stays owned by the window.
TEST_F(EccentricTurningWindow, LanguageLibraryTextsAndOptionsChangedRestore) {
    LoadEnglish();
    Saved() = AmdwsSavedInputs{};
    Saved().OffsetMm = 2;
    Saved().DiameterMm = 50;
    Saved().Mode = 1;
    Saved().Valid = 1;
    ASSERT_TRUE(Open());
    wchar_t title[128] = {};
    GetWindowTextW(dialog_, title, 128);
    EXPECT_EQ(std::wstring(title), L"Eccentric turning");
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER_LABEL), L"Diameter D mm");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET_LABEL), L"Offset e (calculated) mm");
    EXPECT_EQ(Text(IDC_AMDWS_CALCULATE), L"Calculate");
    EXPECT_TRUE(Checked(IDC_AMDWS_MODE_INPUT));
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 2.000");
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER), L"50.000");

    Press(IDC_AMDWS_MODE_INFO);
    Type(IDC_AMDWS_DIAMETER, L"20");
    Type(IDC_AMDWS_OFFSET, L"12");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_AMDWS_CALCULATE); });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"The offset must be smaller than the radius.");
    EXPECT_EQ(box.owner, dialog_);

    // After the Options dialog: the unit, the auto-open setting and the
    // saved inputs once more.
    Saved().OffsetMm = 2.54001f;
    Saved().DiameterMm = 50.80010f;
    Saved().ThicknessMm = 0;
    Saved().Mode = 2;
    options_->LengthUnit = 1;
    options_->OpenReportsAutomatically = 1;
    SendMessageW(dialog_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER), L" 2.000");
    EXPECT_EQ(Text(IDC_AMDWS_OFFSET), L" 0.100");
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.000");
    EXPECT_EQ(Text(IDC_AMDWS_DIAMETER_LABEL), L"Diameter D in");
    EXPECT_TRUE(Checked(IDC_AMDWS_MODE_INFO));
    EXPECT_TRUE(Checked(IDC_AMDWS_AUTO_OPEN));
    Press(IDC_AMDWS_CALCULATE);
    EXPECT_EQ(Text(IDC_AMDWS_THICKNESS), L" 0.1462");
}

// The check box changes the flag of this window only; it goes with the inputs.
TEST_F(EccentricTurningWindow, AutoOpenCheckBoxIsSavedWithTheInputs) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Checked(IDC_AMDWS_AUTO_OPEN));
    SendDlgItemMessageW(dialog_, IDC_AMDWS_AUTO_OPEN, BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(IDC_AMDWS_AUTO_OPEN));
    Press(IDC_AMDWS_EXIT);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_EQ(options_->OpenReportsAutomatically, 0);
    EXPECT_EQ(options_->SaveRequired, 0);
}

} // namespace
} // namespace lvt
