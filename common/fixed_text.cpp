/*
 * Writes text into fixed char16_t buffers and reads it back out. Writing keeps one slot for the
 * zero; reading stops at a zero or at capacity.
 */
#include "common/fixed_text.h"

#include <algorithm>

namespace lvt {

void CopyToFixedText(char16_t* dst, std::size_t capacity, std::u16string_view text) {
    if (capacity == 0) {
        return;
    }
    // Example: capacity 4 with "abcdef" copies "abc" and puts the zero at index 3.
    const std::size_t n = std::min(capacity - 1, text.size());
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dst);
    dst[n] = 0;
}

std::u16string_view FixedFieldText(const char16_t* field, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && field[n] != 0) {
        ++n;
    }
    return {field, n};
}

} // namespace lvt
