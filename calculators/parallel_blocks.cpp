/*
 * Builds the list of parallels from a machine profile, searches it for a parallel, or a pair of
 * two different heights, that lifts a workpiece far enough above the vice jaws, and derives the
 * clamping figures, field and list texts, messages, a report and a schematic view from one
 * PshSession. The session keeps the five inputs in display units and every other length in mm.
 * OpenParallelBlocks fills a fresh session and restores a saved part. DetermineParallelBlocks,
 * UpdateParallelBlocks, SelectParallelBlock and ChangeParallelBlocksMachine all calculate through
 * RunUpdate, which turns a pending pair or a missing parallel into one temporary list entry placed
 * right after the last real block.
 */
#include "calculators/parallel_blocks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "text_ids.h"

namespace lvt {

namespace {

// A machine without a jaw height in its profile gets the jaws of a common
// 125 mm vice.
constexpr float kDefaultJawHeightMm = 40;
// The parallel's top should stay at least this far below the jaw top.
constexpr double kJawTopMarginMm = 1;
// 128ths of an inch per millimetre, as the list and the report always used it.
constexpr double kEighthsPer128Mm = 5.03937;

// NaN and infinity read as 0, so a broken stored float counts as an unused or zero value.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Converts a stored mm length into the session's length unit through ConvertForDisplay and returns
// it as float.
float ToDisplay(double mm, uint8_t lengthUnit) {
    float out = static_cast<float>(mm);
    ConvertForDisplay(mm, lengthUnit, kConvLength, out);
    return out;
}

// The inverse of ToDisplay: a length in the session's unit becomes mm for storage and calculation.
float ToMm(double display, uint8_t lengthUnit) {
    float out = static_cast<float>(display);
    ConvertForStorage(display, lengthUnit, kConvLength, out);
    return out;
}

// Lengths are stored with 5 decimals; results of arithmetic on them are
// compared at the same precision, so that 40 - 27.3 is the 12.7 of the list.
double Mm5(double v) {
    return RoundTo5Decimals(v);
}

// Inch fields show four decimals and metric fields two; the width of 5 can pad with leading
// blanks, which RemoveBlanks takes out of list entries.
const char* FieldFormat(uint8_t lengthUnit) {
    return lengthUnit == kLengthInch ? "%5.4f" : "%5.2f";
}

// No field width here, so report values carry no padding.
const char* ReportFormat(uint8_t lengthUnit) {
    return lengthUnit == kLengthInch ? "%.4f" : "%.2f";
}

constexpr const char* kPercentFormat = "%5.2f";

// Removes every space in the string, not only the leading padding.
void RemoveBlanks(std::u16string& s) {
    s.erase(std::remove(s.begin(), s.end(), u' '), s.end());
}

} // namespace

// ---------------------------------------------------------------- texts of the controls

const PshLabel kPshLabels[11] = {
    {IDC_PSH_WORKPIECE_HEIGHT_LABEL, IDS_PSH_LABEL_WORKPIECE_HEIGHT, kUnitLength},
    {IDC_PSH_SIDE_DEPTH_LABEL, IDS_PSH_LABEL_SIDE_DEPTH, kUnitLength},
    {IDC_PSH_OVERHANG_LABEL, IDS_PSH_LABEL_OVERHANG, kUnitLength},
    {IDC_PSH_WORKPIECE_DEPTH_LABEL, IDS_PSH_LABEL_WORKPIECE_DEPTH, kUnitLength},
    {IDC_PSH_JAW_HEIGHT_LABEL, IDS_PSH_LABEL_JAW_HEIGHT, kUnitLength},
    {IDC_PSH_RECOMMENDED_LABEL, IDS_PSH_LABEL_RECOMMENDED, kUnitLength},
    {IDC_PSH_REQUIRED_LABEL, IDS_PSH_LABEL_REQUIRED, kUnitLength},
    {IDC_PSH_HEIGHT_ABOVE_LABEL, IDS_PSH_LABEL_HEIGHT_ABOVE, kUnitLength},
    {IDC_PSH_DEPTH_BELOW_LABEL, IDS_PSH_LABEL_DEPTH_BELOW, kUnitLength},
    // A share is no length: "%", not "mm" or "in".
    {IDC_PSH_PERCENT_LABEL, IDS_PSH_LABEL_PERCENT, kUnitPercent},
    {IDC_PSH_CLEARANCE_LABEL, IDS_PSH_LABEL_CLEARANCE, kUnitLength},
};

const PshControlText kPshButtonTexts[6] = {
    {IDC_PSH_DETERMINE, IDS_PSH_DETERMINE}, {IDC_PSH_UPDATE, IDS_PSH_UPDATE},
    {IDC_PSH_REPORT, IDS_PSH_REPORT},       {IDC_PSH_AUTO_OPEN, IDS_PSH_AUTO_OPEN},
    {IDC_PSH_EXIT, IDS_PSH_EXIT},           {IDC_PSH_MENU, IDS_PSH_MENU},
};

// ---------------------------------------------------------------- the list

std::vector<PshListEntry> BuildParallelBlockList(const ParallelBlockEntry* blocks) {
    // last is the highest index with a nonzero height. Entries 1 to last all enter the list, gaps
    // included, as Block entries of height 0 that the search skips; blocks[0] is never read.
    int32_t last = 0;
    for (int32_t i = kParallelBlockCount - 1; i >= 1; --i) {
        if (Finite(blocks[i].Height) != 0) {
            last = i;
            break;
        }
    }
    std::vector<PshListEntry> list(1); // entry 0: without parallels
    for (int32_t i = 1; i <= last; ++i) {
        PshListEntry e;
        e.kind = PshEntryKind::Block;
        e.heightMm = Finite(blocks[i].Height);
        const float depth = Finite(blocks[i].Height2);
        // A zero second dimension means a square section: Height 10 with Height2 0 becomes 10 x
        // 10.
        e.depthMm = depth != 0 ? depth : e.heightMm;
        list.push_back(e);
    }
    return list;
}

// A pair shows as its two heights; a block shows as the height and depth joined by "x". In inch
// mode the fractions follow, e.g. 0.5 x 0.25 in adds "1/2x1/4".
std::u16string ParallelBlockEntryText(const PshListEntry& e, uint8_t lengthUnit,
                                      const TextLookup& texts) {
    const char* fmt = FieldFormat(lengthUnit);
    switch (e.kind) {
    case PshEntryKind::NoBlocks: return texts(IDS_PSH_LIST_NO_BLOCKS);
    case PshEntryKind::Missing: return texts(IDS_PSH_MISSING_CAPTION);
    case PshEntryKind::Pair:
        return texts(IDS_PSH_LIST_COMBINED) + Format(fmt, ToDisplay(e.pairAMm, lengthUnit)) +
               texts(IDS_PSH_LIST_AND) + Format(fmt, ToDisplay(e.pairBMm, lengthUnit));
    case PshEntryKind::Block: break;
    }
    const float height = ToDisplay(e.heightMm, lengthUnit);
    const float depth = ToDisplay(e.depthMm, lengthUnit);
    std::u16string size = Format(fmt, height) + u"x" + Format(fmt, depth);
    RemoveBlanks(size);
    std::u16string text =
        texts(IDS_PSH_LIST_HEIGHT) + u" " + size + u" " + texts(IDS_PSH_LIST_DEPTH) + u" ";
    // The fractions are taken from the rounded display values, not from the stored mm.
    if (lengthUnit == kLengthInch)
        text += u" " + InchFractionText(InchFractionOf(height)) + u"x" +
                InchFractionText(InchFractionOf(depth));
    return text;
}

// ---------------------------------------------------------------- inch fractions

InchFraction InchFractionOf(double inches) {
    // Zero, negative, NaN and infinite lengths give an empty fraction.
    if (!(inches > 0) || !std::isfinite(inches))
        return {};
    // Goes through mm rounded to 5 decimals, the stored precision, before splitting off whole
    // inches.
    const double mm = RoundTo5Decimals(inches * kMillimetresPerInch);
    // The cap keeps the later ++f.whole within int32.
    const double whole = std::min(std::trunc(mm / kMillimetresPerInch), 2147483646.0);
    const double restMm = RoundTo3Decimals(mm - whole * kMillimetresPerInch);
    InchFraction f;
    f.whole = static_cast<int32_t>(whole);
    // The remainder in 128ths, rounded half up. Example: 1.1875 in is 30.1625 mm, whole 1, rest
    // 4.7625 mm, n = 24, gcd 8, so 3/16 and the text "1 3/16".
    const int32_t n = static_cast<int32_t>(std::floor(restMm * kEighthsPer128Mm + 0.5));
    // A remainder that rounds to a full inch carries into whole and leaves no fraction.
    if (n >= 128) {
        ++f.whole;
        return f;
    }
    // A remainder under half a 128th leaves the whole inches alone.
    if (n <= 0)
        return f;
    const int32_t g = std::gcd(n, 128);
    f.numerator = n / g;
    f.denominator = 128 / g;
    return f;
}

std::u16string InchFractionText(const InchFraction& f) {
    // A fraction is written only when both parts are nonzero; with whole 0 and no fraction the
    // text is empty.
    const bool fraction = f.numerator != 0 && f.denominator != 0;
    std::u16string text;
    if (f.whole != 0)
        text = Format("%i", f.whole);
    if (fraction) {
        if (!text.empty())
            text += u" ";
        text += Format("%i/%i", f.numerator, f.denominator);
    }
    return text;
}

// ---------------------------------------------------------------- the search

namespace {

// Height of a list entry as the search sees it: temporary entries and entries
// beyond the list count as unused.
double SearchHeight(const std::vector<PshListEntry>& list, int32_t i) {
    // Pair and Missing entries return 0, so a search never builds on an earlier temporary
    // combination.
    if (i < 0 || i >= static_cast<int32_t>(list.size()))
        return 0;
    const PshListEntry& e = list[i];
    if (e.kind != PshEntryKind::Block)
        return 0;
    return Mm5(e.heightMm);
}

int32_t LastUsedIndex(const std::vector<PshListEntry>& list) {
    // Entry 0 is never counted; a list without blocks gives 0, and the pair loops then run no
    // pass.
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(list.size()), kParallelBlockCount);
    for (int32_t i = count - 1; i >= 1; --i)
        if (SearchHeight(list, i) != 0)
            return i;
    return 0;
}

// The first pair (i ascending, then j ascending) of two different heights that
// add up to sum. Every used block takes part, also in a full list of 249
// blocks and past a gap.
bool FindPair(const std::vector<PshListEntry>& list, double sum, PshSearchResult& out) {
    // Both loops run over the whole range, so each unordered pair is tried in both orders, and the
    // first match has the smallest i. Equal heights are rejected even when two such blocks exist.
    const int32_t last = LastUsedIndex(list);
    const double target = Mm5(sum);
    for (int32_t i = 1; i <= last; ++i) {
        const double a = SearchHeight(list, i);
        if (a == 0)
            continue;
        for (int32_t j = 1; j <= last; ++j) {
            const double b = SearchHeight(list, j);
            if (b == 0 || a == b || Mm5(a + b) != target)
                continue;
            out.found = PshFound::Pair;
            // The result takes the unrounded list heights; only the comparison uses the rounded
            // values. The pair's depth is the larger of the two.
            out.pairAMm = list[i].heightMm;
            out.pairBMm = list[j].heightMm;
            out.pairDepthMm = std::max(list[i].depthMm, list[j].depthMm);
            return true;
        }
    }
    return false;
}

} // namespace

// Every index up to kParallelBlockCount is scanned; indices past the list have search height 0 and
// so never beat entry 0. Ties keep the lower index because of the strict <.
PshSearchResult FindParallelBlocks(const std::vector<PshListEntry>& list, double requiredMm) {
    const double x = Mm5(requiredMm);
    int32_t nearest = 0;
    // Entry 0 has search height 0, so the start distance is |x|.
    double nearestDistance = std::fabs(x - SearchHeight(list, 0));
    for (int32_t i = 1; i < kParallelBlockCount; ++i) {
        const double d = std::fabs(x - SearchHeight(list, i));
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    // Below x: the next entry up, which is higher than x in a sorted list.
    if (x > SearchHeight(list, nearest))
        ++nearest;
    PshSearchResult r;
    // Stepping past the last index, or onto a gap, gives height 0 and leads to the pair search.
    // Example with blocks 10, 20, 30: x = 22 is nearest 20 and steps up to 30; x = 35 is nearest
    // 30, steps past the list and searches pairs.
    const double height = nearest < kParallelBlockCount ? SearchHeight(list, nearest) : 0;
    // A required height of 0 or less is met by entry 0, clamping without parallels.
    if (height != 0 || x <= 0) {
        r.found = PshFound::Single;
        r.index = height != 0 ? nearest : 0;
        r.heightMm = height != 0 ? list[nearest].heightMm : 0;
        return r;
    }
    // The pair target is x rounded up to a whole mm, e.g. 34.2 becomes 35. When no pair matches, r
    // keeps its default result.
    FindPair(list, std::ceil(x), r);
    return r;
}

// ---------------------------------------------------------------- session helpers

namespace {

// The five inputs in mm, in the order InputsMm fills them: workpiece height, side depth, overhang,
// workpiece depth and jaw height.
struct Millimetres {
    double wh, s, o, wd, j;
};

Millimetres InputsMm(const PshSession& s) {
    const uint8_t u = s.lengthUnit;
    return {ToMm(s.workpieceHeight, u), ToMm(s.sideDepth, u), ToMm(s.overhang, u),
            ToMm(s.workpieceDepth, u), ToMm(s.jawHeight, u)};
}

// A machine index out of range falls back to profile 0.
const MachineProfile& ProfileOf(const LVT_Options& options, uint32_t machine) {
    return options.Machines[machine < static_cast<uint32_t>(kMachineCount) ? machine : 0];
}

// A missing, negative or non-finite jaw height takes the 40 mm default.
float JawHeightMmOf(const MachineProfile& p) {
    const float j = Finite(p.ViceJawHeight);
    return j > 0 ? j : kDefaultJawHeightMm;
}

// lastBlock marks where the real blocks end; temporary entries go after it. A pending pair belongs
// to the old list and is dropped. Callers select an entry afterwards.
void LoadList(PshSession& s, const LVT_Options& options, uint32_t machine) {
    s.machine = machine;
    s.list = BuildParallelBlockList(ProfileOf(options, machine).ParallelBlocks);
    s.lastBlock = static_cast<int32_t>(s.list.size()) - 1;
    s.pending = PshPending::None;
}

// Every selection goes through here, so that the entry shown and the Ph and
// Pd calculated with are always the same.
void SelectEntry(PshSession& s, int32_t index) {
    // An index out of range selects entry 0. Entry 0 and a Missing marker both give a parallel
    // height and depth of 0.
    if (index < 0 || index >= static_cast<int32_t>(s.list.size()))
        index = 0;
    s.selected = index;
    const PshListEntry& e = s.list[index];
    const bool hasBlock = e.kind == PshEntryKind::Block || e.kind == PshEntryKind::Pair;
    s.parallelHeightMm = hasBlock ? e.heightMm : 0;
    s.parallelDepthMm = hasBlock ? e.depthMm : 0;
}

// Entry 1 when the list has at least one block, else entry 0.
int32_t FirstBlockOrNone(const PshSession& s) {
    return s.lastBlock >= 1 ? 1 : 0;
}

// Removes the temporary entry (n + 1), or only one of the given kind.
bool RemoveTemporary(PshSession& s, bool missingOnly) {
    // Returns false when no temporary entry exists, or when only a Missing marker is wanted and
    // the entry is a pair. A selection that pointed at the removed entry falls back to entry 0.
    if (static_cast<int32_t>(s.list.size()) <= s.lastBlock + 1)
        return false;
    if (missingOnly && s.list.back().kind != PshEntryKind::Missing)
        return false;
    s.list.resize(s.lastBlock + 1);
    if (s.selected > s.lastBlock)
        SelectEntry(s, 0);
    return true;
}

// Puts e at n + 1 (in place of an earlier temporary entry) and returns n + 1.
int32_t AddTemporary(PshSession& s, const PshListEntry& e) {
    // The list holds at most one temporary entry at a time.
    RemoveTemporary(s, false);
    s.list.push_back(e);
    return s.lastBlock + 1;
}

// Each message is kept once, in the order it was first raised.
void AddMessage(PshOutcome& out, PshMessage m) {
    if (std::find(out.messages.begin(), out.messages.end(), m) == out.messages.end())
        out.messages.push_back(m);
}

PshValue Number(double v) {
    return {PshShown::Number, static_cast<float>(v)};
}

constexpr PshValue kError{PshShown::Error, 0};

// The workpiece must keep some material beside the machining: at least 1 mm
// below the tool or at most 95 % of its height taken; the two narrow bands
// below each limit are tolerated when the other figure is fine.
bool Plausible(const Millimetres& m) {
    // Examples: height 24, side 14, overhang 1 leaves 9 mm and takes 62.5 %, so it passes. Height
    // 10 with side 9.2 leaves 0.8 mm but takes 92 %, inside the tolerated band, so it passes.
    // Height 20 with side 19.5 leaves 0.5 mm and takes 97.5 %, so it fails.
    const double rest = Mm5(m.wh - (m.s + m.o));
    const double percent = m.wh != 0 ? Mm5((m.s + m.o) / m.wh * 100) : 0;
    if ((rest >= 1 && rest < 1.5) || (percent >= 90 && percent < 95))
        return true;
    return !(rest < 1 || percent > 95);
}

PshWarnings WarningsOf(const PshSession& s, const Millimetres& m) {
    PshWarnings w;
    // Depth warning when the two parallels together are deeper than the workpiece depth less the
    // safety value. With a 40 mm jaw, a 39.2 mm parallel raises only the near-top warning, and one
    // of 40 mm or more raises both.
    w.depth = 2.0 * s.parallelDepthMm > Mm5(m.wd - s.safetyValueMm);
    w.notBelowJaws = s.parallelHeightMm >= m.j;
    w.topNearJawTop = s.parallelHeightMm >= Mm5(m.j - kJawTopMarginMm);
    return w;
}

void SetResults(PshSession& s, const Millimetres& m) {
    const double ph = s.parallelHeightMm;
    // clearance is how far the lowest tool point stays above the jaw top, never below 0. above is
    // the workpiece part above the jaws, between 0 and the workpiece height. Example: height 24,
    // side 14, overhang 1, jaw 40, parallel 31 gives clearance 0, above 15, below 9 and 37.5 %.
    const double clearance = std::max(0.0, Mm5(m.wh - m.s - m.o + ph - m.j));
    const double above = std::min(m.wh, std::max(0.0, Mm5(ph + m.wh - m.j)));
    // The clamped part of the workpiece, never more than the workpiece itself.
    const double below = std::min(m.wh, std::max(0.0, Mm5(m.j - ph)));
    double percent = m.wh > 0 ? below / m.wh * 100 : 0;
    // Equal parts are forced to 50 %. Nothing above the jaws means 100 %; that check runs last, so
    // it also wins when both parts are 0.
    if (above == below)
        percent = 50;
    if (above == 0)
        percent = 100;
    s.heightAbove = Number(above);
    s.depthBelow = Number(below);
    s.percent = Number(percent);
    s.clearance = Number(clearance);
}

void SetView(PshSession& s, const Millimetres& m, const PshWarnings& w) {
    PshViewValues& v = s.view;
    v.valid = true;
    v.workpieceHeightMm = static_cast<float>(m.wh);
    v.sideDepthMm = static_cast<float>(m.s);
    v.overhangMm = static_cast<float>(m.o);
    v.workpieceDepthMm = static_cast<float>(m.wd);
    v.jawHeightMm = static_cast<float>(m.j);
    v.parallelHeightMm = s.parallelHeightMm;
    v.parallelDepthMm = s.parallelDepthMm;
    // For a pair, lowerBlockMm is its first block, which the view draws as the lower one; a single
    // block gives 0.
    const bool pair = s.selected >= 0 && s.selected < static_cast<int32_t>(s.list.size()) &&
                      s.list[s.selected].kind == PshEntryKind::Pair;
    v.lowerBlockMm = pair ? s.list[s.selected].pairAMm : 0;
    v.warnings = w;
}

// The results for the selected parallel, and what a determination left
// pending: a pair becomes a list entry and is selected before anything is
// calculated, so that its height and its (larger) depth count at once; a
// missing parallel shows its marker entry and errors instead of results.
void RunUpdate(PshSession& s, bool withReport, PshOutcome& out) {
    out.resultsChanged = true;
    out.repaint = true;
    // Only a Missing marker is removed here; a selected pair entry stays.
    if (RemoveTemporary(s, true))
        out.listChanged = true;
    const Millimetres m = InputsMm(s);
    if (!Plausible(m)) {
        // Implausible inputs turn all six results into errors, clear the view and the pending
        // state, and leave calculated and the report flag unchanged.
        s.recommended = s.required = s.heightAbove = s.depthBelow = s.percent = s.clearance =
            kError;
        s.pending = PshPending::None;
        s.view = {};
        AddMessage(out, PshMessage::MachiningTooDeep);
        return;
    }
    if (s.pending == PshPending::Pair) {
        // The pair is added and selected before WarningsOf, so its combined height and larger
        // depth are used.
        SelectEntry(s, AddTemporary(s, s.pendingPair));
        out.listChanged = true;
    }
    const PshWarnings warnings = WarningsOf(s, m);
    SetResults(s, m);
    if (s.pending == PshPending::Missing) {
        // The results just computed are replaced by errors. The marker carries the required
        // height, and selecting it sets the parallel height to 0.
        s.heightAbove = s.depthBelow = s.percent = s.clearance = kError;
        PshListEntry marker;
        marker.kind = PshEntryKind::Missing;
        marker.heightMm = static_cast<float>(s.requiredMm);
        SelectEntry(s, AddTemporary(s, marker));
        out.listChanged = true;
        s.view = {};
    } else {
        SetView(s, m, warnings);
    }
    s.pending = PshPending::None;
    s.calculated = true;
    // A report is requested only on this path, after a plausible calculation.
    out.writeReport = withReport;
}

} // namespace

// ---------------------------------------------------------------- the buttons

PshOutcome DetermineParallelBlocks(PshSession& s) {
    PshOutcome out;
    const Millimetres m = InputsMm(s);
    // Side depth at least the workpiece height: only the message is returned, and the session
    // stays as it was.
    if (m.s >= m.wh) {
        AddMessage(out, PshMessage::SideDepthTooLarge);
        return out;
    }
    // Any earlier temporary entry and selection are discarded, so a previous choice cannot carry
    // into this search.
    RemoveTemporary(s, false);
    SelectEntry(s, 0);
    s.pending = PshPending::None;
    out.listChanged = true;

    // rest is the material left below the tool. x is the parallel height that puts the tool's
    // lowest point one safety value above the jaw top. Example: jaw 40, rest 9, safety 2 gives x =
    // 33.
    const double rest = ToMm(s.workpieceHeight - s.sideDepth - s.overhang, s.lengthUnit);
    const double x = Mm5(m.j - rest + s.safetyValueMm);
    s.requiredMm = x;
    const PshSearchResult found = FindParallelBlocks(s.list, x);
    const double c = std::ceil(x);
    // With a 40 mm jaw the rounded-up requirement may reach 39: x = 38.5 passes, while x = 39.2
    // rounds to 40 and fails.
    if (c > Mm5(m.j - kJawTopMarginMm)) {
        // The parallel would reach the jaw top: no set-up clamps this.
        AddMessage(out, PshMessage::MachiningTooDeep);
        s.recommended = s.required = kError;
        s.pending = PshPending::Missing;
    } else if (c <= 0) {
        s.recommended = s.required = Number(0);
    } else {
        s.required = Number(x);
        switch (found.found) {
        case PshFound::Single:
            s.recommended = Number(found.heightMm);
            SelectEntry(s, found.index);
            break;
        case PshFound::Pair:
            AddMessage(out, PshMessage::PairAvailable);
            // The sum is formed in double for the shown value; the pending entry keeps the float
            // sum as its height.
            s.recommended = Number(static_cast<double>(found.pairAMm) + found.pairBMm);
            s.pending = PshPending::Pair;
            s.pendingPair = {};
            s.pendingPair.kind = PshEntryKind::Pair;
            s.pendingPair.heightMm = found.pairAMm + found.pairBMm;
            s.pendingPair.depthMm = found.pairDepthMm;
            s.pendingPair.pairAMm = found.pairAMm;
            s.pendingPair.pairBMm = found.pairBMm;
            break;
        case PshFound::None:
            AddMessage(out, PshMessage::ParallelMissing);
            // A dash is shown, and RunUpdate adds the Missing marker.
            s.recommended = {PshShown::Dash, 0};
            s.pending = PshPending::Missing;
            break;
        }
    }
    // This also runs after MachiningTooDeep; AddMessage keeps that message from appearing twice if
    // RunUpdate raises it again.
    RunUpdate(s, true, out);
    return out;
}

// Recalculates with the current selection and asks for a report.
PshOutcome UpdateParallelBlocks(PshSession& s) {
    PshOutcome out;
    RunUpdate(s, true, out);
    return out;
}

PshOutcome SelectParallelBlock(PshSession& s, int32_t index) {
    PshOutcome out;
    // Choosing the selected entry again, or an index outside the list, changes nothing.
    if (index == s.selected || index < 0 || index >= static_cast<int32_t>(s.list.size()))
        return out;
    SelectEntry(s, index);
    RunUpdate(s, false, out);
    return out;
}

// ---------------------------------------------------------------- lifecycle

namespace {

// Any unit other than inch is treated as metric. The defaults 24, 14, 1 and 18 are in mm,
// converted into the chosen unit.
void InitDefaults(PshSession& s, const LVT_Options& options) {
    s = PshSession{};
    s.lengthUnit = options.LengthUnit == kLengthInch ? kLengthInch : kLengthMetric;
    s.safetyValueMm = Finite(options.SafetyValue);
    s.autoOpen = options.OpenReportsAutomatically != 0;
    const uint32_t machine = static_cast<uint32_t>(ActiveMachineIndex(options));
    LoadList(s, options, machine);
    const uint8_t u = s.lengthUnit;
    s.workpieceHeight = ToDisplay(24, u);
    s.sideDepth = ToDisplay(14, u);
    s.overhang = ToDisplay(1, u);
    s.workpieceDepth = ToDisplay(18, u);
    s.jawHeight = ToDisplay(JawHeightMmOf(ProfileOf(options, machine)), u);
    SelectEntry(s, FirstBlockOrNone(s));
}

// Saved lengths are read as finite absolute values.
float SavedLength(float mm, uint8_t lengthUnit) {
    return ToDisplay(std::fabs(Finite(mm)), lengthUnit);
}

// The saved entry when it still has the saved height, else the first entry
// with that height, else the pair that makes it up, else entry 0.
void RestoreSelection(PshSession& s, int32_t index, float heightMm) {
    // Entry 0 matches only a height of 0; block entries need the exact float height. Only entries
    // up to lastBlock are checked.
    auto holds = [&](int32_t i) {
        const PshListEntry& e = s.list[i];
        return e.kind == PshEntryKind::NoBlocks ? heightMm == 0 : e.heightMm == heightMm;
    };
    if (index <= s.lastBlock && holds(index)) {
        SelectEntry(s, index);
        return;
    }
    for (int32_t i = 0; i <= s.lastBlock; ++i) {
        if (holds(i)) {
            SelectEntry(s, i);
            return;
        }
    }
    PshSearchResult pair;
    // A height that only a pair makes up becomes a selected temporary pair entry again. FindPair
    // compares at 5 decimals.
    if (heightMm > 0 && FindPair(s.list, heightMm, pair)) {
        PshListEntry e;
        e.kind = PshEntryKind::Pair;
        e.heightMm = pair.pairAMm + pair.pairBMm;
        e.depthMm = pair.pairDepthMm;
        e.pairAMm = pair.pairAMm;
        e.pairBMm = pair.pairBMm;
        SelectEntry(s, AddTemporary(s, e));
        return;
    }
    SelectEntry(s, 0);
}

void Restore(PshSession& s, const PshSavedInputs& part, const LVT_Options& options,
             PshOutcome& out) {
    // A saved machine index out of range falls back to the active machine.
    const uint32_t machine = part.Machine < static_cast<uint32_t>(kMachineCount)
                                 ? part.Machine
                                 : static_cast<uint32_t>(ActiveMachineIndex(options));
    LoadList(s, options, machine);
    const uint8_t u = s.lengthUnit;
    s.workpieceDepth = SavedLength(part.WorkpieceDepthMm, u);
    s.workpieceHeight = SavedLength(part.WorkpieceHeightMm, u);
    s.sideDepth = SavedLength(part.SideDepthMm, u);
    s.overhang = SavedLength(part.OverhangMm, u);
    const float jaw = std::fabs(Finite(part.JawHeightMm));
    // A saved jaw height of 0 takes the profile's jaw height, or the 40 mm default.
    s.jawHeight = ToDisplay(jaw != 0 ? jaw : JawHeightMmOf(ProfileOf(options, machine)), u);
    s.autoOpen = part.AutoOpen != 0;
    RestoreSelection(s, part.ListIndex, Finite(part.ParallelHeightMm));
    // Results are recalculated only when the saved part had been calculated, and without a report.
    if (part.Calculated != 0)
        RunUpdate(s, false, out);
}

} // namespace

PshOutcome OpenParallelBlocks(PshSession& s, const LVT_Options& options, PshSavedInputs& part) {
    PshOutcome out;
    InitDefaults(s, options);
    if (part.Valid != 0)
        Restore(s, part, options, out);
    // The part is written back at once, so it is valid afterwards even if it was not before.
    SaveParallelBlocksInputs(s, part);
    // Every flag is set, so the window refreshes inputs, list, results and drawing.
    out.inputsChanged = out.listChanged = out.resultsChanged = out.repaint = true;
    return out;
}

void SaveParallelBlocksInputs(const PshSession& s, PshSavedInputs& part) {
    const uint8_t u = s.lengthUnit;
    part.WorkpieceDepthMm = ToMm(s.workpieceDepth, u);
    part.WorkpieceHeightMm = ToMm(s.workpieceHeight, u);
    part.JawHeightMm = ToMm(s.jawHeight, u);
    part.SideDepthMm = ToMm(s.sideDepth, u);
    part.OverhangMm = ToMm(s.overhang, u);
    part.ParallelHeightMm = s.parallelHeightMm;
    part.ParallelDepthMm = s.parallelDepthMm;
    part.Machine = s.machine;
    part.Calculated = s.calculated ? 1 : 0;
    part.AutoOpen = s.autoOpen ? 1 : 0;
    // The index is clamped to 0..255 to fit the saved byte. A saved temporary index lies past
    // lastBlock, so restoring finds it by height instead.
    part.ListIndex = static_cast<uint8_t>(std::clamp<int32_t>(s.selected, 0, 255));
    part.Valid = 1;
}

PshOutcome ChangeParallelBlocksMachine(PshSession& s, const LVT_Options& options,
                                       uint32_t machine) {
    PshOutcome out;
    // Indices out of range are ignored.
    if (machine >= static_cast<uint32_t>(kMachineCount))
        return out;
    LoadList(s, options, machine);
    s.jawHeight = ToDisplay(JawHeightMmOf(ProfileOf(options, machine)), s.lengthUnit);
    SelectEntry(s, FirstBlockOrNone(s));
    // The recommended and required heights are reset, since they came from the previous list.
    s.recommended = s.required = PshValue{};
    out.inputsChanged = out.listChanged = out.resultsChanged = out.repaint = true;
    if (s.calculated)
        RunUpdate(s, false, out);
    return out;
}

// ---------------------------------------------------------------- fields

std::vector<PshFieldText> ParallelBlocksInputTexts(const PshSession& s) {
    const char* fmt = FieldFormat(s.lengthUnit);
    // The inputs are held in display units, so they are formatted without conversion.
    return {{IDC_PSH_WORKPIECE_HEIGHT, Format(fmt, s.workpieceHeight)},
            {IDC_PSH_SIDE_DEPTH, Format(fmt, s.sideDepth)},
            {IDC_PSH_OVERHANG, Format(fmt, s.overhang)},
            {IDC_PSH_WORKPIECE_DEPTH, Format(fmt, s.workpieceDepth)},
            {IDC_PSH_JAW_HEIGHT, Format(fmt, s.jawHeight)}};
}

namespace {

// Only the five input controls map to a session value; any other id gives nullptr.
float* InputOf(PshSession& s, uint16_t controlId) {
    switch (controlId) {
    case IDC_PSH_WORKPIECE_HEIGHT: return &s.workpieceHeight;
    case IDC_PSH_SIDE_DEPTH: return &s.sideDepth;
    case IDC_PSH_OVERHANG: return &s.overhang;
    case IDC_PSH_WORKPIECE_DEPTH: return &s.workpieceDepth;
    case IDC_PSH_JAW_HEIGHT: return &s.jawHeight;
    default: return nullptr;
    }
}

// Lengths are converted from mm for display; the percentage is formatted as it is.
std::u16string ValueText(const PshValue& v, bool isLength, uint8_t lengthUnit, const char* fmt,
                         const TextLookup& texts) {
    switch (v.shown) {
    case PshShown::Empty: return {};
    case PshShown::Dash: return u"-";
    case PshShown::Error: return texts(IDS_ERROR);
    case PshShown::Number: break;
    }
    return Format(fmt, isLength ? ToDisplay(v.value, lengthUnit) : v.value);
}

} // namespace

PshFieldEdit EditParallelBlocksField(PshSession& s, uint16_t controlId, std::u16string text) {
    float* target = InputOf(s, controlId);
    if (target == nullptr)
        return {};
    // When the parser reports a change, the text goes back to the field and the session value is
    // left as it was.
    const TypedValue typed = ParseTypedValue(text, kParseDecimal, false, kCheckSigned);
    if (typed.changed)
        return {true, text};
    const float value = Finite(static_cast<float>(typed.value));
    *target = std::fabs(value);
    if (value < 0)
        return {true, Format(FieldFormat(s.lengthUnit), *target)};
    return {};
}

// Six result fields; the percentage uses kPercentFormat without unit conversion.
std::vector<PshFieldText> ParallelBlocksResultTexts(const PshSession& s, const TextLookup& texts) {
    const uint8_t u = s.lengthUnit;
    const char* fmt = FieldFormat(u);
    return {{IDC_PSH_RECOMMENDED, ValueText(s.recommended, true, u, fmt, texts)},
            {IDC_PSH_REQUIRED, ValueText(s.required, true, u, fmt, texts)},
            {IDC_PSH_HEIGHT_ABOVE, ValueText(s.heightAbove, true, u, fmt, texts)},
            {IDC_PSH_DEPTH_BELOW, ValueText(s.depthBelow, true, u, fmt, texts)},
            {IDC_PSH_PERCENT, ValueText(s.percent, false, u, kPercentFormat, texts)},
            {IDC_PSH_CLEARANCE, ValueText(s.clearance, true, u, fmt, texts)}};
}

// One text per list entry, temporary entries included, in list order.
std::vector<std::u16string> ParallelBlocksListTexts(const PshSession& s, const TextLookup& texts) {
    std::vector<std::u16string> out;
    out.reserve(s.list.size());
    for (const PshListEntry& e : s.list)
        out.push_back(ParallelBlockEntryText(e, s.lengthUnit, texts));
    return out;
}

// ---------------------------------------------------------------- messages

PshMessageBox ParallelBlocksMessage(const PshSession& s, PshMessage m, const TextLookup& texts) {
    switch (m) {
    case PshMessage::SideDepthTooLarge: return {texts(IDS_PSH_SIDE_DEPTH_TOO_LARGE), IDS_ERROR};
    case PshMessage::MachiningTooDeep: return {texts(IDS_PSH_MACHINING_TOO_DEEP), IDS_ERROR};
    case PshMessage::PairAvailable: return {texts(IDS_PSH_PAIR_AVAILABLE), IDS_PSH_MISSING_CAPTION};
    case PshMessage::ParallelMissing: break;
    }
    // The missing height is always written with two decimals in the display unit, in inch mode
    // too.
    return {texts(IDS_PSH_MISSING_BEFORE) + Format("%5.2f", ToDisplay(s.requiredMm, s.lengthUnit)) +
                texts(IDS_PSH_MISSING_AFTER),
            IDS_PSH_MISSING_CAPTION};
}

// ---------------------------------------------------------------- report

namespace {

// The recommended height in whole inches and 128ths: "1 3/16", "2 0/0".
std::u16string InchReportText(const PshSession& s, const TextLookup& texts) {
    // Values that are not numbers are shown as in the fields, but with four decimals.
    if (s.recommended.shown != PshShown::Number)
        return ValueText(s.recommended, true, s.lengthUnit, "%.4f", texts);
    const InchFraction f = InchFractionOf(ToDisplay(s.recommended.value, s.lengthUnit));
    return Format("%i %i/%i", f.whole, f.numerator, f.denominator);
}

} // namespace

// The inputs section lists workpiece height, side depth, overhang and jaw height. In inch mode a
// second recommended line gives the fraction.
std::u16string BuildParallelBlocksReport(const PshSession& s, const TextLookup& texts,
                                         std::u16string_view dateTimeStamp,
                                         std::u16string_view lineBreak) {
    const uint8_t u = s.lengthUnit;
    const char* fmt = ReportFormat(u);
    ReportLines lines(texts, u, lineBreak);
    lines.Heading(IDS_WINDOW_PSH, dateTimeStamp);
    lines.Text(IDS_PSH_REPORT_REQUIRED);
    lines.Dashes(69);
    lines.Empty();
    lines.Text(IDS_INPUTS_HEADING);
    lines.Value(IDS_PSH_REPORT_WORKPIECE_HEIGHT, kUnitLength, Format(fmt, s.workpieceHeight));
    lines.Value(IDS_PSH_REPORT_SIDE_DEPTH, kUnitLength, Format(fmt, s.sideDepth));
    lines.Value(IDS_PSH_REPORT_OVERHANG, kUnitLength, Format(fmt, s.overhang));
    lines.Value(IDS_PSH_REPORT_JAW_HEIGHT, kUnitLength, Format(fmt, s.jawHeight));
    lines.Empty();
    lines.Text(IDS_RESULTS_HEADING);
    lines.Value(IDS_PSH_REPORT_RECOMMENDED, kUnitLength,
                ValueText(s.recommended, true, u, fmt, texts));
    if (u == kLengthInch)
        lines.Value(IDS_PSH_REPORT_RECOMMENDED, kUnitLength, InchReportText(s, texts));
    lines.Value(IDS_PSH_REPORT_REQUIRED, kUnitLength, ValueText(s.required, true, u, fmt, texts));
    lines.Value(IDS_PSH_REPORT_HEIGHT_ABOVE, kUnitLength,
                ValueText(s.heightAbove, true, u, fmt, texts));
    lines.Value(IDS_PSH_REPORT_DEPTH_BELOW, kUnitLength,
                ValueText(s.depthBelow, true, u, fmt, texts));
    lines.Value(IDS_PSH_REPORT_PERCENT, kUnitPercent,
                ValueText(s.percent, false, u, kPercentFormat, texts));
    lines.Value(IDS_PSH_REPORT_CLEARANCE, kUnitLength, ValueText(s.clearance, true, u, fmt, texts));
    lines.Empty(3);
    lines.Dashes(69);
    return lines.Take();
}

// ---------------------------------------------------------------- schematic view

namespace {

constexpr int32_t kTextLeft = 20;
// Drawing starts below this band so that it does not cover the warning texts.
constexpr int32_t kTextBand = 140; // the warning lines end at 125 + one line
constexpr int32_t kMargin = 10;
constexpr double kMinScale = 0.5; // pixels per mm
constexpr double kMaxScale = 6;
// Pixel coordinates are clamped to this range before rounding, so huge values cannot overflow
// int32.
constexpr double kPixelLimit = 1e6;

// World coordinates in mm: x across the jaws (0 in the middle), y up from the
// floor of the vice.
struct Mapping {
    double scale, originX, originY; // pixel of world (0, 0)
    int32_t X(double x) const { return Clamp(originX + x * scale); }
    // Pixel y grows downward, so world heights are subtracted from originY.
    int32_t Y(double y) const { return Clamp(originY - y * scale); }
    static int32_t Clamp(double p) {
        return static_cast<int32_t>(std::lround(std::clamp(p, -kPixelLimit, kPixelLimit)));
    }
};

// The result can be empty or inverted; every caller checks right > left and bottom > top.
PshRect Clip(PshRect r, const PshRect& area) {
    r.left = std::max(r.left, area.left);
    r.top = std::max(r.top, area.top);
    r.right = std::min(r.right, area.right);
    r.bottom = std::min(r.bottom, area.bottom);
    return r;
}

// Absolute value, with NaN and infinity read as 0.
double Size(float v) {
    return std::isfinite(v) ? std::fabs(static_cast<double>(v)) : 0.0;
}

} // namespace

PshView BuildParallelBlocksView(const PshSession& s, const PshRect& area) {
    PshView view;
    const PshViewValues& v = s.view;
    // Without valid view values, after implausible inputs or a missing parallel, the view has no
    // texts and no shapes.
    if (!v.valid)
        return view;
    auto say = [&](int32_t y, uint32_t id) {
        view.texts.push_back({area.left + kTextLeft, area.top + y, id});
    };
    if (v.warnings.depth) {
        say(50, IDS_PSH_VIEW_DEPTH_WARNING_1);
        say(65, IDS_PSH_VIEW_DEPTH_WARNING_2);
    }
    if (v.warnings.notBelowJaws) {
        // Parallels at or above the jaw top: there is no clamping to draw.
        say(80, IDS_PSH_VIEW_NOT_BELOW_JAWS);
        // Only the texts are returned; no shapes are built.
        return view;
    }
    if (v.warnings.topNearJawTop) {
        say(110, IDS_PSH_VIEW_TOP_WARNING_1);
        say(125, IDS_PSH_VIEW_TOP_WARNING_2);
    }

    const double wh = Size(v.workpieceHeightMm), wd = Size(v.workpieceDepthMm);
    const double j = Size(v.jawHeightMm), ph = Size(v.parallelHeightMm);
    // The parallels are drawn no deeper than the workpiece.
    const double pd = std::min(Size(v.parallelDepthMm), wd);
    const double toolY = ph + wh - Size(v.sideDepthMm) - Size(v.overhangMm);
    // The jaws are half the jaw height wide, at least 10 mm; the bed is a quarter of it high, at
    // least 5 mm.
    const double jawWidth = std::max(0.5 * j, 10.0);
    const double bedHeight = std::max(0.25 * j, 5.0);
    const double halfDepth = wd / 2;
    const double outer = halfDepth + jawWidth;
    const double top = std::max({j, ph + wh, toolY});
    // The tool line can lie below the vice floor when side depth and overhang exceed the raised
    // workpiece, so bottom takes it into account.
    const double bottom = std::min(-bedHeight, toolY);

    PshRect region{area.left + kMargin, area.top + kTextBand, area.right - kMargin,
                   area.bottom - kMargin};
    // A region under 20 px high starts at the margin instead and then overlaps the text band.
    if (region.bottom - region.top < 2 * kMargin)
        region.top = area.top + kMargin;
    // The scale at which the whole vice fits both width and height; e.g. a 300 px wide region and
    // outer 29 mm give about 5.17 px/mm by width. It is then clamped to 0.5..6 px/mm.
    const double fit = std::min((region.right - region.left) / (2 * outer),
                                (region.bottom - region.top) / (top - bottom));
    Mapping map;
    map.scale = std::clamp(std::isfinite(fit) ? fit : kMinScale, kMinScale, kMaxScale);
    map.originX = (region.left + region.right) / 2.0;
    // Chosen so that world y = bottom lands exactly on region.bottom.
    map.originY = region.bottom + bottom * map.scale;

    auto add = [&](PshShape shape, double x0, double x1, double y0, double y1) {
        // y1 is the higher world value, so it becomes the pixel top.
        const PshRect r = Clip({map.X(x0), map.Y(y1), map.X(x1), map.Y(y0)}, area);
        if (r.right > r.left && r.bottom > r.top)
            view.rects.push_back({shape, r});
    };
    add(PshShape::ViceBed, -outer, outer, -bedHeight, 0);
    add(PshShape::Jaw, -outer, -halfDepth, 0, j);
    add(PshShape::Jaw, halfDepth, outer, 0, j);
    // One parallel against each jaw; a pair stands as its two blocks, the
    // upper one ending a pixel above the lower one so that the joint shows.
    if (ph > 0) {
        const double lower = Size(v.lowerBlockMm);
        // stacked draws the lower block up to its own height and the upper block from there to ph,
        // ending one pixel above the lower so the joint shows.
        const bool stacked = lower > 0 && lower < ph;
        // One parallel against each jaw: the left one starts at the left jaw face, the right one
        // ends at the right jaw face.
        for (const double x0 : {-halfDepth, halfDepth - pd}) {
            add(PshShape::Parallel, x0, x0 + pd, 0, stacked ? lower : ph);
            if (!stacked)
                continue;
            const PshRect r = Clip({map.X(x0), map.Y(ph), map.X(x0 + pd), map.Y(lower) - 1}, area);
            if (r.right > r.left && r.bottom > r.top)
                view.rects.push_back({PshShape::Parallel, r});
        }
    }
    add(PshShape::Workpiece, -halfDepth, halfDepth, ph, ph + wh);
    // The lowest point of the tool, two pixels thick, across the whole vice.
    const int32_t lineY = map.Y(toolY);
    const PshRect line = Clip(
        {map.X(-outer - jawWidth / 2), lineY - 1, map.X(outer + jawWidth / 2), lineY + 1}, area);
    if (line.right > line.left && line.bottom > line.top)
        view.rects.push_back({PshShape::OverhangLine, line});

    // Scale clamping can let the drawing exceed the area; clipping hides the overflow, and the
    // cut-off note reports it.
    const bool cutOff = map.X(-outer) < area.left || map.X(outer) > area.right ||
                        map.Y(top) < area.top || map.Y(bottom) > area.bottom;
    if (cutOff) {
        say(20, IDS_PSH_VIEW_CUT_OFF_1);
        say(35, IDS_PSH_VIEW_CUT_OFF_2);
    }
    return view;
}

} // namespace lvt
