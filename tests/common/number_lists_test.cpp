/*
 * Tests ExtractNumbers, which pulls numbers out of free text by NumberListKind up to a limit and
 * returns a NumberList. The Integers kind fills integers and the float kinds fill values.
 * ParallelBlocks also counts pairs, and the flags report a cut at the limit or a refusal.
 * UmlautRefusalMessage builds the message for a refused list, from built-in texts or from the
 * loader set through SetStringLoader.
 */
#include "common/number_lists.h"

#include "common/texts.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lvt {
namespace {

// Each digit run is one number, a '-' counts only directly before a run, and every other character
// separates; so "1400.5" gives 1400 and 5, and runs beyond int32 clamp to its limits.
TEST(ExtractNumbers, IntegersAreDigitRuns) {
    const struct {
        const char16_t* text;
        std::vector<int32_t> numbers;
    } cases[] = {
        {u"1400; 2000; 2800", {1400, 2000, 2800}},
        {u"1400.5; 2000", {1400, 5, 2000}}, // no decimal point in this variant
        {u"-5, 3", {-5, 3}},
        {u"10-20", {10, -20}}, // "-" directly before a run
        {u"- 5", {5}},         // not directly before
        {u"--7", {-7}},
        {u"abc", {}},
        {u"", {}},
        {u"6 8 10 12 14 15", {6, 8, 10, 12, 14, 15}},
        {u"99999999999; -99999999999",
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}},
    };
    for (const auto& c : cases) {
        // The limit 360 is above every row's count, so no row is cut.
        const NumberList list = ExtractNumbers(c.text, NumberListKind::Integers, 360);
        EXPECT_FALSE(list.refused);
        EXPECT_EQ(list.integers, c.numbers) << "case #" << (&c - cases);
        EXPECT_TRUE(list.values.empty());
    }
}

// IntegersAsFloats splits at a point like Integers, while the other float kinds read a point or
// comma as decimal; in Decimals a second point starts a new number, so "1.2.3" gives 1.2 and 3.
// ParallelBlocks takes x or X between the two numbers of a block.
TEST(ExtractNumbers, FloatVariants) {
    const struct {
        NumberListKind kind;
        const char16_t* text;
        std::vector<float> values;
    } cases[] = {
        {NumberListKind::IntegersAsFloats, u"1.5; 7", {1, 5, 7}},
        {NumberListKind::IntegersAsFloats, u"-12;x4", {-12, 4}},
        {NumberListKind::SpindleSpeeds, u"  45.0;   63.5; 2000,5", {45.0f, 63.5f, 2000.5f}},
        {NumberListKind::SpindleSpeeds, u"1400; -20", {1400, -20}},
        {NumberListKind::Decimals, u"1.2.3", {1.2f, 3}},
        {NumberListKind::Decimals, u"5.x .5", {5, 5}},
        {NumberListKind::Decimals, u"-0.25", {-0.25f}},
        {NumberListKind::ParallelBlocks,
         u"  0.0x  0.0;  10.000 x 5.000; 12,5X6",
         {0, 0, 10, 5, 12.5f, 6}},
    };
    for (const auto& c : cases) {
        const NumberList list = ExtractNumbers(c.text, c.kind, 250);
        EXPECT_FALSE(list.refused);
        EXPECT_EQ(list.values, c.values) << "case #" << (&c - cases);
        EXPECT_TRUE(list.integers.empty());
    }
}

// Only complete pairs count: three values give one pair, and kinds other than ParallelBlocks
// report zero.
TEST(ExtractNumbers, ParallelBlocksAreCountedInPairs) {
    EXPECT_EQ(ExtractNumbers(u"10 x 5; 12 x 6", NumberListKind::ParallelBlocks, 250).pairCount, 2u);
    const NumberList odd = ExtractNumbers(u"10 x 5; 12", NumberListKind::ParallelBlocks, 250);
    EXPECT_EQ(odd.values.size(), 3u);
    EXPECT_EQ(odd.pairCount, 1u);
    EXPECT_EQ(ExtractNumbers(u"1400; 2000", NumberListKind::SpindleSpeeds, 250).pairCount, 0u);
}

// For SpindleSpeeds the limit counts values, for ParallelBlocks it counts pairs, so a limit of 2
// keeps four values; truncated is set only when something was dropped, not when the count exactly
// reaches the limit.
TEST(ExtractNumbers, StopsAtTheLimit) {
    const NumberList speeds = ExtractNumbers(u"1;2;3", NumberListKind::SpindleSpeeds, 2);
    EXPECT_EQ(speeds.values, (std::vector<float>{1, 2}));
    EXPECT_TRUE(speeds.truncated);
    EXPECT_FALSE(ExtractNumbers(u"1;2", NumberListKind::SpindleSpeeds, 2).truncated);

    const NumberList blocks = ExtractNumbers(u"1x2; 3x4; 5x6", NumberListKind::ParallelBlocks, 2);
    EXPECT_EQ(blocks.values, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(blocks.pairCount, 2u);
    EXPECT_TRUE(blocks.truncated);
}

// One umlaut anywhere refuses the list for every kind, leaving both vectors empty and pairCount
// zero.
TEST(ExtractNumbers, AnyUmlautRefusesTheWholeList) {
    const NumberListKind kinds[] = {NumberListKind::Integers, NumberListKind::IntegersAsFloats,
                                    NumberListKind::ParallelBlocks, NumberListKind::SpindleSpeeds,
                                    NumberListKind::Decimals};
    for (const char16_t umlaut :
         {u'\u00e4', u'\u00c4', u'\u00f6', u'\u00d6', u'\u00fc', u'\u00dc'}) {
        const std::u16string text = u"10 x 5; 12 " + std::u16string(1, umlaut) + u" 6";
        for (const NumberListKind kind : kinds) {
            const NumberList list = ExtractNumbers(text, kind, 250);
            EXPECT_TRUE(list.refused);
            EXPECT_TRUE(list.integers.empty());
            EXPECT_TRUE(list.values.empty());
            EXPECT_EQ(list.pairCount, 0u);
        }
    }
    // Other non-ASCII letters are ordinary separators.
    EXPECT_FALSE(ExtractNumbers(u"5 \u00df 6", NumberListKind::Integers, 250).refused);
}

// Loader for SetStringLoader that answers two IDs and gives an empty text for any other; it copies
// at most capacity minus one characters, terminates them and returns the count copied.
int32_t EnglishLibrary(uint64_t, uint32_t id, char16_t* buffer, int32_t capacity) {
    const std::u16string text = id == IDS_INPUT_LIST_UMLAUTS ? u"The text contains umlauts."
                                : id == IDS_ERROR_CAPTION    ? u"Error"
                                                             : u"";
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(capacity - 1));
    text.copy(buffer, n);
    buffer[n] = u'\0';
    return static_cast<int32_t>(n);
}

// Without a library the caption depends on the kind, and the built-in text comes with the error
// icon; Decimals has no message, so the call returns false and leaves the message empty.
TEST(UmlautRefusalMessage, CaptionNamesTheListKind) {
    const struct {
        NumberListKind kind;
        const char16_t* caption;
    } cases[] = {
        {NumberListKind::Integers, u"NVF GetNumbersOoutofTCHAR_Int"},
        {NumberListKind::IntegersAsFloats, u"NVF GetNumbersOoutofTCHAR_Int_MEGA_TK"},
        {NumberListKind::ParallelBlocks, u"NVF GetNumbersOoutofTCHAR_IntPSVersionMEGA"},
        {NumberListKind::SpindleSpeeds, u"NVF GetNumbersOoutofTCHAR_IntDrehzahlenMega"},
    };
    for (const auto& c : cases) {
        UmlautMessage m;
        ASSERT_TRUE(UmlautRefusalMessage(c.kind, false, 0, m));
        EXPECT_EQ(m.caption, c.caption);
        EXPECT_EQ(m.text, u"*Umlaute in String. Zahlen k\u00f6nnen nicht extrahiert werden");
        EXPECT_TRUE(m.errorIcon);
    }
    UmlautMessage none;
    EXPECT_FALSE(UmlautRefusalMessage(NumberListKind::Decimals, false, 0, none));
    EXPECT_TRUE(none.text.empty());
}

// With a library, text and caption come from the loader and the information icon replaces the
// error icon; the loader is removed right after the call so no later test inherits it.
TEST(UmlautRefusalMessage, LibraryTextsWithInformationIcon) {
    SetStringLoader(EnglishLibrary);
    UmlautMessage m;
    ASSERT_TRUE(UmlautRefusalMessage(NumberListKind::ParallelBlocks, true, 1, m));
    SetStringLoader(nullptr);
    EXPECT_EQ(m.text, u"The text contains umlauts.");
    EXPECT_EQ(m.caption, u"Error");
    EXPECT_FALSE(m.errorIcon);
}

} // namespace
} // namespace lvt
