/*
 * Computes where a bar or block is cut so that a part of the target length remains, on the lathe
 * or on the milling machine, and supplies everything the window shows for it. CalculateCutToLength
 * converts the display-unit inputs to mm, picks a row of kGalCoordinateRules by mode, origin and
 * face, and derives the cut coordinate, roughing coordinate and infeed. The results keep the
 * inputs they came from, so the text, report-line and report functions read the unit and the mode
 * from r.inputs. They can only run after a calculation that returned results. The layout functions
 * depend on the mode alone, and the sketch also on the origin. The save and restore pair stores
 * the five lengths in mm, independent of the display unit.
 */
#include "calculators/cut_to_length.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/unit_labels.h"
#include "common/units.h"

namespace lvt {

namespace {

// out starts as the input, so the input is returned unchanged if the conversion does not write
// out.
float ToDisplay(float mm, uint8_t lengthUnit) {
    float out = mm;
    ConvertForDisplay(mm, lengthUnit, kConvLength, out);
    return out;
}

float ToMm(float value, uint8_t lengthUnit) {
    float out = value;
    ConvertForStorage(value, lengthUnit, kConvLength, out);
    return out;
}

// Anything other than LatheParting counts as milling, including a value outside the enum.
bool IsMilling(GalMode mode) {
    return mode != GalMode::LatheParting;
}

std::u16string LengthText(float mm, uint8_t lengthUnit) {
    return Format(GalLengthFormat(lengthUnit), ToDisplay(mm, lengthUnit));
}

} // namespace

// For example, 12.5 mm gives "12.500", and in inch mode 0.5 gives " 0.5000".
const char* GalLengthFormat(uint8_t lengthUnit) {
    return lengthUnit == kLengthInch ? "%7.4f" : "%6.3f";
}

// The pointer points into in and is valid only as long as in is.
float* GalFieldValue(CutToLengthInputs& in, uint16_t controlId) {
    switch (controlId) {
    case IDC_GAL_TARGET: return &in.target;
    case IDC_GAL_STOCK: return &in.stock;
    case IDC_GAL_START: return &in.start;
    case IDC_GAL_TOOL: return &in.tool;
    case IDC_GAL_ALLOWANCE: return &in.allowance;
    default: break;
    }
    return nullptr;
}

// The order must match GalModeOfComboIndex and GalComboIndex, because the combo box is filled in
// this order and the report indexes this array with GalComboIndex.
const uint32_t kGalModeTexts[3] = {IDS_GAL_MODE_LATHE, IDS_GAL_MODE_MILL_START_LEFT,
                                   IDS_GAL_MODE_MILL_START_RIGHT};

// Any index other than 1 or 2, including a negative one, gives the lathe.
GalMode GalModeOfComboIndex(int index) {
    switch (index) {
    case 1: return GalMode::MillStartLeft;
    case 2: return GalMode::MillStartRight;
    default: break;
    }
    return GalMode::LatheParting;
}

int GalComboIndex(GalMode mode) {
    switch (mode) {
    case GalMode::MillStartLeft: return 1;
    case GalMode::MillStartRight: return 2;
    case GalMode::LatheParting: break;
    }
    return 0;
}

// ---------------------------------------------------------------- coordinates

namespace {
// GalFace values start at 1, so 0 can mark lathe rows that match either face.
constexpr uint8_t kAnyFace = 0;
constexpr uint8_t kRaw = static_cast<uint8_t>(GalFace::Raw);
constexpr uint8_t kUsable = static_cast<uint8_t>(GalFace::Usable);
} // namespace

// Whichever side the origin is on, the coordinate grows away from it: the
// sign of the tool and of the length flips with the origin and with the side
// the cutter starts from.
const GalCoordinateRule kGalCoordinateRules[10] = {
    // mode                      origin            face      d   T/2
    {GalMode::LatheParting, GalOrigin::Left, kAnyFace, -1, false},
    {GalMode::LatheParting, GalOrigin::Right, kAnyFace, +1, false},
    {GalMode::MillStartLeft, GalOrigin::Left, kRaw, +1, false},
    {GalMode::MillStartLeft, GalOrigin::Right, kRaw, -1, false},
    {GalMode::MillStartLeft, GalOrigin::Left, kUsable, +1, true},
    {GalMode::MillStartLeft, GalOrigin::Right, kUsable, -1, true},
    {GalMode::MillStartRight, GalOrigin::Left, kRaw, -1, false},
    {GalMode::MillStartRight, GalOrigin::Right, kRaw, +1, false},
    {GalMode::MillStartRight, GalOrigin::Left, kUsable, -1, true},
    {GalMode::MillStartRight, GalOrigin::Right, kUsable, +1, true},
};

namespace {

// Returns the first row in table order that matches. The lathe rows carry kAnyFace, so the face
// never changes the lathe result. If no row matches, for example an origin value outside the enum,
// row 0 is used: lathe, origin left, direction -1.
const GalCoordinateRule& RuleFor(const CutToLengthInputs& in) {
    const uint8_t face = static_cast<uint8_t>(in.face);
    for (const GalCoordinateRule& rule : kGalCoordinateRules) {
        if (rule.mode == in.mode && rule.origin == in.origin &&
            (rule.face == kAnyFace || rule.face == face))
            return rule;
    }
    return kGalCoordinateRules[0];
}

// Worked with B = 100, T = 10, A = 50. Milling with start left, raw face and origin left (d = +1)
// gives 160. The same with usable face gives 100 + 5 + 50 = 155. The lathe with origin left (d =
// -1) gives 100 - 10 - 50 = 40.
float CutCoordinate(const GalCoordinateRule& rule, float b, float t, float a) {
    // Only the half-tool rows are summed in double and rounded to float once at the end.
    if (rule.halfTool) {
        const double d = rule.direction;
        return static_cast<float>(static_cast<double>(b) + d * (static_cast<double>(t) / 2.0) +
                                  d * static_cast<double>(a));
    }
    return rule.direction > 0 ? b + t + a : b - t - a;
}

} // namespace

// ---------------------------------------------------------------- calculation

uint32_t GalMessageText(GalMessage message) {
    // Any value that is not one of the first three cases, StockZero included, gets the stock-zero
    // text.
    switch (message) {
    case GalMessage::TargetZero: return IDS_GAL_TARGET_ZERO;
    case GalMessage::ToolZero: return IDS_GAL_TOOL_ZERO;
    case GalMessage::StockNotLonger: return IDS_GAL_STOCK_NOT_LONGER;
    case GalMessage::StockZero: break;
    }
    return IDS_GAL_STOCK_ZERO;
}

// The zero checks compare the display-unit values, which are zero in either unit.
CutToLengthOutcome CalculateCutToLength(const CutToLengthInputs& in) {
    CutToLengthOutcome out;
    // Returning here means at most one of TargetZero and ToolZero is ever reported, and results
    // stays empty.
    if (in.target == 0) {
        out.messages.push_back(GalMessage::TargetZero);
        return out;
    }
    if (in.tool == 0) {
        out.messages.push_back(GalMessage::ToolZero);
        return out;
    }
    const bool milling = IsMilling(in.mode);
    // The two milling checks add messages but do not stop the calculation. With C = 0 and a
    // positive A, both messages come, StockNotLonger first. Negative inputs pass, since the fields
    // take signed values.
    if (milling && in.target >= in.stock)
        out.messages.push_back(GalMessage::StockNotLonger);
    if (milling && in.stock == 0)
        out.messages.push_back(GalMessage::StockZero);

    CutToLengthResults r;
    r.inputs = in;
    // Every length is converted to mm before the rule is applied, so the stored results are in mm
    // and are converted back only for display.
    const uint8_t unit = in.lengthUnit;
    r.targetMm = ToMm(in.target, unit);
    r.stockMm = ToMm(in.stock, unit);
    r.toolMm = ToMm(in.tool, unit);
    r.allowanceMm = ToMm(in.allowance, unit);
    r.startMm = ToMm(in.start, unit);
    const GalCoordinateRule& rule = RuleFor(in);
    r.cut = CutCoordinate(rule, r.startMm, r.toolMm, r.targetMm);
    if (milling) {
        // R = X + d U. For example, X = 160 with U = 0.5 gives 160.5 for d = +1 and 159.5 for d =
        // -1.
        r.roughing = rule.direction > 0 ? r.cut + r.allowanceMm : r.cut - r.allowanceMm;
        // Z = C - A. For example, C = 80 and A = 50 give 30.
        r.infeed = r.stockMm - r.targetMm;
    } else {
        // On the lathe the infeed is the tool width, and roughing stays 0.
        r.infeed = r.toolMm;
    }
    out.results = r;
    return out;
}

std::vector<GalFieldText> CutToLengthResultTexts(const CutToLengthResults& r) {
    const uint8_t unit = r.inputs.lengthUnit;
    // The infeed text is produced in both modes.
    return {{IDC_GAL_CUT, LengthText(r.cut, unit)}, {IDC_GAL_INFEED, LengthText(r.infeed, unit)}};
}

// The lathe lists no stock or allowance. The start B carries kUnitNone because it is a coordinate.
std::vector<GalValueLine> CutToLengthInputLines(const CutToLengthResults& r) {
    const uint8_t unit = r.inputs.lengthUnit;
    const std::u16string a = LengthText(r.targetMm, unit);
    const std::u16string b = LengthText(r.startMm, unit);
    const std::u16string t = LengthText(r.toolMm, unit);
    // The tool line reuses the tool-width or tool-diameter label as its caption.
    if (!IsMilling(r.inputs.mode))
        return {{IDS_GAL_REPORT_TARGET, kUnitLength, a},
                {IDS_GAL_REPORT_START, kUnitNone, b},
                {IDS_GAL_LABEL_TOOL_WIDTH, kUnitLength, t}};
    return {{IDS_GAL_REPORT_TARGET, kUnitLength, a},
            {IDS_GAL_REPORT_STOCK, kUnitLength, LengthText(r.stockMm, unit)},
            {IDS_GAL_REPORT_START, kUnitNone, b},
            {IDS_GAL_REPORT_ALLOWANCE, kUnitLength, LengthText(r.allowanceMm, unit)},
            {IDS_GAL_LABEL_TOOL_DIAMETER, kUnitLength, t}};
}

std::vector<GalValueLine> CutToLengthResultLines(const CutToLengthResults& r) {
    const uint8_t unit = r.inputs.lengthUnit;
    const std::u16string x = LengthText(r.cut, unit);
    if (!IsMilling(r.inputs.mode))
        return {{IDS_GAL_REPORT_PARTING, kUnitNone, x}};
    std::vector<GalValueLine> lines;
    // With an allowance of exactly 0 mm, only X is listed under the plain cut caption. Otherwise
    // roughing comes first and X is labelled as the finishing cut.
    if (r.allowanceMm == 0) {
        lines.push_back({IDS_GAL_REPORT_CUT, kUnitNone, x});
    } else {
        lines.push_back({IDS_GAL_REPORT_ROUGHING, kUnitNone, LengthText(r.roughing, unit)});
        lines.push_back({IDS_GAL_REPORT_CUT_FINISHING, kUnitNone, x});
    }
    lines.push_back({IDS_GAL_REPORT_INFEED, kUnitLength, LengthText(r.infeed, unit)});
    return lines;
}

// ---------------------------------------------------------------- layout

namespace {

// Controls that only the milling modes show.
constexpr uint16_t kMillingOnly[] = {
    IDC_GAL_FACE_RAW,        IDC_GAL_FACE_USABLE, IDC_GAL_STOCK_LABEL,  IDC_GAL_STOCK,
    IDC_GAL_ALLOWANCE_LABEL, IDC_GAL_ALLOWANCE,   IDC_GAL_INFEED_LABEL, IDC_GAL_INFEED,
};

} // namespace

// Gives one entry for each of the eight milling-only controls: all shown when milling, all hidden
// on the lathe.
std::vector<GalControlShown> CutToLengthVisibility(GalMode mode) {
    std::vector<GalControlShown> out;
    for (uint16_t id : kMillingOnly)
        out.push_back({id, IsMilling(mode)});
    return out;
}

// The sizes are in dialog units; the window maps them to pixels.
GalSize GalResultsGroupSize(GalMode mode) {
    return IsMilling(mode) ? GalSize{280, 100} : GalSize{280, 65};
}

std::vector<GalControlText> CutToLengthControlTexts(GalMode mode) {
    const uint32_t toolLabel =
        IsMilling(mode) ? IDS_GAL_LABEL_TOOL_DIAMETER : IDS_GAL_LABEL_TOOL_WIDTH;
    return {
        {IDC_GAL_ORIGIN_LEFT, IDS_GAL_ORIGIN_LEFT, 0},
        {IDC_GAL_ORIGIN_RIGHT, IDS_GAL_ORIGIN_RIGHT, 0},
        {IDC_GAL_FACE_RAW, IDS_GAL_FACE_RAW, 0},
        {IDC_GAL_FACE_USABLE, IDS_GAL_FACE_USABLE, 0},
        {IDC_GAL_GROUP_INPUTS, IDS_INPUTS_HEADING, 0},
        {IDC_GAL_TARGET_LABEL, IDS_GAL_LABEL_TARGET, kUnitLength},
        {IDC_GAL_STOCK_LABEL, IDS_GAL_LABEL_STOCK, kUnitLength},
        {IDC_GAL_START_LABEL, IDS_GAL_LABEL_START, kUnitLength},
        {IDC_GAL_ALLOWANCE_LABEL, IDS_GAL_LABEL_ALLOWANCE, kUnitLength},
        {IDC_GAL_TOOL_LABEL, toolLabel, kUnitLength},
        {IDC_GAL_GROUP_RESULTS, IDS_RESULTS_HEADING, 0},
        {IDC_GAL_CUT_LABEL, IDS_GAL_LABEL_CUT, kUnitLength},
        {IDC_GAL_INFEED_LABEL, IDS_GAL_LABEL_INFEED, kUnitLength},
        {IDC_GAL_CALCULATE, IDS_GAL_CALCULATE, 0},
        {IDC_GAL_REPORT, IDS_GAL_REPORT, 0},
        {IDC_GAL_AUTO_OPEN, IDS_GAL_AUTO_OPEN, 0},
        {IDC_GAL_EXIT, IDS_GAL_EXIT, 0},
        {IDC_GAL_MENU, IDS_GAL_MENU, 0},
    };
}

// The third value of each entry is its slot, numbered 0 to 12 in list order.
std::vector<GalToolTip> CutToLengthToolTips(GalMode mode) {
    const uint32_t toolTip = IsMilling(mode) ? IDS_GAL_TIP_TOOL_DIAMETER : IDS_GAL_TIP_TOOL_WIDTH;
    return {
        {IDC_GAL_MODE, IDS_GAL_TIP_MODE, 0},
        {IDC_GAL_ORIGIN_LEFT, IDS_GAL_TIP_ORIGIN_LEFT, 1},
        {IDC_GAL_ORIGIN_RIGHT, IDS_GAL_TIP_ORIGIN_RIGHT, 2},
        {IDC_GAL_FACE_RAW, IDS_GAL_TIP_FACE_RAW, 3},
        {IDC_GAL_FACE_USABLE, IDS_GAL_TIP_FACE_USABLE, 4},
        {IDC_GAL_TARGET, IDS_GAL_TIP_TARGET, 5},
        {IDC_GAL_STOCK, IDS_GAL_TIP_STOCK, 6},
        {IDC_GAL_START, IDS_GAL_TIP_START, 7},
        {IDC_GAL_ALLOWANCE, IDS_GAL_TIP_ALLOWANCE, 8},
        {IDC_GAL_TOOL, toolTip, 9},
        {IDC_GAL_CUT, IDS_GAL_TIP_CUT, 10},
        {IDC_GAL_INFEED, IDS_GAL_TIP_INFEED, 11},
        {IDC_GAL_CALCULATE, IDS_GAL_TIP_CALCULATE, 12},
    };
}

GalSketch CutToLengthSketch(GalMode mode, GalOrigin origin) {
    // Any origin other than Right uses the left-origin sketch.
    const bool left = origin != GalOrigin::Right;
    // resourceId 0 is overwritten in every branch. The milling size 603 x 322 is the default, and
    // the lathe branch replaces it.
    GalSketch sketch{0, 30, 220, 603, 322};
    switch (mode) {
    case GalMode::MillStartLeft:
        sketch.resourceId = left ? IDB_GAL_MILL_LEFT_ORIGIN_LEFT : IDB_GAL_MILL_LEFT_ORIGIN_RIGHT;
        return sketch;
    case GalMode::MillStartRight:
        sketch.resourceId = left ? IDB_GAL_MILL_RIGHT_ORIGIN_LEFT : IDB_GAL_MILL_RIGHT_ORIGIN_RIGHT;
        return sketch;
    case GalMode::LatheParting: break;
    }
    sketch.resourceId = left ? IDB_GAL_LATHE_ORIGIN_LEFT : IDB_GAL_LATHE_ORIGIN_RIGHT;
    // The lathe sketch is drawn at the same position but at 583 x 321.
    sketch.width = 583;
    sketch.height = 321;
    return sketch;
}

// ---------------------------------------------------------------- report

std::u16string BuildCutToLengthReport(const CutToLengthResults& r, const TextLookup& texts,
                                      std::u16string_view dateTimeStamp,
                                      std::u16string_view lineBreak) {
    // The lines run: heading, mode text, dashes, inputs (milling adds the face B line), results,
    // check note, then the closing dashes.
    const CutToLengthInputs& in = r.inputs;
    ReportLines lines(texts, in.lengthUnit, lineBreak);
    auto values = [&lines](const std::vector<GalValueLine>& list) {
        for (const GalValueLine& v : list)
            lines.Value(v.stringId, v.unitKind, v.value);
    };
    lines.Heading(IDS_WINDOW_GAL, dateTimeStamp);
    // GalComboIndex always returns 0 to 2, so this index stays within kGalModeTexts.
    lines.Text(kGalModeTexts[GalComboIndex(in.mode)]);
    lines.Dashes(69);
    lines.Text(IDS_INPUTS_HEADING);
    lines.Empty();
    if (IsMilling(in.mode)) {
        lines.Text(in.face == GalFace::Usable ? IDS_GAL_REPORT_FACE_USABLE
                                              : IDS_GAL_REPORT_FACE_RAW);
        lines.Empty();
    }
    values(CutToLengthInputLines(r));
    lines.Empty();
    lines.Text(IDS_RESULTS_HEADING);
    lines.Empty();
    values(CutToLengthResultLines(r));
    lines.Empty();
    lines.Text(IDS_GAL_REPORT_CHECK_NOTE);
    lines.Empty();
    // The closing dash line has no line break after it.
    std::u16string text = lines.Take();
    // The dashes are appended after Take, so no line break follows them.
    text.append(69, u'-');
    // Truncation is applied to the finished text, so it can cut into the closing dashes.
    if (text.size() > kReportLengthLimit)
        text.resize(kReportLengthLimit);
    return text;
}

// ---------------------------------------------------------------- saved inputs

void SaveCutToLengthInputs(const CutToLengthInputs& in, bool autoOpen, GalSavedInputs& part) {
    // The lengths are stored in mm, so a later session in the other unit restores the same
    // physical lengths.
    const uint8_t unit = in.lengthUnit;
    part.TargetLengthMm = ToMm(in.target, unit);
    part.StockLengthMm = ToMm(in.stock, unit);
    part.StartMm = ToMm(in.start, unit);
    part.ToolMm = ToMm(in.tool, unit);
    part.AllowanceMm = ToMm(in.allowance, unit);
    part.AutoOpen = autoOpen ? 1 : 0;
    part.Mode = static_cast<uint8_t>(in.mode);
    part.Origin = static_cast<uint8_t>(in.origin);
    part.Face = static_cast<uint8_t>(in.face);
    // Valid is set to 1 so that RestoreCutToLengthInputs accepts the part.
    part.Valid = 1;
}

std::vector<GalFieldText> RestoreCutToLengthInputs(const GalSavedInputs& part,
                                                   CutToLengthInputs& in) {
    // The selectors are reset first, so an invalid part, or any unknown selector value, leaves
    // lathe, origin left and raw face.
    in.mode = GalMode::LatheParting;
    in.origin = GalOrigin::Left;
    in.face = GalFace::Raw;
    if (part.Valid != 1)
        return {};
    // Only mode values 1 to 3 are accepted; origin and face accept only Right and Usable, and
    // every other value keeps the default.
    if (part.Mode >= 1 && part.Mode <= 3)
        in.mode = static_cast<GalMode>(part.Mode);
    if (part.Origin == static_cast<uint8_t>(GalOrigin::Right))
        in.origin = GalOrigin::Right;
    if (part.Face == static_cast<uint8_t>(GalFace::Usable))
        in.face = GalFace::Usable;
    std::vector<GalFieldText> out;
    // in.lengthUnit must already hold the display unit, since ToDisplay reads it here and this
    // function never sets it.
    auto restore = [&](uint16_t id, float mm) {
        // The text is written "%6.3f" even in inch mode.
        std::u16string text = Format("%6.3f", ToDisplay(mm, in.lengthUnit));
        std::u16string parsed = text;
        *GalFieldValue(in, id) =
            static_cast<float>(ParseTypedValue(parsed, kParseDecimal, false, kCheckSigned).value);
        out.push_back({id, std::move(text)});
    };
    restore(IDC_GAL_TARGET, part.TargetLengthMm);
    restore(IDC_GAL_STOCK, part.StockLengthMm);
    restore(IDC_GAL_START, part.StartMm);
    restore(IDC_GAL_TOOL, part.ToolMm);
    restore(IDC_GAL_ALLOWANCE, part.AllowanceMm);
    return out;
}

} // namespace lvt
