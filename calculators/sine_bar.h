#pragma once
// Sine bar (function SLN, window code 128, dialog 780): the length of the sine
// bar (distance between its rollers), the set-up angle and the height of the
// gauge blocks under one roller. Length and angle give the height; length and
// height give the angle. Everything here is portable: the calculation with its
// rule for recomputing, the field texts, the messages, the report text and the
// saved inputs. The dialog procedure keeps a SineBarState, updates it as the
// fields change, calls CalculateSineBar and writes the texts back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "common/field_text.h"
#include "common/unit_labels.h"
#include "reports/report_lines.h"
#include "resources/sln_ids.h"
#include "text_ids.h"

namespace lvt {

constexpr uint32_t kSlnWindowCode = 128;
constexpr int kSlnReportKind = 11; // folder "SLN\", prefix "SLN Report_"

// The sketch of the set-up and where the window paints it (client pixels).
constexpr int kSlnSketchResource = IDR_SLN_SKETCH;
constexpr int kSlnSketchX = 100;
constexpr int kSlnSketchY = 90;
constexpr int kSlnSketchWidth = 300; // the PNG's own size
constexpr int kSlnSketchHeight = 170;

using SlnSavedInputs = UsedWindowData::SlnSavedInputs;

// ---------------------------------------------------------------- texts and tips

// Control texts put on the template when a language library is loaded; a
// label with a unit kind other than kUnitNone gets the unit of the active unit
// system appended (SetControlTextWithUnit).
inline constexpr ControlLabel kSlnControlTexts[] = {
    {IDC_SLN_LENGTH_LABEL, IDS_SLN_LABEL_LENGTH, kUnitLength},
    {IDC_SLN_ANGLE_LABEL, IDS_SLN_LABEL_ANGLE, kUnitDegrees},
    {IDC_SLN_HEIGHT_LABEL, IDS_SLN_LABEL_HEIGHT, kUnitLength},
    {IDC_SLN_CALCULATE, IDS_CALCULATE, kUnitNone},
    {IDC_SLN_REPORT, IDS_SLN_REPORT_BUTTON, kUnitNone},
    {IDC_SLN_AUTO_OPEN, IDS_SLN_AUTO_OPEN, kUnitNone},
    {IDC_SLN_MENU, IDS_MENU, kUnitNone},
    {IDC_SLN_EXIT, IDS_EXIT, kUnitNone},
};
// The window title (and the report title).
constexpr uint32_t kSlnTitleText = IDS_WINDOW_SLN;

// Tool tips: control, text and slot in the window's row of tool-tip handles.
inline constexpr ToolTipSpec kSlnToolTips[] = {
    {IDC_SLN_LENGTH, IDS_SLN_TIP_LENGTH, 0},
    {IDC_SLN_ANGLE, IDS_SLN_TIP_ANGLE, 1},
    {IDC_SLN_HEIGHT, IDS_SLN_TIP_HEIGHT, 2},
    {IDC_SLN_CALCULATE, IDS_SLN_TIP_CALCULATE, 3},
};

// ---------------------------------------------------------------- state

// What was computed last; the values are those of the window's marker.
enum class SineBarComputed : uint8_t { None = 0, Height = 1, Angle = 2 };

// The window's values as typed or computed: lengths in the display unit of
// lengthUnit (0 mm, 1 inch), the angle in degrees.
struct SineBarState {
    float length = 0; // L
    float angle = 0;  // alpha
    float height = 0; // h
    SineBarComputed computed = SineBarComputed::None;
    uint8_t lengthUnit = 0;
};

// ---------------------------------------------------------------- calculation

// Gauge-block height in mm: sin(alpha) * L, the angle in radians in double
// precision, sine and product in single precision.
float SineBarHeightMm(float angleDegrees, float lengthMm);
// Angle in degrees: asin(h / L) in single precision; NaN when h > L.
float SineBarAngle(float heightMm, float lengthMm);

enum class SineBarOutcome : uint8_t {
    NothingToDo,    // counts as success: the report is written
    HeightComputed, // the height field gets the new height
    AngleComputed,  // the angle field gets the new angle
    LengthMissing,  // L = 0 with angle and height set: message, fails
    AngleTooLarge,  // height wanted with an angle above 90: message, height 0, fails
    HeightTooLarge, // angle wanted with h > L: message, angle 0, fails
};

using SlnFieldText = FieldText;

struct SineBarCalculation {
    SineBarOutcome outcome = SineBarOutcome::NothingToDo;
    SineBarState state;               // the window's values afterwards
    std::vector<SlnFieldText> fields; // the field computed or cleared ("%.3f")

    // The report is written (and opened with auto-open) only after success.
    bool Succeeded() const {
        return outcome == SineBarOutcome::NothingToDo ||
               outcome == SineBarOutcome::HeightComputed ||
               outcome == SineBarOutcome::AngleComputed;
    }
};

// L, alpha and h (lengths converted to mm first):
// - L = 0: LengthMissing when alpha and h are both set, else nothing;
// - alpha set, h = 0: the height; alpha = 0, h set: the angle;
// - all three set: the value computed last is cleared and computed again from
//   the other two; nothing when none was computed yet;
// - alpha = h = 0: nothing.
SineBarCalculation CalculateSineBar(const SineBarState& state);

// The message of a failed calculation (stop icon, caption "*ERROR", with a
// language library IDS_ERROR); nothing for the other outcomes.
// The text of that message (0 for the other outcomes), its caption text and
// the caption without a language library.
uint32_t SineBarMessageText(SineBarOutcome outcome);
constexpr uint32_t kSlnMessageCaption = IDS_ERROR;
constexpr const char16_t* kSlnBuiltInCaption = u"*ERROR";
struct SlnMessageTexts {
    std::u16string text;
    std::u16string caption;
};
std::optional<SlnMessageTexts> SineBarMessage(SineBarOutcome outcome, bool languageModuleLoaded,
                                              const TextLookup& texts);

// ---------------------------------------------------------------- report

// The report of the state after a successful calculation (at most 3,583
// characters), values "%.2f" in the display units, every line ending with
// lineBreak. Without anything computed yet it holds the title and the stamp.
std::u16string BuildSineBarReport(const SineBarState& state, const TextLookup& texts,
                                  std::u16string_view dateTimeStamp, std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs

// Writes L and h in mm, alpha and the auto-open flag into the window's part
// and marks it valid.
void SaveSineBarInputs(const SineBarState& state, bool autoOpen, SlnSavedInputs& part);

struct SlnRestoredInputs {
    SineBarState state; // nothing computed yet
    bool autoOpen = false;
    // The three fields ("%.3f" in the display unit) when the part was valid.
    std::vector<SlnFieldText> fields;
};

// What the window shows when it opens: a valid part gives its values and
// auto-open flag; otherwise the values are 0 and the auto-open flag is the
// settings'. The part is marked valid. (After the Options dialog the window
// restores the same way but takes the auto-open flag from the settings.)
SlnRestoredInputs RestoreSineBarInputs(SlnSavedInputs& part, uint8_t lengthUnit,
                                       bool settingsAutoOpen);

} // namespace lvt
