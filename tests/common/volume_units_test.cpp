/*
 * Checks each volume unit's millilitre factor against a fixed table, that storing then displaying
 * 2.5 returns 2.5, and that unit 10 yields factor 1.
 */
#include "common/volume_units.h"

#include <gtest/gtest.h>

namespace lvt {

TEST(VolumeUnits, FactorsToMillilitres) {
    const double factors[] = {1000,    1,       3785.41, 4546.09, 473.176,
                              568.261, 946.353, 1136.52, 29.5735, 28.4131};
    for (int32_t u = 0; u < kVolumeUnitCount; ++u) {
        EXPECT_EQ(MillilitresPerVolumeUnit(u), factors[u]);
        EXPECT_DOUBLE_EQ(VolumeForDisplay(VolumeForStorage(2.5, u), u), 2.5);
    }
    EXPECT_EQ(MillilitresPerVolumeUnit(10), 1.0);
    EXPECT_EQ(VolumeForStorage(1, 2), 3785.41);
}

} // namespace lvt
