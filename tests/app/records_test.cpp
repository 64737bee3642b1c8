/*
 * Pins the in-memory layout of the program's large blocks and small records, which are shared byte
 * for byte with files and with other modules. Blocks come zero-filled from calloc through
 * ZeroBlock, so a test can set a field and find it at a fixed byte offset. Small records are built
 * on the stack, and BytesOf copies their full object bytes for comparison with a hand-made image.
 * Further tests check the block sizes, the fallback of ActiveMachine for an out-of-range profile
 * number, and the numeric values of codes stored outside the program.
 */
#include "app/app_state.h"
#include "app/used_window_data.h"
#include "design/dowel_pin_data.h"
#include "nc/nc_text_buffer.h"
#include "plugin/mic_calc_list.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace lvt {
namespace {

// The blocks are large: allocate them zero-filled on the heap, as the program does.
template <typename T> struct FreeDeleter {
    // Memory from calloc has to go back through free, not delete, so the unique_ptr carries this
    // deleter.
    void operator()(T* p) const { std::free(p); }
};
template <typename T> std::unique_ptr<T, FreeDeleter<T>> ZeroBlock() {
    // calloc returns null when it cannot allocate, which is why each test asserts the pointer
    // first; otherwise every byte starts at zero.
    return std::unique_ptr<T, FreeDeleter<T>>(static_cast<T*>(std::calloc(1, sizeof(T))));
}

// Copies all sizeof(T) bytes of the object, so any byte that differs from the expected image fails
// the comparison.
template <typename T> std::vector<uint8_t> BytesOf(const T& record) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof(T));
}

ptrdiff_t ByteOffset(const void* base, const void* p) {
    return static_cast<const char*>(p) - static_cast<const char*>(base);
}

TEST(Records, BlockSizesMatchTheAllocatedBlocks) {
    EXPECT_EQ(sizeof(AppState), 146204u);
    EXPECT_EQ(sizeof(LVT_Options), 9673552u);
    // The options block is the record plus 100 bytes: 9673552 + 100 = 9673652, the Options size
    // checked in startup_test.
    EXPECT_EQ(kOptionsBlockSize - sizeof(LVT_Options), 100u);
    EXPECT_EQ(sizeof(NcTextBuffer), 85695540u);
    EXPECT_EQ(sizeof(MicCalcList), 18624u);
    EXPECT_EQ(sizeof(UsedWindowData), 5864u);
    EXPECT_EQ(sizeof(PinLengthTable), 2720u);
    EXPECT_EQ(sizeof(WindowSwitchRequest), 56u);
    EXPECT_EQ(sizeof(MachineProfile), 965768u);
    EXPECT_EQ(sizeof(ToolRecord), 1580u);
    EXPECT_EQ(sizeof(SerialPortSettings), 1048u);
    EXPECT_EQ(sizeof(ParallelBlockEntry), 520u);
    EXPECT_EQ(sizeof(KsmTankEntry), 2600u);
    EXPECT_EQ(sizeof(NcKeywordEntry), 520u);
    EXPECT_EQ(sizeof(MicCalcEntry), 514u);
}

TEST(Records, LastMachineAndItsToolsEndAtTheGeneralBlock) {
    auto options = ZeroBlock<LVT_Options>();
    ASSERT_TRUE(options);
    options->CurrentMachine = 9;
    MachineProfile& machine = ActiveMachine(*options);
    // Nine profiles of 965768 bytes take 8691912 bytes; adding 16 gives 8691928, so the profiles
    // start at offset 16.
    EXPECT_EQ(ByteOffset(options.get(), &machine), 8691928);
    const ToolRecord* end = machine.ToolDatabase.Records + kToolRecordsPerMachine;
    // 8691928 + 965768 = 9657696, so the tool records fill the last profile to its end.
    EXPECT_EQ(ByteOffset(options.get(), end), 9657696);
    EXPECT_EQ(ByteOffset(options.get(), &options->KsmLength), 9658072);
}

TEST(Records, OutOfRangeMachineFallsBackToTheFirstProfile) {
    auto options = ZeroBlock<LVT_Options>();
    ASSERT_TRUE(options);
    // 10 is the first number past the last profile and 255 the largest a uint8_t holds; both must
    // give profile 0.
    for (uint8_t current : {uint8_t{10}, uint8_t{255}}) {
        options->CurrentMachine = current;
        EXPECT_EQ(&ActiveMachine(*options), &options->Machines[0]) << int(current);
    }
}

TEST(Records, SerialPortSettingsBytes) {
    SerialPortSettings s{};
    s.Port = 3;
    s.BaudRate = 9600;
    s.DataBits = 7;
    s.StopBits = 1.5f;
    s.Parity = 2;
    s.FlowControl = 3;
    s.XOnXOffOut = 1;
    s.XOnXOffIn = 1;
    s.XOnChar = 0x11;
    s.XOffChar = 0x13;
    s.XOnLimit = 0x0102;
    s.XOffLimit = 0x0304;
    s.TimeoutMinutes = 2;
    std::vector<uint8_t> expected(sizeof s, 0);
    const uint8_t head[] = {3, 0,    0,    0,    0x80, 0x25, 0, 0, 7, 0, 0,
                            0, 0x00, 0x00, 0xC0, 0x3F, 2,    0, 0, 0, 3};
    // The expected image starts as all zeros with the known pieces copied in at offsets 0 and 516,
    // so bytes 21 to 515 and everything after 535 must stay zero.
    std::memcpy(expected.data(), head, sizeof head);
    const uint8_t tail[] = {1,    0,    0,    0,    1, 0, 0, 0, 0x11, 0x13,
                            0x02, 0x01, 0x04, 0x03, 0, 0, 2, 0, 0,    0};
    std::memcpy(expected.data() + 516, tail, sizeof tail);
    EXPECT_EQ(BytesOf(s), expected);
}

TEST(Records, NcKeywordEntryBytes) {
    NcKeywordEntry e{};
    // sizeof u"G0" is 6 bytes including the terminator; the expected image lists only the 4
    // character bytes because the rest is zero.
    std::memcpy(e.Keyword, u"G0", sizeof u"G0");
    e.Colour = 0x00FF8040;
    e.Used = 1;
    std::vector<uint8_t> expected(sizeof e, 0);
    const uint8_t word[] = {'G', 0, '0', 0};
    std::memcpy(expected.data(), word, sizeof word);
    const uint8_t colourAndUsed[] = {0x40, 0x80, 0xFF, 0x00, 1};
    std::memcpy(expected.data() + 512, colourAndUsed, sizeof colourAndUsed);
    EXPECT_EQ(BytesOf(e), expected);
}

TEST(Records, WindowSwitchRequestBytes) {
    WindowSwitchRequest r{};
    r.SenderCode = kWindowFla;
    r.SenderWindow = 0x1122334455667788u;
    r.HandoverFlag = 1;
    r.HandoverValues[3] = HandoverBits(6.5f);
    r.HandoverValues[4] = 14;
    r.HandoverValues[5] = 2;
    // Sixteen bytes per row; the trailing comment on each row gives its first offset.
    const uint8_t expected[56] = {
        126, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, // 0
        0,   0, 0, 0, 0, 0, 0, 0, 1,    0,    0,    0,    0,    0,    0,    0,    // 16
        0,   0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xD0, 0x40, 14,   0,    0,    0,    // 32
        2,   0, 0, 0, 0, 0, 0, 0};                                                // 48
    EXPECT_EQ(BytesOf(r), std::vector<uint8_t>(expected, expected + sizeof expected));
    EXPECT_EQ(HandoverFloat(r.HandoverValues[3]), 6.5f);
}

// Window and language codes leave the program: the registry ("StartupPage",
// "Language"), the resource IDs of the "Menü" buttons and popups, the plug-in.
TEST(Records, StoredCodesKeepTheirValues) {
    const struct {
        uint32_t code;
        uint32_t value;
    } codes[] = {
        {kWindowSdr, 120},   {kWindowRs232, 121}, {kWindowKsm, 122}, {kWindowTa, 123},
        {kWindowFla, 126},   {kWindowStft, 127},  {kWindowSln, 128}, {kWindowBtb, 129},
        {kWindowAmdws, 130}, {kWindowPsh, 131},   {kWindowMic, 133}, {kWindowTdw, 134},
        {kWindowGal, 140},   {kGerman, 49},       {kEnglish, 44},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(c.code, c.value);
    }
    EXPECT_EQ(kFirstWindowCode, 120u);
    EXPECT_EQ(kLastWindowCode, 140u);
}

TEST(Records, MicCatalogueEntriesFollowWithoutPadding) {
    auto list = ZeroBlock<MicCalcList>();
    ASSERT_TRUE(list);
    list->MicDisplayList[1].CalcId = 0xAB;
    list->MicMatchFlags[17] = 1;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(list.get());
    // MicDisplayList starts at 9252, entry 1 lies one sizeof(MicCalcEntry) = 514 further on, and
    // CalcId lies at 512 inside it, so entries follow without padding.
    EXPECT_EQ(bytes[9252 + 514 + 512], 0xAB);
    EXPECT_EQ(bytes[18504 + 17], 1);
}

} // namespace
} // namespace lvt
