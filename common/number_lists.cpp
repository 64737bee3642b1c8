/*
 * Pulls numbers out of free text. ExtractNumbers refuses text that contains umlauts; otherwise
 * NextRun finds each digit run and RunValue parses it, negative when a minus sign stands directly
 * before it. Integers are clamped to the int32 range and stored in integers, while every other
 * kind is clamped to the float range and stored in values. UmlautRefusalMessage builds the message
 * for a refused list, using the language module's texts or built-in ones.
 */
#include "common/number_lists.h"

#include "common/texts.h"
#include "common/typed_value.h"
#include "text_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lvt {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Only these kinds read a decimal part. For Integers and IntegersAsFloats, "2.5" gives the two
// numbers 2 and 5.
bool IsDecimalKind(NumberListKind kind) {
    return kind == NumberListKind::ParallelBlocks || kind == NumberListKind::SpindleSpeeds ||
           kind == NumberListKind::Decimals;
}

struct Run {
    size_t begin;
    size_t end;
    bool negative;
};

// The next digit run at or after i (with the decimal part for the decimal
// kinds); false when there is none.
bool NextRun(std::u16string_view t, size_t& i, bool decimals, Run& run) {
    while (i < t.size() && !IsDigit(t[i])) {
        ++i;
    }
    if (i >= t.size()) {
        return false;
    }
    run.begin = i;
    // Only the character just before the first digit sets the sign, so "- 5" is positive and "-.5"
    // reads as 5.
    run.negative = i > 0 && t[i - 1] == u'-';
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
    }
    if (decimals && i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
        }
    }
    run.end = i;
    return true;
}

double RunValue(std::u16string_view t, const Run& run) {
    std::u16string digits(t.substr(run.begin, run.end - run.begin));
    std::replace(digits.begin(), digits.end(), u',', u'.');
    const double v = ParseDoubleLikeWtof(digits);
    return run.negative ? -v : v;
}

int32_t ClampToInt(double v) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(v, kMin, kMax));
}

float ClampToFloat(double v) {
    // A value beyond the float range is clamped to the largest finite magnitude instead of
    // becoming infinite.
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

} // namespace

bool ContainsUmlaut(std::u16string_view text) {
    return text.find_first_of(u"\u00e4\u00c4\u00f6\u00d6\u00fc\u00dc") != std::u16string_view::npos;
}

NumberList ExtractNumbers(std::u16string_view text, NumberListKind kind, size_t maxCount) {
    NumberList list;
    if (ContainsUmlaut(text)) {
        list.refused = true;
        return list;
    }
    const bool pairs = kind == NumberListKind::ParallelBlocks;
    // ParallelBlocks reads values in pairs, so maxCount counts pairs; the doubled limit saturates
    // instead of overflowing.
    const size_t limit = pairs ? (maxCount > std::numeric_limits<size_t>::max() / 2
                                      ? std::numeric_limits<size_t>::max()
                                      : maxCount * 2)
                               : maxCount;
    size_t count = 0;
    Run run{};
    for (size_t i = 0; NextRun(text, i, IsDecimalKind(kind), run);) {
        // This test runs only after another run has been found, so truncated is set only when the
        // text holds more numbers than the limit. With a maxCount of 0, any number at all sets it.
        if (count == limit) {
            list.truncated = true;
            break;
        }
        const double v = RunValue(text, run);
        if (kind == NumberListKind::Integers) {
            list.integers.push_back(ClampToInt(v));
        } else {
            list.values.push_back(ClampToFloat(v));
        }
        ++count;
    }
    // An odd last value of ParallelBlocks stays in values but belongs to no pair: five values give
    // a pairCount of 2.
    list.pairCount = pairs ? list.values.size() / 2 : 0;
    return list;
}

bool UmlautRefusalMessage(NumberListKind kind, bool languageModuleLoaded, uint64_t module,
                          UmlautMessage& out) {
    const char16_t* caption = nullptr;
    switch (kind) {
    case NumberListKind::Integers: caption = u"NVF GetNumbersOoutofTCHAR_Int"; break;
    case NumberListKind::IntegersAsFloats:
        caption = u"NVF GetNumbersOoutofTCHAR_Int_MEGA_TK";
        break;
    case NumberListKind::ParallelBlocks:
        caption = u"NVF GetNumbersOoutofTCHAR_IntPSVersionMEGA";
        break;
    case NumberListKind::SpindleSpeeds:
        caption = u"NVF GetNumbersOoutofTCHAR_IntDrehzahlenMega";
        break;
    // Decimals has no refusal message: the result is false and out is left unchanged.
    case NumberListKind::Decimals: return false;
    }
    out.text = LookupText(languageModuleLoaded, module, IDS_INPUT_LIST_UMLAUTS);
    out.caption = languageModuleLoaded ? LookupText(true, module, IDS_ERROR_CAPTION)
                                       : std::u16string(caption);
    // The error icon is used only with the built-in texts.
    out.errorIcon = !languageModuleLoaded;
    return true;
}

} // namespace lvt
