/*
 * A printf-style formatter that produces UTF-16 from a narrow format string and an array of typed
 * arguments. FormatList converts literal runs with ToUtf16. For each '%', ParseSpec reads the
 * flags, width, precision and conversion, skipping length modifiers, and FormatOne dispatches to
 * integer, float, text or character output, each of which pads through Emit. One ArgReader hands
 * out the arguments in order to both '*' fields and conversions. The As* accessors convert between
 * stored types, so any argument can serve any conversion.
 */
#include "common/format.h"

#include "common/utf.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lvt {

int64_t FormatArg::AsSigned() const {
    switch (type_) {
    case Type::Signed: return i_;
    case Type::Unsigned:
    case Type::Char: return static_cast<int64_t>(u_);
    case Type::Double: {
        // printf would be undefined here; truncate toward zero and clamp.
        if (std::isnan(d_)) {
            return 0;
        }
        // 9.2e18 lies just below 2^63 (about 9.223e18), so the cast below stays within int64_t
        // range. Example: -3.7 truncates to -3.
        if (d_ >= 9.2e18) {
            return std::numeric_limits<int64_t>::max();
        }
        if (d_ <= -9.2e18) {
            return std::numeric_limits<int64_t>::min();
        }
        return static_cast<int64_t>(d_);
    }
    // Text arguments read as 0.
    default: return 0;
    }
}

uint64_t FormatArg::AsUnsigned() const {
    if (type_ == Type::Signed) {
        const auto u = static_cast<uint64_t>(i_);
        // A signed value keeps only its low bits_ bits. Example: -1 with bits_ 32 gives
        // 4294967295.
        return bits_ >= 64 ? u : (u & ((uint64_t{1} << bits_) - 1));
    }
    if (type_ == Type::Unsigned || type_ == Type::Char) {
        return u_;
    }
    // Doubles go through AsSigned's truncation and clamping.
    return static_cast<uint64_t>(AsSigned());
}

double FormatArg::AsDouble() const {
    switch (type_) {
    case Type::Double: return d_;
    case Type::Signed: return static_cast<double>(i_);
    case Type::Unsigned:
    case Type::Char: return static_cast<double>(u_);
    default: return 0.0;
    }
}

std::u16string FormatArg::AsText() const {
    switch (type_) {
    case Type::Text16: return std::u16string(s16_);
    case Type::Text8: return ToUtf16(s8_);
    // Any argument that is not text formats as empty text.
    default: return std::u16string();
    }
}

namespace {

struct Spec {
    bool left = false;  // '-'
    bool plus = false;  // '+'
    bool space = false; // ' '
    bool alt = false;   // '#'
    bool zero = false;  // '0'
    int width = 0;
    int precision = -1; // -1: none given
    char conv = 0;
};

// These caps keep padding and digit counts bounded whatever the format string or arguments ask
// for.
constexpr int kMaxWidth = 4096;
constexpr int kMaxPrecision = 100;

class ArgReader {
  public:
    ArgReader(const FormatArg* args, size_t count) : args_(args), count_(count) {}
    const FormatArg& Next() {
        // This default FormatArg is returned once the list runs out, so too few arguments never
        // read past the array.
        static const FormatArg kNone;
        return next_ < count_ ? args_[next_++] : kNone;
    }

  private:
    const FormatArg* args_;
    size_t count_;
    size_t next_ = 0;
};

int ReadNumber(std::string_view f, size_t& i) {
    int n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        // Digits are still consumed after the value stops growing. Example: "123456" reads as
        // 12345, leaving i behind the last digit.
        n = n < kMaxWidth ? n * 10 + (f[i] - '0') : n;
        ++i;
    }
    return n;
}

// Parses the part after '%'; i ends behind the conversion character.
Spec ParseSpec(std::string_view f, size_t& i, ArgReader& args) {
    Spec s;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '-') {
            s.left = true;
        } else if (c == '+') {
            s.plus = true;
        } else if (c == ' ') {
            s.space = true;
        } else if (c == '#') {
            s.alt = true;
        } else if (c == '0') {
            s.zero = true;
        } else {
            break;
        }
    }
    if (i < f.size() && f[i] == '*') {
        ++i;
        const int64_t w = args.Next().AsSigned();
        // As in C, a negative '*' width means left-justified with the absolute width, capped at
        // kMaxWidth.
        s.left = s.left || w < 0;
        s.width = static_cast<int>(std::min<int64_t>(w < 0 ? -w : w, kMaxWidth));
    } else {
        s.width = ReadNumber(f, i);
    }
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (i < f.size() && f[i] == '*') {
            ++i;
            const int64_t p = args.Next().AsSigned();
            // A negative '*' precision counts as none given.
            s.precision = p < 0 ? -1 : static_cast<int>(std::min<int64_t>(p, kMaxPrecision));
        } else {
            s.precision = std::min(ReadNumber(f, i), kMaxPrecision);
        }
    }
    // Length modifiers (h hh l ll L j z t q, Microsoft's I, I32, I64) are
    // skipped: the argument carries its own type.
    while (i < f.size() && std::string_view("hlLjztqI").find(f[i]) != std::string_view::npos) {
        const bool msWidth =
            f[i] == 'I' && (f.substr(i + 1, 2) == "32" || f.substr(i + 1, 2) == "64");
        // "I32" and "I64" consume three characters and a lone 'I' consumes one. Example: "%I64d"
        // ends with conversion 'd'.
        i += msWidth ? 3 : 1;
    }
    // A format that ends after the modifiers gives conversion 0, which FormatOne ignores.
    s.conv = i < f.size() ? f[i++] : 0;
    return s;
}

// Pads body (sign and prefix already separated) to the width.
void Emit(std::u16string& out, const Spec& s, std::u16string_view prefix, std::u16string_view body,
          bool zeroPadAllowed) {
    const size_t len = prefix.size() + body.size();
    // Example: width 5 with a two-character sign and body gives 3 fill characters.
    const size_t fill = s.width > 0 && static_cast<size_t>(s.width) > len ? s.width - len : 0;
    if (s.left) {
        out.append(prefix).append(body).append(fill, u' ');
    } else if (s.zero && zeroPadAllowed) {
        // Zeros go between the sign or prefix and the digits. Example: "%05d" of -42 gives
        // "-0042".
        out.append(prefix).append(fill, u'0').append(body);
    } else {
        out.append(fill, u' ').append(prefix).append(body);
    }
}

std::u16string SignPrefix(const Spec& s, bool negative) {
    if (negative) {
        return u"-";
    }
    if (s.plus) {
        return u"+";
    }
    return s.space ? u" " : u"";
}

std::u16string Digits(uint64_t v, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string r;
    do {
        r.insert(r.begin(), static_cast<char16_t>(digits[v % base]));
        v /= base;
    } while (v != 0);
    return r;
}

void FormatInteger(std::u16string& out, const Spec& s, const FormatArg& a) {
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    const unsigned base = s.conv == 'o' ? 8 : (s.conv == 'x' || s.conv == 'X') ? 16 : 10;
    bool negative = false;
    uint64_t magnitude = 0;
    if (isSigned) {
        const int64_t v = a.AsSigned();
        negative = v < 0;
        // Negating in unsigned arithmetic keeps INT64_MIN exact: its magnitude becomes
        // 9223372036854775808.
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        magnitude = a.AsUnsigned();
    }
    // C: precision 0 with the value 0 writes no digits.
    std::u16string body =
        (s.precision == 0 && magnitude == 0) ? u"" : Digits(magnitude, base, s.conv == 'X');
    if (s.precision > 0 && body.size() < static_cast<size_t>(s.precision)) {
        // Example: "%.3d" of 7 gives "007".
        body.insert(0, s.precision - body.size(), u'0');
    }
    std::u16string prefix = isSigned ? SignPrefix(s, negative) : u"";
    // '#' adds an octal leading 0 only when none is present already; the hex prefix is added only
    // for non-zero values.
    if (s.alt && base == 8 && (body.empty() || body[0] != u'0')) {
        body.insert(body.begin(), u'0');
    } else if (s.alt && base == 16 && magnitude != 0) {
        prefix = s.conv == 'X' ? u"0X" : u"0x";
    }
    // As in C, the '0' flag is ignored once a precision is given.
    Emit(out, s, prefix, body, s.precision < 0);
}

void FormatFloat(std::u16string& out, const Spec& s, double v) {
    const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G';
    // signbit also catches -0.0, so it prints as "-0.000000".
    const bool negative = std::signbit(v);
    const std::u16string prefix = SignPrefix(s, negative);
    if (std::isnan(v) || std::isinf(v)) {
        const char16_t* t = std::isnan(v) ? (upper ? u"NAN" : u"nan") : (upper ? u"INF" : u"inf");
        // NaN and infinity are never zero-padded.
        Emit(out, s, prefix, t, false);
        return;
    }
    const int precision = s.precision < 0 ? 6 : s.precision;
    std::chars_format fmt = std::chars_format::fixed;
    if (s.conv == 'e' || s.conv == 'E') {
        fmt = std::chars_format::scientific;
    } else if (s.conv == 'g' || s.conv == 'G') {
        fmt = std::chars_format::general;
    }
    char buf[512];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), fmt,
                      (fmt == std::chars_format::general && precision == 0) ? 1 : precision);
    std::u16string body;
    // If to_chars fails, the body stays empty.
    for (const char* p = buf; r.ec == std::errc() && p != r.ptr; ++p) {
        body.push_back(static_cast<char16_t>(upper && *p == 'e' ? 'E' : *p));
    }
    // Example: "%#.0f" of 3 gives "3.".
    if (s.alt && precision == 0 && fmt == std::chars_format::fixed) {
        body.push_back(u'.');
    }
    Emit(out, s, prefix, body, true);
}

void FormatText(std::u16string& out, const Spec& s, const FormatArg& a) {
    std::u16string text = a.AsText();
    if (s.precision >= 0 && text.size() > static_cast<size_t>(s.precision)) {
        // The precision cuts the text to that many UTF-16 code units.
        text.resize(s.precision);
    }
    Emit(out, s, u"", text, false);
}

void FormatChar(std::u16string& out, const Spec& s, const FormatArg& a) {
    // Only the low 16 bits of the argument are used.
    const char16_t c = static_cast<char16_t>(a.AsUnsigned());
    Emit(out, s, u"", std::u16string_view(&c, 1), false);
}

void FormatOne(std::u16string& out, const Spec& s, ArgReader& args) {
    switch (s.conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X': FormatInteger(out, s, args.Next()); break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': FormatFloat(out, s, args.Next().AsDouble()); break;
    case 's':
    case 'S': FormatText(out, s, args.Next()); break;
    case 'c':
    case 'C': FormatChar(out, s, args.Next()); break;
    default: break; // unknown conversion: writes nothing and takes no argument
    }
}

} // namespace

std::u16string FormatList(std::string_view format, const FormatArg* args, size_t count) {
    std::u16string out;
    ArgReader reader(args, count);
    size_t literal = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        // The literal run before each '%' is flushed before the specification is handled.
        out += ToUtf16(format.substr(literal, i - literal));
        ++i;
        if (i < format.size() && format[i] == '%') {
            out.push_back(u'%');
            // "%%" writes one '%' and the next literal run starts after it.
            literal = ++i;
            continue;
        }
        const Spec s = ParseSpec(format, i, reader);
        FormatOne(out, s, reader);
        literal = i;
    }
    // The literal text after the last specification is appended at the end.
    out += ToUtf16(format.substr(literal));
    return out;
}

} // namespace lvt
