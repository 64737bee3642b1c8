/*
 * Checks the startup helpers against fixed values: the order and names of the data sub-folders,
 * the data folder below a given base, the registry path filter, the language library names and
 * failure texts, and the registry defaults and read fallbacks. It also pins the block sizes and
 * failure captions, and the window table lookups by code, open message and slot. The last suite
 * checks how a library file name is resolved next to the executable's path.
 */
#include "app/startup.h"
#include "app/window_table.h"

#include <gtest/gtest.h>

namespace lvt {

TEST(Startup, DataSubFoldersInCreationOrder) {
    const std::vector<std::u16string> folders = DataSubFolders();
    // Folders 17 to 26 are Machine00 to Machine09, one tool folder for each of the ten machine
    // profiles.
    ASSERT_EQ(folders.size(), 27u);
    // Parents come before their children, the report folders first.
    EXPECT_EQ(folders[0], u"KSM");
    EXPECT_EQ(folders[12], u"ToolsDatabase");
    EXPECT_EQ(folders[13], u"GAL");
    EXPECT_EQ(folders[14], u"CustomCalculations");
    EXPECT_EQ(folders[15], u"CustomCalculations\\32");
    EXPECT_EQ(folders[16], u"CustomCalculations\\64");
    EXPECT_EQ(folders[17], u"ToolsDatabase\\Machine00");
    EXPECT_EQ(folders[26], u"ToolsDatabase\\Machine09");
}

TEST(Startup, DataFolderBelowCommonAppData) {
    // The base with and without a trailing backslash gives the same result, so the separator is
    // added only when it is missing.
    EXPECT_EQ(DataFolderFrom(u"C:\\ProgramData"), u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\");
    EXPECT_EQ(DataFolderFrom(u"C:\\ProgramData\\"),
              u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\");
}

TEST(Startup, RegistryPathsMustBePlainAscii) {
    EXPECT_TRUE(IsAcceptedRegistryPath(u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\"));
    // 0x7F is accepted and 0x80 rejected, so every code unit must lie below 0x80.
    EXPECT_TRUE(IsAcceptedRegistryPath(u"\x7f"));
    EXPECT_FALSE(IsAcceptedRegistryPath(u"C:\\Daten\\M\u00fcller\\"));
    EXPECT_FALSE(IsAcceptedRegistryPath(u"\x80"));
}

TEST(Startup, LanguageLibrariesAndTheirMessages) {
    EXPECT_EQ(std::u16string(LanguageLibraryName(kGerman)), u"Lurventiko_Tools_de_de.DLL");
    EXPECT_EQ(std::u16string(LanguageLibraryName(kEnglish)), u"Lurventiko_Tools_en_us.DLL");
    EXPECT_EQ(LanguageLibraryName(0), nullptr);
    EXPECT_EQ(std::u16string(LanguageLoadFailureText(kGerman)),
              u"Can't load Lurventiko_de_de.DLL.");
    EXPECT_EQ(std::u16string(LanguageLoadFailureText(kEnglish)),
              u"Can't load Lurventiko_en_us.DLL.");
}

TEST(Startup, RestartFailureTextDropsDasOnlyForTheSetupPathFallback) {
    EXPECT_EQ(RestartFailureText(false).substr(0, 21), u"Das Lurventiko Tools ");
    EXPECT_EQ(RestartFailureText(true).substr(0, 17), u"Lurventiko Tools ");
    // "Das " is four code units, which is the whole difference between the two texts.
    EXPECT_EQ(RestartFailureText(true).size() + 4, RestartFailureText(false).size());
}

TEST(Startup, MissingValuesGetTheirDefaultsAndFailedReadsTheirFallbacks) {
    struct Case {
        const char16_t* name;
        uint32_t def, fallback;
    } cases[] = {{u"MainWindow_Width", 1280, 1280}, {u"MainWindow_Height", 1024, 1024},
                 {u"MainWindow_Pos_X", 100, 50},    {u"MainWindow_Pos_Y", 100, 50},
                 {u"Language", kEnglish, kGerman},  {u"StartupPage", kWindowSdr, kWindowSdr}};
    // The table and the cases must have the same length, so the loop compares them entry by entry
    // in table order.
    ASSERT_EQ(std::size(kStartupDwords), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(std::u16string(kStartupDwords[i].name), cases[i].name);
        EXPECT_EQ(kStartupDwords[i].defaultValue, cases[i].def);
        EXPECT_EQ(kStartupDwords[i].fallbackValue, cases[i].fallback);
    }
}

TEST(Startup, BlockSizesAndFailureCaptions) {
    EXPECT_EQ(BlockInfoOf(Block::State).size, 146204u);
    // Matches sizeof(LVT_Options) + 100 from records_test.
    EXPECT_EQ(BlockInfoOf(Block::Options).size, 9673652u);
    EXPECT_EQ(BlockInfoOf(Block::NcText).size, 85695540u);
    EXPECT_EQ(std::u16string(BlockInfoOf(Block::State).failureCaption), u"*pOpenDialogData");
    EXPECT_EQ(std::u16string(BlockInfoOf(Block::DowelPins).failureCaption), u"*pDowelPinData");
}

TEST(WindowTable, StartPageCodes) {
    EXPECT_EQ(NormaliseStartPage(0), kWindowSdr);
    // Out-of-range values become kWindowSdr, while 125 is inside 120..140 and is kept even though
    // no window has that code.
    EXPECT_EQ(NormaliseStartPage(9999999), kWindowSdr);
    EXPECT_EQ(NormaliseStartPage(kWindowKsm), kWindowKsm);
    // 125 is no function window: the program starts without one.
    EXPECT_EQ(NormaliseStartPage(125), 125u);
    EXPECT_EQ(FindWindowByCode(125), nullptr);
}

TEST(WindowTable, OpenMessagesSlotsAndOptionsMessagesAreDistinct) {
    for (auto* a = WindowTableBegin(); a != WindowTableEnd(); ++a) {
        EXPECT_EQ(FindWindowByOpenMessage(a->openMessage), a);
        EXPECT_EQ(FindWindowByCode(a->code), a);
        // Comparing each pair once shows that no two entries share a slot or an options-changed
        // message.
        for (auto* b = a + 1; b != WindowTableEnd(); ++b) {
            EXPECT_NE(a->slot, b->slot);
            EXPECT_NE(a->optionsChanged, b->optionsChanged);
        }
    }
    EXPECT_EQ(FindWindowByCode(kWindowGal)->openMessage, 4898u);
    EXPECT_EQ(FindWindowByCode(kWindowTdw)->slot, 13u);
}

} // namespace lvt

namespace lvt {

TEST(StartupLibraries, LoadedOnlyFromTheProgramFolder) {
    const struct {
        const char16_t* exe;
        const char16_t* file;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\Program Files\\Nevrakon\\Lurventiko_Tools64.exe", u"Lurventiko_Tools_de_de.DLL",
         u"C:\\Program Files\\Nevrakon\\Lurventiko_Tools_de_de.DLL"},
        {u"\\\\server\\share\\lvt\\Lurventiko_Tools64.exe", u"x.dll",
         u"\\\\server\\share\\lvt\\x.dll"},
        {u"Z:/build/win/Lurventiko_Tools64.exe", u"x.dll", u"Z:/build/win/x.dll"},
        {u"Lurventiko_Tools64.exe", u"x.dll", u""}, // no folder: no bare name either
        {u"", u"x.dll", u""},
        {u"C:\\A\\B.exe", u"", u""},
    };
    // The result is empty when the executable path has no folder part or either input is empty;
    // both backslash and slash count as separators, and a UNC prefix is kept.
    for (const auto& c : cases) {
        EXPECT_EQ(BesideExecutable(c.exe, c.file), c.expected);
    }
}

} // namespace lvt
