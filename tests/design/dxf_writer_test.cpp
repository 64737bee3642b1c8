/*
 * Tests the DXF writer at three levels: the fixed text blocks and number format, full drawings
 * built from calculated flange records of each flange kind, and the save-dialog helpers. Each
 * drawing is checked twice. A small reader of its own splits the ENTITIES section into group-code
 * pairs and compares each CIRCLE or LINE, in order, with expected Want values. When a Python
 * interpreter with ezdxf is found, the text is also written to a temporary file and read back by
 * check_dxf.py. Expected values are written in millimetres and scaled for inch exports.
 */
#include "design/dxf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/units.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- helpers

std::string Narrow(const std::u16string& s) {
    // Each UTF-16 unit is cut to one byte. A unit of 128 or more records a failure but is still
    // appended, so the comparison that follows also shows the damage.
    std::string out;
    for (char16_t c : s) {
        EXPECT_LT(c, 128) << "a DXF text is plain ASCII";
        out += static_cast<char>(c);
    }
    return out;
}

// Every line gets its own '\n', the last one included, which matches the writer's line endings.
// For example, Join({u"0", u"EOF"}) gives u"0\nEOF\n".
std::u16string Join(std::initializer_list<const char16_t*> lines) {
    std::u16string s;
    for (const char16_t* l : lines)
        s.append(l).push_back(u'\n');
    return s;
}

// The tests pass angle as the step between neighbouring holes, for example 60 for six holes or 90
// for four. A counterbore of 0 leaves the circle without counterbores.
FlangeCircleInputs Circle(int32_t count, float pitchCircle, float hole, float angle,
                          float offset = 0, float counterbore = 0) {
    FlangeCircleInputs c;
    c.count = count;
    c.pitchCircleDiameter = pitchCircle;
    c.holeDiameter = hole;
    c.angle = angle;
    c.angleOffset = offset;
    c.counterboreDiameter = counterbore;
    return c;
}

// Only hole circle a is filled here; tests that need circle b, bores, a collar or an origin point
// set those fields on the result.
FlangeInputs Flange(uint8_t type, FlangeCircleInputs a, float outer,
                    OriginChoice origin = OriginChoice::Centre) {
    FlangeInputs in;
    in.type = type;
    in.a = a;
    in.outerDiameter = outer;
    in.origin = origin;
    return in;
}

// CalculateFlange starts from ResolutionMode::None and an empty record. The record is returned
// even when the expectations fail, so the test goes on and reports its own mismatches too.
FlangeRecord Calculated(const FlangeInputs& in) {
    ResolutionMode mode = ResolutionMode::None;
    FlangeRecord rec;
    const FlangeCalculation r = CalculateFlange(in, mode, rec);
    EXPECT_TRUE(r.pointsComputed);
    EXPECT_TRUE(r.messages.empty());
    return rec;
}

// An entity as the tests expect it: a circle (x, y, r) or a line (x1, y1, x2, y2).
struct Want {
    char kind; // 'C' or 'L'
    // For a circle, v holds x, y and radius, and v[3] stays 0.
    double v[4];
};

Want C(double x, double y, double r) {
    return {'C', {x, y, r, 0}};
}
Want L(double x1, double y1, double x2, double y2) {
    return {'L', {x1, y1, x2, y2}};
}

// The radius is half the hole diameter, so holes of 10 become radius 5. dx and dy shift every
// point the same way the origin choices shift the drawing.
std::vector<Want> Holes(const std::vector<std::pair<double, double>>& points, double r,
                        double dx = 0, double dy = 0) {
    std::vector<Want> out;
    for (const auto& p : points)
        out.push_back(C(p.first + dx, p.second + dy, r));
    return out;
}

std::vector<Want> Concat(std::initializer_list<std::vector<Want>> parts) {
    std::vector<Want> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Six points on radius 50, starting at the top and going clockwise in 60° steps. 43.301 is 50·sin
// 60° = 43.3013, rounded to the writer's three decimals.
const std::vector<std::pair<double, double>> kSixHoles = {{0, 50},  {43.301, 25},   {43.301, -25},
                                                          {0, -50}, {-43.301, -25}, {-43.301, 25}};

// The entities of the ENTITIES section as group code -> value, read with a
// reader of its own (independent of the writer's formatting helpers).
struct Entity {
    std::string type;
    // Pairs of group code and raw value text, in file order; several groups may share a code.
    std::vector<std::pair<int, std::string>> groups;
    // Returns the first group with this code, or "?" when there is none, which never equals an
    // expected layer name or "0.000".
    std::string Value(int code) const {
        for (const auto& g : groups)
            if (g.first == code)
                return g.second;
        return "?";
    }
};

// Reads the text as pairs of lines, a code line followed by a value line. If "2"/"ENTITIES" never
// appears, the result is empty.
std::vector<Entity> ReadEntities(const std::string& dxf) {
    std::vector<std::string> lines;
    std::istringstream in(dxf);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::vector<Entity> out;
    std::size_t i = 0;
    // Stepping two lines at a time keeps code lines and value lines apart, so a value that happens
    // to read "2" is never taken for a code.
    while (i + 1 < lines.size() && !(lines[i] == "2" && lines[i + 1] == "ENTITIES"))
        i += 2;
    // i += 2 steps past the "2"/"ENTITIES" pair itself. Groups before the first code-0 line have
    // no entity to join and are dropped.
    for (i += 2; i + 1 < lines.size(); i += 2) {
        // atoi gives 0 for a line that is not a number, so such a line is treated as an entity
        // start.
        const int code = std::atoi(lines[i].c_str());
        if (code == 0) {
            if (lines[i + 1] == "ENDSEC")
                break;
            out.push_back({lines[i + 1], {}});
        } else if (!out.empty()) {
            out.back().groups.emplace_back(code, lines[i + 1]);
        }
    }
    return out;
}

// The count is asserted first, so a length mismatch stops the comparison before any indexing.
// After that, entity i must match want[i]: the order is part of what is tested.
void ExpectEntities(const std::string& dxf, const std::vector<Want>& want, double tolerance) {
    const std::vector<Entity> got = ReadEntities(dxf);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Entity& e = got[i];
        const Want& w = want[i];
        SCOPED_TRACE("entity " + std::to_string(i + 1));
        if (w.kind == 'C') {
            ASSERT_EQ(e.type, "CIRCLE");
            // Circles are expected on CircleLayer and lines on layer "0". The line's z values
            // (codes 30 and 31) must read exactly "0.000".
            EXPECT_EQ(e.Value(8), "CircleLayer");
            EXPECT_NEAR(std::atof(e.Value(10).c_str()), w.v[0], tolerance);
            EXPECT_NEAR(std::atof(e.Value(20).c_str()), w.v[1], tolerance);
            EXPECT_NEAR(std::atof(e.Value(40).c_str()), w.v[2], tolerance);
        } else {
            ASSERT_EQ(e.type, "LINE");
            EXPECT_EQ(e.Value(8), "0");
            EXPECT_NEAR(std::atof(e.Value(10).c_str()), w.v[0], tolerance);
            EXPECT_NEAR(std::atof(e.Value(20).c_str()), w.v[1], tolerance);
            EXPECT_NEAR(std::atof(e.Value(11).c_str()), w.v[2], tolerance);
            EXPECT_NEAR(std::atof(e.Value(21).c_str()), w.v[3], tolerance);
            EXPECT_EQ(e.Value(30), "0.000");
            EXPECT_EQ(e.Value(31), "0.000");
        }
    }
}

// ---------------------------------------------------------------- ezdxf

const std::string kChecker = std::string(LVT_SOURCE_DIR) + "/tests/design/check_dxf.py";

// The quotes keep paths that contain spaces as one shell argument.
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A Python interpreter that can import ezdxf (Debian's python3-ezdxf), or
// empty. LVT_PYTHON names one to try first.
const std::string& PythonWithEzdxf() {
    // The static local runs this probe only once per process, on the first call. The first
    // candidate whose "--probe" exits with 0 wins, and the probe's output is discarded.
    static const std::string found = [] {
        std::vector<std::string> candidates;
        if (const char* env = std::getenv("LVT_PYTHON"))
            candidates.push_back(env);
        candidates.push_back("python3");
        candidates.push_back("/usr/bin/python3");
        for (const std::string& py : candidates) {
            // std::system returns 0 only when the shell command exits with status 0.
            const std::string cmd = py + " " + Quoted(kChecker) + " --probe >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0)
                return py;
        }
        return std::string();
    }();
    return found;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Writes the DXF text to a temporary file, as the window writes it, and lets
// ezdxf read it back: it must load without errors and hold exactly the
// expected entities. Skips the test when no Python with ezdxf is found.
void ExpectEzdxfReads(const std::string& dxf, const std::vector<Want>& want, int insUnits,
                      double scale = 1.0) {
    // GTEST_SKIP returns from this helper only; checks the caller has already made still count.
    if (PythonWithEzdxf().empty())
        GTEST_SKIP() << "no Python with ezdxf (apt-get install python3-ezdxf): the DXF text was "
                        "not read back by an independent reader";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // Adding the test name keeps the temporary files of different tests apart.
    const std::string stem = std::string("lvt_dxf_") + info->name() + "_" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(&want));
    const std::filesystem::path file = dir / (stem + ".dxf");
    const std::filesystem::path expected = dir / (stem + ".txt");
    const std::filesystem::path output = dir / (stem + ".out");
    // The temporary stream is flushed and closed at the end of this statement, before the checker
    // reads the file.
    std::ofstream(file, std::ios::binary) << dxf;
    {
        std::ofstream e(expected);
        // Every drawing in these tests is exported as R12, so the expected version is always
        // AC1009.
        e << "ACADVER AC1009\nINSUNITS " << insUnits << "\n";
        // Inch values are rounded twice (five decimals, then three).
        if (scale != 1.0)
            e << "TOLERANCE 0.0006\n";
        char buf[160];
        for (const Want& w : want) {
            // The expected values are scaled here from the millimetre values the caller passes in,
            // and written with six decimals for the checker to compare.
            if (w.kind == 'C')
                std::snprintf(buf, sizeof buf, "CIRCLE %.6f %.6f %.6f\n", w.v[0] * scale,
                              w.v[1] * scale, w.v[2] * scale);
            else
                std::snprintf(buf, sizeof buf, "LINE %.6f %.6f %.6f %.6f\n", w.v[0] * scale,
                              w.v[1] * scale, w.v[2] * scale, w.v[3] * scale);
            e << buf;
        }
    }
    // Both stdout and stderr go to the output file, which is shown if the checker fails.
    const std::string cmd = PythonWithEzdxf() + " " + Quoted(kChecker) + " " +
                            Quoted(file.string()) + " " + Quoted(expected.string()) + " > " +
                            Quoted(output.string()) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << "ezdxf on " << file << ":\n" << ReadAll(output);
    // On failure the DXF and expected files are kept so they can be inspected. The output file has
    // already been shown, so it is always removed.
    if (rc == 0) {
        std::filesystem::remove(file);
        std::filesystem::remove(expected);
    }
    std::filesystem::remove(output);
}

// Both readers over one DXF text; scale converts the expected millimetre
// values into the export unit.
void ExpectDrawing(const std::u16string& text, const std::vector<Want>& wantMm, int insUnits,
                   double scale = 1.0) {
    const std::string dxf = Narrow(text);
    // Only this copy is scaled for the writer-independent reader. ExpectEzdxfReads gets the
    // millimetre values and the scale and applies the scale itself, so nothing is scaled twice.
    std::vector<Want> want = wantMm;
    for (Want& w : want)
        for (double& v : w.v)
            v *= scale;
    // Inch values are rounded twice (five decimals, then three): allow for it.
    ExpectEntities(dxf, want, scale == 1.0 ? 0.0001 : 0.0006);
    ExpectEzdxfReads(dxf, wantMm, insUnits, scale);
}

// ---------------------------------------------------------------- texts

TEST(DxfText, HeaderNamesVersionAndUnit) {
    // The header is SECTION/HEADER, $ACADVER under group 1, $INSUNITS under group 70, then ENDSEC
    // followed by the opening of the ENTITIES section.
    const std::u16string start = Join({u"0", u"SECTION", u"2", u"HEADER", u"9", u"$ACADVER", u"1"});
    const std::u16string end = Join({u"0", u"ENDSEC", u"0", u"SECTION", u"2", u"ENTITIES"});
    struct Case {
        int32_t version, unit;
        const char16_t* acadver;
        const char16_t* insunits;
    };
    // Version 1 gives AC1009, 4 gives AC1015 and 10 gives AC1033. Versions 0 and 11 leave the
    // $ACADVER value empty. Unit 7, which is neither millimetre nor inch, gives INSUNITS 0.
    const Case cases[] = {
        {1, kDxfUnitMillimetre, u"AC1009", u"4"},
        {1, kDxfUnitInch, u"AC1009", u"1"},
        {1, 7, u"AC1009", u"0"},
        {4, kDxfUnitMillimetre, u"AC1015", u"4"},
        {10, kDxfUnitInch, u"AC1033", u"1"},
        {0, kDxfUnitMillimetre, u"", u"4"},
        {11, kDxfUnitMillimetre, u"", u"4"},
    };
    for (const Case& c : cases) {
        const std::u16string expected =
            start + c.acadver + u"\n" + Join({u"9", u"$INSUNITS", u"70", c.insunits}) + end;
        EXPECT_EQ(DxfHeaderText(c.version, c.unit), expected) << c.version << "/" << c.unit;
    }
}

TEST(DxfText, CircleLineAndTrailer) {
    // A circle is written with codes 10, 20 and 40 on CircleLayer. A line goes on layer 0 with
    // start 10/20/30 and end 11/21/31, and both z values are zero. Whole numbers still get three
    // decimals, for example -25 becomes "-25.000".
    EXPECT_EQ(DxfCircleText(43.301, -25, 5), Join({u"0", u"CIRCLE", u"8", u"CircleLayer", u"10",
                                                   u"43.301", u"20", u"-25.000", u"40", u"5.000"}));
    EXPECT_EQ(DxfLineText(120, 120, 120, 0),
              Join({u"0", u"LINE", u"8", u"0", u"10", u"120.000", u"20", u"120.000", u"30",
                    u"0.000", u"11", u"120.000", u"21", u"0.000", u"31", u"0.000"}));
    EXPECT_EQ(DxfTrailerText(), u"0\nENDSEC\n0\nEOF\n");
}

TEST(DxfText, NumbersHaveThreeDecimalsAndNoNegativeZero) {
    // Rounding is half away from zero at the third decimal: -0.0005 gives "-0.001", while -0.0004
    // and -0.0 print as "0.000" without a sign. The double 1.9685 and the float 1.9685f print
    // differently, so rounding works on the exact binary value, not on the decimal spelling.
    const std::pair<double, const char16_t*> cases[] = {
        {0, u"0.000"},
        {-0.0, u"0.000"},
        {-0.0004, u"0.000"},
        {0.0004, u"0.000"},
        {-0.0005, u"-0.001"},
        {-43.301, u"-43.301"},
        {43.30099868774414, u"43.301"},
        {1.9685, u"1.968"},
        {1.9685f, u"1.969"},
        {1234.5, u"1234.500"},
        {100000, u"100000.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfNumber(c.first), c.second) << c.first;
}

// ---------------------------------------------------------------- drawings by flange kind

// Circular flange, outer diameter 112, no bore, 6 holes of 10 on 100, centre.
FlangeInputs SixHoles(uint8_t type = 0, float outer = 112) {
    return Flange(type, Circle(6, 100, 10, 60), outer);
}

TEST(DxfDrawing, RoundFlangeBeginsWithBoreOutlineAndFirstHole) {
    // With no inner diameter, a bore circle of radius 0 comes first, then the outline of radius 56
    // (112 / 2), then the first hole at (0, 50) with radius 5. The header must equal
    // DxfHeaderText(1, 0).
    FlangeRecord rec = Calculated(SixHoles());
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre);
    const std::u16string begin =
        DxfHeaderText(1, 0) +
        Join({u"0",  u"CIRCLE", u"8",  u"CircleLayer", u"10", u"0.000",       u"20", u"0.000",
              u"40", u"0.000",  u"0",  u"CIRCLE",      u"8",  u"CircleLayer", u"10", u"0.000",
              u"20", u"0.000",  u"40", u"56.000",      u"0",  u"CIRCLE",      u"8",  u"CircleLayer",
              u"10", u"0.000",  u"20", u"50.000",      u"40", u"5.000"});
    EXPECT_EQ(text.substr(0, begin.size()), begin);
    EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
    // The last 16 characters are the trailer plus the newline that ends the last entity, and no
    // '\r' appears anywhere.
    EXPECT_EQ(text.substr(text.size() - 16), u"\n0\nENDSEC\n0\nEOF\n");
    ExpectDrawing(text, Concat({{C(0, 0, 0), C(0, 0, 56)}, Holes(kSixHoles, 5)}), 4);
}

TEST(DxfDrawing, InchExportConvertsEveryValue) {
    FlangeRecord rec = Calculated(SixHoles());
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitInch);
    EXPECT_NE(text.find(u"$INSUNITS\n70\n1\n"), std::u16string::npos);
    // 56 mm / 25.400051 = 2.20472 in; 43.301 mm = 1.70476 in; 5 mm = 0.19685 in.
    EXPECT_NE(text.find(u"40\n2.205\n"), std::u16string::npos);
    // These are the second hole's groups in sequence: 43.301 → 1.705, and 25 / 25.400051 = 0.98425
    // → 0.984 for the centre, then 5 → 0.197 for the radius.
    EXPECT_NE(text.find(u"10\n1.705\n20\n0.984\n40\n0.197\n"), std::u16string::npos);
    ExpectDrawing(text, Concat({{C(0, 0, 0), C(0, 0, 56)}, Holes(kSixHoles, 5)}), 1,
                  1 / kMillimetresPerInch);
    // The record keeps its millimetres; only the copy was converted.
    EXPECT_FLOAT_EQ(rec.mm.outerRadius, 56);
    // The display copy holds inches: 56 / 25.400051 = 2.20472.
    EXPECT_FLOAT_EQ(rec.display.outerRadius, 2.20472f);
}

TEST(DxfDrawing, InchWindowExportsMillimetres) {
    FlangeInputs in = SixHoles();
    in.lengthUnit = kLengthInch;
    in.a = Circle(6, 4, 0.5f, 60); // 4 in = 101.6002 mm, 0.5 in = 12.70003 mm
    in.outerDiameter = 5;
    FlangeRecord rec = Calculated(in);
    // The window works in inches, but the export is in millimetres, so the values come from the
    // millimetre record. At three decimals the outline's 63.50013 prints as 63.500, which is
    // within 0.0001 of 63.5.
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre);
    // Radius 50.8001 mm: the first hole is unrounded, the turned ones carry
    // three decimals. Outline 127.00026 / 2, holes 12.70003 / 2.
    ExpectDrawing(text,
                  Concat({{C(0, 0, 0), C(0, 0, 63.5)},
                          Holes({{0, 50.8},
                                 {43.994, 25.4},
                                 {43.994, -25.4},
                                 {0, -50.8},
                                 {-43.994, -25.4},
                                 {-43.994, 25.4}},
                                6.35)}),
                  4);
}

TEST(DxfDrawing, SquareFlangeWithCornerOriginMovesTheCornerToZero) {
    // Kind 4 draws a 120 square. With the bottom-left origin, the centre moves to (60, 60), the
    // four sides are drawn clockwise from the top-right corner, then come the zero bore at the
    // centre and the shifted holes.
    FlangeRecord rec = Calculated(Flange(4, Circle(6, 100, 10, 60), 120, OriginChoice::BottomLeft));
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre);
    // The four sides must appear back to back in exactly this order.
    EXPECT_NE(text.find(DxfLineText(120, 120, 120, 0) + DxfLineText(120, 0, 0, 0) +
                        DxfLineText(0, 0, 0, 120) + DxfLineText(0, 120, 120, 120)),
              std::u16string::npos);
    ExpectDrawing(text,
                  Concat({{L(120, 120, 120, 0), L(120, 0, 0, 0), L(0, 0, 0, 120),
                           L(0, 120, 120, 120), C(60, 60, 0)},
                          Holes(kSixHoles, 5, 60, 60)}),
                  4);
}

TEST(DxfDrawing, RoundFlangeWithUserOriginIsShiftedOnce) {
    FlangeInputs in = SixHoles();
    in.origin = OriginChoice::UserPoint;
    in.originX = 10;
    in.originY = -5;
    FlangeRecord rec = Calculated(in);
    // The user point (10, -5) is added to every centre exactly once: the bore, the outline and
    // each hole.
    ExpectDrawing(BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre),
                  Concat({{C(10, -5, 0), C(10, -5, 56)}, Holes(kSixHoles, 5, 10, -5)}), 4);
}

// Four holes on radius 30, 90° apart, starting at the top.
const std::vector<std::pair<double, double>> kFourOn60 = {{0, 30}, {30, 0}, {0, -30}, {-30, 0}};
// Eight holes on 120: the rounded points carry their error on (59.999, not 60).
const std::vector<std::pair<double, double>> kEightOn120 = {
    {0, 60},      {42.426, 42.426},   {59.999, 0},  {42.426, -42.426},
    {0, -59.999}, {-42.426, -42.426}, {-59.999, 0}, {-42.426, 42.426}};

TEST(DxfDrawing, TwoCircleRoundFlangeOrder) {
    // Counterbore 10 only on circle A gives OnlyA. The bore is 20 / 2 = 10, the collar is 40 / 2 =
    // 20 and is drawn last, and the counterbores sit on the A points with radius 5.
    FlangeInputs in = Flange(3, Circle(4, 60, 6, 90, 0, 10), 140);
    in.b = Circle(8, 120, 8, 45);
    in.innerDiameter = 20;
    in.collarDiameter = 40;
    FlangeRecord rec = Calculated(in);
    EXPECT_EQ(rec.counterboreMode, CounterboreMode::OnlyA);
    // Inner bore, outline, holes A, counterbores A, holes B, then the collar.
    ExpectDrawing(BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre),
                  Concat({{C(0, 0, 10), C(0, 0, 70)},
                          Holes(kFourOn60, 3),
                          Holes(kFourOn60, 5),
                          Holes(kEightOn120, 4),
                          {C(0, 0, 20)}}),
                  4);
}

TEST(DxfDrawing, TwoCircleSquareFlangeTopRightCornerWithBothCounterbores) {
    // Kind 6 is a 200 square with the top-right corner at zero, so the centre is at (-100, -100).
    // Circle B, offset by 45°, lands at 80·cos 45° = 56.569. Both circles have counterbores,
    // giving Both: each circle's holes are followed by its own counterbores.
    FlangeInputs in = Flange(6, Circle(4, 60, 6, 90, 0, 10), 200, OriginChoice::TopRight);
    in.b = Circle(4, 160, 8, 90, 45, 12);
    FlangeRecord rec = Calculated(in);
    EXPECT_EQ(rec.counterboreMode, CounterboreMode::Both);
    const std::vector<std::pair<double, double>> b = {
        {56.569, 56.569}, {56.569, -56.569}, {-56.569, -56.569}, {-56.569, 56.569}};
    ExpectDrawing(BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre),
                  Concat({{L(0, 0, 0, -200), L(0, -200, -200, -200), L(-200, -200, -200, 0),
                           L(-200, 0, 0, 0), C(-100, -100, 0)},
                          Holes(kFourOn60, 3, -100, -100),
                          Holes(kFourOn60, 5, -100, -100),
                          Holes(b, 4, -100, -100),
                          Holes(b, 6, -100, -100)}),
                  4);
}

TEST(DxfDrawing, SquareFlangeWithUserOriginAndCollar) {
    // The square's centre sits on the user point (200, 100), with sides 50 away. Three holes are
    // 120° apart on radius 30: x = 200 ± 25.981 and y = 100 − 15 = 85. Holes have radius 2.5,
    // counterbores 4.5, and the collar radius is 15.
    FlangeInputs in = Flange(5, Circle(3, 60, 5, 120, 0, 9), 100, OriginChoice::UserPoint);
    in.collarDiameter = 30;
    in.originX = 200;
    in.originY = 100;
    FlangeRecord rec = Calculated(in);
    ExpectDrawing(BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre),
                  Concat({{L(250, 150, 250, 50), L(250, 50, 150, 50), L(150, 50, 150, 150),
                           L(150, 150, 250, 150), C(200, 100, 0), C(200, 100, 15)},
                          Holes({{200, 130}, {225.981, 85}, {174.019, 85}}, 2.5),
                          Holes({{200, 130}, {225.981, 85}, {174.019, 85}}, 4.5)}),
                  4);
}

TEST(DxfDrawing, SectorHasHolesOnlyAtItsOrigin) {
    // Hole angles -30, -15, 0, 15, 30 are measured from +y toward +x on radius 100 and offset by
    // (50, 20). For example, the first is x = 50 + 100·sin(-30°) = 0 and y = 20 + 100·cos 30° =
    // 106.603.
    FlangeInputs in = Flange(8, Circle(5, 200, 8, 15, -30), 0);
    in.originX = 50;
    in.originY = 20;
    FlangeRecord rec = Calculated(in);
    // No outline lines and no bore circle of zero size.
    ExpectDrawing(
        BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre),
        Holes({{0, 106.603}, {24.118, 116.593}, {50, 120}, {75.882, 116.593}, {100, 106.603}}, 4),
        4);
}

TEST(DxfDrawing, FailedCalculationWritesNoHolesAndCountsNone) {
    FlangeInputs in = SixHoles();
    // A hole diameter of 0 makes the calculation fail. The writer still draws the bore and the 56
    // outline, but no holes; it reports zero A holes and sets countsValid to 1.
    in.a.holeDiameter = 0; // check fails
    ResolutionMode mode = ResolutionMode::None;
    FlangeRecord rec;
    EXPECT_FALSE(CalculateFlange(in, mode, rec).pointsComputed);
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre);
    EXPECT_EQ(rec.reportCountA, 0);
    EXPECT_EQ(rec.countsValid, 1);
    ExpectDrawing(text, {C(0, 0, 0), C(0, 0, 56)}, 4);
}

TEST(DxfDrawing, HundredHolesOnTwoCirclesWithCounterbores) {
    // Kind 2 with outer diameter 0 takes the proposed outline: 460 / 2 + counterbore radius 5 + 1
    // = 236. Circle B is turned by half a step (1.8°) against circle A.
    FlangeInputs in = Flange(2, Circle(100, 400, 6, 3.6f, 0, 10), 0);
    in.b = Circle(100, 460, 6, 3.6f, 1.8f, 10);
    FlangeRecord rec = Calculated(in);
    const std::u16string text = BuildDxfText(rec, kDxfVersionR12, kDxfUnitMillimetre);
    EXPECT_EQ(rec.reportCountA, 100);
    EXPECT_EQ(rec.reportCountB, 100);
    EXPECT_LT(text.size(), 30000u);
    // Every hole lies on its circle and the outline is the proposed 2 x (230 + 5 + 1).
    std::vector<Want> want{C(0, 0, 0), C(0, 0, 236)};
    for (const HoleCircle* c : {&rec.mm.a, &rec.mm.b}) {
        // The loop order puts each circle's 100 holes of radius 3 before its 100 counterbores of
        // radius 5, which is the order the writer must follow.
        for (double radius : {3.0, 5.0})
            for (int i = 0; i < 100; ++i) {
                const FlangePoint p = c->points[i];
                EXPECT_NEAR(std::hypot(p.x, p.y), c->radius, 0.005);
                want.push_back(C(p.x, p.y, radius));
            }
    }
    ExpectDrawing(text, want, 4);
}

TEST(DxfDrawing, CountsForTheReportFollowTheKind) {
    FlangeRecord one = Calculated(SixHoles());
    // The stale 9 must be reset to 0, because a single-circle kind reports no B holes.
    one.reportCountB = 9;
    BuildDxfText(one, kDxfVersionR12, kDxfUnitMillimetre);
    EXPECT_EQ(one.reportCountA, 6);
    EXPECT_EQ(one.reportCountB, 0);
    FlangeRecord none;
    // A default record produces only the header and the trailer, and ezdxf must still load it as
    // an empty drawing.
    const std::u16string empty = BuildDxfText(none, kDxfVersionR12, kDxfUnitMillimetre);
    EXPECT_EQ(empty, DxfHeaderText(1, 0) + DxfTrailerText());
    ExpectEzdxfReads(Narrow(empty), {}, 4);
}

// ---------------------------------------------------------------- save dialog

TEST(DxfExport, FilterListStartsWithTheDisplayUnit) {
    // The display unit's entry comes first, and the first entry has two spaces before the
    // parenthesis. std::size − 1 drops only the literal's own terminator and keeps the explicit
    // double NUL at the end.
    static constexpr char16_t kMetric[] = u"DXF Datei mm  (*.dxf)\0*.dxf\0"
                                          u"DXF Datei inch (*.dxf)\0*.dxf\0"
                                          u"All Files (*.*)\0*.*\0\0";
    EXPECT_EQ(DxfSaveFilter(0), std::u16string(kMetric, std::size(kMetric) - 1));
    const std::u16string inch = DxfSaveFilter(1);
    // These 24 units include the NUL that separates the description from its pattern.
    EXPECT_EQ(inch.substr(0, 24), std::u16string(u"DXF Datei inch  (*.dxf)\0", 24));
    EXPECT_EQ(inch.substr(inch.size() - 2), std::u16string(u"\0\0", 2));
    EXPECT_NE(inch.find(std::u16string(u"\0DXF Datei mm (*.dxf)\0", 22)), std::u16string::npos);
}

TEST(DxfExport, FilterEntryGivesTheUnit) {
    // The filter index starts at 1: entry 1 is the display unit and entry 2 the other one. Index 3
    // (All Files) and index 0 give a value that tests false.
    EXPECT_EQ(DxfExportUnit(0, 1), kDxfUnitMillimetre);
    EXPECT_EQ(DxfExportUnit(0, 2), kDxfUnitInch);
    EXPECT_EQ(DxfExportUnit(1, 1), kDxfUnitInch);
    EXPECT_EQ(DxfExportUnit(1, 2), kDxfUnitMillimetre);
    EXPECT_FALSE(DxfExportUnit(0, 3)); // All Files: nothing is written
    EXPECT_FALSE(DxfExportUnit(1, 3));
    EXPECT_FALSE(DxfExportUnit(0, 0));
}

TEST(DxfExport, PathOfAtMost256Characters) {
    // An empty path is rejected; 256 characters are accepted and 257 are not.
    EXPECT_FALSE(DxfPathAccepted(u""));
    EXPECT_TRUE(DxfPathAccepted(u"C:\\Zeichnungen\\Flansch.dxf"));
    EXPECT_TRUE(DxfPathAccepted(std::u16string(256, u'a')));
    EXPECT_FALSE(DxfPathAccepted(std::u16string(257, u'a')));
}

TEST(DxfExport, InitialFolderOfTheLastFile) {
    // The folder is the text before the last backslash. A bare file name or an empty path gives an
    // empty folder.
    EXPECT_EQ(DxfInitialFolder(u"C:\\Zeichnungen\\Flansch.dxf"), u"C:\\Zeichnungen");
    EXPECT_EQ(DxfInitialFolder(u"Flansch.dxf"), u"");
    EXPECT_EQ(DxfInitialFolder(u""), u"");
}

} // namespace
} // namespace lvt
