/*
 * Tests the tool-data page and the tool report. ToolDataFieldTexts turns a ToolRecord into control
 * texts for a length unit and a language. StoreToolFields reads back only the texts placed in
 * ToolDataEdits, refuses forbidden characters before any write, and reports whether the record
 * changed. FillCuttingDataExchange and ApplyCuttingDataReturn pass values to and from the
 * cutting-data window through a CuttingDataExchange that is tied to one machine and tool index.
 * The second namespace block checks BuildToolReport and ToolSketchText against a stub text lookup.
 */
#include "tools/tool_data.h"

#include "common/units.h"
#include "text_ids.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lvt {
namespace {

// Returns the first text for the control, or "(none)" when the control is not listed, so a missing
// field shows up as a plain mismatch.
std::u16string Shown(const ToolRecord& r, uint16_t id, int32_t unit, uint32_t language = kGerman) {
    for (const FieldText& f : ToolDataFieldTexts(r, unit, language))
        if (f.controlId == id)
            return f.text;
    return u"(none)";
}

TEST(ToolData, ShowsValuesInTheDisplayUnit) {
    ToolRecord r = ExampleTool();
    // A zero length tolerance is shown as "---" in both units.
    r.LengthTolerance = 0;
    // Inch values follow from the metric ones: 10 mm / 25.4 = 0.3937 in, 120 m/min / 0.3048 =
    // 393.7008 ft/min, and 400 mm/min / 25.4 = 15.7480 in/min. The speed 120000 / (pi × 10) =
    // 3819.7188 rpm does not depend on the unit.
    const struct {
        uint16_t id;
        std::u16string metric, inch;
    } cases[] = {
        {IDC_TD_DIAMETER, u"10.0000", u"0.3937"},
        {IDC_TD_RADIUS, u"5.0000", u"0.1969"},
        {IDC_TD_LENGTH_TOL, u"---", u"---"},
        {IDC_TD_TEETH, u"4", u"4"},
        {IDC_TD_CUTTING_SPEED, u"120.0000", u"393.7008"},
        {IDC_TD_FEED, u"400.0000", u"15.7480"},
        {IDC_TD_SPEED, u"3819.7188", u"3819.7188"},
        {IDC_TD_NC_DATA, u"T01 M06", u"T01 M06"},
        {IDC_TD_CHANGE_DATE, u"01.02.2024", u"01.02.2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(r, c.id, kLengthMetric), c.metric) << c.id;
        EXPECT_EQ(Shown(r, c.id, kLengthInch), c.inch) << c.id;
    }
    // Zero teeth are shown as "---", and the English form of the date is year, month, day.
    r.TeethCount = 0;
    EXPECT_EQ(Shown(r, IDC_TD_TEETH, kLengthMetric), u"---");
    EXPECT_EQ(Shown(r, IDC_TD_CHANGE_DATE, kLengthMetric, kEnglish), u"2024.02.01");
}

TEST(ToolData, DateForms) {
    // The stored form is day.month.year; year-first input is reordered, a trailing space is
    // allowed, and short forms give an empty text.
    EXPECT_EQ(DateToStoredForm(u"05.03.2024"), u"05.03.2024");
    EXPECT_EQ(DateToStoredForm(u"2024.12.31"), u"31.12.2024");
    EXPECT_EQ(DateToStoredForm(u"2024.12.31 "), u"31.12.2024");
    EXPECT_EQ(DateToStoredForm(u"5.3.24"), u"");
    EXPECT_EQ(DateToStoredForm(u"2024"), u"");
    EXPECT_EQ(DateToShownForm(u"05.03.2024", kEnglish), u"2024.03.05");
    EXPECT_EQ(DateToShownForm(u"05.03.2024", kGerman), u"05.03.2024");
    // An unknown language number gives an empty text instead of a date.
    EXPECT_EQ(DateToShownForm(u"05.03.2024", 7), u"");
}

// The trailing space is part of the date stamp and is stored unchanged.
const std::u16string kToday = u"15.12.2026 ";

TEST(ToolData, StoresOnlyEditedFieldsSoUntouchedValuesDoNotDrift) {
    ToolRecord r = ExampleTool();
    r.FeedPerTooth = 0.002f;
    const ToolRecord before = r;
    ToolDataEdits edits;
    // Every shown text handed back unchanged would turn 0.002 mm into
    // 0.0001 inch = 0.00254 mm; only edited fields are read.
    StoreResult s = StoreToolFields(r, edits, kLengthInch, r.ImageRotation, false, kToday);
    // Nothing was edited, so nothing is stored and every byte stays as it was.
    EXPECT_FALSE(s.stored);
    EXPECT_TRUE(SameBytes(r, before));

    // "3 1/2" is read as a mixed fraction of inches and stored in millimetres, about 88.9.
    edits.texts[IDC_TD_LENGTH] = u"3 1/2";
    s = StoreToolFields(r, edits, kLengthInch, r.ImageRotation, false, kToday);
    EXPECT_TRUE(s.stored);
    EXPECT_FLOAT_EQ(r.Length, 88.90018f);
    // The feed per tooth was not edited, so it keeps its exact metric value.
    EXPECT_FLOAT_EQ(r.FeedPerTooth, 0.002f);
    EXPECT_EQ(ToolText(r, ToolTextField::CurrentDate), u"15.12.2026 ");
}

// Diameter and radius both arrive as edits; lastSize decides which one is applied. Diameter 12
// gives radius 6, and the radius text "5.0000" is ignored.
TEST(ToolData, TheSizeFieldEditedLastWins) {
    ToolRecord r = ExampleTool();
    ToolDataEdits edits;
    edits.texts[IDC_TD_DIAMETER] = u"12";
    edits.texts[IDC_TD_RADIUS] = u"5.0000";
    edits.lastSize = SizeField::Diameter;
    StoreToolFields(r, edits, kLengthMetric, 0, false, kToday);
    EXPECT_FLOAT_EQ(r.Radius, 6);
    edits.texts[IDC_TD_RADIUS] = u"4";
    edits.lastSize = SizeField::Radius;
    StoreToolFields(r, edits, kLengthMetric, 0, false, kToday);
    EXPECT_FLOAT_EQ(r.Radius, 4);
}

// An empty text and "---" leave the stored values alone, so nothing is stored; only the texts from
// ClearedCuttingDataFields clear the cutting data.
TEST(ToolData, EmptyTextsAndDashesKeepTheRecord) {
    ToolRecord r = ExampleTool();
    ToolDataEdits edits;
    edits.texts[IDC_TD_DESCRIPTION] = u"";
    edits.texts[IDC_TD_FEED] = u"---";
    EXPECT_FALSE(StoreToolFields(r, edits, kLengthMetric, 0, false, kToday).stored);
    EXPECT_EQ(ToolText(r, ToolTextField::Description), u"Fräser D10");
    EXPECT_FLOAT_EQ(r.Feed, 400);
    for (const FieldText& f : ClearedCuttingDataFields())
        edits.texts[f.controlId] = f.text;
    EXPECT_TRUE(StoreToolFields(r, edits, kLengthMetric, 0, false, kToday).stored);
    EXPECT_EQ(r.TeethCount, 0);
    EXPECT_FLOAT_EQ(r.SpindleSpeed, 0);
    EXPECT_FLOAT_EQ(r.Feed, 0);
    EXPECT_FLOAT_EQ(r.Length, 75); // not a cutting-data value
}

// A '|' or ';' in any field refuses the whole store, even though the valid length 80 was edited
// too, and forbidden names the offending control.
TEST(ToolData, RefusesBarsAndSemicolonsBeforeStoringAnything) {
    ToolRecord r = ExampleTool();
    const ToolRecord before = r;
    ToolDataEdits edits;
    edits.texts[IDC_TD_LENGTH] = u"80";
    edits.texts[IDC_TD_MAKER] = u"A|B";
    StoreResult s = StoreToolFields(r, edits, kLengthMetric, 0, false, kToday);
    EXPECT_EQ(s.forbidden, IDC_TD_MAKER);
    EXPECT_FALSE(s.stored);
    EXPECT_TRUE(SameBytes(r, before));
    edits.texts[IDC_TD_MAKER] = u"A;B";
    EXPECT_EQ(StoreToolFields(r, edits, kLengthMetric, 0, false, kToday).forbidden, IDC_TD_MAKER);
}

// A rotation argument that differs from the record's counts as a change, although ImageRotation
// still reads 2 afterwards; with equal rotations, true in the next argument also counts as a
// change.
TEST(ToolData, RotationAndOtherChangesCount) {
    ToolRecord r = ExampleTool();
    r.ImageRotation = 2;
    EXPECT_TRUE(StoreToolFields(r, {}, kLengthMetric, 1, false, kToday).stored);
    EXPECT_EQ(r.ImageRotation, 2u);
    EXPECT_TRUE(StoreToolFields(r, {}, kLengthMetric, 2, true, kToday).stored);
}

TEST(ToolData, HandOverAndReturn) {
    ToolRecord r = ExampleTool();
    r.FeedPerTooth = 0;
    r.FeedPerRevolution = 0;
    r.AxialFeedPerRevolution = 0;
    CuttingDataExchange ex{};
    // The exchange remembers machine 3 and index 41, which ApplyCuttingDataReturn later compares
    // with its own arguments.
    FillCuttingDataExchange(r, 3, 41, ex);
    EXPECT_FLOAT_EQ(ex.DiameterMm, 10);
    EXPECT_EQ(ex.ToothCount, 4u);

    // The cutting-data window returns 400 mm/min at 2000 rpm.
    ex.Speed = 2000;
    ex.CuttingSpeed = 62.83f;
    ex.FeedRate = 400;
    ex.PlungeFeedRate = 100;
    ex.ReturnChoice = 1;
    ReturnApplied a = ApplyCuttingDataReturn(r, 3, 41, ex, kLengthMetric);
    EXPECT_TRUE(a.applied);
    // Per tooth: 400 / (2000 × 4) = 0.05; per revolution: 400 / 2000 = 0.2; axial per revolution:
    // 100 / 2000 = 0.05.
    EXPECT_FLOAT_EQ(r.FeedPerTooth, 0.05f);
    EXPECT_FLOAT_EQ(r.FeedPerRevolution, 0.2f);
    EXPECT_FLOAT_EQ(r.AxialFeedPerRevolution, 0.05f);
    EXPECT_FLOAT_EQ(r.Feed, 400);
    EXPECT_FLOAT_EQ(r.AxialFeed, 100);
    EXPECT_FLOAT_EQ(r.SpindleSpeed, 2000);
    EXPECT_FLOAT_EQ(r.CuttingSpeed, 62.83f);
    // Used once: a later opening takes nothing.
    EXPECT_EQ(ex.ReturnChoice, 0);
    EXPECT_EQ(ex.ToolSlot, 0);
    EXPECT_FALSE(ApplyCuttingDataReturn(r, 3, 41, ex, kLengthMetric).applied);
}

// Choices 1 and 2 apply and 3 does not; a different index or machine blocks the return, and a
// blocked return leaves the record byte-identical.
TEST(ToolData, ReturnReachesOnlyTheToolItWasTakenFrom) {
    const struct {
        int machine, index;
        uint8_t choice;
        bool applied;
    } cases[] = {
        {3, 41, 1, true}, {3, 41, 2, true}, {3, 41, 3, false}, {3, 42, 1, false}, {2, 41, 1, false},
    };
    for (const auto& c : cases) {
        ToolRecord r = ExampleTool();
        const ToolRecord before = r;
        CuttingDataExchange ex{};
        FillCuttingDataExchange(r, 3, 41, ex);
        ex.ReturnChoice = c.choice;
        ex.Speed = 1000;
        EXPECT_EQ(ApplyCuttingDataReturn(r, c.machine, c.index, ex, kLengthMetric).applied,
                  c.applied);
        EXPECT_EQ(SameBytes(r, before), !c.applied);
    }
}

} // namespace
} // namespace lvt

namespace lvt {
namespace {

// Stub lookup for the report; unknown ids give an empty text.
std::u16string Texts(uint32_t id) {
    switch (id) {
    case IDS_TDW_COLUMN_NUMBER: return u"Tool number";
    case IDS_TD_DIAMETER: return u"Diameter";
    case IDS_TD_FEED: return u"Feed";
    case IDS_TD_NC_DATA: return u"NC data";
    case IDS_UNIT_MM: return u"mm";
    case IDS_UNIT_IN: return u"in";
    case IDS_UNIT_MM_MIN: return u"mm/min";
    case IDS_UNIT_IN_MIN: return u"in/min";
    case IDS_UNIT_RPM: return u"rpm";
    case IDS_TD_SKETCH_EDGE: return u"+----+";
    default: return u"";
    }
}

// The report is built with "\r" as its line break, so lines are split on that character alone.
std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> out(1);
    for (char16_t c : text)
        if (c == u'\r')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

bool Has(const std::vector<std::u16string>& lines, const std::u16string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Pads the label to 61 characters, then adds a tab, a colon and a space; the label must not exceed
// 61 characters.
std::u16string Label(const std::u16string& text) {
    return text + std::u16string(61 - text.size(), u' ') + u"\t: ";
}

TEST(ToolReport, ValuesInTheDisplayUnitAndTheSketch) {
    const ToolRecord r = ExampleTool();
    const TextLookup texts = Texts;
    // Index 4 is shown as tool number 5 in the report.
    const auto metric = Lines(BuildToolReport(r, 4, texts, kLengthMetric, u"stamp", u"\r"));
    EXPECT_TRUE(Has(metric, Label(u"Tool number") + u"5"));
    EXPECT_TRUE(Has(metric, Label(u"NC data") + u"T01 M06"));
    EXPECT_TRUE(Has(metric, Label(u"Diameter mm") + u"10.000"));
    EXPECT_TRUE(Has(metric, Label(u"Feed mm/min") + u"400.000"));
    const std::u16string diameterCell = u"| D 10.000 mm";
    // A sketch cell is padded to 46 characters and closed with '|'.
    EXPECT_TRUE(Has(metric, diameterCell + std::u16string(46 - diameterCell.size(), u' ') + u"|"));
    const auto inch = Lines(BuildToolReport(r, 4, texts, kLengthInch, u"stamp", u"\r"));
    // Inch values have four decimals and a leading space, while metric values have three decimals.
    EXPECT_TRUE(Has(inch, Label(u"Diameter in") + u" 0.3937"));
    EXPECT_TRUE(Has(inch, Label(u"Feed in/min") + u"15.7480"));

    const std::u16string sketch = ToolSketchText(r, 4, texts, kLengthMetric, u"\r");
    for (const std::u16string& line : Lines(sketch))
        EXPECT_LE(line.size(), 47u);
    EXPECT_NE(sketch.find(u"Vf    400.0 mm/min"), std::u16string::npos);
}

} // namespace
} // namespace lvt
