#pragma once
// Coolant mixing (function KSM, window code 122, dialog 710): how much
// concentrate, water or ready-mixed emulsion to add to, or remove from, a
// machine's coolant tank to reach a target concentration, and an estimate of
// the tank content from its inner dimensions or from a volume per height unit.
//
// Everything here is portable: the mode list, the enabling table, the unit
// conversions, the calculation of every mode with its failures (as data the
// window acts on), the refractometer readings, the tank estimation, the texts
// of the fields, the report text and the saved inputs. The dialog procedure
// only reads its fields into CoolantMixState, calls these functions and writes
// back what they return.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "settings/lvt_options.h"

namespace lvt {

// Report kind of the coolant reports: folder "KSM\", prefix "KSS Report_".
constexpr int kKsmReportKind = 4;

// ---------------------------------------------------------------- modes
// The values are the positions in the mode list; positions 1 and 5 are
// separators.
enum class KsmMode : uint8_t {
    NewEmulsion = 0,
    Raise = 2,                    // add concentrate, the volume grows
    RaiseSameVolume = 3,          // remove emulsion, add as much concentrate
    RaiseToVolume = 4,            // add concentrate and water up to a target volume
    LowerWithWater = 6,           // add water, the volume grows
    LowerWithWaterSameVolume = 7, // remove emulsion, add as much water
    LowerWithOnePercent = 8,      // add 1 % emulsion, the volume grows
    ReplaceWithOnePercent = 9,    // remove emulsion, add as much 1 % emulsion
};

constexpr int kKsmModePositions = 10;
// Without a language library the list ends after position 7.
constexpr int kKsmModePositionsBuiltIn = 8;

// The text a separator shows.
extern const char16_t kKsmModeSeparator[];

// One entry of the mode list: a separator, or a mode with its text (the
// built-in text without a language library, else the library's).
struct KsmModeEntry {
    int position;
    bool separator;
    uint32_t textId; // 0 for a separator
};
// The entries in list order: positions 0 to 7, with a language library also
// 8 and 9 (those two have no built-in text).
std::vector<KsmModeEntry> KsmModeList(bool languageModuleLoaded);

// The mode for a chosen list position: a separator selects the entry after
// it. Nothing for a position outside the list (entryCount entries).
std::optional<KsmMode> KsmModeAtPosition(int position, int entryCount);

// The mode of a saved position, or NewEmulsion when the position is a
// separator, out of range, or a mode the list does not offer.
KsmMode KsmModeOrDefault(int position, bool languageModuleLoaded);

// ---------------------------------------------------------------- enabling
enum class KsmEstimationMethod : uint8_t { InnerDimensions, VolumePerHeightUnit };

struct KsmControlEnable {
    uint16_t controlId;
    bool enabled;
};

// Enabled state of the inputs, results and tank-estimation controls in a mode.
// The tank fields listed are those of the method (the window creates only
// those).
std::vector<KsmControlEnable> KsmModeEnabling(KsmMode mode, KsmEstimationMethod method);

// ---------------------------------------------------------------- units
// Display volume unit <-> millilitres, rounded to three decimals (volume units
// 0 to 9 of the settings; factors in common/volume_units.h).
float KsmVolumeToMl(float displayValue, uint8_t volumeUnit);
float KsmVolumeFromMl(float millilitres, uint8_t volumeUnit);
// Display length unit <-> millimetres (25.400051 mm per inch, five decimals).
float KsmLengthToMm(float displayValue, uint8_t lengthUnit);
float KsmLengthFromMm(float millimetres, uint8_t lengthUnit);

// The name of a volume unit in labels: "[Liter]", "[Gallon US]" ...;
// "[Milliliter]" for a unit outside 0 to 9 (whose factor is 1).
const char16_t* KsmVolumeUnitName(uint8_t volumeUnit);

// ---------------------------------------------------------------- calculation
// The values of a calculation as shown: volumes in the display volume unit,
// concentrations in percent (already turned from readings where needed).
struct KsmInputs {
    KsmMode mode = KsmMode::NewEmulsion;
    float actualVolume = 0;
    float targetVolume = 0;
    float actualConcentration = 0;
    float targetConcentration = 0;
    float refractometerFactor = 0; // 0 = no readings in the report
    uint8_t volumeUnit = 0;
};

// Internal amounts in millilitres (single precision) and their display values
// (display volume unit, rounded to three decimals). A mode sets only the
// amounts it works out; the others stay 0.
struct KsmAmounts {
    float remove = 0;      // emulsion to remove
    float onePercent = 0;  // 1 % emulsion to add
    float water = 0;       // water to add
    float concentrate = 0; // concentrate to add
    float refill = 0;      // everything put into the tank
    float total = 0;       // tank volume afterwards
};

struct KsmResults {
    KsmInputs inputs;         // what was calculated; the report is built from this
    float actualVolumeMl = 0; // the inputs in millilitres
    float targetVolumeMl = 0;
    KsmAmounts ml;
    KsmAmounts shown;       // ml converted back to the display unit
    float mixerPercent = 0; // mixer setting
};

// Why a calculation gave no results.
enum class KsmFailure : uint8_t {
    None,
    TargetBelowActual,     // modes 2, 4; mode 3 also when equal
    TargetNotBelowActual,  // mode 6
    TargetBelowTwoPercent, // mode 8
    TargetBelowOnePercent, // mode 9
    TargetAboveActual,     // modes 7, 8, 9
    TargetEqualsActual,    // modes 7, 9
    TargetVolumeTooSmall,  // mode 4: the water amount came out negative
    ConcentrationAbove100, // a concentration the mode uses is above 100 %
};

enum class KsmOutcomeKind : uint8_t {
    NothingToDo, // target concentration 0: no message, no change, no report
    Calculated,  // show the results, write the report, auto-open it
    Failed,      // show the failure's message and act as it says
};

struct KsmOutcome {
    KsmOutcomeKind kind = KsmOutcomeKind::NothingToDo;
    KsmFailure failure = KsmFailure::None;
    KsmResults results; // valid when kind is Calculated
};

// One calculation in single precision (Algorithms of the window): the inputs
// are converted to millilitres, the mode's formula is applied with its divisor
// guards, and the amounts are converted back.
KsmOutcome CalculateCoolantMix(const KsmInputs& in);

// ---------------------------------------------------------------- messages
enum class KsmIcon : uint8_t { Information, Stop };

// What the window does with its result fields after a failure's message.
enum class KsmResultsAfter : uint8_t {
    Cleared,   // all seven result fields show 0 ("%6.2f") and the results are 0
    Unchanged, // the fields keep what they show
};

struct KsmMessage {
    uint32_t textId;
    uint32_t captionId;        // with a language library loaded
    uint32_t builtInCaptionId; // without one
    KsmIcon icon;
    KsmResultsAfter results;
    bool writesReport; // false for every failure: a report needs results
};

const KsmMessage& KsmFailureMessage(KsmFailure failure);
// The caption to show: captionId or builtInCaptionId.
uint32_t KsmMessageCaption(const KsmMessage& message, bool languageModuleLoaded);

// "*Eingabewerte überprüfen!" of the tank estimation (stop icon).
extern const KsmMessage kKsmCheckInputsMessage;

// ---------------------------------------------------------------- concentrations
// The two concentration fields hold concentrations in percent, or in
// refractometer mode readings that the factor turns into concentrations.
enum class KsmConcentrationField : uint8_t { Actual, Target };

struct KsmConcentrations {
    float actual = 0; // percent, as used by the calculation
    float target = 0;
    float typedActual = 0; // last value typed into each field
    float typedTarget = 0;
    float actualReading = 0;
    float targetReading = 0;
    bool typedActualFlag = false; // typed into since the last evaluation
    bool typedTargetFlag = false;
    bool refractometerMode = false;
};

// A value typed into a concentration field (not written by the window itself):
// kept and evaluated at once: the concentration itself, or in refractometer
// mode the reading, whose concentration is reading x factor.
void TypeConcentration(KsmConcentrations& c, KsmConcentrationField field, float typed,
                       float factor);
// Before a calculation. In refractometer mode the concentrations are worked
// out again from the readings with the factor as it stands now, so that a
// factor changed after typing counts. The typed flags are cleared.
void EvaluateConcentrations(KsmConcentrations& c, float factor);
// "*Anwenden" toggled. Switching on turns the concentrations into readings
// (concentration / factor; 0 when the factor is 0). The window then swaps the
// labels and calculates again.
void SwitchRefractometerMode(KsmConcentrations& c, bool on, float factor);

// Labels of the two concentration fields: concentration or reading labels.
uint32_t KsmConcentrationLabel(KsmConcentrationField field, bool refractometerMode);

// ---------------------------------------------------------------- tank
// Tank values in mm and ml, with the lengths as typed in inch where kept so.
struct KsmTankValues {
    float lengthMm = 0;
    float widthMm = 0;
    float cornerRadiusMm = 0;
    float heightUnitMm = 0;
    float volumePerHeightUnitMl = 0;
    float refractometerFactor = 0;
    std::u16string lengthText; // shown instead of the value in inch mode when not empty
    std::u16string widthText;
    std::u16string cornerRadiusText;
};

// The settings' current tank of the coolant window (KsmLength ...).
KsmTankValues KsmCurrentTank(const LVT_Options& options);
// The selected tank entry (KsmSelectedTank) of a machine; nothing when it names
// no used entry.
std::optional<KsmTankValues> KsmMachineTank(const MachineProfile& machine);

// The tank fields in display units. Fill height and height unit are lengths,
// the volume per height unit a volume. In inch mode a length that came from a
// tank kept as typed is shown as typed (its text is not empty); typing into
// the field clears the text.
struct KsmTankFields {
    float length = 0;
    float width = 0;
    float fillHeight = 0;
    float cornerRadius = 0;
    float heightUnit = 0;
    float volumePerHeightUnit = 0;
    std::u16string lengthText;
    std::u16string widthText;
    std::u16string cornerRadiusText;
};

enum class KsmEstimateError : uint8_t { None, MissingValues };

struct KsmEstimate {
    KsmEstimateError error = KsmEstimateError::None;
    float volumeMl = 0;
    float volume = 0; // display volume unit: the new actual volume
};

// "*Ermitteln". Inner dimensions need length, width and fill height (and a
// corner radius of at most half the length and width); volume per height unit
// needs fill height, height unit and volume per height unit. Otherwise
// MissingValues: the window shows kKsmCheckInputsMessage and keeps the actual
// volume.
KsmEstimate EstimateTankVolume(KsmEstimationMethod method, const KsmTankFields& f,
                               uint8_t lengthUnit, uint8_t volumeUnit);

// How a tank field is labelled and where the window creates it: the edit's
// top-left corner in dialog units (edit 80 x 25 pixels, the label painted to
// its left, starting at labelX).
enum class KsmUnitOf : uint8_t { None, Length, Volume };

struct KsmTankFieldSlot {
    uint16_t controlId;
    uint32_t labelId;
    KsmUnitOf unit;
    int16_t labelX, editX, y;
};
std::vector<KsmTankFieldSlot> KsmTankFieldSlots(KsmEstimationMethod method);

// ---------------------------------------------------------------- window state
// The working state of the window (the coolant state): the inputs as shown, in
// the display units of lengthUnit and volumeUnit.
struct CoolantMixState {
    KsmMode mode = KsmMode::NewEmulsion;
    KsmEstimationMethod method = KsmEstimationMethod::InnerDimensions;
    float actualVolume = 0;
    float targetVolume = 0;
    float refractometerFactor = 0;
    KsmConcentrations concentrations;
    KsmTankFields tank;
    bool programmaticUpdate = false; // the window is writing the concentration fields
    bool autoOpen = false;
    uint8_t lengthUnit = 0;
    uint8_t volumeUnit = 0;
};

// The inputs of a calculation: evaluates the concentrations first.
KsmInputs PrepareCalculation(CoolantMixState& s);

// A tank (current or machine entry) into the state's tank fields and factor;
// the fill height stays.
void ApplyTank(CoolantMixState& s, const KsmTankValues& tank);

// A value typed into the input field controlId: stored in the state; a
// concentration as the refractometer mode reads it; a tank length, width or
// corner radius drops the text it was kept as. Other controls are ignored.
void TypeCoolantInput(CoolantMixState& s, int controlId, float value);

// KsmBusyFlag of the settings is up while the window recomputes (settings may
// be null).
class KsmBusyScope {
  public:
    explicit KsmBusyScope(LVT_Options* o) : o_(o) {
        if (o_) {
            o_->KsmBusyFlag = 1;
        }
    }
    ~KsmBusyScope() {
        if (o_) {
            o_->KsmBusyFlag = 0;
        }
    }
    KsmBusyScope(const KsmBusyScope&) = delete;
    KsmBusyScope& operator=(const KsmBusyScope&) = delete;

  private:
    LVT_Options* o_;
};

// ---------------------------------------------------------------- field texts
using KsmFieldText = FieldText;

// A value written back into an input field: "%6.2f", with a third to fifth
// decimal only where the value has them, so that a restored or estimated value
// is not rounded away (a factor of 1.125 stays 1.125).
std::u16string KsmInputText(float value);

// The seven result fields after a calculation, "%6.2f".
std::vector<KsmFieldText> KsmResultTexts(const KsmResults& r);
// The seven result fields showing 0 ("%6.2f"): after a mode change and after a
// failure that clears the results.
std::vector<KsmFieldText> KsmZeroResultTexts();

// The two concentration fields: concentrations, or readings in refractometer
// mode. The window writes them with programmaticUpdate set.
std::vector<KsmFieldText> KsmConcentrationTexts(const KsmConcentrations& c);

// The tank fields of the state's method and the factor field; in inch mode a
// length kept as typed is shown as typed.
std::vector<KsmFieldText> KsmTankTexts(const CoolantMixState& s);

// Every input field (volumes, concentrations, factor, tank fields).
std::vector<KsmFieldText> KsmInputTexts(const CoolantMixState& s);

// Labels of the template's controls that carry a unit or change with the
// refractometer mode; the window sets them as text + " " + unit (length unit
// text of unit kind 1, or the volume unit name).
struct KsmLabel {
    uint16_t controlId;
    uint32_t textId;
    KsmUnitOf unit;
};
std::vector<KsmLabel> KsmLabels(bool refractometerMode);
std::u16string KsmLabelText(const TextLookup& texts, uint32_t textId, KsmUnitOf unit,
                            uint8_t lengthUnit, uint8_t volumeUnit);

// Texts of the template's other controls, set when a language library is
// loaded (the template holds the built-in texts).
struct KsmControlText {
    uint16_t controlId;
    uint32_t textId;
};
std::vector<KsmControlText> KsmControlTexts();

// ---------------------------------------------------------------- report
// The report text (at most 3,583 characters), every line ending with
// lineBreak; values "%6.2f" in the display units.
std::u16string BuildCoolantMixReport(const KsmResults& r, const TextLookup& texts,
                                     std::u16string_view dateTimeStamp,
                                     std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs
// All values and flags into the coolant part of UsedWindowData, marked valid.
void SaveCoolantMixInputs(const CoolantMixState& s, KsmSavedInputs& part);

// The saved part as a state in the current units (values saved in other units
// are converted), with the auto-open flag of the settings (the window takes it
// from there at every initialisation). A mode the list does not offer becomes
// mode 0. The programmatic-update flag always starts cleared.
CoolantMixState RestoreCoolantMixInputs(const KsmSavedInputs& part, uint8_t lengthUnit,
                                        uint8_t volumeUnit, bool languageModuleLoaded,
                                        bool autoOpenSetting);

} // namespace lvt
