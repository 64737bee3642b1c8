// Renumbering: the worked cases, then the one-pass code against a literal,
// step-by-step reference (regular expression, placeholder pass, blank
// clean-up) on generated programs and on real ones.
#include "nc/nc_renumber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace lvt {
namespace {

std::u16string U(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

// Byte by byte, so bytes above 0x7F become U+0080..U+00FF.
std::u16string Widen(const std::string& s) {
    std::u16string w;
    for (unsigned char c : s) {
        w.push_back(c);
    }
    return w;
}

struct RefResult {
    bool tooLong = false;
    std::string text;
};

// The method as written down, one step after the other, slow on purpose.
RefResult ReferenceRenumber(std::string text, const std::string& currentFormat,
                            const std::string& newFormat, int32_t start, int32_t step,
                            std::size_t maxUnits, std::size_t maxLines = 1000000,
                            std::size_t maxReplacements = 1000000) {
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto width = [](const std::string& f) {
        int w = 0;
        for (char c : f) {
            w += c >= '0' && c <= '9';
        }
        return w;
    };
    const bool currentPrefix = !currentFormat.empty() && isLetter(currentFormat[0]);
    const bool newPrefix = !newFormat.empty() && isLetter(newFormat[0]);
    // Match and mark.
    const std::string pattern =
        currentPrefix ? "\n" + std::string(1, currentFormat[0]) + "[0-9]{1,10} ([A-Za-z0-9])"
                      : "\n[0-9]{1,10} ([A-Za-z0-9])";
    text = std::regex_replace(text, std::regex(pattern), "\nQQQQQQQQQ $1");
    // Number the placeholders, always looking for the first one again.
    int32_t value =
        static_cast<int32_t>(static_cast<uint32_t>(start) - static_cast<uint32_t>(step));
    for (;;) {
        const std::size_t at = text.find("QQQQQQQQQ");
        if (at == std::string::npos) {
            break;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
        char digits[400];
        std::snprintf(digits, sizeof digits, "%0*d", width(newFormat), value);
        text.replace(at, 9, (newPrefix ? std::string(1, newFormat[0]) : std::string()) + digits);
    }
    // Blank clean-up: one pair at a time, always the first one within the
    // line's first W characters.
    const std::size_t window = currentPrefix ? 12 : newFormat.size() + 3;
    std::size_t lines = 0;
    std::size_t replacements = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos && lines < maxLines;
         lf = text.find('\n', lf + 1), ++lines) {
        for (;;) {
            const std::size_t s = lf + 1;
            std::size_t end = text.find('\n', s);
            end = std::min({end == std::string::npos ? text.size() : end, s + window});
            const std::size_t pair = std::string_view(text).substr(s, end - s).find("  ");
            if (pair == std::string_view::npos || replacements >= maxReplacements) {
                break;
            }
            text.erase(s + pair, 1);
            ++replacements;
        }
    }
    RefResult r;
    r.tooLong = text.size() > maxUnits;
    if (!r.tooLong) {
        r.text = text;
    }
    return r;
}

struct Case {
    std::string currentFormat, newFormat;
    int32_t start, step;
    std::string in, out;
};

TEST(Renumber, WorkedCases) {
    const Case cases[] = {
        // The first line keeps its number; the rest count from the start value.
        {"N10", "N0000", 10, 10, "N1 G90\r\nN5 G01\r\nN7 X1\r\n",
         "N1 G90\r\nN0010 G01\r\nN0020 X1\r\n"},
        // The new format without a letter drops it; width 2.
        {"N", "10", 10, 1, "%\r\nN5 G01\r\n", "%\r\n10 G01\r\n"},
        // Two blanks or a bracket after the number: not renumbered (the
        // clean-up still makes the two blanks one).
        {"N", "N", 1, 1, "%\nN5  G01\nN6 (c)\nN7 X\n", "%\nN5 G01\nN6 (c)\nN1 X\n"},
        // More than ten digits: no block number.
        {"N", "N", 1, 1, "%\nN12345678901 G1\nN1234567890 G1\n", "%\nN12345678901 G1\nN1 G1\n"},
        // Numbers are never cut to the width.
        {"N", "N0000", 12345, 1, "%\nN1 G1\n", "%\nN12345 G1\n"},
        // Clean-up on lines without a number too, only in the first W
        // characters (no prefix: W = length of the new format + 3 = 6).
        {"", "N00", 1, 1, "a  b\nG1  X1  Y2\n", "a  b\nG1 X1  Y2\n"},
        {"N", "N", 1, 1, "a  b\nG1    X1   Y2   Z3    A1\n", "a  b\nG1 X1 Y2 Z3    A1\n"},
        // The letter must match exactly; without a prefix plain digits count.
        {"N", "N", 5, 5, "%\nn1 G1\nN2 G1\n", "%\nn1 G1\nN5 G1\n"},
        {"", "", 7, -2, "%\n10 G1\n20 X1\n", "%\n7 G1\n5 X1\n"},
        // Q written in the program is numbered like a marked line.
        {"N", "N", 1, 1, "%\nN9 QQQQQQQQQQ\n", "%\nN1 N2Q\n"},
        {"N", "N", 1, 1, "%\n", "%\n"},
    };
    for (const Case& c : cases) {
        RenumberParams p;
        const std::u16string cur = U(c.currentFormat), neu = U(c.newFormat);
        p.currentFormat = cur;
        p.newFormat = neu;
        p.start = c.start;
        p.step = c.step;
        const auto r = RenumberBlocks<char>(c.in, p);
        EXPECT_EQ(r.status, RenumberStatus::kDone);
        EXPECT_EQ(r.text, c.out) << c.in;
        EXPECT_EQ(
            ReferenceRenumber(c.in, c.currentFormat, c.newFormat, c.start, c.step, 1 << 30).text,
            c.out)
            << c.in;
    }
}

TEST(Renumber, CancelAndTooLongGiveNoText) {
    std::string program = "%\r\n";
    for (int i = 1; i <= 20000; ++i) {
        program += "N" + std::to_string(i) + " G01 X1\r\n";
    }
    const std::u16string f = u"N000000";
    std::atomic<bool> cancel{true};
    RenumberParams p;
    p.currentFormat = f;
    p.newFormat = f;
    p.cancel = &cancel;
    const auto cancelled = RenumberBlocks<char>(program, p);
    EXPECT_EQ(cancelled.status, RenumberStatus::kCancelled);
    EXPECT_TRUE(cancelled.text.empty());

    cancel = false;
    p.maxUnits = static_cast<uint32_t>(program.size());
    const auto tooLong = RenumberBlocks<char>(program, p); // N1 -> N000000 grows
    EXPECT_EQ(tooLong.status, RenumberStatus::kTooLong);
    EXPECT_TRUE(tooLong.text.empty());
    p.maxUnits = kNcTextCapacity;
    const auto done = RenumberBlocks<char>(program, p);
    EXPECT_EQ(done.status, RenumberStatus::kDone);
    EXPECT_EQ(done.renumbered, 20000u);
}

// ------------------------------------------------------------ differential

void ExpectSameAsReference(const std::string& text, const std::string& cur, const std::string& neu,
                           int32_t start, int32_t step, uint32_t maxUnits, const std::string& what,
                           uint32_t cleanLines = 1000000, uint32_t cleanReplacements = 1000000) {
    const RefResult ref =
        ReferenceRenumber(text, cur, neu, start, step, maxUnits, cleanLines, cleanReplacements);
    const std::u16string wcur = U(cur), wneu = U(neu);
    RenumberParams p;
    p.currentFormat = wcur;
    p.newFormat = wneu;
    p.start = start;
    p.step = step;
    p.maxUnits = maxUnits;
    p.cleanLines = cleanLines;
    p.cleanReplacements = cleanReplacements;
    const auto bytes = RenumberBlocks<char>(text, p);
    ASSERT_EQ(bytes.status == RenumberStatus::kTooLong, ref.tooLong) << what;
    ASSERT_EQ(bytes.text, ref.text) << what << " format " << cur << " -> " << neu;
    const std::u16string wide = Widen(text);
    const auto units = RenumberBlocks<char16_t>(wide, p);
    ASSERT_EQ(units.text, Widen(ref.text)) << what << " (UTF-16)";
}

std::string RandomProgram(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const words[] = {"G01", "X1.5", "(comment)", "Y-2",          "QQQQQQQQQ",
                                        "Q",   "M6",   "T05",       "\xe4\xf6\x80", "%",
                                        "n5",  "\t",   "1"};
    const char* prefixes = "NNNNnQX";
    const bool crlf = pick(2) == 0;
    std::string s;
    const int lines = 1 + pick(40);
    for (int l = 0; l < lines; ++l) {
        if (pick(8) == 0) { // empty line
        } else {
            if (pick(4) != 0) {
                if (pick(5) != 0) {
                    s.push_back(prefixes[pick(7)]);
                }
                const int digits = 1 + pick(12);
                for (int d = 0; d < digits; ++d) {
                    s.push_back(static_cast<char>('0' + pick(10)));
                }
                s.append(1 + pick(3) / 2 + pick(6) / 5, ' ');
            }
            const int n = pick(5);
            for (int w = 0; w < n; ++w) {
                s += words[pick(13)];
                s.append(pick(4) == 0 ? 2 + pick(3) : 1, ' ');
            }
        }
        s += crlf || pick(10) == 0 ? "\r\n" : "\n";
    }
    if (pick(4) == 0) {
        s.pop_back(); // no line end at the end
    }
    return s;
}

TEST(RenumberDifferential, GeneratedPrograms) {
    std::mt19937 rng(18);
    const char* formats[] = {"N",   "N0000", "",     "10", "n00",          "Q",
                             "N10", "0000",  "X 00", "(",  "N000000000000"};
    const int32_t starts[] = {0, 10, -5, 2147483600, -2147483647};
    for (int i = 0; i < 3000; ++i) {
        const std::string program = RandomProgram(rng);
        const std::string cur = formats[rng() % 11], neu = formats[rng() % 11];
        const int32_t start = starts[rng() % 5];
        const int32_t step = static_cast<int32_t>(rng() % 21) - (rng() % 8 == 0 ? 25 : 0);
        const uint32_t maxUnits = rng() % 6 == 0 ? static_cast<uint32_t>(program.size()) : 1u << 30;
        // Now and then the clean-up limits are made small enough to be
        // reached (they are a million lines and pairs in the program).
        const bool limits = rng() % 5 == 0;
        ExpectSameAsReference(program, cur, neu, start, step, maxUnits,
                              "generated program " + std::to_string(i),
                              limits ? rng() % 20 : 1000000, limits ? rng() % 30 : 1000000);
    }
}

// The real programs from the shared data folder (LVT_NC_DATA, or
// shared/data/nc beside the repository or one level further up), with CR LF
// line ends. The reference is quadratic, so it gets the first lines of the
// larger ones.
std::string DataFolder() {
    if (const char* env = std::getenv("LVT_NC_DATA")) {
        return env;
    }
    for (const char* up : {"/../shared/data/nc", "/../../shared/data/nc"}) {
        const std::string dir = std::string(LVT_SOURCE_DIR) + up;
        if (std::ifstream(dir + "/SOURCES.md")) {
            return dir;
        }
    }
    return std::string(LVT_SOURCE_DIR) + "/../shared/data/nc";
}

std::string ReadProgram(const std::string& name, bool& found) {
    std::ifstream in(DataFolder() + "/" + name, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream b;
    b << in.rdbuf();
    std::string crlf;
    for (char c : b.str()) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) {
            crlf.push_back('\r');
        }
        crlf.push_back(c);
    }
    return crlf;
}

std::string FirstLines(const std::string& s, std::size_t bytes) {
    if (s.size() <= bytes) {
        return s;
    }
    return s.substr(0, s.rfind('\n', bytes) + 1);
}

TEST(RenumberDifferential, RealPrograms) {
    struct Run {
        const char* file;
        const char* cur;
        const char* neu;
        int32_t start, step;
    };
    const Run runs[] = {
        {"cameo.nc", "N", "N", 10, 10},         {"cameo.nc", "N", "N0000", 1, 1},
        {"cameo.nc", "N", "", 100, 5},          {"cameo.nc", "N0000", "N00000000", 0, 2},
        {"skeleton.ngc", "N0000", "N", 1, 1},   {"skeleton.ngc", "N0000", "N000", 5, 20},
        {"cds.ngc", "n0000", "N0000", 10, 10},  {"cds.ngc", "", "N", 1, 1},
        {"mmount.ngc", "N", "N0000", 1, 1},     {"botomata_bottom.nc", "N", "N00", 1, 1},
        {"flower_mold.nc", "", "N00000", 1, 1}, {"la_peinture.gc", "", "N0", 1, 1},
    };
    int missing = 0;
    for (const Run& r : runs) {
        bool found = false;
        const std::string program = FirstLines(ReadProgram(r.file, found), 160000);
        if (!found) {
            ++missing;
            continue;
        }
        ExpectSameAsReference(program, r.cur, r.neu, r.start, r.step, 1u << 30, r.file);
    }
    // la_peinture with a block number added to every line, a width-4 format
    // on numbers of five digits and more.
    bool found = false;
    const std::string plain = FirstLines(ReadProgram("la_peinture.gc", found), 160000);
    if (found) {
        std::string numbered;
        std::size_t line = 10000;
        for (std::size_t at = 0; at < plain.size();) {
            const std::size_t end = plain.find('\n', at) + 1;
            numbered += "N" + std::to_string(line++) + " " + plain.substr(at, end - at);
            at = end;
        }
        ExpectSameAsReference(numbered, "N", "N0000", 10000, 3, 1u << 30, "la_peinture numbered");
        ExpectSameAsReference(numbered, "N", "0000", 1, 1, 1u << 30, "la_peinture numbered");
    }
    if (missing > 0) {
        GTEST_SKIP() << missing << " real programs not found in " << DataFolder()
                     << " (set LVT_NC_DATA)";
    }
}

} // namespace
} // namespace lvt
