/*
 * Pure helpers that turn start-up decisions into data: the list and order of data sub-folders, the
 * data-folder path, the path check for registry values, the language library names and failure
 * texts, paths beside the executable, block captions and sizes, and the restart failure text. None
 * of them touches the registry, the file system or windows, so the Win32 start-up code can call
 * them and they can be checked without Windows.
 */
#include "app/startup.h"

#include "app/app_state.h"
#include "app/window_table.h"

namespace lvt {

std::vector<std::u16string> DataSubFolders() {
    // The functions' folders first, then the custom calculations and the
    // machines' tool pictures below their parents.
    std::vector<std::u16string> folders = FunctionDataFolders();
    for (const char16_t* custom :
         {u"CustomCalculations", u"CustomCalculations\\32", u"CustomCalculations\\64"}) {
        folders.push_back(custom);
    }
    // Ten machine folders, Machine00 to Machine09; for example, m = 3 appends the character '3' to
    // give "ToolsDatabase\Machine03".
    for (int m = 0; m < 10; ++m) {
        // machine number formatted "%02i"
        std::u16string name = u"ToolsDatabase\\Machine0";
        name += static_cast<char16_t>(u'0' + m);
        folders.push_back(name);
    }
    return folders;
}

std::u16string DataFolderFrom(const std::u16string& commonAppData) {
    std::u16string path = commonAppData;
    // A trailing backslash is dropped so the suffix never doubles it; "C:\ProgramData\" and
    // "C:\ProgramData" give the same result.
    if (!path.empty() && path.back() == u'\\') {
        path.pop_back();
    }
    return path + u"\\Nevrakon\\Lurventiko Tools\\";
}

bool IsAcceptedRegistryPath(const std::u16string& path) {
    for (char16_t c : path) {
        // An empty path passes this check; emptiness is left to the callers.
        if (c >= 128) {
            return false;
        }
    }
    return true;
}

const char16_t* LanguageLibraryName(uint32_t language) {
    switch (language) {
    case kGerman: return u"Lurventiko_Tools_de_de.DLL";
    case kEnglish: return u"Lurventiko_Tools_en_us.DLL";
    default: return nullptr;
    }
}

const char16_t* LanguageLoadFailureText(uint32_t language) {
    switch (language) {
    case kGerman: return u"Can't load Lurventiko_de_de.DLL.";
    case kEnglish: return u"Can't load Lurventiko_en_us.DLL.";
    default: return nullptr;
    }
}

std::u16string BesideExecutable(std::u16string_view exePath, std::u16string_view file) {
    // Both separators are accepted; for example, exePath "C:\A\x.exe" with file "y.dll" gives
    // "C:\A\y.dll".
    const size_t slash = exePath.find_last_of(u"\\/");
    if (slash == std::u16string_view::npos || file.empty()) {
        return u"";
    }
    std::u16string path(exePath.substr(0, slash + 1));
    path += file;
    return path;
}

BlockInfo BlockInfoOf(Block b) {
    switch (b) {
    case Block::State: return {u"*pOpenDialogData", kAppStateSize};
    case Block::Options: return {u"*pLVT_Options", kOptionsBlockSize};
    case Block::NcText: return {u"*pNC_TextBuffer", kNcTextBufferSize};
    case Block::MicList: return {u"*pMIC_CalcList", kMicCalcListSize};
    case Block::WindowData: return {u"*pUsedWindowData", kUsedWindowDataSize};
    case Block::DowelPins: return {u"*pDowelPinData", kDowelPinDataSize};
    }
    // Reached only for a value outside the enum: an empty caption and size 0.
    return {u"", 0};
}

std::u16string RestartFailureText(bool usedSetupPathFallback) {
    std::u16string text = kTextRestartFailed;
    // substr(4) drops the first four characters, which the header names as "Das ".
    return usedSetupPathFallback ? text.substr(4) : text;
}

} // namespace lvt
