#pragma once
// Writing report files and opening them in Notepad.
#include <windows.h>

#include "app/app_state.h"
#include "reports/report_writer.h"

namespace lvt {

// The local date and time (GetLocalTime) for report stamps.
ReportDateTime LocalReportTime();

// The line break of every report line for the running Windows version.
const char16_t* GetReportLineBreak();

// Writes ReportText of the NC text block as the report of the given kind
// (1..13) into its folder under DataPath, in the ANSI code page. A report of
// the same second as an existing one gets a suffix instead of replacing it.
// LastReportPath names the new file only when it was written. Returns whether
// the file was written; a failure shows no message.
bool WriteReport(int index, AppState& state);
// The same with the time of the report's name given (the time its stamp was
// made from, so that the clock is read once).
bool WriteReport(int index, AppState& state, const ReportDateTime& time);

// Starts Notepad with LastReportPath. Returns whether Notepad was started.
bool OpenLastReport(const AppState& state);

} // namespace lvt
