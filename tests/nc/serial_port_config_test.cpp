// Serial port configuration as opening a port sets it: line speeds, stop-bit
// codes, XON/XOFF from the send or receive set, time-outs.
#include "nc/serial_port_config.h"

#include <gtest/gtest.h>

#include <memory>

namespace lvt {
namespace {

// Builds a profile whose send and receive sets differ in every XON/XOFF field, so each test can
// tell which set ConfigurePortLine copied: the send set enables XON/XOFF out only, the receive set
// in only.
std::unique_ptr<MachineProfile> Profile() {
    auto m = std::make_unique<MachineProfile>();
    *m = MachineProfile{};
    SerialPortSettings& send = m->SendPort;
    send.XOnXOffOut = 1;
    send.XOnXOffIn = 0;
    send.XOnChar = 0x11;
    send.XOffChar = 0x13;
    send.XOnLimit = 100;
    send.XOffLimit = 200;
    SerialPortSettings& receive = m->ReceivePort;
    receive.XOnXOffOut = 0;
    receive.XOnXOffIn = 1;
    receive.XOnChar = 0x21;
    receive.XOffChar = 0x23;
    receive.XOnLimit = 300;
    receive.XOffLimit = 0; // keeps the port's own limit
    return m;
}

// The port's state before configuration, with values no request here asks for, so a field left
// alone keeps its old value, such as speed 4800 or XON limit 2048.
PortLineConfig PortAsFound() {
    PortLineConfig c;
    c.baudRate = 4800;
    c.byteSize = 7;
    c.parity = 2;
    c.stopBits = 2;
    c.outX = true;
    c.inX = true;
    c.xonChar = 0x41;
    c.xoffChar = 0x42;
    c.xonLimit = 2048;
    c.xoffLimit = 512;
    return c;
}

// Each speed in kComBaudRates reaches the port. The test expects 0, 9601 and 230400 to leave the
// port at 4800, so a speed outside that table changes nothing.
TEST(SerialPortConfig, EveryListedSpeedIsSetAndOthersLeaveThePortsSpeed) {
    auto m = Profile();
    for (uint32_t baud : kComBaudRates) {
        PortLineConfig c = PortAsFound();
        PortOpenRequest r;
        r.baudRate = baud;
        ConfigurePortLine(c, *m, r);
        EXPECT_EQ(c.baudRate, baud);
    }
    for (uint32_t baud : {0u, 9601u, 230400u}) {
        PortLineConfig c = PortAsFound();
        PortOpenRequest r;
        r.baudRate = baud;
        ConfigurePortLine(c, *m, r);
        EXPECT_EQ(c.baudRate, 4800u) << baud;
    }
}

// 1, 1.5 and 2 stop bits give codes 0, 1 and 2; any other value, such as 0 or 3, falls back to
// code 0, the code for one stop bit.
TEST(SerialPortConfig, StopBitsCodes) {
    EXPECT_EQ(StopBitsCode(1.0f), 0);
    EXPECT_EQ(StopBitsCode(1.5f), 1);
    EXPECT_EQ(StopBitsCode(2.0f), 2);
    EXPECT_EQ(StopBitsCode(0.0f), 0);
    EXPECT_EQ(StopBitsCode(3.0f), 0);
}

TEST(SerialPortConfig, PortNames) {
    EXPECT_EQ(ComPortName(1), u"COM1");
    EXPECT_EQ(ComPortName(10), u"COM10");
}

// Flow code 3 in send mode takes the characters and both flags from SendPort, yet the limits stay
// at the port's 2048 and 512 and not SendPort's 100 and 200. Data bits, parity and stop-bit code
// of the request go into the line as given.
TEST(SerialPortConfig, XOnXOffInSendModeTakesTheSendSetWithoutLimits) {
    auto m = Profile();
    PortLineConfig c = PortAsFound();
    PortOpenRequest r;
    r.mode = kComModeSend;
    r.flowControl = 3;
    r.dataBits = 8;
    r.parity = 0;
    r.stopBitsCode = 1;
    ConfigurePortLine(c, *m, r);
    EXPECT_TRUE(c.outX);
    EXPECT_FALSE(c.inX);
    EXPECT_EQ(c.xonChar, 0x11);
    EXPECT_EQ(c.xoffChar, 0x13);
    EXPECT_EQ(c.xonLimit, 2048);
    EXPECT_EQ(c.xoffLimit, 512);
    EXPECT_EQ(c.byteSize, 8);
    EXPECT_EQ(c.parity, 0);
    EXPECT_EQ(c.stopBits, 1);
}

// The receive set's XOnLimit of 300 replaces the port's 2048, while its XOffLimit of 0 leaves the
// port's 512: a zero limit keeps the port's value.
TEST(SerialPortConfig, XOnXOffInReceiveModeTakesTheReceiveSetAndItsNonZeroLimits) {
    auto m = Profile();
    PortLineConfig c = PortAsFound();
    PortOpenRequest r;
    r.mode = kComModeReceive;
    r.flowControl = 3;
    ConfigurePortLine(c, *m, r);
    EXPECT_FALSE(c.outX);
    EXPECT_TRUE(c.inX);
    EXPECT_EQ(c.xonChar, 0x21);
    EXPECT_EQ(c.xoffChar, 0x23);
    EXPECT_EQ(c.xonLimit, 300);
    EXPECT_EQ(c.xoffLimit, 512);
}

// Flow codes 0, 1 and 2 turn XON/XOFF off in both directions and zero both characters in receive
// mode as well, while the limits are not written.
TEST(SerialPortConfig, OtherFlowControlSwitchesXOnXOffOffAndClearsTheCharacters) {
    auto m = Profile();
    for (uint8_t flow : {0, 1, 2}) {
        PortLineConfig c = PortAsFound();
        PortOpenRequest r;
        r.mode = kComModeReceive;
        r.flowControl = flow;
        ConfigurePortLine(c, *m, r);
        EXPECT_FALSE(c.outX);
        EXPECT_FALSE(c.inX);
        EXPECT_EQ(c.xonChar, 0);
        EXPECT_EQ(c.xoffChar, 0);
        EXPECT_EQ(c.xonLimit, 2048) << "limits stay as the port has them";
    }
}

// The handshake of every flow code in both modes, whatever the port had.
TEST(SerialPortConfig, HardwareHandshakeFollowsTheFlowCode) {
    struct Case {
        uint8_t flow;
        bool cts, dsr;
        uint8_t rts, dtr;
    };
    // RTS/CTS sets CTS output flow with RTS in handshake mode, DTR/DSR is its mirror, and no flow
    // or XON/XOFF leave both lines plainly enabled without hardware flow.
    const Case cases[] = {
        {kFlowNone, false, false, kLineControlEnable, kLineControlEnable},
        {kFlowRtsCts, true, false, kLineControlHandshake, kLineControlEnable},
        {kFlowDtrDsr, false, true, kLineControlEnable, kLineControlHandshake},
        {kFlowXonXoff, false, false, kLineControlEnable, kLineControlEnable},
    };
    auto m = Profile();
    for (const Case& k : cases) {
        for (int32_t mode : {kComModeSend, kComModeReceive}) {
            PortLineConfig c = PortAsFound();
            // Each field starts at the opposite of the expected value, so a case passes only if
            // ConfigurePortLine writes all four fields itself.
            c.outxCtsFlow = !k.cts; // the opposite of what is wanted
            c.outxDsrFlow = !k.dsr;
            c.rtsControl = kLineControlDisable;
            c.dtrControl = kLineControlDisable;
            PortOpenRequest r;
            r.mode = mode;
            r.flowControl = k.flow;
            ConfigurePortLine(c, *m, r);
            SCOPED_TRACE(testing::Message() << "flow " << int(k.flow) << " mode " << mode);
            EXPECT_EQ(c.outxCtsFlow, k.cts);
            EXPECT_EQ(c.outxDsrFlow, k.dsr);
            EXPECT_EQ(c.rtsControl, k.rts);
            EXPECT_EQ(c.dtrControl, k.dtr);
            // XON/XOFF is on in some direction exactly for the XON/XOFF flow code, in both modes.
            EXPECT_EQ(c.outX || c.inX, k.flow == kFlowXonXoff);
        }
    }
}

// With 0 minutes every time-out is 50 ms, or 10 ms a byte. The minutes go only into the total
// constant of the mode's own direction: 2 minutes give 120000 ms for writes in send mode and for
// reads in receive mode, while the other direction keeps 50 ms.
TEST(SerialPortConfig, TimeOuts) {
    const ComTimeoutsMs send0 = ComTimeoutsFor(kComModeSend, 0);
    EXPECT_EQ(send0.readInterval, 50u);
    EXPECT_EQ(send0.readPerByte, 10u);
    EXPECT_EQ(send0.readTotalConstant, 50u);
    EXPECT_EQ(send0.writePerByte, 10u);
    EXPECT_EQ(send0.writeTotalConstant, 50u);
    EXPECT_EQ(ComTimeoutsFor(kComModeSend, 2).writeTotalConstant, 120000u);
    EXPECT_EQ(ComTimeoutsFor(kComModeSend, 2).readTotalConstant, 50u);
    EXPECT_EQ(ComTimeoutsFor(kComModeReceive, 2).readTotalConstant, 120000u);
    EXPECT_EQ(ComTimeoutsFor(kComModeReceive, 2).writeTotalConstant, 50u);
    // Minutes beyond 32 bits of milliseconds do not wrap round to a short wait.
    EXPECT_EQ(ComTimeoutsFor(kComModeReceive, 100000).readTotalConstant, 0xFFFFFFFEu);
}

} // namespace
} // namespace lvt
