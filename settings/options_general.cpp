/*
 * Implements the general page of the Options dialog as plain functions over AppState and
 * LVT_Options. The Position functions map stored values to combo positions. The Choose and Accept
 * functions map a position back and ignore positions outside their list. OpenGeneralPage takes the
 * working copies that CancelGeneralPage restores. ApplyGeneralPage and RequestRestart turn the
 * page's modified flag into SaveRequired. The choice tables pair a text id with a fallback text.
 */
#include "settings/options_general.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/units.h"
#include "text_ids.h"

#include <algorithm>
#include <iterator>

namespace lvt {
namespace {

constexpr int32_t kLengthKind = 1;
// Index of this page in PageModified.
constexpr int kGeneralPage = 0;

// The combo shows its own built-in names; with a library the texts of the
// function windows' menu items are used.
const StartPageChoice kStartPages[kStartPageCount] = {
    {kWindowSdr, {IDS_WINDOW_SDR, u"*Schnittdaten Berechnung"}},
    {kWindowRs232, {IDS_WINDOW_RS232, u"*RS232 Daten\u00fcbertragung"}},
    {kWindowKsm, {IDS_WINDOW_KSM, u"*KSM Berechnung"}},
    {kWindowTa, {IDS_WINDOW_TA, u"*Teilapparat Berechnungen"}},
    {kWindowFla, {IDS_WINDOW_FLA, u"*Flansche"}},
    {kWindowStft, {IDS_WINDOW_STFT, u"*Verstiftungen"}},
    {kWindowSln, {IDS_WINDOW_SLN, u"*Sinuslineal"}},
    {kWindowBtb, {IDS_WINDOW_BTB, u"*Bohrtiefen"}},
    {kWindowAmdws, {IDS_WINDOW_AMDWS, u"*Au\u00dfer Mitte drehen"}},
    {kWindowPsh, {IDS_WINDOW_PSH, u"*Parallelst\u00fcckh\u00f6hen ermitteln"}},
    {kWindowMic, {IDS_WINDOW_MIC, u"*Umrechnungen / Berechnungen"}},
    {kWindowTdw, {IDS_WINDOW_TDW, u"*Werkzeug-Datenbank"}},
    {kWindowGal, {IDS_WINDOW_GAL, u"*Material abl\u00e4ngen / abstechen"}},
    {0, {IDS_OPTIONS_START_LAST_WINDOW, u"*Zuletzt benutzes Funktionsfenster"}},
};

// Valid positions run from 0 to count - 1; a negative position is never in range.
bool InRange(int32_t position, int32_t count) {
    return position >= 0 && position < count;
}

} // namespace

const TextChoice kLanguageChoices[kLanguageChoiceCount] = {
    {IDS_OPTIONS_LANGUAGE_GERMAN, u"*Deutsch"}, {IDS_OPTIONS_LANGUAGE_ENGLISH, u"*Englisch"}};
const TextChoice kLengthUnitChoices[kLengthUnitChoiceCount] = {
    {IDS_UNIT_MILLIMETER, u"*Millimeter"}, {IDS_UNIT_INCH, u"*Inch"}};
const TextChoice kVolumeUnitChoices[kVolumeUnitChoiceCount] = {
    {IDS_UNIT_LITER, u"*Liter"},
    {IDS_UNIT_MILLILITER, u"*Milliliter"},
    {IDS_UNIT_GALLON_US, u"*Gallon US"},
    {IDS_UNIT_GALLON_IMPERIAL, u"*Gallon Imperial"},
    {IDS_UNIT_PINT_US, u"*Pint US"},
    {IDS_UNIT_PINT_IMPERIAL, u"*Pint Imperial"},
    {IDS_UNIT_QUART_US, u"*Quart US"},
    {IDS_UNIT_QUART_IMPERIAL, u"*Quart Imperial"},
    {IDS_UNIT_FLUID_OUNCE_US, u"*Fluid Ounce US"},
    {IDS_UNIT_FLUID_OUNCE_IMPERIAL, u"*Fluid Ounce Imperial"}};
const TextChoice kCalculationLevelChoices[kCalculationLevelChoiceCount] = {
    {IDS_OPTIONS_LEVEL_STANDARD, u"Standard"}, {IDS_OPTIONS_LEVEL_CUSTOM, u"Individuell"}};
const TextChoice kReportAgeChoices[kReportAgeChoiceCount] = {
    {IDS_UNIT_3_DAYS, u"*3 Tage"}, {IDS_UNIT_7_DAYS, u"*7 Tage"}, {IDS_UNIT_30_DAYS, u"*30 Tage"}};

const PageMessage kLengthUnitRestartQuestion = {
    IDS_OPTIONS_LENGTH_UNIT_RESTART,
    u"*Nach \u00c4ndern des Einheitensystems muss das Programm neugestartet werden und alle "
    u"akutelle eingegebenen Arbeitswerte in den einzelnen Funktionsfenster gehen verloren. "
    u"Fortfahren ?",
    IDS_QUESTION,
    u"*Frage",
    PageMessageIcon::Question,
    PageMessageOwner::Page,
    true};

const StartPageChoice& StartPageAt(int32_t position) {
    // Example: -5 gives entry 0, and 20 gives entry 13, the last-window entry.
    return kStartPages[std::clamp(position, 0, kStartPageCount - 1)];
}

int32_t StartPagePosition(uint32_t startupPage, uint8_t startWithLastWindow) {
    if (startWithLastWindow == 1) {
        return kStartPageLastWindow;
    }
    // The loop stops before the last-window entry, so its code 0 never matches a StartupPage.
    for (int32_t i = 0; i < kStartPageLastWindow; ++i) {
        if (kStartPages[i].windowCode == startupPage) {
            return i;
        }
    }
    return 0;
}

void ChooseStartPage(int32_t position, AppState& state, LVT_Options& options) {
    if (!InRange(position, kStartPageCount)) {
        return;
    }
    // Choosing a window clears the flag. Choosing the last-window entry sets it and leaves
    // StartupPage as it was.
    options.StartWithLastWindow = 0;
    if (position == kStartPageLastWindow) {
        options.StartWithLastWindow = 1;
    } else {
        state.StartupPage = kStartPages[position].windowCode;
    }
}

int32_t LanguagePosition(uint32_t language) {
    return language == kEnglish ? 1 : 0;
}

uint32_t LanguageFromPosition(int32_t position, uint32_t current) {
    if (!InRange(position, kLanguageChoiceCount)) {
        return current;
    }
    return position == 0 ? kGerman : kEnglish;
}

int32_t LengthUnitPosition(uint8_t lengthUnit) {
    return lengthUnit == kLengthInch ? 1 : 0;
}

bool LengthUnitChangeNeedsRestart(int32_t position, const LVT_Options& options) {
    // Compared as positions, so any stored unit other than kLengthInch counts as millimetres.
    return InRange(position, kLengthUnitChoiceCount) &&
           position != LengthUnitPosition(options.LengthUnit);
}

void AcceptLengthUnit(int32_t position, LVT_Options& options) {
    if (!InRange(position, kLengthUnitChoiceCount)) {
        return;
    }
    // The combo position itself becomes the stored unit value. Marking the page lets a later Apply
    // or restart request save it.
    options.LengthUnit = uint8_t(position);
    options.PageModified[kGeneralPage] = 1;
}

bool RequestRestart(LVT_Options& options) {
    // RestartRequired is set even when false is returned.
    options.RestartRequired = 1;
    if (options.PageModified[kGeneralPage] != 1) {
        return false;
    }
    options.SaveRequired = 1;
    options.PageModified[kGeneralPage] = 0;
    return true;
}

void ChooseVolumeUnit(int32_t position, LVT_Options& options) {
    if (!InRange(position, kVolumeUnitChoiceCount)) {
        return;
    }
    options.VolumeUnit = uint8_t(position);
    // OpenGeneralPage clears this flag again.
    options.VolumeUnitChangedFlag = 1;
}

std::u16string FormatSafetyValue(float mm, int32_t lengthUnit) {
    float shown = 0;
    ConvertForDisplay(mm, lengthUnit, kLengthKind, shown);
    // Two decimals with a minimum width of 4, so 12.5 in display units becomes "12.50" and 0
    // becomes "0.00".
    return Format("%4.2f", shown);
}

SafetyValueInput TypeSafetyValue(std::u16string text, LVT_Options& options) {
    SafetyValueInput r;
    StripSpaces(text);
    const InputCheckResult check = CheckInputText(text, false, kCheckPositive);
    r.text = text;
    // A text the check altered is not stored: SafetyValue keeps its old value until a later call
    // passes the check unchanged.
    if (check.changed) {
        r.rewrite = true;
        return r;
    }
    float mm = 0;
    // The text is read in the display unit given by LengthUnit and converted to millimetres for
    // storage.
    ConvertForStorage(ParseDoubleLikeWtof(text), options.LengthUnit, kLengthKind, mm);
    options.SafetyValue = mm;
    r.stored = true;
    return r;
}

int32_t CalculationLevelPosition(uint8_t level) {
    // Levels are 1-based while combo positions are 0-based; level 0, or 3 and above, shows no
    // selection.
    return level == 1 ? 0 : level == 2 ? 1 : -1;
}

void ChooseCalculationLevel(int32_t position, LVT_Options& options) {
    if (InRange(position, kCalculationLevelChoiceCount)) {
        options.CalculationLevel = uint8_t(position + 1);
    }
}

int32_t ReportAgeDays(int32_t position) {
    constexpr int32_t kDays[kReportAgeChoiceCount] = {3, 7, 30};
    // Example: position 2 gives 30 days, and -1 or 3 give 3 days.
    return InRange(position, kReportAgeChoiceCount) ? kDays[position] : kDays[0];
}

GeneralWorkingCopies OpenGeneralPage(const AppState& state, LVT_Options& options) {
    // LengthUnit and VolumeUnit are not among the working copies, so Cancel does not restore them.
    options.LengthUnitChangedFlag = 0;
    options.VolumeUnitChangedFlag = 0;
    GeneralWorkingCopies c;
    c.startupPage = state.StartupPage;
    c.language = state.Language;
    c.safetyValue = options.SafetyValue;
    c.startWithLastWindow = options.StartWithLastWindow;
    return c;
}

void CancelGeneralPage(const GeneralWorkingCopies& copies, AppState& state, LVT_Options& options) {
    state.StartupPage = copies.startupPage;
    state.Language = copies.language;
    options.SafetyValue = copies.safetyValue;
    options.StartWithLastWindow = copies.startWithLastWindow;
    // PageModified is left as it is here.
    options.SaveRequired = 0;
}

bool ApplyGeneralPage(LVT_Options& options) {
    if (options.PageModified[kGeneralPage] != 1) {
        return false;
    }
    options.SaveRequired = 1;
    options.PageModified[kGeneralPage] = 0;
    return true;
}

GeneralPageView ShowGeneralPage(const AppState& state, const LVT_Options& options) {
    GeneralPageView v;
    v.startPage = StartPagePosition(state.StartupPage, options.StartWithLastWindow);
    v.language = LanguagePosition(state.Language);
    v.lengthUnit = LengthUnitPosition(options.LengthUnit);
    // Example: VolumeUnit 4 selects position 4, while 10 or more shows nothing.
    v.volumeUnit = InRange(options.VolumeUnit, kVolumeUnitChoiceCount) ? options.VolumeUnit : -1;
    v.safetyValue = FormatSafetyValue(options.SafetyValue, options.LengthUnit);
    v.openReportsAutomatically = options.OpenReportsAutomatically != 0;
    v.copyUnitsToClipboard = options.CopyUnitsToClipboard != 0;
    v.calculationLevel = CalculationLevelPosition(options.CalculationLevel);
    return v;
}

} // namespace lvt
