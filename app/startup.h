#pragma once
// What the program does before the first function window opens, as data:
// the start-up key and its values, the data sub-folders, the language
// libraries, the message-loop order and the fixed start-up texts.
#include "app/app_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

// HKEY_CURRENT_USER: the start-up key and the installer's key.
inline constexpr const char16_t* kStartupKey =
    u"SOFTWARE\\Nevrakon\\Lurventikotools\\2025\\Startup";
inline constexpr const char16_t* kInstallerKey = u"SOFTWARE\\Nevrakon";
inline constexpr const char16_t* kSetupDirValue = u"SetupDirLVT64"; // "64": the build's bitness
inline constexpr const char16_t* kOptionsPathValue = u"OptionsPath";
inline constexpr uint32_t kBuildBitness = 64;

// HKEY_LOCAL_MACHINE\SOFTWARE\Nevrakon: the installer leaves this DWORD at 1
// ("installed, not started yet"); the first start sets it to 2.
inline constexpr const char16_t* kFirstStartMarkerValue = u"FirstStartLVT64";
inline constexpr uint32_t kMarkerNotStarted = 1;
inline constexpr uint32_t kMarkerStarted = 2;

struct StartupDword {
    const char16_t* name;
    uint32_t defaultValue;  // written when the value is missing
    uint32_t fallbackValue; // used when reading fails
};

// In the order in which missing values are created.
inline constexpr StartupDword kStartupDwords[] = {
    {u"MainWindow_Width", 1280, 1280}, {u"MainWindow_Height", 1024, 1024},
    {u"MainWindow_Pos_X", 100, 50},    {u"MainWindow_Pos_Y", 100, 50},
    {u"Language", kEnglish, kGerman},  {u"StartupPage", kWindowSdr, kWindowSdr},
};

// Sub-folders of the data folder, created in this order where missing.
std::vector<std::u16string> DataSubFolders();

// The data folder below the common application-data folder, ending with "\".
std::u16string DataFolderFrom(const std::u16string& commonAppData);

// A path from the registry is used only when it was read and every character
// is below 128; the program's paths are handed to narrow-string APIs.
bool IsAcceptedRegistryPath(const std::u16string& path);

// Language library file name and the message shown when it cannot be loaded;
// nullptr for a language without a library.
const char16_t* LanguageLibraryName(uint32_t language);
const char16_t* LanguageLoadFailureText(uint32_t language);

// The path of file in the folder of the executable exePath (a full path
// with at least one backslash); empty when exePath has no folder. Every
// library of the program is loaded by such a path, so that a file of the
// same name in the working directory or on PATH is never taken.
std::u16string BesideExecutable(std::u16string_view exePath, std::u16string_view file);

// Window slots offered to IsDialogMessageW, first to last.
inline constexpr int kDialogSlotOrder[] = {0, 6, 7, 9, 2, 5, 4, 3, 1, 11, 8, 16, 14, 10};

// Blocks allocated at start-up with the caption of their failure message.
struct BlockInfo {
    const char16_t* failureCaption;
    size_t size;
};
enum class Block { State, Options, NcText, MicList, WindowData, DowelPins };
BlockInfo BlockInfoOf(Block b);

// Fixed texts of the start-up (not in the language libraries).
inline constexpr const char16_t* kTextAllocFailed = u"*Virtual Alloc nicht erstellt.";
inline constexpr const char16_t* kTextError = u"*Fehler";
inline constexpr const char16_t* kTextSetupPathError =
    u"*Fehler beim Lesen vom LV_Path Pfad. RegistryEintrag \u00fcberpr\u00fcfen, oder Setup neu "
    u"ausf\u00fchren.";
inline constexpr const char16_t* kTextOptionsPathError =
    u"*Fehler beim Lesen vom Options Pfad. RegistryEintrag \u00fcberpr\u00fcfen, oder Setup neu "
    u"ausf\u00fchren.";
inline constexpr const char16_t* kTextInstallerKeyError =
    u"*Startup Fehler beim Lesen von SOFTWARE\\Nevrakon";
inline constexpr const char16_t* kTextThreadFailure = u"MainThreadStartupFailure";
inline constexpr const char16_t* kTextProductCaption = u"Lurventiko Tools";
inline constexpr const char16_t* kTextProgramError = u"Program Error";
inline constexpr const char16_t* kTextRestartFailed =
    u"Das Lurventiko Tools konnte nicht automatisch neu gestartet werden, bitte starten Sie das "
    u"Programm manuell neu!";
inline constexpr const char16_t* kTextRestartCaption = u"Fehler";
inline constexpr const char16_t* kExeName = u"Lurventiko_Tools64.exe";

// The restart failure text: without the leading "Das " when the path of the
// running executable was unknown and SetupPath served instead.
std::u16string RestartFailureText(bool usedSetupPathFallback);

} // namespace lvt
