/*
 * Tests building field and report labels with units. UnitStringId maps a unit kind and a length
 * unit to the id of the unit text, with 0 meaning no unit. ReportLabel pads or cuts label plus
 * unit to kReportLabelChars, and LabelWithUnit joins the two. ControlTextWithUnit and the id-based
 * ReportLabel fetch both texts through the loader installed by the fixture.
 */
#include "common/unit_labels.h"

#include "common/texts.h"
#include "common/units.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace lvt {
namespace {

// Kinds 5, 6, 8 and 13 have no inch id; kinds 9 to 12 and 14 share one id in both units, with 11
// and 14 both rpm; kind 15 and anything outside 1 to 14 give 0 in both units.
TEST(UnitStringId, MetricAndInchIdsOfEveryKind) {
    const struct {
        int32_t kind;
        uint32_t metric;
        uint32_t inch;
    } cases[] = {
        {1, IDS_UNIT_MM, IDS_UNIT_IN},
        {2, IDS_UNIT_MM_TOOTH, IDS_UNIT_IN_TOOTH},
        {3, IDS_UNIT_MM_MIN, IDS_UNIT_IN_MIN},
        {4, IDS_UNIT_M_MIN, IDS_UNIT_FT_MIN},
        {5, IDS_UNIT_MM_S, 0},
        {6, IDS_UNIT_M_S, 0},
        {7, IDS_UNIT_MM_REV, IDS_UNIT_IN_REV},
        {8, IDS_UNIT_UM, 0},
        {9, IDS_UNIT_MS, IDS_UNIT_MS},
        {10, IDS_UNIT_DEG_MIN, IDS_UNIT_DEG_MIN},
        {11, IDS_UNIT_RPM, IDS_UNIT_RPM},
        {12, IDS_UNIT_DEG, IDS_UNIT_DEG},
        {13, IDS_UNIT_PCT, 0},
        {14, IDS_UNIT_RPM, IDS_UNIT_RPM},
        {15, 0, 0},
        {0, 0, 0},
        {16, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitStringId(c.kind, kLengthMetric), c.metric) << "kind " << c.kind;
        EXPECT_EQ(UnitStringId(c.kind, kLengthInch), c.inch) << "kind " << c.kind;
    }
}

// Label, one blank and the unit are padded with blanks to 61 characters or cut at 61, even inside
// the unit: 58 + 1 + 6 = 65 characters keep " mm". An empty label and unit give 61 blanks, and
// PadReportLabel pads a plain text, 5 + 56.
TEST(ReportLabel, PaddedOrCutToExactly61Characters) {
    const std::u16string shortLabel = ReportLabel(u"Durchmesser D", u"mm");
    EXPECT_EQ(shortLabel.size(), kReportLabelChars);
    EXPECT_EQ(shortLabel.substr(0, 17), u"Durchmesser D mm ");
    EXPECT_EQ(shortLabel.find_first_not_of(u' ', 16), std::u16string::npos);

    const std::u16string longText(70, u'x');
    EXPECT_EQ(ReportLabel(longText, u""), std::u16string(61, u'x'));
    // The unit is cut too when the label is long.
    EXPECT_EQ(ReportLabel(std::u16string(58, u'a'), u"mm/min"), std::u16string(58, u'a') + u" mm");

    EXPECT_EQ(ReportLabel(u"", u""), std::u16string(61, u' '));
    EXPECT_EQ(PadReportLabel(u"Datum"), u"Datum" + std::u16string(56, u' '));
}

// The blank is inserted only for a non-empty unit.
TEST(LabelWithUnit, BlankOnlyWhenThereIsAUnit) {
    EXPECT_EQ(LabelWithUnit(u"Drehzahl", u"rpm"), u"Drehzahl rpm");
    EXPECT_EQ(LabelWithUnit(u"Zähne", u""), u"Zähne");
}

// A language library of two modules: 1 German, 2 English.
int32_t FakeLibrary(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity) {
    // Texts keyed by module and id; a missing pair returns 0 and writes nothing into the buffer.
    static const std::map<std::pair<uint64_t, uint32_t>, std::u16string> texts = {
        {{1, IDS_SDR_REPORT_DIAMETER}, u"Durchmesser D"},
        {{1, IDS_UNIT_MM}, u"mm"},
        {{1, IDS_UNIT_IN}, u"inch"},
        {{1, IDS_SDR_REPORT_PLUNGE_PERCENT}, u"Tauchvorschub"},
        {{1, IDS_UNIT_PCT}, u"%"},
        {{2, IDS_SDR_REPORT_DIAMETER}, u"Diameter D"},
        {{2, IDS_UNIT_IN}, u"in"},
        {{2, IDS_SDR_REPORT_SPEED_THEORETICAL}, u"Speed"},
        {{2, IDS_UNIT_RPM}, u"rpm"},
    };
    const auto it = texts.find({module, id});
    if (it == texts.end()) {
        return 0;
    }
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(it->second.size()), capacity - 1);
    std::copy(it->second.begin(), it->second.begin() + n, buffer);
    buffer[n] = u'\0';
    return n;
}

// The loader is installed before each test and removed after it, so other tests see no library.
class LabelLookup : public testing::Test {
  protected:
    void SetUp() override { SetStringLoader(FakeLibrary); }
    void TearDown() override { SetStringLoader(nullptr); }
};

// The module argument chooses which language's texts are read; when the unit id is 0, as for kind
// 13 in inches or kind 15, the label comes without unit or blank.
TEST_F(LabelLookup, LabelAndUnitComeFromTheLibrary) {
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, IDS_SDR_REPORT_DIAMETER, 1),
              u"Durchmesser D mm");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthInch, IDS_SDR_REPORT_DIAMETER, 1),
              u"Durchmesser D inch");
    EXPECT_EQ(ControlTextWithUnit(true, 2, kLengthInch, IDS_SDR_REPORT_DIAMETER, 1),
              u"Diameter D in");
    EXPECT_EQ(ControlTextWithUnit(true, 2, kLengthInch, IDS_SDR_REPORT_SPEED_THEORETICAL, 14),
              u"Speed rpm");
    // Kind 13 has no inch unit, kind 15 none at all.
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, IDS_SDR_REPORT_PLUNGE_PERCENT, 13),
              u"Tauchvorschub %");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthInch, IDS_SDR_REPORT_PLUNGE_PERCENT, 13),
              u"Tauchvorschub");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, IDS_SDR_REPORT_DIAMETER, 15),
              u"Durchmesser D");

    // "Diameter D in" has 13 characters, so 48 blanks make up the 61.
    const std::u16string line = ReportLabel(true, 2, kLengthInch, IDS_SDR_REPORT_DIAMETER, 1);
    EXPECT_EQ(line, u"Diameter D in" + std::u16string(61 - 13, u' '));
}

// Without a library the unit text is empty, so only the fallback label remains, padded from 10 to
// 61 characters in the report.
TEST_F(LabelLookup, WithoutLibraryTheBuiltInLabelHasNoUnit) {
    // The unit texts exist only in the language libraries.
    EXPECT_EQ(ControlTextWithUnit(false, 0, kLengthMetric, IDS_CALCULATE, 1), u"*Berechnen");
    EXPECT_EQ(ReportLabel(false, 0, kLengthMetric, IDS_CALCULATE, 1),
              u"*Berechnen" + std::u16string(51, u' '));
}

} // namespace
} // namespace lvt
