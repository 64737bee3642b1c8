// Colour runs against a character-by-character reference, their order, the
// run limit, and the RTF form of a coloured text.
#include "nc/nc_colouring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "settings/lvt_options.h"

namespace lvt {

// Runs compare field by field (found by argument lookup in lvt).
bool operator==(const NcColourRun& a, const NcColourRun& b) {
    // Without this operator, EXPECT_EQ could not compare two std::vector<NcColourRun> values,
    // because vector equality needs == on its elements.
    return a.Start == b.Start && a.End == b.End && a.Colour == b.Colour;
}

namespace {

// Colours keep red in the low byte and blue in the high one; the RTF test below relies on this,
// with kRed written as \red255\green0\blue0.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// The search as described: compare the word at each position, ignoring case.
bool SameIgnoringCase(char16_t a, char16_t b) {
    // Folds A-Z and the Latin-1 capitals 0xC0..0xDE to lower case by adding 32, so u'\xc4' and
    // u'\xe4' compare equal; 0xD7 is left out because it is no letter.
    auto low = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)
                   ? static_cast<char16_t>(c + 32)
                   : c;
    };
    return low(a) == low(b);
}
// A plain scan for the first match at or after from, or npos; an empty word matches at from at
// once, which is why the callers skip empty words.
std::size_t FindFrom(std::u16string_view text, std::u16string_view word, std::size_t from) {
    for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && SameIgnoringCase(text[i + k], word[k])) {
            ++k;
        }
        if (k == word.size()) {
            return i;
        }
    }
    return std::u16string_view::npos;
}
// Runs come out in a fixed order: the runs of each keyword in table order, then the pair runs;
// once max runs are stored, later ones are dropped, so the first ones are kept.
std::vector<NcColourRun> ReferenceRuns(std::u16string_view text,
                                       const std::vector<NcColourWord>& words, uint32_t max) {
    std::vector<NcColourRun> runs;
    std::size_t pairs = 0;
    // The keywords are only the entries before the first pair entry; every entry after it is taken
    // pairwise, whatever its flag.
    while (pairs < words.size() && !words[pairs].pair) {
        ++pairs;
    }
    for (std::size_t i = 0; i < pairs; ++i) {
        if (words[i].word.empty()) {
            continue;
        }
        // Searching on after the end of each match keeps the matches of one word from overlapping:
        // "M M M" gives runs at 0, 2 and 4.
        for (std::size_t at = FindFrom(text, words[i].word, 0); at != std::u16string_view::npos;
             at = FindFrom(text, words[i].word, at + words[i].word.size())) {
            if (runs.size() < max) {
                runs.push_back(
                    {uint32_t(at), uint32_t(at + words[i].word.size()), words[i].colour});
            }
        }
    }
    // The i + 1 bound drops an odd last entry.
    for (std::size_t i = pairs; i + 1 < words.size(); i += 2) {
        if (words[i].word.empty() || words[i + 1].word.empty()) {
            continue;
        }
        std::size_t s = FindFrom(text, words[i].word, 0);
        while (s != std::u16string_view::npos) {
            // The end word is searched from s + 1, so the start word never closes itself. With
            // "GG" and "G", the text "GGX" gives the run 0..2.
            const std::size_t e = FindFrom(text, words[i + 1].word, s + 1);
            if (e == std::u16string_view::npos) {
                break;
            }
            const std::size_t end = e + words[i + 1].word.size();
            if (runs.size() < max) {
                runs.push_back({uint32_t(s), uint32_t(end), words[i].colour});
            }
            // A new start is searched only after the closed pair, so "(a (b) c)" gives one run,
            // from the first "(" to the first ")".
            s = FindFrom(text, words[i].word, end);
        }
    }
    return runs;
}

// Three keywords come first, then two pairs: grey round brackets and blue square ones.
std::vector<NcColourWord> Table() {
    return {{u"G0", kRed, false}, {u"M", kGreen, false}, {u"x", kBlue, false}, {u"(", kGrey, true},
            {u")", kGrey, true},  {u"[", kBlue, true},   {u"]", kBlue, true}};
}

TEST(Colouring, KeywordsAndBrackets) {
    const std::u16string text = u"G01 g0 X1 (G0 M6)\r\nM3 (open";
    const auto runs = BuildColourRuns(text, Table());
    EXPECT_EQ(runs, ReferenceRuns(text, Table(), kNcColourRunCapacity));
    const std::vector<uint32_t> c = ColourPerCharacter(text.size(), runs);
    // G0 inside G01 and a lower-case g0 are coloured; the comment from its
    // bracket to the closing one wins over the words inside it; an unclosed
    // bracket leaves the rest as it is.
    EXPECT_EQ(c[0], kRed);
    EXPECT_EQ(c[1], kRed);
    // c[2] is the '1' of "G01", which no word covers.
    EXPECT_EQ(c[2], 0u);
    EXPECT_EQ(c[4], kRed);
    // The 'X' at 7 is blue through the lower-case keyword "x".
    EXPECT_EQ(c[7], kBlue);
    for (std::size_t i = text.find(u'('); i <= text.find(u')'); ++i) {
        EXPECT_EQ(c[i], kGrey) << i;
    }
    EXPECT_EQ(c[text.find(u"M3")], kGreen);
    EXPECT_EQ(c[text.rfind(u'(')], 0u);
}

TEST(Colouring, RunLimitKeepsTheFirstRuns) {
    const std::u16string text = u"M M M (a) M";
    // With a limit of 3, only the three keyword runs of the first three M's are kept (starts 0, 2,
    // 4); the pair and the last M are cut off.
    const auto runs = BuildColourRuns(text, Table(), 3);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs, ReferenceRuns(text, Table(), 3));
    EXPECT_EQ(runs[2].Start, 4u);
}

// A recoloured line also paints each pair word where it stands, so an
// unclosed bracket is coloured on its own; pairs come last and win.
TEST(Colouring, LineRunsPaintPairWordsAlone) {
    const std::u16string line = u"M3 (x) [open";
    const auto runs = BuildLineColourRuns(line, Table());
    const std::vector<uint32_t> c = ColourPerCharacter(line.size(), runs);
    EXPECT_EQ(c[0], kGreen);
    for (std::size_t i = line.find(u'('); i <= line.find(u')'); ++i) {
        EXPECT_EQ(c[i], kGrey) << i;
    }
    EXPECT_EQ(c[line.find(u'[')], kBlue);
    EXPECT_EQ(c[line.find(u'o')], 0u);
    // The whole-text colouring leaves the unclosed bracket black.
    EXPECT_EQ(ColourPerCharacter(line.size(), BuildColourRuns(line, Table()))[line.find(u'[')],
              0u);
}

// The fixed seed makes the 300 texts the same on every run; i % 3, i % 5 and i % 4 vary the table
// and the limit.
TEST(Colouring, AgreesWithReferenceOnGeneratedText) {
    std::mt19937 rng(5);
    const char16_t* parts[] = {u"G0", u"g01", u"M", u"m6",   u"X",    u"(",    u")",
                               u"[",  u"]",   u" ", u"\r\n", u"\xc4", u"\xe4", u"GG0"};
    for (int i = 0; i < 300; ++i) {
        std::vector<NcColourWord> words = Table();
        if (i % 3 == 0) {
            words.push_back({u"\xc4x", kGreen, true}); // an odd pair entry is ignored
            words[1].word = u"";
        }
        if (i % 5 == 0) {
            words[3].word = u"GG";
            words[4].word = u"G";
        }
        std::u16string text;
        for (int k = static_cast<int>(rng() % 80); k > 0; --k) {
            text += parts[rng() % 14];
        }
        const uint32_t max = i % 4 == 0 ? 5 : kNcColourRunCapacity;
        ASSERT_EQ(BuildColourRuns(text, words, max), ReferenceRuns(text, words, max)) << i;
    }
}

TEST(Colouring, WordsFromTheMachineTable) {
    auto machine = std::make_unique<MachineProfile>();
    // Zeroing the whole profile also ends each copied keyword with a zero.
    std::memset(machine.get(), 0, sizeof(MachineProfile));
    const char16_t* w[] = {u"G0", u"M", u"(", u")"};
    for (int i = 0; i < 4; ++i) {
        std::memcpy(machine->NcKeywords[i].Keyword, w[i],
                    std::char_traits<char16_t>::length(w[i]) * 2);
        machine->NcKeywords[i].Colour = static_cast<uint32_t>(i + 1);
    }
    machine->NcKeywordLast = 3;
    // Entries 0 and 1 are keywords, 2 and 3 are a pair, and NcKeywordLast names the last entry
    // used.
    machine->NcKeywordList4Start = 2;
    const auto words = ColourWords(*machine);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_FALSE(words[1].pair);
    EXPECT_TRUE(words[2].pair);
    EXPECT_EQ(words[3].word, u")");
    EXPECT_EQ(words[3].colour, 4u);
}

TEST(Colouring, RtfCarriesTextColoursAndLines) {
    const std::u16string text = u"G0 {a}\\\r\n(\xe4)\rX\n\x20ac";
    std::vector<uint32_t> colours(text.size(), 0);
    colours[0] = colours[1] = kRed;
    // Indexes 9..11 are "(", "\xe4" and ")", right after the "\r\n" at 7 and 8.
    for (std::size_t i = 9; i < 12; ++i) {
        colours[i] = kGrey;
    }
    const std::string rtf = BuildColouredRtf(text, colours);
    // rfind from position 0 finds the text only at the start, so this checks a prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // Black first, then the other colours in ascending value.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                       "\\red128\\green128\\blue128;}"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\cf2 G0\\cf1  \\{a\\}\\\\\\par\n\\cf3 (\\u228?)\\par\n\\cf1 X\\par\n"
                       "\\u8364?}"),
              std::string::npos)
        << rtf;
}

} // namespace
} // namespace lvt
