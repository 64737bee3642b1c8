#pragma once
// printf-style formatting into UTF-16 for field texts and reports
// ("%6.3f", "%9.1i", "%02d", "0x%02X", "%s" ...).
//
// The decimal point is always "." whatever locale the process runs in: the
// numbers end up in reports and fields that machinists compare digit by
// digit, and in files read back by this program. Floating-point numbers are
// rounded exactly (as glibc's printf does), identically in the native and the
// Windows build, because the conversion does not go through the C runtime.
//
// Supported: flags "-+ #0", width, precision (also "*"), length modifiers
// (ignored: the argument's own type counts), conversions d i u o x X c s f F
// e E g G and "%%". An argument whose type does not fit the conversion is
// converted (a double for "%i" is truncated toward zero, a text gives 0); a
// missing argument counts as 0 or as an empty text. Never undefined behaviour.
#include <cstdint>
#include <string>
#include <string_view>

namespace lvt {

class FormatArg {
  public:
    enum class Type { None, Signed, Unsigned, Double, Text8, Text16, Char };

    FormatArg() = default;
    FormatArg(int v) : type_(Type::Signed), i_(v), bits_(32) {}
    FormatArg(long v) : type_(Type::Signed), i_(v), bits_(8 * sizeof(long)) {}
    FormatArg(long long v) : type_(Type::Signed), i_(v), bits_(64) {}
    FormatArg(short v) : FormatArg(static_cast<int>(v)) {}
    FormatArg(signed char v) : FormatArg(static_cast<int>(v)) {}
    FormatArg(unsigned v) : type_(Type::Unsigned), u_(v), bits_(32) {}
    FormatArg(unsigned long v) : type_(Type::Unsigned), u_(v), bits_(8 * sizeof(long)) {}
    FormatArg(unsigned long long v) : type_(Type::Unsigned), u_(v), bits_(64) {}
    FormatArg(unsigned short v) : FormatArg(static_cast<unsigned>(v)) {}
    FormatArg(unsigned char v) : FormatArg(static_cast<unsigned>(v)) {}
    FormatArg(bool v) : FormatArg(static_cast<int>(v)) {}
    FormatArg(char v) : type_(Type::Char), u_(static_cast<unsigned char>(v)) {}
    FormatArg(char16_t v) : type_(Type::Char), u_(v) {}
    FormatArg(float v) : type_(Type::Double), d_(v) {}
    FormatArg(double v) : type_(Type::Double), d_(v) {}
    FormatArg(const char* s) : type_(Type::Text8), s8_(s ? s : "") {}
    FormatArg(const std::string& s) : type_(Type::Text8), s8_(s) {}
    FormatArg(std::string_view s) : type_(Type::Text8), s8_(s) {}
    FormatArg(const char16_t* s) : type_(Type::Text16), s16_(s ? s : u"") {}
    FormatArg(const std::u16string& s) : type_(Type::Text16), s16_(s) {}
    FormatArg(std::u16string_view s) : type_(Type::Text16), s16_(s) {}

    Type type() const { return type_; }
    int64_t AsSigned() const;
    // The value as an unsigned number of the argument's width (-1 of an int
    // gives 0xFFFFFFFF, as printf shows it).
    uint64_t AsUnsigned() const;
    double AsDouble() const;
    std::u16string AsText() const;

  private:
    Type type_ = Type::None;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    unsigned bits_ = 64;
    double d_ = 0;
    std::string_view s8_;
    std::u16string_view s16_;
};

std::u16string FormatList(std::string_view format, const FormatArg* args, size_t count);

template <typename... Args> std::u16string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatList(format, list, sizeof...(Args));
}

} // namespace lvt
