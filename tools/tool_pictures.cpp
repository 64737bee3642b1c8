/*
 * Turns picture paths from tool records into plain file names and copies picture files between a
 * machine's picture folder and the folder of an exported or imported tool file. Path handling
 * works on text alone: PictureBaseName strips any folder part and refuses names that cannot be a
 * plain file, FolderOfFile and JoinPath build paths, and NumberedFileName makes other names when
 * one is taken. The two batch functions walk the records and report counts and lists in a
 * PictureCopyResult. The import side rewrites each record's ImagePath to the copy made by
 * CopyPictureIntoFolder.
 */
#include "tools/tool_pictures.h"

#include "settings/options_file_layer.h"
#include "tools/tool_file.h"

#include <algorithm>

namespace lvt {

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Only ASCII letters are folded, so "É" and "é" stay different.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Sizes must match first, so "a.jpg" and "a.jpg " differ.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices whatever follows the dot.
bool IsDeviceName(std::u16string_view name) {
    // Only the part before the first dot counts, with trailing blanks dropped, so "nul .txt" and
    // "Com3.tar.gz" are device names. "COM0" and "COM10" are not, since exactly one digit 1 to 9
    // must follow COM or LPT.
    std::u16string_view stem = name.substr(0, name.find(u'.'));
    while (!stem.empty() && stem.back() == u' ')
        stem.remove_suffix(1);
    for (const char16_t* d : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
        if (EqualsNoCase(stem, d))
            return true;
    if (stem.size() == 4 &&
        (EqualsNoCase(stem.substr(0, 3), u"COM") || EqualsNoCase(stem.substr(0, 3), u"LPT")))
        return stem[3] >= u'1' && stem[3] <= u'9';
    return false;
}

// A file that cannot be read makes the result false, so the caller treats it as different content.
bool SameContent(OptionsFileLayer& files, const std::u16string& a, const std::u16string& b) {
    std::vector<uint8_t> x, y;
    return ReadWholeFile(files, a, x) && ReadWholeFile(files, b, y) && x == y;
}

} // namespace

std::optional<std::u16string> PictureBaseName(std::u16string_view path) {
    // The cut follows the last "\", "/" or ":", so "C:pic.jpg" gives "pic.jpg", and "pics\" gives
    // an empty name, which is refused.
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i]) || path[i] == u':')
            start = i + 1;
    std::u16string_view name = path.substr(start);
    if (name.empty() || name == u"." || name == u"..")
        return std::nullopt;
    // Windows drops trailing dots and blanks: "..." or ".. " would name the folder above.
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u'.' || c == u' '; }))
        return std::nullopt;
    // No ":" can remain, because the name starts after the last one.
    for (char16_t c : name)
        if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*')
            return std::nullopt;
    if (IsDeviceName(name))
        return std::nullopt;
    return std::u16string(name);
}

std::u16string FolderOfFile(std::u16string_view path) {
    // "C:\a\b.lvwz" gives "C:\a" and "C:\b.lvwz" gives "C:". A path without a separator gives an
    // empty folder, which JoinPath turns into the bare name.
    size_t end = path.size();
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    if (end > 0)
        --end;
    return std::u16string(path.substr(0, end));
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string p(folder);
    // "\" on Windows; "/" for a folder written with slashes only (the native tools).
    const bool slashes =
        p.find(u'/') != std::u16string::npos && p.find(u'\\') == std::u16string::npos;
    // An empty folder, or one already ending in a separator, gets none added: "/home/x" + "a.jpg"
    // is "/home/x/a.jpg", and "" + "a.jpg" is "a.jpg".
    if (!p.empty() && !IsSeparator(p.back()))
        p += slashes ? u'/' : u'\\';
    p += name;
    return p;
}

std::u16string NumberedFileName(std::u16string_view name, int n) {
    const size_t dot = name.rfind(u'.');
    // The number goes before the last dot unless there is no dot or the name starts with it:
    // ("a.b.jpg", 2) gives "a.b (2).jpg" and (".jpg", 2) gives ".jpg (2)".
    const size_t cut = dot == std::u16string_view::npos || dot == 0 ? name.size() : dot;
    std::u16string out(name.substr(0, cut));
    out += u" (";
    for (char c : std::to_string(n))
        out += static_cast<char16_t>(c);
    out += u')';
    out += name.substr(cut);
    return out;
}

PictureCopyResult CopyToolImagesToExport(OptionsFileLayer& files, const ToolDatabase& db,
                                         const std::u16string& exportFile,
                                         const std::function<bool(const std::u16string&)>& goOn) {
    PictureCopyResult result;
    const std::u16string folder = FolderOfFile(exportFile);
    // All 500 records are visited, used or not; only a non-empty picture path matters.
    for (const ToolRecord& r : db.Records) {
        const std::u16string source(ToolText(r, ToolTextField::ImagePath));
        if (source.empty())
            continue;
        if (!files.Exists(source)) {
            ++result.missing;
            // The missing picture is counted before asking, so a stopped result includes it, and
            // copies already made remain.
            if (!goOn(source)) {
                result.stopped = true;
                return result;
            }
            continue;
        }
        const std::optional<std::u16string> name = PictureBaseName(source);
        if (!name) {
            result.refused.push_back(source);
            continue;
        }
        const std::u16string target = JoinPath(folder, *name);
        // When exporting into the picture's own folder, target and source are the same file, so it
        // counts as copied without a copy call.
        if (EqualsNoCase(target, source)) {
            ++result.copied; // exported into the picture folder itself
            continue;
        }
        if (files.Copy(source, target))
            ++result.copied;
        else
            result.failed.push_back(source);
    }
    return result;
}

std::optional<std::u16string> CopyPictureIntoFolder(OptionsFileLayer& files,
                                                    const std::u16string& source,
                                                    const std::u16string& folder) {
    const std::optional<std::u16string> name = PictureBaseName(source);
    if (!name)
        return std::nullopt;
    // Tries the plain name, then "name (2)" up to "name (999)". A free name is copied to, a taken
    // name whose file has the same bytes is reused, and a taken name with other bytes moves on to
    // the next number.
    for (int n = 1; n < 1000; ++n) {
        const std::u16string target = JoinPath(folder, n == 1 ? *name : NumberedFileName(*name, n));
        // ImagePath holds 256 UTF-16 units including the terminating zero, so at most 255 fit.
        if (target.size() >= 256)
            return std::nullopt; // the record could not hold the path
        if (EqualsNoCase(target, source))
            return target;
        if (files.Exists(target)) {
            if (SameContent(files, source, target))
                return target;
            continue;
        }
        // A failed copy to a free name ends the search instead of trying the next number.
        if (files.Copy(source, target))
            return target;
        return std::nullopt;
    }
    return std::nullopt;
}

PictureCopyResult CopyToolImagesToDatabase(OptionsFileLayer& files, ToolDatabase& db, int count,
                                           const std::u16string& importFile,
                                           const std::u16string& machineFolder) {
    PictureCopyResult result;
    const std::u16string importFolder = FolderOfFile(importFile);
    // Clamping makes a negative count do nothing and keeps a count above 500 inside Records.
    count = std::clamp(count, 0, kToolRecordsPerMachine);
    for (int i = 0; i < count; ++i) {
        ToolRecord& r = db.Records[i];
        const std::u16string path(ToolText(r, ToolTextField::ImagePath));
        if (path.empty())
            continue;
        const std::optional<std::u16string> name = PictureBaseName(path);
        if (!name) {
            result.refused.push_back(path);
            SetToolText(r, ToolTextField::ImagePath, u"");
            continue;
        }
        // The folder stored in the record is ignored; the picture is looked for beside the import
        // file under its base name only.
        const std::u16string source = JoinPath(importFolder, *name);
        // A missing picture keeps the record's path as read from the file.
        if (!files.Exists(source)) {
            ++result.missing;
            continue;
        }
        const std::optional<std::u16string> copy =
            CopyPictureIntoFolder(files, source, machineFolder);
        if (!copy) {
            result.failed.push_back(*name);
            continue;
        }
        SetToolText(r, ToolTextField::ImagePath, *copy);
        ++result.copied;
    }
    return result;
}

} // namespace lvt
