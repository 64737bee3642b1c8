#pragma once
// Looking up displayed texts by string ID. With a language library loaded the
// text comes only from the library (a missing ID gives an empty text); without
// one the built-in German fallback of the text table is used.
//
// The library is read through a loader that the Windows side registers once at
// start-up (LoadStringW on the library's module handle); the portable core
// never touches the module itself.
#include <cstdint>
#include <string>

#include "text_ids.h" // the IDS_ names of every text

namespace lvt {

struct AppState;

// Buffer sizes of a looked-up text, terminator included.
constexpr int32_t kTextCapacity = 256;
constexpr int32_t kToolTipTextCapacity = 512;

// Copies the text of id from the library module into buffer (at most
// capacity - 1 characters plus a terminator) and returns its length; 0 when
// the library lacks the ID.
using StringLoader = int32_t (*)(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity);

// Registers the loader (nullptr: none; every library text is then empty).
void SetStringLoader(StringLoader loader);
StringLoader GetStringLoader();

// The text of id, cut to capacity - 1 characters as the fixed buffers of the
// windows hold it.
std::u16string LookupText(bool languageModuleLoaded, uint64_t module, uint32_t id,
                          int32_t capacity = kTextCapacity);

// The text of id as the program shows it: from the language library of the
// state when one is loaded, else the built-in German text. The only way code
// gets a displayed text.
std::u16string Text(const AppState& s, uint32_t id, int32_t capacity = kTextCapacity);

} // namespace lvt
