/*
 * Computes coolant emulsion mixing for the KSM window and prepares everything that window shows.
 * List positions map to modes, and each mode enables a fixed set of controls. CheckMode rejects
 * impossible targets, and ApplyFormula works in millilitres before the amounts are converted to
 * the display unit. Concentrations are kept either as typed values or as refractometer readings
 * times a factor, and the tank volume can be estimated from inner dimensions or from volume per
 * height unit. A calculation runs TypeCoolantInput edits on CoolantMixState, then
 * PrepareCalculation, then CalculateCoolantMix, and its results feed KsmResultTexts and
 * BuildCoolantMixReport.
 */
#include "calculators/coolant_mixing.h"

#include <cmath>

#include "common/format.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "common/volume_units.h"
#include "resources/ksm_ids.h"
#include "text_ids.h"

namespace lvt {

const char16_t kKsmModeSeparator[] = u"-----------------------------------------";

// ---------------------------------------------------------------- modes

namespace {

// By list position; positions 8 and 9 have no built-in text and are listed
// only with a language library.
struct ModeRow {
    // Both IDs are 0 in a separator row, which has no mode of its own.
    uint32_t listText;   // 0: separator
    uint32_t reportText; // title of the report
};

// The index is both the list position and the KsmMode value: RowOf indexes by the mode, and
// KsmModeAtPosition casts the position back. Rows 1 and 5 are therefore positions without a mode.
constexpr ModeRow kModeRows[kKsmModePositions] = {
    {IDS_KSM_MODE_NEW_EMULSION, IDS_KSM_REPORT_NEW_EMULSION},
    {0, 0},
    {IDS_KSM_MODE_RAISE, IDS_KSM_REPORT_RAISE},
    {IDS_KSM_MODE_RAISE_SAME_VOLUME, IDS_KSM_REPORT_RAISE_SAME_VOLUME},
    {IDS_KSM_MODE_RAISE_TO_VOLUME, IDS_KSM_REPORT_RAISE_TO_VOLUME},
    {0, 0},
    {IDS_KSM_MODE_LOWER_WITH_WATER, IDS_KSM_REPORT_LOWER_WITH_WATER},
    {IDS_KSM_MODE_LOWER_WITH_WATER_SAME_VOLUME, IDS_KSM_REPORT_LOWER_WITH_WATER_SAME_VOLUME},
    {IDS_KSM_MODE_LOWER_WITH_ONE_PERCENT, IDS_KSM_REPORT_LOWER_WITH_ONE_PERCENT},
    {IDS_KSM_MODE_REPLACE_WITH_ONE_PERCENT, IDS_KSM_REPORT_REPLACE_WITH_ONE_PERCENT},
};

int EntryCount(bool languageModuleLoaded) {
    return languageModuleLoaded ? kKsmModePositions : kKsmModePositionsBuiltIn;
}

// Indexes by the mode's numeric value, which is also its list position.
const ModeRow& RowOf(KsmMode mode) {
    return kModeRows[static_cast<int>(mode)];
}

} // namespace

std::vector<KsmModeEntry> KsmModeList(bool languageModuleLoaded) {
    std::vector<KsmModeEntry> out;
    for (int i = 0; i < EntryCount(languageModuleLoaded); ++i) {
        const ModeRow& row = kModeRows[i];
        // A row is flagged as a separator when its list text is 0.
        out.push_back({i, row.listText == 0, row.listText});
    }
    return out;
}

// Choosing a separator selects the mode below it: position 1 gives Raise (2), and position 5 gives
// LowerWithWater (6). A position outside the shown entries gives nothing.
std::optional<KsmMode> KsmModeAtPosition(int position, int entryCount) {
    if (position < 0 || position >= entryCount || position >= kKsmModePositions)
        return std::nullopt;
    // No separator is the last entry, so the entry after one always exists.
    if (kModeRows[position].listText == 0)
        ++position;
    return static_cast<KsmMode>(position);
}

// Unlike KsmModeAtPosition, a separator or a position that the current list does not show falls
// back to NewEmulsion. For example, a saved 8 without a language library restores as NewEmulsion.
KsmMode KsmModeOrDefault(int position, bool languageModuleLoaded) {
    if (position < 0 || position >= EntryCount(languageModuleLoaded) ||
        kModeRows[position].listText == 0)
        return KsmMode::NewEmulsion;
    return static_cast<KsmMode>(position);
}

// ---------------------------------------------------------------- enabling

namespace {

// Indexes the characters of an EnableRow string. kTank is the last column and also the number of
// columns that have a single control.
enum Col {
    kActualVolume,
    kActualConcentration,
    kTargetVolume,
    kTargetConcentration,
    kRemove,
    kOnePercent,
    kWater,
    kConcentrate,
    kMixer,
    kRefill,
    kTotal,
    kTank,
};

// Enabled inputs and results by mode, one character per column of Col
// ('1' enabled): actual volume, actual concentration, target volume, target
// concentration, remove, 1 % emulsion, water, concentrate, mixer, refill,
// total, tank estimation.
struct EnableRow {
    KsmMode mode;
    const char* on;
};

// Example for NewEmulsion, "001100111110": target volume, target concentration, water,
// concentrate, mixer, refill and total are on. Actual values, remove, 1 % emulsion and the tank
// group are off.
constexpr EnableRow kEnableRows[] = {
    {KsmMode::NewEmulsion, "001100111110"},
    {KsmMode::Raise, "110100010111"},
    {KsmMode::RaiseSameVolume, "110110010111"},
    {KsmMode::RaiseToVolume, "111100111111"},
    {KsmMode::LowerWithWater, "110100100111"},
    {KsmMode::LowerWithWaterSameVolume, "110110100111"},
    {KsmMode::LowerWithOnePercent, "110101000111"},
    {KsmMode::ReplaceWithOnePercent, "110111000111"},
};

// The control of each column, in Col order. The tank column has several controls and is handled
// separately.
constexpr uint16_t kColumnControls[kTank] = {IDC_KSM_ACTUAL_VOLUME, IDC_KSM_ACTUAL_CONCENTRATION,
                                             IDC_KSM_TARGET_VOLUME, IDC_KSM_TARGET_CONCENTRATION,
                                             IDC_KSM_REMOVE,        IDC_KSM_ONE_PERCENT,
                                             IDC_KSM_WATER,         IDC_KSM_CONCENTRATE,
                                             IDC_KSM_MIXER,         IDC_KSM_REFILL,
                                             IDC_KSM_TOTAL};

// The two estimation radio buttons and the estimate button follow the tank column's character.
constexpr uint16_t kTankControls[] = {IDC_KSM_TANK_BY_DIMENSIONS, IDC_KSM_TANK_BY_VOLUME,
                                      IDC_KSM_ESTIMATE};

// A mode without a row gets the NewEmulsion row.
const EnableRow& EnableRowOf(KsmMode mode) {
    for (const EnableRow& row : kEnableRows)
        if (row.mode == mode)
            return row;
    return kEnableRows[0];
}

} // namespace

// The eleven column controls come first. After them come the three tank controls and the tank
// fields of the given estimation method, and all of these take the tank character's state.
std::vector<KsmControlEnable> KsmModeEnabling(KsmMode mode, KsmEstimationMethod method) {
    const EnableRow& row = EnableRowOf(mode);
    std::vector<KsmControlEnable> out;
    for (int c = 0; c < kTank; ++c)
        out.push_back({kColumnControls[c], row.on[c] == '1'});
    const bool tank = row.on[kTank] == '1';
    for (uint16_t id : kTankControls)
        out.push_back({id, tank});
    for (const KsmTankFieldSlot& slot : KsmTankFieldSlots(method))
        out.push_back({slot.controlId, tank});
    return out;
}

// ---------------------------------------------------------------- units

float KsmVolumeToMl(float displayValue, uint8_t volumeUnit) {
    // The volume is converted to millilitres and then rounded to three decimals.
    return static_cast<float>(RoundTo3Decimals(VolumeForStorage(displayValue, volumeUnit)));
}

float KsmVolumeFromMl(float millilitres, uint8_t volumeUnit) {
    return static_cast<float>(RoundTo3Decimals(VolumeForDisplay(millilitres, volumeUnit)));
}

float KsmLengthToMm(float displayValue, uint8_t lengthUnit) {
    float out = displayValue;
    ConvertForStorage(displayValue, lengthUnit, kConvLength, out);
    return out;
}

float KsmLengthFromMm(float millimetres, uint8_t lengthUnit) {
    float out = millimetres;
    ConvertForDisplay(millimetres, lengthUnit, kConvLength, out);
    return out;
}

const char16_t* KsmVolumeUnitName(uint8_t volumeUnit) {
    static const char16_t* const kNames[kVolumeUnitCount] = {
        u"[Liter]",    u"[Milliliter]", u"[Gallon US]", u"[Gallon Imp]",     u"[Pint US]",
        u"[Pint Imp]", u"[Quart US]",   u"[Quart Imp]", u"[Fluid Ounce US]", u"[Fluid Ounce Imp]"};
    // A unit index outside the table is named as millilitres.
    return volumeUnit < kVolumeUnitCount ? kNames[volumeUnit] : kNames[1];
}

// ---------------------------------------------------------------- calculation

namespace {

bool UsesActual(KsmMode mode) {
    return mode != KsmMode::NewEmulsion;
}

// The failure of a mode's precondition, checked in the order of the message
// table. ci and ct in percent.
KsmFailure CheckMode(KsmMode mode, float ci, float ct) {
    // The 100 % check comes before any mode rule. The actual concentration counts only in modes
    // that read it, so NewEmulsion ignores it.
    if (ct > 100.0f || (UsesActual(mode) && ci > 100.0f))
        return KsmFailure::ConcentrationAbove100;
    switch (mode) {
    case KsmMode::NewEmulsion: break;
    case KsmMode::Raise:
    case KsmMode::RaiseToVolume:
        if (ct < ci)
            return KsmFailure::TargetBelowActual;
        break;
    case KsmMode::RaiseSameVolume:
        // Unlike Raise and RaiseToVolume, equal concentrations also fail here.
        if (ct <= ci)
            return KsmFailure::TargetBelowActual;
        break;
    case KsmMode::LowerWithWater:
        if (ct >= ci)
            return KsmFailure::TargetNotBelowActual;
        break;
    case KsmMode::LowerWithWaterSameVolume:
        if (ct > ci)
            return KsmFailure::TargetAboveActual;
        if (ct == ci)
            return KsmFailure::TargetEqualsActual;
        break;
    case KsmMode::LowerWithOnePercent:
        // The 2 % floor keeps |ct - 1| in ApplyFormula at 1 or more, so that division never meets
        // zero.
        if (ct < 2.0f)
            return KsmFailure::TargetBelowTwoPercent;
        if (ct > ci)
            return KsmFailure::TargetAboveActual;
        break;
    case KsmMode::ReplaceWithOnePercent:
        // A target below 1 % fails only when it is also below the actual. For example, ct 0.8 over
        // ci 0.5 passes this line and then fails as above the actual.
        if (ct < 1.0f && ct < ci)
            return KsmFailure::TargetBelowOnePercent;
        if (ct > ci)
            return KsmFailure::TargetAboveActual;
        if (ct == ci)
            return KsmFailure::TargetEqualsActual;
        break;
    }
    return KsmFailure::None;
}

// The formulas, single precision, volumes in ml. Differences of two terms are
// written so that they cancel exactly when the concentrations (and in mode 4
// the volumes) are the same before and after: Vi ct/100 - ci/100 Vi as
// Vi (ct - ci) / 100, (|ct - ci| + |ct - 1|) Vi / |ct - 1| - Vi as
// |ct - ci| Vi / |ct - 1|. Written as they stand, the two terms round apart and
// leave "-0.00" results, a false "too small" failure in mode 4 (water a few
// thousandths of a millilitre below 0), or a mixer setting of tiny / tiny.
// In the same-volume modes the amount put in (concentrate, water or 1 %
// emulsion) is also the refill.
void ApplyFormula(KsmMode mode, float vi, float vt, float ci, float ct, KsmAmounts& a,
                  float& mixer) {
    switch (mode) {
    // Example with vt 10000 ml and ct 5: concentrate 500, water 9500, refill and total 10000,
    // mixer 5.
    case KsmMode::NewEmulsion:
        a.concentrate = vt / 100.0f * ct;
        a.water = vt - a.concentrate;
        a.total = a.refill = vt;
        mixer = ct;
        break;
    // Adds concentrate to vi. Example with vi 100000 ml, ci 4, ct 6: divisor 0.94, concentrate
    // 100000 × 2 / 100 / 0.94 = 2127.66, total 102127.66. A target of 100 % gives divisor 0, and
    // the concentrate is then 0.
    case KsmMode::Raise: {
        const float divisor = 1.0f - ct / 100.0f;
        a.concentrate = divisor == 0 ? 0.0f : vi * (ct - ci) / 100.0f / divisor;
        a.refill = a.concentrate;
        a.total = vi + a.concentrate;
        break;
    }
    // The same volume is first removed and then replaced with concentrate. Example with vi 100000,
    // ci 4, ct 6: divisor 0.96, concentrate and removal 2083.33, total stays 100000.
    case KsmMode::RaiseSameVolume: {
        const float divisor = 1.0f - ci / 100.0f;
        a.concentrate = divisor == 0 ? 0.0f : vi * (ct - ci) / 100.0f / divisor;
        a.remove = a.refill = a.concentrate;
        a.total = vi;
        break;
    }
    // Example with vi 100000 at 4 % and vt 120000 at 6 %: concentrate (720000 - 400000) / 100 =
    // 3200, water 16800, refill 20000, total 120000, mixer 3200 / 20000 × 100 = 16.
    case KsmMode::RaiseToVolume:
        a.concentrate = (vt * ct - vi * ci) / 100.0f;
        a.water = vt - vi - a.concentrate;
        a.refill = a.water + a.concentrate;
        a.total = a.refill + vi;
        // A refill of 0 gives a mixer setting of 0 instead of dividing by zero.
        mixer = a.refill == 0 ? 0.0f : a.concentrate / a.refill * 100.0f;
        break;
    // Only water is added, so the total grows. Example with vi 100000, ci 6, ct 4: total 150000,
    // water 50000. ct is never 0 here, because CalculateCoolantMix returns earlier.
    case KsmMode::LowerWithWater:
        a.total = ci / 100.0f * vi / (ct / 100.0f);
        a.water = a.refill = a.total - vi;
        break;
    // Example with vi 100000, ci 6, ct 4: 100000 / 6 × 2 = 33333.33 is removed and replaced by
    // water.
    case KsmMode::LowerWithWaterSameVolume:
        a.water = vi / ci * (ci - ct);
        a.remove = a.refill = a.water;
        a.total = vi;
        break;
    // Example with vi 100000, ci 6, ct 4: 2 × 100000 / 3 = 66666.67 of 1 % emulsion, total
    // 166666.67. That total holds (6000 + 666.67) ml of concentrate, which is 4 %.
    case KsmMode::LowerWithOnePercent:
        a.onePercent = a.refill = std::fabs(ct - ci) * vi / std::fabs(ct - 1.0f);
        a.total = vi + a.onePercent;
        break;
    // Example with vi 100000, ci 6, ct 4: divisor 3 + 2 = 5, so 40000 is removed and replaced by 1
    // % emulsion. The 3600 + 400 ml of concentrate in 100000 gives 4 %.
    case KsmMode::ReplaceWithOnePercent: {
        const float divisor = std::fabs(ct - 1.0f) + std::fabs(ct - ci);
        // A divisor of 0 needs ct equal to both 1 and ci, and CheckMode already rejects ct equal
        // to ci.
        a.onePercent = divisor == 0 ? 0.0f : vi / divisor * std::fabs(ct - ci);
        a.remove = a.refill = a.onePercent;
        a.total = vi;
        break;
    }
    }
}

// Converts the six amounts to the display unit. The mixer setting is a percentage and is not part
// of KsmAmounts.
KsmAmounts ForDisplay(const KsmAmounts& ml, uint8_t unit) {
    KsmAmounts d;
    d.remove = KsmVolumeFromMl(ml.remove, unit);
    d.onePercent = KsmVolumeFromMl(ml.onePercent, unit);
    d.water = KsmVolumeFromMl(ml.water, unit);
    d.concentrate = KsmVolumeFromMl(ml.concentrate, unit);
    d.refill = KsmVolumeFromMl(ml.refill, unit);
    d.total = KsmVolumeFromMl(ml.total, unit);
    return d;
}

KsmOutcome Failed(KsmFailure failure) {
    KsmOutcome out;
    out.kind = KsmOutcomeKind::Failed;
    out.failure = failure;
    return out;
}

} // namespace

// The steps run in a fixed order. The check runs on the raw concentrations, the volumes are
// converted to ml, and the formula runs; only after that can RaiseToVolume fail on negative water.
// A target concentration of 0 returns a default outcome without any check or message.
KsmOutcome CalculateCoolantMix(const KsmInputs& in) {
    const float ci = in.actualConcentration;
    const float ct = in.targetConcentration;
    if (ct == 0)
        return {};
    const KsmFailure failure = CheckMode(in.mode, ci, ct);
    if (failure != KsmFailure::None)
        return Failed(failure);
    KsmOutcome out;
    KsmResults& r = out.results;
    // The raw inputs are kept in the results for the report.
    r.inputs = in;
    // Volumes go into the formula in ml; concentrations stay in percent.
    r.actualVolumeMl = KsmVolumeToMl(in.actualVolume, in.volumeUnit);
    r.targetVolumeMl = KsmVolumeToMl(in.targetVolume, in.volumeUnit);
    ApplyFormula(in.mode, r.actualVolumeMl, r.targetVolumeMl, ci, ct, r.ml, r.mixerPercent);
    // Example with vi 100000 at 4 % and vt 101000 at 6 %: concentrate 2060, water 1000 - 2060 =
    // -1060, which gives this failure.
    if (in.mode == KsmMode::RaiseToVolume && r.ml.water < 0)
        return Failed(KsmFailure::TargetVolumeTooSmall);
    r.shown = ForDisplay(r.ml, in.volumeUnit);
    out.kind = KsmOutcomeKind::Calculated;
    return out;
}

// ---------------------------------------------------------------- messages

namespace {

// Info and Stop differ in icon and captions. Stop uses one caption ID for both caption fields, and
// both leave the last field false.
constexpr KsmMessage Info(uint32_t text, KsmResultsAfter after) {
    return {text, IDS_ERROR_CAPTION, IDS_KSM_MESSAGE_CAPTION, KsmIcon::Information, after, false};
}

constexpr KsmMessage Stop(uint32_t text, KsmResultsAfter after) {
    return {text, IDS_KSM_ERROR_CAPTION, IDS_KSM_ERROR_CAPTION, KsmIcon::Stop, after, false};
}

struct FailureRow {
    KsmFailure failure;
    KsmMessage message;
};

// Gives each failure its text, its icon, and whether the window clears its results or leaves them
// as they are.
constexpr FailureRow kFailureRows[] = {
    {KsmFailure::TargetBelowActual, Info(IDS_KSM_TARGET_BELOW_ACTUAL, KsmResultsAfter::Cleared)},
    {KsmFailure::TargetNotBelowActual,
     Info(IDS_KSM_TARGET_NOT_BELOW_ACTUAL, KsmResultsAfter::Cleared)},
    {KsmFailure::TargetBelowTwoPercent,
     Info(IDS_KSM_TARGET_BELOW_TWO_PERCENT, KsmResultsAfter::Cleared)},
    {KsmFailure::TargetBelowOnePercent,
     Info(IDS_KSM_TARGET_BELOW_ONE_PERCENT, KsmResultsAfter::Unchanged)},
    {KsmFailure::TargetAboveActual,
     Info(IDS_KSM_CHOOSE_RAISING_FUNCTION, KsmResultsAfter::Unchanged)},
    {KsmFailure::TargetEqualsActual,
     Info(IDS_KSM_TARGET_EQUALS_ACTUAL, KsmResultsAfter::Unchanged)},
    {KsmFailure::TargetVolumeTooSmall,
     Stop(IDS_KSM_TARGET_VOLUME_TOO_SMALL, KsmResultsAfter::Cleared)},
    {KsmFailure::ConcentrationAbove100,
     Info(IDS_KSM_CONCENTRATION_ABOVE_100, KsmResultsAfter::Cleared)},
};

} // namespace

// This message has no KsmFailure row of its own.
const KsmMessage kKsmCheckInputsMessage = Stop(IDS_KSM_CHECK_INPUTS, KsmResultsAfter::Unchanged);

const KsmMessage& KsmFailureMessage(KsmFailure failure) {
    for (const FailureRow& row : kFailureRows)
        if (row.failure == failure)
            return row.message;
    // KsmFailure::None has no message; the first row keeps the reference valid.
    return kFailureRows[0].message;
}

// With a language library loaded, the message's captionId is used; otherwise the built-in caption
// is used.
uint32_t KsmMessageCaption(const KsmMessage& message, bool languageModuleLoaded) {
    return languageModuleLoaded ? message.captionId : message.builtInCaptionId;
}

// ---------------------------------------------------------------- concentrations

namespace {

// A factor of 0 gives a reading of 0 instead of dividing by zero.
float Reading(float concentration, float factor) {
    return factor == 0 ? 0.0f : concentration / factor;
}

} // namespace

// Remembers the typed value, marks it as typed, and then sets the concentration. In plain mode the
// typed value is the concentration. In refractometer mode the typed value is a reading, and the
// concentration is reading × factor, so 5 at factor 1.2 gives 6.
void TypeConcentration(KsmConcentrations& c, KsmConcentrationField field, float typed,
                       float factor) {
    const bool actual = field == KsmConcentrationField::Actual;
    (actual ? c.typedActual : c.typedTarget) = typed;
    (actual ? c.typedActualFlag : c.typedTargetFlag) = true;
    float& concentration = actual ? c.actual : c.target;
    if (!c.refractometerMode) {
        concentration = typed;
        return;
    }
    (actual ? c.actualReading : c.targetReading) = typed;
    concentration = typed * factor;
}

// Recomputes the concentrations from the stored readings with the factor given now, so a factor
// typed after the readings still counts. The typed flags are cleared in either mode.
void EvaluateConcentrations(KsmConcentrations& c, float factor) {
    if (c.refractometerMode) {
        c.actual = c.actualReading * factor;
        c.target = c.targetReading * factor;
    }
    c.typedActualFlag = false;
    c.typedTargetFlag = false;
}

// Switching on derives readings from the current concentrations, so 6 % at factor 1.5 reads 4.
// Switching off keeps the concentrations and leaves the readings as they were.
void SwitchRefractometerMode(KsmConcentrations& c, bool on, float factor) {
    if (on && !c.refractometerMode) {
        c.actualReading = Reading(c.actual, factor);
        c.targetReading = Reading(c.target, factor);
    }
    c.refractometerMode = on;
}

uint32_t KsmConcentrationLabel(KsmConcentrationField field, bool refractometerMode) {
    if (field == KsmConcentrationField::Actual)
        return refractometerMode ? IDS_KSM_LABEL_ACTUAL_READING
                                 : IDS_KSM_LABEL_ACTUAL_CONCENTRATION;
    return refractometerMode ? IDS_KSM_LABEL_TARGET_READING : IDS_KSM_LABEL_TARGET_CONCENTRATION;
}

// ---------------------------------------------------------------- tank

namespace {

// Text is taken only when its used flag is exactly 1. It is read up to the terminator or up to
// capacity, whichever comes first.
std::u16string TypedText(const char16_t* text, size_t capacity, uint8_t used) {
    if (used != 1)
        return {};
    size_t n = 0;
    while (n < capacity && text[n] != 0)
        ++n;
    return std::u16string(text, n);
}

constexpr double kPi = 3.14159265359;

KsmEstimate Missing() {
    KsmEstimate e;
    e.error = KsmEstimateError::MissingValues;
    return e;
}

// V = (L W h - (r^2 - pi r^2 / 4) h 4) / 1000 ml: the box less the four
// corners that the radius cuts off.
KsmEstimate ByDimensions(const KsmTankFields& f, uint8_t lengthUnit) {
    const float l = KsmLengthToMm(f.length, lengthUnit);
    const float w = KsmLengthToMm(f.width, lengthUnit);
    const float h = KsmLengthToMm(f.fillHeight, lengthUnit);
    const float r = KsmLengthToMm(f.cornerRadius, lengthUnit);
    // A corner radius beyond half a side describes no tank; the formula would
    // then give a volume that is too small or even negative.
    if (l == 0 || w == 0 || h == 0 || 2.0f * r > l || 2.0f * r > w)
        return Missing();
    // The full circle area is computed in double and then narrowed to float; a quarter of it is
    // the rounded part of each corner.
    const float circle = static_cast<float>(kPi * static_cast<double>(r) * r);
    KsmEstimate e;
    e.volumeMl = (l * w * h - (r * r - circle * 0.25f) * h * 4.0f) / 1000.0f;
    return e;
}

// V = h / u * v. A height unit of 0 counts as a missing value: the volume would
// otherwise become 0 and overwrite the actual volume.
KsmEstimate ByVolumePerHeightUnit(const KsmTankFields& f, uint8_t lengthUnit, uint8_t volumeUnit) {
    const float h = KsmLengthToMm(f.fillHeight, lengthUnit);
    const float u = KsmLengthToMm(f.heightUnit, lengthUnit);
    const float v = KsmVolumeToMl(f.volumePerHeightUnit, volumeUnit);
    if (h == 0 || v == 0 || u == 0)
        return Missing();
    KsmEstimate e;
    e.volumeMl = h / u * v;
    return e;
}

} // namespace

// Reads the tank values from the options, already in mm and ml. The typed length and width texts
// come along only when they were kept.
KsmTankValues KsmCurrentTank(const LVT_Options& o) {
    KsmTankValues t;
    t.lengthMm = o.KsmLength;
    t.widthMm = o.KsmWidth;
    t.cornerRadiusMm = o.KsmCornerRadius;
    t.heightUnitMm = o.KsmHeightUnit;
    t.volumePerHeightUnitMl = o.KsmVolumePerHeightUnit;
    t.refractometerFactor = o.KsmRefractometerFactor;
    t.lengthText = TypedText(o.KsmLengthText, 256, o.KsmLengthTextUsed);
    t.widthText = TypedText(o.KsmWidthText, 256, o.KsmWidthTextUsed);
    return t;
}

// Returns no tank when the selected index is outside the machine's tanks or when the selected
// entry has no name.
std::optional<KsmTankValues> KsmMachineTank(const MachineProfile& m) {
    if (m.KsmSelectedTank >= static_cast<uint32_t>(kKsmTankCount))
        return std::nullopt;
    const KsmTankEntry& e = m.KsmTanks[m.KsmSelectedTank];
    if (e.TankName[0] == 0)
        return std::nullopt;
    KsmTankValues t;
    t.lengthMm = e.Length;
    t.widthMm = e.Width;
    t.cornerRadiusMm = e.CornerRadius;
    // The volume per height unit means nothing without its height unit, so the
    // entry's height unit comes along.
    t.heightUnitMm = e.HeightUnit;
    t.volumePerHeightUnitMl = e.VolumePerHeightUnit;
    t.refractometerFactor = e.RefractometerFactor;
    t.lengthText = TypedText(e.LengthText, 256, e.LengthTextUsed);
    t.widthText = TypedText(e.WidthText, 256, e.WidthTextUsed);
    t.cornerRadiusText = TypedText(e.CornerRadiusText, 256, e.CornerRadiusTextUsed);
    return t;
}

// The volume in the display unit is filled in only when the estimate has no error.
KsmEstimate EstimateTankVolume(KsmEstimationMethod method, const KsmTankFields& f,
                               uint8_t lengthUnit, uint8_t volumeUnit) {
    KsmEstimate e = method == KsmEstimationMethod::InnerDimensions
                        ? ByDimensions(f, lengthUnit)
                        : ByVolumePerHeightUnit(f, lengthUnit, volumeUnit);
    if (e.error == KsmEstimateError::None)
        e.volume = KsmVolumeFromMl(e.volumeMl, volumeUnit);
    return e;
}

// The rows sit 19 units apart, starting at y 96. The fill-height field is the third row with
// dimensions but the first row with volume per height unit, so its position depends on the method.
std::vector<KsmTankFieldSlot> KsmTankFieldSlots(KsmEstimationMethod method) {
    // Inside the tank group of ksm.rc, below its two radio buttons.
    constexpr int16_t kLabelX = 285, kEditX = 455;
    using U = KsmUnitOf;
    if (method == KsmEstimationMethod::InnerDimensions)
        return {
            {IDC_KSM_TANK_LENGTH, IDS_KSM_LABEL_TANK_LENGTH, U::Length, kLabelX, kEditX, 96},
            {IDC_KSM_TANK_WIDTH, IDS_KSM_LABEL_TANK_WIDTH, U::Length, kLabelX, kEditX, 115},
            {IDC_KSM_FILL_HEIGHT, IDS_KSM_LABEL_FILL_HEIGHT, U::Length, kLabelX, kEditX, 134},
            {IDC_KSM_CORNER_RADIUS, IDS_KSM_LABEL_CORNER_RADIUS, U::Length, kLabelX, kEditX, 153}};
    return {{IDC_KSM_FILL_HEIGHT, IDS_KSM_LABEL_FILL_HEIGHT, U::Length, kLabelX, kEditX, 96},
            {IDC_KSM_VOLUME_PER_HEIGHT_UNIT, IDS_KSM_LABEL_VOLUME_PER_HEIGHT_UNIT, U::Volume,
             kLabelX, kEditX, 115},
            {IDC_KSM_HEIGHT_UNIT, IDS_KSM_LABEL_HEIGHT_UNIT, U::Length, kLabelX, kEditX, 134}};
}

// ---------------------------------------------------------------- window state

KsmInputs PrepareCalculation(CoolantMixState& s) {
    // Evaluating first makes the inputs use readings × the current factor. It also clears the
    // typed flags in the state itself, so this call changes s.
    EvaluateConcentrations(s.concentrations, s.refractometerFactor);
    KsmInputs in;
    in.mode = s.mode;
    in.actualVolume = s.actualVolume;
    in.targetVolume = s.targetVolume;
    in.actualConcentration = s.concentrations.actual;
    in.targetConcentration = s.concentrations.target;
    in.refractometerFactor = s.refractometerFactor;
    in.volumeUnit = s.volumeUnit;
    return in;
}

// Converts tank values from mm and ml into the window's units. The fill height is not part of them
// and keeps its value, while the refractometer factor is replaced.
void ApplyTank(CoolantMixState& s, const KsmTankValues& t) {
    const uint8_t lu = s.lengthUnit;
    s.tank.length = KsmLengthFromMm(t.lengthMm, lu);
    s.tank.width = KsmLengthFromMm(t.widthMm, lu);
    s.tank.cornerRadius = KsmLengthFromMm(t.cornerRadiusMm, lu);
    s.tank.heightUnit = KsmLengthFromMm(t.heightUnitMm, lu);
    s.tank.volumePerHeightUnit = KsmVolumeFromMl(t.volumePerHeightUnitMl, s.volumeUnit);
    s.tank.lengthText = t.lengthText;
    s.tank.widthText = t.widthText;
    s.tank.cornerRadiusText = t.cornerRadiusText;
    s.refractometerFactor = t.refractometerFactor;
}

void TypeCoolantInput(CoolantMixState& s, int controlId, float v) {
    KsmTankFields& t = s.tank;
    KsmConcentrations& c = s.concentrations;
    switch (controlId) {
    case IDC_KSM_ACTUAL_VOLUME: s.actualVolume = v; break;
    case IDC_KSM_TARGET_VOLUME: s.targetVolume = v; break;
    // The factor in force at typing time sets the concentration. PrepareCalculation later
    // recomputes it from the reading with whatever factor is in force then.
    case IDC_KSM_ACTUAL_CONCENTRATION:
        TypeConcentration(c, KsmConcentrationField::Actual, v, s.refractometerFactor);
        break;
    case IDC_KSM_TARGET_CONCENTRATION:
        TypeConcentration(c, KsmConcentrationField::Target, v, s.refractometerFactor);
        break;
    case IDC_KSM_FACTOR: s.refractometerFactor = v; break;
    // A new number replaces the text kept from an inch input, so LengthText shows the number from
    // then on.
    case IDC_KSM_TANK_LENGTH:
        t.length = v;
        t.lengthText.clear();
        break;
    case IDC_KSM_TANK_WIDTH:
        t.width = v;
        t.widthText.clear();
        break;
    case IDC_KSM_CORNER_RADIUS:
        t.cornerRadius = v;
        t.cornerRadiusText.clear();
        break;
    case IDC_KSM_FILL_HEIGHT: t.fillHeight = v; break;
    case IDC_KSM_HEIGHT_UNIT: t.heightUnit = v; break;
    case IDC_KSM_VOLUME_PER_HEIGHT_UNIT: t.volumePerHeightUnit = v; break;
    // Controls without a case, including the result fields, change nothing.
    default: break;
    }
}

// ---------------------------------------------------------------- field texts

namespace {

// Width 6 with two decimals, so 5 becomes "  5.00".
std::u16string Fixed2(float v) {
    return Format("%6.2f", v);
}

struct ResultField {
    uint16_t controlId;
    // A member pointer that picks which shown amount a result field displays.
    float KsmAmounts::*amount; // nullptr: the mixer setting
};

// The result fields in the order that KsmResultTexts lists them.
constexpr ResultField kResultFields[] = {
    {IDC_KSM_REMOVE, &KsmAmounts::remove},
    {IDC_KSM_ONE_PERCENT, &KsmAmounts::onePercent},
    {IDC_KSM_WATER, &KsmAmounts::water},
    {IDC_KSM_CONCENTRATE, &KsmAmounts::concentrate},
    {IDC_KSM_MIXER, nullptr},
    {IDC_KSM_REFILL, &KsmAmounts::refill},
    {IDC_KSM_TOTAL, &KsmAmounts::total},
};

// In inch mode a length kept as typed is shown as typed.
std::u16string LengthText(float value, const std::u16string& typed, uint8_t lengthUnit) {
    // Only inch mode shows a kept typed text. In any other unit the number is formatted, even if a
    // text was kept.
    if (lengthUnit == kLengthInch && !typed.empty())
        return typed;
    return KsmInputText(value);
}

} // namespace

// Formats with five decimals, trims trailing zeros down to two decimals, and left-pads to six
// characters. For example, 2.5 gives "2.50000", then "2.50", then "  2.50", while 1234.56789 stays
// as it is.
std::u16string KsmInputText(float value) {
    std::u16string s = Format("%.5f", value);
    const size_t point = s.find(u'.');
    if (point != std::u16string::npos) {
        while (s.size() > point + 3 && s.back() == u'0')
            s.pop_back();
    }
    if (s.size() < 6)
        s.insert(0, 6 - s.size(), u' ');
    return s;
}

std::vector<KsmFieldText> KsmResultTexts(const KsmResults& r) {
    std::vector<KsmFieldText> out;
    // The mixer field shows mixerPercent unconverted; every other field shows an amount that is
    // already in the display unit.
    for (const ResultField& f : kResultFields)
        out.push_back({f.controlId, Fixed2(f.amount ? r.shown.*f.amount : r.mixerPercent)});
    return out;
}

// Builds the result texts of a default-constructed KsmResults.
std::vector<KsmFieldText> KsmZeroResultTexts() {
    return KsmResultTexts(KsmResults{});
}

// In refractometer mode the fields show readings, otherwise concentrations, both in the
// six-character input form.
std::vector<KsmFieldText> KsmConcentrationTexts(const KsmConcentrations& c) {
    const bool readings = c.refractometerMode;
    return {{IDC_KSM_ACTUAL_CONCENTRATION, KsmInputText(readings ? c.actualReading : c.actual)},
            {IDC_KSM_TARGET_CONCENTRATION, KsmInputText(readings ? c.targetReading : c.target)}};
}

// Lists only the fields of the current method, in slot order, and the factor field always comes
// last.
std::vector<KsmFieldText> KsmTankTexts(const CoolantMixState& s) {
    const KsmTankFields& t = s.tank;
    const uint8_t lu = s.lengthUnit;
    std::vector<KsmFieldText> out;
    for (const KsmTankFieldSlot& slot : KsmTankFieldSlots(s.method)) {
        switch (slot.controlId) {
        case IDC_KSM_TANK_LENGTH:
            out.push_back({slot.controlId, LengthText(t.length, t.lengthText, lu)});
            break;
        case IDC_KSM_TANK_WIDTH:
            out.push_back({slot.controlId, LengthText(t.width, t.widthText, lu)});
            break;
        case IDC_KSM_CORNER_RADIUS:
            out.push_back({slot.controlId, LengthText(t.cornerRadius, t.cornerRadiusText, lu)});
            break;
        case IDC_KSM_FILL_HEIGHT:
            out.push_back({slot.controlId, KsmInputText(t.fillHeight)});
            break;
        case IDC_KSM_HEIGHT_UNIT:
            out.push_back({slot.controlId, KsmInputText(t.heightUnit)});
            break;
        case IDC_KSM_VOLUME_PER_HEIGHT_UNIT:
            out.push_back({slot.controlId, KsmInputText(t.volumePerHeightUnit)});
            break;
        }
    }
    out.push_back({IDC_KSM_FACTOR, KsmInputText(s.refractometerFactor)});
    return out;
}

// Collects every input the window writes back: the volumes, then the two concentration fields,
// then the tank fields and the factor.
std::vector<KsmFieldText> KsmInputTexts(const CoolantMixState& s) {
    std::vector<KsmFieldText> out = {{IDC_KSM_ACTUAL_VOLUME, KsmInputText(s.actualVolume)},
                                     {IDC_KSM_TARGET_VOLUME, KsmInputText(s.targetVolume)}};
    for (KsmFieldText& f : KsmConcentrationTexts(s.concentrations))
        out.push_back(std::move(f));
    for (KsmFieldText& f : KsmTankTexts(s))
        out.push_back(std::move(f));
    return out;
}

// The unit kind decides which suffix KsmLabelText adds. Concentration and mixer labels have no
// suffix, and the concentration labels follow refractometer mode.
std::vector<KsmLabel> KsmLabels(bool refractometerMode) {
    using U = KsmUnitOf;
    return {
        {IDC_KSM_ACTUAL_VOLUME_LABEL, IDS_KSM_LABEL_ACTUAL_VOLUME, U::Volume},
        {IDC_KSM_TARGET_VOLUME_LABEL, IDS_KSM_LABEL_TARGET_VOLUME, U::Volume},
        {IDC_KSM_ACTUAL_CONCENTRATION_LABEL,
         KsmConcentrationLabel(KsmConcentrationField::Actual, refractometerMode), U::None},
        {IDC_KSM_TARGET_CONCENTRATION_LABEL,
         KsmConcentrationLabel(KsmConcentrationField::Target, refractometerMode), U::None},
        {IDC_KSM_REMOVE_LABEL, IDS_KSM_LABEL_REMOVE, U::Volume},
        {IDC_KSM_ONE_PERCENT_LABEL, IDS_KSM_LABEL_ONE_PERCENT, U::Volume},
        {IDC_KSM_WATER_LABEL, IDS_KSM_LABEL_WATER, U::Volume},
        {IDC_KSM_CONCENTRATE_LABEL, IDS_KSM_LABEL_CONCENTRATE, U::Volume},
        {IDC_KSM_MIXER_LABEL, IDS_KSM_LABEL_MIXER, U::None},
        {IDC_KSM_REFILL_LABEL, IDS_KSM_LABEL_REFILL, U::Volume},
        {IDC_KSM_TOTAL_LABEL, IDS_KSM_LABEL_TOTAL, U::Volume},
    };
}

// Length units take their name from texts through UnitStringId, while volume units take theirs
// from the fixed table of KsmVolumeUnitName.
std::u16string KsmLabelText(const TextLookup& texts, uint32_t textId, KsmUnitOf unit,
                            uint8_t lengthUnit, uint8_t volumeUnit) {
    switch (unit) {
    case KsmUnitOf::Length:
        return LabelWithUnit(texts(textId), texts(UnitStringId(kUnitLength, lengthUnit)));
    case KsmUnitOf::Volume: return LabelWithUnit(texts(textId), KsmVolumeUnitName(volumeUnit));
    case KsmUnitOf::None: break;
    }
    return texts(textId);
}

std::vector<KsmControlText> KsmControlTexts() {
    return {
        {IDC_KSM_GROUP_TANK, IDS_KSM_GROUP_TANK},
        {IDC_KSM_TANK_BY_DIMENSIONS, IDS_KSM_RADIO_DIMENSIONS},
        {IDC_KSM_TANK_BY_VOLUME, IDS_KSM_RADIO_VOLUME_PER_UNIT},
        {IDC_KSM_ESTIMATE, IDS_KSM_ESTIMATE},
        {IDC_KSM_GROUP_REFRACTOMETER, IDS_KSM_GROUP_REFRACTOMETER},
        {IDC_KSM_FACTOR_LABEL, IDS_KSM_LABEL_FACTOR},
        {IDC_KSM_APPLY_REFRACTOMETER, IDS_KSM_APPLY_REFRACTOMETER},
        {IDC_KSM_CALCULATE, IDS_CALCULATE},
        {IDC_KSM_REPORT, IDS_KSM_REPORT},
        {IDC_KSM_AUTO_OPEN, IDS_KSM_AUTO_OPEN},
        {IDC_KSM_MENU, IDS_MENU},
        {IDC_KSM_EXIT, IDS_EXIT},
    };
}

// ---------------------------------------------------------------- report

namespace {

// Every report value has unit kind none and two decimals.
void Value(ReportLines& lines, uint32_t textId, float v) {
    lines.Value(textId, kUnitNone, Fixed2(v));
}

// The reading line and the blank line after it appear only with a nonzero factor, which also
// avoids a division by zero.
void AddActualLines(ReportLines& lines, const KsmResults& r) {
    const KsmInputs& in = r.inputs;
    Value(lines, IDS_KSM_REPORT_ACTUAL_VOLUME, KsmVolumeFromMl(r.actualVolumeMl, in.volumeUnit));
    Value(lines, IDS_KSM_REPORT_ACTUAL_CONCENTRATION, in.actualConcentration);
    if (in.refractometerFactor != 0) {
        Value(lines, IDS_KSM_REPORT_ACTUAL_READING,
              in.actualConcentration / in.refractometerFactor);
        lines.Empty();
    }
}

// When a factor is set, the factor line closes the target block.
void AddTargetLines(ReportLines& lines, const KsmResults& r, bool withVolume) {
    const KsmInputs& in = r.inputs;
    if (withVolume)
        Value(lines, IDS_KSM_REPORT_TARGET_VOLUME,
              KsmVolumeFromMl(r.targetVolumeMl, in.volumeUnit));
    Value(lines, IDS_KSM_REPORT_TARGET_CONCENTRATION, in.targetConcentration);
    if (in.refractometerFactor != 0) {
        Value(lines, IDS_KSM_REPORT_TARGET_READING,
              in.targetConcentration / in.refractometerFactor);
        lines.Empty();
        Value(lines, IDS_KSM_REPORT_FACTOR, in.refractometerFactor);
    }
}

void AddInputLines(ReportLines& lines, const KsmResults& r) {
    const KsmMode mode = r.inputs.mode;
    if (mode != KsmMode::NewEmulsion)
        AddActualLines(lines, r);
    // NewEmulsion reports no actual values. Only NewEmulsion and RaiseToVolume report a target
    // volume, the same two modes whose kEnableRows entry enables it.
    AddTargetLines(lines, r, mode == KsmMode::NewEmulsion || mode == KsmMode::RaiseToVolume);
}

// The amounts of a mode in report order.
void AddAmountLines(ReportLines& lines, const KsmResults& r) {
    // NewEmulsion lists three lines and two blank lines and then returns. Every other mode lists
    // its amounts and ends with one blank line.
    const KsmAmounts& a = r.shown;
    switch (r.inputs.mode) {
    case KsmMode::NewEmulsion:
        Value(lines, IDS_KSM_REPORT_WATER, a.water);
        Value(lines, IDS_KSM_REPORT_CONCENTRATE, a.concentrate);
        Value(lines, IDS_KSM_REPORT_MIXER, r.mixerPercent);
        lines.Empty(2);
        return;
    case KsmMode::Raise: Value(lines, IDS_KSM_REPORT_CONCENTRATE, a.concentrate); break;
    case KsmMode::RaiseSameVolume:
        Value(lines, IDS_KSM_REPORT_REMOVE_FOR_CONCENTRATE, a.remove);
        Value(lines, IDS_KSM_REPORT_CONCENTRATE, a.concentrate);
        break;
    case KsmMode::RaiseToVolume:
        Value(lines, IDS_KSM_REPORT_CONCENTRATE, a.concentrate);
        Value(lines, IDS_KSM_REPORT_WATER, a.water);
        break;
    case KsmMode::LowerWithWater: Value(lines, IDS_KSM_REPORT_WATER, a.water); break;
    case KsmMode::LowerWithWaterSameVolume:
        Value(lines, IDS_KSM_REPORT_REMOVE, a.remove);
        Value(lines, IDS_KSM_REPORT_WATER, a.water);
        break;
    case KsmMode::LowerWithOnePercent:
        Value(lines, IDS_KSM_REPORT_ONE_PERCENT, a.onePercent);
        break;
    case KsmMode::ReplaceWithOnePercent:
        Value(lines, IDS_KSM_REPORT_REMOVE, a.remove);
        Value(lines, IDS_KSM_REPORT_ONE_PERCENT, a.onePercent);
        break;
    }
    lines.Empty();
}

// Modes 0 and 4 close with their own advice followed by the general one, modes
// 2, 6 and 8 with the general one only, the same-volume modes with nothing.
void AddClosing(ReportLines& lines, KsmMode mode) {
    lines.Empty();
    switch (mode) {
    case KsmMode::NewEmulsion:
        lines.Line(lines.texts()(IDS_KSM_REPORT_NOTE_NEW_EMULSION) +
                   lines.texts()(IDS_KSM_REPORT_NOTE_CHECK));
        break;
    case KsmMode::RaiseToVolume:
        lines.Line(lines.texts()(IDS_KSM_REPORT_NOTE_RAISE_TO_VOLUME) +
                   lines.texts()(IDS_KSM_REPORT_NOTE_CHECK));
        break;
    case KsmMode::Raise:
    case KsmMode::LowerWithWater:
    case KsmMode::LowerWithOnePercent: lines.Text(IDS_KSM_REPORT_NOTE_CHECK); break;
    case KsmMode::RaiseSameVolume:
    case KsmMode::LowerWithWaterSameVolume:
    case KsmMode::ReplaceWithOnePercent: break;
    }
}

} // namespace

// The report runs in this order: heading, mode title, inputs, the mode's amounts, refill and
// total, then the notes.
std::u16string BuildCoolantMixReport(const KsmResults& r, const TextLookup& texts,
                                     std::u16string_view dateTimeStamp,
                                     std::u16string_view lineBreak) {
    // Every value line has unit kind "none", so the length unit plays no part.
    ReportLines lines(texts, kLengthMetric, lineBreak);
    lines.Heading(IDS_WINDOW_KSM, dateTimeStamp);
    // The mode's report title comes from its kModeRows entry.
    lines.Text(RowOf(r.inputs.mode).reportText);
    lines.Dashes(69);
    lines.Empty();
    lines.Text(IDS_KSM_REPORT_INPUTS);
    AddInputLines(lines, r);
    lines.Dashes(44);
    lines.Text(IDS_KSM_REPORT_RESULTS);
    AddAmountLines(lines, r);
    Value(lines, IDS_KSM_REPORT_REFILL, r.shown.refill);
    Value(lines, IDS_KSM_REPORT_TOTAL, r.shown.total);
    lines.Empty(2);
    lines.Dashes(69);
    lines.Text(IDS_KSM_REPORT_NOTES);
    AddClosing(lines, r.inputs.mode);
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveCoolantMixInputs(const CoolantMixState& s, KsmSavedInputs& p) {
    // Values are saved in the window's units together with those units, so that restoring can
    // convert them. The concentration is written twice, as the value and as the used value, and
    // Valid is set to 1.
    const KsmConcentrations& c = s.concentrations;
    p.ActualVolume = s.actualVolume;
    p.TargetVolume = s.targetVolume;
    p.ActualConcentration = c.actual;
    p.TargetConcentration = c.target;
    p.RefractometerFactor = s.refractometerFactor;
    p.TankLength = s.tank.length;
    p.TankWidth = s.tank.width;
    p.FillHeight = s.tank.fillHeight;
    p.VolumePerHeightUnit = s.tank.volumePerHeightUnit;
    p.CornerRadius = s.tank.cornerRadius;
    p.HeightUnit = s.tank.heightUnit;
    p.TypedActualValue = c.typedActual;
    p.TypedTargetValue = c.typedTarget;
    p.ActualConcentrationUsed = c.actual;
    p.TargetConcentrationUsed = c.target;
    p.ActualReading = c.actualReading;
    p.TargetReading = c.targetReading;
    // Each estimation method gets its own flag.
    p.DimensionsMethodSelected = s.method == KsmEstimationMethod::InnerDimensions;
    p.VolumePerUnitMethodSelected = s.method == KsmEstimationMethod::VolumePerHeightUnit;
    p.TypedActualFlag = c.typedActualFlag;
    p.TypedTargetFlag = c.typedTargetFlag;
    p.ProgrammaticUpdate = s.programmaticUpdate;
    // The mode is saved as its list position.
    p.ModeIndex = static_cast<uint8_t>(s.mode);
    p.RefractometerMode = c.refractometerMode;
    p.AutoOpen = s.autoOpen;
    p.Valid = 1;
    p.LengthUnit = s.lengthUnit;
    p.VolumeUnit = s.volumeUnit;
}

namespace {

// A value saved in one unit, shown in another.
float Volume(float saved, uint8_t from, uint8_t to) {
    // Equal units return the saved value untouched, which avoids a round trip through ml and its
    // rounding to three decimals.
    return from == to ? saved : KsmVolumeFromMl(KsmVolumeToMl(saved, from), to);
}

float Length(float saved, uint8_t from, uint8_t to) {
    return from == to ? saved : KsmLengthFromMm(KsmLengthToMm(saved, from), to);
}

} // namespace

// Volumes and lengths are converted from the saved units to the current ones. Concentrations,
// readings and the factor are copied unchanged. The mode goes through KsmModeOrDefault, and
// auto-open comes from the setting rather than from the saved inputs.
CoolantMixState RestoreCoolantMixInputs(const KsmSavedInputs& p, uint8_t lengthUnit,
                                        uint8_t volumeUnit, bool languageModuleLoaded,
                                        bool autoOpenSetting) {
    CoolantMixState s;
    s.lengthUnit = lengthUnit;
    s.volumeUnit = volumeUnit;
    s.mode = KsmModeOrDefault(p.ModeIndex, languageModuleLoaded);
    // Volume per height unit is restored when its flag is set; any other case restores inner
    // dimensions.
    s.method = p.VolumePerUnitMethodSelected ? KsmEstimationMethod::VolumePerHeightUnit
                                             : KsmEstimationMethod::InnerDimensions;
    const uint8_t vu = p.VolumeUnit;
    const uint8_t lu = p.LengthUnit;
    s.actualVolume = Volume(p.ActualVolume, vu, volumeUnit);
    s.targetVolume = Volume(p.TargetVolume, vu, volumeUnit);
    s.refractometerFactor = p.RefractometerFactor;
    s.tank.length = Length(p.TankLength, lu, lengthUnit);
    s.tank.width = Length(p.TankWidth, lu, lengthUnit);
    s.tank.fillHeight = Length(p.FillHeight, lu, lengthUnit);
    s.tank.cornerRadius = Length(p.CornerRadius, lu, lengthUnit);
    s.tank.heightUnit = Length(p.HeightUnit, lu, lengthUnit);
    s.tank.volumePerHeightUnit = Volume(p.VolumePerHeightUnit, vu, volumeUnit);
    KsmConcentrations& c = s.concentrations;
    c.actual = p.ActualConcentration;
    c.target = p.TargetConcentration;
    c.typedActual = p.TypedActualValue;
    c.typedTarget = p.TypedTargetValue;
    c.actualReading = p.ActualReading;
    c.targetReading = p.TargetReading;
    c.typedActualFlag = p.TypedActualFlag != 0;
    c.typedTargetFlag = p.TypedTargetFlag != 0;
    c.refractometerMode = p.RefractometerMode != 0;
    s.autoOpen = autoOpenSetting;
    return s;
}

} // namespace lvt
