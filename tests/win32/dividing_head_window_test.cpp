// The dividing-head window in this process, from the program's own dialog
// template, beside a stand-in main window: typed inputs, the results of both
// modes and their report, the message when both inputs are set, the crank
// ratio that a typed 0 keeps, the saved inputs, the machine selection and the
// re-initialisation after the Options dialog.
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/dividing_head.h"
#include "calculators/dividing_head_window.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lvt {
namespace {

constexpr int kResultFields[] = {IDC_TA_FULL_TURNS, IDC_TA_HOLES, IDC_TA_ON_CIRCLE,
                                 IDC_TA_NEEDED_CIRCLE, IDC_TA_DIVISION_ANGLE};

class DividingHeadWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SetMachine(0, 40, {15, 18, 21, 24});
        SetMachine(1, 60, {});
    }

    void SetMachine(int i, uint8_t crankRatio, std::vector<uint16_t> circles) {
        options_->Machines[i].CrankTurnsPerHeadTurn = crankRatio;
        for (size_t c = 0; c < circles.size(); ++c) {
            options_->Machines[i].HoleCircles[c] = circles[c];
        }
    }

    HWND Open() { return ta_ = OpenDialog(IDD_TA, DividingHeadDialogProc); }

    // The five result fields, left to right as the window shows them.
    std::vector<std::wstring> Results() const {
        std::vector<std::wstring> out;
        for (int id : kResultFields) {
            out.push_back(Text(id));
        }
        return out;
    }

    TaSavedInputs& Saved() { return windowData_->TaInputs; }

    HWND ta_ = nullptr;
};

TEST_F(DividingHeadWindow, FirstOpeningShowsTheProfilesCrankRatioAndMarksThePartValid) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_TA_CRANK_RATIO), L"40");
    EXPECT_EQ(Text(IDC_TA_DIVISIONS), L"");
    EXPECT_EQ(Text(IDC_TA_ANGLE), L"");
    EXPECT_TRUE(Checked(IDC_TA_AUTO_OPEN));
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
    // Without a library the template's built-in texts stay.
    wchar_t title[64] = {};
    GetWindowTextW(ta_, title, 64);
    EXPECT_STREQ(title, L"*Teilapparat Berechnungen");
}

TEST_F(DividingHeadWindow, LabelsAndTitleComeFromTheLibrary) {
    LoadEnglish();
    ASSERT_TRUE(Open());
    wchar_t title[64] = {};
    GetWindowTextW(ta_, title, 64);
    EXPECT_STREQ(title, L"Dividing head");
    EXPECT_EQ(Text(IDC_TA_DIVISIONS_LABEL), L"Number of divisions:");
    EXPECT_EQ(Text(IDC_TA_GROUP_EXTRA), L"Additional information");
    EXPECT_EQ(Text(IDC_TA_REPORT), L"Report");
}

// One input at a time, typed as a user types it; each "*Berechnen" writes
// its report.
TEST_F(DividingHeadWindow, DivisionAndAngleModesShowTheirResults) {
    EnableReports(L"TA");
    ASSERT_TRUE(Open());
    struct Case {
        const wchar_t* divisions;
        const wchar_t* angle;
        std::vector<std::wstring> results;
    };
    const Case cases[] = {
        // 5/3 turns: 1 turn and 2/3, the largest machine circle of 3s is 24.
        {L"24", L"", {L"  1", L" 16", L" 24", L"\u2713", L"15.000"}},
        // Whole turns: nothing to set on a circle.
        {L"10", L"", {L"  4", L" --- ", L" --- ", L" --- ", L"36.000"}},
        // No plate of the machine nor a standard plate fits.
        {L"127", L"", {L"X", L"X", L"X", L"127", L"2.835"}},
        // 1/2 turn: the largest even machine circle.
        {L"80", L"", {L"0", L" 12", L" 24", L"\u2713", L"4.500"}},
        // Angle mode with a decimal comma: 7/6 turns, 1 hole per 6 on 18.
        {L"0", L"10,5", {L"  1", L"  3", L" 18", L"\u2713", L"10.500"}},
        // 10.55 degrees is no whole number of holes on any circle.
        {L"", L"10.55", {L"*Error", L"*Error", L"*Error", L"*Error", L"*Error"}},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.divisions << ", A " << c.angle);
        Type(IDC_TA_DIVISIONS, c.divisions);
        Type(IDC_TA_ANGLE, c.angle);
        Press(IDC_TA_CALCULATE);
        EXPECT_EQ(Results(), c.results);
        EXPECT_EQ(Reports().size(), ++n);
    }
}

TEST_F(DividingHeadWindow, ReportOfTheDivisionMode) {
    EnableReports(L"TA");
    ASSERT_TRUE(Open());
    Type(IDC_TA_DIVISIONS, L"24");
    Choose(IDM_EDIT_STANDARD_CALCULATE); // "*Berechnen" of the field menu
    const std::vector<std::wstring> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(L"TA Report_", 0), 0u);
    // ANSI code page; the line break is the one of this Windows version.
    const std::string text = ReportBytes(reports[0]);
    const std::string br = text.find("\r\n") != std::string::npos ? "\r\n" : "\r";
    auto line = [&](std::string label, const std::string& value) {
        label.resize(61, ' ');
        return label + "\t: " + value + br;
    };
    EXPECT_EQ(text.rfind("*Teilapparat Berechnungen" + br + br, 0), 0u) << text;
    EXPECT_NE(text.find(br + br +
                        "*Berechnung \xFC"
                        "ber die Teilung" +
                        br + br + std::string(69, '-') + br + "*Eingaben" + br + br),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(line("*Gew\xFCnschte Teilung", "24") +
                        line("*Kurbelumdrehungen / 360 Grad", "40") + "*Ergebnisse" + br + br +
                        line("*Volle Umdrehungen", "1") + line("*Bohrungen", "16") +
                        line("*Auf Lochkreis", "24") + line("*Winkel zw Teilungen", "15.000")),
              std::string::npos)
        << text;
}

// Nothing is calculated and nothing changes: the message names the fault.
TEST_F(DividingHeadWindow, BothInputsSetShowsTheMessageAndChangesNothing) {
    EnableReports(L"TA");
    ASSERT_TRUE(Open());
    Type(IDC_TA_DIVISIONS, L"24");
    Press(IDC_TA_CALCULATE);
    const std::vector<std::wstring> before = Results();
    Type(IDC_TA_ANGLE, L"10");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_TA_CALCULATE); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"*Fehler");
    EXPECT_EQ(box.text, L"*Es kann entweder mit der Teilung oder dem Drehwinkel gerechnet "
                        L"werden. Bitte ein Eingabefeld l\u00f6schen oder auf 0 setzen.");
    EXPECT_EQ(box.owner, ta_);
    EXPECT_EQ(state_->MessageBoxPending, 1);
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(Reports().size(), 1u);

    // Both at 0: nothing at all.
    Type(IDC_TA_DIVISIONS, L"0");
    Type(IDC_TA_ANGLE, L"");
    Press(IDC_TA_CALCULATE);
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(Reports().size(), 1u);
}

// A typed 0 (or a field left empty) keeps the ratio in use; characters that
// do not belong to a whole number are removed at once.
TEST_F(DividingHeadWindow, TypedZeroKeepsTheCrankRatio) {
    EnableReports(L"TA");
    ASSERT_TRUE(Open());
    Type(IDC_TA_CRANK_RATIO, L"60");
    Type(IDC_TA_DIVISIONS, L"24,5");
    EXPECT_EQ(Text(IDC_TA_DIVISIONS), L"24");
    Press(IDC_TA_CALCULATE);
    // 60 / 24 = 5/2: 2 turns and 1/2, the largest even machine circle.
    const std::vector<std::wstring> fiveHalves = {L"  2", L" 12", L" 24", L"\u2713", L"15.000"};
    EXPECT_EQ(Results(), fiveHalves);
    Type(IDC_TA_CRANK_RATIO, L"");
    Type(IDC_TA_CRANK_RATIO, L"0");
    Press(IDC_TA_CALCULATE);
    EXPECT_EQ(Results(), fiveHalves);
    Press(IDC_TA_EXIT);
    EXPECT_EQ(Saved().CrankRatio, 60);
}

// "*Beenden" stores the inputs before the exit question; the next opening
// shows them again, "*Bericht" has nothing to report until a calculation.
TEST_F(DividingHeadWindow, InputsAreSavedAndRestored) {
    EnableReports(L"TA");
    ASSERT_TRUE(Open());
    Type(IDC_TA_DIVISIONS, L"7");
    Type(IDC_TA_CRANK_RATIO, L"90");
    SendMessageW(GetDlgItem(ta_, IDC_TA_AUTO_OPEN), BM_CLICK, 0, 0);
    Press(IDC_TA_EXIT);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_EXIT_REQUEST});
    EXPECT_EQ(Saved().Divisions, 7);
    EXPECT_EQ(Saved().CrankRatio, 90);
    EXPECT_EQ(Saved().Angle, 0.0f);
    EXPECT_EQ(Saved().AutoOpen, 1);
    DestroyWindow(ta_);

    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(IDC_TA_DIVISIONS), L"7");
    EXPECT_EQ(Text(IDC_TA_ANGLE), L"0.000");
    EXPECT_EQ(Text(IDC_TA_CRANK_RATIO), L"90");
    EXPECT_TRUE(Checked(IDC_TA_AUTO_OPEN));
    Press(IDC_TA_REPORT);
    EXPECT_TRUE(Reports().empty());
    // The restored ratio is used: 90 / 7 = 12 6/7, 18 holes on 21.
    SendMessageW(GetDlgItem(ta_, IDC_TA_AUTO_OPEN), BM_CLICK, 0, 0);
    Press(IDC_TA_CALCULATE);
    const std::vector<std::wstring> expected = {L" 12", L" 18", L" 21", L"\u2713", L"51.429"};
    EXPECT_EQ(Results(), expected);
}

// Another machine brings its own ratio and hole circles; so does the Options
// dialog when it changed the profile.
TEST_F(DividingHeadWindow, MachineSelectionAndOptionsReloadTheMachineData) {
    ASSERT_TRUE(Open());
    Type(IDC_TA_DIVISIONS, L"32");
    Choose(45671);
    EXPECT_EQ(options_->CurrentMachine, 1);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_SAVE_OPTIONS});
    EXPECT_EQ(Text(IDC_TA_CRANK_RATIO), L"60");
    Press(IDC_TA_CALCULATE);
    // 60 / 32 = 1 7/8 and no machine circles: the standard plate 16.
    const std::vector<std::wstring> standard = {L"  1", L" 14", L"X", L" 16", L"11.250"};
    EXPECT_EQ(Results(), standard);

    SetMachine(1, 40, {20});
    SendMessageW(ta_, 2389, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Text(IDC_TA_CRANK_RATIO), L"40");
    Press(IDC_TA_CALCULATE);
    // 40 / 32 = 1 1/4: 5 holes on the profile's new circle.
    const std::vector<std::wstring> onTwenty = {L"  1", L"  5", L" 20", L"\u2713", L"11.250"};
    EXPECT_EQ(Results(), onTwenty);
}

} // namespace
} // namespace lvt
