/*
 * Tests how the machine page turns the edit texts of three lists into a MachineProfile and back:
 * spindle speeds, parallel blocks as height x depth pairs, and hole circles. An apply either
 * stores the whole list or refuses it. A stored list is sorted, holds each value once, and is
 * packed at the front with zeros after it. A refused list leaves the profile byte for byte as it
 * was and reports the failed list, the message to show and whether an umlaut caused the refusal.
 * The tests also check that each text form reads back to the same entries, and that
 * ApplyMachinePage1 works through its fields in order and stops at the first refused list.
 */
#include "settings/options_lists.h"

#include "common/units.h"
#include "settings/lvt_options.h"
#include "settings/options_text.h"
#include "tests/file_bytes.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace lvt {
namespace {

std::unique_ptr<MachineProfile> NewMachine() {
    // Each call gives a newly built profile on the heap.
    return std::unique_ptr<MachineProfile>(new MachineProfile());
}

std::vector<float> Speeds(const MachineProfile& m) {
    // All kSpindleSpeedCount slots are copied, trailing zeros included, so comparisons also check
    // the unused tail.
    return std::vector<float>(std::begin(m.SpindleSpeeds), std::end(m.SpindleSpeeds));
}

std::vector<float> Packed(std::vector<float> values) {
    // The expected values are padded with zeros to the full slot count, the packed layout a stored
    // list has.
    values.resize(kSpindleSpeedCount, 0.0f);
    return values;
}

std::vector<uint16_t> Holes(const MachineProfile& m) {
    std::vector<uint16_t> out;
    // Hole circles are read up to the first zero, which ends the used part.
    for (uint16_t h : m.HoleCircles) {
        if (h == 0) {
            break;
        }
        out.push_back(h);
    }
    return out;
}

std::u16string Text(const char16_t* field) {
    return std::u16string(field);
}

// A profile whose lists are all set, to see that a failing apply keeps them.
std::unique_ptr<MachineProfile> FilledMachine() {
    // Each list gets known content first, so a refused apply can be seen to keep it.
    auto m = NewMachine();
    EXPECT_TRUE(ApplySpeedList(*m, u"100; 200; 300").ok);
    EXPECT_TRUE(ApplyParallelBlockList(*m, u"0x0; 12x6; 20x20", kLengthMetric).ok);
    EXPECT_TRUE(ApplyHoleCircleList(*m, u"15; 16; 17").ok);
    return m;
}

bool SameBytes(const MachineProfile& a, const MachineProfile& b) {
    // memcmp covers the whole object, so any byte a refused apply wrote anywhere in the profile
    // makes the result false.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// ---------------------------------------------------------------- spindle speeds

TEST(SpeedList, StoredSortedDistinctAndPacked) {
    struct Case {
        const char16_t* text;
        std::vector<float> stored;
    } cases[] = {
        {u"1400; 2000; 710; 2000", {710, 1400, 2000}},
        {u"63,5; 100.5; 40", {40, 63.5f, 100.5f}},    // comma or point
        {u"0; 500; 0", {500}},                        // zeros skipped
        {u"1400\r\n2000\r\n710", {710, 1400, 2000}},  // one per line
        {u"  710.0;  63.0; 1400.0", {63, 710, 1400}}, // the page's own text form
    };
    for (const Case& c : cases) {
        auto m = FilledMachine();
        // Every case starts from a filled profile, so a stored list must fully replace the earlier
        // 100, 200 and 300.
        const ListApplyResult r = ApplySpeedList(*m, c.text);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(Speeds(*m), Packed(c.stored));
    }
}

TEST(SpeedList, RefusedListStaysAsItWasWithTheSpeedMessage) {
    struct Case {
        const char16_t* text;
        bool umlaut;
    } cases[] = {
        {u"1400; 2\u00fc00", true},
        {u"\u00c4 710", true},
        {u"schnell", false},   // no number at all
        {u"-100; 200", false}, // a negative speed
    };
    for (const Case& c : cases) {
        auto m = FilledMachine();
        auto before = NewMachine();
        *before = *m;
        // A refused list reports SpindleSpeeds and the speed message. umlautRefused is set only
        // when an umlaut made the text unreadable.
        const ListApplyResult r = ApplySpeedList(*m, c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failed, OptionsList::SpindleSpeeds);
        EXPECT_EQ(r.message, &kSpeedListMessage);
        EXPECT_EQ(r.umlautRefused, c.umlaut);
        if (c.umlaut) {
            EXPECT_EQ(r.umlautKind, NumberListKind::SpindleSpeeds);
        }
        EXPECT_TRUE(SameBytes(*m, *before));
    }
}

TEST(SpeedList, EmptyTextLeavesTheListAlone) {
    // Empty or whitespace-only text keeps the old list instead of clearing it.
    for (const char16_t* text : {u"", u"   ", u" \r\n "}) {
        auto m = FilledMachine();
        EXPECT_TRUE(ApplySpeedList(*m, text).ok);
        EXPECT_EQ(Speeds(*m), Packed({100, 200, 300}));
    }
}

TEST(SpeedList, TextForm) {
    auto m = NewMachine();
    // An empty profile formats to an empty text.
    EXPECT_EQ(FormatSpeedList(*m), u"");
    ASSERT_TRUE(ApplySpeedList(*m, u"1400; 2000; 710; 63").ok);
    // Entries come out sorted ascending, each with one decimal, joined by "; ".
    EXPECT_EQ(FormatSpeedList(*m), u" 63.0; 710.0; 1400.0; 2000.0");
    // All 250 used: no terminating zero, the text stops at the end.
    for (int i = 0; i < kSpindleSpeedCount; ++i) {
        m->SpindleSpeeds[i] = float(i + 1);
    }
    const std::u16string all = FormatSpeedList(*m);
    EXPECT_EQ(all.substr(all.size() - 7), u"; 250.0");
}

// ---------------------------------------------------------------- parallel blocks

TEST(ParallelBlockList, PairsBecomeEntriesAfterTheNoBlockEntry) {
    auto m = NewMachine();
    // Entry 0 always holds the no-block text and zero heights. The 0.0x0.0 pair from the text
    // becomes that entry, and the real pairs follow from entry 1.
    ASSERT_TRUE(ApplyParallelBlockList(*m, u"0.0x0.0; 10x8; 12x12", kLengthMetric).ok);
    const ParallelBlockEntry* e = m->ParallelBlocks;
    EXPECT_EQ(Text(e[0].Text), u"*Ohne Parallelst\u00fccke");
    EXPECT_EQ(e[0].Height, 0.0f);
    EXPECT_EQ(e[0].Height2, 0.0f);
    // Each label is "Höhe" followed by the height with two decimals.
    EXPECT_EQ(Text(e[1].Text), u"H\u00f6he 10.00");
    EXPECT_EQ(e[1].Height, 10.0f);
    EXPECT_EQ(e[1].Height2, 8.0f);
    EXPECT_EQ(Text(e[2].Text), u"H\u00f6he 12.00");
    EXPECT_EQ(e[2].Height, 12.0f);
    EXPECT_EQ(e[2].Height2, 0.0f); // as deep as high: one height
    // The entry after the last pair is empty with height 0, which ends the used list.
    EXPECT_EQ(Text(e[3].Text), u"");
    EXPECT_EQ(e[3].Height, 0.0f);
}

TEST(ParallelBlockList, SortedByHeightIdenticalPairsOnce) {
    struct Case {
        const char16_t* text;
        std::vector<std::pair<float, float>> stored; // Height, Height2
    } cases[] = {
        {u"12x12; 10x8; 10x8; 10X10; 6x4", {{6, 4}, {10, 8}, {10, 0}, {12, 0}}},
        {u"8 x 5\r\n4 x 3", {{4, 3}, {8, 5}}},  // pairs on separate lines
        {u"10x8;;  ; 9x9;", {{9, 0}, {10, 8}}}, // empty parts are skipped
        {u"  0.0x  0.0", {}},                   // just the no-block entry
        {u"5 x 0", {{5, 0}}},
    };
    // An upper-case X is accepted. A pair whose depth equals its height keeps only the height,
    // with depth 0, so 10x8 and 10X10 stay two separate entries of height 10.
    for (const Case& c : cases) {
        auto m = NewMachine();
        ASSERT_TRUE(ApplyParallelBlockList(*m, c.text, kLengthMetric).ok);
        std::vector<std::pair<float, float>> stored;
        // Entries are counted from 1 up to the first zero height.
        for (int i = 1; i < kParallelBlockCount && m->ParallelBlocks[i].Height != 0; ++i) {
            stored.emplace_back(m->ParallelBlocks[i].Height, m->ParallelBlocks[i].Height2);
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(Text(m->ParallelBlocks[0].Text), kNoParallelBlockText);
    }
}

TEST(ParallelBlockList, RefusedListStaysAsItWas) {
    struct Case {
        const char16_t* text;
        const PageMessage* message;
        bool umlaut;
    } cases[] = {
        {u"0.0x0.0; 10x8; 10x10; 8x10", &kParallelBlockDepthMessage, false},
        {u"0x5", &kParallelBlockDepthMessage, false},
        {u"10x8; 12x\u00fc", &kParallelBlockListMessage, true},
        {u"10x8x5; 12", &kParallelBlockListMessage, false}, // three numbers, then one
        {u"10x8; 12x", &kParallelBlockListMessage, false},  // depth missing
        {u"-10x5", &kParallelBlockListMessage, false},
        {u"H\u00f6he", &kParallelBlockListMessage, true},
        {u"x; x", &kParallelBlockListMessage, false},
    };
    // A depth above its height, as in 8x10 or 0x5, gives the depth message. Any other unreadable
    // pair gives the list message.
    for (const Case& c : cases) {
        auto m = FilledMachine();
        auto before = NewMachine();
        *before = *m;
        const ListApplyResult r = ApplyParallelBlockList(*m, c.text, kLengthMetric);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failed, OptionsList::ParallelBlocks);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.umlautRefused, c.umlaut);
        if (c.umlaut) {
            EXPECT_EQ(r.umlautKind, NumberListKind::ParallelBlocks);
        }
        EXPECT_TRUE(SameBytes(*m, *before));
    }
}

TEST(ParallelBlockList, InchPairsAreStoredInMillimetres) {
    auto m = NewMachine();
    ASSERT_TRUE(ApplyParallelBlockList(*m, u"1 x 0.5; 2x2", kLengthInch).ok);
    // In inches each value is multiplied by 25.40005 before it is stored: 1 gives 25.40005 mm and
    // 0.5 gives 12.70003. The label still shows millimetres.
    EXPECT_FLOAT_EQ(m->ParallelBlocks[1].Height, 25.40005f);
    EXPECT_FLOAT_EQ(m->ParallelBlocks[1].Height2, 12.70003f);
    EXPECT_EQ(Text(m->ParallelBlocks[1].Text), u"H\u00f6he 25.40");
    EXPECT_FLOAT_EQ(m->ParallelBlocks[2].Height, 50.8001f);
    EXPECT_EQ(m->ParallelBlocks[2].Height2, 0.0f);
    // Values are formatted back in inches with three decimals, while the no-block entry keeps its
    // one-decimal form.
    EXPECT_EQ(FormatParallelBlockList(*m, kLengthInch),
              u"  0.0x  0.0;  1.000x 0.500;  2.000x 2.000");
}

TEST(ParallelBlockList, TextFormReadsBackToTheSameEntries) {
    auto m = NewMachine();
    // The no-block entry is shown even for a fresh profile.
    EXPECT_EQ(FormatParallelBlockList(*m, kLengthMetric), u"  0.0x  0.0");
    ASSERT_TRUE(ApplyParallelBlockList(*m, u"35x10; 12x6; 12.5x12.5", kLengthMetric).ok);
    const std::u16string text = FormatParallelBlockList(*m, kLengthMetric);
    // Pairs are written sorted by height, and a stored depth of 0 is written as the height, as
    // 12.500x12.500 shows.
    EXPECT_EQ(text, u"  0.0x  0.0; 12.000x 6.000; 12.500x12.500; 35.000x10.000");
    auto back = NewMachine();
    ASSERT_TRUE(ApplyParallelBlockList(*back, text, kLengthMetric).ok);
    // Reading the formatted text back gives a byte-identical profile.
    EXPECT_TRUE(SameBytes(*m, *back));
}

// ---------------------------------------------------------------- hole circles

TEST(HoleCircleList, StoredSortedDistinctAndPacked) {
    auto m = FilledMachine();
    // The zero is skipped, the duplicate 15 is kept once, and entries may be split by "; " or by a
    // line break.
    ASSERT_TRUE(ApplyHoleCircleList(*m, u"49; 15; 16; 15\r\n0; 17").ok);
    EXPECT_EQ(Holes(*m), (std::vector<uint16_t>{15, 16, 17, 49}));
    // The zero after the last used entry ends the list.
    EXPECT_EQ(m->HoleCircles[4], 0);
    EXPECT_EQ(FormatHoleCircleList(*m), u"15; 16; 17; 49");
}

TEST(HoleCircleList, RefusedListStaysAsItWas) {
    struct Case {
        const char16_t* text;
        bool umlaut;
    } cases[] = {
        {u"15; 16; 17 L\u00f6cher", true},
        {u"70000", false}, // does not fit the record's 16 bits
        {u"15-20", false}, // read as 15 and -20
        {u"keine", false},
    };
    for (const Case& c : cases) {
        auto m = FilledMachine();
        auto before = NewMachine();
        *before = *m;
        const ListApplyResult r = ApplyHoleCircleList(*m, c.text);
        // Every refused hole-circle list shares one message, and its umlaut kind is Integers.
        // 70000 is refused because it exceeds 65535.
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failed, OptionsList::HoleCircles);
        EXPECT_EQ(r.message, &kHoleCircleListMessage);
        EXPECT_EQ(r.umlautRefused, c.umlaut);
        if (c.umlaut) {
            EXPECT_EQ(r.umlautKind, NumberListKind::Integers);
        }
        EXPECT_TRUE(SameBytes(*m, *before));
    }
}

// ---------------------------------------------------------------- the page's apply

// ---------------------------------------------------------------- list sizes

namespace {

// "first; first+1; ...", count entries, each pattern with the number.
std::u16string NumberedList(int first, int count, const char* pattern) {
    std::u16string text;
    // NumberedList(1, 3, "%d; ") gives "1; 2; 3; ".
    for (int i = first; i < first + count; ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, pattern, i);
        text.append(entry, entry + std::strlen(entry));
    }
    return text;
}

} // namespace

// A list with more entries than the profile holds is refused as a whole with
// its own message, never cut; the profile keeps what it had. Duplicates
// count once, and 0 x 0 is no block.
TEST(ListSizes, MoreEntriesThanTheProfileHoldsAreRefused) {
    enum Kind { kSpeedList, kBlockList, kHoleList };
    const struct {
        const char* name;
        Kind kind;
        std::u16string text;
        const PageMessage* refusedWith; // nullptr: stored
        size_t stored;
    } cases[] = {
        {"250 speeds", kSpeedList, NumberedList(1, 250, "%d; "), nullptr, 250},
        {"251 speeds", kSpeedList, NumberedList(1, 251, "%d; "), &kTooManySpeedsMessage, 0},
        {"300 speeds, 250 distinct", kSpeedList,
         NumberedList(1, 250, "%d; ") + NumberedList(1, 50, "%d; "), nullptr, 250},
        {"300 pasted speeds", kSpeedList, NumberedList(1000, 300, "%d; "), &kTooManySpeedsMessage,
         0},
        {"249 blocks and 0 x 0", kBlockList, u"0x0; " + NumberedList(1, 249, "%dx1; "), nullptr,
         249},
        {"250 blocks", kBlockList, NumberedList(1, 250, "%dx1; "), &kTooManyParallelBlocksMessage,
         0},
        {"360 hole circles", kHoleList, NumberedList(1, 360, "%d "), nullptr, 360},
        {"361 hole circles", kHoleList, NumberedList(1, 361, "%d "), &kTooManyHoleCirclesMessage,
         0},
    };
    // 250 speeds and 360 hole circles fit, and one more of either is refused. 300 speeds holding
    // 250 distinct values fit because duplicates count once. 249 blocks fit beside 0x0, which
    // takes entry 0, but 250 blocks do not.
    for (const auto& c : cases) {
        auto m = FilledMachine();
        const std::unique_ptr<MachineProfile> before(new MachineProfile(*m));
        ListApplyResult r;
        size_t stored = 0;
        // Speeds and hole circles are counted up to the first zero; blocks are counted from entry
        // 1, past the no-block entry.
        switch (c.kind) {
        case kSpeedList:
            r = ApplySpeedList(*m, c.text);
            while (stored < size_t(kSpindleSpeedCount) && m->SpindleSpeeds[stored] != 0) {
                ++stored;
            }
            break;
        case kBlockList:
            r = ApplyParallelBlockList(*m, c.text, kLengthMetric);
            while (stored + 1 < size_t(kParallelBlockCount) &&
                   m->ParallelBlocks[stored + 1].Height != 0) {
                ++stored;
            }
            break;
        case kHoleList:
            r = ApplyHoleCircleList(*m, c.text);
            stored = Holes(*m).size();
            break;
        }
        EXPECT_EQ(r.ok, c.refusedWith == nullptr) << c.name;
        EXPECT_EQ(r.message, c.refusedWith) << c.name;
        if (c.refusedWith) {
            // A refused list must leave the profile byte-identical to the copy; for a stored list
            // only the entry count is checked.
            EXPECT_EQ(std::memcmp(m.get(), before.get(), sizeof *m), 0) << c.name;
        } else {
            EXPECT_EQ(stored, c.stored) << c.name;
        }
    }
}

// The text form of a full list holds all of its entries and reads back to
// the same values: the page shows and applies it unchanged.
TEST(ListSizes, FullListsReadBackFromTheirTextForm) {
    auto m = NewMachine();
    for (int i = 0; i < kSpindleSpeedCount; ++i) {
        // Steps of 12.5 from 20 across all 250 slots end at 20 + 12.5 * 249 = 3132.5.
        m->SpindleSpeeds[i] = 20.0f + 12.5f * static_cast<float>(i); // up to 3132.5 rpm
    }
    for (int i = 0; i < kHoleCircleCount; ++i) {
        m->HoleCircles[i] = static_cast<uint16_t>(10 + i);
    }
    const std::u16string speeds = FormatSpeedList(*m);
    const std::u16string holes = FormatHoleCircleList(*m);
    // Both texts must be shorter than kOptionsListEditChars so the edit field can hold them whole.
    EXPECT_LT(speeds.size(), kOptionsListEditChars);
    EXPECT_LT(holes.size(), kOptionsListEditChars);
    auto back = NewMachine();
    ASSERT_TRUE(ApplySpeedList(*back, speeds).ok);
    ASSERT_TRUE(ApplyHoleCircleList(*back, holes).ok);
    EXPECT_EQ(Speeds(*back), Speeds(*m));
    EXPECT_EQ(Holes(*back), Holes(*m));
}

TEST(MachinePage1, ApplyStoresEverythingWhenAllListsRead) {
    auto m = NewMachine();
    // The input holds the speed, block and hole-circle texts, then the vice jaw height and the
    // crank turns per head turn.
    const MachinePage1Input in{{u"1400; 2000; 710; 2000"}, {u"0x0; 10x8"}, {u"15; 16"}, 40.0f, 40};
    const ListApplyResult r = ApplyMachinePage1(*m, in, kLengthMetric);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, nullptr);
    EXPECT_EQ(Speeds(*m), Packed({710, 1400, 2000}));
    EXPECT_EQ(m->ParallelBlocks[1].Height, 10.0f);
    EXPECT_EQ(m->ViceJawHeight, 40.0f);
    EXPECT_EQ(Holes(*m), (std::vector<uint16_t>{15, 16}));
    EXPECT_EQ(m->CrankTurnsPerHeadTurn, 40);
}

TEST(MachinePage1, TheFirstFailingListStopsTheApply) {
    auto m = FilledMachine();
    const MachinePage1Input in{{u"710; 1400"}, {u"10x8; 8x10"}, {u"20; 21"}, 40.0f, 60};
    // The lists are applied in the order speeds, blocks, holes, then the two numbers. The blocks
    // fail on 8x10 because its depth is above its height.
    const ListApplyResult r = ApplyMachinePage1(*m, in, kLengthMetric);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, OptionsList::ParallelBlocks);
    EXPECT_EQ(r.message, &kParallelBlockDepthMessage);
    // The speeds, applied before the failure, stay changed. Nothing after the blocks is touched,
    // so the holes and the zero vice jaw and crank values stay.
    EXPECT_EQ(Speeds(*m), Packed({710, 1400}));    // read before the failure
    EXPECT_EQ(m->ParallelBlocks[1].Height, 12.0f); // kept
    EXPECT_EQ(m->ViceJawHeight, 0.0f);             // not reached
    EXPECT_EQ(Holes(*m), (std::vector<uint16_t>{15, 16, 17}));
    EXPECT_EQ(m->CrankTurnsPerHeadTurn, 0);
}

// A list still as shown is not read again and a height not typed stays; a
// list the field cut is refused whole, before anything after it.
TEST(MachinePage1, UnchangedListsAreKeptAndACutListIsRefused) {
    auto m = FilledMachine();
    const std::vector<uint16_t> holes = Holes(*m);
    const float height = m->ParallelBlocks[1].Height;
    // The speed text is marked as still shown, so "garbage" is never read. The block text is
    // marked as cut by the field and is refused with kListTooLongMessage before the holes are
    // reached. No vice jaw height was typed.
    MachinePage1Input in{{u"garbage", true}, {u"5x4", false, true}, {u"20"}, std::nullopt, 60};
    ListApplyResult r = ApplyMachinePage1(*m, in, kLengthMetric);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, OptionsList::ParallelBlocks);
    EXPECT_EQ(r.message, &kListTooLongMessage);
    EXPECT_EQ(m->ParallelBlocks[1].Height, height);
    EXPECT_EQ(Holes(*m), holes);

    // The block text is now marked unchanged, so the stored blocks stay while the holes and crank
    // turns are applied. The ViceJawHeight set by hand survives the untyped height.
    in.parallelBlockList = {u"5x4", true};
    in.holeCircleList = {u"20; 21"};
    m->ViceJawHeight = 33.0f;
    r = ApplyMachinePage1(*m, in, kLengthMetric);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(m->ParallelBlocks[1].Height, height);
    EXPECT_EQ(m->ViceJawHeight, 33.0f);
    EXPECT_EQ(Holes(*m), (std::vector<uint16_t>{20, 21}));
    EXPECT_EQ(m->CrankTurnsPerHeadTurn, 60);
}

// The lists of the default options file survive being shown and applied.
TEST(MachinePage1, DefaultProfileReadsBackFromItsTextForm) {
    auto options = std::unique_ptr<LVT_Options>(new LVT_Options());
    // Parses the default options text and takes its first machine profile, which must have speeds.
    const std::string text = ReadText(LVT_SOURCE_DIR "/settings/default_options.txt");
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(ParseOptionsText(text, *options, nullptr));
    const MachineProfile& original = options->Machines[0];
    ASSERT_NE(original.SpindleSpeeds[0], 0.0f);
    auto m = NewMachine();
    *m = original;
    const std::u16string speeds = FormatSpeedList(*m);
    const std::u16string blocks = FormatParallelBlockList(*m, kLengthMetric);
    const std::u16string holes = FormatHoleCircleList(*m);
    // Feeds the profile's own text forms back through the page apply.
    const MachinePage1Input in{
        {speeds}, {blocks}, {holes}, m->ViceJawHeight, m->CrankTurnsPerHeadTurn};
    ASSERT_TRUE(ApplyMachinePage1(*m, in, kLengthMetric).ok);
    EXPECT_EQ(Speeds(*m), Speeds(original));
    EXPECT_EQ(Holes(*m), Holes(original));
    // Checks the first eight block entries, then the block text again, so formatting stays stable
    // over a round trip.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m->ParallelBlocks[i].Height, original.ParallelBlocks[i].Height) << i;
        EXPECT_EQ(m->ParallelBlocks[i].Height2, original.ParallelBlocks[i].Height2) << i;
    }
    EXPECT_EQ(FormatParallelBlockList(*m, kLengthMetric), blocks);
}

TEST(MachinePage1, MessagesWithoutALanguageLibrary) {
    struct Case {
        const PageMessage* message;
        const char16_t* text;
    } cases[] = {
        {&kSpeedListMessage, u"*Eingabe der Drehzahlen \u00fcberpr\u00fcfen! "},
        {&kParallelBlockListMessage, u"*Eingabe der Parallelst\u00fccke \u00fcberpr\u00fcfen! "},
        {&kParallelBlockDepthMessage,
         u"*Eingabe der Parallelst\u00fccke \u00fcberpr\u00fcfen!\nBei einem Eintrag ist die "
         u"Tiefe gr\u00f6\u00dfer, als die H\u00f6he! "},
    };
    for (const Case& c : cases) {
        // With no library (false and 0) the built-in German texts are used, each starting with an
        // asterisk; the caption is the plain "Error".
        const PageMessageTexts t = ResolvePageMessage(*c.message, false, 0);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.caption, u"Error");
        EXPECT_EQ(c.message->captionId, IDS_ERROR);
        EXPECT_EQ(c.message->icon, PageMessageIcon::Error);
        EXPECT_EQ(c.message->owner, PageMessageOwner::None);
    }
    EXPECT_EQ(kSpeedListMessage.textId, IDS_OPTIONS_CHECK_SPEED_STEPS);
    EXPECT_EQ(kParallelBlockListMessage.textId, IDS_OPTIONS_CHECK_PARALLEL_BLOCKS);
    EXPECT_EQ(kParallelBlockDepthMessage.textId, IDS_OPTIONS_PARALLEL_BLOCK_TOO_DEEP);
}

} // namespace lvt
