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

// Last inputs of the coolant-mixing window (KSM). The values are kept in the
// display units they were shown in; the two unit bytes say which ones, so
// that a volume unit changed in the meantime does not turn 100 litres into
// 100 gallons when the part is restored.
struct KsmSavedInputs {
    float ActualVolume;
    float TargetVolume;
    float ActualConcentration; // %
    float TargetConcentration; // %
    float RefractometerFactor;
    float TankLength;
    float TankWidth;
    float FillHeight;
    float VolumePerHeightUnit;
    float CornerRadius;
    float HeightUnit;
    float TypedActualValue; // last value typed into the concentration fields
    float TypedTargetValue;
    float ActualConcentrationUsed; // % as used by the last evaluation (same as above)
    float TargetConcentrationUsed;
    float ActualReading; // refractometer readings
    float TargetReading;
    uint8_t DimensionsMethodSelected;
    uint8_t VolumePerUnitMethodSelected;
    uint8_t TypedActualFlag;
    uint8_t TypedTargetFlag;
    uint8_t ProgrammaticUpdate;
    uint8_t ModeIndex; // combo position 0..9
    uint8_t RefractometerMode;
    uint8_t AutoOpen;
    uint8_t Valid;      // 1 once the window has been initialised
    uint8_t LengthUnit; // unit of the lengths above (0 mm, 1 inch)
    uint8_t VolumeUnit; // unit of the volumes above (VolumeUnit 0..9)
    uint8_t reserved79[49];
};

struct UsedWindowData {
    SdrSavedInputs SdrInputs; // cutting data (window code 120)

    // Each window's part has a fixed place and size; a window replaces its
    // byte range by its part record of exactly that size.
    KsmSavedInputs KsmInputs; // coolant mixing (122), at 44

    uint8_t TaPart[32]; // dividing head (123), at 172

    uint8_t SlnPart[32]; // sine bar (128), at 204

    uint8_t AmdwsPart[32]; // eccentric turning (130), at 236

    uint8_t PshPart[64]; // parallel blocks (131), at 268

    uint8_t GalPart[32]; // cut to length (140), at 332

    uint8_t StftPart[64]; // dowel pins (127), at 364

    uint8_t FlaPart[1024]; // flanges (126), at 428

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
static_assert(offsetof(UsedWindowData, KsmInputs) == 44, "KSM part");
static_assert(offsetof(UsedWindowData, TaPart) == 172, "TA part");
static_assert(offsetof(UsedWindowData, SlnPart) == 204, "SLN part");
static_assert(offsetof(UsedWindowData, AmdwsPart) == 236, "AMDWS part");
static_assert(offsetof(UsedWindowData, PshPart) == 268, "PSH part");
static_assert(offsetof(UsedWindowData, GalPart) == 332, "GAL part");
static_assert(offsetof(UsedWindowData, StftPart) == 364, "STFT part");
static_assert(offsetof(UsedWindowData, FlaPart) == 428, "FLA part");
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

// The coolant-mixing part.
static_assert(sizeof(KsmSavedInputs) == 128, "KsmSavedInputs size");
static_assert(offsetof(KsmSavedInputs, ActualVolume) == 0, "KSM ActualVolume");
static_assert(offsetof(KsmSavedInputs, RefractometerFactor) == 16, "KSM RefractometerFactor");
static_assert(offsetof(KsmSavedInputs, HeightUnit) == 40, "KSM HeightUnit");
static_assert(offsetof(KsmSavedInputs, TypedActualValue) == 44, "KSM TypedActualValue");
static_assert(offsetof(KsmSavedInputs, ActualConcentrationUsed) == 52, "KSM concentrations");
static_assert(offsetof(KsmSavedInputs, TargetReading) == 64, "KSM TargetReading");
static_assert(offsetof(KsmSavedInputs, DimensionsMethodSelected) == 68, "KSM flags");
static_assert(offsetof(KsmSavedInputs, ModeIndex) == 73, "KSM ModeIndex");
static_assert(offsetof(KsmSavedInputs, AutoOpen) == 75, "KSM AutoOpen");
static_assert(offsetof(KsmSavedInputs, Valid) == 76, "KSM Valid");
static_assert(offsetof(KsmSavedInputs, LengthUnit) == 77, "KSM LengthUnit");
static_assert(offsetof(KsmSavedInputs, VolumeUnit) == 78, "KSM VolumeUnit");

} // namespace lvt
