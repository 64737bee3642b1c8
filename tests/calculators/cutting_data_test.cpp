/*
 * Tests the cutting data calculator from the speed-step lookup through the calculation, the result
 * texts, the feed-mode enable table, the text report, the exchange with a tool data block, and
 * saving and restoring the inputs. Helpers build inputs (Inputs, MetricFeedPerRev) and full-length
 * speed lists (Steps, FullSteps), and flatten FieldText lists into comparable pairs (Pairs). Most
 * tests are table-driven: each case pairs an input with expected steps, texts or report lines
 * worked out by hand in the comments beside it. Tests share no mutable state; the speed lists the
 * cases point to are namespace-scope or function-static constants.
 */
#include "calculators/cutting_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"

namespace lvt {
namespace {

// A speed list of exactly 250 entries on the heap, so that the address
// sanitizer catches any read beyond it.
std::vector<float> Steps(std::initializer_list<float> used) {
    // The used speeds go to the front and every later entry stays 0, which SelectSpeedStep must
    // treat as unused, as the "far below" and "empty list" cases check.
    std::vector<float> s(kSpeedStepCount, 0.0f);
    // std::copy does no bounds check, so callers pass at most kSpeedStepCount values.
    std::copy(used.begin(), used.end(), s.begin());
    return s;
}

// 100, 200, ..., 25000: every entry used, no terminating zero.
std::vector<float> FullSteps() {
    // Every entry holds a nonzero speed, so no terminating zero exists and the lookup has to stop
    // at the last index by itself.
    std::vector<float> s(kSpeedStepCount);
    for (int i = 0; i < kSpeedStepCount; ++i)
        s[i] = 100.0f * static_cast<float>(i + 1);
    return s;
}

// Seven used steps shared by the calculation, report and tool data tests; the 381 rpm of the D 20
// mm, Vc 24 m/min example falls between 315 and 400.
const std::vector<float> kMill = Steps({250, 315, 400, 500, 630, 800, 1000});

// Fills only the fields that every case needs; any other field keeps what CuttingDataInputs gives
// it by default. unit 0 is metric and 1 is inch throughout these tests.
CuttingDataInputs Inputs(FeedMode mode, float diameter, float cuttingSpeed, uint8_t unit = 0) {
    CuttingDataInputs in;
    in.feedMode = mode;
    in.diameter = diameter;
    in.cuttingSpeed = cuttingSpeed;
    in.lengthUnit = unit;
    // 50 matches the percentage FeedModeSwitchTexts writes for every mode but axial, so cases that
    // don't set it get half the feed as plunge feed (76.2 -> 38.1).
    in.plungePercent = 50;
    return in;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Keeps only control ID and text, in the order given, so EXPECT_EQ compares whole vectors and
// gtest prints both sides; the order of the fields is therefore checked too.
Texts Pairs(const std::vector<FieldText>& fields) {
    Texts out;
    for (const FieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// Eight spaces and a 0, nine characters: the text written into result fields that the chosen mode
// does not calculate.
const std::u16string kZero9 = u"        0"; // 0 as "%9.1i"

// ---------------------------------------------------------------- SelectSpeedStep

struct StepCase {
    // Streamed into each failing expectation so the failing case can be found in the loop.
    const char* name;
    std::vector<float> steps;
    // Speeds are passed as double, while the list itself holds float.
    double speed;
    // Expected nearest, lower and higher step, compared member by member.
    SpeedSteps expected;
};

// The cases fix the rules: lower is the entry before the nearest one and higher the entry after
// it, each staying at the nearest step at the ends of the used list; steps are truncated to whole
// numbers; an empty list gives all zeros.
TEST(SelectSpeedStep, ChoosesNearestLowerAndHigher) {
    const std::vector<float> s123 = Steps({100, 200, 300});
    // For 12345 in the full list, 12300 is nearer (45) than 12400 (55), so lower is 12200 and
    // higher 12400; above 25000 the last index is used and higher stays there.
    const StepCase cases[] = {
        // 150 lies exactly between 100 and 200: the lower step wins.
        {"midway takes the lower step", s123, 150, {100, 100, 200}},
        {"midway between 200 and 300", s123, 250, {200, 100, 300}},
        {"nearest is the first entry: lower is the first entry", s123, 110, {100, 100, 200}},
        {"inside the list", s123, 190, {200, 100, 300}},
        // Below half the lowest step an unused 0 entry is nearer (40 < 100 - 40).
        {"far below the lowest step", s123, 40, {100, 100, 200}},
        {"exactly half the lowest step", s123, 50, {100, 100, 200}},
        {"speed 0", s123, 0, {100, 100, 200}},
        // No step above the last one: higher stays at the nearest step.
        {"nearest is the last step", s123, 290, {300, 200, 300}},
        {"far above the last step", s123, 5000, {300, 200, 300}},
        {"single step, speed below it", Steps({1000}), 100, {1000, 1000, 1000}},
        {"single step, speed above it", Steps({1000}), 3000, {1000, 1000, 1000}},
        {"steps are truncated", Steps({99.9f, 200.7f}), 150, {99, 99, 200}},
        {"empty list", Steps({}), 500, {0, 0, 0}},
        {"full list, inside", FullSteps(), 12345, {12300, 12200, 12400}},
        {"full list, above the last entry", FullSteps(), 30000, {25000, 24900, 25000}},
        {"full list, below the first entry", FullSteps(), 20, {100, 100, 200}},
    };
    // The loop does not stop on a mismatch, so every failing case is reported in one run.
    for (const StepCase& c : cases) {
        // Only a pointer is passed, with no length, so the lookup relies on kSpeedStepCount
        // entries behind it, which Steps and FullSteps provide.
        const SpeedSteps got = SelectSpeedStep(c.speed, c.steps.data());
        EXPECT_EQ(got.nearest, c.expected.nearest) << c.name;
        EXPECT_EQ(got.lower, c.expected.lower) << c.name;
        EXPECT_EQ(got.higher, c.expected.higher) << c.name;
    }
}

// ---------------------------------------------------------------- calculation

TEST(CuttingData, ZeroDiameterOrCuttingSpeedCalculatesNothing) {
    // A zero diameter or a zero cutting speed makes the calculation return an empty result instead
    // of dividing by zero.
    EXPECT_FALSE(CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 0, 24), kMill.data()));
    EXPECT_FALSE(CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 20, 0), kMill.data()));
    // 0.0000001 inch is 0.0000025 mm, which the conversion rounds to 0 mm.
    EXPECT_FALSE(
        CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 0.0000001f, 100, 1), kMill.data()));
    // The same inputs with both values positive do give a result, so the failures above come from
    // the zeros alone.
    EXPECT_TRUE(CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 20, 24), kMill.data()));
}

// The speed list is held by pointer so copying cases does not copy 250 floats; each list pointed
// to is static or namespace-scope and outlives the cases.
struct CalcCase {
    const char* name;
    CuttingDataInputs in;
    const std::vector<float>* steps;
    SpeedSteps expectedSteps;
    Texts expected;
};

// D 20 mm, Vc 24 m/min: n = trunc(24000 / (20 * 3.14159265359)) = trunc(381.97) = 381;
// steps 250 315 400 500 ...: nearest 400 (|381-400| = 19), lower 315, higher 500.
// fn 0.2: vf = 381 * 0.2 = 76.2; plunge 50 % = 38.1. Dwell 2 rev: 60000/381*2 = 314.96.
// Rotary radius 50: C = 314.159; 76.2 * 360 / 314.159 = 87.32 -> 87.
CuttingDataInputs MetricFeedPerRev(SpeedStepChoice choice) {
    // The worked example in the comment above; only the step choice varies between the three
    // metric cases built from it.
    CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 20, 24);
    in.feedPerRevolution = 0.2f;
    in.dwellRevolutions = 2;
    in.rotaryRadius = 50;
    in.stepChoice = choice;
    return in;
}

// The theoretical values (first five pairs in the feed per revolution cases) do not depend on the
// step choice, so they repeat unchanged while the corrected ones follow the chosen step.
std::vector<CalcCase> CalcCases() {
    // Static so that the pointers stored in the returned cases stay valid after this function
    // returns.
    static const std::vector<float> lathe = Steps({2000, 2500, 3150, 4000});
    static const std::vector<float> small = Steps({630, 800, 1000});
    static const std::vector<float> inchMill =
        Steps({1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000});
    std::vector<CalcCase> cases;

    // Metric results show three decimals; the inch cases below show four, and speeds and dwell
    // times show whole numbers.
    cases.push_back({"metric, feed per revolution, nearest step",
                     MetricFeedPerRev(SpeedStepChoice::Nearest),
                     &kMill,
                     {400, 315, 500},
                     // s = 400: vf 80, plunge 40, dwell 60000/400*2 = 300,
                     // Vc = 20 * pi * 400 / 1000 = 25.1327, rotary 80*360/314.159 = 91.67 -> 92.
                     {{45613, u"76.200"},
                      {45615, u"38.100"},
                      {45629, u"381"},
                      {45658, u"314"},
                      {45667, u"87.000"},
                      {45633, u"80.000"},
                      {45635, u"40.000"},
                      {45630, u"400"},
                      {45639, u"25.133"},
                      {45660, u"300"},
                      {45665, u"92.000"}}});

    // Lower step 315: 315 * 0.2 = 63 mm/min, dwell 60000/315*2 = 380.95 truncated to 380.
    cases.push_back({"metric, one step lower",
                     MetricFeedPerRev(SpeedStepChoice::OneLower),
                     &kMill,
                     {400, 315, 500},
                     // s = 315: vf 63, Vc 19.792, dwell 380.95, rotary 72.19 -> 72.
                     {{45613, u"76.200"},
                      {45615, u"38.100"},
                      {45629, u"381"},
                      {45658, u"314"},
                      {45667, u"87.000"},
                      {45633, u"63.000"},
                      {45635, u"31.500"},
                      {45630, u"315"},
                      {45639, u"19.792"},
                      {45660, u"380"},
                      {45665, u"72.000"}}});

    // Dwell at 500 rpm is 60000/500*2 = 240 ms; rotary 114.59 rounds half up to 115, while the
    // cutting speed 31.416 is cut to 31, unlike the nearest and lower choices.
    cases.push_back({"metric, one step higher: cutting speed shown as a whole number",
                     MetricFeedPerRev(SpeedStepChoice::OneHigher),
                     &kMill,
                     {400, 315, 500},
                     // s = 500: Vc 31.416 -> 31, rotary 100*360/314.159 = 114.59 -> 115.
                     {{45613, u"76.200"},
                      {45615, u"38.100"},
                      {45629, u"381"},
                      {45658, u"314"},
                      {45667, u"87.000"},
                      {45633, u"100.000"},
                      {45635, u"50.000"},
                      {45630, u"500"},
                      {45639, u"31.000"},
                      {45660, u"240"},
                      {45665, u"115.000"}}});

    {
        // D 10, Vc 100: n = trunc(100000 / 31.4159) = 3183; nearest 3150.
        // z * fz = 4 * 0.05 = 0.2: vf 636.6 and 630; dwell 60000/3183 = 18.85,
        // 60000/3150 = 19.05. Rotary radius 0 gives 0.
        CuttingDataInputs in = Inputs(FeedMode::PerTooth, 10, 100);
        // Per tooth the feed per revolution is z * fz, so these two give the same 0.2 mm as the
        // metric example, against other speeds.
        in.feedPerTooth = 0.05f;
        in.toothCount = 4;
        in.dwellRevolutions = 1;
        // Corrected cutting speed 10 * pi * 3150 / 1000 = 98.96; dwell 18.85 and 19.05 are
        // truncated to 18 and 19; the rotary fields get " 0.000" because no radius was set.
        cases.push_back({"metric, feed per tooth",
                         in,
                         &lathe,
                         {3150, 2500, 4000},
                         {{45613, u"636.600"},
                          {45615, u"318.300"},
                          {45629, u"3183"},
                          {45658, u"18"},
                          {45667, u" 0.000"},
                          {45633, u"630.000"},
                          {45635, u"315.000"},
                          {45630, u"3150"},
                          {45639, u"98.960"},
                          {45660, u"19"},
                          {45665, u" 0.000"}}});
    }
    {
        // D 8, Vc 20: n = trunc(20000 / 25.1327) = 795; nearest 800. Axial 0.1 at
        // 100 %: plunge 79.5 and 80. Dwell revolutions 0 give 0.
        CuttingDataInputs in = Inputs(FeedMode::AxialPerRevolution, 8, 20);
        // With plunge at 100 % the plunge feed equals the axial feed per minute: 795 * 0.1 = 79.5.
        in.feedPerRevolution = 0.1f;
        in.plungePercent = 100;
        // Axial mode yields seven pairs in its own order, with no feed rate and no rotary feed
        // fields; corrected Vc is 8 * pi * 800 / 1000 = 20.106.
        cases.push_back({"metric, axial feed: only the plunge feeds",
                         in,
                         &kMill,
                         {800, 630, 1000},
                         {{45629, u"795"},
                          {45615, u"79.500"},
                          {45658, u"0"},
                          {45630, u"800"},
                          {45639, u"20.106"},
                          {45635, u"80.000"},
                          {45660, u"0"}}});
    }
    {
        CuttingDataInputs in = Inputs(FeedMode::SpeedOnly, 20, 24);
        in.dwellRevolutions = 2;
        // Set only to show that speed only ignores it: every feed field below is kZero9.
        in.feedPerRevolution = 0.2f; // ignored in this mode
        // Calculated fields come first, then the six feed and rotary fields filled with kZero9.
        cases.push_back({"metric, speed only",
                         in,
                         &kMill,
                         {400, 315, 500},
                         {{45629, u"381"},
                          {45658, u"314"},
                          {45630, u"400"},
                          {45639, u"25.133"},
                          {45660, u"300"},
                          {45613, kZero9},
                          {45615, kZero9},
                          {45633, kZero9},
                          {45635, kZero9},
                          {45667, kZero9},
                          {45665, kZero9}}});
    }
    {
        // D 0.5 in = 12.7000255 -> 12.70003 mm; Vc 100 ft/min = 30.48 m/min;
        // n = trunc(30480 / (12.70003 * pi)) = trunc(763.94) = 763; nearest 800.
        // fn 0.004 in = 0.1016 mm: vf 763 * 0.1016 = 77.5208 mm/min = 3.05199 in/min;
        // 800 * 0.1016 = 81.28 mm/min = 3.19999 in/min. Plunge 50 %: 1.52600, 1.60000.
        // Vc at 800: 12.70003 * pi * 0.8 = 31.91866 m/min = 104.72000 ft/min.
        // Dwell 3 rev: 60000/763*3 = 235.9, 60000/800*3 = 225.
        // Radius 2 in = 50.80010 mm, C = 319.1864: 77.5208*360/C = 87.43 -> 87, 91.67 -> 92.
        CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 0.5f, 100, 1);
        // 0.004 in converts to 0.1016 mm per revolution; the calculation runs in mm and converts
        // the feeds back to in/min for display.
        in.feedPerRevolution = 0.004f;
        in.dwellRevolutions = 3;
        in.rotaryRadius = 2;
        // The inch feeds 3.05199 and 3.19999 in/min show as 3.0520 and 3.2000, so the display
        // rounds at four decimals rather than truncating.
        cases.push_back({"inch, feed per revolution",
                         in,
                         &small,
                         {800, 630, 1000},
                         {{45613, u"3.0520"},
                          {45615, u"1.5260"},
                          {45629, u"763"},
                          {45658, u"235"},
                          {45667, u"87.0000"},
                          {45633, u"3.2000"},
                          {45635, u"1.6000"},
                          {45630, u"800"},
                          {45639, u"104.7200"},
                          {45660, u"225"},
                          {45665, u"92.0000"}}});
        // push_back copied the previous case, so changing the step choice here only affects the
        // next case.
        in.stepChoice = SpeedStepChoice::OneHigher;
        // s = 1000: Vc 39.89832 m/min = 130.90 ft/min -> 130; vf 101.6 mm/min = 3.99999 in/min.
        cases.push_back({"inch, one step higher",
                         in,
                         &small,
                         {800, 630, 1000},
                         {{45613, u"3.0520"},
                          {45615, u"1.5260"},
                          {45629, u"763"},
                          {45658, u"235"},
                          {45667, u"87.0000"},
                          {45633, u"4.0000"},
                          {45635, u"2.0000"},
                          {45630, u"1000"},
                          {45639, u"130.0000"},
                          {45660, u"180"},
                          {45665, u"115.0000"}}});
    }
    {
        // D 0.25 in = 6.35001 mm; Vc 300 ft/min = 91.44 m/min; n = trunc(91440 /
        // 19.94918) = 4583; nearest 5000 is the last step, so higher stays 5000.
        // fz 0.002 in = 0.0508 mm, z 2: 0.1016 mm/rev; vf 465.6328 mm/min = 18.33196
        // in/min, 508 mm/min = 19.99996 in/min. Vc at 5000: 99.7457 m/min = 327.2497
        // ft/min. Radius 1 in = 25.40005 mm, C = 159.5932: 1050.34 -> 1050, 1145.9 -> 1146.
        CuttingDataInputs in = Inputs(FeedMode::PerTooth, 0.25f, 300, 1);
        in.feedPerTooth = 0.002f;
        in.toothCount = 2;
        in.dwellRevolutions = 2;
        in.rotaryRadius = 1;
        // Dwell 60000/4583*2 = 26.18 -> 26 and 60000/5000*2 = 24; the tooth count makes 0.0508 mm
        // per tooth 0.1016 mm per revolution.
        cases.push_back({"inch, feed per tooth, nearest is the last step",
                         in,
                         &inchMill,
                         {5000, 4000, 5000},
                         {{45613, u"18.3320"},
                          {45615, u"9.1660"},
                          {45629, u"4583"},
                          {45658, u"26"},
                          {45667, u"1050.0000"},
                          {45633, u"20.0000"},
                          {45635, u"10.0000"},
                          {45630, u"5000"},
                          {45639, u"327.2497"},
                          {45660, u"24"},
                          {45665, u"1146.0000"}}});
    }
    {
        // D 0.375 in = 9.52502 mm; Vc 80 ft/min = 24.384 m/min; n = 814; nearest 800.
        // Axial 0.003 in = 0.0762 mm: 62.0268 mm/min = 2.44200 in/min, 60.96 = 2.40000.
        // Vc at 800: 23.93899 m/min = 78.53998 ft/min.
        CuttingDataInputs in = Inputs(FeedMode::AxialPerRevolution, 0.375f, 80, 1);
        in.feedPerRevolution = 0.003f;
        in.plungePercent = 100;
        in.dwellRevolutions = 1;
        // Dwell 60000/814 = 73.7 -> 73 and 60000/800 = 75; 78.53998 ft/min rounds to 78.5400 at
        // four decimals.
        cases.push_back({"inch, axial feed",
                         in,
                         &small,
                         {800, 630, 1000},
                         {{45629, u"814"},
                          {45615, u"2.4420"},
                          {45658, u"73"},
                          {45630, u"800"},
                          {45639, u"78.5400"},
                          {45635, u"2.4000"},
                          {45660, u"75"}}});
    }
    return cases;
}

// ASSERT_TRUE returns from the whole test, so a case that fails to calculate hides the cases after
// it.
TEST(CuttingData, ResultFieldsByModeAndUnit) {
    for (const CalcCase& c : CalcCases()) {
        const auto r = CalculateCuttingData(c.in, c.steps->data());
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->steps.nearest, c.expectedSteps.nearest) << c.name;
        EXPECT_EQ(r->steps.lower, c.expectedSteps.lower) << c.name;
        EXPECT_EQ(r->steps.higher, c.expectedSteps.higher) << c.name;
        // The result texts are checked as one ordered list, so any extra, missing or reordered
        // field fails the case.
        EXPECT_EQ(Pairs(CuttingDataResultTexts(*r)), c.expected) << c.name;
    }
}

// Feed rates stay in mm/min in the result object even though the window may show inches;
// EXPECT_FLOAT_EQ tolerates the rounding of 381 * 0.2f.
TEST(CuttingData, FeedsArePerMinuteInMillimetres) {
    // Kept metric for the report and the return; 381 * 0.2 and 400 * 0.2.
    const auto r = CalculateCuttingData(MetricFeedPerRev(SpeedStepChoice::Nearest), kMill.data());
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->theoreticalFeedRate, 76.2f);
    EXPECT_FLOAT_EQ(r->correctedFeedRate, 80.0f);
    EXPECT_FLOAT_EQ(r->theoreticalPlungeFeed, 38.1f);
    EXPECT_EQ(r->stepSpeed, 400);
}

// With no used steps the theoretical speed is still 381, but each step-based result is 0 rather
// than a value derived from a missing step.
TEST(CuttingData, EmptySpeedListGivesZeroForEveryCorrectedResult) {
    CuttingDataInputs in = MetricFeedPerRev(SpeedStepChoice::OneHigher);
    const std::vector<float> none = Steps({});
    const auto r = CalculateCuttingData(in, none.data());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->theoreticalSpeed, 381);
    EXPECT_EQ(r->stepSpeed, 0);
    EXPECT_EQ(r->correctedDwellMs, 0);
    EXPECT_EQ(r->correctedCuttingSpeed, 0.0f);
    EXPECT_EQ(r->correctedFeedRate, 0.0f);
    EXPECT_EQ(r->correctedPlungeFeed, 0.0f);
    EXPECT_EQ(r->correctedRotaryFeed, 0.0f);
}

// 1000 m/min over 0.0000001 mm * pi gives about 3.2e12 rpm, beyond INT32_MAX, so the theoretical
// speed is clamped to INT32_MAX and the nearest step becomes the last kMill entry, 1000.
TEST(CuttingData, AbsurdSpeedSaturatesInsteadOfOverflowing) {
    // 1000 m/min on a 0.0000001 mm tool is about 3.2e12 rpm.
    CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 0.0000001f, 1000);
    in.feedPerRevolution = 0.1f;
    in.dwellRevolutions = 1;
    const auto r = CalculateCuttingData(in, kMill.data());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->theoreticalSpeed, INT32_MAX);
    EXPECT_EQ(r->steps.nearest, 1000);
    EXPECT_EQ(r->theoreticalDwellMs, 0);        // 60000 / 2.1e9 ms
    EXPECT_FALSE(CuttingDataResultsUsable(*r)); // the window shows no such result
}

// Usable results are those the window shows; the first call is an ordinary case that passes.
TEST(CuttingData, UsableResults) {
    CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 20, 24);
    in.feedPerRevolution = 0.1f;
    auto r = CalculateCuttingData(in, kMill.data());
    ASSERT_TRUE(r);
    EXPECT_TRUE(CuttingDataResultsUsable(*r));
    // Less than 1 rpm (a 2 m disc at 1 m/min) is no spindle speed.
    r = CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 2000, 1), kMill.data());
    ASSERT_TRUE(r);
    EXPECT_FALSE(CuttingDataResultsUsable(*r));
    // A feed beyond float is not shown as "inf".
    in.feedPerRevolution = 3e38f;
    r = CalculateCuttingData(in, kMill.data());
    ASSERT_TRUE(r);
    EXPECT_FALSE(CuttingDataResultsUsable(*r));
}

// Dwell is 60000 / speed * revolutions, truncated to whole ms; 60000/1000*0.5 = 30. A zero speed
// gives 0 instead of dividing by zero, and zero revolutions give 0.
TEST(CuttingData, DwellTime) {
    EXPECT_EQ(DwellMilliseconds(381, 2), 314); // 60000/381*2 = 314.96
    EXPECT_EQ(DwellMilliseconds(1000, 0.5f), 30);
    EXPECT_EQ(DwellMilliseconds(0, 2), 0);
    EXPECT_EQ(DwellMilliseconds(400, 0), 0);
}

// Rotary feed is feed * 360 / (2 * pi * radius), rounded half up to a whole number of degrees;
// with 2 * pi * r equal to 360 the result is just the feed rounded, so 12.5 -> 13, 12.49 -> 12,
// 0.5 -> 1.
TEST(CuttingData, RotaryFeedRoundsHalfUp) {
    // 57.29578 * 6.28318530718 is 360.0 in single precision, so x = vf.
    const float r360 = 57.29578f;
    EXPECT_EQ(RotaryFeedDegrees(12.5f, r360), 13.0f);
    EXPECT_EQ(RotaryFeedDegrees(12.49f, r360), 12.0f);
    EXPECT_EQ(RotaryFeedDegrees(13.0f, r360), 13.0f);
    EXPECT_EQ(RotaryFeedDegrees(0.5f, r360), 1.0f);
    EXPECT_EQ(RotaryFeedDegrees(100.0f, 0.0f), 0.0f); // no radius, no rotary feed
}

// ---------------------------------------------------------------- feed modes

TEST(CuttingDataModes, EnablingTable) {
    // disabled lists the control IDs each mode must switch off; anything else reported must be
    // enabled.
    struct Case {
        FeedMode mode;
        std::vector<uint16_t> disabled;
    };
    const Case cases[] = {
        {FeedMode::PerRevolution, {45609, 45607}},
        {FeedMode::PerTooth, {45611}},
        {FeedMode::AxialPerRevolution, {45609, 45607, 45627, 45662, 45613, 45633, 45667, 45665}},
        {FeedMode::SpeedOnly,
         {45611, 45609, 45607, 45627, 45662, 45613, 45633, 45615, 45635, 45667, 45665}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> disabled;
        std::vector<uint16_t> enabled;
        // The conditional picks which vector receives the ID according to the entry's flag.
        for (const ControlEnable& e : FeedModeEnabling(c.mode))
            (e.enabled ? enabled : disabled).push_back(e.controlId);
        // Both lists are sorted first, so the order in which FeedModeEnabling reports controls
        // does not matter.
        std::sort(disabled.begin(), disabled.end());
        std::vector<uint16_t> expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        // The enum class is cast to int so gtest can print which mode failed.
        EXPECT_EQ(disabled, expected) << int(c.mode);
        // Diameter, cutting speed, speeds, corrected cutting speed and dwell
        // times stay enabled in every mode.
        for (uint16_t id : {45605, 45603, 45629, 45630, 45639, 45658, 45660})
            EXPECT_NE(std::find(enabled.begin(), enabled.end(), id), enabled.end())
                << int(c.mode) << " " << id;
    }
}

// The first pair is always the plunge percentage: 100 for axial feed and 50 for the other modes;
// speed only also clears the six feed and rotary result fields with kZero9.
TEST(CuttingDataModes, SwitchingSetsThePlungePercentageAndZeroesInSpeedOnly) {
    EXPECT_EQ(Pairs(FeedModeSwitchTexts(FeedMode::PerRevolution)), (Texts{{45627, u"50"}}));
    EXPECT_EQ(Pairs(FeedModeSwitchTexts(FeedMode::PerTooth)), (Texts{{45627, u"50"}}));
    EXPECT_EQ(Pairs(FeedModeSwitchTexts(FeedMode::AxialPerRevolution)), (Texts{{45627, u"100"}}));
    EXPECT_EQ(Pairs(FeedModeSwitchTexts(FeedMode::SpeedOnly)), (Texts{{45627, u"50"},
                                                                      {45613, kZero9},
                                                                      {45615, kZero9},
                                                                      {45633, kZero9},
                                                                      {45635, kZero9},
                                                                      {45667, kZero9},
                                                                      {45665, kZero9}}));
}

// Each unit system gets three default texts in the same order, which RestoreCuttingDataInputs
// reuses for zero saved values below.
TEST(CuttingDataModes, DefaultsOfTheUnitSystems) {
    EXPECT_EQ(Pairs(CuttingDataDefaultTexts(0)),
              (Texts{{45605, u"20.0"}, {45603, u"24"}, {45627, u"50"}}));
    EXPECT_EQ(Pairs(CuttingDataDefaultTexts(1)),
              (Texts{{45605, u"0.3125"}, {45603, u"100"}, {45627, u"50"}}));
}

// Inputs show at least three decimals in a width of six, padded with a leading space (" 0.050"),
// and keep further digits the value has, up to five here (7.93752, 0.00001).
TEST(CuttingDataModes, InputDecimalsKeepTheirDigits) {
    const std::pair<float, const char16_t*> cases[] = {
        {20.0f, u"20.000"},   {0.05f, u" 0.050"},     {0.0f, u" 0.000"},
        {0.0125f, u"0.0125"}, {0.3125f, u"0.3125"},   {7.93752f, u"7.93752"},
        {0.0015f, u"0.0015"}, {1234.5f, u"1234.500"}, {0.00001f, u"0.00001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInputDecimal(c.first), c.second) << c.first;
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

// resize both pads short labels and cuts long ones to 61 characters, the label column of the
// report.
std::u16string Pad61(std::u16string s) {
    s.resize(61, u' ');
    return s;
}

// A value line: the label with its unit text ID (0: none), "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    std::u16string label = TestText(text);
    if (unit != 0)
        label += u" " + TestText(unit);
    return Pad61(label) + u"\t: " + value;
}

// Two separator widths: the longer one frames the sections, the shorter one splits theoretical
// from corrected results.
const std::u16string kDash69(69, u'-');
const std::u16string kDash44(44, u'-');
// Passed unchanged to the report builder, which must copy it verbatim as the second line.
const std::u16string kStamp = u"13.12.2026_21:53";

// Every line, including the last, is followed by "\r", matching the line break passed to the
// report in LinesByModeAndUnit.
std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

struct ReportCase {
    const char* name;
    CuttingDataInputs in;
    const std::vector<float>* steps;
    std::vector<std::u16string> lines;
};

// The input sections show the inputs back in the unit of the window, and each mode lists only the
// inputs and results it uses.
std::vector<ReportCase> ReportCases() {
    static const std::vector<float> lathe = Steps({2000, 2500, 3150, 4000});
    static const std::vector<float> small = Steps({630, 800, 1000});
    // Title text, stamp and an empty line head every report.
    const std::vector<std::u16string> head = {u"T66910", kStamp, u""};
    // Wraps each case's lines in the shared frame: mode text, separator, two empty lines, the
    // input heading, the case lines, three empty lines and a closing separator.
    auto with = [&](std::u16string modeText, std::vector<std::u16string> rest) {
        std::vector<std::u16string> lines = head;
        lines.push_back(modeText);
        lines.insert(lines.end(), {kDash69, u"", u"", u"T64967"});
        lines.insert(lines.end(), rest.begin(), rest.end());
        lines.insert(lines.end(), {u"", u"", u"", kDash69});
        return lines;
    };
    std::vector<ReportCase> cases;

    // Values as in the calculation cases above.
    cases.push_back(
        {"metric, feed per revolution", MetricFeedPerRev(SpeedStepChoice::Nearest), &kMill,
         with(u"T66505", {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_MM, u"20.000"),
                          V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_M_MIN, u"24.000"),
                          V(IDS_SDR_REPORT_FEED_PER_REVOLUTION, IDS_UNIT_MM_REV, u" 0.200"),
                          V(IDS_SDR_REPORT_PLUNGE_PERCENT, IDS_UNIT_PCT, u"50"),
                          u"",
                          V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u" 2.000"),
                          V(IDS_SDR_REPORT_ROTARY_RADIUS, IDS_UNIT_MM, u"50.000"),
                          kDash69,
                          u"",
                          u"",
                          u"T64968",
                          V(IDS_SDR_REPORT_FEED_RATE_THEORETICAL, IDS_UNIT_MM_MIN, u"76.200"),
                          V(IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL, IDS_UNIT_MM_MIN, u"38.100"),
                          V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"381"),
                          V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"314"),
                          V(IDS_SDR_REPORT_ROTARY_FEED_THEORETICAL, IDS_UNIT_DEG_MIN, u"87.000"),
                          kDash44,
                          V(IDS_SDR_REPORT_FEED_RATE_CORRECTED, IDS_UNIT_MM_MIN, u"80.000"),
                          V(IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED, IDS_UNIT_MM_MIN, u"40.000"),
                          V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"400"),
                          V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_M_MIN, u"25.133"),
                          V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"300"),
                          V(IDS_SDR_REPORT_ROTARY_FEED_CORRECTED, IDS_UNIT_DEG_MIN, u"92.000")})});
    {
        CuttingDataInputs in = Inputs(FeedMode::PerTooth, 10, 100);
        in.feedPerTooth = 0.05f;
        in.toothCount = 4;
        in.dwellRevolutions = 1;
        // 30 % makes the plunge feeds differ from the calculation case: 0.3 * 636.6 = 190.98 and
        // 0.3 * 630 = 189.
        in.plungePercent = 30; // 30 % of 636.6 = 190.98, of 630 = 189
        cases.push_back(
            {"metric, feed per tooth", in, &lathe,
             with(u"T66503",
                  {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_MM, u"10.000"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_M_MIN, u"100.000"),
                   V(IDS_SDR_REPORT_FEED_PER_TOOTH, IDS_UNIT_MM_TOOTH, u" 0.050"),
                   V(IDS_SDR_REPORT_TOOTH_COUNT, 0, u"4"),
                   V(IDS_SDR_REPORT_PLUNGE_PERCENT, IDS_UNIT_PCT, u"30"),
                   u"",
                   V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u" 1.000"),
                   V(IDS_SDR_REPORT_ROTARY_RADIUS, IDS_UNIT_MM, u" 0.000"),
                   kDash69,
                   u"",
                   u"",
                   u"T64968",
                   V(IDS_SDR_REPORT_FEED_RATE_THEORETICAL, IDS_UNIT_MM_MIN, u"636.600"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL, IDS_UNIT_MM_MIN, u"190.980"),
                   V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"3183"),
                   V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"18"),
                   V(IDS_SDR_REPORT_ROTARY_FEED_THEORETICAL, IDS_UNIT_DEG_MIN, u" 0.000"),
                   kDash44,
                   V(IDS_SDR_REPORT_FEED_RATE_CORRECTED, IDS_UNIT_MM_MIN, u"630.000"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED, IDS_UNIT_MM_MIN, u"189.000"),
                   V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"3150"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_M_MIN, u"98.960"),
                   V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"19"),
                   V(IDS_SDR_REPORT_ROTARY_FEED_CORRECTED, IDS_UNIT_DEG_MIN, u" 0.000")})});
    }
    {
        CuttingDataInputs in = Inputs(FeedMode::AxialPerRevolution, 8, 20);
        in.feedPerRevolution = 0.1f;
        in.plungePercent = 100;
        // Axial mode: speed, plunge feed, dwell; then step speed, corrected cutting
        // speed, corrected plunge feed, corrected dwell.
        cases.push_back(
            {"metric, axial feed", in, &kMill,
             with(u"T66504", {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_MM, u" 8.000"),
                              V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_M_MIN, u"20.000"),
                              V(IDS_SDR_REPORT_AXIAL_FEED, IDS_UNIT_MM_REV, u" 0.100"), u"",
                              V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u" 0.000"), kDash69, u"", u"",
                              u"T64968", V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"795"),
                              V(IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL, IDS_UNIT_MM_MIN, u"79.500"),
                              V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"0"), kDash44,
                              V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"800"),
                              V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_M_MIN, u"20.106"),
                              V(IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED, IDS_UNIT_MM_MIN, u"80.000"),
                              V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"0")})});
    }
    {
        CuttingDataInputs in = Inputs(FeedMode::SpeedOnly, 20, 24);
        in.dwellRevolutions = 2;
        cases.push_back(
            {"metric, speed only", in, &kMill,
             with(u"T66502", {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_MM, u"20.000"),
                              V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_M_MIN, u"24.000"), u"",
                              V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u" 2.000"), kDash69, u"", u"",
                              u"T64968", V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"381"),
                              V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"314"), kDash44,
                              V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"400"),
                              V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_M_MIN, u"25.133"),
                              V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"300")})});
    }
    {
        // Inputs come back from mm as 0.5000 in, 100.0000 ft/min and 2.0000 in; the
        // plunge percentage has no unit text in inch mode.
        CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 0.5f, 100, 1);
        in.feedPerRevolution = 0.004f;
        in.dwellRevolutions = 3;
        in.rotaryRadius = 2;
        cases.push_back(
            {"inch, feed per revolution", in, &small,
             with(u"T66505",
                  {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_IN, u"0.5000"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_FT_MIN, u"100.0000"),
                   V(IDS_SDR_REPORT_FEED_PER_REVOLUTION, IDS_UNIT_IN_REV, u"0.0040"),
                   V(IDS_SDR_REPORT_PLUNGE_PERCENT, 0, u"50"),
                   u"",
                   V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u"3.0000"),
                   V(IDS_SDR_REPORT_ROTARY_RADIUS, IDS_UNIT_IN, u"2.0000"),
                   kDash69,
                   u"",
                   u"",
                   u"T64968",
                   V(IDS_SDR_REPORT_FEED_RATE_THEORETICAL, IDS_UNIT_IN_MIN, u"3.0520"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL, IDS_UNIT_IN_MIN, u"1.5260"),
                   V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"763"),
                   V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"235"),
                   V(IDS_SDR_REPORT_ROTARY_FEED_THEORETICAL, IDS_UNIT_DEG_MIN, u"87.0000"),
                   kDash44,
                   V(IDS_SDR_REPORT_FEED_RATE_CORRECTED, IDS_UNIT_IN_MIN, u"3.2000"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED, IDS_UNIT_IN_MIN, u"1.6000"),
                   V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"800"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_FT_MIN, u"104.7200"),
                   V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"225"),
                   V(IDS_SDR_REPORT_ROTARY_FEED_CORRECTED, IDS_UNIT_DEG_MIN, u"92.0000")})});
    }
    {
        CuttingDataInputs in = Inputs(FeedMode::AxialPerRevolution, 0.375f, 80, 1);
        in.feedPerRevolution = 0.003f;
        in.plungePercent = 100;
        in.dwellRevolutions = 1;
        cases.push_back(
            {"inch, axial feed", in, &small,
             with(u"T66504",
                  {V(IDS_SDR_REPORT_DIAMETER, IDS_UNIT_IN, u"0.3750"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED, IDS_UNIT_FT_MIN, u"80.0000"),
                   V(IDS_SDR_REPORT_AXIAL_FEED, IDS_UNIT_IN_REV, u"0.0030"), u"",
                   V(IDS_SDR_REPORT_DWELL_REVOLUTIONS, 0, u"1.0000"), kDash69, u"", u"", u"T64968",
                   V(IDS_SDR_REPORT_SPEED_THEORETICAL, IDS_UNIT_RPM, u"814"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_THEORETICAL, IDS_UNIT_IN_MIN, u"2.4420"),
                   V(IDS_SDR_REPORT_DWELL_THEORETICAL, IDS_UNIT_MS, u"73"), kDash44,
                   V(IDS_SDR_REPORT_SPEED_STEP, IDS_UNIT_RPM, u"800"),
                   V(IDS_SDR_REPORT_CUTTING_SPEED_CORRECTED, IDS_UNIT_FT_MIN, u"78.5400"),
                   V(IDS_SDR_REPORT_PLUNGE_FEED_CORRECTED, IDS_UNIT_IN_MIN, u"2.4000"),
                   V(IDS_SDR_REPORT_DWELL_CORRECTED, IDS_UNIT_MS, u"75")})});
    }
    return cases;
}

// BuildCuttingDataReport takes the result, a text lookup, the stamp and the line break, and must
// reproduce the joined lines exactly.
TEST(CuttingDataReport, LinesByModeAndUnit) {
    for (const ReportCase& c : ReportCases()) {
        const auto r = CalculateCuttingData(c.in, c.steps->data());
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(BuildCuttingDataReport(*r, TestText, kStamp, u"\r"), Join(c.lines)) << c.name;
    }
}

// The built-in texts are checked through fixed prefixes; rfind(x, 0) == 0 tests that the report
// starts with x.
TEST(CuttingDataReport, UsesTheGivenLineBreakAndTheBuiltInTexts) {
    const auto r = CalculateCuttingData(Inputs(FeedMode::SpeedOnly, 20, 24), kMill.data());
    ASSERT_TRUE(r);
    const std::u16string text = BuildCuttingDataReport(
        *r, [](uint32_t id) { return std::u16string(FallbackText(id)); }, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Schnittdaten Berechnung\r\n" + kStamp + u"\r\n\r\n*Nur Drehzahl", 0),
              0u);
    const size_t diameter = text.find(u"*Durchmesser D");
    ASSERT_NE(diameter, std::u16string::npos);
    // After the 61-character label come "\t: ", the six-character value and the two-character
    // break: 11 characters in all.
    EXPECT_EQ(text.substr(diameter + 61, 11), u"\t: 20.000\r\n");
    EXPECT_NE(text.find(u"\r\n*Eingaben\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\n*Ergebnisse\r\n"), std::u16string::npos);
    // No "\r\r" may appear, which would happen if the report added its own "\r" before the given
    // "\r\n".
    EXPECT_EQ(text.find(u"\r\r"), std::u16string::npos);
}

// With every text 255 characters and every break 100, the report would exceed the buffer, so its
// length must be cut to exactly 3,583.
TEST(CuttingDataReport, StaysWithinTheReportBuffer) {
    const auto r = CalculateCuttingData(MetricFeedPerRev(SpeedStepChoice::Nearest), kMill.data());
    ASSERT_TRUE(r);
    // Labels are cut at 61 characters, so only long headings and line breaks
    // can make a report longer than the 3,583 characters of the buffer.
    const std::u16string lineBreak(100, u'\n');
    const std::u16string text = BuildCuttingDataReport(
        *r, [](uint32_t) { return std::u16string(255, u'x'); }, kStamp, lineBreak);
    EXPECT_EQ(text.size(), 3583u);
    // The truncation keeps the start: the first heading, the break and the stamp come through
    // whole.
    EXPECT_EQ(text.rfind(std::u16string(255, u'x') + lineBreak + kStamp, 0), 0u);
}

// ---------------------------------------------------------------- tool data dialog

CuttingDataExchange ToolBlock(float fn, float axial, float fz, uint32_t z) {
    CuttingDataExchange ex{};
    ex.DiameterMm = 20;
    ex.CuttingSpeed = 24;
    ex.FeedPerRevolution = fn;
    ex.AxialFeedPerRevolution = axial;
    ex.FeedPerTooth = fz;
    ex.ToothCount = z;
    // 99 is no feed mode code, so the test can tell whether LoadFromToolData wrote the field.
    ex.FeedModeCode = 99; // marks "not written"
    return ex;
}

// The loaded mode follows the combination of feeds, not a simple priority: feed per revolution
// with per tooth and teeth loads nothing, while all three feeds with teeth load per tooth, and per
// tooth without teeth loads nothing.
TEST(CuttingDataToolData, LoadChoosesTheModeFromTheFeeds) {
    struct Case {
        const char* name;
        CuttingDataExchange ex;
        uint8_t code; // 99: nothing loaded
        Texts fields;
    };
    const Case cases[] = {
        {"no feeds: speed only",
         ToolBlock(0, 0, 0, 0),
         4,
         {{45605, u"20.000"}, {45603, u"24.000"}, {45627, u"50"}}},
        {"feed per tooth with teeth",
         ToolBlock(0, 0, 0.05f, 4),
         2,
         {{45605, u"20.000"},
          {45603, u"24.000"},
          {45609, u" 0.050"},
          {45607, u"4"},
          {45627, u"50"}}},
        {"axial feed goes into the feed per revolution field",
         ToolBlock(0, 0.1f, 0, 0),
         5,
         {{45605, u"20.000"}, {45603, u"24.000"}, {45611, u" 0.100"}, {45627, u"100"}}},
        {"feed per revolution",
         ToolBlock(0.2f, 0, 0, 3),
         1,
         {{45605, u"20.000"}, {45603, u"24.000"}, {45611, u" 0.200"}, {45627, u"50"}}},
        {"all feeds and teeth: feed per tooth",
         ToolBlock(0.2f, 0.1f, 0.05f, 4),
         2,
         {{45605, u"20.000"},
          {45603, u"24.000"},
          {45609, u" 0.050"},
          {45607, u"4"},
          {45627, u"50"}}},
        {"feed per tooth without teeth", ToolBlock(0, 0, 0.05f, 0), 99, {}},
        {"feed per revolution and axial", ToolBlock(0.2f, 0.1f, 0, 0), 99, {}},
        {"feed per revolution and per tooth", ToolBlock(0.2f, 0, 0.05f, 4), 99, {}},
        {"all feeds without teeth", ToolBlock(0.2f, 0.1f, 0.05f, 0), 99, {}},
    };
    for (const Case& c : cases) {
        // Copied because LoadFromToolData writes the mode code into the block it is given.
        CuttingDataExchange ex = c.ex;
        const auto load = LoadFromToolData(ex, 0);
        EXPECT_EQ(ex.FeedModeCode, c.code) << c.name;
        // When nothing loads, the code keeps its 99 and no fields come back.
        if (c.code == 99) {
            EXPECT_FALSE(load) << c.name;
            continue;
        }
        ASSERT_TRUE(load) << c.name;
        // The code written into the block equals the numeric value of the loaded FeedMode.
        EXPECT_EQ(static_cast<uint8_t>(load->mode), c.code) << c.name;
        EXPECT_EQ(Pairs(load->fields), c.fields) << c.name;
    }
}

// With unit 1 the metric tool values are shown in inches and ft/min: 12.7 mm gives 0.499999 in,
// shown as " 0.500".
TEST(CuttingDataToolData, LoadConvertsToInches) {
    // 12.7 mm = 0.499999 in -> 0.50000; 30.48 m/min = 100 ft/min;
    // 0.0381 mm = 0.0015 in, kept with its fourth decimal.
    CuttingDataExchange ex = ToolBlock(0, 0, 0.0381f, 2);
    ex.DiameterMm = 12.7f;
    ex.CuttingSpeed = 30.48f;
    const auto load = LoadFromToolData(ex, 1);
    ASSERT_TRUE(load);
    EXPECT_EQ(Pairs(load->fields), (Texts{{45605, u" 0.500"},
                                          {45603, u"100.000"},
                                          {45609, u"0.0015"},
                                          {45607, u"2"},
                                          {45627, u"50"}}));
}

// Negative values the calculation cannot produce, so any field ReturnToToolData writes is seen;
// the feed and tooth fields hold distinct values to show they stay untouched.
CuttingDataExchange Sentinels() {
    CuttingDataExchange ex{};
    ex.Speed = -1;
    ex.DiameterMm = -2;
    ex.CuttingSpeed = -3;
    ex.FeedRate = -4;
    ex.PlungeFeedRate = -5;
    ex.FeedPerTooth = 0.05f;
    ex.FeedPerRevolution = 0.2f;
    ex.AxialFeedPerRevolution = 0.1f;
    ex.ToothCount = 4;
    ex.FeedModeCode = 1;
    return ex;
}

void ExpectToolValuesKept(const CuttingDataExchange& ex) {
    EXPECT_EQ(ex.FeedPerTooth, 0.05f);
    EXPECT_EQ(ex.FeedPerRevolution, 0.2f);
    EXPECT_EQ(ex.AxialFeedPerRevolution, 0.1f);
    EXPECT_EQ(ex.ToothCount, 4u);
    EXPECT_EQ(ex.FeedModeCode, 1);
}

// Theoretical values return 381 rpm and the entered Vc 24 even though one step higher was chosen,
// and ReturnChoice becomes 1.
TEST(CuttingDataToolData, ReturnWithTheoreticalValues) {
    CuttingDataExchange ex = Sentinels();
    ReturnToToolData(MetricFeedPerRev(SpeedStepChoice::OneHigher), kMill.data(),
                     ToolDataReturn::TheoreticalValues, ex);
    EXPECT_EQ(ex.ReturnChoice, 1);
    EXPECT_EQ(ex.Speed, 381.0f);
    EXPECT_EQ(ex.DiameterMm, 20.0f);
    EXPECT_EQ(ex.CuttingSpeed, 24.0f);
    EXPECT_FLOAT_EQ(ex.FeedRate, 76.2f);
    EXPECT_FLOAT_EQ(ex.PlungeFeedRate, 38.1f);
    ExpectToolValuesKept(ex);
}

// Step values return the chosen step's speed and the cutting speed as the window shows it, cut to
// 31, with ReturnChoice 2.
TEST(CuttingDataToolData, ReturnWithStepValuesTakesTheCuttingSpeedAsShown) {
    // One step higher: s = 500, Vc shown as 31 (from 31.416).
    CuttingDataExchange ex = Sentinels();
    ReturnToToolData(MetricFeedPerRev(SpeedStepChoice::OneHigher), kMill.data(),
                     ToolDataReturn::StepValues, ex);
    EXPECT_EQ(ex.ReturnChoice, 2);
    EXPECT_EQ(ex.Speed, 500.0f);
    EXPECT_EQ(ex.DiameterMm, 20.0f);
    EXPECT_EQ(ex.CuttingSpeed, 31.0f);
    EXPECT_FLOAT_EQ(ex.FeedRate, 100.0f);
    EXPECT_FLOAT_EQ(ex.PlungeFeedRate, 50.0f);
    ExpectToolValuesKept(ex);
}

// Speeds and diameter go back metric while feeds stay in in/min: 800 * 0.1016 mm = 81.28 mm/min =
// 3.19999 in/min.
TEST(CuttingDataToolData, ReturnInInchModeGivesFeedsInInchesAndSpeedsMetric) {
    // As the inch case above: step 800; Vc 104.72 ft/min back to 31.91866 m/min;
    // feeds 3.19999 and 1.6 in/min; diameter 12.70003 mm.
    CuttingDataInputs in = Inputs(FeedMode::PerRevolution, 0.5f, 100, 1);
    in.feedPerRevolution = 0.004f;
    const std::vector<float> small = Steps({630, 800, 1000});
    CuttingDataExchange ex = Sentinels();
    ReturnToToolData(in, small.data(), ToolDataReturn::StepValues, ex);
    EXPECT_EQ(ex.Speed, 800.0f);
    EXPECT_FLOAT_EQ(ex.DiameterMm, 12.70003f);
    EXPECT_FLOAT_EQ(ex.CuttingSpeed, 31.91866f);
    EXPECT_FLOAT_EQ(ex.FeedRate, 3.19999f);
    EXPECT_FLOAT_EQ(ex.PlungeFeedRate, 1.6f);
}

// ReturnChoice 3 is set both when no data is asked for and when the calculation fails on a zero
// diameter; in either case every value field keeps its sentinel.
TEST(CuttingDataToolData, ReturnWithoutDataOrWithoutCalculationSetsOnlyTheChoice) {
    for (ToolDataReturn choice : {ToolDataReturn::WithoutData, ToolDataReturn::TheoreticalValues,
                                  ToolDataReturn::StepValues}) {
        CuttingDataExchange ex = Sentinels();
        // The diameter is 0 except for the choice without data.
        CuttingDataInputs in = MetricFeedPerRev(SpeedStepChoice::Nearest);
        if (choice != ToolDataReturn::WithoutData)
            in.diameter = 0;
        ReturnToToolData(in, kMill.data(), choice, ex);
        EXPECT_EQ(ex.ReturnChoice, 3);
        EXPECT_EQ(ex.Speed, -1.0f);
        EXPECT_EQ(ex.DiameterMm, -2.0f);
        EXPECT_EQ(ex.CuttingSpeed, -3.0f);
        EXPECT_EQ(ex.FeedRate, -4.0f);
        EXPECT_EQ(ex.PlungeFeedRate, -5.0f);
        ExpectToolValuesKept(ex);
    }
}

// ReturnToToolData calculates from the inputs it is given: D 10 gives 24000 / (10 * pi) = 763.9,
// truncated to 763.
TEST(CuttingDataToolData, ReturnBelongsToTheFieldsAsTheyStand) {
    // A diameter changed after the last calculation: the returned speed is that
    // of the new diameter (24000 / (10 * pi) = 763.9), not of the old one (381).
    CuttingDataInputs in = MetricFeedPerRev(SpeedStepChoice::Nearest);
    in.diameter = 10;
    CuttingDataExchange ex = Sentinels();
    ReturnToToolData(in, kMill.data(), ToolDataReturn::TheoreticalValues, ex);
    EXPECT_EQ(ex.Speed, 763.0f);
    EXPECT_EQ(ex.DiameterMm, 10.0f);
}

// ---------------------------------------------------------------- saved inputs

TEST(CuttingDataSaved, MetricRoundTrip) {
    CuttingDataInputs in = Inputs(FeedMode::PerTooth, 20, 24);
    in.feedPerTooth = 0.0125f;
    in.toothCount = 3;
    in.plungePercent = 40;
    in.dwellRevolutions = 2.5f;
    in.rotaryRadius = 30;
    in.stepChoice = SpeedStepChoice::OneLower;
    // Saved inputs live inside UsedWindowData; the save writes only into its SdrInputs member.
    UsedWindowData data{};
    SaveCuttingDataInputs(in, true, true, data.SdrInputs);
    const SdrSavedInputs& p = data.SdrInputs;
    EXPECT_EQ(p.Valid, 1);
    EXPECT_EQ(p.DiameterMm, 20.0f);
    // The tooth count is stored as a float, 3.0f for three teeth.
    EXPECT_EQ(p.ToothCount, 3.0f);
    EXPECT_EQ(p.PlungePercent, 40);
    EXPECT_EQ(p.FeedPerToothSelected, 1);
    EXPECT_EQ(p.FeedPerRevolutionSelected + p.AxialFeedSelected + p.SpeedOnlySelected, 0);
    EXPECT_EQ(p.LowerStepSelected, 1);
    EXPECT_EQ(p.NearestStepSelected + p.HigherStepSelected, 0);

    const SdrRestoredInputs r = RestoreCuttingDataInputs(p, 0);
    EXPECT_EQ(r.mode, FeedMode::PerTooth);
    EXPECT_EQ(r.stepChoice, SpeedStepChoice::OneLower);
    EXPECT_TRUE(r.calculated);
    EXPECT_TRUE(r.autoOpen);
    EXPECT_EQ(Pairs(r.fields), (Texts{{45605, u"20.000"},
                                      {45603, u"24.000"},
                                      {45611, u" 0.000"},
                                      {45609, u"0.0125"},
                                      {45607, u"3"},
                                      {45627, u"40"},
                                      {45656, u" 2.500"},
                                      {45662, u"30.000"}}));
}

// Inch inputs are stored in metric, rounded so that restoring in inches gives the entered texts
// back, such as 0.3125 and 0.0015.
TEST(CuttingDataSaved, InchValuesAreStoredMetricAndComeBackUnchanged) {
    // 0.3125 in = 7.9375159 -> 7.93752 mm; 100 ft/min = 30.48 m/min;
    // 0.0015 in = 0.0381001 -> 0.0381 mm; 1 in = 25.40005 mm.
    CuttingDataInputs in = Inputs(FeedMode::PerTooth, 0.3125f, 100, 1);
    in.feedPerTooth = 0.0015f;
    in.toothCount = 2;
    in.rotaryRadius = 1;
    SdrSavedInputs p{};
    // Both flags false: the restored result reports no calculation.
    SaveCuttingDataInputs(in, false, false, p);
    EXPECT_FLOAT_EQ(p.DiameterMm, 7.93752f);
    EXPECT_FLOAT_EQ(p.CuttingSpeedMpm, 30.48f);
    EXPECT_FLOAT_EQ(p.FeedPerToothMm, 0.0381f);
    EXPECT_FLOAT_EQ(p.RotaryRadiusMm, 25.40005f);
    const SdrRestoredInputs r = RestoreCuttingDataInputs(p, 1);
    EXPECT_FALSE(r.calculated);
    EXPECT_EQ(Pairs(r.fields), (Texts{{45605, u"0.3125"},
                                      {45603, u"100.000"},
                                      {45611, u" 0.000"},
                                      {45609, u"0.0015"},
                                      {45607, u"2"},
                                      {45627, u"50"},
                                      {45656, u" 0.000"},
                                      {45662, u" 1.000"}}));
}

// An all-zero saved block restores speed only and the nearest step, with the unit's default
// diameter, cutting speed and plunge percentage in place of the zeros.
TEST(CuttingDataSaved, ZeroValuesAreReplacedByTheDefaults) {
    const SdrSavedInputs zero{};
    for (uint8_t unit : {uint8_t{0}, uint8_t{1}}) {
        const SdrRestoredInputs r = RestoreCuttingDataInputs(zero, unit);
        EXPECT_EQ(r.mode, FeedMode::SpeedOnly);
        EXPECT_EQ(r.stepChoice, SpeedStepChoice::Nearest);
        const Texts defaults = Pairs(CuttingDataDefaultTexts(unit));
        const Texts got = Pairs(r.fields);
        // Field 5 of the restored list is the plunge percentage, which matches the third default
        // text.
        EXPECT_EQ(got[0], defaults[0]); // diameter
        EXPECT_EQ(got[1], defaults[1]); // cutting speed
        EXPECT_EQ(got[5], defaults[2]); // plunge percentage "50"
    }
}

TEST(CuttingDataSaved, ModeFlagsAndTheLockedAxialPlunge) {
    struct Case {
        // A pointer to member, so one loop sets a different mode flag in each case.
        uint8_t SdrSavedInputs::*flag;
        FeedMode mode;
    };
    const Case cases[] = {
        {&SdrSavedInputs::FeedPerRevolutionSelected, FeedMode::PerRevolution},
        {&SdrSavedInputs::FeedPerToothSelected, FeedMode::PerTooth},
        {&SdrSavedInputs::AxialFeedSelected, FeedMode::AxialPerRevolution},
        {&SdrSavedInputs::SpeedOnlySelected, FeedMode::SpeedOnly},
    };
    for (const Case& c : cases) {
        SdrSavedInputs p{};
        p.*(c.flag) = 1;
        // A set higher-step flag restores as OneHigher, independent of the mode.
        p.HigherStepSelected = 1;
        // A zero percentage restores as 100 for axial feed and 50 otherwise, matching
        // FeedModeSwitchTexts.
        p.PlungePercent = 0;
        const SdrRestoredInputs r = RestoreCuttingDataInputs(p, 0);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.stepChoice, SpeedStepChoice::OneHigher);
        EXPECT_EQ(r.fields[5].text, c.mode == FeedMode::AxialPerRevolution ? u"100" : u"50");
    }
}

} // namespace
} // namespace lvt
