#pragma once
// Length-unit conversions. Values are stored metric (millimetres, metres);
// in inch mode they are shown in inches or feet. Every converted result is
// rounded to 5 decimals so that a value typed in inches and shown again reads
// the same (1 inch is stored as 25.40005 mm, 254 mm reads 9.99998 inch).
//
// The arithmetic is done in double precision; results stored in records are
// single precision. Rounding is symmetric: a negative value is rounded like
// its magnitude, so -1 inch is stored as -25.40005 mm just as 1 inch is
// stored as 25.40005 mm.
#include <cstdint>

namespace lvt {

// LengthUnit of the settings.
constexpr int32_t kLengthMetric = 0;
constexpr int32_t kLengthInch = 1;

// Millimetres per inch as this program has always used it (not 25.4); stored
// values of existing options files depend on it.
constexpr double kMillimetresPerInch = 25.400051;
constexpr double kMetresPerFoot = 0.3048;

// Conversion kinds.
// 1, 5: millimetres <-> inches; 6: metres <-> feet; 2, 3, 4, 7: unchanged.
enum ConversionKind : int32_t {
    kConvLength = 1,    // millimetres <-> inches (lengths, feeds per revolution and tooth)
    kConvUnchanged2 = 2,
    kConvUnchanged3 = 3,
    kConvUnchanged4 = 4,
    kConvFeedRate = 5,  // mm/min <-> inch/min
    kConvMetres = 6,    // metres <-> feet (cutting speeds)
    kConvUnchanged7 = 7,
};
constexpr int32_t kConvertFirstKind = kConvLength;
constexpr int32_t kConvertLastKind = kConvUnchanged7;

// Round half up on the magnitude: add half a unit of the last decimal, scale,
// truncate toward zero, scale back.
double RoundTo3Decimals(double value);
double RoundTo4Decimals(double value);
double RoundTo5Decimals(double value);

// The conversions return false and leave out untouched for a kind outside
// 1 to 7. In metric mode (or for an unchanged kind) out is the value itself,
// not rounded.

// Stored value -> display unit, rounded to 5 decimals.
bool ConvertForDisplay(double value, int32_t lengthUnit, int32_t kind, float& out);
// Stored single value -> double for display; kind 1 is rounded to 4 decimals,
// kinds 5 and 6 to 5 decimals.
bool ConvertForDisplayAsDouble(float value, int32_t lengthUnit, int32_t kind, double& out);
// Typed value in the display unit -> stored metric value, rounded to 5
// decimals.
bool ConvertForStorage(double value, int32_t lengthUnit, int32_t kind, float& out);
// Integers: only kind 1 is converted (divided, rounded to 5 decimals, then
// truncated toward zero); kinds 2 to 7 pass through.
bool ConvertIntForDisplay(int32_t value, int32_t lengthUnit, int32_t kind, int32_t& out);

} // namespace lvt
