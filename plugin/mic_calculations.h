#pragma once
// The catalogue of the calculations window: eighteen small workshop
// conversions and formulas, each with the rows it shows, its formulas and the
// texts it writes. The window lays the rows out from MicCatalogue(), parses
// what is typed with ParseMicInput and shows what RunMicCalculation returns.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/mic_calc_list.h"

namespace lvt {

struct AppState;

constexpr int kMicRows = 5;

// How an input row's text becomes a value.
enum MicValueType : uint8_t {
    kMicInt = 1,     // whole number into intValue
    kMicFloat = 2,   // decimal into floatValue
    kMicIntText = 4, // drill size: whole number into intValue, the text kept
};

// An input row of a calculation; label 0 hides the row.
struct MicInputRow {
    uint32_t label = 0;
    int32_t checkMode = 1; // CheckInputText mode
    uint8_t valueType = kMicFloat;
    uint8_t minimumDecimals = 0; // 0: no requirement
};

// Where a calculation's sketch is painted (client pixels); id 0: no sketch.
struct MicSketch {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct MicCalcLayout {
    uint32_t name;
    MicInputRow inputs[kMicRows];
    uint32_t results[kMicRows]; // result labels; 0 hides the row
    MicSketch sketch;
};

// The calculation numbers (CalcId), in catalogue order.
enum MicCalcId : uint8_t {
    kMicDegreesToDms = 0,
    kMicDmsToDegrees,
    kMicMmToFraction,
    kMicFractionToMm,
    kMicDecimalToFraction,
    kMicFractionToDecimal,
    kMicMmToInch,
    kMicInchToMm,
    kMicDwellTime,
    kMicTorqueV1,
    kMicTorqueV2,
    kMicThermalExpansion,
    kMicNmToFootPounds,
    kMicFootPoundsToNm,
    kMicPitch,
    kMicDrillToMm,
    kMicDrillToInch,
    kMicBoreCentre,
};

// The layout of calcId; calcId outside the catalogue gives entry 0.
const MicCalcLayout& MicCatalogue(uint32_t calcId);

// ---------------------------------------------------------------- input rows

// The parsed state of an input row.
struct MicRowValue {
    std::u16string text; // the field text after the check, blanks removed
    int32_t intValue = 0;
    float floatValue = 0;
};

// What the input check makes of a typed text. When the text had to be
// repaired (a wrong character, a drill number above 104) the field gets
// `text` back and its next change notification parses it; the values are 0
// until then.
struct MicParsedInput {
    bool rewrite = false;
    MicRowValue value;
};
MicParsedInput ParseMicInput(const MicInputRow& row, std::u16string_view typed);

// The number of decimals the row still lacks: 0 when the text is empty, the
// row has no requirement or the text has enough places after its first ".";
// otherwise the row's requirement (the message to show).
uint8_t MissingDecimals(const MicInputRow& row, std::u16string_view text);

// ---------------------------------------------------------------- drill sizes

// Diameter in inches of a letter drill (A..Z, either case) or a number drill
// (1..104). A size is exactly one letter or a whole number of digits only;
// anything else ("No5", "1AB", "0", "") is no size.
std::optional<float> DrillSizeInches(std::u16string_view size);
constexpr int kHighestDrillNumber = 104;
extern const std::array<float, 26> kLetterDrillInches;
extern const std::array<float, kHighestDrillNumber> kNumberDrillInches;

// ---------------------------------------------------------------- fractions

struct InchFraction {
    int32_t whole = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
};
// The millimetres as whole inches and 128ths, reduced. decimalVariant: a
// remainder of 0 has denominator 0 (decimal inch to fraction) instead of 1.
InchFraction FractionOfMillimetres(double mm, bool decimalVariant);
// whole + numerator / denominator (whole when the denominator is 0).
double FractionValue(double whole, double numerator, double denominator);

// ---------------------------------------------------------------- calculating

// What a calculation changes in the window. Unset optionals leave a field as
// it is.
struct MicOutcome {
    // A message box (text, caption) to show; a refused calculation changes
    // nothing else.
    uint32_t messageText = 0;
    uint32_t messageCaption = 0;
    bool refused = false;
    std::array<std::optional<std::u16string>, kMicRows> results;
    std::array<std::optional<std::u16string>, kMicRows> inputs; // written back
    // Result rows 4 and 5 of the fraction calculations: shown or hidden.
    std::optional<bool> showExtraRows;
    // The line "*Ergebnis kop." copies; empty when there is no result.
    std::u16string copyText;
    std::optional<float> pitch; // the pitch, handed back to the flanges window
};

// Runs calculation calcId on the parsed rows. copyUnits appends the unit
// texts to the copy line; s gives the texts in the current language.
MicOutcome RunMicCalculation(uint32_t calcId, const std::array<MicRowValue, kMicRows>& rows,
                             bool copyUnits, const AppState& s);

} // namespace lvt
