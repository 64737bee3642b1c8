/*
 * Tests the eccentric-turning calculator: the formulas that convert between offset and
 * packing-piece thickness for a radius, the one-press calculation that writes dialog field texts
 * and updates an EccentricTurningState, mode switching with its read-only flags and labels, the
 * text report, and saving and restoring inputs in a fixed-layout part. State builds an input state
 * and Pairs reduces field outputs to control ID and text, so expected results can be compared as
 * ordered lists. Several tests press more than once on the same state, because the marker from one
 * press decides what the next press computes. Report tests pass TestText as the text lookup, so
 * each report line shows the string ID it came from.
 */
#include "calculators/eccentric_turning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"

namespace lvt {
namespace {

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Keeps only control ID and text from each field, in the given order, so an expected output can be
// written as a brace list and compared with EXPECT_EQ, order included.
Texts Pairs(const std::vector<AmdwsFieldText>& fields) {
    Texts out;
    for (const AmdwsFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// Short names for the dialog controls, so each expected field list in the cases fits on one line.
constexpr uint16_t kE = IDC_AMDWS_OFFSET;
constexpr uint16_t kD = IDC_AMDWS_DIAMETER;
constexpr uint16_t kT = IDC_AMDWS_THICKNESS;
constexpr uint16_t kP = IDC_AMDWS_PRODUCIBLE;
constexpr uint16_t kErr = IDC_AMDWS_ERROR;

// The read-only test below shows the split: in kInput the producible diameter is editable and
// offset and thickness are read-only, and in kInfo it is the other way round.
constexpr AmdwsMode kInput = AmdwsMode::ProducibleAsInput;
constexpr AmdwsMode kInfo = AmdwsMode::ProducibleForInformation;

// The unit defaults to 0, which the cases treat as millimetres; 1 gives the inch cases, where
// every length is typed and shown in inches. The marker and the report keep the values a
// default-constructed state has.
EccentricTurningState State(AmdwsMode mode, float e, float d, float t, float p, uint8_t unit = 0) {
    EccentricTurningState s;
    s.mode = mode;
    s.offset = e;
    s.diameter = d;
    s.thickness = t;
    s.producible = p;
    s.lengthUnit = unit;
    return s;
}

// ---------------------------------------------------------------- geometry

TEST(EccentricGeometry, ThicknessFromOffset) {
    // r = 25: t = 1.5 e - r + sqrt(r^2 - 0.75 e^2).
    EXPECT_NEAR(PackingThickness(2, 25), 2.939928f, 1e-5f);   // -22 + sqrt(622)
    // For e = 20: 1.5·20 − 25 = 5, and 625 − 0.75·400 = 325 under the root, so t = 5 + 18.0278.
    EXPECT_NEAR(PackingThickness(20, 25), 23.027756f, 1e-5f); // 5 + sqrt(325)
    EXPECT_EQ(PackingThickness(0, 25), 0.0f);
    // For e = r = 25: 37.5 − 25 + sqrt(625 − 468.75) = 12.5 + 12.5. At e = 30 the root gets 625 −
    // 675, which is negative.
    EXPECT_EQ(PackingThickness(25, 25), 25.0f); // the largest thickness, at e = r
    // Beyond 2 r / sqrt(3) there is no real thickness.
    EXPECT_TRUE(std::isnan(PackingThickness(30, 25)));
}

// Solving t = 1.5e − r + sqrt(r² − 0.75e²) for e gives 3e² − 3(t+r)e + (t+r)² − r² = 0. For t =
// 23.0278 and r = 25 the discriminant is 64.45, so e = (48.028 ± 8.028) / 2. For t = 30 it is 3025
// − 3200, which is negative, and the case expects 0.
TEST(EccentricGeometry, OffsetFromThicknessTakesTheRootThatFits) {
    struct Case {
        const char* name;
        float t, r, e;
    };
    const Case cases[] = {
        // Plus root 25.94 gives a thickness of 24.9, not 2.94: the minus root.
        {"thin packing piece", 2.94f, 25, 2.0f},
        // Both roots fit (28.03 and 20): the plus one lies beyond the radius,
        // so the usable one is taken.
        {"thick packing piece", 23.027756f, 25, 20.0f},
        {"thickness equal to the radius", 25, 25, 25.0f},
        {"thickness beyond the radius: negative under the root", 30, 25, 0.0f},
        {"no thickness", 0, 25, 0.0f},
    };
    // Streaming the name into each check identifies the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_NEAR(OffsetFromThickness(c.t, c.r), c.e, 1e-4f) << c.name;
}

// The share runs 0.02, 0.09, … 0.93, which is 14 offsets per radius, all below r. Below r the
// chosen root must undo PackingThickness exactly. The 1e-3 tolerance is absolute, even at r = 160.
TEST(EccentricGeometry, OffsetAndThicknessAreInverseBelowTheRadius) {
    for (float r : {5.0f, 25.0f, 160.0f}) {
        for (float share = 0.02f; share < 0.99f; share += 0.07f) {
            const float e = share * r;
            EXPECT_NEAR(OffsetFromThickness(PackingThickness(e, r), r), e, 1e-3f)
                << "r " << r << " e " << e;
        }
    }
}

// ---------------------------------------------------------------- calculation

struct CalcCase {
    const char* name;
    // The state before the press. The test copies it, so the table itself is never changed.
    EccentricTurningState before;
    // The expected (control, text) pairs in output order. An empty list means the press writes no
    // field.
    Texts fields;
    // Whether the press must report that the offset was not below the radius.
    bool message;
    // after the press
    float offset, thickness, producible;
    // The marker the press must leave. It records which value was computed, and the next press
    // uses it.
    AmdwsMarker marker;
};

// Metric cases use D = 50 (r = 25) unless stated. The producible diameter comes out as D − 2e, for
// example 50 − 2·2 = 46, or 2 − 2·0.1 = 1.8 in inches.
std::vector<CalcCase> CalcCases() {
    using M = AmdwsMarker;
    std::vector<CalcCase> cases;
    // The second pass clears the value just computed; its field keeps the text.
    cases.push_back({"mode 2, thickness from offset",
                     State(kInfo, 2, 50, 0, 0),
                     {{kT, u" 2.940"}, {kErr, u"0.0025"}, {kP, u"46.000"}},
                     false,
                     2,
                     0,
                     46,
                     M::ThicknessFromOffset});
    // The computed offset field reads 2.000, but the state's offset ends at 0, while the typed
    // thickness stays 2.94.
    cases.push_back({"mode 2, offset from thickness (minus root)",
                     State(kInfo, 0, 50, 2.94f, 0),
                     {{kE, u" 2.000"}, {kErr, u"0.0025"}, {kP, u"46.000"}},
                     false,
                     0,
                     2.94f,
                     46,
                     M::OffsetFromThickness});
    // 50 − 2·20.0005 = 9.999 for the producible diameter. The offset text rounds to 20.000.
    cases.push_back({"mode 2, offset from a thick packing piece",
                     State(kInfo, 0, 50, 23.028f, 0),
                     // e = 20.0005 (23.0278 would give 20 exactly).
                     {{kE, u"20.000"}, {kErr, u"0.0250"}, {kP, u" 9.999"}},
                     false,
                     0,
                     23.028f,
                     9.999f,
                     M::OffsetFromThickness});
    // The offset field shows r; the second pass meets the same offset again,
    // the message is still due once.
    cases.push_back({"mode 2, offset not below the radius",
                     State(kInfo, 10, 20, 0, 7),
                     {{kE, u"10.000"}, {kT, u" 0.000"}, {kErr, u"0.0000"}, {kP, u" 0.000"}},
                     true,
                     10,
                     0,
                     0,
                     M::None});
    // The offset is limited to r = 10: the field and the state both hold 10, every other result is
    // zeroed, and the message is due.
    cases.push_back({"mode 2, offset larger than the radius",
                     State(kInfo, 12.5f, 20, 0, 0),
                     {{kE, u"10.000"}, {kT, u" 0.000"}, {kErr, u"0.0000"}, {kP, u" 0.000"}},
                     true,
                     10,
                     0,
                     0,
                     M::None});
    // A thickness of 12 exceeds r = 10. The offset and producible are zeroed, the typed thickness
    // stays, and no message is due, unlike an offset that is too large.
    cases.push_back({"mode 2, thickness not below the radius: zeros, no message",
                     State(kInfo, 0, 20, 12, 5),
                     {{kE, u" 0.000"}, {kErr, u"0.0000"}, {kP, u" 0.000"}},
                     false,
                     0,
                     12,
                     0,
                     M::None});
    // With both offset and thickness given and no marker from an earlier press, the press writes
    // no field and leaves every value as typed.
    cases.push_back({"mode 2, all three typed before any result: nothing",
                     State(kInfo, 2, 50, 3, 0),
                     {},
                     false,
                     2,
                     3,
                     0,
                     M::None});
    cases.push_back(
        {"mode 2, no diameter: nothing", State(kInfo, 2, 0, 0, 0), {}, false, 2, 0, 0, M::None});
    cases.push_back({"mode 2, neither offset nor thickness: nothing",
                     State(kInfo, 0, 50, 0, 0),
                     {},
                     false,
                     0,
                     0,
                     0,
                     M::None});
    // The offset is (50 − 46) / 2 = 2, and from it t = 2.940. The state keeps only the producible
    // diameter; offset and thickness end at 0.
    cases.push_back({"mode 1, offset and thickness from the producible diameter",
                     State(kInput, 0, 50, 0, 46),
                     {{kT, u" 2.940"}, {kErr, u"0.0025"}, {kE, u" 2.000"}},
                     false,
                     0,
                     0,
                     46,
                     M::FromProducibleDiameter});
    // A producible diameter larger than D zeroes the offset and thickness fields, with no message
    // and no marker.
    cases.push_back({"mode 1, producible diameter above the diameter",
                     State(kInput, 0, 46, 0, 50),
                     {{kE, u" 0.000"}, {kT, u" 0.000"}},
                     false,
                     0,
                     0,
                     50,
                     M::None});
    // Values typed for offset (3) and thickness (4) are reset to 0 when there is no diameter to
    // work from.
    cases.push_back({"mode 1, both diameters 0",
                     State(kInput, 3, 0, 4, 0),
                     {{kE, u" 0.000"}, {kT, u" 0.000"}},
                     false,
                     0,
                     0,
                     0,
                     M::None});
    cases.push_back({"mode 1, no producible diameter: nothing",
                     State(kInput, 0, 50, 0, 0),
                     {},
                     false,
                     0,
                     0,
                     0,
                     M::None});
    // (50 − (−4)) / 2 = 27 exceeds r = 25, so the offset stops at 25 and every other result is
    // zeroed. In mode 1 no message is raised.
    cases.push_back({"mode 1, a negative producible diameter puts the offset at r",
                     State(kInput, 0, 50, 0, -4),
                     {{kE, u"25.000"}, {kT, u" 0.000"}, {kErr, u"0.0000"}, {kP, u" 0.000"}},
                     false,
                     25,
                     0,
                     0,
                     M::None});
    // Inch: D 2 in = 50.8001 mm, e 0.1 in = 2.54001 mm, t = 3.71458 mm.
    cases.push_back({"inch, mode 2, thickness from offset",
                     State(kInfo, 0.1f, 2, 0, 0, 1),
                     {{kT, u" 0.1462"}, {kErr, u"0.0001"}, {kP, u" 1.8000"}},
                     false,
                     0.1f,
                     0,
                     1.8f,
                     M::ThicknessFromOffset});
    // 0.1462 in is 3.71348 mm. In inch mode the texts have four decimals and a width of seven.
    cases.push_back({"inch, mode 2, offset from thickness",
                     State(kInfo, 0, 2, 0.1462f, 0, 1),
                     // e = 2.53924 mm (t was typed a little thin): Dmax 45.72162 mm.
                     {{kE, u" 0.1000"}, {kErr, u"0.0001"}, {kP, u" 1.8001"}},
                     false,
                     0,
                     0.1462f,
                     1.8001f,
                     M::OffsetFromThickness});
    cases.push_back({"inch, mode 1",
                     State(kInput, 0, 2, 0, 1.8f, 1),
                     {{kT, u" 0.1462"}, {kErr, u"0.0001"}, {kE, u" 0.1000"}},
                     false,
                     0,
                     0,
                     1.8f,
                     M::FromProducibleDiameter});
    // With D = 2 in, r is 1 in, so 1.5 in is too large and the field shows the radius in inches.
    cases.push_back({"inch, mode 2, offset message shows r in inches",
                     State(kInfo, 1.5f, 2, 0, 0, 1),
                     {{kE, u" 1.0000"}, {kT, u" 0.0000"}, {kErr, u"0.0000"}, {kP, u" 0.0000"}},
                     true,
                     1,
                     0,
                     0,
                     M::None});
    return cases;
}

// Each case gets one press on a copy of its state. The diameter must come back bit-for-bit
// unchanged, while the computed lengths are checked to 1e-4.
TEST(EccentricTurning, OnePressByModeAndUnit) {
    for (CalcCase& c : CalcCases()) {
        EccentricTurningState s = c.before;
        const EccentricTurningOutcome out = CalculateEccentricTurning(s);
        EXPECT_EQ(Pairs(out.fields), c.fields) << c.name;
        EXPECT_EQ(out.offsetMessage, c.message) << c.name;
        EXPECT_NEAR(s.offset, c.offset, 1e-4f) << c.name;
        EXPECT_NEAR(s.thickness, c.thickness, 1e-4f) << c.name;
        EXPECT_NEAR(s.producible, c.producible, 1e-4f) << c.name;
        EXPECT_EQ(s.diameter, c.before.diameter) << c.name;
        EXPECT_EQ(s.marker, c.marker) << c.name;
    }
}

// After the first press the thickness is cleared again, but the marker still says thickness from
// offset. The second press therefore treats the thickness as its output and does not see it as a
// typed value that would block the calculation.
TEST(EccentricTurning, TheValueComputedLastIsComputedAgainAndReplacesATypedValue) {
    EccentricTurningState s = State(kInfo, 2, 50, 0, 0);
    CalculateEccentricTurning(s);
    // This holds only because the pass that follows the calculation clears the value it just
    // computed.
    ASSERT_EQ(s.thickness, 0.0f);
    // Pressed again unchanged: the same thickness again.
    EXPECT_EQ(Pairs(CalculateEccentricTurning(s).fields),
              (Texts{{kT, u" 2.940"}, {kErr, u"0.0025"}, {kP, u"46.000"}}));
    // A thickness typed into the field computed last is overwritten from e.
    s.thickness = 5;
    EXPECT_EQ(Pairs(CalculateEccentricTurning(s).fields),
              (Texts{{kT, u" 2.940"}, {kErr, u"0.0025"}, {kP, u"46.000"}}));
    EXPECT_EQ(s.marker, AmdwsMarker::ThicknessFromOffset);
}

// After the paired fields are cleared, only the thickness is typed, so the next press has to run
// in the other direction.
TEST(EccentricTurning, ClearingThePairComputesTheOtherDirection) {
    EccentricTurningState s = State(kInfo, 2, 50, 0, 0);
    CalculateEccentricTurning(s);
    // The cleared fields get the plain text "0", not the padded " 0.000" that the calculation
    // writes.
    EXPECT_EQ(Pairs(ClearAmdwsPairedFields(s)), (Texts{{kE, u"0"}, {kT, u"0"}}));
    EXPECT_EQ(s.offset, 0.0f);
    s.thickness = 5; // typed
    const EccentricTurningOutcome out = CalculateEccentricTurning(s);
    ASSERT_FALSE(out.fields.empty());
    EXPECT_EQ(out.fields[0].controlId, kE);
    EXPECT_EQ(s.marker, AmdwsMarker::OffsetFromThickness);
    // Check: 1.5·3.453 − 25 = −19.8205, and sqrt(625 − 8.9425) = 24.8205, so t = 5.0000. The
    // report keeps the offset even though the state's offset was cleared.
    EXPECT_NEAR(s.report.offsetMm, 3.4530f, 1e-3f); // t(3.4530) = 5 for r = 25
}

// r = 10.000245 is shown as "10.000", and s.offset must equal the text read back (10 exactly), not
// the radius.
TEST(EccentricTurning, FieldValuesAreTheParsedTexts) {
    // The offset field shows r with three decimals; the value is what the
    // field holds, not the unrounded radius.
    EccentricTurningState s = State(kInfo, 11, 20.00049f, 0, 0);
    const EccentricTurningOutcome out = CalculateEccentricTurning(s);
    EXPECT_EQ(Pairs(out.fields).front(), (std::pair<uint16_t, std::u16string>{kE, u"10.000"}));
    EXPECT_EQ(s.offset, 10.0f);
}

// ---------------------------------------------------------------- modes

TEST(EccentricTurningModes, SwitchingZeroesTheComputedFields) {
    // The diameter is the only input that survives the switch. The error field is zeroed with the
    // four-decimal format it always uses.
    EccentricTurningState s = State(kInfo, 2, 50, 3, 46);
    s.marker = AmdwsMarker::ThicknessFromOffset;
    EXPECT_EQ(Pairs(SwitchAmdwsMode(s, kInput)),
              (Texts{{kE, u" 0.000"}, {kT, u" 0.000"}, {kP, u" 0.000"}, {kErr, u"0.0000"}}));
    EXPECT_EQ(s.mode, kInput);
    EXPECT_EQ(s.offset, 0.0f);
    EXPECT_EQ(s.thickness, 0.0f);
    EXPECT_EQ(s.producible, 0.0f);
    EXPECT_EQ(s.diameter, 50.0f);
    s.lengthUnit = 1;
    // After switching to inch, the zero texts use the inch format with four decimals.
    EXPECT_EQ(SwitchAmdwsMode(s, kInfo)[0].text, u" 0.0000");
}

TEST(EccentricTurningModes, ReadOnlyFieldsAndLabels) {
    using RO = std::vector<std::pair<uint16_t, bool>>;
    // Collects the read-only flags in their given order, so the check also pins that order:
    // offset, thickness, producible.
    auto ro = [](AmdwsMode m) {
        RO out;
        for (const AmdwsReadOnly& r : AmdwsModeReadOnly(m))
            out.emplace_back(r.controlId, r.readOnly);
        return out;
    };
    EXPECT_EQ(ro(kInput), (RO{{kE, true}, {kT, true}, {kP, false}}));
    EXPECT_EQ(ro(kInfo), (RO{{kE, false}, {kT, false}, {kP, true}}));

    using L = std::vector<std::pair<uint16_t, uint32_t>>;
    // Only the offset and producible labels change with the mode. Every label must carry unit kind
    // 1, the same kind the report's value lines use.
    auto labels = [](AmdwsMode m) {
        L out;
        for (const AmdwsControlText& t : AmdwsModeLabels(m)) {
            EXPECT_EQ(t.unitKind, 1);
            out.emplace_back(t.controlId, t.stringId);
        }
        return out;
    };
    EXPECT_EQ(labels(kInfo), (L{{IDC_AMDWS_OFFSET_LABEL, IDS_AMDWS_LABEL_OFFSET},
                                {IDC_AMDWS_PRODUCIBLE_LABEL, IDS_AMDWS_LABEL_PRODUCIBLE}}));
    EXPECT_EQ(labels(kInput), (L{{IDC_AMDWS_OFFSET_LABEL, IDS_AMDWS_LABEL_OFFSET_RESULT},
                                 {IDC_AMDWS_PRODUCIBLE_LABEL, IDS_AMDWS_LABEL_PRODUCIBLE_INPUT}}));
    EXPECT_EQ(AmdwsModeRadio(kInput), IDC_AMDWS_MODE_INPUT);
    EXPECT_EQ(AmdwsModeRadio(kInfo), IDC_AMDWS_MODE_INFO);
}

// Each control text must have a table entry, and each mode label's built-in fallback must start
// with '*'.
TEST(EccentricTurningModes, EveryTextHasAFallbackAndEveryToolTipItsOwnSlot) {
    for (const AmdwsControlText& t : kAmdwsControlTexts)
        EXPECT_NE(FindTextEntry(t.stringId), nullptr) << t.controlId;
    for (AmdwsMode m : {kInput, kInfo})
        for (const AmdwsControlText& t : AmdwsModeLabels(m))
            EXPECT_EQ(std::u16string(FallbackText(t.stringId)).front(), u'*') << t.stringId;
    // Tooltip slots must be below 50 and pairwise distinct. Every slot is compared against all
    // earlier ones.
    std::vector<uint32_t> slots;
    for (const AmdwsToolTip& tip : kAmdwsToolTips) {
        EXPECT_NE(FindTextEntry(tip.stringId), nullptr) << tip.controlId;
        EXPECT_LT(tip.slot, 50u);
        for (uint32_t s : slots)
            EXPECT_NE(s, tip.slot);
        slots.push_back(tip.slot);
    }
}

// ---------------------------------------------------------------- report

std::u16string Num(uint32_t v) {
    std::u16string s;
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

// Every text is "T" and its ID, so the report's structure shows in each line.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// A value line with unit kind 1: label, its unit (mm 67390 / inch 67381),
// padded to 61, "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    // resize also cuts a label that is longer than 61, so the value column always starts at the
    // same place.
    std::u16string label = TestText(text) + u" " + TestText(unit);
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

const std::u16string kStamp = u"13.12.2026_21:53";
// The report's rule line is 69 dashes.
const std::u16string kDash69(69, u'-');

// Each line gets "\r", the same break ReportAfter passes to the builder. The final empty line
// therefore makes the text end in a doubled break.
std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

// Takes the state by value, presses once, and builds the report from the state as that press left
// it.
std::u16string ReportAfter(EccentricTurningState s) {
    CalculateEccentricTurning(s);
    return BuildEccentricTurningReport(s, TestText, kStamp, u"\r");
}

// The third line changes with the marker, and a fourth ID appears when nothing has been computed.
// Input lines come before the second heading and results after it. The report shows the computed
// value, for example offset 2.000, although the second pass cleared it in the state.
TEST(EccentricTurningReport, LinesByMarkerAndUnit) {
    struct Case {
        const char* name;
        EccentricTurningState s;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"thickness from offset",
         State(kInfo, 2, 50, 0, 0),
         {u"T66916", kStamp, u"T65106", kDash69, u"", u"T64967", u"",
          V(IDS_AMDWS_REPORT_DIAMETER, IDS_UNIT_MM, u"50.000"),
          V(IDS_AMDWS_REPORT_OFFSET, IDS_UNIT_MM, u" 2.000"), u"", u"T64968", u"",
          V(IDS_AMDWS_REPORT_THICKNESS, IDS_UNIT_MM, u" 2.940"),
          V(IDS_AMDWS_REPORT_PRODUCIBLE, IDS_UNIT_MM, u"46.000"), u""}},
        {"offset from thickness",
         State(kInfo, 0, 50, 2.94f, 0),
         {u"T66916", kStamp, u"T65110", kDash69, u"", u"T64967", u"",
          V(IDS_AMDWS_REPORT_DIAMETER, IDS_UNIT_MM, u"50.000"),
          V(IDS_AMDWS_REPORT_THICKNESS, IDS_UNIT_MM, u" 2.940"), u"", u"T64968", u"",
          V(IDS_AMDWS_REPORT_OFFSET, IDS_UNIT_MM, u" 2.000"),
          V(IDS_AMDWS_REPORT_PRODUCIBLE, IDS_UNIT_MM, u"46.000"), u""}},
        {"inch, from the producible diameter",
         State(kInput, 0, 2, 0, 1.8f, 1),
         {u"T66916", kStamp, u"T65111", kDash69, u"", u"T64967", u"",
          V(IDS_AMDWS_REPORT_DIAMETER, IDS_UNIT_IN, u" 2.0000"),
          V(IDS_AMDWS_REPORT_PRODUCIBLE_INPUT, IDS_UNIT_IN, u" 1.8000"), u"", u"T64968", u"",
          V(IDS_AMDWS_REPORT_OFFSET_RESULT, IDS_UNIT_IN, u" 0.1000"),
          V(IDS_AMDWS_REPORT_THICKNESS, IDS_UNIT_IN, u" 0.1462"), u""}},
        // Nothing calculated yet: the diameter as it stands, no results.
        {"before any result",
         State(kInfo, 0, 50, 0, 0),
         {u"T66916", kStamp, u"T65098", kDash69, u"", u"T64967", u"",
          V(IDS_AMDWS_REPORT_DIAMETER, IDS_UNIT_MM, u"50.000"), u"", u"T64968", u"", u""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportAfter(c.s), Join(c.lines)) << c.name;
}

// A press that only raises the offset message must leave the report data from the last successful
// result, heading included.
TEST(EccentricTurningReport, KeepsTheLastResultAfterTheOffsetMessage) {
    EccentricTurningState s = State(kInfo, 2, 50, 0, 0);
    CalculateEccentricTurning(s);
    s.offset = 30; // beyond the radius: message, fields reset
    ASSERT_TRUE(CalculateEccentricTurning(s).offsetMessage);
    const std::u16string text = BuildEccentricTurningReport(s, TestText, kStamp, u"\r");
    EXPECT_NE(text.find(u"T65106\r"), std::u16string::npos);
    EXPECT_NE(text.find(V(IDS_AMDWS_REPORT_OFFSET, IDS_UNIT_MM, u" 2.000")), std::u16string::npos);
}

// rfind(prefix, 0) == 0 checks that the text starts with the prefix. The value separator sits 61
// characters after the start of the diameter label, and the text ends with the last value line's
// break plus an empty line.
TEST(EccentricTurningReport, BuiltInTextsAndLineBreak) {
    EccentricTurningState s = State(kInfo, 2, 50, 0, 0);
    CalculateEccentricTurning(s);
    const std::u16string text = BuildEccentricTurningReport(
        s, [](uint32_t id) { return std::u16string(FallbackText(id)); }, kStamp, u"\r\n");
    EXPECT_EQ(text.rfind(u"*Außer mittig drehen...\r\n" + kStamp +
                             u"\r\n*Dicke Unterlegstück aus "
                             u"Offset\r\n",
                         0),
              0u);
    const size_t d = text.find(u"*Durchmesser D");
    ASSERT_NE(d, std::u16string::npos);
    EXPECT_EQ(text.substr(d + 61, 11), u"\t: 50.000\r\n");
    EXPECT_EQ(text.substr(text.size() - 4), u"\r\n\r\n");
}

// ---------------------------------------------------------------- saved inputs

TEST(EccentricTurningSaved, BytesOfThePart) {
    AmdwsSavedInputs part;
    std::memset(&part, 0xAA, sizeof part);
    // Passing true for the flag sets the auto-open byte to 1. The saved mode byte reads 1 for
    // kInput.
    SaveEccentricTurningInputs(State(kInput, 2, 50, 2.94f, 46), true, part);
    unsigned char b[sizeof part];
    std::memcpy(b, &part, sizeof part);
    const float fifty = 50.0f;
    EXPECT_EQ(std::memcmp(b + 4, &fifty, 4), 0);
    EXPECT_EQ(b[12], 1);    // auto-open
    EXPECT_EQ(b[13], 1);    // valid
    EXPECT_EQ(b[14], 1);    // mode 1
    EXPECT_EQ(b[15], 0xAA); // reserved bytes untouched
}

// Lengths are stored in millimetres: 0.1 in becomes 2.54001 and 0.1462 in becomes 3.71349. The
// state to restore into starts in the opposite mode, so the mode must come from the part.
TEST(EccentricTurningSaved, RoundTripInBothUnitSystems) {
    struct Case {
        const char* name;
        EccentricTurningState s;
        float eMm, dMm, tMm;
        Texts texts;
    };
    const Case cases[] = {
        {"metric, mode 1",
         State(kInput, 2, 50, 2.94f, 46),
         2,
         50,
         2.94f,
         {{kE, u" 2.000"}, {kD, u"50.000"}, {kT, u" 2.940"}}},
        // Stored in mm; shown again with three decimals also in inch mode.
        {"inch, mode 2",
         State(kInfo, 0.1f, 2, 0.1462f, 0, 1),
         2.54001f,
         50.8001f,
         3.71349f,
         {{kE, u" 0.100"}, {kD, u" 2.000"}, {kT, u" 0.146"}}},
    };
    for (const Case& c : cases) {
        AmdwsSavedInputs part{};
        SaveEccentricTurningInputs(c.s, false, part);
        EXPECT_NEAR(part.OffsetMm, c.eMm, 1e-4f) << c.name;
        EXPECT_NEAR(part.DiameterMm, c.dMm, 1e-4f) << c.name;
        EXPECT_NEAR(part.ThicknessMm, c.tMm, 1e-4f) << c.name;
        EXPECT_EQ(part.AutoOpen, 0) << c.name;
        EccentricTurningState back;
        back.lengthUnit = c.s.lengthUnit;
        back.mode = c.s.mode == kInput ? kInfo : kInput;
        // Restoring writes offset, diameter and thickness texts in that order. The producible
        // diameter is not restored and stays 0.
        EXPECT_EQ(Pairs(RestoreEccentricTurningInputs(part, back)), c.texts) << c.name;
        EXPECT_EQ(back.mode, c.s.mode) << c.name;
        EXPECT_NEAR(back.diameter, c.s.diameter, 1e-3f) << c.name;
        EXPECT_EQ(back.producible, 0.0f) << c.name;
    }
}

// A zero-initialised part has Valid 0: nothing is restored, yet the mode still falls back to
// kInfo.
TEST(EccentricTurningSaved, InvalidPartOrUnknownModeGivesMode2) {
    AmdwsSavedInputs part{};
    EccentricTurningState s;
    s.mode = kInput;
    EXPECT_TRUE(RestoreEccentricTurningInputs(part, s).empty());
    EXPECT_EQ(s.mode, kInfo);
    part.Valid = 1;
    part.Mode = 7;
    s.mode = kInput;
    // With Valid set, the three texts are restored, but the unknown mode value 7 falls back to
    // kInfo.
    EXPECT_EQ(RestoreEccentricTurningInputs(part, s).size(), 3u);
    EXPECT_EQ(s.mode, kInfo);
}

} // namespace
} // namespace lvt
