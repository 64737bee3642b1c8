/*
 * Tests the sine bar calculator in four areas: computing height or angle, the error messages, the
 * text report and the saved inputs. State builds an input. CalculateSineBar returns an outcome, an
 * updated state and the field texts to show, and Pairs flattens those texts for comparison. The
 * report tests feed a calculated state through a lookup that turns each text ID into "T" plus the
 * number, so every expected line shows which text it holds. The saved-input tests write into a
 * zeroed UsedWindowData block, read the raw bytes back and then restore a state from them.
 */
#include "calculators/sine_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/text_table.h"

namespace lvt {
namespace {

// Unit 0 goes with the millimetre expectations and 1 with the inch ones below; the default marker
// None means nothing has been computed yet.
SineBarState State(float length, float angle, float height, uint8_t unit = 0,
                   SineBarComputed computed = SineBarComputed::None) {
    SineBarState s;
    s.length = length;
    s.angle = angle;
    s.height = height;
    s.lengthUnit = unit;
    s.computed = computed;
    return s;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Reduces each field text to a (control ID, text) pair so a whole result compares with one
// EXPECT_EQ.
Texts Pairs(const std::vector<SlnFieldText>& fields) {
    Texts out;
    for (const SlnFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// ---------------------------------------------------------------- calculation

TEST(SineBar, HeightAndAngleFormulas) {
    // Height is L·sin(α), so 100·sin 30° = 50, and at 90° the height equals L.
    EXPECT_FLOAT_EQ(SineBarHeightMm(30, 100), 50.0f);
    EXPECT_FLOAT_EQ(SineBarHeightMm(90, 100), 100.0f);
    // The inverse, asin(h/L): asin(50/100) = 30°.
    EXPECT_FLOAT_EQ(SineBarAngle(50, 100), 30.0f);
    EXPECT_FLOAT_EQ(SineBarAngle(100, 100), 90.0f);
    // A height just above L makes h/L exceed 1, so asin has no real result and NaN comes back.
    EXPECT_TRUE(std::isnan(SineBarAngle(100.001f, 100)));
}

// One row of the table: the input, the expected outcome, the marker the returned state must carry
// and the field texts expected to be written.
struct CalcCase {
    const char* name;
    SineBarState in;
    SineBarOutcome outcome;
    SineBarComputed computed; // marker afterwards
    Texts fields;
};

std::vector<CalcCase> CalcCases() {
    using O = SineBarOutcome;
    using C = SineBarComputed;
    // These are the only two fields a calculation writes; the length field never appears in a
    // result.
    const uint16_t h = IDC_SLN_HEIGHT;
    const uint16_t a = IDC_SLN_ANGLE;
    // Failing cases keep or leave the marker as it was and write "0.000" into the field that would
    // have been computed. With all three values set, only a marker from an earlier calculation
    // selects the work, e.g. 100·sin 45° = 70.711. Inch cases give the same digits as millimetre
    // ones with scaled lengths, since the angle depends only on h/L: 5·sin 30° = 2.5.
    return {
        // Millimetres.
        {"L 100, alpha 30: height",
         State(100, 30, 0),
         O::HeightComputed,
         C::Height,
         {{h, u"50.000"}}},
        {"L 100, h 50: angle", State(100, 0, 50), O::AngleComputed, C::Angle, {{a, u"30.000"}}},
        {"L 200, alpha 12.5", State(200, 12.5f, 0), O::HeightComputed, C::Height, {{h, u"43.288"}}},
        {"L 250, h 25", State(250, 0, 25), O::AngleComputed, C::Angle, {{a, u"5.739"}}},
        {"alpha 90 is accepted",
         State(100, 90, 0),
         O::HeightComputed,
         C::Height,
         {{h, u"100.000"}}},
        {"alpha 90.001 is too large",
         State(100, 90.001f, 0),
         O::AngleTooLarge,
         C::None,
         {{h, u"0.000"}}},
        {"h = L gives 90 degrees",
         State(100, 0, 100),
         O::AngleComputed,
         C::Angle,
         {{a, u"90.000"}}},
        {"h above L is too large",
         State(100, 0, 100.001f),
         O::HeightTooLarge,
         C::None,
         {{a, u"0.000"}}},
        {"no length, angle and height set", State(0, 30, 50), O::LengthMissing, C::None, {}},
        {"no length, only an angle", State(0, 30, 0), O::NothingToDo, C::None, {}},
        {"only a length", State(100, 0, 0), O::NothingToDo, C::None, {}},
        {"all three set, nothing computed yet", State(100, 30, 50), O::NothingToDo, C::None, {}},
        // All three set: the value computed last is computed again.
        {"all three set after a height",
         State(100, 45, 50, 0, C::Height),
         O::HeightComputed,
         C::Height,
         {{h, u"70.711"}}},
        {"all three set after an angle",
         State(100, 30, 70.711f, 0, C::Angle),
         O::AngleComputed,
         C::Angle,
         {{a, u"45.000"}}},
        {"recomputed angle above 90",
         State(100, 95, 50, 0, C::Height),
         O::AngleTooLarge,
         C::Height,
         {{h, u"0.000"}}},
        // Inches: L and h are converted to mm (25.400051 mm per inch) and back.
        {"inch: L 5, alpha 30", State(5, 30, 0, 1), O::HeightComputed, C::Height, {{h, u"2.500"}}},
        {"inch: L 5, h 2.5", State(5, 0, 2.5f, 1), O::AngleComputed, C::Angle, {{a, u"30.000"}}},
        {"inch: L 5, alpha 15", State(5, 15, 0, 1), O::HeightComputed, C::Height, {{h, u"1.294"}}},
        {"inch: L 10, h 1", State(10, 0, 1, 1), O::AngleComputed, C::Angle, {{a, u"5.739"}}},
        {"inch: h above L", State(3, 0, 3.001f, 1), O::HeightTooLarge, C::None, {{a, u"0.000"}}},
        // 0.0000001 inch is 0 mm after the conversion's rounding.
        {"inch: a length that rounds to 0 mm",
         State(0.0000001f, 30, 1, 1),
         O::LengthMissing,
         C::None,
         {}},
    };
}

TEST(SineBar, CalculationInBothUnitSystems) {
    for (const CalcCase& c : CalcCases()) {
        // Every case runs on a fresh state; nothing carries over between rows.
        const SineBarCalculation r = CalculateSineBar(c.in);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.state.computed, c.computed) << c.name;
        EXPECT_EQ(Pairs(r.fields), c.fields) << c.name;
        // The entered length comes back unchanged in every case, including inches, where it is
        // converted internally.
        EXPECT_EQ(r.state.length, c.in.length) << c.name;
        // Succeeded is true exactly for the three outcomes that, per the Messages test, show no
        // message.
        EXPECT_EQ(r.Succeeded(), c.outcome == SineBarOutcome::NothingToDo ||
                                     c.outcome == SineBarOutcome::HeightComputed ||
                                     c.outcome == SineBarOutcome::AngleComputed)
            << c.name;
    }
}

TEST(SineBar, ComputedValuesAreKeptInTheDisplayUnit) {
    SineBarCalculation r = CalculateSineBar(State(5, 30, 0, 1));
    // 5 in · sin 30° = 2.5 in; the result stays in the state's unit and is not stored in
    // millimetres.
    EXPECT_NEAR(r.state.height, 2.5f, 0.00001f); // inches, not 63.5 mm
    EXPECT_EQ(r.state.angle, 30.0f);
    // On HeightTooLarge the angle stays 0 and the entered height is left as it was.
    r = CalculateSineBar(State(100, 0, 100.001f));
    EXPECT_EQ(r.state.angle, 0.0f);
    EXPECT_EQ(r.state.height, 100.001f);
    // The marker makes the height be recomputed from 91°, which fails, and the stored height is
    // reset to 0.
    r = CalculateSineBar(State(100, 91, 40, 0, SineBarComputed::Height));
    EXPECT_EQ(r.state.height, 0.0f);
}

TEST(SineBar, ChangingAnInputRecomputesTheValueComputedLast) {
    // Height computed, then the angle changed: the height follows.
    SineBarState s = CalculateSineBar(State(100, 30, 0)).state;
    s.angle = 45;
    // The state carries the Height marker from the first call, so changing the angle recomputes
    // the height: 100·sin 45° = 70.711.
    SineBarCalculation r = CalculateSineBar(s);
    EXPECT_EQ(r.outcome, SineBarOutcome::HeightComputed);
    EXPECT_EQ(Pairs(r.fields), (Texts{{IDC_SLN_HEIGHT, u"70.711"}}));

    // Angle computed, then the height changed: the angle follows.
    s = CalculateSineBar(State(5, 0, 2.5f, 1)).state;
    s.height = 1.25f;
    // asin(1.25 / 5) = asin(0.25) = 14.478°.
    r = CalculateSineBar(s);
    EXPECT_EQ(r.outcome, SineBarOutcome::AngleComputed);
    EXPECT_EQ(Pairs(r.fields), (Texts{{IDC_SLN_ANGLE, u"14.478"}}));
}

// ---------------------------------------------------------------- messages

TEST(SineBar, Messages) {
    // The library lookup prefixes "L", so its results differ from the built-in ones and show which
    // source a message used.
    const TextLookup builtIn = [](uint32_t id) { return std::u16string(FallbackText(id)); };
    const TextLookup library = [](uint32_t id) { return u"L" + std::u16string(FallbackText(id)); };
    struct Case {
        SineBarOutcome outcome;
        const char16_t* builtInText;
        uint32_t textId;
    };
    // Each error outcome is paired with its expected built-in text and the text ID the lookup must
    // be asked for.
    const Case cases[] = {
        {SineBarOutcome::LengthMissing,
         u"*Es kann entweder die Unterleghöhe\noder der Winkel berechnet werden",
         IDS_SLN_EITHER_HEIGHT_OR_ANGLE},
        {SineBarOutcome::AngleTooLarge,
         u"*Eingabewerte überprüfen, wahrscheinlich ist der Winkel zu groß",
         IDS_SLN_ANGLE_TOO_LARGE},
        {SineBarOutcome::HeightTooLarge,
         u"*Eingabewerte überprüfen, wahrscheinlich ist die Unterleghöhe zu groß",
         IDS_SLN_HEIGHT_TOO_LARGE},
    };
    for (const Case& c : cases) {
        // With false the expected text and caption are the built-in fallbacks; with true both come
        // from the passed lookup by ID.
        const auto without = SineBarMessage(c.outcome, false, builtIn);
        ASSERT_TRUE(without);
        EXPECT_EQ(without->text, c.builtInText);
        EXPECT_EQ(without->caption, u"*ERROR");
        const auto with = SineBarMessage(c.outcome, true, library);
        ASSERT_TRUE(with);
        EXPECT_EQ(with->text, library(c.textId));
        EXPECT_EQ(with->caption, library(IDS_ERROR));
    }
    // Outcomes that need no message give an empty result.
    for (SineBarOutcome quiet : {SineBarOutcome::NothingToDo, SineBarOutcome::HeightComputed,
                                 SineBarOutcome::AngleComputed})
        EXPECT_FALSE(SineBarMessage(quiet, false, builtIn));
}

// ---------------------------------------------------------------- report

std::u16string Num(uint32_t v) {
    std::u16string s;
    // Decimal digits are ASCII, so widening each char to char16_t is exact.
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

// Every text is "T" and its ID, so the report's structure shows in each line.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// A value line: the label with its unit text, "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    // resize pads short labels with spaces to 61 characters and truncates longer ones, so the tab
    // always sits in the same column.
    std::u16string label = TestText(text) + u" " + TestText(unit);
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

const std::u16string kDash69(69, u'-');
// A fixed stamp is passed in so the expected report does not depend on the clock.
const std::u16string kStamp = u"13.12.2026_21:53";

std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

TEST(SineBarReport, HeightComputedInMillimetres) {
    // The Height marker from the calculation selects the height mode: length and angle are listed
    // as inputs and the height as the result, each with two decimals.
    const SineBarState s = CalculateSineBar(State(100, 30, 0)).state;
    const std::vector<std::u16string> lines = {
        TestText(IDS_WINDOW_SLN),
        kStamp,
        TestText(IDS_SLN_MODE_HEIGHT),
        kDash69,
        TestText(IDS_INPUTS_HEADING),
        u"",
        V(IDS_SLN_REPORT_LENGTH, IDS_UNIT_MM, u"100.00"),
        V(IDS_SLN_REPORT_ANGLE, IDS_UNIT_DEG, u"30.00"),
        u"",
        TestText(IDS_RESULTS_HEADING),
        u"",
        V(IDS_SLN_REPORT_HEIGHT, IDS_UNIT_MM, u"50.00"),
        u"",
    };
    EXPECT_EQ(BuildSineBarReport(s, TestText, kStamp, u"\r"), Join(lines));
}

TEST(SineBarReport, AngleComputedInInches) {
    // Angle mode in inches: 5 in and 1.25 in are the inputs, giving 14.48° as the result.
    const SineBarState s = CalculateSineBar(State(5, 0, 1.25f, 1)).state;
    const std::vector<std::u16string> lines = {
        TestText(IDS_WINDOW_SLN),
        kStamp,
        TestText(IDS_SLN_MODE_ANGLE),
        kDash69,
        TestText(IDS_INPUTS_HEADING),
        u"",
        V(IDS_SLN_REPORT_LENGTH, IDS_UNIT_IN, u"5.00"),
        V(IDS_SLN_REPORT_HEIGHT, IDS_UNIT_IN, u"1.25"),
        u"",
        TestText(IDS_RESULTS_HEADING),
        u"",
        V(IDS_SLN_REPORT_ANGLE, IDS_UNIT_DEG, u"14.48"),
        u"",
    };
    EXPECT_EQ(BuildSineBarReport(s, TestText, kStamp, u"\r"), Join(lines));
}

TEST(SineBarReport, NothingComputedYet) {
    const std::vector<std::u16string> lines = {TestText(IDS_WINDOW_SLN), kStamp, u""};
    // With marker None, only the title, the stamp and one blank line are written.
    EXPECT_EQ(BuildSineBarReport(State(100, 30, 50), TestText, kStamp, u"\r"), Join(lines));
    const std::u16string builtIn = BuildSineBarReport(
        State(100, 30, 50), [](uint32_t id) { return std::u16string(FallbackText(id)); }, kStamp,
        u"\r\n");
    // The same empty report built with fallback texts and "\r\n" endings.
    EXPECT_EQ(builtIn, u"*Sinuslineal\r\n" + kStamp + u"\r\n\r\n");
}

// ---------------------------------------------------------------- saved inputs

TEST(SineBarSavedInputs, RoundTripInBothUnitSystems) {
    struct Case {
        SineBarState state;
        float lengthMm, heightMm;
        Texts fields;
    };
    // The millimetre case is stored unchanged; the inch case is stored as millimetres.
    const Case cases[] = {
        {State(100, 30, 50),
         100,
         50,
         {{IDC_SLN_LENGTH, u"100.000"}, {IDC_SLN_ANGLE, u"30.000"}, {IDC_SLN_HEIGHT, u"50.000"}}},
        // 5 in = 127.00026 mm, 2.5 in = 63.50013 mm (rounded to 5 decimals).
        {State(5, 30, 2.5f, 1),
         127.00026f,
         63.50013f,
         {{IDC_SLN_LENGTH, u"5.000"}, {IDC_SLN_ANGLE, u"30.000"}, {IDC_SLN_HEIGHT, u"2.500"}}},
    };
    for (const Case& c : cases) {
        auto data = std::make_unique<UsedWindowData>();
        // Zeroing the whole block makes every byte the save does not write a known 0.
        std::memset(data.get(), 0, sizeof(UsedWindowData));
        // With true as the second argument, the auto-open byte below must read 1.
        SaveSineBarInputs(c.state, true, data->SlnInputs);

        // The part's bytes at offset 204 of the block: L, alpha, h, auto-open, valid.
        const uint8_t* part = reinterpret_cast<const uint8_t*>(data.get()) + 204;
        float l = 0, a = 0, h = 0;
        std::memcpy(&l, part, 4);
        std::memcpy(&a, part + 4, 4);
        std::memcpy(&h, part + 8, 4);
        EXPECT_EQ(l, c.lengthMm);
        EXPECT_EQ(a, 30.0f);
        EXPECT_EQ(h, c.heightMm);
        EXPECT_EQ(part[12], 1);
        EXPECT_EQ(part[13], 1);

        // Restoring converts the stored millimetres back to the given unit; the marker is None and
        // all three fields are written with three decimals.
        const SlnRestoredInputs r =
            RestoreSineBarInputs(data->SlnInputs, c.state.lengthUnit, false);
        EXPECT_TRUE(r.autoOpen);
        EXPECT_EQ(r.state.computed, SineBarComputed::None);
        // A tolerance is needed because inch to millimetre and back need not return the identical
        // float.
        EXPECT_NEAR(r.state.length, c.state.length, 0.00001f);
        EXPECT_NEAR(r.state.height, c.state.height, 0.00001f);
        EXPECT_EQ(Pairs(r.fields), c.fields);
    }
}

TEST(SineBarSavedInputs, NeverSavedPart) {
    // Valid is 0 in a zeroed part, so the LengthMm set below must not reach the restored state.
    SlnSavedInputs part{};
    part.LengthMm = 100; // not valid: ignored
    // Even for an invalid part, restoring with true reports auto-open, keeps the passed unit,
    // writes no fields and sets the part's Valid byte to 1.
    const SlnRestoredInputs r = RestoreSineBarInputs(part, 1, true);
    EXPECT_TRUE(r.autoOpen);
    EXPECT_TRUE(r.fields.empty());
    EXPECT_EQ(r.state.length, 0.0f);
    EXPECT_EQ(r.state.lengthUnit, 1);
    EXPECT_EQ(part.Valid, 1);
}

} // namespace
} // namespace lvt
