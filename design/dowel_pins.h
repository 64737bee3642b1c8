#pragma once
// Dowel pins (function STFT, window code 127, dialog 820): a cylindrical pin
// that joins two workpieces. From the pin diameter d, a standard length L and
// the depth factor f of the first bore (pin depth in workpiece 1 = f * d)
// follow the pin depths in both workpieces; with the depth allowances, the
// safety value of the settings and the extra depths that the drilling-depth
// window finds for the reamer, the drilling and reaming depths. A button
// picks the standard length that suits the factor best and marks it.
//
// Everything here is portable: the diameter list, the length list and its
// texts, the calculation, the choice of the length, the window's state and
// what each user action changes in it, the report, the saved inputs, the
// hand-over to the drilling-depth window and the geometry of the sketch. The
// dialog procedure only reads its fields into DowelPinState, calls these
// functions and writes what they return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "design/dowel_pin_data.h"
#include "design/window_texts.h"
#include "reports/report_lines.h"
#include "resources/stft_ids.h"

namespace lvt {

// The report kind of the report writer (folder "STFT\", prefix "STFT Report_").
constexpr int kStftReportKind = 9;

// ---------------------------------------------------------------- diameter list

constexpr int kPinDiameterEntries = 20;
constexpr int kPinDiameterTextChars = 26; // 25 characters and the terminator

struct PinDiameterEntry {
    char16_t Text[kPinDiameterTextChars];
    double DiameterMm; // 0: the entry is empty
};

struct PinDiameterList {
    PinDiameterEntry Entries[kPinDiameterEntries];
};

// 12 metric diameters (texts "%6.3f"), or 17 inch pins named by their
// fractions with the diameters converted to mm; entry i belongs to row i of
// the length table of the same unit. Entries beyond are empty.
void BuildPinDiameterList(uint8_t lengthUnit, PinDiameterList& list);
// The entries the diameter box lists: up to the last non-empty one.
int PinDiameterCount(const PinDiameterList& list);
std::u16string PinDiameterText(const PinDiameterList& list, int pos);

// ---------------------------------------------------------------- length list

// The mark of the two entries that bracket the ideal length.
constexpr char16_t kPinLengthMark[] = u" D/L Opt.";

struct PinLengthList {
    std::vector<std::u16string> texts;
    std::vector<double> valuesMm;
};

// The lengths of row diameterPos (empty slots skipped) with their texts.
PinLengthList BuildPinLengthList(const PinLengthTable& table, uint8_t lengthUnit, int diameterPos,
                                 const TextLookup& texts);

// A length as the list shows it: "%6.3f" mm; in inch mode the inches as
// whole number and fraction (to the nearest 1/128 inch, reduced) right-aligned
// in 10 characters, a blank and the inches "%.3f", and the mark of string
// 64966 when the fraction is more than 0.001 inch off.
std::u16string PinLengthText(double mm, uint8_t lengthUnit, const TextLookup& texts);
// The fraction alone ("1 1/4", "3/8", "2"), with the mark where it applies.
std::u16string InchFractionText(double mm, const TextLookup& texts);

// ---------------------------------------------------------------- calculation

struct DowelPinInputs {
    double diameterMm = 0;      // d
    double lengthMm = 0;        // L
    float factor = 0;           // f
    float allowance1 = 0;       // a1, display unit
    float allowance2 = 0;       // a2, display unit
    double extraDrillingMm = 0; // B from the drilling-depth window
    double extraReamingMm = 0;  // R from the drilling-depth window
    double safetyMm = 0;        // SafetyValue of the settings
    uint8_t lengthUnit = 0;
};

struct DowelPinDepths {
    double pinDepth1Mm; // f * d
    double pinDepth2Mm; // L - f * d (negative for a pin shorter than f * d)
    // Only when B is not 0: the safety value goes to workpiece 1 only.
    bool boresComputed;
    double drilling1Mm; // a1 + t1 + B + S
    double drilling2Mm; // a2 + t2 + B
    double reaming1Mm;  // a1 + t1 + R + S
    double reaming2Mm;  // a2 + t2 + R
};

// Nothing when f is 0.
std::optional<DowelPinDepths> CalculatePinDepths(const DowelPinInputs& in);

// The standard length for the target T = 2 f d among the slots of a row (mm,
// empty slots 0): the longest length with T - 10 <= length <= T + 0.001
// (lengths whose ratios T / length lie within 0.001 of each other count as
// equal, the first wins). Nothing when no length qualifies.
std::optional<double> ChoosePinLength(const double* slotsMm, int count, double target);

// The row of a diameter position as mm values of all 20 slots.
std::vector<double> PinLengthSlots(const PinLengthTable& table, uint8_t lengthUnit, int row);

// ---------------------------------------------------------------- window state

struct DowelPinState {
    uint8_t lengthUnit = 0;
    double safetyMm = 0;
    PinDiameterList diameters{};
    int diameterPos = 0;
    double diameterMm = 0; // d
    PinLengthList lengths;
    int lengthPos = 0;
    double lengthMm = 0; // L
    float factor = 1.5f;
    float allowance1 = 0; // display unit, as typed
    float allowance2 = 0;
    float thickness1 = 0; // sketch and report only
    float thickness2 = 0;
    double extraDrillingMm = 0; // B
    double extraReamingMm = 0;  // R
    // Results as the fields show them.
    double pinDepth1Mm = 0;
    double pinDepth2Mm = 0;
    bool boresShown = false; // the four depth fields hold values (or "0")
    double drilling1Mm = 0;
    double drilling2Mm = 0;
    double reaming1Mm = 0;
    double reaming2Mm = 0;
    bool calculated = false;
    bool autoOpen = false;
    bool marked = false;        // FindPinLength was used; nothing clears it
    bool factorChanged = false; // f was edited since the last marking
};

// ---------------------------------------------------------------- messages

enum class DowelPinMessage : uint8_t {
    None,
    FactorZero,       // "*D / L Faktor darf nicht 0 sein"
    NoStandardLength, // no standard length lies near 2 f d; L stays
};

MessageSpec DowelPinMessageSpec(DowelPinMessage m);

// ---------------------------------------------------------------- actions

struct DowelPinUpdate {
    std::vector<FieldText> texts;   // fields to write
    bool lengthListChanged = false; // refill the length box from the state
    DowelPinMessage message = DowelPinMessage::None;
};
// After every action the window selects diameterPos and lengthPos in the two
// boxes and repaints the sketch.

struct DowelPinOpening {
    uint8_t lengthUnit = 0;
    bool openReportsAutomatically = false;
    float safetyMm = 0;     // SafetyValue of the settings
    uint32_t handover0 = 0; // AppState.Handover0: drilling depth from the depth window (float)
    uint32_t handover1 = 0; // AppState.Handover1: reaming depth from the depth window (float)
};

// The state when the window opens: initial values, then the saved inputs
// when their valid byte is set (with the standard length picked again when it
// had been), the depths from the depth window when it hands them back, and
// one calculation. Sets the valid byte of part. The window then fills the
// two boxes and writes DowelPinFieldTexts.
DowelPinState OpenDowelPins(const DowelPinOpening& o, const PinLengthTable& table,
                            StftSavedInputs& part, const TextLookup& texts);

// The texts of the factor, allowance, thickness and extra-depth fields and of
// the result fields (the four bore depths only once they have values).
std::vector<FieldText> DowelPinFieldTexts(const DowelPinState& s);

// A notification of the diameter box. Another diameter drops B, writes "0"
// into the extra-depth and the four bore-depth fields and rebuilds the length
// list with its first length taken as L.
DowelPinUpdate ChooseDiameter(DowelPinState& s, const PinLengthTable& table, int pos,
                              const TextLookup& texts);

// A notification of the length box: L takes the length, then the window
// calculates.
DowelPinUpdate ChooseLength(DowelPinState& s, int pos);

// f was typed.
void SetFactor(DowelPinState& s, float factor);

// "*Berechnen" (then, when no message came, the report and auto-open).
DowelPinUpdate CalculateDowelPins(DowelPinState& s);

// "*D/L Stiftlänge": picks and marks the standard length for the factor and
// calculates.
DowelPinUpdate FindPinLength(DowelPinState& s, const PinLengthTable& table,
                             const TextLookup& texts);

// ---------------------------------------------------------------- hand-over
// "*Erm.": the inputs are saved, then the drilling-depth window (code 129) is
// requested with this hand-over: the flag set and d in the display unit as
// value 3.
void FillDepthWindowRequest(const DowelPinState& s, WindowSwitchRequest& request);

// ---------------------------------------------------------------- report
std::u16string BuildDowelPinReport(const DowelPinState& s, const TextLookup& texts,
                                   std::u16string_view dateStamp, std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs
void SaveDowelPinInputs(const DowelPinState& s, StftSavedInputs& part);

// ---------------------------------------------------------------- texts
// The library texts of the labels and buttons.
std::vector<ControlLabel> DowelPinLabels();
extern const ToolTipText kStftToolTips[9];

// ---------------------------------------------------------------- sketch
// The two plates with the pin, as rectangles in a unit box (x to the right,
// y downward, 0..1 each). At its nominal size the box is 400 x 440 pixels
// with its top-left corner at kStftSketchLeft, kStftSketchTop of the client
// area: 4 pixels per millimetre, the joint between the plates 280 pixels
// below the top, the plates 400 pixels wide. A set-up too tall for the box is
// drawn smaller, never beyond it.
constexpr int kStftSketchLeft = 377;
constexpr int kStftSketchTop = 0;
constexpr int kStftSketchWidth = 400;
constexpr int kStftSketchHeight = 440;

enum class SketchPart : uint8_t {
    Plate1,     // workpiece 1, above the joint
    Plate2,     // workpiece 2, below the joint
    Pin,        // width d, t1 above and t2 below the joint
    Allowance,  // the bore continued by a1 above and a2 below the pin
    ExtraDepth, // and by B beyond those, when B is not 0
};

struct SketchRect {
    SketchPart part;
    float left;
    float top;
    float right;
    float bottom;
};

struct DowelPinSketch {
    std::vector<SketchRect> rects; // in drawing order
    float jointY = 0;              // the joint line, unit box
    float scale = 1;               // 1 at 4 pixels per mm; smaller when shrunk to fit
};

DowelPinSketch BuildDowelPinSketch(const DowelPinState& s);

} // namespace lvt
