#pragma once
// The serial port of the program. At most one port is open at a time; its
// handle lives in AppState.ComPort, where every part of the program looks to
// see whether a port is open.
#include <windows.h>

#include "app/app_state.h"
#include "nc/serial_port_config.h"

#include <string_view>

namespace lvt {

// Opens portName ("COM1" ... "COM10") for reading and writing, exclusively,
// and configures it for the mode (kComModeSend / kComModeReceive) with the
// settings of the current machine: line speed, XON/XOFF, byte size, parity,
// stop bits, time-outs and queue sizes. On success the handle is stored in
// AppState.ComPort. A port that cannot be opened leaves AppState.ComPort as it
// was; one that opens but cannot be configured is closed again. Returns
// success.
bool OpenComPort(AppState& s, std::u16string_view portName, const PortOpenRequest& request);

// The open port, or nullptr.
HANDLE ComPortHandle(const AppState& s);

// Closes handle; AppState.ComPort is cleared when it names that handle.
void CloseComPort(AppState& s, HANDLE handle);

// The device path of a port name ("\\.\COM10": names above COM9 need it).
std::wstring ComDevicePath(std::u16string_view portName);

} // namespace lvt
