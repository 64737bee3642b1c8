/*
 * Works out the set-up for eccentric turning on one shared EccentricTurningState, whose values are
 * in the display length unit. A press of Calculate converts the values to mm and runs the pass of
 * the current mode twice. A FieldWriter records each text a pass writes and parses it back into
 * the state, as typed input would, so the second pass sees the first pass's rounded results.
 * Remember stores the marker and the report values. The report builder, the mode tables and the
 * save and restore functions all read that same state.
 */
#include "calculators/eccentric_turning.h"

#include <cmath>
#include <initializer_list>

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/unit_labels.h"
#include "common/units.h"

namespace lvt {

namespace {

// out starts as the input, so the result is the unconverted value whenever the conversion leaves
// it unchanged.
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

// The value a field takes from a text written into it, as typed input would.
float ValueOfText(std::u16string text) {
    // Decimal parse with the positive check. A value written as "%6.3f" comes back rounded to the
    // shown digits, e.g. 1.23456 becomes " 1.235" and then 1.235.
    return static_cast<float>(ParseTypedValue(text, kParseDecimal, false, kCheckPositive).value);
}

// The window within which a root found by OffsetFromThickness must reproduce the thickness it was
// asked for.
constexpr double kRootTolerance = 0.001; // mm

// Recomputes the thickness from a candidate offset and accepts the candidate when the two agree
// within the tolerance.
bool ThicknessMatches(float offsetMm, float radiusMm, float thicknessMm) {
    const double t = PackingThickness(offsetMm, radiusMm);
    // NaN (no real thickness) fails both comparisons.
    return t >= thicknessMm - kRootTolerance && t <= thicknessMm + kRootTolerance;
}

} // namespace

// Example with r = 10 and e = 2: under the root 100 - 3 = 97, root 9.8489, t = 3 - 10 + 9.8489 =
// 2.8489 mm.
float PackingThickness(float offsetMm, float radiusMm) {
    const float r2 = radiusMm * radiusMm;
    const float e2 = offsetMm * offsetMm;
    const double underRoot = static_cast<double>(r2) - 0.75 * static_cast<double>(e2);
    const float root = std::sqrt(static_cast<float>(underRoot));
    const double t = 1.5 * static_cast<double>(offsetMm) - static_cast<double>(radiusMm) +
                     static_cast<double>(root);
    return static_cast<float>(t);
}

float OffsetFromThickness(float thicknessMm, float radiusMm) {
    const float t = thicknessMm;
    const float r = radiusMm;
    const float underRoot = 9.0f * r * r - 6.0f * t * r - 3.0f * t * t;
    // The negated comparison also sends NaN to 0.
    if (!(underRoot >= 0.0f))
        return 0.0f;
    const float root = std::sqrt(underRoot);
    const float plus = (3.0f * (t + r) + root) / 6.0f;
    const float minus = (3.0f * (t + r) - root) / 6.0f;
    // The plus root is tried first but only counts while it stays below the radius.
    if (plus < r && ThicknessMatches(plus, r, t))
        return plus;
    if (ThicknessMatches(minus, r, t))
        return minus;
    return 0.0f;
}

// The error grows linearly with the offset, e.g. e = 2 mm gives 0.0025 mm.
float ExpectedError(float offsetMm) {
    return 0.00125f * offsetMm;
}

// Inch lengths get one more decimal than mm.
const char* AmdwsLengthFormat(uint8_t lengthUnit) {
    return lengthUnit == kLengthInch ? "%7.4f" : "%6.3f";
}

// The pointer lets FieldWriter and restore update the value behind a field. The expected-error
// field is not in the list, so its text is recorded but sets no value.
float* AmdwsFieldValue(EccentricTurningState& s, uint16_t controlId) {
    switch (controlId) {
    case IDC_AMDWS_OFFSET: return &s.offset;
    case IDC_AMDWS_DIAMETER: return &s.diameter;
    case IDC_AMDWS_THICKNESS: return &s.thickness;
    case IDC_AMDWS_PRODUCIBLE: return &s.producible;
    default: break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- calculation

namespace {

// Collects what the calculation writes into the fields. A written field takes
// the value of its text, as its EN_CHANGE would give it.
class FieldWriter {
  public:
    FieldWriter(EccentricTurningState& s, EccentricTurningOutcome& out) : s_(s), out_(out) {}

    // The value is updated before the text is stored. A control written again, e.g. by the second
    // pass, has its entry replaced in place, so the outcome keeps one text per control in
    // first-write order.
    void Text(uint16_t controlId, std::u16string text) {
        if (float* value = AmdwsFieldValue(s_, controlId))
            *value = ValueOfText(text);
        for (AmdwsFieldText& f : out_.fields) {
            if (f.controlId == controlId) {
                f.text = std::move(text);
                return;
            }
        }
        out_.fields.push_back({controlId, std::move(text)});
    }

    // A length in mm, shown in the display unit.
    void Length(uint16_t controlId, float mm) {
        // Takes mm, converts to the display unit and formats with the unit's length format.
        Text(controlId, Format(AmdwsLengthFormat(s_.lengthUnit), ToDisplay(mm, s_.lengthUnit)));
    }

    void Error(float offsetMm) {
        // "%.4f" in both unit systems, not the length format.
        Text(IDC_AMDWS_ERROR, Format("%.4f", ToDisplay(ExpectedError(offsetMm), s_.lengthUnit)));
    }

    // The error field is zeroed through Error(0), so it keeps its "%.4f" form; every other field
    // goes through Length.
    void Zero(uint16_t controlId) {
        if (controlId == IDC_AMDWS_ERROR)
            Error(0);
        else
            Length(controlId, 0);
    }

  private:
    EccentricTurningState& s_;
    EccentricTurningOutcome& out_;
};

// The four values of one pass, converted to mm.
struct PassValues {
    // r is half of d, derived after the conversion rather than converted itself.
    float e, d, t, p, r;
};

// Read afresh in each pass, because the first pass may have changed the state through FieldWriter.
PassValues ValuesInMm(const EccentricTurningState& s) {
    PassValues v;
    v.e = ToMm(s.offset, s.lengthUnit);
    v.d = ToMm(s.diameter, s.lengthUnit);
    v.t = ToMm(s.thickness, s.lengthUnit);
    v.p = ToMm(s.producible, s.lengthUnit);
    v.r = v.d / 2.0f;
    return v;
}

// thickness in the display unit: as typed when it was the input, converted
// when it was computed.
void Remember(EccentricTurningState& s, AmdwsMarker marker, float d, float e, float thickness,
              float producibleMm) {
    // The marker decides what the second pass clears and which lines the report prints.
    s.marker = marker;
    s.report.diameterMm = d;
    s.report.offsetMm = e;
    s.report.thickness = thickness;
    s.report.producibleMm = producibleMm;
}

// The offset would reach the radius: the offset field shows r, the fields
// t, expected error and producible diameter 0.
void OffsetAtRadius(FieldWriter& w, float r) {
    // Leaves the thickness value at 0, so a second pass in mode 2 meets e >= r again and repeats
    // the same writes.
    w.Length(IDC_AMDWS_OFFSET, r);
    w.Zero(IDC_AMDWS_THICKNESS);
    w.Zero(IDC_AMDWS_ERROR);
    w.Zero(IDC_AMDWS_PRODUCIBLE);
}

// Mode 2: the thickness from the offset or the offset from the thickness.
void InformationPass(EccentricTurningState& s, FieldWriter& w, EccentricTurningOutcome& out) {
    // First pass with e = 0 and t set: the offset is computed and written, so the state now holds
    // e. The second pass then finds all three set with marker OffsetFromThickness and sets the
    // offset back to 0, while its field still shows e.
    const PassValues v = ValuesInMm(s);
    if (v.e == 0 && v.d != 0 && v.t != 0) {
        const float e = OffsetFromThickness(v.t, v.r);
        // Both the computed offset and the thickness must stay below the radius. Otherwise the
        // offset, the error and the producible diameter show 0 and nothing is remembered.
        if (e >= v.r || v.t >= v.r) {
            w.Zero(IDC_AMDWS_OFFSET);
            w.Zero(IDC_AMDWS_ERROR);
            w.Zero(IDC_AMDWS_PRODUCIBLE);
            return;
        }
        w.Length(IDC_AMDWS_OFFSET, e);
        w.Error(e);
        w.Length(IDC_AMDWS_PRODUCIBLE, v.d - 2.0f * e);
        // s.thickness is passed as typed, already in the display unit, whereas the computed
        // thickness below is converted.
        Remember(s, AmdwsMarker::OffsetFromThickness, v.d, e, s.thickness, v.d - 2.0f * e);
    } else if (v.e != 0 && v.d != 0 && v.t == 0) {
        // Both passes can reach this branch. offsetMessage is a flag, so the message is due once
        // however many passes set it.
        if (v.e >= v.r) {
            OffsetAtRadius(w, v.r);
            out.offsetMessage = true;
            return;
        }
        const float t = PackingThickness(v.e, v.r);
        w.Length(IDC_AMDWS_THICKNESS, t);
        w.Error(v.e);
        w.Length(IDC_AMDWS_PRODUCIBLE, v.d - 2.0f * v.e);
        Remember(s, AmdwsMarker::ThicknessFromOffset, v.d, v.e, ToDisplay(t, s.lengthUnit),
                 v.d - 2.0f * v.e);
    } else if (v.e != 0 && v.d != 0 && v.t != 0) {
        // Clear what was computed last, so that the next pass computes it
        // again from the other value.
        if (s.marker == AmdwsMarker::ThicknessFromOffset)
            s.thickness = 0;
        else if (s.marker == AmdwsMarker::OffsetFromThickness)
            s.offset = 0;
    }
}

// Mode 1: offset and thickness from the diameter to be produced.
void ProduciblePass(EccentricTurningState& s, FieldWriter& w) {
    // Mode 1: the offset is half the difference between the diameters. With D = 50 and p = 46: e =
    // 2, r = 25, t = 3 - 25 + sqrt(622) = 2.940 mm.
    const PassValues v = ValuesInMm(s);
    if (v.e == 0 && v.t == 0 && v.d != 0 && v.p != 0 && v.d > v.p) {
        const float e = (v.d - v.p) / 2.0f;
        if (e >= v.r) { // only with a negative producible diameter
            OffsetAtRadius(w, v.r);
            return;
        }
        const float t = PackingThickness(e, v.r);
        w.Length(IDC_AMDWS_THICKNESS, t);
        w.Error(e);
        w.Length(IDC_AMDWS_OFFSET, e);
        Remember(s, AmdwsMarker::FromProducibleDiameter, v.d, e, ToDisplay(t, s.lengthUnit), v.p);
    } else if (v.d <= v.p) {
        w.Zero(IDC_AMDWS_OFFSET);
        w.Zero(IDC_AMDWS_THICKNESS);
    } else if (v.e != 0 && v.t != 0 && v.d != 0 && v.p != 0 &&
               s.marker == AmdwsMarker::FromProducibleDiameter) {
        // Second pass after a mode-1 result: both computed values become 0, while their fields
        // keep showing them.
        s.offset = 0;
        s.thickness = 0;
    }
}

} // namespace

// One FieldWriter serves both passes, so texts written in either pass end up in the one outcome
// list.
EccentricTurningOutcome CalculateEccentricTurning(EccentricTurningState& s) {
    EccentricTurningOutcome out;
    FieldWriter w(s, out);
    for (int pass = 0; pass < 2; ++pass) {
        if (s.mode == AmdwsMode::ProducibleAsInput)
            ProduciblePass(s, w);
        else
            InformationPass(s, w, out);
    }
    return out;
}

// Sets the values directly; the literal "0" texts are not parsed back.
std::vector<AmdwsFieldText> ClearAmdwsPairedFields(EccentricTurningState& s) {
    s.offset = 0;
    s.thickness = 0;
    return {{IDC_AMDWS_OFFSET, u"0"}, {IDC_AMDWS_THICKNESS, u"0"}};
}

// ---------------------------------------------------------------- modes

std::vector<AmdwsFieldText> SwitchAmdwsMode(EccentricTurningState& s, AmdwsMode mode) {
    // Each Zero writes a zero text that FieldWriter parses back, which also sets the offset,
    // thickness and producible values to 0. The marker and the report values are left as they
    // were.
    s.mode = mode;
    EccentricTurningOutcome out;
    FieldWriter w(s, out);
    for (uint16_t id :
         {IDC_AMDWS_OFFSET, IDC_AMDWS_THICKNESS, IDC_AMDWS_PRODUCIBLE, IDC_AMDWS_ERROR})
        w.Zero(id);
    return std::move(out.fields);
}

int AmdwsModeRadio(AmdwsMode mode) {
    return mode == AmdwsMode::ProducibleAsInput ? IDC_AMDWS_MODE_INPUT : IDC_AMDWS_MODE_INFO;
}

// Mode 1 makes offset and thickness read-only and the producible field editable; mode 2 the
// reverse.
std::vector<AmdwsReadOnly> AmdwsModeReadOnly(AmdwsMode mode) {
    const bool input = mode == AmdwsMode::ProducibleAsInput;
    return {
        {IDC_AMDWS_OFFSET, input}, {IDC_AMDWS_THICKNESS, input}, {IDC_AMDWS_PRODUCIBLE, !input}};
}

std::vector<AmdwsControlText> AmdwsModeLabels(AmdwsMode mode) {
    if (mode == AmdwsMode::ProducibleAsInput)
        return {{IDC_AMDWS_OFFSET_LABEL, IDS_AMDWS_LABEL_OFFSET_RESULT, kUnitLength},
                {IDC_AMDWS_PRODUCIBLE_LABEL, IDS_AMDWS_LABEL_PRODUCIBLE_INPUT, kUnitLength}};
    return {{IDC_AMDWS_OFFSET_LABEL, IDS_AMDWS_LABEL_OFFSET, kUnitLength},
            {IDC_AMDWS_PRODUCIBLE_LABEL, IDS_AMDWS_LABEL_PRODUCIBLE, kUnitLength}};
}

const AmdwsControlText kAmdwsControlTexts[10] = {
    {IDC_AMDWS_DIAMETER_LABEL, IDS_AMDWS_LABEL_DIAMETER, kUnitLength},
    {IDC_AMDWS_THICKNESS_LABEL, IDS_AMDWS_LABEL_THICKNESS, kUnitLength},
    {IDC_AMDWS_ERROR_LABEL, IDS_AMDWS_LABEL_EXPECTED_ERROR, kUnitLength},
    {IDC_AMDWS_MODE_INPUT, IDS_AMDWS_RADIO_DIAMETER_INPUT, 0},
    {IDC_AMDWS_MODE_INFO, IDS_AMDWS_RADIO_DIAMETER_INFO, 0},
    {IDC_AMDWS_CALCULATE, IDS_CALCULATE, 0},
    {IDC_AMDWS_REPORT, IDS_AMDWS_REPORT, 0},
    {IDC_AMDWS_AUTO_OPEN, IDS_AMDWS_AUTO_OPEN, 0},
    {IDC_AMDWS_MENU, IDS_MENU, 0},
    {IDC_AMDWS_EXIT, IDS_EXIT, 0},
};

const AmdwsToolTip kAmdwsToolTips[7] = {
    {IDC_AMDWS_OFFSET, IDS_AMDWS_TIP_OFFSET, 0},
    {IDC_AMDWS_DIAMETER, IDS_AMDWS_TIP_DIAMETER, 1},
    {IDC_AMDWS_THICKNESS, IDS_AMDWS_TIP_THICKNESS, 2},
    {IDC_AMDWS_PRODUCIBLE, IDS_AMDWS_TIP_PRODUCIBLE, 3},
    {IDC_AMDWS_MODE_INPUT, IDS_AMDWS_TIP_MODE_INPUT, 4},
    {IDC_AMDWS_MODE_INFO, IDS_AMDWS_TIP_MODE_INFO, 5},
    {IDC_AMDWS_CALCULATE, IDS_AMDWS_TIP_CALCULATE, 6},
};

// ---------------------------------------------------------------- report

namespace {

// An unknown marker and None both fall through to the no-result text.
uint32_t MarkerText(AmdwsMarker marker) {
    switch (marker) {
    case AmdwsMarker::ThicknessFromOffset: return IDS_AMDWS_MODE_THICKNESS_FROM_OFFSET;
    case AmdwsMarker::OffsetFromThickness: return IDS_AMDWS_MODE_OFFSET_FROM_THICKNESS;
    case AmdwsMarker::FromProducibleDiameter: return IDS_AMDWS_MODE_FROM_PRODUCIBLE;
    case AmdwsMarker::None: break;
    }
    return IDS_AMDWS_REPORT_NO_RESULT;
}

// Display formats a value already in the display unit; Mm converts from mm first.
class ReportValues {
  public:
    ReportValues(ReportLines& lines, uint8_t lengthUnit) : lines_(lines), unit_(lengthUnit) {}

    void Display(uint32_t stringId, float value) {
        lines_.Value(stringId, kUnitLength, Format(AmdwsLengthFormat(unit_), value));
    }
    void Mm(uint32_t stringId, float mm) { Display(stringId, ToDisplay(mm, unit_)); }

  private:
    ReportLines& lines_;
    uint8_t unit_;
};

} // namespace

std::u16string BuildEccentricTurningReport(const EccentricTurningState& s, const TextLookup& texts,
                                           std::u16string_view dateTimeStamp,
                                           std::u16string_view lineBreak) {
    ReportLines lines(texts, s.lengthUnit, lineBreak);
    ReportValues v(lines, s.lengthUnit);
    const AmdwsReportValues& r = s.report;
    lines.Text(IDS_WINDOW_AMDWS);
    lines.Line(dateTimeStamp);
    lines.Text(MarkerText(s.marker));
    lines.Dashes(69);
    lines.Empty();
    lines.Text(IDS_INPUTS_HEADING);
    lines.Empty();
    // Before any result the diameter comes from the current state value in the display unit; after
    // one, from the remembered mm value.
    if (s.marker == AmdwsMarker::None)
        v.Display(IDS_AMDWS_REPORT_DIAMETER, s.diameter);
    else
        v.Mm(IDS_AMDWS_REPORT_DIAMETER, r.diameterMm);
    switch (s.marker) {
    case AmdwsMarker::ThicknessFromOffset: v.Mm(IDS_AMDWS_REPORT_OFFSET, r.offsetMm); break;
    case AmdwsMarker::OffsetFromThickness:
        // report.thickness is already held in the display unit, so it goes through Display rather
        // than Mm.
        v.Display(IDS_AMDWS_REPORT_THICKNESS, r.thickness);
        break;
    case AmdwsMarker::FromProducibleDiameter:
        v.Mm(IDS_AMDWS_REPORT_PRODUCIBLE_INPUT, r.producibleMm);
        break;
    case AmdwsMarker::None: break;
    }
    lines.Empty();
    lines.Text(IDS_RESULTS_HEADING);
    lines.Empty();
    switch (s.marker) {
    case AmdwsMarker::ThicknessFromOffset:
        v.Display(IDS_AMDWS_REPORT_THICKNESS, r.thickness);
        v.Mm(IDS_AMDWS_REPORT_PRODUCIBLE, r.producibleMm);
        break;
    case AmdwsMarker::OffsetFromThickness:
        v.Mm(IDS_AMDWS_REPORT_OFFSET, r.offsetMm);
        v.Mm(IDS_AMDWS_REPORT_PRODUCIBLE, r.producibleMm);
        break;
    case AmdwsMarker::FromProducibleDiameter:
        v.Mm(IDS_AMDWS_REPORT_OFFSET_RESULT, r.offsetMm);
        v.Display(IDS_AMDWS_REPORT_THICKNESS, r.thickness);
        break;
    case AmdwsMarker::None: break;
    }
    lines.Empty();
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveEccentricTurningInputs(const EccentricTurningState& s, bool autoOpen,
                                AmdwsSavedInputs& part) {
    // Display values are converted to mm. The producible diameter and the marker are not saved.
    part.OffsetMm = ToMm(s.offset, s.lengthUnit);
    part.DiameterMm = ToMm(s.diameter, s.lengthUnit);
    part.ThicknessMm = ToMm(s.thickness, s.lengthUnit);
    part.AutoOpen = autoOpen ? 1 : 0;
    part.Mode = static_cast<uint8_t>(s.mode);
    part.Valid = 1;
}

std::vector<AmdwsFieldText> RestoreEccentricTurningInputs(const AmdwsSavedInputs& part,
                                                          EccentricTurningState& s) {
    // An invalid part leaves the four values untouched and returns no texts.
    if (part.Valid != 1) {
        s.mode = AmdwsMode::ProducibleForInformation;
        return {};
    }
    // Any saved mode byte other than that of mode 1 gives mode 2.
    s.mode = part.Mode == static_cast<uint8_t>(AmdwsMode::ProducibleAsInput)
                 ? AmdwsMode::ProducibleAsInput
                 : AmdwsMode::ProducibleForInformation;
    std::vector<AmdwsFieldText> out;
    auto restore = [&](uint16_t id, float mm) {
        // "%6.3f" in both unit systems, so an inch value comes back with three decimals rather
        // than the four the calculation writes.
        std::u16string text = Format("%6.3f", ToDisplay(mm, s.lengthUnit));
        *AmdwsFieldValue(s, id) = ValueOfText(text);
        out.push_back({id, std::move(text)});
    };
    restore(IDC_AMDWS_OFFSET, part.OffsetMm);
    restore(IDC_AMDWS_DIAMETER, part.DiameterMm);
    restore(IDC_AMDWS_THICKNESS, part.ThicknessMm);
    return out;
}

} // namespace lvt
