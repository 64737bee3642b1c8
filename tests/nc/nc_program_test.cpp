// The NC program without the window: backup names, line counts, received
// zero bytes, the status and time texts, and the tool-offset check.
#include "nc/nc_program.h"

#include "settings/lvt_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace lvt {
namespace {

TEST(NcProgram, BackupNameInBothLanguages) {
    const StampTime t = {2026, 12, 13, 21, 30, 5};
    EXPECT_EQ(BackupDateStamp(t, 49), u"13_12_2026_21_30_05");
    EXPECT_EQ(BackupDateStamp(t, 44), u"2026_12_13_21_30_05");
    EXPECT_EQ(BackupDateStamp(t, 0), u"2026_12_13_21_30_05");
    EXPECT_EQ(BackupDateStamp({2027, 1, 2, 3, 4, 5}, 49), u"02_01_2027_03_04_05");
    EXPECT_EQ(BackupName(u"C:\\nc\\p01.dat", BackupDateStamp(t, 49)),
              u"C:\\nc\\p01_Save_13_12_2026_21_30_05.dat");
    EXPECT_EQ(BackupName(u"C:\\nc.v2\\prog.txt", u"S"), u"C:\\nc.v2\\prog_Save_S.txt");
}

TEST(NcProgram, LineCountCountsCrLfPairs) {
    EXPECT_EQ(CountLines(u""), 0u);
    EXPECT_EQ(CountLines(u"\r"), 0u);
    EXPECT_EQ(CountLines(u"\r\n"), 1u);
    EXPECT_EQ(CountLines(u"%\r\nN10\nN20\r\r\nN30"), 2u);
}

TEST(NcProgram, ZeroBytesBecomeBlanksWithinTheCount) {
    char text[16] = "G0X1Y2";
    ZerosToBlanks(text, 9, sizeof text);
    EXPECT_EQ(std::string(text, 10), std::string("G0X1Y2   \0", 10));
    char full[4] = {'a', 0, 0, 0};
    ZerosToBlanks(full, 100, sizeof full); // a count beyond the text stops before its end
    EXPECT_EQ(std::string(full, 4), std::string("a  \0", 4));
}

TEST(NcProgram, StatusAndTimeTexts) {
    EXPECT_EQ(ProgramSizeText(1234), u"1234 Bytes");
    EXPECT_TRUE(ProgramSizeIsRed(100, 100));
    EXPECT_FALSE(ProgramSizeIsRed(99, 100));
    const TransferTimeWords w = {u"Zeit: ", u" h ", u" min ", u" s", u"."};
    EXPECT_EQ(TransferTimeText({1, 2, 3}, w), u"Zeit: 01 h 02 min 03 s.");
    EXPECT_EQ(SendProgressText(256, 1000, {0, 1, 5}), u"256 / 1000 Bytes   00:01:05");
}

TEST(NcProgram, ToolKeyForms) {
    struct Case {
        const char16_t* format;
        int n, form;
        const char16_t* key;
    };
    const Case cases[] = {
        {u"T00", 5, 1, u"T05"},  {u"T00", 5, 2, u"T 05"},  {u"T00", 5, 3, u"T5"},
        {u"T00", 5, 4, u"T 5"},  {u"T00", 12, 4, u"T12"},  {u"T 000", 7, 1, u"T007"},
        {u"T000", 7, 4, u"T 7"}, {u"TL00", 3, 1, u"TL03"}, {u"T00", 123, 1, u"T123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolKey(ReadToolKeyFormat(c.format), c.n, c.form), c.key)
            << std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format)) << " "
            << c.n << " form " << c.form;
    }
    EXPECT_FALSE(ReadToolKeyFormat(u"T00").umlauts);
    EXPECT_TRUE(ReadToolKeyFormat(u"Tü00").umlauts);
}

// A key is a tool word only when no digit follows it, and only outside a
// comment that a "(" before it on its line opens.
TEST(NcProgram, ToolKeyStandsAsAWholeWordOutsideComments) {
    constexpr std::size_t kNone = std::u16string_view::npos;
    struct Case {
        const char16_t* text;
        const char16_t* key;
        std::size_t at;
    };
    const Case cases[] = {
        {u"T050 M06 T05 M06", u"T05", 9}, // T050 is tool 50
        {u"T05", u"T05", 0},              // at the end of the text
        {u"T05.5 T05", u"T05", 0},        // a point is no digit
        {u"T50 T5", u"T5", 4},
        {u"T 050 T 05", u"T 05", 6},
        {u"T 50 T 5 M6", u"T 5", 5},
        {u"(T05 SPARE) T05 M06", u"T05", 12},
        {u"(OLD (T05) T05", u"T05", 11},    // the first ")" closes
        {u"(T05 SPARE\r\nT05", u"T05", 12}, // a line end closes a comment
        {u"(T05 SPARE\rT05", u"T05", 11},
        {u"(T05 SPARE\nT05", u"T05", 11},
        {u"(T05) (T05)", u"T05", kNone},
        {u"T055 T050", u"T05", kNone},
        {u"T05", u"", kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindToolKey(c.text, c.key), c.at)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(NcProgram, ToolCallRunsToTheLineEnd) {
    EXPECT_EQ(FindToolCall(u"N10 T05 M06\r\nN20", u"T05"), u"T05 M06");
    EXPECT_EQ(FindToolCall(u"N10 T05 M06\rN20", u"T05"), u"T05 M06");
    EXPECT_EQ(FindToolCall(u"N10 T05 M06\nX\r\nN20", u"T05"), u"T05 M06\nX");
    EXPECT_EQ(FindToolCall(u"N10 T05 M06", u"T05"), u"") << "no line end: not found";
    EXPECT_EQ(FindToolCall(u"(T05 SPARE)\r\nT050 M06\r\nT05 M06\r\n", u"T05"), u"T05 M06")
        << "neither a comment nor another tool's word is a call";
}

class ToolOffsetCheckTest : public testing::Test {
  protected:
    void SetUp() override {
        machine_ = std::make_unique<MachineProfile>();
        std::memset(machine_.get(), 0, sizeof(MachineProfile));
        Format(u"T00");
    }
    void Format(std::u16string_view f) {
        std::memset(machine_->NcToolLengthFormat, 0, sizeof machine_->NcToolLengthFormat);
        std::copy(f.begin(), f.end(), machine_->NcToolLengthFormat);
    }
    void Record(int index, std::u16string_view text) {
        std::copy(text.begin(), text.end(), machine_->ToolDatabase.Records[index].NcData);
    }
    std::unique_ptr<MachineProfile> machine_;
};

TEST_F(ToolOffsetCheckTest, Cases) {
    Record(4, u"T05 M06 D5 H5");
    Record(6, u"T07 M06 D7 H7");
    struct Case {
        const char16_t* program;
        int result;
    };
    const Case cases[] = {
        {u"%\r\nN10 T05 M06 D5 H5\r\nN20 G0\r\n", 0},     // matches
        {u"%\r\nN10 T05 M06\r\n", 1},                     // differs
        {u"%\r\nN10 T05 M06 D5 H5\r\nT07 M06 D8\r\n", 1}, // the second tool differs
        {u"%\r\nN10 T09 M06\r\n", 0},                     // not in the database
        {u"%\r\nN10 G0 X0\r\n", 0},                       // no tool call
        {u"%\r\nN10 T05 M06", 0},                         // no line end after the call
    };
    for (const Case& c : cases) {
        const ToolOffsetCheck r = CheckToolOffsets(*machine_, c.program);
        EXPECT_EQ(r.result, c.result)
            << std::string(c.program, c.program + std::char_traits<char16_t>::length(c.program));
        EXPECT_FALSE(r.umlauts);
    }
}

// The first record in index order that holds the key as a tool word outside
// a comment: neither T050 nor a remark about T05 is tool 5's record.
TEST_F(ToolOffsetCheckTest, FirstRecordHoldingTheToolWordWins) {
    Record(1, u"T050 M06 D50");
    Record(2, u"T01 M06 (FOR T05 SEE BELOW)");
    Record(4, u"T05 M06 D5 H5");
    Record(5, u"T05 M06 D6");
    const ToolRecordMatch m = FindToolRecord(*machine_, u"T05");
    EXPECT_EQ(m.index, 4);
    EXPECT_EQ(m.text, u"T05 M06 D5 H5");
    EXPECT_EQ(FindToolRecord(*machine_, u"T09").index, -1);
    EXPECT_EQ(CheckToolOffsets(*machine_, u"T05 M06 D5 H5\r\n").result, 0);
    // A call of tool 50 that matches its record must not stand in for the
    // missing data of tool 5 further down, nor a comment above it.
    EXPECT_EQ(CheckToolOffsets(*machine_, u"T050 M06 D50\r\nT05 M06\r\n").result, 1);
    EXPECT_EQ(CheckToolOffsets(*machine_, u"(T05 M06 D5 H5)\r\nT05 M06\r\n").result, 1);
    EXPECT_EQ(CheckToolOffsets(*machine_, u"(T05 M06)\r\nT05 M06 D5 H5\r\n").result, 0);
}

TEST_F(ToolOffsetCheckTest, UmlautFormatIsReportedAndTheCheckGoesOn) {
    Format(u"Tö00");
    Record(4, u"Tö05 M06 D5");
    const ToolOffsetCheck r = CheckToolOffsets(*machine_, u"Tö05 M06\r\n");
    EXPECT_TRUE(r.umlauts);
    EXPECT_EQ(r.result, 1);
}

} // namespace
} // namespace lvt
