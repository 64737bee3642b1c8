#pragma once
// The catalogue block of the calculations plug-in. The executable allocates
// and zeroes it; the plug-in fills it in place.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr int kMicCalcCount = 18;

// One catalogue entry. 514 bytes: only 2-byte members, so entries follow each
// other without padding.
struct MicCalcEntry {
    char16_t Name[256];
    uint8_t CalcId;
    uint8_t reserved0513[1];
};

static_assert(sizeof(MicCalcEntry) == 514, "MicCalcEntry size");
static_assert(alignof(MicCalcEntry) == 2, "MicCalcEntry alignment");
static_assert(offsetof(MicCalcEntry, CalcId) == 512, "CalcId");

struct MicCalcList {
    MicCalcEntry MicMasterList[kMicCalcCount];  // fixed order; entry i has CalcId i
    MicCalcEntry MicDisplayList[kMicCalcCount]; // combo box order
    uint8_t MicMatchFlags[kMicCalcCount];       // 1 = master entry i matches the search
    uint8_t reserved18522[102];
};

static_assert(sizeof(MicCalcList) == 18624, "MicCalcList size");
static_assert(offsetof(MicCalcList, MicMasterList) == 0, "MicMasterList");
static_assert(offsetof(MicCalcList, MicDisplayList) == 9252, "MicDisplayList");
static_assert(offsetof(MicCalcList, MicMatchFlags) == 18504, "MicMatchFlags");
static_assert(offsetof(MicCalcList, reserved18522) == 18522, "reserved18522");

} // namespace lvt
