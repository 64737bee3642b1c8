#pragma once
// The block in which every function window keeps its last inputs and a valid
// byte, so that they reappear when the window is opened again. Only the parts
// of the cutting-data window and the calculations plug-in are laid out here
// so far; every other window's part is still inside the reserved ranges and
// is carved out of them, with its offsets checked below, when that window is
// built.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr int kMicInputRows = 5;

// Last inputs of the cutting-data window (SDR), metric.
struct SdrSavedInputs {
    float DiameterMm;
    float CuttingSpeedMpm;
    float FeedPerRevolutionMm; // also the axial feed per revolution
    float FeedPerToothMm;
    float ToothCount;
    float DwellRevolutions;
    float RotaryRadiusMm;
    int32_t PlungePercent;
    uint8_t FeedPerRevolutionSelected;
    uint8_t FeedPerToothSelected;
    uint8_t AxialFeedSelected;
    uint8_t NearestStepSelected;
    uint8_t LowerStepSelected;
    uint8_t HigherStepSelected;
    uint8_t Calculated;
    uint8_t SpeedOnlySelected;
    uint8_t AutoOpen;
    uint8_t Valid; // 1 once the window has been initialised
    uint8_t reserved42[2];
};

static_assert(sizeof(SdrSavedInputs) == 44, "SdrSavedInputs size");
static_assert(offsetof(SdrSavedInputs, PlungePercent) == 28, "PlungePercent");
static_assert(offsetof(SdrSavedInputs, FeedPerRevolutionSelected) == 32, "SDR flags");
static_assert(offsetof(SdrSavedInputs, AutoOpen) == 40, "SDR AutoOpen");
static_assert(offsetof(SdrSavedInputs, Valid) == 41, "SDR Valid");

struct UsedWindowData {
    SdrSavedInputs SdrInputs; // cutting data (window code 120)

    // Each window's part has a fixed place and size; a window replaces its
    // byte range by its part record of exactly that size.
    uint8_t KsmPart[128]; // coolant mixing (122), at 44

    uint8_t TaPart[32]; // dividing head (123), at 172

    uint8_t SlnPart[32]; // sine bar (128), at 204

    uint8_t AmdwsPart[32]; // eccentric turning (130), at 236

    uint8_t PshPart[64]; // parallel blocks (131), at 268

    uint8_t GalPart[32]; // cut to length (140), at 332

    uint8_t StftPart[64]; // dowel pins (127), at 364

    // Flanges (126), at 428: the last inputs in mm and degrees.
    struct FlaSavedInputs {
        float HoleDiameterA;
        float CounterboreDiameterA;
        float AngleOffsetA;
        float PitchCircleDiameterA;
        float reserved16;
        float HoleDiameterB;
        float CounterboreDiameterB;
        float AngleOffsetB;
        float PitchCircleDiameterB;
        float OuterDiameter; // side length of square types
        float InnerDiameter;
        float OriginX; // user origin
        float OriginY;
        float PitchA;
        float PitchB;
        float CollarDiameter;
        float AngleA; // angle between holes as entered
        float AngleB;
        int32_t HoleCountA;
        int32_t HoleCountB;
        int32_t ShownCircle; // 1 A, 2 B
        uint8_t CircleAShown;
        uint8_t CircleBShown;
        uint8_t AutoOpen;
        uint8_t FlangeType; // 0..8
        uint8_t AutoOffsetA;
        uint8_t AutoOffsetB;
        uint8_t OriginChoice; // 1 bottom-left, 2 bottom-right, 3 top-left, 4 top-right, 5 centre, 6 user
        uint8_t reserved91;
        char16_t LastDxfFile[257]; // at most 256 characters and the terminator
        uint8_t Valid;             // 1 once the window has been initialised
        uint8_t reserved607[417];
    } FlaInputs;

    uint8_t BtbPart[256]; // drilling depths (129), at 1452

    uint8_t reserved1708[2156];
    // Calculations plug-in (window code 133).
    float MicFloatInputs[kMicInputRows]; // last non-zero float of input rows 1..5
    uint8_t reserved3884[56];
    int32_t MicIntInputs[kMicInputRows]; // last non-zero integer of input rows 1..5
    uint8_t reserved3960[18];
    uint8_t MicComboPosition;
    uint8_t MicCalcId;
    uint8_t reserved3980[2];
    char16_t MicSearchText[256];
    uint8_t reserved4494[1];
    uint8_t MicOpenedBefore; // 1 once created in this program run
    uint8_t reserved4496[1264];
    uint8_t MicValuesSaved;
    uint8_t reserved5761[103];
};

static_assert(sizeof(UsedWindowData) == 5864, "UsedWindowData size");
static_assert(offsetof(UsedWindowData, SdrInputs) == 0, "SdrInputs");
static_assert(offsetof(UsedWindowData, KsmPart) == 44, "KSM part");
static_assert(offsetof(UsedWindowData, TaPart) == 172, "TA part");
static_assert(offsetof(UsedWindowData, SlnPart) == 204, "SLN part");
static_assert(offsetof(UsedWindowData, AmdwsPart) == 236, "AMDWS part");
static_assert(offsetof(UsedWindowData, PshPart) == 268, "PSH part");
static_assert(offsetof(UsedWindowData, GalPart) == 332, "GAL part");
static_assert(offsetof(UsedWindowData, StftPart) == 364, "STFT part");
static_assert(offsetof(UsedWindowData, FlaInputs) == 428, "FLA part");
static_assert(offsetof(UsedWindowData, BtbPart) == 1452, "BTB part");
static_assert(offsetof(UsedWindowData, reserved1708) == 1708, "reserved1708");
static_assert(offsetof(UsedWindowData, MicFloatInputs) == 3864, "MicFloatInputs");
static_assert(offsetof(UsedWindowData, reserved3884) == 3884, "reserved3884");
static_assert(offsetof(UsedWindowData, MicIntInputs) == 3940, "MicIntInputs");
static_assert(offsetof(UsedWindowData, reserved3960) == 3960, "reserved3960");
static_assert(offsetof(UsedWindowData, MicComboPosition) == 3978, "MicComboPosition");
static_assert(offsetof(UsedWindowData, MicCalcId) == 3979, "MicCalcId");
static_assert(offsetof(UsedWindowData, MicSearchText) == 3982, "MicSearchText");
static_assert(offsetof(UsedWindowData, MicOpenedBefore) == 4495, "MicOpenedBefore");
static_assert(offsetof(UsedWindowData, MicValuesSaved) == 5760, "MicValuesSaved");
static_assert(offsetof(UsedWindowData, reserved5761) == 5761, "reserved5761");

// Flange part.
using FlaSavedInputs = UsedWindowData::FlaSavedInputs;
static_assert(sizeof(FlaSavedInputs) == 1024, "FlaSavedInputs size");
static_assert(offsetof(FlaSavedInputs, reserved16) == 16, "FLA reserved16");
static_assert(offsetof(FlaSavedInputs, HoleDiameterB) == 20, "FLA HoleDiameterB");
static_assert(offsetof(FlaSavedInputs, OuterDiameter) == 36, "FLA OuterDiameter");
static_assert(offsetof(FlaSavedInputs, AngleB) == 68, "FLA AngleB");
static_assert(offsetof(FlaSavedInputs, HoleCountA) == 72, "FLA HoleCountA");
static_assert(offsetof(FlaSavedInputs, ShownCircle) == 80, "FLA ShownCircle");
static_assert(offsetof(FlaSavedInputs, CircleAShown) == 84, "FLA CircleAShown");
static_assert(offsetof(FlaSavedInputs, OriginChoice) == 90, "FLA OriginChoice");
static_assert(offsetof(FlaSavedInputs, LastDxfFile) == 92, "FLA LastDxfFile");
static_assert(offsetof(FlaSavedInputs, Valid) == 606, "FLA Valid");

} // namespace lvt
