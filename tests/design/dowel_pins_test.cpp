/*
 * Exercises the dowel pin window's logic with no window: the pin length table, the diameter and
 * length lists and their texts, the pin, drilling and reaming depths, the choice and marking of a
 * standard length, opening from and saving to StftSavedInputs, the depth-window handover, the
 * report text and the sketch geometry. Most tests start from Opened, which opens a state from
 * zeroed saved inputs and then chooses a diameter. They then drive it with SetFactor,
 * FindPinLength, ChooseDiameter, ChooseLength or CalculateDowelPins, and check both the state and
 * the FieldText updates returned. All of them read one PinLengthTable that Table builds on first
 * use.
 */
#include "design/dowel_pins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/text_table.h"
#include "common/units.h"
#include "tests/design/test_texts.h"
#include "text_ids.h"

namespace lvt {
namespace {

using test::Join;
using test::Narrow;
using test::TestText;
using test::V;

// Every call below that formats text gets TestText as its lookup, so the expected strings are
// built from TestText too.
const TextLookup kTexts = TestText;
// Passed to BuildDowelPinReport as its stamp and expected back unchanged as the report's second
// line.
const std::u16string kStamp = u"13.12.2026 ";
// The report's rule line of 69 dashes, expected under the subtitle and again as the last line.
const std::u16string kDash69(69, u'-');
// Suffix that FindPinLength appends to each marked length text, as in "14.000 D/L Opt.";
// MarkedPositions searches for it without the final dot.
const std::u16string kMark = u" D/L Opt.";

// The block as the main window fills it at start-up, on the heap so that the
// address sanitizer sees any read beyond it.
const PinLengthTable& Table() {
    // The lambda runs only on the first call, so every test reads the same filled table.
    static const std::unique_ptr<PinLengthTable> table = [] {
        auto t = std::make_unique<PinLengthTable>();
        FillPinLengthTable(*t);
        return t;
    }();
    return *table;
}

// Keeps the last entry with this control id, or "(none)", so a field the update left out compares
// unequal to any expected text.
std::u16string TextOf(const std::vector<FieldText>& texts, uint16_t id) {
    std::u16string found = u"(none)";
    for (const FieldText& t : texts)
        if (t.controlId == id)
            found = t.text;
    return found;
}

// Goes through the program's own ConvertForStorage, so expected lengths carry the same float
// rounding as the table and the state; Inch(0.25) gives about 6.35 mm.
float Inch(double inches) {
    float mm = 0;
    ConvertForStorage(inches, kLengthInch, kConvLength, mm);
    return mm;
}

// "1 3/4" -> 1.75
double ParseFraction(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // A plain fraction such as "5/64": the first strtod stops at the slash.
    if (*end == '/')
        return v / std::strtod(end + 1, nullptr);
    // Mixed number: strtod stops at the space after the whole part, the numerator is read next and
    // end then sits on the slash, so "1 3/4" becomes 1 + 3/4.
    if (*end == ' ') {
        const double n = std::strtod(end + 1, &end);
        v += n / std::strtod(end + 1, nullptr);
    }
    // A whole number such as "2" falls through unchanged.
    return v;
}

// A state opened without saved inputs, then set to diameter position pos.
DowelPinState Opened(uint8_t unit = 0, int pos = 4) {
    // Zeroed saved inputs have Valid 0, which OpenDowelPins takes as a first opening, choosing
    // diameter position 4 and setting Valid to 1.
    StftSavedInputs part{};
    DowelPinOpening o;
    o.lengthUnit = unit;
    o.safetyMm = 0.5f;
    DowelPinState s = OpenDowelPins(o, Table(), part, kTexts);
    // The position indexes the diameter list of the unit: metric position 4 is 5 mm, inch position
    // 8 is 1/4 in.
    ChooseDiameter(s, Table(), pos, kTexts);
    return s;
}

std::vector<int> MarkedPositions(const DowelPinState& s) {
    std::vector<int> out;
    // Collects, in order, each index whose text carries the mark; the EXPECT inside fails the
    // calling test when one text carries the mark twice.
    for (size_t i = 0; i < s.lengths.texts.size(); ++i) {
        const std::u16string& t = s.lengths.texts[i];
        if (t.find(u" D/L Opt") != std::u16string::npos) {
            out.push_back(static_cast<int>(i));
            EXPECT_EQ(t.find(u" D/L Opt"), t.rfind(u" D/L Opt")) << "marked twice: " << Narrow(t);
        }
    }
    return out;
}

// ---------------------------------------------------------------- the block

TEST(DowelPinTable, MetricLengthsAsTheCataloguePrintsThem) {
    // Nonzero lengths of each metric row in slot order, one vector per row, from the 1.5 mm row to
    // the 25 mm row.
    const std::vector<std::vector<int>> expected = {
        {4, 5, 6, 8, 10, 12, 14, 16, 18, 20},
        {4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25},
        {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50},
        {8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60},
        {5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60},
        {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60},
        {8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80},
        {10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80},
        {12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100},
        {16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100},
        {20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100, 110, 120},
        {25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100, 110, 120},
    };
    const float diameters[] = {1.5f, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 25};
    for (int r = 0; r < kMetricPinRows; ++r) {
        const MetricPinRow& row = Table().Metric[r];
        std::vector<int> got;
        // Zero marks an unused slot; the lengths must form a prefix of the row, which the next
        // loop checks by requiring zero in every slot after them.
        for (int32_t l : row.Lengths)
            if (l != 0)
                got.push_back(l);
        EXPECT_EQ(got, expected[r]) << "row " << r;
        for (size_t i = got.size(); i < kPinLengthsPerRow; ++i)
            EXPECT_EQ(row.Lengths[i], 0) << "row " << r << " slot " << i;
        EXPECT_EQ(row.Diameter, diameters[r]);
        // The pre-drill diameter must lie strictly within 0.5 mm below the pin diameter.
        EXPECT_GT(row.PreDrillDiameter, row.Diameter - 0.5f);
        EXPECT_LT(row.PreDrillDiameter, row.Diameter);
    }
}

TEST(DowelPinTable, InchLengthsConvertedOnceToMillimetres) {
    // Catalogue lengths as inch fractions; adjacent literals join, so an item split over two
    // source lines, such as "3 " and "3/4", is read as one.
    const std::vector<std::string> rows = {
        "1/16, 1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2",
        "5/64, 5/32, 15/64, 5/16, 25/64, 15/32, 35/64, 5/8, 45/64, 25/32, 55/64, 15/16, 1 1/64, "
        "1 3/32, 1 11/64, 1 1/4, 1 21/64",
        "3/32, 1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2",
        "1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2",
        "5/32, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2",
        "3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2",
        "5/32, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2",
        "7/32, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2",
        "1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, "
        "3",
        "5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3",
        "3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, "
        "3 1/2",
        "7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2",
        "1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 "
        "3/4, "
        "4",
        "5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4",
        "3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4, 4 "
        "1/4, "
        "4 1/2",
        "7/8, 1, 1 1/8, 1 1/4, 1 3/8, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 "
        "3/4, 4",
        "1, 1 1/8, 1 1/4, 1 3/8, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4, "
        "4 1/4, 4 1/2",
    };
    // Row diameters in millimetres as the table stores them, rounded; two rows share 4.76 mm.
    const float diameters[] = {1.59f, 1.98f, 2.38f,  3.17f, 3.97f,  4.76f,  4.76f,  5.556f, 6.35f,
                               7.94f, 9.52f, 11.11f, 12.7f, 15.88f, 19.05f, 22.23f, 25.4f};
    ASSERT_EQ(rows.size(), static_cast<size_t>(kInchPinRows));
    for (int r = 0; r < kInchPinRows; ++r) {
        const InchPinRow& row = Table().Inch[r];
        std::vector<float> expected;
        std::string list = rows[r];
        size_t start = 0;
        // Splits at each comma; start = comma + 2 skips the comma and its following space, and the
        // last item ends at the string's end.
        while (start < list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            // Each fraction goes through Inch, so the exact float equality below holds only if the
            // table converted each length the same way.
            expected.push_back(Inch(ParseFraction(list.substr(start, comma - start))));
            start = comma + 2;
        }
        std::vector<float> got;
        for (float l : row.Lengths)
            if (l != 0)
                got.push_back(l);
        // Failure messages count rows from 1.
        EXPECT_EQ(got, expected) << "row " << r + 1;
        EXPECT_EQ(row.Diameter, diameters[r]) << "row " << r + 1;
    }
    // 1 1/4 in with 25.400051 mm per inch, to five decimals.
    EXPECT_FLOAT_EQ(Table().Inch[16].Lengths[2], 31.75006f);
    // Catalogue data: the nominal size and the tight-fit pre-drill in inches.
    EXPECT_EQ(Table().Inch[8].NominalInch, 0.25f);
    EXPECT_EQ(Table().Inch[8].PreDrillInch, 0.2344f);
}

// ---------------------------------------------------------------- lists

TEST(DowelPinLists, DiameterListsOfBothUnits) {
    // Unit 0 builds the metric list, unit 1 the inch list; the entry after the last filled one has
    // diameter 0.
    PinDiameterList list;
    BuildPinDiameterList(0, list);
    ASSERT_EQ(PinDiameterCount(list), 12);
    // Metric diameter texts are six wide with three decimals, padded on the left.
    EXPECT_EQ(PinDiameterText(list, 0), u" 1.500");
    EXPECT_EQ(PinDiameterText(list, 11), u"25.000");
    EXPECT_EQ(list.Entries[4].DiameterMm, 5.0);
    EXPECT_EQ(list.Entries[12].DiameterMm, 0.0);

    BuildPinDiameterList(1, list);
    ASSERT_EQ(PinDiameterCount(list), 17);
    // Inch diameters show as fractions; 3/16 appears twice because two table rows carry it.
    const std::u16string texts[] = {u"1/16", u"5/64", u"3/32", u"1/8",  u"5/32", u"3/16",
                                    u"3/16", u"7/32", u"1/4",  u"5/16", u"3/8",  u"7/16",
                                    u"1/2",  u"5/8",  u"3/4",  u"7/8",  u"1"};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(PinDiameterText(list, i), texts[i]) << i;
    // The entry holds the nominal fraction in millimetres: 1/16 in is 1.5875 mm.
    EXPECT_FLOAT_EQ(static_cast<float>(list.Entries[0].DiameterMm), 1.5875f);
    // The seventh pin, the second series of 3/16 (row diameter 4.76 mm).
    EXPECT_FLOAT_EQ(static_cast<float>(list.Entries[6].DiameterMm), 4.76251f);
    EXPECT_FLOAT_EQ(static_cast<float>(list.Entries[7].DiameterMm), 5.58801f); // 0.22 in
    EXPECT_EQ(list.Entries[17].DiameterMm, 0.0);
}

TEST(DowelPinLists, LengthTexts) {
    struct Case {
        double mm;
        uint8_t unit;
        std::u16string text;
    };
    // Metric lengths are six wide with three decimals; inch lengths show the fraction to the
    // nearest 128th, right-aligned in ten characters, then a space and the decimal inches to three
    // places, so 31.75006 mm gives "1 1/4" and 1.250.
    const Case cases[] = {
        {4, 0, u" 4.000"},
        {100, 0, u"100.000"},
        {31.75006, 1, u"     1 1/4 1.250"},
        {9.52502, 1, u"       3/8 0.375"},
        {50.8001, 1, u"         2 2.000"},
        {33.73444, 1, u"   1 21/64 1.328"},
        // 10 mm is 0.3937 in, 25/64 to the nearest 128th: more than 0.001 off.
        {10, 1, u"     25/64 0.394 " + TestText(IDS_INEXACT_FRACTION)},
        // 127.95 / 128 rounds to a whole inch.
        {25.39, 1, u"         1 1.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PinLengthText(c.mm, c.unit, kTexts), c.text) << c.mm;
    // InchFractionText gives the fraction part alone, with the inexact note when the fraction
    // misses by more than 0.001 in.
    EXPECT_EQ(InchFractionText(31.75006, kTexts), u"1 1/4");
    EXPECT_EQ(InchFractionText(10, kTexts), u"25/64 " + TestText(IDS_INEXACT_FRACTION));
}

TEST(DowelPinLists, LengthListOfARowSkipsEmptySlots) {
    // Metric row 0 has ten lengths, 4 to 20 mm; the list holds a text and a millimetre value for
    // each filled slot.
    const PinLengthList list = BuildPinLengthList(Table(), 0, 0, kTexts);
    ASSERT_EQ(list.texts.size(), 10u);
    EXPECT_EQ(list.texts[0], u" 4.000");
    EXPECT_EQ(list.valuesMm.back(), 20.0);
    // Inch row 16 is the 1 in pin with 17 lengths; its third is 1 1/4 in.
    const PinLengthList inch = BuildPinLengthList(Table(), 1, 16, kTexts);
    ASSERT_EQ(inch.texts.size(), 17u);
    EXPECT_EQ(inch.texts[2], u"     1 1/4 1.250");
    // Row index 12 lies past the twelve metric rows checked above, and the list comes back empty.
    EXPECT_TRUE(BuildPinLengthList(Table(), 0, 12, kTexts).texts.empty());
}

// ---------------------------------------------------------------- calculation

TEST(DowelPinCalculation, DepthsOfPinsAndBores) {
    struct Case {
        const char* name;
        DowelPinInputs in;
        double t1, t2;
        bool bores;
        double drill1 = 0, drill2 = 0, ream1 = 0, ream2 = 0;
    };
    // Base case: d 5, L 14, f 1.5, a1 = a2 = 0.5, S 0.5, and no extra depths B and R.
    DowelPinInputs base;
    base.diameterMm = 5;
    base.lengthMm = 14;
    base.factor = 1.5f;
    base.allowance1 = base.allowance2 = 0.5f;
    base.safetyMm = 0.5;
    DowelPinInputs withB = base;
    withB.extraDrillingMm = 2;
    withB.extraReamingMm = 1.5;
    DowelPinInputs shortPin = base;
    shortPin.lengthMm = 5;
    DowelPinInputs negative = withB;
    negative.allowance1 = -1;
    // Inch case: lengths are stored in mm but the allowances stay in inches, so drilling1 =
    // 9.52501 + 0.508 + 2.54 + 0.508 = 13.08102.
    DowelPinInputs inch;
    inch.lengthUnit = 1;
    inch.diameterMm = Inch(0.25);
    inch.lengthMm = Inch(0.75);
    inch.factor = 1.5f;
    inch.allowance1 = inch.allowance2 = 0.02f; // 0.508 mm
    inch.safetyMm = Inch(0.02);
    inch.extraDrillingMm = Inch(0.1);
    inch.extraReamingMm = Inch(0.05);
    // As the cases trace: t1 = f·d and t2 = L − t1; drilling1 = t1 + a1 + B + S, drilling2 = t2 +
    // a2 + B, and reaming uses R in place of B. For withB: drilling1 = 7.5 + 0.5 + 2 + 0.5 = 10.5,
    // reaming2 = 6.5 + 0.5 + 1.5 = 8.5.
    const Case cases[] = {
        {"no depths from the depth window: pin depths only", base, 7.5, 6.5, false},
        {"safety value on workpiece 1 only", withB, 7.5, 6.5, true, 10.5, 9.0, 10.0, 8.5},
        {"a pin shorter than f d", shortPin, 7.5, -2.5, false},
        {"a negative allowance enters as it is", negative, 7.5, 6.5, true, 9.0, 9.0, 8.5, 8.5},
        {"inch: 1/4 pin, 3/4 long", inch, 9.52501, 9.52502, true, 13.08102, 12.57303, 11.81101,
         11.30302},
    };
    for (const Case& c : cases) {
        const auto r = CalculatePinDepths(c.in);
        ASSERT_TRUE(r) << c.name;
        EXPECT_NEAR(r->pinDepth1Mm, c.t1, 1e-5) << c.name;
        EXPECT_NEAR(r->pinDepth2Mm, c.t2, 1e-5) << c.name;
        // Bore depths are compared only where the case expects them; with B and R both zero,
        // boresComputed is false.
        EXPECT_EQ(r->boresComputed, c.bores) << c.name;
        if (c.bores) {
            EXPECT_NEAR(r->drilling1Mm, c.drill1, 1e-5) << c.name;
            EXPECT_NEAR(r->drilling2Mm, c.drill2, 1e-5) << c.name;
            EXPECT_NEAR(r->reaming1Mm, c.ream1, 1e-5) << c.name;
            EXPECT_NEAR(r->reaming2Mm, c.ream2, 1e-5) << c.name;
        }
    }
    // A zero factor yields no result at all rather than zero depths.
    base.factor = 0;
    EXPECT_FALSE(CalculatePinDepths(base));
}

TEST(DowelPinCalculation, FieldsAfterCalculating) {
    DowelPinState s = Opened(0, 4);
    s.lengthMm = 14;
    s.extraDrillingMm = 0;
    // With B zero the update holds exactly the two pin depth texts, six wide with three decimals.
    DowelPinUpdate u = CalculateDowelPins(s);
    EXPECT_EQ(u.texts, (std::vector<FieldText>{{IDC_STFT_PIN_DEPTH1, u" 7.500"},
                                               {IDC_STFT_PIN_DEPTH2, u" 6.500"}}));
    s.extraDrillingMm = 2;
    s.extraReamingMm = 1.5;
    u = CalculateDowelPins(s);
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_DRILLING_DEPTH1), u"10.500");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_DRILLING_DEPTH2), u" 9.000");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_REAMING_DEPTH1), u"10.000");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_REAMING_DEPTH2), u" 8.500");
    // f = 0: the message, nothing changes.
    const DowelPinState before = s;
    s.factor = 0;
    u = CalculateDowelPins(s);
    EXPECT_EQ(u.message, DowelPinMessage::FactorZero);
    EXPECT_TRUE(u.texts.empty());
    EXPECT_EQ(s.pinDepth1Mm, before.pinDepth1Mm);
    EXPECT_EQ(s.drilling1Mm, before.drilling1Mm);

    // Inch fields use four decimals: t1 = 1.5 · 0.25 = 0.375 in, drilling1 = 0.375 + 0.02 + 0.1 +
    // 0.02 = 0.515, reaming2 = 0.375 + 0.02 + 0.05 = 0.445, with the opening's allowance of 0.02
    // in.
    DowelPinState inch = Opened(1, 8);
    inch.lengthMm = Inch(0.75);
    inch.extraDrillingMm = Inch(0.1);
    inch.extraReamingMm = Inch(0.05);
    inch.safetyMm = Inch(0.02);
    u = CalculateDowelPins(inch);
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_PIN_DEPTH1), u"0.3750");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_DRILLING_DEPTH1), u"0.5150");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_REAMING_DEPTH2), u"0.4450");
}

TEST(DowelPinMessages, TextsAndCaptions) {
    // Each message maps to a text id with a built-in text, a caption id and an icon; the zero
    // factor is an error, the missing standard length only information.
    const MessageSpec zero = DowelPinMessageSpec(DowelPinMessage::FactorZero);
    EXPECT_EQ(zero.textId, static_cast<uint32_t>(IDS_STFT_FACTOR_ZERO));
    EXPECT_EQ(std::u16string(zero.builtInText), u"*D / L Faktor darf nicht 0 sein");
    EXPECT_EQ(zero.captionId, static_cast<uint32_t>(IDS_ERROR));
    EXPECT_EQ(std::u16string(zero.builtInCaption), u"*ERROR");
    EXPECT_EQ(zero.icon, MessageIcon::Error);
    const MessageSpec none = DowelPinMessageSpec(DowelPinMessage::NoStandardLength);
    EXPECT_EQ(none.textId, static_cast<uint32_t>(IDS_STFT_NO_STANDARD_LENGTH));
    EXPECT_EQ(none.icon, MessageIcon::Information);
}

// ---------------------------------------------------------------- best standard length

TEST(DowelPinLength, ChoiceAmongTheRowSlots) {
    // A row of 5 to 25 mm; any slots past the eleven listed are zero.
    const double row[kPinLengthsPerRow] = {5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25};
    struct Case {
        double target;
        std::optional<double> expected;
    };
    // From the cases: the pick is the longest length not above T + 0.001, and there is none when
    // that length is more than 10 below T or no length qualifies.
    const Case cases[] = {
        {15, 14},             // the longest not beyond T
        {14.0005, 14},        // T + 0.001 still counts
        {13.998, 12},         // 14 lies 0.002 beyond
        {35, 25},             // 25 >= 35 - 10
        {35.5, std::nullopt}, // 25 < 35.5 - 10
        {4.9, std::nullopt},  // shorter than every length
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePinLength(row, kPinLengthsPerRow, c.target), c.expected) << c.target;
}

TEST(DowelPinLength, PicksMarksAndCalculates) {
    struct Case {
        const char* name;
        uint8_t unit;
        int pos;
        float factor;
        double length;
        std::vector<int> marked;
    };
    // T is 2·f·d: 2 · 1.5 · 5 = 15 picks 14 at index 5. The pick and the next longer length are
    // marked, or the pick alone when it ends the row (1.5 mm row, T = 30, 20 at index 9).
    const Case cases[] = {
        {"d 5, f 1.5: T 15", 0, 4, 1.5f, 14, {5, 6}},
        {"d 6, f 2: T 24", 0, 5, 2, 22, {8, 9}},
        {"the last of its row: only it is marked", 0, 0, 10, 20, {9}},
        {"inch 1/4, f 1.5: 3/4 in", 1, 8, 1.5f, Inch(0.75), {6, 7}},
    };
    for (const Case& c : cases) {
        DowelPinState s = Opened(c.unit, c.pos);
        SetFactor(s, c.factor);
        const DowelPinUpdate u = FindPinLength(s, Table(), kTexts);
        EXPECT_EQ(u.message, DowelPinMessage::None) << c.name;
        // A found length rebuilds the length list with its marks and recalculates, so
        // lengthListChanged and calculated are set.
        EXPECT_TRUE(u.lengthListChanged) << c.name;
        EXPECT_NEAR(s.lengthMm, c.length, 1e-4) << c.name;
        EXPECT_EQ(s.lengthPos, c.marked[0]) << c.name;
        EXPECT_EQ(MarkedPositions(s), c.marked) << c.name;
        EXPECT_TRUE(s.marked) << c.name;
        EXPECT_TRUE(s.calculated) << c.name;
    }
    DowelPinState s = Opened(0, 4);
    SetFactor(s, 1.5f);
    const DowelPinUpdate u = FindPinLength(s, Table(), kTexts);
    EXPECT_EQ(s.lengths.texts[5], u"14.000" + kMark);
    EXPECT_EQ(s.lengths.texts[6], u"16.000" + kMark);
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_PIN_DEPTH1), u" 7.500");
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_PIN_DEPTH2), u" 6.500");
    // The marked inch text keeps its padded fraction and its decimal before the mark.
    DowelPinState inch = Opened(1, 8);
    SetFactor(inch, 1.5f);
    FindPinLength(inch, Table(), kTexts);
    EXPECT_EQ(inch.lengths.texts[6], u"       3/4 0.750" + kMark);
}

TEST(DowelPinLength, MarksOnceAndOnlyTheNewPairAfterTheFactorChanged) {
    DowelPinState s = Opened(0, 4);
    SetFactor(s, 1.5f);
    // A second search with the same factor must not mark 14 or 16 a second time.
    FindPinLength(s, Table(), kTexts);
    FindPinLength(s, Table(), kTexts);
    EXPECT_EQ(MarkedPositions(s), (std::vector<int>{5, 6}));
    // T = 20: 20 and 22; the old marks are gone with the rebuilt list.
    SetFactor(s, 2);
    FindPinLength(s, Table(), kTexts);
    EXPECT_EQ(MarkedPositions(s), (std::vector<int>{8, 9}));
    // factorChanged is false again once FindPinLength has run.
    EXPECT_FALSE(s.factorChanged);
}

TEST(DowelPinLength, NoStandardLengthKeepsTheLength) {
    DowelPinState s = Opened(0, 11); // 25 mm: lengths from 25 mm
    const double before = s.lengthMm;
    SetFactor(s, 0.4f); // T = 20
    const DowelPinUpdate u = FindPinLength(s, Table(), kTexts);
    // 25 exceeds T + 0.001, so no length qualifies: the message is NoStandardLength, the length
    // stays, the position goes to 0 and nothing is marked.
    EXPECT_EQ(u.message, DowelPinMessage::NoStandardLength);
    EXPECT_EQ(s.lengthMm, before);
    EXPECT_EQ(s.lengthPos, 0);
    EXPECT_TRUE(MarkedPositions(s).empty());
    EXPECT_FALSE(s.marked);
    // f = 0: the factor message, nothing marked.
    SetFactor(s, 0);
    EXPECT_EQ(FindPinLength(s, Table(), kTexts).message, DowelPinMessage::FactorZero);
    EXPECT_FALSE(s.marked);
}

// ---------------------------------------------------------------- choices

TEST(DowelPinChoices, AnotherDiameterDropsTheDepthWindowValues) {
    DowelPinState s = Opened(0, 4);
    s.extraDrillingMm = 2;
    s.extraReamingMm = 1.5;
    CalculateDowelPins(s);
    SetFactor(s, 1.5f);
    FindPinLength(s, Table(), kTexts);
    DowelPinUpdate u = ChooseDiameter(s, Table(), 4, kTexts);
    EXPECT_TRUE(u.texts.empty()) << "same diameter: nothing changes";
    EXPECT_EQ(s.extraDrillingMm, 2);
    // Another diameter sets B and every drilling and reaming field to "0" and rebuilds the list
    // for the 6 mm row, 19 lengths with none marked. It then selects that row's shortest length, 6
    // mm.
    u = ChooseDiameter(s, Table(), 5, kTexts);
    for (uint16_t id : {IDC_STFT_EXTRA_DEPTH, IDC_STFT_DRILLING_DEPTH1, IDC_STFT_DRILLING_DEPTH2,
                        IDC_STFT_REAMING_DEPTH1, IDC_STFT_REAMING_DEPTH2})
        EXPECT_EQ(TextOf(u.texts, id), u"0") << id;
    EXPECT_EQ(s.extraDrillingMm, 0);
    EXPECT_EQ(s.diameterMm, 6);
    EXPECT_TRUE(u.lengthListChanged);
    EXPECT_TRUE(MarkedPositions(s).empty());
    EXPECT_EQ(s.lengthPos, 0);
    EXPECT_EQ(s.lengthMm, 6);
    EXPECT_EQ(s.lengths.texts.size(), 19u);
}

TEST(DowelPinChoices, ChoosingALengthCalculates) {
    DowelPinState s = Opened(0, 4);
    const DowelPinUpdate u = ChooseLength(s, 6); // 16 mm
    EXPECT_EQ(s.lengthMm, 16);
    // Position 6 of the 5 mm row is 16 mm, so t2 = 16 − 7.5 = 8.5.
    EXPECT_EQ(TextOf(u.texts, IDC_STFT_PIN_DEPTH2), u" 8.500");
}

// ---------------------------------------------------------------- opening and saving

TEST(DowelPinOpening, FirstOpeningTakesTheFifthPinAndItsShortestLength) {
    // Zeroed inputs with Valid 0: the opening takes diameter position 4 and its shortest length,
    // calculates, and marks the saved block valid.
    StftSavedInputs part{};
    DowelPinOpening o;
    o.openReportsAutomatically = true;
    o.safetyMm = 0.5f;
    const DowelPinState s = OpenDowelPins(o, Table(), part, kTexts);
    EXPECT_EQ(part.Valid, 1);
    EXPECT_EQ(s.diameterPos, 4);
    EXPECT_EQ(s.diameterMm, 5);
    EXPECT_EQ(s.lengthPos, 0);
    EXPECT_EQ(s.lengthMm, 5);
    EXPECT_TRUE(s.autoOpen);
    EXPECT_TRUE(s.calculated);
    const std::vector<FieldText> texts = DowelPinFieldTexts(s);
    // Inputs show six wide with two decimals; pin depth2 is 5 − 7.5 = −2.5, and with B zero the
    // drilling field is not sent at all.
    EXPECT_EQ(TextOf(texts, IDC_STFT_FACTOR), u"  1.50");
    EXPECT_EQ(TextOf(texts, IDC_STFT_ALLOWANCE1), u"  0.50");
    EXPECT_EQ(TextOf(texts, IDC_STFT_THICKNESS1), u" 15.00");
    EXPECT_EQ(TextOf(texts, IDC_STFT_THICKNESS2), u" 20.00");
    EXPECT_EQ(TextOf(texts, IDC_STFT_PIN_DEPTH1), u" 7.500");
    EXPECT_EQ(TextOf(texts, IDC_STFT_PIN_DEPTH2), u"-2.500");
    EXPECT_EQ(TextOf(texts, IDC_STFT_DRILLING_DEPTH1), u"(none)");

    // The block is zeroed again so the inch opening is also a first opening; position 4 of the
    // inch list is 5/32, whose row also starts at 5/32.
    part = {};
    o.lengthUnit = 1;
    const DowelPinState inch = OpenDowelPins(o, Table(), part, kTexts);
    EXPECT_EQ(PinDiameterText(inch.diameters, inch.diameterPos), u"5/32");
    EXPECT_FLOAT_EQ(static_cast<float>(inch.lengthMm), Inch(5.0 / 32));
    EXPECT_EQ(TextOf(DowelPinFieldTexts(inch), IDC_STFT_ALLOWANCE1), u"0.0200");
    EXPECT_EQ(TextOf(DowelPinFieldTexts(inch), IDC_STFT_THICKNESS1), u"1.0000");
}

// Opens from the given saved block; b and r go in through HandoverBits as the values handed back
// by the depth window.
DowelPinState Reopened(StftSavedInputs& part, uint8_t unit = 0, float b = 0, float r = 0) {
    DowelPinOpening o;
    o.lengthUnit = unit;
    o.safetyMm = 0.5f;
    o.handover0 = HandoverBits(b);
    o.handover1 = HandoverBits(r);
    return OpenDowelPins(o, Table(), part, kTexts);
}

TEST(DowelPinOpening, SavedInputsComeBack) {
    // For each unit a changed state is saved and reopened; positions, values, B, R, autoOpen and
    // every field text must come back.
    for (uint8_t unit : {0, 1}) {
        DowelPinState s = Opened(unit, 5);
        ChooseLength(s, 3);
        s.factor = 2;
        s.allowance1 = unit ? 0.01f : 0.3f;
        s.allowance2 = unit ? 0.015f : 0.4f;
        s.thickness1 = unit ? 0.625f : 12;
        s.thickness2 = unit ? 0.875f : 18;
        s.extraDrillingMm = 2;
        s.extraReamingMm = 1.5;
        s.autoOpen = true;
        CalculateDowelPins(s);
        StftSavedInputs part{};
        SaveDowelPinInputs(s, part);
        EXPECT_EQ(part.Valid, 1);
        const DowelPinState r = Reopened(part, unit);
        EXPECT_EQ(r.diameterPos, 5);
        EXPECT_EQ(r.lengthPos, 3);
        EXPECT_NEAR(r.diameterMm, s.diameterMm, 1e-4);
        EXPECT_NEAR(r.lengthMm, s.lengthMm, 1e-4);
        EXPECT_EQ(r.extraDrillingMm, 2);
        EXPECT_EQ(r.extraReamingMm, 1.5); // kept with B, not lost
        EXPECT_TRUE(r.autoOpen);
        EXPECT_EQ(DowelPinFieldTexts(r), DowelPinFieldTexts(s)) << "unit " << int(unit);
    }
}

TEST(DowelPinOpening, ZeroSavedValuesTakeTheirDefaults) {
    // Valid is set but every value is zero: each zero takes a default, for the diameter 3 mm
    // rather than the 5 mm of a first opening.
    StftSavedInputs part{};
    part.Valid = 1;
    DowelPinState s = Reopened(part);
    EXPECT_EQ(s.diameterMm, 3);
    EXPECT_EQ(s.lengthMm, 15);
    EXPECT_EQ(s.factor, 1.5f);
    EXPECT_EQ(s.thickness1, 15);
    EXPECT_EQ(s.thickness2, 20);
    EXPECT_EQ(s.allowance1, 0);
    // The inch defaults are 1/4 in and 1/2 in, with thicknesses kept in inches.
    s = Reopened(part, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(s.diameterMm), Inch(0.25));
    EXPECT_FLOAT_EQ(static_cast<float>(s.lengthMm), Inch(0.5));
    EXPECT_EQ(s.thickness1, 0.5f);
    EXPECT_EQ(s.thickness2, 0.75f);
}

TEST(DowelPinOpening, ThePickedLengthIsPickedAgain) {
    DowelPinState s = Opened(0, 4);
    SetFactor(s, 1.5f);
    FindPinLength(s, Table(), kTexts);
    ChooseLength(s, 9); // 22 mm by hand
    StftSavedInputs part{};
    SaveDowelPinInputs(s, part);
    // The reopened state shows the found 14 mm with its marks, not the 22 mm chosen by hand after
    // the search.
    const DowelPinState r = Reopened(part);
    EXPECT_EQ(r.lengthMm, 14);
    EXPECT_EQ(r.lengthPos, 5);
    EXPECT_EQ(MarkedPositions(r), (std::vector<int>{5, 6}));
}

TEST(DowelPinOpening, DepthsHandedBackByTheDepthWindow) {
    DowelPinState s = Opened(0, 4);
    s.lengthMm = 14;
    s.extraDrillingMm = 1;
    s.extraReamingMm = 1;
    StftSavedInputs part{};
    SaveDowelPinInputs(s, part);
    // B = 2, R = 1.5 from the depth window, S = 0.5, a1 = a2 = 0.5.
    const DowelPinState r = Reopened(part, 0, 2, 1.5f);
    EXPECT_EQ(r.extraDrillingMm, 2);
    EXPECT_EQ(r.extraReamingMm, 1.5);
    // The fields come from the handed-back values, not the saved 1 and 1: drilling1 = 7.5 + 0.5 +
    // 2 + 0.5 = 10.5 and reaming2 = 6.5 + 0.5 + 1.5 = 8.5.
    const std::vector<FieldText> texts = DowelPinFieldTexts(r);
    EXPECT_EQ(TextOf(texts, IDC_STFT_EXTRA_DEPTH), u" 2.000");
    EXPECT_EQ(TextOf(texts, IDC_STFT_DRILLING_DEPTH1), u"10.500");
    EXPECT_EQ(TextOf(texts, IDC_STFT_DRILLING_DEPTH2), u" 9.000");
    EXPECT_EQ(TextOf(texts, IDC_STFT_REAMING_DEPTH1), u"10.000");
    EXPECT_EQ(TextOf(texts, IDC_STFT_REAMING_DEPTH2), u" 8.500");
}

TEST(DowelPinHandover, RequestToTheDepthWindowCarriesTheDiameterInTheDisplayUnit) {
    // The request sets HandoverFlag and puts the diameter in the display unit into
    // HandoverValues[3]: 6 for metric position 5, 0.25 for inch position 8.
    WindowSwitchRequest req{};
    FillDepthWindowRequest(Opened(0, 5), req);
    EXPECT_EQ(req.HandoverFlag, 1);
    EXPECT_EQ(HandoverFloat(req.HandoverValues[3]), 6.0f);
    req = {};
    FillDepthWindowRequest(Opened(1, 8), req);
    EXPECT_EQ(HandoverFloat(req.HandoverValues[3]), 0.25f);
}

// ---------------------------------------------------------------- report

const uint32_t kMm = IDS_UNIT_MM;
const uint32_t kIn = IDS_UNIT_IN;

// Expected report order: title, stamp, blank, subtitle, dashes, two blanks, the inputs heading and
// inputs, two blanks, the results heading and results, two blanks, footer, two blanks and the
// closing dashes.
std::vector<std::u16string> ReportLinesOf(std::vector<std::u16string> inputs,
                                          std::vector<std::u16string> results) {
    std::vector<std::u16string> lines = {TestText(IDS_WINDOW_STFT),
                                         kStamp,
                                         u"",
                                         TestText(IDS_STFT_REPORT_SUBTITLE),
                                         kDash69,
                                         u"",
                                         u"",
                                         TestText(IDS_INPUTS_HEADING)};
    lines.insert(lines.end(), inputs.begin(), inputs.end());
    lines.insert(lines.end(), {u"", u"", TestText(IDS_RESULTS_HEADING)});
    lines.insert(lines.end(), results.begin(), results.end());
    lines.insert(lines.end(), {u"", u"", TestText(IDS_STFT_REPORT_FOOTER), u"", u"", kDash69});
    return lines;
}

TEST(DowelPinReport, Millimetres) {
    DowelPinState s = Opened(0, 4);
    s.lengthMm = 14;
    s.extraDrillingMm = 2;
    s.extraReamingMm = 1.5;
    CalculateDowelPins(s);
    // Metric report values carry two decimals, the factor has no unit, and the depths follow the
    // formulas of the calculation tests.
    const auto lines = ReportLinesOf(
        {V(IDS_STFT_REPORT_DIAMETER, kMm, u"5.00"), V(IDS_STFT_REPORT_LENGTH, kMm, u"14.00"),
         V(IDS_STFT_REPORT_FACTOR, 0, u"1.50"), V(IDS_STFT_REPORT_EXTRA_DEPTH, kMm, u"2.00"),
         V(IDS_STFT_REPORT_ALLOWANCE1, kMm, u"0.50"), V(IDS_STFT_REPORT_ALLOWANCE2, kMm, u"0.50"),
         V(IDS_STFT_REPORT_THICKNESS1, kMm, u"15.00"),
         V(IDS_STFT_REPORT_THICKNESS2, kMm, u"20.00")},
        {V(IDS_STFT_REPORT_PIN_DEPTH1, kMm, u"7.50"), V(IDS_STFT_REPORT_PIN_DEPTH2, kMm, u"6.50"),
         V(IDS_STFT_REPORT_DRILLING_DEPTH1, kMm, u"10.50"),
         V(IDS_STFT_REPORT_DRILLING_DEPTH2, kMm, u"9.00"),
         V(IDS_STFT_REPORT_REAMING_DEPTH1, kMm, u"10.00"),
         V(IDS_STFT_REPORT_REAMING_DEPTH2, kMm, u"8.50")});
    EXPECT_EQ(BuildDowelPinReport(s, kTexts, kStamp, u"\r"), Join(lines));
}

TEST(DowelPinReport, InchesWithTheFractions) {
    DowelPinState s = Opened(1, 8);
    SetFactor(s, 1.5f);
    FindPinLength(s, Table(), kTexts); // 3/4 in
    // In inches the diameter and the length each get a decimal line and a fraction line; with B
    // zero the drilling and reaming depths print as zeros.
    const auto lines = ReportLinesOf(
        {V(IDS_STFT_REPORT_DIAMETER, kIn, u"0.2500"), V(IDS_STFT_REPORT_DIAMETER, kIn, u"1/4"),
         V(IDS_STFT_REPORT_LENGTH, kIn, u"0.7500"), V(IDS_STFT_REPORT_LENGTH, kIn, u"3/4"),
         V(IDS_STFT_REPORT_FACTOR, 0, u"1.5000"), V(IDS_STFT_REPORT_EXTRA_DEPTH, kIn, u"0.0000"),
         V(IDS_STFT_REPORT_ALLOWANCE1, kIn, u"0.0200"),
         V(IDS_STFT_REPORT_ALLOWANCE2, kIn, u"0.0200"),
         V(IDS_STFT_REPORT_THICKNESS1, kIn, u"1.0000"),
         V(IDS_STFT_REPORT_THICKNESS2, kIn, u"1.0000")},
        {V(IDS_STFT_REPORT_PIN_DEPTH1, kIn, u"0.3750"),
         V(IDS_STFT_REPORT_PIN_DEPTH2, kIn, u"0.3750"),
         V(IDS_STFT_REPORT_DRILLING_DEPTH1, kIn, u"0.0000"),
         V(IDS_STFT_REPORT_DRILLING_DEPTH2, kIn, u"0.0000"),
         V(IDS_STFT_REPORT_REAMING_DEPTH1, kIn, u"0.0000"),
         V(IDS_STFT_REPORT_REAMING_DEPTH2, kIn, u"0.0000")});
    EXPECT_EQ(BuildDowelPinReport(s, kTexts, kStamp, u"\r"), Join(lines));
}

TEST(DowelPinTexts, BuiltInLabelsAreTheTemplateTexts) {
    // Each label's built-in text must equal the template text of its control, so a changed
    // template shows up here.
    const std::map<int, std::u16string> tmpl = test::TemplateTexts("stft.rc", "stft_ids.h");
    for (const ControlLabel& l : DowelPinLabels()) {
        ASSERT_TRUE(tmpl.count(l.controlId)) << l.controlId;
        EXPECT_EQ(std::u16string(FallbackText(l.stringId)), tmpl.at(l.controlId)) << l.controlId;
    }
}

// ---------------------------------------------------------------- sketch

const SketchRect* Part(const DowelPinSketch& k, SketchPart part, int nth = 0) {
    // Counts only rectangles of the given part, so nth 1 returns the second of them; nullptr when
    // there are fewer.
    for (const SketchRect& r : k.rects)
        if (r.part == part && nth-- == 0)
            return &r;
    return nullptr;
}

TEST(DowelPinSketch, FourPixelsPerMillimetreAroundTheJoint) {
    DowelPinState s = Opened(0, 4);
    s.lengthMm = 14;
    const DowelPinSketch k = BuildDowelPinSketch(s);
    EXPECT_EQ(k.scale, 1.0f);
    // At scale 1 a millimetre is four pixels, y values are fractions of kStftSketchHeight, and the
    // joint sits 280 px down.
    EXPECT_FLOAT_EQ(k.jointY * kStftSketchHeight, 280);
    auto px = [](float unitY) { return unitY * kStftSketchHeight; };
    const SketchRect* plate1 = Part(k, SketchPart::Plate1);
    const SketchRect* plate2 = Part(k, SketchPart::Plate2);
    const SketchRect* pin = Part(k, SketchPart::Pin);
    ASSERT_TRUE(plate1 && plate2 && pin);
    EXPECT_FLOAT_EQ(px(plate1->top), 280 - 60); // 15 mm
    EXPECT_FLOAT_EQ(px(plate2->bottom), 280 + 80);
    EXPECT_FLOAT_EQ(plate1->left, 0);
    EXPECT_FLOAT_EQ(plate1->right, 1);
    EXPECT_FLOAT_EQ(px(pin->top), 280 - 30);                          // t1 7.5 mm
    EXPECT_FLOAT_EQ(px(pin->bottom), 280 + 26);                       // t2 6.5 mm
    EXPECT_FLOAT_EQ((pin->right - pin->left) * kStftSketchWidth, 20); // d 5 mm
    // The bore goes on by a1 above and a2 below the pin; without B no more.
    const SketchRect* above = Part(k, SketchPart::Allowance, 0);
    const SketchRect* below = Part(k, SketchPart::Allowance, 1);
    ASSERT_TRUE(above && below);
    // The allowances extend the bore: 280 − (7.5 + 0.5)·4 = 248 and 280 + (6.5 + 0.5)·4 = 308.
    EXPECT_FLOAT_EQ(px(above->top), 280 - 32);
    EXPECT_FLOAT_EQ(px(below->bottom), 280 + 28);
    EXPECT_EQ(Part(k, SketchPart::ExtraDepth), nullptr);
    s.extraDrillingMm = 2;
    const DowelPinSketch withB = BuildDowelPinSketch(s);
    // The second ExtraDepth rectangle reaches 280 + (6.5 + 0.5 + 2)·4 = 316 px.
    const SketchRect* extra = Part(withB, SketchPart::ExtraDepth, 1);
    ASSERT_NE(extra, nullptr);
    EXPECT_FLOAT_EQ(px(extra->bottom), 280 + 36);
}

TEST(DowelPinSketch, ATallSetUpIsDrawnSmallerInsideTheBox) {
    for (uint8_t unit : {0, 1}) {
        DowelPinState s = Opened(unit, 4);
        s.thickness1 = unit ? 4.0f : 100.0f; // above the joint there is room for 70 mm
        s.thickness2 = unit ? 3.0f : 80.0f;
        // Too tall for four pixels per mm, the sketch is scaled below 1, and every rectangle must
        // stay in the unit box with a positive size; 1e-6 absorbs float rounding at the top and
        // bottom.
        const DowelPinSketch k = BuildDowelPinSketch(s);
        EXPECT_LT(k.scale, 1.0f);
        for (const SketchRect& r : k.rects) {
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, 1);
            EXPECT_GE(r.top, -1e-6);
            EXPECT_LE(r.bottom, 1 + 1e-6);
            EXPECT_LT(r.left, r.right);
            EXPECT_LT(r.top, r.bottom);
        }
    }
}

} // namespace
} // namespace lvt
