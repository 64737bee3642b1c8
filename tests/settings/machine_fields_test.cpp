/*
 * Tests the machine-profile field helpers. List positions and typed texts go into the profile
 * record through the store and parse functions, and come back out as positions and texts through
 * the show and format functions. Six serial combos map positions to SerialPortSettings values and
 * back. XOn/XOff characters and limits, timeouts, crank turns and the vice-jaw height in
 * millimetres or inches are parsed with clamping. The tests check that each round trip holds, that
 * out-of-list input leaves the record unchanged, and that clearing a profile leaves only the
 * serial defaults.
 */
#include "settings/machine_fields.h"

#include "common/units.h"
#include "settings/options_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace lvt {
namespace {

std::unique_ptr<MachineProfile> NewMachine() {
    return std::unique_ptr<MachineProfile>(new MachineProfile());
}

// Zeroes every byte, padding included, so whole settings can be compared with memcmp.
SerialPortSettings ZeroSet() {
    SerialPortSettings s;
    std::memset(&s, 0, sizeof s);
    return s;
}

} // namespace

// ---------------------------------------------------------------- serial combos

TEST(SerialCombos, PositionsStoreTheListedValues) {
    // Each case gives a combo, its number of entries, a position and the label expected there.
    struct Case {
        SerialCombo combo;
        int32_t count;
        int32_t position;
        const char16_t* label;
    } cases[] = {
        {SerialCombo::Port, 10, 0, u"COM1"},          {SerialCombo::Port, 10, 9, u"COM10"},
        {SerialCombo::BaudRate, 15, 0, u"110"},       {SerialCombo::BaudRate, 15, 6, u"9600"},
        {SerialCombo::BaudRate, 15, 14, u"256000"},   {SerialCombo::DataBits, 5, 0, u"4"},
        {SerialCombo::DataBits, 5, 4, u"8"},          {SerialCombo::Parity, 5, 2, u"Even"},
        {SerialCombo::Parity, 5, 4, u"Space"},        {SerialCombo::StopBits, 3, 1, u"1.5"},
        {SerialCombo::FlowControl, 4, 1, u"RTS/CTS"}, {SerialCombo::FlowControl, 4, 3, u"Xon/Xoff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialComboCount(c.combo), c.count);
        EXPECT_EQ(std::u16string(SerialComboLabel(c.combo, c.position)), c.label);
        // A position equal to the count, or -1, gives no label, so valid positions run from 0 to
        // count-1.
        EXPECT_EQ(SerialComboLabel(c.combo, c.count), nullptr);
        EXPECT_EQ(SerialComboLabel(c.combo, -1), nullptr);
    }
    SerialPortSettings s = ZeroSet();
    StoreSerialCombo(SerialCombo::Port, 2, s, true);
    StoreSerialCombo(SerialCombo::BaudRate, 12, s, true);
    StoreSerialCombo(SerialCombo::DataBits, 3, s, true);
    StoreSerialCombo(SerialCombo::Parity, 1, s, true);
    StoreSerialCombo(SerialCombo::StopBits, 2, s, true);
    StoreSerialCombo(SerialCombo::FlowControl, 1, s, true);
    // Port position 2 becomes port 3 because COM1 sits at position 0. Data bits run from 4, so
    // position 3 is 7. Stop-bit position 2 is 2.0, after 1 and 1.5.
    EXPECT_EQ(s.Port, 3);
    EXPECT_EQ(s.BaudRate, 115200u);
    EXPECT_EQ(s.DataBits, 7u);
    EXPECT_EQ(s.Parity, 1u);
    EXPECT_EQ(s.StopBits, 2.0f);
    EXPECT_EQ(s.FlowControl, 1);
}

// Every entry shown again after it was chosen.
TEST(SerialCombos, ChosenPositionIsShownAgain) {
    // All six combo values from 0 to 5 are tried at every position. Each is stored with the fourth
    // argument false and must map back to the same position.
    for (int c = 0; c < 6; ++c) {
        const auto combo = static_cast<SerialCombo>(c);
        for (int32_t p = 0; p < SerialComboCount(combo); ++p) {
            SerialPortSettings s = ZeroSet();
            StoreSerialCombo(combo, p, s, false);
            EXPECT_EQ(SerialComboPosition(combo, s), p) << c << " " << p;
        }
    }
}

TEST(SerialCombos, ValuesOutsideTheListsSelectNothing) {
    const SerialPortSettings zero = ZeroSet();
    // In zeroed settings, port, baud rate, data bits and stop bits hold 0, which is not in their
    // lists. Parity 0 and flow control 0 are the first entries of theirs.
    EXPECT_EQ(SerialComboPosition(SerialCombo::Port, zero), -1);
    EXPECT_EQ(SerialComboPosition(SerialCombo::BaudRate, zero), -1);
    EXPECT_EQ(SerialComboPosition(SerialCombo::DataBits, zero), -1);
    EXPECT_EQ(SerialComboPosition(SerialCombo::StopBits, zero), -1);
    EXPECT_EQ(SerialComboPosition(SerialCombo::Parity, zero), 0);
    EXPECT_EQ(SerialComboPosition(SerialCombo::FlowControl, zero), 0);
    // Each field lies just past or between listed values: port 11 after COM10, 9601 baud, 9 data
    // bits, 1.25 stop bits, parity 5 and flow control 4.
    SerialPortSettings odd = ZeroSet();
    odd.Port = 11;
    odd.BaudRate = 9601;
    odd.DataBits = 9;
    odd.StopBits = 1.25f;
    odd.Parity = 5;
    odd.FlowControl = 4;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(SerialComboPosition(static_cast<SerialCombo>(c), odd), -1) << c;
    }
    // A position outside the list changes nothing.
    SerialPortSettings s = odd;
    // Position 15 equals the baud-rate count and -1 lies below the port list, so both stores are
    // ignored.
    StoreSerialCombo(SerialCombo::BaudRate, 15, s, true);
    StoreSerialCombo(SerialCombo::Port, -1, s, true);
    EXPECT_EQ(std::memcmp(&s, &odd, sizeof s), 0);
}

// Flow-control position 3 (Xon/Xoff) sets XOnXOffOut when the fourth argument is true and
// XOnXOffIn when it is false. Other flow positions clear that flag. The result tells whether
// Xon/Xoff is in force.
TEST(SerialCombos, XonXoffFlowSetsTheFlagOfTheShownDirection) {
    SerialPortSettings send = ZeroSet();
    EXPECT_TRUE(StoreSerialCombo(SerialCombo::FlowControl, 3, send, true));
    EXPECT_EQ(send.XOnXOffOut, 1u);
    EXPECT_EQ(send.XOnXOffIn, 0u);
    EXPECT_FALSE(StoreSerialCombo(SerialCombo::FlowControl, 2, send, true));
    EXPECT_EQ(send.XOnXOffOut, 0u);

    SerialPortSettings receive = ZeroSet();
    EXPECT_TRUE(StoreSerialCombo(SerialCombo::FlowControl, 3, receive, false));
    EXPECT_EQ(receive.XOnXOffIn, 1u);
    EXPECT_EQ(receive.XOnXOffOut, 0u);
    EXPECT_FALSE(StoreSerialCombo(SerialCombo::FlowControl, 0, receive, false));
    EXPECT_EQ(receive.XOnXOffIn, 0u);
    // Other combos leave the fields as the flow control has them.
    receive.FlowControl = 3;
    // A baud-rate store still returns true, because the result follows the stored FlowControl of
    // 3, not the combo being changed.
    EXPECT_TRUE(StoreSerialCombo(SerialCombo::BaudRate, 6, receive, false));
}

// ---------------------------------------------------------------- XOn / XOff fields

TEST(XOnXOffFields, CharactersAreHexadecimal) {
    struct Case {
        const char16_t* text;
        bool stored;
        uint8_t value;
    } cases[] = {
        {u"11", true, 0x11}, {u"0x13", true, 0x13},    {u"0X1b", true, 0x1B}, {u" ff", true, 0xFF},
        {u"0", true, 0},     {u"", true, 0},           {u"zz", true, 0},      {u"100", false, 0},
        {u"-1", false, 0},   {u"fffffffff", false, 0},
    };
    // Text is read as hexadecimal, with an optional 0x or 0X and leading blanks. Empty or non-hex
    // text stores 0. Values above 0xFF or below zero are refused and leave the 0x55 in place.
    for (const Case& c : cases) {
        uint8_t v = 0x55;
        EXPECT_EQ(StoreXOnXOffChar(c.text, v), c.stored);
        EXPECT_EQ(v, c.stored ? c.value : 0x55);
    }
    // Formatted as 0x and two upper-case hex digits.
    EXPECT_EQ(FormatXOnXOffChar(0x11), u"0x11");
    EXPECT_EQ(FormatXOnXOffChar(0x0A), u"0x0A");
    EXPECT_EQ(FormatXOnXOffChar(0xFF), u"0xFF");
}

// Limits are clamped to 0..65535. The rewrite flag marks typed text that differs from the kept
// value, such as 70000 giving 65535 or -5 giving 0. Empty text gives 0 with no rewrite.
TEST(XOnXOffFields, LimitsAbove65535AreKeptAs65535) {
    struct Case {
        const char16_t* text;
        uint16_t value;
        bool rewrite;
    } cases[] = {
        {u"70000", 65535, true}, {u"65536", 65535, true}, {u"65535", 65535, false},
        {u"2048", 2048, false},  {u"-5", 0, true},        {u"", 0, false},
    };
    for (const Case& c : cases) {
        const LimitInput r = ParseXOnXOffLimit(c.text);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.rewrite, c.rewrite);
        if (r.rewrite) {
            EXPECT_EQ(FormatInt(r.value), c.value == 0 ? u"0" : u"65535");
        }
    }
}

TEST(XOnXOffFields, SetViewShowsTheStoredValues) {
    SerialPortSettings s = ZeroSet();
    s.Port = 2;
    s.BaudRate = 9600;
    s.DataBits = 8;
    s.StopBits = 1.0f;
    s.FlowControl = 3;
    s.XOnChar = 0x11;
    s.XOffChar = 0x13;
    s.XOnLimit = 100;
    s.XOffLimit = 65535;
    s.TimeoutMinutes = 5;
    // Each field maps back to its position: port 2 is position 1, 9600 baud is 6, 8 data bits is 4
    // and one stop bit is 0.
    const SerialSetView v = ShowSerialSet(s);
    EXPECT_EQ(v.positions[int(SerialCombo::Port)], 1);
    EXPECT_EQ(v.positions[int(SerialCombo::BaudRate)], 6);
    EXPECT_EQ(v.positions[int(SerialCombo::DataBits)], 4);
    EXPECT_EQ(v.positions[int(SerialCombo::StopBits)], 0);
    EXPECT_EQ(v.positions[int(SerialCombo::FlowControl)], 3);
    // The XOn/XOff fields are enabled with flow control 3 and disabled with 1 (RTS/CTS).
    EXPECT_TRUE(v.xonXoffEnabled);
    EXPECT_EQ(v.xonChar, u"0x11");
    EXPECT_EQ(v.xoffChar, u"0x13");
    EXPECT_EQ(v.xonLimit, u"100");
    EXPECT_EQ(v.xoffLimit, u"65535");
    EXPECT_EQ(v.timeoutMinutes, u"5");
    s.FlowControl = 1;
    EXPECT_FALSE(ShowSerialSet(s).xonXoffEnabled);
}

TEST(MachineFields, TimeoutsAndCrankTurns) {
    // Timeouts read the leading digits ("12abc" gives 12), and negatives become 0. Crank turns are
    // clamped to 0..255.
    EXPECT_EQ(ParseTimeout(u"30"), 30u);
    EXPECT_EQ(ParseTimeout(u"-4"), 0u);
    EXPECT_EQ(ParseTimeout(u"12abc"), 12u);
    EXPECT_EQ(ParseCrankTurns(u"40"), 40);
    EXPECT_EQ(ParseCrankTurns(u"300"), 255); // the record holds one byte
    EXPECT_EQ(ParseCrankTurns(u"-1"), 0);
}

// ---------------------------------------------------------------- vice-jaw height

TEST(MachineFields, ViceJawHeightTypedInTheUsersUnit) {
    // Each case holds the text as typed, the text after the check, whether it changed, whether
    // invalid characters are reported, and the stored millimetres.
    struct Case {
        const char16_t* typed;
        int32_t unit;
        const char16_t* checked; // the text after the check
        bool changed;
        bool showInvalid;
        float stored;
    } cases[] = {
        {u"40", kLengthMetric, u"40", false, false, 40.0f},
        {u"12,5", kLengthMetric, u"12.5", false, false, 12.5f},
        {u"1 2.5", kLengthMetric, u"12.5", false, false, 12.5f},
        {u"12/5", kLengthMetric, u"12", true, false, 12.0f}, // no fractions in mm
        {u"1 3/4", kLengthInch, u"1 3/4", false, false, 44.45009f},
        {u"1.5", kLengthInch, u"1.5", false, false, 38.10008f},
        {u"2x", kLengthInch, u"2", true, true, 50.8001f},
    };
    // In millimetres, a comma becomes a point, inner blanks go and a slash with what follows is
    // cut. Inch text keeps fractions, and a stray character is removed and reported. 1 3/4 in is
    // 1.75 times about 25.40005, which gives 44.45009 mm.
    for (const Case& c : cases) {
        std::u16string text = c.typed;
        const InchValue v = ParseViceJawHeight(text, c.unit);
        EXPECT_EQ(text, c.checked);
        EXPECT_EQ(v.changed, c.changed);
        EXPECT_EQ(v.showInvalidCharacters, c.showInvalid);
        EXPECT_FLOAT_EQ(ViceJawForStorage(v.value, c.unit), c.stored);
    }
    EXPECT_EQ(FormatViceJawHeight(40.0f, kLengthMetric), u"40.000");
    // 25.40005 mm shown in inches is one inch, padded as " 1.000".
    EXPECT_EQ(FormatViceJawHeight(25.40005f, kLengthInch), u" 1.000");
}

// ---------------------------------------------------------------- the page

TEST(MachinePage1, ViewShowsTheProfile) {
    auto m = NewMachine();
    const std::u16string name = u"Konsolfr\u00e4se";
    std::copy(name.begin(), name.end(), m->MachineName);
    ASSERT_TRUE(ApplySpeedList(*m, u"100; 50").ok);
    ASSERT_TRUE(ApplyHoleCircleList(*m, u"15; 16").ok);
    ASSERT_TRUE(ApplyParallelBlockList(*m, u"12x6", kLengthMetric).ok);
    m->CrankTurnsPerHeadTurn = 40;
    m->ViceJawHeight = 40;
    m->TransferTimeout = 30;
    // The view shows speeds in ascending order with one decimal, and hole circles as integers. The
    // parallel-block text starts with a zero pair ahead of the applied 12x6.
    const MachinePage1View v = ShowMachinePage1(*m, kLengthMetric);
    EXPECT_EQ(v.machineName, name);
    EXPECT_EQ(v.speeds, u" 50.0; 100.0");
    EXPECT_EQ(v.holeCircles, u"15; 16");
    EXPECT_EQ(v.parallelBlocks, u"  0.0x  0.0; 12.000x 6.000");
    EXPECT_EQ(v.crankTurns, u"40");
    EXPECT_EQ(v.viceJawHeight, u"40.000");
    EXPECT_EQ(v.transferTimeout, u"30");
}

TEST(MachinePage1, ClearingTheProfileLeavesCom1WithOneStopBit) {
    auto m = NewMachine();
    // Filling with 0xA5 first shows that clearing writes every byte rather than relying on a fresh
    // record.
    std::memset(m.get(), 0xA5, sizeof *m);
    ClearMachineProfile(*m);
    for (const SerialPortSettings* s : {&m->SendPort, &m->ReceivePort}) {
        EXPECT_EQ(s->Port, 1);
        EXPECT_EQ(s->StopBits, 1.0f);
        EXPECT_EQ(s->BaudRate, 0u);
    }
    auto expected = NewMachine();
    std::memset(expected.get(), 0, sizeof *expected);
    expected->SendPort.Port = 1;
    expected->SendPort.StopBits = 1.0f;
    expected->ReceivePort.Port = 1;
    expected->ReceivePort.StopBits = 1.0f;
    // Compared byte by byte with a zeroed record, the only non-zero fields are port 1 and one stop
    // bit on both sides.
    EXPECT_EQ(std::memcmp(m.get(), expected.get(), sizeof *m), 0);
}

} // namespace lvt
