#pragma once
// Cut to length (function GAL, window code 140, dialog 860): the machine-axis
// coordinate at which a bar or block is cut so that a part of the target
// length remains, parting off on the lathe or cutting on the milling machine
// with the cutter coming from the left or from the right. On the milling
// machine also the infeed (the material cut off) and, with a finishing
// allowance, a roughing coordinate.
//
// Everything here is portable: the table of coordinates, the calculation
// with its messages, the texts of the result fields, the layout, labels,
// tool tips and sketch of each mode, the report and the saved inputs. The
// dialog procedure keeps CutToLengthInputs up to date from its controls,
// calls these functions and applies what they return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "resources/gal_ids.h"
#include "text_ids.h"

namespace lvt {

// ---------------------------------------------------------------- state
enum class GalMode : uint8_t {
    LatheParting = 1,   // parting off on the lathe
    MillStartLeft = 2,  // cutting on the milling machine, start point left
    MillStartRight = 3, // cutting on the milling machine, start point right
};

enum class GalOrigin : uint8_t { Left = 1, Right = 2 }; // where the axis origin lies

enum class GalFace : uint8_t {
    Raw = 1,    // face B must still be milled: B is the cutter centre after that
    Usable = 2, // face B is usable, the zero on its edge
};

// The window's inputs in the display length unit as the fields hold them, and
// the three selectors.
struct CutToLengthInputs {
    float target = 0;    // A
    float stock = 0;     // C, milling only
    float start = 0;     // B, an axis coordinate, may be negative
    float tool = 0;      // T: tool width (lathe) or cutter diameter (milling)
    float allowance = 0; // U, finishing allowance, milling only
    GalMode mode = GalMode::LatheParting;
    GalOrigin origin = GalOrigin::Left;
    GalFace face = GalFace::Raw;
    uint8_t lengthUnit = 0; // 0 mm, 1 inch
};

using GalFieldText = FieldText;

// Results "%6.3f" (inch "%7.4f").
const char* GalLengthFormat(uint8_t lengthUnit);

// The input value an edit field sets on EN_CHANGE; nullptr for any other
// control. All five take signed decimals (check mode kCheckSigned): a leading
// minus makes the value negative.
float* GalFieldValue(CutToLengthInputs& in, uint16_t controlId);

// The mode of a combo-box index (0, 1, 2; anything else gives the lathe) and
// back; the entries are kGalModeTexts in this order.
GalMode GalModeOfComboIndex(int index);
int GalComboIndex(GalMode mode);
extern const uint32_t kGalModeTexts[3];

// ---------------------------------------------------------------- coordinates
// One row of the coordinate table. With d = +1 or -1 and k = 1 (raw face, and
// the lathe) or 1/2 (usable face):
//   X = B + d (k T) + d A,  R = X + d U (milling only),
//   Z = C - A (milling) or T (lathe).
// The sums are single precision; the rows with T/2 are summed in double
// precision and rounded to single.
struct GalCoordinateRule {
    GalMode mode;
    GalOrigin origin;
    uint8_t face; // a GalFace, or 0 for either
    int8_t direction;
    bool halfTool;
};
extern const GalCoordinateRule kGalCoordinateRules[10];

// ---------------------------------------------------------------- calculation
struct CutToLengthResults {
    CutToLengthInputs inputs; // what was calculated
    // The inputs in mm.
    float targetMm = 0;
    float stockMm = 0;
    float startMm = 0;
    float toolMm = 0;
    float allowanceMm = 0;
    // mm.
    float cut = 0;      // X
    float roughing = 0; // R, milling only
    float infeed = 0;   // Z
};

// The messages (caption IDS_ERROR, built in "*Fehler"; owner the window,
// stop icon, after the stop beep).
enum class GalMessage : uint8_t {
    TargetZero,     // A = 0: no calculation
    ToolZero,       // T = 0: no calculation
    StockNotLonger, // milling, A >= C: the calculation goes on
    StockZero,      // milling, C = 0: the calculation goes on
};
uint32_t GalMessageText(GalMessage message);
constexpr uint32_t kGalMessageCaption = IDS_ERROR;
constexpr const char16_t* kGalBuiltInCaption = u"*Fehler";

struct CutToLengthOutcome {
    std::vector<GalMessage> messages; // shown in this order before the results
    // Nothing when A or T is 0: the window then changes no field and writes no
    // report. Otherwise it shows the result texts, writes the report and
    // opens it when auto-open is set.
    std::optional<CutToLengthResults> results;
};

CutToLengthOutcome CalculateCutToLength(const CutToLengthInputs& in);

// The cut coordinate and the infeed (the infeed field is hidden on the lathe
// but written as well).
std::vector<GalFieldText> CutToLengthResultTexts(const CutToLengthResults& r);

// A labelled value of the report: text, unit kind and the value's text.
struct GalValueLine {
    uint32_t stringId;
    int32_t unitKind;
    std::u16string value;
};
// The input and result lines of the report, in its order (milling: A, C, B,
// U, T; lathe: A, B, T. Results: R and X, or X alone when U is 0, then Z;
// lathe: X). The coordinates B, R and X carry no unit text.
std::vector<GalValueLine> CutToLengthInputLines(const CutToLengthResults& r);
std::vector<GalValueLine> CutToLengthResultLines(const CutToLengthResults& r);

// ---------------------------------------------------------------- layout
struct GalControlShown {
    uint16_t controlId;
    bool shown;
};
// On the lathe the face-B buttons, the stock length, the allowance and the
// infeed are hidden with their labels; milling shows them.
std::vector<GalControlShown> CutToLengthVisibility(GalMode mode);

// The results group box in dialog units: 280 x 65 on the lathe, 280 x 100
// when milling.
struct GalSize {
    int width;
    int height;
};
GalSize GalResultsGroupSize(GalMode mode);

// A text with its unit kind (0: no unit).
using GalControlText = ControlLabel;
// Every text of the window in a mode (labels with unit kind 1), put on the
// controls at initialisation with a language library and on every mode
// change with or without one; the tool label reads "tool width" on the lathe
// and "tool diameter" when milling. The title is IDS_WINDOW_GAL.
std::vector<GalControlText> CutToLengthControlTexts(GalMode mode);

// Control, text and slot in the window's row of tool-tip handles.
using GalToolTip = ToolTipSpec;
// The tool tips of a mode (the tool field's tip follows the mode).
std::vector<GalToolTip> CutToLengthToolTips(GalMode mode);

// The sketch (PNG resource) and where it is drawn, in client pixels.
struct GalSketch {
    uint16_t resourceId;
    int x;
    int y;
    int width;
    int height;
};
GalSketch CutToLengthSketch(GalMode mode, GalOrigin origin);

// ---------------------------------------------------------------- report
// The report (kind GAL), every line ending with lineBreak except the closing
// dash line, at most 3,583 characters.
std::u16string BuildCutToLengthReport(const CutToLengthResults& r, const TextLookup& texts,
                                      std::u16string_view dateTimeStamp,
                                      std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs
// A, C, B, T and U in mm, the selectors and the auto-open flag; marks the
// part valid.
void SaveCutToLengthInputs(const CutToLengthInputs& in, bool autoOpen, GalSavedInputs& part);

// A valid part sets the selectors (an unknown value becomes lathe, origin
// left, raw face) and the five values (from mm, written "%6.3f" in both unit
// systems; the values as the fields then hold them) and returns the five
// texts. An invalid part sets lathe, origin left and raw face and returns
// none. The auto-open flag comes from the settings, not from the part.
std::vector<GalFieldText> RestoreCutToLengthInputs(const GalSavedInputs& part,
                                                   CutToLengthInputs& in);

} // namespace lvt
