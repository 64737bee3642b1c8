/*
 * Tests the flange design module from the geometry helpers up: rounding and rotation, radius and
 * pitch conversions, the checks and resolutions of CalculateFlange, field hand-ins, window tables,
 * preview, report, NC blocks, the plug-in handover and saved inputs. Small builders (Circle,
 * Flange, SixHoles, TwoCircles) assemble FlangeInputs, and Calculate runs CalculateFlange while
 * keeping the record, the result and the resolution mode together. The record produced there is
 * then fed to BuildFlangePreview, BuildFlangeReport and BuildFlangeNcCode, so those tests depend
 * on a calculation having run first. The resolution mode is both read and written by
 * CalculateFlange, so a repeated calculation must be handed the mode the previous one left.
 */
#include "design/flange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/text_table.h"
#include "common/units.h"
#include "design/dxf_writer.h"
#include "resources/fla_ids.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- helpers

FlangeCircleInputs Circle(int32_t count, float pitchCircle, float hole, float pitch, float angle,
                          float offset = 0, float counterbore = 0) {
    // Builds the typed inputs of one hole circle; a zero stands for an empty field, and autoOffset
    // keeps its default so tests set it explicitly where needed.
    FlangeCircleInputs c;
    c.count = count;
    c.pitchCircleDiameter = pitchCircle;
    c.holeDiameter = hole;
    c.pitch = pitch;
    c.angle = angle;
    c.angleOffset = offset;
    c.counterboreDiameter = counterbore;
    return c;
}

// Circle B keeps its defaults (all zero, count 0), which the one-circle tests rely on; lengthUnit
// 0 is millimetres and 1 is inch, as the inch tests show.
FlangeInputs Flange(uint8_t type, FlangeCircleInputs a, float outer = 0,
                    OriginChoice origin = OriginChoice::Centre, uint8_t unit = 0) {
    FlangeInputs in;
    in.type = type;
    in.a = a;
    in.outerDiameter = outer;
    in.origin = origin;
    in.lengthUnit = unit;
    return in;
}

// The flange of the examples: 6 holes of 10 on 100, the angle 60 put in by
// leaving the count field, pitch empty.
FlangeInputs SixHoles(uint8_t type = 0, float outer = 0,
                      OriginChoice origin = OriginChoice::Centre) {
    // Pitch 0 leaves the pitch to be worked out, so the calculation resolves it from diameter 100
    // and angle 60 and reports mode PitchCleared.
    return Flange(type, Circle(6, 100, 10, 0, 60), outer, origin);
}

// Bundles what one CalculateFlange call produces: the record it fills, the returned fields and
// messages, and the resolution mode it updated in place.
struct Calc {
    FlangeRecord rec;
    FlangeCalculation calc;
    ResolutionMode mode = ResolutionMode::None;
};

// The mode passed in tells CalculateFlange which size it worked out last time; the call overwrites
// r.mode with the resolution it chose, e.g. None becomes PitchCleared for SixHoles.
Calc Calculate(const FlangeInputs& in, ResolutionMode mode = ResolutionMode::None) {
    Calc r;
    r.mode = mode;
    r.calc = CalculateFlange(in, r.mode, r.rec);
    return r;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Flattens field texts to (control, text) pairs so a whole list, order included, can be compared
// with one EXPECT_EQ.
Texts Pairs(const std::vector<FlaFieldText>& fields) {
    Texts out;
    for (const FlaFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// Keeps only the string IDs of the messages; captions are checked separately where they matter.
std::vector<uint32_t> Ids(const std::vector<FlaMessage>& messages) {
    std::vector<uint32_t> out;
    for (const FlaMessage& m : messages)
        out.push_back(m.text);
    return out;
}

using Points = std::vector<std::pair<double, double>>;

// Checks the first count points to 1e-4 and requires every slot from count up to
// kMaxHolesPerCircle to be exactly zero, so leftovers from an earlier, larger circle would fail;
// ASSERT_EQ stops before indexing past a short list.
void ExpectPoints(const HoleCircle& c, const Points& want) {
    ASSERT_EQ(c.count, static_cast<int32_t>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(c.points[i].x, want[i].first, 1e-4) << "point " << i;
        EXPECT_NEAR(c.points[i].y, want[i].second, 1e-4) << "point " << i;
    }
    for (int i = c.count; i < kMaxHolesPerCircle; ++i) {
        EXPECT_EQ(c.points[i].x, 0) << "point " << i;
        EXPECT_EQ(c.points[i].y, 0) << "point " << i;
    }
}

// A failed calculation must clear the valid flag and leave no coordinate in either circle's point
// array.
void ExpectNoPoints(const FlangeRecord& rec) {
    EXPECT_EQ(rec.pointsValid, 0);
    for (const HoleCircle* c : {&rec.mm.a, &rec.mm.b})
        for (const FlangePoint& p : c->points) {
            EXPECT_EQ(p.x, 0);
            EXPECT_EQ(p.y, 0);
        }
}

// Six holes on radius 50, the first at the top and each turned 60 degrees clockwise, rounded to
// three decimals: 50 sin 60 = 43.30127 becomes 43.301.
const Points kSixHoles = {{0, 50},  {43.301, 25},   {43.301, -25},
                          {0, -50}, {-43.301, -25}, {-43.301, 25}};

// Adds the same origin shift to every expected point, mirroring how stored points carry a user
// origin.
Points Shifted(const Points& p, double dx, double dy) {
    Points out;
    for (const auto& q : p)
        out.emplace_back(q.first + dx, q.second + dy);
    return out;
}

// Widens the ASCII digits of the decimal number to UTF-16 one by one, which is enough because only
// digits occur.
std::u16string Num(uint32_t v) {
    std::u16string s;
    for (char c : std::to_string(v))
        s += static_cast<char16_t>(c);
    return s;
}

// Every text as "T" and its string ID, so that a report shows which text
// stands where.
std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}
// The lookup handed to the report and NC builders, so their output names string IDs instead of
// language texts.
const TextLookup kTestTexts = TestText;

// ---------------------------------------------------------------- geometry

TEST(FlangeGeometry, RoundCoordinateHalfAwayFromZero) {
    // Rounding is to three decimals with halves away from zero in both signs: 43.3015 gives
    // 43.302, -0.0005 gives -0.001, while 0.0004999 falls to 0.
    const std::pair<double, double> cases[] = {
        {43.30127, 43.301},   {43.3015, 43.302}, {-43.3015, -43.302},
        {-43.30127, -43.301}, {0.0005, 0.001},   {-0.0005, -0.001},
        {0.0004999, 0},       {25.0000001, 25},  {0, 0},
        {-1e-12, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundCoordinate(c.first), c.second) << c.first;
    // A tiny negative value rounds to zero without a sign bit, so no negative zero reaches the
    // stored coordinates.
    EXPECT_FALSE(std::signbit(RoundCoordinate(-1e-12))) << "no negative zero";
}

TEST(FlangeGeometry, RotatePointTurnsClockwiseAndRounds) {
    struct Case {
        double x, y, a, wx, wy;
    };
    // Positive angles turn clockwise: (0, 50) by 60 gives (43.301, 25), by -90 it gives (-50, 0).
    // The last case starts from rounded coordinates, so 42.426 times the square root of 2 =
    // 59.9991 rounds to 59.999, not 60.
    const Case cases[] = {
        {0, 50, 60, 43.301, 25},
        {0, 50, 30, 25, 43.301},
        {43.301, 25, 60, 43.301, -25},
        {0, 50, -90, -50, 0},
        {0, 50, 90, 50, 0},
        {1, 0, 90, 0, -1},
        {0, 50, 360, 0, 50},
        {42.426, 42.426, 45, 59.999, 0},
    };
    for (const Case& c : cases) {
        const PointD p = RotatePoint(c.x, c.y, c.a);
        EXPECT_EQ(p.x, c.wx) << c.x << "," << c.y << " by " << c.a;
        EXPECT_EQ(p.y, c.wy) << c.x << "," << c.y << " by " << c.a;
        // Exact zeros produced by the rotation, such as x after a turn of 360, must be positive
        // zero.
        EXPECT_FALSE(std::signbit(p.x) && p.x == 0);
        EXPECT_FALSE(std::signbit(p.y) && p.y == 0);
    }
}

// The pitch is the chord between neighbours with step 360 / count, so radius = pitch / (2 sin(step
// / 2)): 50 / (2 sin 30) = 50 for six holes and 70.7107 / (2 sin 45) = 50 for four; the diameter
// is twice the radius.
TEST(FlangeGeometry, RadiusFromPitch) {
    HoleCircle six;
    six.count = 6;
    six.pitch = 50;
    EXPECT_TRUE(RadiusFromPitch(six));
    EXPECT_FLOAT_EQ(six.radius, 50);
    EXPECT_FLOAT_EQ(six.pitchCircleDiameter, 100);
    EXPECT_FLOAT_EQ(six.stepAngle, 60);

    HoleCircle four;
    four.count = 4;
    four.pitch = 70.7107f;
    EXPECT_TRUE(RadiusFromPitch(four));
    EXPECT_NEAR(four.radius, 50, 1e-4);
    EXPECT_FLOAT_EQ(four.stepAngle, 90);

    // One hole has no pitch; no count gives no step. Nothing changes.
    for (int32_t count : {1, 0, -3}) {
        // Radius 40 is preset so the test can see that a rejected count leaves the circle
        // untouched.
        HoleCircle c;
        c.count = count;
        c.pitch = 50;
        c.radius = 40;
        EXPECT_FALSE(RadiusFromPitch(c)) << count;
        EXPECT_EQ(c.radius, 40) << count;
        EXPECT_EQ(c.stepAngle, 0) << count;
    }
}

// pitch = 2 r sin(step / 2): for radius 100 and step 15 that is 200 sin 7.5 = 26.1052; a zero
// radius or zero step yields 0.
TEST(FlangeGeometry, PitchFromRadiusIsTheChord) {
    EXPECT_NEAR(PitchFromRadius(50, 60), 50, 1e-4);
    EXPECT_NEAR(PitchFromRadius(50, 90), 70.7107, 1e-4);
    EXPECT_NEAR(PitchFromRadius(50, 180), 100, 1e-4);
    EXPECT_NEAR(PitchFromRadius(100, 15), 26.1052, 1e-4);
    EXPECT_EQ(PitchFromRadius(50, 0), 0);
    EXPECT_EQ(PitchFromRadius(0, 60), 0);
}

// Each circle needs 2 (radius + the larger of hole and counterbore radius + 1); both is the larger
// of the two needs.
TEST(FlangeGeometry, RequiredOuterDiameter) {
    HoleCircle a;
    a.radius = 50;
    a.holeRadius = 5;
    HoleCircle b;
    EXPECT_FLOAT_EQ(RequiredOuterDiameter(a, b).a, 112); // 2 (50 + 5 + 1)
    EXPECT_FLOAT_EQ(RequiredOuterDiameter(a, b).b, 0);
    EXPECT_FLOAT_EQ(RequiredOuterDiameter(a, b).both, 112);
    a.counterboreRadius = 8; // the counterbore, not the hole, reaches out
    b.radius = 60;
    b.holeRadius = 4;
    // Circle A: 2 (50 + 8 + 1) = 118 because the counterbore radius 8 exceeds the hole radius 5;
    // circle B: 2 (60 + 4 + 1) = 130, which also becomes both.
    const RequiredDiameters r = RequiredOuterDiameter(a, b);
    EXPECT_FLOAT_EQ(r.a, 118);
    EXPECT_FLOAT_EQ(r.b, 130);
    EXPECT_FLOAT_EQ(r.both, 130);
    b.holeRadius = 0; // a circle without holes needs nothing
    EXPECT_FLOAT_EQ(RequiredOuterDiameter(a, b).both, 118);
}

TEST(FlangeGeometry, PointsTurnOnFromTheRoundedPreviousPoint) {
    // 7 holes: each point is the previous rounded one turned by 51.43 degrees,
    // so the rounding errors add up (the last point is (-39.091, 31.176), not
    // the exact (-39.092, 31.174)).
    HoleCircle c;
    c.count = 7;
    c.radius = 50;
    c.stepAngle = 360.0f / 7;
    // An empty shift: the points stay about the centre.
    ComputeCirclePoints(c, {});
    ExpectPoints(c, {{0, 50},
                     {39.092, 31.174},
                     {48.746, -11.127},
                     {21.693, -45.049},
                     {-21.695, -45.048},
                     {-48.747, -11.125},
                     {-39.091, 31.176}});
    // The offset turns the first point; the shift is added to every stored one.
    c.count = 6;
    c.stepAngle = 60;
    c.angleOffset = 30;
    ComputeCirclePoints(c, {10, -5});
    ExpectPoints(
        c, Shifted({{25, 43.301}, {50, 0}, {25, -43.301}, {-25, -43.301}, {-50, 0}, {-25, 43.301}},
                   10, -5));
}

// ---------------------------------------------------------------- calculation

// Each field stores into its own input: circle A and B apart, counts whole.
TEST(FlangeTypedInputs, EachFieldStoresItsOwnValue) {
    // Each case names exactly one target: either a circle member plus which circle, or a member of
    // FlangeInputs; the other pointer is null. The value -12.5 is negative to show no field clamps
    // it.
    const struct {
        int id;
        float FlangeCircleInputs::*circleMember;
        bool circleB;
        float FlangeInputs::*member;
    } cases[] = {
        {IDC_FLA_PITCH_CIRCLE_A, &FlangeCircleInputs::pitchCircleDiameter, false, nullptr},
        {IDC_FLA_PITCH_CIRCLE_B, &FlangeCircleInputs::pitchCircleDiameter, true, nullptr},
        {IDC_FLA_HOLE_B, &FlangeCircleInputs::holeDiameter, true, nullptr},
        {IDC_FLA_PITCH_A, &FlangeCircleInputs::pitch, false, nullptr},
        {IDC_FLA_ANGLE_B, &FlangeCircleInputs::angle, true, nullptr},
        {IDC_FLA_OFFSET_A, &FlangeCircleInputs::angleOffset, false, nullptr},
        {IDC_FLA_COUNTERBORE_B, &FlangeCircleInputs::counterboreDiameter, true, nullptr},
        {IDC_FLA_OUTER, nullptr, false, &FlangeInputs::outerDiameter},
        {IDC_FLA_INNER, nullptr, false, &FlangeInputs::innerDiameter},
        {IDC_FLA_COLLAR, nullptr, false, &FlangeInputs::collarDiameter},
        {IDC_FLA_ORIGIN_X, nullptr, false, &FlangeInputs::originX},
        {IDC_FLA_ORIGIN_Y, nullptr, false, &FlangeInputs::originY},
    };
    for (const auto& c : cases) {
        FlangeInputs in;
        StoreFlangeInput(in, c.id, -12.5);
        if (c.member) {
            EXPECT_EQ(in.*c.member, -12.5f) << c.id;
        } else {
            // The untouched circle must still read zero, so an A field never writes into B or the
            // reverse.
            const FlangeCircleInputs& typed = c.circleB ? in.b : in.a;
            const FlangeCircleInputs& other = c.circleB ? in.a : in.b;
            EXPECT_EQ(typed.*c.circleMember, -12.5f) << c.id;
            EXPECT_EQ(other.*c.circleMember, 0.0f) << c.id;
        }
    }
    FlangeInputs in;
    // A count is stored whole by dropping the fraction: 6.9 becomes 6, not 7.
    StoreFlangeInput(in, IDC_FLA_COUNT_B, 6.9);
    EXPECT_EQ(in.b.count, 6);
    EXPECT_EQ(in.a.count, 0);
    // A control without an input field changes nothing, here checked on the count of A.
    StoreFlangeInput(in, IDC_FLA_CALCULATE, 3); // no input field
    EXPECT_EQ(in.a.count, 0);
}

// Diameter 100 and angle 60 are given and the pitch is empty, so the pitch is derived: 2 · 50 ·
// sin 30 = 50, written back right-aligned with two decimals as " 50.00".
TEST(FlangeCalculation, SixHolesFromPitchCircleAndAngle) {
    const Calc r = Calculate(SixHoles());
    EXPECT_TRUE(r.calc.pointsComputed);
    EXPECT_TRUE(r.calc.messages.empty());
    EXPECT_EQ(r.mode, ResolutionMode::PitchCleared);
    // The outer diameter 0 becomes 2 (50 + 5 + 1); the pitch was worked out.
    EXPECT_EQ(Pairs(r.calc.fields), (Texts{{IDC_FLA_OUTER, u"112.00"},
                                           {IDC_FLA_PITCH_CIRCLE_A, u"100.00"},
                                           {IDC_FLA_PITCH_A, u" 50.00"}}));
    // The record holds every size in millimetres under mm, whatever unit was typed.
    const FlangeRecord& rec = r.rec;
    EXPECT_EQ(rec.kind, FlangeKind::Round);
    EXPECT_EQ(rec.originMode, OriginMode::RoundCentre);
    EXPECT_EQ(rec.counterboreMode, CounterboreMode::None);
    EXPECT_EQ(rec.pointsValid, 1);
    EXPECT_FLOAT_EQ(rec.mm.outerSize, 112);
    EXPECT_FLOAT_EQ(rec.mm.outerRadius, 56);
    // The empty outer diameter is replaced by the requirement itself, so the two are equal.
    EXPECT_FLOAT_EQ(rec.requiredOuterDiameter, 112);
    EXPECT_NEAR(rec.mm.a.pitch, 50, 1e-4);
    EXPECT_NEAR(rec.mm.a.radius, 50, 1e-4);
    EXPECT_FLOAT_EQ(rec.mm.a.stepAngle, 60);
    EXPECT_FLOAT_EQ(rec.mm.a.holeRadius, 5);
    ExpectPoints(rec.mm.a, kSixHoles);
    EXPECT_EQ(rec.mm.b.count, 0);
}

// Auto offset ignores the typed 12 and uses half the step, 60 / 2 = 30; the first hole (0, 50)
// turned 30 degrees lands on (25, 43.301). The offset field is the first one written.
TEST(FlangeCalculation, AutoOffsetTurnsTheFirstHoleByHalfTheSpacing) {
    FlangeInputs in = SixHoles();
    in.a.autoOffset = true;
    in.a.angleOffset = 12; // replaced
    const Calc r = Calculate(in);
    ASSERT_TRUE(r.calc.pointsComputed);
    EXPECT_EQ(r.calc.fields.front().controlId, IDC_FLA_OFFSET_A);
    EXPECT_EQ(r.calc.fields.front().text, u" 30.00");
    EXPECT_FLOAT_EQ(r.rec.mm.a.angleOffset, 30);
    EXPECT_NEAR(r.rec.mm.a.points[0].x, 25, 1e-4);
    EXPECT_NEAR(r.rec.mm.a.points[0].y, 43.301, 1e-4);
}

TEST(FlangeCalculation, SixHolesFromPitchAndCount) {
    // Pitch 50 with the pitch-circle diameter empty: the diameter follows.
    // The outer diameter is proposed from that diameter as well.
    const Calc r = Calculate(Flange(0, Circle(6, 0, 10, 50, 60)));
    // On failure the first message ID is streamed so the report shows which check stopped the
    // calculation.
    ASSERT_TRUE(r.calc.pointsComputed) << (r.calc.messages.empty() ? 0 : r.calc.messages[0].text);
    // With the diameter empty, pitch 50 on 6 holes gives radius 50 / (2 sin 30) = 50, diameter
    // 100; the angle field is written back too.
    EXPECT_EQ(r.mode, ResolutionMode::PitchCircleCleared);
    EXPECT_EQ(Pairs(r.calc.fields), (Texts{{IDC_FLA_OUTER, u"112.00"},
                                           {IDC_FLA_PITCH_CIRCLE_A, u"100.00"},
                                           {IDC_FLA_ANGLE_A, u" 60.00"}}));
    ExpectPoints(r.rec.mm.a, kSixHoles);
}

TEST(FlangeCalculation, TooSmallFlangeIsFoundAlsoWhenTheDiameterFollowsFromThePitch) {
    // Square side 100, 6 holes of pitch 60 (pitch circle 120).
    const Calc r = Calculate(Flange(4, Circle(6, 0, 10, 60, 60), 100));
    // Pitch 60 on six holes gives a pitch circle of 120, which is not smaller than the side 100,
    // so the size check runs on the derived diameter.
    EXPECT_FALSE(r.calc.pointsComputed);
    EXPECT_EQ(Ids(r.calc.messages), std::vector<uint32_t>{IDS_FLA_A_CIRCLE_TOO_LARGE});
}

TEST(FlangeCalculation, AllThreeSizesGivenDependsOnTheLastResolution) {
    FlangeInputs in = Flange(0, Circle(6, 100, 10, 50, 60), 112);
    // With mode None nothing tells which size to drop, so giving all three is an error, the mode
    // stays None and no point is stored.
    const Calc first = Calculate(in);
    EXPECT_EQ(Ids(first.calc.messages), std::vector<uint32_t>{IDS_FLA_A_ALL_SIZES_GIVEN});
    EXPECT_EQ(first.calc.messages[0].caption, IDS_ERROR);
    EXPECT_EQ(first.mode, ResolutionMode::None);
    ExpectNoPoints(first.rec);

    // After a resolution, the size it worked out is dropped and worked out again.
    in.a = Circle(6, 100, 10, 49, 60); // pitch 49 does not fit; it is the one recomputed
    // In mode PitchCleared the pitch counts as the derived size: 49 is replaced by 50 from
    // diameter 100 and the six-hole step.
    const Calc pitch = Calculate(in, ResolutionMode::PitchCleared);
    ASSERT_TRUE(pitch.calc.pointsComputed);
    EXPECT_EQ(Pairs(pitch.calc.fields),
              (Texts{{IDC_FLA_PITCH_CIRCLE_A, u"100.00"}, {IDC_FLA_PITCH_A, u" 50.00"}}));
    in.a = Circle(6, 90, 10, 50, 60); // the diameter is recomputed
    // In mode PitchCircleCleared the diameter 90 is replaced by 100, derived from pitch 50 on six
    // holes, and the angle is written back.
    const Calc diameter = Calculate(in, ResolutionMode::PitchCircleCleared);
    ASSERT_TRUE(diameter.calc.pointsComputed);
    EXPECT_EQ(Pairs(diameter.calc.fields),
              (Texts{{IDC_FLA_PITCH_CIRCLE_A, u"100.00"}, {IDC_FLA_ANGLE_A, u" 60.00"}}));
    in.a = Circle(6, 100, 10, 50, 61); // the angle is dropped
    // In mode AngleCleared the typed 61 is dropped and 360 / 6 = 60 written back; the mode stays
    // as it was passed in.
    const Calc angle = Calculate(in, ResolutionMode::AngleCleared);
    ASSERT_TRUE(angle.calc.pointsComputed);
    EXPECT_EQ(Pairs(angle.calc.fields),
              (Texts{{IDC_FLA_PITCH_CIRCLE_A, u"100.00"}, {IDC_FLA_ANGLE_A, u" 60.00"}}));
    EXPECT_EQ(angle.mode, ResolutionMode::AngleCleared);
}

TEST(FlangeCalculation, FullCircleHolesAre360OverCountApartWhateverAngleIsTyped) {
    // 51.40 passes the 0.05 test for 7 holes; the holes still lie on the
    // pitch circle of 100 typed, 51.43 degrees apart.
    for (float angle : {51.43f, 51.40f, 51.47f}) {
        // The pitch is empty, so the radius comes straight from the typed diameter; only the step
        // is forced to 360 / 7.
        const Calc r = Calculate(Flange(0, Circle(7, 100, 10, 0, angle)));
        ASSERT_TRUE(r.calc.pointsComputed) << angle;
        EXPECT_NEAR(r.rec.mm.a.radius, 50, 1e-4) << angle;
        // Index 1 because the proposed outer diameter is written first.
        EXPECT_EQ(Pairs(r.calc.fields)[1],
                  (std::pair<uint16_t, std::u16string>{IDC_FLA_PITCH_CIRCLE_A, u"100.00"}))
            << angle;
        // The second hole sits at 50 sin(360 / 7) = 39.092 for every typed angle, proving the step
        // is not taken from the field.
        EXPECT_NEAR(r.rec.mm.a.points[1].x, 39.092, 1e-4) << angle;
    }
}

TEST(FlangeCalculation, HoleCountLimitOfThePointList) {
    // 100 holes still fit the point list; the last lies at 356.4 degrees, x = -200 sin 3.6 =
    // -12.558, with a wider tolerance because each point is turned from the rounded previous one.
    const Calc hundred = Calculate(Flange(0, Circle(100, 400, 5, 0, 3.6f)));
    EXPECT_TRUE(hundred.calc.pointsComputed);
    EXPECT_EQ(hundred.rec.mm.a.count, 100);
    EXPECT_NEAR(hundred.rec.mm.a.points[99].x, -12.558, 0.01);

    const Calc tooMany = Calculate(Flange(0, Circle(101, 400, 5, 0, 360.0f / 101)));
    EXPECT_FALSE(tooMany.calc.pointsComputed);
    ASSERT_EQ(tooMany.calc.messages.size(), 1u);
    EXPECT_EQ(tooMany.calc.messages[0].text, IDS_FLA_A_TOO_MANY_HOLES);
    // This check carries IDS_ERROR_CAPTION, unlike the other checks, which use IDS_ERROR.
    EXPECT_EQ(tooMany.calc.messages[0].caption, IDS_ERROR_CAPTION);
    ExpectNoPoints(tooMany.rec);

    // With both circles over the limit only circle A's message is returned.
    FlangeInputs two = Flange(2, Circle(101, 300, 5, 0, 360.0f / 101));
    two.b = Circle(101, 400, 5, 0, 360.0f / 101);
    EXPECT_EQ(Ids(Calculate(two).calc.messages), std::vector<uint32_t>{IDS_FLA_A_TOO_MANY_HOLES});
    // Once circle A fits, circle B's own message appears.
    two.a = Circle(8, 300, 5, 0, 45);
    EXPECT_EQ(Ids(Calculate(two).calc.messages), std::vector<uint32_t>{IDS_FLA_B_TOO_MANY_HOLES});
}

// One check case: a name for the failure report, the inputs, and the message IDs expected in their
// order.
struct CheckCase {
    const char* name;
    FlangeInputs in;
    std::vector<uint32_t> messages;
};

// Circle A is always six holes of 10 on 100 at 60 degrees, a circle that passes its own checks, so
// only B or the flange sizes can fail.
FlangeInputs TwoCircles(uint8_t type, FlangeCircleInputs b, float outer = 0) {
    FlangeInputs in = Flange(type, Circle(6, 100, 10, 0, 60), outer);
    in.b = b;
    return in;
}

// Takes the inputs by value and returns a copy with the collar set, so a case can be built in one
// expression.
FlangeInputs WithCollar(FlangeInputs in, float collar) {
    in.collarDiameter = collar;
    return in;
}

FlangeInputs WithInner(FlangeInputs in, float inner) {
    in.innerDiameter = inner;
    return in;
}

// Each case is built to fail, and the table shows which message wins when a case could fail
// several ways.
TEST(FlangeCalculation, ChecksInTheirOrder) {
    // Eight holes on 140 at 45 degrees (360 / 8) with hole 8: a circle B that passes on its own.
    const FlangeCircleInputs goodB = Circle(8, 140, 8, 0, 45);
    // Square cases need the pitch circle to be strictly smaller than the side: 100 on side 100
    // fails; with pitch 60 on six holes the derived 120 is checked against 110, though the typed
    // 100 would fit. An inner or collar diameter equal to the outer one already fails. For the
    // sector, a pitch of 30 cannot be a chord of a circle of 20.
    const CheckCase cases[] = {
        {"count 0", Flange(0, Circle(0, 100, 10, 0, 60)), {IDS_FLA_A_COUNT_MISSING}},
        {"no size", Flange(0, Circle(6, 0, 10, 0, 0)), {IDS_FLA_A_SIZES_MISSING}},
        {"only the angle", Flange(0, Circle(6, 0, 10, 0, 60)), {IDS_FLA_A_SIZES_MISSING}},
        {"all three", Flange(0, Circle(6, 100, 10, 50, 60)), {IDS_FLA_A_ALL_SIZES_GIVEN}},
        {"no hole", Flange(0, Circle(6, 100, 0, 0, 60)), {IDS_FLA_A_HOLE_MISSING}},
        {"only the diameter",
         Flange(0, Circle(6, 100, 10, 0, 0)),
         {IDS_FLA_A_PITCH_AND_ANGLE_MISSING}},
        {"square too small",
         Flange(4, Circle(6, 100, 10, 0, 60), 100),
         {IDS_FLA_A_CIRCLE_TOO_LARGE}},
        {"square too small for the pitch, which wins over the diameter",
         Flange(4, Circle(6, 100, 10, 60, 0), 110),
         {IDS_FLA_A_CIRCLE_TOO_LARGE}},
        {"angle off by more than 0.05",
         Flange(0, Circle(7, 100, 10, 0, 51.5f)),
         {IDS_FLA_A_ANGLE_MISMATCH}},
        {"counterbore not larger",
         Flange(0, Circle(6, 100, 10, 0, 60, 0, 10)),
         {IDS_FLA_A_COUNTERBORE_TOO_SMALL}},
        {"circle A fails, B has no count",
         [] {
             // Circle A fails and circle B has no count: both messages come back, A's first.
             FlangeInputs in = TwoCircles(2, Circle(0, 140, 8, 0, 45));
             in.a.counterboreDiameter = 10;
             return in;
         }(),
         {IDS_FLA_A_COUNTERBORE_TOO_SMALL, IDS_FLA_B_COUNT_MISSING}},
        {"circle A fails, B is fine",
         [&] {
             // Circle A fails while B would pass: only A's message is returned.
             FlangeInputs in = TwoCircles(2, goodB);
             in.a.holeDiameter = 0;
             return in;
         }(),
         {IDS_FLA_A_HOLE_MISSING}},
        {"circle B", TwoCircles(6, Circle(8, 140, 8, 0, 46), 160), {IDS_FLA_B_ANGLE_MISMATCH}},
        {"circle B too large", TwoCircles(6, goodB, 140), {IDS_FLA_B_CIRCLE_TOO_LARGE}},
        {"inner diameter",
         WithInner(Flange(0, Circle(6, 100, 10, 0, 60), 112), 112),
         {IDS_FLA_INNER_TOO_LARGE}},
        {"collar diameter",
         WithCollar(Flange(1, Circle(6, 100, 10, 0, 60), 112), 112),
         {IDS_FLA_COLLAR_TOO_LARGE}},
        {"collar missing", Flange(5, Circle(6, 100, 10, 0, 60), 120), {IDS_FLA_COLLAR_MISSING}},
        {"sector with the pitch only",
         Flange(8, Circle(5, 0, 4, 30, 0)),
         {IDS_FLA_A_SIZES_MISSING}},
        {"sector pitch wider than the circle",
         Flange(8, Circle(5, 20, 4, 30, 0)),
         {IDS_FLA_A_PITCH_TOO_LARGE}},
    };
    // Every failing case must leave no points, and every message here carries IDS_ERROR.
    for (const CheckCase& c : cases) {
        const Calc r = Calculate(c.in);
        EXPECT_EQ(Ids(r.calc.messages), c.messages) << c.name;
        EXPECT_FALSE(r.calc.pointsComputed) << c.name;
        for (const FlaMessage& m : r.calc.messages)
            EXPECT_EQ(m.caption, IDS_ERROR) << c.name;
        ExpectNoPoints(r.rec);
    }
    // The limits themselves pass: 51.43 for 7 holes, a counterbore just larger.
    EXPECT_TRUE(Calculate(Flange(0, Circle(7, 100, 10, 0, 51.43f))).calc.pointsComputed);
    // Counterbore 10.01 is just above the hole 10, so it passes where 10 fails.
    EXPECT_TRUE(Calculate(Flange(0, Circle(6, 100, 10, 0, 60, 0, 10.01f))).calc.pointsComputed);
    // Side 100.01 is just above the pitch circle 100, so it passes where side 100 fails.
    EXPECT_TRUE(Calculate(Flange(4, Circle(6, 100, 10, 0, 60), 100.01f)).calc.pointsComputed);
}

// The check on the counterbore fails after the offset and outer diameter were written and before
// the pitch is resolved, so those two fields come back and no pitch field does.
TEST(FlangeCalculation, FieldsBeforeAFailedCheckAreStillWritten) {
    FlangeInputs in = SixHoles();
    in.a.autoOffset = true;
    in.a.counterboreDiameter = 8; // smaller than the hole
    const Calc r = Calculate(in);
    EXPECT_FALSE(r.calc.pointsComputed);
    // Auto offset and the outer diameter (from the counterbore radius 4 < hole).
    EXPECT_EQ(Pairs(r.calc.fields),
              (Texts{{IDC_FLA_OFFSET_A, u" 30.00"}, {IDC_FLA_OUTER, u"110.00"}}));
}

TEST(FlangeCalculation, InchInputsAreConvertedBeforeAnyComputation) {
    // 4 in = 101.6002 mm (25.400051, five decimals), 0.5 in = 12.70003 mm.
    const Calc r = Calculate(Flange(0, Circle(6, 4, 0.5f, 0, 60), 0, OriginChoice::Centre, 1));
    ASSERT_TRUE(r.calc.pointsComputed);
    // Radius and hole radius are half of 101.6002 and 12.70003 mm, converted before any geometry.
    EXPECT_FLOAT_EQ(r.rec.mm.a.radius, 50.8001f);
    EXPECT_FLOAT_EQ(r.rec.mm.a.holeRadius, 6.350015f);
    // The second hole lies at 50.8001 sin 60 = 43.9942, rounded to 43.994 mm.
    EXPECT_NEAR(r.rec.mm.a.points[1].x, 43.994, 1e-4);
    // Shown back in inch: outer 2 (50.8001 + 6.350015 + 1) mm = 4.57873 in.
    EXPECT_EQ(Pairs(r.calc.fields), (Texts{{IDC_FLA_OUTER, u"  4.58"},
                                           {IDC_FLA_PITCH_CIRCLE_A, u"  4.00"},
                                           {IDC_FLA_PITCH_A, u"  2.00"}}));
}

TEST(FlangeCalculation, OriginChoices) {
    struct Case {
        const char* name;
        FlangeInputs in;
        OriginMode mode;
        FlangePoint corner;
        FlangePoint shift;
    };
    // Every case using this sets origin (10, -5); only the user-point modes take it up.
    auto user = [](FlangeInputs in) {
        in.originX = 10;
        in.originY = -5;
        return in;
    };
    // A round flange has no corners, so a corner choice counts as centre. A square of side 120 has
    // its corners at plus or minus 60 about the centre. With a user point on the square the corner
    // reference is that point too. The sector always uses the user point, whatever was chosen.
    const Case cases[] = {
        {"round, centre", user(SixHoles()), OriginMode::RoundCentre, {}, {}},
        {"round, user point",
         user(SixHoles(0, 0, OriginChoice::UserPoint)),
         OriginMode::RoundUserPoint,
         {},
         {10, -5}},
        {"round, a corner counts as centre",
         user(SixHoles(0, 0, OriginChoice::TopLeft)),
         OriginMode::RoundCentre,
         {},
         {}},
        {"square, bottom left",
         SixHoles(4, 120, OriginChoice::BottomLeft),
         OriginMode::BottomLeft,
         {-60, -60},
         {}},
        {"square, bottom right",
         SixHoles(4, 120, OriginChoice::BottomRight),
         OriginMode::BottomRight,
         {60, -60},
         {}},
        {"square, top left",
         SixHoles(4, 120, OriginChoice::TopLeft),
         OriginMode::TopLeft,
         {-60, 60},
         {}},
        {"square, top right",
         SixHoles(4, 120, OriginChoice::TopRight),
         OriginMode::TopRight,
         {60, 60},
         {}},
        {"square, centre", user(SixHoles(4, 120)), OriginMode::SquareCentre, {}, {}},
        {"square, user point",
         user(SixHoles(4, 120, OriginChoice::UserPoint)),
         OriginMode::UserPoint,
         {10, -5},
         {10, -5}},
        {"sector, always the user point",
         user(Flange(8, Circle(6, 100, 10, 0, 60), 0, OriginChoice::Centre)),
         OriginMode::UserPoint,
         {},
         {10, -5}},
    };
    for (const Case& c : cases) {
        const Calc r = Calculate(c.in);
        ASSERT_TRUE(r.calc.pointsComputed) << c.name;
        EXPECT_EQ(r.rec.originMode, c.mode) << c.name;
        EXPECT_EQ(r.rec.cornerReference.x, c.corner.x) << c.name;
        EXPECT_EQ(r.rec.cornerReference.y, c.corner.y) << c.name;
        EXPECT_EQ(r.rec.originShift.x, c.shift.x) << c.name;
        EXPECT_EQ(r.rec.originShift.y, c.shift.y) << c.name;
        // Points carry the user origin once; corners never.
        EXPECT_NEAR(r.rec.mm.a.points[0].x, 0 + c.shift.x, 1e-4) << c.name;
        EXPECT_NEAR(r.rec.mm.a.points[0].y, 50 + c.shift.y, 1e-4) << c.name;
    }
    // The stored corners stay about the centre even with a user origin: corners 0, 2 and 3 sit on
    // the 120 square.
    const Calc square = Calculate(SixHoles(4, 120, OriginChoice::UserPoint));
    EXPECT_EQ(square.rec.mm.corners[0].x, 60);
    EXPECT_EQ(square.rec.mm.corners[2].y, -60);
    EXPECT_EQ(square.rec.mm.corners[3].x, -60);
}

TEST(FlangeCalculation, TwoCirclesWithCounterboresAndCollar) {
    // Type 3 has two round circles and a collar; both circles carry counterbores, 10 on A and 12
    // on B.
    FlangeInputs in = Flange(3, Circle(4, 60, 6, 0, 90, 0, 10));
    in.b = Circle(8, 120, 8, 0, 45, 0, 12);
    in.collarDiameter = 40;
    in.b.autoOffset = true;
    const Calc r = Calculate(in);
    ASSERT_TRUE(r.calc.pointsComputed);
    EXPECT_EQ(r.rec.counterboreMode, CounterboreMode::Both);
    // The collar radius is half of the typed collar diameter 40.
    EXPECT_FLOAT_EQ(r.rec.mm.collarRadius, 20);
    // The larger requirement: 2 (60 + 6 + 1) = 134.
    EXPECT_EQ(Pairs(r.calc.fields), (Texts{{IDC_FLA_OFFSET_B, u" 22.50"},
                                           {IDC_FLA_OUTER, u"134.00"},
                                           {IDC_FLA_PITCH_CIRCLE_A, u" 60.00"},
                                           {IDC_FLA_PITCH_CIRCLE_B, u"120.00"},
                                           {IDC_FLA_PITCH_A, u" 42.43"},
                                           {IDC_FLA_PITCH_B, u" 45.92"}}));
    EXPECT_FLOAT_EQ(r.rec.requiredOuterDiameterA, 72); // 2 (30 + 5 + 1)
    // B needs 2 (60 + 6 + 1) = 134 because its counterbore radius 6 exceeds the hole radius 4.
    EXPECT_FLOAT_EQ(r.rec.requiredOuterDiameterB, 134);
    ExpectPoints(r.rec.mm.a, {{0, 30}, {30, 0}, {0, -30}, {-30, 0}});
    // B's first hole is (0, 60) turned 22.5 degrees: 60 sin 22.5 = 22.961, 60 cos 22.5 = 55.433.
    EXPECT_NEAR(r.rec.mm.b.points[0].x, 22.961, 1e-4);
    EXPECT_NEAR(r.rec.mm.b.points[0].y, 55.433, 1e-4);
}

TEST(FlangeCalculation, OneCircleTypesIgnoreTheHiddenCircleB) {
    FlangeInputs in = SixHoles();
    in.b = Circle(5, 0, 8, 10, 72, 0, 12); // would set resolution mode 1 and a counterbore
    const Calc r = Calculate(in);
    ASSERT_TRUE(r.calc.pointsComputed);
    // The mode and counterbore mode come from circle A alone; circle B's filled fields are not
    // read.
    EXPECT_EQ(r.mode, ResolutionMode::PitchCleared);
    EXPECT_EQ(r.rec.counterboreMode, CounterboreMode::None);
    EXPECT_EQ(r.rec.mm.b.count, 0);
    EXPECT_FLOAT_EQ(r.rec.requiredOuterDiameterB, 0);
    in.collarDiameter = 50; // type 0 has no collar
    EXPECT_EQ(Calculate(in).rec.mm.collarRadius, 0);
}

// Each case gives two of the three arc sizes and expects the third written back: 5 holes 15
// degrees apart on radius 100.
TEST(FlangeCalculation, SectorResolvesItsArc) {
    struct Case {
        const char* name;
        FlangeCircleInputs a;
        Texts fields;
    };
    // 5 holes 15 degrees apart on radius 100: pitch 26.105.
    const Case cases[] = {
        {"diameter and angle",
         Circle(5, 200, 8, 0, 15),
         {{IDC_FLA_PITCH_CIRCLE_A, u"200.00"}, {IDC_FLA_PITCH_A, u" 26.11"}}},
        {"pitch and angle",
         Circle(5, 0, 8, 26.1052f, 15),
         {{IDC_FLA_PITCH_CIRCLE_A, u"200.00"}, {IDC_FLA_ANGLE_A, u" 15.00"}}},
        {"diameter and pitch",
         Circle(5, 200, 8, 26.1052f, 0),
         {{IDC_FLA_PITCH_CIRCLE_A, u"200.00"}, {IDC_FLA_ANGLE_A, u" 15.00"}}},
    };
    for (const Case& c : cases) {
        FlangeInputs in = Flange(8, c.a);
        // The typed inner diameter is ignored as well: the record's inner radius stays 0.
        in.a.autoOffset = true; // no "Auto" box on the sector: ignored
        in.innerDiameter = 30;
        const Calc r = Calculate(in);
        ASSERT_TRUE(r.calc.pointsComputed) << c.name;
        EXPECT_EQ(Pairs(r.calc.fields), c.fields) << c.name;
        EXPECT_EQ(r.rec.mm.innerRadius, 0) << c.name;
        const HoleCircle& a = r.rec.mm.a;
        EXPECT_NEAR(a.radius, 100, 1e-3) << c.name;
        EXPECT_NEAR(a.stepAngle, 15, 1e-4) << c.name;
        // Tolerances are 1e-3 and 2e-3 because the pitch 26.1052 is itself rounded, so the derived
        // radius and angle deviate slightly.
        EXPECT_NEAR(a.points[0].y, 100, 1e-3) << c.name;
        // The fifth hole is four steps, 60 degrees, on: 100 sin 60 = 86.603 and 100 cos 60 = 50.
        EXPECT_NEAR(a.points[4].x, 86.603, 2e-3) << c.name; // 60 degrees on
        EXPECT_NEAR(a.points[4].y, 50, 2e-3) << c.name;
    }
}

TEST(FlangeCalculation, OneHoleKeepsItsPitchCircle) {
    // One hole has no pitch, yet the typed diameter 100 still sets radius 50 and places the single
    // hole at the top.
    const Calc r = Calculate(Flange(0, Circle(1, 100, 10, 0, 360)));
    ASSERT_TRUE(r.calc.pointsComputed);
    EXPECT_FLOAT_EQ(r.rec.mm.a.radius, 50);
    ExpectPoints(r.rec.mm.a, {{0, 50}});
}

TEST(FlangeCalculation, UnknownTypeCountsAsTypeZero) {
    FlangeInputs in = SixHoles();
    // A type beyond the table is stored as 0 and treated as a round flange.
    in.type = 200;
    const Calc r = Calculate(in);
    EXPECT_TRUE(r.calc.pointsComputed);
    EXPECT_EQ(r.rec.type, 0);
    EXPECT_EQ(r.rec.kind, FlangeKind::Round);
}

// ---------------------------------------------------------------- field hand-ins

TEST(FlangeHandIns, LeavingACountFieldFillsTheAngle) {
    using A = std::optional<FlaFieldText>;
    // Turns "no hand-in" into "-" so absent results can be compared as text.
    auto text = [](const A& a) { return a ? a->text : u"-"; };
    // Leaving the count field writes 360 / count into the angle field of the same circle: 6 gives
    // 60, 7 gives 51.43, 100 gives 3.60; a count of 0 writes nothing.
    EXPECT_EQ(text(CountFieldLeft(0, FlangeCircle::A, 6)), u" 60.00");
    EXPECT_EQ(CountFieldLeft(0, FlangeCircle::A, 6)->controlId, IDC_FLA_ANGLE_A);
    EXPECT_EQ(text(CountFieldLeft(5, FlangeCircle::A, 7)), u" 51.43");
    EXPECT_EQ(text(CountFieldLeft(2, FlangeCircle::B, 100)), u"  3.60");
    EXPECT_EQ(CountFieldLeft(2, FlangeCircle::B, 8)->controlId, IDC_FLA_ANGLE_B);
    // The sector's circle A has a free angle, so leaving its count writes nothing, while its
    // circle B still gets 360 / 6.
    EXPECT_EQ(text(CountFieldLeft(8, FlangeCircle::A, 6)), u"-"); // the sector's angle is free
    EXPECT_EQ(text(CountFieldLeft(8, FlangeCircle::B, 6)), u" 60.00");
    EXPECT_EQ(text(CountFieldLeft(0, FlangeCircle::A, 0)), u"-");
}

TEST(FlangeHandIns, LeavingAnAngleFieldFillsTheCount) {
    using A = std::optional<FlaFieldText>;
    auto text = [](const A& a) { return a ? a->text : u"-"; };
    // Leaving the angle field writes 360 / angle into the count of the same circle, to two
    // decimals, when it comes out whole: 60 gives 6 and 45 gives 8.
    EXPECT_EQ(text(AngleFieldLeft(0, FlangeCircle::A, 60)), u"  6.00");
    EXPECT_EQ(AngleFieldLeft(0, FlangeCircle::A, 60)->controlId, IDC_FLA_COUNT_A);
    EXPECT_EQ(text(AngleFieldLeft(4, FlangeCircle::A, 51.43f)), u"  7.00"); // 6.9998
    EXPECT_EQ(text(AngleFieldLeft(0, FlangeCircle::A, 50)), u"0");          // 7.2 holes
    EXPECT_EQ(text(AngleFieldLeft(0, FlangeCircle::B, 45)), u"  8.00");
    EXPECT_EQ(AngleFieldLeft(0, FlangeCircle::B, 45)->controlId, IDC_FLA_COUNT_B);
    // As with the count, the sector's circle A is left alone, while 360 / 15 = 24 still goes to
    // circle B; an angle of 0 writes nothing.
    EXPECT_EQ(text(AngleFieldLeft(8, FlangeCircle::A, 15)), u"-");
    EXPECT_EQ(text(AngleFieldLeft(8, FlangeCircle::B, 15)), u" 24.00");
    EXPECT_EQ(text(AngleFieldLeft(0, FlangeCircle::A, 0)), u"-");
}

// The diameter follows from pitch and count as pitch / sin(180 / count): 50 / sin 30 = 100 for A,
// and the angle field is filled with 360 / count.
TEST(FlangeHandIns, PitchCircleFromCountAndPitch) {
    FlangeInputs in = Flange(2, Circle(6, 0, 10, 50, 0));
    in.b = Circle(4, 0, 8, 2, 0);
    PitchCircleResult a = PitchCircleFromPitch(in, FlangeCircle::A);
    EXPECT_FALSE(a.message);
    EXPECT_EQ(Pairs(a.fields),
              (Texts{{IDC_FLA_PITCH_CIRCLE_A, u"100.00"}, {IDC_FLA_ANGLE_A, u" 60.00"}}));
    // Circle B in inch: 2 / sin 45 = 2.82843 in, shown as "  2.83".
    in.lengthUnit = 1; // circle B in inch: pitch 2 in on 4 holes, 2.82843 in
    PitchCircleResult b = PitchCircleFromPitch(in, FlangeCircle::B);
    EXPECT_EQ(Pairs(b.fields),
              (Texts{{IDC_FLA_PITCH_CIRCLE_B, u"  2.83"}, {IDC_FLA_ANGLE_B, u" 90.00"}}));
    in.a.pitch = 0;
    // Without a pitch, or with a count of 0 or 1, an error message comes back and no field is
    // written.
    PitchCircleResult none = PitchCircleFromPitch(in, FlangeCircle::A);
    ASSERT_TRUE(none.message);
    EXPECT_EQ(none.message->text, IDS_FLA_PITCH_CIRCLE_NEEDS_COUNT_AND_PITCH);
    EXPECT_EQ(none.message->caption, IDS_ERROR);
    EXPECT_TRUE(none.fields.empty());
    in.b.count = 0;
    EXPECT_TRUE(PitchCircleFromPitch(in, FlangeCircle::B).message);
    in.b.count = 1; // one hole has no pitch circle
    EXPECT_TRUE(PitchCircleFromPitch(in, FlangeCircle::B).message);
}

// ---------------------------------------------------------------- window behaviour

TEST(FlangeWindow, ChangingTheTypeWipesTheRecord) {
    // Each case: old and new type, the circle and origin shown before, and what must be shown
    // afterwards. The collar field is zeroed when the new type has no collar.
    struct Case {
        uint8_t from, to;
        FlangeCircle shown;
        OriginChoice origin;
        FlangeCircle wantShown;
        OriginChoice wantOrigin;
        bool collarZeroed;
    };
    using C = FlangeCircle;
    using O = OriginChoice;
    // A two-circle type keeps circle B shown, a one-circle type falls back to A. A round type
    // loses corner choices, and the sector turns centre or user point into bottom left while
    // keeping a corner choice.
    const Case cases[] = {
        {0, 2, C::A, O::Centre, C::A, O::Centre, true},
        {2, 6, C::B, O::UserPoint, C::B, O::UserPoint, true}, // circle B stays shown
        {2, 1, C::B, O::Centre, C::A, O::Centre, false},      // one circle: A
        {4, 3, C::A, O::TopRight, C::A, O::Centre, false},    // round has no corners
        {4, 8, C::A, O::Centre, C::A, O::BottomLeft, true},   // the sector
        {4, 8, C::A, O::UserPoint, C::A, O::BottomLeft, true},
        {6, 8, C::B, O::TopLeft, C::A, O::TopLeft, true},
        {8, 5, C::A, O::BottomLeft, C::A, O::BottomLeft, false},
    };
    for (const Case& c : cases) {
        Calc r = Calculate(SixHoles());
        const FlangeTypeChange t = ChangeFlangeType(c.from, c.to, c.shown, c.origin, r.rec);
        EXPECT_EQ(t.shown, c.wantShown) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(t.origin, c.wantOrigin) << int(c.from) << "->" << int(c.to);
        const Texts collar = c.collarZeroed ? Texts{{IDC_FLA_COLLAR, u"  0.00"}} : Texts{};
        EXPECT_EQ(Pairs(t.fields), collar);
        // Every byte of the record must be zero after a type change, as in a value-initialised
        // record, so no result of the old type survives.
        const FlangeRecord zero{};
        EXPECT_EQ(std::memcmp(&r.rec, &zero, sizeof zero), 0);
    }
}

TEST(FlangeWindow, OriginChoice) {
    // Choosing the centre writes "0" into both origin fields; the user point and the corners write
    // nothing.
    EXPECT_EQ(Pairs(OriginChoiceTexts(OriginChoice::Centre)),
              (Texts{{IDC_FLA_ORIGIN_X, u"0"}, {IDC_FLA_ORIGIN_Y, u"0"}}));
    EXPECT_TRUE(OriginChoiceTexts(OriginChoice::UserPoint).empty());
    EXPECT_TRUE(OriginChoiceTexts(OriginChoice::TopLeft).empty());
    // Every choice from 1 to 6 maps to its button and back again.
    for (uint8_t v = 1; v <= 6; ++v) {
        const auto choice = static_cast<OriginChoice>(v);
        EXPECT_EQ(OriginChoiceOfControl(OriginChoiceControl(choice)), choice);
    }
    EXPECT_EQ(OriginChoiceControl(OriginChoice::BottomLeft), IDC_FLA_ORIGIN_BOTTOM_LEFT);
    // A control that is no origin button maps to no choice.
    EXPECT_FALSE(OriginChoiceOfControl(IDC_FLA_OUTER));
}

// Finds the control in the visibility table; a control missing from the table fails the test, so
// the table must list every ID asked about.
bool Visible(const std::vector<FlaControlState>& v, uint16_t id) {
    for (const FlaControlState& s : v)
        if (s.controlId == id)
            return s.visible;
    ADD_FAILURE() << "control " << id << " not in the table";
    return false;
}

TEST(FlangeWindow, ControlsShownPerType) {
    using O = OriginChoice;
    // A one-circle type shows circle A even when B was shown, hides the show toggles and collar,
    // and offers only centre and user point as origins.
    const auto round = FlangeControlVisibility(0, FlangeCircle::B, O::Centre);
    EXPECT_TRUE(Visible(round, IDC_FLA_COUNT_A)); // one circle: always A
    EXPECT_FALSE(Visible(round, IDC_FLA_COUNT_B));
    EXPECT_FALSE(Visible(round, IDC_FLA_SHOW_A));
    EXPECT_TRUE(Visible(round, IDC_FLA_AUTO_A));
    EXPECT_FALSE(Visible(round, IDC_FLA_COLLAR));
    EXPECT_FALSE(Visible(round, IDC_FLA_ORIGIN_X));
    EXPECT_TRUE(Visible(round, IDC_FLA_ORIGIN_CENTRE));
    EXPECT_TRUE(Visible(round, IDC_FLA_ORIGIN_USER));
    EXPECT_FALSE(Visible(round, IDC_FLA_ORIGIN_TOP_LEFT));

    // Type 7 with B shown: B's fields, both show toggles, the collar, the origin fields of the
    // user point and the corner buttons are visible, while A's fields are hidden.
    const auto twoB = FlangeControlVisibility(7, FlangeCircle::B, O::UserPoint);
    for (uint16_t id :
         {IDC_FLA_COUNT_B, IDC_FLA_PITCH_CIRCLE_B, IDC_FLA_HOLE_B, IDC_FLA_PITCH_B, IDC_FLA_ANGLE_B,
          IDC_FLA_OFFSET_B, IDC_FLA_COUNTERBORE_B, IDC_FLA_OFFSET_B_LABEL, IDC_FLA_AUTO_B,
          IDC_FLA_SHOW_A, IDC_FLA_SHOW_B, IDC_FLA_COLLAR, IDC_FLA_ORIGIN_X, IDC_FLA_ORIGIN_Y,
          IDC_FLA_ORIGIN_BOTTOM_RIGHT})
        EXPECT_TRUE(Visible(twoB, id)) << id;
    for (uint16_t id :
         {IDC_FLA_COUNT_A, IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_HOLE_A, IDC_FLA_PITCH_A, IDC_FLA_ANGLE_A,
          IDC_FLA_OFFSET_A, IDC_FLA_COUNTERBORE_A, IDC_FLA_OFFSET_A_LABEL, IDC_FLA_AUTO_A})
        EXPECT_FALSE(Visible(twoB, id)) << id;

    // The sector shows count, angle, origin fields and the pitch-from-calculations button, and
    // hides outer, inner, collar, auto offset, every origin button and the pitch-circle-from-pitch
    // button.
    const auto sector = FlangeControlVisibility(8, FlangeCircle::A, O::BottomLeft);
    for (uint16_t id : {IDC_FLA_COUNT_A, IDC_FLA_ANGLE_A, IDC_FLA_ORIGIN_X, IDC_FLA_ORIGIN_Y,
                        IDC_FLA_PITCH_FROM_CALCULATIONS})
        EXPECT_TRUE(Visible(sector, id)) << id;
    for (uint16_t id : {IDC_FLA_AUTO_A, IDC_FLA_OUTER, IDC_FLA_INNER, IDC_FLA_COLLAR,
                        IDC_FLA_SHOW_B, IDC_FLA_ORIGIN_CENTRE, IDC_FLA_ORIGIN_USER,
                        IDC_FLA_ORIGIN_BOTTOM_LEFT, IDC_FLA_PITCH_CIRCLE_FROM_PITCH})
        EXPECT_FALSE(Visible(sector, id)) << id;
}

TEST(FlangeWindow, LabelsAndToolTipsOfTheSector) {
    // Returns the label text ID of a control for a type, or 0 when the type has no label for it.
    auto label = [](uint8_t type, uint16_t id) {
        for (const FlaLabel& l : FlangeLabels(type))
            if (l.controlId == id)
                return static_cast<uint32_t>(l.text);
        return 0u;
    };
    EXPECT_EQ(label(0, IDC_FLA_ANGLE_LABEL), IDS_FLA_LABEL_ANGLE);
    EXPECT_EQ(label(8, IDC_FLA_ANGLE_LABEL), IDS_FLA_LABEL_SECTOR_ANGLE);
    EXPECT_EQ(label(0, IDC_FLA_ORIGIN_X_LABEL), IDS_FLA_LABEL_ORIGIN_X);
    EXPECT_EQ(label(0, IDC_FLA_ORIGIN_Y_LABEL), IDS_FLA_LABEL_ORIGIN_Y);
    EXPECT_EQ(label(8, IDC_FLA_ORIGIN_X_LABEL), IDS_FLA_LABEL_SECTOR_CENTRE_X);
    EXPECT_EQ(label(8, IDC_FLA_ORIGIN_Y_LABEL), IDS_FLA_LABEL_SECTOR_CENTRE_Y);
    // For every type: at most 50 tool tips, no control twice, and every tip, label and control
    // text resolvable by FindTextEntry.
    for (uint8_t type = 0; type < kFlangeTypeCount; ++type) {
        const std::vector<FlaToolTip> tips = FlangeToolTips(type);
        EXPECT_LE(tips.size(), 50u) << "tool-tip slots per window";
        std::set<uint16_t> controls;
        for (const FlaToolTip& t : tips) {
            EXPECT_TRUE(controls.insert(t.controlId).second) << t.controlId;
            EXPECT_NE(FindTextEntry(t.text), nullptr) << t.text;
        }
        for (const FlaLabel& l : FlangeLabels(type))
            EXPECT_NE(FindTextEntry(l.text), nullptr) << l.text;
    }
    for (const FlaControlText& t : kFlaControlTexts)
        EXPECT_NE(FindTextEntry(t.text), nullptr) << t.controlId;
}

TEST(FlangeWindow, TypeTableAndSketches) {
    struct Case {
        uint8_t type;
        FlangeKind kind;
        int circles;
        bool collar;
        uint32_t text;
        uint16_t sketch;
        int32_t x, y;
    };
    // Types 0 to 7 combine round or square, one or two circles and with or without collar; type 8
    // is the sector. Types with the same outline share a sketch resource and its position.
    const Case cases[] = {
        {0, FlangeKind::Round, 1, false, IDS_FLA_TYPE_ROUND_ONE, 903, 440, 20},
        {1, FlangeKind::Round, 1, true, IDS_FLA_TYPE_ROUND_ONE_COLLAR, 903, 440, 20},
        {2, FlangeKind::RoundTwoCircles, 2, false, IDS_FLA_TYPE_ROUND_TWO, 904, 440, 20},
        {3, FlangeKind::RoundTwoCircles, 2, true, IDS_FLA_TYPE_ROUND_TWO_COLLAR, 904, 440, 20},
        {4, FlangeKind::Square, 1, false, IDS_FLA_TYPE_SQUARE_ONE, 905, 454, 32},
        {5, FlangeKind::Square, 1, true, IDS_FLA_TYPE_SQUARE_ONE_COLLAR, 905, 454, 32},
        {6, FlangeKind::SquareTwoCircles, 2, false, IDS_FLA_TYPE_SQUARE_TWO, 906, 454, 32},
        {7, FlangeKind::SquareTwoCircles, 2, true, IDS_FLA_TYPE_SQUARE_TWO_COLLAR, 906, 454, 32},
        {8, FlangeKind::Sector, 1, false, IDS_FLA_TYPE_SECTOR, 918, 460, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOfType(c.type), c.kind);
        EXPECT_EQ(CircleCountOfType(c.type), c.circles);
        EXPECT_EQ(HasCollar(c.type), c.collar);
        EXPECT_EQ(static_cast<uint32_t>(FlangeTypeText(c.type)), c.text);
        const FlaSketch s = FlangeSketch(c.type);
        EXPECT_EQ(s.resourceId, c.sketch);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
    }
}

// Reads a sketch file under the source tree as bytes; a missing file gives an empty string, which
// the callers assert against.
std::string Sketch(const std::string& name) {
    std::ifstream f(std::string(LVT_SOURCE_DIR) + "/resources/sketches/" + name);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Looks up the marker of an origin button; an unknown control fails the test and yields a zeroed
// marker.
FlaMarker Marker(uint16_t controlId) {
    for (const FlaMarker& m : kFlaOriginMarkers)
        if (m.controlId == controlId)
            return m;
    ADD_FAILURE() << controlId;
    return {};
}

// The markers of a sketch in its own coordinates, as its SVG writes them.
std::string At(const FlaMarker& m, const FlaSketch& s, const char* more) {
    // Subtracts the sketch's position so the marker's window coordinates become the sketch's own.
    return "cx=\"" + std::to_string(m.x - s.x) + "\" cy=\"" + std::to_string(m.y - s.y) + "\" " +
           more;
}

TEST(FlangeWindow, OriginButtonsSitOnTheMarkersOfTheSketches) {
    const FlaMarker centre = Marker(IDC_FLA_ORIGIN_CENTRE);
    const FlaMarker user = Marker(IDC_FLA_ORIGIN_USER);
    const FlaMarker topLeft = Marker(IDC_FLA_ORIGIN_TOP_LEFT);
    const FlaMarker bottomRight = Marker(IDC_FLA_ORIGIN_BOTTOM_RIGHT);
    // Top right shares its x with bottom right and bottom left shares its y, so the four corner
    // markers form a rectangle.
    EXPECT_EQ(Marker(IDC_FLA_ORIGIN_TOP_RIGHT).x, bottomRight.x);
    EXPECT_EQ(Marker(IDC_FLA_ORIGIN_BOTTOM_LEFT).y, bottomRight.y);
    const std::pair<uint8_t, const char*> sketches[] = {{0, "903_flange_round_one_circle.svg"},
                                                        {2, "904_flange_round_two_circles.svg"},
                                                        {4, "905_flange_square_one_circle.svg"},
                                                        {6, "906_flange_square_two_circles.svg"}};
    for (const auto& [type, file] : sketches) {
        const std::string svg = Sketch(file);
        ASSERT_FALSE(svg.empty()) << file;
        const FlaSketch s = FlangeSketch(type);
        // The centre marker must coincide with a circle of any radius in the sketch, and the user
        // marker with a circle of radius 9.
        EXPECT_NE(svg.find(At(centre, s, "r=")), std::string::npos) << file; // the bore
        EXPECT_NE(svg.find(At(user, s, "r=\"9\"")), std::string::npos) << file;
        if (!IsSquareType(type))
            continue;
        // Square sketches must draw their outline exactly from the top-left to the bottom-right
        // marker.
        const std::string outline = "<rect x=\"" + std::to_string(topLeft.x - s.x) + "\" y=\"" +
                                    std::to_string(topLeft.y - s.y) + "\" width=\"" +
                                    std::to_string(bottomRight.x - topLeft.x) + "\" height=\"" +
                                    std::to_string(bottomRight.y - topLeft.y) + "\"";
        EXPECT_NE(svg.find(outline), std::string::npos) << file;
    }
    // The sector has no markers to match; its sketch only has to exist.
    EXPECT_FALSE(Sketch("918_flange_sector.svg").empty());
}

TEST(FlangeWindow, FieldChecksAndCorrespondingFields) {
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_COUNT_B)->integerOnly, true);
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_COUNT_B)->mode, 1);
    // Offsets and the origin use the mode that allows negative values, lengths and counts mode 1;
    // counts alone take integers only.
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_OFFSET_A)->mode, 3); // may be negative
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_ORIGIN_Y)->mode, 3);
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_PITCH_CIRCLE_A)->mode, 1);
    EXPECT_EQ(FlangeFieldCheck(IDC_FLA_COLLAR)->integerOnly, false);
    // A button has no field check.
    EXPECT_FALSE(FlangeFieldCheck(IDC_FLA_CALCULATE));

    using V = std::vector<uint16_t>;
    // Each size lists the fields it is coupled with: the pitch circle with its pitch, count and
    // angle also with the pitch, always within one circle; the hole is coupled with nothing.
    EXPECT_EQ(CorrespondingFields(IDC_FLA_PITCH_CIRCLE_A),
              (V{IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_PITCH_A}));
    EXPECT_EQ(CorrespondingFields(IDC_FLA_PITCH_B), (V{IDC_FLA_PITCH_CIRCLE_B, IDC_FLA_PITCH_B}));
    EXPECT_EQ(CorrespondingFields(IDC_FLA_COUNT_A),
              (V{IDC_FLA_COUNT_A, IDC_FLA_ANGLE_A, IDC_FLA_PITCH_A}));
    EXPECT_EQ(CorrespondingFields(IDC_FLA_ANGLE_B),
              (V{IDC_FLA_COUNT_B, IDC_FLA_ANGLE_B, IDC_FLA_PITCH_B}));
    EXPECT_TRUE(CorrespondingFields(IDC_FLA_HOLE_A).empty());
    int coupled = 0;
    // Scans a fixed range of control IDs and expects exactly eight of them to be coupled.
    for (uint16_t id = 46500; id < 46570; ++id)
        coupled += IsCoupledField(id);
    EXPECT_EQ(coupled, 8);
}

// ---------------------------------------------------------------- preview

TEST(FlangePreview, ScaleByReferenceSize) {
    // The scale steps down as the reference size grows: above 10 up to 50 gives 8, up to 100 gives
    // 4, and so on to 0.4 at 1000. Each upper bound is inclusive: 50 gives 8 but 50.01 gives 4. At
    // 10 or below, above 1000, for negatives and for NaN the scale is 0.
    const std::pair<float, float> cases[] = {
        {0, 0},       {10, 0},      {10.5f, 8},   {50, 8},
        {50.01f, 4},  {100, 4},     {112, 3},     {150, 3},
        {200, 2},     {250, 1.7f},  {300, 1.5f},  {350, 1.2f},
        {400, 1},     {450, 0.9f},  {500, 0.85f}, {550, 0.8f},
        {600, 0.75f}, {650, 0.6f},  {700, 0.5f},  {750, 0.45f},
        {1000, 0.4f}, {1000.5f, 0}, {-20, 0},     {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewScale(c.first), c.second) << c.first;
}

TEST(FlangePreview, Zoom) {
    float z = kZoomStart;
    // Two hundred zoom-ins stop at the ceiling of 10.
    for (int i = 0; i < 200; ++i)
        z = ZoomIn(z);
    EXPECT_FLOAT_EQ(z, 10);
    z = kZoomStart;
    std::vector<float> down;
    // Zooming out goes down in steps of 0.1 (0.9, 0.8, ... 0.2, 0.1) and then stays at 0.1.
    for (int i = 0; i < 11; ++i)
        down.push_back(z = ZoomOut(z));
    EXPECT_NEAR(down[0], 0.9f, 1e-5);
    EXPECT_NEAR(down[7], 0.2f, 1e-5);
    EXPECT_NEAR(down[8], 0.1f, 1e-5);
    EXPECT_NEAR(down[10], 0.1f, 1e-5); // never below 0.1
    // A value between steps also lands on the floor 0.1 rather than below it.
    EXPECT_FLOAT_EQ(ZoomOut(0.15f), 0.1f);
}

TEST(FlangePreview, DrawnCentredWhateverTheOrigin) {
    // 112 mm: factor 3, scale 2 pixels per mm at zoom 1.
    const Calc centre = Calculate(SixHoles());
    const FlangePreview p = BuildFlangePreview(centre.rec);
    EXPECT_FLOAT_EQ(p.reference, 112);
    ASSERT_EQ(p.shapes.size(), 7u); // outline and 6 holes, no bore
    const std::vector<PixelShape> px = MapFlangePreview(p, 415, 480, 1.0f);
    EXPECT_EQ(px[0].kind, PreviewShape::Kind::Circle);
    // The panel of 415 by 480 has its centre at (207.5, 240). The outline of radius 56 spans 112
    // px each way, giving left 95.5 cut to 95, top 128 and size 224.
    EXPECT_EQ((std::vector<int32_t>{px[0].left, px[0].top, px[0].size}),
              (std::vector<int32_t>{95, 128, 224}));
    // The hole at (0, 50) of radius 5 gives left 207.5 - 10 = 197.5, cut to 197, and top 240 - 100
    // - 10 = 130; y grows downwards in pixels.
    EXPECT_EQ((std::vector<int32_t>{px[1].left, px[1].top, px[1].size}),
              (std::vector<int32_t>{197, 130, 20})); // hole (0, 50) radius 5
    // (43.301, 25): x 207.5 + 86.602 = 294.1 -> 294, y 240 - 50 = 190.
    EXPECT_EQ((std::vector<int32_t>{px[2].left, px[2].top}), (std::vector<int32_t>{284, 180}));

    // A user origin far away moves the stored points, yet every shape must map to the same pixels,
    // because the preview is drawn about the flange centre.
    FlangeInputs user = SixHoles(0, 0, OriginChoice::UserPoint);
    user.originX = 300;
    user.originY = -40;
    const std::vector<PixelShape> moved =
        MapFlangePreview(BuildFlangePreview(Calculate(user).rec), 415, 480, 1.0f);
    ASSERT_EQ(moved.size(), px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(moved[i].left, px[i].left) << i;
        EXPECT_EQ(moved[i].top, px[i].top) << i;
    }
    const std::vector<PixelShape> zoomed = MapFlangePreview(p, 415, 480, 2.0f);
    // Zoom 2 doubles the outline from 224 to 448 pixels.
    EXPECT_EQ(zoomed[0].size, 448);
}

TEST(FlangePreview, SquareOutlineThenBoreCollarAndCounterbores) {
    FlangeInputs in = SixHoles(5, 120, OriginChoice::BottomLeft);
    in.innerDiameter = 20;
    in.collarDiameter = 40;
    in.a.counterboreDiameter = 16;
    const FlangePreview p = BuildFlangePreview(Calculate(in).rec);
    // The shapes come in this order: four outline lines, the bore, the collar, then each of the
    // six holes followed by its counterbore.
    ASSERT_EQ(p.shapes.size(), 4u + 2u + 12u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.shapes[i].kind, PreviewShape::Kind::Line);
    EXPECT_EQ(p.shapes[0].x1, 60);
    EXPECT_EQ(p.shapes[0].y2, -60);
    // Bore and collar radii are half of 20 and 40.
    EXPECT_EQ(p.shapes[4].radius, 10);
    EXPECT_EQ(p.shapes[5].radius, 20);
    EXPECT_EQ(p.shapes[6].radius, 5); // hole, then its counterbore
    EXPECT_EQ(p.shapes[7].radius, 8);
    EXPECT_EQ(p.shapes[7].y1, 50); // about the centre, not the corner
    // 120 mm: factor 3, 2 px/mm: the square spans 240 pixels about the centre.
    const std::vector<PixelShape> px = MapFlangePreview(p, 415, 480, 1.0f);
    // The right edge lies at 207.5 + 60 · 2 = 327.5, cut to 327, and runs from y 240 - 120 to 240
    // + 120.
    EXPECT_EQ((std::vector<int32_t>{px[0].x1, px[0].y1, px[0].x2, px[0].y2}),
              (std::vector<int32_t>{327, 120, 327, 360}));
}

TEST(FlangePreview, SectorAndFailedCalculation) {
    const FlangePreview sector =
        BuildFlangePreview(Calculate(Flange(8, Circle(5, 200, 8, 0, 15))).rec);
    EXPECT_FLOAT_EQ(sector.reference, 150);
    // The sector draws no outline, only its five holes.
    EXPECT_EQ(sector.shapes.size(), 5u); // holes only
    FlangeInputs bad = SixHoles(0, 112);
    bad.a.holeDiameter = 0;
    // After the failed hole check the outline is still drawn, but no holes.
    EXPECT_EQ(BuildFlangePreview(Calculate(bad).rec).shapes.size(), 1u); // outline only
    // A square drawn after a failed check has the side length just entered.
    Calc square = Calculate(SixHoles(4, 200));
    FlangeInputs smaller = SixHoles(4, 120);
    smaller.a.holeDiameter = 0;
    // The second calculation reuses the first record and mode; its check fails, yet the record
    // takes the new side, so the outline is 120 wide, not 200.
    square.calc = CalculateFlange(smaller, square.mode, square.rec);
    const FlangePreview outline = BuildFlangePreview(square.rec);
    ASSERT_EQ(outline.shapes.size(), 4u);
    EXPECT_EQ(outline.shapes[0].x1, 60);
    // A zeroed record draws nothing.
    EXPECT_TRUE(BuildFlangePreview(FlangeRecord{}).shapes.empty());
}

// ---------------------------------------------------------------- report

std::u16string Pad61(std::u16string s) {
    // Pads with spaces, or cuts, the label to 61 characters, the column before the tab and colon
    // of every value row.
    s.resize(61, u' ');
    return s;
}

// A value row: label, its unit text ID (0: none), "\t: ", the value.
std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    std::u16string label = TestText(text);
    // The unit's text follows the label after a space; a unit of 0 adds nothing.
    if (unit != 0)
        label += u" " + TestText(unit);
    return Pad61(label) + u"\t: " + value;
}

const std::u16string kDash69(69, u'-');
const std::u16string kDash44(44, u'-');
const std::u16string kStamp = u"13.12.2026_21:53";

// Ends each line with "\r", the line end these tests pass to BuildFlangeReport.
std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

constexpr uint32_t kMm = IDS_UNIT_MM, kIn = IDS_UNIT_IN, kDeg = IDS_UNIT_DEG;

TEST(FlangeReport, SixHoleFlangeLineByLine) {
    // The record is passed to BuildFlangeReport, which is why r is not const here.
    Calc r = Calculate(SixHoles());
    const std::u16string text =
        BuildFlangeReport(r.rec, kTestTexts, 0, kStamp, u"\r", u"C:\\Teile\\Flansch.dxf");
    // Metric sizes are shown with one decimal in width 6, the pitch and counterbore with three
    // decimals. Row P0001 is the origin, and the holes follow from P0002 in the order of the point
    // list.
    EXPECT_EQ(text, Join({u"T66919",
                          kStamp,
                          u"",
                          u"T65457",
                          kDash69,
                          u"",
                          u"",
                          u"T64967",
                          u"",
                          u"T65475",
                          V(IDS_FLA_REPORT_OUTER_DIAMETER, kMm, u" 112.0"),
                          V(IDS_FLA_REPORT_INNER_DIAMETER, kMm, u"   0.0"),
                          V(IDS_FLA_REPORT_COLLAR_DIAMETER, kMm, u"   0.0"),
                          V(IDS_FLA_REPORT_CENTRE_X, kMm, u"   0.0"),
                          V(IDS_FLA_REPORT_CENTRE_Y, kMm, u"   0.0"),
                          kDash44,
                          u"",
                          u"",
                          u"T65458",
                          V(IDS_FLA_REPORT_HOLE_COUNT, 0, u"   6"),
                          V(IDS_FLA_REPORT_PITCH_CIRCLE, kMm, u" 100.0"),
                          V(IDS_FLA_REPORT_HOLE_DIAMETER, kMm, u"  10.0"),
                          V(IDS_FLA_REPORT_PITCH, kMm, u"50.000"),
                          V(IDS_FLA_REPORT_ANGLE, kDeg, u"  60.0"),
                          V(IDS_FLA_REPORT_OFFSET_A, kDeg, u"   0.0"),
                          V(IDS_FLA_REPORT_COUNTERBORE, kMm, u" 0.000"),
                          kDash44,
                          u"",
                          u"",
                          u"T64968",
                          u"",
                          u"T65477 C:\\Teile\\Flansch.dxf",
                          u"",
                          u"T65476",
                          u"",
                          u"",
                          u"T65475",
                          u"P0001 X:    0.000  / Y:    0.000",
                          kDash69,
                          u"",
                          u"T65458",
                          u"P0002 X:    0.000  / Y:   50.000",
                          u"P0003 X:   43.301  / Y:   25.000",
                          u"P0004 X:   43.301  / Y:  -25.000",
                          u"P0005 X:    0.000  / Y:  -50.000",
                          u"P0006 X:  -43.301  / Y:  -25.000",
                          u"P0007 X:  -43.301  / Y:   25.000",
                          u"",
                          u"",
                          u"",
                          kDash69}));
    // After the report the record holds the number of holes listed for circle A and marks the
    // counts as valid.
    EXPECT_EQ(r.rec.reportCountA, 6);
    EXPECT_EQ(r.rec.countsValid, 1);
}

TEST(FlangeReport, SquareFlangeWithCornerOriginInInch) {
    // 4.72441 in side (120.00026 mm), bottom-left corner: the centre lies at
    // (2.36220, 2.36220) and every hole is given relative to the corner.
    FlangeInputs in =
        Flange(6, Circle(4, 2, 0.25f, 0, 90, 0, 0.4f), 4.72441f, OriginChoice::BottomLeft, 1);
    // Circle B: two holes on 4 in, 180 degrees apart, turned by an offset of 90, so its first hole
    // lies to the right of the centre.
    in.b = Circle(2, 4, 0.3f, 0, 180, 90);
    Calc r = Calculate(in);
    ASSERT_TRUE(r.calc.pointsComputed);
    // Unit 1 shows the report in inch with three decimals, angles included; a blank DXF name is
    // shown by a text ID instead.
    const std::u16string text = BuildFlangeReport(r.rec, kTestTexts, 1, kStamp, u"\r", u"");
    const std::u16string inputs = Join({V(IDS_FLA_REPORT_OUTER_DIAMETER, kIn, u" 4.724"),
                                        V(IDS_FLA_REPORT_INNER_DIAMETER, kIn, u" 0.000"),
                                        V(IDS_FLA_REPORT_COLLAR_DIAMETER, kIn, u" 0.000"),
                                        V(IDS_FLA_REPORT_CENTRE_X, kIn, u" 2.362"),
                                        V(IDS_FLA_REPORT_CENTRE_Y, kIn, u" 2.362"),
                                        kDash44,
                                        u"",
                                        u"",
                                        u"T65458",
                                        V(IDS_FLA_REPORT_HOLE_COUNT, 0, u"   4"),
                                        V(IDS_FLA_REPORT_PITCH_CIRCLE, kIn, u" 2.000"),
                                        V(IDS_FLA_REPORT_HOLE_DIAMETER, kIn, u" 0.250"),
                                        V(IDS_FLA_REPORT_PITCH, kIn, u" 1.414"),
                                        V(IDS_FLA_REPORT_ANGLE, kDeg, u"90.000"),
                                        V(IDS_FLA_REPORT_OFFSET_A, kDeg, u" 0.000"),
                                        V(IDS_FLA_REPORT_COUNTERBORE, kIn, u" 0.400"),
                                        kDash44,
                                        u"",
                                        u"",
                                        u"T65459",
                                        V(IDS_FLA_REPORT_HOLE_COUNT, 0, u"   2"),
                                        V(IDS_FLA_REPORT_PITCH_CIRCLE, kIn, u" 4.000"),
                                        V(IDS_FLA_REPORT_HOLE_DIAMETER, kIn, u" 0.300"),
                                        V(IDS_FLA_REPORT_PITCH, kIn, u" 4.000"),
                                        V(IDS_FLA_REPORT_ANGLE, kDeg, u"180.000"),
                                        V(IDS_FLA_REPORT_OFFSET_B, kDeg, u"90.000"),
                                        V(IDS_FLA_REPORT_COUNTERBORE, kIn, u" 0.000"),
                                        kDash44,
                                        u"",
                                        u"",
                                        u"T64968",
                                        u"",
                                        u"T65477 T65478"});
    // Streams the report narrowed to bytes on failure; this is good enough for the ASCII content
    // of the test texts.
    EXPECT_NE(text.find(inputs), std::u16string::npos) << std::string(text.begin(), text.end());
    // Every hole is given relative to the corner: circle A of radius 1 in sits 1 in off the centre
    // (2.362, 2.362), and circle B's holes sit 2 in to the right and left of it.
    const std::u16string rows =
        Join({u"T65475", u"P0001 X:    2.362  / Y:    2.362", kDash69, u"", u"T65458",
              u"P0002 X:    2.362  / Y:    3.362", u"P0003 X:    3.362  / Y:    2.362",
              u"P0004 X:    2.362  / Y:    1.362", u"P0005 X:    1.362  / Y:    2.362", kDash69,
              u"", u"T65459", u"P0006 X:    4.362  / Y:    2.362",
              u"P0007 X:    0.362  / Y:    2.362", u"", u"", u"", kDash69});
    ASSERT_GE(text.size(), rows.size());
    EXPECT_EQ(text.substr(text.size() - rows.size()), rows);
}

TEST(FlangeReport, SectorLeavesOutTheFlangeRows) {
    FlangeInputs in = Flange(8, Circle(3, 200, 8, 0, 15));
    in.originX = 50;
    in.originY = 20;
    Calc r = Calculate(in);
    const std::u16string text = BuildFlangeReport(r.rec, kTestTexts, 0, kStamp, u"\r", u"");
    // The sector report drops the flange size rows and the circle heading, keeps the centre rows
    // with the user origin and uses the sector's own angle label.
    EXPECT_EQ(text.find(u"T65467"), std::u16string::npos);
    EXPECT_EQ(text.find(u"T65458"), std::u16string::npos);
    EXPECT_NE(text.find(Join({u"T64967", V(IDS_FLA_REPORT_CENTRE_X, kMm, u"  50.0"),
                              V(IDS_FLA_REPORT_CENTRE_Y, kMm, u"  20.0")})),
              std::u16string::npos);
    EXPECT_NE(text.find(V(IDS_FLA_REPORT_SECTOR_ANGLE, kDeg, u"  15.0")), std::u16string::npos);
    // The first hole lies 100 above the user origin (50, 20), at (50, 120).
    EXPECT_NE(text.find(Join({u"T65479", u"P0001 X:   50.000  / Y:   20.000", kDash69, u"",
                              u"P0002 X:   50.000  / Y:  120.000"})),
              std::u16string::npos);
}

TEST(FlangeReport, FailedCalculationListsNoHoles) {
    FlangeInputs in = SixHoles(0, 112);
    in.a.holeDiameter = 0;
    Calc r = Calculate(in);
    const std::u16string text = BuildFlangeReport(r.rec, kTestTexts, 0, kStamp, u"\r", u"");
    // A failed calculation still lists the typed inputs, but under the circle heading no hole rows
    // follow.
    EXPECT_NE(text.find(V(IDS_FLA_REPORT_HOLE_COUNT, 0, u"   6")), std::u16string::npos);
    EXPECT_NE(text.find(Join({u"T65458", u"", u"", u"", kDash69})), std::u16string::npos);
    EXPECT_EQ(text.find(u"P0002"), std::u16string::npos);
}

TEST(FlangeReport, LongCoordinateListEndsWithTheNumberLeftOut) {
    // Two circles of 100 holes each make a report too long for kReportLengthLimit, so the listing
    // is cut short.
    FlangeInputs in = Flange(2, Circle(100, 400, 6, 0, 3.6f));
    in.b = Circle(100, 460, 6, 0, 3.6f);
    Calc r = Calculate(in);
    const std::u16string text = BuildFlangeReport(r.rec, kTestTexts, 0, kStamp, u"\r\n", u"");
    EXPECT_LE(text.size(), kReportLengthLimit);
    const std::u16string end = u"\r\n\r\n\r\n\r\n" + kDash69 + u"\r\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The last line before the trailer names how many of the 200 holes are not
    // listed; the rows before it are whole.
    const std::size_t note = text.rfind(u"T65474 ");
    ASSERT_NE(note, std::u16string::npos);
    // The last row before the note starts right after its "\r\n"; the four digits after "P" give
    // its number.
    const std::size_t lastRow = text.rfind(u"\r\nP", note);
    ASSERT_NE(lastRow, std::u16string::npos);
    const int lastListed =
        std::stoi(std::string(text.begin() + lastRow + 3, text.begin() + lastRow + 7));
    const std::u16string omitted = text.substr(note + 7, text.find(u'\r', note) - note - 7);
    // P0001 is the origin, so the number of holes listed is one less than the last row number;
    // together with the omitted count it must make 200.
    EXPECT_EQ(lastListed - 1 + std::stoi(std::string(omitted.begin(), omitted.end())), 200);
    // A whole row is 32 characters, so a line end right after them shows the last row was not cut
    // mid-line.
    EXPECT_EQ(text[lastRow + 2 + 32], u'\r'); // "P0042 X: ... Y: ..." is 32 characters
}

TEST(FlangeReport, BuiltInTexts) {
    Calc r = Calculate(SixHoles());
    const std::u16string text = BuildFlangeReport(
        r.rec, [](uint32_t id) { return std::u16string(FallbackText(id)); }, 0, kStamp, u"\r\n",
        u"");
    EXPECT_EQ(text.rfind(u"*Flansche\r\n" + kStamp + u"\r\n\r\n", 0), 0u);
    EXPECT_NE(text.find(u"\r\n*Lochkreis A (innen)\r\nP0002 X:"), std::u16string::npos);
    // No "\r\r" may appear: neither text nor builder adds a line end of its own.
    EXPECT_EQ(text.find(u"\r\r"), std::u16string::npos);
}

// ---------------------------------------------------------------- NC blocks

TEST(FlangeNcCode, OneBlockPerHoleInTheOrderOfTheReport) {
    FlangeInputs in = Flange(2, Circle(4, 60, 6, 0, 90));
    in.b = Circle(8, 120, 8, 0, 45);
    in.b.autoOffset = true;
    Calc r = Calculate(in);
    // The type text goes into a comment in parentheses, then one G81 block per hole: circle A
    // first, then B with its auto offset of 22.5, coordinates in mm with three decimals.
    EXPECT_EQ(BuildFlangeNcCode(r.rec, kTestTexts, 0),
              u"(T65394)\r\n"
              u"G81 X0.000 Y30.000\r\nG81 X30.000 Y0.000\r\nG81 X0.000 Y-30.000\r\n"
              u"G81 X-30.000 Y0.000\r\n"
              u"G81 X22.961 Y55.433\r\nG81 X55.433 Y22.961\r\nG81 X55.433 Y-22.961\r\n"
              u"G81 X22.961 Y-55.433\r\nG81 X-22.961 Y-55.433\r\nG81 X-55.433 Y-22.961\r\n"
              u"G81 X-55.433 Y22.961\r\nG81 X-22.961 Y55.433\r\n");
}

TEST(FlangeNcCode, CornerOriginInchAndNothingToCopy) {
    Calc corner = Calculate(SixHoles(4, 120, OriginChoice::BottomLeft));
    const std::u16string mm = BuildFlangeNcCode(corner.rec, kTestTexts, 0);
    // With the bottom-left corner of the 120 square as origin, the hole (0, 50) becomes (60, 110).
    EXPECT_EQ(mm.substr(0, 50), u"(T65396)\r\nG81 X60.000 Y110.000\r\nG81 X103.301 Y85.0");
    const std::u16string inch = BuildFlangeNcCode(corner.rec, kTestTexts, 1);
    // 60 mm = 2.36220 in, 110 mm = 4.33070 in.
    EXPECT_EQ(inch.substr(0, 31), u"(T65396)\r\nG81 X2.3622 Y4.3307\r\n");
    // The comment must not end early on a parenthesis of the type's text.
    const std::u16string named = BuildFlangeNcCode(
        corner.rec, [](uint32_t) { return std::u16string(u"Flansch (quadratisch)"); }, 0);
    // Each parenthesis in the type text becomes a space, so the comment closes only at its end.
    EXPECT_EQ(named.substr(0, 25), u"(Flansch  quadratisch )\r\n");

    FlangeInputs bad = SixHoles();
    bad.a.count = 0;
    Calc failed = Calculate(bad);
    // Without valid points there is nothing to copy: the NC code is empty, not just a comment.
    EXPECT_EQ(BuildFlangeNcCode(failed.rec, kTestTexts, 0), u"");
}

// ---------------------------------------------------------------- calculations plug-in

TEST(FlangeCalculationsPlugin, PitchRequestAndReturn) {
    FlangeInputs in = Flange(2, Circle(6, 100, 8, 0, 60));
    in.b.holeDiameter = 12.5f;
    WindowSwitchRequest req{};
    // Circle B's request carries the hole diameter as float bits in slot 3, and 2 in slot 5 for
    // circle B.
    FillPitchRequest(in, FlangeCircle::B, req);
    EXPECT_EQ(req.SenderCode, 126u);
    EXPECT_EQ(req.HandoverFlag, 1);
    EXPECT_EQ(HandoverFloat(req.HandoverValues[3]), 12.5f);
    EXPECT_EQ(req.HandoverValues[4], 14u);
    EXPECT_EQ(req.HandoverValues[5], 2u);
    in.a.holeDiameter = 0;
    // A stale value is put into slot 3 to show that a zero hole diameter overwrites it with 0
    // instead of leaving it.
    req.HandoverValues[3] = 77;
    FillPitchRequest(in, FlangeCircle::A, req);
    EXPECT_EQ(req.HandoverValues[3], 0u);
    EXPECT_EQ(req.HandoverValues[5], 1u);

    auto state = std::make_unique<AppState>();
    // Zeroes the whole state, so only the fields set below take part.
    std::memset(state.get(), 0, sizeof(AppState));
    state->RequestingWindowCode = 133;
    state->Handover0 = HandoverBits(14.0f);
    state->Handover2 = 2;
    // A returned pitch becomes a field text of the circle named by Handover2: 2 means B, 1 means
    // A.
    const auto back = ReturnedPitch(*state);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->controlId, IDC_FLA_PITCH_B);
    EXPECT_EQ(back->text, u" 14.00");
    state->Handover2 = 1;
    EXPECT_EQ(ReturnedPitch(*state)->controlId, IDC_FLA_PITCH_A);
    // Nothing comes back for an unknown circle, a pitch of 0 or another requesting window.
    state->Handover2 = 3;
    EXPECT_FALSE(ReturnedPitch(*state));
    state->Handover2 = 1;
    state->Handover0 = HandoverBits(0.0f);
    EXPECT_FALSE(ReturnedPitch(*state));
    state->Handover0 = HandoverBits(14.0f);
    state->RequestingWindowCode = 120;
    EXPECT_FALSE(ReturnedPitch(*state));
}

// ---------------------------------------------------------------- saved inputs

FlangeInputs AllFields(uint8_t unit) {
    // Every saved field is given a distinct value, among them a negative offset, auto offset on B
    // only and a user origin, so a swapped field would show.
    FlangeInputs in =
        Flange(7, Circle(6, 100, 10, 50, 60, -15, 16), 160, OriginChoice::UserPoint, unit);
    in.b = Circle(12, 140, 8, 36.2f, 30, 7.5f, 0);
    in.b.autoOffset = true;
    in.innerDiameter = 30;
    in.collarDiameter = 60;
    in.originX = -12.5f;
    in.originY = 40;
    return in;
}

TEST(FlangeSavedInputs, RoundTripInMillimetres) {
    FlaSavedInputs part{};
    // B is saved as the shown circle; true is stored and comes back as autoOpen.
    SaveFlangeInputs(AllFields(0), FlangeCircle::B, true, u"C:\\Teile\\F1.dxf", part);
    EXPECT_EQ(part.Valid, 1);
    EXPECT_EQ(part.HoleCountA, 6);
    EXPECT_EQ(part.HoleCountB, 12);
    // The shown circle is stored as 2 for B, with one flag per circle.
    EXPECT_EQ(part.ShownCircle, 2);
    EXPECT_EQ(part.CircleAShown, 0);
    EXPECT_EQ(part.CircleBShown, 1);
    EXPECT_EQ(part.FlangeType, 7);
    EXPECT_EQ(part.OriginChoice, 6);
    EXPECT_EQ(part.AutoOffsetA, 0);
    EXPECT_EQ(part.AutoOffsetB, 1);
    EXPECT_EQ(part.AngleOffsetA, -15);
    EXPECT_EQ(part.PitchB, 36.2f);
    EXPECT_EQ(std::u16string(part.LastDxfFile), u"C:\\Teile\\F1.dxf");

    const FlangeRestored r = RestoreFlangeInputs(part, 0, false);
    EXPECT_EQ(r.shown, FlangeCircle::B);
    EXPECT_TRUE(r.autoOpen);
    EXPECT_EQ(r.lastDxfFile, u"C:\\Teile\\F1.dxf");
    EXPECT_EQ(r.inputs.type, 7);
    EXPECT_EQ(r.inputs.origin, OriginChoice::UserPoint);
    EXPECT_TRUE(r.inputs.b.autoOffset);
    const Texts fields = Pairs(r.fields);
    // Restoring writes 19 field texts: counts without decimals, sizes with two decimals and no
    // padding.
    EXPECT_EQ(fields.size(), 19u);
    auto field = [&](uint16_t id) {
        for (const auto& f : fields)
            if (f.first == id)
                return f.second;
        return std::u16string(u"?");
    };
    EXPECT_EQ(field(IDC_FLA_COUNT_A), u"6");
    EXPECT_EQ(field(IDC_FLA_PITCH_CIRCLE_A), u"100.00");
    EXPECT_EQ(field(IDC_FLA_OFFSET_A), u"-15.00");
    EXPECT_EQ(field(IDC_FLA_PITCH_B), u"36.20");
    EXPECT_EQ(field(IDC_FLA_OFFSET_B), u"7.50");
    EXPECT_EQ(field(IDC_FLA_ORIGIN_X), u"-12.50");
    EXPECT_EQ(field(IDC_FLA_COLLAR), u"60.00");
}

TEST(FlangeSavedInputs, InchValuesAreStoredInMillimetresAndComeBack) {
    FlaSavedInputs part{};
    FlangeInputs in = AllFields(1);
    in.a.holeDiameter = 0.3937f;
    in.a.pitchCircleDiameter = 4;
    // Inch inputs are saved in millimetres: 4 in becomes 101.6002.
    SaveFlangeInputs(in, FlangeCircle::A, false, u"", part);
    EXPECT_FLOAT_EQ(part.PitchCircleDiameterA, 101.6002f);
    EXPECT_FLOAT_EQ(part.AngleA, 60); // angles are not converted
    // Restoring into inch converts back to 4 and 0.3937; the field text keeps at least two
    // decimals and up to four as the value needs.
    const FlangeRestored back = RestoreFlangeInputs(part, 1, true);
    EXPECT_FALSE(back.autoOpen);
    EXPECT_FLOAT_EQ(back.inputs.a.pitchCircleDiameter, 4);
    EXPECT_FLOAT_EQ(back.inputs.a.holeDiameter, 0.3937f);
    EXPECT_EQ(Pairs(back.fields)[1].second, u"4.00");
    EXPECT_EQ(Pairs(back.fields)[2].second, u"0.3937");
    // The same part shown in millimetres.
    const FlangeRestored mm = RestoreFlangeInputs(part, 0, true);
    EXPECT_EQ(Pairs(mm.fields)[1].second, u"101.6002");
}

TEST(FlangeSavedInputs, DefaultsDamagedValuesAndLongNames) {
    FlaSavedInputs part{};
    // A zeroed part restores to type 0, centre origin, circle A and autoOpen, and writes no field.
    const FlangeRestored fresh = RestoreFlangeInputs(part, 0, true);
    EXPECT_EQ(fresh.inputs.type, 0);
    EXPECT_EQ(fresh.inputs.origin, OriginChoice::Centre);
    EXPECT_EQ(fresh.shown, FlangeCircle::A);
    EXPECT_TRUE(fresh.autoOpen);
    EXPECT_TRUE(fresh.fields.empty());

    // A name of 300 characters is stored cut to 256.
    SaveFlangeInputs(AllFields(0), FlangeCircle::B, false, std::u16string(300, u'x'), part);
    EXPECT_EQ(std::u16string(part.LastDxfFile).size(), 256u);
    // A type and origin out of range are replaced by type 0 and centre on restore.
    part.FlangeType = 42;
    part.OriginChoice = 9;
    const FlangeRestored damaged = RestoreFlangeInputs(part, 0, false);
    EXPECT_EQ(damaged.inputs.type, 0);
    EXPECT_EQ(damaged.inputs.origin, OriginChoice::Centre);
    EXPECT_EQ(damaged.shown, FlangeCircle::A); // type 0 has one circle
    EXPECT_EQ(damaged.lastDxfFile.size(), 256u);
    // A name without terminator is read up to the 256 characters a name may have.
    std::fill(std::begin(part.LastDxfFile), std::end(part.LastDxfFile), u'y');
    EXPECT_EQ(RestoreFlangeInputs(part, 0, false).lastDxfFile, std::u16string(256, u'y'));
}

} // namespace
} // namespace lvt
