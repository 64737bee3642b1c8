#pragma once
// Eccentric turning (function AMDWS, window code 130, dialog 800): a round
// workpiece set off centre in a three-jaw chuck by a packing piece of
// thickness t under one jaw, which shifts its axis by the offset e. From the
// diameter D and e the window gives t, or from t the offset; in mode 1 both
// follow from the diameter still to be produced. With each result it shows
// the largest diameter that can be turned round the new axis and the expected
// set-up error.
//
// Everything here is portable: the geometry, the calculation of one press of
// "*Berechnen" on the window's state, the texts of the fields, the mode
// tables (labels, read-only fields), the report and the saved inputs. The
// dialog procedure keeps one EccentricTurningState, updates its values from
// the fields (EN_CHANGE) and writes back the texts these functions return.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "resources/amdws_ids.h"
#include "text_ids.h"

namespace lvt {

// ---------------------------------------------------------------- geometry
// All in mm, r = D / 2.

// t = 1.5 e - r + sqrt(r^2 - 0.75 e^2), with the squares and the root in
// single precision and the difference and the sum in double precision. NaN
// when e > 2 r / sqrt(3) (no real root).
float PackingThickness(float offsetMm, float radiusMm);

// The offset that a packing piece of thickness t gives: one of the roots
// (3 (t + r) +- sqrt(9 r^2 - 6 t r - 3 t^2)) / 6 (single precision) whose
// thickness lies within t +- 0.001 mm. The plus root is taken only when it
// also stays below r; for 0 < t < r it never does, so a thick packing piece
// (t >= 0.732 r, where both roots pass the test) gives the usable minus root
// instead of an offset beyond the radius. 0 when the value under the root is
// negative or no root passes.
float OffsetFromThickness(float thicknessMm, float radiusMm);

// 0.00125 e.
float ExpectedError(float offsetMm);

// ---------------------------------------------------------------- state
enum class AmdwsMode : uint8_t {
    ProducibleAsInput = 1,        // e and t follow from the diameter to be produced
    ProducibleForInformation = 2, // t from e or e from t (the default)
};

// What was computed last.
enum class AmdwsMarker : uint8_t {
    None = 0,
    ThicknessFromOffset = 1,
    OffsetFromThickness = 2,
    FromProducibleDiameter = 3, // e and t
};

// Kept from the last result for the report.
struct AmdwsReportValues {
    float diameterMm = 0;
    float offsetMm = 0;
    float thickness = 0; // display length unit
    float producibleMm = 0;
};

// The window's working state. The four values are in the display length unit
// as the fields hold them: a field written by the calculation updates its
// value as typed input would (the text is parsed again).
struct EccentricTurningState {
    float offset = 0;
    float diameter = 0;
    float thickness = 0;
    float producible = 0;
    AmdwsMode mode = AmdwsMode::ProducibleForInformation;
    AmdwsMarker marker = AmdwsMarker::None;
    uint8_t lengthUnit = 0; // 0 mm, 1 inch
    AmdwsReportValues report;
};

// The text of one control.
using AmdwsFieldText = FieldText;

// Lengths "%6.3f" (inch "%7.4f"); the expected error "%.4f" in both.
const char* AmdwsLengthFormat(uint8_t lengthUnit);

// The state value an input field sets on EN_CHANGE (offset, diameter,
// thickness, producible diameter); nullptr for any other control. The four
// fields take positive decimals (check mode kCheckPositive).
float* AmdwsFieldValue(EccentricTurningState& s, uint16_t controlId);

// ---------------------------------------------------------------- calculation
struct EccentricTurningOutcome {
    // The texts the press leaves in the fields, one per control in the order
    // first written. The state already holds the values: the window writes
    // them with its change handling suspended, or the second pass's clearing
    // would be undone by the EN_CHANGE of the first pass's texts.
    std::vector<AmdwsFieldText> fields;
    // "*Das Offset muss kleiner als der Radius sein!" is due (once per press,
    // however many passes ran into it).
    bool offsetMessage = false;
};

// One press of "*Berechnen": the decision runs twice in a row on the state
// (see the .cpp). The second pass clears the value or values just computed:
// they stay visible in their fields, the next press computes them again from
// the other inputs, and "*Beenden" saves them as 0. Afterwards the window
// writes the report and opens it when auto-open is set, in every case.
EccentricTurningOutcome CalculateEccentricTurning(EccentricTurningState& s);

// The offset message: the text, and the caption (64958 from a language
// library, "*ERROR" built in); stop icon.
constexpr uint32_t kAmdwsOffsetMessageText = IDS_AMDWS_OFFSET_NOT_BELOW_RADIUS;
constexpr uint32_t kAmdwsMessageCaption = IDS_ERROR;
constexpr const char16_t* kAmdwsBuiltInCaption = u"*ERROR";

// "*Korrespondierende Felder löschen" on the offset or thickness field: both
// values become 0 and both fields show "0".
std::vector<AmdwsFieldText> ClearAmdwsPairedFields(EccentricTurningState& s);

// ---------------------------------------------------------------- modes
// A mode radio button: e and t become 0, the fields e, t, producible
// diameter and expected error show 0 (the producible diameter value is 0 too).
std::vector<AmdwsFieldText> SwitchAmdwsMode(EccentricTurningState& s, AmdwsMode mode);

int AmdwsModeRadio(AmdwsMode mode); // IDC_AMDWS_MODE_INPUT / IDC_AMDWS_MODE_INFO

struct AmdwsReadOnly {
    uint16_t controlId;
    bool readOnly;
};
// Mode 1: e and t read-only, the producible diameter editable; mode 2 the
// reverse. (The expected error is always read-only, in the template.)
std::vector<AmdwsReadOnly> AmdwsModeReadOnly(AmdwsMode mode);

// A label: its text and unit kind (SetControlTextWithUnit; 0 = no unit).
using AmdwsControlText = ControlLabel;

// The two labels that follow the mode, set at every initialisation and mode
// change, with or without a language library: the offset (65077 in mode 2,
// 65089 in mode 1) and the producible diameter (65087 / 65088), unit kind 1.
std::vector<AmdwsControlText> AmdwsModeLabels(AmdwsMode mode);

// The other texts of the window, put on the controls when a language library
// is loaded; the title is IDS_WINDOW_AMDWS.
extern const AmdwsControlText kAmdwsControlTexts[10];

// Tool tips: control, text and slot in the window's row of tool-tip handles.
using AmdwsToolTip = ToolTipSpec;
extern const AmdwsToolTip kAmdwsToolTips[7];

// ---------------------------------------------------------------- report
// The report (kind AMDWS), every line ending with lineBreak, at most 3,583
// characters. The lines follow the marker of the last result; before any
// result (marker 0) a line says so, the inputs list the current diameter alone
// and the results none.
std::u16string BuildEccentricTurningReport(const EccentricTurningState& s, const TextLookup& texts,
                                           std::u16string_view dateTimeStamp,
                                           std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs
// e, D and t in mm, the mode and the auto-open flag; marks the part valid.
void SaveEccentricTurningInputs(const EccentricTurningState& s, bool autoOpen,
                                AmdwsSavedInputs& part);

// A valid part sets the mode and e, D and t (from mm, written "%6.3f" in both
// unit systems, the values as the fields then hold them) and returns those
// three texts. An invalid part sets mode 2 and returns none. The auto-open
// flag is not restored: it comes from the settings at every initialisation.
std::vector<AmdwsFieldText> RestoreEccentricTurningInputs(const AmdwsSavedInputs& part,
                                                          EccentricTurningState& s);

} // namespace lvt
