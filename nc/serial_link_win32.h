#pragma once
// The serial port of the program. At most one port is open at a time; its
// handle lives in AppState.ComPort, where every part of the program looks to
// see whether a port is open.
#include <windows.h>

#include "app/app_state.h"
#include "nc/serial_port_config.h"
#include "nc/serial_transfer.h"

#include <string>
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

// Opens the device and closes it at once: 1 present, 0 no such device, -1
// any other failure (a port in use: presence unknown).
int TestComPort(std::u16string_view portName);

// An open port (opened with overlapped I/O by OpenComPort) for the transfer
// workers. Owns the handle and closes it when the last user lets go, so that
// a worker that does not end in time keeps its port. Every blocking call
// waits on its own I/O and on the cancel event.
class Win32SerialPort : public SerialPort {
  public:
    explicit Win32SerialPort(HANDLE port);
    ~Win32SerialPort() override;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    HANDLE handle() const { return port_; }
    bool Write(const uint8_t* data, uint32_t size, uint32_t timeoutMs, uint32_t& written) override;
    bool Read(uint8_t* data, uint32_t capacity, uint32_t& read) override;
    WaitOutcome WaitForData() override;
    void Purge(bool output = true) override;
    bool Drain(uint32_t timeoutMs) override;
    bool ModemStatus(uint32_t& lines) override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    void Cancel() override;
    void ResetCancel() override;
    uint32_t LastError() const override { return lastError_; }

  private:
    // Waits for the overlapped call; false when cancelled, timed out or failed.
    bool Finish(OVERLAPPED& ov, DWORD waitMs, DWORD& transferred);
    bool WaitForFirstByte();
    HANDLE port_;
    HANDLE cancel_;
    HANDLE io_;
    DWORD lastError_ = 0;
    bool ownWriteTimeout_ = false; // the driver's write time-out is off
    std::string pending_;          // bytes read while waiting for the first one
};

} // namespace lvt
