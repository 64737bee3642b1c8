#pragma once
// Report files of the function windows: date and time stamps, the report kinds
// (folder and file prefix per function), file names, the shared report text
// buffer and the removal of old reports. The Windows side (writing the file,
// opening it in Notepad) is in report_writer_win32.h.
#include "common/fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lvt {

// Capacity of ReportText in characters and of its narrow copy in bytes,
// terminator included.
constexpr std::size_t kReportTextCapacity = 3584;
// Capacity of ReportStampText and LastReportPath in characters.
constexpr std::size_t kReportPathChars = 256;
// Values of reports start in column 62 behind labels of this width.
constexpr std::size_t kReportLabelWidth = 61;
constexpr std::size_t kReportSeparatorWidth = 69;

constexpr uint32_t kLanguageGerman = 49;
constexpr uint32_t kLanguageEnglish = 44;

// Local date and time of a report (the fields of GetLocalTime).
struct ReportDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "13.12.2026 " in German, "2026.12.13 " in English (both with a trailing
// space), empty for any other language.
std::u16string FormatReportDate(const ReportDateTime& t, uint32_t language);
// "13.12.2026_21:53" in German, "2026.12.13_21:53" in any other language.
std::u16string FormatReportDateTime(const ReportDateTime& t, uint32_t language);
// "13_12_2026_21_53_07" in German, "2026_12_13_21_53_07" in any other language.
std::u16string FormatFileStamp(const ReportDateTime& t, uint32_t language);

// Report kinds 1 to 13: the folder under the data folder and the file prefix.
struct ReportKind {
    const char16_t* folder; // with a trailing backslash
    const char16_t* prefix;
};
constexpr int kReportKindFirst = 1;
constexpr int kReportKindLast = 13;
// nullptr for an index outside 1 to 13 (the report then goes straight into
// the data folder without a prefix).
const ReportKind* FindReportKind(int index);

// dataPath + folder + prefix + file stamp + ".txt". dataPath ends with a
// backslash; at most its first 255 characters are used.
std::u16string BuildReportPath(std::u16string_view dataPath, int index, uint32_t language,
                               const ReportDateTime& t);

// "\r" from Windows 10.0 on (Notepad shows a lone carriage return as a line
// end there), "\r\n" before.
const char16_t* ReportLineBreak(uint32_t osMajor, uint32_t osMinor);

// Two reports of the same second must not overwrite each other: the first
// free name of path, path with "_2", "_3", ... before ".txt". Empty when no
// free name is found among the first kMaxReportSuffix.
constexpr int kMaxReportSuffix = 999;
std::u16string ChooseFreeReportPath(const std::u16string& path,
                                    const std::function<bool(const std::u16string&)>& exists);

// LastReportPath names only a report that exists: it is changed when the file
// was written and the path fits the 256-character field. Returns whether it
// was changed.
bool RememberReportPath(char16_t* lastReportPath, std::u16string_view path, bool written);

// The report text buffer (kReportTextCapacity characters).
// Clears the whole buffer before a report is started.
void ClearReportText(char16_t* text);
// Appends part, cut where the buffer ends (the terminator always fits).
// Returns false when part had to be cut.
bool AppendReportText(char16_t* text, std::u16string_view part);
// The 69-dash separator line (without line break).
std::u16string ReportSeparatorLine();


// Deletes the *.txt reports older than days whole days (age truncated) in the
// report folders and "ToolsDatabase" under dataPath. The "GAL" folder is
// kept. Files that cannot be deleted are left. Returns the number deleted.
int DeleteOldReports(const std::filesystem::path& dataPath, int days,
                     std::filesystem::file_time_type now);

} // namespace lvt
