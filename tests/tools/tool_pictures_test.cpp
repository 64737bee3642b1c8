/*
 * Checks how picture paths stored in tool records are handled when a tool database is imported or
 * exported. A stored path is reduced to a plain file name, clashing names are numbered, and
 * picture files are copied through a file layer between the folder of the imported or exported
 * file and the machine's picture folder. On import, records get their image path rewritten to the
 * copy; on export, pictures go beside the written file and a callback decides whether to go on
 * when one is missing. The results count copied and missing pictures, list refused and failed
 * names, and say whether export stopped.
 */
#include "tools/tool_pictures.h"

#include "settings/options_file_layer.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace lvt {
namespace {

// The kept name is whatever follows the last '\\', '/' or ':', which is why a drive-relative path
// and a stream suffix both reduce to their tail. No name comes back for empty or dot-only names
// (even with a trailing blank), wildcard or control characters, or reserved device names with or
// without an extension, while COM0 and "console" pass.
TEST(ToolPictures, BaseNameKeepsOnlyAPlainFileName) {
    const struct {
        std::u16string path;
        std::optional<std::u16string> name;
    } cases[] = {
        {u"C:\\img\\t1.jpg", u"t1.jpg"},
        {u"t1.jpg", u"t1.jpg"},
        {u"..\\..\\Options.lvt", u"Options.lvt"},
        {u"../../../etc/passwd", u"passwd"},
        {u"\\\\server\\share\\Fräser Ø10.png", u"Fräser Ø10.png"},
        {u"C:Options.lvt", u"Options.lvt"},
        {u"t1.jpg:stream", u"stream"},
        {u"..", std::nullopt},
        {u"C:\\img\\..", std::nullopt},
        {u"C:\\img\\", std::nullopt},
        {u"...", std::nullopt},
        {u".. ", std::nullopt},
        {u"", std::nullopt},
        {u"a*b.jpg", std::nullopt},
        {u"a\x01.jpg", std::nullopt},
        {u"C:\\x\\NUL.jpg", std::nullopt},
        {u"con", std::nullopt},
        {u"COM1.png", std::nullopt},
        {u"COM0.png", u"COM0.png"},
        {u"console.png", u"console.png"},
    };
    // The message narrows each UTF-16 unit to char, so only ASCII paths print readably.
    for (const auto& c : cases)
        EXPECT_EQ(PictureBaseName(c.path), c.name) << std::string(c.path.begin(), c.path.end());
}

// The number goes before the last extension. A name whose only dot is its first character counts
// as having no extension. FolderOfFile drops the separator with the last component, and JoinPath
// does not double a trailing backslash.
TEST(ToolPictures, NumberedNamesKeepTheExtension) {
    EXPECT_EQ(NumberedFileName(u"t1.jpg", 2), u"t1 (2).jpg");
    EXPECT_EQ(NumberedFileName(u"t1", 3), u"t1 (3)");
    EXPECT_EQ(NumberedFileName(u".hidden", 2), u".hidden (2)");
    EXPECT_EQ(FolderOfFile(u"D:\\export\\tools.lvwz"), u"D:\\export");
    EXPECT_EQ(JoinPath(u"D:\\export\\", u"a.jpg"), u"D:\\export\\a.jpg");
}

class PictureImport : public testing::Test {
  protected:
    const std::u16string kFolder = u"C:\\Data\\ToolsDatabase\\Machine03";
    const std::u16string kImport = u"D:\\usb\\tools.lvwz";
    MemoryFileLayer files;
    std::unique_ptr<ToolDatabase> db = EmptyDatabase();

    // Makes the record a used tool so the copy functions look at its image path.
    void Picture(int record, const std::u16string& path) {
        db->Records[record] = NamedTool(u"T");
        SetToolText(db->Records[record], ToolTextField::ImagePath, path);
    }
    std::u16string PathOf(int record) {
        return std::u16string(ToolText(db->Records[record], ToolTextField::ImagePath));
    }
};

// A crafted file cannot write outside the machine's folder.
TEST_F(PictureImport, CraftedNamesStayInsideTheMachineFolder) {
    files.files[u"C:\\Data\\Options.lvt"] = {9, 9, 9};
    files.files[u"D:\\usb\\Options.lvt"] = {6, 6};
    Picture(0, u"..\\..\\Options.lvt");
    Picture(1, u"C:\\Data\\Options.lvt");
    Picture(2, u"..");
    const PictureCopyResult r = CopyToolImagesToDatabase(files, *db, 3, kImport, kFolder);
    EXPECT_EQ(files.files[u"C:\\Data\\Options.lvt"], (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(PathOf(0), kFolder + u"\\Options.lvt");
    EXPECT_EQ(PathOf(1), kFolder + u"\\Options.lvt"); // same content: shared
    EXPECT_EQ(PathOf(2), u"");
    EXPECT_EQ(r.copied, 2);
    ASSERT_EQ(r.refused.size(), 1u);
    for (const auto& f : files.files)
        EXPECT_TRUE(f.first.rfind(kFolder, 0) == 0 || f.first.rfind(u"D:\\usb\\", 0) == 0 ||
                    f.first == u"C:\\Data\\Options.lvt");
}

TEST_F(PictureImport, KeepsAnExistingPictureWithOtherContent) {
    files.files[kFolder + u"\\t1.jpg"] = {1};
    files.files[kFolder + u"\\t1 (2).jpg"] = {2};
    files.files[u"D:\\usb\\t1.jpg"] = {3};
    files.files[u"D:\\usb\\t2.jpg"] = {2};
    Picture(0, u"C:\\old\\t1.jpg");
    Picture(1, u"t2.jpg");
    Picture(2, u"missing.jpg");
    const PictureCopyResult r = CopyToolImagesToDatabase(files, *db, 3, kImport, kFolder);
    EXPECT_EQ(files.files[kFolder + u"\\t1.jpg"], std::vector<uint8_t>{1});
    EXPECT_EQ(files.files[kFolder + u"\\t1 (2).jpg"], std::vector<uint8_t>{2});
    EXPECT_EQ(files.files[kFolder + u"\\t1 (3).jpg"], std::vector<uint8_t>{3});
    EXPECT_EQ(PathOf(0), kFolder + u"\\t1 (3).jpg");
    EXPECT_EQ(PathOf(1), kFolder + u"\\t2.jpg");
    EXPECT_EQ(PathOf(2), u"missing.jpg");
    EXPECT_EQ(r.missing, 1);
    EXPECT_EQ(r.copied, 2);
}

// When the copy step fails, the name goes into failed and the record keeps its old path, so
// nothing points at a file that was never written.
TEST_F(PictureImport, ReportsAFailedCopyAndKeepsThePath) {
    files.files[u"D:\\usb\\t1.jpg"] = {3};
    Picture(0, u"t1.jpg");
    FaultInjectingFileLayer failing(files, FileStep::Copy);
    const PictureCopyResult r = CopyToolImagesToDatabase(failing, *db, 1, kImport, kFolder);
    ASSERT_EQ(r.failed.size(), 1u);
    EXPECT_EQ(r.failed[0], u"t1.jpg");
    EXPECT_EQ(PathOf(0), u"t1.jpg");
}

TEST_F(PictureImport, ExportCopiesBesideTheFileAndAsksForMissingOnes) {
    files.files[u"C:\\pics\\a.jpg"] = {1};
    files.files[kFolder + u"\\b.jpg"] = {2};
    Picture(0, u"C:\\pics\\a.jpg");
    Picture(1, u"C:\\gone.jpg");
    Picture(2, kFolder + u"\\b.jpg");
    std::vector<std::u16string> asked;
    PictureCopyResult r =
        CopyToolImagesToExport(files, *db, u"D:\\usb\\tools.lvwz", [&](const std::u16string& p) {
            asked.push_back(p);
            return true;
        });
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"C:\\gone.jpg"});
    EXPECT_EQ(files.files[u"D:\\usb\\a.jpg"], std::vector<uint8_t>{1});
    EXPECT_EQ(files.files[u"D:\\usb\\b.jpg"], std::vector<uint8_t>{2});
    // Exporting into the picture folder itself copies nothing onto itself.
    r = CopyToolImagesToExport(files, *db, kFolder + u"\\x.lvwz", [](auto&) { return false; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(files.files[kFolder + u"\\b.jpg"], std::vector<uint8_t>{2});
}

} // namespace
} // namespace lvt
