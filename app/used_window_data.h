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

// Last inputs of the eccentric-turning window (AMDWS), metric.
struct AmdwsSavedInputs {
    float OffsetMm;    // e
    float DiameterMm;  // D
    float ThicknessMm; // t, the packing piece
    uint8_t AutoOpen;
    uint8_t Valid; // 1 once the window has been initialised
    uint8_t Mode;  // 1 producible diameter as input, 2 only for information
    uint8_t reserved15[17];
};

// Last inputs of the cut-to-length window (GAL), metric.
struct GalSavedInputs {
    float TargetLengthMm; // A
    float StockLengthMm;  // C
    float StartMm;        // B, an axis coordinate
    float ToolMm;         // T, tool width or cutter diameter
    float AllowanceMm;    // U, finishing allowance
    uint8_t AutoOpen;
    uint8_t Mode;   // 1 lathe, 2 mill from the left, 3 mill from the right
    uint8_t Origin; // 1 axis origin left, 2 right
    uint8_t Face;   // 1 raw face B, 2 usable face B
    uint8_t Valid;  // 1 once the window has been initialised
    uint8_t reserved25[7];
};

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
    KsmSavedInputs KsmInputs; // coolant mixing (122), at 44

    // Dividing head (123), at 172: its last inputs.
    struct TaSavedInputs {
        int32_t Divisions;  // N, 0 = not used
        int32_t CrankRatio; // k, crank turns for one turn of the head
        float Angle;        // A in degrees, 0 = not used
        uint8_t AutoOpen;
        uint8_t Valid; // 1 once the window has been initialised
        uint8_t reserved14[18];
    } TaInputs;

    // Sine bar (128), at 204: its last inputs, lengths in mm.
    struct SlnSavedInputs {
        float LengthMm; // L, distance between the rollers
        float Angle;    // alpha in degrees
        float HeightMm; // h, gauge-block height
        uint8_t AutoOpen;
        uint8_t Valid; // 1 once the window has been initialised
        uint8_t reserved14[18];
    } SlnInputs;

    AmdwsSavedInputs AmdwsInputs; // eccentric turning (130), at 236

    // Parallel blocks (131), at 268: the last inputs, lengths in mm.
    struct PshSavedInputs {
        float WorkpieceDepthMm;  // Wd
        float WorkpieceHeightMm; // Wh
        float JawHeightMm;       // J
        float SideDepthMm;       // S
        float OverhangMm;        // O
        float ParallelHeightMm;  // Ph of the selected entry
        float ParallelDepthMm;   // Pd of the selected entry
        uint32_t Machine;        // profile whose list the window used
        uint8_t Calculated;
        uint8_t AutoOpen;
        uint8_t ListIndex;
        uint8_t Valid; // 1 once the window has been initialised
        uint8_t reserved36[28];
    } PshInputs;

    GalSavedInputs GalInputs; // cut to length (140), at 332

    StftSavedInputs StftInputs; // dowel pins (127), at 364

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
static_assert(offsetof(UsedWindowData, TaInputs) == 172, "TA part");
static_assert(offsetof(UsedWindowData, SlnInputs) == 204, "SLN part");
static_assert(offsetof(UsedWindowData, AmdwsInputs) == 236, "AMDWS part");
static_assert(offsetof(UsedWindowData, GalInputs) == 332, "GAL part");
static_assert(offsetof(UsedWindowData, PshInputs) == 268, "PSH part");
static_assert(offsetof(UsedWindowData, KsmInputs) == 44, "KSM part");
static_assert(offsetof(UsedWindowData, StftInputs) == 364, "STFT part");
static_assert(offsetof(UsedWindowData, BtbInputs) == 1452, "BTB part");
static_assert(offsetof(UsedWindowData, FlaInputs) == 428, "FLA part");
static_assert(offsetof(UsedWindowData, reserved1708) == 1708, "reserved1708");
static_assert(offsetof(UsedWindowData, reserved3884) == 3884, "reserved3884");
static_assert(offsetof(UsedWindowData, reserved3960) == 3960, "reserved3960");
static_assert(offsetof(UsedWindowData, MicComboPosition) == 3978, "MicComboPosition");
static_assert(offsetof(UsedWindowData, MicCalcId) == 3979, "MicCalcId");
static_assert(offsetof(UsedWindowData, MicSearchText) == 3982, "MicSearchText");
static_assert(offsetof(UsedWindowData, MicOpenedBefore) == 4495, "MicOpenedBefore");
static_assert(offsetof(UsedWindowData, MicValuesSaved) == 5760, "MicValuesSaved");
static_assert(offsetof(UsedWindowData, reserved5761) == 5761, "reserved5761");

// Eccentric turning and cut to length: each part fills its range exactly.
static_assert(sizeof(AmdwsSavedInputs) == 32, "AmdwsSavedInputs size");
static_assert(offsetof(AmdwsSavedInputs, OffsetMm) == 0, "AMDWS OffsetMm");
static_assert(offsetof(AmdwsSavedInputs, DiameterMm) == 4, "AMDWS DiameterMm");
static_assert(offsetof(AmdwsSavedInputs, ThicknessMm) == 8, "AMDWS ThicknessMm");
static_assert(offsetof(AmdwsSavedInputs, AutoOpen) == 12, "AMDWS AutoOpen");
static_assert(offsetof(AmdwsSavedInputs, Valid) == 13, "AMDWS Valid");
static_assert(offsetof(AmdwsSavedInputs, Mode) == 14, "AMDWS Mode");
static_assert(sizeof(GalSavedInputs) == 32, "GalSavedInputs size");
static_assert(offsetof(GalSavedInputs, TargetLengthMm) == 0, "GAL TargetLengthMm");
static_assert(offsetof(GalSavedInputs, StockLengthMm) == 4, "GAL StockLengthMm");
static_assert(offsetof(GalSavedInputs, StartMm) == 8, "GAL StartMm");
static_assert(offsetof(GalSavedInputs, ToolMm) == 12, "GAL ToolMm");
static_assert(offsetof(GalSavedInputs, AllowanceMm) == 16, "GAL AllowanceMm");
static_assert(offsetof(GalSavedInputs, AutoOpen) == 20, "GAL AutoOpen");
static_assert(offsetof(GalSavedInputs, Mode) == 21, "GAL Mode");
static_assert(offsetof(GalSavedInputs, Origin) == 22, "GAL Origin");
static_assert(offsetof(GalSavedInputs, Face) == 23, "GAL Face");
static_assert(offsetof(GalSavedInputs, Valid) == 24, "GAL Valid");
static_assert(offsetof(UsedWindowData, AmdwsInputs.Mode) == 250, "AMDWS Mode in the block");
static_assert(offsetof(UsedWindowData, GalInputs.Valid) == 356, "GAL Valid in the block");
// Dividing head (TA) and sine bar (SLN) parts.
static_assert(sizeof(UsedWindowData::TaSavedInputs) == 32, "TaSavedInputs size");
static_assert(offsetof(UsedWindowData::TaSavedInputs, Divisions) == 0, "TA Divisions");
static_assert(offsetof(UsedWindowData::TaSavedInputs, CrankRatio) == 4, "TA CrankRatio");
static_assert(offsetof(UsedWindowData::TaSavedInputs, Angle) == 8, "TA Angle");
static_assert(offsetof(UsedWindowData::TaSavedInputs, AutoOpen) == 12, "TA AutoOpen");
static_assert(offsetof(UsedWindowData::TaSavedInputs, Valid) == 13, "TA Valid");
static_assert(sizeof(UsedWindowData::SlnSavedInputs) == 32, "SlnSavedInputs size");
static_assert(offsetof(UsedWindowData::SlnSavedInputs, LengthMm) == 0, "SLN LengthMm");
static_assert(offsetof(UsedWindowData::SlnSavedInputs, Angle) == 4, "SLN Angle");
static_assert(offsetof(UsedWindowData::SlnSavedInputs, HeightMm) == 8, "SLN HeightMm");
static_assert(offsetof(UsedWindowData::SlnSavedInputs, AutoOpen) == 12, "SLN AutoOpen");
static_assert(offsetof(UsedWindowData::SlnSavedInputs, Valid) == 13, "SLN Valid");
// Parallel-blocks part.
static_assert(sizeof(UsedWindowData::PshSavedInputs) == 64, "PshSavedInputs size");
static_assert(offsetof(UsedWindowData::PshSavedInputs, WorkpieceDepthMm) == 0, "PSH Wd");
static_assert(offsetof(UsedWindowData::PshSavedInputs, WorkpieceHeightMm) == 4, "PSH Wh");
static_assert(offsetof(UsedWindowData::PshSavedInputs, JawHeightMm) == 8, "PSH J");
static_assert(offsetof(UsedWindowData::PshSavedInputs, SideDepthMm) == 12, "PSH S");
static_assert(offsetof(UsedWindowData::PshSavedInputs, OverhangMm) == 16, "PSH O");
static_assert(offsetof(UsedWindowData::PshSavedInputs, ParallelHeightMm) == 20, "PSH Ph");
static_assert(offsetof(UsedWindowData::PshSavedInputs, ParallelDepthMm) == 24, "PSH Pd");
static_assert(offsetof(UsedWindowData::PshSavedInputs, Machine) == 28, "PSH Machine");
static_assert(offsetof(UsedWindowData::PshSavedInputs, Calculated) == 32, "PSH Calculated");
static_assert(offsetof(UsedWindowData::PshSavedInputs, AutoOpen) == 33, "PSH AutoOpen");
static_assert(offsetof(UsedWindowData::PshSavedInputs, ListIndex) == 34, "PSH ListIndex");
static_assert(offsetof(UsedWindowData::PshSavedInputs, Valid) == 35, "PSH Valid");
static_assert(offsetof(UsedWindowData::PshSavedInputs, reserved36) == 36, "PSH reserved36");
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
