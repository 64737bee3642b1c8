#pragma once
// The application state record and the request that opens a function window.
// AppState is handed to every function window, to the calculations plug-in and
// to customer calculations libraries, so its size and offsets are a binary
// interface. Handles are 8-byte slots the core never dereferences; pointers to
// the large blocks are real pointers (8 bytes on both 64-bit targets).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lvt {

struct LVT_Options;
struct MicCalcList;
struct NcTextBuffer;
struct UsedWindowData;
struct PinLengthTable;

// Sizes of the blocks the main window allocates.
constexpr size_t kAppStateSize = 146204;
constexpr size_t kOptionsBlockSize = 9673652;  // allocated for LVT_Options
constexpr size_t kOptionsStoredSize = 9673552; // sizeof(LVT_Options), what the file holds
constexpr size_t kNcTextBufferSize = 85695540;
constexpr size_t kMicCalcListSize = 18624;
constexpr size_t kUsedWindowDataSize = 5864;
constexpr size_t kDowelPinDataSize = 2720;

// Codes of the function windows: StartupPage, CurrentWindowCode, the "Menü"
// button's control ID and popup menu ID, and the row of the tool-tip handles.
enum WindowCode : uint32_t {
    kWindowSdr = 120,
    kWindowRs232 = 121,
    kWindowKsm = 122,
    kWindowTa = 123,
    kWindowFla = 126,
    kWindowStft = 127,
    kWindowSln = 128,
    kWindowBtb = 129,
    kWindowAmdws = 130,
    kWindowPsh = 131,
    kWindowMic = 133,
    kWindowTdw = 134,
    kWindowGal = 140,
};

// Language of the user interface (AppState::Language, the registry value
// "Language"): the telephone country code. Any other value loads no library.
enum Language : uint32_t {
    kGerman = 49,
    kEnglish = 44,
};

constexpr uint32_t kFirstWindowCode = kWindowSdr;
constexpr uint32_t kLastWindowCode = kWindowGal;
constexpr uint32_t kWindowCodeCount = kLastWindowCode - kFirstWindowCode + 1;
constexpr uint32_t kToolTipsPerWindow = 50;
constexpr uint32_t kWindowSlotCount = 17;
constexpr uint32_t kHandoverValueCount = 7;

// Index into AppState::ToolTipWindows; code must lie in 120..140, slot in 0..49.
constexpr uint32_t ToolTipIndex(uint32_t windowCode, uint32_t slot) {
    return (windowCode - kFirstWindowCode) * kToolTipsPerWindow + slot;
}

// Hand-over values are 32-bit slots; some windows pass floats through them.
inline float HandoverFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline uint32_t HandoverBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// lParam of every open-window message; the sender keeps it alive until
// SendMessageW returns.
struct WindowSwitchRequest {
    uint32_t SenderCode;
    uint8_t reserved0004[4]; // zero
    uint64_t SenderWindow;   // closed before the new window opens; 0 or the main window = none
    uint64_t SecondWindow;   // a further window to close (SDR open message)
    uint8_t HandoverFlag;    // 1 = HandoverValues are meant for the new window
    uint8_t reserved0025[3];
    uint32_t HandoverValues[kHandoverValueCount];
};

static_assert(sizeof(WindowSwitchRequest) == 56, "WindowSwitchRequest size");
static_assert(offsetof(WindowSwitchRequest, SenderCode) == 0, "SenderCode");
static_assert(offsetof(WindowSwitchRequest, SenderWindow) == 8, "SenderWindow");
static_assert(offsetof(WindowSwitchRequest, SecondWindow) == 16, "SecondWindow");
static_assert(offsetof(WindowSwitchRequest, HandoverFlag) == 24, "HandoverFlag");
static_assert(offsetof(WindowSwitchRequest, HandoverValues) == 28, "HandoverValues");

// Same member names and order as the Win32 RECT.
struct WindowRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

static_assert(sizeof(WindowRect) == 16, "WindowRect size");

// Tool values exchanged between the tool data dialog and the cutting-data
// window (SDR): the dialog hands a tool's cutting data over, SDR returns the
// speed, feed rate and plunge feed it worked out.
struct CuttingDataExchange {
    float Speed;                  // rpm (returned by SDR)
    float DiameterMm;             // both ways
    float CuttingSpeed;           // m/min, both ways
    float FeedRate;               // display length unit per minute (returned by SDR)
    float PlungeFeedRate;         // display length unit per minute (returned by SDR)
    float FeedPerTooth;           // mm (from the tool data dialog)
    float FeedPerRevolution;      // mm (from the tool data dialog)
    float AxialFeedPerRevolution; // mm (from the tool data dialog)
    uint32_t ToothCount;          // (from the tool data dialog)
    uint8_t FeedModeCode; // set by SDR on load: 1 feed/rev, 2 feed/tooth, 4 speed only, 5 axial
    uint8_t ReturnChoice; // 1 theoretical values, 2 step values, 3 without data
    // The tool the values belong to: machine * 500 + record index + 1, 0 = none.
    uint16_t ToolSlot;
};

static_assert(sizeof(CuttingDataExchange) == 40, "CuttingDataExchange size");
static_assert(offsetof(CuttingDataExchange, ToothCount) == 32, "ToothCount");
static_assert(offsetof(CuttingDataExchange, FeedModeCode) == 36, "FeedModeCode");
static_assert(offsetof(CuttingDataExchange, ReturnChoice) == 37, "ReturnChoice");
static_assert(offsetof(CuttingDataExchange, ToolSlot) == 38, "ToolSlot");

// The record is 4 modulo 8 bytes long while holding 8-byte slots, so natural
// alignment would round it up by 4; packing at 4 keeps the binding size. Every
// 8-byte slot still sits at an 8-byte aligned offset.
//
// The reserved ranges are zero at start. The working areas of single windows
// lie in them and are laid out by those windows as they are built (the
// coolant state, the pin diameter list, the thread list, the serial link
// status and shared port handle, the selected tool, the last saved tool index
// and tool sketch text, the support e-mail texts); each then gets a member and
// offset checks here.
#pragma pack(push, 4)
struct AppState {
    uint32_t RequestingWindowCode; // from the last WindowSwitchRequest that carried one
    uint8_t reserved0004[4];
    uint64_t MainWindow;
    uint8_t reserved0016[8];
    uint64_t Instance; // executable module: dialog templates, icons, PNGs
    uint8_t reserved0032[8];
    uint64_t LanguageModule; // 0 when no language library is loaded
    uint8_t reserved0048[8];
    uint8_t LanguageModuleLoaded;
    uint8_t reserved0057[3];
    uint32_t Language; // a Language code as read from the registry: kGerman, kEnglish
    LVT_Options* Options;
    WindowRect MainWindowRect; // shared position of all function windows
    uint64_t ToolTipWindows[kWindowCodeCount * kToolTipsPerWindow]; // see ToolTipIndex
    lvt::CuttingDataExchange CuttingDataExchange;                   // tool data dialog <-> SDR
    uint8_t reserved8528[442];
    uint8_t KsmRefreshPending;
    uint8_t reserved8971[13];
    char16_t DataPath[256]; // ends with a backslash
    char16_t SetupPath[256];
    char16_t ReportStampText[256]; // date and time of the report being written
    char16_t LastReportPath[256];
    uint32_t StartupPage;
    uint32_t CurrentWindowCode;
    // The tool database window's selection and the tool data dialog's last store.
    uint32_t SelectedToolNumber;       // 0..499; tool n is record n - 1
    uint32_t LastSavedToolIndex;       // record index, 9999999 = none
    char16_t SelectedToolNcText[128];  // NC data of the selected tool
    char16_t SelectedToolNumberText[8]; // "%03i"
    uint8_t reserved11320[6776];
    lvt::MicCalcList* MicCalcList;
    uint8_t reserved18104[516];
    uint32_t OptionsCallerCode;
    uint8_t OptionsChanged;
    uint8_t reserved18625[8967];
    lvt::NcTextBuffer* NcTextBuffer;
    lvt::UsedWindowData* UsedWindowData;
    char16_t SpeedListText[4000];
    char16_t ParallelBlockListText[4000];
    char16_t HoleCircleListText[4000];
    uint8_t reserved51608[1280];
    PinLengthTable* DowelPinData;
    uint8_t HandoverFlag;
    uint8_t reserved52897[3];
    uint32_t HandoverCalc4;
    uint32_t Handover0;
    uint32_t Handover1;
    uint32_t Handover2;
    uint32_t Handover3;
    uint8_t reserved52920[8];
    uint32_t Handover4;
    uint32_t HandoverCalc5;
    uint8_t reserved52936[1032];
    uint8_t MessageBoxPending; // set before every message box
    uint8_t FileDialogActive;
    uint8_t MainWindowHasFocus;
    uint8_t reserved53971[12861];
    uint64_t PictureStream; // stream of the last loaded PNG picture
    uint64_t PictureMemory; // global memory under PictureStream
    uint64_t ComPort;       // the open serial port (transfer or port test), 0 = none
    uint8_t reserved66856[28112];
    uint64_t WindowSlots[kWindowSlotCount]; // modeless windows by slot index
    uint8_t reserved95104[24896];
    // The renumbering dialog's fields while it is open (nc/renumber_dialog).
    char16_t RenumberCurrentFormat[256];
    char16_t RenumberNewFormat[256];
    int32_t RenumberStartValue;
    int32_t RenumberStep;
    uint8_t reserved121032[2244];
    char16_t ToolTipText[512]; // text of the tool tip being created
    uint8_t reserved124300[21904];
};
#pragma pack(pop)

static_assert(sizeof(void*) == 8, "pointer slots are 8 bytes");
static_assert(sizeof(AppState) == kAppStateSize, "AppState size");
static_assert(offsetof(AppState, RequestingWindowCode) == 0, "RequestingWindowCode");
static_assert(offsetof(AppState, MainWindow) == 8, "MainWindow");
static_assert(offsetof(AppState, Instance) == 24, "Instance");
static_assert(offsetof(AppState, LanguageModule) == 40, "LanguageModule");
static_assert(offsetof(AppState, LanguageModuleLoaded) == 56, "LanguageModuleLoaded");
static_assert(offsetof(AppState, Language) == 60, "Language");
static_assert(offsetof(AppState, Options) == 64, "Options");
static_assert(offsetof(AppState, MainWindowRect) == 72, "MainWindowRect");
static_assert(offsetof(AppState, ToolTipWindows) == 88, "ToolTipWindows");
static_assert(offsetof(AppState, CuttingDataExchange) == 8488, "CuttingDataExchange");
static_assert(offsetof(AppState, reserved8528) == 8528, "reserved8528");
static_assert(offsetof(AppState, KsmRefreshPending) == 8970, "KsmRefreshPending");
static_assert(offsetof(AppState, DataPath) == 8984, "DataPath");
static_assert(offsetof(AppState, SetupPath) == 9496, "SetupPath");
static_assert(offsetof(AppState, ReportStampText) == 10008, "ReportStampText");
static_assert(offsetof(AppState, LastReportPath) == 10520, "LastReportPath");
static_assert(offsetof(AppState, StartupPage) == 11032, "StartupPage");
static_assert(offsetof(AppState, CurrentWindowCode) == 11036, "CurrentWindowCode");
static_assert(offsetof(AppState, SelectedToolNumber) == 11040, "SelectedToolNumber");
static_assert(offsetof(AppState, SelectedToolNcText) == 11048, "SelectedToolNcText");
static_assert(offsetof(AppState, MicCalcList) == 18096, "MicCalcList");
static_assert(offsetof(AppState, OptionsCallerCode) == 18620, "OptionsCallerCode");
static_assert(offsetof(AppState, OptionsChanged) == 18624, "OptionsChanged");
static_assert(offsetof(AppState, NcTextBuffer) == 27592, "NcTextBuffer");
static_assert(offsetof(AppState, UsedWindowData) == 27600, "UsedWindowData");
static_assert(offsetof(AppState, SpeedListText) == 27608, "SpeedListText");
static_assert(offsetof(AppState, ParallelBlockListText) == 35608, "ParallelBlockListText");
static_assert(offsetof(AppState, HoleCircleListText) == 43608, "HoleCircleListText");
static_assert(offsetof(AppState, DowelPinData) == 52888, "DowelPinData");
static_assert(offsetof(AppState, HandoverFlag) == 52896, "HandoverFlag");
static_assert(offsetof(AppState, HandoverCalc4) == 52900, "HandoverCalc4");
static_assert(offsetof(AppState, Handover0) == 52904, "Handover0");
static_assert(offsetof(AppState, Handover1) == 52908, "Handover1");
static_assert(offsetof(AppState, Handover2) == 52912, "Handover2");
static_assert(offsetof(AppState, Handover3) == 52916, "Handover3");
static_assert(offsetof(AppState, Handover4) == 52928, "Handover4");
static_assert(offsetof(AppState, HandoverCalc5) == 52932, "HandoverCalc5");
static_assert(offsetof(AppState, MessageBoxPending) == 53968, "MessageBoxPending");
static_assert(offsetof(AppState, FileDialogActive) == 53969, "FileDialogActive");
static_assert(offsetof(AppState, MainWindowHasFocus) == 53970, "MainWindowHasFocus");
static_assert(offsetof(AppState, PictureStream) == 66832, "PictureStream");
static_assert(offsetof(AppState, PictureMemory) == 66840, "PictureMemory");
static_assert(offsetof(AppState, ComPort) == 66848, "ComPort");
static_assert(offsetof(AppState, WindowSlots) == 94968, "WindowSlots");
static_assert(offsetof(AppState, reserved95104) == 95104, "reserved95104");
static_assert(offsetof(AppState, RenumberCurrentFormat) == 120000, "RenumberCurrentFormat");
static_assert(offsetof(AppState, RenumberNewFormat) == 120512, "RenumberNewFormat");
static_assert(offsetof(AppState, RenumberStartValue) == 121024, "RenumberStartValue");
static_assert(offsetof(AppState, RenumberStep) == 121028, "RenumberStep");
static_assert(offsetof(AppState, reserved121032) == 121032, "reserved121032");
static_assert(offsetof(AppState, ToolTipText) == 123276, "ToolTipText");
static_assert(offsetof(AppState, reserved124300) == 124300, "reserved124300");

} // namespace lvt
