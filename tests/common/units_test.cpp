/*
 * Tests the rounding helpers and the conversions between stored millimetre values and displayed
 * values. In inch mode, kinds 1 and 5 are divided by kMillimetresPerInch for display and
 * multiplied for storage, then rounded. Kind 6 is scaled so that 30.48 shows as 100, and kinds 2,
 * 3, 4 and 7 pass through unchanged. Metric mode passes every kind through, and kinds outside 1 to
 * 7 return false in both modes.
 */
#include "common/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lvt {
namespace {

// The magnitude gets half a unit of the last decimal added and is then truncated, with the sign
// restored; so -1.23456 becomes -1.2346 and 9.9999799 at 4 decimals becomes 10.
TEST(Rounding, AddsHalfAUnitAndTruncatesTheMagnitude) {
    const struct {
        double (*round)(double);
        double in;
        double out;
    } cases[] = {
        {RoundTo5Decimals, 9.9999799, 9.99998},
        {RoundTo5Decimals, 0.0000049, 0.0},
        {RoundTo5Decimals, 0.0000051, 0.00001},
        {RoundTo5Decimals, 25.400051, 25.40005},
        {RoundTo5Decimals, -25.400051, -25.40005},
        {RoundTo5Decimals, 0.0, 0.0},
        {RoundTo4Decimals, 9.9999799, 10.0},
        {RoundTo4Decimals, 1.23454, 1.2345},
        {RoundTo4Decimals, -1.23456, -1.2346},
        {RoundTo3Decimals, 1.6666667, 1.667},
        {RoundTo3Decimals, 1.75, 1.75},
        {RoundTo3Decimals, -1.75, -1.75},
        {RoundTo3Decimals, 0.00049, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.round(c.in), c.out) << "case #" << (&c - cases);
    }
}

// One row per call: input value, length unit, unit kind and expected float output.
struct ConvertCase {
    double value;
    int32_t lengthUnit;
    int32_t kind;
    float expected;
};

// 254 / 25.400051 is about 9.9999799, which rounds to 9.99998 at 5 decimals; 25.4 / 25.400051 is
// about 0.999998, which rounds up to 1.
TEST(ConvertForDisplay, InchModeDividesAndRoundsTo5Decimals) {
    const ConvertCase cases[] = {
        {254.0, kLengthInch, 1, 9.99998f}, // not 10: the factor is 25.400051
        {25.4, kLengthInch, 1, 1.0f},      // the rounding absorbs the difference
        {25.4f, kLengthInch, 1, 1.0f},     // also from a stored float
        {-254.0, kLengthInch, 1, -9.99998f},
        {100.0, kLengthInch, 5, 3.93700f},
        {30.48, kLengthInch, 6, 100.0f},
        {24.0, kLengthInch, 6, 78.74016f},
        // Unchanged kinds pass the value through, not even rounded.
        {12.3456789, kLengthInch, 2, 12.3456789f},
        {12.3456789, kLengthInch, 3, 12.3456789f},
        {12.3456789, kLengthInch, 4, 12.3456789f},
        {12.3456789, kLengthInch, 7, 12.3456789f},
        // Metric mode passes every kind through.
        {254.0, kLengthMetric, 1, 254.0f},
        {12.3456789, kLengthMetric, 5, 12.3456789f},
        {30.48, kLengthMetric, 6, 30.48f},
    };
    for (const ConvertCase& c : cases) {
        float out = -1;
        EXPECT_TRUE(ConvertForDisplay(c.value, c.lengthUnit, c.kind, out));
        EXPECT_EQ(out, c.expected) << "case #" << (&c - cases);
    }
}

// The product is rounded before storage: 0.5 × 25.400051 = 12.7000255 becomes 12.70003.
TEST(ConvertForStorage, InchModeMultipliesAndRoundsTo5Decimals) {
    const ConvertCase cases[] = {
        {1.0, kLengthInch, 1, 25.40005f},
        // 254.00051 before storing; the single-precision record cannot tell it
        // from 254.0005.
        {10.0, kLengthInch, 1, 254.0005f},
        {-1.0, kLengthInch, 1, -25.40005f},
        {0.5, kLengthInch, 5, 12.70003f},
        {100.0, kLengthInch, 6, 30.48f},
        {12.3456789, kLengthInch, 4, 12.3456789f},
        {1.0, kLengthMetric, 1, 1.0f},
    };
    for (const ConvertCase& c : cases) {
        float out = -1;
        EXPECT_TRUE(ConvertForStorage(c.value, c.lengthUnit, c.kind, out));
        EXPECT_EQ(out, c.expected) << "case #" << (&c - cases);
    }
    // Checks the double result before the float cast, which 254.0005 in the table cannot show.
    EXPECT_DOUBLE_EQ(RoundTo5Decimals(10.0 * kMillimetresPerInch), 254.00051);
}

// A value typed in inches, stored and shown again, must read as the float of what was typed for
// each of these values.
TEST(ConvertForStorage, TypedInchesReadTheSameWhenShownAgain) {
    for (const double typed : {0.001, 0.3125, 0.5, 1.0, 1.75, 2.375, 10.0, 39.37, 100.0}) {
        float stored = 0;
        float shown = 0;
        ASSERT_TRUE(ConvertForStorage(typed, kLengthInch, 1, stored));
        ASSERT_TRUE(ConvertForDisplay(stored, kLengthInch, 1, shown));
        EXPECT_EQ(shown, static_cast<float>(typed)) << typed;
    }
}

// Metric kind 1 passes 1e300 through, and narrowing it to float must give infinity.
TEST(ConvertForStorage, HugeTypedValueBecomesInfiniteNotUndefined) {
    float out = 0;
    ASSERT_TRUE(ConvertForStorage(1e300, kLengthMetric, 1, out));
    EXPECT_TRUE(std::isinf(out));
}

// The double display variant rounds kind 1 to 4 decimals, so 254 shows as 10.0, while kind 5 keeps
// 9.99998.
TEST(ConvertForDisplayAsDouble, Kind1IsRoundedTo4Decimals) {
    const struct {
        float value;
        int32_t lengthUnit;
        int32_t kind;
        double expected;
    } cases[] = {
        {254.0f, kLengthInch, 1, 10.0},    // 9.99998 at 4 decimals
        {254.0f, kLengthInch, 5, 9.99998}, // other kinds keep 5
        {12.7f, kLengthInch, 1, 0.5},
        {30.48f, kLengthInch, 6, 100.0},
        {0.1f, kLengthMetric, 1, static_cast<double>(0.1f)}, // passed through
        {0.1f, kLengthInch, 3, static_cast<double>(0.1f)},
    };
    for (const auto& c : cases) {
        double out = -1;
        EXPECT_TRUE(ConvertForDisplayAsDouble(c.value, c.lengthUnit, c.kind, out));
        EXPECT_DOUBLE_EQ(out, c.expected) << "case #" << (&c - cases);
    }
}

// Only kind 1 is converted, and the result is truncated toward zero: 254 gives 9.99998 and then 9,
// -254 gives -9, and 25 gives 0.
TEST(ConvertIntForDisplay, OnlyKind1IsConverted) {
    const struct {
        int32_t value;
        int32_t lengthUnit;
        int32_t kind;
        int32_t expected;
    } cases[] = {
        {254, kLengthInch, 1, 9},   // 9.99998 truncated
        {2540, kLengthInch, 1, 99}, // 99.9998
        {-254, kLengthInch, 1, -9}, {25, kLengthInch, 1, 0},      {254, kLengthInch, 5, 254},
        {254, kLengthInch, 6, 254}, {254, kLengthMetric, 1, 254},
    };
    for (const auto& c : cases) {
        int32_t out = -1;
        EXPECT_TRUE(ConvertIntForDisplay(c.value, c.lengthUnit, c.kind, out));
        EXPECT_EQ(out, c.expected) << "case #" << (&c - cases);
    }
}

// Every conversion returns false and leaves its output untouched for these kinds, in metric mode
// as well.
TEST(Conversions, KindOutside1To7LeavesTheOutputUntouched) {
    for (const int32_t kind : {0, 8, -1, 15}) {
        for (const int32_t unit : {kLengthMetric, kLengthInch}) {
            float f = 123.0f;
            double d = 456.0;
            int32_t i = 789;
            EXPECT_FALSE(ConvertForDisplay(25.4, unit, kind, f));
            EXPECT_FALSE(ConvertForStorage(1.0, unit, kind, f));
            EXPECT_FALSE(ConvertForDisplayAsDouble(25.4f, unit, kind, d));
            EXPECT_FALSE(ConvertIntForDisplay(254, unit, kind, i));
            EXPECT_EQ(f, 123.0f);
            EXPECT_EQ(d, 456.0);
            EXPECT_EQ(i, 789);
        }
    }
}

} // namespace
} // namespace lvt
