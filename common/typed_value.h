#pragma once
// Turning the text of an edit field into a value: the check of
// input_check.h, then the conversion the Windows runtime's _wtoi / _wtof
// would do, and for lengths in inch mode the whole-plus-fraction form
// ("1 3/4").
#include <cstdint>
#include <string>
#include <string_view>

namespace lvt {

// _wtoi: leading blanks and tabs, an optional sign, then digits up to the
// first other character; 0 without digits; clamped to the int32 range.
int32_t ParseIntLikeWtoi(std::u16string_view text);

// _wtof: leading blanks and tabs, an optional sign, digits with an optional
// "." and digits, an optional exponent; stops at the first other character;
// 0 without digits. The decimal point is always "." (no locale).
double ParseDoubleLikeWtof(std::u16string_view text);

// Kinds of ParseTypedValue.
constexpr int32_t kParseInteger = 1;
constexpr int32_t kParseDecimal = 2;

struct TypedValue {
    double value = 0;
    bool changed = false; // the check cut the text: write it back into the field
    int32_t errorCode = 0;
};

// Removes the blanks, checks the text (in place) and converts it: kind 1 like
// _wtoi, kind 2 like _wtof; any other kind gives 0. With code 8 (mode 2) the
// value is made negative.
TypedValue ParseTypedValue(std::u16string& text, int32_t kind, bool integerOnly, int32_t mode);

struct InchValue {
    double value = 0;     // in the typed unit (inches in inch mode)
    bool changed = false; // the check cut the text: write it back into the field
    int32_t errorCode = 0;
    // "*Unerlaubte Zeichen im Eingabefeld!" (IDS_INPUT_INVALID_CHARACTERS, caption
    // IDS_ERROR_CAPTION) is due.
    bool showInvalidCharacters = false;
};

// A typed length. In inch mode the text may be a whole number, a decimal
// number, a whole number followed by a fraction ("1 3/4") or a fraction alone
// ("3/4"); a leading minus (mode 10) makes the whole value negative. The
// result is rounded to 3 decimals. A fraction not yet complete ("1 3/",
// "1 3/0") counts as absent. The blanks are kept, as they separate the whole
// number from the fraction. In metric mode the text is read as a decimal
// number after its blanks are removed.
InchValue ParseInchText(std::u16string& text, bool isInch, int32_t mode);

} // namespace lvt
