/*
 * Builds the port configuration from a machine profile and an open request without any Windows
 * call. ConfigurePortLine edits a PortLineConfig copied from the driver, and ComTimeoutsFor
 * derives the five time-out values. PortSetFor picks the send or receive set that both of them
 * read.
 */
#include "nc/serial_port_config.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace lvt {

bool IsListedBaudRate(uint32_t baud) {
    return std::find(std::begin(kComBaudRates), std::end(kComBaudRates), baud) !=
           std::end(kComBaudRates);
}

// The comparison is exact; 1.5f gives 1, while 1.0f or 3.0f give 0.
uint8_t StopBitsCode(float stopBits) {
    if (stopBits == 1.5f) {
        return 1;
    }
    if (stopBits == 2.0f) {
        return 2;
    }
    return 0;
}

// For example 3 gives u"COM3"; the ASCII digits are widened one by one.
std::u16string ComPortName(uint32_t port) {
    std::u16string name = u"COM";
    for (char c : std::to_string(port)) {
        name.push_back(static_cast<char16_t>(c));
    }
    return name;
}

// Every mode other than kComModeReceive, including unknown ones, gets the send set.
const SerialPortSettings& PortSetFor(const MachineProfile& machine, int32_t mode) {
    return mode == kComModeReceive ? machine.ReceivePort : machine.SendPort;
}

void ConfigurePortLine(PortLineConfig& cfg, const MachineProfile& machine,
                       const PortOpenRequest& request) {
    // An unlisted speed such as 250000 leaves cfg.baudRate as read from the driver.
    if (IsListedBaudRate(request.baudRate)) {
        cfg.baudRate = request.baudRate;
    }
    if (request.flowControl == kFlowXonXoff) {
        const SerialPortSettings& set = PortSetFor(machine, request.mode);
        // Only bit 0 of the stored switches counts; a stored 2 means off.
        cfg.outX = (set.XOnXOffOut & 1) != 0;
        cfg.inX = (set.XOnXOffIn & 1) != 0;
        cfg.xonChar = set.XOnChar;
        cfg.xoffChar = set.XOffChar;
        if (request.mode == kComModeReceive) {
            // 0 keeps the port's own limit.
            cfg.xonLimit = set.XOnLimit != 0 ? set.XOnLimit : cfg.xonLimit;
            cfg.xoffLimit = set.XOffLimit != 0 ? set.XOffLimit : cfg.xoffLimit;
        }
    } else {
        cfg.outX = false;
        cfg.inX = false;
        cfg.xonChar = 0;
        cfg.xoffChar = 0;
    }
    // A control that relies on the handshake loses characters when the port
    // ignores it, so the chosen handshake is always set, never left as found.
    cfg.outxCtsFlow = request.flowControl == kFlowRtsCts;
    cfg.rtsControl =
        request.flowControl == kFlowRtsCts ? kLineControlHandshake : kLineControlEnable;
    cfg.outxDsrFlow = request.flowControl == kFlowDtrDsr;
    cfg.dtrControl =
        request.flowControl == kFlowDtrDsr ? kLineControlHandshake : kLineControlEnable;
    cfg.byteSize = request.dataBits;
    cfg.parity = request.parity;
    cfg.stopBits = request.stopBitsCode;
}

ComTimeoutsMs ComTimeoutsFor(int32_t mode, uint32_t timeoutMinutes) {
    constexpr uint32_t kShort = 50;
    // Minutes beyond 32 bits of milliseconds are kept just below "infinite".
    const uint64_t ms = static_cast<uint64_t>(timeoutMinutes) * 60000u;
    const uint32_t total =
        timeoutMinutes == 0 ? kShort : static_cast<uint32_t>(std::min<uint64_t>(ms, 0xFFFFFFFEu));
    // For example receive mode with 3 minutes gives {50, 10, 180000, 10, 50}.
    if (mode == kComModeReceive) {
        return {50, 10, total, 10, kShort};
    }
    return {50, 10, kShort, 10, total};
}

} // namespace lvt
