/*
 * Tests the cut-to-length calculator. CalculateCutToLength turns a mode, an origin, a face and
 * five lengths into cut, roughing and infeed coordinates plus messages. The other functions format
 * those results, lay out the dialog controls for each mode, build a text report, and save or
 * restore the inputs in a fixed byte layout. Each test runs a table of cases through one function
 * and compares the output with hand-worked numbers, so a formula change shows up as a mismatch
 * that names its case. Inch inputs pass through millimetres, so inch expectations carry that
 * conversion.
 */
#include "calculators/cut_to_length.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"

namespace lvt {
namespace {

// Short aliases keep each case of the tables below on about one line.
constexpr GalMode kLathe = GalMode::LatheParting;
constexpr GalMode kFromLeft = GalMode::MillStartLeft;
constexpr GalMode kFromRight = GalMode::MillStartRight;
constexpr GalOrigin kLeft = GalOrigin::Left;
constexpr GalOrigin kRight = GalOrigin::Right;
constexpr GalFace kRaw = GalFace::Raw;
constexpr GalFace kUsable = GalFace::Usable;

// Lengths are passed in target, stock, start order (a, c, b), not in field order. The default unit
// 0 is the metric setting used by most cases, and 1 selects inch.
CutToLengthInputs Inputs(GalMode mode, GalOrigin origin, GalFace face, float a, float c, float b,
                         float t, float u, uint8_t unit = 0) {
    CutToLengthInputs in;
    in.mode = mode;
    in.origin = origin;
    in.face = face;
    in.target = a;
    in.stock = c;
    in.start = b;
    in.tool = t;
    in.allowance = u;
    in.lengthUnit = unit;
    return in;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Flattens field texts to (control, text) pairs, so a whole result or restore list, order
// included, can be compared with one EXPECT_EQ.
Texts Pairs(const std::vector<GalFieldText>& fields) {
    Texts out;
    for (const GalFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// ---------------------------------------------------------------- coordinates

TEST(CutToLength, CoordinatesByModeOriginAndFace) {
    // Starting left with origin left, the milling cut X is B + T + A on a raw face and B + T/2 + A
    // on a usable face, e.g. 10 + 10 + 40 = 60 and 10 + 5 + 40 = 55. Starting right it is B - T -
    // A or B - T/2 - A, e.g. 100 - 10 - 40 = 50. Infeed Z is C - A = 20, and the lathe gives X =
    // -(A + T) = -53 with Z = T, whatever the face.
    struct Case {
        const char* name;
        CutToLengthInputs in;
        float x, r, z;
    };
    // Milling: B 10 (start left) or 100 (start right), T 10, A 40, C 60, U 0.5.
    const Case cases[] = {
        {"lathe, origin left", Inputs(kLathe, kLeft, kRaw, 50, 0, 0, 3, 0), -53, 0, 3},
        {"lathe, origin right", Inputs(kLathe, kRight, kRaw, 50, 0, 0, 3, 0), 53, 0, 3},
        {"lathe ignores face B", Inputs(kLathe, kLeft, kUsable, 50, 0, 0, 3, 0), -53, 0, 3},
        {"start left, origin left, raw", Inputs(kFromLeft, kLeft, kRaw, 40, 60, 10, 10, 0.5f), 60,
         60.5f, 20},
        {"start left, origin right, raw", Inputs(kFromLeft, kRight, kRaw, 40, 60, 10, 10, 0.5f),
         -40, -40.5f, 20},
        {"start left, origin left, usable", Inputs(kFromLeft, kLeft, kUsable, 40, 60, 10, 10, 0.5f),
         55, 55.5f, 20},
        {"start left, origin right, usable",
         Inputs(kFromLeft, kRight, kUsable, 40, 60, 10, 10, 0.5f), -35, -35.5f, 20},
        {"start right, origin left, raw", Inputs(kFromRight, kLeft, kRaw, 40, 60, 100, 10, 0.5f),
         50, 49.5f, 20},
        {"start right, origin right, raw", Inputs(kFromRight, kRight, kRaw, 40, 60, 100, 10, 0.5f),
         150, 150.5f, 20},
        {"start right, origin left, usable",
         Inputs(kFromRight, kLeft, kUsable, 40, 60, 100, 10, 0.5f), 55, 54.5f, 20},
        {"start right, origin right, usable",
         Inputs(kFromRight, kRight, kUsable, 40, 60, 100, 10, 0.5f), 145, 145.5f, 20},
        {"negative start point", Inputs(kFromLeft, kLeft, kUsable, 40, 60, -25, 8, 0), 19, 19, 20},
    };
    // Every valid case must produce no messages. ASSERT_TRUE guards the dereference of results
    // below, and on failure it ends the whole test, not just this case.
    for (const Case& c : cases) {
        const CutToLengthOutcome out = CalculateCutToLength(c.in);
        ASSERT_TRUE(out.results) << c.name;
        EXPECT_TRUE(out.messages.empty()) << c.name;
        EXPECT_FLOAT_EQ(out.results->cut, c.x) << c.name;
        EXPECT_FLOAT_EQ(out.results->roughing, c.r) << c.name;
        EXPECT_FLOAT_EQ(out.results->infeed, c.z) << c.name;
    }
}

TEST(CutToLength, ResultTextsInBothUnitSystems) {
    struct Case {
        const char* name;
        CutToLengthInputs in;
        Texts texts;
    };
    // Results are fixed-point text padded to a minimum width: 3 decimals in 6 characters for mm ("
    // 3.000", with "-53.000" running past it) and 4 decimals in 7 characters for inch (" 0.2500").
    // Only the cut and infeed controls get text, in lathe mode too.
    const Case cases[] = {
        {"metric lathe",
         Inputs(kLathe, kLeft, kRaw, 50, 0, 0, 3, 0),
         {{IDC_GAL_CUT, u"-53.000"}, {IDC_GAL_INFEED, u" 3.000"}}},
        {"metric mill",
         Inputs(kFromLeft, kLeft, kRaw, 40, 60, 10, 10, 0.5f),
         {{IDC_GAL_CUT, u"60.000"}, {IDC_GAL_INFEED, u"20.000"}}},
        // B 1 in, T 0.25 in, A 2 in: X = 25.40005 - 6.35001 - 50.8001 mm = -1.25 in.
        {"inch lathe",
         Inputs(kLathe, kLeft, kRaw, 2, 0, 1, 0.25f, 0, 1),
         {{IDC_GAL_CUT, u"-1.2500"}, {IDC_GAL_INFEED, u" 0.2500"}}},
        // B 0.5, T 0.375 / 2, A 1.5, C 2: X = 2.1875 in, Z = 0.5 in.
        {"inch mill, usable face",
         Inputs(kFromLeft, kLeft, kUsable, 1.5f, 2, 0.5f, 0.375f, 0, 1),
         {{IDC_GAL_CUT, u" 2.1875"}, {IDC_GAL_INFEED, u" 0.5000"}}},
    };
    for (const Case& c : cases) {
        const CutToLengthOutcome out = CalculateCutToLength(c.in);
        ASSERT_TRUE(out.results) << c.name;
        EXPECT_EQ(Pairs(CutToLengthResultTexts(*out.results)), c.texts) << c.name;
    }
}

TEST(CutToLength, Messages) {
    using G = GalMessage;
    struct Case {
        const char* name;
        CutToLengthInputs in;
        std::vector<GalMessage> messages;
        bool calculated;
    };
    // Target zero is checked first and stops the calculation, so a missing tool is not reported
    // alongside it; a zero tool also stops it. Stock problems only warn. StockNotLonger appears
    // when C is not above A and comes before StockZero, so C 0 with A -5 gives StockZero alone.
    // Lathe mode never checks the stock.
    const Case cases[] = {
        {"no target length",
         Inputs(kFromLeft, kLeft, kRaw, 0, 60, 10, 10, 0),
         {G::TargetZero},
         false},
        {"no target length and no tool: only the first message",
         Inputs(kLathe, kLeft, kRaw, 0, 0, 10, 0, 0),
         {G::TargetZero},
         false},
        {"no tool", Inputs(kLathe, kLeft, kRaw, 50, 0, 10, 0, 0), {G::ToolZero}, false},
        // Both stock messages, and the calculation still goes on.
        {"no stock length",
         Inputs(kFromLeft, kLeft, kRaw, 40, 0, 10, 10, 0),
         {G::StockNotLonger, G::StockZero},
         true},
        {"stock as long as the target",
         Inputs(kFromRight, kLeft, kRaw, 60, 60, 10, 10, 0),
         {G::StockNotLonger},
         true},
        {"negative target, no stock",
         Inputs(kFromLeft, kLeft, kRaw, -5, 0, 10, 10, 0),
         {G::StockZero},
         true},
        {"the lathe has no stock length", Inputs(kLathe, kLeft, kRaw, 50, 0, 10, 3, 0), {}, true},
    };
    for (const Case& c : cases) {
        const CutToLengthOutcome out = CalculateCutToLength(c.in);
        EXPECT_EQ(out.messages, c.messages) << c.name;
        EXPECT_EQ(out.results.has_value(), c.calculated) << c.name;
    }
    // Stock 0: the infeed comes out as -A.
    const auto r = CalculateCutToLength(Inputs(kFromLeft, kLeft, kRaw, 40, 0, 10, 10, 0)).results;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->infeed, -40.0f);

    // Comparing two sets of four shows that each message maps to a different text ID and that all
    // four IDs are used.
    const std::set<uint32_t> ids = {GalMessageText(G::TargetZero), GalMessageText(G::ToolZero),
                                    GalMessageText(G::StockNotLonger),
                                    GalMessageText(G::StockZero)};
    EXPECT_EQ(ids, (std::set<uint32_t>{IDS_GAL_TARGET_ZERO, IDS_GAL_TOOL_ZERO, IDS_GAL_STOCK_ZERO,
                                       IDS_GAL_STOCK_NOT_LONGER}));
    // Built-in fallback texts begin with '*', which the layout test below requires of every
    // control text.
    EXPECT_EQ(std::u16string(FallbackText(GalMessageText(G::TargetZero))),
              u"*Soll-Laenge darf nicht 0 sein.");
}

// ---------------------------------------------------------------- layout

TEST(CutToLengthLayout, MillingShowsStockAllowanceFaceAndInfeed) {
    // Every mode returns the same eight controls, and only the shown flag changes: true for both
    // milling modes, false for the lathe. The results group stays 280 wide and grows from 65 to
    // 100 high when milling.
    for (GalMode mode : {kLathe, kFromLeft, kFromRight}) {
        const bool milling = mode != kLathe;
        const std::vector<GalControlShown> shown = CutToLengthVisibility(mode);
        std::set<uint16_t> ids;
        for (const GalControlShown& c : shown) {
            EXPECT_EQ(c.shown, milling) << c.controlId;
            ids.insert(c.controlId);
        }
        EXPECT_EQ(ids,
                  (std::set<uint16_t>{IDC_GAL_FACE_RAW, IDC_GAL_FACE_USABLE, IDC_GAL_STOCK_LABEL,
                                      IDC_GAL_STOCK, IDC_GAL_ALLOWANCE_LABEL, IDC_GAL_ALLOWANCE,
                                      IDC_GAL_INFEED_LABEL, IDC_GAL_INFEED}));
        EXPECT_EQ(GalResultsGroupSize(mode).width, 280);
        EXPECT_EQ(GalResultsGroupSize(mode).height, milling ? 100 : 65);
    }
}

// Returns 0 when the control has no entry in the list.
uint32_t TextOf(const std::vector<GalControlText>& texts, uint16_t id) {
    for (const GalControlText& t : texts)
        if (t.controlId == id)
            return t.stringId;
    return 0;
}

// The tool field is labelled as a width on the lathe and as a diameter for both milling modes. Its
// tooltip likewise differs only between lathe and milling.
TEST(CutToLengthLayout, ToolLabelAndTipFollowTheMode) {
    EXPECT_EQ(TextOf(CutToLengthControlTexts(kLathe), IDC_GAL_TOOL_LABEL),
              IDS_GAL_LABEL_TOOL_WIDTH);
    EXPECT_EQ(TextOf(CutToLengthControlTexts(kFromLeft), IDC_GAL_TOOL_LABEL),
              IDS_GAL_LABEL_TOOL_DIAMETER);
    EXPECT_EQ(TextOf(CutToLengthControlTexts(kFromRight), IDC_GAL_TOOL_LABEL),
              IDS_GAL_LABEL_TOOL_DIAMETER);
    // Returning 0u keeps both return statements of the same unsigned type, so the lambda's return
    // type deduces.
    auto tipOf = [](GalMode mode) {
        for (const GalToolTip& t : CutToLengthToolTips(mode))
            if (t.controlId == IDC_GAL_TOOL)
                return t.stringId;
        return 0u;
    };
    EXPECT_NE(tipOf(kLathe), tipOf(kFromLeft));
    EXPECT_EQ(tipOf(kFromLeft), tipOf(kFromRight));
}

TEST(CutToLengthLayout, TextsHaveFallbacksAndTipsTheirOwnSlots) {
    for (GalMode mode : {kLathe, kFromLeft}) {
        // Each control text must resolve in the text table to an entry whose fallback begins with
        // '*', and unitKind may only be 0 or 1.
        for (const GalControlText& t : CutToLengthControlTexts(mode)) {
            const TextTableEntry* e = FindTextEntry(t.stringId);
            ASSERT_NE(e, nullptr) << t.controlId;
            EXPECT_EQ(e->fallback[0], u'*') << t.stringId;
            EXPECT_TRUE(t.unitKind == 0 || t.unitKind == 1) << t.controlId;
        }
        // Tooltip slots must be below 50 and unique within a mode; insert().second is false on a
        // repeated slot.
        std::set<uint32_t> slots;
        for (const GalToolTip& tip : CutToLengthToolTips(mode)) {
            EXPECT_NE(FindTextEntry(tip.stringId), nullptr) << tip.controlId;
            EXPECT_LT(tip.slot, 50u);
            EXPECT_TRUE(slots.insert(tip.slot).second) << tip.slot;
        }
    }
    for (uint32_t id : kGalModeTexts)
        EXPECT_NE(FindTextEntry(id), nullptr) << id;
}

TEST(CutToLengthLayout, ComboIndexAndMode) {
    EXPECT_EQ(GalModeOfComboIndex(0), kLathe);
    EXPECT_EQ(GalModeOfComboIndex(1), kFromLeft);
    EXPECT_EQ(GalModeOfComboIndex(2), kFromRight);
    EXPECT_EQ(GalModeOfComboIndex(-1), kLathe); // CB_ERR: nothing selected
    // Combo index and mode must convert back and forth for all three modes, and kGalModeTexts is
    // indexed by combo index.
    for (GalMode mode : {kLathe, kFromLeft, kFromRight})
        EXPECT_EQ(GalModeOfComboIndex(GalComboIndex(mode)), mode);
    EXPECT_EQ(kGalModeTexts[GalComboIndex(kFromRight)], IDS_GAL_MODE_MILL_START_RIGHT);
}

TEST(CutToLengthLayout, SketchByModeAndOrigin) {
    struct Case {
        GalMode mode;
        GalOrigin origin;
        uint16_t id;
        int width, height;
    };
    const Case cases[] = {
        {kLathe, kLeft, 912, 583, 321},     {kLathe, kRight, 913, 583, 321},
        {kFromRight, kLeft, 914, 603, 322}, {kFromRight, kRight, 915, 603, 322},
        {kFromLeft, kLeft, 916, 603, 322},  {kFromLeft, kRight, 917, 603, 322},
    };
    // Each mode and origin pair has its own sketch resource. All sketches sit at (30, 220), the
    // lathe ones 583 by 321 and the milling ones 603 by 322.
    for (const Case& c : cases) {
        const GalSketch s = CutToLengthSketch(c.mode, c.origin);
        EXPECT_EQ(s.resourceId, c.id);
        EXPECT_EQ(s.x, 30);
        EXPECT_EQ(s.y, 220);
        EXPECT_EQ(s.width, c.width) << c.id;
        EXPECT_EQ(s.height, c.height) << c.id;
    }
}

// ---------------------------------------------------------------- report

std::u16string Num(uint32_t v) {
    // Widens the decimal digits one by one; they are ASCII, so a plain cast to char16_t keeps them
    // exact.
    std::u16string s;
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

// Renders a text ID as "T" plus its number, so an expected report shows which ID sits on each line
// without needing the real text table.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// A value line: the label with its unit text ID (0: none), "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    // The unit text ID is appended after a space only when it is nonzero.
    std::u16string label = TestText(text);
    if (unit != 0)
        label += u" " + TestText(unit);
    // resize pads or cuts the label to 61 characters, so every "\t: " starts in the same column.
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

constexpr uint32_t kMm = IDS_UNIT_MM;
constexpr uint32_t kIn = IDS_UNIT_IN;
// A fixed stamp is passed to the report builder so its output can be compared exactly.
const std::u16string kStamp = u"2026.12.13_21:53";
const std::u16string kDash69(69, u'-');

// The lines of a report; the last one (the dash line) has no line break.
std::u16string Report(const std::u16string& modeText, const std::vector<std::u16string>& inputs,
                      const std::vector<std::u16string>& results) {
    // The header is: a fixed text ID, the stamp, a blank line, the mode text, the dash line,
    // another text ID and a blank line. Every line ends with "\r", the break the tests pass to
    // BuildCutToLengthReport.
    std::vector<std::u16string> lines = {u"T67030", kStamp, u"", modeText, kDash69, u"T64967", u""};
    lines.insert(lines.end(), inputs.begin(), inputs.end());
    lines.insert(lines.end(), {u"", u"T64968", u""});
    lines.insert(lines.end(), results.begin(), results.end());
    lines.insert(lines.end(), {u"", u"T67086", u""});
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out + kDash69;
}

TEST(CutToLengthReport, LinesByModeAndUnit) {
    struct Case {
        const char* name;
        CutToLengthInputs in;
        std::u16string expected;
    };
    // Milling input blocks open with a face line, which differs between raw and usable, and list
    // stock and allowance; the start value never has a unit text. With U > 0 the results read
    // roughing, then finishing cut, while U 0 gives one cut line. The lathe lists only target,
    // start and tool width, and a single parting line without infeed.
    const Case cases[] = {
        {"mill from the left with an allowance: roughing and cut",
         Inputs(kFromLeft, kLeft, kRaw, 40, 60, 10, 10, 0.5f),
         Report(u"T67077",
                {u"T67090", u"", V(IDS_GAL_REPORT_TARGET, kMm, u"40.000"),
                 V(IDS_GAL_REPORT_STOCK, kMm, u"60.000"), V(IDS_GAL_REPORT_START, 0, u"10.000"),
                 V(IDS_GAL_REPORT_ALLOWANCE, kMm, u" 0.500"),
                 V(IDS_GAL_LABEL_TOOL_DIAMETER, kMm, u"10.000")},
                {V(IDS_GAL_REPORT_ROUGHING, 0, u"60.500"),
                 V(IDS_GAL_REPORT_CUT_FINISHING, 0, u"60.000"),
                 V(IDS_GAL_REPORT_INFEED, kMm, u"20.000")})},
        {"mill without an allowance: the single cut line",
         Inputs(kFromLeft, kLeft, kUsable, 40, 60, 10, 10, 0),
         Report(u"T67077",
                {u"T67091", u"", V(IDS_GAL_REPORT_TARGET, kMm, u"40.000"),
                 V(IDS_GAL_REPORT_STOCK, kMm, u"60.000"), V(IDS_GAL_REPORT_START, 0, u"10.000"),
                 V(IDS_GAL_REPORT_ALLOWANCE, kMm, u" 0.000"),
                 V(IDS_GAL_LABEL_TOOL_DIAMETER, kMm, u"10.000")},
                {V(IDS_GAL_REPORT_CUT, 0, u"55.000"), V(IDS_GAL_REPORT_INFEED, kMm, u"20.000")})},
        {"lathe", Inputs(kLathe, kRight, kRaw, 50, 0, 0, 3, 0),
         Report(u"T67076",
                {V(IDS_GAL_REPORT_TARGET, kMm, u"50.000"), V(IDS_GAL_REPORT_START, 0, u" 0.000"),
                 V(IDS_GAL_LABEL_TOOL_WIDTH, kMm, u" 3.000")},
                {V(IDS_GAL_REPORT_PARTING, 0, u"53.000")})},
        // A 1.5, C 2, B 4, T 0.375, U 0.02 in; X = 4 - 0.1875 - 1.5.
        {"inch, mill from the right, usable face",
         Inputs(kFromRight, kLeft, kUsable, 1.5f, 2, 4, 0.375f, 0.02f, 1),
         Report(u"T67078",
                {u"T67091", u"", V(IDS_GAL_REPORT_TARGET, kIn, u" 1.5000"),
                 V(IDS_GAL_REPORT_STOCK, kIn, u" 2.0000"), V(IDS_GAL_REPORT_START, 0, u" 4.0000"),
                 V(IDS_GAL_REPORT_ALLOWANCE, kIn, u" 0.0200"),
                 V(IDS_GAL_LABEL_TOOL_DIAMETER, kIn, u" 0.3750")},
                {V(IDS_GAL_REPORT_ROUGHING, 0, u" 2.2925"),
                 V(IDS_GAL_REPORT_CUT_FINISHING, 0, u" 2.3125"),
                 V(IDS_GAL_REPORT_INFEED, kIn, u" 0.5000")})},
    };
    for (const Case& c : cases) {
        const auto r = CalculateCutToLength(c.in).results;
        ASSERT_TRUE(r) << c.name;
        // Passing "\r" as the break matches the joins that Report builds.
        EXPECT_EQ(BuildCutToLengthReport(*r, TestText, kStamp, u"\r"), c.expected) << c.name;
    }
}

TEST(CutToLengthReport, BuiltInTextsAndTheBufferLimit) {
    const auto r = CalculateCutToLength(Inputs(kLathe, kLeft, kRaw, 50, 0, 0, 3, 0)).results;
    ASSERT_TRUE(r);
    // With fallback texts and "\r\n" breaks, the report must open with the fallback heading lines
    // and end with one break plus the 69 dashes, 2 + 69 = 71 characters.
    const std::u16string text = BuildCutToLengthReport(
        *r, [](uint32_t id) { return std::u16string(FallbackText(id)); }, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Material ablängen / abstechen\r\n" + kStamp +
                             u"\r\n\r\n*Abstechen auf der Drehmaschine\r\n",
                         0),
              0u);
    EXPECT_NE(text.find(u"*Werkzeugbreite"), std::u16string::npos);
    EXPECT_EQ(text.substr(text.size() - 71), u"\r\n" + kDash69);

    // Oversized 255-character texts and a 200-character break fix the whole report at exactly 3583
    // characters.
    const std::u16string longBreak(200, u'\n');
    const std::u16string full = BuildCutToLengthReport(
        *r, [](uint32_t) { return std::u16string(255, u'x'); }, kStamp, longBreak);
    EXPECT_EQ(full.size(), 3583u);
}

// ---------------------------------------------------------------- saved inputs

TEST(CutToLengthSaved, BytesOfThePart) {
    GalSavedInputs part;
    // Filling the record with 0xAA reveals which bytes the save writes, since byte 25 must still
    // hold that value afterwards.
    std::memset(&part, 0xAA, sizeof part);
    SaveCutToLengthInputs(Inputs(kFromRight, kRight, kUsable, 40, 60, -10, 10, 0.5f), true, part);
    unsigned char b[sizeof part];
    std::memcpy(b, &part, sizeof part);
    const float minusTen = -10.0f;
    // Start is stored as a raw float at offset 8, so its sign survives. The auto-open flag (true
    // here), mode, origin, face and valid bytes follow at offsets 20 to 24.
    EXPECT_EQ(std::memcmp(b + 8, &minusTen, 4), 0);
    EXPECT_EQ(b[20], 1);    // auto-open
    EXPECT_EQ(b[21], 3);    // mode
    EXPECT_EQ(b[22], 2);    // origin
    EXPECT_EQ(b[23], 2);    // face
    EXPECT_EQ(b[24], 1);    // valid
    EXPECT_EQ(b[25], 0xAA); // reserved bytes untouched
}

TEST(CutToLengthSaved, RoundTripInBothUnitSystems) {
    struct Case {
        const char* name;
        CutToLengthInputs in;
        float aMm, bMm;
        Texts texts;
    };
    // Inch values are stored in mm with the factor implied by these numbers, e.g. 1.5 in becomes
    // 38.10008 mm. Restored texts then show three decimals even in inch mode.
    const Case cases[] = {
        {"metric",
         Inputs(kFromLeft, kRight, kUsable, 40, 60, -12.5f, 10, 0.5f),
         40,
         -12.5f,
         {{IDC_GAL_TARGET, u"40.000"},
          {IDC_GAL_STOCK, u"60.000"},
          {IDC_GAL_START, u"-12.500"},
          {IDC_GAL_TOOL, u"10.000"},
          {IDC_GAL_ALLOWANCE, u" 0.500"}}},
        // Stored in mm; restored values show three decimals in inch mode too.
        {"inch",
         Inputs(kLathe, kLeft, kRaw, 1.5f, 0, -0.25f, 0.125f, 0, 1),
         38.10008f,
         -6.35001f,
         {{IDC_GAL_TARGET, u" 1.500"},
          {IDC_GAL_STOCK, u" 0.000"},
          {IDC_GAL_START, u"-0.250"},
          {IDC_GAL_TOOL, u" 0.125"},
          {IDC_GAL_ALLOWANCE, u" 0.000"}}},
    };
    for (const Case& c : cases) {
        GalSavedInputs part{};
        SaveCutToLengthInputs(c.in, false, part);
        EXPECT_NEAR(part.TargetLengthMm, c.aMm, 1e-4f) << c.name;
        EXPECT_NEAR(part.StartMm, c.bMm, 1e-4f) << c.name;
        CutToLengthInputs back;
        // Restore converts the stored mm using the unit already set in the target inputs, so
        // lengthUnit must be assigned before the call.
        back.lengthUnit = c.in.lengthUnit;
        EXPECT_EQ(Pairs(RestoreCutToLengthInputs(part, back)), c.texts) << c.name;
        EXPECT_EQ(back.mode, c.in.mode) << c.name;
        EXPECT_EQ(back.origin, c.in.origin) << c.name;
        EXPECT_EQ(back.face, c.in.face) << c.name;
        // Start is compared within 1e-3 because it passes through mm and back.
        EXPECT_NEAR(back.start, c.in.start, 1e-3f) << c.name;
    }
}

TEST(CutToLengthSaved, InvalidPartAndUnknownSelectorsGiveTheDefaults) {
    // A zeroed record has Valid 0: restore yields no field texts but still resets the three
    // selectors to lathe, left and raw.
    GalSavedInputs part{};
    CutToLengthInputs in = Inputs(kFromRight, kRight, kUsable, 1, 2, 3, 4, 5);
    EXPECT_TRUE(RestoreCutToLengthInputs(part, in).empty());
    EXPECT_EQ(in.mode, kLathe);
    EXPECT_EQ(in.origin, kLeft);
    EXPECT_EQ(in.face, kRaw);
    // With Valid set, each out-of-range selector falls back to the same default, while all five
    // fields are restored; the target reads 0 from the zeroed record.
    part.Valid = 1;
    part.Mode = 9;
    part.Origin = 0;
    part.Face = 7;
    in = Inputs(kFromRight, kRight, kUsable, 1, 2, 3, 4, 5);
    EXPECT_EQ(RestoreCutToLengthInputs(part, in).size(), 5u);
    EXPECT_EQ(in.mode, kLathe);
    EXPECT_EQ(in.origin, kLeft);
    EXPECT_EQ(in.face, kRaw);
    EXPECT_EQ(in.target, 0.0f);
}

} // namespace
} // namespace lvt
