#include "calculators/dividing_head.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/format.h"
#include "common/unit_labels.h"
#include "common/units.h"

namespace lvt {

int32_t CountTypedDecimals(std::u16string_view text) {
    const size_t point = text.find_first_of(u".,");
    if (point == std::u16string_view::npos)
        return 0;
    return static_cast<int32_t>(text.size() - point - 1);
}

int32_t TypedCrankRatio(int32_t typed, int32_t previous) {
    return typed == 0 ? previous : typed;
}

TaMachineData LoadTaMachineData(const MachineProfile& profile) {
    TaMachineData d;
    d.crankRatio = profile.CrankTurnsPerHeadTurn;
    for (int i = 0; i < kHoleCircleCount; ++i)
        d.holeCircles[i] = profile.HoleCircles[i];
    return d;
}

int64_t BoundedGcd(int64_t a, int64_t b, int maxSteps) {
    if (b == 0)
        return a;
    // Each step takes one remainder, alternately of a and of b.
    for (int step = 0; step < maxSteps; ++step) {
        if (step % 2 == 0) {
            a %= b;
            if (a == 0)
                return b;
        } else {
            b %= a;
            if (b == 0)
                return a;
        }
    }
    return kGcdTooManySteps;
}

namespace {

// The standard dividing plates: 18 hole circles, the rest of the list unused.
constexpr HoleCircleList MakeStandardCircles() {
    HoleCircleList list{};
    const uint16_t used[] = {15, 16, 17, 18, 19, 20, 21, 23, 27,
                             29, 31, 33, 37, 39, 41, 43, 47, 49};
    for (size_t i = 0; i < sizeof(used) / sizeof(used[0]); ++i)
        list[i] = used[i];
    return list;
}
constexpr HoleCircleList kStandardCircles = MakeStandardCircles();

// Multiples m * c with m from 2 to 19 stand for the same fraction of a turn.
constexpr int kFirstMultiple = 2;
constexpr int kLastMultiple = 19;

int32_t ToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool FirstEqual(const HoleCircleList& list, int64_t circle) {
    for (uint16_t e : list)
        if (e == circle)
            return true;
    return false;
}

// The last entry of the list (in list order, so the largest) that is m times
// circle; m is 0 when none is.
struct Multiple {
    int64_t entry = 0;
    int64_t m = 0;
};

Multiple LastMultiple(const HoleCircleList& list, int64_t circle) {
    Multiple found;
    for (uint16_t e : list)
        for (int m = kFirstMultiple; m <= kLastMultiple; ++m)
            if (e == m * circle)
                found = {e, m};
    return found;
}

void SetNoSolution(DividingHeadResults& r, int64_t required) {
    r.fullTurns = r.holes = r.machineCircle = r.standardCircle = kTaNoSolution;
    r.requiredCircle = ToInt32(required);
}

// Searches a circle for the needed circle c with `holes` holes: the machine's
// plates first, then the standard plates, each first as c itself and then as
// a multiple of c (the largest wins). Unused zero entries take part, so whole
// turns (c = 0) find an unused entry: circle 0 and holes 0.
void SearchDivisionCircle(DividingHeadResults& r, int64_t c, int64_t holes,
                          const HoleCircleList& machine) {
    if (FirstEqual(machine, c)) {
        r.machineCircle = ToInt32(c);
        r.holes = ToInt32(holes);
        return;
    }
    Multiple m = LastMultiple(machine, c);
    if (m.m != 0) {
        r.machineCircle = ToInt32(m.entry);
        r.holes = ToInt32(m.m * holes);
        return;
    }
    if (FirstEqual(kStandardCircles, c)) {
        r.standardCircle = ToInt32(c);
        r.holes = ToInt32(holes);
        return;
    }
    m = LastMultiple(kStandardCircles, c);
    if (m.m != 0) {
        r.standardCircle = ToInt32(m.entry);
        r.holes = ToInt32(m.m * holes);
        return;
    }
    SetNoSolution(r, c);
}

void CalculateDivision(DividingHeadResults& r, const HoleCircleList& machine) {
    const int64_t k = r.inputs.crankRatio;
    const int64_t n = r.inputs.divisions;
    r.angleOut = 360.0f / static_cast<float>(n);
    const int64_t g = BoundedGcd(k, std::llabs(n));
    const int64_t a = k / g;
    const int64_t b = n / g;
    if (b <= 0)
        return;
    // a / b turns: whole turns and a / b - whole = holes / needed circle b
    // (needed circle 0 for whole turns only).
    r.fullTurns = ToInt32(a / b);
    const int64_t holes = a % b;
    SearchDivisionCircle(r, holes != 0 ? b : 0, holes, machine);
}

// 10, 100 or 1000 by the decimals typed: the angle is taken as a whole number
// of tenths, hundredths or thousandths of a degree.
int64_t AngleScale(int32_t decimals) {
    if (decimals < 2)
        return 10;
    return decimals == 2 ? 100 : 1000;
}

// Crank turns k * A / 360 as the reduced fraction p / q; q is 0 when the angle
// cannot be taken as a whole number of steps of the scale.
struct TurnFraction {
    int64_t p = 0;
    int64_t q = 0;
};

TurnFraction AngleTurns(const DividingHeadInputs& in) {
    const int64_t scale = AngleScale(in.angleDecimals);
    // The angle as a whole number of steps of the scale. Rounded, not cut: the
    // angle is only near its typed value (4.2 is 4.19999981), so 100 * 4.2
    // would be cut to 419. Decimals beyond the scale are lost either way, and
    // the check of the reached angle then fails.
    const double scaled = static_cast<double>(scale) * static_cast<double>(in.angle);
    // Beyond the int32 range (an angle of millions of degrees) no fraction is
    // formed; int64 then holds every product below.
    if (!(std::fabs(scaled) < 2147483647.0))
        return {};
    const int64_t g = BoundedGcd(in.crankRatio, 360);
    if (g == 0 || g == kGcdTooManySteps)
        return {};
    // a / d = k / 360 reduced; d is 1 when k is a multiple of 360.
    const int64_t a = in.crankRatio / g;
    const int64_t d = 360 / g;
    const int64_t p = a * std::llround(scaled);
    const int64_t q = d * scale;
    const int64_t g2 = BoundedGcd(p, q);
    if (g2 == 0 || g2 == kGcdTooManySteps)
        return {};
    return {p / g2, q / g2};
}

// The angle the turns found give. It is worked out in double precision and
// rounded once to single precision: summed up in single precision it misses
// exact settings such as 12 holes on 15 for 7.2 degrees with k = 40.
float ReachedAngle(const DividingHeadResults& r) {
    if (r.inputs.crankRatio == 0)
        return 0;
    const double perTurn = 360.0 / static_cast<double>(r.inputs.crankRatio);
    double turns = 0;
    if (r.machineCircle != 0)
        turns = static_cast<double>(r.holes) / static_cast<double>(r.machineCircle) +
                static_cast<double>(r.fullTurns);
    else if (r.fullTurns != 0)
        turns = static_cast<double>(r.fullTurns);
    return static_cast<float>(perTurn * turns);
}

void ClearResults(DividingHeadResults& r) {
    r.fullTurns = r.holes = r.machineCircle = r.standardCircle = r.requiredCircle = 0;
    r.angleOut = 0;
}

void CalculateAngle(DividingHeadResults& r, const HoleCircleList& machine) {
    const TurnFraction turns = AngleTurns(r.inputs);
    int64_t p = turns.p;
    const int64_t q = turns.q;
    if (q >= 1) {
        if (p >= q) {
            r.fullTurns = ToInt32(p / q);
            p %= q;
        }
        // Whole turns leave nothing to place on a circle: holes and circle 0,
        // as in the division mode.
        if (p != 0) {
            r.holes = ToInt32(p);
            for (uint16_t e : machine) {
                if (e % q == 0) {
                    r.machineCircle = e;
                    r.holes = ToInt32(e / q * p);
                    break;
                }
            }
        }
    }
    if (!(r.holes != 0 && r.machineCircle != 0) && r.fullTurns == 0)
        SetNoSolution(r, q);
    r.angleOut = ReachedAngle(r);
    if (r.angleOut != r.inputs.angle) {
        ClearResults(r);
        r.angleMismatch = true;
    }
}

} // namespace

DividingHeadCalculation CalculateDividingHead(const DividingHeadInputs& in,
                                              const HoleCircleList& machineCircles) {
    DividingHeadCalculation c;
    const bool division = in.divisions != 0;
    const bool angle = in.angle != 0;
    if (division && angle) {
        c.outcome = TaOutcome::BothInputsSet;
        return c;
    }
    if (!division && !angle)
        return c;
    c.outcome = TaOutcome::Calculated;
    c.results.inputs = in;
    c.results.mode = division ? TaMode::Division : TaMode::Angle;
    if (division)
        CalculateDivision(c.results, machineCircles);
    else
        CalculateAngle(c.results, machineCircles);
    return c;
}

// ---------------------------------------------------------------- field texts

namespace {

const char16_t kNothing[] = u" --- ";
const char16_t kNoPlate[] = u"X";
const char16_t kPlateFits[] = u"\u2713";

std::u16string Number(int32_t v) {
    return Format("%3.0i", v);
}

std::u16string FullTurnsText(const DividingHeadResults& r) {
    if (r.fullTurns == kTaNoSolution)
        return kNoPlate;
    return r.fullTurns == 0 ? u"0" : Number(r.fullTurns);
}

std::u16string HolesText(const DividingHeadResults& r) {
    if (r.holes == kTaNoSolution)
        return kNoPlate;
    return r.holes == 0 ? kNothing : Number(r.holes);
}

std::u16string OnCircleText(const DividingHeadResults& r) {
    if (r.machineCircle == kTaNoSolution)
        return kNoPlate;
    if (r.machineCircle == 0)
        return r.holes != 0 ? kNoPlate : kNothing;
    return Number(r.machineCircle);
}

std::u16string NeededCircleText(const DividingHeadResults& r) {
    if (r.standardCircle == kTaNoSolution)
        return Number(r.requiredCircle);
    if (r.holes == 0)
        return kNothing;
    return r.standardCircle == 0 ? kPlateFits : Number(r.standardCircle);
}

} // namespace

std::vector<TaFieldText> DividingHeadResultTexts(const DividingHeadResults& r,
                                                 std::u16string_view errorText) {
    if (r.angleMismatch) {
        std::vector<TaFieldText> out;
        for (uint16_t id : {IDC_TA_FULL_TURNS, IDC_TA_HOLES, IDC_TA_ON_CIRCLE, IDC_TA_NEEDED_CIRCLE,
                            IDC_TA_DIVISION_ANGLE})
            out.push_back({id, std::u16string(errorText)});
        return out;
    }
    return {{IDC_TA_FULL_TURNS, FullTurnsText(r)},
            {IDC_TA_HOLES, HolesText(r)},
            {IDC_TA_ON_CIRCLE, OnCircleText(r)},
            {IDC_TA_NEEDED_CIRCLE, NeededCircleText(r)},
            {IDC_TA_DIVISION_ANGLE, Format("%.3f", r.angleOut)}};
}

TaMessageTexts TaBothInputsSetMessage(bool languageModuleLoaded, const TextLookup& texts) {
    return {texts(kTaBothInputsSetText), languageModuleLoaded ? texts(kTaMessageCaption)
                                                              : std::u16string(kTaBuiltInCaption)};
}

// ---------------------------------------------------------------- report

std::u16string BuildDividingHeadReport(const DividingHeadResults& r, const TextLookup& texts,
                                       std::u16string_view dateTimeStamp,
                                       std::u16string_view lineBreak) {
    const bool angleMode = r.mode == TaMode::Angle;
    ReportLines lines(texts, kLengthMetric, lineBreak);
    lines.Text(IDS_WINDOW_TA);
    lines.Empty();
    lines.Line(dateTimeStamp);
    lines.Empty();
    lines.Text(angleMode ? IDS_TA_MODE_ANGLE : IDS_TA_MODE_DIVISION);
    lines.Empty();
    lines.Dashes(69);
    lines.Text(IDS_INPUTS_HEADING);
    lines.Empty();
    if (angleMode)
        lines.Value(IDS_TA_REPORT_ANGLE, kUnitDegrees, Format("%.3f", r.inputs.angle));
    else
        lines.Value(IDS_TA_REPORT_DIVISIONS, kUnitNone, Format("%i", r.inputs.divisions));
    lines.Value(IDS_TA_REPORT_CRANK_RATIO, kUnitNone, Format("%i", r.inputs.crankRatio));
    lines.Text(IDS_RESULTS_HEADING);
    lines.Empty();
    lines.Value(IDS_TA_REPORT_FULL_TURNS, kUnitNone, Format("%i", r.fullTurns));
    lines.Value(IDS_TA_REPORT_HOLES, kUnitNone, Format("%i", r.holes));
    lines.Value(IDS_TA_REPORT_CIRCLE, kUnitNone, Format("%i", r.machineCircle));
    lines.Value(IDS_TA_REPORT_ANGLE_OUT, kUnitDegrees, Format("%.3f", r.angleOut));
    lines.Empty(3);
    lines.Dashes(69);
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveDividingHeadInputs(const DividingHeadInputs& in, bool autoOpen, TaSavedInputs& part) {
    part.Divisions = in.divisions;
    part.CrankRatio = in.crankRatio;
    part.Angle = in.angle;
    part.AutoOpen = autoOpen ? 1 : 0;
    part.Valid = 1;
}

TaRestoredInputs RestoreDividingHeadInputs(TaSavedInputs& part, int32_t profileCrankRatio,
                                           bool settingsAutoOpen) {
    TaRestoredInputs r;
    r.crankRatio = profileCrankRatio;
    if (part.Valid == 1) {
        r.divisions = part.Divisions;
        r.angle = part.Angle;
        r.crankRatio = TypedCrankRatio(part.CrankRatio, profileCrankRatio);
        r.autoOpen = part.AutoOpen != 0;
        r.fields.push_back({IDC_TA_DIVISIONS, Format("%i", r.divisions)});
        r.fields.push_back({IDC_TA_ANGLE, Format("%.3f", r.angle)});
    } else {
        r.autoOpen = settingsAutoOpen;
        part.Valid = 1;
    }
    r.fields.push_back({IDC_TA_CRANK_RATIO, Format("%i", r.crankRatio)});
    return r;
}

} // namespace lvt
