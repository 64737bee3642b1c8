#pragma once
// Renumbering of the block numbers of an NC program: every line after the
// first that starts with a block number of the current format, one blank and
// a letter or digit gets the next number of the new format; then doubled
// blanks at the start of every line after the first are made single.
//
// One linear pass over the text into a new buffer; the input is never
// changed, so a cancelled or oversized run leaves the caller's text as it was.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "nc/nc_text_buffer.h"

namespace lvt {

// What a format text says: the prefix is its first character when that is a
// letter (A-Z, a-z), the width the number of decimal digits anywhere in it.
struct BlockNumberFormat {
    char16_t prefix = 0; // 0: none
    int width = 0;
    std::size_t length = 0; // characters of the whole format text
};
BlockNumberFormat ReadBlockNumberFormat(std::u16string_view format);

// The text that replaces the n-th placeholder: the prefix, then the value in
// decimal with at least width digits ("%0*d"; longer values in full).
std::string BlockNumberText(const BlockNumberFormat& f, int32_t value);

constexpr char kBlockNumberPlaceholder[] = "QQQQQQQQQ";
constexpr uint32_t kRenumberMaxCleanLines = 1000000;
constexpr uint32_t kRenumberMaxCleanReplacements = 1000000;

struct RenumberParams {
    std::u16string_view currentFormat;
    std::u16string_view newFormat;
    int32_t start = 0;
    int32_t step = 1; // 0 is read as 1 by the dialog; taken as given here
    // Checked by the worker now and then; true stops the run (kCancelled).
    const std::atomic<bool>* cancel = nullptr;
    uint32_t maxUnits = kNcTextCapacity; // a longer result is not taken
    // Limits of the blank clean-up: lines after a line feed, and blank pairs
    // made single in all.
    uint32_t cleanLines = kRenumberMaxCleanLines;
    uint32_t cleanReplacements = kRenumberMaxCleanReplacements;
};

enum class RenumberStatus { kDone, kCancelled, kTooLong };

template <typename Char> struct RenumberResult {
    RenumberStatus status = RenumberStatus::kDone;
    std::basic_string<Char> text; // the new text; empty unless kDone
    uint32_t renumbered = 0;      // placeholders replaced by a number
};

// Char is char (the program as ANSI bytes) or char16_t (the wide NC text;
// only ASCII characters take part, every other unit is copied unchanged).
template <typename Char>
RenumberResult<Char> RenumberBlocks(std::basic_string_view<Char> text, const RenumberParams& p);

} // namespace lvt
