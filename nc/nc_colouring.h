#pragma once
// Syntax colouring of an NC program: the colour runs of the keyword table of
// a machine, flattened to one colour per character, and the coloured text as
// an RTF stream that the editor reads in one go.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nc/nc_text_buffer.h"

namespace lvt {

struct MachineProfile;

// One word of the colour table: Pair marks the entries of list 4, which come
// two at a time as opening and closing word.
struct NcColourWord {
    std::u16string word;
    uint32_t colour = 0; // 0x00BBGGRR
    bool pair = false;
};

// The machine's table: entries 0 to NcKeywordLast, those from
// NcKeywordList4Start on being pairs.
std::vector<NcColourWord> ColourWords(const MachineProfile& machine);

// The runs in the order they are applied (a later run wins where runs
// overlap): for each single word, every case-insensitive occurrence from the
// start of the text, one after the other; then for each pair, from every
// occurrence of the opening word to the end of the next closing word after
// it (searched from one character further on), going on after that run; an
// opening word without a closing word ends that pair. At most maxRuns runs.
std::vector<NcColourRun> BuildColourRuns(std::u16string_view text,
                                         const std::vector<NcColourWord>& words,
                                         uint32_t maxRuns = kNcColourRunCapacity);

// The runs of one line when it is recoloured: every non-empty word of the
// table (pair words too, each on its own) at each of its occurrences in the
// line, then the pairs as above, searched within the line only.
std::vector<NcColourRun> BuildLineColourRuns(std::u16string_view line,
                                             const std::vector<NcColourWord>& words);

// The colour of every character after applying the runs in order; black
// (0) where no run lies.
std::vector<uint32_t> ColourPerCharacter(std::size_t length, const std::vector<NcColourRun>& runs);

// The text as RTF with a colour table: CR LF, a lone CR and a lone LF each
// end a paragraph (the editor keeps one CR per line, so character positions
// stay those of the editor text); colours from ColourPerCharacter.
std::string BuildColouredRtf(std::u16string_view text, const std::vector<uint32_t>& colours,
                             std::u16string_view fontName = u"Courier New", int halfPoints = 20);

} // namespace lvt
