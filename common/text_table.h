#pragma once
// The one table of displayed texts, generated from resources/texts.tsv.
#include <cstdint>

namespace lvt {

struct TextTableEntry {
    uint32_t id;
    const char16_t* fallback; // built-in German text (no language library loaded)
    const char16_t* german;   // text of Lurventiko_Tools_de_de.DLL
    const char16_t* english;  // text of Lurventiko_Tools_en_us.DLL
};

// Entries sorted by id.
const TextTableEntry* TextTableBegin();
const TextTableEntry* TextTableEnd();

// The entry of a string id, or nullptr when the table lacks it.
const TextTableEntry* FindTextEntry(uint32_t id);

// Built-in German text of a string id; an empty text when the table lacks it.
const char16_t* FallbackText(uint32_t id);

} // namespace lvt
