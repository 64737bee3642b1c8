/*
 * Tests the conversion of typed text to numbers. ParseIntLikeWtoi and ParseDoubleLikeWtof read
 * only the leading number of a text. ParseTypedValue strips blanks, runs CheckInputText on the
 * text in place and converts what is left by parse kind. ParseInchText does the same for inch
 * input, which may be whole, decimal or whole plus a fraction.
 */
#include "common/typed_value.h"

#include "common/input_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lvt {
namespace {

// Leading blanks and tabs are skipped, one sign is read, and digits stop at the first other
// character; no digits give 0, so "- 5" is 0, and overflow clamps to the int32 limits.
TEST(ParseIntLikeWtoi, ReadsTheLeadingNumber) {
    const struct {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"42", 42},
        {u"  -7x", -7},
        {u"\t+3", 3},
        {u"12.9", 12},
        {u"abc", 0},
        {u"", 0},
        {u"- 5", 0},
        {u"2147483647", 2147483647},
        {u"99999999999", std::numeric_limits<int32_t>::max()},
        {u"-2147483648", std::numeric_limits<int32_t>::min()},
        {u"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIntLikeWtoi(c.text), c.value) << "case #" << (&c - cases);
    }
}

// A point and an exponent are taken only as far as they form a number: "1e" reads 1 and a comma
// ends the number. Underflow gives 0 and overflow gives infinity, "0.1e310" included.
TEST(ParseDoubleLikeWtof, ReadsTheLeadingNumber) {
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"1.5", 1.5},
        {u"  -0.001", -0.001},
        {u"-2.25e2", -225.0},
        {u"1e", 1.0},
        {u"2E+1x", 20.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u".", 0.0},
        {u"1.2.3", 1.2},
        {u"1,5", 1.0},
        {u"1x5", 1.0},
        {u"abc", 0.0},
        {u"", 0.0},
        {u"+7", 7.0},
        {u"1e-400", 0.0},
        {u"0.000e999", 0.0},
        {u"254.0005", 254.0005},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDoubleLikeWtof(c.text), c.value) << "case #" << (&c - cases);
    }
    EXPECT_EQ(ParseDoubleLikeWtof(u"1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDoubleLikeWtof(u"-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDoubleLikeWtof(u"0.1e310"), std::numeric_limits<double>::infinity());
}

// One row per call: typed text, parse kind, integer flag, mode, expected value, text after
// stripping and checking, changed flag and error code.
struct TypedCase {
    const char16_t* typed;
    int32_t kind;
    bool integerOnly;
    int32_t mode;
    double value;
    const char16_t* text; // the text after stripping and checking
    bool changed;
    int32_t code;
};

// A cut text converts only what is left, so "-3" in mode 1 gives 0; mode 2 yields a negative value
// however the sign was typed. An unknown kind gives 0, but the text is still stripped and checked.
const TypedCase kTypedCases[] = {
    {u"12,5", kParseDecimal, false, 1, 12.5, u"12.5", false, kInputOk},
    {u" 1 2 , 5 ", kParseDecimal, false, 1, 12.5, u"12.5", false, kInputOk},
    {u"12.5.3", kParseDecimal, false, 1, 12.5, u"12.5", true, kInputSecondPoint},
    {u"-3", kParseDecimal, false, 1, 0.0, u"", true, kInputMinusNotAllowed},
    {u"-3", kParseDecimal, false, 3, -3.0, u"-3", false, kInputOk},
    {u"1.5", kParseInteger, true, 1, 1.0, u"1", true, kInputPointInInteger},
    {u"250", kParseInteger, true, 1, 250.0, u"250", false, kInputOk},
    // Mode 2 gives negative values however the sign was typed.
    {u"4", kParseDecimal, false, 2, -4.0, u"4", false, kInputTakenNegative},
    {u"+4", kParseDecimal, false, 2, -4.0, u"-4", false, kInputTakenNegative},
    {u"-4", kParseDecimal, false, 2, -4.0, u"-4", false, kInputOk},
    {u"4", kParseInteger, true, 2, -4.0, u"4", false, kInputTakenNegative},
    // Unknown parse kind.
    {u"7", 3, false, 1, 0.0, u"7", false, kInputOk},
};

TEST(ParseTypedValue, StripsChecksAndConverts) {
    for (const TypedCase& c : kTypedCases) {
        std::u16string text = c.typed;
        const TypedValue r = ParseTypedValue(text, c.kind, c.integerOnly, c.mode);
        SCOPED_TRACE(testing::Message() << "case #" << (&c - kTypedCases));
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.errorCode, c.code);
    }
}

// One row per call: typed text, inch flag, mode, expected value, text after the call, and whether
// the invalid-characters message is due.
struct InchCase {
    const char16_t* typed;
    bool isInch;
    int32_t mode;
    double value;
    const char16_t* text;
    bool message;
};

// Inch values are rounded to 3 decimals: 2/3 gives 1.667, 0.0004 gives 0 and 0.0005 gives 0.001.
// Inch text keeps its blanks and is changed only by a comma rewrite or a cut. An unfinished
// fraction or a zero denominator counts as the whole part only.
const InchCase kInchCases[] = {
    {u"1", true, 9, 1.0, u"1", false},
    {u"1.5", true, 9, 1.5, u"1.5", false},
    {u"1,5", true, 9, 1.5, u"1.5", false},
    {u"1 3/4", true, 9, 1.75, u"1 3/4", false},
    {u"  1  3/4 ", true, 9, 1.75, u"  1  3/4 ", false},
    {u"3/4", true, 9, 0.75, u"3/4", false},
    {u"1 2/3", true, 9, 1.667, u"1 2/3", false},
    {u"1/3", true, 9, 0.333, u"1/3", false},
    {u"0.0004", true, 9, 0.0, u"0.0004", false},
    {u"0.0005", true, 9, 0.001, u"0.0005", false},
    // A dash between the whole inches and the fraction, kept as typed.
    {u"1-3/4", true, 9, 1.75, u"1-3/4", false},
    {u"-1-3/4", true, 10, -1.75, u"-1-3/4", false},
    {u"5/8", true, 9, 0.625, u"5/8", false},
    // While the fraction is still being typed it does not count.
    {u"1 3", true, 9, 1.0, u"1 3", false},
    {u"1 3/", true, 9, 1.0, u"1 3/", false},
    {u"1 3/0", true, 9, 1.0, u"1 3/0", false},
    // The sign belongs to the whole value.
    {u"-1 3/4", true, 10, -1.75, u"-1 3/4", false},
    {u"-3/4", true, 10, -0.75, u"-3/4", false},
    {u"-1 2/3", true, 10, -1.667, u"-1 2/3", false},
    // A cut text: the message is due.
    {u"-1 3/4", true, 9, 0.0, u"", true},
    {u"1 3/4x", true, 9, 1.75, u"1 3/4", true},
    {u"1 3/4.5.", true, 9, 1.75, u"1 3/4.5", true},
    // Metric mode: a decimal number, blanks removed.
    {u"12, 5", false, 1, 12.5, u"12.5", false},
    {u"12a", false, 1, 12.0, u"12", true},
    // A fraction means nothing in millimetres: the slash is refused, with the message.
    {u"5/8", false, 1, 5.0, u"5", true},
};

TEST(ParseInchText, WholeDecimalAndFractionForms) {
    for (const InchCase& c : kInchCases) {
        std::u16string text = c.typed;
        const InchValue r = ParseInchText(text, c.isInch, c.mode);
        SCOPED_TRACE(testing::Message() << "case #" << (&c - kInchCases));
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the 3-decimal results compare
        // against their literals.
        EXPECT_DOUBLE_EQ(r.value, c.value);
        EXPECT_EQ(text, c.text);
        // A due message must show up both as changed and as showInvalidCharacters.
        EXPECT_EQ(r.changed, c.message);
        EXPECT_EQ(r.showInvalidCharacters, c.message);
    }
}

} // namespace
} // namespace lvt
