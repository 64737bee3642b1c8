#pragma once
// Flanges (function FLA, window code 126, dialog 830): the bolt holes of a
// flange on one or two hole circles, for nine flange types (round or square,
// one or two circles, with or without a centring collar, or a sector).
//
// Everything here is portable: the geometry (RotatePoint, RadiusFromPitch,
// PitchFromRadius, RequiredOuterDiameter), the calculation of "Berechnen" into
// a FlangeRecord, the texts the window writes into its fields, the hand-ins
// when the user leaves a count or angle field, the visibility of the controls
// per type, the preview as drawing data, the report with its coordinate list,
// the holes as NC blocks, the hand-over to the calculations plug-in and the
// saved inputs. The dialog procedure only reads its fields into FlangeInputs,
// calls these functions and writes back what they return. The DXF text is
// built by design/dxf_writer.h.
//
// Geometry is kept in millimetres and degrees. Angles turn clockwise from the
// vertical: the first hole of a circle lies straight above its centre unless
// its angle offset turns it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "text_ids.h"

namespace lvt {

// ---------------------------------------------------------------- types

constexpr int kFlangeTypeCount = 9; // positions 0..8 of the type list
constexpr uint8_t kFlangeTypeSector = 8;
constexpr int kMaxHolesPerCircle = 100; // points per hole circle
constexpr int kFlaReportKind = 3;       // report folder "FLA\"

enum class FlangeKind : uint8_t {
    None = 0,
    Round = 1, // one hole circle
    RoundTwoCircles = 2,
    Square = 3, // one hole circle
    SquareTwoCircles = 4,
    Sector = 8, // free form: holes on an arc, one circle
};

enum class CounterboreMode : uint8_t { Unset = 0, None = 1, OnlyA = 2, OnlyB = 3, Both = 4 };

// Where the workpiece origin lies, as the calculation records it.
enum class OriginMode : uint8_t {
    Unset = 0,
    RoundCentre = 1,
    RoundUserPoint = 2,
    BottomLeft = 3,
    BottomRight = 4,
    TopLeft = 5,
    TopRight = 6,
    SquareCentre = 7,
    UserPoint = 8, // square types with a user point, and the sector always
};

// The origin radio buttons, numbered as the saved inputs keep them.
enum class OriginChoice : uint8_t {
    BottomLeft = 1,
    BottomRight = 2,
    TopLeft = 3,
    TopRight = 4,
    Centre = 5,
    UserPoint = 6,
};

enum class FlangeCircle : uint8_t { A = 1, B = 2 };

// Which of pitch-circle diameter P, pitch S and angle W the last resolution
// worked out; it decides what a later calculation with all three given
// clears. One value for the whole program run, shared by both circles.
enum class ResolutionMode : uint8_t {
    None = 0,
    PitchCircleCleared = 1, // P = 0, S and W given
    AngleCleared = 2,       // P and S given, W = 0
    PitchCleared = 3,       // P and W given, S = 0
};

FlangeKind KindOfType(uint8_t type);
int CircleCountOfType(uint8_t type); // 1 or 2
bool HasCollar(uint8_t type);        // the odd types 1, 3, 5, 7
bool IsRoundType(uint8_t type);      // 0..3
bool IsSquareType(uint8_t type);     // 4..7
bool IsSector(uint8_t type);
// String ID of the type list entry (65392 to 65400).
TextId FlangeTypeText(uint8_t type);

// ---------------------------------------------------------------- record

struct FlangePoint {
    float x = 0;
    float y = 0;
};

struct HoleCircle {
    int32_t count = 0;
    float reserved[2] = {0, 0};
    float pitch = 0;  // chord between neighbouring hole centres
    float radius = 0; // of the hole circle
    float pitchCircleDiameter = 0;
    float stepAngle = 0;    // degrees, computed
    float enteredAngle = 0; // degrees, "Winkel Bohrungen"
    float counterboreRadius = 0;
    float holeRadius = 0;
    float angleOffset = 0;                  // degrees, of the first hole
    FlangePoint points[kMaxHolesPerCircle]; // hole centres including the origin shift
};
static_assert(sizeof(HoleCircle) == 44 + 8 * kMaxHolesPerCircle, "HoleCircle layout");

// Circle A to collar radius: once in mm, once in the display or export unit.
struct FlangeGeometry {
    HoleCircle a; // inner hole circle
    HoleCircle b; // outer hole circle
    // Square outline about the flange centre, without origin shift:
    // (h, h), (h, -h), (-h, -h), (-h, h), h = half the side length.
    FlangePoint corners[4];
    float outerSize = 0; // outer diameter of a round flange, side length of a square one
    float innerRadius = 0;
    float outerRadius = 0;
    float collarRadius = 0;
};

// One per open window. The DXF text is not kept here: BuildDxfText returns it.
struct FlangeRecord {
    int32_t reportCountA = 0; // set by BuildDxfText; the report lists this many holes
    int32_t reportCountB = 0;
    int32_t countsValid = 0;
    FlangeKind kind = FlangeKind::None;
    uint8_t type = 0;
    CounterboreMode counterboreMode = CounterboreMode::Unset;
    OriginMode originMode = OriginMode::Unset;
    FlangeGeometry mm;
    // mm converted to a display or export unit (FillDisplayCopy): counts
    // copied, angles unconverted.
    FlangeGeometry display;
    FlangePoint cornerReference;    // the corner chosen as origin (mm), 0,0 otherwise
    FlangePoint originShift;        // user origin (mm) added to every hole point
    FlangePoint originShiftDisplay; // the same in the unit of the display copy
    // 1 when the last calculation computed the hole points; after a failed
    // check the point lists are empty and neither report nor DXF lists holes.
    uint8_t pointsValid = 0;
    float requiredOuterDiameterA = 0; // RequiredOuterDiameter (mm)
    float requiredOuterDiameterB = 0;
    float requiredOuterDiameter = 0;
};

// Fills rec.display and rec.originShiftDisplay from rec.mm in lengthUnit
// (0 mm, 1 inch: divided by 25.400051 and rounded to five decimals).
void FillDisplayCopy(FlangeRecord& rec, int32_t lengthUnit);

// ---------------------------------------------------------------- geometry

struct PointD {
    double x = 0;
    double y = 0;
};

// pi as this program has always taken it.
constexpr double kFlaPi = 3.14159265359;

// Rounded to three decimals half away from zero; zero stays (plus) zero.
double RoundCoordinate(double v);

// (x, y) turned clockwise by angle degrees (when Y points up), each result
// rounded with RoundCoordinate.
PointD RotatePoint(double x, double y, double angleDegrees);

// Radius, pitch-circle diameter and step angle 360 / count from the pitch.
// Nothing changes when 2 sin(step / 2) vanishes (one hole) or count is not
// positive. Returns whether it changed the circle.
bool RadiusFromPitch(HoleCircle& c);

// The chord of angle degrees on radius: sqrt(2r^2 - cos(w) 2r^2).
float PitchFromRadius(float radius, double angleDegrees);

struct RequiredDiameters {
    float a = 0;    // 2 e(A)
    float b = 0;    // 2 e(B)
    float both = 0; // 2 max(e(A), e(B))
};
// e = radius + (counterbore radius, else hole radius) + 1 mm for a circle with
// radius and hole radius, else 0.
RequiredDiameters RequiredOuterDiameter(const HoleCircle& a, const HoleCircle& b);

// The points of a circle: the first at (0, radius) turned by the angle
// offset, each further one the previous (rounded, unshifted) point turned by
// the step angle; every point stored with shift added, the unused ones 0.
// At most 100 points are computed.
void ComputeCirclePoints(HoleCircle& c, FlangePoint shift);

// ---------------------------------------------------------------- inputs

// One circle's fields as typed, in the display unit.
struct FlangeCircleInputs {
    int32_t count = 0;
    float pitchCircleDiameter = 0;
    float holeDiameter = 0;
    float pitch = 0;
    float angle = 0; // "Winkel Bohrungen"
    float angleOffset = 0;
    float counterboreDiameter = 0;
    bool autoOffset = false; // "Auto"
};

// The window's inputs in the display unit of lengthUnit (0 mm, 1 inch).
struct FlangeInputs {
    FlangeCircleInputs a;
    FlangeCircleInputs b;
    float outerDiameter = 0; // side length for square types
    float innerDiameter = 0;
    float collarDiameter = 0;
    float originX = 0; // user origin
    float originY = 0;
    uint8_t type = 0;
    OriginChoice origin = OriginChoice::Centre;
    uint8_t lengthUnit = 0;
};

// A value typed into the input field controlId (counts whole, the others
// as they are); other controls are ignored.
void StoreFlangeInput(FlangeInputs& in, int controlId, double value);

using FlaFieldText = FieldText;

// A message box: text and caption (error icon).
struct FlaMessage {
    TextId text;
    TextId caption;
};

// ---------------------------------------------------------------- calculation

struct FlangeCalculation {
    // The hole points were computed; only then may a DXF file be written.
    bool pointsComputed = false;
    // Field texts to write, in this order: angle offsets of ticked "Auto"
    // boxes and a proposed outer diameter (also after a failed check), then on
    // success the resolved pitch-circle diameters, pitches or angles.
    std::vector<FlaFieldText> fields;
    // Messages to show one after the other (a failed check of circle A may be
    // followed by the missing count of circle B).
    std::vector<FlaMessage> messages;
};

// "Berechnen": fills rec (point lists, radii, corners, origin) from the
// inputs. mode is the resolution mode of the program run, read and updated.
// After a failed check the point lists stay cleared. The window counts as
// calculated either way (report, DXF export and auto-open are enabled).
FlangeCalculation CalculateFlange(const FlangeInputs& in, ResolutionMode& mode, FlangeRecord& rec);

// ---------------------------------------------------------------- field hand-ins

// Leaving a count field: the angle field of that circle shows 360 / count
// ("%6.2f"); circle A not for the sector. Nothing for a count below 1.
std::optional<FlaFieldText> CountFieldLeft(uint8_t type, FlangeCircle circle, int32_t count);

// Leaving an angle field with a value w != 0 (circle A not for the sector):
// the count field shows 360 / w ("%6.2f") when that is a whole number within
// 0.01, otherwise "0".
std::optional<FlaFieldText> AngleFieldLeft(uint8_t type, FlangeCircle circle, float angle);

struct PitchCircleResult {
    std::vector<FlaFieldText> fields; // pitch-circle diameter and angle, "%6.2f"
    std::optional<FlaMessage> message;
};

// "Erm." beside the pitch-circle diameter: the diameter and the step angle of
// the shown circle from its count and pitch, or message 65481 when one of them
// is 0.
PitchCircleResult PitchCircleFromPitch(const FlangeInputs& in, FlangeCircle shown);

// ---------------------------------------------------------------- window behaviour

struct FlangeTypeChange {
    FlangeCircle shown = FlangeCircle::A;
    OriginChoice origin = OriginChoice::Centre;
    std::vector<FlaFieldText> fields; // the collar diameter "  0.00" for types without collar
};

// Another flange type was chosen: the record is wiped; a one-circle type, or
// a two-circle type chosen after a one-circle one, shows circle A; the sector
// selects the bottom-left corner when centre or user point was chosen, and a
// round type selects the centre when a corner was chosen (round types have no
// corners).
FlangeTypeChange ChangeFlangeType(uint8_t oldType, uint8_t newType, FlangeCircle shown,
                                  OriginChoice origin, FlangeRecord& rec);

// What choosing an origin radio button writes: "0" into both origin fields for
// the centre, nothing otherwise.
std::vector<FlaFieldText> OriginChoiceTexts(OriginChoice choice);

// The radio button of a choice and the choice of a radio button.
uint16_t OriginChoiceControl(OriginChoice choice);
std::optional<OriginChoice> OriginChoiceOfControl(uint16_t controlId);

struct FlaControlState {
    uint16_t controlId;
    bool visible;
};

// Visibility of every control that depends on the type, the shown circle or
// the origin choice.
std::vector<FlaControlState> FlangeControlVisibility(uint8_t type, FlangeCircle shown,
                                                     OriginChoice origin);

// Report, DXF export and auto-open are enabled after the first calculation.
extern const uint16_t kFlaEnabledAfterCalculation[3];

// Label of a control: text and the unit kind appended when a language library
// is loaded (SetControlTextWithUnit; kUnitNone for none).
struct FlaLabel {
    uint16_t controlId;
    TextId text;
    int32_t unitKind;
};
// The labels of a type (the sector has its own angle and origin labels).
std::vector<FlaLabel> FlangeLabels(uint8_t type);

struct FlaControlText {
    uint16_t controlId;
    TextId text;
};
// Buttons, radio buttons, check boxes and group boxes (SetControlText).
extern const FlaControlText kFlaControlTexts[19];

struct FlaToolTip {
    uint16_t controlId;
    TextId text;
};
// Tool tips of a type, in slot order (at most 50).
std::vector<FlaToolTip> FlangeToolTips(uint8_t type);

// The origin radio buttons sit on markers of the sketch: the flange centre,
// the user point and the four corners of the square, given here as the
// marker centres in client pixels (the sketches are painted in pixels). The
// template places the buttons for the usual dialog font; the window moves each
// one so that its circle is centred on its marker, whatever the font.
struct FlaMarker {
    uint16_t controlId;
    int32_t x;
    int32_t y;
};
extern const FlaMarker kFlaOriginMarkers[6];

struct FlaSketch {
    uint16_t resourceId; // PNG resource
    int32_t x;           // client position in pixels
    int32_t y;
};
FlaSketch FlangeSketch(uint8_t type);

// How an edit field checks typed text (CheckInputText mode, integers only);
// nothing for a control that is not an edit field of the window.
struct FlaFieldCheck {
    int32_t mode;
    bool integerOnly;
};
std::optional<FlaFieldCheck> FlangeFieldCheck(uint16_t controlId);

// The coupled fields (count, angle, pitch-circle diameter and pitch of both
// circles) offer "*Korrespondierende Felder löschen" in their context menu.
bool IsCoupledField(uint16_t controlId);
// The fields that command sets to "0": from a pitch-circle diameter or pitch,
// both of these; from a count or angle, count, angle and pitch of that circle.
std::vector<uint16_t> CorrespondingFields(uint16_t controlId);

// ---------------------------------------------------------------- preview

// Window geometry of the preview (pixels).
constexpr int32_t kFlaPreviewWidth = 415;
constexpr int32_t kFlaPreviewHeight = 480;
constexpr int32_t kFlaPreviewLeft = 800; // from the left client edge
constexpr int32_t kFlaPreviewTop = 10;
constexpr int32_t kFlaPreviewWidening = 420; // the window grows by this much

constexpr float kZoomStart = 1.0f;
// "Zoom+": 0.1 more, at most 10.
float ZoomIn(float zoom);
// "Zoom-": 0.1 less while above 0.2, else 0.1.
float ZoomOut(float zoom);

// Factor of the reference size (outer diameter, side length, 150 for the
// sector) by ranges with exclusive lower and inclusive upper bounds; 0
// outside (10, 1000].
float PreviewScale(float reference);

// A figure in mm about the flange centre (x to the right, y up).
struct PreviewShape {
    enum class Kind : uint8_t { Circle, Line };
    Kind kind;
    double x1 = 0; // circle: centre
    double y1 = 0;
    double radius = 0;
    double x2 = 0; // line: end point
    double y2 = 0;
};

struct FlangePreview {
    float reference = 0;              // size that picks the scale (mm)
    std::vector<PreviewShape> shapes; // in drawing order
};

// The preview of the last calculation: outline (circle or square), inner and
// collar circles, then each hole with its counterbore, circle A before B. The
// hole points are taken relative to the flange centre, so the flange is drawn
// centred whatever origin is chosen.
FlangePreview BuildFlangePreview(const FlangeRecord& rec);

// A figure in client pixels: a circle as the square of its ellipse (left, top,
// size), a line by its end points.
struct PixelShape {
    PreviewShape::Kind kind;
    int32_t left = 0;
    int32_t top = 0;
    int32_t size = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// The preview mapped into a client area of width x height pixels: scale
// PreviewScale(reference) / 1.5 * zoom, centre at (width / 2, height / 2), y
// up; pixel values truncated.
std::vector<PixelShape> MapFlangePreview(const FlangePreview& preview, int32_t width,
                                         int32_t height, float zoom);

// ---------------------------------------------------------------- report and NC

// The report text (every line ending with lineBreak) from the last
// calculation in lengthUnit. Builds the DXF text first, which refreshes the
// display copy and the report counts. Coordinates of the corner origins are
// given relative to the chosen corner. A coordinate list too long for the
// report buffer ends with the number of points left out.
std::u16string BuildFlangeReport(FlangeRecord& rec, const TextLookup& texts, uint8_t lengthUnit,
                                 std::u16string_view dateTimeStamp, std::u16string_view lineBreak,
                                 std::u16string_view lastDxfFile);

struct FlangeHole {
    double x = 0;
    double y = 0;
};
// The holes as the report lists them (circle A, then B), in lengthUnit.
std::vector<FlangeHole> FlangeHoleList(FlangeRecord& rec, uint8_t lengthUnit);

// "Copy the holes as NC code": a comment line naming the flange type, then
// one "G81 X.. Y.." block per hole in the order of the report, in lengthUnit
// (three decimals in mm, four in inch), lines ending with CR LF. Empty when
// the last calculation computed no points.
std::u16string BuildFlangeNcCode(FlangeRecord& rec, const TextLookup& texts, uint8_t lengthUnit);

// ---------------------------------------------------------------- calculations plug-in

// Number of the pitch calculation of the calculations plug-in.
constexpr uint32_t kMicPitchCalculation = 14;

// "Erm." beside the pitch: SenderCode 126, HandoverFlag 1, value 3 the hole
// diameter of the shown circle (f32 bits, display unit, only when not 0),
// value 4 the pitch calculation, value 5 the shown circle. The window adds
// its handle as SenderWindow and sends UM_OPEN_MIC.
void FillPitchRequest(const FlangeInputs& in, FlangeCircle shown, WindowSwitchRequest& r);

// The pitch the plug-in returned (RequestingWindowCode 133, Handover0 the
// pitch, Handover2 the circle), as the text of the pitch field of that circle;
// nothing when the window was not opened by the plug-in or the pitch is 0.
std::optional<FlaFieldText> ReturnedPitch(const AppState& s);

// ---------------------------------------------------------------- saved inputs

// Writes the inputs (converted to mm) with the flags and the last DXF file
// name (cut to 256 characters) into the flange part and marks it valid.
void SaveFlangeInputs(const FlangeInputs& in, FlangeCircle shown, bool autoOpen,
                      std::u16string_view lastDxfFile, FlaSavedInputs& part);

struct FlangeRestored {
    FlangeInputs inputs; // in the display unit
    FlangeCircle shown = FlangeCircle::A;
    bool autoOpen = false;
    std::u16string lastDxfFile;
    std::vector<FlaFieldText> fields; // every edit field, in the display unit
};

// The saved part when it is valid, else the defaults: type 0, circle A
// shown, origin centre, empty fields and autoOpenDefault
// (OpenReportsAutomatically).
FlangeRestored RestoreFlangeInputs(const FlaSavedInputs& part, uint8_t lengthUnit,
                                   bool autoOpenDefault);

} // namespace lvt
