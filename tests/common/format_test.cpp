/*
 * Tests Format, which turns printf-style specifications into UTF-16 text. A table covers flags,
 * widths, precisions, length modifiers, strings in UTF-8 and UTF-16 and mismatched arguments. A
 * sweep compares every float result against the C library's snprintf, and a German locale check
 * shows the decimal point stays a point. The UTF conversions are tested for round trips and for
 * replacing ill-formed input with U+FFFD.
 */
#include "common/format.h"

#include "common/utf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace lvt {
namespace {

TEST(Format, TheFormatsOfFieldsAndReports) {
    // Each entry pairs Format's result with the exact text expected, including the cases where
    // arguments do not fit their conversions.
    const struct {
        std::u16string got;
        const char16_t* want;
    } cases[] = {
        {Format("%6.3f", 3.14159), u" 3.142"},
        {Format("%6.4f", 0.3125), u"0.3125"},
        {Format("%6.3f", 1234.5678), u"1234.568"},
        {Format("%7.4f", -0.5f), u"-0.5000"},
        {Format("%9.1i", 0), u"        0"},
        {Format("%i", -42), u"-42"},
        {Format("%02d", 5), u"05"},
        {Format("%02d", 123), u"123"},
        {Format("%3f", 1.5), u"1.500000"},
        {Format("%6.2f", 99.999), u"100.00"},
        {Format("%5.1f", 1400.0f), u"1400.0"},
        {Format("%4.1f", 2.0f), u" 2.0"},
        {Format("%.3f", 0.0), u"0.000"},
        {Format("%.3f", -0.0004), u"-0.000"},
        {Format("0x%02X", 17), u"0x11"},
        {Format("0x%02X", 255u), u"0xFF"},
        {Format("%x", -1), u"ffffffff"},
        {Format("%#x", 255), u"0xff"},
        {Format("%o", 8), u"10"},
        {Format("%u", 4000000000u), u"4000000000"},
        {Format("%lld", -9000000000LL), u"-9000000000"},
        {Format("%I64d", 9000000000LL), u"9000000000"},
        {Format("%zu", static_cast<size_t>(7)), u"7"},
        {Format("%-5d|", 3), u"3    |"},
        {Format("%+d %+d % d", 3, -3, 3), u"+3 -3  3"},
        {Format("%05.1f", -2.5), u"-02.5"},
        {Format("%.5i", 42), u"00042"},
        {Format("%.0i", 0), u""},
        {Format("%*d|%-*d|", 4, 7, 3, 1), u"   7|1  |"},
        {Format("%.*f", 2, 1.0 / 3), u"0.33"},
        {Format("%e", 12345.678), u"1.234568e+04"},
        {Format("%E", 0.00012), u"1.200000E-04"},
        {Format("%g", 0.0001), u"0.0001"},
        {Format("%g", 100.0), u"100"},
        {Format("%G", 1e20), u"1E+20"},
        {Format("%.3g", 3.14159), u"3.14"},
        {Format("%5.1f", std::nan("")), u"  nan"},
        {Format("%f", -std::numeric_limits<double>::infinity()), u"-inf"},
        {Format("%s: %s", "H\xc3\xb6he", u"Tiefe"), u"H\u00f6he: Tiefe"},
        {Format("%-8s|%8s", u"ab", std::u16string(u"cd")), u"ab      |      cd"},
        {Format("%.3s", "abcdef"), u"abc"},
        {Format("%c%c", u'\u00e4', 'x'), u"\u00e4x"},
        {Format("100%%"), u"100%"},
        {Format("Umlaut \xc3\xbc %i", 1), u"Umlaut \u00fc 1"},
        // Arguments that do not fit the conversion are converted, never misread.
        {Format("%i", 3.9), u"3"},
        {Format("%i", -3.9), u"-3"},
        {Format("%.1f", 7), u"7.0"},
        {Format("%i %s|", "text", 5), u"0 |"},
        {Format("%i %f %s|"), u"0 0.000000 |"},
        {Format("%i", 1e300), u"9223372036854775807"},
        {Format("%q"), u""},
    };
    for (const auto& c : cases) {
        // The pointer difference gives the failing entry's index in the table.
        EXPECT_EQ(ToUtf8(c.got), ToUtf8(c.want)) << "case #" << (&c - cases);
    }
}

// Numbers must come out as the C library's printf writes them in the "C"
// locale, to the last digit, including ties such as 0.125 with two decimals.
TEST(Format, FloatsRoundExactlyLikePrintf) {
    // Fixed, exponent and shortest formats at several precisions, all compared digit for digit.
    const char* formats[] = {"%6.3f", "%.2f", "%.1f", "%.0f", "%7.4f", "%e", "%.3e", "%g", "%.4g"};
    char expected[128];
    // A step of 37 covers 2163 values of i. i/8 produces exact binary ties such as 0.125, and
    // i*12345.678 reaches about 4.9e8 to exercise exponents.
    for (int i = -40000; i <= 40000; i += 37) {
        const double values[] = {i / 1000.0, i / 8.0, i * 0.0001, i * 12345.678};
        for (const double v : values) {
            for (const char* f : formats) {
                // snprintf runs in the "C" locale here, so its output is the reference.
                std::snprintf(expected, sizeof expected, f, v);
                // ASSERT stops at the first mismatch instead of repeating it across thousands of
                // values.
                ASSERT_EQ(ToUtf8(Format(f, v)), expected) << f << " " << v;
            }
        }
    }
}

#ifdef _WIN32
bool UseGermanNumericLocale() {
    // setlocale returns null when the locale is not installed.
    return std::setlocale(LC_NUMERIC, "German_Germany.1252") != nullptr;
}
void RestoreNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}
#else
// Compiles a German locale (decimal comma) into the build tree when the
// system lacks one; false when that is not possible here.
bool UseGermanNumericLocale() {
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        return true;
    }
    const std::string dir = std::string(LVT_BINARY_DIR) + "/test-locales";
    // glibc looks up locales in LOCPATH, so a locale compiled into the build tree becomes usable.
    setenv("LOCPATH", dir.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        return true;
    }
    // Compiles the locale into the build tree, discarding localedef's output; any failure shows
    // only as a nonzero exit status.
    const std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                            "/de_DE.UTF-8' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}
void RestoreNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
    // Removes LOCPATH so later tests see the system's locales again.
    unsetenv("LOCPATH");
}
#endif

TEST(Format, DecimalPointIsAPointInEveryLocale) {
    if (!UseGermanNumericLocale()) {
        // The failed attempt may already have set LOCPATH, so it is cleared before skipping.
        RestoreNumericLocale();
        GTEST_SKIP() << "no locale with a decimal comma available";
    }
    char c_runtime[32];
    // snprintf follows the active locale, so this captures the comma form while the German locale
    // is in effect.
    std::snprintf(c_runtime, sizeof c_runtime, "%6.3f", 12.5);
    const std::u16string ours = Format("%6.3f|%e|%g", 12.5, 12.5, 12.5);
    // Restoring before the checks means a failing assertion cannot leave the German locale active
    // for later tests.
    RestoreNumericLocale();
    ASSERT_STREQ(c_runtime, "12,500"); // the locale is really in effect
    EXPECT_EQ(ours, u"12.500|1.250000e+01|12.5");
}

TEST(Utf, RoundTripAndIllFormedInput) {
    // The last character lies outside the BMP and needs a surrogate pair.
    const std::u16string text = u"H\u00f6he \u00b0 \U0001D11E";
    EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e4"), "\xc3\xa4");
    EXPECT_EQ(ToUtf8(u"\U0001D11E"), "\xf0\x9d\x84\x9e");
    // A lone high surrogate becomes U+FFFD, encoded as EF BF BD, and the following "a" is kept.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xd800') + u"a"), "\xef\xbf\xbd"
                                                           "a");
    EXPECT_EQ(ToUtf16("\xc3"), u"\ufffd");
    // An invalid continuation byte ends the sequence with one replacement, and the "(" that
    // follows is decoded normally.
    EXPECT_EQ(ToUtf16("\xc3(a"), u"\ufffd(a");
    EXPECT_EQ(ToUtf16("\xc0\xaf"), u"\ufffd");     // overlong
    EXPECT_EQ(ToUtf16("\xed\xa0\x80"), u"\ufffd"); // encoded surrogate
    EXPECT_EQ(ToUtf16("\xff"), u"\ufffd");
}

} // namespace
} // namespace lvt
