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

// Last inputs of the dowel-pin window (STFT). d and L are in the display
// length unit, the factor, the allowances and the thicknesses as typed (also
// the display unit); the extra depths B and R from the depth window in mm.
struct StftSavedInputs {
    float Diameter;           // d
    float Length;             // L
    int32_t DiameterPosition; // in the diameter list
    int32_t LengthPosition;   // in the length list of the diameter
    float Factor;             // depth factor of the first bore
    float Allowance1;
    float Thickness1;
    float Thickness2;
    float ExtraDrillingMm; // B
    float Allowance2;
    uint8_t Calculated;
    uint8_t Marked; // the best standard length was picked; picked again on opening
    uint8_t AutoOpen;
    uint8_t Valid; // 1 once the window has opened
    // R, kept with B so that a restored B never meets a lost R.
    float ExtraReamingMm;
    uint8_t reserved48[16];
};

// Last inputs of the drilling-depth window (BTB), in the display length unit
// as typed (the angle in degrees, the two rounding steps in the display unit).
struct BtbSavedInputs {
    float Diameter; // hole (drilling) or reamer (reaming) diameter
    float Depth;
    float PointAngle;
    float Chamfer; // reamer chamfer height, or tap lead-in in the thread mode
    float UndersizeFree;
    float DrillFree;
    float DrillingStep; // 0: no rounding
    float ReamingStep;  // 0: no rounding; the tapping step in the thread mode
    float Safety;
    float Approach;
    float WorkpieceHeight;
    int32_t UndersizePosition;
    int32_t DrillPosition;
    int32_t ThreadPosition; // in the thread list of the unit system
    uint8_t Mode;           // 1 drilling, 2 reaming, 3 thread core hole
    uint8_t ThroughHole;
    uint8_t RoundDrilling;
    uint8_t RoundReaming;
    uint8_t LeadInKind; // 1 millimetres, 2 multiple of the pitch
    uint8_t Calculated;
    uint8_t AutoOpen;
    uint8_t Valid; // 1 once the window has opened
    uint8_t reserved64[192];
};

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

    StftSavedInputs StftInputs; // dowel pins (127), at 364

    uint8_t FlaPart[1024]; // flanges (126), at 428

    BtbSavedInputs BtbInputs; // drilling depths (129), at 1452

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
static_assert(offsetof(UsedWindowData, StftInputs) == 364, "STFT part");
static_assert(offsetof(UsedWindowData, FlaPart) == 428, "FLA part");
static_assert(offsetof(UsedWindowData, BtbInputs) == 1452, "BTB part");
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

// Dowel pins and drilling depths.
static_assert(sizeof(StftSavedInputs) == 64, "StftSavedInputs size");
static_assert(offsetof(StftSavedInputs, Length) == 4, "STFT Length");
static_assert(offsetof(StftSavedInputs, DiameterPosition) == 8, "STFT DiameterPosition");
static_assert(offsetof(StftSavedInputs, LengthPosition) == 12, "STFT LengthPosition");
static_assert(offsetof(StftSavedInputs, Factor) == 16, "STFT Factor");
static_assert(offsetof(StftSavedInputs, ExtraDrillingMm) == 32, "STFT ExtraDrillingMm");
static_assert(offsetof(StftSavedInputs, Allowance2) == 36, "STFT Allowance2");
static_assert(offsetof(StftSavedInputs, Calculated) == 40, "STFT Calculated");
static_assert(offsetof(StftSavedInputs, Valid) == 43, "STFT Valid");
static_assert(offsetof(StftSavedInputs, ExtraReamingMm) == 44, "STFT ExtraReamingMm");
static_assert(offsetof(StftSavedInputs, reserved48) == 48, "STFT reserved48");
static_assert(sizeof(BtbSavedInputs) == 256, "BtbSavedInputs size");
static_assert(offsetof(BtbSavedInputs, WorkpieceHeight) == 40, "BTB WorkpieceHeight");
static_assert(offsetof(BtbSavedInputs, UndersizePosition) == 44, "BTB UndersizePosition");
static_assert(offsetof(BtbSavedInputs, ThreadPosition) == 52, "BTB ThreadPosition");
static_assert(offsetof(BtbSavedInputs, Mode) == 56, "BTB Mode");
static_assert(offsetof(BtbSavedInputs, Valid) == 63, "BTB Valid");
static_assert(offsetof(BtbSavedInputs, reserved64) == 64, "BTB reserved64");

} // namespace lvt
