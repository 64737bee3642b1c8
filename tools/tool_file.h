#pragma once
// The tool database file (".lvwz"): UTF-16LE without byte-order mark, one
// line per tool with NC data, 22 fields separated by " | ", ";" at the end
// and a line feed. Texts as stored, whole numbers "%i", reals "%3f".
//
// A "|" or ";" inside a text would end its field, so texts holding one are
// refused before they reach a record or a file. Reading splits on the
// separator itself, so blanks and digits at the start or end of a text
// survive the round trip. A file is parsed completely into a copy before any
// tool is replaced: a broken file leaves the database as it was.
#include "tools/tool_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

class OptionsFileLayer;

constexpr int kToolFileFieldCount = 22;
// An import fills records 0 to 498; tool 500 (record 499) keeps its data.
constexpr int kToolFileImportRecords = kToolRecordsPerMachine - 1;

// The text fields of a record in file order, with their capacities.
enum class ToolTextField : uint8_t {
    NcData,
    Description,
    Category,
    Maker,
    ArticleNumber,
    ImagePath,
    ChangeDate,
    CurrentDate,
};
constexpr int kToolTextFieldCount = 8;

std::u16string_view ToolText(const ToolRecord& r, ToolTextField f);
// Cut to the field's capacity (never inside a surrogate pair), zero-filled.
void SetToolText(ToolRecord& r, ToolTextField f, std::u16string_view text);

// Characters the file cannot carry inside a text.
bool IsForbiddenToolTextChar(char16_t c);
bool HasForbiddenToolText(std::u16string_view text);
// The first text field of the record that holds "|" or ";", or -1.
int FindForbiddenToolText(const ToolRecord& r);

bool IsToolUsed(const ToolRecord& r); // NC data not empty

// A real of a tool file: blanks around it, "," or "." as the decimal mark; a
// value no float can hold reads as 0, like an unreadable one.
double ReadToolReal(std::u16string_view s);

// One line without its line feed.
std::u16string FormatToolLine(const ToolRecord& r);
// The lines of every used record, each ending with a line feed.
std::u16string FormatToolDatabaseText(const ToolDatabase& db);

enum class ToolFileError : uint8_t {
    None,
    OpenFailed,    // cannot open, create or read the file
    WriteFailed,   // writing, flushing or renaming into place failed
    ForbiddenText, // a text holds "|" or ";" (tool in ToolFileResult::tool)
    OddLength,     // not UTF-16: odd number of bytes
    NoTools,       // no line with a tool
    BadLine,       // wrong number of fields or no ";" (line in ToolFileResult::line)
};

struct ToolFileResult {
    ToolFileError error = ToolFileError::None;
    int line = 0;         // 1-based line of a BadLine
    int tool = 0;         // tool number of a ForbiddenText
    int toolsRead = 0;    // records filled by an import
    int linesDropped = 0; // tool lines beyond record 498
    bool ok() const { return error == ToolFileError::None; }
};

// Parses a whole file. On success `into` holds records 0 to 498 from the
// file (in file order, the rest zero) and record 499 of `current`; on failure
// `into` is unspecified. Blank lines are skipped; a byte-order mark at the
// start and a carriage return before the line feed are ignored.
ToolFileResult ParseToolDatabase(const std::vector<uint8_t>& bytes, const ToolDatabase& current,
                                 ToolDatabase& into);
std::vector<uint8_t> ToolDatabaseFileBytes(const ToolDatabase& db);

// Writes the file through a temporary file beside it, renamed into place
// only when every byte was written; an existing file stays on failure.
ToolFileResult ExportToolDatabase(OptionsFileLayer& files, const std::u16string& path,
                                  const ToolDatabase& db);
// Reads and parses the file; `db` changes only when the whole file parsed.
ToolFileResult ImportToolDatabase(OptionsFileLayer& files, const std::u16string& path,
                                  ToolDatabase& db);

// Helpers shared by the other import formats.
bool ReadWholeFile(OptionsFileLayer& files, const std::u16string& path,
                   std::vector<uint8_t>& bytes);

} // namespace lvt
