#pragma once
// The tool-data update: for every tool the program calls, the rest of the
// calling line becomes the NC text of that tool's record in the machine's tool
// database. Keys and record lookup are those of the tool-offset check
// (nc_program.h), so update and check always agree on what a call is.
#include <cstdint>
#include <string>
#include <string_view>

#include "nc/nc_text_buffer.h"

namespace lvt {

struct MachineProfile;

struct ToolUpdateResult {
    std::u16string text;
    bool umlauts = false; // the tool length format holds an umlaut: show the message
    int form = 0;         // key form of the pass that found calls (1-4), 0: none found
    int calls = 0;        // tool calls found in that pass
    int replaced = 0;     // calls rewritten from a record
    int skipped = 0;      // replacements left out at the length limit
};

// Pass with key form 1 over tools 1 to 499; when it finds no call at all, the
// same with form 2, then 3, then 4. A call runs from the key's first place as
// a whole tool word outside comments (FindToolKey) to the next CR LF (or the
// next CR); it is replaced by the record's text unless the text would then
// reach maxUnits units.
ToolUpdateResult UpdateToolData(const MachineProfile& machine, std::u16string_view text,
                                uint32_t maxUnits = kNcTextCapacity);

// The same, searching the whole text again for every tool. The line-wise
// UpdateToolData gives the same result and uses this one for texts and
// records it cannot split into lines.
ToolUpdateResult UpdateToolDataByFullSearch(const MachineProfile& machine, std::u16string_view text,
                                            uint32_t maxUnits = kNcTextCapacity);

} // namespace lvt
