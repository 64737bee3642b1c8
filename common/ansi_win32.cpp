/*
 * Converts UTF-16 text to a code page while keeping it within a byte budget. LongestFittingPrefix
 * finds the longest prefix whose converted size fits, measuring each candidate with a size-only
 * call. That prefix is measured once more to size the output and is then converted into it.
 */
#include "common/ansi_win32.h"

#include "common/text_cut.h"

#include <windows.h>

namespace lvt {

namespace {

int AnsiBytes(std::u16string_view text, std::size_t length, char* out, int outSize,
              unsigned codePage) {
    // A zero count would make WideCharToMultiByte fail, so an empty prefix measures as 0 bytes
    // directly.
    if (length == 0) {
        return 0;
    }
    return WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(text.data()),
                               static_cast<int>(length), out, outSize, nullptr, nullptr);
}

} // namespace

std::string ToCodePageCut(std::u16string_view text, std::size_t maxBytes, unsigned codePage) {
    const std::size_t length = LongestFittingPrefix(text, maxBytes, [&](std::size_t n) {
        return static_cast<std::size_t>(AnsiBytes(text, n, nullptr, 0, codePage));
    });
    const int bytes = AnsiBytes(text, length, nullptr, 0, codePage);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    // An empty prefix, or a failed conversion that returns 0, leaves the result empty.
    if (bytes > 0) {
        AnsiBytes(text, length, out.data(), bytes, codePage);
    }
    return out;
}

std::string ToAnsiCut(std::u16string_view text, std::size_t maxBytes) {
    return ToCodePageCut(text, maxBytes, CP_ACP);
}

} // namespace lvt
