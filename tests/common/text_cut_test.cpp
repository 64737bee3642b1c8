#include "common/text_cut.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace lvt {

namespace {

// Byte counts of two code pages, as WideCharToMultiByte gives them: 1252
// has one byte per character (a character it lacks becomes one "?"); 932
// (Shift-JIS) one byte for ASCII and half-width katakana, two for kanji,
// kana and Greek. A surrogate pair becomes "??", its first half alone "?".
size_t Bytes(std::u16string_view text, size_t n, int codePage) {
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            ++i;
            bytes += 2;
        } else if (codePage == 932 && c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F)) {
            bytes += 2;
        } else {
            bytes += 1;
        }
    }
    return bytes;
}

std::u16string Repeat(char16_t c, size_t n) {
    return std::u16string(n, c);
}

} // namespace

TEST(TextCut, CutsOnTheConvertedBytesOfTheCodePage) {
    const std::u16string cjk = Repeat(u'\u6F22', 300);
    const std::u16string greek = Repeat(u'\u03A9', 600);
    const std::u16string mixed = u"a" + Repeat(u'\u3042', 200);
    const std::u16string latin = Repeat(u'\u00E4', 300);
    const std::u16string pairAtEnd = Repeat(u'x', 253) + u"\U0001F600" + u"yz";
    const struct {
        const char* name;
        std::u16string text;
        size_t maxBytes;
        int codePage;
        size_t expected;
    } cases[] = {
        {"300 kanji, 255 bytes, 932", cjk, 255, 932, 127},
        {"600 Greek, 255 bytes, 932", greek, 255, 932, 127},
        {"300 kanji fit in 600 bytes", cjk, 600, 932, 300},
        {"one ASCII before kana: odd limit used fully", mixed, 255, 932, 128},
        {"kana do not fit in one byte", Repeat(u'\u3042', 3), 1, 932, 0},
        {"300 umlauts, 255 bytes, 1252", latin, 255, 1252, 255},
        {"the same text in 932", latin, 255, 932, 127},
        {"short text unchanged", u"abc", 255, 1252, 3},
        {"empty text", u"", 255, 932, 0},
        {"nothing fits", u"abc", 0, 1252, 0},
        {"never between a surrogate pair", pairAtEnd, 254, 1252, 253},
        {"the pair itself fits", pairAtEnd, 255, 1252, 255},
    };
    for (const auto& c : cases) {
        const size_t n = LongestFittingPrefix(
            c.text, c.maxBytes, [&](size_t k) { return Bytes(c.text, k, c.codePage); });
        EXPECT_EQ(n, c.expected) << c.name;
        EXPECT_LE(Bytes(c.text, n, c.codePage), c.maxBytes) << c.name;
    }
}

} // namespace lvt
