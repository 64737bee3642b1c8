#pragma once
// The settings record and its sub-records. The options file stores LVT_Options
// byte for byte (encrypted), so every offset and reserved range below is a file
// format shared with files written by earlier installations. Reserved bytes are
// kept as read and written back unchanged. Integers little-endian, floats IEEE
// single, texts zero-terminated UTF-16; lengths in mm, volumes in ml.
#include <cstddef>
#include <cstdint>

#include "tools/tool_record.h"

namespace lvt {

constexpr int kMachineCount = 10;
constexpr int kSpindleSpeedCount = 250;
constexpr int kHoleCircleCount = 360;
constexpr int kParallelBlockCount = 250;
constexpr int kKsmTankCount = 5;
constexpr int kNcKeywordCount = 40;
constexpr int kNcColourCount = 4;
constexpr int kNcKeywordListChars = 512;

// Serial settings of one direction (receive or send).
struct SerialPortSettings {
    uint8_t Port; // 1..10 = COM1..COM10
    uint8_t reserved0001[3];
    uint32_t BaudRate;
    uint32_t DataBits;   // 4..8
    float StopBits;      // 1.0, 1.5 or 2.0
    uint32_t Parity;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t FlowControl; // 0..3; 3 = XOn/XOff
    uint8_t reserved0021[495];
    uint32_t XOnXOffOut;
    uint32_t XOnXOffIn;
    uint8_t XOnChar;
    uint8_t XOffChar;
    uint16_t XOnLimit;
    uint16_t XOffLimit;
    uint8_t reserved0530[2];
    uint32_t TimeoutMinutes; // "RS232 T.out:"
    uint8_t reserved0536[512];
};

static_assert(sizeof(SerialPortSettings) == 1048, "SerialPortSettings size");
static_assert(offsetof(SerialPortSettings, Port) == 0, "Port");
static_assert(offsetof(SerialPortSettings, BaudRate) == 4, "BaudRate");
static_assert(offsetof(SerialPortSettings, DataBits) == 8, "DataBits");
static_assert(offsetof(SerialPortSettings, StopBits) == 12, "StopBits");
static_assert(offsetof(SerialPortSettings, Parity) == 16, "Parity");
static_assert(offsetof(SerialPortSettings, FlowControl) == 20, "FlowControl");
static_assert(offsetof(SerialPortSettings, reserved0021) == 21, "reserved0021");
static_assert(offsetof(SerialPortSettings, XOnXOffOut) == 516, "XOnXOffOut");
static_assert(offsetof(SerialPortSettings, XOnXOffIn) == 520, "XOnXOffIn");
static_assert(offsetof(SerialPortSettings, XOnChar) == 524, "XOnChar");
static_assert(offsetof(SerialPortSettings, XOffChar) == 525, "XOffChar");
static_assert(offsetof(SerialPortSettings, XOnLimit) == 526, "XOnLimit");
static_assert(offsetof(SerialPortSettings, XOffLimit) == 528, "XOffLimit");
static_assert(offsetof(SerialPortSettings, TimeoutMinutes) == 532, "TimeoutMinutes");
static_assert(offsetof(SerialPortSettings, reserved0536) == 536, "reserved0536");

// One available parallel block. Entry 0 of a profile's list is always the
// "no parallel blocks" entry with both heights 0.
struct ParallelBlockEntry {
    char16_t Text[256];
    float Height;  // mm
    float Height2; // mm; the depth when smaller than the height, else 0
};

static_assert(sizeof(ParallelBlockEntry) == 520, "ParallelBlockEntry size");
static_assert(offsetof(ParallelBlockEntry, Height) == 512, "Height");
static_assert(offsetof(ParallelBlockEntry, Height2) == 516, "Height2");

// One coolant tank of a machine; an empty TankName marks the entry unused.
struct KsmTankEntry {
    float TargetConcentration; // %
    float MaxFill;             // ml
    float Length;              // mm
    float Width;               // mm
    float VolumePerHeightUnit; // ml
    float HeightUnit;          // mm
    float RefractometerFactor;
    char16_t LengthText[256]; // as typed in inch
    char16_t WidthText[256];
    char16_t CornerRadiusText[256];
    char16_t TankName[256];
    char16_t ProductName[256];
    uint8_t WidthTextUsed; // 1 = inch mode shows the typed text
    uint8_t LengthTextUsed;
    uint8_t CornerRadiusTextUsed;
    uint8_t reserved2591[1];
    float CornerRadius; // mm
    uint8_t EntryIndex; // 0..4, only read
    uint8_t reserved2597[3];
};

static_assert(sizeof(KsmTankEntry) == 2600, "KsmTankEntry size");
static_assert(offsetof(KsmTankEntry, TargetConcentration) == 0, "TargetConcentration");
static_assert(offsetof(KsmTankEntry, MaxFill) == 4, "MaxFill");
static_assert(offsetof(KsmTankEntry, Length) == 8, "Length");
static_assert(offsetof(KsmTankEntry, Width) == 12, "Width");
static_assert(offsetof(KsmTankEntry, VolumePerHeightUnit) == 16, "VolumePerHeightUnit");
static_assert(offsetof(KsmTankEntry, HeightUnit) == 20, "HeightUnit");
static_assert(offsetof(KsmTankEntry, RefractometerFactor) == 24, "RefractometerFactor");
static_assert(offsetof(KsmTankEntry, LengthText) == 28, "LengthText");
static_assert(offsetof(KsmTankEntry, WidthText) == 540, "WidthText");
static_assert(offsetof(KsmTankEntry, CornerRadiusText) == 1052, "CornerRadiusText");
static_assert(offsetof(KsmTankEntry, TankName) == 1564, "TankName");
static_assert(offsetof(KsmTankEntry, ProductName) == 2076, "ProductName");
static_assert(offsetof(KsmTankEntry, WidthTextUsed) == 2588, "WidthTextUsed");
static_assert(offsetof(KsmTankEntry, LengthTextUsed) == 2589, "LengthTextUsed");
static_assert(offsetof(KsmTankEntry, CornerRadiusTextUsed) == 2590, "CornerRadiusTextUsed");
static_assert(offsetof(KsmTankEntry, reserved2591) == 2591, "reserved2591");
static_assert(offsetof(KsmTankEntry, CornerRadius) == 2592, "CornerRadius");
static_assert(offsetof(KsmTankEntry, EntryIndex) == 2596, "EntryIndex");
static_assert(offsetof(KsmTankEntry, reserved2597) == 2597, "reserved2597");

// One word of the NC colouring table, derived from the four keyword lists.
struct NcKeywordEntry {
    char16_t Keyword[256]; // one word, at most 128 characters
    uint32_t Colour;       // 0x00BBGGRR
    uint8_t Used;
    uint8_t reserved0517[3];
};

static_assert(sizeof(NcKeywordEntry) == 520, "NcKeywordEntry size");
static_assert(offsetof(NcKeywordEntry, Colour) == 512, "Colour");
static_assert(offsetof(NcKeywordEntry, Used) == 516, "Used");
static_assert(offsetof(NcKeywordEntry, reserved0517) == 517, "reserved0517");

struct NcColour {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
};

static_assert(sizeof(NcColour) == 3, "NcColour size");

// Everything that belongs to one machine.
struct MachineProfile {
    float SpindleSpeeds[kSpindleSpeedCount]; // rpm, ascending, packed, unused 0
    char16_t MachineName[256];
    SerialPortSettings ReceivePort;
    uint32_t TransferTimeout; // idle-read limit of a reception
    SerialPortSettings SendPort;
    uint8_t reserved3612[4];
    char16_t NcLineNumberFormat[256];
    char16_t NcToolLengthFormat[256];
    uint8_t EditorMode; // 1 internal, 2 ExternalEditorPath, 3 Notepad
    uint8_t reserved4641[1];
    char16_t ExternalEditorPath[256];
    uint8_t reserved5154[1024];
    NcColour NcColours[kNcColourCount];
    uint8_t reserved6190[2];
    NcKeywordEntry NcKeywords[kNcKeywordCount];
    uint32_t NcKeywordLast;       // number of entries - 1
    uint32_t NcKeywordList4Start; // number of entries before those of list 4
    uint32_t NcKeywordLast2;      // same value as NcKeywordLast
    uint8_t reserved27004[200];
    char16_t NcColourKeywordLists[kNcColourCount][kNcKeywordListChars];
    uint8_t reserved31300[4];
    uint32_t Mem;
    uint8_t CrankTurnsPerHeadTurn;
    uint8_t reserved31309[721];
    uint16_t HoleCircles[kHoleCircleCount]; // ascending, packed, unused 0
    uint8_t reserved32750[6];
    ParallelBlockEntry ParallelBlocks[kParallelBlockCount];
    float ViceJawHeight; // mm
    KsmTankEntry KsmTanks[kKsmTankCount];
    float DwellRevolutions;
    uint32_t KsmSelectedTank;
    lvt::ToolDatabase ToolDatabase;
};

static_assert(sizeof(MachineProfile) == 965768, "MachineProfile size");
static_assert(offsetof(MachineProfile, SpindleSpeeds) == 0, "SpindleSpeeds");
static_assert(offsetof(MachineProfile, MachineName) == 1000, "MachineName");
static_assert(offsetof(MachineProfile, ReceivePort) == 1512, "ReceivePort");
static_assert(offsetof(MachineProfile, TransferTimeout) == 2560, "TransferTimeout");
static_assert(offsetof(MachineProfile, SendPort) == 2564, "SendPort");
static_assert(offsetof(MachineProfile, reserved3612) == 3612, "reserved3612");
static_assert(offsetof(MachineProfile, NcLineNumberFormat) == 3616, "NcLineNumberFormat");
static_assert(offsetof(MachineProfile, NcToolLengthFormat) == 4128, "NcToolLengthFormat");
static_assert(offsetof(MachineProfile, EditorMode) == 4640, "EditorMode");
static_assert(offsetof(MachineProfile, reserved4641) == 4641, "reserved4641");
static_assert(offsetof(MachineProfile, ExternalEditorPath) == 4642, "ExternalEditorPath");
static_assert(offsetof(MachineProfile, reserved5154) == 5154, "reserved5154");
static_assert(offsetof(MachineProfile, NcColours) == 6178, "NcColours");
static_assert(offsetof(MachineProfile, reserved6190) == 6190, "reserved6190");
static_assert(offsetof(MachineProfile, NcKeywords) == 6192, "NcKeywords");
static_assert(offsetof(MachineProfile, NcKeywordLast) == 26992, "NcKeywordLast");
static_assert(offsetof(MachineProfile, NcKeywordList4Start) == 26996, "NcKeywordList4Start");
static_assert(offsetof(MachineProfile, NcKeywordLast2) == 27000, "NcKeywordLast2");
static_assert(offsetof(MachineProfile, reserved27004) == 27004, "reserved27004");
static_assert(offsetof(MachineProfile, NcColourKeywordLists) == 27204, "NcColourKeywordLists");
static_assert(offsetof(MachineProfile, reserved31300) == 31300, "reserved31300");
static_assert(offsetof(MachineProfile, Mem) == 31304, "Mem");
static_assert(offsetof(MachineProfile, CrankTurnsPerHeadTurn) == 31308, "CrankTurnsPerHeadTurn");
static_assert(offsetof(MachineProfile, reserved31309) == 31309, "reserved31309");
static_assert(offsetof(MachineProfile, HoleCircles) == 32030, "HoleCircles");
static_assert(offsetof(MachineProfile, reserved32750) == 32750, "reserved32750");
static_assert(offsetof(MachineProfile, ParallelBlocks) == 32756, "ParallelBlocks");
static_assert(offsetof(MachineProfile, ViceJawHeight) == 162756, "ViceJawHeight");
static_assert(offsetof(MachineProfile, KsmTanks) == 162760, "KsmTanks");
static_assert(offsetof(MachineProfile, DwellRevolutions) == 175760, "DwellRevolutions");
static_assert(offsetof(MachineProfile, KsmSelectedTank) == 175764, "KsmSelectedTank");
static_assert(offsetof(MachineProfile, ToolDatabase) == 175768, "ToolDatabase");

// The settings record as stored in the options file. The memory block behind
// it is kOptionsBlockSize bytes; its last 100 bytes lie outside this struct
// and are never stored.
struct LVT_Options {
    uint8_t reserved0000[16]; // always 0x00..0x0F in memory after a read
    MachineProfile Machines[kMachineCount];
    uint8_t reserved9657696[376];
    float KsmLength;              // current tank of the coolant window, mm
    float KsmWidth;               // mm
    float KsmVolumePerHeightUnit; // ml
    float KsmHeightUnit;          // mm
    float KsmMaxFill;             // ml
    float KsmRefractometerFactor;
    char16_t KsmLengthText[256]; // as typed in inch
    char16_t KsmWidthText[256];
    uint8_t KsmLengthTextUsed;
    uint8_t KsmWidthTextUsed;
    uint8_t reserved9659122[2];
    float KsmCornerRadius; // mm
    uint8_t reserved9659128[1024];
    float KsmTargetConcentration; // %
    uint8_t LengthUnit;           // 0 millimetre, 1 inch
    uint8_t VolumeUnit;           // 0..9, see the volume unit table
    uint8_t LengthUnitChangedFlag;
    uint8_t VolumeUnitChangedFlag;
    uint8_t KsmBusyFlag;
    uint8_t CurrentMachine; // 0..9
    uint8_t SaveRequired;
    uint8_t PageModified[4]; // general, machine 1, machine 2, design
    uint8_t OpenReportsAutomatically;
    uint8_t CopyUnitsToClipboard;
    uint8_t reserved9660169[10287];
    uint8_t RestartRequired;
    uint8_t reserved9670457[3];
    float SafetyValue;
    uint8_t reserved9670464[1544];
    char16_t ToolExportFolder[256];
    char16_t ToolImportFolder[256];
    uint8_t reserved9673032[516];
    uint8_t StartWithLastWindow;
    uint8_t CalculationLevel; // 1 standard library, 2 customer library
    uint8_t reserved9673550[2];
};

static_assert(sizeof(LVT_Options) == 9673552, "LVT_Options size");
static_assert(sizeof(LVT_Options) % 16 == 0, "the cipher works on whole 16-byte blocks");
static_assert(offsetof(LVT_Options, Machines) == 16, "Machines");
static_assert(offsetof(LVT_Options, Machines) + 9 * sizeof(MachineProfile) == 8691928, "machine 9");
static_assert(offsetof(LVT_Options, reserved9657696) == 9657696, "reserved9657696");
static_assert(offsetof(LVT_Options, KsmLength) == 9658072, "KsmLength");
static_assert(offsetof(LVT_Options, KsmWidth) == 9658076, "KsmWidth");
static_assert(offsetof(LVT_Options, KsmVolumePerHeightUnit) == 9658080, "KsmVolumePerHeightUnit");
static_assert(offsetof(LVT_Options, KsmHeightUnit) == 9658084, "KsmHeightUnit");
static_assert(offsetof(LVT_Options, KsmMaxFill) == 9658088, "KsmMaxFill");
static_assert(offsetof(LVT_Options, KsmRefractometerFactor) == 9658092, "KsmRefractometerFactor");
static_assert(offsetof(LVT_Options, KsmLengthText) == 9658096, "KsmLengthText");
static_assert(offsetof(LVT_Options, KsmWidthText) == 9658608, "KsmWidthText");
static_assert(offsetof(LVT_Options, KsmLengthTextUsed) == 9659120, "KsmLengthTextUsed");
static_assert(offsetof(LVT_Options, KsmWidthTextUsed) == 9659121, "KsmWidthTextUsed");
static_assert(offsetof(LVT_Options, KsmCornerRadius) == 9659124, "KsmCornerRadius");
static_assert(offsetof(LVT_Options, reserved9659128) == 9659128, "reserved9659128");
static_assert(offsetof(LVT_Options, KsmTargetConcentration) == 9660152, "KsmTargetConcentration");
static_assert(offsetof(LVT_Options, LengthUnit) == 9660156, "LengthUnit");
static_assert(offsetof(LVT_Options, VolumeUnit) == 9660157, "VolumeUnit");
static_assert(offsetof(LVT_Options, LengthUnitChangedFlag) == 9660158, "LengthUnitChangedFlag");
static_assert(offsetof(LVT_Options, VolumeUnitChangedFlag) == 9660159, "VolumeUnitChangedFlag");
static_assert(offsetof(LVT_Options, KsmBusyFlag) == 9660160, "KsmBusyFlag");
static_assert(offsetof(LVT_Options, CurrentMachine) == 9660161, "CurrentMachine");
static_assert(offsetof(LVT_Options, SaveRequired) == 9660162, "SaveRequired");
static_assert(offsetof(LVT_Options, PageModified) == 9660163, "PageModified");
static_assert(offsetof(LVT_Options, OpenReportsAutomatically) == 9660167,
              "OpenReportsAutomatically");
static_assert(offsetof(LVT_Options, CopyUnitsToClipboard) == 9660168, "CopyUnitsToClipboard");
static_assert(offsetof(LVT_Options, reserved9660169) == 9660169, "reserved9660169");
static_assert(offsetof(LVT_Options, RestartRequired) == 9670456, "RestartRequired");
static_assert(offsetof(LVT_Options, SafetyValue) == 9670460, "SafetyValue");
static_assert(offsetof(LVT_Options, reserved9670464) == 9670464, "reserved9670464");
static_assert(offsetof(LVT_Options, ToolExportFolder) == 9672008, "ToolExportFolder");
static_assert(offsetof(LVT_Options, ToolImportFolder) == 9672520, "ToolImportFolder");
static_assert(offsetof(LVT_Options, reserved9673032) == 9673032, "reserved9673032");
static_assert(offsetof(LVT_Options, StartWithLastWindow) == 9673548, "StartWithLastWindow");
static_assert(offsetof(LVT_Options, CalculationLevel) == 9673549, "CalculationLevel");
static_assert(offsetof(LVT_Options, reserved9673550) == 9673550, "reserved9673550");

// The profile that the function windows use. A CurrentMachine beyond the ten
// profiles (a damaged or foreign options file) falls back to machine 0 rather
// than addressing the general settings as a profile.
inline int ActiveMachineIndex(const LVT_Options& options) {
    return options.CurrentMachine < kMachineCount ? options.CurrentMachine : 0;
}

inline MachineProfile& ActiveMachine(LVT_Options& options) {
    return options.Machines[ActiveMachineIndex(options)];
}

inline const MachineProfile& ActiveMachine(const LVT_Options& options) {
    return options.Machines[ActiveMachineIndex(options)];
}

} // namespace lvt
