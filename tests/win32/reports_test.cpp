/*
 * Tests the Win32 report writer against a fixture whose AppState and NcTextBuffer come from
 * VirtualAlloc, with German as the language and DataPath pointing at a fresh temp folder that
 * holds a KSM subfolder. Each test fills the report text through SetReport and calls WriteReport
 * or DeleteOldReports. It then checks the file name, the bytes on disk, LastReportPath and which
 * files are left. TearDown removes the folder and frees both blocks.
 */
#include <windows.h>

#include "app/app_state.h"
#include "common/wstr_win32.h"
#include "nc/nc_text_buffer.h"
#include "reports/report_writer_win32.h"
#include "tests/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lvt {
namespace {

namespace fs = std::filesystem;

// A zeroed AppState with an NC text block and a data folder of its own.
class ReportWriterWin32 : public ::testing::Test {
  protected:
    void SetUp() override {
        // VirtualAlloc commits zero-filled pages, so every AppState and NcTextBuffer field starts
        // at zero without running a constructor.
        state_ = static_cast<AppState*>(
            VirtualAlloc(nullptr, sizeof(AppState), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        nc_ = static_cast<NcTextBuffer*>(
            VirtualAlloc(nullptr, sizeof(NcTextBuffer), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_TRUE(state_ && nc_);
        state_->NcTextBuffer = nc_;
        state_->Language = kGerman;

        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The tick count plus a process-wide counter keeps folders of consecutive tests apart,
        // even when two SetUps fall in the same tick.
        data_ = fs::path(temp) / (L"lvt_reports_" + std::to_wstring(GetTickCount64()) + L"_" +
                                  std::to_wstring(counter_++));
        fs::create_directories(data_ / "KSM");
        // The trailing backslash matters because the expected report path is built as data_ +
        // "\KSM\KSS Report_", with DataPath as its prefix.
        const std::u16string dataPath = ToU(data_.wstring() + L"\\");
        CopyToFixedText(state_->DataPath, 256, dataPath);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a missing or locked folder from throwing in TearDown.
        fs::remove_all(data_, ec);
        VirtualFree(nc_, 0, MEM_RELEASE);
        VirtualFree(state_, 0, MEM_RELEASE);
    }
    void SetReport(const std::u16string& text) {
        // Clearing first makes each call replace the report text instead of appending to it.
        ClearReportText(nc_->ReportText);
        AppendReportText(nc_->ReportText, text);
    }
    std::wstring LastPath() const { return W(state_->LastReportPath); }

    static inline int counter_ = 0;
    AppState* state_ = nullptr;
    NcTextBuffer* nc_ = nullptr;
    fs::path data_;
};

TEST_F(ReportWriterWin32, WritesAnsiTextWithTheReportLineBreak) {
    const std::u16string br = GetReportLineBreak();
    SetReport(u"K\u00fchlschmierstoff" + br + u"Konzentration \u00e4" + br);
    // Kind 4 is expected to write into the KSM folder, as the prefix check below shows.
    ASSERT_TRUE(WriteReport(4, *state_));

    const std::wstring last = LastPath();
    const std::wstring folder = data_.wstring() + L"\\KSM\\KSS Report_";
    EXPECT_EQ(last.substr(0, folder.size()), folder);
    EXPECT_EQ(last.substr(last.size() - 4), L".txt");

    const std::string bytes = ReadText(last);
    // Line-break characters are ASCII, so narrowing each char16_t to char keeps their byte values.
    const std::string cr(br.begin(), br.end());
    // Both lines hold 31 single-byte characters in all: "Kühlschmierstoff" has 16 and
    // "Konzentration ä" has 15. Adding the two breaks, any extra byte such as a NUL would fail
    // this check.
    EXPECT_EQ(bytes.size(), 31u + 2 * cr.size()) << "no terminator in the file";
    EXPECT_EQ(std::string(nc_->ReportTextNarrow), bytes);
    // The bytes written for the umlauts depend on the active ANSI code page.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "umlaut bytes checked with code page 1252 only, ACP is " << GetACP();
    }
    EXPECT_EQ(bytes, "K\xfchlschmierstoff" + cr + "Konzentration \xe4" + cr);
}

TEST_F(ReportWriterWin32, LineBreakIsCarriageReturnAloneFromWindows10) {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion is looked up in ntdll so the test compares against the real major version.
    auto fn = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(fn, nullptr);
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof v;
    fn(&v);
    EXPECT_EQ(std::u16string(GetReportLineBreak()), v.dwMajorVersion >= 10 ? u"\r" : u"\r\n");
}

// Both writes run within one second, so the writer must still pick two distinct names.
TEST_F(ReportWriterWin32, TwoReportsOfOneSecondAreBothKept) {
    SetReport(u"first\r");
    ASSERT_TRUE(WriteReport(4, *state_));
    const std::wstring first = LastPath();
    SetReport(u"second\r");
    ASSERT_TRUE(WriteReport(4, *state_));
    const std::wstring second = LastPath();

    EXPECT_NE(first, second);
    EXPECT_EQ(ReadText(first), "first\r");
    EXPECT_EQ(ReadText(second), "second\r");
}

TEST_F(ReportWriterWin32, FailedReportLeavesLastReportPathAlone) {
    SetReport(u"report\r");
    ASSERT_TRUE(WriteReport(4, *state_));
    const std::wstring before = LastPath();

    // No "SDR" folder under the data folder: the file cannot be created.
    EXPECT_FALSE(WriteReport(8, *state_));
    EXPECT_EQ(LastPath(), before);
    EXPECT_FALSE(fs::exists(data_ / "SDR"));
}

TEST_F(ReportWriterWin32, DeletesOldReportsByFileTime) {
    fs::create_directories(data_ / "GAL");
    const fs::path oldKsm = data_ / "KSM" / "KSS Report_old.txt";
    const fs::path oldGal = data_ / "GAL" / "GAL Report_old.txt";
    const fs::path fresh = data_ / "KSM" / "KSS Report_new.txt";
    for (const fs::path& p : {oldKsm, oldGal, fresh}) {
        std::ofstream(p) << "x";
    }
    // Back-date with the Win32 call the files get from Explorer copies too.
    for (const fs::path& p : {oldKsm, oldGal}) {
        HANDLE h =
            CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        // ULARGE_INTEGER joins the two FILETIME halves so one 64-bit subtraction works.
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        // FILETIME counts 100 ns units, and 864000000000 units make one day. Subtracting 31 days
        // puts both files past the 30-day limit passed below.
        t.QuadPart -= 31ULL * 864000000000ULL;
        FILETIME old{t.LowPart, t.HighPart};
        SetFileTime(h, nullptr, nullptr, &old);
        CloseHandle(h);
    }
    // Only the back-dated KSM file is expected to go, while the equally old GAL file stays.
    EXPECT_EQ(DeleteOldReports(data_, 30, fs::file_time_type::clock::now()), 1);
    EXPECT_FALSE(fs::exists(oldKsm));
    EXPECT_TRUE(fs::exists(oldGal));
    EXPECT_TRUE(fs::exists(fresh));
}

} // namespace
} // namespace lvt
