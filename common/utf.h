#pragma once
// UTF-8 and UTF-16 conversions for the portable core. Ill-formed input (a lone
// surrogate, a broken UTF-8 sequence) becomes U+FFFD instead of being dropped,
// so that a length or a position never silently shifts.
#include <string>
#include <string_view>

namespace lvt {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

} // namespace lvt
