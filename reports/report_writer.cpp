/*
 * Formats the date and time stamps of reports and builds report file paths from a table of folders
 * and prefixes, which FindReportKind builds once from the window table. ChooseFreeReportPath then
 * adds a numbered suffix when a name is taken, and RememberReportPath keeps the final path.
 * Fixed-size report buffers are cleared and appended to with truncation. DeleteOldReports removes
 * .txt files older than a number of whole days from the report folders under the data path.
 */
#include "reports/report_writer.h"

#include "app/window_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

namespace lvt {

namespace {

// The stamps are plain ASCII; the windows keep them as UTF-16.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p) {
        // Going through unsigned char maps each byte to U+0000..U+00FF instead of sign-extending
        // bytes above 0x7F.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
    return out;
}

std::u16string DateTimeWithSeconds(const ReportDateTime& t, uint32_t language) {
    char buf[64];
    // German puts the day first and prints the year unpadded; every other language puts the year
    // first.
    if (language == kLanguageGerman) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%d_%02d:%02d:%02d", t.day, t.month, t.year,
                      t.hour, t.minute, t.second);
    } else {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d_%02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
    }
    return Widen(buf);
}

// File names carry no "." or ":" and no spaces.
std::u16string CleanFileStamp(std::u16string stamp) {
    // Dots and colons become blanks, and then every blank is removed, so these separators vanish
    // from the stamp.
    std::replace_if(
        stamp.begin(), stamp.end(), [](char16_t c) { return c == u'.' || c == u':'; }, u' ');
    stamp.erase(std::remove(stamp.begin(), stamp.end(), u' '), stamp.end());
    return stamp;
}

// The folder (with its backslash) and prefix of every report kind, from the
// window table: coolant reports go to KSM\ with the KSS prefix.
struct ReportKindTable {
    std::array<std::u16string, kReportKindLast + 1> folders;
    std::array<ReportKind, kReportKindLast + 1> kinds{};
    // kinds[k].folder points into folders[k], so the table must stay where it was built, as the
    // function-local static in FindReportKind. A kind without a window keeps a value-initialised
    // entry whose null folder marks it as unknown.
    ReportKindTable() {
        for (int k = kReportKindFirst; k <= kReportKindLast; ++k) {
            if (const FunctionWindowInfo* w = FindWindowByReportKind(k)) {
                folders[k] = std::u16string(w->folder) + u"\\";
                kinds[k] = {folders[k].c_str(), w->reportPrefix};
            }
        }
    }
};

std::size_t FixedLength(const char16_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n] != 0) {
        ++n;
    }
    return n;
}

bool IsTxtFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".txt";
}

using Days = std::chrono::duration<int64_t, std::ratio<86400>>;

bool IsOlderThan(const std::filesystem::path& file, int days, std::filesystem::file_time_type now) {
    std::error_code ec;
    auto written = std::filesystem::last_write_time(file, ec);
    // A file whose write time cannot be read counts as not old, so it is kept.
    if (ec) {
        return false;
    }
    // duration_cast truncates toward zero: whole days only.
    return std::chrono::duration_cast<Days>(now - written).count() > days;
}

int DeleteOldInFolder(const std::filesystem::path& folder, int days,
                      std::filesystem::file_time_type now) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return 0;
    }
    // Collect first: the listing is not disturbed by the deletions.
    std::vector<std::filesystem::path> old;
    std::filesystem::directory_iterator it(folder, ec), end;
    // A listing error ends the walk, but files already collected are still removed.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        const std::filesystem::path& p = it->path();
        // An error while checking the file type counts as not a regular file.
        if (it->is_regular_file(fileEc) && IsTxtFile(p) && IsOlderThan(p, days, now)) {
            old.push_back(p);
        }
    }
    int deleted = 0;
    for (const auto& p : old) {
        std::error_code removeEc;
        // Only successful removals are counted; a file that cannot be removed does not stop the
        // rest.
        if (std::filesystem::remove(p, removeEc)) {
            ++deleted;
        }
    }
    return deleted;
}

} // namespace

std::u16string FormatReportDate(const ReportDateTime& t, uint32_t language) {
    char buf[32];
    if (language == kLanguageGerman) {
        // The date ends with a blank, so a time can follow it directly.
        std::snprintf(buf, sizeof buf, "%02d.%02d.%d ", t.day, t.month, t.year);
    } else if (language == kLanguageEnglish) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d ", t.year, t.month, t.day);
    } else {
        // Languages other than German and English get an empty date, whereas FormatReportDateTime
        // uses the year-first form for them.
        buf[0] = 0;
    }
    return Widen(buf);
}

std::u16string FormatReportDateTime(const ReportDateTime& t, uint32_t language) {
    char buf[48];
    if (language == kLanguageGerman) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%d_%02d:%02d", t.day, t.month, t.year, t.hour,
                      t.minute);
    } else {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d_%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute);
    }
    return Widen(buf);
}

std::u16string FormatFileStamp(const ReportDateTime& t, uint32_t language) {
    std::u16string stamp = DateTimeWithSeconds(t, language);
    std::replace_if(
        stamp.begin(), stamp.end(), [](char16_t c) { return c == u'.' || c == u':'; }, u'_');
    return stamp;
}

const ReportKind* FindReportKind(int index) {
    // Built from the window table on the first call.
    static const ReportKindTable table;
    if (index < kReportKindFirst || index > kReportKindLast) {
        return nullptr;
    }
    const ReportKind& kind = table.kinds[static_cast<std::size_t>(index)];
    return kind.folder ? &kind : nullptr;
}

std::u16string BuildReportPath(std::u16string_view dataPath, int index, uint32_t language,
                               const ReportDateTime& t) {
    // Only the data path is limited, to kReportPathChars - 1 characters; folder, prefix, stamp and
    // extension are added after it. An unknown kind puts the file straight into the data path with
    // no prefix.
    std::u16string path(dataPath.substr(0, kReportPathChars - 1));
    if (const ReportKind* kind = FindReportKind(index)) {
        path += kind->folder;
        path += kind->prefix;
    }
    path += CleanFileStamp(FormatFileStamp(t, language));
    path += u".txt";
    return path;
}

const char16_t* ReportLineBreak(uint32_t osMajor, uint32_t osMinor) {
    // A major version of 10 or more gets a lone carriage return; older systems get CR LF.
    return osMajor >= 10 ? u"\r" : u"\r\n";
}

std::u16string ChooseFreeReportPath(const std::u16string& path,
                                    const std::function<bool(const std::u16string&)>& exists) {
    if (!exists(path)) {
        return path;
    }
    const std::u16string ext = u".txt";
    // The extension check is case-sensitive. A path that does not end in ".txt" keeps its whole
    // text as the base and still gets ".txt" added, so "R.log" tries "R.log_2.txt".
    const bool hasExt =
        path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
    const std::u16string base = hasExt ? path.substr(0, path.size() - ext.size()) : path;
    // When "R.txt" and "R_2.txt" exist, "R_3.txt" is returned; when every suffix up to
    // kMaxReportSuffix is taken, the result is empty.
    for (int n = 2; n <= kMaxReportSuffix; ++n) {
        std::u16string candidate = base + u"_" + Widen(std::to_string(n).c_str()) + ext;
        if (!exists(candidate)) {
            return candidate;
        }
    }
    return std::u16string();
}

bool RememberReportPath(char16_t* lastReportPath, std::u16string_view path, bool written) {
    // A path that would not fit together with its terminator is refused rather than cut, and the
    // stored path stays as it was.
    if (!written || path.empty() || path.size() >= kReportPathChars) {
        return false;
    }
    CopyToFixedText(lastReportPath, kReportPathChars, path);
    return true;
}

void ClearReportText(char16_t* text) {
    // The whole buffer is zeroed, so every prefix of it is a terminated text.
    std::fill(text, text + kReportTextCapacity, u'\0');
}

bool AppendReportText(char16_t* text, std::u16string_view part) {
    // text must hold kReportTextCapacity characters, and the last one is kept for the terminator.
    // With room for 2 more characters, a 5-character part copies 2, terminates the text and
    // returns false.
    const std::size_t used = FixedLength(text, kReportTextCapacity - 1);
    const std::size_t room = kReportTextCapacity - 1 - used;
    const std::size_t n = std::min(room, part.size());
    std::copy(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(n), text + used);
    text[used + n] = 0;
    return n == part.size();
}

std::u16string ReportSeparatorLine() {
    return std::u16string(kReportSeparatorWidth, u'-');
}


int DeleteOldReports(const std::filesystem::path& dataPath, int days,
                     std::filesystem::file_time_type now) {
    int deleted = 0;
    // Each folder name is joined below dataPath, and the deletion counts of all folders are
    // summed.
    for (const std::u16string& folder : CleanedReportFolders()) {
        deleted += DeleteOldInFolder(dataPath / std::filesystem::path(folder), days, now);
    }
    return deleted;
}

} // namespace lvt
