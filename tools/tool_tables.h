#pragma once
// The tools of a machine as a spreadsheet table (CSV: header row, RFC 4180
// quoting, UTF-8 with byte-order mark, CRLF) and as a LinuxCNC tool table
// ("T<n> P<n> Z<length> D<diameter> ;<description>", lengths in mm).
//
// A CSV file carries every field of every used tool with its tool number, so
// reading a written file gives the same records. A LinuxCNC table carries
// only the geometry: reading it updates length, radius and description of the
// tools it names and leaves everything else as it is.
#include "tools/tool_file.h"

#include <string>
#include <vector>

namespace lvt {

std::vector<uint8_t> ToolDatabaseCsvBytes(const ToolDatabase& db);
// All 500 records come from the file (tools it does not name are empty).
// Separators "," or ";" (as spreadsheets in some countries save), decimal
// comma or point.
ToolFileResult ParseToolDatabaseCsv(const std::vector<uint8_t>& bytes, ToolDatabase& into);

std::vector<uint8_t> LinuxCncToolTableBytes(const ToolDatabase& db);
// Starts from `current`; a tool without NC data gets "T<n> M6".
ToolFileResult ParseLinuxCncToolTable(const std::vector<uint8_t>& bytes,
                                      const ToolDatabase& current, ToolDatabase& into);

enum class ToolTableFormat : uint8_t { Lvwz, Csv, LinuxCnc };

// Export and import through a temporary file and a parsed copy, as for the
// tool database file; `db` changes only when the whole file was read.
ToolFileResult ExportToolTable(OptionsFileLayer& files, const std::u16string& path,
                               const ToolDatabase& db, ToolTableFormat format);
ToolFileResult ImportToolTable(OptionsFileLayer& files, const std::u16string& path,
                               ToolDatabase& db, ToolTableFormat format);

} // namespace lvt
