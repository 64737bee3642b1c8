/*
 * Exercises the parallel-block calculator from the raw block list through to the dialog texts, the
 * saved bytes, the report and the drawing. The fixture builds a zero-filled settings record with
 * one machine's blocks and jaw height, and opens a session with an empty saved part, which yields
 * default inputs. The tests then write the inputs straight into the session and call
 * DetermineParallelBlocks, UpdateParallelBlocks or SelectParallelBlock. After that they read the
 * session back through the text, report and view builders. The order matters because a
 * determination adds or removes temporary pair and missing entries in the session's list, and the
 * later calls act on that list.
 */
#include "calculators/parallel_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"
#include "common/units.h"
#include "text_ids.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- fixture

struct Block {
    // Stored height in millimetres, written into the settings slot's Height.
    float heightMm;
    float depthMm; // 0: as deep as high, as the settings keep it
};

// Goes through the same storage conversion the program uses, so an inch block carries the exact
// float the settings would hold rather than a hand-computed inches × 25.4.
float InchToMm(double inches) {
    float mm = 0;
    ConvertForStorage(inches, kLengthInch, kConvLength, mm);
    return mm;
}

// Resets every slot of the machine's block array before writing, so blocks left by an earlier call
// never linger behind a shorter list.
void SetBlocks(LVT_Options& o, int machine, const std::vector<Block>& blocks) {
    // Writes into the settings record in place; callers pass no more blocks than the array has
    // slots after entry 0.
    ParallelBlockEntry* list = o.Machines[machine].ParallelBlocks;
    for (int i = 0; i < kParallelBlockCount; ++i)
        list[i] = ParallelBlockEntry{};
    // Blocks go into slots 1..n and slot 0 stays empty, because the built list always starts with
    // its own "no blocks" entry at index 0.
    for (size_t i = 0; i < blocks.size(); ++i) {
        list[i + 1].Height = blocks[i].heightMm;
        list[i + 1].Height2 = blocks[i].depthMm;
    }
}

// The settings record is 9.6 MB: on the heap, zero-filled like the program's.
std::unique_ptr<LVT_Options> Options(uint8_t unit, const std::vector<Block>& blocks, float jawMm,
                                     float safetyMm = 0) {
    // make_unique value-initialises the record, so every machine other than those set here has no
    // blocks and a jaw height of 0.
    auto o = std::make_unique<LVT_Options>();
    // Unit 0 shows millimetres and unit 1 inches, as the expected texts throughout this file show.
    o->LengthUnit = unit;
    // The safety value is added to the required height, as the case that raises x from 31 to 33
    // shows.
    o->SafetyValue = safetyMm;
    o->Machines[0].ViceJawHeight = jawMm;
    SetBlocks(*o, 0, blocks);
    return o;
}

// Wraps FallbackText so it fits the TextLookup signature; the expected texts starting with '*'
// below come from this lookup.
std::u16string Builtin(uint32_t id) {
    return FallbackText(id);
}
const TextLookup kBuiltin = Builtin;

// A zero-filled saved part gives the default inputs (24, 14, 1, 18 and the profile's jaw height)
// and selects entry 1, as the defaults test checks.
PshSession Open(const LVT_Options& o) {
    PshSession s;
    // Value-initialised, so Valid is 0 and nothing from an earlier run is restored.
    PshSavedInputs part{};
    OpenParallelBlocks(s, o, part);
    return s;
}

// Inputs in the display unit: Wh, S, O, Wd, J.
void SetInputs(PshSession& s, float wh, float sd, float o, float wd, float j) {
    // Sets the session fields directly, bypassing EditParallelBlocksField, so no text checks or
    // magnitude rules apply to these values.
    s.workpieceHeight = wh;
    s.sideDepth = sd;
    s.overhang = o;
    s.workpieceDepth = wd;
    s.jawHeight = j;
}

// Builds the same slot array as the settings record but in a plain vector, so the search tests
// need no 9.6 MB record.
std::vector<PshListEntry> List(const std::vector<Block>& blocks) {
    // Value-initialised: slot 0 and every slot after the given blocks stay empty.
    std::vector<ParallelBlockEntry> list(kParallelBlockCount);
    for (size_t i = 0; i < blocks.size(); ++i) {
        list[i + 1].Height = blocks[i].heightMm;
        list[i + 1].Height2 = blocks[i].depthMm;
    }
    return BuildParallelBlockList(list.data());
}

using Fields = std::map<uint16_t, std::u16string>;

// Keys each result text by its control ID; any ID that ParallelBlocksResultTexts does not return
// later reads as an empty string.
Fields ResultFields(const PshSession& s) {
    Fields f;
    for (const PshFieldText& t : ParallelBlocksResultTexts(s, kBuiltin))
        f[t.controlId] = t.text;
    return f;
}

// The six result fields in the window's order: recommended, required, height
// above, depth below, percentage, clearance.
std::vector<std::u16string> Six(const PshSession& s) {
    // operator[] default-inserts, so a field the calculator leaves out compares equal to an empty
    // text, as in the side-depth case.
    Fields f = ResultFields(s);
    return {f[IDC_PSH_RECOMMENDED], f[IDC_PSH_REQUIRED], f[IDC_PSH_HEIGHT_ABOVE],
            f[IDC_PSH_DEPTH_BELOW], f[IDC_PSH_PERCENT],  f[IDC_PSH_CLEARANCE]};
}

// The fallback text every result field shows when its value cannot be computed.
const std::u16string kErr = u"*Error";

// ---------------------------------------------------------------- the search

struct SearchCase {
    // Printed with each failed expectation to tell the table rows apart.
    const char* name;
    std::vector<Block> blocks;
    // Required height x in millimetres, passed as a double so fractional and negative needs can be
    // probed.
    double x;
    PshFound found;
    float height; // r, or a + b
    // List index expected for a single block; pairs and misses are checked without it.
    int32_t index;
};

// The search takes the entry nearest to x; a tie goes to the lower index. If that entry lies below
// x, the next entry is taken instead. Example: for x = 3 the nearest is entry 0 (height 0,
// distance 3 against 7 for the 10), which lies below, so block 1 is returned. Only when x lies
// above every block is a pair of two different blocks summing to ceil(x) searched.
TEST(FindParallelBlocks, NearestEntryNextWhenBelowAndPairs) {
    // Stored depth 0 means each block is as deep as it is high.
    const std::vector<Block> five = {{10, 0}, {20, 0}, {25, 0}, {30, 0}, {35, 0}};
    const SearchCase cases[] = {
        {"nearest 30 lies below 31: the next one", five, 31, PshFound::Single, 35, 5},
        {"exactly an entry", five, 30, PshFound::Single, 30, 4},
        {"nearest above x", five, 29, PshFound::Single, 30, 4},
        // 27.5 is as near to 25 as to 30: the lower index wins, then lies below.
        {"midway: lower entry, then the next", five, 27.5, PshFound::Single, 30, 4},
        {"below the first block: entry 0, then block 1", five, 3, PshFound::Single, 10, 1},
        {"no height needed", five, 0, PshFound::Single, 0, 0},
        {"negative x", five, -5, PshFound::Single, 0, 0},
        {"above every block: 10 + 20", {{10, 0}, {12, 0}, {20, 0}}, 30, PshFound::Pair, 30, 0},
        {"ceil(29.2) = 30 = 10 + 20", {{10, 0}, {20, 0}}, 29.2, PshFound::Pair, 30, 0},
        {"no pair", {{10, 0}, {12, 0}}, 30, PshFound::None, 0, 0},
        {"two equal heights are never combined", {{10, 0}, {15, 0}}, 20, PshFound::None, 0, 0},
        // Decimal heights are compared at 5 decimals: 12.7f + 17.3f is 30.
        {"decimal pair", {{12.7f, 0}, {17.3f, 0}}, 29.5, PshFound::Pair, 30, 0},
        // 40 - 27.3 in single precision is 12.7000008: still the 12.7 block.
        {"x from arithmetic meets a decimal block",
         {{12.7f, 0}, {20, 0}},
         40.0f - 27.3f,
         PshFound::Single,
         12.7f,
         1},
        {"empty list", {}, 5, PshFound::None, 0, 0},
    };
    // Each row builds a fresh list, so no temporary entry from one search reaches the next.
    for (const SearchCase& c : cases) {
        const PshSearchResult r = FindParallelBlocks(List(c.blocks), c.x);
        EXPECT_EQ(r.found, c.found) << c.name;
        // Height and index only have meaning for a single block; a miss checks only the found
        // kind.
        if (c.found == PshFound::Single) {
            EXPECT_FLOAT_EQ(r.heightMm, c.height) << c.name;
            EXPECT_EQ(r.index, c.index) << c.name;
        }
        if (c.found == PshFound::Pair) {
            // A pair is checked by its sum only; which two blocks make it is the subject of the
            // next test.
            EXPECT_FLOAT_EQ(r.pairAMm + r.pairBMm, c.height) << c.name;
        }
    }
}

// Pairs are searched in list order with the lower block first, so the first match wins even when
// other blocks also sum to x.
TEST(FindParallelBlocks, PairIsTheFirstInListOrderWithTheLargerDepth) {
    // 10 + 20 comes before 12 + 18; the depth of the pair is the larger one.
    const auto list = List({{10, 8}, {12, 0}, {18, 0}, {20, 15}});
    // x = 30: 10 + 20 is met with the first block as partner before 12 + 18 is reached.
    const PshSearchResult r = FindParallelBlocks(list, 30);
    ASSERT_EQ(r.found, PshFound::Pair);
    EXPECT_FLOAT_EQ(r.pairAMm, 10);
    EXPECT_FLOAT_EQ(r.pairBMm, 20);
    // The depth of a pair is max(8, 15) = 15, not that of the first block.
    EXPECT_FLOAT_EQ(r.pairDepthMm, 15);
}

// With 249 blocks the list is exactly entry 0 plus 249 blocks, so no empty slot marks its end and
// the search must stop at the list size.
TEST(FindParallelBlocks, FullListHasNoTerminatingEntryAndStillPairs) {
    // 249 blocks of 1 to 249 mm fill the list; x = 300 lies above the last one
    // (its next entry would be index 250, outside the list) and 51 + 249 makes it.
    std::vector<Block> blocks;
    for (int h = 1; h <= 249; ++h)
        blocks.push_back({static_cast<float>(h), 0});
    const auto list = List(blocks);
    ASSERT_EQ(list.size(), 250u);
    // x = 300: the nearest is 249 at index 249, which lies below, and index 250 does not exist, so
    // the pair search runs. Partners 1..50 would need 251..299, which are missing, so 51 + 249 is
    // the first match.
    const PshSearchResult r = FindParallelBlocks(list, 300);
    ASSERT_EQ(r.found, PshFound::Pair);
    EXPECT_FLOAT_EQ(r.pairAMm, 51);
    EXPECT_FLOAT_EQ(r.pairBMm, 249);
    // An exact match at the very last index is still returned as a single block.
    EXPECT_EQ(FindParallelBlocks(list, 249).index, 249);
}

// ---------------------------------------------------------------- the list

TEST(ParallelBlockList, EntriesUpToTheLastUsedBlockWithTheirDepth) {
    // Slots 3 and 4 are empty (height 0) between used ones; the list still runs to slot 5, the
    // last used block.
    auto o = Options(0, {{10, 8}, {12, 0}, {0, 0}, {0, 0}, {30, 20}}, 40);
    const auto list = BuildParallelBlockList(o->Machines[0].ParallelBlocks);
    // The empty slots stay in the list, so list indices keep matching slot numbers.
    ASSERT_EQ(list.size(), 6u); // entry 0, blocks 1..5 (3 and 4 empty in between)
    EXPECT_EQ(list[0].kind, PshEntryKind::NoBlocks);
    EXPECT_FLOAT_EQ(list[1].depthMm, 8);
    // A stored depth of 0 becomes the block's own height in the list entry.
    EXPECT_FLOAT_EQ(list[2].depthMm, 12) << "a block as deep as high is stored with depth 0";
    EXPECT_FLOAT_EQ(list[5].heightMm, 30);
    // The settings record itself is only read.
    EXPECT_EQ(o->Machines[0].ParallelBlocks[1].Text[0], u'\0');
}

// Metric texts show height x depth with two decimals; inch texts show four decimals followed by
// the same sizes in 128ths. Pair and missing entries use their own fallback texts; an inch pair
// shows decimals only, with no fractions.
TEST(ParallelBlockList, TextsInBothUnitSystems) {
    struct Case {
        const char* name;
        uint8_t unit;
        PshListEntry entry;
        std::u16string text;
    };
    // Fields in order: kind, height, depth, then the pair's two heights (all mm), as the pair
    // entry 30 = 10 + 20 with depth 15 shows.
    PshListEntry block{PshEntryKind::Block, 10, 8, 0, 0};
    PshListEntry square{PshEntryKind::Block, 12, 12, 0, 0};
    // Converted through storage so the inch texts meet exact values such as 1.0000 and 0.5000.
    PshListEntry inchBlock{PshEntryKind::Block, InchToMm(1), InchToMm(0.5), 0, 0};
    PshListEntry odd{PshEntryKind::Block, 30, 20, 0, 0};
    PshListEntry pair{PshEntryKind::Pair, 30, 15, 10, 20};
    // Height 31 is carried but does not appear in the missing entry's text.
    PshListEntry missing{PshEntryKind::Missing, 31, 0, 0, 0};
    const Case cases[] = {
        {"entry 0", 0, PshListEntry{}, u"*Ohne Parallelstücke "},
        {"block", 0, block, u"*Höhe  10.00x8.00 *Tiefe  "},
        {"square block", 0, square, u"*Höhe  12.00x12.00 *Tiefe  "},
        {"inch block", 1, inchBlock, u"*Höhe  1.0000x0.5000 *Tiefe   1x1/2"},
        // 30 mm = 1.1811 in = 1 23/128; 20 mm = 0.7874 in = 101/128.
        {"inch block in mm sizes", 1, odd, u"*Höhe  1.1811x0.7874 *Tiefe   1 23/128x101/128"},
        {"pair", 0, pair, u"*Kombiniert: 10.00 und 20.00"},
        {"inch pair", 1, pair, u"*Kombiniert: 0.3937 und 0.7874"},
        {"missing parallel", 0, missing, u"*Parallelstück nicht vorhanden "},
    };
    // The unit comes from the case, not from settings, so one entry is checked in both systems.
    for (const Case& c : cases)
        EXPECT_EQ(ParallelBlockEntryText(c.entry, c.unit, kBuiltin), c.text) << c.name;
}

// ---------------------------------------------------------------- inch fractions

TEST(InchFraction, WholeInchesAnd128ths) {
    struct Case {
        double inches;
        InchFraction f;
        std::u16string text;
    };
    const Case cases[] = {
        {1.0, {1, 0, 0}, u"1"},
        {0.5, {0, 1, 2}, u"1/2"},
        {1.75, {1, 3, 4}, u"1 3/4"},
        {0.0625, {0, 1, 16}, u"1/16"},
        {1.1811, {1, 23, 128}, u"1 23/128"},
        {2.9999, {3, 0, 0}, u"3"}, // 128/128 is a whole inch
        {0.999, {1, 0, 0}, u"1"},
        {0.002, {0, 0, 0}, u""},
        {0, {0, 0, 0}, u""},
        {-1, {0, 0, 0}, u""},
    };
    for (const Case& c : cases) {
        const InchFraction f = InchFractionOf(c.inches);
        EXPECT_EQ(f.whole, c.f.whole) << c.inches;
        EXPECT_EQ(f.numerator, c.f.numerator) << c.inches;
        EXPECT_EQ(f.denominator, c.f.denominator) << c.inches;
        // The text omits a zero whole part ("1/2") and a zero fraction ("1"), and joins both with
        // a space ("1 3/4").
        EXPECT_EQ(InchFractionText(f), c.text) << c.inches;
    }
}

// ---------------------------------------------------------------- "Calc PSHeight"

struct DetermineCase {
    // Names each row in failure output.
    const char* name;
    uint8_t unit;
    // The machine-0 block list written by Options; jaw height there is 40 mm but the row's J
    // overrides it in the session.
    std::vector<Block> blocks; // mm
    // Added to x, stored in millimetres whatever the unit.
    float safetyMm;
    float wh, sd, o, wd, j; // display unit
    // Messages DetermineParallelBlocks returns, in order; empty means the result is shown without
    // a box.
    std::vector<PshMessage> messages;
    std::vector<std::u16string> six;
    // Expected list index after the determination; one past the last block means a temporary entry
    // was appended.
    int32_t selected;
    std::u16string selectedText;
    // Whether the outcome asks for a report to be written.
    bool report;
};

// In every row x = J − (Wh − S − O) + safety. First row: 40 − (24 − 14 − 1) = 31. The nearest
// block, 30, lies below 31, so 35 is recommended. The height above the jaws is 35 + 24 − 40 = 19
// and the depth below them is 40 − 35 = 5, which is 5 / 24 = 20.83 %. The clearance is 35 + 9 − 40
// = 4.
std::vector<DetermineCase> DetermineCases() {
    const std::vector<Block> five = {{10, 0}, {20, 0}, {25, 0}, {30, 0}, {35, 0}};
    // Half, three-quarter, one, one-and-a-quarter and one-and-a-half inch blocks, converted
    // through storage so the inch results land on exact quarters.
    const std::vector<Block> inchBlocks = {{InchToMm(0.5), 0},
                                           {InchToMm(0.75), 0},
                                           {InchToMm(1), 0},
                                           {InchToMm(1.25), 0},
                                           {InchToMm(1.5), 0}};
    using M = PshMessage;
    return {
        {"metric: x = 31, the 30 lies below, 35 recommended",
         0,
         five,
         0,
         24,
         14,
         1,
         18,
         40,
         {},
         {u"35.00", u"31.00", u"19.00", u" 5.00", u"20.83", u" 4.00"},
         5,
         u"*Höhe  35.00x35.00 *Tiefe  ",
         true},
        // Wh - S - O of the typed 24.3, 14.1 and 1.2 is 8.9999988 in single
        // precision: x is still 31, the 31 block, not the next one.
        {"metric: decimal inputs meet a block exactly",
         0,
         {{10, 0}, {20, 0}, {31, 0}, {35, 0}},
         0,
         24.3f,
         14.1f,
         1.2f,
         18,
         40,
         {},
         {u"31.00", u"31.00", u"15.30", u" 9.00", u"37.04", u" 0.00"},
         3,
         u"*Höhe  31.00x31.00 *Tiefe  ",
         true},
        {"metric: decimal inputs, pair for ceil(29)",
         0,
         {{10, 0}, {19, 0}},
         0,
         24.3f,
         14.1f,
         1.2f,
         18,
         38,
         {M::PairAvailable},
         {u"29.00", u"29.00", u"15.30", u" 9.00", u"37.04", u" 0.00"},
         3,
         u"*Kombiniert: 10.00 und 19.00",
         true},
        {"metric: the safety value raises x to 33",
         0,
         five,
         2,
         24,
         14,
         1,
         18,
         40,
         {},
         {u"35.00", u"33.00", u"19.00", u" 5.00", u"20.83", u" 4.00"},
         5,
         u"*Höhe  35.00x35.00 *Tiefe  ",
         true},
        {"metric: pair 10 + 20",
         0,
         {{10, 0}, {12, 0}, {20, 0}},
         0,
         24,
         14,
         1,
         18,
         39,
         {M::PairAvailable},
         {u"30.00", u"30.00", u"15.00", u" 9.00", u"37.50", u" 0.00"},
         4,
         u"*Kombiniert: 10.00 und 20.00",
         true},
        {"metric: no parallel, no pair",
         0,
         {{10, 0}, {12, 0}},
         0,
         24,
         14,
         1,
         18,
         40,
         {M::ParallelMissing},
         {u"-", u"31.00", kErr, kErr, kErr, kErr},
         3,
         u"*Parallelstück nicht vorhanden ",
         true},
        {"metric: no parallel needed",
         0,
         five,
         0,
         24,
         2,
         1,
         18,
         5,
         {},
         {u" 0.00", u" 0.00", u"19.00", u" 5.00", u"20.83", u"16.00"},
         0,
         u"*Ohne Parallelstücke ",
         true},
        // ceil(x) = 39 = J - 1 exactly: a height that still fits, recommended.
        {"metric: ceil(x) = J - 1 is recommended",
         0,
         {{10, 0}, {20, 0}, {39, 0}},
         0,
         24,
         21.5f,
         1,
         18,
         40,
         {},
         {u"39.00", u"38.50", u"23.00", u" 1.00", u" 4.17", u" 0.50"},
         3,
         u"*Höhe  39.00x39.00 *Tiefe  ",
         true},
        // ceil(x) = 40 > J - 1: too deep, treated as a missing parallel.
        {"metric: ceil(x) above J - 1",
         0,
         five,
         9,
         24,
         14,
         1,
         18,
         40,
         {M::MachiningTooDeep},
         {kErr, kErr, kErr, kErr, kErr, kErr},
         6,
         u"*Parallelstück nicht vorhanden ",
         true},
        // Too deep and implausible: the message once, six errors, no report.
        {"metric: rest 0.5 mm",
         0,
         five,
         0,
         10,
         8,
         1.5f,
         18,
         40,
         {M::MachiningTooDeep},
         {kErr, kErr, kErr, kErr, kErr, kErr},
         0,
         u"*Ohne Parallelstücke ",
         false},
        {"metric: side depth = height",
         0,
         five,
         0,
         24,
         24,
         1,
         18,
         40,
         {M::SideDepthTooLarge},
         {u"", u"", u"", u"", u"", u""},
         1,
         u"*Höhe  10.00x10.00 *Tiefe  ",
         false},
        // Rest 11/16 in, x = 2 - 0.6875 = 1.3125 in: 1 1/4 lies below, 1 1/2.
        {"inch: 1 1/2 recommended",
         1,
         inchBlocks,
         0,
         1.5f,
         0.75f,
         0.0625f,
         1,
         2,
         {},
         {u"1.5000", u"1.3125", u"1.0000", u"0.5000", u"33.33", u"0.1875"},
         5,
         u"*Höhe  1.5000x1.5000 *Tiefe   1 1/2x1 1/2",
         true},
        // x = 1.5 - 0.5 in = 25.40005 mm, ceil 26 = 10 + 16 mm.
        {"inch: pair of metric blocks",
         1,
         {{10, 0}, {16, 0}},
         0,
         1,
         0.5f,
         0,
         1,
         1.5f,
         {M::PairAvailable},
         {u"1.0236", u"1.0000", u"0.5236", u"0.4764", u"47.64", u"0.0236"},
         3,
         u"*Kombiniert: 0.3937 und 0.6299",
         true},
        {"inch: no parallel",
         1,
         inchBlocks,
         0,
         1.5f,
         0.75f,
         0.0625f,
         1,
         3,
         {M::ParallelMissing},
         {u"-", u"2.3125", kErr, kErr, kErr, kErr},
         6,
         u"*Parallelstück nicht vorhanden ",
         true},
    };
}

// Each row starts from its own settings and session, so temporary list entries and selections
// never carry across rows.
TEST(DetermineParallelBlocks, CasesInBothUnitSystems) {
    for (const DetermineCase& c : DetermineCases()) {
        // Jaw height 40 goes into the profile, but SetInputs then writes the row's own J into the
        // session.
        auto o = Options(c.unit, c.blocks, 40, c.safetyMm);
        PshSession s = Open(*o);
        SetInputs(s, c.wh, c.sd, c.o, c.wd, c.j);
        const PshOutcome out = DetermineParallelBlocks(s);
        EXPECT_EQ(out.messages, c.messages) << c.name;
        EXPECT_EQ(Six(s), c.six) << c.name;
        // Guards the list-text lookup below against an index past the end.
        ASSERT_LT(s.selected, static_cast<int32_t>(s.list.size())) << c.name;
        EXPECT_EQ(s.selected, c.selected) << c.name;
        // The selected entry's list text shows whether a single block, a pair, entry 0 or the
        // missing marker was chosen.
        EXPECT_EQ(ParallelBlocksListTexts(s, kBuiltin)[s.selected], c.selectedText) << c.name;
        EXPECT_EQ(out.writeReport, c.report) << c.name;
    }
}

// x = 39 − 9 = 30 needs the pair 10 + 20, which is selected with height 30 and depth 15 in the
// same step.
TEST(DetermineParallelBlocks, PairCountsWithItsHeightAndLargerDepthAtOnce) {
    // Entry 1 (10 x 8) is selected before; the pair 10 + 20 carries the 15 mm
    // depth of the 20 block: 2 x 15 > Wd 28 is a depth warning right away.
    auto o = Options(0, {{10, 8}, {12, 0}, {20, 15}}, 39);
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 28, 39);
    DetermineParallelBlocks(s);
    EXPECT_FLOAT_EQ(s.parallelHeightMm, 30);
    EXPECT_FLOAT_EQ(s.parallelDepthMm, 15);
    EXPECT_TRUE(s.view.warnings.depth);
    // Choosing the pair entry again later gives the same values.
    SelectParallelBlock(s, 1);
    SelectParallelBlock(s, 4);
    EXPECT_FLOAT_EQ(s.parallelDepthMm, 15);
    EXPECT_TRUE(s.view.warnings.depth);
}

// The first run with J = 39 appends the pair 10 + 20 as entry 4, giving five entries.
TEST(DetermineParallelBlocks, NextDeterminationRemovesTheTemporaryEntry) {
    auto o = Options(0, {{10, 0}, {12, 0}, {20, 0}}, 39);
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 18, 39);
    DetermineParallelBlocks(s);
    ASSERT_EQ(s.list.size(), 5u);
    // x = 30 − 9 = 21: the 20 block lies below and is the last one, and the sums 22, 30 and 32
    // miss 21.
    s.jawHeight = 30; // x = 21: the 20 lies below, nothing above it; 21 is no pair
    const PshOutcome out = DetermineParallelBlocks(s);
    EXPECT_EQ(out.messages, std::vector<PshMessage>{PshMessage::ParallelMissing});
    // Still five entries: the pair is dropped before the missing marker is appended, so temporary
    // entries never pile up.
    ASSERT_EQ(s.list.size(), 5u);
    EXPECT_EQ(s.list[4].kind, PshEntryKind::Missing);
    EXPECT_FLOAT_EQ(s.list[4].heightMm, 21);
}

// ---------------------------------------------------------------- "UpdateScr" and the list

TEST(UpdateParallelBlocks, PlausibilityBands) {
    struct Case {
        float wh, sd, o;
        bool accepted;
    };
    const Case cases[] = {
        {24, 14, 1, true},      {10, 8, 1.5f, false}, // rest 0.5
        {30, 27.8f, 1, true},                         // rest 1.2 tolerates 96 %
        {10, 8.6f, 0.8f, true},                       // 94 % tolerates a rest of 0.6
        {100, 95, 1, false},                          // rest 4 but 96 %
        {20, 18, 1, true},                            // rest 1, 95 %
        {10, 9, 0.5f, false},                         // rest 0.5, 95 %
        {0, 0, 0, false},
    };
    // One settings record serves every row; each row opens a fresh session from it.
    auto o = Options(0, {{10, 0}}, 40);
    for (const Case& c : cases) {
        PshSession s = Open(*o);
        SetInputs(s, c.wh, c.sd, c.o, 18, 40);
        const PshOutcome out = UpdateParallelBlocks(s);
        EXPECT_EQ(out.writeReport, c.accepted) << c.wh << " " << c.sd << " " << c.o;
        EXPECT_EQ(out.messages.empty(), c.accepted) << c.wh << " " << c.sd << " " << c.o;
        // The view's valid flag follows acceptance, and the drawing depends on it.
        EXPECT_EQ(s.view.valid, c.accepted);
        if (!c.accepted) {
            // A rejected input replaces all six result fields with the error text.
            EXPECT_EQ(Six(s), std::vector<std::u16string>(6, kErr));
        }
    }
}

// With no determination run, the results follow whichever entry is selected. The clearance shows
// 0.00 when the tool's lowest point stays below the jaw top: for the 20 block, 20 + 9 − 40 is
// negative, and it shows as 0.00. The 40 block leaves 40 + 9 − 40 = 9.
TEST(UpdateParallelBlocks, ResultsForThePositionOfTheParallel) {
    struct Case {
        const char* name;
        int32_t entry;
        std::vector<std::u16string> four; // above, below, percentage, clearance
    };
    // Wh 24, S 14, O 1 in 40 mm jaws; blocks 20, 28 and 40.
    const Case cases[] = {
        // 40 mm below the jaw top, but the workpiece is only 24 high: all of it.
        {"no parallel: clamped whole", 0, {u" 0.00", u"24.00", u"100.00", u" 0.00"}},
        {"20 mm parallel", 1, {u" 4.00", u"20.00", u"83.33", u" 0.00"}},
        {"half in the jaws", 2, {u"12.00", u"12.00", u"50.00", u" 0.00"}},
        {"parallel at jaw height: nothing clamped", 3, {u"24.00", u" 0.00", u" 0.00", u" 9.00"}},
    };
    auto o = Options(0, {{20, 0}, {28, 0}, {40, 0}}, 40);
    for (const Case& c : cases) {
        PshSession s = Open(*o);
        SetInputs(s, 24, 14, 1, 18, 40);
        // Entry indices 1..3 are the 20, 28 and 40 blocks; 0 is no parallel.
        SelectParallelBlock(s, c.entry);
        UpdateParallelBlocks(s);
        const auto six = Six(s);
        // Only the last four fields are compared, since without a determination the first two are
        // not filled.
        EXPECT_EQ(std::vector<std::u16string>(six.begin() + 2, six.end()), c.four) << c.name;
    }
}

// After the determination the list is no parallel, 10, 12, 20 and the pair.
TEST(SelectParallelBlock, EntryValuesAndTemporaryEntries) {
    auto o = Options(0, {{10, 0}, {12, 0}, {20, 0}}, 39);
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 18, 39);
    DetermineParallelBlocks(s); // the pair 10 + 20 is entry 4
    // "Without parallels" after a pair is really without parallels.
    PshOutcome out = SelectParallelBlock(s, 0);
    EXPECT_FLOAT_EQ(s.parallelHeightMm, 0);
    EXPECT_EQ(Six(s)[3], u"24.00"); // on the floor of the vice, all of it below the jaw top
    EXPECT_FALSE(out.writeReport);
    EXPECT_EQ(s.list.size(), 5u) << "the pair entry stays until the next determination";
    // A repeated selection brings no message and no result change.
    EXPECT_TRUE(SelectParallelBlock(s, 0).messages.empty());
    EXPECT_FALSE(SelectParallelBlock(s, 0).resultsChanged) << "the same entry again";

    // A missing parallel's marker goes with the next update.
    s.jawHeight = 60;
    DetermineParallelBlocks(s);
    ASSERT_EQ(s.list.back().kind, PshEntryKind::Missing);
    // Choosing a real block drops the missing marker from the list and reports the list as
    // changed.
    out = SelectParallelBlock(s, 2);
    EXPECT_TRUE(out.listChanged);
    EXPECT_EQ(s.list.size(), 4u);
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(Six(s)[0], u"-") << "the recommendation stays";

    // A new determination appends the marker again. The update that follows drops it and falls
    // back to entry 0, so results for no parallel replace the errors.
    DetermineParallelBlocks(s);
    out = UpdateParallelBlocks(s);
    EXPECT_EQ(s.list.size(), 4u);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(Six(s)[2], u" 0.00"); // results for no parallel instead of errors
    EXPECT_TRUE(out.writeReport);
}

// ---------------------------------------------------------------- messages and fields

TEST(ParallelBlocksMessage, TextsAndCaptions) {
    // Blocks 10 and 12 with J 40 leave x = 31 unmet, so the missing message carries the required
    // height.
    auto o = Options(0, {{10, 0}, {12, 0}}, 40);
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 18, 40);
    DetermineParallelBlocks(s);
    // The required height is formatted into the message text in the display unit.
    PshMessageBox m = ParallelBlocksMessage(s, PshMessage::ParallelMissing, kBuiltin);
    EXPECT_EQ(m.text, u"*Ein Parallelstück von mindestens 31.00* mm ist erforderlich,\naber "
                      u"unter den verfügbaren Parallelstücken nicht vorhanden.");
    EXPECT_EQ(m.captionId, IDS_PSH_MISSING_CAPTION);
    m = ParallelBlocksMessage(s, PshMessage::SideDepthTooLarge, kBuiltin);
    EXPECT_EQ(m.text, u"*Seitliche Frästiefe ist größer, als die Höhe des Werkstücks");
    EXPECT_EQ(m.captionId, IDS_ERROR);
    m = ParallelBlocksMessage(s, PshMessage::MachiningTooDeep, kBuiltin);
    EXPECT_EQ(m.text, u"*Bearbeitungstiefe oder Überhangtiefe zu groß");
    EXPECT_EQ(m.captionId, IDS_ERROR);
    // Only the start of the pair message is compared, since the rest depends on the pair found.
    EXPECT_EQ(ParallelBlocksMessage(s, PshMessage::PairAvailable, kBuiltin).text.substr(0, 40),
              u"*Benötigtes Parallelstück nicht vorhande");
}

// Field editing accepts a comma as the decimal point, drops spaces and stores the magnitude of a
// negative entry. A rewrite is asked for when the sign was dropped, shown as the formatted
// magnitude. A rewrite is also asked for when the text was cut at a second point or a stray
// character; the value then stays unchanged.
TEST(EditParallelBlocksField, ChecksAndTakesTheMagnitude) {
    struct Case {
        uint8_t unit;
        std::u16string typed;
        bool rewrite;
        std::u16string written;
        float value; // stored when the text was not cut
    };
    const Case cases[] = {
        {0, u"12,5", false, u"", 12.5f}, {0, u"-5", true, u" 5.00", 5},
        {0, u" 2 4 ", false, u"", 24},   {0, u"12.5.3", true, u"12.5", -1},
        {0, u"7x", true, u"7", -1},      {1, u"-0.5", true, u"0.5000", 0.5f},
    };
    auto metric = Options(0, {}, 40);
    auto inch = Options(1, {}, 40);
    for (const Case& c : cases) {
        PshSession s = Open(c.unit ? *inch : *metric);
        // The -1 marker shows whether the edit stored a value: it survives only when the typed
        // text was cut.
        s.sideDepth = -1;
        const PshFieldEdit e = EditParallelBlocksField(s, IDC_PSH_SIDE_DEPTH, c.typed);
        EXPECT_EQ(e.rewrite, c.rewrite) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(e.text, c.written);
        EXPECT_FLOAT_EQ(s.sideDepth, c.value);
    }
    PshSession s = Open(*metric);
    // Edits of a result field are not checked or rewritten.
    EXPECT_FALSE(EditParallelBlocksField(s, IDC_PSH_RECOMMENDED, u"-3").rewrite);
}

TEST(ParallelBlocksInputTexts, DefaultsInBothUnitSystems) {
    // Jaw height 0 in the profile makes the session fall back to 40 mm.
    auto metric = Options(0, {{10, 8}}, 0);
    // 50.8 mm, so the inch jaw text is exactly 2.0000.
    auto inch = Options(1, {{10, 8}}, 50.8f);
    auto texts = [](const PshSession& s) {
        std::vector<std::u16string> out;
        for (const PshFieldText& t : ParallelBlocksInputTexts(s))
            out.push_back(t.text);
        return out;
    };
    // Wh, S, O, Wd, J; a profile without a jaw height gets 40 mm.
    PshSession s = Open(*metric);
    EXPECT_EQ(texts(s),
              (std::vector<std::u16string>{u"24.00", u"14.00", u" 1.00", u"18.00", u"40.00"}));
    // Opening selects entry 1, the first block, and takes its stored depth of 8 mm.
    EXPECT_EQ(s.selected, 1);
    EXPECT_FLOAT_EQ(s.parallelDepthMm, 8);
    // The same millimetre defaults shown in inches: 24 mm becomes 0.9449 and 18 mm becomes 0.7087.
    s = Open(*inch);
    EXPECT_EQ(texts(s),
              (std::vector<std::u16string>{u"0.9449", u"0.5512", u"0.0394", u"0.7087", u"2.0000"}));
}

// ---------------------------------------------------------------- saved inputs

TEST(ParallelBlocksSavedInputs, BytesOfTheSavedPart) {
    auto o = Options(0, {{10, 8}}, 40);
    PshSession s = Open(*o);
    s.autoOpen = true;
    PshSavedInputs part;
    // Filling with 0xAB first shows which bytes the save writes and which it leaves alone.
    std::memset(&part, 0xAB, sizeof part);
    SaveParallelBlocksInputs(s, part);
    const uint8_t expected[36] = {
        0x00, 0x00, 0x90, 0x41, // Wd 18
        0x00, 0x00, 0xC0, 0x41, // Wh 24
        0x00, 0x00, 0x20, 0x42, // J 40
        0x00, 0x00, 0x60, 0x41, // S 14
        0x00, 0x00, 0x80, 0x3F, // O 1
        0x00, 0x00, 0x20, 0x41, // Ph 10
        0x00, 0x00, 0x00, 0x41, // Pd 8
        0x00, 0x00, 0x00, 0x00, // machine 0
        0x00, 0x01, 0x01, 0x01, // not calculated, auto-open, index 1, valid
    };
    // The written prefix must match the expected layout byte for byte.
    EXPECT_EQ(std::memcmp(&part, expected, sizeof expected), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&part);
    // Every byte after the written prefix stays untouched by the save.
    for (size_t i = sizeof expected; i < sizeof part; ++i)
        EXPECT_EQ(bytes[i], 0xAB) << "reserved byte " << i;
}

TEST(ParallelBlocksSavedInputs, RoundTripInBothUnitSystems) {
    // Metric rows use the pair 10 + 20; inch rows use the same inputs in inches, with J 1.5354
    // standing close to 39 mm.
    for (uint8_t unit : {0, 1}) {
        auto o = Options(unit, {{10, 0}, {12, 0}, {20, 15}}, 39);
        PshSession s = Open(*o);
        const float wh = unit ? 1.5f : 24, sd = unit ? 0.75f : 14, ov = unit ? 0.0625f : 1;
        const float wd = unit ? 1 : 18, j = unit ? 1.5354f : 39;
        SetInputs(s, wh, sd, ov, wd, j);
        s.autoOpen = true;
        // Determines before saving, so the saved part carries a calculated result and a selection
        // to restore.
        DetermineParallelBlocks(s); // metric: the pair 10 + 20
        PshSavedInputs part{};
        SaveParallelBlocksInputs(s, part);

        PshSession r;
        // Restoring into a fresh session reports every part changed, but asks for no report.
        const PshOutcome out = OpenParallelBlocks(r, *o, part);
        EXPECT_TRUE(out.inputsChanged && out.listChanged && out.resultsChanged);
        EXPECT_FALSE(out.writeReport);
        EXPECT_EQ(ParallelBlocksInputTexts(r)[0].text, ParallelBlocksInputTexts(s)[0].text);
        EXPECT_EQ(ParallelBlocksInputTexts(r)[4].text, ParallelBlocksInputTexts(s)[4].text);
        EXPECT_FLOAT_EQ(r.workpieceHeight, wh);
        EXPECT_FLOAT_EQ(r.overhang, ov);
        EXPECT_TRUE(r.autoOpen);
        // The calculated flag survives the round trip, since the original session had been
        // determined.
        EXPECT_TRUE(r.calculated);
        EXPECT_EQ(r.selected, s.selected) << int(unit);
        // The restored list must contain the same temporary pair entry as the saved session.
        EXPECT_EQ(ParallelBlocksListTexts(r, kBuiltin), ParallelBlocksListTexts(s, kBuiltin));
        EXPECT_FLOAT_EQ(r.parallelDepthMm, s.parallelDepthMm);
        const auto six = Six(s), back = Six(r);
        // Only the last four fields are compared, because they are recomputed from the restored
        // selection.
        EXPECT_EQ(std::vector<std::u16string>(back.begin() + 2, back.end()),
                  std::vector<std::u16string>(six.begin() + 2, six.end()))
            << int(unit);
    }
}

TEST(ParallelBlocksSavedInputs, RestoreFollowsTheSavedMachineAndAChangedList) {
    auto o = Options(0, {{10, 0}, {12, 0}}, 40);
    // Machine 2 has a different list, so restoring must follow the saved machine number rather
    // than machine 0.
    SetBlocks(*o, 2, {{8, 0}, {12, 0}, {16, 0}});
    o->Machines[2].ViceJawHeight = 0; // no jaw height: 40 mm
    PshSavedInputs part{};
    part.WorkpieceHeightMm = 24;
    part.SideDepthMm = 14;
    part.OverhangMm = 1;
    part.WorkpieceDepthMm = 18;
    part.JawHeightMm = 0;
    part.Machine = 2;
    // Index and height are saved together; a restore that finds a different height at that index
    // searches for the height instead.
    part.ListIndex = 2;         // was 12 in the list of that time
    part.ParallelHeightMm = 12; // now entry 2 of machine 2 is 12 as well
    part.Valid = 1;
    PshSession s;
    // Machine 2's list is no parallel, 8, 12 and 16, and index 2 still holds the 12.
    OpenParallelBlocks(s, *o, part);
    EXPECT_EQ(s.machine, 2u);
    EXPECT_EQ(s.list.size(), 4u);
    EXPECT_EQ(s.selected, 2);
    // Jaw height 0 in both the part and the profile gives 40 mm.
    EXPECT_FLOAT_EQ(s.jawHeight, 40);

    part.ListIndex = 1; // 8 there now: the 12 is looked up
    OpenParallelBlocks(s, *o, part);
    EXPECT_EQ(s.selected, 2);
    // 28 = 12 + 16 exists only as a pair, so the restore rebuilds that pair as entry 4.
    part.ParallelHeightMm = 28; // 12 + 16: the pair of that time
    part.ListIndex = 4;
    OpenParallelBlocks(s, *o, part);
    EXPECT_EQ(s.selected, 4);
    EXPECT_EQ(ParallelBlocksListTexts(s, kBuiltin)[4], u"*Kombiniert: 12.00 und 16.00");
    // With no block or pair of 50 mm, the restore falls back to entry 0 at height 0, and the part
    // itself is only read.
    part.ParallelHeightMm = 50; // gone
    OpenParallelBlocks(s, *o, part);
    EXPECT_EQ(s.selected, 0);
    EXPECT_FLOAT_EQ(s.parallelHeightMm, 0);
    EXPECT_EQ(part.Valid, 1);
}

TEST(ChangeParallelBlocksMachine, NewListJawHeightAndFreshResults) {
    // Machine 0 has the five-block list with 40 mm jaws; machine 3 has two blocks with 50 mm jaws.
    auto o = Options(0, {{10, 0}, {20, 0}, {25, 0}, {30, 0}, {35, 0}}, 40);
    SetBlocks(*o, 3, {{15, 0}, {45, 0}});
    o->Machines[3].ViceJawHeight = 50;
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 18, 40);
    DetermineParallelBlocks(s);
    // Changing machine rebuilds the list, takes the new jaw height and selects the first block,
    // but asks for no report.
    const PshOutcome out = ChangeParallelBlocksMachine(s, *o, 3);
    EXPECT_TRUE(out.inputsChanged && out.listChanged);
    EXPECT_FALSE(out.writeReport);
    EXPECT_EQ(s.machine, 3u);
    EXPECT_FLOAT_EQ(s.jawHeight, 50);
    EXPECT_EQ(s.list.size(), 3u);
    EXPECT_EQ(s.selected, 1);
    // A 15 mm block in 50 mm jaws: the 24 mm workpiece sits wholly below the jaw top.
    EXPECT_EQ(Six(s),
              (std::vector<std::u16string>{u"", u"", u" 0.00", u"24.00", u"100.00", u" 0.00"}));
    // Machine 10 brings no list change.
    EXPECT_FALSE(ChangeParallelBlocksMachine(s, *o, 10).listChanged);
}

// ---------------------------------------------------------------- report

std::u16string Num(uint32_t v) {
    // Widens each ASCII digit into a UTF-16 character.
    std::u16string s;
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

// Every text is "T" and its ID, so the report's structure shows in each line.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// Pads or cuts the label to 61 characters, then a tab and ": " go before the value; a unit of 0
// leaves the unit text off.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    std::u16string label = TestText(text);
    if (unit != 0)
        label += u" " + TestText(unit);
    // resize also truncates, so a longer label would be cut to 61 characters.
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

std::u16string Join(const std::vector<std::u16string>& lines) {
    // Each line, the last one included, ends with "\r", which matches the separator passed to the
    // report builder.
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

const std::u16string kStamp = u"13.12.2026_21:53";

// The report frame: title, stamp, blank, a second title, a rule of 69 dashes and a blank line. The
// inputs heading and inputs follow, then a blank and the results heading with the results, then
// three blanks and the closing rule.
std::vector<std::u16string> Report(std::vector<std::u16string> inputs,
                                   std::vector<std::u16string> results) {
    std::vector<std::u16string> lines = {
        u"T66917", kStamp, u"", u"T66026", std::u16string(69, u'-'), u"", u"T64967"};
    lines.insert(lines.end(), inputs.begin(), inputs.end());
    lines.insert(lines.end(), {u"", u"T64968"});
    lines.insert(lines.end(), results.begin(), results.end());
    lines.insert(lines.end(), {u"", u"", u"", std::u16string(69, u'-')});
    return lines;
}

// Report values drop the leading space the result fields use for alignment ("5.00" against "
// 5.00").
TEST(ParallelBlocksReport, LinesInBothUnitSystems) {
    {
        auto o = Options(0, {{10, 0}, {20, 0}, {25, 0}, {30, 0}, {35, 0}}, 40);
        PshSession s = Open(*o);
        SetInputs(s, 24, 14, 1, 18, 40);
        DetermineParallelBlocks(s);
        // Workpiece depth is not among the report inputs.
        EXPECT_EQ(BuildParallelBlocksReport(s, TestText, kStamp, u"\r"),
                  Join(Report({V(IDS_PSH_REPORT_WORKPIECE_HEIGHT, IDS_UNIT_MM, u"24.00"),
                               V(IDS_PSH_REPORT_SIDE_DEPTH, IDS_UNIT_MM, u"14.00"),
                               V(IDS_PSH_REPORT_OVERHANG, IDS_UNIT_MM, u"1.00"),
                               V(IDS_PSH_REPORT_JAW_HEIGHT, IDS_UNIT_MM, u"40.00")},
                              {V(IDS_PSH_REPORT_RECOMMENDED, IDS_UNIT_MM, u"35.00"),
                               V(IDS_PSH_REPORT_REQUIRED, IDS_UNIT_MM, u"31.00"),
                               V(IDS_PSH_REPORT_HEIGHT_ABOVE, IDS_UNIT_MM, u"19.00"),
                               V(IDS_PSH_REPORT_DEPTH_BELOW, IDS_UNIT_MM, u"5.00"),
                               V(IDS_PSH_REPORT_PERCENT, IDS_UNIT_PCT, u"20.83"),
                               V(IDS_PSH_REPORT_CLEARANCE, IDS_UNIT_MM, u"4.00")})));
    }
    {
        // x = 1.5 - 0.5 in; the pair 10 + 16 mm = 1.0236 in = 1 3/128.
        auto o = Options(1, {{10, 0}, {16, 0}}, 40);
        PshSession s = Open(*o);
        SetInputs(s, 1, 0.5f, 0, 1, 1.5f);
        DetermineParallelBlocks(s);
        // Inch reports repeat the recommended height as a fraction: 26 mm = 1.0236 in, and 0.0236
        // × 128 = 3.02 rounds to 3/128.
        EXPECT_EQ(BuildParallelBlocksReport(s, TestText, kStamp, u"\r"),
                  Join(Report({V(IDS_PSH_REPORT_WORKPIECE_HEIGHT, IDS_UNIT_IN, u"1.0000"),
                               V(IDS_PSH_REPORT_SIDE_DEPTH, IDS_UNIT_IN, u"0.5000"),
                               V(IDS_PSH_REPORT_OVERHANG, IDS_UNIT_IN, u"0.0000"),
                               V(IDS_PSH_REPORT_JAW_HEIGHT, IDS_UNIT_IN, u"1.5000")},
                              {V(IDS_PSH_REPORT_RECOMMENDED, IDS_UNIT_IN, u"1.0236"),
                               V(IDS_PSH_REPORT_RECOMMENDED, IDS_UNIT_IN, u"1 3/128"),
                               V(IDS_PSH_REPORT_REQUIRED, IDS_UNIT_IN, u"1.0000"),
                               V(IDS_PSH_REPORT_HEIGHT_ABOVE, IDS_UNIT_IN, u"0.5236"),
                               V(IDS_PSH_REPORT_DEPTH_BELOW, IDS_UNIT_IN, u"0.4764"),
                               V(IDS_PSH_REPORT_PERCENT, 0, u"47.64"),
                               V(IDS_PSH_REPORT_CLEARANCE, IDS_UNIT_IN, u"0.0236")})));
    }
}

// x = 3 − 0.6875 = 2.3125 in lies above the single 1 in block, and one block cannot pair, so the
// recommendation is a dash.
TEST(ParallelBlocksReport, ShowsWhatTheFieldsShow) {
    auto o = Options(1, {{InchToMm(1), 0}}, 40);
    PshSession s = Open(*o);
    SetInputs(s, 1.5f, 0.75f, 0.0625f, 1, 3); // no parallel of 2.3125 in
    DetermineParallelBlocks(s);
    // Uses the fallback texts and a "\r\n" separator to check that the report takes both from the
    // caller.
    const std::u16string text = BuildParallelBlocksReport(s, kBuiltin, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Parallelstückhöhen ermitteln\r\n" + kStamp + u"\r\n\r\n", 0), 0u);
    EXPECT_NE(text.find(u"\t: -\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\t: 2.3125\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"*Freiraum"), std::u16string::npos);
    EXPECT_NE(text.find(u"\t: *Error\r\n"), std::u16string::npos);
    // No parallel: no number for the inch line either.
    size_t dashes = 0;
    // Counts every recommendation line that ends in a dash, the decimal line and the fraction line
    // alike.
    for (size_t p = text.find(u"\t: -\r\n"); p != std::u16string::npos;
         p = text.find(u"\t: -\r\n", p + 1))
        ++dashes;
    EXPECT_EQ(dashes, 2u);
    // A doubled "\r" would mean a line end was written in place of or next to the given separator.
    EXPECT_EQ(text.find(u"\r\r"), std::u16string::npos);
}

// ---------------------------------------------------------------- schematic view

const PshRect kArea{0, 0, 285, 318};

// Keeps the drawing order, so the first jaw is the left one and parallels come left side first.
std::vector<PshRect> RectsOf(const PshView& v, PshShape shape) {
    std::vector<PshRect> out;
    for (const PshShapeRect& r : v.rects)
        if (r.shape == shape)
            out.push_back(r.rect);
    return out;
}

std::vector<std::pair<int32_t, uint32_t>> TextsOf(const PshView& v) {
    std::vector<std::pair<int32_t, uint32_t>> out;
    for (const PshViewText& t : v.texts) {
        // Every warning text starts at x = 20, so only y and the text ID are collected.
        EXPECT_EQ(t.x, 20);
        out.emplace_back(t.y, t.textId);
    }
    // Sorted by y so the expectation does not depend on the order the view adds texts in.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the view's input the way the dialog does: open, type inputs, choose an entry, update.
PshSession Updated(float wh, float sd, float o, float wd, float j, std::vector<Block> blocks,
                   int32_t entry, uint8_t unit = 0) {
    auto options = Options(unit, blocks, 40);
    PshSession s = Open(*options);
    SetInputs(s, wh, sd, o, wd, j);
    SelectParallelBlock(s, entry);
    UpdateParallelBlocks(s);
    return s;
}

TEST(ParallelBlocksView, SectionAcrossTheJaws) {
    // 24 × 18 mm workpiece on a 35 × 8 mm block in 40 mm jaws, with no warning texts.
    const PshSession s = Updated(24, 14, 1, 18, 40, {{35, 8}}, 1);
    const PshView v = BuildParallelBlocksView(s, kArea);
    EXPECT_TRUE(v.texts.empty());
    const auto jaws = RectsOf(v, PshShape::Jaw), parallels = RectsOf(v, PshShape::Parallel);
    const auto work = RectsOf(v, PshShape::Workpiece), line = RectsOf(v, PshShape::OverhangLine);
    ASSERT_EQ(RectsOf(v, PshShape::ViceBed).size(), 1u);
    ASSERT_EQ(jaws.size(), 2u);
    ASSERT_EQ(parallels.size(), 2u);
    ASSERT_EQ(work.size(), 1u);
    ASSERT_EQ(line.size(), 1u);
    for (const PshShapeRect& r : v.rects) {
        EXPECT_GE(r.rect.left, kArea.left);
        EXPECT_LE(r.rect.right, kArea.right);
        // Everything drawn stays below y = 140, leaving the band above it for warning lines.
        EXPECT_GE(r.rect.top, 140) << "below the warning lines";
        EXPECT_LE(r.rect.bottom, kArea.bottom);
    }
    // The workpiece stands between the jaws on the parallels, one against each jaw.
    EXPECT_EQ(work[0].left, jaws[0].right);
    EXPECT_EQ(work[0].right, jaws[1].left);
    EXPECT_EQ(work[0].bottom, parallels[0].top);
    EXPECT_EQ(parallels[0].left, work[0].left);
    EXPECT_EQ(parallels[1].right, work[0].right);
    EXPECT_EQ(parallels[0].bottom, jaws[0].bottom);
    // To scale: 24 mm high, 18 mm deep; the jaws stand 5 mm above the parallels.
    const double scale = (work[0].right - work[0].left) / 18.0;
    EXPECT_NEAR(work[0].bottom - work[0].top, 24 * scale, 1.5);
    // Jaws 40 mm, parallel 35 mm: the jaws rise 5 mm above the parallel top.
    EXPECT_NEAR(parallels[0].top - jaws[0].top, 5 * scale, 1.5);
    // The tool's lowest point, 9 mm up the workpiece, is 4 mm above the jaws.
    EXPECT_NEAR(jaws[0].top - (line[0].top + line[0].bottom) / 2.0, 4 * scale, 1.5);
    EXPECT_LT(line[0].left, jaws[0].left);
}

TEST(ParallelBlocksView, WarningLines) {
    struct Case {
        const char* name;
        PshSession s;
        size_t rects;
        std::vector<std::pair<int32_t, uint32_t>> texts;
    };
    const Case cases[] = {
        {"parallel top 0.5 mm below the jaw top",
         Updated(24, 14, 1, 18, 40, {{39.5f, 8}}, 1),
         7,
         {{110, IDS_PSH_VIEW_TOP_WARNING_1}, {125, IDS_PSH_VIEW_TOP_WARNING_2}}},
        {"two 10 mm deep parallels under 18 mm",
         Updated(24, 14, 1, 18, 40, {{30, 10}}, 1),
         7,
         {{50, IDS_PSH_VIEW_DEPTH_WARNING_1}, {65, IDS_PSH_VIEW_DEPTH_WARNING_2}}},
        {"parallel as high as the jaws: nothing drawn",
         Updated(24, 14, 1, 18, 40, {{40, 8}}, 1),
         0,
         {{80, IDS_PSH_VIEW_NOT_BELOW_JAWS}}},
        // At the smallest scale the tool line lies far above the window.
        {"a 3 m workpiece leaves the window",
         Updated(3000, 14, 1, 18, 40, {{10, 8}}, 1),
         6,
         {{20, IDS_PSH_VIEW_CUT_OFF_1}, {35, IDS_PSH_VIEW_CUT_OFF_2}}},
        {"inch values",
         Updated(1.5f, 0.75f, 0.0625f, 1, 2, {{InchToMm(1.5), InchToMm(0.375)}}, 1, 1),
         7,
         {}},
    };
    for (const Case& c : cases) {
        const PshView v = BuildParallelBlocksView(c.s, kArea);
        EXPECT_EQ(v.rects.size(), c.rects) << c.name;
        EXPECT_EQ(TextsOf(v), c.texts) << c.name;
        for (const PshShapeRect& r : v.rects) {
            // Even the cut-off case stays inside the area.
            EXPECT_GE(r.rect.top, kArea.top) << c.name;
            EXPECT_LE(r.rect.right, kArea.right) << c.name;
        }
    }
}

// A pair is two blocks one on the other, the lower one (10) at the bottom; a
// parallel that is not available has no set-up to draw.
TEST(ParallelBlocksView, PairAsTwoBlocksAndNothingForAMissingParallel) {
    // J 39 leaves x = 39 − 9 = 30, which only 10 + 20 meets.
    auto o = Options(0, {{10, 8}, {12, 6}, {20, 8}}, 39);
    PshSession s = Open(*o);
    SetInputs(s, 24, 14, 1, 18, 39);
    DetermineParallelBlocks(s); // x = 30 = 10 + 20
    ASSERT_EQ(s.list[s.selected].kind, PshEntryKind::Pair);
    PshView v = BuildParallelBlocksView(s, kArea);
    auto parallels = RectsOf(v, PshShape::Parallel);
    const auto work = RectsOf(v, PshShape::Workpiece), jaws = RectsOf(v, PshShape::Jaw);
    ASSERT_EQ(parallels.size(), 4u);
    ASSERT_EQ(work.size(), 1u);
    const double scale = (work[0].right - work[0].left) / 18.0;
    // Parallels come in bottom-then-top order for each side.
    for (size_t side = 0; side < 2; ++side) {
        const PshRect& lower = parallels[2 * side];
        const PshRect& upper = parallels[2 * side + 1];
        EXPECT_EQ(lower.bottom, jaws[0].bottom) << side;
        EXPECT_NEAR(lower.bottom - lower.top, 10 * scale, 1.5) << side;
        // A one-pixel gap separates the two blocks of a pair.
        EXPECT_EQ(lower.top - upper.bottom, 1) << "the joint, side " << side;
        EXPECT_EQ(upper.top, work[0].bottom) << side;
        EXPECT_EQ(upper.left, lower.left) << side;
        EXPECT_EQ(upper.right, lower.right) << side;
    }
    // Chosen from the list like any entry, the pair stands the same way; a
    // single block again is one piece.
    SelectParallelBlock(s, 3);
    EXPECT_EQ(RectsOf(BuildParallelBlocksView(s, kArea), PshShape::Parallel).size(), 2u);
    SelectParallelBlock(s, 4);
    EXPECT_EQ(RectsOf(BuildParallelBlocksView(s, kArea), PshShape::Parallel).size(), 4u);

    // x = 35 − 9 = 26; the sums 22, 30 and 32 all miss it, so the missing marker is selected.
    s.jawHeight = 35; // x = 26: above every block, and no two make it
    DetermineParallelBlocks(s);
    ASSERT_EQ(s.list[s.selected].kind, PshEntryKind::Missing);
    v = BuildParallelBlocksView(s, kArea);
    EXPECT_TRUE(v.rects.empty());
    EXPECT_TRUE(v.texts.empty());
}

TEST(ParallelBlocksView, NothingBeforeAnUpdateOrAfterAnError) {
    auto o = Options(0, {{10, 8}}, 40);
    PshSession s = Open(*o);
    // A freshly opened session has no valid update, so nothing is drawn.
    EXPECT_TRUE(BuildParallelBlocksView(s, kArea).rects.empty());
    UpdateParallelBlocks(s);
    EXPECT_FALSE(BuildParallelBlocksView(s, kArea).rects.empty());
    s.sideDepth = 23.5f; // rest 0.5 mm
    UpdateParallelBlocks(s);
    const PshView v = BuildParallelBlocksView(s, kArea);
    EXPECT_TRUE(v.rects.empty());
    EXPECT_TRUE(v.texts.empty());
    // An area offset in the client moves everything with it.
    s.sideDepth = 14;
    UpdateParallelBlocks(s);
    // The same session drawn in an area shifted by (100, 50) must move every shape by exactly that
    // offset.
    const PshView moved = BuildParallelBlocksView(s, {100, 50, 385, 368});
    const PshView here = BuildParallelBlocksView(s, kArea);
    ASSERT_EQ(moved.rects.size(), here.rects.size());
    EXPECT_EQ(moved.rects[0].rect.left - here.rects[0].rect.left, 100);
    EXPECT_EQ(moved.rects[0].rect.top - here.rects[0].rect.top, 50);
}

} // namespace
} // namespace lvt
