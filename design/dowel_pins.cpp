/*
 * Runs the dowel-pin window. It builds the pin diameter list and, for the chosen diameter, the
 * standard-length list from a PinLengthTable. It computes pin, drilling and reaming depths, picks
 * a standard length for the D/L factor, and produces field texts, a report, a sketch and the saved
 * inputs. DowelPinState holds lengths in mm, except factor, allowances and thicknesses, which stay
 * in the display unit and are converted where used. Actions return a DowelPinUpdate with changed
 * field texts, a list-changed flag and an optional message.
 */
#include "design/dowel_pins.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "common/format.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "text_ids.h"

namespace lvt {

namespace {

bool IsInch(uint8_t unit) {
    return unit == kLengthInch;
}

// Converts a display-unit length to mm through the kind-1 conversion; in metric mode the value
// only passes through float.
double ToMm(double v, uint8_t unit) {
    float out = 0;
    ConvertForStorage(v, unit, kConvLength, out);
    return out;
}

// The inverse of ToMm, going through a float, so each shown value carries single precision.
double ToDisplay(double mm, uint8_t unit) {
    float out = 0;
    ConvertForDisplay(mm, unit, kConvLength, out);
    return out;
}

// Result fields: "%6.3f" in millimetre mode, "%6.4f" in inch mode.
std::u16string ResultText(double mm, uint8_t unit) {
    return Format(IsInch(unit) ? "%6.4f" : "%6.3f", ToDisplay(mm, unit));
}

std::u16string LengthField(float v, uint8_t unit) {
    return IsInch(unit) ? FieldNumber(v, 4, 6) : FieldNumber(v, 2, 6);
}

// Copies at most kPinDiameterTextChars - 1 characters and always writes the terminator, so a
// longer text is cut.
void SetText(char16_t* dst, std::u16string_view text) {
    size_t i = 0;
    for (; i < text.size() && i + 1 < static_cast<size_t>(kPinDiameterTextChars); ++i)
        dst[i] = text[i];
    dst[i] = 0;
}

// clang-format off
constexpr double kMetricDiametersMm[] = {1.5, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 25};

// One entry of the inch diameter list: its name and its size in inches.
struct InchPin {
    const char16_t* text;
    double inches;
};

// The seventh pin belongs to the second length series of the 3/16 pin
// (row diameter 4.76 mm) and is named and sized as that pin.
constexpr InchPin kInchPins[] = {
    {u"1/16", 0.0625}, {u"5/64", 0.0781}, {u"3/32", 0.0938}, {u"1/8", 0.125},
    {u"5/32", 0.1562}, {u"3/16", 0.1875}, {u"3/16", 0.1875}, {u"7/32", 0.22},
    {u"1/4", 0.25},    {u"5/16", 0.3125}, {u"3/8", 0.375},   {u"7/16", 0.4375},
    {u"1/2", 0.5},     {u"5/8", 0.625},   {u"3/4", 0.75},    {u"7/8", 0.875},
    {u"1", 1.0},
};
// clang-format on

static_assert(std::size(kMetricDiametersMm) == kMetricPinRows, "one metric pin per row");
static_assert(std::size(kInchPins) == kInchPinRows, "one inch pin per row");

// Rows of the length table for the unit: 17 inch rows or 12 metric rows. Any unit other than inch
// counts as metric.
int RowCount(uint8_t unit) {
    return IsInch(unit) ? kInchPinRows : kMetricPinRows;
}

// Inches of a length in mm as whole inches and 128ths, reduced.
struct InchFraction {
    double inches;
    int whole;
    int numerator;
    int denominator;
    bool inexact; // more than 0.001 inch off
};

// Splits the inch value into whole inches plus the remainder, rounded to the nearest 128th, then
// reduces the fraction by the gcd. Example: 19.05 mm gives whole 0 and n 96, which reduces to 3/4
// with inexact false.
InchFraction ToInchFraction(double mm) {
    InchFraction f{};
    f.inches = mm / kMillimetresPerInch;
    f.whole = static_cast<int>(f.inches);
    const double remainderMm = mm - f.whole * kMillimetresPerInch;
    int n = static_cast<int>(std::floor(remainderMm * 5.03937 + 0.5));
    int d = 128;
    // Rounding can reach 128 when the remainder is just under a whole inch; the full inch is
    // carried into whole and the fraction drops to 0.
    if (n >= 128) {
        ++f.whole;
        n = 0;
    }
    // Only a nonzero numerator is reduced. With n at 0, d stays 128, and FractionOnly does not
    // show it.
    if (n > 0) {
        const int g = std::gcd(n, d);
        n /= g;
        d /= g;
    }
    f.numerator = n;
    f.denominator = d;
    // inexact flags a length whose shown fraction differs from the true inch value by more than
    // 0.001 inch.
    f.inexact = std::fabs(f.whole + static_cast<double>(n) / d - f.inches) > 0.001;
    return f;
}

// Writes "2" for a whole number, "3/4" below one inch and "1 3/4" otherwise.
std::u16string FractionOnly(const InchFraction& f) {
    if (f.numerator == 0)
        return Format("%i", f.whole);
    if (f.whole == 0)
        return Format("%i/%i", f.numerator, f.denominator);
    return Format("%i %i/%i", f.whole, f.numerator, f.denominator);
}

// Returns a blank plus the inexact-fraction text when the fraction is off, and an empty string
// otherwise.
std::u16string Mark(const InchFraction& f, const TextLookup& texts) {
    std::u16string mark;
    if (f.inexact) {
        mark = u" ";
        mark += texts(IDS_INEXACT_FRACTION);
    }
    return mark;
}

} // namespace

// ---------------------------------------------------------------- diameter list

void BuildPinDiameterList(uint8_t lengthUnit, PinDiameterList& list) {
    // Resetting first leaves unused entries with DiameterMm 0, which PinDiameterCount reads as
    // past the end of the list.
    list = PinDiameterList{};
    if (IsInch(lengthUnit)) {
        for (int i = 0; i < kInchPinRows; ++i) {
            SetText(list.Entries[i].Text, kInchPins[i].text);
            // Inch diameters go through the same conversion as typed values; for example, 0.25
            // inch becomes 6.35001 mm.
            list.Entries[i].DiameterMm = ToMm(kInchPins[i].inches, kLengthInch);
        }
        return;
    }
    for (int i = 0; i < kMetricPinRows; ++i) {
        SetText(list.Entries[i].Text, Format("%6.3f", kMetricDiametersMm[i]));
        list.Entries[i].DiameterMm = kMetricDiametersMm[i];
    }
}

// Counts up to the last nonzero entry rather than counting nonzero entries, so a zero gap inside
// the list is still counted.
int PinDiameterCount(const PinDiameterList& list) {
    int count = 0;
    for (int i = 0; i < kPinDiameterEntries; ++i)
        if (list.Entries[i].DiameterMm != 0)
            count = i + 1;
    return count;
}

std::u16string PinDiameterText(const PinDiameterList& list, int pos) {
    if (pos < 0 || pos >= kPinDiameterEntries)
        return {};
    return list.Entries[pos].Text;
}

// ---------------------------------------------------------------- length list

std::vector<double> PinLengthSlots(const PinLengthTable& table, uint8_t lengthUnit, int row) {
    // Always returns kPinLengthsPerRow slots, all 0 for a row outside the unit's table. Metric
    // slots are widened from int and inch slots from float, all in mm.
    std::vector<double> slots(kPinLengthsPerRow, 0.0);
    if (row < 0 || row >= RowCount(lengthUnit))
        return slots;
    for (int i = 0; i < kPinLengthsPerRow; ++i)
        slots[i] = IsInch(lengthUnit) ? table.Inch[row].Lengths[i] : table.Metric[row].Lengths[i];
    return slots;
}

std::u16string InchFractionText(double mm, const TextLookup& texts) {
    const InchFraction f = ToInchFraction(mm);
    return FractionOnly(f) + Mark(f, texts);
}

// Metric lengths show the mm value. Inch lengths show the fraction right-aligned in 10 characters,
// then the decimal inches, then the inexact mark.
std::u16string PinLengthText(double mm, uint8_t lengthUnit, const TextLookup& texts) {
    if (!IsInch(lengthUnit))
        return Format("%6.3f", mm);
    const InchFraction f = ToInchFraction(mm);
    return Format("%10s %.3f", FractionOnly(f), f.inches) + Mark(f, texts);
}

PinLengthList BuildPinLengthList(const PinLengthTable& table, uint8_t lengthUnit, int diameterPos,
                                 const TextLookup& texts) {
    PinLengthList list;
    // Empty slots are skipped, so texts and valuesMm stay parallel: index k of one belongs to
    // index k of the other.
    for (double mm : PinLengthSlots(table, lengthUnit, diameterPos)) {
        if (mm == 0)
            continue;
        list.texts.push_back(PinLengthText(mm, lengthUnit, texts));
        list.valuesMm.push_back(mm);
    }
    return list;
}

// ---------------------------------------------------------------- calculation

std::optional<DowelPinDepths> CalculatePinDepths(const DowelPinInputs& in) {
    // A zero factor is refused before any depth is computed, and the caller reports FactorZero.
    if (in.factor == 0)
        return std::nullopt;
    const double a1 = ToMm(in.allowance1, in.lengthUnit);
    const double a2 = ToMm(in.allowance2, in.lengthUnit);
    const double s = in.safetyMm;
    DowelPinDepths r{};
    // Pin depth 1 is the factor times the diameter, and depth 2 is the rest of the pin length.
    // Example: factor 1.5, diameter 5 mm and length 20 mm give 7.5 and 12.5 mm.
    r.pinDepth1Mm = in.factor * in.diameterMm;
    r.pinDepth2Mm = in.lengthMm - r.pinDepth1Mm;
    // Bore depths are computed only when an extra drilling depth is set; otherwise they stay 0 and
    // boresComputed is false.
    r.boresComputed = in.extraDrillingMm != 0;
    if (r.boresComputed) {
        const double b = in.extraDrillingMm;
        const double rr = in.extraReamingMm;
        // Side 1 adds the safety margin to allowance, pin depth and extra depth, while side 2 does
        // not. Example: a1 0.5, pin depth 7.5, b 2 and s 1 give drilling1 of 11 mm.
        r.drilling1Mm = a1 + r.pinDepth1Mm + b + s;
        r.drilling2Mm = a2 + r.pinDepth2Mm + b;
        r.reaming1Mm = a1 + r.pinDepth1Mm + rr + s;
        r.reaming2Mm = a2 + r.pinDepth2Mm + rr;
    }
    return r;
}

// Considers only nonzero lengths from target - 10 up to target + 0.001 and keeps the one with the
// smallest target/length ratio. A later length replaces the best only when its ratio is lower by
// more than 0.001. Example: target 15 with slots 10, 12, 14 and 16 gives 14 (ratio 1.071), since
// 16 lies above the target. No candidate gives nullopt.
std::optional<double> ChoosePinLength(const double* slotsMm, int count, double target) {
    std::optional<double> best;
    double bestRatio = 0;
    for (int i = 0; i < count; ++i) {
        const double length = slotsMm[i];
        if (length == 0 || length < target - 10 || length > target + 0.001)
            continue;
        const double ratio = target / length;
        if (!best || ratio < bestRatio - 0.001) {
            best = length;
            bestRatio = ratio;
        }
    }
    return best;
}

// ---------------------------------------------------------------- messages

MessageSpec DowelPinMessageSpec(DowelPinMessage m) {
    // Each message supplies string IDs for its text and caption, each with a fallback text. None,
    // and any value not listed, yields zero IDs and empty texts.
    switch (m) {
    case DowelPinMessage::FactorZero:
        return {IDS_STFT_FACTOR_ZERO,
                u"*D / L Faktor darf nicht 0 sein",
                IDS_ERROR,
                u"*ERROR",
                MessageIcon::Error,
                false};
    case DowelPinMessage::NoStandardLength:
        return {IDS_STFT_NO_STANDARD_LENGTH,
                u"*Keine Normlänge passt zu diesem D/L Faktor.",
                IDS_WINDOW_STFT,
                u"*Verstiftungen",
                MessageIcon::Information,
                false};
    case DowelPinMessage::None: break;
    }
    return {0, u"", 0, u"", MessageIcon::Information, false};
}

// ---------------------------------------------------------------- actions

namespace {

// The four bore result fields, in the order AddBoreTexts writes the values: drilling 1, drilling
// 2, reaming 1, reaming 2.
constexpr uint16_t kBoreFields[] = {IDC_STFT_DRILLING_DEPTH1, IDC_STFT_DRILLING_DEPTH2,
                                    IDC_STFT_REAMING_DEPTH1, IDC_STFT_REAMING_DEPTH2};

// Clamps a list position into 0 to count - 1; an empty list gives 0.
int ClampPos(int pos, size_t count) {
    if (count == 0)
        return 0;
    return std::clamp(pos, 0, static_cast<int>(count) - 1);
}

void BuildLengths(DowelPinState& s, const PinLengthTable& table, const TextLookup& texts) {
    s.lengths = BuildPinLengthList(table, s.lengthUnit, s.diameterPos, texts);
}

// The length list of a new diameter, its first length taken as L.
void StartLengths(DowelPinState& s, const PinLengthTable& table, const TextLookup& texts) {
    // Rebuilds the list and selects its first entry; an empty list leaves L at 0.
    BuildLengths(s, table, texts);
    s.lengthPos = 0;
    s.lengthMm = s.lengths.valuesMm.empty() ? 0.0 : s.lengths.valuesMm[0];
}

void AddBoreTexts(const DowelPinState& s, std::vector<FieldText>& out) {
    const double values[] = {s.drilling1Mm, s.drilling2Mm, s.reaming1Mm, s.reaming2Mm};
    for (size_t i = 0; i < std::size(kBoreFields); ++i)
        out.push_back({kBoreFields[i], ResultText(values[i], s.lengthUnit)});
}

// Appends kPinLengthMark unless the text already holds " D/L Opt".
void MarkEntry(PinLengthList& list, int k) {
    std::u16string& text = list.texts[k];
    if (text.find(u" D/L Opt") == std::u16string::npos)
        text += kPinLengthMark;
}

DowelPinInputs InputsOf(const DowelPinState& s) {
    DowelPinInputs in;
    in.diameterMm = s.diameterMm;
    in.lengthMm = s.lengthMm;
    in.factor = s.factor;
    in.allowance1 = s.allowance1;
    in.allowance2 = s.allowance2;
    in.extraDrillingMm = s.extraDrillingMm;
    in.extraReamingMm = s.extraReamingMm;
    in.safetyMm = s.safetyMm;
    in.lengthUnit = s.lengthUnit;
    return in;
}

// Merges from into to: texts are appended in order, the list flag is ORed, and a message in from
// overrides the one in to.
void Append(DowelPinUpdate& to, DowelPinUpdate&& from) {
    for (FieldText& t : from.texts)
        to.texts.push_back(std::move(t));
    to.lengthListChanged = to.lengthListChanged || from.lengthListChanged;
    if (from.message != DowelPinMessage::None)
        to.message = from.message;
}

// A saved 0 means the value is not set, so the unit's default is used.
float OrDefault(float v, float metric, float inch, uint8_t unit) {
    if (v != 0)
        return v;
    return IsInch(unit) ? inch : metric;
}

void RestoreInputs(DowelPinState& s, const PinLengthTable& table, const StftSavedInputs& p,
                   const TextLookup& texts) {
    const uint8_t unit = s.lengthUnit;
    // The lengths are built for the restored diameter first, so that lengthPos can be clamped
    // against them at the end.
    s.diameterPos = ClampPos(p.DiameterPosition, PinDiameterCount(s.diameters));
    BuildLengths(s, table, texts);
    // The saved diameter and length are in the display unit and are converted back to mm. Their
    // defaults are 3 mm or 0.25 inch, and 15 mm or 0.5 inch.
    s.diameterMm = ToMm(OrDefault(p.Diameter, 3.0f, 0.25f, unit), unit);
    s.lengthMm = ToMm(OrDefault(p.Length, 15.0f, 0.5f, unit), unit);
    s.factor = p.Factor != 0 ? p.Factor : 1.5f;
    s.allowance1 = p.Allowance1;
    s.allowance2 = p.Allowance2;
    s.thickness1 = OrDefault(p.Thickness1, 15.0f, 0.5f, unit);
    s.thickness2 = OrDefault(p.Thickness2, 20.0f, 0.75f, unit);
    // Extra depths are saved in mm and restored without conversion.
    s.extraDrillingMm = p.ExtraDrillingMm;
    s.extraReamingMm = p.ExtraReamingMm;
    s.lengthPos = ClampPos(p.LengthPosition, s.lengths.valuesMm.size());
}

} // namespace

DowelPinState OpenDowelPins(const DowelPinOpening& o, const PinLengthTable& table,
                            StftSavedInputs& part, const TextLookup& texts) {
    DowelPinState s;
    const uint8_t unit = o.lengthUnit;
    const bool valid = part.Valid != 0;
    s.lengthUnit = unit;
    s.safetyMm = o.safetyMm;
    s.autoOpen = o.openReportsAutomatically;
    BuildPinDiameterList(unit, s.diameters);
    s.factor = 1.5f;
    s.allowance1 = s.allowance2 = IsInch(unit) ? 0.02f : 0.5f;
    s.thickness1 = IsInch(unit) ? 1.0f : 15.0f;
    s.thickness2 = IsInch(unit) ? 1.0f : 20.0f;
    // The depths come back from the depth window as a pair; otherwise the
    // pair saved with the inputs stands.
    const bool depthsHandedBack = HandoverFloat(o.handover0) != 0;
    // With saved inputs, restores them, then repeats the calculation and the length marking only
    // if those had been done when the inputs were saved.
    if (valid) {
        RestoreInputs(s, table, part, texts);
        if (part.Calculated != 0)
            CalculateDowelPins(s);
        if (part.Marked != 0) {
            // The list is rebuilt before FindPinLength, so the marks start from a fresh list.
            BuildLengths(s, table, texts);
            FindPinLength(s, table, texts);
        }
        s.autoOpen = part.AutoOpen != 0;
    } else {
        // Without saved inputs, the fifth diameter is preselected together with its first standard
        // length.
        s.diameterPos = 4;
        s.diameterMm = s.diameters.Entries[4].DiameterMm;
        StartLengths(s, table, texts);
        CalculateDowelPins(s);
    }
    // Handed-back depths replace the saved extra depths. Without saved inputs, the reaming depth
    // is read from handover1 even when nothing was handed back, and the drilling depth is read
    // only when saved inputs exist.
    if (depthsHandedBack || !valid) {
        s.extraReamingMm = HandoverFloat(o.handover1);
        if (valid)
            s.extraDrillingMm = HandoverFloat(o.handover0);
    }
    // Marks the saved inputs valid and calculates once more, so that the handed-back depths enter
    // the results.
    part.Valid = 1;
    CalculateDowelPins(s);
    return s;
}

std::vector<FieldText> DowelPinFieldTexts(const DowelPinState& s) {
    const uint8_t unit = s.lengthUnit;
    std::vector<FieldText> out = {
        {IDC_STFT_FACTOR, FieldNumber(s.factor, 2, 6)},
        {IDC_STFT_ALLOWANCE1, LengthField(s.allowance1, unit)},
        {IDC_STFT_ALLOWANCE2, LengthField(s.allowance2, unit)},
        {IDC_STFT_THICKNESS1, LengthField(s.thickness1, unit)},
        {IDC_STFT_THICKNESS2, LengthField(s.thickness2, unit)},
        {IDC_STFT_EXTRA_DEPTH, ResultText(s.extraDrillingMm, unit)},
        {IDC_STFT_PIN_DEPTH1, ResultText(s.pinDepth1Mm, unit)},
        {IDC_STFT_PIN_DEPTH2, ResultText(s.pinDepth2Mm, unit)},
    };
    // The four bore fields are added only when boresShown is set.
    if (s.boresShown)
        AddBoreTexts(s, out);
    return out;
}

DowelPinUpdate ChooseDiameter(DowelPinState& s, const PinLengthTable& table, int pos,
                              const TextLookup& texts) {
    DowelPinUpdate u;
    // The diameter is copied even when the position is unchanged, so reselecting refreshes
    // diameterMm without clearing anything.
    pos = ClampPos(pos, PinDiameterCount(s.diameters));
    s.diameterMm = s.diameters.Entries[pos].DiameterMm;
    if (pos == s.diameterPos)
        return u;
    // A new diameter clears the extra drilling depth and all bore depths, writes 0 into their five
    // fields and restarts the length list at its first entry.
    s.diameterPos = pos;
    s.extraDrillingMm = 0;
    s.drilling1Mm = s.drilling2Mm = s.reaming1Mm = s.reaming2Mm = 0;
    s.boresShown = true;
    u.texts.push_back({IDC_STFT_EXTRA_DEPTH, u"0"});
    for (uint16_t id : kBoreFields)
        u.texts.push_back({id, u"0"});
    StartLengths(s, table, texts);
    u.lengthListChanged = true;
    return u;
}

DowelPinUpdate ChooseLength(DowelPinState& s, int pos) {
    // An empty length list keeps the current L; in both cases the depths are recalculated.
    if (!s.lengths.valuesMm.empty()) {
        s.lengthPos = ClampPos(pos, s.lengths.valuesMm.size());
        s.lengthMm = s.lengths.valuesMm[s.lengthPos];
    }
    return CalculateDowelPins(s);
}

// factorChanged makes the next FindPinLength rebuild the list, dropping the marks left by the old
// factor.
void SetFactor(DowelPinState& s, float factor) {
    s.factor = factor;
    s.factorChanged = true;
}

DowelPinUpdate CalculateDowelPins(DowelPinState& s) {
    DowelPinUpdate u;
    const std::optional<DowelPinDepths> r = CalculatePinDepths(InputsOf(s));
    // A zero factor leaves the state and the fields untouched and only reports FactorZero.
    if (!r) {
        u.message = DowelPinMessage::FactorZero;
        return u;
    }
    s.pinDepth1Mm = r->pinDepth1Mm;
    s.pinDepth2Mm = r->pinDepth2Mm;
    u.texts.push_back({IDC_STFT_PIN_DEPTH1, ResultText(s.pinDepth1Mm, s.lengthUnit)});
    u.texts.push_back({IDC_STFT_PIN_DEPTH2, ResultText(s.pinDepth2Mm, s.lengthUnit)});
    // Bore results replace the state only when they were computed, so earlier bore depths remain
    // when the extra drilling depth is 0.
    if (r->boresComputed) {
        s.drilling1Mm = r->drilling1Mm;
        s.drilling2Mm = r->drilling2Mm;
        s.reaming1Mm = r->reaming1Mm;
        s.reaming2Mm = r->reaming2Mm;
        s.boresShown = true;
        AddBoreTexts(s, u.texts);
    }
    s.calculated = true;
    return u;
}

DowelPinUpdate FindPinLength(DowelPinState& s, const PinLengthTable& table,
                             const TextLookup& texts) {
    DowelPinUpdate u;
    if (s.factorChanged) {
        // Same row, same positions: only the marks go.
        s.factorChanged = false;
        BuildLengths(s, table, texts);
        u.lengthListChanged = true;
    }
    if (s.factor == 0) {
        u.message = DowelPinMessage::FactorZero;
        return u;
    }
    // The target is twice the factor times the diameter; for example, factor 1.5 with a 5 mm pin
    // gives 15 mm.
    const double target = 2.0 * s.factor * s.diameterMm;
    // Candidates are read from the table row rather than from the list texts, so existing marks do
    // not affect the choice.
    const std::vector<double> slots = PinLengthSlots(table, s.lengthUnit, s.diameterPos);
    const std::optional<double> chosen =
        ChoosePinLength(slots.data(), static_cast<int>(slots.size()), target);
    if (!chosen) {
        u.message = DowelPinMessage::NoStandardLength;
        return u;
    }
    const std::vector<double>& values = s.lengths.valuesMm;
    // The chosen length is located in the list by value within 0.001. If it is absent, no mark is
    // set and no calculation follows.
    const auto at = std::find_if(values.begin(), values.end(),
                                 [&](double v) { return std::fabs(v - *chosen) <= 0.001; });
    if (at == values.end())
        return u;
    const int k = static_cast<int>(at - values.begin());
    s.lengthMm = *chosen;
    s.lengthPos = k;
    // Marks the chosen entry and, when there is one, the next longer entry after it.
    MarkEntry(s.lengths, k);
    if (k + 1 < static_cast<int>(values.size()))
        MarkEntry(s.lengths, k + 1);
    s.marked = true;
    u.lengthListChanged = true;
    Append(u, CalculateDowelPins(s));
    return u;
}

// ---------------------------------------------------------------- hand-over

void FillDepthWindowRequest(const DowelPinState& s, WindowSwitchRequest& request) {
    // Writes only slot 3 of the hand-over values: the diameter in the display unit, passed through
    // HandoverBits.
    request.HandoverFlag = 1;
    request.HandoverValues[3] =
        HandoverBits(static_cast<float>(ToDisplay(s.diameterMm, s.lengthUnit)));
}

// ---------------------------------------------------------------- report

std::u16string BuildDowelPinReport(const DowelPinState& s, const TextLookup& texts,
                                   std::u16string_view dateStamp, std::u16string_view lineBreak) {
    const uint8_t unit = s.lengthUnit;
    const bool inch = IsInch(unit);
    // Report numbers use 4 decimals in inch mode and 2 in millimetre mode. length converts from mm
    // first, while number prints values already in the display unit, such as allowances and
    // thicknesses.
    const auto number = [&](double v) { return Format(inch ? "%.4f" : "%.2f", v); };
    const auto length = [&](double mm) { return number(ToDisplay(mm, unit)); };
    ReportLines lines(texts, unit, lineBreak);
    lines.Text(IDS_WINDOW_STFT);
    lines.Line(dateStamp);
    lines.Empty();
    lines.Text(IDS_STFT_REPORT_SUBTITLE);
    lines.Dashes(69);
    lines.Empty(2);
    lines.Text(IDS_INPUTS_HEADING);
    lines.Value(IDS_STFT_REPORT_DIAMETER, kUnitLength, length(s.diameterMm));
    // In inch mode, diameter and length each get a second line carrying the fractional name.
    if (inch)
        lines.Value(IDS_STFT_REPORT_DIAMETER, kUnitLength,
                    PinDiameterText(s.diameters, s.diameterPos));
    lines.Value(IDS_STFT_REPORT_LENGTH, kUnitLength, length(s.lengthMm));
    if (inch)
        lines.Value(IDS_STFT_REPORT_LENGTH, kUnitLength, InchFractionText(s.lengthMm, texts));
    lines.Value(IDS_STFT_REPORT_FACTOR, kUnitNone, number(s.factor));
    lines.Value(IDS_STFT_REPORT_EXTRA_DEPTH, kUnitLength, length(s.extraDrillingMm));
    lines.Value(IDS_STFT_REPORT_ALLOWANCE1, kUnitLength, number(s.allowance1));
    lines.Value(IDS_STFT_REPORT_ALLOWANCE2, kUnitLength, number(s.allowance2));
    lines.Value(IDS_STFT_REPORT_THICKNESS1, kUnitLength, number(s.thickness1));
    lines.Value(IDS_STFT_REPORT_THICKNESS2, kUnitLength, number(s.thickness2));
    lines.Empty(2);
    lines.Text(IDS_RESULTS_HEADING);
    lines.Value(IDS_STFT_REPORT_PIN_DEPTH1, kUnitLength, length(s.pinDepth1Mm));
    lines.Value(IDS_STFT_REPORT_PIN_DEPTH2, kUnitLength, length(s.pinDepth2Mm));
    lines.Value(IDS_STFT_REPORT_DRILLING_DEPTH1, kUnitLength, length(s.drilling1Mm));
    lines.Value(IDS_STFT_REPORT_DRILLING_DEPTH2, kUnitLength, length(s.drilling2Mm));
    lines.Value(IDS_STFT_REPORT_REAMING_DEPTH1, kUnitLength, length(s.reaming1Mm));
    lines.Value(IDS_STFT_REPORT_REAMING_DEPTH2, kUnitLength, length(s.reaming2Mm));
    lines.Empty(2);
    lines.Text(IDS_STFT_REPORT_FOOTER);
    lines.Empty(2);
    lines.Dashes(69);
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveDowelPinInputs(const DowelPinState& s, StftSavedInputs& p) {
    const uint8_t unit = s.lengthUnit;
    // Diameter and length are saved in the display unit and the extra depths in mm, matching how
    // RestoreInputs reads them back.
    p.Diameter = static_cast<float>(ToDisplay(s.diameterMm, unit));
    p.Length = static_cast<float>(ToDisplay(s.lengthMm, unit));
    p.DiameterPosition = s.diameterPos;
    p.LengthPosition = s.lengthPos;
    p.Factor = s.factor;
    p.Allowance1 = s.allowance1;
    p.Thickness1 = s.thickness1;
    p.Thickness2 = s.thickness2;
    p.ExtraDrillingMm = static_cast<float>(s.extraDrillingMm);
    p.Allowance2 = s.allowance2;
    p.Calculated = s.calculated;
    p.Marked = s.marked;
    p.AutoOpen = s.autoOpen;
    p.Valid = 1;
    p.ExtraReamingMm = static_cast<float>(s.extraReamingMm);
}

// ---------------------------------------------------------------- texts

std::vector<ControlLabel> DowelPinLabels() {
    // Unit kind 0 marks a control without unit text; UnitStringId returns 0 for it because 0 lies
    // outside the kind range.
    return {
        {IDC_STFT_DIAMETER_LABEL, IDS_STFT_LABEL_DIAMETER, kUnitLength},
        {IDC_STFT_LENGTH_LABEL, IDS_STFT_LABEL_LENGTH, kUnitLength},
        {IDC_STFT_FACTOR_LABEL, IDS_STFT_LABEL_FACTOR, 0},
        {IDC_STFT_EXTRA_DEPTH_LABEL, IDS_STFT_LABEL_EXTRA_DEPTH, kUnitLength},
        {IDC_STFT_DETERMINE, IDS_STFT_DETERMINE, 0},
        {IDC_STFT_ALLOWANCE1_LABEL, IDS_STFT_LABEL_ALLOWANCE1, kUnitLength},
        {IDC_STFT_ALLOWANCE2_LABEL, IDS_STFT_LABEL_ALLOWANCE2, kUnitLength},
        {IDC_STFT_THICKNESS1_LABEL, IDS_STFT_LABEL_THICKNESS1, kUnitLength},
        {IDC_STFT_THICKNESS2_LABEL, IDS_STFT_LABEL_THICKNESS2, kUnitLength},
        {IDC_STFT_PIN_DEPTH1_LABEL, IDS_STFT_LABEL_PIN_DEPTH1, kUnitLength},
        {IDC_STFT_PIN_DEPTH2_LABEL, IDS_STFT_LABEL_PIN_DEPTH2, kUnitLength},
        {IDC_STFT_DRILLING_DEPTH1_LABEL, IDS_STFT_LABEL_DRILLING_DEPTH1, kUnitLength},
        {IDC_STFT_DRILLING_DEPTH2_LABEL, IDS_STFT_LABEL_DRILLING_DEPTH2, kUnitLength},
        {IDC_STFT_REAMING_DEPTH1_LABEL, IDS_STFT_LABEL_REAMING_DEPTH1, kUnitLength},
        {IDC_STFT_REAMING_DEPTH2_LABEL, IDS_STFT_LABEL_REAMING_DEPTH2, kUnitLength},
        {IDC_STFT_CALCULATE, IDS_CALCULATE, 0},
        {IDC_STFT_PIN_LENGTH, IDS_STFT_PIN_LENGTH, 0},
        {IDC_STFT_REPORT, IDS_STFT_REPORT, 0},
        {IDC_STFT_AUTO_OPEN, IDS_STFT_AUTO_OPEN, 0},
        {IDC_STFT_EXIT, IDS_EXIT, 0},
        {IDC_STFT_MENU, IDS_MENU, 0},
    };
}

const ToolTipText kStftToolTips[9] = {
    {IDC_STFT_DIAMETER, IDS_STFT_TIP_DIAMETER},     {IDC_STFT_LENGTH, IDS_STFT_TIP_LENGTH},
    {IDC_STFT_FACTOR, IDS_STFT_TIP_FACTOR},         {IDC_STFT_DETERMINE, IDS_STFT_TIP_DETERMINE},
    {IDC_STFT_ALLOWANCE1, IDS_STFT_TIP_ALLOWANCE1}, {IDC_STFT_ALLOWANCE2, IDS_STFT_TIP_ALLOWANCE2},
    {IDC_STFT_PIN_LENGTH, IDS_STFT_TIP_PIN_LENGTH}, {IDC_STFT_CALCULATE, IDS_STFT_TIP_CALCULATE},
    {IDC_STFT_REPORT, IDS_STFT_TIP_REPORT},
};

// ---------------------------------------------------------------- sketch

namespace {

// The box in mm at the nominal scale: 100 x 110 mm, the joint 70 mm below
// its top (400 x 440 pixels, joint at 280, at 4 pixels per mm).
constexpr double kBoxWidthMm = 100;
constexpr double kBoxHeightMm = 110;
constexpr double kJointMm = 70;

// A bar from y0 to y1 (mm below the joint, either order) of width w, centred.
struct Bar {
    SketchPart part;
    double width;
    double y0;
    double y1;
};

} // namespace

DowelPinSketch BuildDowelPinSketch(const DowelPinState& s) {
    const uint8_t unit = s.lengthUnit;
    const double th1 = ToMm(s.thickness1, unit);
    const double th2 = ToMm(s.thickness2, unit);
    const double a1 = ToMm(s.allowance1, unit);
    const double a2 = ToMm(s.allowance2, unit);
    const double d = s.diameterMm;
    const double t1 = s.factor * d;
    const double t2 = s.lengthMm - t1;
    const double b = s.extraDrillingMm;
    // y runs from the joint: negative values lie in plate 1 and positive values in plate 2. Pin
    // depth 1 and its allowance lie above the joint, and pin depth 2 and its allowance below it.
    // The pin bar is pushed last.
    std::vector<Bar> bars = {
        {SketchPart::Plate1, kBoxWidthMm, -th1, 0},
        {SketchPart::Plate2, kBoxWidthMm, 0, th2},
        {SketchPart::Allowance, d, -t1 - a1, -t1},
        {SketchPart::Allowance, d, t2, t2 + a2},
    };
    if (b != 0) {
        bars.push_back({SketchPart::ExtraDepth, d, -t1 - a1 - b, -t1 - a1});
        bars.push_back({SketchPart::ExtraDepth, d, t2 + a2, t2 + a2 + b});
    }
    bars.push_back({SketchPart::Pin, d, -t1, t2});

    // above and below collect the farthest extent of all bars on each side of the joint.
    double above = 0;
    double below = 0;
    for (const Bar& bar : bars) {
        above = std::max({above, -bar.y0, -bar.y1});
        below = std::max({below, bar.y0, bar.y1});
    }
    // The scale only shrinks. It fits the upper extent into the 70 mm above the joint and the
    // lower extent into the 40 mm below it, keeping the smaller factor. Example: a 100 mm plate 1
    // gives 0.7.
    double scale = 1;
    if (above > kJointMm)
        scale = kJointMm / above;
    if (below > kBoxHeightMm - kJointMm)
        scale = std::min(scale, (kBoxHeightMm - kJointMm) / below);

    DowelPinSketch sketch;
    sketch.scale = static_cast<float>(scale);
    // jointY and every rectangle are fractions of the box, from 0 to 1 across its width and down
    // its height.
    sketch.jointY = static_cast<float>(kJointMm / kBoxHeightMm);
    for (const Bar& bar : bars) {
        const double half = bar.width * scale / 2;
        const double top = std::min(bar.y0, bar.y1) * scale;
        const double bottom = std::max(bar.y0, bar.y1) * scale;
        // Bars with no height or width, such as a zero allowance, are left out.
        if (bottom - top <= 0 || half <= 0)
            continue;
        // Each rectangle is centred horizontally, with its edges half the scaled width either side
        // of the middle.
        sketch.rects.push_back({bar.part,
                                static_cast<float>((kBoxWidthMm / 2 - half) / kBoxWidthMm),
                                static_cast<float>((kJointMm + top) / kBoxHeightMm),
                                static_cast<float>((kBoxWidthMm / 2 + half) / kBoxWidthMm),
                                static_cast<float>((kJointMm + bottom) / kBoxHeightMm)});
    }
    return sketch;
}

} // namespace lvt
