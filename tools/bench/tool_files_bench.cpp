// Times the export and import of a full tool database (499 tools, each with
// a small picture) on the native file system, and a range paste of 499 tools
// beside the one options save that follows it (the window saves once per
// range, not once per tool).
//   lvt_bench_tool_files [work folder]
#include "settings/options_crypto_native.h"
#include "settings/options_file_format.h"
#include "settings/options_file_layer_native.h"
#include "settings/options_key.h"
#include "settings/options_store.h"
#include "tools/tool_database.h"
#include "tools/tool_pictures.h"
#include "tools/tool_tables.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Wall time from start to now in milliseconds, as a double so that short phases such as the
// in-memory paste keep their fractions.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Widens each byte to one UTF-16 unit, which gives the same characters only for ASCII paths.
std::u16string U16(const std::filesystem::path& p) {
    const std::string s = p.string();
    return std::u16string(s.begin(), s.end()); // the work folder is ASCII
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // With no argument, the run uses a folder under the system temp directory.
    const fs::path work =
        argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lvt-tool-bench";
    // Clears anything left by an earlier run so the folders start empty; the same folder is
    // removed again at the end.
    fs::remove_all(work);
    for (const char* d : {"pictures", "export", "Machine01"})
        fs::create_directories(work / d);

    auto db = std::make_unique<lvt::ToolDatabase>();
    // Fills records 0 to kLastListedTool - 1 and writes one 2,048-byte picture per tool, all of
    // whose bytes are char(i).
    for (int i = 0; i < lvt::kLastListedTool; ++i) {
        const std::string name = "tool" + std::to_string(i + 1) + ".png";
        // The stream is a temporary, so the file is written and closed before the record points at
        // it.
        std::ofstream(work / "pictures" / name, std::ios::binary) << std::string(2048, char(i));
        lvt::ToolRecord& r = db->Records[i];
        lvt::SetToolText(r, lvt::ToolTextField::NcData,
                         u"T" + U16(std::to_string(i + 1)) + u" M06");
        lvt::SetToolText(r, lvt::ToolTextField::Description, u"Schaftfräser D10 Z4 TiAlN");
        lvt::SetToolText(r, lvt::ToolTextField::ImagePath, U16(work / "pictures" / name));
        r.Length = 75.5f;
        r.Radius = 5;
        r.SpindleSpeed = 3819.71875f;
    }

    lvt::NativeFileLayer files;
    const std::u16string exportFile = U16(work / "export" / "tools.lvwz");
    auto start = std::chrono::steady_clock::now();
    // The export time covers both the picture copy and the database file; the callback returns
    // true for every path it is given.
    const lvt::PictureCopyResult pictures = lvt::CopyToolImagesToExport(
        files, *db, exportFile, [](const std::u16string&) { return true; });
    const lvt::ToolFileResult exported = lvt::ExportToolDatabase(files, exportFile, *db);
    const double exportMs = MillisecondsSince(start);

    auto imported = std::make_unique<lvt::ToolDatabase>();
    start = std::chrono::steady_clock::now();
    // The image copy is told how many tools the import read, and both steps fall inside importMs.
    const lvt::ToolFileResult read = lvt::ImportToolDatabase(files, exportFile, *imported);
    const lvt::PictureCopyResult copied = lvt::CopyToolImagesToDatabase(
        files, *imported, read.toolsRead, exportFile, U16(work / "Machine01"));
    const double importMs = MillisecondsSince(start);

    start = std::chrono::steady_clock::now();
    // Pastes over the imported database in memory only. The first callback returns true for every
    // index and the second does nothing, so the time measured is the paste itself.
    const int pasted = lvt::PasteRange(
        *imported, 1, 2, lvt::kLastListedTool, [](int) { return true; }, [](int) {});
    const double pasteMs = MillisecondsSince(start);

    // The save after the paste: the whole settings record, encrypted and put
    // in place. The first save also derives the key, as the program's first
    // save does; later saves reuse the workspace.
    lvt::OpenSslOptionsCipher cipher;
    lvt::OptionsWorkspace workspace;
    const lvt::OptionsFileServices services{files, cipher, lvt::DefaultOptionsKeySettings(),
                                            &workspace};
    // A zero-filled record of the cipher size stands for the settings; only the save-required byte
    // is set.
    std::vector<uint8_t> record(lvt::kOptionsCipherSize);
    const std::u16string optionsFile = U16(work / "Options.lvt");
    double saveMs[2] = {};
    bool saved = true;
    // Two rounds are timed: saveMs[0] includes the key derivation, and saveMs[1] reuses the
    // workspace.
    for (double& ms : saveMs) {
        // Set before each round so both saves start from the same record.
        record[lvt::kOptionsSaveRequiredOffset] = 1;
        uint8_t changed = 0;
        start = std::chrono::steady_clock::now();
        // Once a save fails, saved stays false and the && skips the later save, so that round then
        // times no save at all.
        saved =
            saved && lvt::SaveOptionsFile(services, optionsFile, record.data(), &changed).status ==
                         lvt::OptionsSaveStatus::Saved;
        ms = MillisecondsSince(start);
    }

    std::printf("export of 499 tools with %d pictures: %.1f ms (%s)\n", pictures.copied, exportMs,
                exported.ok() ? "ok" : "FAILED");
    std::printf("import of %d tools with %d pictures: %.1f ms (%s)\n", read.toolsRead,
                copied.copied, importMs, read.ok() ? "ok" : "FAILED");
    std::printf("range paste of %d tools in memory: %.2f ms\n", pasted, pasteMs);
    // The per-tool figure is one later save times the tools pasted; for example, 499 tools at 2.0
    // ms each print as 998 ms. It is set against pasteMs plus that single save.
    std::printf("one options save: %.1f ms (first, with the key: %.1f ms); a range paste saves "
                "once: %.1f ms in all, where a save per tool would take %.0f ms (%s)\n",
                saveMs[1], saveMs[0], pasteMs + saveMs[1], pasted * saveMs[1],
                saved ? "ok" : "FAILED");
    fs::remove_all(work);
    // Exits with 1 when the export, the import or a save failed, or when fewer than 499 pictures
    // came back.
    return exported.ok() && read.ok() && copied.copied == 499 && saved ? 0 : 1;
}
