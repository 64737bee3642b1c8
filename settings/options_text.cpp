/*
 * Converts the binary options record to a text of "name = value" lines under [General], [Machine
 * n] and [Raw] headers, and converts such text back. Static field tables give each member's
 * offset, kind and element count. Writing walks the tables and skips all-zero fields and group
 * elements. Parsing resolves dotted, indexed names through the same tables to absolute offsets.
 * FormatOptionsText parses its own named lines into a fresh buffer and lists every byte that still
 * differs as [Raw] lines, so parsing the full text rebuilds the record byte for byte.
 * ParseOptionsText applies lines in order and stops at the first bad one, reporting its line
 * number and message.
 */
#include "settings/options_text.h"

#include "settings/lvt_options.h"
#include "settings/options_file_format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace lvt {

namespace {

// ------------------------------------------------------------ field tables

enum class Kind : uint8_t { U8, U16, U32, F32, Text, Group };

// One member of a record as the writer and the parser see it; a Group points at the table of its
// element's members, whose offsets count from the start of that element.
struct Field {
    const char* name; // empty: the group element itself (NcColourKeywordLists[0])
    uint32_t offset;  // from the start of the enclosing record
    Kind kind;
    uint32_t count;  // Text: characters; numbers: elements; Group: elements
    uint32_t stride; // Group: bytes per element
    const Field* children = nullptr;
    size_t childCount = 0;
    bool hex = false; // written in hexadecimal (colours, control characters)
};

// Array length at compile time, used for the tables' childCount and for the section field counts.
template <size_t N> constexpr size_t CountOf(const Field (&)[N]) {
    return N;
}

// The element count is the member's size over the element size, so a four-float array gives 16 / 4
// = 4 values on one line.
#define LVT_NUM(S, m, k)                                                                           \
    { #m, offsetof(S, m), k, sizeof(S::m) / ElementSize(k), 0 }
// A hexadecimal member is always a single value, whatever its size.
#define LVT_HEX(S, m, k)                                                                           \
    { #m, offsetof(S, m), k, 1, 0, nullptr, 0, true }
// The count is in UTF-16 units and includes the terminator slot, so a 32-unit member holds at most
// 31 characters.
#define LVT_TEXT(S, m)                                                                             \
    { #m, offsetof(S, m), Kind::Text, sizeof(S::m) / 2, 0 }
// The stride is the member's size divided by the element count, so table offsets inside one
// element can be added to element * stride.
#define LVT_GROUP(S, m, n, table)                                                                  \
    { #m, offsetof(S, m), Kind::Group, n, sizeof(S::m) / (n), table, CountOf(table) }

// Text shares the 2-byte size of U16 and everything else gets 4; for a Group this value is not
// used, since FieldBytes takes count * stride.
constexpr uint32_t ElementSize(Kind k) {
    return k == Kind::U8 ? 1 : k == Kind::U16 ? 2 : k == Kind::Text ? 2 : 4;
}

// Members of one serial port; as a Group of count 1 they are written without an index, e.g.
// ReceivePort.BaudRate.
const Field kSerialFields[] = {
    LVT_NUM(SerialPortSettings, Port, Kind::U8),
    LVT_NUM(SerialPortSettings, BaudRate, Kind::U32),
    LVT_NUM(SerialPortSettings, DataBits, Kind::U32),
    LVT_NUM(SerialPortSettings, StopBits, Kind::F32),
    LVT_NUM(SerialPortSettings, Parity, Kind::U32),
    LVT_NUM(SerialPortSettings, FlowControl, Kind::U8),
    LVT_NUM(SerialPortSettings, XOnXOffOut, Kind::U32),
    LVT_NUM(SerialPortSettings, XOnXOffIn, Kind::U32),
    LVT_HEX(SerialPortSettings, XOnChar, Kind::U8),
    LVT_HEX(SerialPortSettings, XOffChar, Kind::U8),
    LVT_NUM(SerialPortSettings, XOnLimit, Kind::U16),
    LVT_NUM(SerialPortSettings, XOffLimit, Kind::U16),
    LVT_NUM(SerialPortSettings, TimeoutMinutes, Kind::U32),
};

// Members of one ParallelBlocks element, written as ParallelBlocks[i].Text and so on.
const Field kParallelBlockFields[] = {
    LVT_TEXT(ParallelBlockEntry, Text),
    LVT_NUM(ParallelBlockEntry, Height, Kind::F32),
    LVT_NUM(ParallelBlockEntry, Height2, Kind::F32),
};

// Members of one KsmTanks element.
const Field kTankFields[] = {
    LVT_TEXT(KsmTankEntry, TankName),
    LVT_TEXT(KsmTankEntry, ProductName),
    LVT_NUM(KsmTankEntry, TargetConcentration, Kind::F32),
    LVT_NUM(KsmTankEntry, MaxFill, Kind::F32),
    LVT_NUM(KsmTankEntry, Length, Kind::F32),
    LVT_NUM(KsmTankEntry, Width, Kind::F32),
    LVT_NUM(KsmTankEntry, VolumePerHeightUnit, Kind::F32),
    LVT_NUM(KsmTankEntry, HeightUnit, Kind::F32),
    LVT_NUM(KsmTankEntry, RefractometerFactor, Kind::F32),
    LVT_NUM(KsmTankEntry, CornerRadius, Kind::F32),
    LVT_TEXT(KsmTankEntry, LengthText),
    LVT_TEXT(KsmTankEntry, WidthText),
    LVT_TEXT(KsmTankEntry, CornerRadiusText),
    LVT_NUM(KsmTankEntry, WidthTextUsed, Kind::U8),
    LVT_NUM(KsmTankEntry, LengthTextUsed, Kind::U8),
    LVT_NUM(KsmTankEntry, CornerRadiusTextUsed, Kind::U8),
    LVT_NUM(KsmTankEntry, EntryIndex, Kind::U8),
};

// Members of one NcKeywords element; Colour is written in hexadecimal.
const Field kKeywordFields[] = {
    LVT_TEXT(NcKeywordEntry, Keyword),
    LVT_HEX(NcKeywordEntry, Colour, Kind::U32),
    LVT_NUM(NcKeywordEntry, Used, Kind::U8),
};

// Red, green and blue of one colour, always written as three values.
const Field kColourFields[] = {
    {"", 0, Kind::U8, 3, 0},
};

// A keyword list element is one unnamed text, so it is written as NcColourKeywordLists[i] = "..."
// without a part name.
const Field kKeywordListFields[] = {
    {"", 0, Kind::Text, kNcKeywordListChars, 0},
};

// Members of one tool record inside a machine.
const Field kToolFields[] = {
    LVT_TEXT(ToolRecord, NcData),
    LVT_TEXT(ToolRecord, Description),
    LVT_TEXT(ToolRecord, Maker),
    LVT_TEXT(ToolRecord, ArticleNumber),
    LVT_TEXT(ToolRecord, Category),
    LVT_TEXT(ToolRecord, ChangeDate),
    LVT_TEXT(ToolRecord, CurrentDate),
    LVT_TEXT(ToolRecord, ImagePath),
    LVT_NUM(ToolRecord, ImageRotation, Kind::U32),
    LVT_NUM(ToolRecord, Length, Kind::F32),
    LVT_NUM(ToolRecord, Radius, Kind::F32),
    LVT_NUM(ToolRecord, LengthTolerance, Kind::F32),
    LVT_NUM(ToolRecord, RadiusTolerance, Kind::F32),
    LVT_NUM(ToolRecord, TeethCount, Kind::U16),
    LVT_NUM(ToolRecord, CuttingSpeed, Kind::F32),
    LVT_NUM(ToolRecord, FeedPerRevolution, Kind::F32),
    LVT_NUM(ToolRecord, AxialFeedPerRevolution, Kind::F32),
    LVT_NUM(ToolRecord, FeedPerTooth, Kind::F32),
    LVT_NUM(ToolRecord, AxialFeed, Kind::F32),
    LVT_NUM(ToolRecord, Feed, Kind::F32),
    LVT_NUM(ToolRecord, SpindleSpeed, Kind::F32),
    LVT_NUM(ToolRecord, AngleRadius, Kind::F32),
};

// Members of one machine profile; the section header chooses which machine's base offset they are
// added to.
const Field kMachineFields[] = {
    LVT_TEXT(MachineProfile, MachineName),
    LVT_NUM(MachineProfile, SpindleSpeeds, Kind::F32),
    LVT_NUM(MachineProfile, CrankTurnsPerHeadTurn, Kind::U8),
    LVT_NUM(MachineProfile, HoleCircles, Kind::U16),
    LVT_NUM(MachineProfile, ViceJawHeight, Kind::F32),
    LVT_GROUP(MachineProfile, ParallelBlocks, kParallelBlockCount, kParallelBlockFields),
    LVT_NUM(MachineProfile, DwellRevolutions, Kind::F32),
    LVT_GROUP(MachineProfile, ReceivePort, 1, kSerialFields),
    LVT_GROUP(MachineProfile, SendPort, 1, kSerialFields),
    LVT_NUM(MachineProfile, TransferTimeout, Kind::U32),
    LVT_TEXT(MachineProfile, NcLineNumberFormat),
    LVT_TEXT(MachineProfile, NcToolLengthFormat),
    LVT_NUM(MachineProfile, EditorMode, Kind::U8),
    LVT_TEXT(MachineProfile, ExternalEditorPath),
    LVT_NUM(MachineProfile, Mem, Kind::U32),
    LVT_GROUP(MachineProfile, NcColours, kNcColourCount, kColourFields),
    LVT_GROUP(MachineProfile, NcColourKeywordLists, kNcColourCount, kKeywordListFields),
    LVT_GROUP(MachineProfile, NcKeywords, kNcKeywordCount, kKeywordFields),
    LVT_NUM(MachineProfile, NcKeywordLast, Kind::U32),
    LVT_NUM(MachineProfile, NcKeywordList4Start, Kind::U32),
    LVT_NUM(MachineProfile, NcKeywordLast2, Kind::U32),
    LVT_GROUP(MachineProfile, KsmTanks, kKsmTankCount, kTankFields),
    LVT_NUM(MachineProfile, KsmSelectedTank, Kind::U32),
    {"Tools", offsetof(MachineProfile, ToolDatabase), Kind::Group, kToolRecordsPerMachine,
     sizeof(ToolRecord), kToolFields, CountOf(kToolFields)},
};

// Members at the top of LVT_Options, the [General] section; offsets count from the start of the
// record.
const Field kGeneralFields[] = {
    LVT_NUM(LVT_Options, LengthUnit, Kind::U8),
    LVT_NUM(LVT_Options, VolumeUnit, Kind::U8),
    LVT_NUM(LVT_Options, CurrentMachine, Kind::U8),
    LVT_NUM(LVT_Options, CalculationLevel, Kind::U8),
    LVT_NUM(LVT_Options, OpenReportsAutomatically, Kind::U8),
    LVT_NUM(LVT_Options, CopyUnitsToClipboard, Kind::U8),
    LVT_NUM(LVT_Options, StartWithLastWindow, Kind::U8),
    LVT_NUM(LVT_Options, SafetyValue, Kind::F32),
    LVT_NUM(LVT_Options, KsmLength, Kind::F32),
    LVT_NUM(LVT_Options, KsmWidth, Kind::F32),
    LVT_NUM(LVT_Options, KsmVolumePerHeightUnit, Kind::F32),
    LVT_NUM(LVT_Options, KsmHeightUnit, Kind::F32),
    LVT_NUM(LVT_Options, KsmMaxFill, Kind::F32),
    LVT_NUM(LVT_Options, KsmRefractometerFactor, Kind::F32),
    LVT_NUM(LVT_Options, KsmCornerRadius, Kind::F32),
    LVT_NUM(LVT_Options, KsmTargetConcentration, Kind::F32),
    LVT_TEXT(LVT_Options, KsmLengthText),
    LVT_TEXT(LVT_Options, KsmWidthText),
    LVT_NUM(LVT_Options, KsmLengthTextUsed, Kind::U8),
    LVT_NUM(LVT_Options, KsmWidthTextUsed, Kind::U8),
    LVT_TEXT(LVT_Options, ToolExportFolder),
    LVT_TEXT(LVT_Options, ToolImportFolder),
    LVT_NUM(LVT_Options, LengthUnitChangedFlag, Kind::U8),
    LVT_NUM(LVT_Options, VolumeUnitChangedFlag, Kind::U8),
    LVT_NUM(LVT_Options, KsmBusyFlag, Kind::U8),
    LVT_NUM(LVT_Options, SaveRequired, Kind::U8),
    LVT_NUM(LVT_Options, PageModified, Kind::U8),
    LVT_NUM(LVT_Options, RestartRequired, Kind::U8),
};

#undef LVT_NUM
#undef LVT_HEX
#undef LVT_TEXT
#undef LVT_GROUP

// Byte offset of machine m inside the record; [Machine m] lines and the writer add it to the
// machine table offsets.
constexpr uint32_t MachineBase(int m) {
    return static_cast<uint32_t>(offsetof(LVT_Options, Machines) + m * sizeof(MachineProfile));
}

// ------------------------------------------------------------ bytes

uint32_t LoadUnsigned(const uint8_t* at, uint32_t size) {
    // Little-endian whatever the host order: bytes 34 12 give 0x1234.
    uint32_t v = 0;
    for (uint32_t i = 0; i < size; ++i) {
        v |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    return v;
}

void StoreUnsigned(uint8_t* at, uint32_t size, uint32_t v) {
    for (uint32_t i = 0; i < size; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Keeps the exact bit pattern, NaN payloads included; memcpy avoids reading the bits through a
// float pointer.
float LoadFloat(const uint8_t* at) {
    const uint32_t bits = LoadUnsigned(at, 4);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void StoreFloat(uint8_t* at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    StoreUnsigned(at, 4, bits);
}

// Decides which fields, group elements and list tails are left out of the text.
bool AllZero(const uint8_t* at, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (at[i] != 0) {
            return false;
        }
    }
    return true;
}

// A Group covers all its elements, e.g. 10 elements of stride 40 give 400 bytes.
uint32_t FieldBytes(const Field& f) {
    return f.kind == Kind::Group ? f.count * f.stride : f.count * ElementSize(f.kind);
}

// ------------------------------------------------------------ UTF-8 and escapes

void AppendUtf8(std::string& out, uint32_t cp) {
    // Encodes any value it gets; QuoteText passes lone surrogates to AppendEscapedUnit instead, so
    // they never reach this function.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendEscapedUnit(std::string& out, uint32_t unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", unit);
    out += buf;
}

// A zero-terminated UTF-16 text of at most max units, quoted and escaped.
std::string QuoteText(const uint8_t* at, uint32_t max) {
    // max is the field count minus one, so the terminator slot is never read as text, even when it
    // is not zero.
    std::string out = "\"";
    for (uint32_t i = 0; i < max; ++i) {
        const uint32_t u = LoadUnsigned(at + 2 * i, 2);
        if (u == 0) {
            break;
        }
        // A high surrogate joins the next unit only when that unit is a low surrogate inside the
        // limit, e.g. D83D DE00 gives U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < max) {
            const uint32_t low = LoadUnsigned(at + 2 * i + 2, 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F || (u >= 0xD800 && u <= 0xDFFF)) {
                AppendEscapedUnit(out, u);
            } else {
                AppendUtf8(out, u);
            }
        }
    }
    return out + "\"";
}

// Decodes one UTF-8 sequence at s[i]; false on malformed input.
bool DecodeUtf8(const std::string& s, size_t& i, uint32_t& cp) {
    // The lead byte gives the number of continuation bytes, or -1 for a byte that cannot start a
    // sequence.
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    const int extra = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
    // The last continuation byte at i + extra must still lie inside s.
    if (extra < 0 || i + extra >= s.size()) {
        return false;
    }
    // The lead byte keeps 7, 5, 4 or 3 payload bits for 0 to 3 continuation bytes.
    cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return false;
        }
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, values above U+10FFFF and encoded surrogates; i moves
    // only on success.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    i += extra + 1;
    return true;
}

// U+1F600 minus 0x10000 is 0xF600, giving the high unit D83D and the low unit DE00.
void AppendUtf16(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Parses a quoted text; returns an error message or an empty string.
std::string UnquoteText(const std::string& v, std::u16string& out) {
    // The value is already trimmed, so the quotes must be its first and last characters.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') {
        return "a text must stand in double quotes";
    }
    const std::string body = v.substr(1, v.size() - 2);
    for (size_t i = 0; i < body.size();) {
        // A bare quote inside the body is an error instead of ending the text.
        if (body[i] == '"') {
            return "a double quote inside a text must be written \\\"";
        }
        if (body[i] != '\\') {
            uint32_t cp = 0;
            if (!DecodeUtf8(body, i, cp)) {
                return "the text is not valid UTF-8";
            }
            AppendUtf16(out, cp);
            continue;
        }
        if (i + 1 >= body.size()) {
            return "a text ends with a lone backslash";
        }
        const char e = body[i + 1];
        i += 2;
        switch (e) {
        case '"': out.push_back(u'"'); break;
        case '\\': out.push_back(u'\\'); break;
        case 'n': out.push_back(u'\n'); break;
        case 'r': out.push_back(u'\r'); break;
        case 't': out.push_back(u'\t'); break;
        case 'u': {
            if (i + 4 > body.size()) {
                return "\\u needs four hexadecimal digits";
            }
            uint32_t unit = 0;
            for (int k = 0; k < 4; ++k) {
                const char h = body[i + k];
                const int d = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
                if (d < 0) {
                    return "\\u needs four hexadecimal digits";
                }
                unit = unit << 4 | static_cast<uint32_t>(d);
            }
            i += 4;
            // A zero unit would end the text early in the record, because reading stops at the
            // first zero.
            if (unit == 0) {
                return "a text cannot hold the character 0";
            }
            out.push_back(static_cast<char16_t>(unit));
            break;
        }
        default: return std::string("unknown escape \\") + e;
        }
    }
    return "";
}

// ------------------------------------------------------------ numbers

std::string FormatFloat(float f) {
    // These spellings are ones strtof reads back; a NaN's payload is not kept here, and such a
    // value then differs from the rebuilt record and is listed under [Raw].
    if (std::isnan(f)) {
        return "nan";
    }
    if (std::isinf(f)) {
        return f < 0 ? "-inf" : "inf";
    }
    char buf[32];
    // The shortest form that reads back to the same value.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) {
            break;
        }
    }
    return buf;
}

// Hexadecimal U32 values get at least six digits (0x00FF00) and other hexadecimal values at least
// two (0x11).
std::string FormatElement(const Field& f, const uint8_t* at) {
    if (f.kind == Kind::F32) {
        return FormatFloat(LoadFloat(at));
    }
    const uint32_t v = LoadUnsigned(at, ElementSize(f.kind));
    if (f.hex) {
        char buf[16];
        std::snprintf(buf, sizeof buf, f.kind == Kind::U32 ? "0x%06X" : "0x%02X", v);
        return buf;
    }
    return std::to_string(v);
}

// Strips only blanks and tabs; a carriage return has already been removed by the caller.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) {
        return "";
    }
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Parses one element into at; returns an error message or an empty string.
std::string ParseElement(Kind kind, const std::string& text, uint8_t* at) {
    // An empty item, such as the middle one of "1;;3", is reported instead of being read as 0.
    const std::string t = Trim(text);
    if (t.empty()) {
        return "a value is missing";
    }
    char* end = nullptr;
    errno = 0;
    // The whole trimmed item must be consumed; text after the number is an error.
    if (kind == Kind::F32) {
        const float f = std::strtof(t.c_str(), &end);
        if (*end != 0) {
            return "'" + t + "' is not a number";
        }
        StoreFloat(at, f);
        return "";
    }
    // At least one character must follow 0x; "0x" alone is read in decimal and fails at the x.
    const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    // Signs are refused because strtoull would accept "-1" and turn it into a huge value.
    if (t[0] == '-' || t[0] == '+') {
        return "'" + t + "' is not a whole number of 0 or more";
    }
    const unsigned long long v = std::strtoull(t.c_str(), &end, hex ? 16 : 10);
    if (*end != 0 || errno == ERANGE) {
        return "'" + t + "' is not a whole number";
    }
    const uint32_t size = ElementSize(kind);
    // The limit is 255, 65535 or 0xFFFFFFFF for 1, 2 or 4 bytes, so "300" for a U8 is rejected.
    const unsigned long long max = size == 4 ? 0xFFFFFFFFull : (1ull << (8 * size)) - 1;
    if (v > max) {
        return "'" + t + "' is larger than " + std::to_string(max);
    }
    StoreUnsigned(at, size, static_cast<uint32_t>(v));
    return "";
}

// ------------------------------------------------------------ writing

void WriteField(std::string& out, const std::string& name, const Field& f, const uint8_t* at);

// All-zero elements are skipped, so indexes in the text may have gaps; the parser leaves the
// missing elements zero.
void WriteGroup(std::string& out, const std::string& name, const Field& f, const uint8_t* at) {
    for (uint32_t e = 0; e < f.count; ++e) {
        const uint8_t* element = at + e * f.stride;
        if (AllZero(element, f.stride)) {
            continue;
        }
        // A group of one element, such as a serial port, is named without an index.
        const std::string prefix = f.count == 1 ? name : name + "[" + std::to_string(e) + "]";
        for (size_t c = 0; c < f.childCount; ++c) {
            const Field& child = f.children[c];
            // An unnamed child takes the element's own name, which is how keyword lists appear.
            const std::string childName = child.name[0] ? prefix + "." + child.name : prefix;
            WriteField(out, childName, child, element + child.offset);
        }
    }
}

void WriteField(std::string& out, const std::string& name, const Field& f, const uint8_t* at) {
    // An all-zero field writes nothing; the parser starts from a zeroed record, so a missing line
    // means zero.
    if (AllZero(at, FieldBytes(f))) {
        return;
    }
    if (f.kind == Kind::Group) {
        WriteGroup(out, name, f, at);
        return;
    }
    if (f.kind == Kind::Text) {
        // Reads at most count - 1 units, the same limit AssignValue enforces.
        out += name + " = " + QuoteText(at, f.count - 1) + "\n";
        return;
    }
    const uint32_t size = ElementSize(f.kind);
    // Lists end at their last non-zero value; a colour is written whole.
    uint32_t used = f.count;
    // Only lists of more than three values lose trailing zeros, so a three-value colour is written
    // whole; speeds 100, 200, 0, 0 become "100; 200", and the parser fills the rest with zeros.
    while (used > 1 && f.count > 3 && AllZero(at + (used - 1) * size, size)) {
        --used;
    }
    out += name + " =";
    for (uint32_t i = 0; i < used; ++i) {
        out += (i == 0 ? " " : "; ") + FormatElement(f, at + i * size);
    }
    out += "\n";
}

void WriteSection(std::string& out, const std::string& header, const Field* fields, size_t count,
                  const uint8_t* base) {
    // The header is written only when at least one line follows it.
    std::string body;
    for (size_t i = 0; i < count; ++i) {
        WriteField(body, fields[i].name, fields[i], base + fields[i].offset);
    }
    if (!body.empty()) {
        out += "\n" + header + "\n" + body;
    }
}

// Bytes of record that differ from rebuilt, as [Raw] lines of at most 32 bytes.
void WriteRawDifferences(std::string& out, const uint8_t* record, const uint8_t* rebuilt) {
    // The header is written once, before the first run.
    bool header = false;
    char buf[16];
    for (uint32_t i = 0; i < kOptionsCipherSize;) {
        if (record[i] == rebuilt[i]) {
            ++i;
            continue;
        }
        // A run ends after 8 equal bytes or at 32 bytes.
        uint32_t end = i + 1;
        uint32_t last = i;
        // A run grows while under 32 bytes and stops after 8 equal bytes follow its last
        // difference; differences at 100 and 105 give one line from 100 to 105, the equal bytes
        // between them included.
        while (end < kOptionsCipherSize && end - i < 32 && end - last <= 8) {
            if (record[end] != rebuilt[end]) {
                last = end;
            }
            ++end;
        }
        if (!header) {
            out += "\n[Raw]\n";
            header = true;
        }
        out += std::to_string(i) + " =";
        for (uint32_t k = i; k <= last; ++k) {
            std::snprintf(buf, sizeof buf, " %02X", record[k]);
            out += buf;
        }
        out += "\n";
        // Scanning resumes after the last differing byte of the run, so every differing byte ends
        // up in some line.
        i = last + 1;
    }
}

// ------------------------------------------------------------ reading

struct Section {
    // No fields means no header has been seen yet; base is the section's offset in the record; raw
    // marks the [Raw] section, whose keys are offsets.
    const Field* fields = nullptr;
    size_t count = 0;
    uint32_t base = 0;
    bool raw = false;
};

// Resolves a dotted name such as ParallelBlocks[3].Height to its field and
// absolute offset; returns an error message or an empty string.
std::string Resolve(const std::string& name, const Field* fields, size_t count, uint32_t base,
                    const Field** field, uint32_t* offset) {
    // Each pass takes one dotted segment and narrows fields, count and base to that segment's
    // group.
    std::string rest = name;
    while (true) {
        const size_t dot = rest.find('.');
        std::string segment = rest.substr(0, dot);
        rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        if (segment.empty()) {
            return "bad name '" + name + "'";
        }
        long index = -1;
        const size_t open = segment.find('[');
        if (open != std::string::npos) {
            // Rejects a segment without a closing bracket and an empty index such as "A[]".
            if (segment.back() != ']' || open + 2 > segment.size() - 1) {
                return "bad index in '" + name + "'";
            }
            const std::string digits = segment.substr(open + 1, segment.size() - open - 2);
            char* end = nullptr;
            index = std::strtol(digits.c_str(), &end, 10);
            if (digits.empty() || *end != 0 || index < 0) {
                return "bad index in '" + name + "'";
            }
            segment = segment.substr(0, open);
        }
        const Field* f = nullptr;
        // Names are compared exactly, with case.
        for (size_t i = 0; i < count; ++i) {
            if (segment == fields[i].name) {
                f = &fields[i];
            }
        }
        if (!f) {
            return "unknown field '" + name + "'";
        }
        // A plain value ends the name; an index or a further part after it is an error.
        if (f->kind != Kind::Group) {
            if (index >= 0 || !rest.empty()) {
                return "'" + segment + "' has no parts";
            }
            *field = f;
            *offset = base + f->offset;
            return "";
        }
        // A group of several elements needs an index; a group of one allows no index or [0].
        if (f->count > 1 && index < 0) {
            return "'" + segment + "' needs an index";
        }
        if (index >= static_cast<long>(f->count) || (f->count == 1 && index > 0)) {
            return "index out of range in '" + name + "'";
        }
        // The element's offset is added to the base, e.g. ParallelBlocks[3].Height gives base +
        // offset of ParallelBlocks + 3 * stride + offset of Height.
        base += f->offset + static_cast<uint32_t>(index < 0 ? 0 : index) * f->stride;
        fields = f->children;
        count = f->childCount;
        if (rest.empty()) {
            // An element that is itself a value (a keyword list).
            if (count == 1 && fields[0].name[0] == 0) {
                *field = &fields[0];
                *offset = base + fields[0].offset;
                return "";
            }
            return "'" + name + "' needs a part name";
        }
    }
}

// Writes the parsed value over the field's bytes at at, or returns a message and leaves them
// unchanged.
std::string AssignValue(const Field& f, const std::string& value, uint8_t* at) {
    if (f.kind == Kind::Text) {
        std::u16string text;
        const std::string error = UnquoteText(value, text);
        if (!error.empty()) {
            return error;
        }
        // One unit stays free for the terminator.
        if (text.size() > f.count - 1) {
            return "the text is longer than " + std::to_string(f.count - 1) + " characters";
        }
        // The whole field is cleared first so no old characters remain after the new text's end.
        std::memset(at, 0, 2 * f.count);
        for (size_t i = 0; i < text.size(); ++i) {
            StoreUnsigned(at + 2 * i, 2, text[i]);
        }
        return "";
    }
    // Values are split at every ';', so "1; 2" gives two items, each trimmed by ParseElement.
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t semi = value.find(';', start);
        items.push_back(value.substr(start, semi - start));
        if (semi == std::string::npos) {
            break;
        }
        start = semi + 1;
    }
    if (items.size() > f.count) {
        return "more than " + std::to_string(f.count) + " values";
    }
    const uint32_t size = ElementSize(f.kind);
    // Items go into a zeroed buffer that is copied only when all of them parsed, so missing
    // trailing values become zero.
    std::vector<uint8_t> bytes(f.count * size, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string error = ParseElement(f.kind, items[i], bytes.data() + i * size);
        if (!error.empty()) {
            return error;
        }
    }
    std::memcpy(at, bytes.data(), bytes.size());
    return "";
}

std::string AssignRaw(const std::string& key, const std::string& value, uint8_t* record) {
    char* end = nullptr;
    // The key is a decimal byte offset into the record.
    const unsigned long offset = std::strtoul(key.c_str(), &end, 10);
    if (key.empty() || *end != 0) {
        return "'" + key + "' is not a record offset";
    }
    std::vector<uint8_t> bytes;
    size_t i = 0;
    while (true) {
        while (i < value.size() && value[i] == ' ') {
            ++i;
        }
        if (i >= value.size()) {
            break;
        }
        // Each byte must be exactly two hexadecimal digits followed by a blank or the end, as in
        // "1F 0A".
        const std::string hex = value.substr(i, 2);
        char* hexEnd = nullptr;
        const unsigned long b = std::strtoul(hex.c_str(), &hexEnd, 16);
        if (hex.size() != 2 || *hexEnd != 0 || (i + 2 < value.size() && value[i + 2] != ' ')) {
            return "raw bytes are two hexadecimal digits each, separated by blanks";
        }
        bytes.push_back(static_cast<uint8_t>(b));
        i += 2;
    }
    // At least one byte is needed, and the bytes must end inside the record.
    if (bytes.empty() || offset >= kOptionsCipherSize ||
        bytes.size() > kOptionsCipherSize - offset) {
        return "raw bytes outside the record";
    }
    std::memcpy(record + offset, bytes.data(), bytes.size());
    return "";
}

std::string ParseSectionHeader(const std::string& line, Section& section) {
    if (line == "[General]") {
        section = {kGeneralFields, CountOf(kGeneralFields), 0, false};
        return "";
    }
    if (line == "[Raw]") {
        section = {nullptr, 0, 0, true};
        return "";
    }
    int m = -1;
    char tail = 0;
    // Comparing with the rebuilt header rejects forms such as "[Machine 01]" or "[Machine  1]"
    // that sscanf would accept.
    if (std::sscanf(line.c_str(), "[Machine %d%c", &m, &tail) == 2 && tail == ']' &&
        line == "[Machine " + std::to_string(m) + "]" && m >= 0 && m < kMachineCount) {
        section = {kMachineFields, CountOf(kMachineFields), MachineBase(m), false};
        return "";
    }
    return "unknown section " + line + " (expected [General], [Machine 0] to [Machine 9] or [Raw])";
}

std::string ParseLine(const std::string& raw, Section& section, uint8_t* record) {
    const std::string line = Trim(raw);
    // Blank lines and lines starting with # are skipped.
    if (line.empty() || line[0] == '#') {
        return "";
    }
    if (line[0] == '[') {
        return ParseSectionHeader(line, section);
    }
    // Only the first '=' splits, so a text value may contain '='.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return "expected 'name = value'";
    }
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    // In [Raw] the key is not looked up in any table.
    if (section.raw) {
        return AssignRaw(key, value, record);
    }
    if (!section.fields) {
        return "a value before the first section";
    }
    const Field* field = nullptr;
    uint32_t offset = 0;
    const std::string error =
        Resolve(key, section.fields, section.count, section.base, &field, &offset);
    if (!error.empty()) {
        return error;
    }
    return AssignValue(*field, value, record + offset);
}

} // namespace

bool ParseOptionsText(const std::string& text, uint8_t* record, OptionsTextError* error) {
    // Every parse starts from zeros with a numbered prefix of bytes 0, 1, 2 and so on, so prefix
    // bytes that follow this pattern never show up under [Raw].
    std::memset(record, 0, kOptionsCipherSize);
    for (uint32_t i = 0; i < kOptionsPrefixSize; ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    Section section;
    // A leading UTF-8 byte order mark is skipped.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int lineNumber = 0;
    // The condition also takes the last line without a newline; text ending in a newline gives one
    // more empty line, which is ignored.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Lines count from 1, blank and comment lines included.
        ++lineNumber;
        const std::string message = ParseLine(line, section, record);
        if (!message.empty()) {
            if (error) {
                error->line = lineNumber;
                error->message = message;
            }
            // On failure the record keeps the lines applied so far.
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool ParseOptionsText(const std::string& text, LVT_Options& options, OptionsTextError* error) {
    // Passes the object's own bytes as the record.
    return ParseOptionsText(text, reinterpret_cast<uint8_t*>(&options), error);
}

std::string FormatOptionsText(const uint8_t* record) {
    // The # line is read back as a comment.
    std::string out = "# Lurventiko Tools settings (lvt-options text form)\n";
    WriteSection(out, "[General]", kGeneralFields, CountOf(kGeneralFields), record);
    for (int m = 0; m < kMachineCount; ++m) {
        WriteSection(out, "[Machine " + std::to_string(m) + "]", kMachineFields,
                     CountOf(kMachineFields), record + MachineBase(m));
    }
    // What the named lines do not carry (reserved bytes, text after its end,
    // unusual float bit patterns) follows as raw bytes.
    std::unique_ptr<uint8_t[]> rebuilt(new (std::nothrow) uint8_t[kOptionsCipherSize]);
    // If the buffer cannot be allocated or the named lines do not parse, the text is returned
    // without [Raw] and says so.
    if (!rebuilt || !ParseOptionsText(out, rebuilt.get(), nullptr)) {
        return out + "\n# (raw bytes could not be listed)\n";
    }
    // The raw lines come last, so parsing applies them after the named lines and overwrites only
    // the bytes those lines got wrong.
    WriteRawDifferences(out, record, rebuilt.get());
    return out;
}

std::string FormatOptionsText(const LVT_Options& options) {
    // Reads the object's own bytes as the record.
    return FormatOptionsText(reinterpret_cast<const uint8_t*>(&options));
}

} // namespace lvt
