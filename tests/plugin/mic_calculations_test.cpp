/*
 * Checks the workshop calculator end to end: typed row texts are parsed against each calculation's
 * catalogue input rows, run through RunMicCalculation with and without units, and the shown
 * results, copy lines, written-back inputs, messages and refusals are compared with expected
 * texts. State and Rows stand in for what the window supplies before a calculation. Rows does the
 * same two-step parse the window does, reparsing any rewritten text. Later tests check input
 * parsing by row type, missing decimals, and the letter and number drill tables with their lookup.
 */
#include "plugin/mic_calculations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/input_check.h"
#include "common/texts.h"

namespace lvt {
namespace {

// Narrows UTF-16 text to ASCII so that failure output is readable. Each code unit below 0x80 is
// kept and any other becomes '?', so "12°" prints as "12?". Two texts that differ only in
// non-ASCII characters therefore compare equal through U8. Such texts are compared without it, as
// the copy line with units is.
std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// Built-in texts: no language library.
const AppState& State() {
    // The static is built once, on the first call, and then shared by every test. Every byte is
    // zeroed before any test reads it.
    static std::unique_ptr<AppState> s = [] {
        auto p = std::make_unique<AppState>();
        std::memset(p.get(), 0, sizeof(AppState));
        return p;
    }();
    return *s;
}

// The rows as the window parses them from typed texts.
std::array<MicRowValue, kMicRows> Rows(uint32_t calcId, const std::vector<std::u16string>& typed) {
    std::array<MicRowValue, kMicRows> rows;
    for (size_t r = 0; r < typed.size() && r < kMicRows; ++r) {
        MicParsedInput p = ParseMicInput(MicCatalogue(calcId).inputs[r], typed[r]);
        if (p.rewrite) {
            p = ParseMicInput(MicCatalogue(calcId).inputs[r], p.value.text);
        }
        // Only the parsed value is kept. The rewrite flag is dropped, as the calculation takes
        // values only.
        rows[r] = p.value;
    }
    return rows;
}

// Describes one row of kCases. The what text names the case in SCOPED_TRACE. typed holds the input
// rows in order. Only as many result rows as results lists are checked, and the rest go unchecked.
// Empty copy texts mean nothing is offered for copying, as in the cases that lack a speed, a
// length or a distance.
struct CalcCase {
    const char* what;
    uint32_t calcId;
    std::vector<std::u16string> typed;
    std::vector<std::u16string> results; // R1.. as shown
    std::u16string copy;                 // copy line without units
    std::u16string copyWithUnits;
};

// Values from the workshop tables and the worked cases of the catalogue, the
// mended cases, and cases of our own in both unit systems.
const CalcCase kCases[] = {
    {"12.5 degrees",
     kMicDegreesToDms,
     {u"12.5"},
     {u"12", u"30", u"0"},
     u"12 30 0* ",
     u"12° 30m 0s* "},
    {"1.3 degrees: rounded to the second",
     kMicDegreesToDms,
     {u"1.3"},
     {u"1", u"18", u"0"},
     u"1 18 0* ",
     u"1° 18m 0s* "},
    {"10.2 degrees: rounded to the second",
     kMicDegreesToDms,
     {u"10.2"},
     {u"10", u"12", u"0"},
     u"10 12 0* ",
     u"10° 12m 0s* "},
    {"1.99999 degrees carry into the degrees",
     kMicDegreesToDms,
     {u"1.99999"},
     {u"2", u"0", u"0"},
     u"2 0 0* ",
     u"2° 0m 0s* "},
    {"12 30 36", kMicDmsToDegrees, {u"12", u"30", u"36"}, {u" 12.51"}, u" 12.51 ", u" 12.51 °"},
    {"25.4 mm round up to a whole inch",
     kMicMmToFraction,
     {u"25.400"},
     {u"1", u"0", u"0"},
     u"1 0/0 ",
     u"1 0/0 "},
    {"3.175 mm is 1/8", kMicMmToFraction, {u"3.175"}, {u"0", u"1", u"8"}, u"0 1/8 ", u"0 1/8 "},
    {"0 mm keeps denominator 1",
     kMicMmToFraction,
     {u"0.000"},
     {u"0", u"0", u"1"},
     u"0 0/1 ",
     u"0 0/1 "},
    {"30.5 mm inexact",
     kMicMmToFraction,
     {u"30.500"},
     {u"1", u"13", u"64", u"30.5594"},
     u"1 13/64 ",
     u"1 13/64 "},
    {"1/16 inch in mm, not rounded first",
     kMicFractionToMm,
     {u"0", u"1", u"16"},
     {u"  1.59"},
     u"  1.59 ",
     u"  1.59 mm"},
    {"1 3/4 inch in mm",
     kMicFractionToMm,
     {u"1", u"3", u"4"},
     {u" 44.45"},
     u" 44.45 ",
     u" 44.45 mm"},
    {"denominator 0 is no fraction",
     kMicFractionToMm,
     {u"2", u"5", u"0"},
     {u" 50.80"},
     u" 50.80 ",
     u" 50.80 mm"},
    {"1.000 decimal inch",
     kMicDecimalToFraction,
     {u"1.000"},
     {u"1", u"0", u"0"},
     u"1 0/0 ",
     u"1 0/0 "},
    {"0.130 decimal inch inexact",
     kMicDecimalToFraction,
     {u"0.130"},
     {u"0", u"17", u"128", u" 0.1328", u"*Est."},
     u"0 17/128 ",
     u"0 17/128 "},
    {"0.500 decimal inch",
     kMicDecimalToFraction,
     {u"0.500"},
     {u"0", u"1", u"2"},
     u"0 1/2 ",
     u"0 1/2 "},
    {"1/16 inch as a decimal",
     kMicFractionToDecimal,
     {u"0", u"1", u"16"},
     {u" 0.0625"},
     u" 0.0625 ",
     u" 0.0625 *inches"},
    {"2 5/8 inch as a decimal",
     kMicFractionToDecimal,
     {u"2", u"5", u"8"},
     {u" 2.6250"},
     u" 2.6250 ",
     u" 2.6250 *inches"},
    {"25.4 mm in inch", kMicMmToInch, {u"25.4"}, {u"  1.00"}, u"  1.00 ", u"  1.00 "},
    {"1 inch in mm", kMicInchToMm, {u"1"}, {u" 25.40"}, u" 25.40 ", u" 25.40 mm"},
    {"dwell 1000 rpm, 2.5 revolutions",
     kMicDwellTime,
     {u"1000", u"2.5"},
     {u"150"},
     u"150 ",
     u"150 ms"},
    {"dwell without speed", kMicDwellTime, {u"0", u"2.5"}, {u"0"}, u"", u""},
    {"torque V1", kMicTorqueV1, {u"50", u"100", u"25"}, {u" 40.00"}, u" 40.00 ", u" 40.00 Nm"},
    {"torque V1 without L", kMicTorqueV1, {u"50", u"100", u"0"}, {u"  0.00"}, u"", u""},
    {"torque V2, adapter ignored without SF",
     kMicTorqueV2,
     {u"50", u"100", u"0", u"25", u"5"},
     {u" 40.00"},
     u" 40.00 ",
     u" 40.00 Nm"},
    {"torque V2 with SF and adapter: length 110",
     kMicTorqueV2,
     {u"55", u"100", u"20", u"25", u"5"},
     {u" 50.00"},
     u" 50.00 ",
     u" 50.00 Nm"},
    {"torque V2 without S",
     kMicTorqueV2,
     {u"50", u"100", u"20", u"0", u"5"},
     {u"  0.00"},
     u"",
     u""},
    {"steel 1000 mm heated by 50 K",
     kMicThermalExpansion,
     {u"1000", u"20", u"70", u"11.5"},
     {u" 0.575", u"1000.575", u"1.000575"},
     u"1000.575 ",
     u"1000.575 mm"},
    {"cooling to -100 is calculated",
     kMicThermalExpansion,
     {u"1000", u"20", u"-100", u"11.5"},
     {u"-1.380", u"998.620", u"0.998620"},
     u"998.620 ",
     u"998.620 mm"},
    {"start length 0",
     kMicThermalExpansion,
     {u"0", u"20", u"70", u"11.5"},
     {u" 0.000", u" 0.000", u"0.000000"},
     u" 0.000 ",
     u" 0.000 mm"},
    {"10 Nm in foot-pounds",
     kMicNmToFootPounds,
     {u"10"},
     {u"  7.38"},
     u"  7.38 ",
     u"  7.38 Ft.Lbs."},
    {"10 foot-pounds in Nm", kMicFootPoundsToNm, {u"10"}, {u" 13.56"}, u" 13.56 ", u" 13.56 Nm"},
    {"pitch from the inner distance",
     kMicPitch,
     {u"8", u"10", u"5", u"0"},
     {u" 14.00"},
     u" 14.00 ",
     u" 14.00 "},
    {"pitch from the outer distance",
     kMicPitch,
     {u"8", u"10", u"0", u"23"},
     {u" 14.00"},
     u" 14.00 ",
     u" 14.00 "},
    {"pitch from both, agreeing",
     kMicPitch,
     {u"8", u"10", u"5", u"23"},
     {u" 14.00"},
     u" 14.00 ",
     u" 14.00 "},
    {"pitch of inch diameters",
     kMicPitch,
     {u"0.5", u"0.25", u"1"},
     {u"  1.38"},
     u"  1.38 ",
     u"  1.38 "},
    {"pitch without distances", kMicPitch, {u"8", u"10", u"0", u"0"}, {u"  0.00"}, u"", u""},
    {"letter drill A in mm", kMicDrillToMm, {u"A"}, {u" 5.9436"}, u" 5.9436 ", u" 5.9436 mm"},
    {"letter drill z in inches", kMicDrillToInch, {u"z"}, {u" 0.4130"}, u" 0.4130 ", u" 0.4130 "},
    {"number drill 1", kMicDrillToInch, {u"1"}, {u" 0.2280"}, u" 0.2280 ", u" 0.2280 "},
    {"105 becomes 104", kMicDrillToInch, {u"105"}, {u" 0.0031"}, u" 0.0031 ", u" 0.0031 "},
    {"No5 is no size", kMicDrillToInch, {u"No5"}, {u" 0.0000"}, u"", u""},
    {"1AB is no size", kMicDrillToMm, {u"1AB"}, {u" 0.0000"}, u"", u""},
    {"AB is no size", kMicDrillToMm, {u"AB"}, {u" 0.0000"}, u"", u""},
    {"1A is no size", kMicDrillToMm, {u"1A"}, {u" 0.0000"}, u"", u""},
    {"bore centre",
     kMicBoreCentre,
     {u"-10", u"10", u"-9", u"11"},
     {u" 0.000", u" 1.000", u"20.000", u"20.000", u"20.000"},
     u"20.000 ",
     u"20.000 "},
};

// Runs every case twice, without and then with units, and checks the listed result rows, both copy
// lines, and that no case is refused. Take "12.5 degrees": 0.5° × 60 gives 30 minutes, so R1 to R3
// read 12, 30, 0. Take the steel case: 1000 mm × 11.5e-6/K × 50 K = 0.575 mm, so the new length is
// 1000.575 mm. Cooling to -100 gives -120 K, which yields -1.380 mm.
TEST(MicCalculations, ResultsAndCopyLines) {
    for (const CalcCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto rows = Rows(c.calcId, c.typed);
        // The third argument chooses units. false is compared against copy and true against
        // copyWithUnits.
        const MicOutcome plain = RunMicCalculation(c.calcId, rows, false, State());
        for (size_t r = 0; r < c.results.size(); ++r) {
            // ASSERT returns from the whole test body, so a missing row stops the remaining cases
            // too, not only this one.
            ASSERT_TRUE(plain.results[r].has_value()) << "row " << r;
            EXPECT_EQ(U8(*plain.results[r]), U8(c.results[r])) << "row " << r;
        }
        EXPECT_EQ(U8(plain.copyText), U8(c.copy));
        const MicOutcome units = RunMicCalculation(c.calcId, rows, true, State());
        // Compared without U8, so the degree sign and any other non-ASCII unit text must match
        // exactly.
        EXPECT_EQ(units.copyText, c.copyWithUnits);
        EXPECT_FALSE(plain.refused);
    }
}

// 3.175 mm is exactly 1/8 inch (25.4 / 8), so no extra rows appear. 30.5 mm is shown as 1 13/64
// inch = 1.203125 inch. That is 30.5594 mm back, which goes in R4, and the extra rows are shown.
TEST(MicCalculations, FractionRowsFourAndFiveOnlyWhenInexact) {
    auto extra = [](uint32_t id, const char16_t* typed) {
        // Dereferences showExtraRows, so it expects the outcome to carry that flag for the
        // calculation given.
        return *RunMicCalculation(id, Rows(id, {typed}), false, State()).showExtraRows;
    };
    EXPECT_FALSE(extra(kMicMmToFraction, u"3.175"));
    EXPECT_TRUE(extra(kMicMmToFraction, u"30.500"));
    EXPECT_FALSE(extra(kMicDecimalToFraction, u"1.000"));
    EXPECT_TRUE(extra(kMicDecimalToFraction, u"0.130"));
    // An inexact mm fraction leaves R5 at its "0".
    EXPECT_FALSE(
        RunMicCalculation(kMicMmToFraction, Rows(2, {u"30.500"}), false, State()).results[4]);
}

// The outcome hands back reformatted input texts. A float row such as 2.5 comes back with three
// decimals and a leading blank. Integer rows come back unchanged.
TEST(MicCalculations, WrittenBackInputs) {
    const MicOutcome o =
        RunMicCalculation(kMicDwellTime, Rows(kMicDwellTime, {u"1000", u"2.5"}), false, State());
    EXPECT_EQ(*o.inputs[0], u"1000");
    EXPECT_EQ(*o.inputs[1], u" 2.500");
    const MicOutcome f =
        RunMicCalculation(kMicFractionToMm, Rows(3, {u"1", u"3", u"4"}), false, State());
    EXPECT_EQ(*f.inputs[2], u"4");
}

// With diameters 8 and 10, the inner distance 5 gives 5 + 4 + 5 = 14. The outer distance 23 gives
// 23 − 9 = 14, which agrees. An outer distance of 24 gives 15 instead, so the inputs contradict
// each other. The outcome then carries a message, a zero pitch and an empty copy line, yet it is
// not refused.
TEST(MicCalculations, ContradictingPitchIsReportedAndShowsZero) {
    const MicOutcome o =
        RunMicCalculation(kMicPitch, Rows(kMicPitch, {u"8", u"10", u"5", u"24"}), false, State());
    EXPECT_EQ(o.messageText, IDS_MIC_CHECK_INPUTS);
    EXPECT_EQ(*o.results[0], u"  0.00");
    EXPECT_EQ(*o.pitch, 0.0f);
    EXPECT_TRUE(o.copyText.empty());
    EXPECT_FALSE(o.refused);
}

// From 20 to 130 is 110 K of heating, over the limit, so the outcome is refused and every result
// and input row is left empty. Cooling to -100, a drop of 120 K, is calculated in kCases, so the
// limit applies to heating only.
TEST(MicCalculations, HeatingAbove100KelvinIsRefusedLeavingEverything) {
    const MicOutcome o = RunMicCalculation(
        kMicThermalExpansion, Rows(kMicThermalExpansion, {u"1000", u"20", u"130", u"11.5"}), false,
        State());
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.messageText, IDS_MIC_HEATING_LIMIT);
    for (int r = 0; r < kMicRows; ++r) {
        EXPECT_FALSE(o.results[r]) << r;
        EXPECT_FALSE(o.inputs[r]) << r;
    }
    // Exactly 100 K is allowed.
    EXPECT_FALSE(RunMicCalculation(kMicThermalExpansion,
                                   Rows(kMicThermalExpansion, {u"1000", u"20", u"120", u"11.5"}),
                                   false, State())
                     .refused);
}

TEST(MicCalculations, CoefficientLabelSaysMillionthsPerKelvin) {
    // The coefficient is typed as 11.5 for steel; the label must say so.
    const std::u16string label = Text(State(), MicCatalogue(kMicThermalExpansion).inputs[3].label);
    EXPECT_NE(label.find(u"[10^-6/K]"), std::u16string::npos);
}

// ---------------------------------------------------------------- input rows

TEST(MicInput, ParsingByRowType) {
    // Builds rows by hand, so float, signed, integer and drill parsing can each be tested without
    // a catalogue entry.
    const MicInputRow floatRow{1, kCheckPositive, kMicFloat, 0};
    const MicInputRow signedRow{1, kCheckSigned, kMicFloat, 0};
    const MicInputRow intRow{1, kCheckPositive, kMicInt, 0};
    const MicInputRow drillRow = MicCatalogue(kMicDrillToMm).inputs[0];
    struct Case {
        MicInputRow row;
        const char16_t* typed;
        bool rewrite;
        const char16_t* text;
        int32_t i;
        float f;
    } cases[] = {
        {floatRow, u" 1.5 ", false, u"1.5", 0, 1.5f},
        {floatRow, u"2,25", false, u"2.25", 0, 2.25f},
        {floatRow, u"1.5x", true, u"1.5", 0, 0},
        {signedRow, u"-100", false, u"-100", 0, -100.0f},
        {intRow, u"12", false, u"12", 12, 0},
        {intRow, u"1.5", true, u"1", 0, 0},
        {drillRow, u"A", false, u"A", 0, 0},
        {drillRow, u"36", false, u"36", 36, 0},
        {drillRow, u"105", true, u"104", 0, 0},
        {drillRow, u"99999999999", true, u"104", 0, 0},
    };
    // Blanks are trimmed and a comma becomes a decimal point. Trailing junk asks for a rewrite and
    // leaves the values at 0 until the rewritten text is parsed. An integer row rewrites "1.5" to
    // "1". A drill row keeps a letter with value 0 and a number with its value. Drill numbers
    // above 104, even ones far too large for 32 bits, are rewritten to "104".
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.typed));
        const MicParsedInput p = ParseMicInput(c.row, c.typed);
        EXPECT_EQ(p.rewrite, c.rewrite);
        EXPECT_EQ(p.value.text, c.text);
        EXPECT_EQ(p.value.intValue, c.i);
        EXPECT_FLOAT_EQ(p.value.floatValue, c.f);
    }
}

// The mm-to-fraction input wants three decimals. Any text with fewer, including "1.5" and "15",
// reports the full 3 rather than the difference. Enough decimals, or an empty text, reports 0. The
// mm-to-inch input has no minimum.
TEST(MicInput, MinimumDecimals) {
    const MicInputRow mm = MicCatalogue(kMicMmToFraction).inputs[0];
    EXPECT_EQ(MissingDecimals(mm, u"1.5"), 3);
    EXPECT_EQ(MissingDecimals(mm, u"15"), 3);
    EXPECT_EQ(MissingDecimals(mm, u"1.500"), 0);
    EXPECT_EQ(MissingDecimals(mm, u""), 0);
    EXPECT_EQ(MissingDecimals(MicCatalogue(kMicMmToInch).inputs[0], u"1.5"), 0);
}

// ---------------------------------------------------------------- drill tables

TEST(MicDrillSizes, TablesHoldTheWorkshopValues) {
    // Spot checks across both tables; every other value lies between its
    // neighbours (letters grow, numbers shrink).
    EXPECT_FLOAT_EQ(kLetterDrillInches[0], 0.234f);
    // Letter table index 0 is A, so index 4 is E, 13 is N and 25 is Z.
    EXPECT_FLOAT_EQ(kLetterDrillInches[4], 0.250f);
    EXPECT_FLOAT_EQ(kLetterDrillInches[13], 0.302f);
    EXPECT_FLOAT_EQ(kLetterDrillInches[25], 0.413f);
    const struct {
        int n;
        float inches;
    } numbers[] = {{1, 0.228f},   {5, 0.2055f},  {10, 0.1935f},  {18, 0.1695f}, {30, 0.1285f},
                   {40, 0.098f},  {52, 0.0635f}, {60, 0.040f},   {69, 0.0292f}, {80, 0.0135f},
                   {89, 0.0091f}, {90, 0.0087f}, {100, 0.0047f}, {104, 0.0031f}};
    // The number table starts at drill 1 in slot 0, hence n - 1.
    for (const auto& n : numbers) {
        EXPECT_FLOAT_EQ(kNumberDrillInches[n.n - 1], n.inches) << n.n;
    }
    for (size_t i = 1; i < kLetterDrillInches.size(); ++i) {
        EXPECT_GT(kLetterDrillInches[i], kLetterDrillInches[i - 1]) << i;
    }
    for (size_t i = 1; i < kNumberDrillInches.size(); ++i) {
        // Printed as i + 1 so that a failure names the drill number, not the slot.
        EXPECT_LT(kNumberDrillInches[i], kNumberDrillInches[i - 1]) << i + 1;
    }
}

// Accepts one letter in either case, or a decimal number from 1 to 104, where leading zeros are
// allowed: "07" is drill 7 and "0005" is drill 5. Everything else is empty, including 0, a sign, a
// decimal point and a non-ASCII letter. 105 is also empty here, unlike the input parser, which
// rewrites it to 104.
TEST(MicDrillSizes, ExactlyOneLetterOrANumberFrom1To104) {
    EXPECT_FLOAT_EQ(*DrillSizeInches(u"N"), 0.302f);
    EXPECT_FLOAT_EQ(*DrillSizeInches(u"n"), 0.302f);
    EXPECT_FLOAT_EQ(*DrillSizeInches(u"104"), 0.0031f);
    EXPECT_FLOAT_EQ(*DrillSizeInches(u"07"), 0.201f);
    EXPECT_FLOAT_EQ(*DrillSizeInches(u"0005"), 0.2055f);
    for (const char16_t* bad :
         {u"", u"0", u"105", u"No5", u"1AB", u"AB", u"1A", u"A1", u"Ä", u"-5", u"1.5"}) {
        EXPECT_FALSE(DrillSizeInches(bad)) << U8(bad);
    }
}

} // namespace
} // namespace lvt
