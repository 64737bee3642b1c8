/*
 * Turns a diameter and a cutting speed into spindle speed and dwell times and, depending on the
 * feed mode, into feed, plunge and rotary feeds. It then snaps the speed onto the machine's
 * stepped spindle speeds and repeats the dependent values at that step. CalculateCuttingData
 * converts the typed inputs to mm and m/min, computes the theoretical speed, picks a step through
 * SelectSpeedStep and the step choice, then fills the dwell, cutting-speed and feed results; the
 * texts, the report and the hand-over all read that CuttingDataResults. Lookup tables tie each
 * result item to its control, report text and unit kind, and each feed mode to the items and
 * enabled controls it shows, so field texts and report lines share one order. The remaining
 * functions move values between the window, the tool data exchange block and the saved-inputs
 * part, storing in mm and m/min and showing them in the display unit of lengthUnit.
 */
#include "calculators/cutting_data.h"

#include <cmath>
#include <limits>

#include "common/format.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "reports/report_lines.h"

namespace lvt {

namespace {

// Returns the value converted by ConvertForDisplay; out starts as value, so if the conversion
// leaves out untouched the input comes back unchanged.
float ToDisplay(float value, uint8_t lengthUnit, int32_t kind) {
    float out = value;
    ConvertForDisplay(value, lengthUnit, kind, out);
    return out;
}

// Counterpart of ToDisplay, from the typed display unit to the stored metric form of the given
// conversion kind.
float ToStorage(float value, uint8_t lengthUnit, int32_t kind) {
    float out = value;
    ConvertForStorage(value, lengthUnit, kind, out);
    return out;
}

constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;

// Truncation toward zero into an int32; values beyond its range saturate and
// NaN gives 0, so absurd inputs (a diameter of 1e-9 mm) show a large number
// instead of undefined behaviour.
int32_t TruncToInt32(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Index of the first used step, or -1 when all kSpeedStepCount entries are 0, which
// SelectSpeedStep turns into three zero steps.
int FirstNonZero(const float* speeds) {
    for (int i = 0; i < kSpeedStepCount; ++i)
        if (speeds[i] != 0)
            return i;
    return -1;
}

// The step above index i, or the step at i itself when none is above it.
float StepAbove(const float* speeds, int i) {
    if (i + 1 < kSpeedStepCount && speeds[i + 1] != 0)
        return speeds[i + 1];
    return speeds[i];
}

// Nearest, and any value outside the enumeration, yields steps.nearest.
int32_t ChosenStep(const SpeedSteps& steps, SpeedStepChoice choice) {
    switch (choice) {
    case SpeedStepChoice::OneLower: return steps.lower;
    case SpeedStepChoice::OneHigher: return steps.higher;
    case SpeedStepChoice::Nearest: break;
    }
    return steps.nearest;
}

// Only the speed-only mode has no feeds; the axial mode has feed and plunge feeds but no rotary
// feed (see HasRotaryFeed).
bool HasFeeds(FeedMode mode) {
    return mode != FeedMode::SpeedOnly;
}

bool HasRotaryFeed(FeedMode mode) {
    return mode == FeedMode::PerRevolution || mode == FeedMode::PerTooth;
}

// Feed per spindle revolution in mm: fn, or z * fz (single precision) per tooth.
float FeedPerRevolutionMm(const CuttingDataInputs& in) {
    // Example: 4 teeth at 0.05 mm per tooth give 0.2 mm per revolution. Every other mode, the
    // axial one included, uses feedPerRevolution after conversion.
    if (in.feedMode == FeedMode::PerTooth) {
        const float fzMm = ToStorage(in.feedPerTooth, in.lengthUnit, kConvLength);
        return static_cast<float>(in.toothCount) * fzMm;
    }
    return ToStorage(in.feedPerRevolution, in.lengthUnit, kConvLength);
}

// Speed times feed per revolution as a double product, kept in single precision.
float FeedRate(int32_t speed, float feedPerRevMm) {
    return static_cast<float>(static_cast<double>(speed) * static_cast<double>(feedPerRevMm));
}

// Example: 50 percent of 76.2 mm/min gives 38.1 mm/min, computed in float from the already rounded
// feed rate.
float PlungeFeed(int32_t percent, float feedRate) {
    return static_cast<float>(percent) * feedRate / 100.0f;
}

// Reads the speeds already in r, so it must run after theoreticalSpeed, stepSpeed and
// rotaryRadiusMm are set. Each early return leaves the remaining fields at their default 0, so the
// speed-only mode keeps all feeds at 0 and the axial mode its rotary feeds.
void CalculateFeeds(const CuttingDataInputs& in, CuttingDataResults& r) {
    if (!HasFeeds(in.feedMode))
        return;
    const float perRev = FeedPerRevolutionMm(in);
    // Example: 0.2 mm per revolution at 381 rpm gives 76.2 mm/min; the corrected value uses the
    // step speed instead.
    r.theoreticalFeedRate = FeedRate(r.theoreticalSpeed, perRev);
    r.correctedFeedRate = FeedRate(r.stepSpeed, perRev);
    r.theoreticalPlungeFeed = PlungeFeed(in.plungePercent, r.theoreticalFeedRate);
    r.correctedPlungeFeed = PlungeFeed(in.plungePercent, r.correctedFeedRate);
    if (!HasRotaryFeed(in.feedMode))
        return;
    // The rotary feeds are derived from the feed rates just computed, hence this order.
    r.theoreticalRotaryFeed = RotaryFeedDegrees(r.theoreticalFeedRate, r.rotaryRadiusMm);
    r.correctedRotaryFeed = RotaryFeedDegrees(r.correctedFeedRate, r.rotaryRadiusMm);
}

// Cutting speed at the step speed: the product in single precision, then
// divided by 1000, then converted for display.
float CorrectedCuttingSpeed(float diameterMm, int32_t stepSpeed, const CuttingDataInputs& in) {
    const float product =
        static_cast<float>(static_cast<double>(diameterMm) * kPi * static_cast<double>(stepSpeed));
    const float display = ToDisplay(product / 1000.0f, in.lengthUnit, kConvMetres);
    // With the choice one step higher the shown value is cut to a whole number: 20 mm at a step of
    // 400 rpm gives 25.13 m/min, shown as 25.
    return in.stepChoice == SpeedStepChoice::OneHigher ? std::trunc(display) : display;
}

} // namespace

// Scans all kSpeedStepCount entries for the smallest distance to the speed; the strict < keeps the
// earlier, lower index on a tie, which gives the lower step midway between two. Unused 0 entries
// take part in the scan, hence the special case below. Example: steps 300, 400, 500 and speed 381
// give distances 81, 19 and 119, so nearest is 400, lower 300 and higher 500.
SpeedSteps SelectSpeedStep(double theoreticalSpeed, const float* speeds) {
    const int first = FirstNonZero(speeds);
    if (first < 0)
        return {};
    // The comparison runs in single precision, the type of the stored steps.
    const float n = static_cast<float>(theoreticalSpeed);
    int best = 0;
    float bestDistance = std::fabs(n - speeds[0]);
    for (int i = 1; i < kSpeedStepCount; ++i) {
        const float d = std::fabs(n - speeds[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    float nearest, lower, higher;
    if (speeds[best] == 0) {
        // The speed lies below half the lowest step: an unused 0 entry is
        // nearer than any step, so the lowest step is taken.
        nearest = lower = speeds[first];
        higher = StepAbove(speeds, first);
    } else {
        nearest = speeds[best];
        // At the first step there is none below, so lower repeats it.
        lower = best == 0 ? speeds[0] : speeds[best - 1];
        higher = StepAbove(speeds, best);
    }
    if (lower == 0)
        lower = speeds[first];
    // Each step passes through TruncToInt32, so a fractional step loses its fraction and an
    // out-of-range one saturates.
    return {TruncToInt32(nearest), TruncToInt32(lower), TruncToInt32(higher)};
}

// Milliseconds for the given revolutions at speed rpm: 60000 divided by speed, times revolutions,
// truncated. At 381 rpm, 2 revolutions take 314.96 ms, giving 314. A zero speed or zero
// revolutions gives 0 without dividing.
int32_t DwellMilliseconds(int32_t speed, float revolutions) {
    if (revolutions == 0 || speed == 0)
        return 0;
    const float t = 60000.0f / static_cast<float>(speed) * revolutions;
    return TruncToInt32(t);
}

// Feed along the circumference as degrees: feed times 360 over 2 pi r. With 100 mm/min at radius
// 10 mm the circumference is 62.83 mm and x is 572.96, rounded to 573. A zero radius gives 0
// instead of a division by zero.
float RotaryFeedDegrees(float feedRateMm, float radiusMm) {
    const float circumference = static_cast<float>(static_cast<double>(radiusMm) * kTwoPi);
    if (circumference == 0)
        return 0;
    const float x = feedRateMm * 360.0f / circumference;
    // Truncation plus a test of the remaining fraction rounds halves up for positive values: 572.5
    // becomes 573.
    float k = std::trunc(x);
    if (x - k >= 0.5f)
        k += 1.0f;
    return k;
}

// Order matters: the theoretical speed drives the step selection, and the chosen step drives the
// corrected dwell, cutting speed and feeds. The inputs are copied into the result so that texts
// and report describe exactly what was calculated.
std::optional<CuttingDataResults> CalculateCuttingData(const CuttingDataInputs& in,
                                                       const float* speeds) {
    CuttingDataResults r;
    r.inputs = in;
    r.diameterMm = ToStorage(in.diameter, in.lengthUnit, kConvLength);
    r.cuttingSpeedMpm = ToStorage(in.cuttingSpeed, in.lengthUnit, kConvMetres);
    // A zero diameter would divide by zero and a zero cutting speed would give 0 rpm, so no result
    // is produced.
    if (r.diameterMm == 0 || r.cuttingSpeedMpm == 0)
        return std::nullopt;
    r.rotaryRadiusMm = ToStorage(in.rotaryRadius, in.lengthUnit, kConvLength);
    // n = v * 1000 / (d * pi) in rpm: 24 m/min at 20 mm gives 24000 / 62.83 = 381.97, truncated to
    // 381.
    const double n =
        static_cast<double>(r.cuttingSpeedMpm) * 1000.0 / (static_cast<double>(r.diameterMm) * kPi);
    r.theoreticalSpeed = TruncToInt32(n);
    r.steps = SelectSpeedStep(r.theoreticalSpeed, speeds);
    r.stepSpeed = ChosenStep(r.steps, in.stepChoice);
    r.theoreticalDwellMs = DwellMilliseconds(r.theoreticalSpeed, in.dwellRevolutions);
    r.correctedDwellMs = DwellMilliseconds(r.stepSpeed, in.dwellRevolutions);
    r.correctedCuttingSpeed = CorrectedCuttingSpeed(r.diameterMm, r.stepSpeed, in);
    CalculateFeeds(in, r);
    return r;
}

// Checks the float results and both converted inputs for NaN and infinity, then rejects a
// theoretical speed below 1 rpm (a huge diameter truncates n to 0) or one that TruncToInt32
// saturated at the int32 maximum; saturated dwell times are rejected the same way.
bool CuttingDataResultsUsable(const CuttingDataResults& r) {
    const float values[] = {r.correctedCuttingSpeed, r.theoreticalFeedRate, r.correctedFeedRate,
                            r.theoreticalPlungeFeed, r.correctedPlungeFeed, r.theoreticalRotaryFeed,
                            r.correctedRotaryFeed,   r.diameterMm,          r.cuttingSpeedMpm};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    constexpr int32_t kSaturated = std::numeric_limits<int32_t>::max();
    return r.theoreticalSpeed >= 1 && r.theoreticalSpeed < kSaturated &&
           r.theoreticalDwellMs < kSaturated && r.correctedDwellMs < kSaturated;
}

// ---------------------------------------------------------------- field texts

const char* SdrFloatFormat(uint8_t lengthUnit) {
    // lengthUnit 1 (inch) gets four decimals, any other value three.
    return lengthUnit == 1 ? "%6.4f" : "%6.3f";
}

// Feed-rate conversion kind for mm/min values before they are shown, reported or handed to the
// tool data block.
float SdrFeedForDisplay(float mmPerMinute, uint8_t lengthUnit) {
    return ToDisplay(mmPerMinute, lengthUnit, kConvFeedRate);
}

// Prints five decimals, strips trailing zeros down to no fewer than three decimals, then pads on
// the left with blanks to six characters. 1.5 prints as 1.50000, is trimmed to 1.500 and padded to
// " 1.500"; 0.0015 keeps 0.0015.
std::u16string FormatInputDecimal(float value) {
    std::u16string s = Format("%.5f", value);
    const size_t point = s.find(u'.');
    if (point != std::u16string::npos) {
        // point + 4 is the point plus three digits, the shortest length the trimming leaves.
        while (s.size() > point + 4 && s.back() == u'0')
            s.pop_back();
    }
    if (s.size() < 6)
        s.insert(0, 6 - s.size(), u' ');
    return s;
}

namespace {

// Results and report numbers use the unit system's float format; counts and milliseconds use plain
// %i.
std::u16string FloatText(float v, uint8_t lengthUnit) {
    return Format(SdrFloatFormat(lengthUnit), v);
}

std::u16string IntText(int32_t v) {
    return Format("%i", v);
}

// The six feed, plunge and rotary fields, which the speed-only mode zeroes.
constexpr uint16_t kFeedResultFields[] = {IDC_SDR_TH_FEED,   IDC_SDR_TH_PLUNGE, IDC_SDR_CO_FEED,
                                          IDC_SDR_CO_PLUNGE, IDC_SDR_TH_ROTARY, IDC_SDR_CO_ROTARY};

// Shared by a speed-only calculation and a switch to that mode, so both put the same zero texts
// into the six feed-type fields.
void AddSpeedOnlyZeros(std::vector<FieldText>& out) {
    for (uint16_t id : kFeedResultFields)
        out.push_back({id, Format("%9.1i", 0)});
}

// One result value: its field, its report line (text and unit kind) and its text.
enum class ResultItem {
    TheoreticalFeed,
    TheoreticalPlunge,
    TheoreticalSpeed,
    TheoreticalDwell,
    TheoreticalRotary,
    CorrectedFeed,
    CorrectedPlunge,
    StepSpeed,
    CorrectedCuttingSpeed,
    CorrectedDwell,
    CorrectedRotary,
};

// One row per ResultItem: the control it fills, the report string ID and the unit kind that
// ReportLines adds to the line.
struct ResultRow {
    ResultItem item;
    uint16_t controlId;
    uint32_t reportText;
    int unitKind;
};

// Each of the eleven items appears exactly once, so RowOf finds every item; display order comes
// from ItemsOf, not from this table.
constexpr ResultRow kResultRows[] = {
    {ResultItem::TheoreticalFeed, IDC_SDR_TH_FEED, IDS_SDR_REPORT_FEED_RATE_THEORETICAL,
     kUnitFeedRate},
    {ResultItem::TheoreticalPlunge, IDC_SDR_TH_PLUNGE, IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL,
     kUnitFeedRate},
    {ResultItem::TheoreticalSpeed, IDC_SDR_TH_SPEED, IDS_SDR_REPORT_SPEED_THEORETICAL,
     kUnitSpindleSpeed},
    {ResultItem::TheoreticalDwell, IDC_SDR_TH_DWELL, IDS_SDR_REPORT_DWELL_THEORETICAL,
     kUnitMilliseconds},
    {ResultItem::TheoreticalRotary, IDC_SDR_TH_ROTARY, IDS_SDR_REPORT_ROTARY_FEED_THEORETICAL,
     kUnitDegreesPerMinute},
    {ResultItem::CorrectedFeed, IDC_SDR_CO_FEED, IDS_SDR_REPORT_FEED_RATE_CORRECTED, kUnitFeedRate},
    {ResultItem::CorrectedPlunge, IDC_SDR_CO_PLUNGE, IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED,
     kUnitFeedRate},
    {ResultItem::StepSpeed, IDC_SDR_STEP_SPEED, IDS_SDR_REPORT_SPEED_STEP, kUnitSpindleSpeed},
    {ResultItem::CorrectedCuttingSpeed, IDC_SDR_CO_CUTTING_SPEED,
     IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, kUnitCuttingSpeed},
    {ResultItem::CorrectedDwell, IDC_SDR_CO_DWELL, IDS_SDR_REPORT_DWELL_CORRECTED,
     kUnitMilliseconds},
    {ResultItem::CorrectedRotary, IDC_SDR_CO_ROTARY, IDS_SDR_REPORT_ROTARY_FEED_CORRECTED,
     kUnitDegreesPerMinute},
};

const ResultRow& RowOf(ResultItem item) {
    for (const ResultRow& row : kResultRows)
        if (row.item == item)
            return row;
    return kResultRows[0];
}

// The items a mode shows, theoretical group first, in report order.
struct ModeItems {
    std::vector<ResultItem> theoretical;
    std::vector<ResultItem> corrected;
};

// Each list's order is both the order of the field texts and the order of the report lines.
// Speed-only shows speeds and dwells, the axial mode adds plunge feeds, and the two rotary-capable
// modes show all eleven items.
ModeItems ItemsOf(FeedMode mode) {
    using R = ResultItem;
    switch (mode) {
    case FeedMode::SpeedOnly:
        return {{R::TheoreticalSpeed, R::TheoreticalDwell},
                {R::StepSpeed, R::CorrectedCuttingSpeed, R::CorrectedDwell}};
    case FeedMode::AxialPerRevolution:
        return {{R::TheoreticalSpeed, R::TheoreticalPlunge, R::TheoreticalDwell},
                {R::StepSpeed, R::CorrectedCuttingSpeed, R::CorrectedPlunge, R::CorrectedDwell}};
    case FeedMode::PerRevolution:
    case FeedMode::PerTooth: break;
    }
    return {{R::TheoreticalFeed, R::TheoreticalPlunge, R::TheoreticalSpeed, R::TheoreticalDwell,
             R::TheoreticalRotary},
            {R::CorrectedFeed, R::CorrectedPlunge, R::StepSpeed, R::CorrectedCuttingSpeed,
             R::CorrectedDwell, R::CorrectedRotary}};
}

// Feeds and plunge feeds are stored in mm/min and converted here; rotary feeds and the corrected
// cutting speed are already in their shown unit and are only formatted.
std::u16string ResultValueText(const CuttingDataResults& r, ResultItem item) {
    const uint8_t unit = r.inputs.lengthUnit;
    switch (item) {
    case ResultItem::TheoreticalFeed:
        return FloatText(SdrFeedForDisplay(r.theoreticalFeedRate, unit), unit);
    case ResultItem::TheoreticalPlunge:
        return FloatText(SdrFeedForDisplay(r.theoreticalPlungeFeed, unit), unit);
    case ResultItem::TheoreticalSpeed: return IntText(r.theoreticalSpeed);
    case ResultItem::TheoreticalDwell: return IntText(r.theoreticalDwellMs);
    case ResultItem::TheoreticalRotary: return FloatText(r.theoreticalRotaryFeed, unit);
    case ResultItem::CorrectedFeed:
        return FloatText(SdrFeedForDisplay(r.correctedFeedRate, unit), unit);
    case ResultItem::CorrectedPlunge:
        return FloatText(SdrFeedForDisplay(r.correctedPlungeFeed, unit), unit);
    case ResultItem::StepSpeed: return IntText(r.stepSpeed);
    case ResultItem::CorrectedCuttingSpeed: return FloatText(r.correctedCuttingSpeed, unit);
    case ResultItem::CorrectedDwell: return IntText(r.correctedDwellMs);
    case ResultItem::CorrectedRotary: return FloatText(r.correctedRotaryFeed, unit);
    }
    return {};
}

} // namespace

// Walks the theoretical, then the corrected group of the mode; items outside the mode get no
// entry, except in speed-only where the zero texts are appended afterwards.
std::vector<FieldText> CuttingDataResultTexts(const CuttingDataResults& r) {
    std::vector<FieldText> out;
    const ModeItems items = ItemsOf(r.inputs.feedMode);
    for (const auto* group : {&items.theoretical, &items.corrected})
        for (ResultItem item : *group)
            out.push_back({RowOf(item).controlId, ResultValueText(r, item)});
    if (r.inputs.feedMode == FeedMode::SpeedOnly)
        AddSpeedOnlyZeros(out);
    return out;
}

// ---------------------------------------------------------------- feed modes

namespace {

// One row per control; the four flags give its enabled state per mode, in the column order
// EnabledIn reads.
struct EnableRow {
    uint16_t controlId;
    bool perRevolution, perTooth, axial, speedOnly;
};

// The plunge percentage is disabled in the axial mode, where it is fixed at 100, while the plunge
// results stay enabled there.
constexpr EnableRow kEnableTable[] = {
    // control                     fn     fz     axial  speed only
    {IDC_SDR_DIAMETER, true, true, true, true},
    {IDC_SDR_CUTTING_SPEED, true, true, true, true},
    {IDC_SDR_FEED_PER_REV, true, false, true, false},
    {IDC_SDR_FEED_PER_TOOTH, false, true, false, false},
    {IDC_SDR_TOOTH_COUNT, false, true, false, false},
    {IDC_SDR_PLUNGE_PERCENT, true, true, false, false},
    {IDC_SDR_ROTARY_RADIUS, true, true, false, false},
    {IDC_SDR_TH_FEED, true, true, false, false},
    {IDC_SDR_CO_FEED, true, true, false, false},
    {IDC_SDR_TH_PLUNGE, true, true, true, false},
    {IDC_SDR_CO_PLUNGE, true, true, true, false},
    {IDC_SDR_TH_ROTARY, true, true, false, false},
    {IDC_SDR_CO_ROTARY, true, true, false, false},
    {IDC_SDR_TH_SPEED, true, true, true, true},
    {IDC_SDR_STEP_SPEED, true, true, true, true},
    {IDC_SDR_CO_CUTTING_SPEED, true, true, true, true},
    {IDC_SDR_TH_DWELL, true, true, true, true},
    {IDC_SDR_CO_DWELL, true, true, true, true},
};

// SpeedOnly, and any value outside the enumeration, reads the speedOnly column.
bool EnabledIn(const EnableRow& row, FeedMode mode) {
    switch (mode) {
    case FeedMode::PerRevolution: return row.perRevolution;
    case FeedMode::PerTooth: return row.perTooth;
    case FeedMode::AxialPerRevolution: return row.axial;
    case FeedMode::SpeedOnly: break;
    }
    return row.speedOnly;
}

// At 100 percent the axial plunge feed equals the feed rate; the other modes start at 50.
const char16_t* PlungeDefault(FeedMode mode) {
    return mode == FeedMode::AxialPerRevolution ? u"100" : u"50";
}

} // namespace

std::vector<ControlEnable> FeedModeEnabling(FeedMode mode) {
    std::vector<ControlEnable> out;
    for (const EnableRow& row : kEnableTable)
        out.push_back({row.controlId, EnabledIn(row, mode)});
    return out;
}

// The plunge default is always written, so a mode switch overwrites any typed percentage.
std::vector<FieldText> FeedModeSwitchTexts(FeedMode mode) {
    std::vector<FieldText> out{{IDC_SDR_PLUNGE_PERCENT, PlungeDefault(mode)}};
    if (mode == FeedMode::SpeedOnly)
        AddSpeedOnlyZeros(out);
    return out;
}

// RestoreCuttingDataInputs indexes entries 0 and 1, so diameter and cutting speed must stay first
// and second.
std::vector<FieldText> CuttingDataDefaultTexts(uint8_t lengthUnit) {
    const bool inch = lengthUnit == 1;
    return {{IDC_SDR_DIAMETER, inch ? u"0.3125" : u"20.0"},
            {IDC_SDR_CUTTING_SPEED, inch ? u"100" : u"24"},
            {IDC_SDR_PLUNGE_PERCENT, u"50"}};
}

// ---------------------------------------------------------------- report

namespace {

// Heading string of the feed basis; SpeedOnly and any unknown value get the speed-only text.
uint32_t FeedModeText(FeedMode mode) {
    switch (mode) {
    case FeedMode::PerRevolution: return IDS_SDR_REPORT_BASIS_FEED_PER_REVOLUTION;
    case FeedMode::PerTooth: return IDS_SDR_REPORT_BASIS_FEED_PER_TOOTH;
    case FeedMode::AxialPerRevolution: return IDS_SDR_REPORT_BASIS_AXIAL_FEED;
    case FeedMode::SpeedOnly: break;
    }
    return IDS_SDR_REPORT_BASIS_SPEED_ONLY;
}

// Diameter, cutting speed and rotary radius are printed from the converted metric values turned
// back into display units; the feed inputs are printed as typed. Plunge percentage and rotary
// radius appear only in the two rotary-capable modes.
void AddInputLines(ReportLines& lines, const CuttingDataResults& r) {
    const CuttingDataInputs& in = r.inputs;
    const uint8_t unit = in.lengthUnit;
    const FeedMode mode = in.feedMode;
    lines.Value(IDS_SDR_REPORT_DIAMETER, kUnitLength,
                FloatText(ToDisplay(r.diameterMm, unit, kConvLength), unit));
    lines.Value(IDS_SDR_REPORT_CUTTING_SPEED, kUnitCuttingSpeed,
                FloatText(ToDisplay(r.cuttingSpeedMpm, unit, kConvMetres), unit));
    if (mode == FeedMode::PerTooth) {
        // Feed per tooth carries its own unit and the tooth count none; the
        // per-revolution unit of the other feed lines would mislabel both.
        lines.Value(IDS_SDR_REPORT_FEED_PER_TOOTH, kUnitFeedPerTooth,
                    FloatText(in.feedPerTooth, unit));
        lines.Value(IDS_SDR_REPORT_TOOTH_COUNT, kUnitNone, IntText(in.toothCount));
    }
    if (mode == FeedMode::PerRevolution)
        lines.Value(IDS_SDR_REPORT_FEED_PER_REVOLUTION, kUnitFeedPerRevolution,
                    FloatText(in.feedPerRevolution, unit));
    if (mode == FeedMode::AxialPerRevolution)
        lines.Value(IDS_SDR_REPORT_AXIAL_FEED, kUnitFeedPerRevolution,
                    FloatText(in.feedPerRevolution, unit));
    if (HasRotaryFeed(mode))
        lines.Value(IDS_SDR_REPORT_PLUNGE_PERCENT, kUnitPercent, IntText(in.plungePercent));
    lines.Empty();
    // Dwell revolutions are printed in every mode, after a blank line that separates them from the
    // feed inputs.
    lines.Value(IDS_SDR_REPORT_DWELL_REVOLUTIONS, kUnitNone, FloatText(in.dwellRevolutions, unit));
    if (HasRotaryFeed(mode))
        lines.Value(IDS_SDR_REPORT_ROTARY_RADIUS, kUnitLength,
                    FloatText(ToDisplay(r.rotaryRadiusMm, unit, kConvLength), unit));
}

// Theoretical group, a dashed separator, then the corrected group, in the same item order as the
// result fields.
void AddResultLines(ReportLines& lines, const CuttingDataResults& r) {
    const ModeItems items = ItemsOf(r.inputs.feedMode);
    auto add = [&](const std::vector<ResultItem>& group) {
        for (ResultItem item : group) {
            const ResultRow& row = RowOf(item);
            lines.Value(row.reportText, row.unitKind, ResultValueText(r, item));
        }
    };
    add(items.theoretical);
    lines.Dashes(44);
    add(items.corrected);
}

} // namespace

// Fixed layout: window title, the caller's time stamp, the feed basis heading, then the inputs and
// results sections, each framed by dashes and blank lines. ReportLines supplies texts, unit labels
// and lineBreak, and Take hands over the assembled string.
std::u16string BuildCuttingDataReport(const CuttingDataResults& r, const TextLookup& texts,
                                      std::u16string_view dateTimeStamp,
                                      std::u16string_view lineBreak) {
    ReportLines lines(texts, r.inputs.lengthUnit, lineBreak);
    lines.Text(IDS_WINDOW_SDR);
    lines.Line(dateTimeStamp);
    lines.Empty();
    lines.Text(FeedModeText(r.inputs.feedMode));
    lines.Dashes(69);
    lines.Empty(2);
    lines.Text(IDS_INPUTS_HEADING);
    AddInputLines(lines, r);
    lines.Dashes(69);
    lines.Empty(2);
    lines.Text(IDS_RESULTS_HEADING);
    AddResultLines(lines, r);
    lines.Empty(3);
    lines.Dashes(69);
    return lines.Take();
}

// ---------------------------------------------------------------- tool data dialog

namespace {

// Which feeds the tool carries decides the mode; any other combination loads
// nothing.
struct LoadRule {
    // needsTeeth makes a rule match only when ToothCount is non-zero as well.
    bool feedPerRevolution, axialFeed, feedPerTooth, needsTeeth;
    FeedMode mode;
};

// Exact matches on which feeds are non-zero; the first match wins. A tool with all three feeds and
// teeth loads per tooth, while fn with an axial feed and no fz matches no rule.
constexpr LoadRule kLoadRules[] = {
    {false, false, false, false, FeedMode::SpeedOnly},
    {false, false, true, true, FeedMode::PerTooth},
    {false, true, false, false, FeedMode::AxialPerRevolution},
    {true, false, false, false, FeedMode::PerRevolution},
    {true, true, true, true, FeedMode::PerTooth},
};

// A feed counts as present only when non-zero; fz without teeth gives nullopt because both
// per-tooth rules need teeth.
std::optional<FeedMode> ModeOfTool(const CuttingDataExchange& ex) {
    const bool fn = ex.FeedPerRevolution != 0;
    const bool axial = ex.AxialFeedPerRevolution != 0;
    const bool fz = ex.FeedPerTooth != 0;
    for (const LoadRule& rule : kLoadRules) {
        if (rule.feedPerRevolution == fn && rule.axialFeed == axial && rule.feedPerTooth == fz &&
            (!rule.needsTeeth || ex.ToothCount != 0))
            return rule.mode;
    }
    return std::nullopt;
}

// Length in mm shown in the display unit, with FormatInputDecimal's trimming and padding.
std::u16string LengthText(float mm, uint8_t lengthUnit) {
    return FormatInputDecimal(ToDisplay(mm, lengthUnit, kConvLength));
}

// Counts above the int32 maximum become that maximum instead of wrapping to a negative value.
int32_t ToothCountOf(uint32_t count) {
    return count > 2147483647u ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(count);
}

} // namespace

// The mode code is written into the block only after a mode was found, so a failed load leaves it
// untouched. Per tooth fills fz and teeth, per revolution fn, and axial puts its axial feed into
// the same feed-per-revolution field; the plunge default comes last.
std::optional<ToolDataLoad> LoadFromToolData(CuttingDataExchange& ex, uint8_t lengthUnit) {
    const std::optional<FeedMode> mode = ModeOfTool(ex);
    if (!mode)
        return std::nullopt;
    ex.FeedModeCode = static_cast<uint8_t>(*mode);
    ToolDataLoad load{*mode, {}};
    auto& f = load.fields;
    f.push_back({IDC_SDR_DIAMETER, LengthText(ex.DiameterMm, lengthUnit)});
    f.push_back({IDC_SDR_CUTTING_SPEED,
                 FormatInputDecimal(ToDisplay(ex.CuttingSpeed, lengthUnit, kConvMetres))});
    if (*mode == FeedMode::PerTooth) {
        f.push_back({IDC_SDR_FEED_PER_TOOTH, LengthText(ex.FeedPerTooth, lengthUnit)});
        f.push_back({IDC_SDR_TOOTH_COUNT, IntText(ToothCountOf(ex.ToothCount))});
    }
    if (*mode == FeedMode::PerRevolution)
        f.push_back({IDC_SDR_FEED_PER_REV, LengthText(ex.FeedPerRevolution, lengthUnit)});
    if (*mode == FeedMode::AxialPerRevolution)
        f.push_back({IDC_SDR_FEED_PER_REV, LengthText(ex.AxialFeedPerRevolution, lengthUnit)});
    f.push_back({IDC_SDR_PLUNGE_PERCENT, PlungeDefault(*mode)});
    return load;
}

// WithoutData skips the calculation, and a failed calculation is reported the same way by
// overwriting the choice. The theoretical return gives the cutting speed as typed, in m/min, with
// theoretical speed and feeds. The step return gives the step speed, the corrected cutting speed
// converted back from display units, and the corrected feeds. Feeds leave through
// SdrFeedForDisplay in the display unit, while the diameter stays in mm.
void ReturnToToolData(const CuttingDataInputs& in, const float* speeds, ToolDataReturn choice,
                      CuttingDataExchange& ex) {
    std::optional<CuttingDataResults> r;
    if (choice != ToolDataReturn::WithoutData)
        r = CalculateCuttingData(in, speeds);
    if (!r) {
        ex.ReturnChoice = static_cast<uint8_t>(ToolDataReturn::WithoutData);
        return;
    }
    const uint8_t unit = in.lengthUnit;
    ex.DiameterMm = r->diameterMm;
    if (choice == ToolDataReturn::TheoreticalValues) {
        ex.Speed = static_cast<float>(r->theoreticalSpeed);
        ex.CuttingSpeed = r->cuttingSpeedMpm;
        ex.FeedRate = SdrFeedForDisplay(r->theoreticalFeedRate, unit);
        ex.PlungeFeedRate = SdrFeedForDisplay(r->theoreticalPlungeFeed, unit);
    } else {
        ex.Speed = static_cast<float>(r->stepSpeed);
        ex.CuttingSpeed = ToStorage(r->correctedCuttingSpeed, unit, kConvMetres);
        ex.FeedRate = SdrFeedForDisplay(r->correctedFeedRate, unit);
        ex.PlungeFeedRate = SdrFeedForDisplay(r->correctedPlungeFeed, unit);
    }
    // The choice is written last, after the values it describes.
    ex.ReturnChoice = static_cast<uint8_t>(choice);
}

// ---------------------------------------------------------------- saved inputs

void SaveCuttingDataInputs(const CuttingDataInputs& in, bool calculated, bool autoOpen,
                           SdrSavedInputs& part) {
    // Exactly one mode flag and one step flag become true, which SavedMode and SavedStepChoice
    // read back.
    const uint8_t unit = in.lengthUnit;
    part.DiameterMm = ToStorage(in.diameter, unit, kConvLength);
    part.CuttingSpeedMpm = ToStorage(in.cuttingSpeed, unit, kConvMetres);
    part.FeedPerRevolutionMm = ToStorage(in.feedPerRevolution, unit, kConvLength);
    part.FeedPerToothMm = ToStorage(in.feedPerTooth, unit, kConvLength);
    // The tooth count is kept as a float; restoring truncates it back through TruncToInt32.
    part.ToothCount = static_cast<float>(in.toothCount);
    part.DwellRevolutions = in.dwellRevolutions;
    part.RotaryRadiusMm = ToStorage(in.rotaryRadius, unit, kConvLength);
    part.PlungePercent = in.plungePercent;
    part.FeedPerRevolutionSelected = in.feedMode == FeedMode::PerRevolution;
    part.FeedPerToothSelected = in.feedMode == FeedMode::PerTooth;
    part.AxialFeedSelected = in.feedMode == FeedMode::AxialPerRevolution;
    part.SpeedOnlySelected = in.feedMode == FeedMode::SpeedOnly;
    part.NearestStepSelected = in.stepChoice == SpeedStepChoice::Nearest;
    part.LowerStepSelected = in.stepChoice == SpeedStepChoice::OneLower;
    part.HigherStepSelected = in.stepChoice == SpeedStepChoice::OneHigher;
    part.Calculated = calculated;
    part.AutoOpen = autoOpen;
    part.Valid = 1;
}

namespace {

// Flags are tested in a fixed priority; a part with none set restores the speed-only mode.
FeedMode SavedMode(const SdrSavedInputs& p) {
    if (p.FeedPerRevolutionSelected)
        return FeedMode::PerRevolution;
    if (p.FeedPerToothSelected)
        return FeedMode::PerTooth;
    if (p.AxialFeedSelected)
        return FeedMode::AxialPerRevolution;
    return FeedMode::SpeedOnly;
}

SpeedStepChoice SavedStepChoice(const SdrSavedInputs& p) {
    if (p.LowerStepSelected)
        return SpeedStepChoice::OneLower;
    if (p.HigherStepSelected)
        return SpeedStepChoice::OneHigher;
    return SpeedStepChoice::Nearest;
}

// The plunge percentage is locked at 100 in the axial mode.
std::u16string SavedPlungeText(const SdrSavedInputs& p, FeedMode mode) {
    if (mode == FeedMode::AxialPerRevolution)
        return u"100";
    // A saved 0 shows the default 50.
    return p.PlungePercent == 0 ? u"50" : IntText(p.PlungePercent);
}

} // namespace

// Only diameter and cutting speed fall back to the unit system's defaults when zero; feeds, teeth,
// radius and dwell are restored even when 0. All eight input fields are always listed, in the same
// order.
SdrRestoredInputs RestoreCuttingDataInputs(const SdrSavedInputs& p, uint8_t lengthUnit) {
    SdrRestoredInputs r;
    r.mode = SavedMode(p);
    r.stepChoice = SavedStepChoice(p);
    r.calculated = p.Calculated != 0;
    r.autoOpen = p.AutoOpen != 0;
    const std::vector<FieldText> defaults = CuttingDataDefaultTexts(lengthUnit);
    auto& f = r.fields;
    f.push_back({IDC_SDR_DIAMETER,
                 p.DiameterMm == 0 ? defaults[0].text : LengthText(p.DiameterMm, lengthUnit)});
    f.push_back({IDC_SDR_CUTTING_SPEED,
                 p.CuttingSpeedMpm == 0
                     ? defaults[1].text
                     : FormatInputDecimal(ToDisplay(p.CuttingSpeedMpm, lengthUnit, kConvMetres))});
    f.push_back({IDC_SDR_FEED_PER_REV, LengthText(p.FeedPerRevolutionMm, lengthUnit)});
    f.push_back({IDC_SDR_FEED_PER_TOOTH, LengthText(p.FeedPerToothMm, lengthUnit)});
    f.push_back({IDC_SDR_TOOTH_COUNT, IntText(TruncToInt32(p.ToothCount))});
    f.push_back({IDC_SDR_PLUNGE_PERCENT, SavedPlungeText(p, r.mode)});
    f.push_back({IDC_SDR_DWELL_REVS, FormatInputDecimal(p.DwellRevolutions)});
    f.push_back({IDC_SDR_ROTARY_RADIUS, LengthText(p.RotaryRadiusMm, lengthUnit)});
    return r;
}

// ---------------------------------------------------------------- tool tips

// ---------------------------------------------------------------- labels

// Labels with a unit kind get the unit of the active unit system after a blank.
const ControlLabel kSdrLabels[kSdrLabelCount] = {
    {IDC_SDR_DIAMETER_LABEL, IDS_SDR_LABEL_DIAMETER, kUnitLength},
    {IDC_SDR_CUTTING_SPEED_LABEL, IDS_SDR_LABEL_CUTTING_SPEED, kUnitCuttingSpeed},
    {IDC_SDR_FEED_PER_REV_LABEL, IDS_SDR_LABEL_FEED_PER_REVOLUTION, kUnitFeedPerRevolution},
    {IDC_SDR_FEED_PER_TOOTH_LABEL, IDS_SDR_LABEL_FEED_PER_TOOTH, kUnitFeedPerTooth},
    {IDC_SDR_TOOTH_COUNT_LABEL, IDS_SDR_LABEL_TOOTH_COUNT, 0},
    {IDC_SDR_PLUNGE_PERCENT_LABEL, IDS_SDR_LABEL_PLUNGE_PERCENT, 0},
    {IDC_SDR_DWELL_REVS_LABEL, IDS_SDR_LABEL_DWELL_REVOLUTIONS, 0},
    {IDC_SDR_ROTARY_RADIUS_LABEL, IDS_SDR_LABEL_ROTARY_RADIUS, kUnitLength},
    {IDC_SDR_GROUP_THEORETICAL, IDS_SDR_GROUP_THEORETICAL, 0},
    {IDC_SDR_TH_FEED_LABEL, IDS_SDR_LABEL_FEED_RATE, kUnitFeedRate},
    {IDC_SDR_TH_PLUNGE_LABEL, IDS_SDR_LABEL_PLUNGE_FEED, kUnitFeedRate},
    {IDC_SDR_TH_SPEED_LABEL, IDS_SDR_LABEL_SPEED, kUnitSpindleSpeed},
    {IDC_SDR_GROUP_CORRECTED, IDS_SDR_GROUP_CORRECTED, 0},
    {IDC_SDR_CO_FEED_LABEL, IDS_SDR_LABEL_FEED_RATE, kUnitFeedRate},
    {IDC_SDR_CO_PLUNGE_LABEL, IDS_SDR_LABEL_PLUNGE_FEED, kUnitFeedRate},
    {IDC_SDR_STEP_SPEED_LABEL, IDS_SDR_LABEL_STEP_SPEED, kUnitSpindleSpeed},
    {IDC_SDR_CO_CUTTING_SPEED_LABEL, IDS_SDR_LABEL_CUTTING_SPEED, kUnitCuttingSpeed},
    {IDC_SDR_GROUP_DWELL, IDS_SDR_GROUP_DWELL, 0},
    {IDC_SDR_TH_DWELL_LABEL, IDS_SDR_LABEL_THEORETICAL, 0},
    {IDC_SDR_CO_DWELL_LABEL, IDS_SDR_LABEL_CORRECTED, 0},
    {IDC_SDR_GROUP_ROTARY, IDS_SDR_GROUP_ROTARY, 0},
    {IDC_SDR_TH_ROTARY_LABEL, IDS_SDR_LABEL_THEORETICAL, 0},
    {IDC_SDR_CO_ROTARY_LABEL, IDS_SDR_LABEL_CORRECTED, 0},
    {IDC_SDR_GROUP_BASIS, IDS_SDR_GROUP_BASIS, 0},
    {IDC_SDR_BASIS_PER_REV, IDS_SDR_RADIO_FEED_PER_REVOLUTION, 0},
    {IDC_SDR_BASIS_PER_TOOTH, IDS_SDR_RADIO_FEED_PER_TOOTH, 0},
    {IDC_SDR_BASIS_AXIAL, IDS_SDR_RADIO_AXIAL_FEED, 0},
    {IDC_SDR_BASIS_SPEED_ONLY, IDS_SDR_RADIO_SPEED_ONLY, 0},
    {IDC_SDR_GROUP_STEP, IDS_SDR_GROUP_STEP, 0},
    {IDC_SDR_STEP_HIGHER, IDS_SDR_RADIO_STEP_HIGHER, 0},
    {IDC_SDR_STEP_NEAREST, IDS_SDR_RADIO_STEP_NEAREST, 0},
    {IDC_SDR_STEP_LOWER, IDS_SDR_RADIO_STEP_LOWER, 0},
    {IDC_SDR_CALCULATE, IDS_CALCULATE, 0},
    {IDC_SDR_MORE, IDS_SDR_TEXT_MORE, 0},
    {IDC_SDR_MENU, IDS_MENU, 0},
    {IDC_SDR_EXIT, IDS_EXIT, 0},
};

// One tool tip for each of the eight input fields and for the Calculate and More buttons, ten
// entries to match kSdrToolTipCount.
const ToolTipSpec kSdrToolTips[kSdrToolTipCount] = {
    {IDC_SDR_DIAMETER, IDS_SDR_TIP_DIAMETER},
    {IDC_SDR_CUTTING_SPEED, IDS_SDR_TIP_CUTTING_SPEED},
    {IDC_SDR_FEED_PER_REV, IDS_SDR_TIP_FEED_PER_REVOLUTION},
    {IDC_SDR_FEED_PER_TOOTH, IDS_SDR_TIP_FEED_PER_TOOTH},
    {IDC_SDR_TOOTH_COUNT, IDS_SDR_TIP_TOOTH_COUNT},
    {IDC_SDR_PLUNGE_PERCENT, IDS_SDR_TIP_PLUNGE_PERCENT},
    {IDC_SDR_DWELL_REVS, IDS_SDR_TIP_DWELL_REVOLUTIONS},
    {IDC_SDR_ROTARY_RADIUS, IDS_SDR_TIP_ROTARY_RADIUS},
    {IDC_SDR_CALCULATE, IDS_SDR_TIP_CALCULATE},
    {IDC_SDR_MORE, IDS_SDR_TIP_MORE},
};

} // namespace lvt
