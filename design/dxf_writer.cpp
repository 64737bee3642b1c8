/*
 * Builds the whole DXF text of a flange as UTF-16 lines, and holds the helpers the save dialog
 * needs to pick the file and its unit. BuildDxfText converts the record's display copy to the
 * export unit and writes the header. It then hands the text to the entity writer of the flange
 * kind, appends the trailer and cuts the result to the window's buffer. Every entity writer builds
 * its output from DxfCircleText and DxfLineText, which format each coordinate through DxfNumber.
 * The hole writers take their count from HoleCount, so a record without computed points gets no
 * holes. Outline, bore and collar are shifted by the chosen origin, while hole points already hold
 * a user origin and only take a corner offset.
 */
#include "design/dxf_writer.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"

namespace lvt {

namespace {

// Indexed by versionCode - 1: code 1 gives "AC1009" and code 10 gives "AC1033".
constexpr const char16_t* kVersions[] = {u"AC1009", u"AC1012", u"AC1014", u"AC1015", u"AC1018",
                                         u"AC1021", u"AC1024", u"AC1027", u"AC1032", u"AC1033"};

// Appends lines, each ended by a single line feed.
void Lines(std::u16string& out, std::initializer_list<std::u16string_view> lines) {
    for (std::u16string_view l : lines)
        out.append(l).push_back(u'\n');
}

// Maps the export unit to the $INSUNITS value; any other unit code gives 0.
int32_t InsUnits(int32_t unitCode) {
    switch (unitCode) {
    case kDxfUnitMillimetre: return 4;
    case kDxfUnitInch: return 1;
    default: break;
    }
    return 0;
}

struct Offset {
    double x = 0;
    double y = 0;
};

// Zero when the last calculation gave no points; otherwise the count is clamped, so a negative
// count draws nothing and Holes never reads past kMaxHolesPerCircle points.
int HoleCount(const FlangeRecord& rec, const HoleCircle& c) {
    return rec.pointsValid ? std::clamp(c.count, 0, kMaxHolesPerCircle) : 0;
}

// One CIRCLE per point of the circle with the given radius; the points plus
// offset (the corner origins) or as they are (they already hold the user
// origin).
void Holes(std::u16string& out, const HoleCircle& c, int count, double radius, Offset offset) {
    for (int i = 0; i < count; ++i)
        out += DxfCircleText(c.points[i].x + offset.x, c.points[i].y + offset.y, radius);
}

// All n hole circles come first, then a second run of n counterbores on the same centres.
void HolesAndCounterbores(std::u16string& out, const FlangeRecord& rec, const HoleCircle& c,
                          bool counterbores, Offset offset) {
    const int n = HoleCount(rec, c);
    Holes(out, c, n, c.holeRadius, offset);
    if (counterbores)
        Holes(out, c, n, c.counterboreRadius, offset);
}

// True when the record's counterbore mode is one of the given modes.
bool Mode(const FlangeRecord& rec, std::initializer_list<CounterboreMode> modes) {
    return std::find(modes.begin(), modes.end(), rec.counterboreMode) != modes.end();
}

void RoundEntities(std::u16string& out, const FlangeRecord& rec) {
    const FlangeGeometry& g = rec.display;
    Offset o;
    // Only the user point shifts the bore, outline and collar; the hole circles get a zero offset
    // because their points hold that origin already.
    if (rec.originMode == OriginMode::RoundUserPoint)
        o = {rec.originShiftDisplay.x, rec.originShiftDisplay.y};
    out += DxfCircleText(o.x, o.y, g.innerRadius); // also without a bore
    out += DxfCircleText(o.x, o.y, g.outerRadius);
    // Circle A takes counterbores for OnlyA or Both and circle B for OnlyB or Both.
    const auto A = {CounterboreMode::OnlyA, CounterboreMode::Both};
    const auto B = {CounterboreMode::OnlyB, CounterboreMode::Both};
    HolesAndCounterbores(out, rec, g.a, Mode(rec, A), {});
    if (rec.kind == FlangeKind::RoundTwoCircles)
        HolesAndCounterbores(out, rec, g.b, Mode(rec, B), {});
    // A collar radius of 0 means there is no collar, so no circle is written for it.
    if (g.collarRadius != 0)
        out += DxfCircleText(o.x, o.y, g.collarRadius);
}

// The offset moves the chosen corner to the drawing origin.
Offset SquareOffset(const FlangeRecord& rec) {
    // Corner order as the switch reads it: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
    // any other mode leaves the offset at zero.
    const FlangePoint* c = rec.display.corners;
    FlangePoint p{};
    switch (rec.originMode) {
    case OriginMode::BottomLeft: p = c[0]; break;
    case OriginMode::BottomRight: p = c[3]; break;
    case OriginMode::TopLeft: p = c[1]; break;
    case OriginMode::TopRight: p = c[2]; break;
    case OriginMode::UserPoint: p = rec.originShiftDisplay; break;
    default: break;
    }
    return {p.x, p.y};
}

void SquareEntities(std::u16string& out, const FlangeRecord& rec) {
    const FlangeGeometry& g = rec.display;
    const Offset o = SquareOffset(rec);
    // The index (i + 1) % 4 closes the outline, so the fourth LINE runs from corner 3 back to
    // corner 0.
    for (int i = 0; i < 4; ++i) {
        const FlangePoint a = g.corners[i];
        const FlangePoint b = g.corners[(i + 1) % 4];
        out += DxfLineText(a.x + o.x, a.y + o.y, b.x + o.x, b.y + o.y);
    }
    out += DxfCircleText(o.x, o.y, g.innerRadius);
    if (g.collarRadius != 0)
        out += DxfCircleText(o.x, o.y, g.collarRadius);
    // The hole points hold the user origin already; the corners do not.
    const bool corner =
        rec.originMode >= OriginMode::BottomLeft && rec.originMode <= OriginMode::TopRight;
    // For UserPoint the holes get no offset; only a corner origin moves them with the outline.
    const Offset holes = corner ? o : Offset{};
    const bool two = rec.kind == FlangeKind::SquareTwoCircles;
    // With one circle only OnlyA draws counterbores; Both counts only for the two-circle kind.
    const bool counterboresA = two ? Mode(rec, {CounterboreMode::OnlyA, CounterboreMode::Both})
                                   : Mode(rec, {CounterboreMode::OnlyA});
    HolesAndCounterbores(out, rec, g.a, counterboresA, holes);
    if (two)
        HolesAndCounterbores(out, rec, g.b,
                             Mode(rec, {CounterboreMode::OnlyB, CounterboreMode::Both}), holes);
}

// A sector has no outline and no bore: only its holes and counterbores.
void SectorEntities(std::u16string& out, const FlangeRecord& rec) {
    HolesAndCounterbores(out, rec, rec.display.a, Mode(rec, {CounterboreMode::OnlyA}), {});
}

} // namespace

std::u16string DxfVersionValue(int32_t versionCode) {
    // Keeps the kVersions index inside its ten entries.
    if (versionCode < 1 || versionCode > 10)
        return {};
    return kVersions[versionCode - 1];
}

std::u16string DxfNumber(double value) {
    // Without this, -0.0004 would print as "-0.000"; clearing it gives "0.000".
    if (std::fabs(value) < 0.0005)
        value = 0;
    return Format("%.3f", value);
}

std::u16string DxfHeaderText(int32_t versionCode, int32_t unitCode) {
    std::u16string s;
    // Group code and value alternate line by line: 0 starts a section, 2 names it, 9 names a
    // header variable and 1 carries its string.
    Lines(s, {u"0", u"SECTION", u"2", u"HEADER", u"9", u"$ACADVER", u"1"});
    Lines(s, {DxfVersionValue(versionCode)});
    Lines(s, {u"9", u"$INSUNITS", u"70"});
    Lines(s, {Format("%i", InsUnits(unitCode))});
    Lines(s, {u"0", u"ENDSEC", u"0", u"SECTION", u"2", u"ENTITIES"});
    return s;
}

std::u16string DxfCircleText(double x, double y, double radius) {
    std::u16string s;
    Lines(s, {u"0", u"CIRCLE", u"8", u"CircleLayer", u"10", DxfNumber(x), u"20", DxfNumber(y),
              u"40", DxfNumber(radius)});
    return s;
}

std::u16string DxfLineText(double x1, double y1, double x2, double y2) {
    std::u16string s;
    // The z values are written as fixed text, so every LINE lies in the plane z = 0.
    Lines(s, {u"0", u"LINE", u"8", u"0", u"10", DxfNumber(x1), u"20", DxfNumber(y1), u"30",
              u"0.000", u"11", DxfNumber(x2), u"21", DxfNumber(y2), u"31", u"0.000"});
    return s;
}

std::u16string DxfTrailerText() {
    std::u16string s;
    Lines(s, {u"0", u"ENDSEC", u"0", u"EOF"});
    return s;
}

std::u16string BuildDxfText(FlangeRecord& rec, int32_t versionCode, int32_t unitCode) {
    // Must run first: the entity writers read rec.display in the export unit.
    FillDisplayCopy(rec, unitCode);
    std::u16string text = DxfHeaderText(versionCode, unitCode);
    switch (rec.kind) {
    case FlangeKind::Round:
    case FlangeKind::RoundTwoCircles: RoundEntities(text, rec); break;
    case FlangeKind::Square:
    case FlangeKind::SquareTwoCircles: SquareEntities(text, rec); break;
    case FlangeKind::Sector: SectorEntities(text, rec); break;
    case FlangeKind::None: break;
    }
    text += DxfTrailerText();
    // Cut to capacity - 1 so the window's buffer keeps room for its terminator.
    if (text.size() > kDxfTextCapacity - 1)
        text.resize(kDxfTextCapacity - 1);
    const bool two =
        rec.kind == FlangeKind::RoundTwoCircles || rec.kind == FlangeKind::SquareTwoCircles;
    // The counts come from the same HoleCount as the file's holes; B stays 0 for single-circle
    // kinds.
    rec.reportCountA = HoleCount(rec, rec.display.a);
    rec.reportCountB = two ? HoleCount(rec, rec.display.b) : 0;
    rec.countsValid = 1;
    return text;
}

std::u16string DxfSaveFilter(uint8_t lengthUnit) {
    // Each list puts the display unit first, so entry 1 means the display unit in both lists.
    static constexpr char16_t kMetric[] = u"DXF Datei mm  (*.dxf)\0*.dxf\0"
                                          u"DXF Datei inch (*.dxf)\0*.dxf\0"
                                          u"All Files (*.*)\0*.*\0";
    static constexpr char16_t kInch[] = u"DXF Datei inch  (*.dxf)\0*.dxf\0"
                                        u"DXF Datei mm (*.dxf)\0*.dxf\0"
                                        u"All Files (*.*)\0*.*\0";
    // The literal's own terminator is the second zero that ends the list.
    return lengthUnit == 1 ? std::u16string(kInch, std::size(kInch))
                           : std::u16string(kMetric, std::size(kMetric));
}

std::optional<int32_t> DxfExportUnit(uint8_t lengthUnit, uint32_t filterIndex) {
    const bool inch = lengthUnit == 1;
    switch (filterIndex) {
    // Example: inch display, entry 1 gives inch, entry 2 gives millimetre and entry 3 gives
    // nothing.
    case 1: return inch ? kDxfUnitInch : kDxfUnitMillimetre;
    case 2: return inch ? kDxfUnitMillimetre : kDxfUnitInch;
    default: break;
    }
    return std::nullopt;
}

bool DxfPathAccepted(std::u16string_view path) {
    // A path of 256 characters is accepted; one of 257 is refused.
    return !path.empty() && path.size() <= kDxfPathMaxChars;
}

std::u16string DxfInitialFolder(std::u16string_view lastDxfFile) {
    // Example: "C:\a\b.dxf" gives "C:\a"; a bare file name has no separator and gives empty.
    const std::size_t slash = lastDxfFile.find_last_of(u"\\/");
    if (slash == std::u16string_view::npos)
        return {};
    return std::u16string(lastDxfFile.substr(0, slash));
}

} // namespace lvt
