#pragma once
// Cutting data (function SDR, window code 120, dialog 690): spindle speed,
// feed rates, plunge feed, dwell times and rotary feed from a diameter and a
// cutting speed, corrected to the stepped spindle speeds of the active machine.
// Everything here is portable: the calculation, the texts of the result
// fields, the feed-mode enabling table, the report text, the hand-over with
// the tool data dialog and the saved inputs. The dialog procedure only reads
// its fields into CuttingDataInputs, calls these functions and writes back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "resources/sdr_ids.h"
#include "text_ids.h"

namespace lvt {

// ---------------------------------------------------------------- controls
// The window's controls are the IDC_SDR_ names of resources/sdr_ids.h.

// Commands of the "*Mehr..." pop-up menu. The numbers are free within the
// window's own control range 45600 to 45669.
enum SdrMenuCommand : uint16_t {
    kSdrCmdOpenReport = 45646,
    kSdrCmdAutoOpen = 45647,
    kSdrCmdCalculations = 45648,
    kSdrCmdReturnTheoretical = 45649,
    kSdrCmdReturnStep = 45650,
    kSdrCmdReturnWithoutData = 45654,
};

// Texts put on the controls when a language library is loaded, and the tool
// tips.
constexpr int kSdrLabelCount = 36;
extern const ControlLabel kSdrLabels[kSdrLabelCount];
constexpr int kSdrToolTipCount = 10;
extern const ToolTipSpec kSdrToolTips[kSdrToolTipCount];

// The opener code in AppState.RequestingWindowCode that means "opened from the
// tool data dialog"; only then the pop-up menu carries the "*Zurück" entries.
constexpr uint32_t kSdrOpenedFromToolData = 134;

// ---------------------------------------------------------------- texts
// String IDs of the window's texts. Labels that carry a unit are localised as
// text + " " + unit text of the unit kind (SetControlTextWithUnit); the
// library texts hold neither unit nor colon.

// ---------------------------------------------------------------- state
// The values equal the feed-mode codes of CuttingDataExchange.
enum class FeedMode : uint8_t {
    PerRevolution = 1,
    PerTooth = 2,
    SpeedOnly = 4,
    AxialPerRevolution = 5,
};

enum class SpeedStepChoice : uint8_t { Nearest, OneLower, OneHigher };

// The window's inputs as typed, in the display units of lengthUnit (0 mm,
// 1 inch): lengths in mm or inch, the cutting speed in m/min or ft/min.
struct CuttingDataInputs {
    float diameter = 0;
    float cuttingSpeed = 0;
    float feedPerRevolution = 0; // the axial feed per revolution in the axial mode
    float feedPerTooth = 0;
    int32_t toothCount = 0;
    int32_t plungePercent = 0;
    float dwellRevolutions = 0;
    float rotaryRadius = 0;
    FeedMode feedMode = FeedMode::SpeedOnly;
    SpeedStepChoice stepChoice = SpeedStepChoice::Nearest;
    uint8_t lengthUnit = 0;
};

constexpr int kSpeedStepCount = 250;

struct SpeedSteps {
    int32_t nearest = 0;
    int32_t lower = 0;
    int32_t higher = 0;
};

// Chooses among the stepped spindle speeds (kSpeedStepCount entries, ascending,
// packed, unused entries 0; a full list has no terminating 0): the nearest step
// (a speed exactly between two steps takes the lower one), the one below it
// (the first step when the nearest is the first) and the one above it. Above
// the last used step there is no higher one: "higher" then stays at the
// nearest step, so the choice never reads beyond the list and never gives 0.
// An empty list gives 0 for all three.
SpeedSteps SelectSpeedStep(double theoreticalSpeed, const float* speeds);

struct CuttingDataResults {
    CuttingDataInputs inputs; // what was calculated; the report is built from this
    float diameterMm = 0;
    float cuttingSpeedMpm = 0;
    float rotaryRadiusMm = 0;
    int32_t theoreticalSpeed = 0; // rpm
    SpeedSteps steps;
    int32_t stepSpeed = 0; // the step named by the step choice
    int32_t theoreticalDwellMs = 0;
    int32_t correctedDwellMs = 0;
    // In the display unit (m/min or ft/min); a whole number with the choice one
    // step higher.
    float correctedCuttingSpeed = 0;
    // mm/min; 0 in the speed-only mode.
    float theoreticalFeedRate = 0;
    float correctedFeedRate = 0;
    float theoreticalPlungeFeed = 0;
    float correctedPlungeFeed = 0;
    // degrees per minute, whole numbers; only in the feed per revolution and
    // feed per tooth modes.
    float theoreticalRotaryFeed = 0;
    float correctedRotaryFeed = 0;
};

// Nothing when the diameter or the cutting speed is 0 (after conversion to mm
// and m/min): the window then changes no result and writes no report.
std::optional<CuttingDataResults> CalculateCuttingData(const CuttingDataInputs& in,
                                                       const float* speeds);

// Results a machinist can use: every value finite, the theoretical speed at
// least 1 rpm and not saturated. The window shows nothing else; its input
// ranges keep the inputs far from the limits.
bool CuttingDataResultsUsable(const CuttingDataResults& r);

// Pieces of the calculation, exposed for their edge cases.
int32_t DwellMilliseconds(int32_t speed, float revolutions);
// Feed rate in mm/min at radius mm as degrees per minute, rounded half up.
float RotaryFeedDegrees(float feedRateMm, float radiusMm);

// ---------------------------------------------------------------- field texts

// "%6.3f" in metric mode, "%6.4f" in inch mode.
const char* SdrFloatFormat(uint8_t lengthUnit);

// Feed rates and plunge feeds (mm/min) in the display unit.
float SdrFeedForDisplay(float mmPerMinute, uint8_t lengthUnit);

// The texts of the result fields after a calculation, for the fields the mode
// shows: all eleven in the feed per revolution and feed per tooth modes; in the
// axial mode neither the feed rates nor the rotary feeds; in the speed-only
// mode the six feed, plunge and rotary fields show 0 as "%9.1i".
std::vector<FieldText> CuttingDataResultTexts(const CuttingDataResults& r);

// Enabled state of the input and result fields in a mode (the dwell
// revolutions field stays enabled in every mode and is not listed).
std::vector<ControlEnable> FeedModeEnabling(FeedMode mode);

// What a basis radio button writes when it switches the mode: the plunge
// percentage ("100" in the axial mode, else "50") and, in the speed-only mode,
// 0 as "%9.1i" in the six feed, plunge and rotary result fields.
std::vector<FieldText> FeedModeSwitchTexts(FeedMode mode);

// Defaults of the unit system: diameter "20.0" / "0.3125", cutting speed "24" /
// "100", plunge percentage "50".
std::vector<FieldText> CuttingDataDefaultTexts(uint8_t lengthUnit);

// A decimal written back into an input field: "%6.3f", with a fourth and fifth
// decimal only where the value has them, so that a restored or handed-over
// value is not rounded away (0.0015 inch per tooth stays 0.0015).
std::u16string FormatInputDecimal(float value);

// ---------------------------------------------------------------- report
// The report text (at most 3,583 characters, the capacity of ReportText
// without its terminator), every line ending with lineBreak.
std::u16string BuildCuttingDataReport(const CuttingDataResults& r, const TextLookup& texts,
                                      std::u16string_view dateTimeStamp,
                                      std::u16string_view lineBreak);

// ---------------------------------------------------------------- tool data dialog
enum class ToolDataReturn : uint8_t { TheoreticalValues = 1, StepValues = 2, WithoutData = 3 };

struct ToolDataLoad {
    FeedMode mode;
    std::vector<FieldText> fields; // in display units; includes the plunge percentage
};

// Reads the tool's values handed over by the tool data dialog, chooses the
// feed mode and writes its code into the block. Nothing when the combination
// of feeds fits no mode (the block is left as it is).
std::optional<ToolDataLoad> LoadFromToolData(CuttingDataExchange& exchange, uint8_t lengthUnit);

// Hands the results back. The values are worked out from the inputs as they
// stand, so that speed, feeds and cutting speed always belong together even
// when a field was changed after the last calculation. When nothing can be
// calculated (diameter or cutting speed 0) the return carries no data.
void ReturnToToolData(const CuttingDataInputs& in, const float* speeds, ToolDataReturn choice,
                      CuttingDataExchange& exchange);

// ---------------------------------------------------------------- saved inputs
// Writes the inputs (converted to mm and m/min) with the flags into the
// cutting-data part of UsedWindowData and marks the part valid.
void SaveCuttingDataInputs(const CuttingDataInputs& in, bool calculated, bool autoOpen,
                           SdrSavedInputs& part);

struct SdrRestoredInputs {
    FeedMode mode = FeedMode::SpeedOnly;
    SpeedStepChoice stepChoice = SpeedStepChoice::Nearest;
    bool calculated = false; // the window then calculates again
    bool autoOpen = false;
    std::vector<FieldText> fields; // the eight input fields in display units
};

// The saved part as field texts; a zero diameter or cutting speed becomes the
// default of the unit system, a zero plunge percentage "50".
SdrRestoredInputs RestoreCuttingDataInputs(const SdrSavedInputs& part, uint8_t lengthUnit);

} // namespace lvt
