/*
 * Checks and repairs typed number text in place. CheckInputText takes the mode's row of kModes,
 * turns commas into points and walks the examined characters, cutting the text at the first one
 * the row refuses. The buffer overloads copy a terminated character buffer into a string through
 * InPlace, run the string version and write the result back, so both forms keep one set of rules.
 * StripSpaces and CollapseDoubleSpaces take the same path.
 */
#include "common/input_check.h"

#include "common/typed_value.h"

#include <algorithm>

namespace lvt {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// What a mode allows beyond digits, blank and the decimal point: a minus sign, ASCII letters and a
// slash.
struct ModeRule {
    bool minus;
    bool letters;
    bool slash;
};

// Index: mode - 1; modes 6 to 8 are not checked.
constexpr ModeRule kModes[] = {
    {false, false, false}, // 1
    {true, false, false},  // 2
    {true, false, false},  // 3
    {false, true, false},  // 4
    {true, true, false},   // 5
    {},
    {},
    {},                   // 6, 7, 8
    {false, false, true}, // 9
    {true, false, true},  // 10
};

// Modes 6 to 8 have empty rows in kModes. This guard keeps them, and every mode outside 1 to 10,
// from being indexed, so their text is left untouched, commas included.
bool IsChecked(int32_t mode) {
    return mode >= 1 && mode <= 10 && (mode < 6 || mode > 8);
}

// Code of a character that is not a decimal point; kInputOk when accepted.
int32_t CharacterCode(char16_t c, const ModeRule& rule) {
    if (c == u'-') {
        return rule.minus ? kInputOk : kInputMinusNotAllowed;
    }
    if (IsDigit(c) || c == u' ' || (rule.slash && c == u'/') ||
        (rule.letters && IsAsciiLetter(c))) {
        return kInputOk;
    }
    return kInputOutsideSet;
}

// Cuts text at pos; returns the finding.
InputCheckResult Cut(std::u16string& text, size_t pos, int32_t code) {
    text.resize(pos);
    return InputCheckResult{true, code};
}

} // namespace

InputCheckResult CheckInputText(std::u16string& text, bool integerOnly, int32_t mode) {
    if (!IsChecked(mode)) {
        return InputCheckResult{};
    }
    const ModeRule& rule = kModes[mode - 1];
    // Only the first kInputTextMax characters are converted and checked; any characters after them
    // are left as they are.
    const size_t n = std::min(text.size(), kInputTextMax);
    std::replace(text.begin(), text.begin() + n, u',', u'.');
    bool point = false;
    bool plus = false;
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            if (integerOnly) {
                return Cut(text, i, kInputPointInInteger);
            }
            if (point) {
                return Cut(text, i, kInputSecondPoint);
            }
            point = true;
        } else if (c == u'+' && mode == kCheckNegative) {
            text[i] = u'-';
            plus = true;
        } else if (const int32_t code = CharacterCode(c, rule); code != kInputOk) {
            return Cut(text, i, code);
        }
    }
    // In mode 2, "+3" becomes "-3" and is reported with code 8 because of the plus sign. "3"
    // parses to 3, which is above 0, so it also gets code 8. "-3" passes with no finding.
    if (mode == kCheckNegative && (plus || ParseDoubleLikeWtof(text) > 0)) {
        return InputCheckResult{false, kInputTakenNegative};
    }
    return InputCheckResult{};
}

namespace {

size_t TerminatedLength(const char16_t* text, size_t capacity) {
    size_t n = 0;
    while (n < capacity && text[n] != u'\0') {
        ++n;
    }
    return n;
}

// Runs op on the buffer's text and writes the result back (never longer).
template <typename Op> void InPlace(char16_t* text, size_t capacity, Op op) {
    if (text == nullptr || capacity == 0) {
        return;
    }
    // An unterminated buffer is read up to its last character, which then
    // becomes the terminator.
    const size_t len = std::min(TerminatedLength(text, capacity), capacity - 1);
    std::u16string s(text, len);
    op(s);
    std::copy(s.begin(), s.end(), text);
    // len is at most capacity - 1 and op only removes or replaces characters, so the terminator
    // always lands inside the buffer.
    text[s.size()] = u'\0';
}

} // namespace

InputCheckResult CheckInputText(char16_t* text, size_t capacity, bool integerOnly, int32_t mode) {
    InputCheckResult r;
    // When the buffer is null or has capacity 0, op never runs and r keeps its default: unchanged,
    // kInputOk.
    InPlace(text, capacity, [&](std::u16string& s) { r = CheckInputText(s, integerOnly, mode); });
    return r;
}

void StripSpaces(std::u16string& text) {
    text.erase(std::remove(text.begin(), text.end(), u' '), text.end());
}

void StripSpaces(char16_t* text, size_t capacity) {
    InPlace(text, capacity, [](std::u16string& s) { StripSpaces(s); });
}

void CollapseDoubleSpaces(std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
            ++i; // drop the partner of this blank
        }
    }
    text.swap(out);
}

void CollapseDoubleSpaces(char16_t* text, size_t capacity) {
    InPlace(text, capacity, [](std::u16string& s) { CollapseDoubleSpaces(s); });
}

} // namespace lvt
