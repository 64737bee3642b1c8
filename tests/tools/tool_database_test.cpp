/*
 * Tests editing of a machine's tool database. PasteTool, PasteRange, DeleteTool and DeleteRange
 * take tool numbers, where tool n is Records[n - 1], and call a ToolQuestion before they overwrite
 * an occupied tool. A copy appends a "___!!!" mark that keeps the field width, while a move clears
 * its source. ToolMarks records the copy, move, paste and delete marks, and each mark is accepted
 * only in the order that MarksFollowTheirOrder checks.
 */
#include "tools/tool_database.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace lvt {
namespace {

// Fixed answers to the overwrite question, whatever tool number it is asked about.
const ToolQuestion kYes = [](int) { return true; };
const ToolQuestion kNo = [](int) { return false; };

std::u16string Nc(const ToolDatabase& db, int tool) {
    return std::u16string(ToolText(db.Records[tool - 1], ToolTextField::NcData));
}

TEST(ToolDatabase, CopyGetsTheMarkMoveClearsTheSource) {
    auto db = EmptyDatabase();
    db->Records[2] = NamedTool(u"T03 M06");
    // The copy keeps its source and gets the "___!!!" mark.
    EXPECT_EQ(PasteTool(*db, 3, 7, false, kNo), PasteOutcome::Pasted);
    EXPECT_EQ(Nc(*db, 7), u"T03 M06___!!!");
    EXPECT_EQ(Nc(*db, 3), u"T03 M06");

    // The moved tool is unmarked, and its source becomes an all-zero record.
    EXPECT_EQ(PasteTool(*db, 3, 9, true, kNo), PasteOutcome::Pasted);
    EXPECT_EQ(Nc(*db, 9), u"T03 M06");
    EXPECT_TRUE(SameBytes(db->Records[2], ToolRecord{}));
}

TEST(ToolDatabase, PasteAsksForOccupiedTargetsAndRefusesItselfAndTool0) {
    auto db = EmptyDatabase();
    db->Records[0] = NamedTool(u"T1");
    db->Records[1] = NamedTool(u"T2");
    int asked = 0;
    // Only the occupied target 2 is asked about; answering false leaves it as it was and gives
    // Declined.
    EXPECT_EQ(PasteTool(*db, 1, 2, false, [&](int t) { return ++asked, t == 99; }),
              PasteOutcome::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Nc(*db, 2), u"T2");
    // Moving a tool onto itself would clear it.
    EXPECT_EQ(PasteTool(*db, 1, 1, true, kYes), PasteOutcome::Refused);
    EXPECT_EQ(Nc(*db, 1), u"T1");
    // Tool 0 and numbers of 500 or more are refused; DeleteTool also refuses tool 0.
    EXPECT_EQ(PasteTool(*db, 0, 1, false, kYes), PasteOutcome::Refused);
    EXPECT_EQ(PasteTool(*db, 1, 0, false, kYes), PasteOutcome::Refused);
    EXPECT_EQ(PasteTool(*db, 1, 500, false, kYes), PasteOutcome::Refused);
    EXPECT_FALSE(DeleteTool(*db, 0));
}

TEST(ToolDatabase, CopyMarkKeepsTheFieldWidth) {
    auto db = EmptyDatabase();
    // 127 characters become 121 plus the 6-character mark, so the text never grows past its field.
    db->Records[0] = NamedTool(std::u16string(127, u'N'));
    ASSERT_EQ(PasteTool(*db, 1, 2, false, kYes), PasteOutcome::Pasted);
    EXPECT_EQ(Nc(*db, 2), std::u16string(121, u'N') + u"___!!!");
}

TEST(ToolDatabase, RangePasteAsksForEachOccupiedToolAndSkipsTheSource) {
    auto db = EmptyDatabase();
    db->Records[9] = NamedTool(u"T10");
    db->Records[10] = NamedTool(u"T11");
    std::vector<int> asked, changed;
    // Source 10 lies inside the range 9 to 12 and is skipped; occupied tool 11 is asked about and
    // declined, so only tools 9 and 12 change.
    const int n = PasteRange(
        *db, 10, 9, 12, [&](int t) { return asked.push_back(t), false; },
        [&](int t) { changed.push_back(t); });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(asked, std::vector<int>{11});
    EXPECT_EQ(changed, (std::vector<int>{9, 12}));
    EXPECT_EQ(Nc(*db, 10), u"T10");
    EXPECT_EQ(Nc(*db, 11), u"T11");
    EXPECT_EQ(Nc(*db, 12), u"T10___!!!");
    EXPECT_EQ(PasteRange(*db, 10, 12, 11, kYes, [](int) {}), 0); // start after end
}

TEST(ToolDatabase, RangeDeleteStaysInsideTheList) {
    auto db = EmptyDatabase();
    for (int i = 0; i < kToolRecordsPerMachine; ++i)
        db->Records[i] = NamedTool(u"T");
    // The range is limited to tools 1 to 499, so 499 tools are deleted and tool 500 at
    // Records[499] is kept.
    EXPECT_EQ(DeleteRange(*db, 0, 600, [](int) {}), 499);
    EXPECT_FALSE(IsToolUsed(db->Records[498]));
    EXPECT_TRUE(IsToolUsed(db->Records[499])); // tool 500 is not listed
}

TEST(ToolDatabase, Numbers) {
    auto db = EmptyDatabase();
    // The passed number 17 comes back when no later tool is occupied; a tool with NC data but no
    // date does not count as occupied.
    EXPECT_EQ(LastOccupiedTool(*db, 17), 17);
    db->Records[0] = NamedTool(u"T1"); // tool 1 is not examined
    EXPECT_EQ(LastOccupiedTool(*db, 17), 17);
    db->Records[41] = NamedTool(u"T42");
    SetToolText(db->Records[200], ToolTextField::NcData, u"no date: not occupied");
    EXPECT_EQ(LastOccupiedTool(*db, 17), 42);
    // Tool numbers are limited to the range 0 to 499 and shown with three digits.
    EXPECT_EQ(ClampToolNumber(999), 499);
    EXPECT_EQ(ClampToolNumber(-3), 0);
    EXPECT_EQ(ToolNumberText(7), u"007");
    EXPECT_EQ(MarkedMenuText(u"*Kopieren", 12), u"*Kopieren    12");
    // Row 0 shows its number "000" with the given text instead of a tool's NC data.
    const ToolRow row0 = ToolRowTexts(*db, 0, u"reset");
    EXPECT_EQ(row0.number, u"000");
    EXPECT_EQ(row0.ncData, u"reset");
    EXPECT_EQ(ToolRowTexts(*db, 42, u"").ncData, u"T42");
}

TEST(ToolDatabase, MarksFollowTheirOrder) {
    ToolMarks m;
    EXPECT_EQ(MarkPasteStart(m, 5), MarkResult::NoSource);
    EXPECT_EQ(MarkMove(m, 3), MarkResult::Done);
    // While a move is pending, a copy mark and a paste mark are both ignored.
    EXPECT_EQ(MarkCopy(m, 4), MarkResult::Ignored); // a move is pending
    EXPECT_EQ(MarkPasteStart(m, 5), MarkResult::Ignored);
    m.Clear();
    EXPECT_EQ(MarkCopy(m, 4), MarkResult::Done);
    EXPECT_EQ(MarkMove(m, 3), MarkResult::Ignored);
    // After a copy mark, a paste start is accepted, and the source still holds the copied tool's
    // number.
    EXPECT_EQ(MarkPasteStart(m, 5), MarkResult::Done);
    EXPECT_EQ(MarkDeleteStart(m, 6), MarkResult::Ignored);
    EXPECT_EQ(m.source, 4);
}

} // namespace
} // namespace lvt
