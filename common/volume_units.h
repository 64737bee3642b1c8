#pragma once
// Volume units of the settings (VolumeUnit 0 to 9). Volumes are stored in
// millilitres and shown in the chosen unit.
#include <cstdint>

namespace lvt {

constexpr int32_t kVolumeUnitCount = 10;

// Millilitres in one display unit (1 for a unit outside 0 to 9).
double MillilitresPerVolumeUnit(int32_t volumeUnit);

// Stored millilitres -> display unit, and back.
double VolumeForDisplay(double millilitres, int32_t volumeUnit);
double VolumeForStorage(double displayValue, int32_t volumeUnit);

} // namespace lvt
