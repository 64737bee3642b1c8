#include "common/unit_labels.h"

#include "common/texts.h"
#include "common/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace lvt {
namespace {

TEST(UnitStringId, MetricAndInchIdsOfEveryKind) {
    const struct {
        int32_t kind;
        uint32_t metric;
        uint32_t inch;
    } cases[] = {
        {1, 67390, 67381}, {2, 67391, 67392},  {3, 67377, 67388},  {4, 67376, 67380},
        {5, 67379, 0},     {6, 67378, 0},      {7, 67386, 67389},  {8, 67387, 0},
        {9, 67362, 67362}, {10, 67383, 67383}, {11, 67384, 67384}, {12, 67359, 67359},
        {13, 67355, 0},    {14, 67384, 67384}, {15, 0, 0},         {0, 0, 0},
        {16, 0, 0},        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitStringId(c.kind, kLengthMetric), c.metric) << "kind " << c.kind;
        EXPECT_EQ(UnitStringId(c.kind, kLengthInch), c.inch) << "kind " << c.kind;
    }
}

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

TEST(LabelWithUnit, BlankOnlyWhenThereIsAUnit) {
    EXPECT_EQ(LabelWithUnit(u"Drehzahl", u"rpm"), u"Drehzahl rpm");
    EXPECT_EQ(LabelWithUnit(u"Zähne", u""), u"Zähne");
}

// A language library of two modules: 1 German, 2 English.
int32_t FakeLibrary(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity) {
    static const std::map<std::pair<uint64_t, uint32_t>, std::u16string> texts = {
        {{1, 66482}, u"Durchmesser D"},
        {{1, 67390}, u"mm"},
        {{1, 67381}, u"inch"},
        {{1, 66493}, u"Tauchvorschub"},
        {{1, 67355}, u"%"},
        {{2, 66482}, u"Diameter D"},
        {{2, 67381}, u"in"},
        {{2, 66484}, u"Speed"},
        {{2, 67384}, u"rpm"},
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

class LabelLookup : public testing::Test {
  protected:
    void SetUp() override { SetStringLoader(FakeLibrary); }
    void TearDown() override { SetStringLoader(nullptr); }
};

TEST_F(LabelLookup, LabelAndUnitComeFromTheLibrary) {
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, 66482, 1), u"Durchmesser D mm");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthInch, 66482, 1), u"Durchmesser D inch");
    EXPECT_EQ(ControlTextWithUnit(true, 2, kLengthInch, 66482, 1), u"Diameter D in");
    EXPECT_EQ(ControlTextWithUnit(true, 2, kLengthInch, 66484, 14), u"Speed rpm");
    // Kind 13 has no inch unit, kind 15 none at all.
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, 66493, 13), u"Tauchvorschub %");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthInch, 66493, 13), u"Tauchvorschub");
    EXPECT_EQ(ControlTextWithUnit(true, 1, kLengthMetric, 66482, 15), u"Durchmesser D");

    const std::u16string line = ReportLabel(true, 2, kLengthInch, 66482, 1);
    EXPECT_EQ(line, u"Diameter D in" + std::u16string(61 - 13, u' '));
}

TEST_F(LabelLookup, WithoutLibraryTheBuiltInLabelHasNoUnit) {
    // The unit texts exist only in the language libraries.
    EXPECT_EQ(ControlTextWithUnit(false, 0, kLengthMetric, 64972, 1), u"*Berechnen");
    EXPECT_EQ(ReportLabel(false, 0, kLengthMetric, 64972, 1),
              u"*Berechnen" + std::u16string(51, u' '));
}

} // namespace
} // namespace lvt
