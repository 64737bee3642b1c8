/*
 * Reads and writes the tool database as UTF-16 little-endian text, with one line per used tool:
 * its text fields, then its numbers, separated by " | " and ended by ';'. Text fields live in
 * ToolRecord as fixed-size UTF-16 arrays, reached through a table of byte offsets. Numeric fields
 * are reached through member-pointer lists kept in file order. Export refuses records whose texts
 * contain '|' or ';', then writes every used record. Import reads the whole file into a separate
 * database and copies it over the caller's only when parsing succeeds, carrying the caller's last
 * record over unchanged.
 */
#include "tools/tool_file.h"

#include "common/format.h"
#include "common/typed_value.h"
#include "settings/options_file_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lvt {

namespace {

// Where one text field sits inside ToolRecord, as a byte offset from the record's start, with the
// slot size that bounds every read and write of it.
struct TextSlot {
    size_t offset;
    size_t capacity; // in UTF-16 units, terminator included
};

// File order of the text fields.
constexpr TextSlot kTextSlots[kToolTextFieldCount] = {
    {offsetof(ToolRecord, NcData), 128},       {offsetof(ToolRecord, Description), 128},
    {offsetof(ToolRecord, Category), 64},      {offsetof(ToolRecord, Maker), 64},
    {offsetof(ToolRecord, ArticleNumber), 32}, {offsetof(ToolRecord, ImagePath), 256},
    {offsetof(ToolRecord, ChangeDate), 16},    {offsetof(ToolRecord, CurrentDate), 16},
};

// Byte arithmetic from the record's address. Callers pass a field below kToolTextFieldCount, since
// the enum value indexes kTextSlots directly.
const char16_t* TextPtr(const ToolRecord& r, ToolTextField f) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(&r) +
                                             kTextSlots[static_cast<int>(f)].offset);
}

// The reals after the rotation, in file order; the tooth count sits between
// angle/radius and the cutting speed.
float ToolRecord::*const kRealsBeforeTeeth[] = {
    &ToolRecord::Length,          &ToolRecord::Radius,      &ToolRecord::LengthTolerance,
    &ToolRecord::RadiusTolerance, &ToolRecord::AngleRadius,
};
float ToolRecord::*const kRealsAfterTeeth[] = {
    &ToolRecord::CuttingSpeed, &ToolRecord::FeedPerRevolution, &ToolRecord::AxialFeedPerRevolution,
    &ToolRecord::FeedPerTooth, &ToolRecord::AxialFeed,         &ToolRecord::Feed,
    &ToolRecord::SpindleSpeed,
};

// Skipped when reading. Export writes no byte-order mark.
constexpr char16_t kBom = 0xFEFF;

// Only spaces and tabs are removed, so other whitespace stays part of a field.
std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t'))
        s.remove_suffix(1);
    return s;
}

int32_t ReadInt(std::u16string_view s) {
    return ParseIntLikeWtoi(TrimBlanks(s));
}

bool IsBlankLine(std::u16string_view line) {
    return TrimBlanks(line).empty();
}

// Splits one line into its 22 fields; false when it is not a complete line.
bool SplitToolLine(std::u16string_view line, std::u16string_view (&fields)[kToolFileFieldCount]) {
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find(u'|', start);
        std::u16string_view part = line.substr(
            start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start);
        // Checked before storing, so a line with one field too many is rejected rather than
        // overflowing the array.
        if (n == kToolFileFieldCount)
            return false;
        // At most one pad space is dropped on each side, matching the " | " separator that
        // FormatToolLine writes. The final piece has no bar after it, so its trailing blanks are
        // handled below.
        if (n > 0 && !part.empty() && part.front() == u' ')
            part.remove_prefix(1);
        if (bar != std::u16string_view::npos && !part.empty() && part.back() == u' ')
            part.remove_suffix(1);
        fields[n++] = part;
        if (bar == std::u16string_view::npos)
            break;
        start = bar + 1;
    }
    if (n != kToolFileFieldCount)
        return false;
    std::u16string_view& last = fields[kToolFileFieldCount - 1];
    // For "a | … | 5.000000;  " the last field becomes "5.000000;", then "5.000000" once the
    // required ';' is removed.
    while (!last.empty() && (last.back() == u' ' || last.back() == u'\t'))
        last.remove_suffix(1);
    if (last.empty() || last.back() != u';')
        return false;
    last.remove_suffix(1);
    return true;
}

void ReadToolLine(const std::u16string_view (&fields)[kToolFileFieldCount], ToolRecord& r) {
    // Zeroing first leaves every text slot terminated and every field that is not read below set
    // to 0.
    std::memset(&r, 0, sizeof r);
    int i = 0;
    for (; i < kToolTextFieldCount; ++i)
        SetToolText(r, static_cast<ToolTextField>(i), fields[i]);
    // Read as a signed integer, so a negative value wraps when stored as unsigned.
    r.ImageRotation = static_cast<uint32_t>(ReadInt(fields[i++]));
    for (float ToolRecord::*m : kRealsBeforeTeeth)
        r.*m = static_cast<float>(ReadToolReal(fields[i++]));
    r.TeethCount = static_cast<uint16_t>(ReadInt(fields[i++]));
    for (float ToolRecord::*m : kRealsAfterTeeth)
        r.*m = static_cast<float>(ReadToolReal(fields[i++]));
}

} // namespace

// Accepts a decimal comma. For example " 2,5 " becomes "2.5" and then 2.5. A value that turns
// infinite or NaN as a float, such as 1e39, becomes 0.
double ReadToolReal(std::u16string_view s) {
    std::u16string t(TrimBlanks(s));
    std::replace(t.begin(), t.end(), u',', u'.');
    const double v = ParseDoubleLikeWtof(t);
    return std::isfinite(static_cast<float>(v)) ? v : 0; // like an unreadable number
}

std::u16string_view ToolText(const ToolRecord& r, ToolTextField f) {
    const char16_t* p = TextPtr(r, f);
    const size_t cap = kTextSlots[static_cast<int>(f)].capacity;
    size_t n = 0;
    // The scan stops at the slot size, so a slot filled without a terminator still yields a
    // bounded view.
    while (n < cap && p[n] != 0)
        ++n;
    return std::u16string_view(p, n);
}

void SetToolText(ToolRecord& r, ToolTextField f, std::u16string_view text) {
    char16_t* p = const_cast<char16_t*>(TextPtr(r, f));
    const size_t cap = kTextSlots[static_cast<int>(f)].capacity;
    // One unit is kept for the terminator. With 130 units and a 128-unit slot, 127 are kept, or
    // 126 if unit 127 is a high surrogate.
    size_t n = std::min(text.size(), cap - 1);
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n; // do not keep half of a surrogate pair
    // The whole slot is cleared, so no tail of a longer earlier text survives.
    std::fill(p, p + cap, u'\0');
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), p);
}

bool IsForbiddenToolTextChar(char16_t c) {
    return c == u'|' || c == u';';
}

bool HasForbiddenToolText(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), IsForbiddenToolTextChar);
}

// Returns the index of the first text field that holds '|' or ';', or -1 when there is none. Such
// text would split the line wrongly on import.
int FindForbiddenToolText(const ToolRecord& r) {
    for (int i = 0; i < kToolTextFieldCount; ++i)
        if (HasForbiddenToolText(ToolText(r, static_cast<ToolTextField>(i))))
            return i;
    return -1;
}

bool IsToolUsed(const ToolRecord& r) {
    // A record counts as used only when its NcData text is non-empty. Unused records are neither
    // exported nor checked.
    return r.NcData[0] != 0;
}

std::u16string FormatToolLine(const ToolRecord& r) {
    std::u16string line;
    for (int i = 0; i < kToolTextFieldCount; ++i) {
        line += ToolText(r, static_cast<ToolTextField>(i));
        line += u" | ";
    }
    line += Format("%i", static_cast<int32_t>(r.ImageRotation)) + u" | ";
    for (float ToolRecord::*m : kRealsBeforeTeeth)
        line += Format("%3f", r.*m) + u" | ";
    // The tooth count gets no trailing separator, because each later real is written with its
    // separator in front. The line therefore ends with a number directly followed by ';'.
    line += Format("%i", static_cast<int>(r.TeethCount));
    for (float ToolRecord::*m : kRealsAfterTeeth)
        line += u" | " + Format("%3f", r.*m);
    line += u';';
    return line;
}

std::u16string FormatToolDatabaseText(const ToolDatabase& db) {
    std::u16string text;
    for (const ToolRecord& r : db.Records) {
        if (!IsToolUsed(r))
            continue;
        text += FormatToolLine(r);
        text += u'\n';
    }
    return text;
}

std::vector<uint8_t> ToolDatabaseFileBytes(const ToolDatabase& db) {
    const std::u16string text = FormatToolDatabaseText(db);
    std::vector<uint8_t> bytes;
    // Two bytes per unit, low byte first, matching the decoding in ParseToolDatabase.
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

ToolFileResult ParseToolDatabase(const std::vector<uint8_t>& bytes, const ToolDatabase& current,
                                 ToolDatabase& into) {
    ToolFileResult result;
    // An odd byte count cannot be UTF-16, so the file is rejected before any decoding.
    if (bytes.size() % 2 != 0) {
        result.error = ToolFileError::OddLength;
        return result;
    }
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    std::u16string_view rest(text);
    if (!rest.empty() && rest.front() == kBom)
        rest.remove_prefix(1);

    std::memset(&into, 0, sizeof into);
    // Everything is cleared except the last slot, which keeps the caller's record. Parsed lines
    // fill the slots from index 0.
    into.Records[kToolRecordsPerMachine - 1] = current.Records[kToolRecordsPerMachine - 1];
    int lineNumber = 0;
    std::u16string_view fields[kToolFileFieldCount];
    while (!rest.empty()) {
        const size_t lf = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, lf);
        // A final line without '\n' is consumed whole, which ends the loop.
        rest.remove_prefix(lf == std::u16string_view::npos ? rest.size() : lf + 1);
        // Blank lines are counted too, so the 1-based number reported with BadLine matches the
        // line's position in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (IsBlankLine(line))
            continue;
        // One malformed line aborts the whole import. Lines beyond kToolFileImportRecords are only
        // counted in linesDropped, although they are still checked for form.
        if (!SplitToolLine(line, fields)) {
            result.error = ToolFileError::BadLine;
            result.line = lineNumber;
            return result;
        }
        if (result.toolsRead == kToolFileImportRecords) {
            ++result.linesDropped;
            continue;
        }
        ReadToolLine(fields, into.Records[result.toolsRead++]);
    }
    // A file that is empty or holds only blank lines fails with NoTools.
    if (result.toolsRead == 0)
        result.error = ToolFileError::NoTools;
    return result;
}

bool ReadWholeFile(OptionsFileLayer& files, const std::u16string& path,
                   std::vector<uint8_t>& bytes) {
    // Far beyond any tool file; keeps a wrongly chosen huge file out of memory.
    constexpr uint64_t kMaxBytes = 64u << 20;
    std::unique_ptr<OptionsInputFile> in = files.OpenRead(path);
    uint64_t size = 0;
    if (!in || !in->Size(&size) || size > kMaxBytes)
        return false;
    // An empty file needs no ReadAt call and yields empty bytes, which later fails with NoTools.
    bytes.assign(static_cast<size_t>(size), 0);
    return size == 0 || in->ReadAt(0, bytes.data(), bytes.size());
}

ToolFileResult ExportToolDatabase(OptionsFileLayer& files, const std::u16string& path,
                                  const ToolDatabase& db) {
    ToolFileResult result;
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        // The check covers only used records. The reported tool is numbered from 1.
        if (IsToolUsed(db.Records[i]) && FindForbiddenToolText(db.Records[i]) >= 0) {
            result.error = ToolFileError::ForbiddenText;
            result.tool = i + 1;
            return result;
        }
    }
    if (!WriteFileInPlace(files, path, ToolDatabaseFileBytes(db)))
        result.error = ToolFileError::WriteFailed;
    return result;
}

ToolFileResult ImportToolDatabase(OptionsFileLayer& files, const std::u16string& path,
                                  ToolDatabase& db) {
    ToolFileResult result;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(files, path, bytes)) {
        result.error = ToolFileError::OpenFailed;
        return result;
    }
    // Parsing into a separate database leaves db untouched on any error.
    std::unique_ptr<ToolDatabase> parsed(new ToolDatabase);
    result = ParseToolDatabase(bytes, db, *parsed);
    if (result.ok())
        db = *parsed;
    return result;
}

} // namespace lvt
