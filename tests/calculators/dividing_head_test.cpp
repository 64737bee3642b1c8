#include "calculators/dividing_head.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"

namespace lvt {
namespace {

HoleCircleList Circles(std::initializer_list<uint16_t> used) {
    HoleCircleList list{};
    size_t i = 0;
    for (uint16_t c : used)
        list[i++] = c;
    return list;
}

const HoleCircleList kNoPlates{};
// A machine with the standard plates 15 to 20.
const HoleCircleList kPlates15To20 = Circles({15, 16, 17, 18, 19, 20});

DividingHeadInputs Division(int32_t n, int32_t k = 40) {
    DividingHeadInputs in;
    in.divisions = n;
    in.crankRatio = k;
    return in;
}

DividingHeadInputs Angle(float a, int32_t decimals, int32_t k = 40) {
    DividingHeadInputs in;
    in.angle = a;
    in.angleDecimals = decimals;
    in.crankRatio = k;
    return in;
}

DividingHeadResults Calculated(const DividingHeadInputs& in, const HoleCircleList& plates) {
    const DividingHeadCalculation c = CalculateDividingHead(in, plates);
    EXPECT_EQ(c.outcome, TaOutcome::Calculated);
    return c.results;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

Texts Pairs(const std::vector<TaFieldText>& fields) {
    Texts out;
    for (const TaFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// The five result fields in their order: full turns, holes, on circle, needed
// circle, angle.
Texts Fields(const char16_t* full, const char16_t* holes, const char16_t* onCircle,
             const char16_t* needed, const char16_t* angle) {
    return {{IDC_TA_FULL_TURNS, full},
            {IDC_TA_HOLES, holes},
            {IDC_TA_ON_CIRCLE, onCircle},
            {IDC_TA_NEEDED_CIRCLE, needed},
            {IDC_TA_DIVISION_ANGLE, angle}};
}

const char16_t kCheck[] = u"\u2713";
const char16_t kErrorText[] = u"Error";

// ---------------------------------------------------------------- helpers

TEST(DividingHeadGcd, EuclidWithinItsStepLimit) {
    struct Case {
        int64_t a, b;
        int maxSteps;
        int64_t expected;
    };
    const Case cases[] = {
        {40, 24, kGcdMaxSteps, 8},
        {24, 40, kGcdMaxSteps, 8},
        {40, 360, kGcdMaxSteps, 40},
        {17, 5, kGcdMaxSteps, 1},
        {0, 7, kGcdMaxSteps, 7},
        {7, 0, kGcdMaxSteps, 7},
        {0, 0, kGcdMaxSteps, 0},
        // Consecutive Fibonacci numbers take the most steps for their size.
        {832040, 514229, kGcdMaxSteps, 1},
        // 8, 5 -> 3 -> 2 -> 1 -> 0: four remainders.
        {8, 5, 4, 1},
        {8, 5, 3, kGcdTooManySteps},
        {832040, 514229, 10, kGcdTooManySteps},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundedGcd(c.a, c.b, c.maxSteps), c.expected) << c.a << ", " << c.b;
}

TEST(DividingHeadInputs, TypedDecimalsAndCrankRatio) {
    EXPECT_EQ(CountTypedDecimals(u"10"), 0);
    EXPECT_EQ(CountTypedDecimals(u"10.5"), 1);
    EXPECT_EQ(CountTypedDecimals(u"10,25"), 2);
    EXPECT_EQ(CountTypedDecimals(u"10.500"), 3);
    EXPECT_EQ(CountTypedDecimals(u"0.1234"), 4);
    EXPECT_EQ(CountTypedDecimals(u"7."), 0);
    EXPECT_EQ(CountTypedDecimals(u""), 0);

    EXPECT_EQ(TypedCrankRatio(0, 40), 40);
    EXPECT_EQ(TypedCrankRatio(60, 40), 60);
}

TEST(DividingHeadInputs, MachineDataComesFromTheProfile) {
    auto profile = std::make_unique<MachineProfile>();
    std::memset(profile.get(), 0, sizeof(MachineProfile));
    profile->CrankTurnsPerHeadTurn = 40;
    profile->HoleCircles[0] = 15;
    profile->HoleCircles[1] = 18;
    profile->HoleCircles[kHoleCircleCount - 1] = 49; // a full list has no terminating 0
    const TaMachineData d = LoadTaMachineData(*profile);
    EXPECT_EQ(d.crankRatio, 40);
    EXPECT_EQ(d.holeCircles[0], 15);
    EXPECT_EQ(d.holeCircles[1], 18);
    EXPECT_EQ(d.holeCircles[2], 0);
    EXPECT_EQ(d.holeCircles[kHoleCircleCount - 1], 49);
}

// ---------------------------------------------------------------- modes

TEST(DividingHead, OneInputAtATime) {
    DividingHeadInputs both = Division(24);
    both.angle = 15;
    EXPECT_EQ(CalculateDividingHead(both, kPlates15To20).outcome, TaOutcome::BothInputsSet);
    EXPECT_EQ(CalculateDividingHead(Division(0), kPlates15To20).outcome,
              TaOutcome::NothingToCalculate);
    EXPECT_EQ(Calculated(Division(24), kPlates15To20).mode, TaMode::Division);
    EXPECT_EQ(Calculated(Angle(15, 0), kPlates15To20).mode, TaMode::Angle);
}

// ---------------------------------------------------------------- division mode

struct DivisionCase {
    const char* name;
    DividingHeadInputs in;
    HoleCircleList plates;
    int32_t full, holes, machineCircle, standardCircle, requiredCircle;
    Texts texts;
};

std::vector<DivisionCase> DivisionCases() {
    const int32_t none = kTaNoSolution;
    return {
        // 40/24 = 5/3: 1 turn and 2/3; 3 is on no plate, 15, 18, 21 and 24 are
        // 5, 6, 7 and 8 times 3, and the last of them wins.
        {"k 40, N 24: the largest multiple of the needed circle", Division(24),
         Circles({15, 18, 21, 24}), 1, 16, 24, 0, 0,
         Fields(u"  1", u" 16", u" 24", kCheck, u"15.000")},
        // 40/80 = 1/2: the even plates 16, 18, 20 are 8, 9 and 10 times 2.
        {"k 40, N 80 on the machine's plates", Division(80), kPlates15To20, 0, 10, 20, 0, 0,
         Fields(u"0", u" 10", u" 20", kCheck, u"4.500")},
        // Without plates the last standard circle that is 2..19 times 2 is 20.
        {"k 40, N 80 without plates: a standard circle", Division(80), kNoPlates, 0, 10, 0, 20, 0,
         Fields(u"0", u" 10", u"X", u" 20", u"4.500")},
        {"k 40, N 10: whole turns", Division(10), kPlates15To20, 4, 0, 0, 0, 0,
         Fields(u"  4", u" --- ", u" --- ", u" --- ", u"36.000")},
        {"k 40, N 127: no plate fits", Division(127), kPlates15To20, none, none, none, none, 127,
         Fields(u"X", u"X", u"X", u"127", u"2.835")},
        // 40/3 = 13 1/3: 1 hole of 3 is 5 of 15 or 6 of 18.
        {"k 40, N 3: many full turns", Division(3), kPlates15To20, 13, 6, 18, 0, 0,
         Fields(u" 13", u"  6", u" 18", kCheck, u"120.000")},
        // 1/20: the plate of 20 itself wins over its multiple 40.
        {"needed circle on a plate: taken before a multiple", Division(20, 1), Circles({20, 40}), 0,
         1, 20, 0, 0, Fields(u"0", u"  1", u" 20", kCheck, u"18.000")},
        // 1/2: 38 is 19 times 2, 40 would be 20 times.
        {"multiples up to 19 times", Division(2, 1), Circles({38}), 0, 19, 38, 0, 0,
         Fields(u"0", u" 19", u" 38", kCheck, u"180.000")},
        {"a multiple of 20 times is no multiple", Division(2, 1), Circles({40}), 0, 10, 0, 20, 0,
         Fields(u"0", u" 10", u"X", u" 20", u"180.000")},
        {"needed circle on a standard plate", Division(17, 1), kNoPlates, 0, 1, 0, 17, 0,
         Fields(u"0", u"  1", u"X", u" 17", u"21.176")},
        // 60/7 = 8 4/7: 7 is on no plate; 21 is 3 times 7 (12 holes). The
        // standard plate of 49 would be 7 times, but the machine comes first.
        {"k 60, N 7", Division(7, 60), Circles({15, 21}), 8, 12, 21, 0, 0,
         Fields(u"  8", u" 12", u" 21", kCheck, u"51.429")},
        {"a negative number of divisions calculates nothing", Division(-24), kPlates15To20, 0, 0, 0,
         0, 0, Fields(u"0", u" --- ", u" --- ", u" --- ", u"-15.000")},
    };
}

TEST(DividingHead, DivisionMode) {
    for (const DivisionCase& c : DivisionCases()) {
        const DividingHeadResults r = Calculated(c.in, c.plates);
        EXPECT_EQ(r.fullTurns, c.full) << c.name;
        EXPECT_EQ(r.holes, c.holes) << c.name;
        EXPECT_EQ(r.machineCircle, c.machineCircle) << c.name;
        EXPECT_EQ(r.standardCircle, c.standardCircle) << c.name;
        EXPECT_EQ(r.requiredCircle, c.requiredCircle) << c.name;
        EXPECT_FALSE(r.angleMismatch) << c.name;
        EXPECT_EQ(Pairs(DividingHeadResultTexts(r, kErrorText)), c.texts) << c.name;
    }
}

TEST(DividingHead, WholeTurnsWithEveryPlateEntryUsed) {
    // No unused entry matches the needed circle 0; the standard list's unused
    // entries do, so the result is still whole turns without a circle.
    HoleCircleList full{};
    for (int i = 0; i < kHoleCircleCount; ++i)
        full[i] = static_cast<uint16_t>(i + 1);
    const DividingHeadResults r = Calculated(Division(10), full);
    EXPECT_EQ(r.fullTurns, 4);
    EXPECT_EQ(r.holes, 0);
    EXPECT_EQ(r.machineCircle, 0);
    EXPECT_EQ(r.standardCircle, 0);
}

// ---------------------------------------------------------------- angle mode

struct AngleCase {
    const char* name;
    DividingHeadInputs in;
    HoleCircleList plates;
    int32_t full, holes, machineCircle;
    Texts texts;
};

Texts ErrorFields() {
    return Fields(kErrorText, kErrorText, kErrorText, kErrorText, kErrorText);
}

std::vector<AngleCase> AngleCases() {
    return {
        // k 40: 9 degrees per crank turn. 10.5 -> 105/90 = 7/6: 1 turn and 1
        // hole of 6, on the first plate divisible by 6: 3 of 18.
        {"k 40, A 10.5", Angle(10.5f, 1), kPlates15To20, 1, 3, 18,
         Fields(u"  1", u"  3", u" 18", kCheck, u"10.500")},
        {"k 40, A 4.5: half a turn", Angle(4.5f, 1), kPlates15To20, 0, 8, 16,
         Fields(u"0", u"  8", u" 16", kCheck, u"4.500")},
        {"k 40, A 9: a whole turn", Angle(9, 0), kPlates15To20, 1, 0, 0,
         Fields(u"  1", u" --- ", u" --- ", u" --- ", u"9.000")},
        // 7.2 -> 4/5 turn = 12 of 15; summed up in single precision the
        // reached angle would be 7.2000003 and miss.
        {"k 40, A 7.2", Angle(7.2f, 1), kPlates15To20, 0, 12, 15,
         Fields(u"0", u" 12", u" 15", kCheck, u"7.200")},
        // 0.9 -> 1/10 turn = 2 of 20.
        {"k 40, A 0.9", Angle(0.9f, 1), kPlates15To20, 0, 2, 20,
         Fields(u"0", u"  2", u" 20", kCheck, u"0.900")},
        // 4.20 typed with two decimals is 420 hundredths (100 * 4.2 in single
        // precision is 419.99997): 7/15 turn.
        {"k 40, A 4.20", Angle(4.2f, 2), kPlates15To20, 0, 7, 15,
         Fields(u"0", u"  7", u" 15", kCheck, u"4.200")},
        // 1.35 -> 135/9000 = 3/20 turn.
        {"k 40, A 1.35", Angle(1.35f, 2), kPlates15To20, 0, 3, 20,
         Fields(u"0", u"  3", u" 20", kCheck, u"1.350")},
        // k 60: 6 degrees per turn. 33.3 -> 333/60 = 5 33/60 = 5 11/20.
        {"k 60, A 33.3", Angle(33.3f, 1, 60), kPlates15To20, 5, 11, 20,
         Fields(u"  5", u" 11", u" 20", kCheck, u"33.300")},
        // k 360 (a multiple of 360): one crank turn per degree.
        {"k 360, A 10: whole turns", Angle(10, 0, 360), kPlates15To20, 10, 0, 0,
         Fields(u" 10", u" --- ", u" --- ", u" --- ", u"10.000")},
        // The first entry divisible by 6 wins (not the largest): 18, not 36.
        {"the first plate that fits", Angle(10.5f, 1), Circles({18, 36}), 1, 3, 18,
         Fields(u"  1", u"  3", u" 18", kCheck, u"10.500")},
        // 10.1 -> 101/90 = 1 11/90: no plate of 90; only the full turn is
        // left, which gives 9 degrees.
        {"no plate for the fraction", Angle(10.1f, 1), kPlates15To20, 0, 0, 0, ErrorFields()},
        // 0.1 -> 1/90: no plate and no full turn.
        {"no plate and no full turn", Angle(0.1f, 1), kPlates15To20, 0, 0, 0, ErrorFields()},
        // Only thousandths are set: 10.0001 is taken as 10.000, which 2 holes
        // on 18 after 1 turn reach.
        {"four decimals", Angle(10.0001f, 4), kPlates15To20, 0, 0, 0, ErrorFields()},
        {"an angle of millions of degrees", Angle(3e9f, 3), kPlates15To20, 0, 0, 0, ErrorFields()},
        {"crank ratio 0", Angle(10, 0, 0), kPlates15To20, 0, 0, 0, ErrorFields()},
    };
}

TEST(DividingHead, AngleMode) {
    for (const AngleCase& c : AngleCases()) {
        const DividingHeadResults r = Calculated(c.in, c.plates);
        const bool mismatch = c.texts == ErrorFields();
        EXPECT_EQ(r.angleMismatch, mismatch) << c.name;
        EXPECT_EQ(r.fullTurns, c.full) << c.name;
        EXPECT_EQ(r.holes, c.holes) << c.name;
        EXPECT_EQ(r.machineCircle, c.machineCircle) << c.name;
        EXPECT_EQ(r.standardCircle, 0) << c.name;
        EXPECT_EQ(r.angleOut, mismatch ? 0.0f : c.in.angle) << c.name;
        EXPECT_EQ(Pairs(DividingHeadResultTexts(r, kErrorText)), c.texts) << c.name;
    }
}

TEST(DividingHead, AngleModeFindsTheSameSettingAsTheDivisionMode) {
    // 360 / N degrees must give exactly the turns of N divisions wherever the
    // angle can be typed exactly with three decimals.
    for (int32_t n : {2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16, 18, 20, 24, 30, 36, 40, 45, 48, 72}) {
        const DividingHeadResults d = Calculated(Division(n), kPlates15To20);
        const float degrees = 360.0f / static_cast<float>(n);
        const DividingHeadResults a = Calculated(Angle(degrees, 3), kPlates15To20);
        ASSERT_FALSE(a.angleMismatch) << n;
        EXPECT_EQ(a.fullTurns, d.fullTurns) << n;
        // The division mode may take a larger plate for the same fraction.
        EXPECT_EQ(static_cast<int64_t>(a.holes) * d.machineCircle,
                  static_cast<int64_t>(d.holes) * a.machineCircle)
            << n;
    }
}

// ---------------------------------------------------------------- message

TEST(DividingHead, BothInputsMessage) {
    const TextLookup builtIn = [](uint32_t id) { return std::u16string(FallbackText(id)); };
    const TaMessageTexts without = TaBothInputsSetMessage(false, builtIn);
    EXPECT_EQ(without.text, u"*Es kann entweder mit der Teilung oder dem Drehwinkel gerechnet "
                            u"werden. Bitte ein Eingabefeld löschen oder auf 0 setzen.");
    EXPECT_EQ(without.caption, u"*Fehler");
    const TextLookup library = [](uint32_t id) { return u"L" + std::u16string(FallbackText(id)); };
    const TaMessageTexts with = TaBothInputsSetMessage(true, library);
    EXPECT_EQ(with.text, library(IDS_TA_BOTH_INPUTS_SET));
    EXPECT_EQ(with.caption, library(IDS_ERROR));
}

// ---------------------------------------------------------------- report

std::u16string Num(uint32_t v) {
    std::u16string s;
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

// Every text is "T" and its ID, so the report's structure shows in each line.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// A value line: the label with its unit text (0: none), "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    std::u16string label = TestText(text);
    if (unit != 0)
        label += u" " + TestText(unit);
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

const std::u16string kDash69(69, u'-');
const std::u16string kStamp = u"13.12.2026_21:53";

std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

TEST(DividingHeadReport, DivisionMode) {
    const DividingHeadResults r = Calculated(Division(24), Circles({15, 18, 21, 24}));
    const std::vector<std::u16string> lines = {
        TestText(IDS_WINDOW_TA),
        u"",
        kStamp,
        u"",
        TestText(IDS_TA_MODE_DIVISION),
        u"",
        kDash69,
        TestText(IDS_INPUTS_HEADING),
        u"",
        V(IDS_TA_REPORT_DIVISIONS, 0, u"24"),
        V(IDS_TA_REPORT_CRANK_RATIO, 0, u"40"),
        TestText(IDS_RESULTS_HEADING),
        u"",
        V(IDS_TA_REPORT_FULL_TURNS, 0, u"1"),
        V(IDS_TA_REPORT_HOLES, 0, u"16"),
        V(IDS_TA_REPORT_CIRCLE, 0, u"24"),
        V(IDS_TA_REPORT_ANGLE_OUT, IDS_UNIT_DEG, u"15.000"),
        u"",
        u"",
        u"",
        kDash69,
    };
    EXPECT_EQ(BuildDividingHeadReport(r, TestText, kStamp, u"\r"), Join(lines));
}

TEST(DividingHeadReport, AngleModeAndNoSolution) {
    const DividingHeadResults angle = Calculated(Angle(10.5f, 1, 40), kPlates15To20);
    std::vector<std::u16string> lines = {
        TestText(IDS_WINDOW_TA),
        u"",
        kStamp,
        u"",
        TestText(IDS_TA_MODE_ANGLE),
        u"",
        kDash69,
        TestText(IDS_INPUTS_HEADING),
        u"",
        V(IDS_TA_REPORT_ANGLE, IDS_UNIT_DEG, u"10.500"),
        V(IDS_TA_REPORT_CRANK_RATIO, 0, u"40"),
        TestText(IDS_RESULTS_HEADING),
        u"",
        V(IDS_TA_REPORT_FULL_TURNS, 0, u"1"),
        V(IDS_TA_REPORT_HOLES, 0, u"3"),
        V(IDS_TA_REPORT_CIRCLE, 0, u"18"),
        V(IDS_TA_REPORT_ANGLE_OUT, IDS_UNIT_DEG, u"10.500"),
        u"",
        u"",
        u"",
        kDash69,
    };
    EXPECT_EQ(BuildDividingHeadReport(angle, TestText, kStamp, u"\r"), Join(lines));

    // No plate fits: the marker 9999 is reported as it is.
    const DividingHeadResults none = Calculated(Division(127), kPlates15To20);
    const std::u16string text = BuildDividingHeadReport(none, TestText, kStamp, u"\r");
    EXPECT_NE(text.find(V(IDS_TA_REPORT_FULL_TURNS, 0, u"9999") + u"\r" +
                        V(IDS_TA_REPORT_HOLES, 0, u"9999") + u"\r" +
                        V(IDS_TA_REPORT_CIRCLE, 0, u"9999") + u"\r" +
                        V(IDS_TA_REPORT_ANGLE_OUT, IDS_UNIT_DEG, u"2.835") + u"\r"),
              std::u16string::npos);
}

TEST(DividingHeadReport, BuiltInTexts) {
    const DividingHeadResults r = Calculated(Division(24), Circles({15, 18, 21, 24}));
    const std::u16string text = BuildDividingHeadReport(
        r, [](uint32_t id) { return std::u16string(FallbackText(id)); }, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Teilapparat Berechnungen\r\n\r\n" + kStamp + u"\r\n\r\n", 0), 0u);
    const size_t holes = text.find(u"*Bohrungen");
    ASSERT_NE(holes, std::u16string::npos);
    EXPECT_EQ(text.substr(holes + 61, 7), u"\t: 16\r\n");
    // The unit texts have no built-in form: without a library no unit shows.
    const size_t angle = text.find(u"*Winkel zw Teilungen");
    ASSERT_NE(angle, std::u16string::npos);
    EXPECT_EQ(text.substr(angle + 61, 11), u"\t: 15.000\r\n");
}

// ---------------------------------------------------------------- saved inputs

TEST(DividingHeadSavedInputs, RoundTripThroughTheWindowData) {
    auto data = std::make_unique<UsedWindowData>();
    std::memset(data.get(), 0, sizeof(UsedWindowData));
    DividingHeadInputs in = Angle(10.5f, 1, 60);
    in.divisions = 7;
    SaveDividingHeadInputs(in, true, data->TaInputs);

    // The part's bytes at offset 172 of the block: N, k, A, auto-open, valid.
    const uint8_t* part = reinterpret_cast<const uint8_t*>(data.get()) + 172;
    int32_t n = 0, k = 0;
    float a = 0;
    std::memcpy(&n, part, 4);
    std::memcpy(&k, part + 4, 4);
    std::memcpy(&a, part + 8, 4);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(k, 60);
    EXPECT_EQ(a, 10.5f);
    EXPECT_EQ(part[12], 1);
    EXPECT_EQ(part[13], 1);
    for (int i = 14; i < 32; ++i)
        EXPECT_EQ(part[i], 0) << i;

    const TaRestoredInputs r = RestoreDividingHeadInputs(data->TaInputs, 40, false);
    EXPECT_EQ(r.divisions, 7);
    EXPECT_EQ(r.angle, 10.5f);
    EXPECT_EQ(r.crankRatio, 60);
    EXPECT_TRUE(r.autoOpen);
    const Texts expected = {
        {IDC_TA_DIVISIONS, u"7"}, {IDC_TA_ANGLE, u"10.500"}, {IDC_TA_CRANK_RATIO, u"60"}};
    EXPECT_EQ(Pairs(r.fields), expected);
}

TEST(DividingHeadSavedInputs, ZeroCrankRatioAndInvalidPart) {
    TaSavedInputs part{};
    SaveDividingHeadInputs(Division(24, 0), false, part);
    TaRestoredInputs r = RestoreDividingHeadInputs(part, 40, true);
    EXPECT_EQ(r.crankRatio, 40);
    EXPECT_FALSE(r.autoOpen); // the saved flag, not the settings'
    EXPECT_EQ(r.fields.back().text, u"40");

    // Never saved: k from the profile, the auto-open flag from the settings,
    // N and A left as they are; the part is valid from now on.
    TaSavedInputs fresh{};
    fresh.Divisions = 99;
    r = RestoreDividingHeadInputs(fresh, 60, true);
    EXPECT_EQ(r.divisions, 0);
    EXPECT_EQ(r.crankRatio, 60);
    EXPECT_TRUE(r.autoOpen);
    EXPECT_EQ(Pairs(r.fields), (Texts{{IDC_TA_CRANK_RATIO, u"60"}}));
    EXPECT_EQ(fresh.Valid, 1);
}

} // namespace
} // namespace lvt
