#include "common/text_cut.h"

namespace lvt {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// n itself, or one less when n would end between a surrogate pair.
size_t WholeCharacters(std::u16string_view text, size_t n) {
    return n > 0 && n < text.size() && IsHighSurrogate(text[n - 1]) ? n - 1 : n;
}

} // namespace

size_t LongestFittingPrefix(std::u16string_view text, size_t maxBytes,
                            const std::function<size_t(size_t)>& bytesOf) {
    if (bytesOf(text.size()) <= maxBytes) {
        return text.size();
    }
    // fits <= answer < fails; a binary search needs about 20 conversions
    // even for a report of a million characters.
    size_t fits = 0;
    size_t fails = text.size();
    while (fails - fits > 1) {
        const size_t mid = fits + (fails - fits) / 2;
        if (bytesOf(mid) <= maxBytes) {
            fits = mid;
        } else {
            fails = mid;
        }
    }
    return WholeCharacters(text, fits);
}

} // namespace lvt
