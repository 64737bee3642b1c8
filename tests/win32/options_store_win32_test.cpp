#include "settings/options_store_win32.h"
#include "tests/file_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/messages.h"
#include "settings/lvt_options.h"
#include "settings/options_crypto_win32.h"
#include "settings/options_file_format.h"
#include "settings/options_file_layer_win32.h"
#include "settings/options_store.h"

namespace lvt {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

std::unique_ptr<LVT_Options> PatternOptions(uint8_t seed) {
    std::unique_ptr<LVT_Options> o(new LVT_Options());
    uint8_t* b = reinterpret_cast<uint8_t*>(o.get());
    uint8_t v = seed;
    for (size_t i = 0; i < sizeof(LVT_Options); ++i) {
        v = static_cast<uint8_t>(v * 5 + 1);
        b[i] = v == 0 ? 0xA5 : v;
    }
    return o;
}

bool HasTempFile(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (IsOptionsTempFileName(e.path().filename().u16string())) {
            return true;
        }
    }
    return false;
}

bool SameRecord(const LVT_Options& a, const LVT_Options& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Collects the message boxes instead of showing them; runs a hook inside the
// "box" so a test can send messages while a save is running.
struct ShownBoxes {
    std::vector<std::u16string> texts;
    std::vector<std::u16string> captions;
    std::vector<UINT> styles;
    std::vector<HWND> owners;
    std::function<void()> whileShown;
};
ShownBoxes* g_boxes = nullptr;

int RecordBox(HWND owner, const char16_t* text, const char16_t* caption, UINT style) {
    g_boxes->owners.push_back(owner);
    g_boxes->texts.push_back(text);
    g_boxes->captions.push_back(caption);
    g_boxes->styles.push_back(style);
    // The hook runs once, inside the first box.
    std::function<void()> hook = std::move(g_boxes->whileShown);
    g_boxes->whileShown = nullptr;
    if (hook) {
        hook();
    }
    return IDOK;
}

class OptionsStoreWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("lvt-options-") + std::to_string(GetCurrentProcessId()) + "-" +
                info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        state_.reset(new AppState());
        options_.reset(new LVT_Options());
        state_->Options = options_.get();
        SetDataPath(dir_);
        g_boxes = &boxes_;
    }
    void TearDown() override {
        g_boxes = nullptr;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void SetDataPath(const fs::path& folder) {
        std::u16string p = folder.u16string() + u"\\";
        ASSERT_LT(p.size(), 256u);
        std::memset(state_->DataPath, 0, sizeof state_->DataPath);
        std::memcpy(state_->DataPath, p.c_str(), p.size() * sizeof(char16_t));
    }

    fs::path File() const { return dir_ / "Options.lvt"; }

    void SaveWithBoxes() { HandleSaveOptions(*state_, RecordBox); }

    fs::path dir_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<LVT_Options> options_;
    ShownBoxes boxes_;
};

} // namespace

TEST_F(OptionsStoreWin32Test, SaveAndReadThroughTheMainWindowHandlers) {
    std::unique_ptr<LVT_Options> saved = PatternOptions(3);
    saved->SaveRequired = 1;
    state_->Options = saved.get();
    SaveWithBoxes();
    EXPECT_TRUE(boxes_.texts.empty());
    EXPECT_EQ(saved->SaveRequired, 0);
    EXPECT_EQ(state_->OptionsChanged, 1);
    EXPECT_EQ(fs::file_size(File()), 9675112u);

    // UM_RELEASE_ALL frees the buffer the handlers keep; the next read makes it anew.
    ReleaseOptionsWorkspace();
    state_->Options = options_.get();
    HandleReadOptions(nullptr, *state_, RecordBox);
    EXPECT_TRUE(boxes_.texts.empty());
    for (uint8_t i = 0; i < 16; ++i) {
        saved->reserved0000[i] = i;
    }
    std::memset(saved->PageModified, 0, sizeof saved->PageModified);
    EXPECT_TRUE(SameRecord(*options_, *saved));

    // The start's read into the untouched record goes piece by piece through
    // the CNG cipher and must give the same record.
    std::unique_ptr<LVT_Options> fresh(new LVT_Options());
    state_->Options = fresh.get();
    HandleReadOptions(nullptr, *state_, RecordBox, true);
    EXPECT_TRUE(boxes_.texts.empty());
    EXPECT_TRUE(SameRecord(*fresh, *saved));
}

TEST_F(OptionsStoreWin32Test, MissingFileShowsLesenBinOptOnceAndTheNextSaveCreatesIt) {
    HandleReadOptions(nullptr, *state_, RecordBox);
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], u"LesenBIN_OPT");
    EXPECT_EQ(boxes_.captions[0], u"Program Error_NVZR");
    EXPECT_EQ(boxes_.styles[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    options_->SaveRequired = 1;
    SaveWithBoxes();
    EXPECT_EQ(boxes_.texts.size(), 1u);
    EXPECT_TRUE(fs::exists(File()));
}

// A file that cannot be read is not lost to the next save: it is kept, byte
// for byte, under a name of its own, and the message says where.
TEST_F(OptionsStoreWin32Test, UnreadableFileIsKeptBeforeTheNextSave) {
    std::unique_ptr<LVT_Options> good = PatternOptions(6);
    good->SaveRequired = 1;
    state_->Options = good.get();
    SaveWithBoxes();
    const Bytes goodFile = ReadAll(File());
    OptionsKeySettings otherKey = DefaultOptionsKeySettings();
    otherKey.salt[0] ^= 1;

    const struct {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char16_t* message;
    } cases[] = {
        {"one byte short", [](Bytes& f) { f.pop_back(); }, u"Readfile1"},
        {"bit in the block header", [](Bytes& f) { f[1028 + 4] ^= 0x10; }, u"Readfile1"},
        {"another key",
         [&](Bytes& f) {
             Win32FileLayer files;
             CngOptionsCipher cng;
             uint8_t changed = 0;
             good->SaveRequired = 1;
             SaveOptionsFile({files, cng, otherKey}, File().u16string(), *good, &changed);
             f = ReadAll(File());
         },
         u"Decrypt2"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Bytes damaged = goodFile;
        c.damage(damaged);
        WriteAll(File(), damaged);
        boxes_ = {};
        std::unique_ptr<LVT_Options> fresh(new LVT_Options());
        state_->Options = fresh.get();
        HandleReadOptions(nullptr, *state_, RecordBox, true);
        ASSERT_EQ(boxes_.texts.size(), 1u) << c.name;
        EXPECT_EQ(boxes_.texts[0], c.message) << c.name;

        fresh->CurrentMachine = 3; // selecting a machine saves
        fresh->SaveRequired = 1;
        SaveWithBoxes();
        EXPECT_EQ(fresh->SaveRequired, 0) << c.name;
        std::vector<fs::path> kept;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().rfind("Options.lvt.unreadable-", 0) == 0) {
                kept.push_back(e.path());
            }
        }
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_TRUE(ReadAll(kept[0]) == damaged) << c.name;
        ASSERT_EQ(boxes_.texts.size(), 2u) << c.name;
        EXPECT_NE(boxes_.texts[1].find(kept[0].u16string()), std::u16string::npos) << c.name;
        EXPECT_EQ(fs::file_size(File()), 9675112u) << c.name;

        // Only the first save after the failed read keeps a copy.
        fresh->SaveRequired = 1;
        SaveWithBoxes();
        EXPECT_EQ(boxes_.texts.size(), 2u) << c.name;
    }
}

// Without an absolute data folder nothing is read or written, least of all
// in the working directory (the installation folder, Downloads); the user
// is told once that settings cannot be saved.
TEST_F(OptionsStoreWin32Test, NoDataFolderReadsAndWritesNothing) {
    WriteAll(dir_ / "Options.lvt", Bytes{7, 7, 7});
    fs::create_directories(dir_ / "Options");
    WriteAll(dir_ / "Options" / "Options.lvt", Bytes{8, 8});
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    for (const char16_t* path : {u"", u"Options\\", u".\\", u"\\Options\\"}) {
        ReleaseOptionsWorkspace();
        boxes_ = {};
        std::memset(state_->DataPath, 0, sizeof state_->DataPath);
        std::char_traits<char16_t>::copy(state_->DataPath, path,
                                         std::char_traits<char16_t>::length(path));
        HandleReadOptions(nullptr, *state_, RecordBox, true);
        options_->SaveRequired = 1;
        SaveWithBoxes();
        SaveWithBoxes();
        ASSERT_EQ(boxes_.texts.size(), 1u);
        EXPECT_NE(boxes_.texts[0].find(u"gespeichert"), std::u16string::npos);
        EXPECT_EQ(options_->Machines[0].SpindleSpeeds[0], 0.0f);
    }
    fs::current_path(cwd);
    EXPECT_EQ(ReadAll(dir_ / "Options.lvt"), (Bytes{7, 7, 7}));
    EXPECT_EQ(ReadAll(dir_ / "Options" / "Options.lvt"), (Bytes{8, 8}));
    EXPECT_FALSE(HasTempFile(dir_));
}

// A file that another program holds open cannot be replaced: the save says
// so, the file keeps its old content, and the record asks to be saved again.
TEST_F(OptionsStoreWin32Test, LockedFileKeepsItsContent) {
    std::unique_ptr<LVT_Options> old = PatternOptions(1);
    old->SaveRequired = 1;
    state_->Options = old.get();
    SaveWithBoxes();
    const Bytes oldFile = ReadAll(File());
    ASSERT_EQ(oldFile.size(), 9675112u);

    HANDLE lock = CreateFileW(File().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    std::unique_ptr<LVT_Options> changed = PatternOptions(2);
    changed->SaveRequired = 1;
    state_->Options = changed.get();
    SaveWithBoxes();
    CloseHandle(lock);

    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], u"SchreibenBIN_OPT");
    EXPECT_EQ(changed->SaveRequired, 1);
    EXPECT_TRUE(ReadAll(File()) == oldFile);
    EXPECT_FALSE(HasTempFile(dir_));
}

// The first read at the start removes what killed saves left behind; a
// folder under such a name (anyone may make one) neither stops the save nor
// is touched.
TEST_F(OptionsStoreWin32Test, StartRemovesStaleTemporaryFiles) {
    WriteAll(dir_ / "Options.lvt.tmp", Bytes{1});
    WriteAll(dir_ / "Options.lvt.0000beef.tmp", Bytes{2});
    WriteAll(dir_ / "Options.lvt.keep.tmp", Bytes{3});
    fs::create_directory(dir_ / "Options.lvt.12345678.tmp");
    HandleReadOptions(nullptr, *state_, RecordBox, true);
    EXPECT_FALSE(fs::exists(dir_ / "Options.lvt.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "Options.lvt.0000beef.tmp"));
    EXPECT_TRUE(fs::exists(dir_ / "Options.lvt.keep.tmp"));
    EXPECT_TRUE(fs::is_directory(dir_ / "Options.lvt.12345678.tmp"));

    fs::create_directory(dir_ / "Options.lvt.tmp");
    options_->SaveRequired = 1;
    SaveWithBoxes();
    EXPECT_EQ(options_->SaveRequired, 0);
    EXPECT_EQ(fs::file_size(File()), 9675112u);
}

TEST_F(OptionsStoreWin32Test, FailedSaveStepsKeepThePreviousFile) {
    Win32FileLayer win32;
    CngOptionsCipher cng;
    const std::u16string path = File().u16string();
    std::unique_ptr<LVT_Options> old = PatternOptions(1);
    old->SaveRequired = 1;
    uint8_t changed = 0;
    ASSERT_EQ(
        SaveOptionsFile({win32, cng, DefaultOptionsKeySettings()}, path, *old, &changed).status,
        OptionsSaveStatus::Saved);
    const Bytes oldFile = ReadAll(File());

    const std::pair<FileStep, int> steps[] = {
        {FileStep::Create, 1}, {FileStep::Write, 1}, {FileStep::Write, 3},
        {FileStep::Flush, 1},  {FileStep::Close, 1}, {FileStep::Replace, 1},
    };
    for (const auto& step : steps) {
        FaultInjectingFileLayer faulty(win32, step.first, step.second);
        std::unique_ptr<LVT_Options> record = PatternOptions(2);
        record->SaveRequired = 1;
        const OptionsSaveResult r =
            SaveOptionsFile({faulty, cng, DefaultOptionsKeySettings()}, path, *record, &changed);
        EXPECT_EQ(r.message, OptionsMessage::SchreibenBinOpt) << static_cast<int>(step.first);
        EXPECT_TRUE(ReadAll(File()) == oldFile) << static_cast<int>(step.first);
        EXPECT_FALSE(HasTempFile(dir_)) << static_cast<int>(step.first);
    }
}

// A save requested while the message of a failed save is open (the save at
// the exit, say) is done at once: the failed save has ended before its
// message shows.
TEST_F(OptionsStoreWin32Test, SaveRequestedWhileAFailureMessageIsOpenIsDone) {
    SetDataPath(dir_ / "missing");
    options_->SaveRequired = 1;
    bool savingWhileShown = true;
    boxes_.whileShown = [&] {
        savingWhileShown = OptionsSaveInProgress();
        SetDataPath(dir_);
        options_->CurrentMachine = 4;
        options_->SaveRequired = 1;
        SaveWithBoxes();
    };
    SaveWithBoxes();
    EXPECT_FALSE(savingWhileShown);
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], u"SchreibenBIN_OPT");
    EXPECT_EQ(options_->SaveRequired, 0);
    ASSERT_TRUE(fs::exists(File()));

    std::unique_ptr<LVT_Options> read(new LVT_Options());
    state_->Options = read.get();
    HandleReadOptions(nullptr, *state_, RecordBox);
    EXPECT_EQ(read->CurrentMachine, 4);
}

// The messages belong to the window the user works in, which therefore waits
// until the message is closed.
TEST_F(OptionsStoreWin32Test, MessagesAreOwnedByTheActiveWindow) {
    HWND window = CreateWindowW(L"STATIC", L"active", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    ASSERT_EQ(GetActiveWindow(), window);
    SetDataPath(dir_ / "missing");
    options_->SaveRequired = 1;
    SaveWithBoxes();
    HandleReadOptions(nullptr, *state_, RecordBox);
    ASSERT_EQ(boxes_.owners.size(), 2u);
    EXPECT_EQ(boxes_.owners[0], window);
    EXPECT_EQ(boxes_.owners[1], window);
    DestroyWindow(window);
}

namespace {

AppState* g_windowState = nullptr;

LRESULT CALLBACK TestMainWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == UM_READ_OPTIONS) {
        return HandleReadOptions(hwnd, *g_windowState, RecordBox);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

// A read requested from the message of a failed save finds the save ended
// and reads the file at once.
TEST_F(OptionsStoreWin32Test, ReadFromAFailedSavesMessageReadsAtOnce) {
    std::unique_ptr<LVT_Options> onDisk = PatternOptions(4);
    onDisk->SaveRequired = 1;
    state_->Options = onDisk.get();
    SaveWithBoxes();
    ASSERT_TRUE(fs::exists(File()));

    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestMainWindow;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LvtOptionsReadTest";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(L"LvtOptionsReadTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    g_windowState = state_.get();

    std::unique_ptr<LVT_Options> live = PatternOptions(9);
    live->SaveRequired = 1;
    state_->Options = live.get();
    SetDataPath(dir_ / "missing");
    boxes_.whileShown = [&] {
        SetDataPath(dir_);
        SendMessageW(hwnd, UM_READ_OPTIONS, 0, 0);
    };
    SaveWithBoxes();
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], u"SchreibenBIN_OPT");
    EXPECT_EQ(live->Machines[3].SpindleSpeeds[7], onDisk->Machines[3].SpindleSpeeds[7]);
    DestroyWindow(hwnd);
}

namespace {

std::vector<std::wstring> g_debugLines;
void CollectDebug(const wchar_t* line) {
    g_debugLines.push_back(line);
}

bool HasLineStarting(const wchar_t* prefix) {
    for (const std::wstring& l : g_debugLines) {
        if (l.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(OptionsStoreWin32Test, FirstStartWithoutAFileCopiesTheDefault) {
    const fs::path setup = dir_ / "setup";
    const fs::path data = dir_ / "data" / "Nevrakon" / "Lurventiko Tools";
    fs::create_directories(setup);
    WriteAll(setup / "Options.lvt", Bytes{1, 2, 3, 4});
    g_debugLines.clear();
    SYSTEMTIME now = {};
    now.wDay = 13;
    now.wMonth = 12;
    now.wYear = 2026;
    now.wHour = 21;
    now.wMinute = 53;
    PrepareOptionsFileAt(setup.u16string() + u"\\", data.u16string() + u"\\", now, CollectDebug);
    EXPECT_EQ(ReadAll(data / "Options.lvt"), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(fs::exists(data / "Options13122026_2153.sav"));
    // Either the rights were set, or the failure was reported; nothing else.
    EXPECT_TRUE(HasLineStarting(L"File permissions updated successfully.") ||
                HasLineStarting(L"SetNamedSecurityInfo error: ") ||
                HasLineStarting(L"GetNamedSecurityInfo error: "));
}

TEST_F(OptionsStoreWin32Test, FirstStartWithAFileKeepsItAndMakesASavCopy) {
    const fs::path setup = dir_ / "setup";
    const fs::path data = dir_ / "data";
    fs::create_directories(setup);
    fs::create_directories(data);
    WriteAll(setup / "Options.lvt", Bytes{1, 2, 3, 4});
    WriteAll(data / "Options.lvt", Bytes{9, 8, 7});
    g_debugLines.clear();
    SYSTEMTIME now = {};
    now.wDay = 13;
    now.wMonth = 12;
    now.wYear = 2026;
    now.wHour = 21;
    now.wMinute = 53;
    PrepareOptionsFileAt(setup.u16string() + u"\\", data.u16string() + u"\\", now, CollectDebug);
    EXPECT_EQ(ReadAll(data / "Options.lvt"), (Bytes{9, 8, 7}));
    EXPECT_EQ(ReadAll(data / "Options13122026_2153.sav"), (Bytes{9, 8, 7}));
}

} // namespace lvt

// ------------------------------------------------------------ both builds

namespace lvt {

namespace {

#ifdef LVT_WIN_BUILD_DIR
// Unix paths of the build tree, as Wine shows them on drive Z:.
fs::path WineUnixPath(const char* unixPath) {
    return fs::path(std::string("Z:") + unixPath);
}
#endif

} // namespace

// The default file built by the native tool reads here, and saving the record
// again gives the very same file: both ciphers write byte-identical files.
TEST(OptionsCross, NativeDefaultFileReadsAndSavesIdentically) {
#ifndef LVT_WIN_BUILD_DIR
    GTEST_SKIP() << "built without the native default file";
#else
    const fs::path native = WineUnixPath(LVT_WIN_BUILD_DIR) / "Options.lvt";
    const Bytes nativeFile = ReadAll(native);
    ASSERT_EQ(nativeFile.size(), 9675112u) << native;

    Win32FileLayer files;
    CngOptionsCipher cng;
    const OptionsFileServices services{files, cng, DefaultOptionsKeySettings()};
    std::unique_ptr<LVT_Options> options(new LVT_Options());
    ASSERT_EQ(ReadOptionsFile(services, native.u16string(), *options).status,
              OptionsReadStatus::Read);
    EXPECT_EQ(std::u16string(options->Machines[0].MachineName), u"Konsolfr\u00e4smaschine");
    EXPECT_EQ(options->Machines[0].CrankTurnsPerHeadTurn, 40);
    EXPECT_EQ(options->CalculationLevel, 1);

    const fs::path copy = fs::temp_directory_path() / "lvt-options-cross-copy.lvt";
    options->SaveRequired = 1;
    uint8_t changed = 0;
    ASSERT_EQ(SaveOptionsFile(services, copy.u16string(), *options, &changed).status,
              OptionsSaveStatus::Saved);
    EXPECT_TRUE(ReadAll(copy) == nativeFile);
    fs::remove(copy);
#endif
}

// Writes a file for the native tool to read (test options_cross_native_reads),
// together with the record it has to find in it.
TEST(OptionsCross, WindowsFileForTheNativeTool) {
#ifndef LVT_OPTIONS_CROSS_DIR
    GTEST_SKIP() << "built without the cross-check folder";
#else
    const fs::path dir = WineUnixPath(LVT_OPTIONS_CROSS_DIR);
    fs::create_directories(dir);
    std::unique_ptr<LVT_Options> options = PatternOptions(42);
    options->SaveRequired = 1;
    Win32FileLayer files;
    CngOptionsCipher cng;
    uint8_t changed = 0;
    ASSERT_EQ(SaveOptionsFile({files, cng, DefaultOptionsKeySettings()},
                              (dir / "windows.lvt").u16string(), *options, &changed)
                  .status,
              OptionsSaveStatus::Saved);
    // What a reader finds: the prefix 0x00..0x0F, no page-modified flags.
    for (uint8_t i = 0; i < 16; ++i) {
        options->reserved0000[i] = i;
    }
    std::memset(options->PageModified, 0, sizeof options->PageModified);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(options.get());
    WriteAll(dir / "windows.record", Bytes(bytes, bytes + sizeof(LVT_Options)));
#endif
}

} // namespace lvt
