/*
 * Tests the General options page through plain functions over LVT_Options and AppState. They cover
 * how list positions map to stored codes and back, and the texts shown for each choice. They also
 * cover the safety-value edit and the restart question for the length unit. The last tests check
 * how opening, cancelling and applying the page treat the working copies and the save flags. Each
 * test builds its own Fixture, so no state carries over between tests.
 */
#include "settings/options_general.h"

#include "common/texts.h"
#include "common/units.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace lvt {
namespace {

struct Fixture {
    // Both records are newly built on the heap for each Fixture.
    std::unique_ptr<LVT_Options> options{new LVT_Options()};
    std::unique_ptr<AppState> state{new AppState()};
};

// A library that names every text by its ID ("T" and the number).
int32_t NumberedLibrary(uint64_t, uint32_t id, char16_t* buffer, int32_t capacity) {
    const std::string t = "T" + std::to_string(id);
    // The text is cut to capacity - 1 characters so the terminating zero fits, and the copied
    // length is returned: ID 42 gives "T42" and 3.
    const int32_t n = std::min<int32_t>(int32_t(t.size()), capacity - 1);
    std::copy_n(t.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

} // namespace

TEST(GeneralPage, StartPageListMapsPositionsToWindowCodes) {
    const uint32_t codes[] = {kWindowSdr,  kWindowRs232, kWindowKsm, kWindowTa,    kWindowFla,
                              kWindowStft, kWindowSln,   kWindowBtb, kWindowAmdws, kWindowPsh,
                              kWindowMic,  kWindowTdw,   kWindowGal};
    Fixture f;
    // Position p maps to codes[p] and back. Choosing it stores that code and clears
    // StartWithLastWindow, which is set to 1 on each pass so the clearing can be seen.
    for (int32_t p = 0; p < 13; ++p) {
        EXPECT_EQ(StartPageAt(p).windowCode, codes[p]);
        EXPECT_EQ(StartPagePosition(codes[p], 0), p);
        f.options->StartWithLastWindow = 1;
        ChooseStartPage(p, *f.state, *f.options);
        EXPECT_EQ(f.state->StartupPage, codes[p]);
        EXPECT_EQ(f.options->StartWithLastWindow, 0);
    }
    // The last entry keeps StartupPage and starts with the window used last.
    f.state->StartupPage = kWindowSln;
    // kStartPageLastWindow is position 13, after the thirteen windows. It only sets the flag and
    // leaves StartupPage as it is.
    ChooseStartPage(kStartPageLastWindow, *f.state, *f.options);
    EXPECT_EQ(f.state->StartupPage, kWindowSln);
    EXPECT_EQ(f.options->StartWithLastWindow, 1);
    // With the flag passed as 1, the position is the last-window entry whatever code is stored.
    EXPECT_EQ(StartPagePosition(kWindowSln, 1), kStartPageLastWindow);
    // Codes outside the list (none, the hidden 125, 9999999) show the first.
    for (uint32_t code : {0u, 125u, 9999999u}) {
        EXPECT_EQ(StartPagePosition(code, 0), 0);
    }
    // Positions past the list, and negative ones, are ignored, so the values from the last-window
    // choice stay.
    ChooseStartPage(14, *f.state, *f.options);
    ChooseStartPage(-1, *f.state, *f.options);
    EXPECT_EQ(f.state->StartupPage, kWindowSln);
    EXPECT_EQ(f.options->StartWithLastWindow, 1);
}

TEST(GeneralPage, StartPageLabels) {
    // Passing false selects the built-in texts, which here begin with an asterisk.
    EXPECT_EQ(ChoiceText(StartPageAt(1).label, false, 0), u"*RS232 Daten\u00fcbertragung");
    EXPECT_EQ(ChoiceText(StartPageAt(8).label, false, 0), u"*Au\u00dfer Mitte drehen");
    EXPECT_EQ(ChoiceText(StartPageAt(13).label, false, 0), u"*Zuletzt benutzes Funktionsfenster");
    const uint32_t ids[] = {IDS_WINDOW_SDR,   IDS_WINDOW_RS232,
                            IDS_WINDOW_KSM,   IDS_WINDOW_TA,
                            IDS_WINDOW_FLA,   IDS_WINDOW_STFT,
                            IDS_WINDOW_SLN,   IDS_WINDOW_BTB,
                            IDS_WINDOW_AMDWS, IDS_WINDOW_PSH,
                            IDS_WINDOW_MIC,   IDS_WINDOW_TDW,
                            IDS_WINDOW_GAL,   IDS_OPTIONS_START_LAST_WINDOW};
    // The numbered loader turns each label into "T" plus its text ID, so the loop shows which ID
    // each position carries. The loader is cleared afterwards so later tests get the built-in
    // texts again.
    SetStringLoader(NumberedLibrary);
    for (int32_t p = 0; p < kStartPageCount; ++p) {
        const std::string expected = "T" + std::to_string(ids[p]);
        EXPECT_EQ(ChoiceText(StartPageAt(p).label, true, 1),
                  std::u16string(expected.begin(), expected.end()));
    }
    SetStringLoader(nullptr);
}

TEST(GeneralPage, LanguageAndUnitCombos) {
    EXPECT_EQ(LanguagePosition(kEnglish), 1);
    EXPECT_EQ(LanguagePosition(kGerman), 0);
    // An unknown language code shows as position 0, German.
    EXPECT_EQ(LanguagePosition(0), 0);
    EXPECT_EQ(LanguageFromPosition(0, kEnglish), kGerman);
    EXPECT_EQ(LanguageFromPosition(1, kGerman), kEnglish);
    // Position 2 is not in the list, so the current language (the second argument) is kept.
    EXPECT_EQ(LanguageFromPosition(2, kGerman), kGerman);
    EXPECT_EQ(ChoiceText(kLanguageChoices[1], false, 0), u"*Englisch");

    EXPECT_EQ(LengthUnitPosition(0), 0);
    EXPECT_EQ(LengthUnitPosition(1), 1);
    EXPECT_EQ(ChoiceText(kLengthUnitChoices[1], false, 0), u"*Inch");

    Fixture f;
    ChooseVolumeUnit(9, *f.options);
    EXPECT_EQ(f.options->VolumeUnit, 9);
    EXPECT_EQ(f.options->VolumeUnitChangedFlag, 1);
    // 10 is past the last volume unit, index 9, so the choice is refused and 9 stays.
    ChooseVolumeUnit(10, *f.options);
    EXPECT_EQ(f.options->VolumeUnit, 9);
    EXPECT_EQ(ChoiceText(kVolumeUnitChoices[3], false, 0), u"*Gallon Imperial");
    EXPECT_EQ(kVolumeUnitChoices[9].textId, IDS_UNIT_FLUID_OUNCE_IMPERIAL);

    // The stored level is the position plus one, so a zero record maps to -1 and nothing is shown
    // as selected.
    EXPECT_EQ(CalculationLevelPosition(1), 0);
    EXPECT_EQ(CalculationLevelPosition(2), 1);
    EXPECT_EQ(CalculationLevelPosition(0), -1); // zero record: nothing selected
    // Choosing writes the position plus one: position 1 stores 2 and position 0 stores 1.
    ChooseCalculationLevel(1, *f.options);
    EXPECT_EQ(f.options->CalculationLevel, 2);
    ChooseCalculationLevel(0, *f.options);
    EXPECT_EQ(f.options->CalculationLevel, 1);
    EXPECT_EQ(ChoiceText(kCalculationLevelChoices[1], false, 0), u"Individuell");

    // Positions 0, 1 and 2 give 3, 7 and 30 days; any other position falls back to 3.
    EXPECT_EQ(ReportAgeDays(0), 3);
    EXPECT_EQ(ReportAgeDays(1), 7);
    EXPECT_EQ(ReportAgeDays(2), 30);
    EXPECT_EQ(ReportAgeDays(5), 3);
    EXPECT_EQ(ChoiceText(kReportAgeChoices[2], false, 0), u"*30 Tage");
}

TEST(GeneralPage, LengthUnitChangeAsksAndRestarts) {
    Fixture f;
    LVT_Options& o = *f.options;
    // The fresh record's unit is 0, so position 0 changes nothing and position 2 is no unit; only
    // position 1 needs a restart.
    EXPECT_FALSE(LengthUnitChangeNeedsRestart(0, o));
    EXPECT_FALSE(LengthUnitChangeNeedsRestart(2, o));
    EXPECT_TRUE(LengthUnitChangeNeedsRestart(1, o));
    // Answer No: nothing is called, nothing changes. Answer Yes:
    AcceptLengthUnit(1, o);
    EXPECT_EQ(o.LengthUnit, 1);
    EXPECT_EQ(o.PageModified[0], 1);
    // A pending page change becomes SaveRequired and is cleared; true reports that a save was
    // added.
    EXPECT_TRUE(RequestRestart(o));
    EXPECT_EQ(o.RestartRequired, 1);
    EXPECT_EQ(o.SaveRequired, 1);
    EXPECT_EQ(o.PageModified[0], 0);
    // Without unapplied changes the restart needs no save of its own.
    Fixture g;
    // RestartRequired is set in both cases.
    EXPECT_FALSE(RequestRestart(*g.options));
    EXPECT_EQ(g.options->RestartRequired, 1);
    EXPECT_EQ(g.options->SaveRequired, 0);

    const PageMessageTexts q = ResolvePageMessage(kLengthUnitRestartQuestion, false, 0);
    EXPECT_EQ(q.caption, u"*Frage");
    // Only the start and the end of the question text are compared.
    EXPECT_EQ(q.text.substr(0, 19), u"*Nach \u00c4ndern des Ei");
    EXPECT_EQ(q.text.substr(q.text.size() - 12), u"Fortfahren ?");
    EXPECT_EQ(kLengthUnitRestartQuestion.textId, IDS_OPTIONS_LENGTH_UNIT_RESTART);
    EXPECT_EQ(kLengthUnitRestartQuestion.captionId, IDS_QUESTION);
    EXPECT_TRUE(kLengthUnitRestartQuestion.yesNo);
    EXPECT_EQ(kLengthUnitRestartQuestion.owner, PageMessageOwner::Page);
}

// Typed text is trimmed and may use a comma as the decimal point. Inch values are stored in
// millimetres, so 1 inch becomes 25.40005. Text that does not read as a non-negative number is
// rewritten to the part read so far and nothing is stored, so the earlier 7.0 stays.
TEST(GeneralPage, SafetyValueIsALength) {
    struct Case {
        const char16_t* typed;
        int32_t unit;
        bool rewrite;
        const char16_t* text;
        float stored;
    } cases[] = {
        {u"1,5", kLengthMetric, false, u"1.5", 1.5f},
        {u" 2 ", kLengthMetric, false, u"2", 2.0f},
        {u"1", kLengthInch, false, u"1", 25.40005f},
        {u"-3", kLengthMetric, true, u"", 7.0f}, // cut: nothing stored
        {u"1.2.3", kLengthMetric, true, u"1.2", 7.0f},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.options->LengthUnit = uint8_t(c.unit);
        f.options->SafetyValue = 7.0f;
        const SafetyValueInput r = TypeSafetyValue(c.typed, *f.options);
        EXPECT_EQ(r.rewrite, c.rewrite);
        EXPECT_EQ(r.stored, !c.rewrite);
        EXPECT_EQ(r.text, c.text);
        EXPECT_FLOAT_EQ(f.options->SafetyValue, c.stored);
    }
    // The value is shown with two decimals in the current unit: 25.40005 mm reads 1.00 inch, and
    // 12.345 rounds to 12.35.
    EXPECT_EQ(FormatSafetyValue(1.0f, kLengthMetric), u"1.00");
    EXPECT_EQ(FormatSafetyValue(25.40005f, kLengthInch), u"1.00");
    EXPECT_EQ(FormatSafetyValue(12.345f, kLengthMetric), u"12.35");
}

TEST(GeneralPage, CancelRestoresTheFourWorkingCopies) {
    Fixture f;
    AppState& s = *f.state;
    LVT_Options& o = *f.options;
    s.StartupPage = kWindowKsm;
    s.Language = kGerman;
    o.SafetyValue = 1.0f;
    o.StartWithLastWindow = 0;
    o.LengthUnitChangedFlag = 1;
    o.VolumeUnitChangedFlag = 1;
    // Opening the page copies StartupPage, Language, SafetyValue and StartWithLastWindow, and
    // clears both unit-changed flags.
    const GeneralWorkingCopies copies = OpenGeneralPage(s, o);
    EXPECT_EQ(o.LengthUnitChangedFlag, 0);
    EXPECT_EQ(o.VolumeUnitChangedFlag, 0);

    // Several edits in a row, with the last-window choice made twice, show that cancel returns to
    // the values at opening and not to an intermediate state.
    ChooseStartPage(kStartPageLastWindow, s, o);
    ChooseStartPage(4, s, o);
    s.Language = LanguageFromPosition(1, s.Language);
    TypeSafetyValue(u"3", o);
    ChooseStartPage(kStartPageLastWindow, s, o);
    ChooseVolumeUnit(2, o);
    o.SaveRequired = 1;
    // Cancel restores the four copies and drops SaveRequired.
    CancelGeneralPage(copies, s, o);
    EXPECT_EQ(s.StartupPage, kWindowKsm);
    EXPECT_EQ(s.Language, kGerman);
    EXPECT_EQ(o.SafetyValue, 1.0f);
    EXPECT_EQ(o.StartWithLastWindow, 0);
    EXPECT_EQ(o.SaveRequired, 0);
    EXPECT_EQ(o.VolumeUnit, 2); // not one of the four
}

TEST(GeneralPage, ApplySavesOnlyAModifiedPage) {
    Fixture f;
    // Applying an unmodified page asks for no save and returns false.
    EXPECT_FALSE(ApplyGeneralPage(*f.options));
    EXPECT_EQ(f.options->SaveRequired, 0);
    f.options->PageModified[0] = 1;
    EXPECT_TRUE(ApplyGeneralPage(*f.options));
    EXPECT_EQ(f.options->SaveRequired, 1);
    EXPECT_EQ(f.options->PageModified[0], 0);
}

TEST(GeneralPage, ViewShowsTheSettings) {
    Fixture f;
    f.state->StartupPage = kWindowGal;
    f.state->Language = kEnglish;
    f.options->LengthUnit = 1;
    f.options->VolumeUnit = 4;
    f.options->SafetyValue = 50.8001f;
    f.options->OpenReportsAutomatically = 1;
    f.options->CalculationLevel = 2;
    // kWindowGal is position 12, and calculation level 2 shows as position 1. With the inch unit,
    // 50.8001 mm is shown as 2.00.
    const GeneralPageView v = ShowGeneralPage(*f.state, *f.options);
    EXPECT_EQ(v.startPage, 12);
    EXPECT_EQ(v.language, 1);
    EXPECT_EQ(v.lengthUnit, 1);
    EXPECT_EQ(v.volumeUnit, 4);
    EXPECT_EQ(v.safetyValue, u"2.00");
    EXPECT_TRUE(v.openReportsAutomatically);
    EXPECT_FALSE(v.copyUnitsToClipboard);
    EXPECT_EQ(v.calculationLevel, 1);
    f.options->VolumeUnit = 12;
    // A volume unit code outside the list shows as -1, nothing selected.
    EXPECT_EQ(ShowGeneralPage(*f.state, *f.options).volumeUnit, -1);
}

} // namespace lvt
