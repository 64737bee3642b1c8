#pragma once
// Number lists typed by the user, such as the spindle speeds "1400; 2000;
// 2800" or the parallel blocks "10 x 5; 12.5 x 6": digit runs separated by
// any other characters; a "-" directly before a run makes it negative; the
// decimal variants take a "." (or ",") inside a run as the decimal point.
//
// A text with one of ä Ä ö Ö ü Ü is refused as a whole (nothing is
// extracted): the list is left as it was and the user is told.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

enum class NumberListKind {
    Integers,         // whole numbers
    IntegersAsFloats, // whole numbers, delivered as floats
    ParallelBlocks,   // decimals, height and depth in pairs
    SpindleSpeeds,    // decimals
    Decimals,         // decimals; refused silently
};

struct NumberList {
    bool refused = false;          // umlaut in the text: nothing extracted
    bool truncated = false;        // more numbers than asked for: the rest ignored
    std::vector<int32_t> integers; // NumberListKind::Integers
    std::vector<float> values;     // the other kinds
    // Parallel blocks: complete (height, depth) pairs in values.
    size_t pairCount = 0;
};

// maxCount: at most this many numbers (for parallel blocks: pairs).
NumberList ExtractNumbers(std::u16string_view text, NumberListKind kind, size_t maxCount);

bool ContainsUmlaut(std::u16string_view text);

// The message that refuses a list with umlauts: IDS_INPUT_LIST_UMLAUTS, with a
// language library under the caption IDS_ERROR_CAPTION.
struct UmlautMessage {
    std::u16string caption;
    std::u16string text;
    bool errorIcon = true; // built-in texts: error icon; library texts: information
};

// false for the decimals variant, which shows no message.
bool UmlautRefusalMessage(NumberListKind kind, bool languageModuleLoaded, uint64_t module,
                          UmlautMessage& out);

} // namespace lvt
