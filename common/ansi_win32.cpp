#include "common/ansi_win32.h"

#include <windows.h>

namespace lvt {

namespace {

int AnsiBytes(std::u16string_view text, std::size_t length, char* out, int outSize) {
    return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text.data()),
                               static_cast<int>(length), out, outSize, nullptr, nullptr);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

std::string ToAnsiCut(std::u16string_view text, std::size_t maxBytes) {
    std::size_t length = text.size();
    int bytes = length ? AnsiBytes(text, length, nullptr, 0) : 0;
    // Every UTF-16 unit gives at least one byte, except a surrogate pair, so
    // shortening by the excess converges in a few rounds.
    while (length > 0 && static_cast<std::size_t>(bytes) > maxBytes) {
        const std::size_t excess = static_cast<std::size_t>(bytes) - maxBytes;
        length = excess < length ? length - excess : 0;
        if (length > 0 && IsHighSurrogate(text[length - 1])) {
            --length;
        }
        bytes = length ? AnsiBytes(text, length, nullptr, 0) : 0;
    }
    std::string out(static_cast<std::size_t>(bytes), '\0');
    if (bytes > 0) {
        AnsiBytes(text, length, out.data(), bytes);
    }
    return out;
}

} // namespace lvt
