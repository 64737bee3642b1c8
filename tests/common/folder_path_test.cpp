#include "common/folder_path.h"

#include <gtest/gtest.h>

#include <iterator>

namespace lvt {

TEST(FolderPath, OnlyAbsoluteFoldersCount) {
    const struct {
        const char16_t* path;
        bool absolute;
    } cases[] = {
        {u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\", true},
        {u"z:\\", true},
        {u"\\\\server\\share\\Lurventiko\\", true},
        {u"", false},                          // no data folder at all
        {u"C:\\ProgramData\\Nevrakon", false}, // no closing backslash
        {u"Options\\", false},                 // relative to the working directory
        {u".\\", false},
        {u"C:Data\\", false},      // relative to the drive's current folder
        {u"\\Data\\", false},      // relative to the current drive
        {u"\\\\server\\", false},  // no share
        {u"\\\\\\share\\", false}, // no server
        {u"1:\\Data\\", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(IsAbsoluteFolderPath(cases[i].path), cases[i].absolute) << "case " << i;
    }
}

} // namespace lvt
