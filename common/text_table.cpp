/*
 * Looks up string ids in the generated table by binary search, which relies on the entries being
 * sorted by id; a miss gives nullptr or an empty text.
 */
#include "common/text_table.h"

#include <algorithm>

namespace lvt {

const TextTableEntry* FindTextEntry(uint32_t id) {
    const TextTableEntry* end = TextTableEnd();
    const TextTableEntry* it = std::lower_bound(
        TextTableBegin(), end, id, [](const TextTableEntry& e, uint32_t v) { return e.id < v; });
    return (it != end && it->id == id) ? it : nullptr;
}

const char16_t* FallbackText(uint32_t id) {
    const TextTableEntry* e = FindTextEntry(id);
    return e ? e->fallback : u"";
}

} // namespace lvt
