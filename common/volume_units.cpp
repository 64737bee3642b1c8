#include "common/volume_units.h"

namespace lvt {
namespace {

// Millilitres per display unit: litre, millilitre, gallon US / imperial, pint
// US / imperial, quart US / imperial, fluid ounce US / imperial.
constexpr double kFactors[kVolumeUnitCount] = {1000.0,  1.0,     3785.41, 4546.09, 473.176,
                                               568.261, 946.353, 1136.52, 29.5735, 28.4131};

} // namespace

double MillilitresPerVolumeUnit(int32_t volumeUnit) {
    return volumeUnit >= 0 && volumeUnit < kVolumeUnitCount ? kFactors[volumeUnit] : 1.0;
}

double VolumeForDisplay(double millilitres, int32_t volumeUnit) {
    return millilitres / MillilitresPerVolumeUnit(volumeUnit);
}

double VolumeForStorage(double displayValue, int32_t volumeUnit) {
    return displayValue * MillilitresPerVolumeUnit(volumeUnit);
}

} // namespace lvt
