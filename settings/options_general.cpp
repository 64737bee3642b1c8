#include "settings/options_general.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/units.h"

#include <algorithm>
#include <iterator>

namespace lvt {
namespace {

constexpr int32_t kLengthKind = 1;
constexpr uint32_t kGerman = 49;
constexpr uint32_t kEnglish = 44;
constexpr int kGeneralPage = 0;

// The combo shows its own built-in names; with a library the texts of the
// function windows' menu items are used.
const StartPageChoice kStartPages[kStartPageCount] = {
    {120, {66910, u"*Schnittdaten Berechnung"}},
    {121, {66912, u"*RS232 Daten\u00fcbertragung"}},
    {122, {66911, u"*KSM Berechnung"}},
    {123, {66914, u"*Teilapparat Berechnungen"}},
    {126, {66919, u"*Flansche"}},
    {127, {66918, u"*Verstiftungen"}},
    {128, {66913, u"*Sinuslineal"}},
    {129, {66915, u"*Bohrtiefen"}},
    {130, {66916, u"*Au\u00dfer Mitte drehen"}},
    {131, {66917, u"*Parallelst\u00fcckh\u00f6hen ermitteln"}},
    {133, {66920, u"*Umrechnungen / Berechnungen"}},
    {134, {66977, u"*Werkzeug-Datenbank"}},
    {140, {67030, u"*Material abl\u00e4ngen / abstechen"}},
    {0, {64987, u"*Zuletzt benutzes Funktionsfenster"}},
};

bool InRange(int32_t position, int32_t count) {
    return position >= 0 && position < count;
}

} // namespace

const TextChoice kLanguageChoices[kLanguageChoiceCount] = {{67256, u"*Deutsch"},
                                                           {67257, u"*Englisch"}};
const TextChoice kLengthUnitChoices[kLengthUnitChoiceCount] = {{67398, u"*Millimeter"},
                                                               {67399, u"*Inch"}};
const TextChoice kVolumeUnitChoices[kVolumeUnitChoiceCount] = {
    {67401, u"*Liter"},          {67402, u"*Milliliter"},
    {67403, u"*Gallon US"},      {67404, u"*Gallon Imperial"},
    {67405, u"*Pint US"},        {67406, u"*Pint Imperial"},
    {67407, u"*Quart US"},       {67408, u"*Quart Imperial"},
    {67409, u"*Fluid Ounce US"}, {67410, u"*Fluid Ounce Imperial"}};
const TextChoice kCalculationLevelChoices[kCalculationLevelChoiceCount] = {{65039, u"Standard"},
                                                                           {65040, u"Individuell"}};
const TextChoice kReportAgeChoices[kReportAgeChoiceCount] = {
    {64983, u"*3 Tage"}, {64984, u"*7 Tage"}, {64985, u"*30 Tage"}};

const PageMessage kLengthUnitRestartQuestion = {
    67797,
    u"*Nach \u00c4ndern des Einheitensystems muss das Programm neugestartet werden und alle "
    u"akutelle eingegebenen Arbeitswerte in den einzelnen Funktionsfenster gehen verloren. "
    u"Fortfahren ?",
    kOptionsQuestionCaptionId,
    u"*Frage",
    PageMessageIcon::Question,
    PageMessageOwner::Page,
    true};

const StartPageChoice& StartPageAt(int32_t position) {
    return kStartPages[std::clamp(position, 0, kStartPageCount - 1)];
}

int32_t StartPagePosition(uint32_t startupPage, uint8_t startWithLastWindow) {
    if (startWithLastWindow == 1) {
        return kStartPageLastWindow;
    }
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
    return InRange(position, kLengthUnitChoiceCount) &&
           position != LengthUnitPosition(options.LengthUnit);
}

void AcceptLengthUnit(int32_t position, LVT_Options& options) {
    if (!InRange(position, kLengthUnitChoiceCount)) {
        return;
    }
    options.LengthUnit = uint8_t(position);
    options.PageModified[kGeneralPage] = 1;
}

bool RequestRestart(LVT_Options& options) {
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
    options.VolumeUnitChangedFlag = 1;
}

std::u16string FormatSafetyValue(float mm, int32_t lengthUnit) {
    float shown = 0;
    ConvertForDisplay(mm, lengthUnit, kLengthKind, shown);
    return Format("%4.2f", shown);
}

SafetyValueInput TypeSafetyValue(std::u16string text, LVT_Options& options) {
    SafetyValueInput r;
    StripSpaces(text);
    const InputCheckResult check = CheckInputText(text, false, kCheckPositive);
    r.text = text;
    if (check.changed) {
        r.rewrite = true;
        return r;
    }
    float mm = 0;
    ConvertForStorage(ParseDoubleLikeWtof(text), options.LengthUnit, kLengthKind, mm);
    options.SafetyValue = mm;
    r.stored = true;
    return r;
}

int32_t CalculationLevelPosition(uint8_t level) {
    return level == 1 ? 0 : level == 2 ? 1 : -1;
}

void ChooseCalculationLevel(int32_t position, LVT_Options& options) {
    if (InRange(position, kCalculationLevelChoiceCount)) {
        options.CalculationLevel = uint8_t(position + 1);
    }
}

int32_t ReportAgeDays(int32_t position) {
    constexpr int32_t kDays[kReportAgeChoiceCount] = {3, 7, 30};
    return InRange(position, kReportAgeChoiceCount) ? kDays[position] : kDays[0];
}

GeneralWorkingCopies OpenGeneralPage(const AppState& state, LVT_Options& options) {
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
    v.volumeUnit = InRange(options.VolumeUnit, kVolumeUnitChoiceCount) ? options.VolumeUnit : -1;
    v.safetyValue = FormatSafetyValue(options.SafetyValue, options.LengthUnit);
    v.openReportsAutomatically = options.OpenReportsAutomatically != 0;
    v.copyUnitsToClipboard = options.CopyUnitsToClipboard != 0;
    v.calculationLevel = CalculationLevelPosition(options.CalculationLevel);
    return v;
}

} // namespace lvt
