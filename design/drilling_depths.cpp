/*
 * Computes drilling, reaming and tapping depths for the drilling-depth window and keeps that
 * window's state in a DrillingDepthState, which most functions here read or change.
 * OpenDrillingDepths builds the state from saved inputs and from a caller's handover. Each
 * Set/Choose function applies one user change and returns a DepthUpdate listing the field texts,
 * list rebuilds, layout changes and message the dialog must apply. CalculateDrillingDepths turns
 * the fields into results in millimetres. Fields stay in the display unit and are converted to mm
 * only for calculation. Results are converted back for the result texts, the report and the values
 * handed back to the dowel-pin window.
 */
#include "design/drilling_depths.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/format.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "text_ids.h"

namespace lvt {

namespace {

// Applied to half the point angle before its tangent is taken, in DrillingDepth and in the sketch.
constexpr double kDegreesToRadians = 0.017453292519944444;

// A quotient of depth and step this close to a whole number (relative to its
// size) counts as that number, so that a depth lying on a multiple of the step
// is not raised by a further step: the step field holds 0.02 as the float
// 0.0199999995, and 1.0 in divided by it is 50.0000011.
constexpr double kStepTolerance = 1e-6;

// Rounding the pre-drill: the difference of two typed single values is first
// taken to five decimals, as typed values are kept, and a half within this of
// the quotient still goes up (3.15 / 0.1 is 31.499999999999996 in binary).
constexpr double kHalfTolerance = 1e-9;

bool IsInch(uint8_t unit) {
    return unit == kLengthInch;
}

// Goes through the float out-parameter of ConvertForStorage, so every converted length is narrowed
// to float precision before use.
double ToMm(double v, uint8_t unit) {
    float out = 0;
    ConvertForStorage(v, unit, kConvLength, out);
    return out;
}

// Same float narrowing as ToMm, in the other direction: mm to the display unit.
double ToDisplay(double mm, uint8_t unit) {
    float out = 0;
    ConvertForDisplay(mm, unit, kConvLength, out);
    return out;
}

// The depth as the rounding counts it: millimetres, or inches cut to four
// decimals.
double RoundingValue(double mm, uint8_t unit) {
    return IsInch(unit) ? RoundTo4Decimals(mm / kMillimetresPerInch) : mm;
}

// Smallest multiple of step not below v, with near-whole quotients snapped to their nearest whole.
// Example: v 1.01, step 0.02 gives q 50.5, which is not on a step, so ceil gives 51 and the result
// is 1.02. With v 1.0 and the float step, q is 50.0000011, which is within 1e-6 × 50, so the
// result stays at 50 steps.
double CeilToStep(double v, double step) {
    const double q = v / step;
    const double whole = std::round(q);
    const bool onStep = std::fabs(q - whole) < kStepTolerance * std::max(1.0, std::fabs(q));
    return (onStep ? whole : std::ceil(q)) * step;
}

// Returns the rounded sum in mm together with how much the rounding added, in mm. A step of 0
// means no rounding, so the raw sum comes back with an addition of 0. Example in mm: 10 + 1.2 with
// step 0.5 is 11.2, so q is 22.4, rounded up to 23, giving 11.5 with an addition of 0.3. In inch
// mode the sum is first turned into inches cut to four decimals. The step is then applied in
// inches and both values are converted back.
RoundedDepth RoundedSum(double a, double b, double step, uint8_t unit) {
    const double raw = a + b;
    if (step == 0) {
        return {raw, 0};
    }
    const double v = RoundingValue(raw, unit);
    const double up = CeilToStep(v, step);
    return {ToMm(up, unit), ToMm(up - v, unit)};
}

double RoundHalfAway(double x, double multiple) {
    const double q = std::fabs(x) / multiple;
    const double r = std::floor(q + 0.5 + kHalfTolerance) * multiple;
    return x < 0 ? -r : r;
}

// "%6.2f" in millimetre mode, "%7.4f" in inch mode: the result fields.
const char* OutputFormat(uint8_t unit) {
    return IsInch(unit) ? "%7.4f" : "%6.2f";
}

std::u16string ResultText(double mm, uint8_t unit) {
    return Format(OutputFormat(unit), ToDisplay(mm, unit));
}

// A value written back into an edit field: two decimals (four in inch mode)
// and more only where the value has them.
std::u16string EditNumber(float v, uint8_t unit) {
    return IsInch(unit) ? FieldNumber(v, 4, 7) : FieldNumber(v, 2, 6);
}

// Safety value and approach as the window writes its defaults.
std::u16string DefaultText(float v) {
    return Format("%6.2f", v);
}

// Default safety distance: 0.5 in mm mode, 0.02 in inch mode. DepthInputTexts compares against
// this to pick the default text format.
float DefaultSafety(uint8_t unit) {
    return IsInch(unit) ? 0.02f : 0.5f;
}

// Step written when a rounding box is switched on. Its text form is StepText, which must stay
// equal to it.
float DefaultStep(uint8_t unit) {
    return IsInch(unit) ? 0.02f : 0.5f;
}

std::u16string StepText(uint8_t unit) {
    return IsInch(unit) ? u"0.0200" : u"0.50";
}

// Keeps a list position inside 0..count-1. On an empty list it returns 0, so callers must still
// check for emptiness before indexing.
int Clamp(int pos, size_t count) {
    if (count == 0)
        return 0;
    return std::clamp(pos, 0, static_cast<int>(count) - 1);
}

// Pointer into s.undersizes, or null when the list is empty. It is usable only until the list is
// next reassigned by a rebuild.
const UndersizeEntry* Undersize(const DrillingDepthState& s) {
    if (s.undersizes.empty())
        return nullptr;
    return &s.undersizes[Clamp(s.undersizePos, s.undersizes.size())];
}

// Same rule as Undersize, for the pre-drill list.
const DrillEntry* Drill(const DrillingDepthState& s) {
    if (s.drills.empty())
        return nullptr;
    return &s.drills[Clamp(s.drillPos, s.drills.size())];
}

bool UndersizeIsCustom(const DrillingDepthState& s) {
    const UndersizeEntry* e = Undersize(s);
    return e != nullptr && e->choice == UndersizeChoice::Custom;
}

bool DrillIsCustom(const DrillingDepthState& s) {
    const DrillEntry* e = Drill(s);
    return e != nullptr && e->custom;
}

// The undersize u in use, in the display unit, positive.
float AllowanceInUse(const DrillingDepthState& s) {
    const UndersizeEntry* e = Undersize(s);
    if (e == nullptr)
        return 0;
    // fabs makes a negative typed undersize count like its positive value. The table allowances
    // are already positive.
    return std::fabs(e->choice == UndersizeChoice::Custom ? s.fields.undersizeFree : e->allowance);
}

// The pre-drill in use, in the display unit: a free value that is not 0
// always counts.
float DrillInUse(const DrillingDepthState& s) {
    // The free pre-drill field overrides the list whenever it is non-zero. Otherwise the list
    // entry gives the value, except that the "custom" entry gives 0.
    if (s.fields.drillFree != 0)
        return s.fields.drillFree;
    const DrillEntry* e = Drill(s);
    return e == nullptr || e->custom ? 0.0f : e->diameter;
}

// Index of the "custom" pre-drill entry. DrillEntries always appends it last, after the one
// suggestion, so it is 1 in practice. 0 is returned if no such entry exists.
int CustomDrillPosition(const DrillingDepthState& s) {
    for (size_t i = 0; i < s.drills.size(); ++i)
        if (s.drills[i].custom)
            return static_cast<int>(i);
    return 0;
}

// The suggestion depends on the allowance now in use, so this must run after the undersize
// position is set. With no undersize list, it is treated as a custom undersize. Resetting drillPos
// to 0 selects the suggested pre-drill.
void RebuildDrills(DrillingDepthState& s, const TextLookup& texts) {
    const UndersizeEntry* e = Undersize(s);
    const UndersizeChoice choice = e != nullptr ? e->choice : UndersizeChoice::Custom;
    s.drills = DrillEntries(s.fields.diameter, choice, AllowanceInUse(s), s.lengthUnit, texts);
    s.drillPos = 0;
}

// Undersizes first, then drills, because the drill suggestion reads the first undersize of the new
// list.
void RebuildReamingLists(DrillingDepthState& s, const TextLookup& texts) {
    s.undersizes = UndersizeEntries(s.fields.diameter, s.lengthUnit, texts);
    s.undersizePos = 0;
    RebuildDrills(s, texts);
}

// -1 means no thread is chosen, so ChosenThread returns null until the user picks one.
void RebuildThreads(DrillingDepthState& s) {
    s.threadOrder = BuildThreadList(s.lengthUnit, s.threads);
    s.threadPos = -1;
}

// The tap lead-in n in mm: the field as a length, or its whole number of
// pitches of the chosen thread.
double LeadInMm(const DrillingDepthState& s) {
    // Example in pitches mode: a field of 2.7 with a thread of pitch 1.25 counts 2 whole pitches,
    // which is 2.5 mm. Without a chosen thread, pitches mode yields 0, and the calculation then
    // reports a zero lead-in.
    const ThreadRecord* t = ChosenThread(s);
    switch (s.leadIn) {
    case LeadInKind::Length: return ToMm(s.fields.chamfer, s.lengthUnit);
    case LeadInKind::Pitches: return std::trunc(s.fields.chamfer) * (t ? t->PitchMm : 0.0);
    case LeadInKind::None: break;
    }
    return 0;
}

// Copies at most kThreadDesignationChars - 1 characters and always writes a terminator. Longer
// table names are cut.
void CopyDesignation(char16_t* dst, const char16_t* src) {
    int i = 0;
    for (; src[i] != 0 && i < kThreadDesignationChars - 1; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// Stops at the buffer size even when no terminator is found, so a full buffer still yields a
// bounded view.
std::u16string_view DesignationOf(const ThreadRecord& r) {
    size_t n = 0;
    while (n < kThreadDesignationChars && r.Designation[n] != 0)
        ++n;
    return {r.Designation, n};
}

// Inserts record index into order before the first entry whose nominal
// diameter is larger, and notes the position in the record.
void InsertSorted(ThreadList& list, std::vector<int>& order, int index) {
    // Records of equal nominal diameter keep their table order because only a strictly larger
    // nominal stops the search. So each UNF thread lands right after the UNC thread of the same
    // diameter. ComboPosition is the position at the moment of insertion.
    ThreadRecord& r = list.Records[index];
    auto at = std::find_if(order.begin(), order.end(),
                           [&](int i) { return list.Records[i].NominalMm > r.NominalMm; });
    r.ComboPosition = static_cast<uint8_t>(at - order.begin());
    order.insert(at, index);
}

} // namespace

// ---------------------------------------------------------------- depth rules

double RoundUpToStep(double depthMm, double step, uint8_t lengthUnit) {
    // The step is in the display unit, so the depth is first turned into that unit (inches cut to
    // four decimals) before rounding up. Example in mm: 23.504 with step 0.5 gives 24.0. A step of
    // 0 returns the depth unchanged.
    if (step == 0)
        return depthMm;
    return ToMm(CeilToStep(RoundingValue(depthMm, lengthUnit), step), lengthUnit);
}

std::optional<DrilledDepth> DrillingDepth(double baseMm, double safetyMm, double drillMm,
                                          double angleDegrees, double step, uint8_t lengthUnit) {
    // Angles outside 90..180 degrees, a NaN angle or a non-positive drill give no result, and
    // callers then clear their calculated flag.
    if (!(angleDegrees >= 90 && angleDegrees <= 180) || !(drillMm > 0))
        return std::nullopt;
    const float halfAngle = static_cast<float>(angleDegrees / 2 * kDegreesToRadians);
    // Cone length of the drill point, d / (2 tan(w/2)). Example: d 10, w 118 gives tan 59° ≈
    // 1.6643, so the point is 10 / 3.3286 ≈ 3.004 mm. The half angle is evaluated in float.
    double point = drillMm / (2.0 * static_cast<double>(std::tan(halfAngle)));
    // Near 180 degrees the tangent is huge and the point length tiny; below 0.001 mm it is taken
    // as 0.
    if (point < 0.001)
        point = 0;
    // Example: base 20, safety 0.5 and point 3.004 give 23.504, which step 0.5 raises to 24.0. The
    // returned point length itself is not rounded.
    const double depth = RoundUpToStep(point + baseMm + safetyMm, step, lengthUnit);
    return DrilledDepth{depth, point};
}

RoundedDepth ReamingDepth(double baseMm, double chamferMm, double step, uint8_t lengthUnit) {
    return RoundedSum(baseMm, chamferMm, step, lengthUnit);
}

RoundedDepth TappingDepth(double threadDepthMm, double leadInMm, double step, uint8_t lengthUnit) {
    return RoundedSum(threadDepthMm, leadInMm, step, lengthUnit);
}

// Nearest 0.1 for values from 1 to 10 and nearest 0.25 above 10 up to 50; any other value gives 0.
// Example: 12 - 0.3 = 11.7, so q is 46.8, rounded to 47, giving 11.75. The last line cuts to two
// decimals after a lift of 0.005, so a binary 7.7999 still reads 7.80.
double DrillSuggestion(double x) {
    x = RoundTo5Decimals(x);
    double r = 0;
    if (x >= 1 && x <= 10)
        r = RoundHalfAway(x, 0.1);
    else if (x > 10 && x <= 50)
        r = RoundHalfAway(x, 0.25);
    return std::trunc((r + 0.005) * 100) / 100;
}

// ---------------------------------------------------------------- reaming choices

const ReamingAllowanceRow* FindReamingAllowances(float d) {
    for (int i = 0; i < kReamingAllowanceRows; ++i) {
        const ReamingAllowanceRow& row = kReamingAllowanceTable[i];
        // Neighbouring rows share their boundary, so only the first row includes its lower bound.
        // Example: D 5.0 falls in the 3.0–5.0 row, not the 5.0–10.0 row. Below 0.8 or above 150
        // there is no row.
        const bool aboveFrom = i == 0 ? d >= row.fromMm : d > row.fromMm;
        if (aboveFrom && d <= row.toMm)
            return &row;
    }
    return nullptr;
}

// First row whose nominal lies within ±kInchReamerTolerance of d, in table order. A size between
// windows, such as 0.3, finds nothing.
const InchReamerRow* FindInchReamer(float d) {
    for (const InchReamerRow& row : kInchReamerTable) {
        const float from = row.nominalInch - kInchReamerTolerance;
        const float to = row.nominalInch + kInchReamerTolerance;
        if (d >= from && d <= to)
            return &row;
    }
    return nullptr;
}

// Inch mode offers tight and loose fit only for a listed reamer size. Metric mode lists each
// non-zero allowance of the matching row as "-0.200" and so on; D 12 gives -0.200, -0.300 and
// -0.400. The "custom" entry is always appended last, so the list is never empty.
std::vector<UndersizeEntry> UndersizeEntries(float diameter, uint8_t lengthUnit,
                                             const TextLookup& texts) {
    std::vector<UndersizeEntry> out;
    if (IsInch(lengthUnit)) {
        if (const InchReamerRow* row = FindInchReamer(diameter)) {
            out.push_back(
                {UndersizeChoice::TightFit, row->tightAllowanceInch, texts(IDS_BTB_TIGHT_FIT)});
            out.push_back(
                {UndersizeChoice::LooseFit, row->looseAllowanceInch, texts(IDS_BTB_LOOSE_FIT)});
        }
    } else if (const ReamingAllowanceRow* row = FindReamingAllowances(diameter)) {
        for (float a : row->allowancesMm)
            if (a != 0)
                out.push_back({UndersizeChoice::Table, a, u"-" + Format("%.3f", a)});
    }
    out.push_back({UndersizeChoice::Custom, 0, texts(IDS_LIST_CUSTOM)});
    return out;
}

// Always two entries: the suggested pre-drill, then "custom". In inch mode the suggestion is
// diameter minus allowance. For a listed reamer with tight or loose fit, the table's pre-drill
// replaces that difference. Metric mode passes the difference through DrillSuggestion, which can
// yield 0 outside 1..50 mm.
std::vector<DrillEntry> DrillEntries(float diameter, UndersizeChoice undersize, float allowance,
                                     uint8_t lengthUnit, const TextLookup& texts) {
    std::vector<DrillEntry> out;
    if (IsInch(lengthUnit)) {
        const InchReamerRow* row = FindInchReamer(diameter);
        float drill = diameter - allowance;
        if (row != nullptr && undersize == UndersizeChoice::TightFit)
            drill = row->tightDrillInch;
        if (row != nullptr && undersize == UndersizeChoice::LooseFit)
            drill = row->looseDrillInch;
        out.push_back({false, drill, Format("%.4f", drill)});
    } else {
        const auto drill = static_cast<float>(
            DrillSuggestion(static_cast<double>(diameter) - static_cast<double>(allowance)));
        out.push_back({false, drill, Format("%.2f", drill)});
    }
    out.push_back({true, 0, texts(IDS_LIST_CUSTOM)});
    return out;
}

// ---------------------------------------------------------------- thread list

std::vector<int> BuildThreadList(uint8_t lengthUnit, ThreadList& list) {
    // The list is cleared first, so records past the table rows keep empty designations, which
    // FindThread skips.
    list = ThreadList{};
    std::vector<int> order;
    if (IsInch(lengthUnit)) {
        for (int i = 0; i < kInchThreadRows; ++i) {
            const InchThreadRow& row = kInchThreadTable[i];
            ThreadRecord& r = list.Records[i];
            CopyDesignation(r.Designation, row.designation);
            r.CoreHoleMm = static_cast<float>(ToMm(row.tapDrillInch, kLengthInch));
            r.NominalMm = static_cast<float>(ToMm(row.nominalInch, kLengthInch));
            // Inch pitch in mm is 25.4 / TPI to five decimals. Example: 20 TPI gives 1.27.
            r.PitchMm =
                static_cast<float>(RoundTo5Decimals(kMillimetresPerInch / row.threadsPerInch));
            r.TapDrillInch = row.tapDrillInch;
            r.NominalInch = row.nominalInch;
            r.ThreadsPerInch = row.threadsPerInch;
            r.PitchInch = 1.0f / static_cast<float>(row.threadsPerInch);
            InsertSorted(list, order, i);
        }
    } else {
        for (int i = 0; i < kMetricThreadRows; ++i) {
            const MetricThreadRow& row = kMetricThreadTable[i];
            ThreadRecord& r = list.Records[i];
            CopyDesignation(r.Designation, row.designation);
            r.CoreHoleMm = row.coreHoleMm;
            r.NominalMm = row.nominalMm;
            r.PitchMm = row.pitchMm;
            InsertSorted(list, order, i);
        }
    }
    // order holds record indices sorted by nominal diameter. A list position indexes order, and
    // the entry found there indexes Records.
    return order;
}

// Returns the first record whose designation contains text anywhere, not only at its start. An
// empty text matches the first record with a designation.
const ThreadRecord* FindThread(const ThreadList& list, std::u16string_view text) {
    for (const ThreadRecord& r : list.Records) {
        const std::u16string_view d = DesignationOf(r);
        if (!d.empty() && d.find(text) != std::u16string_view::npos)
            return &r;
    }
    return nullptr;
}

// threadPos counts positions in the sorted order, not record indices. It is mapped through
// threadOrder, and any out-of-range position gives null.
const ThreadRecord* ChosenThread(const DrillingDepthState& s) {
    if (s.threadPos < 0 || s.threadPos >= static_cast<int>(s.threadOrder.size()))
        return nullptr;
    return &s.threads.Records[s.threadOrder[s.threadPos]];
}

// ---------------------------------------------------------------- messages

MessageSpec DepthMessageSpec(DepthMessage m) {
    // Gives the text id, fallback text, caption id, fallback caption and icon for each message.
    // DepthMessage::None falls through to an empty spec.
    switch (m) {
    case DepthMessage::ChamferZero:
        return {IDS_BTB_CHAMFER_ZERO,
                u"*Fasenhöhe / Anschnitt der Reibahle darf nicht 0 sein.",
                IDS_ERROR,
                u"*Fehler",
                MessageIcon::Error,
                true};
    case DepthMessage::LeadInZero:
        return {IDS_BTB_LEAD_IN_ZERO,
                u"*Anschnitt des Gewindebohrers darf nicht 0 sein.",
                IDS_ERROR,
                u"*Fehler",
                MessageIcon::Error,
                true};
    case DepthMessage::WorkpieceHeightZero:
        return {IDS_BTB_WORKPIECE_HEIGHT_ZERO,
                u"*Die Werkstückdicke darf nicht 0 sein.",
                IDS_ERROR,
                u"*Fehler",
                MessageIcon::Error,
                true};
    case DepthMessage::PointDeeperDrilling:
        return {0,
                u"Bohrungstiefe kleiner als Kegelspitzentiefe des Bohrers",
                0,
                u"Info",
                MessageIcon::Information,
                false};
    case DepthMessage::PointDeeper:
        return {0,
                u"*Bohrungstiefe kleiner als Kegelspitzentiefe des Bohrers",
                0,
                u"Info",
                MessageIcon::Information,
                false};
    case DepthMessage::None: break;
    }
    return {0, u"", 0, u"", MessageIcon::Information, false};
}

// ---------------------------------------------------------------- opening

namespace {

// Mode code 2 restores reaming and 3 thread core hole; anything else restores drilling. Lead-in
// code 2 restores pitches; anything else restores length.
void RestoreInputs(DrillingDepthState& s, const BtbSavedInputs& p, const TextLookup& texts) {
    DepthFields& f = s.fields;
    f.diameter = p.Diameter;
    f.depth = p.Depth;
    f.pointAngle = p.PointAngle;
    f.chamfer = p.Chamfer;
    f.undersizeFree = p.UndersizeFree;
    f.drillFree = p.DrillFree;
    f.drillingStep = p.DrillingStep;
    f.reamingStep = p.ReamingStep;
    f.safety = p.Safety;
    f.approach = p.Approach;
    f.workpieceHeight = p.WorkpieceHeight;
    s.mode = p.Mode == 2   ? DepthMode::Reaming
             : p.Mode == 3 ? DepthMode::ThreadCoreHole
                           : DepthMode::Drilling;
    s.throughHole = p.ThroughHole != 0;
    s.roundDrilling = p.RoundDrilling != 0;
    s.roundReaming = p.RoundReaming != 0;
    s.leadIn = p.LeadInKind == 2 ? LeadInKind::Pitches : LeadInKind::Length;
    s.calculated = p.Calculated != 0;
    s.autoOpen = p.AutoOpen != 0;
    // Lists are rebuilt from the restored diameter before the saved positions are clamped into
    // them. Drills are rebuilt a second time because the restored undersize position changes the
    // allowance the drill suggestion depends on.
    if (s.mode == DepthMode::Reaming) {
        RebuildReamingLists(s, texts);
        s.undersizePos = Clamp(p.UndersizePosition, s.undersizes.size());
        RebuildDrills(s, texts);
        s.drillPos = Clamp(p.DrillPosition, s.drills.size());
    }
    if (s.mode == DepthMode::ThreadCoreHole) {
        RebuildThreads(s);
        // A saved thread position outside the fresh list is dropped, and threadPos stays -1.
        if (p.ThreadPosition >= 0 && p.ThreadPosition < static_cast<int>(s.threadOrder.size()))
            s.threadPos = p.ThreadPosition;
    }
}

// Opened from the dowel-pin window with its pin diameter: reaming only, the
// usable depth 0, so that the depths found are the extra depths of the reamer
// below the pin.
void LockForDowelPin(DrillingDepthState& s, float pinDiameter, const TextLookup& texts) {
    // The locked state hides the other mode buttons and the depth field (see DepthVisibility), and
    // SelectDepthMode refuses changes while it holds.
    s.mode = DepthMode::Reaming;
    s.fields.diameter = pinDiameter;
    if (s.fields.pointAngle == 0)
        s.fields.pointAngle = kStandardPointAngle;
    s.fields.depth = 0;
    // A through hole would put the workpiece height in place of that depth.
    s.throughHole = false;
    RebuildReamingLists(s, texts);
    s.locked = true;
}

} // namespace

// Order matters here. The default safety is set first so a restored value wins. The dowel-pin lock
// is applied after restoring so it overrides the saved mode, diameter and depth. Valid is set so
// the next opening restores these inputs.
DrillingDepthState OpenDrillingDepths(const DepthOpening& o, BtbSavedInputs& part,
                                      const TextLookup& texts) {
    DrillingDepthState s;
    s.lengthUnit = o.lengthUnit;
    s.autoOpen = o.openReportsAutomatically;
    s.callerCode = o.requestingCode;
    s.handover = o.handoverFlag;
    s.fields.safety = DefaultSafety(o.lengthUnit);
    if (part.Valid != 0)
        RestoreInputs(s, part, texts);
    // The pin diameter arrives in the handover3 slot. A zero pin, or any other caller, leaves the
    // window unlocked.
    const float pin = HandoverFloat(o.handover3);
    if (o.requestingCode == kWindowStft && pin != 0)
        LockForDowelPin(s, pin, texts);
    part.Valid = 1;
    return s;
}

// Locked mode shows the handed-over diameter always with four decimals. The step fields are empty
// while their rounding is off. A safety equal to the unit default, or an approach of 0, is written
// in the fixed default format. The core-hole field stays empty until a thread is chosen.
std::vector<FieldText> DepthInputTexts(const DrillingDepthState& s) {
    const uint8_t unit = s.lengthUnit;
    const DepthFields& f = s.fields;
    std::vector<FieldText> out;
    out.push_back(
        {IDC_BTB_DIAMETER, s.locked ? Format("%7.4f", f.diameter) : EditNumber(f.diameter, unit)});
    out.push_back({IDC_BTB_DEPTH, EditNumber(f.depth, unit)});
    out.push_back({IDC_BTB_POINT_ANGLE, EditNumber(f.pointAngle, unit)});
    out.push_back({IDC_BTB_CHAMFER, EditNumber(f.chamfer, unit)});
    out.push_back({IDC_BTB_UNDERSIZE_FREE, Format("%6.3f", f.undersizeFree)});
    out.push_back({IDC_BTB_DRILL_FREE, EditNumber(f.drillFree, unit)});
    out.push_back({IDC_BTB_DRILLING_STEP,
                   s.roundDrilling ? EditNumber(f.drillingStep, unit) : std::u16string()});
    out.push_back({IDC_BTB_REAMING_STEP,
                   s.roundReaming ? EditNumber(f.reamingStep, unit) : std::u16string()});
    out.push_back({IDC_BTB_SAFETY, f.safety == DefaultSafety(unit) ? DefaultText(f.safety)
                                                                   : EditNumber(f.safety, unit)});
    out.push_back(
        {IDC_BTB_APPROACH, f.approach == 0 ? DefaultText(0) : EditNumber(f.approach, unit)});
    out.push_back({IDC_BTB_WORKPIECE_HEIGHT, EditNumber(f.workpieceHeight, unit)});
    const ThreadRecord* t = ChosenThread(s);
    out.push_back({IDC_BTB_CORE_HOLE, t ? ResultText(t->CoreHoleMm, unit) : std::u16string()});
    return out;
}

// ---------------------------------------------------------------- layout

std::vector<ControlShow> DepthVisibility(const DrillingDepthState& s) {
    // The reaming mode button is not in this list, so it stays visible in the locked state while
    // the other two are hidden.
    const bool drilling = s.mode == DepthMode::Drilling;
    const bool reaming = s.mode == DepthMode::Reaming;
    const bool thread = s.mode == DepthMode::ThreadCoreHole;
    // A through hole takes its depth from the workpiece height, and a locked window fixes the
    // depth at 0, so the depth field is hidden in both cases.
    const bool depthShown = !s.throughHole && !s.locked;
    return {
        {IDC_BTB_MODE_DRILLING, !s.locked},
        {IDC_BTB_MODE_THREAD, !s.locked},
        {IDC_BTB_DIAMETER, !thread},
        {IDC_BTB_DIAMETER_LABEL, !thread},
        {IDC_BTB_THREAD, thread},
        {IDC_BTB_THREAD_LABEL, thread},
        {IDC_BTB_CORE_HOLE, thread},
        {IDC_BTB_DEPTH, depthShown},
        {IDC_BTB_DEPTH_LABEL, depthShown},
        {IDC_BTB_CHAMFER, !drilling},
        {IDC_BTB_CHAMFER_LABEL, !drilling},
        {IDC_BTB_LEAD_IN_LENGTH, thread},
        {IDC_BTB_LEAD_IN_PITCHES, thread},
        {IDC_BTB_UNDERSIZE, reaming},
        {IDC_BTB_UNDERSIZE_LABEL, reaming},
        {IDC_BTB_UNDERSIZE_FREE, reaming && UndersizeIsCustom(s)},
        {IDC_BTB_DRILL, reaming},
        {IDC_BTB_DRILL_LABEL, !drilling},
        {IDC_BTB_DRILL_FREE, reaming && DrillIsCustom(s)},
        {IDC_BTB_DRILLING_STEP, s.roundDrilling},
        {IDC_BTB_ROUND_REAMING, !drilling},
        {IDC_BTB_REAMING_STEP, !drilling && s.roundReaming},
        {IDC_BTB_REAMING_DEPTH, !drilling},
        {IDC_BTB_REAMING_DEPTH_LABEL, !drilling},
        {IDC_BTB_POINT_LENGTH, drilling},
        {IDC_BTB_POINT_LENGTH_LABEL, drilling},
        {IDC_BTB_BACK, s.handover},
    };
}

std::vector<ControlLabel> DepthLabels(DepthMode mode) {
    // In thread mode the chamfer field is relabelled as tap lead-in with no unit, since it may
    // hold a count of pitches. The reaming rounding box and depth label are also relabelled for
    // tapping there.
    const bool thread = mode == DepthMode::ThreadCoreHole;
    return {
        {IDC_BTB_MODE_DRILLING, IDS_BTB_MODE_DRILLING, 0},
        {IDC_BTB_MODE_REAMING, IDS_BTB_MODE_REAMING, 0},
        {IDC_BTB_MODE_THREAD, IDS_BTB_MODE_THREAD, 0},
        {IDC_BTB_DIAMETER_LABEL, IDS_BTB_LABEL_DIAMETER, kUnitLength},
        {IDC_BTB_THREAD_LABEL, IDS_BTB_LABEL_THREAD, 0},
        {IDC_BTB_DEPTH_LABEL, IDS_BTB_LABEL_DEPTH, kUnitLength},
        {IDC_BTB_POINT_ANGLE_LABEL, IDS_BTB_LABEL_POINT_ANGLE, kUnitDegrees},
        {IDC_BTB_CHAMFER_LABEL, thread ? IDS_BTB_LABEL_LEAD_IN : IDS_BTB_LABEL_CHAMFER,
         thread ? 0 : kUnitLength},
        {IDC_BTB_LEAD_IN_LENGTH, IDS_BTB_RADIO_LEAD_IN_LENGTH, 0},
        {IDC_BTB_LEAD_IN_PITCHES, IDS_BTB_RADIO_LEAD_IN_PITCHES, 0},
        {IDC_BTB_UNDERSIZE_LABEL, IDS_BTB_LABEL_UNDERSIZE, kUnitLength},
        {IDC_BTB_DRILL_LABEL, IDS_BTB_LABEL_DRILL, kUnitLength},
        {IDC_BTB_ROUND_DRILLING, IDS_BTB_CHECK_ROUND_DRILLING, 0},
        {IDC_BTB_ROUND_REAMING, thread ? IDS_BTB_CHECK_ROUND_TAPPING : IDS_BTB_CHECK_ROUND_REAMING,
         0},
        {IDC_BTB_SAFETY_LABEL, IDS_BTB_LABEL_SAFETY, kUnitLength},
        {IDC_BTB_APPROACH_LABEL, IDS_BTB_LABEL_APPROACH, kUnitLength},
        {IDC_BTB_WORKPIECE_HEIGHT_LABEL, IDS_BTB_LABEL_WORKPIECE_HEIGHT, kUnitLength},
        {IDC_BTB_THROUGH_HOLE, IDS_BTB_CHECK_THROUGH_HOLE, 0},
        {IDC_BTB_DRILLING_DEPTH_LABEL, IDS_BTB_LABEL_DRILLING_DEPTH, kUnitLength},
        {IDC_BTB_REAMING_DEPTH_LABEL,
         thread ? IDS_BTB_LABEL_TAPPING_DEPTH : IDS_BTB_LABEL_REAMING_DEPTH, kUnitLength},
        {IDC_BTB_POINT_LENGTH_LABEL, IDS_BTB_LABEL_POINT_LENGTH, kUnitLength},
        {IDC_BTB_CALCULATE, IDS_CALCULATE, 0},
        {IDC_BTB_REPORT, IDS_BTB_REPORT, 0},
        {IDC_BTB_AUTO_OPEN, IDS_BTB_AUTO_OPEN, 0},
        {IDC_BTB_BACK, IDS_BTB_BACK, 0},
        {IDC_BTB_EXIT, IDS_EXIT, 0},
        {IDC_BTB_MENU, IDS_MENU, 0},
    };
}

// ---------------------------------------------------------------- actions

DepthUpdate SelectDepthMode(DrillingDepthState& s, DepthMode mode, const TextLookup& texts) {
    DepthUpdate u;
    // Returns an empty update while locked or when the mode is unchanged, so no safety reset or
    // list rebuild happens.
    if (s.locked || mode == s.mode)
        return u;
    s.mode = mode;
    // Each real mode change puts the safety back to the unit default and rewrites its field.
    s.fields.safety = DefaultSafety(s.lengthUnit);
    u.texts.push_back({IDC_BTB_SAFETY, DefaultText(s.fields.safety)});
    if (mode == DepthMode::Reaming)
        RebuildReamingLists(s, texts);
    if (mode == DepthMode::ThreadCoreHole)
        RebuildThreads(s);
    u.listsChanged = mode != DepthMode::Drilling;
    u.layoutChanged = true;
    return u;
}

DepthUpdate SetDepthDiameter(DrillingDepthState& s, float diameter, const TextLookup& texts) {
    DepthUpdate u;
    s.fields.diameter = diameter;
    // Only reaming mode has diameter-dependent lists. In drilling mode the new diameter is only
    // stored for the next calculation.
    if (s.mode == DepthMode::Reaming) {
        RebuildReamingLists(s, texts);
        u.listsChanged = true;
        u.layoutChanged = true;
    }
    return u;
}

DepthUpdate ChooseUndersize(DrillingDepthState& s, int pos, const TextLookup& texts) {
    DepthUpdate u;
    s.undersizePos = Clamp(pos, s.undersizes.size());
    // Choosing "custom" starts from a free undersize of 0, so the following drill suggestion is
    // taken from the bare diameter.
    if (UndersizeIsCustom(s)) {
        s.fields.undersizeFree = 0;
        u.texts.push_back({IDC_BTB_UNDERSIZE_FREE, u"0"});
    }
    // The drill list follows the allowance just chosen; its position returns to the suggestion.
    RebuildDrills(s, texts);
    u.listsChanged = true;
    u.layoutChanged = true;
    return u;
}

DepthUpdate SetUndersizeFree(DrillingDepthState& s, float value, const TextLookup& texts) {
    DepthUpdate u;
    s.fields.undersizeFree = value;
    // A typed undersize only moves the drill suggestion while "custom" is the selected undersize
    // in reaming mode.
    if (s.mode == DepthMode::Reaming && UndersizeIsCustom(s)) {
        RebuildDrills(s, texts);
        u.listsChanged = true;
        u.layoutChanged = true;
    }
    return u;
}

DepthUpdate ChooseDrill(DrillingDepthState& s, int pos) {
    DepthUpdate u;
    // Out-of-range positions are pulled into the list, as everywhere else here.
    s.drillPos = Clamp(pos, s.drills.size());
    // The free field shows "0" for "*Custom"; the suggestion clears it, so that
    // the value the box shows is the one used.
    s.fields.drillFree = 0;
    u.texts.push_back({IDC_BTB_DRILL_FREE, u"0"});
    u.layoutChanged = true;
    return u;
}

DepthUpdate ChooseThread(DrillingDepthState& s, int pos) {
    DepthUpdate u;
    // Positions outside the sorted list are ignored without any change.
    if (pos < 0 || pos >= static_cast<int>(s.threadOrder.size()))
        return u;
    s.threadPos = pos;
    // A new thread clears the lead-in, so the next calculation reports a zero lead-in until one is
    // typed for this thread's pitch.
    s.fields.chamfer = 0;
    u.texts.push_back({IDC_BTB_CORE_HOLE, ResultText(ChosenThread(s)->CoreHoleMm, s.lengthUnit)});
    u.texts.push_back({IDC_BTB_CHAMFER, u"0"});
    return u;
}

DepthUpdate SetRoundDrilling(DrillingDepthState& s, bool on) {
    DepthUpdate u;
    s.roundDrilling = on;
    // Switching off stores step 0, which RoundUpToStep and RoundedSum treat as "no rounding".
    s.fields.drillingStep = on ? DefaultStep(s.lengthUnit) : 0.0f;
    u.texts.push_back({IDC_BTB_DRILLING_STEP, on ? StepText(s.lengthUnit) : std::u16string()});
    u.layoutChanged = true;
    // Results are only refreshed when a calculation has already succeeded.
    u.recalculate = s.calculated;
    return u;
}

DepthUpdate SetRoundReaming(DrillingDepthState& s, bool on) {
    DepthUpdate u;
    s.roundReaming = on;
    // Same default and 0-means-off rule as SetRoundDrilling. In thread mode this step rounds the
    // tapping depth.
    s.fields.reamingStep = on ? DefaultStep(s.lengthUnit) : 0.0f;
    u.texts.push_back({IDC_BTB_REAMING_STEP, on ? StepText(s.lengthUnit) : std::u16string()});
    u.layoutChanged = true;
    u.recalculate = s.calculated;
    return u;
}

DepthUpdate SetThroughHole(DrillingDepthState& s, bool on) {
    DepthUpdate u;
    s.throughHole = on;
    if (on) {
        // The depth field mirrors the workpiece height while the hole goes through.
        s.fields.depth = s.fields.workpieceHeight;
        u.texts.push_back({IDC_BTB_DEPTH, EditNumber(s.fields.depth, s.lengthUnit)});
    } else {
        // Leaving through-hole mode sets the workpiece height to 100 in whatever unit is shown.
        // The text is written with two decimals in both units.
        s.fields.workpieceHeight = 100;
        u.texts.push_back({IDC_BTB_WORKPIECE_HEIGHT, Format("%6.2f", 100.0)});
    }
    u.layoutChanged = true;
    u.recalculate = s.calculated;
    return u;
}

// ---------------------------------------------------------------- calculation

namespace {

// All lengths here are already converted to mm; the point angle stays in degrees.
struct CalcInputs {
    double depthMm;    // T, or the workpiece height of a through hole
    double safetyMm;   // S
    double approachMm; // la
    double angle;      // w
};

void ShowDrilling(DrillingDepthState& s, DepthUpdate& u, double shownMm, double pointMm) {
    s.results.drillingDepthMm = shownMm;
    s.results.pointLengthMm = pointMm;
    u.texts.push_back({IDC_BTB_DRILLING_DEPTH, ResultText(shownMm, s.lengthUnit)});
    u.texts.push_back({IDC_BTB_POINT_LENGTH, ResultText(pointMm, s.lengthUnit)});
}

void ShowReaming(DrillingDepthState& s, DepthUpdate& u, double shownMm) {
    s.results.reamingDepthMm = shownMm;
    u.texts.push_back({IDC_BTB_REAMING_DEPTH, ResultText(shownMm, s.lengthUnit)});
}

// A zero depth, diameter or angle clears calculated without any message.
void CalculateDrilling(DrillingDepthState& s, const CalcInputs& in, DepthUpdate& u) {
    const uint8_t unit = s.lengthUnit;
    const double d = ToMm(s.fields.diameter, unit);
    if (in.depthMm == 0 || d == 0 || in.angle == 0) {
        s.calculated = false;
        return;
    }
    const auto r = DrillingDepth(in.depthMm, in.safetyMm, d, in.angle, s.fields.drillingStep, unit);
    if (!r) {
        s.calculated = false;
        return;
    }
    // The approach is added after rounding, so it is never raised to a step. The point-length
    // warning compares against this shown value and is suppressed while locked.
    const double shown = r->depthMm + in.approachMm;
    ShowDrilling(s, u, shown, r->pointLengthMm);
    if (r->pointLengthMm >= shown && !s.locked)
        u.message = DepthMessage::PointDeeperDrilling;
    s.calculated = true;
}

void CalculateReaming(DrillingDepthState& s, const CalcInputs& in, DepthUpdate& u) {
    const uint8_t unit = s.lengthUnit;
    DepthFields& f = s.fields;
    // The free undersize field is rewritten with three decimals before any check, even when the
    // calculation stops below.
    u.texts.push_back({IDC_BTB_UNDERSIZE_FREE, Format("%6.3f", f.undersizeFree)});
    const double c = ToMm(f.chamfer, unit);
    // A zero chamfer stops with a message and leaves the calculated flag as it was.
    if (c == 0) {
        u.message = DepthMessage::ChamferZero;
        return;
    }
    // A typed pre-drill while the list still shows the suggestion moves the list to its "custom"
    // entry, so the list matches the value DrillInUse will return.
    if (f.drillFree != 0 && !DrillIsCustom(s)) {
        s.drillPos = CustomDrillPosition(s);
        u.listsChanged = true;
        u.layoutChanged = true;
    }
    const double d = ToMm(DrillInUse(s), unit);
    s.results.allowanceMm = ToMm(AllowanceInUse(s), unit);
    s.results.drillMm = d;
    // Depth plus chamfer, rounded up with the reaming step. This rounded depth, before the
    // approach is added, is what the dowel-pin window receives.
    const RoundedDepth reamed = ReamingDepth(in.depthMm, c, f.reamingStep, unit);
    ShowReaming(s, u, reamed.depthMm + in.approachMm);
    if (reamed.depthMm == 0 || d == 0 || in.angle == 0) {
        s.calculated = false;
        return;
    }
    // For a through hole, drilling starts from the unrounded depth plus chamfer; for a blind hole,
    // it starts from the rounded reaming depth. Example of a blind hole: T 20 plus chamfer 1.5 at
    // step 0.5 stays 21.5. A 9.8 drill at 118° adds a 2.944 point and safety adds 0.5, for 24.944.
    // The drilling step 0.5 then gives 25.0.
    const double base = s.throughHole ? reamed.depthMm - reamed.additionMm : reamed.depthMm;
    const auto r = DrillingDepth(base, in.safetyMm, d, in.angle, f.drillingStep, unit);
    if (!r) {
        s.calculated = false;
        return;
    }
    // The chamfer is taken off again for a through hole. returnDrillingMm keeps the value before
    // the approach is added.
    const double drilled = s.throughHole ? r->depthMm - c : r->depthMm;
    const double shown = drilled + in.approachMm;
    ShowDrilling(s, u, shown, r->pointLengthMm);
    s.results.returnDrillingMm = drilled;
    s.results.returnReamingMm = reamed.depthMm;
    if (r->pointLengthMm >= shown)
        u.message = DepthMessage::PointDeeper;
    s.calculated = true;
}

void CalculateThread(DrillingDepthState& s, const CalcInputs& in, DepthUpdate& u) {
    const uint8_t unit = s.lengthUnit;
    const double n = LeadInMm(s);
    if (n == 0) {
        u.message = DepthMessage::LeadInZero;
        return;
    }
    const ThreadRecord* t = ChosenThread(s);
    // The chosen thread's core hole serves as the drill diameter. Without a thread it is 0, which
    // ends the calculation below with calculated cleared.
    const double k = t != nullptr ? t->CoreHoleMm : 0.0;
    const double step = s.fields.reamingStep;
    RoundedDepth tapped{0, 0};
    if (k != 0 && in.angle != 0)
        tapped = TappingDepth(in.depthMm, n, step, unit);
    // The approach is added before this second rounding with the tapping step. Example: thread
    // depth 15 plus lead-in 2.5 at step 0.5 is 17.5, and with approach 0 it stays 17.5.
    const double shownTap = RoundUpToStep(tapped.depthMm + in.approachMm, step, unit);
    s.results.leadInMm = n;
    ShowReaming(s, u, shownTap);
    if (shownTap == 0 || k == 0 || in.angle == 0) {
        s.calculated = false;
        return;
    }
    // For a through hole the lead-in and the first rounding's addition are taken back off the
    // shown tapping depth before drilling.
    const double base = s.throughHole ? shownTap - n - tapped.additionMm : shownTap;
    const auto r = DrillingDepth(base, in.safetyMm, k, in.angle, s.fields.drillingStep, unit);
    if (!r) {
        s.calculated = false;
        return;
    }
    // Unlike the other modes, the drilling depth here is shown without a separate approach.
    ShowDrilling(s, u, r->depthMm, r->pointLengthMm);
    if (r->pointLengthMm >= r->depthMm)
        u.message = DepthMessage::PointDeeper;
    s.calculated = true;
}

} // namespace

DepthUpdate CalculateDrillingDepths(DrillingDepthState& s) {
    DepthUpdate u;
    DepthFields& f = s.fields;
    const uint8_t unit = s.lengthUnit;
    // A zero point angle is replaced by the standard angle and written back, so the field shows
    // the value actually used.
    if (f.pointAngle == 0) {
        f.pointAngle = kStandardPointAngle;
        u.texts.push_back({IDC_BTB_POINT_ANGLE, Format(OutputFormat(unit), f.pointAngle)});
    }
    // A through hole without workpiece height stops with a message before any mode is calculated.
    if (s.throughHole && f.workpieceHeight == 0) {
        u.message = DepthMessage::WorkpieceHeightZero;
        return u;
    }
    CalcInputs in;
    in.depthMm = ToMm(s.throughHole ? f.workpieceHeight : f.depth, unit);
    in.safetyMm = ToMm(f.safety, unit);
    in.approachMm = ToMm(f.approach, unit);
    in.angle = f.pointAngle;
    switch (s.mode) {
    case DepthMode::Drilling: CalculateDrilling(s, in, u); break;
    case DepthMode::Reaming: CalculateReaming(s, in, u); break;
    case DepthMode::ThreadCoreHole: CalculateThread(s, in, u); break;
    }
    return u;
}

// ---------------------------------------------------------------- report

namespace {

// Heading text for the report; any mode not named falls back to drilling.
uint32_t ModeText(DepthMode mode) {
    switch (mode) {
    case DepthMode::Reaming: return IDS_BTB_MODE_REAMING;
    case DepthMode::ThreadCoreHole: return IDS_BTB_MODE_THREAD;
    case DepthMode::Drilling: break;
    }
    return IDS_BTB_MODE_DRILLING;
}

// Formats report values in the window's unit: four decimals in inch mode and two in mm. Typed
// values pass through unchanged because they are already in the display unit, while Length
// converts mm results first.
class DepthReport {
  public:
    DepthReport(const DrillingDepthState& s, ReportLines& lines) : s_(s), lines_(lines) {}

    // A typed value, in the display unit.
    void Typed(uint32_t label, int32_t unitKind, double v) {
        lines_.Value(label, unitKind, Number(v));
    }
    // A length held in mm.
    void Length(uint32_t label, double mm) {
        lines_.Value(label, kUnitLength, Number(ToDisplay(mm, s_.lengthUnit)));
    }
    void YesNo(uint32_t label, bool yes) {
        lines_.Value(label, kUnitNone, lines_.texts()(yes ? IDS_BTB_YES : IDS_BTB_NO));
    }

  private:
    std::u16string Number(double v) const {
        return Format(IsInch(s_.lengthUnit) ? "%5.4f" : "%4.2f", v);
    }

    const DrillingDepthState& s_;
    ReportLines& lines_;
};

// Through holes report the workpiece height as the depth. Thread mode lists neither safety,
// approach nor the through-hole flag.
void AddInputs(const DrillingDepthState& s, DepthReport& r, ReportLines& lines) {
    const DepthFields& f = s.fields;
    const double depth = s.throughHole ? f.workpieceHeight : f.depth;
    switch (s.mode) {
    case DepthMode::Drilling:
        r.Typed(IDS_BTB_REPORT_DIAMETER, kUnitLength, f.diameter);
        r.Typed(IDS_BTB_REPORT_DEPTH, kUnitLength, depth);
        r.Typed(IDS_BTB_REPORT_POINT_ANGLE, kUnitDegrees, f.pointAngle);
        r.Typed(IDS_BTB_REPORT_DRILLING_STEP, kUnitLength, f.drillingStep);
        r.Typed(IDS_BTB_REPORT_SAFETY, kUnitLength, f.safety);
        r.Typed(IDS_BTB_REPORT_APPROACH, kUnitLength, f.approach);
        r.YesNo(IDS_BTB_REPORT_THROUGH_HOLE, s.throughHole);
        break;
    case DepthMode::Reaming:
        r.Typed(IDS_BTB_REPORT_REAMER_DIAMETER, kUnitLength, f.diameter);
        r.Typed(IDS_BTB_REPORT_DEPTH, kUnitLength, depth);
        r.Typed(IDS_BTB_REPORT_POINT_ANGLE, kUnitDegrees, f.pointAngle);
        r.Typed(IDS_BTB_REPORT_CHAMFER, kUnitLength, f.chamfer);
        r.Typed(IDS_BTB_REPORT_ALLOWANCE, kUnitLength, AllowanceInUse(s));
        r.Typed(IDS_BTB_REPORT_DRILL, kUnitLength, DrillInUse(s));
        r.Typed(IDS_BTB_REPORT_DRILLING_STEP, kUnitLength, f.drillingStep);
        r.Typed(IDS_BTB_REPORT_REAMING_STEP, kUnitLength, f.reamingStep);
        r.Typed(IDS_BTB_REPORT_SAFETY, kUnitLength, f.safety);
        r.Typed(IDS_BTB_REPORT_APPROACH, kUnitLength, f.approach);
        r.YesNo(IDS_BTB_REPORT_THROUGH_HOLE, s.throughHole);
        break;
    case DepthMode::ThreadCoreHole: {
        const ThreadRecord* t = ChosenThread(s);
        // The designation is text, so it goes straight to the lines instead of through the number
        // format. It is empty when no thread is chosen.
        lines.Value(IDS_BTB_REPORT_THREAD, kUnitNone,
                    t ? std::u16string(DesignationOf(*t)) : std::u16string());
        r.Typed(IDS_BTB_REPORT_DEPTH, kUnitLength, depth);
        r.Typed(IDS_BTB_REPORT_POINT_ANGLE, kUnitDegrees, f.pointAngle);
        // Reported through Length because LeadInMm has already resolved pitches into mm.
        r.Length(IDS_BTB_REPORT_LEAD_IN, LeadInMm(s));
        r.Typed(IDS_BTB_REPORT_DRILLING_STEP, kUnitLength, f.drillingStep);
        r.Typed(IDS_BTB_REPORT_TAPPING_STEP, kUnitLength, f.reamingStep);
        break;
    }
    }
}

// In thread mode the tapping depth is kept in reamingDepthMm, so both modes read the same result
// field.
void AddResults(const DrillingDepthState& s, DepthReport& r) {
    r.Length(IDS_BTB_REPORT_DRILLING_DEPTH, s.results.drillingDepthMm);
    r.Length(IDS_BTB_REPORT_POINT_LENGTH, s.results.pointLengthMm);
    if (s.mode == DepthMode::Reaming)
        r.Length(IDS_BTB_REPORT_REAMING_DEPTH, s.results.reamingDepthMm);
    if (s.mode == DepthMode::ThreadCoreHole)
        r.Length(IDS_BTB_REPORT_TAPPING_DEPTH, s.results.reamingDepthMm);
}

} // namespace

// The report lists the window title, date stamp and mode heading with a 69-dash rule, then the
// inputs section, then the results section. The results are the last stored values, whether or not
// the current fields were calculated.
std::u16string BuildDrillingDepthReport(const DrillingDepthState& s, const TextLookup& texts,
                                        std::u16string_view dateStamp,
                                        std::u16string_view lineBreak) {
    ReportLines lines(texts, s.lengthUnit, lineBreak);
    DepthReport r(s, lines);
    lines.Text(IDS_WINDOW_BTB);
    lines.Line(dateStamp);
    lines.Empty();
    lines.Text(ModeText(s.mode));
    lines.Dashes(69);
    lines.Empty();
    lines.Text(IDS_INPUTS_HEADING);
    AddInputs(s, r, lines);
    lines.Text(IDS_RESULTS_HEADING);
    AddResults(s, r);
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveDrillingDepthInputs(const DrillingDepthState& s, BtbSavedInputs& p) {
    const DepthFields& f = s.fields;
    p.Diameter = f.diameter;
    p.Depth = f.depth;
    p.PointAngle = f.pointAngle;
    p.Chamfer = f.chamfer;
    p.UndersizeFree = f.undersizeFree;
    p.DrillFree = f.drillFree;
    p.DrillingStep = f.drillingStep;
    p.ReamingStep = f.reamingStep;
    p.Safety = f.safety;
    p.Approach = f.approach;
    p.WorkpieceHeight = f.workpieceHeight;
    p.UndersizePosition = s.undersizePos;
    p.DrillPosition = s.drillPos;
    p.ThreadPosition = s.threadPos;
    // Stored as the enum's underlying value. RestoreInputs reads it back expecting 2 for reaming
    // and 3 for thread core hole.
    p.Mode = static_cast<uint8_t>(s.mode);
    p.ThroughHole = s.throughHole;
    p.RoundDrilling = s.roundDrilling;
    p.RoundReaming = s.roundReaming;
    p.LeadInKind = static_cast<uint8_t>(s.leadIn);
    p.Calculated = s.calculated;
    p.AutoOpen = s.autoOpen;
    p.Valid = 1;
}

// ---------------------------------------------------------------- "*Zurück"

std::optional<uint32_t> DepthReturnTarget(uint32_t callerCode) {
    // Only these caller codes get a return target; the code itself is the target.
    static constexpr uint32_t kServed[] = {120, 121, 122, 123, 125, 126,
                                           127, 128, 130, 131, 132, 133};
    if (std::find(std::begin(kServed), std::end(kServed), callerCode) == std::end(kServed))
        return std::nullopt;
    return callerCode;
}

void FillDepthReturn(const DrillingDepthState& s, WindowSwitchRequest& request) {
    request.HandoverFlag = 0;
    // Only the dowel-pin window receives values. Every other caller gets HandoverFlag 0 and
    // untouched value slots.
    if (s.callerCode != kWindowStft)
        return;
    request.HandoverFlag = 1;
    // Slot 0 carries the drilled depth and slot 1 the reamed depth, both in mm without the
    // approach, packed by HandoverBits from float.
    request.HandoverValues[0] = HandoverBits(static_cast<float>(s.results.returnDrillingMm));
    request.HandoverValues[1] = HandoverBits(static_cast<float>(s.results.returnReamingMm));
}

// ---------------------------------------------------------------- tool tips

const ToolTipText kBtbToolTips[10] = {
    {IDC_BTB_DIAMETER, IDS_BTB_TIP_DIAMETER},
    {IDC_BTB_DEPTH, IDS_BTB_TIP_DEPTH},
    {IDC_BTB_POINT_ANGLE, IDS_BTB_TIP_POINT_ANGLE},
    {IDC_BTB_CHAMFER, IDS_BTB_TIP_CHAMFER},
    {IDC_BTB_SAFETY, IDS_BTB_TIP_SAFETY},
    {IDC_BTB_APPROACH, IDS_BTB_TIP_APPROACH},
    {IDC_BTB_WORKPIECE_HEIGHT, IDS_BTB_TIP_WORKPIECE_HEIGHT},
    {IDC_BTB_CALCULATE, IDS_BTB_TIP_CALCULATE},
    {IDC_BTB_REPORT, IDS_BTB_TIP_REPORT},
    {IDC_BTB_BACK, IDS_BTB_TIP_BACK},
};

// ---------------------------------------------------------------- sketch

DrillingSketch BuildDrillingSketch(const DrillingDepthState& s) {
    // The returned sketch has valid set only when a diameter, a depth and an angle of 90..180
    // degrees are present. Otherwise the default-built sketch comes back unchanged.
    DrillingSketch k;
    const uint8_t unit = s.lengthUnit;
    const DepthFields& f = s.fields;
    double d = ToMm(f.diameter, unit);
    // Reaming draws the pre-drill when one is in use, and thread mode draws the core hole, so the
    // cone matches the hole actually drilled.
    if (s.mode == DepthMode::Reaming && DrillInUse(s) != 0)
        d = ToMm(DrillInUse(s), unit);
    if (s.mode == DepthMode::ThreadCoreHole) {
        const ThreadRecord* t = ChosenThread(s);
        d = t ? t->CoreHoleMm : 0.0;
    }
    const double depth = ToMm(s.throughHole ? f.workpieceHeight : f.depth, unit);
    const double angle = f.pointAngle == 0 ? kStandardPointAngle : f.pointAngle;
    if (!(d > 0) || !(depth > 0) || angle < 90 || angle > 180)
        return k;
    // Same cone formula as DrillingDepth, but in double throughout.
    const double point = d / (2.0 * std::tan(angle / 2 * kDegreesToRadians));
    // A blind hole leaves room below the point: 1.25 × (depth + point). A through hole's workpiece
    // is exactly as high as the depth. Example: d 10, depth 20, 118° gives point 3.004, height
    // 28.755 and width max(40, 28.755) = 40.
    const double height = s.throughHole ? depth : (depth + point) * 1.25;
    const double width = std::max(4 * d, height);
    // Workpiece, hole and point fill 90 % of the larger side of the box.
    const double scale = 0.9 / std::max(width, height + (s.throughHole ? point : 0.0));
    // x is centred at 0.5, and y starts 0.05 from the top edge and grows downward with depth.
    const auto x = [&](double mm) { return static_cast<float>(0.5 + mm * scale); };
    const auto y = [&](double mm) { return static_cast<float>(0.05 + mm * scale); };
    k.workpiece[0] = {x(-width / 2), y(0)};
    k.workpiece[1] = {x(width / 2), y(height)};
    k.hole[0] = {x(-d / 2), y(0)};
    k.hole[1] = {x(d / 2), y(depth)};
    k.cone[0] = {x(-d / 2), y(depth)};
    k.cone[1] = {x(d / 2), y(depth)};
    k.cone[2] = {x(0), y(depth + point)};
    k.valid = true;
    return k;
}

} // namespace lvt
