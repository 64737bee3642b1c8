#pragma once
// Text in the system ANSI code page: reports are written and the clipboard is
// filled in it, as Notepad and the machine-side programs expect.
#include <cstddef>
#include <string>
#include <string_view>

namespace lvt {

// text converted with CP_ACP (no default character), cut so that the result
// has at most maxBytes bytes; a character is never split, also in the
// double-byte code pages (932, 936, 949, 950), where it takes two bytes.
std::string ToAnsiCut(std::u16string_view text, std::size_t maxBytes);

// The same in a given code page (tests use 1252 and 932 on any system).
std::string ToCodePageCut(std::u16string_view text, std::size_t maxBytes, unsigned codePage);

} // namespace lvt
