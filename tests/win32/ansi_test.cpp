#include "common/ansi_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace lvt {

namespace {

std::u16string Back(const std::string& bytes, unsigned codePage) {
    std::wstring w(bytes.size(), L'\0');
    const int n =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                            static_cast<int>(bytes.size()), w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return std::u16string(w.begin(), w.end());
}

} // namespace

// The conversion of the clipboard and every report: a long text is cut by
// the bytes it converts to, in the single-byte and the double-byte code
// pages alike, and the cut never leaves half a character.
TEST(AnsiCut, CutsByConvertedBytesInSingleAndDoubleByteCodePages) {
    const struct {
        const char* name;
        std::u16string text;
        size_t maxBytes;
        unsigned codePage;
        size_t bytes;
    } cases[] = {
        {"300 kanji in 932", std::u16string(300, u'\u6F22'), 255, 932, 254},
        {"600 Greek in 932", std::u16string(600, u'\u03A9'), 255, 932, 254},
        {"ASCII then kana in 932", u"a" + std::u16string(300, u'\u3042'), 255, 932, 255},
        {"300 umlauts in 1252", std::u16string(300, u'\u00E4'), 255, 1252, 255},
        {"short text in 932", u"\u6F22a", 255, 932, 3},
    };
    for (const auto& c : cases) {
        const std::string out = ToCodePageCut(c.text, c.maxBytes, c.codePage);
        EXPECT_EQ(out.size(), c.bytes) << c.name;
        const std::u16string back = Back(out, c.codePage);
        EXPECT_EQ(back, c.text.substr(0, back.size())) << c.name;
        EXPECT_FALSE(back.empty()) << c.name;
    }
}

} // namespace lvt
