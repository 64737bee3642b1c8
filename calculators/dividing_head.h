#pragma once
// Dividing head (function TA, window code 123, dialog 720): how to set the
// crank of a dividing head for a number of equal divisions or for a rotation
// angle - full crank turns plus holes to advance on a hole circle of the
// machine's index plates, or, when no plate fits, the standard plate circle
// that would be needed. Everything here is portable: the calculation, the
// texts of the result fields, the message, the report text, the machine data
// and the saved inputs. The dialog procedure reads its three fields, calls
// these functions and writes the texts back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "resources/ta_ids.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

namespace lvt {

constexpr uint32_t kTaWindowCode = 123;
constexpr int kTaReportKind = 10; // folder "TA\", prefix "TA Report_"

// The four results all carry this value when no hole circle fits.
constexpr int32_t kTaNoSolution = 9999;
// BoundedGcd's value when Euclid needs more than its step limit.
constexpr int64_t kGcdTooManySteps = 9999999;
constexpr int kGcdMaxSteps = 500;

using HoleCircleList = std::array<uint16_t, kHoleCircleCount>;
using TaSavedInputs = UsedWindowData::TaSavedInputs;

// ---------------------------------------------------------------- texts and tips

// Control texts put on the template when a language library is loaded. None
// of them carries a unit of the unit system (unit kind 0).
inline constexpr ControlLabel kTaControlTexts[] = {
    {IDC_TA_DIVISIONS_LABEL, IDS_TA_LABEL_DIVISIONS, 0},
    {IDC_TA_ANGLE_LABEL, IDS_TA_LABEL_ANGLE, 0},
    {IDC_TA_CRANK_RATIO_LABEL, IDS_TA_LABEL_CRANK_RATIO, 0},
    {IDC_TA_FULL_TURNS_LABEL, IDS_TA_LABEL_FULL_TURNS, 0},
    {IDC_TA_HOLES_LABEL, IDS_TA_LABEL_HOLES, 0},
    {IDC_TA_ON_CIRCLE_LABEL, IDS_TA_LABEL_ON_CIRCLE, 0},
    {IDC_TA_GROUP_EXTRA, IDS_TA_GROUP_EXTRA, 0},
    {IDC_TA_NEEDED_CIRCLE_LABEL, IDS_TA_LABEL_NEEDED_CIRCLE, 0},
    {IDC_TA_DIVISION_ANGLE_LABEL, IDS_TA_LABEL_DIVISION_ANGLE, 0},
    {IDC_TA_CALCULATE, IDS_CALCULATE, 0},
    {IDC_TA_REPORT, IDS_TA_REPORT_BUTTON, 0},
    {IDC_TA_AUTO_OPEN, IDS_TA_AUTO_OPEN, 0},
    {IDC_TA_MENU, IDS_MENU, 0},
    {IDC_TA_EXIT, IDS_EXIT, 0},
};
// The window title (and the report title).
constexpr uint32_t kTaTitleText = IDS_WINDOW_TA;

// Tool tips: control, text and slot in the window's row of tool-tip handles.
inline constexpr ToolTipSpec kTaToolTips[] = {
    {IDC_TA_DIVISIONS, IDS_TA_TIP_DIVISIONS, 0},     {IDC_TA_ANGLE, IDS_TA_TIP_ANGLE, 1},
    {IDC_TA_CRANK_RATIO, IDS_TA_TIP_CRANK_RATIO, 2}, {IDC_TA_CALCULATE, IDS_TA_TIP_CALCULATE, 3},
    {IDC_TA_REPORT, IDS_TA_TIP_REPORT, 4},
};

// ---------------------------------------------------------------- inputs

// The window's inputs as typed.
struct DividingHeadInputs {
    int32_t divisions = 0;     // N, 0 = not used
    float angle = 0;           // A in degrees, 0 = not used
    int32_t angleDecimals = 0; // characters typed after the decimal point of A
    int32_t crankRatio = 0;    // k: crank turns for one full turn of the head
};

// Characters after the first decimal point ("." or ",") of a typed angle; 0
// without one. "10.5" has 1, "10,250" has 3.
int32_t CountTypedDecimals(std::u16string_view text);

// A typed crank ratio of 0 keeps the previous one.
int32_t TypedCrankRatio(int32_t typed, int32_t previous);

// The active machine's crank ratio and hole circles (ascending, packed,
// unused entries 0), copied when the window opens and when another machine is
// chosen.
struct TaMachineData {
    int32_t crankRatio = 0;
    HoleCircleList holeCircles{};
};
TaMachineData LoadTaMachineData(const MachineProfile& profile);

// ---------------------------------------------------------------- calculation

// Greatest common divisor by alternating remainders, at most maxSteps
// remainders; kGcdTooManySteps when they do not suffice. gcd(x, 0) = x, so
// gcd(0, 0) = 0.
int64_t BoundedGcd(int64_t a, int64_t b, int maxSteps = kGcdMaxSteps);

enum class TaMode : uint8_t { Division, Angle };

struct DividingHeadResults {
    TaMode mode = TaMode::Division;
    DividingHeadInputs inputs; // what was calculated; the report is built from this
    // kTaNoSolution in all four when no hole circle fits.
    int32_t fullTurns = 0;
    int32_t holes = 0;          // holes to advance on the circle
    int32_t machineCircle = 0;  // circle of the machine's plates, 0 = none
    int32_t standardCircle = 0; // standard plate circle that would be needed
    // With kTaNoSolution: the reduced hole count that no plate offers.
    int32_t requiredCircle = 0;
    // Angle between divisions (division mode) or the angle reached (angle mode).
    float angleOut = 0;
    // Angle mode: the turns found do not give the wanted angle exactly; the
    // result fields show the error text and every result is 0.
    bool angleMismatch = false;
};

enum class TaOutcome : uint8_t {
    Calculated,
    BothInputsSet,      // message (TaBothInputsSetMessage); nothing changes
    NothingToCalculate, // N and A both 0; nothing changes
};

struct DividingHeadCalculation {
    TaOutcome outcome = TaOutcome::NothingToCalculate;
    DividingHeadResults results; // only meaningful when calculated
};

// Division mode (N set): k / N crank turns. Angle mode (A set): k * A / 360
// crank turns. The machine's circles are searched first, then the standard
// plates (division mode only).
DividingHeadCalculation CalculateDividingHead(const DividingHeadInputs& in,
                                              const HoleCircleList& machineCircles);

// ---------------------------------------------------------------- field texts

using TaFieldText = FieldText;

// The five result fields: numbers as "%3.0i", "X" where no plate fits, " --- "
// for nothing to set, the check mark U+2713 under the needed circle when a
// plate of the machine fits, the angle as "%.3f"; all five show errorText
// (text IDS_ERROR) after an angle mismatch.
std::vector<TaFieldText> DividingHeadResultTexts(const DividingHeadResults& r,
                                                 std::u16string_view errorText);

// The message of TaOutcome::BothInputsSet, stop icon. With a language library
// both texts are library texts; without one the caption is "*Fehler".
constexpr uint32_t kTaBothInputsSetText = IDS_TA_BOTH_INPUTS_SET;
constexpr uint32_t kTaMessageCaption = IDS_ERROR;
constexpr const char16_t* kTaBuiltInCaption = u"*Fehler";
struct TaMessageTexts {
    std::u16string text;
    std::u16string caption;
};
TaMessageTexts TaBothInputsSetMessage(bool languageModuleLoaded, const TextLookup& texts);

// ---------------------------------------------------------------- report

// The report text (at most 3,583 characters), every line ending with
// lineBreak. The window writes it after every calculation and on "*Bericht".
std::u16string BuildDividingHeadReport(const DividingHeadResults& r, const TextLookup& texts,
                                       std::u16string_view dateTimeStamp,
                                       std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs

// Writes N, k, A and the auto-open flag into the window's part and marks it
// valid.
void SaveDividingHeadInputs(const DividingHeadInputs& in, bool autoOpen, TaSavedInputs& part);

struct TaRestoredInputs {
    int32_t divisions = 0;
    float angle = 0;
    int32_t crankRatio = 0;
    bool autoOpen = false;
    // N ("%i") and A ("%.3f") when the part was valid, and always k ("%i").
    std::vector<TaFieldText> fields;
};

// What the window shows when it opens. A valid part gives its N, A, k (a
// saved k of 0 becomes the profile's) and auto-open flag; otherwise k is the
// profile's, the auto-open flag the settings' and the part is marked valid.
TaRestoredInputs RestoreDividingHeadInputs(TaSavedInputs& part, int32_t profileCrankRatio,
                                           bool settingsAutoOpen);

} // namespace lvt
