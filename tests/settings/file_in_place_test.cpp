// Writing a file through a temporary one: with and without a backup, and
// every step failing in turn leaves the old file (and no backup, no
// temporary file) behind.
#include "settings/options_file_layer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lvt {
namespace {

// Converts a C string into its bytes without the terminating zero, so B("old") is three bytes and
// compares equal to stored file contents.
std::vector<uint8_t> B(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

TEST(WriteFileInPlace, ReplacesTheFileAndKeepsTheOldOneAsBackup) {
    MemoryFileLayer files;
    files.files[u"C:\\p.dat"] = B("old");
    const std::vector<uint8_t> text = B("new");
    ASSERT_TRUE(WriteFileInPlace(files, u"C:\\p.dat", text.data(), text.size(), u"C:\\p_bak.dat"));
    EXPECT_EQ(files.files[u"C:\\p.dat"], B("new"));
    EXPECT_EQ(files.files[u"C:\\p_bak.dat"], B("old"));
    // After a successful write, no file may remain under the target name with .tmp appended.
    EXPECT_EQ(files.files.count(u"C:\\p.dat.tmp"), 0u);

    // A new file has no old one to keep.
    ASSERT_TRUE(WriteFileInPlace(files, u"C:\\q.dat", text.data(), text.size(), u"C:\\q_bak.dat"));
    EXPECT_EQ(files.files.count(u"C:\\q_bak.dat"), 0u);
    // Three files remain: p.dat, p_bak.dat and q.dat. Writing q made no backup.
    EXPECT_EQ(files.files.size(), 3u);
}

TEST(WriteFileInPlace, AnyFailedStepKeepsTheOldFile) {
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close,
                              FileStep::Replace};
    // An empty backup name runs beside a real one, so every failing step is tried both without and
    // with a backup.
    for (const char* backup : {"", "C:\\p_bak.dat"}) {
        for (FileStep step : steps) {
            // The occurrence picks whether the first or the second call of the step fails. When
            // that call is never reached, nothing fires and the write must succeed.
            for (int occurrence : {1, 2}) {
                MemoryFileLayer memory;
                memory.files[u"C:\\p.dat"] = B("old");
                FaultInjectingFileLayer faulty(memory, step, occurrence);
                const std::vector<uint8_t> text = B("new");
                const std::u16string b(backup, backup + std::strlen(backup));
                const bool ok = WriteFileInPlace(faulty, u"C:\\p.dat", text.data(), text.size(), b);
                const std::string where = std::string(backup) + " step " +
                                          std::to_string(static_cast<int>(step)) + " #" +
                                          std::to_string(occurrence);
                // The write must report success exactly when no fault was injected.
                EXPECT_EQ(ok, !faulty.Fired()) << where;
                EXPECT_EQ(memory.files.count(u"C:\\p.dat.tmp"), 0u) << where;
                if (faulty.Fired()) {
                    EXPECT_EQ(memory.files[u"C:\\p.dat"], B("old")) << where;
                    // A single file means that after a failure neither a backup nor the temporary
                    // file survives.
                    EXPECT_EQ(memory.files.size(), 1u) << where << ": nothing else left";
                }
            }
        }
    }
}

} // namespace
} // namespace lvt
