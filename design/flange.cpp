/*
 * Computes drilled hole patterns for flanges (round, square or sector, with one or two hole
 * circles) and turns the result into preview shapes, a text report, drilling NC code and the state
 * of the window's controls. CalculateFlange drives the main path. SetOrigin and TakeInputs move
 * the typed values into millimetres in FlangeRecord::mm, and Resolve settles which of
 * pitch-circle, pitch and angle is derived. An outer diameter is proposed, Validate checks the
 * inputs, and only then are radii, pitches and hole points computed and pointsValid set.
 * BuildFlangePreview, FlangeHoleList, BuildFlangeReport and BuildFlangeNcCode read that record
 * afterwards; the last three first refresh its display-unit copy. The caller keeps the
 * ResolutionMode between calculations, and saved inputs are stored in millimetres so that they can
 * be restored into any length unit.
 */
#include "design/flange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/format.h"
#include "common/input_check.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "design/dxf_writer.h"
#include "resources/fla_ids.h"

namespace lvt {

// ---------------------------------------------------------------- types

namespace {

// One row per flange type: the shape kind, how many hole circles it has, and whether a collar
// diameter belongs to it.
struct TypeInfo {
    FlangeKind kind;
    int circles;
    bool collar;
    TextId text;
};

// The type byte indexes this table, so the row order fixes the type numbers. Each shape appears
// without and then with a collar, and the sector comes last. Row 0, a round flange with one circle
// and no collar, is the fallback for any unknown type.
constexpr TypeInfo kTypes[kFlangeTypeCount] = {
    {FlangeKind::Round, 1, false, IDS_FLA_TYPE_ROUND_ONE},
    {FlangeKind::Round, 1, true, IDS_FLA_TYPE_ROUND_ONE_COLLAR},
    {FlangeKind::RoundTwoCircles, 2, false, IDS_FLA_TYPE_ROUND_TWO},
    {FlangeKind::RoundTwoCircles, 2, true, IDS_FLA_TYPE_ROUND_TWO_COLLAR},
    {FlangeKind::Square, 1, false, IDS_FLA_TYPE_SQUARE_ONE},
    {FlangeKind::Square, 1, true, IDS_FLA_TYPE_SQUARE_ONE_COLLAR},
    {FlangeKind::SquareTwoCircles, 2, false, IDS_FLA_TYPE_SQUARE_TWO},
    {FlangeKind::SquareTwoCircles, 2, true, IDS_FLA_TYPE_SQUARE_TWO_COLLAR},
    {FlangeKind::Sector, 1, false, IDS_FLA_TYPE_SECTOR},
};

// An unknown type index (a damaged saved part) counts as type 0.
const TypeInfo& Info(uint8_t type) {
    return kTypes[type < kFlangeTypeCount ? type : 0];
}

} // namespace

// These queries all go through Info, so an out-of-range type behaves as a round one-circle flange
// without a collar wherever it is asked about.
FlangeKind KindOfType(uint8_t type) {
    return Info(type).kind;
}
int CircleCountOfType(uint8_t type) {
    return Info(type).circles;
}
bool HasCollar(uint8_t type) {
    return Info(type).collar;
}
// Both round kinds count as round. A sector is neither round nor square, so the two tests can be
// false together.
bool IsRoundType(uint8_t type) {
    const FlangeKind k = KindOfType(type);
    return k == FlangeKind::Round || k == FlangeKind::RoundTwoCircles;
}
bool IsSquareType(uint8_t type) {
    const FlangeKind k = KindOfType(type);
    return k == FlangeKind::Square || k == FlangeKind::SquareTwoCircles;
}
bool IsSector(uint8_t type) {
    return KindOfType(type) == FlangeKind::Sector;
}
TextId FlangeTypeText(uint8_t type) {
    return Info(type).text;
}

// ---------------------------------------------------------------- units

namespace {

// Turns a value typed in the window's length unit into the millimetres kept in FlangeRecord::mm;
// ToUnit below does the reverse for display.
float ToMm(float value, int32_t lengthUnit) {
    float out = value;
    ConvertForStorage(value, lengthUnit, kConvLength, out);
    return out;
}

float ToUnit(double mm, int32_t lengthUnit) {
    float out = static_cast<float>(mm);
    ConvertForDisplay(mm, lengthUnit, kConvLength, out);
    return out;
}

FlangePoint ToUnit(FlangePoint mm, int32_t lengthUnit) {
    return {ToUnit(mm.x, lengthUnit), ToUnit(mm.y, lengthUnit)};
}

// Fixed text with two decimals and a width of six, written back into edit fields; 12.5 becomes "
// 12.50".
std::u16string Field(float value) {
    return Format("%6.2f", value);
}

double Radians(double degrees) {
    return degrees * kFlaPi / 180.0;
}

// Puts the lengths of one hole circle into the display unit. All kMaxHolesPerCircle point slots
// are converted, including the zeroed ones beyond the hole count.
void ConvertCircle(const HoleCircle& mm, int32_t unit, HoleCircle& out) {
    out = mm; // count and angles are copied unconverted
    out.pitch = ToUnit(mm.pitch, unit);
    out.radius = ToUnit(mm.radius, unit);
    out.pitchCircleDiameter = ToUnit(mm.pitchCircleDiameter, unit);
    out.counterboreRadius = ToUnit(mm.counterboreRadius, unit);
    out.holeRadius = ToUnit(mm.holeRadius, unit);
    for (int i = 0; i < kMaxHolesPerCircle; ++i)
        out.points[i] = ToUnit(mm.points[i], unit);
}

} // namespace

// Rebuilds rec.display and originShiftDisplay from rec.mm in the given unit. The hole list, the
// report and the NC code read only this copy, so it has to be refreshed whenever the unit may
// differ; FlangeHoleList does this on every call.
void FillDisplayCopy(FlangeRecord& rec, int32_t lengthUnit) {
    const FlangeGeometry& mm = rec.mm;
    FlangeGeometry& d = rec.display;
    ConvertCircle(mm.a, lengthUnit, d.a);
    ConvertCircle(mm.b, lengthUnit, d.b);
    for (int i = 0; i < 4; ++i)
        d.corners[i] = ToUnit(mm.corners[i], lengthUnit);
    d.outerSize = ToUnit(mm.outerSize, lengthUnit);
    d.innerRadius = ToUnit(mm.innerRadius, lengthUnit);
    d.outerRadius = ToUnit(mm.outerRadius, lengthUnit);
    d.collarRadius = ToUnit(mm.collarRadius, lengthUnit);
    rec.originShiftDisplay = ToUnit(rec.originShift, lengthUnit);
}

// ---------------------------------------------------------------- geometry

double RoundCoordinate(double v) {
    // Rounds half away from zero to three decimals: 0.0126 gives trunc(12.6 + 0.5) / 1000 = 0.013,
    // and -0.0126 gives trunc(-12.6 - 0.5) / 1000 = -0.013.
    double r = 0;
    if (v > 0)
        r = std::trunc(v * 1000.0 + 0.5) / 1000.0;
    else if (v < 0)
        r = std::trunc(v * 1000.0 - 0.5) / 1000.0;
    return r == 0 ? 0.0 : r; // a tiny negative value must not come out as -0
}

// For a positive angle this formula turns the point clockwise, and each coordinate is rounded to
// three decimals. (0, 1) turned by 90 degrees gives x = 0·0 + 1·1 = 1 and y = 1·0 − 0·1 = 0, so
// the result is (1, 0).
PointD RotatePoint(double x, double y, double angleDegrees) {
    const double t = Radians(angleDegrees);
    const double c = std::cos(t);
    const double s = std::sin(t);
    return {RoundCoordinate(x * c + y * s), RoundCoordinate(y * c - x * s)};
}

// Uses the chord rule pitch = 2·r·sin(step/2) with step = 360/count. For 6 holes the step is 60, d
// = 2·sin 30° = 1, and a pitch of 50 gives radius 50, pitch-circle diameter 100 and step angle 60.
// It returns false and leaves c untouched when the count is zero or negative, or when there is a
// single hole.
bool RadiusFromPitch(HoleCircle& c) {
    if (c.count <= 0)
        return false;
    const double step = 360.0 / c.count;
    const double d = 2.0 * std::sin(Radians(step / 2.0));
    // With pi taken to eleven decimals sin(180 deg) is 2e-12, not 0: one hole
    // has no pitch, and dividing by that would give an absurd radius.
    if (std::fabs(d) < 1e-9)
        return false;
    const double r = c.pitch / d;
    c.radius = static_cast<float>(r);
    c.pitchCircleDiameter = static_cast<float>(2.0 * r);
    c.stepAngle = static_cast<float>(step);
    return true;
}

// Gives the chord of a radius over an angle, by the law of cosines: sqrt(2r² − 2r²·cos θ). For r =
// 50 and θ = 60, 2r² = 5000 and cos θ = 0.5, so the pitch is sqrt(2500) = 50.
float PitchFromRadius(float radius, double angleDegrees) {
    const double r2 = 2.0 * static_cast<double>(radius) * radius;
    return static_cast<float>(std::sqrt(r2 - std::cos(Radians(angleDegrees)) * r2));
}

namespace {

// Returns how far a hole circle reaches from the centre: its radius plus the counterbore radius
// (or the hole radius when there is no counterbore) plus a 1 mm margin. Radius 50 with a 5 mm hole
// radius gives 56. It returns 0 while the radius or the hole is unknown, so such a circle asks for
// no outer size.
double Extent(const HoleCircle& c) {
    if (c.radius == 0 || c.holeRadius == 0)
        return 0;
    const double rim = c.counterboreRadius != 0 ? c.counterboreRadius : c.holeRadius;
    return static_cast<double>(c.radius) + rim + 1.0;
}

} // namespace

// Gives the diameters needed for circle A alone, circle B alone and both together. Extents of 56
// and 40 give {112, 80, 112}.
RequiredDiameters RequiredOuterDiameter(const HoleCircle& a, const HoleCircle& b) {
    const double ea = Extent(a);
    const double eb = Extent(b);
    return {static_cast<float>(2 * ea), static_cast<float>(2 * eb),
            static_cast<float>(2 * std::max(ea, eb))};
}

// The first hole sits straight above the centre at (0, radius), is turned by angleOffset, and each
// later hole is turned by stepAngle from the one before it. The shift is added only to the stored
// copy. With radius 50, 4 holes, step 90 and no offset the points are (0,50), (50,0), (0,-50) and
// (-50,0). The count is clamped to the array, and slots past it are zeroed so no point of a larger
// earlier pattern survives.
void ComputeCirclePoints(HoleCircle& c, FlangePoint shift) {
    const int n = std::clamp(c.count, 0, kMaxHolesPerCircle);
    PointD p{0.0, c.radius};
    if (c.angleOffset != 0)
        p = RotatePoint(p.x, p.y, c.angleOffset);
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            p = RotatePoint(p.x, p.y, c.stepAngle); // from the rounded, unshifted point
        c.points[k] = {static_cast<float>(p.x + shift.x), static_cast<float>(p.y + shift.y)};
    }
    std::fill(c.points + n, c.points + kMaxHolesPerCircle, FlangePoint{});
}

// ---------------------------------------------------------------- calculation

namespace {

// The control ids of the seven input fields of one hole circle. kFieldsA and kFieldsB let the code
// for both circles be written once.
struct CircleIds {
    uint16_t count, pitchCircle, hole, pitch, angle, offset, counterbore;
};
constexpr CircleIds kFieldsA = {IDC_FLA_COUNT_A,      IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_HOLE_A,
                                IDC_FLA_PITCH_A,      IDC_FLA_ANGLE_A,        IDC_FLA_OFFSET_A,
                                IDC_FLA_COUNTERBORE_A};
constexpr CircleIds kFieldsB = {IDC_FLA_COUNT_B,      IDC_FLA_PITCH_CIRCLE_B, IDC_FLA_HOLE_B,
                                IDC_FLA_PITCH_B,      IDC_FLA_ANGLE_B,        IDC_FLA_OFFSET_B,
                                IDC_FLA_COUNTERBORE_B};

// Any value other than B selects circle A.
const CircleIds& FieldsOf(FlangeCircle c) {
    return c == FlangeCircle::B ? kFieldsB : kFieldsA;
}

// Messages of the checks of one circle.
struct CheckTexts {
    TextId count, sizes, allGiven, hole, pitchAndAngle, tooLarge, angleMismatch, counterbore;
};
constexpr CheckTexts kChecksA = {
    IDS_FLA_A_COUNT_MISSING,  IDS_FLA_A_SIZES_MISSING,           IDS_FLA_A_ALL_SIZES_GIVEN,
    IDS_FLA_A_HOLE_MISSING,   IDS_FLA_A_PITCH_AND_ANGLE_MISSING, IDS_FLA_A_CIRCLE_TOO_LARGE,
    IDS_FLA_A_ANGLE_MISMATCH, IDS_FLA_A_COUNTERBORE_TOO_SMALL};
constexpr CheckTexts kChecksB = {
    IDS_FLA_B_COUNT_MISSING,  IDS_FLA_B_SIZES_MISSING,           IDS_FLA_B_ALL_SIZES_GIVEN,
    IDS_FLA_B_HOLE_MISSING,   IDS_FLA_B_PITCH_AND_ANGLE_MISSING, IDS_FLA_B_CIRCLE_TOO_LARGE,
    IDS_FLA_B_ANGLE_MISMATCH, IDS_FLA_B_COUNTERBORE_TOO_SMALL};

// Decides how hole coordinates relate to the workpiece origin. originShift is added to every
// computed point, and for corner modes cornerReference is subtracted again when holes are listed.
// A sector uses the typed point as its centre. For a square, a corner choice sets the reference to
// that corner of the typed outer size; with outer 100, BottomLeft gives (-50, -50). Centre leaves
// both values at zero.
void SetOrigin(const FlangeInputs& in, FlangeRecord& rec) {
    const FlangePoint user{ToMm(in.originX, in.lengthUnit), ToMm(in.originY, in.lengthUnit)};
    // Both values are reset first, so a mode that sets neither of them keeps nothing from an
    // earlier calculation.
    rec.originShift = {};
    rec.cornerReference = {};
    if (IsSector(in.type)) {
        rec.originMode = OriginMode::UserPoint;
        rec.originShift = user;
        return;
    }
    if (IsRoundType(in.type)) {
        // Round flanges have no corners: a corner choice counts as the centre.
        const bool userPoint = in.origin == OriginChoice::UserPoint;
        rec.originMode = userPoint ? OriginMode::RoundUserPoint : OriginMode::RoundCentre;
        if (userPoint)
            rec.originShift = user;
        return;
    }
    // Half the side of the square in millimetres, taken from the typed outer size.
    const float h = ToMm(in.outerDiameter, in.lengthUnit) / 2;
    switch (in.origin) {
    case OriginChoice::BottomLeft:
        rec.originMode = OriginMode::BottomLeft;
        rec.cornerReference = {-h, -h};
        break;
    case OriginChoice::BottomRight:
        rec.originMode = OriginMode::BottomRight;
        rec.cornerReference = {h, -h};
        break;
    case OriginChoice::TopLeft:
        rec.originMode = OriginMode::TopLeft;
        rec.cornerReference = {-h, h};
        break;
    case OriginChoice::TopRight:
        rec.originMode = OriginMode::TopRight;
        rec.cornerReference = {h, h};
        break;
    case OriginChoice::UserPoint:
        rec.originMode = OriginMode::UserPoint;
        rec.originShift = user;
        rec.cornerReference = user;
        break;
    case OriginChoice::Centre: rec.originMode = OriginMode::SquareCentre; break;
    }
}

// Copies one circle's typed values into millimetres and turns diameters into radii. The radius
// comes from the typed pitch-circle diameter. stepAngle is cleared so that only the later
// resolution sets it.
void TakeCircle(const FlangeCircleInputs& in, int32_t unit, HoleCircle& c) {
    c.count = in.count;
    c.pitch = ToMm(in.pitch, unit);
    c.holeRadius = ToMm(in.holeDiameter, unit) / 2;
    c.angleOffset = in.angleOffset;
    c.counterboreRadius = ToMm(in.counterboreDiameter, unit) / 2;
    c.pitchCircleDiameter = ToMm(in.pitchCircleDiameter, unit);
    c.radius = c.pitchCircleDiameter / 2;
    c.enteredAngle = in.angle;
    c.stepAngle = 0;
}

// Of pitch-circle diameter P, pitch S and angle W exactly two given: the
// missing one is remembered; otherwise the one remembered last is dropped, so
// that a second calculation with all three shown works out the same size again.
void Resolve(HoleCircle& c, ResolutionMode& mode) {
    // A size counts as given when it is nonzero; the radius stands for the pitch-circle diameter
    // P.
    const bool p = c.radius != 0;
    const bool s = c.pitch != 0;
    const bool w = c.enteredAngle != 0;
    if (!p && s && w)
        mode = ResolutionMode::PitchCircleCleared;
    else if (p && s && !w)
        mode = ResolutionMode::AngleCleared;
    else if (p && !s && w)
        mode = ResolutionMode::PitchCleared;
    // This switch runs on every call. A mode remembered from an earlier calculation therefore
    // still clears its size when all three sizes are shown. One mode variable serves both circles,
    // so Resolve for circle B starts from whatever circle A has just set and may replace it.
    switch (mode) {
    case ResolutionMode::PitchCircleCleared:
        c.radius = 0;
        c.pitchCircleDiameter = 0;
        break;
    case ResolutionMode::AngleCleared: c.enteredAngle = 0; break;
    case ResolutionMode::PitchCleared: c.pitch = 0; break;
    case ResolutionMode::None: break;
    }
}

// The radius the points of a full circle will lie on: that of the pitch when
// one is given (the points follow the pitch, also over a typed pitch-circle
// diameter), else the typed one. The proposal of an outer diameter and the
// size check need it before the points are computed.
double EffectiveRadius(const HoleCircle& c) {
    // Works on a copy so that asking for the radius changes nothing in c.
    HoleCircle probe = c;
    if (c.count > 0 && c.pitch != 0 && RadiusFromPitch(probe))
        return probe.radius;
    return c.radius;
}

CounterboreMode CounterboreModeOf(const FlangeGeometry& g) {
    const bool a = g.a.counterboreRadius != 0;
    const bool b = g.b.counterboreRadius != 0;
    if (a && b)
        return CounterboreMode::Both;
    if (a)
        return CounterboreMode::OnlyA;
    return b ? CounterboreMode::OnlyB : CounterboreMode::None;
}

// With auto offset ticked, the offset becomes half the step, so for 6 holes it is 60 / 2 = 30
// degrees. The value is also returned as field text so the window shows it. A zero or negative
// count leaves the typed offset in place.
void AutoOffset(const FlangeCircleInputs& in, FlangeCircle circle, HoleCircle& c,
                FlangeCalculation& out) {
    if (!in.autoOffset || c.count <= 0)
        return;
    c.angleOffset = (360.0f / static_cast<float>(c.count)) * 0.5f;
    out.fields.push_back({FieldsOf(circle).offset, Field(c.angleOffset)});
}

// An outer diameter of 0 or too small for the hole circles of a round flange
// becomes the required one.
void ProposeOuterDiameter(uint8_t type, int32_t unit, FlangeRecord& rec, FlangeCalculation& out) {
    // Copies are used so that the effective radii do not change the stored circles.
    HoleCircle a = rec.mm.a;
    HoleCircle b = rec.mm.b;
    a.radius = static_cast<float>(EffectiveRadius(a));
    b.radius = static_cast<float>(EffectiveRadius(b));
    const RequiredDiameters req = RequiredOuterDiameter(a, b);
    // The required diameters are recorded for every type, square and sector included; only round
    // types go on to adjust the outer size.
    rec.requiredOuterDiameterA = req.a;
    rec.requiredOuterDiameterB = req.b;
    rec.requiredOuterDiameter = req.both;
    if (IsSector(type))
        rec.mm.innerRadius = 0;
    if (!IsRoundType(type))
        return;
    // A one-circle round flange only has to hold circle A.
    const float need = CircleCountOfType(type) == 1 ? req.a : req.both;
    // With a need of 112, a typed 100 or an empty field becomes 112 and a field text is returned;
    // a typed 120 is kept.
    if (need <= 0 || (rec.mm.outerSize != 0 && rec.mm.outerSize >= need))
        return;
    rec.mm.outerSize = need;
    rec.mm.outerRadius = need / 2;
    out.fields.push_back({IDC_FLA_OUTER, Field(ToUnit(need, unit))});
}

// Returns the message of the first check this circle fails, or nothing. The count is checked
// first, so the later 360 / count never divides by zero or a negative count.
std::optional<TextId> CheckCircle(const HoleCircle& c, bool sector, float outerRadius,
                                  const CheckTexts& t) {
    if (c.count <= 0)
        return t.count;
    // Only the angle given is as little as nothing given: the angle of a full
    // circle follows from the count, and no size is known.
    if (c.radius == 0 && c.pitch == 0)
        return t.sizes;
    if (c.radius != 0 && c.pitch != 0 && c.enteredAngle != 0)
        return t.allGiven;
    if (c.holeRadius == 0)
        return t.hole;
    if (c.pitch == 0 && c.enteredAngle == 0)
        return t.pitchAndAngle;
    // An arc needs two of its sizes: the count does not give its angle.
    if (sector && c.radius == 0 && c.enteredAngle == 0)
        return t.sizes;
    if (sector && c.enteredAngle == 0 && c.pitch > 2 * c.radius)
        return IDS_FLA_A_PITCH_TOO_LARGE; // no angle has this chord
    // The outer radius here may already have been raised by ProposeOuterDiameter.
    if (!sector && EffectiveRadius(c) >= outerRadius)
        return t.tooLarge;
    // A full circle's typed angle has to match 360 / count within 0.05 degrees; with 6 holes,
    // 60.04 passes and 60.1 fails.
    if (!sector && c.enteredAngle != 0 &&
        std::fabs(std::fabs(360.0 / c.count) - std::fabs(c.enteredAngle)) > 0.05)
        return t.angleMismatch;
    if (c.counterboreRadius != 0 && c.holeRadius >= c.counterboreRadius)
        return t.counterbore;
    return std::nullopt;
}

// Checks the flange outline. A sector has none, so it passes. The comparisons are on diameters:
// outer 100 with inner 100 fails, inner 99.9 passes.
std::optional<TextId> CheckFlange(uint8_t type, const FlangeGeometry& g) {
    if (IsSector(type))
        return std::nullopt;
    if (g.outerSize == 0)
        return IDS_FLA_OUTER_MISSING;
    if (2 * g.innerRadius >= g.outerSize)
        return IDS_FLA_INNER_TOO_LARGE;
    if (2 * g.collarRadius >= g.outerSize)
        return IDS_FLA_COLLAR_TOO_LARGE;
    if (HasCollar(type) && g.collarRadius == 0)
        return IDS_FLA_COLLAR_MISSING;
    return std::nullopt;
}

// The checks in their order; the first failure ends them, except that the
// count of circle B is still checked after a failure of circle A.
std::vector<FlaMessage> Validate(uint8_t type, const FlangeGeometry& g) {
    std::vector<FlaMessage> out;
    const bool sector = IsSector(type);
    const bool two = CircleCountOfType(type) == 2;
    if (const auto a = CheckCircle(g.a, sector, g.outerRadius, kChecksA)) {
        out.push_back({*a, IDS_ERROR});
        if (two && g.b.count <= 0)
            out.push_back({kChecksB.count, IDS_ERROR});
        return out;
    }
    if (two) {
        if (const auto b = CheckCircle(g.b, sector, g.outerRadius, kChecksB)) {
            out.push_back({*b, IDS_ERROR});
            return out;
        }
    }
    if (const auto f = CheckFlange(type, g))
        out.push_back({*f, IDS_ERROR});
    return out;
}

// Sector: the radius is the entered one and the step the entered angle. When
// one of them is missing it follows from the pitch as the chord of the angle.
void ResolveSector(HoleCircle& c) {
    const double half = Radians(c.enteredAngle / 2.0);
    // Radius from chord: r = S / (2·sin(W/2)). W 60 and S 50 give r = 50. The sine test skips a
    // zero or full-turn angle, which would divide by nearly nothing.
    if (c.radius == 0 && c.pitch != 0 && std::fabs(2.0 * std::sin(half)) >= 1e-9) {
        c.radius = static_cast<float>(c.pitch / (2.0 * std::sin(half)));
        c.pitchCircleDiameter = 2 * c.radius;
    }
    c.stepAngle = c.enteredAngle;
    // Angle from chord: 2·asin(S / 2r). S 50 and r 50 give 60 degrees. CheckCircle has already
    // rejected S > 2r when no angle is given, so the asin argument stays within range.
    if (c.stepAngle == 0 && c.pitch != 0 && c.radius != 0)
        c.stepAngle =
            static_cast<float>(2.0 * std::asin(c.pitch / (2.0 * c.radius)) * 180.0 / kFlaPi);
}

// The corners run clockwise from the top right about the centre; outer 100 gives (50,50),
// (50,-50), (-50,-50), (-50,50). The preview joins consecutive corners and closes the outline from
// the last corner back to the first.
void ComputeCorners(FlangeGeometry& g) {
    const float h = g.outerSize / 2;
    g.corners[0] = {h, h};
    g.corners[1] = {h, -h};
    g.corners[2] = {-h, -h};
    g.corners[3] = {-h, h};
}

// Marks whose pitch was derived in this calculation, so that ResolvedFieldTexts writes the pitch
// back rather than the angle.
struct PitchComputed {
    bool a = false;
    bool b = false;
};

// The resolved sizes go back into the fields: pitch-circle diameters, and per
// circle the pitch when it was worked out, else the angle between holes.
void ResolvedFieldTexts(const FlangeRecord& rec, bool two, PitchComputed computed, int32_t unit,
                        FlangeCalculation& out) {
    out.fields.push_back({IDC_FLA_PITCH_CIRCLE_A, Field(ToUnit(2.0 * rec.mm.a.radius, unit))});
    // Circle B's diameter is written only when B has a hole count.
    if (two && rec.mm.b.count != 0)
        out.fields.push_back({IDC_FLA_PITCH_CIRCLE_B, Field(ToUnit(2.0 * rec.mm.b.radius, unit))});
    auto circle = [&](const HoleCircle& c, bool pitchComputed, const CircleIds& ids) {
        if (pitchComputed)
            out.fields.push_back({ids.pitch, Field(ToUnit(c.pitch, unit))});
        else if (std::isfinite(c.stepAngle) && c.stepAngle != 0)
            out.fields.push_back({ids.angle, Field(c.stepAngle)});
    };
    circle(rec.mm.a, computed.a, kFieldsA);
    if (two)
        circle(rec.mm.b, computed.b, kFieldsB);
}

// Each circle is resolved right after it is taken, so the cleared size is zero before any check or
// proposal sees it.
void TakeInputs(const FlangeInputs& in, ResolutionMode& mode, FlangeRecord& rec) {
    const int32_t unit = in.lengthUnit;
    FlangeGeometry& g = rec.mm;
    TakeCircle(in.a, unit, g.a);
    Resolve(g.a, mode);
    // One-circle types ignore the hidden fields of circle B.
    if (CircleCountOfType(in.type) == 2) {
        TakeCircle(in.b, unit, g.b);
        Resolve(g.b, mode);
    }
    g.innerRadius = ToMm(in.innerDiameter, unit) / 2;
    g.outerSize = ToMm(in.outerDiameter, unit);
    g.outerRadius = g.outerSize / 2;
    // Types without a collar get 0, so a value left in the hidden collar field has no effect.
    g.collarRadius = HasCollar(in.type) ? ToMm(in.collarDiameter, unit) / 2 : 0;
}

// The point arrays hold kMaxHolesPerCircle entries. A larger count stops the calculation with a
// message under the error caption, checked for A before B.
bool TooManyHoles(const FlangeRecord& rec, bool two, FlangeCalculation& out) {
    if (rec.mm.a.count > kMaxHolesPerCircle) {
        out.messages.push_back({IDS_FLA_A_TOO_MANY_HOLES, IDS_ERROR_CAPTION});
        return true;
    }
    if (two && rec.mm.b.count > kMaxHolesPerCircle) {
        out.messages.push_back({IDS_FLA_B_TOO_MANY_HOLES, IDS_ERROR_CAPTION});
        return true;
    }
    return false;
}

} // namespace

// Runs the whole calculation for one press of the calculate button. It updates rec in place and
// returns field texts to show and messages. mode has to be kept by the caller from one call to the
// next for Resolve to work.
FlangeCalculation CalculateFlange(const FlangeInputs& input, ResolutionMode& mode,
                                  FlangeRecord& rec) {
    // A copy is used so that an invalid type can fall back to 0 without touching the caller's
    // inputs.
    FlangeInputs in = input;
    if (in.type >= kFlangeTypeCount)
        in.type = 0;
    FlangeCalculation out;
    const bool sector = IsSector(in.type);
    const bool two = CircleCountOfType(in.type) == 2;
    FlangeGeometry& g = rec.mm;
    // Circles and pointsValid are cleared, so a calculation that fails below leaves no holes of an
    // earlier one; the preview then draws only the outline.
    g.a = HoleCircle{};
    g.b = HoleCircle{};
    rec.pointsValid = 0;
    rec.kind = KindOfType(in.type);
    rec.type = in.type;

    SetOrigin(in, rec);
    TakeInputs(in, mode, rec);
    // The outline follows from the side length alone; a failed check below
    // must not leave the square of an earlier calculation behind.
    std::fill(std::begin(g.corners), std::end(g.corners), FlangePoint{});
    if (IsSquareType(in.type))
        ComputeCorners(g);
    rec.counterboreMode = CounterboreModeOf(g);
    // A sector keeps its typed offset.
    if (!sector) {
        AutoOffset(in.a, FlangeCircle::A, g.a, out);
        if (two)
            AutoOffset(in.b, FlangeCircle::B, g.b, out);
    }
    // This must come before Validate, which compares the circles against the outer radius it may
    // raise.
    ProposeOuterDiameter(in.type, in.lengthUnit, rec, out);

    // On any message, pointsValid stays 0 and no hole points exist.
    out.messages = Validate(in.type, g);
    if (!out.messages.empty())
        return out;

    PitchComputed computed;
    if (!sector && g.a.pitch == 0 && g.a.enteredAngle != 0) {
        // The holes of a full circle are 360 / count apart; the typed angle
        // only has to agree within 0.05 degrees and must not bend the radius.
        g.a.pitch = PitchFromRadius(g.a.radius, 360.0 / g.a.count);
        computed.a = true;
    }
    // Sector types have one circle, so two already excludes the sector here.
    if (two && g.b.pitch == 0 && g.b.enteredAngle != 0) {
        g.b.pitch = PitchFromRadius(g.b.radius, 360.0 / g.b.count);
        computed.b = true;
    }
    if (TooManyHoles(rec, two, out))
        return out;

    // In a sector the points are placed first. A missing pitch is then derived from the radius and
    // the arc angle; radius 50 and angle 60 give a pitch of 50.
    if (sector) {
        ResolveSector(g.a);
        ComputeCirclePoints(g.a, rec.originShift);
        if (g.a.pitch == 0 && g.a.enteredAngle != 0) {
            g.a.pitch = PitchFromRadius(g.a.radius, g.a.enteredAngle);
            computed.a = true;
        }
    } else {
        // Whenever a pitch is known, including one just derived from the angle, the radius follows
        // from it and replaces the typed pitch-circle radius. The return value is not needed: for
        // a single hole the typed radius and a zero step are kept.
        RadiusFromPitch(g.a);
        if (two)
            RadiusFromPitch(g.b);
        ComputeCirclePoints(g.a, rec.originShift);
        if (two)
            ComputeCirclePoints(g.b, rec.originShift);
    }
    // This is the only place that marks the points as valid.
    rec.pointsValid = 1;
    out.pointsComputed = true;
    ResolvedFieldTexts(rec, two, computed, in.lengthUnit, out);
    return out;
}

// ---------------------------------------------------------------- field hand-ins

std::optional<FlaFieldText> CountFieldLeft(uint8_t type, FlangeCircle circle, int32_t count) {
    // When the count field is left, the angle field gets 360 / count, so 8 holes give 45.00. A
    // sector's circle A angle is the arc itself and does not follow from the count, so it gets
    // nothing.
    if (count < 1 || (circle == FlangeCircle::A && IsSector(type)))
        return std::nullopt;
    return FlaFieldText{FieldsOf(circle).angle, Field(360.0f / static_cast<float>(count))};
}

std::optional<FlaFieldText> AngleFieldLeft(uint8_t type, FlangeCircle circle, float angle) {
    if (angle == 0 || !std::isfinite(angle) || (circle == FlangeCircle::A && IsSector(type)))
        return std::nullopt;
    // A whole-numbered quotient, within 0.01, becomes the count: 45 degrees gives 8.00. 50 degrees
    // gives 7.2, so the count field gets "0".
    const float q = 360.0f / angle;
    const float fraction = std::fabs(q - std::trunc(q));
    const uint16_t id = FieldsOf(circle).count;
    if (fraction < 0.01f || fraction > 0.99f)
        return FlaFieldText{id, Field(q)};
    return FlaFieldText{id, u"0"};
}

// Works from the shown circle's typed count and pitch alone. 6 holes with pitch 50 give
// pitch-circle diameter 100.00 and angle 60.00. A zero count, a zero pitch or a single hole, for
// which RadiusFromPitch fails, gives a message instead.
PitchCircleResult PitchCircleFromPitch(const FlangeInputs& in, FlangeCircle shown) {
    const FlangeCircleInputs& ci = shown == FlangeCircle::B ? in.b : in.a;
    PitchCircleResult r;
    HoleCircle c;
    c.count = ci.count;
    c.pitch = ToMm(ci.pitch, in.lengthUnit);
    c.holeRadius = ToMm(ci.holeDiameter, in.lengthUnit) / 2;
    if (c.count == 0 || c.pitch == 0 || !RadiusFromPitch(c)) {
        r.message = FlaMessage{IDS_FLA_PITCH_CIRCLE_NEEDS_COUNT_AND_PITCH, IDS_ERROR};
        return r;
    }
    const CircleIds& ids = FieldsOf(shown);
    r.fields.push_back({ids.pitchCircle, Field(ToUnit(2.0 * c.radius, in.lengthUnit))});
    r.fields.push_back({ids.angle, Field(c.stepAngle)});
    return r;
}

// ---------------------------------------------------------------- window behaviour

namespace {

bool IsCorner(OriginChoice c) {
    return c != OriginChoice::Centre && c != OriginChoice::UserPoint;
}

} // namespace

// The whole record is cleared so that nothing calculated for the old type remains. The circle
// selector returns to A whenever either type has one circle. A sector turns a centre or user-point
// origin into bottom-left, and a round type turns a corner into the centre. Types without a collar
// get a zero collar field.
FlangeTypeChange ChangeFlangeType(uint8_t oldType, uint8_t newType, FlangeCircle shown,
                                  OriginChoice origin, FlangeRecord& rec) {
    rec = FlangeRecord{};
    FlangeTypeChange r;
    r.shown = shown;
    if (CircleCountOfType(newType) == 1 || CircleCountOfType(oldType) == 1)
        r.shown = FlangeCircle::A;
    r.origin = origin;
    if (IsSector(newType) && !IsCorner(origin))
        r.origin = OriginChoice::BottomLeft;
    if (IsRoundType(newType) && IsCorner(origin))
        r.origin = OriginChoice::Centre;
    if (!HasCollar(newType))
        r.fields.push_back({IDC_FLA_COLLAR, Field(0.0f)});
    return r;
}

// Only the centre choice writes the origin fields, setting both to 0; other choices leave them as
// typed.
std::vector<FlaFieldText> OriginChoiceTexts(OriginChoice choice) {
    if (choice != OriginChoice::Centre)
        return {};
    return {{IDC_FLA_ORIGIN_X, u"0"}, {IDC_FLA_ORIGIN_Y, u"0"}};
}

namespace {

struct OriginButton {
    OriginChoice choice;
    uint16_t controlId;
};
// One table serves both directions of the mapping between origin choices and their buttons.
constexpr OriginButton kOriginButtons[] = {
    {OriginChoice::BottomLeft, IDC_FLA_ORIGIN_BOTTOM_LEFT},
    {OriginChoice::BottomRight, IDC_FLA_ORIGIN_BOTTOM_RIGHT},
    {OriginChoice::TopLeft, IDC_FLA_ORIGIN_TOP_LEFT},
    {OriginChoice::TopRight, IDC_FLA_ORIGIN_TOP_RIGHT},
    {OriginChoice::Centre, IDC_FLA_ORIGIN_CENTRE},
    {OriginChoice::UserPoint, IDC_FLA_ORIGIN_USER},
};

} // namespace

uint16_t OriginChoiceControl(OriginChoice choice) {
    for (const OriginButton& b : kOriginButtons)
        if (b.choice == choice)
            return b.controlId;
    // A choice without a button falls back to the centre button.
    return IDC_FLA_ORIGIN_CENTRE;
}

std::optional<OriginChoice> OriginChoiceOfControl(uint16_t controlId) {
    for (const OriginButton& b : kOriginButtons)
        if (b.controlId == controlId)
            return b.choice;
    return std::nullopt;
}

// Returns a visible flag for each control. Only the shown circle's fields are visible, the circle
// selector buttons appear only for two-circle types, and origin X/Y appear for a sector centre or
// a user point. Corner buttons belong to square types only, and centre and user buttons are hidden
// for a sector.
std::vector<FlaControlState> FlangeControlVisibility(uint8_t type, FlangeCircle shown,
                                                     OriginChoice origin) {
    const bool sector = IsSector(type);
    const bool two = CircleCountOfType(type) == 2;
    const bool showA = !two || shown == FlangeCircle::A;
    const bool showB = two && shown == FlangeCircle::B;
    const bool square = IsSquareType(type);
    const bool userFields = sector || origin == OriginChoice::UserPoint;
    std::vector<FlaControlState> v;
    for (const CircleIds* ids : {&kFieldsA, &kFieldsB}) {
        const bool on = ids == &kFieldsA ? showA : showB;
        for (uint16_t id : {ids->count, ids->pitchCircle, ids->hole, ids->pitch, ids->angle,
                            ids->offset, ids->counterbore})
            v.push_back({id, on});
    }
    v.push_back({IDC_FLA_OFFSET_A_LABEL, showA});
    v.push_back({IDC_FLA_OFFSET_B_LABEL, showB});
    // CalculateFlange ignores auto offset for a sector, so its box is hidden there.
    v.push_back({IDC_FLA_AUTO_A, showA && !sector});
    v.push_back({IDC_FLA_AUTO_B, showB});
    v.push_back({IDC_FLA_SHOW_A, two});
    v.push_back({IDC_FLA_SHOW_B, two});
    // The diameter from count and pitch assumes a full circle.
    v.push_back({IDC_FLA_PITCH_CIRCLE_FROM_PITCH, !sector});
    v.push_back({IDC_FLA_PITCH_FROM_CALCULATIONS, true});
    for (uint16_t id : {IDC_FLA_OUTER, IDC_FLA_OUTER_LABEL, IDC_FLA_INNER, IDC_FLA_INNER_LABEL})
        v.push_back({id, !sector});
    v.push_back({IDC_FLA_COLLAR, HasCollar(type)});
    v.push_back({IDC_FLA_COLLAR_LABEL, HasCollar(type)});
    for (uint16_t id :
         {IDC_FLA_ORIGIN_X, IDC_FLA_ORIGIN_X_LABEL, IDC_FLA_ORIGIN_Y, IDC_FLA_ORIGIN_Y_LABEL})
        v.push_back({id, userFields});
    v.push_back({IDC_FLA_ORIGIN_CENTRE, !sector});
    v.push_back({IDC_FLA_ORIGIN_USER, !sector});
    for (uint16_t id : {IDC_FLA_ORIGIN_TOP_LEFT, IDC_FLA_ORIGIN_TOP_RIGHT,
                        IDC_FLA_ORIGIN_BOTTOM_LEFT, IDC_FLA_ORIGIN_BOTTOM_RIGHT})
        v.push_back({id, square});
    return v;
}

const uint16_t kFlaEnabledAfterCalculation[3] = {IDC_FLA_REPORT, IDC_FLA_DXF, IDC_FLA_AUTO_OPEN};

// Each label comes with its text and the kind of unit shown beside it; a sector swaps in its own
// texts for the angle and the origin coordinates.
std::vector<FlaLabel> FlangeLabels(uint8_t type) {
    const bool sector = IsSector(type);
    return {
        {IDC_FLA_TYPE_LABEL, IDS_FLA_LABEL_TYPE, kUnitNone},
        {IDC_FLA_COUNT_LABEL, IDS_FLA_LABEL_HOLE_COUNT, kUnitNone},
        {IDC_FLA_PITCH_CIRCLE_LABEL, IDS_FLA_LABEL_PITCH_CIRCLE, kUnitLength},
        {IDC_FLA_HOLE_LABEL, IDS_FLA_LABEL_HOLE_DIAMETER, kUnitLength},
        {IDC_FLA_PITCH_LABEL, IDS_FLA_LABEL_PITCH, kUnitLength},
        {IDC_FLA_ANGLE_LABEL, sector ? IDS_FLA_LABEL_SECTOR_ANGLE : IDS_FLA_LABEL_ANGLE,
         kUnitDegrees},
        {IDC_FLA_OFFSET_A_LABEL, IDS_FLA_LABEL_OFFSET_A, kUnitDegrees},
        {IDC_FLA_OFFSET_B_LABEL, IDS_FLA_LABEL_OFFSET_B, kUnitDegrees},
        {IDC_FLA_COUNTERBORE_LABEL, IDS_FLA_LABEL_COUNTERBORE, kUnitLength},
        {IDC_FLA_OUTER_LABEL, IDS_FLA_LABEL_OUTER_DIAMETER, kUnitLength},
        {IDC_FLA_INNER_LABEL, IDS_FLA_LABEL_INNER_DIAMETER, kUnitLength},
        {IDC_FLA_COLLAR_LABEL, IDS_FLA_LABEL_COLLAR_DIAMETER, kUnitLength},
        {IDC_FLA_ORIGIN_X_LABEL, sector ? IDS_FLA_LABEL_SECTOR_CENTRE_X : IDS_FLA_LABEL_ORIGIN_X,
         kUnitLength},
        {IDC_FLA_ORIGIN_Y_LABEL, sector ? IDS_FLA_LABEL_SECTOR_CENTRE_Y : IDS_FLA_LABEL_ORIGIN_Y,
         kUnitLength},
    };
}

// The bound 19 equals the number of entries listed; another caption needs the bound raised, since
// C++ rejects more initializers than elements.
const FlaControlText kFlaControlTexts[19] = {
    {IDC_FLA_GROUP_CIRCLE, IDS_FLA_GROUP_CIRCLE},
    {IDC_FLA_GROUP_FLANGE, IDS_FLA_GROUP_FLANGE},
    {IDC_FLA_SHOW_A, IDS_FLA_RADIO_CIRCLE_A},
    {IDC_FLA_SHOW_B, IDS_FLA_RADIO_CIRCLE_B},
    {IDC_FLA_AUTO_A, IDS_FLA_AUTO},
    {IDC_FLA_AUTO_B, IDS_FLA_AUTO},
    {IDC_FLA_PITCH_CIRCLE_FROM_PITCH, IDS_FLA_BUTTON_DETERMINE},
    {IDC_FLA_PITCH_FROM_CALCULATIONS, IDS_FLA_BUTTON_DETERMINE},
    {IDC_FLA_CALCULATE, IDS_CALCULATE},
    {IDC_FLA_REPORT, IDS_FLA_BUTTON_REPORT},
    {IDC_FLA_AUTO_OPEN, IDS_FLA_AUTO_OPEN},
    {IDC_FLA_DXF, IDS_FLA_BUTTON_DXF},
    {IDC_FLA_COPY_NC, IDS_FLA_BUTTON_COPY_NC},
    {IDC_FLA_PREVIEW, IDS_FLA_BUTTON_PREVIEW},
    {IDC_FLA_ZOOM_IN, IDS_FLA_BUTTON_ZOOM_IN},
    {IDC_FLA_ZOOM_OUT, IDS_FLA_BUTTON_ZOOM_OUT},
    {IDC_FLA_ZOOM_RESET, IDS_FLA_BUTTON_ZOOM_RESET},
    {IDC_FLA_MENU, IDS_MENU},
    {IDC_FLA_EXIT, IDS_EXIT},
};

// Tips are set for the fields of both circles whether or not a circle is shown. A sector changes
// only circle A's angle tip and the origin tips.
std::vector<FlaToolTip> FlangeToolTips(uint8_t type) {
    const bool sector = IsSector(type);
    std::vector<FlaToolTip> v = {{IDC_FLA_TYPE, IDS_FLA_TIP_TYPE}};
    for (const CircleIds* ids : {&kFieldsA, &kFieldsB}) {
        v.push_back({ids->count, IDS_FLA_TIP_HOLE_COUNT});
        v.push_back({ids->pitchCircle, IDS_FLA_TIP_PITCH_CIRCLE});
        v.push_back({ids->hole, IDS_FLA_TIP_HOLE_DIAMETER});
        v.push_back({ids->pitch, IDS_FLA_TIP_PITCH});
        v.push_back({ids->angle,
                     sector && ids == &kFieldsA ? IDS_FLA_TIP_SECTOR_ANGLE : IDS_FLA_TIP_ANGLE});
        v.push_back({ids->offset, IDS_FLA_TIP_OFFSET});
        v.push_back({ids->counterbore, IDS_FLA_TIP_COUNTERBORE});
    }
    const FlaToolTip rest[] = {
        {IDC_FLA_AUTO_A, IDS_FLA_TIP_AUTO},
        {IDC_FLA_AUTO_B, IDS_FLA_TIP_AUTO},
        {IDC_FLA_OUTER, IDS_FLA_TIP_OUTER},
        {IDC_FLA_INNER, IDS_FLA_TIP_INNER},
        {IDC_FLA_COLLAR, IDS_FLA_TIP_COLLAR},
        {IDC_FLA_ORIGIN_X, sector ? IDS_FLA_TIP_SECTOR_CENTRE_X : IDS_FLA_TIP_ORIGIN_X},
        {IDC_FLA_ORIGIN_Y, sector ? IDS_FLA_TIP_SECTOR_CENTRE_Y : IDS_FLA_TIP_ORIGIN_Y},
        {IDC_FLA_SHOW_A, IDS_FLA_TIP_SHOW_A},
        {IDC_FLA_SHOW_B, IDS_FLA_TIP_SHOW_B},
        {IDC_FLA_ORIGIN_CENTRE, IDS_FLA_TIP_ORIGIN_CENTRE},
        {IDC_FLA_ORIGIN_USER, IDS_FLA_TIP_ORIGIN_USER},
        {IDC_FLA_ORIGIN_TOP_LEFT, IDS_FLA_TIP_ORIGIN_TOP_LEFT},
        {IDC_FLA_ORIGIN_TOP_RIGHT, IDS_FLA_TIP_ORIGIN_TOP_RIGHT},
        {IDC_FLA_ORIGIN_BOTTOM_LEFT, IDS_FLA_TIP_ORIGIN_BOTTOM_LEFT},
        {IDC_FLA_ORIGIN_BOTTOM_RIGHT, IDS_FLA_TIP_ORIGIN_BOTTOM_RIGHT},
        {IDC_FLA_CALCULATE, IDS_FLA_TIP_CALCULATE},
        {IDC_FLA_REPORT, IDS_FLA_TIP_REPORT},
        {IDC_FLA_AUTO_OPEN, IDS_FLA_TIP_AUTO_OPEN},
        {IDC_FLA_DXF, IDS_FLA_TIP_DXF},
        {IDC_FLA_PITCH_CIRCLE_FROM_PITCH, IDS_FLA_TIP_PITCH_CIRCLE_FROM_PITCH},
        {IDC_FLA_PITCH_FROM_CALCULATIONS, IDS_FLA_TIP_PITCH_FROM_CALCULATIONS},
        {IDC_FLA_PREVIEW, IDS_FLA_TIP_PREVIEW},
        {IDC_FLA_ZOOM_IN, IDS_FLA_TIP_ZOOM_IN},
        {IDC_FLA_ZOOM_OUT, IDS_FLA_TIP_ZOOM_OUT},
        {IDC_FLA_ZOOM_RESET, IDS_FLA_TIP_ZOOM_RESET},
        {IDC_FLA_COPY_NC, IDS_FLA_TIP_COPY_NC},
    };
    v.insert(v.end(), std::begin(rest), std::end(rest));
    return v;
}

const FlaMarker kFlaOriginMarkers[6] = {
    {IDC_FLA_ORIGIN_CENTRE, 610, 190},      {IDC_FLA_ORIGIN_USER, 610, 345},
    {IDC_FLA_ORIGIN_TOP_LEFT, 490, 70},     {IDC_FLA_ORIGIN_TOP_RIGHT, 730, 70},
    {IDC_FLA_ORIGIN_BOTTOM_LEFT, 490, 310}, {IDC_FLA_ORIGIN_BOTTOM_RIGHT, 730, 310},
};

// Picks the bitmap and two integers per shape kind. Round, None and any unknown type, through
// KindOfType's fallback, get the one-circle round sketch.
FlaSketch FlangeSketch(uint8_t type) {
    switch (KindOfType(type)) {
    case FlangeKind::RoundTwoCircles: return {IDB_FLA_ROUND_TWO, 440, 20};
    case FlangeKind::Square: return {IDB_FLA_SQUARE_ONE, 454, 32};
    case FlangeKind::SquareTwoCircles: return {IDB_FLA_SQUARE_TWO, 454, 32};
    case FlangeKind::Sector: return {IDB_FLA_SECTOR, 460, 32};
    case FlangeKind::Round:
    case FlangeKind::None: break;
    }
    return {IDB_FLA_ROUND_ONE, 440, 20};
}

namespace {

constexpr uint16_t kCountFields[] = {IDC_FLA_COUNT_A, IDC_FLA_COUNT_B};
constexpr uint16_t kSignedFields[] = {IDC_FLA_OFFSET_A, IDC_FLA_OFFSET_B, IDC_FLA_ORIGIN_X,
                                      IDC_FLA_ORIGIN_Y};
constexpr uint16_t kPositiveFields[] = {
    IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_PITCH_CIRCLE_B, IDC_FLA_HOLE_A,  IDC_FLA_HOLE_B,
    IDC_FLA_PITCH_A,        IDC_FLA_PITCH_B,        IDC_FLA_ANGLE_A, IDC_FLA_ANGLE_B,
    IDC_FLA_COUNTERBORE_A,  IDC_FLA_COUNTERBORE_B,  IDC_FLA_OUTER,   IDC_FLA_INNER,
    IDC_FLA_COLLAR};

template <std::size_t N> bool Contains(const uint16_t (&ids)[N], uint16_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

// Classifies a field for input checking. Hole counts get the positive check with the flag set,
// offsets and origin coordinates may be signed, the other sizes must be positive, and any other id
// gets no check.
std::optional<FlaFieldCheck> FlangeFieldCheck(uint16_t controlId) {
    if (Contains(kCountFields, controlId))
        return FlaFieldCheck{kCheckPositive, true};
    if (Contains(kSignedFields, controlId))
        return FlaFieldCheck{kCheckSigned, false};
    if (Contains(kPositiveFields, controlId))
        return FlaFieldCheck{kCheckPositive, false};
    return std::nullopt;
}

bool IsCoupledField(uint16_t controlId) {
    return !CorrespondingFields(controlId).empty();
}

// Groups fields whose values depend on one another: the pitch circle with the pitch, and the count
// with the angle and the pitch. An id outside these groups gives an empty list, which makes
// IsCoupledField false.
std::vector<uint16_t> CorrespondingFields(uint16_t controlId) {
    for (const CircleIds* ids : {&kFieldsA, &kFieldsB}) {
        if (controlId == ids->pitchCircle || controlId == ids->pitch)
            return {ids->pitchCircle, ids->pitch};
        if (controlId == ids->count || controlId == ids->angle)
            return {ids->count, ids->angle, ids->pitch};
    }
    return {};
}

// ---------------------------------------------------------------- preview

float ZoomIn(float zoom) {
    // Zoom grows in steps of 0.1 up to 10.
    return std::min(zoom + 0.1f, 10.0f);
}

float ZoomOut(float zoom) {
    // Zoom shrinks in steps of 0.1 down to 0.1. 0.25 gives 0.15, and 0.2 itself is not above 0.2,
    // so it gives 0.1.
    return zoom > 0.2f ? zoom - 0.1f : 0.1f;
}

namespace {

struct ScaleStep {
    float upTo; // inclusive; the lower bound is the previous step's
    float factor;
};
// Below 50 mm the drawing would shrink under 100 pixels with any factor of
// the larger sizes; 8 keeps a 50 mm flange 267 pixels across, like 100 mm.
constexpr float kScaleFrom = 10.0f;
constexpr ScaleStep kScaleSteps[] = {
    {50, 8.0f},  {100, 4.0f}, {150, 3.0f},  {200, 2.0f},  {250, 1.7f}, {300, 1.5f},
    {350, 1.2f}, {400, 1.0f}, {450, 0.9f},  {500, 0.85f}, {550, 0.8f}, {600, 0.75f},
    {650, 0.6f}, {700, 0.5f}, {750, 0.45f}, {1000, 0.4f},
};

} // namespace

// 120 mm gives factor 3.0. A reference of 10 or less, a NaN (the negated test catches it) or
// anything above 1000 gives 0, and MapFlangePreview then draws every shape at the centre with zero
// size.
float PreviewScale(float reference) {
    if (!(reference > kScaleFrom))
        return 0;
    for (const ScaleStep& s : kScaleSteps)
        if (reference <= s.upTo)
            return s.factor;
    return 0;
}

namespace {

PreviewShape Circle(double x, double y, double r) {
    PreviewShape s{PreviewShape::Kind::Circle};
    s.x1 = x;
    s.y1 = y;
    s.radius = r;
    return s;
}

PreviewShape Line(FlangePoint a, FlangePoint b) {
    PreviewShape s{PreviewShape::Kind::Line};
    s.x1 = a.x;
    s.y1 = a.y;
    s.x2 = b.x;
    s.y2 = b.y;
    return s;
}

// Stored points include originShift. Subtracting it draws the holes about the flange centre, where
// the outline is drawn. A counterbore is drawn as a second circle around its hole.
void AddHoles(const HoleCircle& c, FlangePoint shift, std::vector<PreviewShape>& out) {
    const int n = std::clamp(c.count, 0, kMaxHolesPerCircle);
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(c.points[i].x) - shift.x;
        const double y = static_cast<double>(c.points[i].y) - shift.y;
        out.push_back(Circle(x, y, c.holeRadius));
        if (c.counterboreRadius != 0)
            out.push_back(Circle(x, y, c.counterboreRadius));
    }
}

bool TwoCircles(FlangeKind k) {
    return k == FlangeKind::RoundTwoCircles || k == FlangeKind::SquareTwoCircles;
}

// NaN becomes 0 and the value is clamped so that the conversion to int32_t cannot overflow.
int32_t Pixel(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); // truncated toward zero
}

} // namespace

// Builds the shapes in millimetres around the flange centre. A sector has no outer size, so it is
// scaled as if it were 150 mm. The outline is drawn even after a failed calculation; holes only
// when pointsValid is set.
FlangePreview BuildFlangePreview(const FlangeRecord& rec) {
    FlangePreview p;
    const FlangeGeometry& g = rec.mm;
    const FlangeKind k = rec.kind;
    p.reference = k == FlangeKind::Sector ? 150.0f : g.outerSize;
    auto& s = p.shapes;
    if (k == FlangeKind::Round || k == FlangeKind::RoundTwoCircles)
        s.push_back(Circle(0, 0, g.outerRadius));
    if (k == FlangeKind::Square || k == FlangeKind::SquareTwoCircles)
        for (int i = 0; i < 4; ++i)
            s.push_back(Line(g.corners[i], g.corners[(i + 1) % 4]));
    if (k != FlangeKind::Sector && k != FlangeKind::None) {
        if (g.innerRadius != 0)
            s.push_back(Circle(0, 0, g.innerRadius));
        if (g.collarRadius != 0)
            s.push_back(Circle(0, 0, g.collarRadius));
    }
    if (!rec.pointsValid)
        return p;
    AddHoles(g.a, rec.originShift, s);
    if (TwoCircles(k))
        AddHoles(g.b, rec.originShift, s);
    return p;
}

std::vector<PixelShape> MapFlangePreview(const FlangePreview& preview, int32_t width,
                                         int32_t height, float zoom) {
    // Pixels per millimetre are the scale factor / 1.5 × zoom; 100 mm gives 4 / 1.5 ≈ 2.67. y is
    // subtracted because screen y grows downward.
    const double s = PreviewScale(preview.reference) / 1.5 * zoom;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    std::vector<PixelShape> out;
    for (const PreviewShape& shape : preview.shapes) {
        PixelShape px{shape.kind};
        // A circle becomes its bounding square. On a 400 × 300 area, a circle at the centre with r
        // = 50 and s ≈ 2.67 gives x 200, y 150 and r 133, so left 67, top 17 and size 266.
        if (shape.kind == PreviewShape::Kind::Circle) {
            const int32_t x = Pixel(cx + shape.x1 * s);
            const int32_t y = Pixel(cy - shape.y1 * s);
            const int32_t r = Pixel(shape.radius * s);
            px.left = x - r;
            px.top = y - r;
            px.size = 2 * r;
        } else {
            px.x1 = Pixel(cx + shape.x1 * s);
            px.y1 = Pixel(cy - shape.y1 * s);
            px.x2 = Pixel(cx + shape.x2 * s);
            px.y2 = Pixel(cy - shape.y2 * s);
        }
        out.push_back(px);
    }
    return out;
}

// ---------------------------------------------------------------- report and NC

namespace {

bool IsCornerMode(OriginMode m) {
    return m == OriginMode::BottomLeft || m == OriginMode::BottomRight ||
           m == OriginMode::TopLeft || m == OriginMode::TopRight;
}

// Zero for anything a three-decimal format would show as "-0.000".
double Tidy(double v) {
    return std::fabs(v) < 0.0005 ? 0.0 : v;
}

// Where the flange centre lies in the workpiece coordinate system.
FlangeHole CentreInWorkpiece(const FlangeRecord& rec, int32_t unit) {
    switch (rec.originMode) {
    case OriginMode::RoundUserPoint:
    case OriginMode::UserPoint: return {rec.originShiftDisplay.x, rec.originShiftDisplay.y};
    case OriginMode::BottomLeft:
    case OriginMode::BottomRight:
    case OriginMode::TopLeft:
    case OriginMode::TopRight: {
        // In corner modes the centre lies opposite the corner reference: BottomLeft with outer 100
        // has reference (-50, -50), so the centre is at (50, 50). Centre modes return (0, 0).
        const FlangePoint ref = ToUnit(rec.cornerReference, unit);
        return {-static_cast<double>(ref.x), -static_cast<double>(ref.y)};
    }
    default: break;
    }
    return {};
}

int HoleCountOf(const FlangeRecord& rec, const HoleCircle& c) {
    // No holes are listed unless the last calculation produced points.
    return rec.pointsValid ? std::clamp(c.count, 0, kMaxHolesPerCircle) : 0;
}

// Hole coordinates are taken relative to ref. Hole (0, 50) with a bottom-left corner at (-50, -50)
// becomes (50, 100).
void AppendHoles(const HoleCircle& c, int count, FlangePoint ref, std::vector<FlangeHole>& out) {
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<double>(c.points[i].x) - ref.x,
                       static_cast<double>(c.points[i].y) - ref.y});
}

std::u16string CoordinateRow(int number, FlangeHole p) {
    // Number 3 with (12.5, -0.0001) gives "P0003 X:   12.500  / Y:    0.000"; Tidy keeps the tiny
    // negative from printing as -0.000.
    return u"P" + Format("%04i", number) + u" X: " + Format("%8.3f", Tidy(p.x)) + u"  /" + u" Y: " +
           Format("%8.3f", Tidy(p.y));
}

void AddCircleRows(ReportLines& lines, const HoleCircle& c, int count, bool sector,
                   TextId offsetLabel, const char* vf) {
    // The angle row shows the step worked out by the calculation and falls back to the typed angle
    // when none was set. Pitch and counterbore always show three decimals; the other sizes use the
    // unit's format vf.
    lines.Value(IDS_FLA_REPORT_HOLE_COUNT, kUnitNone, u"   " + Format("%i", count));
    lines.Value(IDS_FLA_REPORT_PITCH_CIRCLE, kUnitLength, Format(vf, c.pitchCircleDiameter));
    lines.Value(IDS_FLA_REPORT_HOLE_DIAMETER, kUnitLength, Format(vf, 2.0 * c.holeRadius));
    lines.Value(IDS_FLA_REPORT_PITCH, kUnitLength, Format("%6.3f", c.pitch));
    const float angle = c.stepAngle != 0 ? c.stepAngle : c.enteredAngle;
    lines.Value(sector ? IDS_FLA_REPORT_SECTOR_ANGLE : IDS_FLA_REPORT_ANGLE, kUnitDegrees,
                Format(vf, angle));
    lines.Value(offsetLabel, kUnitDegrees, Format(vf, c.angleOffset));
    lines.Value(IDS_FLA_REPORT_COUNTERBORE, kUnitLength,
                Format("%6.3f", 2.0 * c.counterboreRadius));
    lines.Dashes(44);
    lines.Empty();
}

// One line of the coordinate part; point rows can be left out when the list
// does not fit into the report.
struct BodyLine {
    std::u16string text;
    bool point;
};

// Joins the first count lines, each followed by a line break.
std::u16string JoinLines(const std::vector<BodyLine>& body, std::size_t count,
                         std::u16string_view lineBreak) {
    std::u16string s;
    for (std::size_t i = 0; i < count; ++i)
        s.append(body[i].text).append(lineBreak);
    return s;
}

// Head, coordinate part and trailer within the report buffer: when they do
// not fit, the coordinate part is cut after a whole row and names the number
// of points left out.
std::u16string FitReport(const std::u16string& head, const std::vector<BodyLine>& body,
                         const std::u16string& trailer, const TextLookup& texts,
                         std::u16string_view lineBreak) {
    std::u16string full = head + JoinLines(body, body.size(), lineBreak) + trailer;
    if (full.size() <= kReportLengthLimit)
        return full;
    // Rows are dropped from the end one at a time, starting with the last, and the left-out point
    // rows are counted again each round until head, kept rows, note and trailer fit. Heading and
    // dash rows do not add to the number in the note. If not even an empty body fits, the full
    // text is cut hard at the limit.
    for (std::size_t keep = body.size(); keep-- > 0;) {
        int omitted = 0;
        for (std::size_t i = keep; i < body.size(); ++i)
            omitted += body[i].point ? 1 : 0;
        std::u16string note = texts(IDS_FLA_REPORT_LIST_CUT) + u" " + Format("%i", omitted);
        note += lineBreak;
        std::u16string text = head + JoinLines(body, keep, lineBreak) + note + trailer;
        if (text.size() <= kReportLengthLimit)
            return text;
    }
    full.resize(kReportLengthLimit);
    return full;
}

} // namespace

// Refreshes the display copy first, so the coordinates come out in lengthUnit. The corner
// reference applies only to corner modes. Circle B's holes follow those of A.
std::vector<FlangeHole> FlangeHoleList(FlangeRecord& rec, uint8_t lengthUnit) {
    FillDisplayCopy(rec, lengthUnit);
    const FlangePoint ref =
        IsCornerMode(rec.originMode) ? ToUnit(rec.cornerReference, lengthUnit) : FlangePoint{};
    std::vector<FlangeHole> holes;
    AppendHoles(rec.display.a, HoleCountOf(rec, rec.display.a), ref, holes);
    if (TwoCircles(rec.kind))
        AppendHoles(rec.display.b, HoleCountOf(rec, rec.display.b), ref, holes);
    return holes;
}

std::u16string BuildFlangeReport(FlangeRecord& rec, const TextLookup& texts, uint8_t lengthUnit,
                                 std::u16string_view dateTimeStamp, std::u16string_view lineBreak,
                                 std::u16string_view lastDxfFile) {
    BuildDxfText(rec, kDxfVersionR12, lengthUnit); // display copy and report counts
    const bool sector = rec.kind == FlangeKind::Sector;
    const bool two = TwoCircles(rec.kind);
    // A one-circle flange reports no count for circle B.
    if (!two)
        rec.reportCountB = 0;
    // Inches get three decimals, millimetres one.
    const char* vf = lengthUnit == kLengthInch ? "%6.3f" : "%6.1f";
    const FlangeGeometry& d = rec.display;
    const FlangeHole centre = CentreInWorkpiece(rec, lengthUnit);

    ReportLines lines(texts, lengthUnit, lineBreak);
    lines.Heading(IDS_WINDOW_FLA, dateTimeStamp);
    lines.Text(IDS_FLA_REPORT_SUBTITLE);
    lines.Dashes(69);
    lines.Empty(2);
    lines.Text(IDS_INPUTS_HEADING);
    if (!sector) {
        lines.Empty();
        lines.Text(IDS_FLA_REPORT_FLANGE);
        lines.Value(IDS_FLA_REPORT_OUTER_DIAMETER, kUnitLength, Format(vf, d.outerSize));
        lines.Value(IDS_FLA_REPORT_INNER_DIAMETER, kUnitLength, Format(vf, 2.0 * d.innerRadius));
        lines.Value(IDS_FLA_REPORT_COLLAR_DIAMETER, kUnitLength, Format(vf, 2.0 * d.collarRadius));
    }
    lines.Value(IDS_FLA_REPORT_CENTRE_X, kUnitLength, Format(vf, Tidy(centre.x)));
    lines.Value(IDS_FLA_REPORT_CENTRE_Y, kUnitLength, Format(vf, Tidy(centre.y)));
    lines.Dashes(44);
    lines.Empty();
    if (!sector) {
        lines.Empty();
        lines.Text(IDS_FLA_REPORT_CIRCLE_A);
    }
    AddCircleRows(lines, d.a, d.a.count, sector, IDS_FLA_REPORT_OFFSET_A, vf);
    if (two) {
        lines.Empty();
        lines.Text(IDS_FLA_REPORT_CIRCLE_B);
        AddCircleRows(lines, d.b, d.b.count, sector, IDS_FLA_REPORT_OFFSET_B, vf);
    }
    lines.Empty();
    lines.Text(IDS_RESULTS_HEADING);
    lines.Empty();
    lines.Line(
        texts(IDS_FLA_REPORT_DXF_FILE) + u" " +
        (lastDxfFile.empty() ? texts(IDS_FLA_REPORT_NO_DXF_FILE) : std::u16string(lastDxfFile)));
    lines.Empty();
    lines.Text(IDS_FLA_REPORT_COORDINATES);
    lines.Empty(2);
    lines.Text(sector ? IDS_FLA_REPORT_SECTOR : IDS_FLA_REPORT_FLANGE);
    // The head is taken apart from the coordinate rows, so FitReport can cut the rows without
    // touching the head.
    const std::u16string head = lines.Take();

    const std::vector<FlangeHole> holes = FlangeHoleList(rec, lengthUnit);
    const std::u16string dashes(69, u'-');
    // Row P0001 is the flange centre, so holes are numbered from 2.
    std::vector<BodyLine> body{{CoordinateRow(1, centre), false}, {dashes, false}, {u"", false}};
    if (!sector)
        body.push_back({texts(IDS_FLA_REPORT_CIRCLE_A), false});
    const std::size_t countA = static_cast<std::size_t>(rec.reportCountA);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // The circle B heading goes in when the index reaches reportCountA, the count the
        // BuildDxfText call above leaves in rec.
        if (two && i == countA) {
            body.push_back({dashes, false});
            body.push_back({u"", false});
            body.push_back({texts(IDS_FLA_REPORT_CIRCLE_B), false});
        }
        body.push_back({CoordinateRow(static_cast<int>(i) + 2, holes[i]), true});
    }
    if (two && holes.size() == countA) { // circle B without points
        body.push_back({dashes, false});
        body.push_back({u"", false});
        body.push_back({texts(IDS_FLA_REPORT_CIRCLE_B), false});
    }
    // The trailer is three line breaks and a closing dash line.
    std::u16string trailer;
    for (int i = 0; i < 3; ++i)
        trailer += lineBreak;
    trailer += dashes;
    trailer += lineBreak;
    return FitReport(head, body, trailer, texts, lineBreak);
}

std::u16string BuildFlangeNcCode(FlangeRecord& rec, const TextLookup& texts, uint8_t lengthUnit) {
    // An empty hole list, as after a failed calculation, gives no code at all.
    const std::vector<FlangeHole> holes = FlangeHoleList(rec, lengthUnit);
    if (holes.empty())
        return {};
    // A comment ends at the first closing parenthesis.
    std::u16string name = texts(FlangeTypeText(rec.type));
    std::replace(name.begin(), name.end(), u'(', u' ');
    std::replace(name.begin(), name.end(), u')', u' ');
    // G81 is the standard drilling cycle of G-code, one line per hole, with four decimals in
    // inches and three in millimetres.
    const char* number = lengthUnit == kLengthInch ? "%.4f" : "%.3f";
    std::u16string nc = u"(" + name + u")\r\n";
    for (const FlangeHole& h : holes) {
        // In either unit any coordinate smaller than 0.0005 in magnitude is written as 0, so no
        // -0.000 appears.
        const double x = lengthUnit == kLengthInch && std::fabs(h.x) < 0.00005 ? 0.0 : Tidy(h.x);
        const double y = lengthUnit == kLengthInch && std::fabs(h.y) < 0.00005 ? 0.0 : Tidy(h.y);
        nc += u"G81 X" + Format(number, x) + u" Y" + Format(number, y) + u"\r\n";
    }
    return nc;
}

// ---------------------------------------------------------------- calculations plug-in

void FillPitchRequest(const FlangeInputs& in, FlangeCircle shown, WindowSwitchRequest& r) {
    // Builds a request for the pitch calculation. Slot 3 carries the hole diameter's bits, or 0
    // when it is empty, slot 4 the task code and slot 5 the shown circle.
    const float hole = shown == FlangeCircle::B ? in.b.holeDiameter : in.a.holeDiameter;
    r.SenderCode = kWindowFla;
    r.HandoverFlag = 1;
    r.HandoverValues[3] = hole != 0 ? HandoverBits(hole) : 0;
    r.HandoverValues[4] = kMicPitchCalculation;
    r.HandoverValues[5] = static_cast<uint32_t>(shown);
}

std::optional<FlaFieldText> ReturnedPitch(const AppState& s) {
    // Only an answer from kWindowMic is taken. Handover0 holds the pitch and Handover2 selects
    // circle A or B; a zero or non-finite pitch, or any other circle value, is dropped.
    if (s.RequestingWindowCode != kWindowMic)
        return std::nullopt;
    const float pitch = HandoverFloat(s.Handover0);
    if (pitch == 0 || !std::isfinite(pitch))
        return std::nullopt;
    if (s.Handover2 == static_cast<uint32_t>(FlangeCircle::A))
        return FlaFieldText{IDC_FLA_PITCH_A, Field(pitch)};
    if (s.Handover2 == static_cast<uint32_t>(FlangeCircle::B))
        return FlaFieldText{IDC_FLA_PITCH_B, Field(pitch)};
    return std::nullopt;
}

// ---------------------------------------------------------------- saved inputs

namespace {

constexpr std::size_t kSavedNameChars =
    sizeof(FlaSavedInputs::LastDxfFile) / sizeof(FlaSavedInputs::LastDxfFile[0]);

// A restored decimal: up to five decimals, at least two, so that an inch value
// comes back as stored and a millimetre value reads like a typed one.
std::u16string InputText(float value) {
    // 12.5 gives "12.50000" and is trimmed to "12.50"; 0.03125 stays as it is, and 100 gives
    // "100.00".
    std::u16string s = Format("%.5f", value);
    const std::size_t point = s.find(u'.');
    if (point != std::u16string::npos)
        while (s.size() > point + 3 && s.back() == u'0')
            s.pop_back();
    return s;
}

} // namespace

// Lengths are stored in millimetres whatever the window unit is; angles, counts and flags are
// stored as typed. An invalid type is saved as 0.
void SaveFlangeInputs(const FlangeInputs& in, FlangeCircle shown, bool autoOpen,
                      std::u16string_view lastDxfFile, FlaSavedInputs& part) {
    const int32_t u = in.lengthUnit;
    part.HoleDiameterA = ToMm(in.a.holeDiameter, u);
    part.CounterboreDiameterA = ToMm(in.a.counterboreDiameter, u);
    part.AngleOffsetA = in.a.angleOffset;
    part.PitchCircleDiameterA = ToMm(in.a.pitchCircleDiameter, u);
    part.HoleDiameterB = ToMm(in.b.holeDiameter, u);
    part.CounterboreDiameterB = ToMm(in.b.counterboreDiameter, u);
    part.AngleOffsetB = in.b.angleOffset;
    part.PitchCircleDiameterB = ToMm(in.b.pitchCircleDiameter, u);
    part.OuterDiameter = ToMm(in.outerDiameter, u);
    part.InnerDiameter = ToMm(in.innerDiameter, u);
    part.OriginX = ToMm(in.originX, u);
    part.OriginY = ToMm(in.originY, u);
    part.PitchA = ToMm(in.a.pitch, u);
    part.PitchB = ToMm(in.b.pitch, u);
    part.CollarDiameter = ToMm(in.collarDiameter, u);
    part.AngleA = in.a.angle;
    part.AngleB = in.b.angle;
    part.HoleCountA = in.a.count;
    part.HoleCountB = in.b.count;
    part.ShownCircle = static_cast<int32_t>(shown);
    part.CircleAShown = shown == FlangeCircle::A;
    part.CircleBShown = shown == FlangeCircle::B;
    part.AutoOpen = autoOpen;
    part.FlangeType = in.type < kFlangeTypeCount ? in.type : 0;
    part.AutoOffsetA = in.a.autoOffset;
    part.AutoOffsetB = in.b.autoOffset;
    part.OriginChoice = static_cast<uint8_t>(in.origin);
    // The name keeps at most one character less than the array, so a terminating zero always fits.
    const std::size_t n = std::min(lastDxfFile.size(), kSavedNameChars - 1);
    // The whole array is zeroed first so that no tail of a longer earlier name remains.
    std::fill(std::begin(part.LastDxfFile), std::end(part.LastDxfFile), u'\0');
    std::copy_n(lastDxfFile.data(), n, part.LastDxfFile);
    // Valid is set last. RestoreFlangeInputs ignores the part unless Valid is exactly 1.
    part.Valid = 1;
}

namespace {

// Puts one saved circle back into the window's unit; angles and the count stay as stored.
void RestoreCircle(float hole, float counterbore, float offset, float pitchCircle, float pitch,
                   float angle, int32_t count, bool autoOffset, int32_t unit,
                   FlangeCircleInputs& c) {
    c.count = count;
    c.holeDiameter = ToUnit(hole, unit);
    c.counterboreDiameter = ToUnit(counterbore, unit);
    c.angleOffset = offset;
    c.pitchCircleDiameter = ToUnit(pitchCircle, unit);
    c.pitch = ToUnit(pitch, unit);
    c.angle = angle;
    c.autoOffset = autoOffset;
}

void CircleFields(const FlangeCircleInputs& c, const CircleIds& ids,
                  std::vector<FlaFieldText>& out) {
    out.push_back({ids.count, Format("%i", c.count)});
    out.push_back({ids.pitchCircle, InputText(c.pitchCircleDiameter)});
    out.push_back({ids.hole, InputText(c.holeDiameter)});
    out.push_back({ids.pitch, InputText(c.pitch)});
    out.push_back({ids.angle, InputText(c.angle)});
    out.push_back({ids.offset, InputText(c.angleOffset)});
    out.push_back({ids.counterbore, InputText(c.counterboreDiameter)});
}

// Any byte outside the range from BottomLeft to UserPoint becomes the centre.
OriginChoice SavedOrigin(uint8_t v) {
    if (v >= static_cast<uint8_t>(OriginChoice::BottomLeft) &&
        v <= static_cast<uint8_t>(OriginChoice::UserPoint))
        return static_cast<OriginChoice>(v);
    return OriginChoice::Centre;
}

} // namespace

FlangeRestored RestoreFlangeInputs(const FlaSavedInputs& p, uint8_t lengthUnit,
                                   bool autoOpenDefault) {
    FlangeRestored r;
    r.inputs.lengthUnit = lengthUnit;
    // Without a valid part, only the unit and the default auto-open flag are set, and everything
    // else keeps its default.
    if (p.Valid != 1) {
        r.autoOpen = autoOpenDefault;
        return r;
    }
    const int32_t u = lengthUnit;
    FlangeInputs& in = r.inputs;
    RestoreCircle(p.HoleDiameterA, p.CounterboreDiameterA, p.AngleOffsetA, p.PitchCircleDiameterA,
                  p.PitchA, p.AngleA, p.HoleCountA, p.AutoOffsetA != 0, u, in.a);
    RestoreCircle(p.HoleDiameterB, p.CounterboreDiameterB, p.AngleOffsetB, p.PitchCircleDiameterB,
                  p.PitchB, p.AngleB, p.HoleCountB, p.AutoOffsetB != 0, u, in.b);
    in.outerDiameter = ToUnit(p.OuterDiameter, u);
    in.innerDiameter = ToUnit(p.InnerDiameter, u);
    in.collarDiameter = ToUnit(p.CollarDiameter, u);
    in.originX = ToUnit(p.OriginX, u);
    in.originY = ToUnit(p.OriginY, u);
    in.type = p.FlangeType < kFlangeTypeCount ? p.FlangeType : 0;
    in.origin = SavedOrigin(p.OriginChoice);
    // Circle B is shown again only when it was saved that way and the restored type has two
    // circles.
    r.shown =
        p.ShownCircle == static_cast<int32_t>(FlangeCircle::B) && CircleCountOfType(in.type) == 2
            ? FlangeCircle::B
            : FlangeCircle::A;
    r.autoOpen = p.AutoOpen != 0;
    const char16_t* name = p.LastDxfFile;
    // The name is read up to its first zero, within one character less than the array, so a
    // missing terminator cannot carry the read past the array.
    r.lastDxfFile.assign(name, std::find(name, name + kSavedNameChars - 1, u'\0'));
    CircleFields(in.a, kFieldsA, r.fields);
    CircleFields(in.b, kFieldsB, r.fields);
    r.fields.push_back({IDC_FLA_OUTER, InputText(in.outerDiameter)});
    r.fields.push_back({IDC_FLA_INNER, InputText(in.innerDiameter)});
    r.fields.push_back({IDC_FLA_COLLAR, InputText(in.collarDiameter)});
    r.fields.push_back({IDC_FLA_ORIGIN_X, InputText(in.originX)});
    r.fields.push_back({IDC_FLA_ORIGIN_Y, InputText(in.originY)});
    return r;
}

// ---------------------------------------------------------------- typed inputs

namespace {

// Returns the float that a decimal field writes to, or nullptr. Counts are not listed here because
// they are integers.
float* DecimalInput(FlangeInputs& in, int id) {
    switch (id) {
    case IDC_FLA_PITCH_CIRCLE_A: return &in.a.pitchCircleDiameter;
    case IDC_FLA_PITCH_CIRCLE_B: return &in.b.pitchCircleDiameter;
    case IDC_FLA_HOLE_A: return &in.a.holeDiameter;
    case IDC_FLA_HOLE_B: return &in.b.holeDiameter;
    case IDC_FLA_PITCH_A: return &in.a.pitch;
    case IDC_FLA_PITCH_B: return &in.b.pitch;
    case IDC_FLA_ANGLE_A: return &in.a.angle;
    case IDC_FLA_ANGLE_B: return &in.b.angle;
    case IDC_FLA_OFFSET_A: return &in.a.angleOffset;
    case IDC_FLA_OFFSET_B: return &in.b.angleOffset;
    case IDC_FLA_COUNTERBORE_A: return &in.a.counterboreDiameter;
    case IDC_FLA_COUNTERBORE_B: return &in.b.counterboreDiameter;
    case IDC_FLA_OUTER: return &in.outerDiameter;
    case IDC_FLA_INNER: return &in.innerDiameter;
    case IDC_FLA_COLLAR: return &in.collarDiameter;
    case IDC_FLA_ORIGIN_X: return &in.originX;
    case IDC_FLA_ORIGIN_Y: return &in.originY;
    default: return nullptr;
    }
}

} // namespace

void StoreFlangeInput(FlangeInputs& in, int controlId, double value) {
    if (controlId == IDC_FLA_COUNT_A || controlId == IDC_FLA_COUNT_B) {
        FlangeCircleInputs& c = controlId == IDC_FLA_COUNT_A ? in.a : in.b;
        // The cast drops the fraction, so 6.9 is stored as 6. Ids that DecimalInput does not know
        // are ignored.
        c.count = static_cast<int32_t>(value);
    } else if (float* stored = DecimalInput(in, controlId)) {
        *stored = static_cast<float>(value);
    }
}

} // namespace lvt
