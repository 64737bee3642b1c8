#include "common/typed_value.h"

#include "common/input_check.h"
#include "common/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lvt {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

size_t SkipBlanks(std::u16string_view t, size_t i) {
    while (i < t.size() && IsBlank(t[i])) {
        ++i;
    }
    return i;
}

size_t SkipDigits(std::u16string_view t, size_t i) {
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
    }
    return i;
}

// Length of the number at the start of t: digits, "." digits, exponent.
// 0 when there is no digit in the mantissa.
size_t NumberLength(std::u16string_view t) {
    size_t i = SkipDigits(t, 0);
    size_t digits = i;
    if (i < t.size() && t[i] == u'.') {
        const size_t j = SkipDigits(t, i + 1);
        digits += j - (i + 1);
        i = j;
    }
    if (digits == 0) {
        return 0;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) {
            ++j;
        }
        if (j < t.size() && IsDigit(t[j])) {
            i = SkipDigits(t, j);
        }
    }
    return i;
}

// from_chars gives no value for a number beyond the double range; as strtod,
// an overflow becomes infinity and an underflow 0. n is a well-formed
// number (digits, ".", exponent) without sign.
double OutOfRangeValue(std::string_view n) {
    const size_t e = n.find_first_of("eE");
    const std::string_view mantissa = n.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool negative = j < n.size() && n[j] == '-';
        j += (j < n.size() && (n[j] == '-' || n[j] == '+')) ? 1 : 0;
        for (; j < n.size(); ++j) {
            exponent = std::min(exponent * 10 + (n[j] - '0'), 100000L);
        }
        exponent = negative ? -exponent : exponent;
    }
    // Decimal order of the first significant digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return 0.0;
    }
    const long order =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

int32_t ParseIntLikeWtoi(std::u16string_view text) {
    size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t v = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        v = std::min(v * 10 + (text[i] - u'0'), kLimit);
    }
    if (negative) {
        return static_cast<int32_t>(-v);
    }
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

double ParseDoubleLikeWtof(std::u16string_view text) {
    size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const std::u16string_view rest = text.substr(i);
    const size_t len = NumberLength(rest);
    if (len == 0) {
        return 0.0;
    }
    std::string narrow(rest.begin(), rest.begin() + len); // ASCII only by construction
    double v = 0;
    const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        v = OutOfRangeValue(narrow);
    }
    return negative ? -v : v;
}

TypedValue ParseTypedValue(std::u16string& text, int32_t kind, bool integerOnly, int32_t mode) {
    StripSpaces(text);
    const InputCheckResult check = CheckInputText(text, integerOnly, mode);
    TypedValue r;
    r.changed = check.changed;
    r.errorCode = check.errorCode;
    if (kind == kParseInteger) {
        r.value = ParseIntLikeWtoi(text);
    } else if (kind == kParseDecimal) {
        r.value = ParseDoubleLikeWtof(text);
    }
    // Mode 2 takes every value as negative; "+4" has become "-4" in the text
    // and must stay -4, so the magnitude is negated rather than the value.
    if (check.errorCode == kInputTakenNegative) {
        r.value = -std::fabs(r.value);
    }
    return r;
}

namespace {

// numerator "/" denominator at t[i]; 0 when incomplete or the denominator is 0.
double FractionAt(std::u16string_view t, size_t i) {
    const size_t numEnd = SkipDigits(t, i);
    if (numEnd == i || numEnd >= t.size() || t[numEnd] != u'/') {
        return 0.0;
    }
    const double numerator = ParseDoubleLikeWtof(t.substr(i, numEnd - i));
    const double denominator = ParseIntLikeWtoi(t.substr(numEnd + 1));
    return denominator == 0 ? 0.0 : numerator / denominator;
}

double InchMagnitude(std::u16string_view t) {
    const size_t end = SkipDigits(t, 0);
    if (end < t.size() && t[end] == u'/') {
        return FractionAt(t, 0); // "3/4"
    }
    const double whole = ParseDoubleLikeWtof(t);
    size_t i = end;
    if (i < t.size() && t[i] == u'.') {
        i = SkipDigits(t, i + 1);
    }
    const size_t next = SkipBlanks(t, i);
    return next > i ? whole + FractionAt(t, next) : whole;
}

bool IsDigitAt(const std::u16string& t, size_t i) {
    return t[i] >= u'0' && t[i] <= u'9';
}

double ParseInches(std::u16string_view t) {
    size_t i = SkipBlanks(t, 0);
    bool negative = false;
    if (i < t.size() && t[i] == u'-') {
        negative = true;
        i = SkipBlanks(t, i + 1);
    }
    const double v = RoundTo3Decimals(InchMagnitude(t.substr(i)));
    return negative ? -v : v;
}

// Machinists also write "1-3/4": a dash between the whole inches and the
// fraction is read as the blank that separates them.
std::u16string DashAsBlank(std::u16string text) {
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == u'-' && IsDigitAt(text, i - 1) && IsDigitAt(text, i + 1)) {
            text[i] = u' ';
        }
    }
    return text;
}

} // namespace

InchValue ParseInchText(std::u16string& text, bool isInch, int32_t mode) {
    if (!isInch) {
        StripSpaces(text);
    }
    // The field keeps the dash as typed; only the check and the value see a blank.
    std::u16string checked = isInch ? DashAsBlank(text) : text;
    const InputCheckResult check = CheckInputText(checked, false, mode);
    if (check.changed || checked.size() != text.size()) {
        text = checked;
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u'-' || checked[i] != u' ') {
                text[i] = checked[i]; // the check may have turned "," into "."
            }
        }
    }
    InchValue r;
    r.changed = check.changed;
    r.errorCode = check.errorCode;
    r.showInvalidCharacters = check.changed;
    r.value = isInch ? ParseInches(checked) : ParseDoubleLikeWtof(checked);
    if (check.errorCode == kInputTakenNegative) {
        r.value = -std::fabs(r.value);
    }
    return r;
}

} // namespace lvt
