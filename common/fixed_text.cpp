#include "common/fixed_text.h"

#include <algorithm>

namespace lvt {

void CopyToFixedText(char16_t* dst, std::size_t capacity, std::u16string_view text) {
    if (capacity == 0) {
        return;
    }
    const std::size_t n = std::min(capacity - 1, text.size());
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dst);
    dst[n] = 0;
}

} // namespace lvt
