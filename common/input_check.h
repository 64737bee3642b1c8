#pragma once
// Checking typed numbers character by character, as every edit field of the
// function windows does on each change.
//
// On a finding the text is cut at the offending character, changed is set
// (the window writes the shorter text back and puts the caret at its end) and
// the code says why. Mode 2 fields take every value as negative: a plus sign
// is turned into a minus sign and a value greater than 0 is reported with
// code 8; neither cuts the text, and the caller makes the parsed value
// negative.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lvt {

// At most this many characters of a field are examined (the fields' buffers).
constexpr size_t kInputTextMax = 256;

enum InputCheckCode : int32_t {
    kInputOk = 0,
    kInputMinusNotAllowed = 5,
    kInputOutsideSet = 6,
    kInputPointInInteger = 7,
    kInputTakenNegative = 8,
    kInputSecondPoint = 9,
};

// Check modes, picked per field:
//  1 positive decimal: digits, blank
//  2 negative decimal: digits, blank, "-" (the value is taken as negative)
//  3 signed decimal:   digits, blank, "-"
//  4 text with numbers: digits, blank, A-Z, a-z
//  5 signed text:      digits, blank, "-", A-Z, a-z
//  6, 7, 8 anything (no check, commas kept)
//  9 inch fractions:   digits, blank, "/"
// 10 signed inch fractions: digits, blank, "/", "-"
// "." and "," are accepted in every mode; a comma is turned into a point first
// (not in modes 6 to 8), so 1,5 and 1.5 are the same number. A mode outside
// 1 to 10 checks nothing.
constexpr int32_t kCheckPositive = 1;
constexpr int32_t kCheckNegative = 2;
constexpr int32_t kCheckSigned = 3;
constexpr int32_t kCheckText = 4;
constexpr int32_t kCheckSignedText = 5;
constexpr int32_t kCheckInchFraction = 9;
constexpr int32_t kCheckSignedInchFraction = 10;

struct InputCheckResult {
    bool changed = false;
    int32_t errorCode = kInputOk;
};

InputCheckResult CheckInputText(std::u16string& text, bool integerOnly, int32_t mode);

// The same on a terminated field buffer of capacity characters (a WCHAR
// buffer of the Windows side): the result is written back in place.
InputCheckResult CheckInputText(char16_t* text, size_t capacity, bool integerOnly, int32_t mode);

// Removes every blank.
void StripSpaces(std::u16string& text);
void StripSpaces(char16_t* text, size_t capacity);

// Removes the second blank of every pair of adjacent blanks ("a␣␣␣b" keeps
// two: the pair loses one, the third has no partner).
void CollapseDoubleSpaces(std::u16string& text);
void CollapseDoubleSpaces(char16_t* text, size_t capacity);

} // namespace lvt
