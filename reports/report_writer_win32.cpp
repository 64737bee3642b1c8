#include "reports/report_writer_win32.h"

#include <shellapi.h>

#include "common/ansi_win32.h"
#include "common/folder_path.h"
#include "common/wstr_win32.h"
#include "nc/nc_text_buffer.h"

#include <cstring>

namespace lvt {

static_assert(kReportTextCapacity == kReportTextChars, "one report buffer size");

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

// GetVersionExW reports 6.2 to programs whose manifest does not name Windows
// 10, so the version comes from ntdll.
OSVERSIONINFOW OsVersion() {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
                                     GetProcAddress(ntdll, "RtlGetVersion")))
                               : nullptr;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
        info.dwMajorVersion = 0;
        info.dwMinorVersion = 0;
    }
    return info;
}

bool FileExists(const std::u16string& path) {
    return GetFileAttributesW(W(path.c_str())) != INVALID_FILE_ATTRIBUTES;
}

// The narrow copy holds the text and its terminator; a text that does not fit
// in the ANSI code page is cut at the last whole character.
std::size_t ConvertToNarrowCopy(NcTextBuffer& nc) {
    const std::u16string_view text(nc.ReportText,
                                   std::char_traits<char16_t>::length(nc.ReportText));
    const std::string ansi = ToAnsiCut(text, kReportTextChars - 1);
    std::memcpy(nc.ReportTextNarrow, ansi.data(), ansi.size());
    nc.ReportTextNarrow[ansi.size()] = '\0';
    return ansi.size();
}

// CREATE_NEW: the name was chosen free, and an existing report is never
// replaced even if another program created the name meanwhile.
bool WriteNewFile(const std::u16string& path, const char* bytes, std::size_t size) {
    HANDLE file = CreateFileW(W(path.c_str()), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

} // namespace

ReportDateTime LocalReportTime() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return ReportDateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

const char16_t* GetReportLineBreak() {
    const OSVERSIONINFOW v = OsVersion();
    return ReportLineBreak(v.dwMajorVersion, v.dwMinorVersion);
}

bool WriteReport(int index, AppState& state) {
    return WriteReport(index, state, LocalReportTime());
}

bool WriteReport(int index, AppState& state, const ReportDateTime& time) {
    if (!state.NcTextBuffer) {
        return false;
    }
    const std::u16string_view dataPath(state.DataPath,
                                       std::char_traits<char16_t>::length(state.DataPath));
    // Without a data folder there is no report folder; never the working one.
    if (!IsAbsoluteFolderPath(dataPath)) {
        return false;
    }
    const std::u16string path =
        ChooseFreeReportPath(BuildReportPath(dataPath, index, state.Language, time), FileExists);
    // A path LastReportPath cannot hold would name another file there.
    if (path.empty() || path.size() >= kReportPathChars) {
        return false;
    }
    NcTextBuffer& nc = *state.NcTextBuffer;
    const std::size_t size = ConvertToNarrowCopy(nc);
    const bool written = WriteNewFile(path, nc.ReportTextNarrow, size);
    RememberReportPath(state.LastReportPath, path, written);
    return written;
}

bool OpenLastReport(const AppState& state) {
    // Quoted: the report names and the data folder contain spaces.
    std::wstring argument;
    if (state.LastReportPath[0] != 0) {
        argument = L"\"" + std::wstring(W(state.LastReportPath)) + L"\"";
    }
    HINSTANCE result =
        ShellExecuteW(nullptr, L"open", L"notepad.exe",
                      argument.empty() ? nullptr : argument.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace lvt
