/*
 * Tests the report helpers. These cover date stamps and file stamps per language, the folder and
 * prefix of each report kind, assembly of the report path, the line break by Windows version, and
 * the fixed-capacity report text buffer. They also cover remembering the last path, finding a free
 * file name through numeric suffixes, and deleting old reports by age. The ReportFolder fixture
 * makes a fresh temporary folder for each test and backdates the files it writes from one captured
 * now_. The same now_ is passed to DeleteOldReports, so ages are exact.
 */
#include "reports/report_writer.h"

#include "app/app_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

namespace lvt {
namespace {

namespace fs = std::filesystem;

// The fields are year, month, day, hour, minute and second, as the expected stamps show.
const ReportDateTime kDecember13{2026, 12, 13, 21, 53, 7};
const ReportDateTime kJanuary5{2027, 1, 5, 4, 3, 9};

struct StampCase {
    ReportDateTime time;
    uint32_t language;
    const char16_t* date;
    const char16_t* dateTime;
    const char16_t* fileStamp;
};

// The German date is day.month.year and the English date is year.month.day, each followed by a
// blank. Other language codes give no date, but they give the English order for the date-time and
// the file stamp. The date-time ends at minutes after a '_'. The file stamp adds seconds and uses
// '_' throughout.
TEST(ReportStamps, DateTimeAndFileStampPerLanguage) {
    const StampCase cases[] = {
        {kDecember13, kGerman, u"13.12.2026 ", u"13.12.2026_21:53", u"13_12_2026_21_53_07"},
        {kDecember13, kEnglish, u"2026.12.13 ", u"2026.12.13_21:53", u"2026_12_13_21_53_07"},
        // Other languages: no date, date and time as in English.
        {kDecember13, 0, u"", u"2026.12.13_21:53", u"2026_12_13_21_53_07"},
        {kDecember13, 33, u"", u"2026.12.13_21:53", u"2026_12_13_21_53_07"},
        // Single digits are padded to two.
        {kJanuary5, kGerman, u"05.01.2027 ", u"05.01.2027_04:03", u"05_01_2027_04_03_09"},
        {kJanuary5, kEnglish, u"2027.01.05 ", u"2027.01.05_04:03", u"2027_01_05_04_03_09"},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(FormatReportDate(c.time, c.language), c.date);
        EXPECT_EQ(FormatReportDateTime(c.time, c.language), c.dateTime);
        EXPECT_EQ(FormatFileStamp(c.time, c.language), c.fileStamp);
    }
}

// Indices 1 to 13 map in order. Index 4 uses the KSM folder with the KSS prefix. Indices outside
// that range give nullptr.
TEST(ReportKinds, FolderAndPrefixOfEveryIndex) {
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"AMDWS\\", u"AMDWS Report_"}, {u"BTB\\", u"BTB Report_"}, {u"FLA\\", u"FLA Report_"},
        {u"KSM\\", u"KSS Report_"},     {u"MIC\\", u"MIC Report_"}, {u"PSH\\", u"PSH Report_"},
        {u"RS232\\", u"RS232 Report_"}, {u"SDR\\", u"SDR Report_"}, {u"STFT\\", u"STFT Report_"},
        {u"TA\\", u"TA Report_"},       {u"SLN\\", u"SLN Report_"}, {u"TDW\\", u"TDW Report_"},
        {u"GAL\\", u"GAL Report_"},
    };
    for (int index = 1; index <= 13; ++index) {
        SCOPED_TRACE(index);
        const ReportKind* kind = FindReportKind(index);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(std::u16string(kind->folder), expected[index - 1].first);
        EXPECT_EQ(std::u16string(kind->prefix), expected[index - 1].second);
    }
    for (int index : {-1, 0, 14, 1000}) {
        EXPECT_EQ(FindReportKind(index), nullptr) << index;
    }
}

// The path is the data folder, then the kind's folder and prefix, then the file stamp in the
// language's order, then ".txt". No separator is added, so the data folder must end in a
// backslash.
TEST(ReportPath, NamedAfterFunctionAndSecond) {
    const std::u16string data = u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\";
    EXPECT_EQ(BuildReportPath(data, 4, kGerman, kDecember13),
              data + u"KSM\\KSS Report_13_12_2026_21_53_07.txt");
    EXPECT_EQ(BuildReportPath(data, 8, kEnglish, kDecember13),
              data + u"SDR\\SDR Report_2026_12_13_21_53_07.txt");
    // Outside 1..13 the report lands in the data folder without a prefix.
    EXPECT_EQ(BuildReportPath(data, 0, kGerman, kDecember13), data + u"13_12_2026_21_53_07.txt");
    EXPECT_EQ(BuildReportPath(data, 14, kEnglish, kDecember13), data + u"2026_12_13_21_53_07.txt");
}

// A 300-character data folder is cut to its first 255 characters before the stamp is appended.
TEST(ReportPath, UsesAtMost255CharactersOfTheDataPath) {
    const std::u16string data(300, u'x');
    const std::u16string path = BuildReportPath(data, 0, kGerman, kDecember13);
    EXPECT_EQ(path, std::u16string(255, u'x') + u"13_12_2026_21_53_07.txt");
}

// Major version 10 and above gives CR alone, and earlier versions give CR LF, whatever the minor
// version in these cases.
TEST(ReportLineBreak, CarriageReturnAloneFromWindows10) {
    const struct {
        uint32_t major, minor;
        const char16_t* expected;
    } cases[] = {
        {10, 0, u"\r"}, {11, 0, u"\r"}, {6, 3, u"\r\n"}, {6, 1, u"\r\n"}, {5, 1, u"\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(ReportLineBreak(c.major, c.minor)), c.expected)
            << c.major << "." << c.minor;
    }
}

TEST(ReportText, ClearFillsAllCharactersWithZero) {
    std::u16string buf(kReportTextCapacity, u'x');
    ClearReportText(buf.data());
    EXPECT_EQ(buf, std::u16string(kReportTextCapacity, u'\0'));
}

// Append returns true when the whole text fits. An overlong text fills the buffer to capacity − 1
// characters, ends it with a terminator and returns false. The slot at index kReportTextCapacity
// is never written.
TEST(ReportText, AppendStopsAtTheBufferEndWithTerminator) {
    // One extra slot behind the buffer shows that nothing is written past it.
    std::u16string buf(kReportTextCapacity + 1, u'#');
    ClearReportText(buf.data());
    EXPECT_TRUE(AppendReportText(buf.data(), u"Titel\r"));
    EXPECT_TRUE(AppendReportText(buf.data(), ReportSeparatorLine()));
    EXPECT_EQ(std::u16string(buf.c_str()), u"Titel\r" + std::u16string(69, u'-'));

    EXPECT_FALSE(AppendReportText(buf.data(), std::u16string(kReportTextCapacity, u'a')));
    EXPECT_EQ(std::u16string(buf.c_str()).size(), kReportTextCapacity - 1);
    EXPECT_EQ(buf[kReportTextCapacity - 1], u'\0');
    EXPECT_EQ(buf[kReportTextCapacity], u'#');
    // A full buffer accepts nothing more but stays terminated.
    EXPECT_FALSE(AppendReportText(buf.data(), u"z"));
    EXPECT_TRUE(AppendReportText(buf.data(), u""));
    EXPECT_EQ(buf[kReportTextCapacity - 1], u'\0');
}

TEST(ReportText, SeparatorIs69Dashes) {
    EXPECT_EQ(ReportSeparatorLine(), std::u16string(69, u'-'));
}

// The stored path changes only when the report was written and the new path fits. 255 characters
// fit and 256 do not. The slot at kReportPathChars stays untouched.
TEST(LastReportPath, ChangesOnlyForAWrittenReportThatFits) {
    std::u16string last(kReportPathChars + 1, u'#');
    CopyToFixedText(last.data(), kReportPathChars, u"C:\\old.txt");

    EXPECT_FALSE(RememberReportPath(last.data(), u"C:\\failed.txt", false));
    EXPECT_EQ(std::u16string(last.c_str()), u"C:\\old.txt");

    // A cut path would name a different file: keep the old one.
    EXPECT_FALSE(RememberReportPath(last.data(), std::u16string(256, u'p'), true));
    EXPECT_EQ(std::u16string(last.c_str()), u"C:\\old.txt");

    EXPECT_TRUE(RememberReportPath(last.data(), std::u16string(255, u'q'), true));
    EXPECT_EQ(std::u16string(last.c_str()), std::u16string(255, u'q'));
    EXPECT_EQ(last[kReportPathChars], u'#');
}

// The folder name joins the test name and a steady_clock count, so tests and repeated runs get
// separate folders. MakeFile creates parent folders, writes the file and sets its write time to
// now_ minus age, so a negative age dates it in the future.
class ReportFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("lvt_reports_") + info->name() + "_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        // Given an error code, so that a failed cleanup does not throw out of TearDown.
        fs::remove_all(root_, ec);
    }
    fs::path MakeFile(const fs::path& relative, std::chrono::hours age = std::chrono::hours(0)) {
        const fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "report";
        fs::last_write_time(p, now_ - age);
        return p;
    }
    // Adapts fs::exists to the u16string predicate that ChooseFreeReportPath takes.
    static bool Exists(const std::u16string& p) { return fs::exists(fs::path(p)); }

    fs::path root_;
    fs::file_time_type now_ = fs::file_time_type::clock::now();
};

// The path itself is returned while it is free. After that, "_2", then "_3", goes before ".txt".
// The function only picks a name, so the test creates each file to move to the next suffix.
TEST_F(ReportFolder, SecondReportOfTheSameSecondGetsASuffix) {
    const std::u16string first = (root_ / "KSS Report_13_12_2026_21_53_07.txt").u16string();
    EXPECT_EQ(ChooseFreeReportPath(first, Exists), first);
    MakeFile("KSS Report_13_12_2026_21_53_07.txt");

    const std::u16string second = ChooseFreeReportPath(first, Exists);
    EXPECT_EQ(second, (root_ / "KSS Report_13_12_2026_21_53_07_2.txt").u16string());
    MakeFile("KSS Report_13_12_2026_21_53_07_2.txt");

    EXPECT_EQ(ChooseFreeReportPath(first, Exists),
              (root_ / "KSS Report_13_12_2026_21_53_07_3.txt").u16string());
    // The earlier reports are untouched.
    EXPECT_TRUE(fs::exists(root_ / "KSS Report_13_12_2026_21_53_07.txt"));
    EXPECT_TRUE(fs::exists(root_ / "KSS Report_13_12_2026_21_53_07_2.txt"));
}

// The suffixes tried are finite, so the function returns an empty string when every name is taken,
// and it skips taken suffixes starting from 2.
TEST(ChooseFreeReportPath, GivesUpWhenEverySuffixIsTaken) {
    auto allTaken = [](const std::u16string&) { return true; };
    EXPECT_EQ(ChooseFreeReportPath(u"C:\\a.txt", allTaken), u"");

    std::set<std::u16string> taken = {u"C:\\a.txt", u"C:\\a_2.txt"};
    auto some = [&](const std::u16string& p) { return taken.count(p) != 0; };
    EXPECT_EQ(ChooseFreeReportPath(u"C:\\a.txt", some), u"C:\\a_3.txt");
}

// The limit is 30 days. Text reports older than that are deleted from a report folder or
// ToolsDatabase, whatever the case of their extension. Newer files, non-text files, the GAL
// folder, files directly in the root and files one level deeper are kept. The return value counts
// the deleted files.
TEST_F(ReportFolder, DeletesOldReportsButKeepsGalAndOtherFiles) {
    using std::chrono::hours;
    const hours day(24);
    const fs::path oldKsm = MakeFile("KSM/KSS Report_old.txt", 31 * day);
    const fs::path oldUpper = MakeFile("SDR/SDR Report_old.TXT", 31 * day);
    const fs::path newKsm = MakeFile("KSM/KSS Report_new.txt", 2 * day);
    const fs::path oldDat = MakeFile("KSM/program.dat", 31 * day);
    const fs::path oldGal = MakeFile("GAL/GAL Report_old.txt", 40 * day);
    const fs::path oldTools = MakeFile("ToolsDatabase/export.txt", 31 * day);
    const fs::path oldMachine = MakeFile("ToolsDatabase/Machine00/list.txt", 31 * day);
    const fs::path oldRoot = MakeFile("old.txt", 31 * day);

    EXPECT_EQ(DeleteOldReports(root_, 30, now_), 3);
    EXPECT_FALSE(fs::exists(oldKsm));
    EXPECT_FALSE(fs::exists(oldUpper));
    EXPECT_FALSE(fs::exists(oldTools));
    for (const fs::path& kept : {newKsm, oldDat, oldGal, oldMachine, oldRoot}) {
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
}

// Age is counted in whole days rounded down, and only an age above the limit deletes. Eight days
// less an hour counts as 7 and is kept, like exactly 7. Exactly 8 days is deleted. A file dated in
// the future is kept.
TEST_F(ReportFolder, AgeCountsInWholeDaysTruncated) {
    using std::chrono::hours;
    const struct {
        const char* name;
        hours age;
        bool deleted;
    } cases[] = {
        {"TA/exactly7.txt", hours(7 * 24), false},
        {"TA/almost8.txt", hours(8 * 24 - 1), false},
        {"TA/eight.txt", hours(8 * 24), true},
        {"TA/future.txt", hours(-48), false},
    };
    for (const auto& c : cases) {
        MakeFile(c.name, c.age);
    }
    DeleteOldReports(root_, 7, now_);
    for (const auto& c : cases) {
        EXPECT_EQ(!fs::exists(root_ / c.name), c.deleted) << c.name;
    }
}

TEST_F(ReportFolder, MissingDataFolderDeletesNothing) {
    // A folder that does not exist yields 0 deletions.
    EXPECT_EQ(DeleteOldReports(root_ / "absent", 3, now_), 0);
}

} // namespace
} // namespace lvt
