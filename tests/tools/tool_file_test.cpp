/*
 * Checks the pipe-separated tool file format from the outside: one record formatted as a line, a
 * whole database written as bytes, bytes parsed back, and the import and export that go through a
 * file layer. Records come from the support helpers, ToolDatabaseFileBytes turns a database into
 * bytes, and ParseToolDatabase reads them into an empty database. It reports an error code, the
 * failing line and counts of tools read and lines dropped. Import and export run against
 * MemoryFileLayer, and FaultInjectingFileLayer fails one file step at a time, so every failure
 * path is checked without a disk.
 */
#include "tools/tool_file.h"

#include "settings/options_file_layer.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace lvt {
namespace {

// Twenty-two fields joined by " | " and closed by ";", in the order ExampleTool fills them. Texts
// come first, then the integer image rotation, then the numbers. Floats carry six decimals, so
// 3819.71875 is written as 3819.718750 and 4 teeth stay a bare integer.
const std::u16string kExampleLine =
    u"T01 M06 | Fräser D10 | Schaftfräser | Maker | 4711 | C:\\img\\t1.jpg | 01.02.2024 | "
    u"01.03.2024 | 0 | 75.000000 | 5.000000 | 0.100000 | 0.010000 | 0.000000 | 4 | 120.000000 | "
    u"0.100000 | 0.050000 | 0.025000 | 100.000000 | 400.000000 | 3819.718750;";

// FormatToolLine adds no line feed of its own; the database writer appends one after each line.
TEST(ToolFile, WritesTheExampleLine) {
    EXPECT_EQ(FormatToolLine(ExampleTool()), kExampleLine);
}

// Record 5 has a description but no NC data, so only records 0, 3 and 499 are written, giving
// three line feeds. A byte-order mark would put 0xFF 0xFE first; instead 'T' followed by 0 shows
// little-endian UTF-16 starting directly with text.
TEST(ToolFile, WritesUsedRecordsOnlyAsUtf16LeWithoutBom) {
    auto db = EmptyDatabase();
    db->Records[0] = NamedTool(u"T1");
    db->Records[3] = NamedTool(u"T4");
    db->Records[499] = NamedTool(u"T500");
    SetToolText(db->Records[5], ToolTextField::Description, u"no NC data: skipped");
    const std::vector<uint8_t> bytes = ToolDatabaseFileBytes(*db);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 'T'); // no byte-order mark
    EXPECT_EQ(bytes[1], 0);
    const std::u16string text = FormatToolDatabaseText(*db);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 3);
    EXPECT_EQ(text.back(), u'\n');
    // rfind from size-2 skips the final line feed and finds the one before the last line, so +1 is
    // where that last line starts; the T500 line must start there because records are written in
    // index order.
    EXPECT_EQ(text.find(u"T500 | "), text.rfind(u'\n', text.size() - 2) + 1);
}

// Used records 0, 3 and 7 come back as records 0, 1 and 2, byte for byte.
TEST(ToolFile, RoundTripKeepsEveryByteAndPacksTheRecords) {
    // The tool texts include leading brackets, leading digits, surrounding blanks, an empty
    // description and a single-blank maker. There is also rotation 3 and a negative length with
    // six decimals, all of which must come back bit-exact through text. The same database is
    // passed for both database arguments.
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    db->Records[3] = NamedTool(u"(ROUGHING) T4 M6", u"  leading and trailing blanks  ");
    db->Records[7] = NamedTool(u"1 T8", u"");
    SetToolText(db->Records[7], ToolTextField::Maker, u" ");
    db->Records[7].ImageRotation = 3;
    db->Records[7].Length = -12.345678f;
    auto back = EmptyDatabase();
    const ToolFileResult r = ParseToolDatabase(ToolDatabaseFileBytes(*db), *back, *back);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.toolsRead, 3);
    EXPECT_TRUE(SameBytes(back->Records[0], db->Records[0]));
    EXPECT_TRUE(SameBytes(back->Records[1], db->Records[3]));
    EXPECT_TRUE(SameBytes(back->Records[2], db->Records[7]));
    EXPECT_FALSE(IsToolUsed(back->Records[3]));
}

// One file text plus the NC data, description, maker and length expected in record 0 after
// parsing.
struct ParseCase {
    const char* name;
    std::u16string file;
    std::u16string nc, description, maker;
    float length;
};

class ToolFileParse : public testing::TestWithParam<ParseCase> {};

// Only record 0 is checked; the failure message carries the error code and line so a refused case
// shows where parsing stopped.
TEST_P(ToolFileParse, ReadsTheFields) {
    const ParseCase& c = GetParam();
    auto db = EmptyDatabase();
    const ToolFileResult r = ParseToolDatabase(Utf16Bytes(c.file), *db, *db);
    ASSERT_TRUE(r.ok()) << c.name << " error " << static_cast<int>(r.error) << " line " << r.line;
    EXPECT_EQ(ToolText(db->Records[0], ToolTextField::NcData), c.nc) << c.name;
    EXPECT_EQ(ToolText(db->Records[0], ToolTextField::Description), c.description) << c.name;
    EXPECT_EQ(ToolText(db->Records[0], ToolTextField::Maker), c.maker) << c.name;
    EXPECT_FLOAT_EQ(db->Records[0].Length, c.length) << c.name;
}

// Builds one valid 22-field line in which only NC data, description, maker and length vary.
// Category, article number and teeth are fixed, the image path and dates are empty, and everything
// else is zero. No line feed is added, so each case chooses its own ending.
std::u16string Line(const std::u16string& nc, const std::u16string& description,
                    const std::u16string& maker, const std::u16string& length) {
    return nc + u" | " + description + u" | cat | " + maker + u" | 4711 |  |  |  | 0 | " + length +
           u" | 0 | 0 | 0 | 0 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0;";
}

// The cases read a decimal comma as a point (12,25 gives 12.25), an unreadable number as 0 rather
// than an error, and accept a leading U+FEFF although the writer never emits one. They also skip
// blank and whitespace-only lines with CRLF endings, and cut 300 and 2000 units down to 127 each.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFileParse,
    testing::Values(
        ParseCase{"example", kExampleLine + u"\n", u"T01 M06", u"Fräser D10", u"Maker", 75},
        ParseCase{"empty description", Line(u"T2", u"", u"M", u"1.5") + u"\n", u"T2", u"", u"M",
                  1.5f},
        ParseCase{"leading bracket", Line(u"(DRILL) T3", u"d", u"m", u"2") + u"\n", u"(DRILL) T3",
                  u"d", u"m", 2},
        ParseCase{"leading digit", Line(u"12 T3", u"d", u"m", u"2") + u"\n", u"12 T3", u"d", u"m",
                  2},
        ParseCase{"decimal comma", Line(u"T4", u"d", u"m", u"12,25") + u"\n", u"T4", u"d", u"m",
                  12.25f},
        ParseCase{"unreadable number is 0", Line(u"T4", u"d", u"m", u"abc") + u"\n", u"T4", u"d",
                  u"m", 0},
        ParseCase{"byte-order mark", u"\xFEFF" + Line(u"T5", u"d", u"m", u"1") + u"\n", u"T5", u"d",
                  u"m", 1},
        ParseCase{"no final line feed", Line(u"T6", u"d", u"m", u"1"), u"T6", u"d", u"m", 1},
        ParseCase{"CRLF and blank lines",
                  u"\n  \r\n" + Line(u"T7", u"d", u"m", u"1") + u"\r\n\r\n\n", u"T7", u"d", u"m",
                  1},
        ParseCase{"blanks kept", Line(u" T8 ", u"  two  ", u" ", u"1") + u"\n", u" T8 ", u"  two  ",
                  u" ", 1},
        ParseCase{"long texts are cut to their fields",
                  Line(std::u16string(300, u'N'), std::u16string(2000, u'D'), u"m", u"3") + u"\n",
                  std::u16string(127, u'N'), std::u16string(127, u'D'), u"m", 3}),
    [](const testing::TestParamInfo<ParseCase>& i) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_', for example "byte-order mark" becomes "byte_order_mark".
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// Line is the expected 1-based line of the refusal, or 0 when the error concerns the whole file.
struct BrokenCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ToolFileError error;
    int line;
};

TEST(ToolFile, RefusesBrokenFilesWithTheLine) {
    const std::u16string good = Line(u"T1", u"d", u"m", u"1") + u"\n";
    // Appending a single zero byte makes the byte count odd, which cannot be UTF-16 and must be
    // refused before any line is read.
    std::vector<uint8_t> odd = Utf16Bytes(good);
    odd.push_back(0);
    const BrokenCase cases[] = {
        {"truncated last line", Utf16Bytes(good + good.substr(0, 40)), ToolFileError::BadLine, 2},
        {"missing semicolon", Utf16Bytes(good + good.substr(0, good.size() - 2) + u"\n"),
         ToolFileError::BadLine, 2},
        {"text with a bar shifts the fields", Utf16Bytes(Line(u"T|1", u"d", u"m", u"1")),
         ToolFileError::BadLine, 1},
        {"odd byte count", odd, ToolFileError::OddLength, 0},
        {"empty file", {}, ToolFileError::NoTools, 0},
        {"blank lines only", Utf16Bytes(u"\n \n"), ToolFileError::NoTools, 0},
    };
    for (const BrokenCase& c : cases) {
        auto db = EmptyDatabase();
        const ToolFileResult r = ParseToolDatabase(c.bytes, *db, *db);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
    }
}

// 505 valid lines go in, but only records 0 to 498 are filled: 499 read plus 6 dropped makes 505.
// Record 499, tool 500, keeps the content it had before the import.
TEST(ToolFile, ImportFillsAtMost499RecordsAndKeepsTool500) {
    std::u16string text;
    for (int i = 1; i <= 505; ++i)
        text += Line(u"T" + std::u16string(1, u'A' + i % 26), u"d", u"m", u"1") + u"\n";
    auto db = EmptyDatabase();
    db->Records[499] = NamedTool(u"T500 kept");
    MemoryFileLayer files;
    files.files[u"C:\\x.lvwz"] = Utf16Bytes(text);
    const ToolFileResult r = ImportToolDatabase(files, u"C:\\x.lvwz", *db);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.toolsRead, 499);
    EXPECT_EQ(r.linesDropped, 6);
    EXPECT_EQ(ToolText(db->Records[499], ToolTextField::NcData), u"T500 kept");
}

// A line cut to 30 units gives BadLine and an absent file gives OpenFailed. The memcmp against a
// copy taken beforehand shows neither failure changed a single byte of the database.
TEST(ToolFile, FailedImportKeepsTheTools) {
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    db->Records[1] = NamedTool(u"T2");
    auto before = std::make_unique<ToolDatabase>(*db);
    MemoryFileLayer files;
    files.files[u"C:\\cut.lvwz"] = Utf16Bytes(kExampleLine.substr(0, 30));
    EXPECT_EQ(ImportToolDatabase(files, u"C:\\cut.lvwz", *db).error, ToolFileError::BadLine);
    EXPECT_EQ(ImportToolDatabase(files, u"C:\\missing.lvwz", *db).error, ToolFileError::OpenFailed);
    EXPECT_EQ(std::memcmp(db.get(), before.get(), sizeof *db), 0);
}

// " | " and ";" are the field and line separators, so such a text could not be read back. Export
// refuses it, reports tool 5 (the 1-based number of record 4) and creates no file, not even a
// temporary one.
TEST(ToolFile, ExportRefusesTextsTheFormatCannotCarry) {
    for (const char16_t* text : {u"T1 | x", u"T1; x"}) {
        auto db = EmptyDatabase();
        db->Records[4] = NamedTool(u"T5", text);
        MemoryFileLayer files;
        const ToolFileResult r = ExportToolDatabase(files, u"C:\\x.lvwz", *db);
        EXPECT_EQ(r.error, ToolFileError::ForbiddenText);
        EXPECT_EQ(r.tool, 5);
        EXPECT_TRUE(files.files.empty());
    }
}

// A failure at any step of writing leaves the old file and no temporary file.
TEST(ToolFile, FailedExportKeepsTheOldFileAndReportsIt) {
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    // Each file step fails in turn. Every time, the old content {1,2,3,4} must survive and the
    // layer must still hold exactly one file. The unfailing export afterwards must write exactly
    // ToolDatabaseFileBytes.
    for (FileStep step :
         {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::Replace}) {
        MemoryFileLayer memory;
        memory.files[u"C:\\x.lvwz"] = {1, 2, 3, 4};
        FaultInjectingFileLayer files(memory, step);
        const ToolFileResult r = ExportToolDatabase(files, u"C:\\x.lvwz", *db);
        EXPECT_EQ(r.error, ToolFileError::WriteFailed) << static_cast<int>(step);
        EXPECT_EQ(memory.files[u"C:\\x.lvwz"], (std::vector<uint8_t>{1, 2, 3, 4}));
        EXPECT_EQ(memory.files.size(), 1u) << static_cast<int>(step);
    }
    MemoryFileLayer memory;
    ASSERT_TRUE(ExportToolDatabase(memory, u"C:\\x.lvwz", *db).ok());
    EXPECT_EQ(memory.files[u"C:\\x.lvwz"], ToolDatabaseFileBytes(*db));
}

// Thirty 'a' plus a surrogate pair would need 32 units where 31 fit, so keeping the high surrogate
// alone would split the pair; the whole pair is dropped and 30 units remain.
TEST(ToolFile, SetToolTextCutsBeforeASurrogatePair) {
    ToolRecord r{};
    std::u16string text(30, u'a');
    text += u"\xD83D\xDE00"; // units 31 and 32 of a 32-unit field: 31 fit
    SetToolText(r, ToolTextField::ArticleNumber, text);
    EXPECT_EQ(ToolText(r, ToolTextField::ArticleNumber), std::u16string(30, u'a'));
}

} // namespace
} // namespace lvt
