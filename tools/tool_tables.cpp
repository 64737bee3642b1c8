/*
 * Writes and reads the tool database as CSV and as a LinuxCNC tool table, and routes export and
 * import to these formats or to the ".lvwz" functions. The CSV columns follow kCsvHeader: the tool
 * number, the eight texts in ToolTextField order, the image rotation, then the thirteen numbers of
 * kReals, where the null entry stands for the teeth count. Reading decodes UTF-8, then either
 * splits rows with SplitCsv or walks LinuxCNC words line by line, into a separate database.
 * ImportToolTable copies that database over the caller's only when no error was reported.
 */
#include "tools/tool_tables.h"

#include "common/format.h"
#include "common/typed_value.h"
#include "common/utf.h"
#include "settings/options_file_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace lvt {

namespace {

// These are the header names in column order. The importer checks only that the first cell reads
// "Tool".
const char* const kCsvHeader[] = {
    "Tool",
    "NC data",
    "Description",
    "Category",
    "Maker",
    "Article number",
    "Image path",
    "Change date",
    "Current date",
    "Image rotation",
    "Length",
    "Radius",
    "Length tolerance",
    "Radius tolerance",
    "Angle/radius",
    "Teeth",
    "Cutting speed",
    "Feed per revolution",
    "Axial feed per revolution",
    "Feed per tooth",
    "Axial feed",
    "Feed",
    "Spindle speed",
};
// 1 + 22 = 23 columns: the tool number, 8 texts, the image rotation and 13 numbers.
constexpr int kCsvColumns = 1 + kToolFileFieldCount;
static_assert(sizeof kCsvHeader / sizeof kCsvHeader[0] == kCsvColumns, "CSV header");

// These are the number columns after the image rotation. The null member stands for TeethCount, a
// uint16_t that is written and read as a whole number.
float ToolRecord::*const kReals[] = {
    &ToolRecord::Length,
    &ToolRecord::Radius,
    &ToolRecord::LengthTolerance,
    &ToolRecord::RadiusTolerance,
    &ToolRecord::AngleRadius,
    nullptr /* teeth */,
    &ToolRecord::CuttingSpeed,
    &ToolRecord::FeedPerRevolution,
    &ToolRecord::AxialFeedPerRevolution,
    &ToolRecord::FeedPerTooth,
    &ToolRecord::AxialFeed,
    &ToolRecord::Feed,
    &ToolRecord::SpindleSpeed,
};

// A trailing CR is removed as well, so a CRLF line end never sticks to a cell.
std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
        s.remove_suffix(1);
    return s;
}

// The shortest of the two forms that reads back to the same float.
std::u16string FloatText(float v) {
    // "%.6f" is kept when it reads back to the same float, e.g. 0.1f as "0.100000". A value such
    // as 1e-7f prints as "0.000000", reads back as 0 and falls through to "%.9g", which has enough
    // digits for any float.
    std::u16string t = Format("%.6f", v);
    if (static_cast<float>(ParseDoubleLikeWtof(t)) == v)
        return t;
    return Format("%.9g", v);
}

std::u16string CsvCell(std::u16string_view s) {
    // A cell is quoted when it holds "," or ";" (the reader may take either as separator), a quote
    // or a line break, or when it has edge blanks an unquoted cell would lose. Quotes inside are
    // doubled, so a"b becomes "a""b".
    if (s.find_first_of(u",;\"\r\n") == std::u16string_view::npos && Trim(s) == s)
        return std::u16string(s);
    std::u16string q = u"\"";
    for (char16_t c : s) {
        if (c == u'"')
            q += u'"';
        q += c;
    }
    q += u'"';
    return q;
}

std::vector<uint8_t> Utf8Bytes(std::u16string_view text, bool bom) {
    // The three bytes are the UTF-8 byte-order mark; the CSV export asks for it and the LinuxCNC
    // export does not.
    const std::string s = (bom ? std::string("\xEF\xBB\xBF") : std::string()) + ToUtf8(text);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::u16string TextOfUtf8(const std::vector<uint8_t>& bytes) {
    std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The mark is optional on reading and dropped only when present.
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    return ToUtf16(s);
}

// line is where the row starts, for error reports; a quoted line break pushes later rows further
// down.
struct CsvRow {
    int line;
    std::vector<std::u16string> cells;
};

// RFC 4180 with a chosen separator; quoted cells may hold separators, quotes
// and line breaks. False for a quote that is never closed.
bool SplitCsv(std::u16string_view text, char16_t sep, std::vector<CsvRow>& rows, int& openLine) {
    int line = 1;
    CsvRow row{line, {}};
    std::u16string cell;
    bool quoted = false, wasQuoted = false;
    // Unquoted cells are trimmed; quoted cells keep their blanks exactly.
    auto endCell = [&] {
        row.cells.push_back(wasQuoted ? cell : std::u16string(Trim(cell)));
        cell.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a single quote closes
            // quoting. Everything else, separators, CR and LF included, is kept.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
        } else if (c == u'"' && Trim(cell).empty()) {
            // A quote opens quoting only when the cell so far is blank, so in 5" drill the quote
            // is an ordinary character.
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == sep) {
            endCell();
        } else if (c == u'\n') {
            endCell();
            rows.push_back(std::move(row));
            row = CsvRow{++line, {}};
        } else if (!wasQuoted && c != u'\r') {
            // After a closing quote, characters up to the next separator or line end are dropped.
            // CR outside quotes is always dropped.
            cell += c;
        }
    }
    // An unclosed quote reports the line where its row began.
    if (quoted) {
        openLine = row.line;
        return false;
    }
    // A last line without a line feed still becomes a row if it holds anything, even a lone ""
    // cell.
    if (!cell.empty() || !row.cells.empty() || wasQuoted) {
        endCell();
        rows.push_back(std::move(row));
    }
    return true;
}

bool IsEmptyRow(const CsvRow& row) {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [](const std::u16string& c) { return c.empty(); });
}

// Sets only error and line; the counts stay zero.
ToolFileResult Fail(ToolFileError e, int line) {
    ToolFileResult r;
    r.error = e;
    r.line = line;
    return r;
}

// The reals and whole numbers of a record after its texts, in file order.
void ReadNumbers(const std::vector<std::u16string>& cells, size_t first, ToolRecord& r) {
    // first is the image-rotation column, and the 13 kReals columns follow it. Whole numbers are
    // trimmed and read as integers; reals go through ReadToolReal, which accepts "," or "." as
    // decimal mark.
    r.ImageRotation = static_cast<uint32_t>(ParseIntLikeWtoi(Trim(cells[first])));
    for (size_t k = 0; k < sizeof kReals / sizeof kReals[0]; ++k) {
        const std::u16string& c = cells[first + 1 + k];
        if (kReals[k])
            r.*kReals[k] = static_cast<float>(ReadToolReal(c));
        else
            r.TeethCount = static_cast<uint16_t>(ParseIntLikeWtoi(Trim(c)));
    }
}

} // namespace

std::vector<uint8_t> ToolDatabaseCsvBytes(const ToolDatabase& db) {
    std::u16string text;
    // The header always uses ",", which also makes the reader choose "," as separator.
    for (int c = 0; c < kCsvColumns; ++c) {
        text += c ? u"," : u"";
        text += ToUtf16(kCsvHeader[c]);
    }
    text += u"\r\n";
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        const ToolRecord& r = db.Records[i];
        // Only tools with NC data are written, each with its tool number, so gaps between tool
        // numbers survive the round trip.
        if (!IsToolUsed(r))
            continue;
        text += Format("%i", i + 1);
        for (int f = 0; f < kToolTextFieldCount; ++f)
            text += u"," + CsvCell(ToolText(r, static_cast<ToolTextField>(f)));
        text += u"," + Format("%i", static_cast<int32_t>(r.ImageRotation));
        for (float ToolRecord::*m : kReals)
            text += u"," + (m ? FloatText(r.*m) : Format("%i", static_cast<int>(r.TeethCount)));
        text += u"\r\n";
    }
    return Utf8Bytes(text, true);
}

ToolFileResult ParseToolDatabaseCsv(const std::vector<uint8_t>& bytes, ToolDatabase& into) {
    const std::u16string text = TextOfUtf8(bytes);
    // The separator is ";" only when the first line holds ";" and no ",", as in "Tool;NC
    // data;..."; otherwise it is ",".
    const std::u16string_view firstLine(text.data(), std::min(text.find(u'\n'), text.size()));
    const char16_t sep = firstLine.find(u',') == std::u16string_view::npos &&
                                 firstLine.find(u';') != std::u16string_view::npos
                             ? u';'
                             : u',';
    std::vector<CsvRow> rows;
    int openLine = 0;
    if (!SplitCsv(text, sep, rows, openLine))
        return Fail(ToolFileError::BadLine, openLine);
    // Rows whose cells are all empty are dropped before the header check; error lines still come
    // from CsvRow::line.
    rows.erase(std::remove_if(rows.begin(), rows.end(), IsEmptyRow), rows.end());
    if (rows.empty() || rows.front().cells.empty() || rows.front().cells[0] != u"Tool")
        return Fail(ToolFileError::BadLine, rows.empty() ? 1 : rows.front().line);

    // Starting from zeros leaves unnamed tools empty. On failure into stays partly filled, and
    // ImportToolTable then does not copy it.
    std::memset(&into, 0, sizeof into);
    ToolFileResult result;
    for (size_t k = 1; k < rows.size(); ++k) {
        const CsvRow& row = rows[k];
        if (row.cells.size() != kCsvColumns)
            return Fail(ToolFileError::BadLine, row.line);
        const int tool = ParseIntLikeWtoi(row.cells[0]);
        // A tool number outside 1 to 500, or one already filled by an earlier row, is a BadLine.
        if (tool < 1 || tool > kToolRecordsPerMachine || IsToolUsed(into.Records[tool - 1]))
            return Fail(ToolFileError::BadLine, row.line);
        ToolRecord& r = into.Records[tool - 1];
        for (int f = 0; f < kToolTextFieldCount; ++f) {
            // "|" or ";" is refused even inside a quoted cell, which keeps the tool file's rule
            // for texts.
            if (HasForbiddenToolText(row.cells[1 + f])) {
                ToolFileResult e = Fail(ToolFileError::ForbiddenText, row.line);
                e.tool = tool;
                return e;
            }
            SetToolText(r, static_cast<ToolTextField>(f), row.cells[1 + f]);
        }
        // A row with empty NC data would describe an unused tool, so it is a BadLine.
        if (!IsToolUsed(r))
            return Fail(ToolFileError::BadLine, row.line);
        ReadNumbers(row.cells, 1 + kToolTextFieldCount, r);
        ++result.toolsRead;
    }
    // A header with no tool rows gives NoTools.
    if (result.toolsRead == 0)
        result.error = ToolFileError::NoTools;
    return result;
}

std::vector<uint8_t> LinuxCncToolTableBytes(const ToolDatabase& db) {
    std::u16string text;
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        const ToolRecord& r = db.Records[i];
        if (!IsToolUsed(r))
            continue;
        std::u16string description(ToolText(r, ToolTextField::Description));
        // Line breaks in the description become blanks, so each tool stays on one line.
        std::replace_if(
            description.begin(), description.end(),
            [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
        // P repeats the tool number; D is twice the stored radius, e.g. radius 5 gives
        // "D10.000000".
        text +=
            Format("T%i P%i Z%s D%s ;", i + 1, i + 1, FloatText(r.Length), FloatText(2 * r.Radius));
        text += description + u"\n";
    }
    return Utf8Bytes(text, false);
}

ToolFileResult ParseLinuxCncToolTable(const std::vector<uint8_t>& bytes,
                                      const ToolDatabase& current, ToolDatabase& into) {
    const std::u16string text = TextOfUtf8(bytes);
    // Starting from the current tools means tools the table does not name keep all their data.
    into = current;
    ToolFileResult result;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t lf = std::min(text.find(u'\n', pos), text.size());
        std::u16string_view line(text.data() + pos, lf - pos);
        pos = lf + 1;
        ++lineNumber;
        std::u16string_view comment;
        // Everything after the first ";" is the description, trimmed; the part before it holds the
        // words.
        const size_t semi = line.find(u';');
        if (semi != std::u16string_view::npos) {
            comment = Trim(line.substr(semi + 1));
            line = line.substr(0, semi);
        }
        line = Trim(line);
        if (line.empty())
            continue;
        int tool = 0;
        double z = 0, d = 0;
        bool hasZ = false, hasD = false;
        size_t i = 0;
        while (i < line.size()) {
            // Clearing bit 0x20 upper-cases ASCII letters, so "t3" counts as "T3". A word's value
            // runs to the next blank or tab, and words other than T, Z and D, such as P, are
            // ignored.
            const char16_t word = static_cast<char16_t>(line[i] & ~0x20);
            size_t end = line.find_first_of(u" \t", i);
            if (end == std::u16string_view::npos)
                end = line.size();
            const std::u16string_view value = line.substr(i + 1, end - i - 1);
            // For "T3 P3 Z50.5 D10 ;drill": tool 3, length 50.5, radius 5, description "drill". A
            // later word with the same letter overrides an earlier one.
            if (word == u'T')
                tool = ParseIntLikeWtoi(value);
            else if (word == u'Z')
                z = ReadToolReal(value), hasZ = true;
            else if (word == u'D')
                d = ReadToolReal(value), hasD = true;
            i = line.find_first_not_of(u" \t", end);
            if (i == std::u16string_view::npos)
                break;
        }
        // A line with words but no T, or with T outside 1 to 500, is a BadLine.
        if (tool < 1 || tool > kToolRecordsPerMachine)
            return Fail(ToolFileError::BadLine, lineNumber);
        if (HasForbiddenToolText(comment)) {
            ToolFileResult e = Fail(ToolFileError::ForbiddenText, lineNumber);
            e.tool = tool;
            return e;
        }
        ToolRecord& r = into.Records[tool - 1];
        // Only a tool without NC data gets "T<n> M6", which makes it count as used; existing NC
        // data stays.
        if (!IsToolUsed(r))
            SetToolText(r, ToolTextField::NcData, Format("T%i M6", tool));
        if (hasZ)
            r.Length = static_cast<float>(z);
        if (hasD)
            r.Radius = static_cast<float>(d / 2);
        // An empty comment keeps the old description.
        if (!comment.empty())
            SetToolText(r, ToolTextField::Description, comment);
        // Each tool line counts, so a tool named twice counts twice and the later line wins.
        ++result.toolsRead;
    }
    if (result.toolsRead == 0)
        result.error = ToolFileError::NoTools;
    return result;
}

ToolFileResult ExportToolTable(OptionsFileLayer& files, const std::u16string& path,
                               const ToolDatabase& db, ToolTableFormat format) {
    if (format == ToolTableFormat::Lvwz)
        return ExportToolDatabase(files, path, db);
    ToolFileResult result;
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        // Every used record is checked before any write, so a refusal writes nothing and names the
        // first such tool.
        if (IsToolUsed(db.Records[i]) && FindForbiddenToolText(db.Records[i]) >= 0) {
            result.error = ToolFileError::ForbiddenText;
            result.tool = i + 1;
            return result;
        }
    }
    const std::vector<uint8_t> bytes =
        format == ToolTableFormat::Csv ? ToolDatabaseCsvBytes(db) : LinuxCncToolTableBytes(db);
    if (!WriteFileInPlace(files, path, bytes))
        result.error = ToolFileError::WriteFailed;
    return result;
}

ToolFileResult ImportToolTable(OptionsFileLayer& files, const std::u16string& path,
                               ToolDatabase& db, ToolTableFormat format) {
    if (format == ToolTableFormat::Lvwz)
        return ImportToolDatabase(files, path, db);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(files, path, bytes))
        return Fail(ToolFileError::OpenFailed, 0);
    // The 790,000-byte copy is kept on the heap.
    std::unique_ptr<ToolDatabase> parsed(new ToolDatabase);
    // The LinuxCNC parser starts from db, while the CSV parser starts from zeros.
    const ToolFileResult result = format == ToolTableFormat::Csv
                                      ? ParseToolDatabaseCsv(bytes, *parsed)
                                      : ParseLinuxCncToolTable(bytes, db, *parsed);
    if (result.ok())
        db = *parsed;
    return result;
}

} // namespace lvt
