/*
 * Exercises the drilling-depth calculator end to end: its fixed tables for reaming allowances,
 * inch reamers and threads, the rounding rules for drilling, reaming and tapping depths, the
 * undersize and pre-drill choice lists, the sorted thread list, the full calculation in each mode
 * and unit, the messages, the control layout, the user actions, opening from saved inputs or from
 * a requesting window, the hand-back of results, the text report and the sketch. Most tests open a
 * DrillingDepthState through Fresh or OpenDrillingDepths, select a mode before changing fields,
 * then call CalculateDrillingDepths, which stores results in the state and returns a DepthUpdate
 * listing each control text it wrote and any message. Lengths are held in millimetres; unit 1
 * shows them in inches, converted with the factor 25.400051 stated in a comment below. Text ids
 * are resolved through TestText, so expected strings are built from the same lookup the code under
 * test uses.
 */
#include "design/drilling_depths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/text_table.h"
#include "tests/design/test_texts.h"
#include "text_ids.h"

namespace lvt {
namespace {

using test::Join;
using test::Narrow;
using test::TestText;
using test::V;

// Every test resolves text ids through TestText, so expected list and report strings can be built
// with the same function and stay in step with it.
const TextLookup kTexts = TestText;
// Returns each id's fallback text, so a report can be checked as it reads when no text library
// supplies strings.
const TextLookup kBuiltIn = [](uint32_t id) { return std::u16string(FallbackText(id)); };
// Passed to the report builder and expected verbatim as the second header line; its trailing space
// is part of the expected text.
const std::u16string kStamp = u"13.12.2026 ";
// The separator line the report header places under the mode title.
const std::u16string kDash69(69, u'-');

// The text written into a control by an update, or "(none)".
std::u16string TextOf(const std::vector<FieldText>& texts, uint16_t id) {
    // Starts as "(none)" so a test can tell a control that was never written from one written with
    // an empty string, as after unchecking a rounding box.
    std::u16string found = u"(none)";
    // The loop does not stop at the first match: when an update writes the same control twice, the
    // last text wins.
    for (const FieldText& t : texts)
        if (t.controlId == id)
            found = t.text;
    return found;
}

// Looks the control up in the table DepthVisibility builds from the whole state, so mode, lock and
// check boxes all feed the answer.
bool Visible(const DrillingDepthState& s, uint16_t id) {
    for (const ControlShow& c : DepthVisibility(s))
        if (c.controlId == id)
            return c.visible;
    // A control missing from the table fails the test instead of quietly reading as hidden.
    ADD_FAILURE() << "control " << id << " not in the visibility table";
    return false;
}

// Opens from an empty saved part, so the window takes its defaults (Drilling mode, safety 0.50 mm
// or 0.02 in); unit 0 is millimetres, 1 inches.
DrillingDepthState Fresh(uint8_t unit = 0) {
    BtbSavedInputs part{};
    DepthOpening o;
    o.lengthUnit = unit;
    return OpenDrillingDepths(o, part, kTexts);
}

// ---------------------------------------------------------------- tables

TEST(DrillingDepthTables, ReamingAllowancesAsTheWorkshopTablePrintsThem) {
    struct Row {
        float from, to;
        std::vector<float> allowances;
    };
    const Row expected[] = {
        {0.8f, 1.2f, {0.05f}},
        {1.2f, 1.6f, {0.05f, 0.1f}},
        {1.6f, 3.0f, {0.15f}},
        {3.0f, 5.0f, {0.1f, 0.2f}},
        {5.0f, 10.0f, {0.2f, 0.3f}},
        {10.0f, 20.0f, {0.2f, 0.3f, 0.4f}},
        {20.0f, 50.0f, {0.3f, 0.4f, 0.5f}},
        {50.0f, 70.0f, {0.5f, 0.6f, 0.7f, 0.8f}},
        {70.0f, 120.0f, {1.0f, 1.1f, 1.2f}},
        {120.0f, 150.0f, {1.3f, 1.4f, 1.5f}},
    };
    // Checking the count first keeps the loop from indexing past the expected rows.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kReamingAllowanceRows));
    for (int i = 0; i < kReamingAllowanceRows; ++i) {
        const ReamingAllowanceRow& row = kReamingAllowanceTable[i];
        // Exact float equality is intended: both sides are the same literals, so any change to a
        // table value fails here.
        EXPECT_EQ(row.fromMm, expected[i].from) << i;
        EXPECT_EQ(row.toMm, expected[i].to) << i;
        std::vector<float> got;
        // A zero in allowancesMm marks an unused slot, so only the nonzero allowances are
        // compared; a row may hold one to four of them.
        for (float a : row.allowancesMm)
            if (a != 0)
                got.push_back(a);
        EXPECT_EQ(got, expected[i].allowances) << i;
    }
}

// Compared by position, so the reamer rows must stay sorted by nominal size, from 1/16 in up to 1
// in.
TEST(DrillingDepthTables, InchReamers) {
    // nominal, tight and loose allowance, tight and loose drill. The loose
    // drill of 5/8 is 41/64, one 64th above the size as for 1/2, 3/4 and 7/8.
    const float expected[][5] = {
        {0.0625f, 0.00125f, 0.003125f, 0.0595f, 0.0635f},
        {0.0781f, 0.001562f, 0.003905f, 0.0785f, 0.0810f},
        {0.0938f, 0.001876f, 0.00469f, 0.0935f, 0.0960f},
        {0.125f, 0.0025f, 0.00625f, 0.1200f, 0.1285f},
        {0.1562f, 0.003124f, 0.00781f, 0.1570f, 0.1590f},
        {0.1875f, 0.00375f, 0.009375f, 0.1850f, 0.1890f},
        {0.2188f, 0.004376f, 0.01094f, 0.2210f, 0.2280f},
        {0.25f, 0.005f, 0.0125f, 0.2344f, 0.2570f},
        {0.3125f, 0.00625f, 0.015625f, 0.2812f, 0.3160f},
        {0.375f, 0.0075f, 0.01875f, 0.3437f, 0.3770f},
        {0.4375f, 0.00875f, 0.021875f, 0.3906f, 0.4219f},
        {0.5f, 0.01f, 0.025f, 0.4531f, 0.5156f},
        {0.625f, 0.0125f, 0.03125f, 0.5937f, 0.6406f},
        {0.75f, 0.015f, 0.0375f, 0.7031f, 0.7656f},
        {0.875f, 0.0175f, 0.04375f, 0.8281f, 0.8906f},
        {1.0f, 0.02f, 0.05f, 0.9219f, 1.0156f},
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kInchReamerRows));
    for (int i = 0; i < kInchReamerRows; ++i) {
        const InchReamerRow& r = kInchReamerTable[i];
        // Gathers the five columns in the order of the expected rows so one index compares them
        // all.
        const float got[5] = {r.nominalInch, r.tightAllowanceInch, r.looseAllowanceInch,
                              r.tightDrillInch, r.looseDrillInch};
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(got[j], expected[i][j]) << Narrow(r.size) << " column " << j;
    }
    // Every loose-fit drill lies above the tight-fit one.
    for (const InchReamerRow& r : kInchReamerTable)
        EXPECT_GT(r.looseDrillInch, r.tightDrillInch) << Narrow(r.size);
}

// Rows are found by designation rather than position, so this table's order is not checked; the
// designations must match character for character, commas included.
TEST(DrillingDepthTables, MetricThreads) {
    struct Row {
        const char16_t* name;
        float core, nominal, pitch;
    };
    const Row expected[] = {
        {u"M3x0,5 M", 2.5f, 3, 0.5f},     {u"M3,5x0,6 M", 2.9f, 3.5f, 0.6f},
        {u"M4x0,7 M", 3.3f, 4, 0.7f},     {u"M5x0,8 M", 4.2f, 5, 0.8f},
        {u"M6x1.0 M", 5.0f, 6, 1.0f},     {u"M8x1.25 M", 6.8f, 8, 1.25f},
        {u"M10x1.5 M", 8.5f, 10, 1.5f},   {u"M12x1.75 M", 10.2f, 12, 1.75f},
        {u"M14x2.0 M", 12.0f, 14, 2.0f},  {u"M16x2.0 M", 14.0f, 16, 2.0f},
        {u"M18x2.5 M", 15.5f, 18, 2.5f},  {u"M20x2.5 M", 17.5f, 20, 2.5f},
        {u"M4x0.5 MF", 3.5f, 4, 0.5f},    {u"M5x0.5 MF", 4.5f, 5, 0.5f},
        {u"M6x0.75 MF", 5.2f, 6, 0.75f},  {u"M7x0.75 MF", 6.2f, 7, 0.75f},
        {u"M8x1 MF", 7.0f, 8, 1.0f},      {u"M9x1 MF", 8.0f, 9, 1.0f},
        {u"M10x1 MF", 9.0f, 10, 1.0f},    {u"M12x1.5 MF", 10.5f, 12, 1.5f},
        {u"M14x1.5 MF", 12.5f, 14, 1.5f}, {u"M16x1.5 MF", 14.5f, 16, 1.5f},
        {u"M18x2 MF", 16.0f, 18, 2.0f},   {u"M20x2 MF", 18.0f, 20, 2.0f},
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kMetricThreadRows));
    for (const Row& e : expected) {
        const MetricThreadRow* found = nullptr;
        // Searches the whole table for each expected name and keeps the match, so a missing row
        // stops that case through the ASSERT below.
        for (const MetricThreadRow& r : kMetricThreadTable)
            if (std::u16string_view(r.designation) == e.name)
                found = &r;
        ASSERT_NE(found, nullptr) << Narrow(e.name);
        EXPECT_EQ(found->coreHoleMm, e.core) << Narrow(e.name);
        EXPECT_EQ(found->nominalMm, e.nominal) << Narrow(e.name);
        EXPECT_EQ(found->pitchMm, e.pitch) << Narrow(e.name);
        // The fine flag must be set exactly when the designation contains "MF", so no coarse row
        // may carry it and no fine row may lack it.
        EXPECT_EQ(found->fine, std::u16string_view(e.name).find(u"MF") != std::u16string::npos);
    }
}

// Compared by position: all UNC rows come first, smallest to largest, then the UNF rows in the
// same size order.
TEST(DrillingDepthTables, InchThreads) {
    struct Row {
        const char16_t* name;
        float tapDrill, nominal;
        uint32_t tpi;
    };
    const Row expected[] = {
        {u"4-40 UNC", 0.0890f, 0.1120f, 40},   {u"6-32 UNC", 0.1065f, 0.1360f, 32},
        {u"8-32 UNC", 0.1360f, 0.1640f, 32},   {u"10-24 UNC", 0.1495f, 0.1900f, 24},
        {u"1/4-20 UNC", 0.2010f, 0.2500f, 20}, {u"5/16-18 UNC", 0.2570f, 0.3125f, 18},
        {u"3/8-16 UNC", 0.3130f, 0.3750f, 16}, {u"7/16-14 UNC", 0.3680f, 0.4375f, 14},
        {u"1/2-13 UNC", 0.4220f, 0.5000f, 13}, {u"9/16-12 UNC", 0.4840f, 0.5625f, 12},
        {u"5/8-11 UNC", 0.5310f, 0.6250f, 11}, {u"3/4-10 UNC", 0.6560f, 0.7500f, 10},
        {u"7/8-9 UNC", 0.7660f, 0.8750f, 9},   {u"1-8 UNC", 0.8750f, 1.0000f, 8},
        {u"4-48 UNF", 0.0935f, 0.1120f, 48},   {u"6-40 UNF", 0.1130f, 0.1360f, 40},
        {u"8-36 UNF", 0.1360f, 0.1640f, 36},   {u"10-32 UNF", 0.1590f, 0.1900f, 32},
        {u"1/4-28 UNF", 0.2130f, 0.2500f, 28}, {u"5/16-24 UNF", 0.2720f, 0.3125f, 24},
        {u"3/8-24 UNF", 0.3320f, 0.3750f, 24}, {u"7/16-20 UNF", 0.3910f, 0.4375f, 20},
        {u"1/2-20 UNF", 0.4530f, 0.5000f, 20}, {u"9/16-18 UNF", 0.5160f, 0.5625f, 18},
        {u"5/8-18 UNF", 0.5780f, 0.6250f, 18}, {u"3/4-16 UNF", 0.6880f, 0.7500f, 16},
        {u"7/8-14 UNF", 0.8130f, 0.8750f, 14}, {u"1-14 UNF", 0.9380f, 1.0000f, 14},
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kInchThreadRows));
    for (int i = 0; i < kInchThreadRows; ++i) {
        const InchThreadRow& r = kInchThreadTable[i];
        EXPECT_EQ(std::u16string_view(r.designation), expected[i].name) << i;
        EXPECT_EQ(r.tapDrillInch, expected[i].tapDrill) << i;
        EXPECT_EQ(r.nominalInch, expected[i].nominal) << i;
        EXPECT_EQ(r.threadsPerInch, expected[i].tpi) << i;
    }
}

// ---------------------------------------------------------------- depth rules

TEST(DrillingDepthRules, DrillingDepthAddsPointAndSafetyAndRoundsUpInTheDisplayUnit) {
    // base is the depth asked for, safety and step are added and rounded in, drill and angle give
    // the point length; depth and point are expected in millimetres.
    struct Case {
        const char* name;
        double base, safety, drill, angle, step;
        uint8_t unit;
        double depth, point;
    };
    // L = d / (2 tan(w/2)): 10 mm at 118 degrees = 3.00430.
    const Case cases[] = {
        {"10 mm drill, 20 mm deep", 20, 0.5, 10, 118, 0, 0, 23.50430, 3.00430},
        {"rounded up to 0.5", 20, 0.5, 10, 118, 0.5, 0, 24.0, 3.00430},
        {"a depth on the step stays", 20.5 - 3.0043031, 0.0, 10, 118, 0.5, 0, 20.5, 3.00430},
        {"flat bottom: no point", 20, 0.5, 10, 180, 0, 0, 20.5, 0},
        {"90 degrees: point half the diameter", 20, 0, 10, 90, 0, 0, 25.0, 5.0},
        // Inch: 1/4 in drill (6.35001 mm) 0.75 in deep (19.05004), safety 0.02 in
        // (0.508): 21.46577 mm = 0.84511 in, cut to 0.8451, raised to 0.86 in.
        {"inch, step 0.02", 19.05004, 0.508, 6.35001, 118, 0.02, 1, 21.84404, 1.90773},
        {"inch, no step", 19.05004, 0.508, 6.35001, 118, 0, 1, 21.46577, 1.90773},
        // 3.556 mm is 0.1400 in; the quotient by 0.02 is 7.000000000000001 in binary.
        {"inch, a depth on the step stays", 3.55601, 0, 0.001, 180, 0.02, 1, 3.55601, 0},
        // The step field holds 0.02 as a float: 1 in / 0.02f = 50.0000011.
        {"inch, on the float step", 25.40005, 0, 0.001, 180, 0.02f, 1, 25.40005, 0},
    };
    // Worked case: 10 mm at 118 degrees gives a point of 3.00430; 20 + 0.5 + 3.00430 = 23.50430,
    // and with step 0.5 it rises to 24.0, while 90 degrees gives tan 45 = 1 and a point of 5.
    for (const Case& c : cases) {
        // DrillingDepth returns an empty result rather than a depth when its inputs are refused,
        // which the ASSERT checks first.
        const auto r = DrillingDepth(c.base, c.safety, c.drill, c.angle, c.step, c.unit);
        ASSERT_TRUE(r) << c.name;
        EXPECT_NEAR(r->depthMm, c.depth, 0.00001) << c.name;
        EXPECT_NEAR(r->pointLengthMm, c.point, 0.00001) << c.name;
    }
}

// The accepted point angle runs from 90 to 180 degrees inclusive, since both bounds pass above;
// just outside them, a NaN angle, or a diameter of zero or less gives no result.
TEST(DrillingDepthRules, DrillingDepthRefusesAngleAndDiameterOutOfRange) {
    EXPECT_FALSE(DrillingDepth(20, 0.5, 10, 89.9, 0, 0));
    EXPECT_FALSE(DrillingDepth(20, 0.5, 10, 180.1, 0, 0));
    EXPECT_FALSE(DrillingDepth(20, 0.5, 0, 118, 0, 0));
    EXPECT_FALSE(DrillingDepth(20, 0.5, -1, 118, 0, 0));
    EXPECT_FALSE(DrillingDepth(20, 0.5, 10, std::nan(""), 0, 0));
}

// ReamingDepth and TappingDepth add their second argument to the depth, round up by the step in
// the display unit, and report what the rounding added in millimetres.
TEST(DrillingDepthRules, ReamingAndTappingDepthsKeepWhatTheRoundingAdded) {
    // 20 + 0.8 = 20.8 -> 21 in steps of 0.5: 0.2 added.
    RoundedDepth r = ReamingDepth(20, 0.8, 0.5, 0);
    EXPECT_NEAR(r.depthMm, 21.0, 1e-6);
    EXPECT_NEAR(r.additionMm, 0.2, 1e-6);
    // With step 0 there is no rounding, so the depth is the plain sum and the addition is exactly
    // zero.
    r = ReamingDepth(20, 0.8, 0, 0);
    EXPECT_NEAR(r.depthMm, 20.8, 1e-6);
    EXPECT_EQ(r.additionMm, 0);
    // 15 + 4.5 = 19.5 lies on the step 0.5: nothing added.
    r = TappingDepth(15, 4.5, 0.5, 0);
    EXPECT_NEAR(r.depthMm, 19.5, 1e-6);
    EXPECT_NEAR(r.additionMm, 0, 1e-6);
    // Inch: 0.5 + 0.1 in = 15.24003 mm = 0.6000 in, step 0.0625 -> 0.625 in.
    r = TappingDepth(12.70003, 2.54001, 0.0625, 1);
    EXPECT_NEAR(r.depthMm, 15.87503, 1e-5);
    EXPECT_NEAR(r.additionMm, 0.635, 1e-5);
}

// From 1 to 10 mm the suggestion rounds half up to tenths, above 10 to quarter millimetres, and
// outside 1 to 50 mm it is 0; the cases show that a value lying just below a half in binary still
// rounds up.
TEST(DrillingDepthRules, DrillSuggestion) {
    struct Case {
        double x, expected;
    };
    const Case cases[] = {
        {9.8, 9.8},          {9.65, 9.7},  // half a tenth goes up
        {9.85f - 0.2f, 9.7},               // the same from single-precision fields
        {3.15, 3.2},                       // 31.499999999999996 tenths in binary
        {3.35f - 0.2f, 3.2},               // 3.1499999 from the single fields
        {9.95f, 10.0},       {24.6, 24.5}, // multiples of 0.25 above 10
        {12.375, 12.5},                    // half of 0.25 goes up
        {10.0, 10.0},        {10.1, 10.0}, {50.0, 50.0},
        {1.0, 1.0},          {0.99, 0}, // below 1 mm: no suggestion
        {50.01, 0},                     // above 50 mm: none
        {-0.2, 0},
    };
    // The tight tolerance means a suggestion one tenth off fails, while leftover binary error in
    // the expected sums does not.
    for (const Case& c : cases)
        EXPECT_NEAR(DrillSuggestion(c.x), c.expected, 1e-9) << c.x;
}

// ---------------------------------------------------------------- reaming choices

std::vector<std::u16string> Texts(const std::vector<UndersizeEntry>& list) {
    std::vector<std::u16string> out;
    for (const UndersizeEntry& e : list)
        out.push_back(e.text);
    return out;
}

// For millimetres the entries are the allowances of the table row holding the diameter, printed as
// negatives with three decimals; for inches a reamer size gives the tight and loose fit names; the
// custom entry always closes the list.
TEST(DrillingDepthChoices, UndersizeListsByDiameter) {
    const std::u16string custom = TestText(IDS_LIST_CUSTOM);
    const std::u16string tight = TestText(IDS_BTB_TIGHT_FIT);
    const std::u16string loose = TestText(IDS_BTB_LOOSE_FIT);
    struct Case {
        float d;
        uint8_t unit;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {10, 0, {u"-0.200", u"-0.300", custom}},
        {0.8f, 0, {u"-0.050", custom}}, // the first row takes its lower bound
        {1.2f, 0, {u"-0.050", custom}}, // a bound belongs to the lower row
        {1.21f, 0, {u"-0.050", u"-0.100", custom}},
        {60, 0, {u"-0.500", u"-0.600", u"-0.700", u"-0.800", custom}},
        {150, 0, {u"-1.300", u"-1.400", u"-1.500", custom}},
        {0.79f, 0, {custom}},
        {150.5f, 0, {custom}},
        {0.25f, 1, {tight, loose, custom}},
        {0.254f, 1, {tight, loose, custom}}, // within 0.005 of 1/4
        {0.2f, 1, {custom}},                 // no inch size
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(UndersizeEntries(c.d, c.unit, kTexts)), c.expected) << c.d;
}

// DrillEntries always returns two entries, the suggested pre-drill and then the custom entry.
TEST(DrillingDepthChoices, PreDrillFollowsTheUndersize) {
    struct Case {
        const char* name;
        float d;
        UndersizeChoice choice;
        float allowance;
        uint8_t unit;
        std::u16string text;
    };
    // Millimetre cases run through DrillSuggestion: 10 - 0.2 = 9.8, 9.85 - 0.2 = 9.65 rises to
    // 9.7, 25 - 0.4 = 24.6 falls to 24.5, 10 - 0.33 = 9.67 becomes 9.7; shown with two decimals.
    const Case cases[] = {
        {"mm, D 10 - 0.2", 10, UndersizeChoice::Table, 0.2f, 0, u"9.80"},
        {"mm, D 9.85 - 0.2", 9.85f, UndersizeChoice::Table, 0.2f, 0, u"9.70"},
        {"mm, D 25 - 0.4", 25, UndersizeChoice::Table, 0.4f, 0, u"24.50"},
        {"mm, custom 0.33", 10, UndersizeChoice::Custom, 0.33f, 0, u"9.70"},
        {"inch, tight 1/4", 0.25f, UndersizeChoice::TightFit, 0.005f, 1, u"0.2344"},
        {"inch, loose 1/4", 0.25f, UndersizeChoice::LooseFit, 0.0125f, 1, u"0.2570"},
        {"inch, loose 5/8", 0.625f, UndersizeChoice::LooseFit, 0.03125f, 1, u"0.6406"},
        {"inch, custom: D - u", 0.25f, UndersizeChoice::Custom, 0.01f, 1, u"0.2400"},
        {"inch, no size: D - u", 0.3f, UndersizeChoice::Custom, 0.02f, 1, u"0.2800"},
    };
    for (const Case& c : cases) {
        const std::vector<DrillEntry> list =
            DrillEntries(c.d, c.choice, c.allowance, c.unit, kTexts);
        ASSERT_EQ(list.size(), 2u) << c.name;
        EXPECT_EQ(list[0].text, c.text) << c.name;
        EXPECT_FALSE(list[0].custom);
        EXPECT_TRUE(list[1].custom);
        EXPECT_EQ(list[1].text, TestText(IDS_LIST_CUSTOM));
    }
}

// ---------------------------------------------------------------- thread list

std::vector<std::u16string> ThreadBox(const ThreadList& list, const std::vector<int>& order) {
    // Maps the returned order to designations, so the vector reads as the combo box would show it.
    std::vector<std::u16string> out;
    for (int i : order)
        out.push_back(list.Records[i].Designation);
    return out;
}

// BuildThreadList fills list.Records and returns record indices in box order: ascending nominal
// diameter, and at equal diameter the fine MF thread before the coarse M one.
TEST(DrillingDepthThreads, MetricListSortedByDiameterFineBeforeCoarse) {
    ThreadList list;
    const std::vector<int> order = BuildThreadList(0, list);
    const std::vector<std::u16string> expected = {
        u"M3x0,5 M",   u"M3,5x0,6 M", u"M4x0.5 MF",  u"M4x0,7 M",   u"M5x0.5 MF",  u"M5x0,8 M",
        u"M6x0.75 MF", u"M6x1.0 M",   u"M7x0.75 MF", u"M8x1 MF",    u"M8x1.25 M",  u"M9x1 MF",
        u"M10x1 MF",   u"M10x1.5 M",  u"M12x1.5 MF", u"M12x1.75 M", u"M14x1.5 MF", u"M14x2.0 M",
        u"M16x1.5 MF", u"M16x2.0 M",  u"M18x2 MF",   u"M18x2.5 M",  u"M20x2 MF",   u"M20x2.5 M"};
    EXPECT_EQ(ThreadBox(list, order), expected);
    // The record just past the last listed one must have an empty designation, so nothing stale
    // sits after the list.
    EXPECT_EQ(list.Records[order.size()].Designation[0], 0) << "records beyond the list stay empty";
    const ThreadRecord* m10 = FindThread(list, u"M10x1.5 M");
    ASSERT_NE(m10, nullptr);
    // A metric record keeps its table values in millimetres, and ThreadsPerInch stays 0.
    EXPECT_EQ(m10->CoreHoleMm, 8.5f);
    EXPECT_EQ(m10->NominalMm, 10.0f);
    EXPECT_EQ(m10->PitchMm, 1.5f);
    EXPECT_EQ(m10->ThreadsPerInch, 0u);
}

// Inch threads sort by nominal diameter with UNC ahead of UNF at the same size, 28 entries in all.
TEST(DrillingDepthThreads, InchListSortedByDiameterUncBeforeUnf) {
    ThreadList list;
    const std::vector<int> order = BuildThreadList(1, list);
    const std::vector<std::u16string> box = ThreadBox(list, order);
    ASSERT_EQ(box.size(), 28u);
    EXPECT_EQ(box[0], u"4-40 UNC");
    EXPECT_EQ(box[1], u"4-48 UNF");
    EXPECT_EQ(box[8], u"1/4-20 UNC");
    EXPECT_EQ(box[9], u"1/4-28 UNF");
    EXPECT_EQ(box[26], u"1-8 UNC");
    EXPECT_EQ(box[27], u"1-14 UNF");
    // Checks the whole order is non-decreasing in NominalMm, beyond the six positions sampled
    // above.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(list.Records[order[i - 1]].NominalMm, list.Records[order[i]].NominalMm);
    // Inch values times 25.400051, kept to five decimals.
    const ThreadRecord* t = FindThread(list, u"1/4-20");
    ASSERT_NE(t, nullptr);
    // 0.2010 in × 25.400051 = 5.10541 mm and 0.25 in gives 6.35001 mm; the pitch is 1/20 in = 0.05
    // in = 1.27000 mm.
    EXPECT_FLOAT_EQ(t->CoreHoleMm, 5.10541f);
    EXPECT_FLOAT_EQ(t->NominalMm, 6.35001f);
    EXPECT_FLOAT_EQ(t->PitchMm, 1.27000f);
    EXPECT_FLOAT_EQ(t->PitchInch, 0.05f);
    EXPECT_EQ(t->ThreadsPerInch, 20u);
    // The box position noted at insertion: 1/4-20 UNC came fifth, after the
    // four smaller UNC threads; 1/4-28 UNF later went in behind it.
    EXPECT_EQ(t->ComboPosition, 4);
    // The final box position of 1/4-20 UNC is 8, not the noted 4, so ComboPosition records the
    // slot at insertion and later insertions do not update it.
    EXPECT_EQ(FindThread(list, u"1/4-28 UNF")->ComboPosition, 9);
}

// FindThread matches the text anywhere in a designation and returns the first match in box order;
// a text contained in no designation gives a null pointer.
TEST(DrillingDepthThreads, LookupTakesTheFirstDesignationContainingTheText) {
    ThreadList list;
    BuildThreadList(0, list);
    // Both M8x1 MF and M8x1.25 M contain "M8"; the fine one comes first in the box and is the one
    // returned.
    EXPECT_EQ(std::u16string(FindThread(list, u"M8")->Designation), u"M8x1 MF");
    EXPECT_EQ(FindThread(list, u"M30"), nullptr);
}

// ---------------------------------------------------------------- calculation

struct CalcCase {
    const char* name;
    uint8_t unit;
    // Selected before setup runs, since entering a mode resets the safety field.
    DepthMode mode;
    // Sets the fields and choices for one case on a state that already has its unit and mode.
    void (*setup)(DrillingDepthState&);
    std::vector<FieldText> expected; // every text the calculation writes
    // The state's calculated flag expected after the call; a case can write texts and still leave
    // it false.
    bool calculated;
    // The message CalculateDrillingDepths must return, DepthMessage::None when it should show
    // nothing.
    DepthMessage message;
};

// Mode selection comes before setup so that the safety value entering a mode writes cannot
// overwrite what setup puts in.
DrillingDepthState Prepared(const CalcCase& c) {
    DrillingDepthState s = Fresh(c.unit);
    SelectDepthMode(s, c.mode, kTexts);
    c.setup(s);
    return s;
}

// Each case's comment or name gives its arithmetic; millimetre texts are padded to six characters
// with two decimals, inch texts to seven with four.
std::vector<CalcCase> CalcCases() {
    return {
        {"drilling D 10 T 20: the angle 0 becomes 118",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // Only diameter and depth are set; the point angle left at 0 is replaced by 118,
             // which is why the angle control is written, and 20 + 0.5 + 3.00430 = 23.50430 shows
             // as 23.50.
             s.fields.diameter = 10;
             s.fields.depth = 20;
         },
         {{IDC_BTB_POINT_ANGLE, u"118.00"},
          {IDC_BTB_DRILLING_DEPTH, u" 23.50"},
          {IDC_BTB_POINT_LENGTH, u"  3.00"}},
         true,
         DepthMessage::None},
        {"drilling with the step 0.50 and an approach of 2",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // A braced assignment replaces the whole fields struct, so every member after
             // diameter, depth and point angle takes its default initializer or zero; safety and
             // approach are set afterwards for that reason.
             s.fields = {10, 20, 118};
             s.fields.safety = 0.5f;
             // The approach adds to the depth: 20 + 0.5 + 3.00430 + 2 = 25.50430, raised to 26.00
             // by the step 0.50.
             s.fields.approach = 2;
             SetRoundDrilling(s, true);
         },
         {{IDC_BTB_DRILLING_DEPTH, u" 26.00"}, {IDC_BTB_POINT_LENGTH, u"  3.00"}},
         true,
         DepthMessage::None},
        {"drilling a through hole: the workpiece height is the depth",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             s.fields = {10, 5, 118};
             s.fields.safety = 0.5f;
             s.fields.workpieceHeight = 30;
             // A through hole ignores the depth 5 and uses the workpiece height: 30 + 0.5 +
             // 3.00430 = 33.50430, shown as 33.50.
             s.throughHole = true;
         },
         {{IDC_BTB_DRILLING_DEPTH, u" 33.50"}, {IDC_BTB_POINT_LENGTH, u"  3.00"}},
         true,
         DepthMessage::None},
        {"inch drilling, step 0.0200: cut to four decimals, then raised",
         1,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // Point 1.90773 mm is 0.0751 in; the depth follows the same cut-then-raise as the
             // inch rule case above, ending at 0.8600 in.
             s.fields = {0.25f, 0.75f, 118};
             s.fields.safety = 0.02f;
             SetRoundDrilling(s, true);
         },
         {{IDC_BTB_DRILLING_DEPTH, u" 0.8600"}, {IDC_BTB_POINT_LENGTH, u" 0.0751"}},
         true,
         DepthMessage::None},
        // 0.98 + 0.02 in: exactly 1 in, a multiple of the step 0.02 as the field
        // holds it (the float 0.0199999995).
        {"inch drilling on a multiple of the step stays there",
         1,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // At 180 degrees the point length is 0, so the depth is 0.98 + 0.02 alone and must
             // not be raised to the next step.
             s.fields = {0.25f, 0.98f, 180};
             s.fields.safety = 0.02f;
             SetRoundDrilling(s, true);
         },
         {{IDC_BTB_DRILLING_DEPTH, u" 1.0000"}, {IDC_BTB_POINT_LENGTH, u" 0.0000"}},
         true,
         DepthMessage::None},
        {"drilling: zero depth leaves the window uncalculated",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // A zero depth leaves nothing to compute: no text is written, no message is raised,
             // and the state stays uncalculated.
             s.fields = {10, 0, 118};
         },
         {},
         false,
         DepthMessage::None},
        {"drilling: an angle below 90 changes no result",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             // DrillingDepth refuses an 80 degree angle, so the calculation writes nothing and
             // raises no message.
             s.fields = {10, 20, 80};
         },
         {},
         false,
         DepthMessage::None},
        {"drilling: the point reaches beyond the depth shown",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             s.fields = {10, 1, 118};
             s.fields.safety = 0;
             // 1 + 0 + 3.00430 - 2 = 2.00430: the depth still shows and counts as calculated, but
             // the 3.00 point exceeds it and the information message follows.
             s.fields.approach = -2; // an approach above the surface
         },
         {{IDC_BTB_DRILLING_DEPTH, u"  2.00"}, {IDC_BTB_POINT_LENGTH, u"  3.00"}},
         true,
         DepthMessage::PointDeeperDrilling},
        {"through hole with height 0: the workpiece message, no results",
         0,
         DepthMode::Drilling,
         [](DrillingDepthState& s) {
             s.fields = {10, 20, 118};
             // The braced list left the workpiece height at 0, so a through hole has no depth to
             // use and stops with the workpiece message.
             s.throughHole = true;
         },
         {},
         false,
         DepthMessage::WorkpieceHeightZero},
        // Reamer 10, -0.200: pre-drill 9.80. R = 20 + 1 = 21; drill 9.8 at 118
        // degrees: point 2.94422, depth 2.94422 + 21 + 0.5 = 24.44.
        {"reaming D 10, T 20, chamfer 1",
         0,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             // SetDepthDiameter builds the undersize and pre-drill lists for the reamer, so the
             // pre-drill 9.80 comes from the first allowance 0.2.
             SetDepthDiameter(s, 10, kTexts);
             s.fields.depth = 20;
             // The angle is left at 0 here too, hence the written 118.00; the undersize free field
             // is written as 0.000 in every reaming case.
             s.fields.chamfer = 1;
         },
         {{IDC_BTB_POINT_ANGLE, u"118.00"},
          {IDC_BTB_UNDERSIZE_FREE, u" 0.000"},
          {IDC_BTB_REAMING_DEPTH, u" 21.00"},
          {IDC_BTB_DRILLING_DEPTH, u" 24.44"},
          {IDC_BTB_POINT_LENGTH, u"  2.94"}},
         true,
         DepthMessage::None},
        // R = 20.8 raised to 21 by the reaming step (0.2 added). Through hole:
        // base 20.8, drilling 2.94422 + 20.8 + 0.5 = 24.24422, shown less the
        // chamfer: 23.44.
        {"reaming a through hole with the reaming step",
         0,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             SetDepthDiameter(s, 10, kTexts);
             s.fields.workpieceHeight = 20;
             s.throughHole = true;
             s.fields.chamfer = 0.8f;
             s.fields.pointAngle = 118;
             // The reaming step rounds the reaming depth only; the drilling depth keeps working
             // from the unrounded 20.8, as the comment above traces.
             SetRoundReaming(s, true);
         },
         {{IDC_BTB_UNDERSIZE_FREE, u" 0.000"},
          {IDC_BTB_REAMING_DEPTH, u" 21.00"},
          {IDC_BTB_DRILLING_DEPTH, u" 23.44"},
          {IDC_BTB_POINT_LENGTH, u"  2.94"}},
         true,
         DepthMessage::None},
        {"reaming: a free pre-drill wins and selects \"*Custom\"",
         0,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             SetDepthDiameter(s, 10, kTexts);
             s.fields.depth = 20;
             s.fields.chamfer = 1;
             s.fields.pointAngle = 90;
             // A free pre-drill of 9 replaces the suggestion: at 90 degrees the point is 9 / 2 =
             // 4.5, and 4.5 + 21 + 0.5 = 26.
             s.fields.drillFree = 9;
         },
         // point 4.5: 4.5 + 21 + 0.5 = 26.
         {{IDC_BTB_UNDERSIZE_FREE, u" 0.000"},
          {IDC_BTB_REAMING_DEPTH, u" 21.00"},
          {IDC_BTB_DRILLING_DEPTH, u" 26.00"},
          {IDC_BTB_POINT_LENGTH, u"  4.50"}},
         true,
         DepthMessage::None},
        {"reaming with chamfer 0: message, nothing else",
         0,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             SetDepthDiameter(s, 10, kTexts);
             s.fields.depth = 20;
             // The chamfer stays 0; only the undersize free text is written before the ChamferZero
             // message stops the calculation.
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_UNDERSIZE_FREE, u" 0.000"}},
         false,
         DepthMessage::ChamferZero},
        {"reaming without a pre-drill: only the reaming depth",
         0,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             // 200 mm lies beyond every allowance row, so there is no pre-drill: the reaming depth
             // 20 + 1 is still written, but no drilling depth and no calculated flag.
             SetDepthDiameter(s, 200, kTexts); // no allowance, no suggestion
             s.fields.depth = 20;
             s.fields.chamfer = 1;
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_UNDERSIZE_FREE, u" 0.000"}, {IDC_BTB_REAMING_DEPTH, u" 21.00"}},
         false,
         DepthMessage::None},
        // Inch reamer 1/4 tight: pre-drill 0.2344 in (5.95378 mm). T 1 in, chamfer
        // 0.05 in: R = 25.40005 + 1.27000 = 26.67005 mm = 1.0500 in. Point
        // 5.95378 / 3.32856 = 1.78869 mm; 1.78869 + 26.67005 + 0.508 = 28.96674
        // mm = 1.14042 in.
        {"inch reaming 1/4 tight fit",
         1,
         DepthMode::Reaming,
         [](DrillingDepthState& s) {
             SetDepthDiameter(s, 0.25f, kTexts);
             s.fields.depth = 1;
             s.fields.chamfer = 0.05f;
             // The point uses tan 59° × 2 = 3.32856; the text results follow from the millimetre
             // sums divided by 25.400051.
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_UNDERSIZE_FREE, u" 0.000"},
          {IDC_BTB_REAMING_DEPTH, u" 1.0500"},
          {IDC_BTB_DRILLING_DEPTH, u" 1.1404"},
          {IDC_BTB_POINT_LENGTH, u" 0.0704"}},
         true,
         DepthMessage::None},
        // M10x1.5, 3 pitches: n = 4.5; P = 15 + 4.5 = 19.5; core hole 8.5: point
        // 2.55366, drilling 2.55366 + 19.5 + 0.5 = 22.55.
        {"thread M10x1.5, lead-in 3 pitches",
         0,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             // Position 13 of the metric box is M10x1.5 M, with pitch 1.5 and core hole 8.5.
             ChooseThread(s, 13);
             s.leadIn = LeadInKind::Pitches;
             // With pitches the lead-in is whole pitches: 3.7 is cut to 3, and 3 × 1.5 = 4.5 mm.
             s.fields.chamfer = 3.7f; // the fraction is cut off
             s.fields.depth = 15;
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_REAMING_DEPTH, u" 19.50"},
          {IDC_BTB_DRILLING_DEPTH, u" 22.55"},
          {IDC_BTB_POINT_LENGTH, u"  2.55"}},
         true,
         DepthMessage::None},
        // Tapping 15 + 2.2 = 17.2 -> 17.5 (step 0.5, 0.3 added), + la 1 = 18.5 on
        // the step. Through hole: base 18.5 - 2.2 - 0.3 = 16; point of 8.5 =
        // 2.55366; 2.55366 + 16 + 0.5 = 19.05.
        {"thread through hole with tapping step and approach",
         0,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             ChooseThread(s, 13);
             s.leadIn = LeadInKind::Length;
             s.fields.chamfer = 2.2f;
             s.fields.workpieceHeight = 15;
             s.throughHole = true;
             s.fields.approach = 1;
             s.fields.pointAngle = 118;
             // In thread mode the reaming rounding box rounds the tapping depth, so its step of
             // 0.5 applies here.
             SetRoundReaming(s, true);
         },
         {{IDC_BTB_REAMING_DEPTH, u" 18.50"},
          {IDC_BTB_DRILLING_DEPTH, u" 19.05"},
          {IDC_BTB_POINT_LENGTH, u"  2.55"}},
         true,
         DepthMessage::None},
        {"thread with lead-in 0: message",
         0,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             // ChooseThread clears the lead-in, so with nothing entered after it the calculation
             // stops with LeadInZero.
             ChooseThread(s, 13);
             s.fields.depth = 15;
             s.fields.pointAngle = 118;
         },
         {},
         false,
         DepthMessage::LeadInZero},
        {"thread with neither lead-in radio set: message",
         0,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             ChooseThread(s, 13);
             // Neither lead-in kind set counts as a zero lead-in even with a value of 2 in the
             // field.
             s.leadIn = LeadInKind::None;
             s.fields.chamfer = 2;
             s.fields.depth = 15;
             s.fields.pointAngle = 118;
         },
         {},
         false,
         DepthMessage::LeadInZero},
        {"thread not chosen: tapping depth 0, uncalculated",
         0,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             // No thread is chosen, so only the tapping depth is written, as 0.00, and the window
             // stays uncalculated without a message.
             s.fields.chamfer = 2;
             s.fields.depth = 15;
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_REAMING_DEPTH, u"  0.00"}},
         false,
         DepthMessage::None},
        // 1/4-20 UNC, 2 pitches of 0.05 in: n = 2.54 mm; t 0.5 in: P = 15.24003
        // mm = 0.6000 in. Tap drill 5.10541: point 1.53382; drilling 1.53382 +
        // 15.24003 + 0.508 = 17.28185 mm = 0.68039 in.
        {"inch thread 1/4-20, two pitches",
         1,
         DepthMode::ThreadCoreHole,
         [](DrillingDepthState& s) {
             // Position 8 of the inch box is 1/4-20 UNC, tap drill 0.2010 in with 20 threads per
             // inch.
             ChooseThread(s, 8);
             s.leadIn = LeadInKind::Pitches;
             s.fields.chamfer = 2;
             s.fields.depth = 0.5f;
             s.fields.pointAngle = 118;
         },
         {{IDC_BTB_REAMING_DEPTH, u" 0.6000"},
          {IDC_BTB_DRILLING_DEPTH, u" 0.6804"},
          {IDC_BTB_POINT_LENGTH, u" 0.0604"}},
         true,
         DepthMessage::None},
    };
}

// The whole list of written texts is compared, so an extra, missing or reordered write fails a
// case just as a wrong value does.
TEST(DrillingDepthCalculation, FieldsAndMessagesByModeAndUnit) {
    for (const CalcCase& c : CalcCases()) {
        DrillingDepthState s = Prepared(c);
        const DepthUpdate u = CalculateDrillingDepths(s);
        EXPECT_EQ(u.texts, c.expected) << c.name;
        EXPECT_EQ(s.calculated, c.calculated) << c.name;
        EXPECT_EQ(u.message, c.message) << c.name;
    }
}

// A refused or stopped calculation must leave the previous results in the state rather than
// clearing them.
TEST(DrillingDepthCalculation, AStoppedCalculationKeepsTheResults) {
    DrillingDepthState s = Fresh();
    s.fields = {10, 20, 118};
    s.fields.safety = 0.5f;
    CalculateDrillingDepths(s);
    ASSERT_TRUE(s.calculated);
    const DepthResults before = s.results;
    // 200 degrees lies outside 90 to 180, so the calculation writes nothing at all.
    s.fields.pointAngle = 200;
    EXPECT_TRUE(CalculateDrillingDepths(s).texts.empty());
    s.fields.pointAngle = 118;
    s.throughHole = true;
    // The braced list above left the workpiece height at 0, so the through hole stops with the
    // workpiece message.
    EXPECT_EQ(CalculateDrillingDepths(s).message, DepthMessage::WorkpieceHeightZero);
    EXPECT_EQ(s.results.drillingDepthMm, before.drillingDepthMm);
    EXPECT_EQ(s.results.pointLengthMm, before.pointLengthMm);
}

TEST(DrillingDepthCalculation, FreePreDrillSelectsCustom) {
    DrillingDepthState s = Fresh();
    SelectDepthMode(s, DepthMode::Reaming, kTexts);
    SetDepthDiameter(s, 10, kTexts);
    s.fields = {10, 20, 118, 1};
    // Set after the braced assignment, which would otherwise reset it to its default.
    s.fields.drillFree = 9;
    const DepthUpdate u = CalculateDrillingDepths(s);
    EXPECT_TRUE(u.listsChanged);
    // A free pre-drill moves the drill box to its custom entry and reports that the lists changed.
    EXPECT_TRUE(s.drills[s.drillPos].custom);
    EXPECT_TRUE(Visible(s, IDC_BTB_DRILL_FREE));
    // Choosing the suggestion again takes it: the free value is cleared.
    const DepthUpdate back = ChooseDrill(s, 0);
    EXPECT_EQ(s.fields.drillFree, 0);
    EXPECT_EQ(TextOf(back.texts, IDC_BTB_DRILL_FREE), u"0");
    CalculateDrillingDepths(s);
    EXPECT_NEAR(s.results.drillMm, 9.8, 1e-5);
}

// Error messages carry a text id, the IDS_ERROR caption, the error icon and a beep; the two point
// messages have no text id, only built-in texts, an information icon and no beep.
TEST(DrillingDepthMessages, TextsCaptionsAndIcons) {
    struct Case {
        DepthMessage m;
        uint32_t text;
        const char16_t* builtIn;
        const char16_t* caption;
        MessageIcon icon;
        bool beep;
    };
    const Case cases[] = {
        {DepthMessage::ChamferZero, IDS_BTB_CHAMFER_ZERO,
         u"*Fasenhöhe / Anschnitt der Reibahle darf nicht 0 sein.", u"*Fehler", MessageIcon::Error,
         true},
        {DepthMessage::LeadInZero, IDS_BTB_LEAD_IN_ZERO,
         u"*Anschnitt des Gewindebohrers darf nicht 0 sein.", u"*Fehler", MessageIcon::Error, true},
        {DepthMessage::WorkpieceHeightZero, IDS_BTB_WORKPIECE_HEIGHT_ZERO,
         u"*Die Werkstückdicke darf nicht 0 sein.", u"*Fehler", MessageIcon::Error, true},
        {DepthMessage::PointDeeperDrilling, 0,
         u"Bohrungstiefe kleiner als Kegelspitzentiefe des Bohrers", u"Info",
         MessageIcon::Information, false},
        {DepthMessage::PointDeeper, 0, u"*Bohrungstiefe kleiner als Kegelspitzentiefe des Bohrers",
         u"Info", MessageIcon::Information, false},
    };
    for (const Case& c : cases) {
        const MessageSpec m = DepthMessageSpec(c.m);
        EXPECT_EQ(m.textId, c.text);
        EXPECT_EQ(std::u16string(m.builtInText), c.builtIn);
        EXPECT_EQ(std::u16string(m.builtInCaption), c.caption);
        // The caption id is IDS_ERROR exactly when the message has a text id, and 0 otherwise.
        EXPECT_EQ(m.captionId, c.text != 0 ? static_cast<uint32_t>(IDS_ERROR) : 0u);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.beep, c.beep);
        // The built-in text is the fallback of the text table.
        if (c.text != 0) {
            // The spec's built-in text must equal the table fallback for the same id, so the two
            // stay the same.
            EXPECT_EQ(std::u16string(FallbackText(c.text)), c.builtIn);
        }
    }
}

// ---------------------------------------------------------------- layout and actions

TEST(DrillingDepthLayout, ControlsShownByMode) {
    // The shown vectors below list one flag per control in this order.
    const uint16_t ids[] = {IDC_BTB_DIAMETER,      IDC_BTB_THREAD,         IDC_BTB_CORE_HOLE,
                            IDC_BTB_CHAMFER,       IDC_BTB_LEAD_IN_LENGTH, IDC_BTB_UNDERSIZE,
                            IDC_BTB_DRILL,         IDC_BTB_DRILL_LABEL,    IDC_BTB_ROUND_REAMING,
                            IDC_BTB_REAMING_DEPTH, IDC_BTB_POINT_LENGTH,   IDC_BTB_DEPTH};
    struct Case {
        DepthMode mode;
        std::vector<bool> shown;
    };
    // Drilling shows only diameter, point length and depth of these; reaming adds chamfer,
    // undersize, drill and reaming controls and drops the point length; thread mode swaps the
    // diameter for thread and core hole and adds the lead-in length.
    const Case cases[] = {
        {DepthMode::Drilling,
         {true, false, false, false, false, false, false, false, false, false, true, true}},
        {DepthMode::Reaming,
         {true, false, false, true, false, true, true, true, true, true, false, true}},
        {DepthMode::ThreadCoreHole,
         {false, true, true, true, true, false, false, true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        DrillingDepthState s = Fresh();
        SelectDepthMode(s, c.mode, kTexts);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(Visible(s, ids[i]), c.shown[i])
                << "mode " << static_cast<int>(c.mode) << " control " << ids[i];
    }
}

TEST(DrillingDepthLayout, ThreadModeRelabelsThreeControls) {
    // Returns 0 when the mode lists no label for the control.
    auto label = [](DepthMode mode, uint16_t id) {
        for (const ControlLabel& l : DepthLabels(mode))
            if (l.controlId == id)
                return l.stringId;
        return 0u;
    };
    // Thread mode relabels the reaming depth, the chamfer label and the reaming rounding box as
    // tapping depth, lead-in and tapping rounding.
    EXPECT_EQ(label(DepthMode::Reaming, IDC_BTB_REAMING_DEPTH_LABEL), IDS_BTB_LABEL_REAMING_DEPTH);
    EXPECT_EQ(label(DepthMode::ThreadCoreHole, IDC_BTB_REAMING_DEPTH_LABEL),
              IDS_BTB_LABEL_TAPPING_DEPTH);
    EXPECT_EQ(label(DepthMode::Reaming, IDC_BTB_CHAMFER_LABEL), IDS_BTB_LABEL_CHAMFER);
    EXPECT_EQ(label(DepthMode::ThreadCoreHole, IDC_BTB_CHAMFER_LABEL), IDS_BTB_LABEL_LEAD_IN);
    EXPECT_EQ(label(DepthMode::Reaming, IDC_BTB_ROUND_REAMING), IDS_BTB_CHECK_ROUND_REAMING);
    EXPECT_EQ(label(DepthMode::ThreadCoreHole, IDC_BTB_ROUND_REAMING), IDS_BTB_CHECK_ROUND_TAPPING);
}

// Without a library the window may write the built-in text of a label as it
// stands: those of the drilling and reaming modes are the template's own, and
// the thread mode's replacements carry "[mm]" the same way.
TEST(DrillingDepthLayout, BuiltInLabelsAreTheTemplateTexts) {
    // Maps each control id in the resource script to its template text, using the id header to
    // resolve the names.
    const std::map<int, std::u16string> tmpl = test::TemplateTexts("btb.rc", "btb_ids.h");
    for (const ControlLabel& l : DepthLabels(DepthMode::Reaming)) {
        // Every reaming-mode label must exist in the template, and its fallback text must equal
        // the template text exactly.
        ASSERT_TRUE(tmpl.count(l.controlId)) << l.controlId;
        EXPECT_EQ(std::u16string(FallbackText(l.stringId)), tmpl.at(l.controlId)) << l.controlId;
    }
    for (const ControlLabel& l : DepthLabels(DepthMode::ThreadCoreHole))
        EXPECT_EQ(FallbackText(l.stringId)[0], u'*') << l.controlId;
}

// Entering a different mode writes the default safety, 0.50 mm or 0.02 in, over whatever was
// entered, and asks for a new layout.
TEST(DrillingDepthActions, EnteringAModeResetsTheSafetyValue) {
    for (uint8_t unit : {0, 1}) {
        DrillingDepthState s = Fresh(unit);
        s.fields.safety = 3;
        const DepthUpdate u = SelectDepthMode(s, DepthMode::Reaming, kTexts);
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_SAFETY), unit ? u"  0.02" : u"  0.50");
        EXPECT_EQ(s.fields.safety, unit ? 0.02f : 0.5f);
        EXPECT_TRUE(u.layoutChanged);
        // Clicking the mode already set changes nothing.
        s.fields.safety = 3;
        // Reselecting the mode already active returns no texts and leaves the safety as entered.
        EXPECT_TRUE(SelectDepthMode(s, DepthMode::Reaming, kTexts).texts.empty());
        EXPECT_EQ(s.fields.safety, 3);
    }
}

TEST(DrillingDepthActions, RoundingBoxesAndThroughHole) {
    for (uint8_t unit : {0, 1}) {
        DrillingDepthState s = Fresh(unit);
        // Checking the box writes the default step, 0.50 mm or 0.0200 in, and shows the step
        // field; with nothing yet calculated no recalculation is asked for.
        DepthUpdate u = SetRoundDrilling(s, true);
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_DRILLING_STEP), unit ? u"0.0200" : u"0.50");
        EXPECT_TRUE(Visible(s, IDC_BTB_DRILLING_STEP));
        EXPECT_FALSE(u.recalculate);
        // Marks the state as calculated so the next change asks for a recalculation.
        s.calculated = true;
        // Unchecking clears the step to 0, writes an empty text, hides the field and asks for a
        // recalculation.
        u = SetRoundDrilling(s, false);
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_DRILLING_STEP), u"");
        EXPECT_EQ(s.fields.drillingStep, 0);
        EXPECT_FALSE(Visible(s, IDC_BTB_DRILLING_STEP));
        EXPECT_TRUE(u.recalculate);
        u = SetRoundReaming(s, true);
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_REAMING_STEP), unit ? u"0.0200" : u"0.50");
        EXPECT_EQ(s.fields.reamingStep, unit ? 0.02f : 0.5f);
    }
    DrillingDepthState s = Fresh();
    s.fields.workpieceHeight = 42;
    // A through hole copies the workpiece height into the depth and hides the depth field.
    DepthUpdate u = SetThroughHole(s, true);
    EXPECT_FALSE(Visible(s, IDC_BTB_DEPTH));
    EXPECT_EQ(s.fields.depth, 42);
    EXPECT_EQ(TextOf(u.texts, IDC_BTB_DEPTH), u" 42.00");
    // Unchecking shows the depth field again and resets the workpiece height to 100.
    u = SetThroughHole(s, false);
    EXPECT_TRUE(Visible(s, IDC_BTB_DEPTH));
    EXPECT_EQ(s.fields.workpieceHeight, 100);
    EXPECT_EQ(TextOf(u.texts, IDC_BTB_WORKPIECE_HEIGHT), u"100.00");
}

TEST(DrillingDepthActions, ReamingListsFollowDiameterAndUndersize) {
    DrillingDepthState s = Fresh();
    SelectDepthMode(s, DepthMode::Reaming, kTexts);
    // A diameter of 10 falls in the 10 to 20 row... no, in the 5 to 10 row, whose allowances are
    // 0.2 and 0.3, and the first of them gives the pre-drill 9.80.
    DepthUpdate u = SetDepthDiameter(s, 10, kTexts);
    EXPECT_TRUE(u.listsChanged);
    EXPECT_EQ(Texts(s.undersizes),
              (std::vector<std::u16string>{u"-0.200", u"-0.300", TestText(IDS_LIST_CUSTOM)}));
    EXPECT_EQ(s.drills[0].text, u"9.80");
    // The second allowance, 0.3, gives 10 - 0.3 = 9.7 and keeps the free field hidden.
    ChooseUndersize(s, 1, kTexts);
    EXPECT_EQ(s.drills[0].text, u"9.70");
    EXPECT_FALSE(Visible(s, IDC_BTB_UNDERSIZE_FREE));
    // "*Custom": the free field shows "0" and its value makes the suggestion.
    u = ChooseUndersize(s, 2, kTexts);
    EXPECT_EQ(TextOf(u.texts, IDC_BTB_UNDERSIZE_FREE), u"0");
    EXPECT_TRUE(Visible(s, IDC_BTB_UNDERSIZE_FREE));
    EXPECT_EQ(s.drills[0].text, u"10.00");
    // The sign is dropped: 10 - 0.4 = 9.6 gives 9.60.
    SetUndersizeFree(s, -0.4f, kTexts); // the absolute value counts
    EXPECT_EQ(s.drills[0].text, u"9.60");
    // Choosing "*Custom" in the drill box shows its free field.
    u = ChooseDrill(s, 1);
    EXPECT_TRUE(Visible(s, IDC_BTB_DRILL_FREE));
    EXPECT_EQ(TextOf(u.texts, IDC_BTB_DRILL_FREE), u"0");
}

TEST(DrillingDepthActions, ChoosingAThreadShowsItsCoreHoleAndClearsTheLeadIn) {
    for (uint8_t unit : {0, 1}) {
        DrillingDepthState s = Fresh(unit);
        SelectDepthMode(s, DepthMode::ThreadCoreHole, kTexts);
        s.fields.chamfer = 3;
        // Positions 8 and 13 are 1/4-20 UNC and M10x1.5 M; the core hole is written in the display
        // unit, 0.2010 in or 8.50 mm.
        const DepthUpdate u = ChooseThread(s, unit ? 8 : 13);
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_CORE_HOLE), unit ? u" 0.2010" : u"  8.50");
        // Choosing a thread clears the lead-in field and its value, so a lead-in from an earlier
        // thread is never reused.
        EXPECT_EQ(TextOf(u.texts, IDC_BTB_CHAMFER), u"0");
        EXPECT_EQ(s.fields.chamfer, 0);
        EXPECT_EQ(std::u16string(ChosenThread(s)->Designation),
                  unit ? u"1/4-20 UNC" : u"M10x1.5 M");
        // A position beyond the list changes nothing and writes no text.
        EXPECT_TRUE(ChooseThread(s, 99).texts.empty());
    }
}

// ---------------------------------------------------------------- opening and saving

TEST(DrillingDepthOpening, DefaultsWithoutSavedInputs) {
    BtbSavedInputs part{};
    DepthOpening o;
    o.openReportsAutomatically = true;
    // Opening marks the saved part valid even when it started empty, so a later save or open finds
    // it in use.
    DrillingDepthState s = OpenDrillingDepths(o, part, kTexts);
    EXPECT_EQ(part.Valid, 1);
    EXPECT_EQ(s.mode, DepthMode::Drilling);
    EXPECT_EQ(s.leadIn, LeadInKind::Length);
    // autoOpen is taken from openReportsAutomatically in the opening request.
    EXPECT_TRUE(s.autoOpen);
    EXPECT_FALSE(s.locked);
    EXPECT_FALSE(Visible(s, IDC_BTB_BACK));
    const std::vector<FieldText> texts = DepthInputTexts(s);
    EXPECT_EQ(TextOf(texts, IDC_BTB_SAFETY), u"  0.50");
    EXPECT_EQ(TextOf(texts, IDC_BTB_APPROACH), u"  0.00");
    o.lengthUnit = 1;
    // The part is emptied again so the inch opening also starts from defaults rather than from the
    // inputs just marked valid.
    part = {};
    EXPECT_EQ(TextOf(DepthInputTexts(OpenDrillingDepths(o, part, kTexts)), IDC_BTB_SAFETY),
              u"  0.02");
}

TEST(DrillingDepthOpening, SavedInputsComeBack) {
    for (uint8_t unit : {0, 1}) {
        // Each unit saves a reaming setup with a non-default undersize, rounding box and
        // auto-open, then reopens it from the part alone.
        DrillingDepthState s = Fresh(unit);
        SelectDepthMode(s, DepthMode::Reaming, kTexts);
        SetDepthDiameter(s, unit ? 0.25f : 10.0f, kTexts);
        ChooseUndersize(s, 1, kTexts);
        // 20.125 needs three decimals; the depth text keeps them as 20.125 instead of rounding to
        // two.
        s.fields.depth = unit ? 0.8f : 20.125f;
        s.fields.chamfer = unit ? 0.0625f : 1;
        s.fields.pointAngle = 130;
        s.fields.approach = unit ? 0.04f : 2;
        s.fields.drillFree = 0;
        SetRoundReaming(s, true);
        s.throughHole = false;
        s.autoOpen = true;
        CalculateDrillingDepths(s);
        BtbSavedInputs part{};
        SaveDrillingDepthInputs(s, part);
        EXPECT_EQ(part.Valid, 1);

        DepthOpening o;
        o.lengthUnit = unit;
        const DrillingDepthState r = OpenDrillingDepths(o, part, kTexts);
        EXPECT_EQ(r.mode, DepthMode::Reaming);
        EXPECT_EQ(r.undersizePos, 1);
        EXPECT_EQ(r.drills[0].text, s.drills[0].text);
        EXPECT_TRUE(r.roundReaming);
        EXPECT_TRUE(r.calculated);
        EXPECT_TRUE(r.autoOpen);
        // Every input text must come back identical, which also covers the fields not asserted one
        // by one.
        EXPECT_EQ(DepthInputTexts(r), DepthInputTexts(s));
        EXPECT_EQ(TextOf(DepthInputTexts(r), IDC_BTB_DEPTH), unit ? u" 0.8000" : u"20.125");
    }
    DrillingDepthState s = Fresh();
    SelectDepthMode(s, DepthMode::ThreadCoreHole, kTexts);
    // Position 5 of the metric box is M5x0,8 M; the saved position must reselect that thread and
    // the lead-in kind.
    ChooseThread(s, 5);
    s.leadIn = LeadInKind::Pitches;
    BtbSavedInputs part{};
    SaveDrillingDepthInputs(s, part);
    const DrillingDepthState r = OpenDrillingDepths(DepthOpening{}, part, kTexts);
    EXPECT_EQ(r.threadPos, 5);
    EXPECT_EQ(r.leadIn, LeadInKind::Pitches);
    EXPECT_EQ(std::u16string(ChosenThread(r)->Designation), u"M5x0,8 M");
}

// Builds an opening as requested by kWindowStft: the handover flag set and the pin diameter packed
// with HandoverBits into handover3.
DepthOpening FromDowelPins(float pinDiameter, uint8_t unit = 0) {
    DepthOpening o;
    o.lengthUnit = unit;
    o.requestingCode = kWindowStft;
    o.handoverFlag = true;
    o.handover3 = HandoverBits(pinDiameter);
    return o;
}

// A kWindowStft request with a diameter opens locked in reaming, overriding the saved mode,
// through hole and depth.
TEST(DrillingDepthOpening, FromTheDowelPinWindowLockedInReaming) {
    BtbSavedInputs part{};
    part.Valid = 1;
    part.Mode = 3;
    part.ThroughHole = 1; // would put a plate in place of the depth 0
    part.WorkpieceHeight = 30;
    part.Depth = 25;
    DrillingDepthState s = OpenDrillingDepths(FromDowelPins(6), part, kTexts);
    EXPECT_TRUE(s.locked);
    EXPECT_EQ(s.mode, DepthMode::Reaming);
    EXPECT_EQ(s.fields.depth, 0);
    EXPECT_FALSE(s.throughHole);
    EXPECT_EQ(s.fields.pointAngle, 118);
    // The handed diameter 6 is written with four decimals; it lies in the 5 to 10 row, so the
    // undersizes are 0.2 and 0.3.
    EXPECT_EQ(TextOf(DepthInputTexts(s), IDC_BTB_DIAMETER), u" 6.0000");
    EXPECT_EQ(Texts(s.undersizes),
              (std::vector<std::u16string>{u"-0.200", u"-0.300", TestText(IDS_LIST_CUSTOM)}));
    // While locked the depth field and both other mode buttons are hidden and the back button is
    // shown.
    EXPECT_FALSE(Visible(s, IDC_BTB_DEPTH));
    EXPECT_FALSE(Visible(s, IDC_BTB_MODE_DRILLING));
    EXPECT_FALSE(Visible(s, IDC_BTB_MODE_THREAD));
    EXPECT_TRUE(Visible(s, IDC_BTB_BACK));
    // The mode buttons do nothing while locked.
    EXPECT_TRUE(SelectDepthMode(s, DepthMode::Drilling, kTexts).texts.empty());
    EXPECT_EQ(s.mode, DepthMode::Reaming);

    // Another window, or no diameter: not locked.
    part = {};
    // A diameter of 0, or a request from kWindowSdr, opens unlocked.
    DepthOpening o = FromDowelPins(0);
    EXPECT_FALSE(OpenDrillingDepths(o, part, kTexts).locked);
    o = FromDowelPins(6);
    o.requestingCode = kWindowSdr;
    EXPECT_FALSE(OpenDrillingDepths(o, part, kTexts).locked);
}

TEST(DrillingDepthReturn, TheDowelPinWindowGetsTheExtraDepthsOfTheReamer) {
    BtbSavedInputs part{};
    DrillingDepthState s = OpenDrillingDepths(FromDowelPins(6), part, kTexts);
    s.fields.chamfer = 1;
    s.fields.approach = 3; // not part of the depths handed back
    // Safety is set explicitly so the returned sum does not rest on the opening default.
    s.fields.safety = 0.5f;
    CalculateDrillingDepths(s);
    ASSERT_TRUE(s.calculated);
    // R = 0 + 1 = 1; pre-drill 5.80: point 1.74249; 1.74249 + 1 + 0.5.
    WindowSwitchRequest req{};
    // Worked case: reaming depth 0 + 1 = 1; pre-drill 6 - 0.2 = 5.8 gives a point of 5.8 / 3.32856
    // = 1.74249, and 1.74249 + 1 + 0.5 = 3.24249 is the drilling depth, the approach left out.
    FillDepthReturn(s, req);
    EXPECT_EQ(req.HandoverFlag, 1);
    // The first handed value is the drilling depth and the second the reaming depth, both read
    // back through HandoverFloat.
    EXPECT_NEAR(HandoverFloat(req.HandoverValues[0]), 3.24249, 1e-5);
    EXPECT_FLOAT_EQ(HandoverFloat(req.HandoverValues[1]), 1.0f);
    EXPECT_EQ(DepthReturnTarget(kWindowStft), std::optional<uint32_t>(kWindowStft));

    // For a caller other than kWindowStft nothing is handed back: the flag stays 0 and the values
    // stay empty.
    s.callerCode = kWindowSdr;
    req = {};
    FillDepthReturn(s, req);
    EXPECT_EQ(req.HandoverFlag, 0);
    EXPECT_EQ(req.HandoverValues[0], 0u);
}

TEST(DrillingDepthReturn, ServedCallers) {
    // Codes 120 to 133 are returned to themselves except 124 and 129, which get no target, nor do
    // the codes outside that range.
    for (uint32_t code : {120, 121, 122, 123, 125, 126, 127, 128, 130, 131, 132, 133})
        EXPECT_EQ(DepthReturnTarget(code), std::optional<uint32_t>(code)) << code;
    for (uint32_t code : {0, 124, 129, 134, 140})
        EXPECT_FALSE(DepthReturnTarget(code)) << code;
}

// ---------------------------------------------------------------- report

const uint32_t kMm = IDS_UNIT_MM;
const uint32_t kIn = IDS_UNIT_IN;
const uint32_t kDeg = IDS_UNIT_DEG;

// The fixed report header: window title, stamp, blank line, mode title, dash line, blank line,
// inputs heading.
std::vector<std::u16string> Head(uint32_t mode) {
    return {TestText(IDS_WINDOW_BTB),    kStamp, u"", TestText(mode), kDash69, u"",
            TestText(IDS_INPUTS_HEADING)};
}

// Takes the first list by value so the caller's copy is left as it was and the appended result is
// returned.
std::vector<std::u16string> With(std::vector<std::u16string> a,
                                 const std::vector<std::u16string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DrillingDepthReport, DrillingInMillimetres) {
    DrillingDepthState s = Fresh();
    // The angle 0 is reported as 118.00, so the report shows the value the calculation replaced,
    // not the one entered.
    s.fields = {10, 20, 0};
    s.fields.safety = 0.5f;
    // The default step 0.50 is reported and raises 23.50430 to 24.00 in the results.
    SetRoundDrilling(s, true);
    CalculateDrillingDepths(s);
    const auto lines =
        With(Head(IDS_BTB_MODE_DRILLING),
             {V(IDS_BTB_REPORT_DIAMETER, kMm, u"10.00"), V(IDS_BTB_REPORT_DEPTH, kMm, u"20.00"),
              V(IDS_BTB_REPORT_POINT_ANGLE, kDeg, u"118.00"),
              V(IDS_BTB_REPORT_DRILLING_STEP, kMm, u"0.50"), V(IDS_BTB_REPORT_SAFETY, kMm, u"0.50"),
              V(IDS_BTB_REPORT_APPROACH, kMm, u"0.00"),
              V(IDS_BTB_REPORT_THROUGH_HOLE, 0, TestText(IDS_BTB_NO)),
              TestText(IDS_RESULTS_HEADING), V(IDS_BTB_REPORT_DRILLING_DEPTH, kMm, u"24.00"),
              V(IDS_BTB_REPORT_POINT_LENGTH, kMm, u"3.00")});
    // The stamp and line break are arguments of the report builder, so the expected text is joined
    // with the same ones.
    EXPECT_EQ(BuildDrillingDepthReport(s, kTexts, kStamp, u"\r"), Join(lines));
}

// The inch report adds chamfer, allowance and drill to the inputs, shows the angle with four
// decimals like other inch values, and lists the reaming depth after the point length.
TEST(DrillingDepthReport, ReamingInInches) {
    DrillingDepthState s = Fresh(1);
    SelectDepthMode(s, DepthMode::Reaming, kTexts);
    SetDepthDiameter(s, 0.25f, kTexts);
    s.fields.depth = 1;
    s.fields.chamfer = 0.05f;
    s.fields.pointAngle = 118;
    s.throughHole = false;
    CalculateDrillingDepths(s);
    const auto lines = With(
        Head(IDS_BTB_MODE_REAMING),
        {V(IDS_BTB_REPORT_REAMER_DIAMETER, kIn, u"0.2500"), V(IDS_BTB_REPORT_DEPTH, kIn, u"1.0000"),
         V(IDS_BTB_REPORT_POINT_ANGLE, kDeg, u"118.0000"),
         V(IDS_BTB_REPORT_CHAMFER, kIn, u"0.0500"), V(IDS_BTB_REPORT_ALLOWANCE, kIn, u"0.0050"),
         V(IDS_BTB_REPORT_DRILL, kIn, u"0.2344"), V(IDS_BTB_REPORT_DRILLING_STEP, kIn, u"0.0000"),
         V(IDS_BTB_REPORT_REAMING_STEP, kIn, u"0.0000"), V(IDS_BTB_REPORT_SAFETY, kIn, u"0.0200"),
         V(IDS_BTB_REPORT_APPROACH, kIn, u"0.0000"),
         V(IDS_BTB_REPORT_THROUGH_HOLE, 0, TestText(IDS_BTB_NO)), TestText(IDS_RESULTS_HEADING),
         V(IDS_BTB_REPORT_DRILLING_DEPTH, kIn, u"1.1404"),
         V(IDS_BTB_REPORT_POINT_LENGTH, kIn, u"0.0704"),
         V(IDS_BTB_REPORT_REAMING_DEPTH, kIn, u"1.0500")});
    EXPECT_EQ(BuildDrillingDepthReport(s, kTexts, kStamp, u"\r"), Join(lines));
}

TEST(DrillingDepthReport, ThreadWithTheBuiltInTexts) {
    DrillingDepthState s = Fresh();
    SelectDepthMode(s, DepthMode::ThreadCoreHole, kTexts);
    ChooseThread(s, 13);
    s.leadIn = LeadInKind::Pitches;
    s.fields.chamfer = 3;
    s.fields.depth = 15;
    s.fields.pointAngle = 118;
    CalculateDrillingDepths(s);
    // Built with the fallback texts and a two-character line break, so the header must open the
    // text exactly as shown.
    const std::u16string text = BuildDrillingDepthReport(s, kBuiltIn, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Bohrtiefen\r\n" + kStamp + u"\r\n\r\n*Gewinde Kernloch\r\n", 0), 0u);
    // Without a library the unit texts are empty: the labels stand alone.
    auto valueAfter = [&](std::u16string_view label, size_t n) {
        const size_t at = text.find(u"\n" + std::u16string(label) + u"  ");
        return at == std::u16string::npos ? std::u16string() : text.substr(at + 62, n);
    };
    EXPECT_EQ(valueAfter(u"*Gewinde", 14), u"\t: M10x1.5 M\r\n");
    // 3 pitches of 1.5 give 4.50, and 15 + 4.5 gives the tapping depth 19.50.
    EXPECT_EQ(valueAfter(u"*Anschnitt Gewindebohrer", 9), u"\t: 4.50\r\n");
    EXPECT_EQ(valueAfter(u"*Gewindetiefe", 10), u"\t: 19.50\r\n");
}

// ---------------------------------------------------------------- sketch

TEST(DrillingDepthSketch, PointBelowTheHoleInsideTheBox) {
    DrillingDepthState s = Fresh();
    // A fresh state has neither diameter nor depth, so no sketch is built.
    EXPECT_FALSE(BuildDrillingSketch(s).valid);
    s.fields = {10, 20, 118};
    const DrillingSketch k = BuildDrillingSketch(s);
    ASSERT_TRUE(k.valid);
    // All these points lie in the unit square, so the sketch is scaled to fit the box.
    for (const SketchPoint& p : {k.workpiece[0], k.workpiece[1], k.hole[0], k.hole[1], k.cone[2]}) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 1);
    }
    // The cone starts at the hole's bottom line, and its tip lies below it, so y grows downward.
    EXPECT_FLOAT_EQ(k.cone[0].y, k.hole[1].y);
    EXPECT_GT(k.cone[2].y, k.hole[1].y);
    // The point is 3.0043 mm long on a 10 mm hole.
    const float width = k.hole[1].x - k.hole[0].x;
    // Cone height over hole width matches point length over diameter, 3.0043 / 10, so both axes
    // share one scale.
    EXPECT_NEAR((k.cone[2].y - k.cone[0].y) / width, 0.30043, 1e-4);
    // The hole's bottom lies above the workpiece's bottom edge, since 20 mm of depth plus the
    // point stays inside the drawn workpiece.
    EXPECT_LT(k.hole[1].y, k.workpiece[1].y);
}

} // namespace
} // namespace lvt
