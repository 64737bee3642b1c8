// Tool-data update: the worked cases, the line-wise pass against the full
// search on generated programs, and a round trip on real programs.
#include "nc/nc_tool_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "nc/nc_program.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

namespace lvt {
namespace {

class ToolUpdateTest : public testing::Test {
  protected:
    void SetUp() override {
        machine_ = std::make_unique<MachineProfile>();
        std::memset(machine_.get(), 0, sizeof(MachineProfile));
        SetFormat(u"T00");
    }
    void SetFormat(std::u16string_view f) {
        std::memset(machine_->NcToolLengthFormat, 0, sizeof machine_->NcToolLengthFormat);
        std::copy(f.begin(), f.end(), machine_->NcToolLengthFormat);
    }
    void SetRecord(int index, std::u16string_view text) {
        char16_t* data = machine_->ToolDatabase.Records[index].NcData;
        std::memset(data, 0, 128 * sizeof(char16_t));
        std::copy(text.begin(), text.end(), data);
    }
    // Both ways must give the same, and so must both ways of the check; the
    // line-wise update is the answer.
    ToolUpdateResult Update(std::u16string_view program, uint32_t maxUnits = kNcTextCapacity) {
        const ToolUpdateResult full = UpdateToolDataByFullSearch(*machine_, program, maxUnits);
        const ToolUpdateResult fast = UpdateToolData(*machine_, program, maxUnits);
        EXPECT_EQ(fast.text, full.text);
        EXPECT_EQ(fast.form, full.form);
        EXPECT_EQ(fast.calls, full.calls);
        EXPECT_EQ(fast.replaced, full.replaced);
        EXPECT_EQ(fast.skipped, full.skipped);
        // The check before sending, before and after the update.
        for (const std::u16string_view text : {program, std::u16string_view(fast.text)}) {
            const ToolOffsetCheck check = CheckToolOffsets(*machine_, text);
            const ToolOffsetCheck reference = CheckToolOffsetsByFullSearch(*machine_, text);
            EXPECT_EQ(check.result, reference.result);
            EXPECT_EQ(check.umlauts, reference.umlauts);
        }
        return fast;
    }
    std::u16string FixedRecord(int index) const {
        return machine_->ToolDatabase.Records[index].NcData;
    }
    std::unique_ptr<MachineProfile> machine_;
};

TEST_F(ToolUpdateTest, Cases) {
    SetRecord(0, u"T01 M06 D1 H1");
    SetRecord(4, u"T05 M06 D5 H5");
    SetRecord(6, u"X T1 M6 H1");
    struct Case {
        std::u16string program, expected;
        int form;
    } const cases[] = {
        // The rest of the line from the key on becomes the record (longer,
        // shorter, and the text after it moves).
        {u"N1 T05 M06\r\nN2 G0\r\n", u"N1 T05 M06 D5 H5\r\nN2 G0\r\n", 1},
        {u"N1 T05 M06 D5 H5 X1 Y1\r\nN2\r\n", u"N1 T05 M06 D5 H5\r\nN2\r\n", 1},
        // Only the first call is rewritten; a key in a comment is none.
        {u"(T05 SPARE)\r\nT05 M06\r\nT05\r\n", u"(T05 SPARE)\r\nT05 M06 D5 H5\r\nT05\r\n", 1},
        {u"(SPARE) T05 M06\r\n", u"(SPARE) T05 M06 D5 H5\r\n", 1},
        // A key needs a line end after it; a lone CR counts without CR LF.
        {u"T05 M06", u"T05 M06", 0},
        {u"T05 M06\rX", u"T05 M06 D5 H5\rX", 1},
        // Tools the database does not hold stay as they are.
        {u"T07 M06\r\n", u"T07 M06\r\n", 1},
        // T5 is found by the third form only when no form-1 or form-2 key is
        // in the text at all; its record is then looked up as T5 too.
        {u"T5 M6\r\nT1 M6\r\n", u"T5 M6\r\nX T1 M6 H1\r\n", 3},
        {u"T5 M6\r\nT01 M6\r\n", u"T5 M6\r\nT01 M06 D1 H1\r\n", 1},
        {u"(T01 OLD)\r\nT1 M6\r\n", u"(T01 OLD)\r\nX T1 M6 H1\r\n", 3},
        {u"T 05 M6\r\n", u"T 05 M6\r\n", 2}, // the records hold no "T 05"
        {u"G0 X1\r\n", u"G0 X1\r\n", 0},
    };
    for (const Case& c : cases) {
        const ToolUpdateResult r = Update(c.program);
        EXPECT_EQ(r.text, c.expected);
        EXPECT_EQ(r.form, c.form);
        EXPECT_FALSE(r.umlauts);
    }
    // After an update the check before sending finds no difference.
    const ToolUpdateResult r = Update(u"N1 T05 M06\r\nN2 T01\r\n");
    EXPECT_EQ(CheckToolOffsets(*machine_, r.text).result, 0);
    EXPECT_EQ(CheckToolOffsets(*machine_, u"N1 T05 M06\r\n").result, 1);
}

// The key must stand as a whole tool word outside comments, in the program
// as in the records, exactly as the check before sending takes it: records
// of other tools listed first, and their calls earlier in the program, are
// passed over in every form.
TEST_F(ToolUpdateTest, OnlyAWholeToolWordOutsideACommentIsACall) {
    struct Case {
        const char16_t* format;
        int index1;
        const char16_t* record1; // listed before the tool's own record
        int index2;
        const char16_t* record2;
        const char16_t *program, *expected;
        int form;
    } const cases[] = {
        {u"T00", 0, u"T050 M06 D50", 4, u"T05 M06 D5", u"T05 M06\r\n", u"T05 M06 D5\r\n", 1},
        {u"T00", 0, u"T050 M06 D50", 4, u"T05 M06 D5", u"T050 M06\r\nT05 M06\r\n",
         u"T050 M06\r\nT05 M06 D5\r\n", 1},
        {u"T00", 0, u"T01 M06 (NOT T05)", 4, u"T05 M06 D5", u"(T05 SPARE)\r\nT05 M06\r\n",
         u"(T05 SPARE)\r\nT05 M06 D5\r\n", 1},
        {u"T0", 0, u"T50 M6 D50", 4, u"T5 M6 D5", u"T50 M6\r\nT5 M6\r\n",
         u"T50 M6 D50\r\nT5 M6 D5\r\n", 1},
        {u"T00", 0, u"T 050 M6 D50", 4, u"T 05 M6 D5", u"T 050 M6\r\nT 05 M6\r\n",
         u"T 050 M6\r\nT 05 M6 D5\r\n", 2},
        {u"T000", 0, u"T 50 M6 D50", 4, u"T 5 M6 D5", u"T 50 M6\r\nT 5 M6\r\n",
         u"T 50 M6 D50\r\nT 5 M6 D5\r\n", 4},
    };
    for (const Case& c : cases) {
        SetUp();
        SetFormat(c.format);
        SetRecord(c.index1, c.record1);
        SetRecord(c.index2, c.record2);
        const ToolUpdateResult r = Update(c.program);
        EXPECT_EQ(r.text, c.expected);
        EXPECT_EQ(r.form, c.form);
        EXPECT_EQ(CheckToolOffsets(*machine_, r.text).result, 0);
    }
    // Before the update the check warns about tool 5 (form 1 only).
    SetUp();
    SetRecord(0, u"T050 M06 D50");
    SetRecord(4, u"T05 M06 D5");
    EXPECT_EQ(CheckToolOffsets(*machine_, u"T050 M06 D50\r\nT05 M06\r\n").result, 1);
}

TEST_F(ToolUpdateTest, LengthLimitSkipsAReplacement) {
    SetRecord(4, u"T05 M06 D5 H5");
    const std::u16string program = u"T05\r\n";
    const ToolUpdateResult r = Update(program, 15); // would reach 15 units
    EXPECT_EQ(r.text, program);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(Update(program, 16).text, u"T05 M06 D5 H5\r\n");
}

TEST_F(ToolUpdateTest, UmlautInTheFormatIsReportedAndTheUpdateGoesOn) {
    SetFormat(u"Tö00");
    SetRecord(4, u"Tö05 M06 D5");
    const ToolUpdateResult r = Update(u"Tö05\r\n");
    EXPECT_TRUE(r.umlauts);
    EXPECT_EQ(r.text, u"Tö05 M06 D5\r\n");
}

// Programs and records where calls sit in comments (closed, open to the line
// end), keys stand inside longer numbers, records hold other
// tools' keys, lines end in CR LF, LF or CR, and a record may hold a line
// break (then the full search is used).
TEST_F(ToolUpdateTest, LineWiseAgreesWithFullSearch) {
    std::mt19937 rng(64);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char16_t* formats[] = {u"T00", u"T0", u"T 00", u"00", u"T000", u"D"};
    const char16_t* words[] = {u"T05", u"T5",    u"T 5", u"T 05", u"T050", u"T1", u"T01",
                               u"M06", u"(T07)", u"05",  u"G0",   u"T499", u"(",  u")",
                               u"(T5", u"T55",   u"T",   u" ",    u"\r",   u"\n", u"\r\n"};
    constexpr int kWords = 21, kInLine = 18; // the last three are line breaks
    for (int i = 0; i < 400; ++i) {
        SetFormat(formats[pick(6)]);
        for (int k = 0; k < 12; ++k) {
            std::u16string rec;
            for (int w = pick(4); w >= 0; --w) {
                rec += words[pick(pick(20) == 0 ? kWords : kInLine)];
                rec += u" ";
            }
            SetRecord(pick(8), rec.substr(0, 127));
        }
        std::u16string program;
        for (int w = pick(60); w >= 0; --w) {
            program += words[pick(kWords)];
            program += pick(3) == 0 ? u"\r\n" : u" ";
        }
        Update(program,
               pick(5) == 0 ? static_cast<uint32_t>(program.size() + 10) : kNcTextCapacity);
        if (HasFailure()) {
            ADD_FAILURE() << "generated case " << i;
            return;
        }
    }
}

std::u16string ReadCrLf(const std::string& name, bool& found) {
    std::string dir;
    if (const char* env = std::getenv("LVT_NC_DATA")) {
        dir = env;
    } else {
        dir = std::string(LVT_SOURCE_DIR) + "/../shared/data/nc";
        if (!std::ifstream(dir + "/SOURCES.md")) {
            dir = std::string(LVT_SOURCE_DIR) + "/../../shared/data/nc";
        }
    }
    std::ifstream in(dir + "/" + name, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream b;
    b << in.rdbuf();
    std::u16string text;
    for (unsigned char c : b.str()) {
        if (c == '\n') {
            text.push_back(u'\r');
        }
        text.push_back(c);
    }
    return text;
}

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(u"\r\n", at);
        end = end == std::u16string::npos ? text.size() : end;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The tool a line starting with a tool word calls ("T1 M6 ..." -> 1), else 0.
int ToolAtLineStart(const std::u16string& line) {
    std::size_t i = 1;
    int n = 0;
    while (!line.empty() && line[0] == u'T' && i < line.size() && line[i] >= u'0' &&
           line[i] <= u'9') {
        n = n * 10 + (line[i++] - u'0');
    }
    return n;
}

// Both programs call their tools at the start of a line ("T1 M6 G43") and
// write comments in brackets. Each tool's first call line becomes its
// record's text, every other line stays, and the check before sending, which
// warned before, then finds nothing. The table lists first a record of tool
// 10 that also names T1 in a remark: it is not tool 1's record.
TEST_F(ToolUpdateTest, RoundTripOnRealPrograms) {
    SetFormat(u"T0");
    SetRecord(0, u"T10 M6 G43 H10 (SPARE, WAS T1)");
    for (int n = 1; n <= 9; ++n) {
        const std::string s = "T" + std::to_string(n) + " M6 G43 H" + std::to_string(n) +
                              " (tool " + std::to_string(n) + " from the database)";
        SetRecord(n, std::u16string(s.begin(), s.end()));
    }
    for (const char* name : {"mmount.ngc", "botomata_bottom.nc"}) {
        SCOPED_TRACE(name);
        bool found = false;
        const std::u16string program = ReadCrLf(name, found);
        if (!found) {
            GTEST_SKIP() << name << " not found (set LVT_NC_DATA)";
        }
        EXPECT_EQ(CheckToolOffsets(*machine_, program).result, 1);
        const ToolUpdateResult r = Update(program);
        EXPECT_EQ(r.form, 1);
        EXPECT_EQ(r.replaced, r.calls);
        const std::vector<std::u16string> before = Lines(program), after = Lines(r.text);
        ASSERT_EQ(after.size(), before.size());
        std::set<int> called;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const int n = ToolAtLineStart(before[i]);
            if (n >= 1 && n <= 9 && called.insert(n).second) {
                EXPECT_EQ(after[i], FixedRecord(n)) << "line " << i + 1;
            } else {
                EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
            }
        }
        EXPECT_GT(called.size(), 2u);
        EXPECT_EQ(r.replaced, static_cast<int>(called.size()));
        EXPECT_EQ(CheckToolOffsets(*machine_, r.text).result, 0);
    }
}

} // namespace
} // namespace lvt
