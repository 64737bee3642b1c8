/*
 * Checks the two table formats kept beside the tool file, a CSV table and a LinuxCNC tool table,
 * both as bytes and through a file layer. CSV carries every field plus the tool number and must
 * round-trip the whole database bit for bit. The LinuxCNC table carries only number, length,
 * diameter and description, so reading it merges those into a copy of the current records. Each
 * reader reports the failing 1-based line. A failed import leaves the database untouched.
 */
#include "tools/tool_tables.h"

#include "settings/options_file_layer.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace lvt {
namespace {

// Each char becomes one byte with no conversion, so the UTF-8 text of the literals passes through
// unchanged.
std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The reverse byte-for-byte copy, used to compare written bytes with string literals.
std::string Text(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

// The texts carry quotes, a comma and a line break that CSV quoting must protect, and the blanks
// must survive. 0.0000123 and -1e-7 would be lost with six decimals. memcmp over the whole
// database also shows every unused record stays all zero. The 12 bytes checked are the 3-byte
// UTF-8 BOM and the first 9 header characters.
TEST(ToolCsv, RoundTripIsLossless) {
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    db->Records[4] = NamedTool(u"T5 \"quoted\"", u"comma, and\nline break");
    SetToolText(db->Records[4], ToolTextField::Maker, u"  blanks  ");
    db->Records[4].FeedPerTooth = 0.0000123f; // needs more than six decimals
    db->Records[4].Length = -1e-7f;
    db->Records[4].ImageRotation = 2;
    db->Records[499] = NamedTool(u"T500");
    const std::vector<uint8_t> bytes = ToolDatabaseCsvBytes(*db);
    EXPECT_EQ(Text(bytes).substr(0, 12), "\xEF\xBB\xBFTool,NC d");
    auto back = EmptyDatabase();
    const ToolFileResult r = ParseToolDatabaseCsv(bytes, *back);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.error) << " line " << r.line;
    EXPECT_EQ(r.toolsRead, 3);
    EXPECT_EQ(std::memcmp(db.get(), back.get(), sizeof *db), 0);
}

// A semicolon-separated table with a decimal comma is accepted, and the header names after Radius
// are placeholders, yet the cells are still read by position. The quoted "Bohrer; 8" is refused
// only because ";" could not be written to a tool file. Tool number 7 goes to record 6, and the
// sixteenth cell, 2, is the teeth count.
TEST(ToolCsv, ReadsSemicolonTablesWithDecimalCommas) {
    const std::string csv = "Tool;NC data;Description;Category;Maker;Article number;Image path;"
                            "Change date;Current date;Image rotation;Length;Radius;a;b;c;d;e;f;"
                            "g;h;i;j;k\n"
                            "7;T7 M6;\"Bohrer; 8\";;;;;;;1;12,5;4;0;0;0;2;0;0;0;0;0;0;0\n";
    auto db = EmptyDatabase();
    const ToolFileResult r = ParseToolDatabaseCsv(Bytes(csv), *db);
    EXPECT_EQ(r.error, ToolFileError::ForbiddenText); // ";" cannot go into a tool file
    const std::string ok =
        csv.substr(0, csv.find("\"Bohrer")) + "Bohrer 8" + csv.substr(csv.find("\";;;") + 1);
    ASSERT_TRUE(ParseToolDatabaseCsv(Bytes(ok), *db).ok());
    EXPECT_EQ(ToolText(db->Records[6], ToolTextField::Description), u"Bohrer 8");
    EXPECT_FLOAT_EQ(db->Records[6].Length, 12.5f);
    EXPECT_EQ(db->Records[6].TeethCount, 2);
}

TEST(ToolCsv, RefusesBrokenTables) {
    const std::string header =
        Text(ToolDatabaseCsvBytes(*EmptyDatabase())).substr(3); // without the BOM
    const struct {
        const char* name;
        std::string csv;
        int line;
    } cases[] = {
        {"no header", "1,T1\r\n", 1},
        {"too few cells", header + "1,T1,d\r\n", 2},
        {"tool 0", header + "0,T0,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n", 2},
        {"tool twice",
         header + "3,T3,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n" +
             "3,T3,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n",
         3},
        {"no NC data", header + "3,,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n", 2},
        {"open quote", header + "3,\"T3,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n", 2},
    };
    for (const auto& c : cases) {
        auto db = EmptyDatabase();
        const ToolFileResult r = ParseToolDatabaseCsv(Bytes(c.csv), *db);
        EXPECT_EQ(r.error, ToolFileError::BadLine) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
    }
    auto db = EmptyDatabase();
    EXPECT_EQ(ParseToolDatabaseCsv(Bytes(header), *db).error, ToolFileError::NoTools);
}

// Each used tool is written as T and P with its number, Z with the length and D with twice the
// radius (radius 5 gives D10.000000), followed by the description after ";". Reading skips comment
// and blank lines, accepts lower case and decimal commas, and overwrites only length, radius (half
// of D) and description. A tool missing from the source, like T3, gets NC data made from its
// number. Record 11, absent from the table, is copied unchanged.
TEST(LinuxCncToolTable, WritesOneLinePerToolAndReadsGeometryBack) {
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    db->Records[11] = NamedTool(u"T12 M6", u"Bohrer Ø 8");
    db->Records[11].Length = 60.25f;
    db->Records[11].Radius = 4;
    EXPECT_EQ(Text(LinuxCncToolTableBytes(*db)), "T1 P1 Z75.000000 D10.000000 ;Fräser D10\n"
                                                 "T12 P12 Z60.250000 D8.000000 ;Bohrer Ø 8\n");

    const std::string table = "; header comment\n"
                              "T1 P1 Z80.5 D12 ;new description\n"
                              "\n"
                              "t3 p3 z-1.25 d3,5\n";
    auto back = EmptyDatabase();
    const ToolFileResult r = ParseLinuxCncToolTable(Bytes(table), *db, *back);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.toolsRead, 2);
    EXPECT_EQ(ToolText(back->Records[0], ToolTextField::NcData), u"T01 M06"); // kept
    EXPECT_EQ(ToolText(back->Records[0], ToolTextField::Description), u"new description");
    EXPECT_FLOAT_EQ(back->Records[0].Length, 80.5f);
    EXPECT_FLOAT_EQ(back->Records[0].Radius, 6);
    EXPECT_FLOAT_EQ(back->Records[0].CuttingSpeed, 120); // not in the table: kept
    EXPECT_EQ(ToolText(back->Records[2], ToolTextField::NcData), u"T3 M6");
    EXPECT_FLOAT_EQ(back->Records[2].Radius, 1.75f);
    EXPECT_TRUE(SameBytes(back->Records[11], db->Records[11]));

    // Tool number 501 is past the 500 records and is refused; a line without a T word fails on its
    // own line number.
    EXPECT_EQ(ParseLinuxCncToolTable(Bytes("T501 Z1\n"), *db, *back).error, ToolFileError::BadLine);
    EXPECT_EQ(ParseLinuxCncToolTable(Bytes("Z1 D2\n"), *db, *back).line, 1);
}

// An open quote in the CSV and tool number 0 in the LinuxCNC table both fail, and memcmp shows the
// database unchanged. A CSV export then imported into an empty database must equal the source, and
// no file named after the target plus ".tmp" may remain.
TEST(ToolTables, ImportKeepsTheToolsWhenTheFileIsBroken) {
    auto db = EmptyDatabase();
    db->Records[0] = ExampleTool();
    auto before = std::make_unique<ToolDatabase>(*db);
    MemoryFileLayer files;
    files.files[u"C:\\t.csv"] = Bytes("Tool,NC data\r\n1,\"T1");
    files.files[u"C:\\t.tbl"] = Bytes("T0 Z1\n");
    EXPECT_FALSE(ImportToolTable(files, u"C:\\t.csv", *db, ToolTableFormat::Csv).ok());
    EXPECT_FALSE(ImportToolTable(files, u"C:\\t.tbl", *db, ToolTableFormat::LinuxCnc).ok());
    EXPECT_EQ(std::memcmp(db.get(), before.get(), sizeof *db), 0);

    ASSERT_TRUE(ExportToolTable(files, u"C:\\o.csv", *db, ToolTableFormat::Csv).ok());
    auto other = EmptyDatabase();
    ASSERT_TRUE(ImportToolTable(files, u"C:\\o.csv", *other, ToolTableFormat::Csv).ok());
    EXPECT_EQ(std::memcmp(db.get(), other.get(), sizeof *db), 0);
    EXPECT_EQ(files.files.count(u"C:\\o.csv.tmp"), 0u);
}

} // namespace
} // namespace lvt
