// The coolant-mixing window in this process, from the program's own dialog
// template, beside a stand-in main window: the modes with their fields and
// reports, the failure messages, the refractometer readings, the tank fields
// the window makes for the estimation method, the machine's tank, and the
// saved inputs through a window switch and the Options dialog.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/coolant_mixing_window.h"
#include "nc/nc_text_buffer.h"
#include "resources/ksm_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr UINT kOptionsChanged = 2388;
constexpr UINT kEditMenuCalculate = 428;
constexpr UINT kMenuSdr = 190;

class CoolantMixingWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The settings' current tank: 600 x 400 mm, 2.4 l per 10 mm.
        options_->KsmLength = 600;
        options_->KsmWidth = 400;
        options_->KsmHeightUnit = 10;
        options_->KsmVolumePerHeightUnit = 2400;
        options_->KsmRefractometerFactor = 1;
    }

    HWND Open() { return ksm_ = OpenDialog(710, CoolantMixingDialogProc); }

    // As the user chooses an entry of the mode list.
    void ChooseMode(int position) { Select(IDC_KSM_MODE, position, ksm_); }
    int ModePosition() const {
        return static_cast<int>(SendDlgItemMessageW(ksm_, IDC_KSM_MODE, CB_GETCURSEL, 0, 0));
    }
    int ModeCount() const {
        return static_cast<int>(SendDlgItemMessageW(ksm_, IDC_KSM_MODE, CB_GETCOUNT, 0, 0));
    }
    // A click that changes check boxes and radio buttons as the mouse would.
    void Click(int id) { SendMessageW(GetDlgItem(ksm_, id), BM_CLICK, 0, 0); }
    bool Exists(int id) const { return GetDlgItem(ksm_, id) != nullptr; }

    KsmSavedInputs& Saved() { return windowData_->KsmInputs; }

    // The report's lines (any line break).
    std::vector<std::string> ReportLines(const std::wstring& name) const {
        std::string bytes = ReportBytes(name);
        for (char& c : bytes) {
            c = c == '\r' ? '\n' : c;
        }
        std::vector<std::string> lines;
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    HWND ksm_ = nullptr;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

TEST_F(CoolantMixingWindow, FirstOpeningShowsModeZeroWithTheCurrentTankAndMarksThePartValid) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(ModeCount(), 8); // without a language library modes 8 and 9 are not offered
    EXPECT_EQ(ModePosition(), 0);
    wchar_t item[64] = {};
    SendDlgItemMessageW(ksm_, IDC_KSM_MODE, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"*Neue Emulsion ansetzen");
    SendDlgItemMessageW(ksm_, IDC_KSM_MODE, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"-----------------------------------------");

    // Labels carry the volume unit also with the built-in texts.
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME_LABEL), L"*Istmenge Mischung: [Liter]");
    EXPECT_EQ(Text(IDC_KSM_TOTAL_LABEL), L"*Gesamt-Volumen: [Liter]");
    EXPECT_EQ(Text(IDC_KSM_MIXER_LABEL), L"*Mischerstellung [%] :");

    // Mode 0 uses the target values only; no tank estimation.
    EXPECT_TRUE(Enabled(IDC_KSM_TARGET_VOLUME));
    EXPECT_FALSE(Enabled(IDC_KSM_ACTUAL_VOLUME));
    EXPECT_FALSE(Enabled(IDC_KSM_REMOVE));
    EXPECT_TRUE(Enabled(IDC_KSM_MIXER));
    EXPECT_FALSE(Enabled(IDC_KSM_ESTIMATE));
    EXPECT_FALSE(Enabled(IDC_KSM_TANK_LENGTH));

    // The fields of the inner-dimensions method, from the current tank.
    EXPECT_TRUE(Checked(IDC_KSM_TANK_BY_DIMENSIONS));
    for (int id :
         {IDC_KSM_TANK_LENGTH, IDC_KSM_TANK_WIDTH, IDC_KSM_FILL_HEIGHT, IDC_KSM_CORNER_RADIUS}) {
        EXPECT_TRUE(Exists(id)) << id;
    }
    EXPECT_FALSE(Exists(IDC_KSM_VOLUME_PER_HEIGHT_UNIT));
    EXPECT_FALSE(Exists(IDC_KSM_HEIGHT_UNIT));
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"600.00");
    EXPECT_EQ(Text(IDC_KSM_TANK_WIDTH), L"400.00");
    EXPECT_EQ(Text(IDC_KSM_FACTOR), L"  1.00");
    for (int id : {IDC_KSM_REMOVE, IDC_KSM_WATER, IDC_KSM_MIXER, IDC_KSM_TOTAL}) {
        EXPECT_EQ(Text(id), L"  0.00") << id;
    }
    EXPECT_TRUE(Checked(IDC_KSM_AUTO_OPEN));
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().ModeIndex, 0);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());

    // The target volume has the focus once the window is up.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(GetFocus(), GetDlgItem(ksm_, IDC_KSM_TARGET_VOLUME));
}

// Every mode on the fields as the user types them; each calculation leaves
// its report. With the English library all ten entries are offered.
TEST_F(CoolantMixingWindow, ModesCalculateIntoTheirFieldsAndWriteAReportEach) {
    LoadEnglish();
    EnableReports(L"KSM");
    ASSERT_TRUE(Open());
    EXPECT_EQ(ModeCount(), 10);
    struct Case {
        int position;
        const wchar_t *actualVolume, *actualConcentration, *targetVolume, *targetConcentration;
        // remove, 1 % emulsion, water, concentrate, mixer, refill, total
        const wchar_t* results[7];
    };
    const Case cases[] = {
        {0,
         L"",
         L"",
         L"100",
         L"5",
         {L"  0.00", L"  0.00", L" 95.00", L"  5.00", L"  5.00", L"100.00", L"100.00"}},
        {2,
         L"100",
         L"4",
         L"",
         L"5",
         {L"  0.00", L"  0.00", L"  0.00", L"  1.05", L"  0.00", L"  1.05", L"101.05"}},
        {4,
         L"80",
         L"4",
         L"100",
         L"5",
         {L"  0.00", L"  0.00", L" 18.20", L"  1.80", L"  9.00", L" 20.00", L"100.00"}},
        {6,
         L"100",
         L"6",
         L"",
         L"5",
         {L"  0.00", L"  0.00", L" 20.00", L"  0.00", L"  0.00", L" 20.00", L"120.00"}},
        {9,
         L"100",
         L"5",
         L"",
         L"1",
         {L"100.00", L"100.00", L"  0.00", L"  0.00", L"  0.00", L"100.00", L"100.00"}},
    };
    const int resultIds[7] = {IDC_KSM_REMOVE,      IDC_KSM_ONE_PERCENT, IDC_KSM_WATER,
                              IDC_KSM_CONCENTRATE, IDC_KSM_MIXER,       IDC_KSM_REFILL,
                              IDC_KSM_TOTAL};
    size_t reports = 0;
    for (const Case& c : cases) {
        ChooseMode(c.position);
        Type(IDC_KSM_ACTUAL_VOLUME, c.actualVolume);
        Type(IDC_KSM_ACTUAL_CONCENTRATION, c.actualConcentration);
        Type(IDC_KSM_TARGET_VOLUME, c.targetVolume);
        Type(IDC_KSM_TARGET_CONCENTRATION, c.targetConcentration);
        Press(IDC_KSM_CALCULATE);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Text(resultIds[i]), c.results[i]) << "mode " << c.position << " field " << i;
        }
        EXPECT_EQ(Reports().size(), ++reports) << "mode " << c.position;
    }
    EXPECT_EQ(options_->KsmBusyFlag, 0);

    // The edit-field menu's "Calculate" does the same.
    Type(IDC_KSM_ACTUAL_VOLUME, L"200");
    Choose(kEditMenuCalculate);
    EXPECT_EQ(Text(IDC_KSM_REMOVE), L"200.00");
    EXPECT_EQ(Reports().size(), ++reports);

    // Choosing a mode clears the results.
    ChooseMode(0);
    EXPECT_EQ(Text(IDC_KSM_TOTAL), L"  0.00");
}

TEST_F(CoolantMixingWindow, ReportOfANewEmulsionHasTheInputsResultsAndNotes) {
    LoadEnglish();
    EnableReports(L"KSM");
    ASSERT_TRUE(Open());
    Type(IDC_KSM_TARGET_VOLUME, L"100");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"5");
    Press(IDC_KSM_CALCULATE);
    const std::vector<std::wstring> names = Reports();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(L"KSS Report_", 0), 0u);
    const std::vector<std::string> lines = ReportLines(names[0]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Coolant mixing");
    EXPECT_TRUE(Has(lines, "Mixing a new emulsion"));
    EXPECT_TRUE(Has(lines, ValueLine("Target volume", "100.00")));
    EXPECT_TRUE(Has(lines, ValueLine("Target concentration [%]", "  5.00")));
    // The factor of the tank is 1: the readings are part of the report.
    EXPECT_TRUE(Has(lines, ValueLine("Refractometer reading, target", "  5.00")));
    EXPECT_TRUE(Has(lines, ValueLine("Water to add", " 95.00")));
    EXPECT_TRUE(Has(lines, ValueLine("Concentrate to add", "  5.00")));
    EXPECT_TRUE(Has(lines, ValueLine("Mixer setting [%]", "  5.00")));
    EXPECT_TRUE(Has(lines, ValueLine("Volume afterwards", "100.00")));
    EXPECT_FALSE(Has(lines, ValueLine("Actual volume", "  0.00")));
}

// A target concentration of 0 does nothing; a failure shows its message,
// clears the results where it says so, and writes no report.
TEST_F(CoolantMixingWindow, FailuresShowTheirMessagesAndWriteNoReport) {
    EnableReports(L"KSM");
    ASSERT_TRUE(Open());
    Press(IDC_KSM_CALCULATE);
    EXPECT_TRUE(Reports().empty());

    ChooseMode(6);
    Type(IDC_KSM_ACTUAL_VOLUME, L"100");
    Type(IDC_KSM_ACTUAL_CONCENTRATION, L"6");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"5");
    Press(IDC_KSM_CALCULATE);
    ASSERT_EQ(Text(IDC_KSM_TOTAL), L"120.00");
    ASSERT_EQ(Reports().size(), 1u);

    struct Case {
        int position;
        const wchar_t* target;
        const wchar_t* caption;
        const wchar_t* text;
        const wchar_t* totalAfter; // cleared or unchanged
    };
    const Case cases[] = {
        {6, L"7", L"Fehler",
         L"*Eingabefehler: Sollkonzentration ist grösser oder gleich Istkonzentration!", L"  0.00"},
        {7, L"6", L"Fehler", L"*Eingabefehler: Sollkonzentration ist gleich Istkonzentration!",
         L"100.00"},
        {7, L"8", L"Fehler", L"*Zum Erhöhen der Konzentration andere Funktion auswählen!",
         L"100.00"},
        {2, L"120", L"Fehler", L"*Konzentration kann nicht größer als 100% sein!", L"  0.00"},
    };
    for (const Case& c : cases) {
        ChooseMode(c.position);
        // A successful calculation first, so that "unchanged" shows.
        Type(IDC_KSM_TARGET_CONCENTRATION, c.position == 2 ? L"7" : L"5");
        Press(IDC_KSM_CALCULATE);
        Type(IDC_KSM_TARGET_CONCENTRATION, c.target);
        const size_t before = Reports().size();
        const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_KSM_CALCULATE); });
        ASSERT_TRUE(box.found) << c.position;
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.owner, ksm_); // without a library the window owns the box
        EXPECT_EQ(Text(IDC_KSM_TOTAL), c.totalAfter) << c.position;
        EXPECT_EQ(Reports().size(), before) << c.position;
    }

    // Mode 4 with too small a target volume: the stop message, cleared fields.
    ChooseMode(4);
    Type(IDC_KSM_ACTUAL_VOLUME, L"100");
    Type(IDC_KSM_ACTUAL_CONCENTRATION, L"2");
    Type(IDC_KSM_TARGET_VOLUME, L"101");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"5");
    const size_t before = Reports().size();
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_KSM_CALCULATE); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"*ERROR");
    EXPECT_EQ(box.text, L"*Konzentrationserhöhung für neues Volumen zu groß!");
    EXPECT_EQ(Text(IDC_KSM_WATER), L"  0.00");
    EXPECT_EQ(Text(IDC_KSM_TOTAL), L"  0.00");
    EXPECT_EQ(Reports().size(), before);
    EXPECT_EQ(options_->KsmBusyFlag, 0);
}

// With a language library the boxes have no owner and the library's texts.
TEST_F(CoolantMixingWindow, FailureMessagesUseTheLibraryTexts) {
    LoadEnglish();
    ASSERT_TRUE(Open());
    ChooseMode(8);
    Type(IDC_KSM_ACTUAL_VOLUME, L"100");
    Type(IDC_KSM_ACTUAL_CONCENTRATION, L"5");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"1.5");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_KSM_CALCULATE); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"The target concentration cannot be below 2 %.");
    EXPECT_EQ(box.owner, nullptr);
}

TEST_F(CoolantMixingWindow, ASeparatorSelectsTheModeAfterIt) {
    ASSERT_TRUE(Open());
    ChooseMode(1);
    EXPECT_EQ(ModePosition(), 2);
    EXPECT_TRUE(Enabled(IDC_KSM_ACTUAL_VOLUME));
    EXPECT_FALSE(Enabled(IDC_KSM_TARGET_VOLUME));
    EXPECT_TRUE(Enabled(IDC_KSM_TANK_LENGTH));
    EXPECT_TRUE(Enabled(IDC_KSM_ESTIMATE));
    ChooseMode(5);
    EXPECT_EQ(ModePosition(), 6);
    EXPECT_EQ(Saved().ModeIndex, 0); // saved only when the window is left
    Choose(kMenuSdr);
    EXPECT_EQ(Saved().ModeIndex, 6);
}

// Readings are typed into the concentration fields and turned into
// concentrations with the factor; the fields show readings again after the
// calculation, and concentrations when the mode is switched off.
TEST_F(CoolantMixingWindow, RefractometerReadingsAreTurnedIntoConcentrations) {
    EnableReports(L"KSM");
    ASSERT_TRUE(Open());
    Type(IDC_KSM_FACTOR, L"1,5");
    Type(IDC_KSM_TARGET_VOLUME, L"100");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"6");
    Click(IDC_KSM_APPLY_REFRACTOMETER); // switches on and calculates
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION_LABEL), L"*Sollwert Refraktometer:");
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_CONCENTRATION_LABEL), L"*Istwert Refraktometer:");
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION), L"  4.00");
    EXPECT_EQ(Text(IDC_KSM_CONCENTRATE), L"  6.00");

    Type(IDC_KSM_TARGET_CONCENTRATION, L"2");
    Press(IDC_KSM_CALCULATE);
    EXPECT_EQ(Text(IDC_KSM_CONCENTRATE), L"  3.00");
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION), L"  2.00");
    // A factor changed after the reading counts at the next calculation.
    Type(IDC_KSM_FACTOR, L"2");
    Press(IDC_KSM_CALCULATE);
    EXPECT_EQ(Text(IDC_KSM_CONCENTRATE), L"  4.00");
    EXPECT_EQ(Reports().size(), 3u);

    Click(IDC_KSM_APPLY_REFRACTOMETER);
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION_LABEL), L"*Sollkonzentration:");
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION), L"  4.00");
    EXPECT_EQ(Text(IDC_KSM_CONCENTRATE), L"  4.00");
    EXPECT_EQ(Saved().RefractometerMode, 0);
    Choose(kMenuSdr);
    EXPECT_EQ(Saved().RefractometerMode, 0);
    EXPECT_EQ(Saved().TargetConcentration, 4.0f);
}

// The radio buttons make the fields of their method; "*Ermitteln" puts the
// estimate into the actual volume, or says which values are missing.
TEST_F(CoolantMixingWindow, TankFieldsFollowTheMethodAndEstimateTheActualVolume) {
    ASSERT_TRUE(Open());
    ChooseMode(2);
    Type(IDC_KSM_ACTUAL_VOLUME, L"55");
    const SeenBox missing = WithBoxAnswer(IDOK, [&] { Press(IDC_KSM_ESTIMATE); });
    ASSERT_TRUE(missing.found);
    EXPECT_EQ(missing.caption, L"*ERROR");
    EXPECT_EQ(missing.text, L"*Eingabewerte überprüfen!");
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L"55");

    Type(IDC_KSM_FILL_HEIGHT, L"100");
    Press(IDC_KSM_ESTIMATE);
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L" 24.00"); // 600 x 400 x 100 mm
    Type(IDC_KSM_CORNER_RADIUS, L"50");
    Press(IDC_KSM_ESTIMATE);
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L"23.785"); // four corners of 536.5 mm² less

    Click(IDC_KSM_TANK_BY_VOLUME);
    EXPECT_TRUE(Checked(IDC_KSM_TANK_BY_VOLUME));
    EXPECT_FALSE(Checked(IDC_KSM_TANK_BY_DIMENSIONS));
    EXPECT_FALSE(Exists(IDC_KSM_TANK_LENGTH));
    EXPECT_FALSE(Exists(IDC_KSM_CORNER_RADIUS));
    EXPECT_EQ(Text(IDC_KSM_FILL_HEIGHT), L"100.00"); // the fill height stays
    EXPECT_EQ(Text(IDC_KSM_VOLUME_PER_HEIGHT_UNIT), L"  2.40");
    EXPECT_EQ(Text(IDC_KSM_HEIGHT_UNIT), L" 10.00");
    EXPECT_TRUE(Enabled(IDC_KSM_HEIGHT_UNIT));
    Type(IDC_KSM_FILL_HEIGHT, L"250");
    Press(IDC_KSM_ESTIMATE);
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L" 60.00"); // 250 / 10 x 2.4 l

    // The created fields are checked like the template's.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Type(IDC_KSM_HEIGHT_UNIT, L"1a0"); });
    EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!");
    EXPECT_EQ(Text(IDC_KSM_HEIGHT_UNIT), L"1");
    ChooseMode(0);
    EXPECT_FALSE(Enabled(IDC_KSM_FILL_HEIGHT));
    Choose(kMenuSdr);
    EXPECT_EQ(Saved().VolumePerUnitMethodSelected, 1);
    EXPECT_EQ(Saved().DimensionsMethodSelected, 0);
    EXPECT_EQ(Saved().FillHeight, 250.0f);
}

// In inch mode a tank length kept as typed is shown so, also after the
// window wrote it; typing replaces it by the value.
TEST_F(CoolantMixingWindow, InchTankLengthKeptAsTypedUntilTheUserTypesAnother) {
    options_->LengthUnit = 1;
    options_->KsmLength = 600.0013f;
    const std::u16string typed = u"23 5/8";
    std::memcpy(options_->KsmLengthText, typed.c_str(), (typed.size() + 1) * sizeof(char16_t));
    options_->KsmLengthTextUsed = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"23 5/8");
    EXPECT_EQ(Text(IDC_KSM_TANK_WIDTH), L"15.748"); // 400 mm
    ChooseMode(2);
    Click(IDC_KSM_TANK_BY_VOLUME);
    Click(IDC_KSM_TANK_BY_DIMENSIONS);
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"23 5/8");

    Type(IDC_KSM_TANK_LENGTH, L"24 1/2");
    Click(IDC_KSM_TANK_BY_VOLUME);
    Click(IDC_KSM_TANK_BY_DIMENSIONS);
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L" 24.50");
    Type(IDC_KSM_TANK_WIDTH, L"10");
    Type(IDC_KSM_FILL_HEIGHT, L"10");
    // 24.5 x 10 x 10 in = 2450 in³: 40.149 l with 25.400051 mm per inch
    Press(IDC_KSM_ESTIMATE);
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L"40.149");
}

// The machine's selected tank entry replaces the tank fields and the factor;
// a machine without one changes nothing.
TEST_F(CoolantMixingWindow, MachineSelectionLoadsTheMachinesTank) {
    KsmTankEntry& tank = options_->Machines[1].KsmTanks[0];
    const std::u16string name = u"Drehmaschine";
    std::memcpy(tank.TankName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    tank.Length = 1000;
    tank.Width = 500;
    tank.CornerRadius = 20;
    tank.RefractometerFactor = 1.8f;
    ASSERT_TRUE(Open());
    ChooseMode(2);
    Choose(45672); // machine 2 has no tank
    EXPECT_EQ(options_->CurrentMachine, 2);
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"600.00");
    Choose(45671);
    EXPECT_EQ(options_->CurrentMachine, 1);
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"1000.00");
    EXPECT_EQ(Text(IDC_KSM_TANK_WIDTH), L"500.00");
    EXPECT_EQ(Text(IDC_KSM_CORNER_RADIUS), L" 20.00");
    EXPECT_EQ(Text(IDC_KSM_FACTOR), L"  1.80");
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));
}

// Leaving the window saves the inputs; the next opening restores them, with
// the settings' current tank in the tank fields.
TEST_F(CoolantMixingWindow, InputsComeBackAfterTheWindowWasLeft) {
    ASSERT_TRUE(Open());
    ChooseMode(3);
    Type(IDC_KSM_ACTUAL_VOLUME, L"80");
    Type(IDC_KSM_ACTUAL_CONCENTRATION, L"3");
    Type(IDC_KSM_TARGET_CONCENTRATION, L"4,5");
    Type(IDC_KSM_FILL_HEIGHT, L"120");
    Type(IDC_KSM_TANK_LENGTH, L"700");
    Click(IDC_KSM_AUTO_OPEN);
    Choose(kMenuSdr);
    ASSERT_FALSE(IsWindow(ksm_));
    EXPECT_EQ(Saved().ModeIndex, 3);
    EXPECT_EQ(Saved().ActualVolume, 80.0f);
    EXPECT_EQ(Saved().TargetConcentration, 4.5f);
    EXPECT_EQ(Saved().AutoOpen, 1);

    ASSERT_TRUE(Open());
    EXPECT_EQ(ModePosition(), 3);
    EXPECT_TRUE(Enabled(IDC_KSM_REMOVE));
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L" 80.00");
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_CONCENTRATION), L"  3.00");
    EXPECT_EQ(Text(IDC_KSM_TARGET_CONCENTRATION), L"  4.50");
    EXPECT_EQ(Text(IDC_KSM_FILL_HEIGHT), L"120.00");
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"600.00"); // the current tank again
    EXPECT_FALSE(Checked(IDC_KSM_AUTO_OPEN));        // the setting again
    Press(IDC_KSM_CALCULATE);
    EXPECT_EQ(Text(IDC_KSM_CONCENTRATE), L"  1.24"); // 80 x 1.5 % / 97 %
}

// After the Options dialog: the new volume unit in labels and values, the
// tank that "*Übernehmen" made current, and the unit-changed flag cleared.
TEST_F(CoolantMixingWindow, OptionsChangedShowsTheNewVolumeUnitAndTheAppliedTank) {
    ASSERT_TRUE(Open());
    ChooseMode(2);
    Type(IDC_KSM_ACTUAL_VOLUME, L"100");
    Type(IDC_KSM_FACTOR, L"1.7");
    // What the kit does before it opens the Options dialog.
    Choose(193, ksm_);
    ASSERT_TRUE(MainGot(UM_SHOW_OPTIONS));
    options_->VolumeUnit = 2; // gallons US
    options_->VolumeUnitChangedFlag = 1;
    options_->KsmLength = 1200;
    options_->KsmRefractometerFactor = 1.3f;
    SendMessageW(ksm_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME_LABEL), L"*Istmenge Mischung: [Gallon US]");
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME), L"26.417"); // 100 l
    EXPECT_EQ(ModePosition(), 2);
    EXPECT_EQ(Text(IDC_KSM_TANK_LENGTH), L"1200.00");
    EXPECT_EQ(Text(IDC_KSM_FACTOR), L"  1.30");
    EXPECT_EQ(options_->VolumeUnitChangedFlag, 0);

    // With a library loaded since, the list offers all ten modes.
    LoadEnglish();
    SendMessageW(ksm_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(ModeCount(), 10);
    EXPECT_EQ(Text(IDC_KSM_ACTUAL_VOLUME_LABEL), L"Actual volume in the tank [Gallon US]");
    EXPECT_EQ(Text(IDC_KSM_ESTIMATE), L"Estimate");
    wchar_t title[128] = {};
    GetWindowTextW(ksm_, title, 128);
    EXPECT_EQ(std::wstring(title), L"Coolant mixing");
}

} // namespace
} // namespace lvt
