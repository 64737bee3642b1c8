#pragma once
// Cutting a text so that its converted form (ANSI code page, UTF-8) fits a
// byte limit. In a double-byte code page one character takes one or two
// bytes, so the cut is found on the converted size, never by counting
// characters, and never falls between the two halves of a surrogate pair.
#include <cstddef>
#include <functional>
#include <string_view>

namespace lvt {

// bytesOf(n): the converted size of the first n UTF-16 units of text; it
// must not shrink as n grows. Returns the longest prefix length whose
// converted size is at most maxBytes.
size_t LongestFittingPrefix(std::u16string_view text, size_t maxBytes,
                            const std::function<size_t(size_t)>& bytesOf);

} // namespace lvt
