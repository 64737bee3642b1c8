/*
 * Turns a machine's keyword table into coloured ranges of a text and then into RTF. ColourWords
 * reads the table into words flagged as single or pair. BuildColourRuns, or BuildLineColourRuns
 * for one line, searches a case-folded copy of the text and lists runs in the order they are
 * applied. ColourPerCharacter paints those runs into one colour per unit, later runs overwriting
 * earlier ones. BuildColouredRtf then numbers the distinct colours in a colour table and writes a
 * colour switch only where the colour changes.
 */
#include "nc/nc_colouring.h"

#include <cstdio>
#include <map>

#include "settings/lvt_options.h"

namespace lvt {
namespace {

// Case folding of the search: A-Z and the Latin-1 capitals.
char16_t Fold(char16_t c) {
    // The Latin-1 range leaves out 0xD7; adding 32 gives the small letter, so 'A' (0x41) becomes
    // 'a' (0x61) and 'Ä' (0xC4) becomes 'ä' (0xE4).
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<char16_t>(c + 32);
    }
    return c;
}

std::u16string Folded(std::u16string_view s) {
    std::u16string f(s);
    for (char16_t& c : f) {
        c = Fold(c);
    }
    return f;
}

} // namespace

std::vector<NcColourWord> ColourWords(const MachineProfile& machine) {
    std::vector<NcColourWord> words;
    // The stored last index is clamped, so at most the whole table is read; entries with an empty
    // keyword are still taken.
    const uint32_t last =
        machine.NcKeywordLast < kNcKeywordCount ? machine.NcKeywordLast : kNcKeywordCount - 1;
    for (uint32_t i = 0; i <= last; ++i) {
        const NcKeywordEntry& e = machine.NcKeywords[i];
        NcColourWord w;
        // A keyword ends at its first zero unit or after 256 units.
        for (int k = 0; k < 256 && e.Keyword[k] != 0; ++k) {
            w.word.push_back(e.Keyword[k]);
        }
        w.colour = e.Colour;
        w.pair = i >= machine.NcKeywordList4Start;
        words.push_back(std::move(w));
    }
    return words;
}

std::vector<NcColourRun> BuildColourRuns(std::u16string_view text,
                                         const std::vector<NcColourWord>& words, uint32_t maxRuns) {
    std::vector<NcColourRun> runs;
    // Folding keeps the length, so positions found in the folded copy are positions in the
    // original text.
    const std::u16string folded = Folded(text);
    const std::u16string_view t = folded;
    auto add = [&](std::size_t start, std::size_t end, uint32_t colour) {
        // Once maxRuns is reached, add refuses and every caller returns at once, so the runs kept
        // are a prefix of the full order.
        if (runs.size() >= maxRuns) {
            return false;
        }
        runs.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end), colour});
        return true;
    };
    // Words before the first flagged entry are singles; from it on, words are taken two at a time
    // whatever their own flag, and a last unpaired word is ignored.
    std::size_t firstPair = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].pair) {
            firstPair = i;
            break;
        }
    }
    for (std::size_t i = 0; i < firstPair; ++i) {
        const std::u16string w = Folded(words[i].word);
        if (w.empty()) {
            continue;
        }
        for (std::size_t at = t.find(w); at != std::u16string_view::npos;
             at = t.find(w, at + w.size())) {
            if (!add(at, at + w.size(), words[i].colour)) {
                return runs;
            }
        }
    }
    for (std::size_t i = firstPair; i + 1 < words.size(); i += 2) {
        const std::u16string open = Folded(words[i].word);
        const std::u16string close = Folded(words[i + 1].word);
        if (open.empty() || close.empty()) {
            continue;
        }
        for (std::size_t s = t.find(open); s != std::u16string_view::npos;) {
            // The close is searched from s + 1, so when open and close are the same unit, such as
            // a quote, the opening one does not close itself.
            const std::size_t e = t.find(close, s + 1);
            if (e == std::u16string_view::npos) {
                break;
            }
            const std::size_t end = e + close.size();
            if (!add(s, end, words[i].colour)) {
                return runs;
            }
            // In "x(a)b(c" with "(" and ")", the run is [1,4); the open at 5 finds no close, and
            // the pair ends.
            s = t.find(open, end);
        }
    }
    return runs;
}

std::vector<NcColourRun> BuildLineColourRuns(std::u16string_view line,
                                             const std::vector<NcColourWord>& words) {
    // Clearing the flag in the copy makes every word a single in the first pass; the pairs vector
    // keeps its flags, so the second pass takes it as pairs from index 0, in table order.
    std::vector<NcColourWord> singles = words;
    std::vector<NcColourWord> pairs;
    for (NcColourWord& w : singles) {
        if (w.pair) {
            pairs.push_back(w);
            w.pair = false;
        }
    }
    std::vector<NcColourRun> runs = BuildColourRuns(line, singles);
    const std::vector<NcColourRun> pairRuns = BuildColourRuns(line, pairs);
    runs.insert(runs.end(), pairRuns.begin(), pairRuns.end());
    return runs;
}

std::vector<uint32_t> ColourPerCharacter(std::size_t length, const std::vector<NcColourRun>& runs) {
    // The runs of one word never overlap, so painting them in order costs at
    // most the text length per word.
    std::vector<uint32_t> colours(length, 0);
    for (const NcColourRun& r : runs) {
        // A run end past the text is cut to its length; a start at or past the length paints
        // nothing.
        const std::size_t end = r.End < length ? r.End : length;
        for (std::size_t i = r.Start; i < end; ++i) {
            colours[i] = r.Colour;
        }
    }
    return colours;
}

std::string BuildColouredRtf(std::u16string_view text, const std::vector<uint32_t>& colours,
                             std::u16string_view fontName, int halfPoints) {
    std::map<uint32_t, int> index; // colour -> \cf number (1 on)
    // Colour 0 is the smallest key and so is numbered 1 below, which is why the text opens with
    // \cf1 and lastIndex starts at 1.
    index[0] = 1;
    for (uint32_t c : colours) {
        index.emplace(c, 0);
    }
    int next = 1;
    std::string table = "{\\colortbl ;";
    // Numbering follows ascending colour from 1, after the table's empty entry 0: colours 0 and
    // 0x0000FF give \red0\green0\blue0 as 1 and \red255\green0\blue0 as 2.
    for (auto& [colour, n] : index) {
        n = next++;
        table += "\\red" + std::to_string(colour & 0xFF) + "\\green" +
                 std::to_string((colour >> 8) & 0xFF) + "\\blue" +
                 std::to_string((colour >> 16) & 0xFF) + ";";
    }
    table += "}";
    std::string font;
    for (char16_t c : fontName) {
        font.push_back(c < 0x80 && c != u'{' && c != u'}' && c != u';' && c != u'\\'
                           ? static_cast<char>(c)
                           : '?');
    }
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern " + font + ";}}" + table +
                      "\\pard\\f0\\fs" + std::to_string(halfPoints) + "\\cf1 ";
    out.reserve(out.size() + text.size() + text.size() / 4);
    int current = 1;
    uint32_t lastColour = 0;
    int lastIndex = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair uses both units for one paragraph mark.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            out += "\\par\n";
            continue;
        }
        const uint32_t colour = i < colours.size() ? colours[i] : 0;
        // The map is looked up only when the colour changes, and \cfN is written only when the
        // number changes.
        if (colour != lastColour) {
            lastColour = colour;
            lastIndex = index[colour];
        }
        const int cf = lastIndex;
        if (cf != current) {
            out += "\\cf" + std::to_string(cf) + " ";
            current = cf;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c == u'\t') {
            out += "\\tab ";
        } else {
            // \uN with the signed 16-bit value, "?" for readers without Unicode.
            out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
    out += "}";
    return out;
}

} // namespace lvt
