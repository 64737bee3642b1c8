/*
 * Converts one ToolRecord to and from the tool data dialog's field texts, trades values with the
 * cutting-data window, and builds the plain-text report. The tables kToolNumberFields and
 * kToolTextFieldIds drive both directions. ToolDataFieldTexts walks them to give texts in display
 * units, and StoreToolFields walks them again to parse only the edited texts back into stored
 * units before it stamps the current date. FillCuttingDataExchange tags the exchange with
 * ToolSlotOf, so ApplyCuttingDataReturn takes values back only for that same tool. The report half
 * formats the record through ReportLines and ends with the fixed-width sketch from ToolSketchText.
 */
#include "tools/tool_data.h"

#include "common/format.h"
#include "common/typed_value.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "text_ids.h"
#include "tools/tool_file.h"

#include <algorithm>
#include <cmath>

namespace lvt {

// The order here fixes the number-field order of ToolDataFieldTexts and StoreToolFields. shownKind
// converts for the field text and storedKind for storing. The two differ only for feed per
// revolution and axial feed per revolution, which are shown as a length and stored as a feed rate.
// Kind 0 leaves a value unconverted.
const ToolNumberFieldSpec kToolNumberFields[14] = {
    {IDC_TD_DIAMETER, kConvLength, kConvLength, false, true},
    {IDC_TD_LENGTH, kConvLength, kConvLength, false, true},
    {IDC_TD_LENGTH_TOL, kConvLength, kConvLength, false, true},
    {IDC_TD_RADIUS, kConvLength, kConvLength, false, true},
    {IDC_TD_RADIUS_TOL, kConvLength, kConvLength, false, true},
    {IDC_TD_ANGLE_RADIUS, 0, 0, false, false},
    {IDC_TD_TEETH, 0, 0, true, false},
    {IDC_TD_CUTTING_SPEED, kConvMetres, kConvMetres, false, false},
    {IDC_TD_FEED_PER_REV, kConvLength, kConvFeedRate, false, false},
    {IDC_TD_AXIAL_FEED_PER_REV, kConvLength, kConvFeedRate, false, false},
    {IDC_TD_FEED_PER_TOOTH, kConvLength, kConvLength, false, false},
    {IDC_TD_AXIAL_FEED, kConvFeedRate, kConvFeedRate, false, false},
    {IDC_TD_FEED, kConvFeedRate, kConvFeedRate, false, false},
    {IDC_TD_SPEED, 0, 0, false, false},
};

// Same order as kTextFieldOf, which maps each control to its record text field by index.
const uint16_t kToolTextFieldIds[6] = {IDC_TD_NC_DATA, IDC_TD_DESCRIPTION, IDC_TD_CATEGORY,
                                       IDC_TD_MAKER,   IDC_TD_ARTICLE,     IDC_TD_IMAGE_PATH};

namespace {

constexpr ToolTextField kTextFieldOf[6] = {
    ToolTextField::NcData, ToolTextField::Description,   ToolTextField::Category,
    ToolTextField::Maker,  ToolTextField::ArticleNumber, ToolTextField::ImagePath,
};

// The record member of a number field other than the diameter and the teeth.
float* MemberOf(ToolRecord& r, uint16_t id) {
    // Diameter and teeth have no float member and fall to nullptr, so every caller handles those
    // two ids before it gets here.
    switch (id) {
    case IDC_TD_LENGTH: return &r.Length;
    case IDC_TD_LENGTH_TOL: return &r.LengthTolerance;
    case IDC_TD_RADIUS: return &r.Radius;
    case IDC_TD_RADIUS_TOL: return &r.RadiusTolerance;
    case IDC_TD_ANGLE_RADIUS: return &r.AngleRadius;
    case IDC_TD_CUTTING_SPEED: return &r.CuttingSpeed;
    case IDC_TD_FEED_PER_REV: return &r.FeedPerRevolution;
    case IDC_TD_AXIAL_FEED_PER_REV: return &r.AxialFeedPerRevolution;
    case IDC_TD_FEED_PER_TOOTH: return &r.FeedPerTooth;
    case IDC_TD_AXIAL_FEED: return &r.AxialFeed;
    case IDC_TD_FEED: return &r.Feed;
    case IDC_TD_SPEED: return &r.SpindleSpeed;
    default: return nullptr;
    }
}

// The diameter is derived and never stored: a radius of 5 shows as 10.
float ShownValue(const ToolRecord& r, const ToolNumberFieldSpec& f) {
    if (f.id == IDC_TD_DIAMETER)
        return 2 * r.Radius;
    // The const_cast only lets this read reuse MemberOf; nothing is written through it.
    return *MemberOf(const_cast<ToolRecord&>(r), f.id);
}

// Empty texts and texts containing the "---" placeholder are skipped, so a field shown as "---"
// for 0 does not write back.
bool Storable(const std::u16string& text) {
    return !text.empty() && text.find(u"---") == std::u16string::npos;
}

// The typed value in the display unit.
double ReadTyped(std::u16string text, const ToolNumberFieldSpec& f, int32_t lengthUnit) {
    // A comma is taken as the decimal point, so "12,5" reads as 12.5.
    std::replace(text.begin(), text.end(), u',', u'.');
    // Only length fields in inch mode go through the inch parser; every other case uses the
    // wtof-like parse.
    if (f.length && lengthUnit == kLengthInch)
        return ParseInchText(text, true, 10).value;
    return ParseDoubleLikeWtof(text);
}

float ToStored(double value, int32_t kind, int32_t lengthUnit) {
    // With kind 0 the value is only narrowed to float; otherwise ConvertForStorage writes the
    // converted value into out.
    float out = static_cast<float>(value);
    if (kind != 0)
        ConvertForStorage(value, lengthUnit, kind, out);
    return out;
}

} // namespace

std::u16string ToolNumberText(float value, int32_t kind, int32_t lengthUnit) {
    float shown = value;
    if (kind != 0)
        ConvertForDisplay(value, lengthUnit, kind, shown);
    // A value of exactly 0 after conversion shows as the "---" placeholder instead of "0.0000".
    if (shown == 0)
        return u"---";
    return Format("%.4f", shown);
}

std::vector<FieldText> ToolDataFieldTexts(const ToolRecord& r, int32_t lengthUnit,
                                          uint32_t language) {
    // Texts come in a fixed order: the six text fields, then the fourteen number fields, then the
    // change and current dates.
    std::vector<FieldText> out;
    for (int i = 0; i < 6; ++i)
        out.push_back({kToolTextFieldIds[i], std::u16string(ToolText(r, kTextFieldOf[i]))});
    for (const ToolNumberFieldSpec& f : kToolNumberFields) {
        // The tooth count is an integer with no unit conversion; 0 also shows as "---".
        if (f.integer)
            out.push_back({f.id, r.TeethCount ? Format("%i", static_cast<int>(r.TeethCount))
                                              : std::u16string(u"---")});
        else
            out.push_back({f.id, ToolNumberText(ShownValue(r, f), f.shownKind, lengthUnit)});
    }
    out.push_back(
        {IDC_TD_CHANGE_DATE, DateToShownForm(ToolText(r, ToolTextField::ChangeDate), language)});
    out.push_back(
        {IDC_TD_CURRENT_DATE, DateToShownForm(ToolText(r, ToolTextField::CurrentDate), language)});
    return out;
}

std::u16string DateToStoredForm(std::u16string_view shown) {
    // Counts the digits among the first four characters to tell the forms apart. Four digits mean
    // a year-first text. Three, as in a day-first text with a separator in the third place, mean
    // the text is taken as it stands.
    int digits = 0;
    for (size_t i = 0; i < 4 && i < shown.size(); ++i)
        digits += shown[i] >= u'0' && shown[i] <= u'9';
    // A year-first text is reordered, reusing the separator at index 4 for both gaps: "YYYY-MM-DD"
    // becomes "DD-MM-YYYY". A text shorter than 10 characters gives an empty result.
    if (digits == 4) {
        if (shown.size() < 10)
            return u"";
        std::u16string out;
        out += shown.substr(8, 2);
        out += shown[4];
        out += shown.substr(5, 2);
        out += shown[4];
        out += shown.substr(0, 4);
        return out;
    }
    // The text is kept as typed but cut to 15 characters; any other digit count gives an empty
    // text.
    if (digits == 3)
        return std::u16string(shown.substr(0, 15));
    return u"";
}

std::u16string DateToShownForm(std::u16string_view stored, uint32_t language) {
    // English shows the year first. Stored "DD-MM-YYYY" becomes "YYYY-MM-DD", built from the year
    // at 6, "-MM" at 2 and the separator at 2. A text under 10 characters passes through
    // unchanged.
    if (language == kEnglish) {
        if (stored.size() < 10)
            return std::u16string(stored);
        std::u16string out;
        out += stored.substr(6, 4);
        out += stored.substr(2, 3);
        out += stored[2];
        out += stored.substr(0, 2);
        return out;
    }
    // German shows the stored form itself, up to 15 characters; every other language gets an empty
    // text.
    if (language == kGerman)
        return std::u16string(stored.substr(0, 15));
    return u"";
}

StoreResult StoreToolFields(ToolRecord& r, const ToolDataEdits& edits, int32_t lengthUnit,
                            uint32_t rotationAtOpening, bool otherChange,
                            const std::u16string& today) {
    StoreResult result;
    // Every edited text is checked before anything is written. A forbidden character in one field
    // leaves the whole record untouched and reports that control.
    for (uint16_t id : kToolTextFieldIds) {
        auto it = edits.texts.find(id);
        if (it != edits.texts.end() && HasForbiddenToolText(it->second)) {
            result.forbidden = id;
            return result;
        }
    }
    bool stored = false;
    for (int i = 0; i < 6; ++i) {
        auto it = edits.texts.find(kToolTextFieldIds[i]);
        // An emptied text field is not stored, so clearing a field keeps its old text in the
        // record.
        if (it != edits.texts.end() && !it->second.empty()) {
            SetToolText(r, kTextFieldOf[i], it->second);
            stored = true;
        }
    }
    auto change = edits.texts.find(IDC_TD_CHANGE_DATE);
    if (change != edits.texts.end() && !change->second.empty()) {
        // The change date is stored only when it was edited; the current date is stamped below.
        SetToolText(r, ToolTextField::ChangeDate, DateToStoredForm(change->second));
        stored = true;
    }
    for (const ToolNumberFieldSpec& f : kToolNumberFields) {
        auto it = edits.texts.find(f.id);
        if (it == edits.texts.end() || !Storable(it->second))
            continue;
        // Skips the size field the user did not edit last. Typing diameter 10 and then radius 4
        // stores radius 4, not 5.
        if ((f.id == IDC_TD_DIAMETER && edits.lastSize != SizeField::Diameter) ||
            (f.id == IDC_TD_RADIUS && edits.lastSize != SizeField::Radius))
            continue; // of the two size fields only the one edited last counts
        // The branches below store into different members. The tooth count is clamped to 0..65535
        // and truncated, so 4.7 stores 4 and -3 stores 0. The diameter is halved into the radius,
        // so 10 stores 5. Any other field goes into its MemberOf member.
        const double typed = ReadTyped(it->second, f, lengthUnit);
        if (f.integer)
            r.TeethCount = static_cast<uint16_t>(std::clamp(typed, 0.0, 65535.0));
        else if (f.id == IDC_TD_DIAMETER)
            r.Radius = ToStored(typed / 2, f.storedKind, lengthUnit);
        else
            *MemberOf(r, f.id) = ToStored(typed, f.storedKind, lengthUnit);
        stored = true;
    }
    // A changed picture rotation or an outside change, such as values from the cutting-data
    // window, counts as a change even when no text was edited.
    if (r.ImageRotation != rotationAtOpening || otherChange)
        stored = true;
    // The current date is the only field stamped automatically, and only when something changed.
    if (stored)
        SetToolText(r, ToolTextField::CurrentDate, DateToStoredForm(today));
    result.stored = stored;
    return result;
}

// Clear writes "0" into the eight cutting-data fields; once stored, these zeros show as "---" on
// the next display.
std::vector<FieldText> ClearedCuttingDataFields() {
    std::vector<FieldText> out;
    for (uint16_t id :
         {IDC_TD_TEETH, IDC_TD_CUTTING_SPEED, IDC_TD_FEED_PER_REV, IDC_TD_AXIAL_FEED_PER_REV,
          IDC_TD_FEED_PER_TOOTH, IDC_TD_AXIAL_FEED, IDC_TD_FEED, IDC_TD_SPEED})
        out.push_back({id, u"0"});
    return out;
}

// Slots are 1-based across machines. Machine 0 record 0 gives 1, and machine 1 record 4 gives
// kToolRecordsPerMachine + 5, so 0 never names a tool.
uint16_t ToolSlotOf(int machine, int recordIndex) {
    return static_cast<uint16_t>(machine * kToolRecordsPerMachine + recordIndex + 1);
}

// ReturnChoice is reset so the window starts with no answer, and the slot marks which tool is
// waiting for it.
void FillCuttingDataExchange(const ToolRecord& r, int machine, int recordIndex,
                             CuttingDataExchange& ex) {
    ex.DiameterMm = 2 * r.Radius;
    ex.CuttingSpeed = r.CuttingSpeed;
    ex.ToothCount = r.TeethCount;
    ex.FeedPerRevolution = r.FeedPerRevolution;
    ex.AxialFeedPerRevolution = r.AxialFeedPerRevolution;
    ex.FeedPerTooth = r.FeedPerTooth;
    ex.ReturnChoice = 0;
    ex.ToolSlot = ToolSlotOf(machine, recordIndex);
}

ReturnApplied ApplyCuttingDataReturn(ToolRecord& r, int machine, int recordIndex,
                                     CuttingDataExchange& ex, int32_t lengthUnit) {
    ReturnApplied result;
    // Both are read before clearing, because the exchange is reset whether or not the values are
    // taken.
    const bool mine = ex.ToolSlot == ToolSlotOf(machine, recordIndex);
    const uint8_t choice = ex.ReturnChoice;
    ex.ReturnChoice = 0;
    ex.ToolSlot = 0;
    if (!mine || (choice != 1 && choice != 2))
        return result;
    // The returned feed rates are converted to the stored unit first, so vf and vp below are in
    // stored units.
    const float vf = ToStored(ex.FeedRate, kConvFeedRate, lengthUnit);
    const float vp = ToStored(ex.PlungeFeedRate, kConvFeedRate, lengthUnit);
    const float speed = ex.Speed;
    r.CuttingSpeed = ex.CuttingSpeed;
    // When the window left feed per tooth at 0, it is derived as feed / (whole rpm × teeth): 600
    // at 3000 rpm with 4 teeth gives 0.05. With no teeth or a zero product it stays 0.
    if (r.TeethCount != 0) {
        const double product = std::trunc(speed) * r.TeethCount;
        if (product != 0 && ex.FeedPerTooth == 0)
            ex.FeedPerTooth = static_cast<float>(vf / product);
    }
    r.FeedPerRevolution = ex.FeedPerRevolution;
    r.FeedPerTooth = ex.FeedPerTooth;
    r.AxialFeed = vp;
    r.Feed = vf;
    r.SpindleSpeed = speed;
    // A feed per revolution missing from the return is derived as feed / speed, so 600 at 3000 rpm
    // gives 0.2. The axial one below is derived the same way from the plunge feed.
    if (ex.FeedPerRevolution == 0 && vf != 0 && speed != 0) {
        ex.FeedPerRevolution = vf / speed;
        r.FeedPerRevolution = ex.FeedPerRevolution;
    }
    if (ex.AxialFeedPerRevolution == 0 && vp != 0 && speed != 0) {
        ex.AxialFeedPerRevolution = vp / speed;
        r.AxialFeedPerRevolution = ex.AxialFeedPerRevolution;
    }
    result.applied = true;
    // Code 5, the axial feed mode, asks the dialog to show "---" in the feed field.
    result.hideFeed = ex.FeedModeCode == 5;
    return result;
}

} // namespace lvt

// ---------------------------------------------------------------- report

namespace lvt {

namespace {

// Unlike ToolNumberText, this always converts; every call in this file passes a nonzero kind.
double Shown(float value, int32_t kind, int32_t unit) {
    float out = value;
    ConvertForDisplay(value, unit, kind, out);
    return out;
}

// Pads with blanks up to width; longer texts are left whole.
std::u16string Padded(std::u16string s, size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), u' ');
    return s;
}

// A content line of the sketch: padded to 46 characters, closed with "|".
std::u16string Cell(std::u16string s) {
    // Texts of up to 46 characters end with the bar as character 47; longer ones are cut to their
    // first 47 characters.
    s = Padded(std::move(s), 46) + u"|";
    return s.substr(0, 47);
}

std::u16string Narrow(std::u16string s) { // padded to 22 plus one blank
    return Padded(std::move(s), 22) + u" ";
}

} // namespace

std::u16string ToolSketchText(const ToolRecord& r, int recordIndex, const TextLookup& texts,
                              int32_t unit, std::u16string_view lb) {
    const bool inch = unit == kLengthInch;
    // The unit labels and the feed precision follow the length unit: one decimal for mm/min, two
    // for in/min.
    const std::u16string lengthUnit = texts(inch ? IDS_UNIT_IN : IDS_UNIT_MM);
    const std::u16string feedUnit = texts(inch ? IDS_UNIT_IN_MIN : IDS_UNIT_MM_MIN);
    const char* feedFormat = inch ? "%6.2f" : "%6.1f";
    std::u16string s;
    // Every sketch line ends with the caller's line break.
    auto line = [&](const std::u16string& l) { s += l + std::u16string(lb); };
    for (uint32_t id :
         {IDS_TD_SKETCH_EDGE, IDS_TD_SKETCH_SIDE, IDS_TD_SKETCH_RULE, IDS_TD_SKETCH_SHANK})
        line(texts(id));
    // The label plus ten blanks, cut to 61 characters, comes before the 1-based tool number.
    std::u16string number = (u"| " + texts(IDS_TDW_COLUMN_NUMBER) + u"          ").substr(0, 61);
    line(Cell(Narrow(number + Format("%i", recordIndex + 1))));
    line(Cell(u"| " + Narrow(std::u16string(ToolText(r, ToolTextField::Description))) + u"  " +
              Format("%6.3f", r.SpindleSpeed) + u" " + texts(IDS_UNIT_RPM)));
    line(Cell(Narrow(u"| D " + Format("%6.3f", Shown(2 * r.Radius, kConvLength, unit)) + u" " +
                     lengthUnit)));
    line(Cell(u"| " + Narrow(std::u16string(ToolText(r, ToolTextField::Maker))) + u"  Vf   " +
              Format(feedFormat, Shown(r.Feed, kConvFeedRate, unit)) + u" " + feedUnit));
    line(Cell(u"| " + Narrow(std::u16string(ToolText(r, ToolTextField::ArticleNumber))) +
              u"  Vfax " + Format(feedFormat, Shown(r.AxialFeed, kConvFeedRate, unit)) + u" " +
              feedUnit));
    for (int i = 0; i < 4; ++i)
        line(texts(IDS_TD_SKETCH_SHANK));
    line(Cell(Narrow(u"|    L  " + Format("%6.3f", Shown(r.Length, kConvLength, unit)) + u" " +
                     lengthUnit)));
    for (uint32_t id :
         {IDS_TD_SKETCH_SHANK, IDS_TD_SKETCH_SIDE, IDS_TD_SKETCH_SIDE, IDS_TD_SKETCH_EDGE})
        line(texts(id));
    // This empty line leaves a bare break before the tip text, which is appended without one.
    line(u"");
    s += texts(IDS_TD_SKETCH_TIP);
    // The whole sketch is cut to 1,535 characters, so long texts or a long line break can cut off
    // its end.
    return s.substr(0, 1535);
}

std::u16string BuildToolReport(const ToolRecord& r, int recordIndex, const TextLookup& texts,
                               int32_t unit, std::u16string_view stamp, std::u16string_view lb) {
    // One format serves every number: three decimals in mm, four in inch mode.
    const char* f = unit == kLengthInch ? "%7.4f" : "%6.3f";
    // value converts to the display unit. The speed and the angle radius below are formatted as
    // stored, without conversion.
    auto value = [&](float v, int32_t kind) { return Format(f, Shown(v, kind, unit)); };
    auto text = [&](ToolTextField t) { return std::u16string(ToolText(r, t)); };
    ReportLines lines(texts, unit, lb);
    lines.Heading(IDS_TD_REPORT_TITLE, stamp);
    // Rows of 69 dashes separate the head, the cutting data and the geometry blocks.
    lines.Dashes(69);
    lines.Value(IDS_TDW_COLUMN_NUMBER, 0, Format("%i", recordIndex + 1));
    lines.Empty();
    lines.Value(IDS_TD_NC_DATA, 0, text(ToolTextField::NcData));
    lines.Value(IDS_TD_DESCRIPTION, 0, text(ToolTextField::Description));
    // The diameter appears here and again in the geometry block, both times derived from the
    // radius.
    lines.Value(IDS_TD_DIAMETER, kUnitLength, value(2 * r.Radius, kConvLength));
    lines.Value(IDS_TD_CATEGORY, 0, text(ToolTextField::Category));
    lines.Value(IDS_TD_MAKER, 0, text(ToolTextField::Maker));
    lines.Value(IDS_TD_ARTICLE, 0, text(ToolTextField::ArticleNumber));
    lines.Empty();
    lines.Dashes(69);
    lines.Text(IDS_TD_REPORT_CUTTING);
    lines.Empty();
    lines.Value(IDS_TD_SPEED, kUnitSpindleSpeed, Format(f, r.SpindleSpeed));
    lines.Value(IDS_TD_FEED, kUnitFeedRate, value(r.Feed, kConvFeedRate));
    lines.Value(IDS_TD_AXIAL_FEED, kUnitFeedRate, value(r.AxialFeed, kConvFeedRate));
    lines.Empty();
    lines.Dashes(69);
    lines.Text(IDS_TD_REPORT_GEOMETRY);
    lines.Empty();
    lines.Value(IDS_TD_DIAMETER, kUnitLength, value(2 * r.Radius, kConvLength));
    lines.Value(IDS_TD_LENGTH, kUnitLength, value(r.Length, kConvLength));
    lines.Value(IDS_TD_LENGTH_TOL, kUnitLength, value(r.LengthTolerance, kConvLength));
    lines.Value(IDS_TD_RADIUS, kUnitLength, value(r.Radius, kConvLength));
    lines.Value(IDS_TD_RADIUS_TOL, kUnitLength, value(r.RadiusTolerance, kConvLength));
    lines.Value(IDS_TD_ANGLE_RADIUS, kUnitLength, Format(f, r.AngleRadius));
    lines.Value(IDS_TD_CHANGE_DATE, 0, text(ToolTextField::ChangeDate));
    lines.Value(IDS_TD_CURRENT_DATE, 0, text(ToolTextField::CurrentDate));
    lines.Value(IDS_TD_TEETH, 0, Format("%i", static_cast<int>(r.TeethCount)));
    lines.Value(IDS_TD_CUTTING_SPEED, kUnitCuttingSpeed, value(r.CuttingSpeed, kConvMetres));
    lines.Value(IDS_TD_FEED_PER_REV, kUnitLength, value(r.FeedPerRevolution, kConvFeedRate));
    lines.Value(IDS_TD_FEED_PER_TOOTH, kUnitLength, value(r.FeedPerTooth, kConvLength));
    lines.Value(IDS_TD_REPORT_AXIAL_FEED_PER_REV, kUnitLength,
                value(r.AxialFeedPerRevolution, kConvFeedRate));
    lines.Empty();
    lines.Text(IDS_TD_REPORT_PICTURE);
    lines.Line(text(ToolTextField::ImagePath));
    // The sketch goes last as a single line, after the picture path.
    lines.Line(ToolSketchText(r, recordIndex, texts, unit, lb));
    return lines.Take();
}

} // namespace lvt
