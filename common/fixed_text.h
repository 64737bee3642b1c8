#pragma once
// Text in the fixed, zero-terminated char16_t fields of the records.
#include <cstddef>
#include <string_view>

namespace lvt {

// Copies text into a fixed buffer of capacity characters, cut and terminated.
void CopyToFixedText(char16_t* dst, std::size_t capacity, std::u16string_view text);

// The text of a fixed field up to its terminating zero, at most capacity
// characters (a full field has no terminator).
std::u16string_view FixedFieldText(const char16_t* field, std::size_t capacity);

} // namespace lvt
