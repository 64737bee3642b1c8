/*
 * Tests the first-start step that puts the options file into the data folder, using an in-memory
 * file layer keyed by path. If the data folder has no file, the default from the source folder is
 * copied in. If it has one, that file is kept and a backup named after the start time is written
 * beside it. The result says what was copied and lists the files that get access granted.
 */
#include "settings/options_first_start.h"

#include <gtest/gtest.h>

namespace lvt {

TEST(OptionsFirstStart, SavNameCarriesDayAndMinute) {
    // The name is day, month, four-digit year, underscore, hour and minute, each padded to two
    // digits: 1 Feb 2027 at 00:05 gives Options01022027_0005.sav.
    EXPECT_EQ(OptionsSavName({13, 12, 2026, 21, 53}), u"Options13122026_2153.sav");
    EXPECT_EQ(OptionsSavName({1, 2, 2027, 0, 5}), u"Options01022027_0005.sav");
}

TEST(OptionsFirstStart, FreshDataFolderGetsTheDefaultFile) {
    MemoryFileLayer files;
    files.files[u"S\\Options.lvt"] = {1, 2, 3};
    const FirstStartFiles r = PrepareOptionsFiles(files, u"S\\", u"D\\", {13, 12, 2026, 21, 53});
    EXPECT_TRUE(r.defaultCopied);
    EXPECT_FALSE(r.savCopied);
    EXPECT_EQ(files.files[u"D\\Options.lvt"], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(r.grantAccess, std::vector<std::u16string>{u"D\\Options.lvt"});
    // Only the source default and its copy exist afterwards.
    EXPECT_EQ(files.files.size(), 2u);
}

TEST(OptionsFirstStart, ExistingFileIsKeptAndCopiedToSav) {
    MemoryFileLayer files;
    files.files[u"S\\Options.lvt"] = {1, 2, 3};
    files.files[u"D\\Options.lvt"] = {7, 8};
    const FirstStartFiles r = PrepareOptionsFiles(files, u"S\\", u"D\\", {13, 12, 2026, 21, 53});
    EXPECT_FALSE(r.defaultCopied);
    EXPECT_TRUE(r.savCopied);
    EXPECT_EQ(files.files[u"D\\Options.lvt"], (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(files.files[u"D\\Options13122026_2153.sav"], (std::vector<uint8_t>{7, 8}));
    // The backup is listed before the options file.
    EXPECT_EQ(r.grantAccess,
              (std::vector<std::u16string>{u"D\\Options13122026_2153.sav", u"D\\Options.lvt"}));
}

TEST(OptionsFirstStart, MissingDefaultFileLeavesTheFolderEmpty) {
    MemoryFileLayer files;
    // Without a source default the data folder stays empty and no access is granted.
    const FirstStartFiles r = PrepareOptionsFiles(files, u"S\\", u"D\\", {13, 12, 2026, 21, 53});
    EXPECT_FALSE(r.defaultCopied);
    EXPECT_TRUE(r.grantAccess.empty());
    EXPECT_TRUE(files.files.empty());
}

} // namespace lvt
