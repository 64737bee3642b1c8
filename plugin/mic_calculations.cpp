/*
 * Holds the catalogue of the calculations, parses typed inputs and runs each calculation. Each
 * catalogue entry gives a name, five input rows (label, check mode, value type, minimum decimals),
 * five result labels and a sketch. ParseMicInput turns a field's text into a MicRowValue or asks
 * for the cleaned text to be written back, and MissingDecimals checks a row's minimum decimals.
 * RunMicCalculation takes the five row values and fills a MicOutcome with result texts, inputs to
 * write back, a copy line, an optional message and a refusal flag. No window is touched here;
 * labels come through Text with the AppState.
 */
#include "plugin/mic_calculations.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/units.h"

#include <cmath>

namespace lvt {

namespace {

// kFractionTolerance lets a fraction count as exact within 0.001 inch of the entered value.
// kPitchTolerance lets the two pitch distances agree within 0.001, and a heating span above
// kHeatingLimit is refused.
constexpr double kMmPerInch = 25.400051;
constexpr double k128thsPerMm = 5.03937;
constexpr float kFootPoundsPerNm = 0.73756215f;
constexpr float kNmPerFootPound = 1.35581795f;
constexpr double kFractionTolerance = 0.001;
constexpr float kPitchTolerance = 0.001f;
constexpr float kHeatingLimit = 100.0f;

// Rows of the catalogue.
constexpr MicInputRow In(uint32_t label, int32_t mode, uint8_t type, uint8_t decimals = 0) {
    // minimumDecimals defaults to 0, which MissingDecimals treats as no minimum.
    return MicInputRow{label, mode, type, decimals};
}
// kNone has label 0, which the dialog reads as "no input in this row". The other rows are shared
// by several catalogue entries.
constexpr MicInputRow kNone{};
constexpr MicInputRow kInches = In(IDS_MIC_INCHES, kCheckPositive, kMicInt);
constexpr MicInputRow kNumerator = In(IDS_MIC_NUMERATOR, kCheckPositive, kMicInt);
constexpr MicInputRow kDenominator = In(IDS_MIC_DENOMINATOR, kCheckPositive, kMicInt);
constexpr MicInputRow kDrill = In(IDS_MIC_DRILL_SIZE, kCheckText, kMicIntText);
constexpr MicInputRow kMm = In(IDS_MIC_MILLIMETRES, kCheckPositive, kMicFloat);
constexpr MicInputRow kInchesFloat = In(IDS_MIC_INCHES, kCheckPositive, kMicFloat);

// clang-format off
const MicCalcLayout kCatalogue[kMicCalcCount] = {
    {IDS_MIC_NAME_DEG_TO_DMS,
     {In(IDS_MIC_ANGLE_DECIMAL, kCheckPositive, kMicFloat), kNone, kNone, kNone, kNone},
     {IDS_MIC_DEGREES, IDS_MIC_MINUTES, IDS_MIC_SECONDS, 0, 0}, {}},
    {IDS_MIC_NAME_DMS_TO_DEG,
     {In(IDS_MIC_DEGREES, kCheckPositive, kMicInt), In(IDS_MIC_MINUTES, kCheckPositive, kMicInt),
      In(IDS_MIC_SECONDS, kCheckPositive, kMicInt), kNone, kNone},
     {IDS_MIC_ANGLE_DECIMAL, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_MM_TO_FRACTION,
     {In(IDS_MIC_MILLIMETRES, kCheckPositive, kMicFloat, 3), kNone, kNone, kNone, kNone},
     {IDS_MIC_INCHES, IDS_MIC_NUMERATOR, IDS_MIC_DENOMINATOR, IDS_MIC_FRACTION_BACK,
      IDS_MIC_EXTRA_INFO}, {}},
    {IDS_MIC_NAME_FRACTION_TO_MM, {kInches, kNumerator, kDenominator, kNone, kNone},
     {IDS_MIC_MILLIMETRES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_DECIMAL_TO_FRACTION,
     {In(IDS_MIC_INCHES, kCheckPositive, kMicFloat, 3), kNone, kNone, kNone, kNone},
     {IDS_MIC_INCHES, IDS_MIC_NUMERATOR, IDS_MIC_DENOMINATOR, IDS_MIC_FRACTION_BACK,
      IDS_MIC_EXTRA_INFO}, {}},
    {IDS_MIC_NAME_FRACTION_TO_DECIMAL, {kInches, kNumerator, kDenominator, kNone, kNone},
     {IDS_MIC_INCHES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_MM_TO_INCH, {kMm, kNone, kNone, kNone, kNone}, {IDS_MIC_INCHES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_INCH_TO_MM, {kInchesFloat, kNone, kNone, kNone, kNone},
     {IDS_MIC_MILLIMETRES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_DWELL,
     {In(IDS_MIC_RPM, kCheckPositive, kMicInt), In(IDS_MIC_REVOLUTIONS, kCheckPositive, kMicFloat),
      kNone, kNone, kNone},
     {IDS_MIC_DWELL_MS, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_TORQUE_V1,
     {In(IDS_MIC_TORQUE_NOMINAL, kCheckPositive, kMicFloat),
      In(IDS_MIC_FUNCTION_LENGTH_L1, kCheckPositive, kMicFloat),
      In(IDS_MIC_SPECIAL_PITCH_L, kCheckPositive, kMicFloat), kNone, kNone},
     {IDS_MIC_TORQUE_SETTING, 0, 0, 0, 0}, {910, 30, 250, 445, 85}},
    {IDS_MIC_NAME_TORQUE_V2,
     {In(IDS_MIC_TORQUE_NOMINAL, kCheckPositive, kMicFloat),
      In(IDS_MIC_FUNCTION_LENGTH_LF, kCheckPositive, kMicFloat),
      In(IDS_MIC_STANDARD_PITCH_SF, kCheckPositive, kMicFloat),
      In(IDS_MIC_SPECIAL_PITCH_S, kCheckPositive, kMicFloat),
      In(IDS_MIC_ADAPTER_PITCH, kCheckPositive, kMicFloat)},
     {IDS_MIC_TORQUE_SETTING, 0, 0, 0, 0}, {911, 30, 290, 495, 129}},
    {IDS_MIC_NAME_THERMAL,
     {In(IDS_MIC_START_LENGTH, kCheckPositive, kMicFloat),
      In(IDS_MIC_START_TEMPERATURE, kCheckSigned, kMicFloat),
      In(IDS_MIC_END_TEMPERATURE, kCheckSigned, kMicFloat),
      In(IDS_MIC_EXPANSION_COEFFICIENT, kCheckPositive, kMicFloat), kNone},
     {IDS_MIC_LENGTH_CHANGE, IDS_MIC_NEW_LENGTH, IDS_MIC_LENGTH_RATIO, 0, 0}, {}},
    {IDS_MIC_NAME_NM_TO_FTLB,
     {In(IDS_MIC_NEWTON_METRES, kCheckPositive, kMicFloat), kNone, kNone, kNone, kNone},
     {IDS_MIC_FOOT_POUNDS, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_FTLB_TO_NM,
     {In(IDS_MIC_FOOT_POUNDS, kCheckPositive, kMicFloat), kNone, kNone, kNone, kNone},
     {IDS_MIC_NEWTON_METRES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_PITCH,
     {In(IDS_MIC_DIAMETER_1, kCheckPositive, kMicFloat),
      In(IDS_MIC_DIAMETER_2, kCheckPositive, kMicFloat),
      In(IDS_MIC_DISTANCE_INSIDE, kCheckPositive, kMicFloat),
      In(IDS_MIC_DISTANCE_OUTSIDE, kCheckPositive, kMicFloat), kNone},
     {IDS_MIC_PITCH, 0, 0, 0, 0}, {908, 30, 230, 300, 300}},
    {IDS_MIC_NAME_DRILL_MM, {kDrill, kNone, kNone, kNone, kNone},
     {IDS_MIC_DIAMETER_MM, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_DRILL_INCH, {kDrill, kNone, kNone, kNone, kNone},
     {IDS_MIC_DIAMETER_INCHES, 0, 0, 0, 0}, {}},
    {IDS_MIC_NAME_BORE_CENTRE,
     {In(IDS_MIC_POINT_X1, kCheckSigned, kMicFloat), In(IDS_MIC_POINT_X2, kCheckSigned, kMicFloat),
      In(IDS_MIC_POINT_Y1, kCheckSigned, kMicFloat), In(IDS_MIC_POINT_Y2, kCheckSigned, kMicFloat),
      kNone},
     {IDS_MIC_CENTRE_X, IDS_MIC_CENTRE_Y, IDS_MIC_DIAMETER_X, IDS_MIC_DIAMETER_Y,
      IDS_MIC_DIAMETER_MEAN}, {909, 30, 230, 300, 300}},
};
// clang-format on

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The leading whole number of a text as _wtoi reads it (0 when there is none;
// saturated instead of overflowing).
int32_t LeadingInt(std::u16string_view t) {
    // Reads an optional sign and then digits. "12abc" gives 12, "-7" gives -7, and "" or "abc"
    // gives 0. Past INT32_MAX, each further digit keeps the value at INT32_MAX.
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    int64_t v = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        v = v * 10 + (t[i] - u'0');
        if (v > INT32_MAX) {
            v = INT32_MAX;
        }
    }
    return static_cast<int32_t>(negative ? -v : v);
}

// The leading decimal of a text as _wtof reads it, "." as decimal point.
double LeadingDouble(std::u16string_view t) {
    // All digits are collected as one integer and divided by 10 for each digit after the point.
    // "3.25x" gives 325 / 100 = 3.25, and "-.5" gives -0.5. No exponent or comma is read.
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    double v = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        v = v * 10 + (t[i] - u'0');
    }
    if (i < t.size() && t[i] == u'.') {
        double scale = 1;
        for (++i; i < t.size() && IsDigit(t[i]); ++i) {
            v = v * 10 + (t[i] - u'0');
            scale *= 10;
        }
        v /= scale;
    }
    return negative ? -v : v;
}

double Round2(double v) {
    // Rounds half away from zero to two decimals: 2.006 becomes trunc(201.1) / 100 = 2.01, and
    // -2.006 becomes -2.01.
    return std::trunc((v + (v < 0 ? -0.005 : 0.005)) * 100.0) / 100.0;
}

int32_t Gcd128(int32_t t) {
    // Euclid's algorithm on |t| and 128. For t = 24: (24,128) → (128,24) → (24,8) → (8,0), giving
    // 8, so 24/128 reduces to 3/16. For t = 0 the result is 128, which turns 0/128 into 0/1.
    if (t == 0) {
        return 128;
    }
    int32_t a = t < 0 ? -t : t, b = 128;
    for (int round = 0; round < 500; ++round) {
        if (b == 0) {
            return a;
        }
        const int32_t r = a % b;
        a = b;
        b = r;
    }
    return 9999999;
}

// Builds the result line piece by piece: a result text, its unit when units
// are copied, then the separator.
class CopyLine {
  public:
    // With units off, Add and AddUnit append no unit text; texts and separators are always
    // appended.
    explicit CopyLine(bool units) : units_(units) {}
    CopyLine& Add(const std::u16string& text, std::u16string_view unit = {},
                  std::u16string_view separator = u" ") {
        line_ += text;
        if (units_) {
            line_ += unit;
        }
        line_ += separator;
        return *this;
    }
    // A unit that stands after the separator.
    CopyLine& AddUnit(std::u16string_view unit) {
        if (units_) {
            line_ += unit;
        }
        return *this;
    }
    std::u16string Take() { return std::move(line_); }

  private:
    bool units_;
    std::u16string line_;
};

// The two format helpers used for every result and write-back text.
std::u16string F(const char* format, double v) {
    return Format(format, v);
}
std::u16string I(int32_t v) {
    return Format("%i", v);
}

// Writes the inputs back: rows first..last in format, from their parsed values.
void WriteBack(MicOutcome& o, const std::array<MicRowValue, kMicRows>& rows, int first, int last,
               const char* format) {
    for (int r = first; r <= last; ++r) {
        // The second character of the format picks the kind: "%i" writes intValue, while "%6.3f"
        // (second character '6') writes floatValue. The format therefore needs at least two
        // characters.
        o.inputs[r] = format[1] == 'i' ? I(rows[r].intValue) : F(format, rows[r].floatValue);
    }
}

// Drill sizes and calculations 2 and 4 share this: the fraction into R1..R3,
// rows 4 and 5 shown for an inexact one.
void ShowFraction(MicOutcome& o, const InchFraction& f, double enteredInches, bool copyUnits) {
    // Results 0-2 hold whole, numerator and denominator. showExtraRows is always set here, true
    // when the fraction's value lies more than 0.001 inch from the entered inches. A denominator
    // of 0 counts as the whole number alone.
    o.results[0] = I(f.whole);
    o.results[1] = I(f.numerator);
    o.results[2] = I(f.denominator);
    const double v = FractionValue(f.whole, f.numerator, f.denominator);
    o.showExtraRows =
        !(v - kFractionTolerance <= enteredInches && enteredInches <= v + kFractionTolerance);
    // The line is "1 3/16 " for 1 3/16. No unit is passed, so units never appear in it.
    o.copyText = CopyLine(copyUnits)
                     .Add(*o.results[0])
                     .Add(*o.results[1], {}, u"/")
                     .Add(*o.results[2])
                     .Take();
}

// Example: 2.5 degrees gives 9000 seconds, which splits into 2, 30 and 0. With units the copy line
// is "2° 30m 0s* ", without units "2 30 0* ".
void DegreesToDms(MicOutcome& o, const std::array<MicRowValue, kMicRows>& in, bool units) {
    // Whole seconds first, in double: splitting the float value directly
    // shows 1.3 degrees as 1 17 59.
    const int64_t total = std::llround(static_cast<double>(in[0].floatValue) * 3600.0);
    const int32_t deg = static_cast<int32_t>(total / 3600);
    const int32_t min = static_cast<int32_t>(total % 3600 / 60);
    const int32_t sec = static_cast<int32_t>(total % 60);
    o.results[0] = I(deg);
    o.results[1] = I(min);
    o.results[2] = I(sec);
    o.copyText = CopyLine(units)
                     .Add(*o.results[0], u"°")
                     .Add(*o.results[1], u"m")
                     .Add(*o.results[2], u"s", u"* ")
                     .Take();
    WriteBack(o, in, 0, 0, "%6.3f");
}

void Drill(MicOutcome& o, uint32_t id, const std::array<MicRowValue, kMicRows>& in, bool units) {
    // An unknown drill size shows 0 in the %7.4f format and sets no copy text.
    const std::optional<float> inches = DrillSizeInches(in[0].text);
    if (!inches) {
        o.results[0] = F("%7.4f", 0.0);
        return; // no result: nothing to copy
    }
    // Millimetres come from the inch size, rounded to five decimals; the result shows one of the
    // two values with four decimals.
    const double mm = RoundTo5Decimals(static_cast<double>(*inches) * kMmPerInch);
    o.results[0] = F("%7.4f", id == kMicDrillToMm ? mm : static_cast<double>(*inches));
    o.copyText =
        CopyLine(units).Add(*o.results[0]).AddUnit(id == kMicDrillToMm ? u"mm" : u"").Take();
}

void Pitch(MicOutcome& o, const std::array<MicRowValue, kMicRows>& in, bool units) {
    // h is half the sum of both diameters. With inner only, pitch is h + inner; with outer only,
    // outer − h. With both, they must agree within kPitchTolerance. Example: diameters 10 and 6
    // give h = 8, inner 4 gives 12 and outer 20 gives 12, so the pitch is 12. Outer 21 differs by
    // 1 and gives the check-inputs message. Both distances 0 give 0 with no message and no copy
    // text.
    const float h = in[0].floatValue / 2 + in[1].floatValue / 2;
    const float inner = in[2].floatValue, outer = in[3].floatValue;
    float pitch = 0;
    bool result = true;
    if (inner == 0) {
        result = outer != 0;
        pitch = result ? outer - h : 0;
    } else if (outer == 0) {
        pitch = h + inner;
    } else if (std::fabs((h + inner) - (outer - h)) <= kPitchTolerance) {
        pitch = h + inner;
    } else {
        o.messageText = IDS_MIC_CHECK_INPUTS;
        o.messageCaption = IDS_ERROR_CAPTION;
        result = false;
    }
    o.results[0] = F("%6.2f", pitch);
    o.pitch = pitch;
    if (result) {
        o.copyText = CopyLine(units).Add(*o.results[0]).Take();
    }
    WriteBack(o, in, 0, 3, "%6.3f");
}

void Thermal(MicOutcome& o, const std::array<MicRowValue, kMicRows>& in, bool units) {
    const float length = in[0].floatValue, start = in[1].floatValue, end = in[2].floatValue;
    // Only heating more than 100 degrees is refused; cooling by any amount is calculated.
    if (end - start > kHeatingLimit) {
        o.refused = true;
        o.messageText = IDS_MIC_HEATING_LIMIT;
        o.messageCaption = IDS_MIC_ERROR_CAPTION;
        return;
    }
    // The coefficient is taken per million. Example: length 1000, 20 to 70 degrees, coefficient 12
    // gives 12e-6 × 1000 × 50 = 0.6, a new length of 1000.6 and a ratio of 1.0006. The copy line
    // holds the new length.
    const float change = in[3].floatValue * 0.000001f * length * (end - start);
    const float total = length + change;
    o.results[0] = F("%6.3f", change);
    o.results[1] = F("%6.3f", total);
    o.results[2] = F("%6.6f", length == 0 ? 0.0f : total / length);
    o.copyText = CopyLine(units).Add(*o.results[1]).AddUnit(u"mm").Take();
    WriteBack(o, in, 0, 3, "%6.3f");
}

} // namespace

const MicCalcLayout& MicCatalogue(uint32_t calcId) {
    // The catalogue is indexed by calculation id, so its entries must stay in id order. Any id of
    // kMicCalcCount or more falls back to entry 0.
    return kCatalogue[calcId < static_cast<uint32_t>(kMicCalcCount) ? calcId : 0];
}

MicParsedInput ParseMicInput(const MicInputRow& row, std::u16string_view typed) {
    MicParsedInput out;
    // The text is cut to kInputTextMax − 1 characters and its spaces stripped. When CheckInputText
    // changes it, only the cleaned text is returned with rewrite set. The dialog writes that text
    // back, which brings it here again for the numbers.
    std::u16string text(typed.substr(0, kInputTextMax - 1));
    const std::u16string before = text;
    StripSpaces(text);
    const InputCheckResult check = CheckInputText(text, row.valueType == kMicInt, row.checkMode);
    if (check.changed) {
        out.rewrite = true;
        out.value.text = text;
        return out;
    }
    out.value.text = text;
    switch (row.valueType) {
    case kMicInt: out.value.intValue = LeadingInt(text); break;
    case kMicFloat: {
        const float v = static_cast<float>(LeadingDouble(text));
        // When the check reports kInputTakenNegative, the number read is negated.
        out.value.floatValue = check.errorCode == kInputTakenNegative ? -v : v;
        break;
    }
    case kMicIntText:
        out.value.intValue = LeadingInt(text);
        // Letters read as 0 and pass through unchanged. Numbers above kHighestDrillNumber are
        // replaced, and the replacement is written back by the dialog.
        if (out.value.intValue > kHighestDrillNumber) {
            // The highest number drill stands in for anything above it.
            out.rewrite = true;
            out.value = MicRowValue{u"104", 0, 0};
        }
        break;
    default: break;
    }
    return out;
}

uint8_t MissingDecimals(const MicInputRow& row, std::u16string_view text) {
    // An empty field never asks for decimals. Otherwise the count of characters after the first
    // point is compared: "12" and "12.5" against 3 both return 3, while "12.500" returns 0.
    if (text.empty() || row.minimumDecimals == 0) {
        return 0;
    }
    const size_t point = text.find(u'.');
    const size_t places = point == std::u16string_view::npos ? 0 : text.size() - point - 1;
    return places < row.minimumDecimals ? row.minimumDecimals : 0;
}

// Letter and number drills in inches.
const std::array<float, 26> kLetterDrillInches = {
    0.234f, 0.238f, 0.242f, 0.246f, 0.250f, 0.257f, 0.261f, 0.266f, 0.272f,
    0.277f, 0.281f, 0.290f, 0.295f, 0.302f, 0.316f, 0.323f, 0.332f, 0.339f,
    0.348f, 0.358f, 0.368f, 0.377f, 0.386f, 0.397f, 0.404f, 0.413f};

// Entry n − 1 belongs to drill number n.
const std::array<float, kHighestDrillNumber> kNumberDrillInches = {
    0.228f,  0.221f,  0.213f,  0.209f,  0.2055f, 0.204f,  0.201f,  0.199f,  0.196f,  0.1935f,
    0.191f,  0.189f,  0.185f,  0.182f,  0.180f,  0.177f,  0.173f,  0.1695f, 0.166f,  0.161f,
    0.159f,  0.157f,  0.154f,  0.152f,  0.1495f, 0.147f,  0.144f,  0.1405f, 0.136f,  0.1285f,
    0.120f,  0.116f,  0.113f,  0.111f,  0.110f,  0.1065f, 0.104f,  0.1015f, 0.0995f, 0.098f,
    0.096f,  0.0935f, 0.089f,  0.086f,  0.082f,  0.081f,  0.0785f, 0.076f,  0.073f,  0.070f,
    0.067f,  0.0635f, 0.0595f, 0.055f,  0.052f,  0.0465f, 0.043f,  0.042f,  0.041f,  0.040f,
    0.039f,  0.038f,  0.037f,  0.036f,  0.035f,  0.033f,  0.032f,  0.031f,  0.0292f, 0.028f,
    0.026f,  0.025f,  0.024f,  0.0225f, 0.021f,  0.020f,  0.018f,  0.016f,  0.0145f, 0.0135f,
    0.013f,  0.0125f, 0.012f,  0.0115f, 0.011f,  0.0105f, 0.010f,  0.0095f, 0.0091f, 0.0087f,
    0.0083f, 0.0079f, 0.0075f, 0.0071f, 0.0067f, 0.0063f, 0.0059f, 0.0055f, 0.0051f, 0.0047f,
    0.0043f, 0.0039f, 0.0035f, 0.0031f};

std::optional<float> DrillSizeInches(std::u16string_view size) {
    // A single letter in either case indexes the letter table from 'A'. Otherwise every character
    // must be a digit, and the number must lie from 1 to kHighestDrillNumber, so "07" reads as 7.
    // Empty text, "0", mixed text or a too-large number give no size; the loop stops as soon as
    // the value passes the highest number.
    if (size.size() == 1 && IsAsciiLetter(size[0])) {
        const char16_t upper = size[0] >= u'a' ? static_cast<char16_t>(size[0] - 32) : size[0];
        return kLetterDrillInches[upper - u'A'];
    }
    if (size.empty()) {
        return std::nullopt;
    }
    int32_t n = 0;
    for (char16_t c : size) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        n = n * 10 + (c - u'0');
        if (n > kHighestDrillNumber) {
            return std::nullopt;
        }
    }
    if (n < 1 || n > kHighestDrillNumber) {
        return std::nullopt;
    }
    return kNumberDrillInches[n - 1];
}

InchFraction FractionOfMillimetres(double mm, bool decimalVariant) {
    // Whole inches are truncated. The remaining millimetres are rounded to three decimals and
    // turned into 128ths, rounded first to two decimals and then to a whole number, and the
    // fraction is reduced. Example: 30 mm gives 1 inch and a rest of 4.6 mm, so 23.18 becomes 23
    // and the fraction is 23/128. A full 128/128 becomes the next whole inch with 0/0. Zero 128ths
    // give 0/1, or 0/0 in the decimal variant.
    InchFraction f;
    f.whole = static_cast<int32_t>(std::trunc(mm / kMmPerInch));
    const double rest = RoundTo3Decimals(mm - f.whole * kMmPerInch);
    const double t = std::round(Round2(rest * k128thsPerMm));
    const int32_t g = Gcd128(static_cast<int32_t>(t));
    f.numerator = static_cast<int32_t>(t / g);
    f.denominator = 128 / g;
    if (f.numerator == 1 && f.denominator == 1) {
        // The remainder rounded up to a whole inch.
        ++f.whole;
        f.numerator = 0;
        f.denominator = 0;
    } else if (f.numerator == 0 && decimalVariant) {
        f.denominator = 0;
    }
    return f;
}

double FractionValue(double whole, double numerator, double denominator) {
    // A denominator of 0 stands for "no fraction" and yields the whole part alone.
    return denominator == 0 ? whole : whole + numerator / denominator;
}

MicOutcome RunMicCalculation(uint32_t calcId, const std::array<MicRowValue, kMicRows>& in,
                             bool units, const AppState& s) {
    // An id without a case returns a default outcome.
    MicOutcome o;
    auto fl = [&](int r) { return static_cast<double>(in[r].floatValue); };
    auto fractionInches = [&]() {
        // Exact: rounding the sum first showed 1/16 inch as 0.063.
        return FractionValue(in[0].intValue, in[1].intValue, in[2].intValue);
    };
    switch (calcId) {
    case kMicDegreesToDms: DegreesToDms(o, in, units); break;
    case kMicDmsToDegrees: {
        // Example: 1, 30 and 0 give (0 / 60 + 30) / 60 + 1 = 1.5, shown as "  1.50".
        const float v =
            (static_cast<float>(in[2].intValue) / 60 + in[1].intValue) / 60 + in[0].intValue;
        o.results[0] = F("%6.2f", v);
        o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"°").Take();
        WriteBack(o, in, 0, 2, "%i");
        break;
    }
    case kMicMmToFraction: {
        const InchFraction f = FractionOfMillimetres(fl(0), false);
        ShowFraction(o, f, RoundTo5Decimals(fl(0) / kMmPerInch), units);
        // ShowFraction always sets showExtraRows, so it can be dereferenced here. Row 3 gives the
        // fraction converted back to millimetres.
        if (*o.showExtraRows) {
            const double v = FractionValue(f.whole, f.numerator, f.denominator);
            o.results[3] = F("%7.4f", RoundTo5Decimals(v * kMmPerInch));
        }
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    }
    case kMicDecimalToFraction: {
        // The inches go to millimetres first so both fraction cases share FractionOfMillimetres.
        // Row 3 then shows the fraction's value in inches, and row 4 the estimated note.
        const InchFraction f = FractionOfMillimetres(RoundTo5Decimals(fl(0) * kMmPerInch), true);
        ShowFraction(o, f, fl(0), units);
        if (*o.showExtraRows) {
            o.results[3] = F("%7.4f", FractionValue(f.whole, f.numerator, f.denominator));
            o.results[4] = Text(s, IDS_MIC_ESTIMATED);
        }
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    }
    case kMicFractionToMm:
        // Example: 1, 1 and 16 give 1.0625 inches, then × kMmPerInch, rounded to five decimals and
        // shown with two.
        o.results[0] = F("%6.2f", RoundTo5Decimals(fractionInches() * kMmPerInch));
        o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"mm").Take();
        WriteBack(o, in, 0, 2, "%i");
        break;
    case kMicFractionToDecimal:
        o.results[0] = F("%7.4f", fractionInches());
        o.copyText =
            CopyLine(units).Add(*o.results[0]).AddUnit(Text(s, IDS_MIC_UNIT_INCHES)).Take();
        WriteBack(o, in, 0, 2, "%i");
        break;
    case kMicMmToInch:
        o.results[0] = F("%6.2f", RoundTo5Decimals(fl(0) / kMmPerInch));
        o.copyText = CopyLine(units).Add(*o.results[0]).Take();
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    case kMicInchToMm:
        o.results[0] = F("%6.2f", RoundTo5Decimals(fl(0) * kMmPerInch));
        o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"mm").Take();
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    case kMicDwellTime:
        // Example: 600 rpm and 2 revolutions give 60000 / 600 × 2 = 200 ms, truncated to a whole
        // number. A zero in either input gives 0 and no copy text.
        if (in[0].intValue == 0 || in[1].floatValue == 0) {
            o.results[0] = I(0);
        } else {
            const float ms = 60000.0f / in[0].intValue * in[1].floatValue;
            o.results[0] = I(static_cast<int32_t>(ms));
            o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"ms").Take();
        }
        o.inputs[0] = I(in[0].intValue);
        o.inputs[1] = F("%6.3f", in[1].floatValue);
        break;
    case kMicTorqueV1: {
        const float l1 = in[1].floatValue, l = in[2].floatValue;
        // The setting is T × L1 / (L1 + L): 100, 50 and 50 give 50. A zero length gives 0 and no
        // copy text.
        const bool given = l1 != 0 && l != 0 && l1 + l != 0;
        o.results[0] = F("%6.2f", given ? in[0].floatValue * l1 / (l1 + l) : 0.0f);
        if (given) {
            o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"Nm").Take();
        }
        WriteBack(o, in, 0, 3, "%6.3f");
        break;
    }
    case kMicTorqueV2: {
        // f = LF − SF + S, plus the adapter pitch when SF and the adapter are both non-zero; with
        // SF = 0, f = LF + S. Example: T 100, LF 40, SF 10, S 20 gives f = 50 and a setting of 100
        // × 40 / 50 = 80. An S of 0 leaves f at 0, so the result is 0 with no copy text.
        float f = 0;
        if (in[3].floatValue != 0) {
            f = in[1].floatValue - in[2].floatValue + in[3].floatValue;
            if (in[2].floatValue == 0) {
                f = in[1].floatValue + in[3].floatValue; // the adapter counts only with SF
            } else if (in[4].floatValue != 0) {
                f += in[4].floatValue;
            }
        }
        o.results[0] = F("%6.2f", f != 0 ? in[0].floatValue * in[1].floatValue / f : 0.0f);
        if (f != 0) {
            o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"Nm").Take();
        }
        WriteBack(o, in, 0, 4, "%6.3f");
        break;
    }
    case kMicThermalExpansion: Thermal(o, in, units); break;
    case kMicNmToFootPounds:
        // The product is rounded to three decimals and then shown with two.
        o.results[0] = F("%6.2f", RoundTo3Decimals(in[0].floatValue * kFootPoundsPerNm));
        o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"Ft.Lbs.").Take();
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    case kMicFootPoundsToNm:
        o.results[0] = F("%6.2f", RoundTo3Decimals(in[0].floatValue * kNmPerFootPound));
        o.copyText = CopyLine(units).Add(*o.results[0]).AddUnit(u"Nm").Take();
        WriteBack(o, in, 0, 0, "%6.3f");
        break;
    case kMicPitch: Pitch(o, in, units); break;
    case kMicDrillToMm:
    case kMicDrillToInch: Drill(o, calcId, in, units); break;
    case kMicBoreCentre: {
        // The centre is the midpoint of each pair, and each diameter the absolute difference.
        // Example: x1 = −5 and x2 = 5 give centre 0 and diameter 10. The copy line holds the mean
        // of both diameters.
        const float x1 = in[0].floatValue, x2 = in[1].floatValue;
        const float y1 = in[2].floatValue, y2 = in[3].floatValue;
        const float dx = std::fabs(x1 - x2), dy = std::fabs(y1 - y2);
        o.results[0] = F("%6.3f", (x1 + x2) / 2);
        o.results[1] = F("%6.3f", (y1 + y2) / 2);
        o.results[2] = F("%6.3f", dx);
        o.results[3] = F("%6.3f", dy);
        o.results[4] = F("%6.3f", (dx + dy) / 2);
        o.copyText = CopyLine(units).Add(*o.results[4]).Take();
        WriteBack(o, in, 0, 3, "%6.3f");
        break;
    }
    default: break;
    }
    return o;
}

} // namespace lvt
