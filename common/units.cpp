/*
 * Converts values between stored metric units and the inch-mode display units. InchFactor picks
 * millimetres per inch or metres per foot for kinds 1, 5 and 6 in inch mode. The conversions
 * divide or multiply by that factor, round through RoundMagnitude, and ToFloat narrows the result
 * to single precision. A factor of 0 means the value passes through unrounded. Each public
 * conversion first rejects kinds outside 1 to 7 through KnownKind.
 */
#include "common/units.h"

#include <cmath>
#include <limits>

namespace lvt {
namespace {

// Rounds the magnitude, so negative values round like positive ones. Example with half 0.0005 and
// scale 1000: 1.2345 becomes trunc(1235.0) / 1000 = 1.235, and -1.2345 becomes -1.235.
double RoundMagnitude(double value, double half, double scale) {
    if (value < 0) {
        return -(std::trunc((-value + half) * scale) / scale);
    }
    return std::trunc((value + half) * scale) / scale;
}

// double -> float without undefined behaviour for values beyond the float
// range (a typed "1e300"): they become infinite, as the hardware would do.
float ToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // NaN fails both comparisons and reaches the cast unchanged.
    if (v > kMax || v < -kMax) {
        return v > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

bool KnownKind(int32_t kind) {
    return kind >= kConvertFirstKind && kind <= kConvertLastKind;
}

// Factor between the stored and the display unit; 0 when the value passes
// through unchanged.
double InchFactor(int32_t lengthUnit, int32_t kind) {
    if (lengthUnit != kLengthInch) {
        return 0;
    }
    // Kinds 1 and 5 are millimetre based and kind 6 is metre based; kinds 2, 3, 4 and 7 get 0 and
    // are not converted.
    if (kind == 1 || kind == 5) {
        return kMillimetresPerInch;
    }
    return kind == 6 ? kMetresPerFoot : 0;
}

} // namespace

double RoundTo3Decimals(double value) {
    return RoundMagnitude(value, 0.0005, 1000.0);
}
double RoundTo4Decimals(double value) {
    return RoundMagnitude(value, 0.00005, 10000.0);
}
double RoundTo5Decimals(double value) {
    return RoundMagnitude(value, 0.000005, 100000.0);
}

bool ConvertForDisplay(double value, int32_t lengthUnit, int32_t kind, float& out) {
    if (!KnownKind(kind)) {
        return false;
    }
    const double factor = InchFactor(lengthUnit, kind);
    out = ToFloat(factor == 0 ? value : RoundTo5Decimals(value / factor));
    return true;
}

bool ConvertForDisplayAsDouble(float value, int32_t lengthUnit, int32_t kind, double& out) {
    if (!KnownKind(kind)) {
        return false;
    }
    const double factor = InchFactor(lengthUnit, kind);
    if (factor == 0) {
        out = value;
    } else {
        const double shown = static_cast<double>(value) / factor;
        out = kind == 1 ? RoundTo4Decimals(shown) : RoundTo5Decimals(shown);
    }
    return true;
}

bool ConvertForStorage(double value, int32_t lengthUnit, int32_t kind, float& out) {
    if (!KnownKind(kind)) {
        return false;
    }
    const double factor = InchFactor(lengthUnit, kind);
    // Example: 0.5 inch of kind 1 gives 0.5 * 25.400051 = 12.7000255, which rounds to 12.70003
    // before narrowing to float.
    out = ToFloat(factor == 0 ? value : RoundTo5Decimals(value * factor));
    return true;
}

bool ConvertIntForDisplay(int32_t value, int32_t lengthUnit, int32_t kind, int32_t& out) {
    if (!KnownKind(kind)) {
        return false;
    }
    // Only kind 1 is divided here, so integer values of kinds 5 and 6 pass through even in inch
    // mode, unlike the float conversions.
    if (lengthUnit != kLengthInch || kind != 1) {
        out = value;
        return true;
    }
    // |value| / 25.4 is always well inside the int32 range.
    out = static_cast<int32_t>(std::trunc(RoundTo5Decimals(value / kMillimetresPerInch)));
    return true;
}

} // namespace lvt
