/*
 * Tests the NC keyword settings. Four blank-separated keyword lists are checked for length and
 * word count. They are turned into a table of at most 40 coloured keyword entries and stored with
 * the other NC page fields by ApplyNcPage, which keeps the old lists and table when the check
 * fails. A check code maps to an error message whose text comes only from a string loader
 * installed with SetStringLoader. The editor tests map the stored editor mode to check-box states
 * and back through toggling.
 */
#include "settings/nc_keywords.h"

#include "common/texts.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lvt {
namespace {

std::unique_ptr<MachineProfile> NewMachine() {
    return std::unique_ptr<MachineProfile>(new MachineProfile());
}

// Builds count two-letter words separated by single blanks, so count words hold count-1 blanks.
// Words(3) is "Wa Wb Wc".
std::u16string Words(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? u" W" : u"W") + std::u16string(1, char16_t(u'a' + i % 26));
    }
    return text;
}

// Zeroes the whole field before copying, so the text ends in a zero and nothing of an older,
// longer text remains.
void SetField(char16_t* field, size_t capacity, const std::u16string& text) {
    std::fill(field, field + capacity, u'\0');
    std::copy(text.begin(), text.end(), field);
}

// A used table entry in comparable form, so a failed expectation prints every keyword.
struct Entry {
    std::u16string keyword;
    uint32_t colour;
    uint8_t used;
    bool operator==(const Entry& o) const {
        return keyword == o.keyword && colour == o.colour && used == o.used;
    }
};

// Narrows each char16_t to char, which is enough for the ASCII keywords used here.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << std::string(e.keyword.begin(), e.keyword.end()) << "/" << e.colour << "/"
              << int(e.used);
}

// Collects the entries with a non-empty keyword, in table order.
std::vector<Entry> Table(const MachineProfile& m) {
    std::vector<Entry> out;
    for (const NcKeywordEntry& e : m.NcKeywords) {
        if (e.Keyword[0] != 0) {
            out.push_back({e.Keyword, e.Colour, e.Used});
        }
    }
    return out;
}

// A stub string loader. It gives English texts for two ids and empty text for the rest, copies at
// most capacity-1 characters, terminates them and returns the length.
int32_t English(uint64_t, uint32_t id, char16_t* buffer, int32_t capacity) {
    const std::u16string t = id == IDS_OPTIONS_COLOUR_LIST4_TOO_MANY_WORDS ? u"List 4 too long"
                             : id == IDS_ERROR                             ? u"Error"
                                                                           : u"";
    const int32_t n = std::min<int32_t>(int32_t(t.size()), capacity - 1);
    std::copy_n(t.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

} // namespace

// ---------------------------------------------------------------- checks

TEST(NcKeywordCheck, CodesOfTheFirstFailure) {
    // 512 characters is one too many for a list, and 511 passes.
    const std::u16string longList(512, u'G');
    const std::u16string justShort(511, u'G');
    struct Case {
        std::u16string lists[4];
        int32_t code;
    } cases[] = {
        {{Words(11), Words(11), Words(11), Words(6)}, 0}, // at every limit
        {{u"", u"", u"", Words(7)}, 4},                   // seven words in list 4
        {{u"", u"", u"", u"( ) [ ] < >"}, 0},             // five blanks
        {{u"", u"", u"", u"( ) [ ]  < >"}, 4},            // six blanks
        {{Words(12), u"", u"", u""}, 1},
        {{u"", Words(12), u"", u""}, 2},
        {{u"", u"", Words(12), u""}, 3},
        {{u"G0  G1", u"", u"", u""}, 0},
        {{u"G0" + std::u16string(11, u' '), u"", u"", u""}, 1}, // blanks count, not words
        {{justShort, justShort, justShort, justShort}, 0},
        {{longList, u"", u"", u""}, 7},
        {{u"", longList, u"", u""}, 8},
        {{u"", u"", longList, u""}, 9},
        {{u"", u"", u"", longList}, 10},
        {{Words(12), u"", u"", longList}, 10},      // lengths first
        {{Words(12), Words(12), u"", Words(7)}, 1}, // then lists in order
    };
    // Blanks are counted, not words. Lists 1 to 3 allow 10 blanks (Words(11) passes and "G0" plus
    // 11 blanks fails), and list 4 allows 5. Lengths of all lists are checked before any word
    // count, and lists are checked in order.
    for (const Case& c : cases) {
        const NcKeywordLists lists = {c.lists[0], c.lists[1], c.lists[2], c.lists[3]};
        EXPECT_EQ(CheckNcKeywordLists(lists), c.code)
            << c.lists[0].size() << " " << c.lists[3].size();
    }
}

// Each code has its own text id, the error caption, the error icon, the main window as owner and
// no yes/no buttons.
TEST(NcKeywordCheck, MessageOfACodeComesOnlyFromTheLibrary) {
    const struct {
        int32_t code;
        uint32_t textId;
    } cases[] = {
        {1, IDS_OPTIONS_COLOUR_LIST1_TOO_MANY_WORDS}, {2, IDS_OPTIONS_COLOUR_LIST2_TOO_MANY_WORDS},
        {3, IDS_OPTIONS_COLOUR_LIST3_TOO_MANY_WORDS}, {4, IDS_OPTIONS_COLOUR_LIST4_TOO_MANY_WORDS},
        {5, IDS_OPTIONS_COLOUR_LISTS_TOO_MANY_WORDS}, {7, IDS_OPTIONS_COLOUR_LIST1_TOO_LONG},
        {8, IDS_OPTIONS_COLOUR_LIST2_TOO_LONG},       {9, IDS_OPTIONS_COLOUR_LIST3_TOO_LONG},
        {10, IDS_OPTIONS_COLOUR_LIST4_TOO_LONG},
    };
    for (const auto& c : cases) {
        const PageMessage m = NcKeywordListMessage(c.code);
        EXPECT_EQ(m.textId, c.textId);
        EXPECT_EQ(m.captionId, IDS_ERROR);
        EXPECT_EQ(m.icon, PageMessageIcon::Error);
        EXPECT_EQ(m.owner, PageMessageOwner::MainWindow);
        EXPECT_FALSE(m.yesNo);
    }
    // Resolved without the library, the list text is empty while the caption still has a built-in
    // "Error". With the loader set and the flag true, the text comes from the loader.
    const PageMessageTexts builtIn = ResolvePageMessage(NcKeywordListMessage(4), false, 0);
    EXPECT_EQ(builtIn.text, u"");
    EXPECT_EQ(builtIn.caption, u"Error");
    SetStringLoader(English);
    const PageMessageTexts library = ResolvePageMessage(NcKeywordListMessage(4), true, 1);
    // The loader is reset so later tests do not see the stub.
    SetStringLoader(nullptr);
    EXPECT_EQ(library.text, u"List 4 too long");
    EXPECT_EQ(library.caption, u"Error");
}

// ---------------------------------------------------------------- table

TEST(NcKeywordTable, WordsInListOrderWithTheirColours) {
    auto m = NewMachine();
    // Colours are given as red, green, blue and stored as 0x00BBGGRR: {255,0,0} gives 0x0000FF and
    // {1,2,3} gives 0x030201.
    m->NcColours[0] = {255, 0, 0};
    m->NcColours[1] = {0, 128, 0};
    m->NcColours[2] = {0, 0, 255};
    m->NcColours[3] = {1, 2, 3};
    // The double and trailing blanks produce no empty words, and the empty third list adds none.
    SetField(m->NcColourKeywordLists[0], kNcKeywordListChars, u"G0  G1 ");
    SetField(m->NcColourKeywordLists[1], kNcKeywordListChars, u"M3");
    SetField(m->NcColourKeywordLists[3], kNcKeywordListChars, u"( ) [ ]");
    // An earlier, longer table must not shine through.
    for (NcKeywordEntry& e : m->NcKeywords) {
        SetField(e.Keyword, 256, u"old");
        e.Used = 1;
    }
    BuildNcKeywordTable(*m);
    const std::vector<Entry> expected = {
        {u"G0", 0x0000FF, 0}, {u"G1", 0x0000FF, 0}, {u"M3", 0x008000, 0}, {u"(", 0x030201, 1},
        {u")", 0x030201, 1},  {u"[", 0x030201, 1},  {u"]", 0x030201, 1},
    };
    // Used is 1 only for the list-4 words.
    EXPECT_EQ(Table(*m), expected);
    // NcKeywordList4Start is the index of the first list-4 word. NcKeywordLast and NcKeywordLast2
    // hold the index of the last word, and entries after it are cleared, Used included.
    EXPECT_EQ(m->NcKeywordList4Start, 3u);
    EXPECT_EQ(m->NcKeywordLast, 6u);
    EXPECT_EQ(m->NcKeywordLast2, 6u);
    EXPECT_EQ(m->NcKeywords[7].Used, 0);
    EXPECT_EQ(m->NcKeywords[39].Keyword[0], 0);
}

TEST(NcKeywordTable, EdgesOfTheTable) {
    auto m = NewMachine();
    BuildNcKeywordTable(*m); // no words at all
    EXPECT_TRUE(Table(*m).empty());
    // With no words NcKeywordLast is 0, the same value as with one word, so only the empty table
    // tells the two apart.
    EXPECT_EQ(m->NcKeywordLast, 0u);
    EXPECT_EQ(m->NcKeywordList4Start, 0u);

    // Words longer than 128 characters are cut.
    SetField(m->NcColourKeywordLists[2], kNcKeywordListChars, std::u16string(200, u'X'));
    BuildNcKeywordTable(*m);
    // A 200-character word keeps its first 128 characters.
    EXPECT_EQ(std::u16string(m->NcKeywords[0].Keyword), std::u16string(128, u'X'));

    // The largest lists that pass the check fill 39 of the 40 entries.
    SetField(m->NcColourKeywordLists[0], kNcKeywordListChars, Words(11));
    SetField(m->NcColourKeywordLists[1], kNcKeywordListChars, Words(11));
    SetField(m->NcColourKeywordLists[2], kNcKeywordListChars, Words(11));
    SetField(m->NcColourKeywordLists[3], kNcKeywordListChars, Words(6));
    BuildNcKeywordTable(*m);
    // 11 + 11 + 11 + 6 = 39 words. List 4 starts at index 33 and ends at 38, and only its words
    // are marked used.
    EXPECT_EQ(Table(*m).size(), 39u);
    EXPECT_EQ(m->NcKeywordList4Start, 33u);
    EXPECT_EQ(m->NcKeywordLast, 38u);
    EXPECT_EQ(m->NcKeywords[33].Used, 1);
    EXPECT_EQ(m->NcKeywords[32].Used, 0);

    // Lists that were never checked still cannot overrun the table.
    SetField(m->NcColourKeywordLists[0], kNcKeywordListChars, Words(60));
    BuildNcKeywordTable(*m);
    // 60 words in list 1 fill all 40 entries. List 4 gets no place, so its start is 40, one past
    // the last entry.
    EXPECT_EQ(Table(*m).size(), 40u);
    EXPECT_EQ(m->NcKeywordLast, 39u);
    EXPECT_EQ(m->NcKeywordList4Start, 40u);
}

// ---------------------------------------------------------------- apply

TEST(NcPageApply, PassingListsAreStoredAndTheTableRebuilt) {
    auto m = NewMachine();
    SetField(m->NcLineNumberFormat, 256, u"N%04i");
    NcPageInput in;
    in.lineNumberFormat = u"N%05i";
    in.toolLengthFormat = u"T%i";
    in.dwellRevolutions = u"2.5";
    in.mem = u"12";
    in.keywordLists = {u"G0 G1", u"", u"", u"( )"};
    // The two formats, the dwell revolutions, Mem and the lists are stored, then the table is
    // rebuilt: three words plus two list-4 words make four entries after the blanks.
    EXPECT_TRUE(ApplyNcPage(*m, in).ok());
    EXPECT_EQ(std::u16string(m->NcLineNumberFormat), u"N%05i");
    EXPECT_EQ(std::u16string(m->NcToolLengthFormat), u"T%i");
    EXPECT_EQ(m->DwellRevolutions, 2.5f);
    EXPECT_EQ(m->Mem, 12u);
    EXPECT_EQ(std::u16string(m->NcColourKeywordLists[0]), u"G0 G1");
    EXPECT_EQ(Table(*m).size(), 4u);
    EXPECT_EQ(m->NcKeywordList4Start, 2u);

    // An empty line-number format keeps the stored one.
    in.lineNumberFormat = u"";
    EXPECT_TRUE(ApplyNcPage(*m, in).ok());
    EXPECT_EQ(std::u16string(m->NcLineNumberFormat), u"N%05i");

    const NcPageView v = ShowNcPage(*m);
    EXPECT_EQ(v.lineNumberFormat, u"N%05i");
    // Dwell revolutions are shown with two decimals.
    EXPECT_EQ(v.dwellRevolutions, u"2.50");
    EXPECT_EQ(v.mem, u"12");
    EXPECT_EQ(v.keywordLists[3], u"( )");
}

TEST(NcPageApply, FailingListsKeepTheStoredListsAndTable) {
    auto m = NewMachine();
    NcPageInput in;
    in.keywordLists = {u"G0 G1", u"", u"", u"( )"};
    ASSERT_TRUE(ApplyNcPage(*m, in).ok());
    // A full copy taken by assignment, to compare against after the failing apply.
    auto before = NewMachine();
    *before = *m;

    const std::u16string seven = Words(7);
    in.keywordLists = {u"M3 M5", u"", u"", seven};
    in.dwellRevolutions = u"3";
    const NcApplyResult r = ApplyNcPage(*m, in);
    EXPECT_FALSE(r.ok());
    // The failure code is the check's code: 4, for seven words in list 4.
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(std::memcmp(m->NcColourKeywordLists, before->NcColourKeywordLists,
                          sizeof m->NcColourKeywordLists),
              0);
    EXPECT_EQ(std::memcmp(m->NcKeywords, before->NcKeywords, sizeof m->NcKeywords), 0);
    EXPECT_EQ(m->NcKeywordLast, before->NcKeywordLast);
    EXPECT_EQ(m->DwellRevolutions, 3.0f); // the single fields are stored before the check
}

// ---------------------------------------------------------------- editor mode

TEST(EditorMode, CheckBoxesOfAStoredMode) {
    // Modes 1 and 0 show everything off. Mode 2 checks the external editor and enables select and
    // Notepad. Mode 3 checks both boxes and disables select.
    struct Case {
        uint8_t mode;
        EditorControls shown;
    } cases[] = {
        {1, {false, false, false, false}},
        {2, {true, false, true, true}},
        {3, {true, true, false, true}},
        {0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const EditorControls v = ShowEditorMode(c.mode);
        EXPECT_EQ(v.externalChecked, c.shown.externalChecked) << int(c.mode);
        EXPECT_EQ(v.notepadChecked, c.shown.notepadChecked) << int(c.mode);
        EXPECT_EQ(v.selectEnabled, c.shown.selectEnabled) << int(c.mode);
        EXPECT_EQ(v.notepadEnabled, c.shown.notepadEnabled) << int(c.mode);
    }
}

TEST(EditorMode, TogglingTheCheckBoxes) {
    struct Case {
        uint8_t before;
        EditorCheckBox box;
        bool checked;
        uint8_t after;
        bool pathCleared;
    } cases[] = {
        {1, EditorCheckBox::External, true, 2, false},
        {2, EditorCheckBox::External, false, 1, true},
        {3, EditorCheckBox::External, false, 1, true},
        {2, EditorCheckBox::Notepad, true, 3, false},
        {3, EditorCheckBox::Notepad, false, 2, false},
        {1, EditorCheckBox::Notepad, true, 3, false}, // Notepad turns the external editor on
    };
    // Unchecking the external editor returns to mode 1 and clears the path. Checking Notepad from
    // mode 1 goes straight to 3. Unchecking Notepad goes to 2 and keeps the path.
    for (const Case& c : cases) {
        auto m = NewMachine();
        m->EditorMode = c.before;
        SetField(m->ExternalEditorPath, 256, u"C:\\Editor\\edit.exe");
        const EditorControls v = ToggleEditorCheckBox(*m, c.box, c.checked);
        EXPECT_EQ(m->EditorMode, c.after);
        EXPECT_EQ(m->ExternalEditorPath[0] == 0, c.pathCleared);
        // The returned controls follow the new mode.
        EXPECT_EQ(v.externalChecked, c.after != 1);
        EXPECT_EQ(v.notepadChecked, c.after == 3);
        EXPECT_EQ(v.selectEnabled, c.after == 2);
    }
}

} // namespace lvt
