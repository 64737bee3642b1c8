#pragma once
// How a serial port is configured when the program opens it: port name,
// stop-bit code, the line settings taken over from the machine's send or
// receive set, the time-outs and the queue sizes. The Windows side copies
// PortLineConfig into and out of the driver's DCB.
#include <cstdint>
#include <string>

#include "settings/lvt_options.h"

namespace lvt {

// Modes of opening a port.
constexpr int32_t kComModeSend = 1;
constexpr int32_t kComModeReceive = 2;

// Driver queue sizes set after opening (in and out).
constexpr uint32_t kComQueueBytes = 0x80000;

// The line speeds the settings offer; any other stored speed leaves the port's
// speed as it is.
constexpr uint32_t kComBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};
bool IsListedBaudRate(uint32_t baud);

// 1.0 / 1.5 / 2.0 stop bits -> code 0 / 1 / 2; any other value 0.
uint8_t StopBitsCode(float stopBits);

// "COM" followed by the port number.
std::u16string ComPortName(uint32_t port);

// The part of the driver's line configuration that opening a port sets.
struct PortLineConfig {
    uint32_t baudRate = 0;
    uint8_t byteSize = 8;
    uint8_t parity = 0;
    uint8_t stopBits = 0; // code 0, 1, 2
    bool outX = false;    // XON/XOFF on output
    bool inX = false;     // XON/XOFF on input
    uint8_t xonChar = 0;
    uint8_t xoffChar = 0;
    uint16_t xonLimit = 0;
    uint16_t xoffLimit = 0;
    // Hardware handshake: output flow on CTS or DSR and how RTS and DTR are
    // driven (the driver's kLine... codes).
    bool outxCtsFlow = false;
    bool outxDsrFlow = false;
    uint8_t rtsControl = 1;
    uint8_t dtrControl = 1;
};

// How the RTS and DTR lines are driven (the values the driver uses).
constexpr uint8_t kLineControlDisable = 0;
constexpr uint8_t kLineControlEnable = 1;
constexpr uint8_t kLineControlHandshake = 2;

// Flow codes of a port set: "NONE", "RTS/CTS", "DTR/DTS", "Xon/Xoff".
constexpr uint8_t kFlowNone = 0;
constexpr uint8_t kFlowRtsCts = 1;
constexpr uint8_t kFlowDtrDsr = 2;
constexpr uint8_t kFlowXonXoff = 3;

struct PortOpenRequest {
    int32_t mode = kComModeSend;
    uint32_t baudRate = 0;
    uint8_t dataBits = 8;
    uint8_t parity = 0;
    uint8_t stopBitsCode = 0;
    uint8_t flowControl = 0;
};

// Changes cfg (the port's current configuration) as opening does: a listed
// line speed; for flow code 3 the XON/XOFF switches and characters of the
// mode's set (receive mode also the limits that are not 0); for the other
// codes XON/XOFF off and both characters 0; the hardware handshake of the
// flow code (1: output waits for CTS, RTS follows the input queue; 2: the
// same with DSR and DTR; 0 and 3: neither, both lines simply on); then byte
// size, parity and stop bits.
void ConfigurePortLine(PortLineConfig& cfg, const MachineProfile& machine,
                       const PortOpenRequest& request);

// Time-outs in milliseconds.
struct ComTimeoutsMs {
    uint32_t readInterval;
    uint32_t readPerByte;
    uint32_t readTotalConstant;
    uint32_t writePerByte;
    uint32_t writeTotalConstant;
};
// The total constant of the mode's direction is timeoutMinutes minutes, or
// 50 ms for 0; the other direction's is 50 ms.
ComTimeoutsMs ComTimeoutsFor(int32_t mode, uint32_t timeoutMinutes);

// The set whose time-out and XON/XOFF values a mode uses.
const SerialPortSettings& PortSetFor(const MachineProfile& machine, int32_t mode);

} // namespace lvt
