/*
 * Tests CheckInputText, which checks typed field text in place against a numeric mode, cuts it
 * just before the first offending character, and reports whether it cut and an error code. The
 * same checks run through a std::u16string overload and through a char16_t buffer overload that
 * takes a capacity. StripSpaces and CollapseDoubleSpaces, the blank handling done around the
 * check, are covered in both forms too. Most cases come from one table whose rows are fed one by
 * one to the same call.
 */
#include "common/input_check.h"

#include <gtest/gtest.h>

#include <string>

namespace lvt {
namespace {

// One row per call: the typed text, the integer-only flag, the mode, the text CheckInputText
// leaves behind, and the expected changed flag and error code.
struct CheckCase {
    const char16_t* typed;
    bool integerOnly;
    int32_t mode;
    const char16_t* checked;
    bool changed;
    int32_t code;
};

// As the rows show, a comma is rewritten to a point without setting changed, while a finding cuts
// and sets changed; e.g. "12.5.3" in mode 1 keeps "12.5" with kInputSecondPoint. Mode 2 reports
// kInputTakenNegative but cuts nothing.
const CheckCase kCheckCases[] = {
    // The comma is a decimal point; the field keeps what was typed.
    {u"12,5", false, 1, u"12.5", false, kInputOk},
    {u"12.5", false, 1, u"12.5", false, kInputOk},
    {u"1 2", false, 1, u"1 2", false, kInputOk},
    {u"", false, 1, u"", false, kInputOk},
    // A second point cuts at itself, also two in a row and via a comma.
    {u"12.5.3", false, 1, u"12.5", true, kInputSecondPoint},
    {u"12..5", false, 1, u"12.", true, kInputSecondPoint},
    {u"1,5,3", false, 3, u"1.5", true, kInputSecondPoint},
    // Minus where none is allowed.
    {u"-3", false, 1, u"", true, kInputMinusNotAllowed},
    {u"3-", false, 1, u"3", true, kInputMinusNotAllowed},
    {u"-M10", false, 4, u"", true, kInputMinusNotAllowed},
    {u"1 3/4-", false, 9, u"1 3/4", true, kInputMinusNotAllowed},
    {u"-3", false, 3, u"-3", false, kInputOk},
    {u"-M10", false, 5, u"-M10", false, kInputOk},
    {u"-1 3/4", false, 10, u"-1 3/4", false, kInputOk},
    // Characters outside the mode's set.
    {u"12a", false, 1, u"12", true, kInputOutsideSet},
    {u"+4", false, 3, u"", true, kInputOutsideSet},
    {u"1/2", false, 1, u"1", true, kInputOutsideSet},
    {u"M10x1,5", false, 4, u"M10x1.5", false, kInputOk},
    {u"M\u00e410", false, 4, u"M", true, kInputOutsideSet}, // only A-Z, a-z are letters
    {u"M10_", false, 5, u"M10", true, kInputOutsideSet},
    {u"1 3/4a", false, 10, u"1 3/4", true, kInputOutsideSet},
    {u"1a-", false, 1, u"1", true, kInputOutsideSet}, // the first finding counts
    // A point in an integer field.
    {u"1.5", true, 1, u"1", true, kInputPointInInteger},
    {u"1,5", true, 3, u"1", true, kInputPointInInteger},
    {u"1.5.3", true, 1, u"1", true, kInputPointInInteger},
    // Mode 2: every value is negative; nothing is cut for it.
    {u"4", false, 2, u"4", false, kInputTakenNegative},
    {u"+4", false, 2, u"-4", false, kInputTakenNegative},
    {u"0,5", false, 2, u"0.5", false, kInputTakenNegative},
    {u"-4", false, 2, u"-4", false, kInputOk},
    {u"0", false, 2, u"0", false, kInputOk},
    {u"4x", false, 2, u"4", true, kInputOutsideSet},
    // Modes 6 to 8 and unknown modes check nothing, commas included.
    {u"1,5 \u00fc-+/", false, 6, u"1,5 \u00fc-+/", false, kInputOk},
    {u"1,5 \u00fc-+/", true, 7, u"1,5 \u00fc-+/", false, kInputOk},
    {u"1,5 \u00fc-+/", false, 8, u"1,5 \u00fc-+/", false, kInputOk},
    {u"1,5 x-", false, 0, u"1,5 x-", false, kInputOk},
    {u"1,5 x-", false, 11, u"1,5 x-", false, kInputOk},
};

TEST(CheckInputText, TableOfCases) {
    for (const CheckCase& c : kCheckCases) {
        std::u16string text = c.typed;
        const InputCheckResult r = CheckInputText(text, c.integerOnly, c.mode);
        // The trace carries the row index, taken by pointer difference into the table, so a
        // failure names its row.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case #" << (&c - kCheckCases));
        EXPECT_EQ(text, c.checked);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.errorCode, c.code);
    }
}

// kInputTextMax copies of '1' fill the examined range, so the 'x' and ',' after it are neither cut
// nor rewritten and changed stays false.
TEST(CheckInputText, ExaminesOnlyTheFirst256Characters) {
    std::u16string text(kInputTextMax, u'1');
    text += u"x,";
    const std::u16string typed = text;
    const InputCheckResult r = CheckInputText(text, false, 1);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(text, typed);
}

TEST(CheckInputText, WorksInPlaceOnAFieldBuffer) {
    char16_t buffer[16] = u"12,5.3";
    // The capacity matches the array; the comma is rewritten and then the second point cuts, as in
    // the string overload.
    const InputCheckResult r = CheckInputText(buffer, 16, false, 1);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.errorCode, kInputSecondPoint);
    EXPECT_EQ(std::u16string(buffer), u"12.5");
}

// None of the four characters is a terminator, so the check must stay within the capacity; "123"
// shows the last slot becomes the terminator, leaving at most capacity minus one characters.
TEST(CheckInputText, UnterminatedBufferStaysInsideItsCapacity) {
    char16_t buffer[4] = {u'1', u'2', u'3', u'4'};
    CheckInputText(buffer, 4, false, 1);
    EXPECT_EQ(std::u16string(buffer), u"123");
}

// Every blank goes wherever it sits; the comma stays, since rewriting it is left to
// CheckInputText.
TEST(StripSpaces, RemovesEveryBlank) {
    std::u16string text = u" 1 2,5  ";
    StripSpaces(text);
    EXPECT_EQ(text, u"12,5");
    char16_t buffer[8] = u" 4 2 ";
    StripSpaces(buffer, 8);
    EXPECT_EQ(std::u16string(buffer), u"42");
}

// Each pair of blanks loses its second one, and the scan does not pair a kept blank again: three
// blanks become two, and four become two.
TEST(CollapseDoubleSpaces, DropsTheSecondBlankOfEachPair) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a b", u"a b"},     {u"a  b", u"a b"},  {u"a   b", u"a  b"},
        {u"a    b", u"a  b"}, {u"  a  ", u" a "}, {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.in;
        CollapseDoubleSpaces(text);
        EXPECT_EQ(text, c.out);
    }
    char16_t buffer[8] = u"1  2";
    CollapseDoubleSpaces(buffer, 8);
    EXPECT_EQ(std::u16string(buffer), u"1 2");
}

} // namespace
} // namespace lvt
