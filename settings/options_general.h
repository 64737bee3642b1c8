#pragma once
// The general page of the Options dialog: start page, language, length and
// volume unit, safety value, calculation level, the age of reports to delete,
// and the values that Cancel restores.
#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

namespace lvt {

// ---------------------------------------------------------------- start page

// Positions 0..12 open a window by its code; position 13 is "the window used
// last" (StartWithLastWindow).
constexpr int32_t kStartPageCount = 14;
constexpr int32_t kStartPageLastWindow = 13;

struct StartPageChoice {
    uint32_t windowCode; // 0 for the last-window entry
    TextChoice label;
};
const StartPageChoice& StartPageAt(int32_t position); // position clamped to 0..13

// Position 13 when StartWithLastWindow is 1, else the position of StartupPage
// (0 when it is not in the list).
int32_t StartPagePosition(uint32_t startupPage, uint8_t startWithLastWindow);
// Stores the choice (StartupPage in AppState, StartWithLastWindow in the
// settings). A position outside 0..13 changes nothing.
void ChooseStartPage(int32_t position, AppState& state, LVT_Options& options);

// ---------------------------------------------------------------- language

constexpr int32_t kLanguageChoiceCount = 2;
extern const TextChoice kLanguageChoices[kLanguageChoiceCount]; // "*Deutsch", "*Englisch"
// kEnglish -> 1, anything else -> 0 (German).
int32_t LanguagePosition(uint32_t language);
// 0 -> kGerman, 1 -> kEnglish; any other position keeps current.
uint32_t LanguageFromPosition(int32_t position, uint32_t current);

// ---------------------------------------------------------------- length unit

constexpr int32_t kLengthUnitChoiceCount = 2;
extern const TextChoice kLengthUnitChoices[kLengthUnitChoiceCount]; // "*Millimeter", "*Inch"
int32_t LengthUnitPosition(uint8_t lengthUnit);                     // 1 for inch, else 0

// A change of the length unit needs a restart: the page asks this question
// (Yes/No, owned by the page) before it changes anything.
extern const PageMessage kLengthUnitRestartQuestion; // IDS_OPTIONS_LENGTH_UNIT_RESTART
// True when position is a different unit than the stored one (the page then
// asks the question); false for the same unit or a position outside 0..1.
bool LengthUnitChangeNeedsRestart(int32_t position, const LVT_Options& options);
// The user answered Yes: LengthUnit := position, the page is marked modified,
// then the restart request (RequestRestart).
void AcceptLengthUnit(int32_t position, LVT_Options& options);

// The restart request: RestartRequired := 1; when the general page has
// unapplied changes, SaveRequired := 1 and the page flag is cleared. Returns
// whether the page must ask the main window to save now. The page then
// presses OK; the main window restarts the program after the sheet closed.
bool RequestRestart(LVT_Options& options);

// ---------------------------------------------------------------- volume unit

constexpr int32_t kVolumeUnitChoiceCount = 10;
extern const TextChoice kVolumeUnitChoices[kVolumeUnitChoiceCount]; // IDS_UNIT_LITER ...
// VolumeUnit := position and VolumeUnitChangedFlag := 1; outside 0..9 nothing.
void ChooseVolumeUnit(int32_t position, LVT_Options& options);

// ---------------------------------------------------------------- safety value

// The stored safety value (mm) in the display length unit, "%4.2f".
std::u16string FormatSafetyValue(float mm, int32_t lengthUnit);

struct SafetyValueInput {
    bool rewrite = false; // the check cut the text: write text back, caret at its end
    std::u16string text;  // the checked text
    bool stored = false;  // SafetyValue was set
};
// The typed text: blanks removed, checked as a positive decimal; when the
// check changed nothing the value is converted for storage into SafetyValue.
SafetyValueInput TypeSafetyValue(std::u16string text, LVT_Options& options);

// ---------------------------------------------------------------- calculation level

constexpr int32_t kCalculationLevelChoiceCount = 2;
extern const TextChoice kCalculationLevelChoices[kCalculationLevelChoiceCount];
// 1 -> 0, 2 -> 1, anything else -> -1 (nothing selected).
int32_t CalculationLevelPosition(uint8_t level);
// 0 -> 1, 1 -> 2; outside nothing changes.
void ChooseCalculationLevel(int32_t position, LVT_Options& options);

// ---------------------------------------------------------------- old reports

constexpr int32_t kReportAgeChoiceCount = 3;
extern const TextChoice kReportAgeChoices[kReportAgeChoiceCount]; // 3, 7, 30 days
// 3, 7 or 30; the first choice (3 days) for a position outside the list.
int32_t ReportAgeDays(int32_t position);

// ---------------------------------------------------------------- page life

// The values Cancel restores, taken when the page is created.
struct GeneralWorkingCopies {
    uint32_t startupPage = 0;
    uint32_t language = 0;
    float safetyValue = 0;
    uint8_t startWithLastWindow = 0;
};

// Creation of the page: clears LengthUnitChangedFlag and VolumeUnitChangedFlag
// and returns the working copies.
GeneralWorkingCopies OpenGeneralPage(const AppState& state, LVT_Options& options);
// Cancel: the four values back, SaveRequired cleared.
void CancelGeneralPage(const GeneralWorkingCopies& copies, AppState& state, LVT_Options& options);
// Apply: when the page has unapplied changes, SaveRequired := 1 and the flag
// is cleared; returns whether the page asks the main window to save (and
// shows its values again).
bool ApplyGeneralPage(LVT_Options& options);

// What the page shows (combo positions, texts, check boxes).
struct GeneralPageView {
    int32_t startPage;
    int32_t language;
    int32_t lengthUnit;
    int32_t volumeUnit; // -1 when VolumeUnit is outside 0..9
    std::u16string safetyValue;
    bool openReportsAutomatically;
    bool copyUnitsToClipboard;
    int32_t calculationLevel;
};
GeneralPageView ShowGeneralPage(const AppState& state, const LVT_Options& options);

} // namespace lvt
