#pragma once
// Pictures travelling with a tool database file: on export they are copied
// beside the file, on import from beside the file into the machine's picture
// folder (ToolsDatabase\MachineNN). A picture name from a file is only ever
// used as a plain file name inside that folder.
#include "tools/tool_record.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

class OptionsFileLayer;

// The file name of a picture path (after the last "\", "/" or ":"), or
// nothing when it cannot name a plain file in a folder: empty, "." or "..",
// characters Windows does not allow in names, or a device name (CON, NUL.jpg).
std::optional<std::u16string> PictureBaseName(std::u16string_view path);

// The folder part of a file path, without the final separator.
std::u16string FolderOfFile(std::u16string_view path);
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// "name (2).jpg" for n = 2.
std::u16string NumberedFileName(std::u16string_view name, int n);

struct PictureCopyResult {
    int copied = 0;
    int missing = 0;                     // named in a record, not found
    std::vector<std::u16string> failed;  // copies that failed
    std::vector<std::u16string> refused; // names that are no plain file name
    bool stopped = false;                // the user ended the export at a missing picture
};

// Copies the picture of every record beside the export file (replacing a file
// of that name). For a missing picture `goOn(path)` decides whether to go on.
PictureCopyResult CopyToolImagesToExport(OptionsFileLayer& files, const ToolDatabase& db,
                                         const std::u16string& exportFile,
                                         const std::function<bool(const std::u16string&)>& goOn);

// For records 0 to count - 1: copies each picture named in the record from the
// import file's folder into machineFolder and points the record at the copy.
// A file of that name with other content is kept; the copy then gets a
// numbered name. A refused name clears the record's picture path.
PictureCopyResult CopyToolImagesToDatabase(OptionsFileLayer& files, ToolDatabase& db, int count,
                                           const std::u16string& importFile,
                                           const std::u16string& machineFolder);

// Copies one chosen picture into the machine's folder in the same way; the
// path of the copy, or nothing when it failed.
std::optional<std::u16string> CopyPictureIntoFolder(OptionsFileLayer& files,
                                                    const std::u16string& source,
                                                    const std::u16string& folder);

} // namespace lvt
