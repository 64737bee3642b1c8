#include "nc/serial_link_win32.h"

#include "common/wstr_win32.h"
#include "settings/lvt_options.h"

#include <string>

namespace lvt {
namespace {

PortLineConfig FromDcb(const DCB& dcb) {
    PortLineConfig c;
    c.baudRate = dcb.BaudRate;
    c.byteSize = dcb.ByteSize;
    c.parity = dcb.Parity;
    c.stopBits = dcb.StopBits;
    c.outX = dcb.fOutX != 0;
    c.inX = dcb.fInX != 0;
    c.xonChar = static_cast<uint8_t>(dcb.XonChar);
    c.xoffChar = static_cast<uint8_t>(dcb.XoffChar);
    c.xonLimit = dcb.XonLim;
    c.xoffLimit = dcb.XoffLim;
    c.outxCtsFlow = dcb.fOutxCtsFlow != 0;
    c.outxDsrFlow = dcb.fOutxDsrFlow != 0;
    c.rtsControl = static_cast<uint8_t>(dcb.fRtsControl);
    c.dtrControl = static_cast<uint8_t>(dcb.fDtrControl);
    return c;
}

void ToDcb(const PortLineConfig& c, DCB& dcb) {
    dcb.BaudRate = c.baudRate;
    dcb.ByteSize = c.byteSize;
    dcb.Parity = c.parity;
    dcb.StopBits = c.stopBits;
    dcb.fOutX = c.outX ? 1 : 0;
    dcb.fInX = c.inX ? 1 : 0;
    dcb.XonChar = static_cast<char>(c.xonChar);
    dcb.XoffChar = static_cast<char>(c.xoffChar);
    dcb.XonLim = c.xonLimit;
    dcb.XoffLim = c.xoffLimit;
    dcb.fOutxCtsFlow = c.outxCtsFlow ? 1 : 0;
    dcb.fOutxDsrFlow = c.outxDsrFlow ? 1 : 0;
    dcb.fDsrSensitivity = 0;
    dcb.fRtsControl = c.rtsControl;
    dcb.fDtrControl = c.dtrControl;
    dcb.fBinary = 1;
}

bool Configure(HANDLE port, const MachineProfile& machine, const PortOpenRequest& request) {
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) {
        return false;
    }
    PortLineConfig cfg = FromDcb(dcb);
    ConfigurePortLine(cfg, machine, request);
    ToDcb(cfg, dcb);
    SetCommState(port, &dcb);
    GetCommState(port, &dcb);
    const ComTimeoutsMs t =
        ComTimeoutsFor(request.mode, PortSetFor(machine, request.mode).TimeoutMinutes);
    COMMTIMEOUTS timeouts = {t.readInterval, t.readPerByte, t.readTotalConstant, t.writePerByte,
                             t.writeTotalConstant};
    SetCommTimeouts(port, &timeouts);
    SetupComm(port, kComQueueBytes, kComQueueBytes);
    return true;
}

} // namespace

std::wstring ComDevicePath(std::u16string_view portName) {
    return L"\\\\.\\" + ToW(std::u16string(portName));
}

bool OpenComPort(AppState& s, std::u16string_view portName, const PortOpenRequest& request) {
    if (!s.Options) {
        return false;
    }
    HANDLE port = CreateFileW(ComDevicePath(portName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return false;
    }
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    if (!Configure(port, ActiveMachine(*s.Options), request)) {
        CloseHandle(port);
        return false;
    }
    s.ComPort = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(port));
    return true;
}

HANDLE ComPortHandle(const AppState& s) {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(s.ComPort));
}

void CloseComPort(AppState& s, HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    CloseHandle(handle);
    if (ComPortHandle(s) == handle) {
        s.ComPort = 0;
    }
}

} // namespace lvt
