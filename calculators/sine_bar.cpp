/*
 * Works out a sine bar's gauge-block height from its length and angle, or its angle from its
 * length and height. CalculateSineBar converts length and height from the display unit to mm.
 * Wanted picks the value to compute, and ComputeHeight or ComputeAngle write the result into a
 * copy of the state together with one field text. The height goes back in the display unit; the
 * angle stays in degrees. The other functions map failed outcomes to message texts, lay out the
 * report in the order set by the computed marker, and move the values to and from the saved part
 * in mm.
 */
#include "calculators/sine_bar.h"

#include <cmath>

#include "common/format.h"
#include "common/units.h"

namespace lvt {

namespace {

constexpr double kPi = 3.14159265359;

float ToDisplay(float mm, uint8_t lengthUnit) {
    // out starts as the input value before the conversion call fills it.
    float out = mm;
    ConvertForDisplay(mm, lengthUnit, kConvLength, out);
    return out;
}

float ToStorage(float value, uint8_t lengthUnit) {
    float out = value;
    ConvertForStorage(value, lengthUnit, kConvLength, out);
    return out;
}

std::u16string ValueText(float v) {
    return Format("%.3f", v);
}

void ComputeHeight(SineBarCalculation& c, float lengthMm) {
    SineBarState& s = c.state;
    // Exactly 90 degrees is accepted and gives a height of about L; only angles above 90 fail, and
    // they leave the height at 0.
    if (s.angle > 90) {
        c.outcome = SineBarOutcome::AngleTooLarge;
        s.height = 0;
    } else {
        c.outcome = SineBarOutcome::HeightComputed;
        // Example: angle 30, L 100 mm gives sin(30°) * 100 = 50 mm, which is then converted back
        // for an inch display.
        s.height = ToDisplay(SineBarHeightMm(s.angle, lengthMm), s.lengthUnit);
        s.computed = SineBarComputed::Height;
    }
    // The field text is added on failure too, so the window shows the cleared "0.000".
    c.fields.push_back({IDC_SLN_HEIGHT, ValueText(s.height)});
}

void ComputeAngle(SineBarCalculation& c, float lengthMm, float heightMm) {
    SineBarState& s = c.state;
    // Example: h 50 mm and L 100 mm give asin(0.5) = 30 degrees. When h is larger than L the ratio
    // is above 1, asin gives NaN, and that becomes HeightTooLarge.
    const float angle = SineBarAngle(heightMm, lengthMm);
    if (std::isnan(angle)) {
        c.outcome = SineBarOutcome::HeightTooLarge;
        // The typed height stays in the state; only the angle is cleared. computed keeps its
        // previous marker.
        s.angle = 0;
    } else {
        c.outcome = SineBarOutcome::AngleComputed;
        s.angle = angle;
        s.computed = SineBarComputed::Angle;
    }
    c.fields.push_back({IDC_SLN_ANGLE, ValueText(s.angle)});
}

// What to compute from the values set: the missing one, or with all three
// set the one computed last.
SineBarComputed Wanted(const SineBarState& s, float heightMm) {
    // The height is tested after conversion to mm, so the same test holds in either unit.
    const bool angle = s.angle != 0;
    const bool height = heightMm != 0;
    if (angle && !height)
        return SineBarComputed::Height;
    if (!angle && height)
        return SineBarComputed::Angle;
    // With all three values set, the last result is recomputed from the other two; a marker of
    // None means nothing is done.
    if (angle && height)
        return s.computed;
    return SineBarComputed::None;
}

} // namespace

float SineBarHeightMm(float angleDegrees, float lengthMm) {
    // Degrees go to radians in double precision; the sine and the product are then taken in float.
    const double radians = static_cast<double>(angleDegrees) * kPi / 180.0;
    return std::sin(static_cast<float>(radians)) * lengthMm;
}

float SineBarAngle(float heightMm, float lengthMm) {
    const float s = std::asin(heightMm / lengthMm);
    return static_cast<float>(static_cast<double>(s) * 180.0 / kPi);
}

SineBarCalculation CalculateSineBar(const SineBarState& state) {
    SineBarCalculation c;
    c.state = state;
    const float lengthMm = ToStorage(state.length, state.lengthUnit);
    const float heightMm = ToStorage(state.height, state.lengthUnit);
    // A zero length makes both formulas unusable, so nothing is computed. It is reported only when
    // the user has set both the angle and the height; otherwise the outcome stays NothingToDo with
    // no fields.
    if (lengthMm == 0) {
        if (state.angle != 0 && heightMm != 0)
            c.outcome = SineBarOutcome::LengthMissing;
        return c;
    }
    switch (Wanted(state, heightMm)) {
    case SineBarComputed::Height: ComputeHeight(c, lengthMm); break;
    case SineBarComputed::Angle: ComputeAngle(c, lengthMm, heightMm); break;
    case SineBarComputed::None: break;
    }
    return c;
}

uint32_t SineBarMessageText(SineBarOutcome outcome) {
    switch (outcome) {
    case SineBarOutcome::LengthMissing: return IDS_SLN_EITHER_HEIGHT_OR_ANGLE;
    case SineBarOutcome::AngleTooLarge: return IDS_SLN_ANGLE_TOO_LARGE;
    case SineBarOutcome::HeightTooLarge: return IDS_SLN_HEIGHT_TOO_LARGE;
    case SineBarOutcome::NothingToDo:
    case SineBarOutcome::HeightComputed:
    case SineBarOutcome::AngleComputed: break;
    }
    // 0 marks the outcomes that have no message; SineBarMessage relies on it.
    return 0;
}

std::optional<SlnMessageTexts> SineBarMessage(SineBarOutcome outcome, bool languageModuleLoaded,
                                              const TextLookup& texts) {
    const uint32_t textId = SineBarMessageText(outcome);
    if (textId == 0) {
        return std::nullopt;
    }
    // The caption comes from the library only when one is loaded; the message text always goes
    // through texts.
    return SlnMessageTexts{texts(textId), languageModuleLoaded ? texts(kSlnMessageCaption)
                                                               : std::u16string(kSlnBuiltInCaption)};
}

// ---------------------------------------------------------------- report

std::u16string BuildSineBarReport(const SineBarState& s, const TextLookup& texts,
                                  std::u16string_view dateTimeStamp,
                                  std::u16string_view lineBreak) {
    ReportLines lines(texts, s.lengthUnit, lineBreak);
    lines.Text(IDS_WINDOW_SLN);
    lines.Line(dateTimeStamp);
    auto length = [&] {
        lines.Value(IDS_SLN_REPORT_LENGTH, kUnitLength, Format("%.2f", s.length));
    };
    auto angle = [&] { lines.Value(IDS_SLN_REPORT_ANGLE, kUnitDegrees, Format("%.2f", s.angle)); };
    auto height = [&] {
        lines.Value(IDS_SLN_REPORT_HEIGHT, kUnitLength, Format("%.2f", s.height));
    };
    // The three value lambdas are passed in input, input, result order, so one layout serves both
    // modes.
    auto block = [&](uint32_t modeText, auto input1, auto input2, auto result) {
        lines.Text(modeText);
        lines.Dashes(69);
        lines.Text(IDS_INPUTS_HEADING);
        lines.Empty();
        input1();
        input2();
        lines.Empty();
        lines.Text(IDS_RESULTS_HEADING);
        lines.Empty();
        result();
    };
    switch (s.computed) {
    // The computed value always goes last, under the results heading.
    case SineBarComputed::Height: block(IDS_SLN_MODE_HEIGHT, length, angle, height); break;
    case SineBarComputed::Angle: block(IDS_SLN_MODE_ANGLE, length, height, angle); break;
    // With nothing computed yet, the report has only the title, the stamp and the closing empty
    // line.
    case SineBarComputed::None: break;
    }
    lines.Empty();
    return lines.Take();
}

// ---------------------------------------------------------------- saved inputs

void SaveSineBarInputs(const SineBarState& s, bool autoOpen, SlnSavedInputs& part) {
    // Lengths are stored in mm, so a restore under a different unit still shows the same physical
    // size; the angle needs no conversion.
    part.LengthMm = ToStorage(s.length, s.lengthUnit);
    part.Angle = s.angle;
    part.HeightMm = ToStorage(s.height, s.lengthUnit);
    part.AutoOpen = autoOpen ? 1 : 0;
    part.Valid = 1;
}

SlnRestoredInputs RestoreSineBarInputs(SlnSavedInputs& part, uint8_t lengthUnit,
                                       bool settingsAutoOpen) {
    SlnRestoredInputs r;
    r.state.lengthUnit = lengthUnit;
    r.autoOpen = settingsAutoOpen;
    // Only a part whose Valid is exactly 1 supplies values and its auto-open flag; any other value
    // keeps the zeros and the settings' flag.
    if (part.Valid == 1) {
        r.state.length = ToDisplay(part.LengthMm, lengthUnit);
        r.state.angle = part.Angle;
        r.state.height = ToDisplay(part.HeightMm, lengthUnit);
        r.autoOpen = part.AutoOpen != 0;
        // The restored texts are formatted from the display-unit values, with the same three
        // decimals as the computed fields.
        r.fields = {{IDC_SLN_LENGTH, ValueText(r.state.length)},
                    {IDC_SLN_ANGLE, ValueText(r.state.angle)},
                    {IDC_SLN_HEIGHT, ValueText(r.state.height)}};
    }
    part.Valid = 1;
    return r;
}

} // namespace lvt
