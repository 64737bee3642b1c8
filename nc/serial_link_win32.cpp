/*
 * Opens and configures the program's one COM port and wraps the open handle for the transfer
 * workers. OpenComPort opens the device exclusively with overlapped I/O and purges it. Configure
 * then reads the driver's DCB, lets ConfigurePortLine change the copied fields, writes it back,
 * and sets time-outs and queue sizes. The handle is stored in AppState.ComPort. Win32SerialPort
 * runs reads, writes and comm-event waits as overlapped calls on its one io_ event, so calls on
 * one object must not overlap. Each wait goes through Finish, which also watches the manual-reset
 * cancel_ event, so Cancel from another thread ends any pending wait.
 */
#include "nc/serial_link_win32.h"

#include "common/wstr_win32.h"
#include "settings/lvt_options.h"

#include <algorithm>
#include <string>

namespace lvt {
namespace {

// Only the fields PortLineConfig carries are copied, with the DCB bitfields turned into bools;
// every other DCB member stays in the caller's copy and goes back to the driver unchanged.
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

// Besides the configured fields, fDsrSensitivity is always cleared and fBinary always set,
// whatever cfg holds.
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

// Returns false only when the port's state cannot be read; the results of the later set calls are
// not looked at, so a setting the driver refuses still gives true.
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
    // The time-out minutes come from the mode's own set; for example send mode with 2 minutes
    // gives a write total constant of 120000 ms.
    const ComTimeoutsMs t =
        ComTimeoutsFor(request.mode, PortSetFor(machine, request.mode).TimeoutMinutes);
    // The brace order must follow COMMTIMEOUTS: read interval, read multiplier, read constant,
    // write multiplier, write constant.
    COMMTIMEOUTS timeouts = {t.readInterval, t.readPerByte, t.readTotalConstant, t.writePerByte,
                             t.writeTotalConstant};
    SetCommTimeouts(port, &timeouts);
    SetupComm(port, kComQueueBytes, kComQueueBytes);
    return true;
}

} // namespace

// For example u"COM10" becomes \\.\COM10.
std::wstring ComDevicePath(std::u16string_view portName) {
    return L"\\\\.\\" + ToW(std::u16string(portName));
}

bool OpenComPort(AppState& s, std::u16string_view portName, const PortOpenRequest& request) {
    if (!s.Options) {
        return false;
    }
    // Overlapped, so that every wait of a transfer can be cancelled.
    HANDLE port = CreateFileW(ComDevicePath(portName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Drops bytes and aborts I/O left in the driver before the new configuration applies.
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    if (!Configure(port, ActiveMachine(*s.Options), request)) {
        CloseHandle(port);
        return false;
    }
    // Stored as an integer; ComPortHandle reverses the same two casts.
    s.ComPort = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(port));
    return true;
}

HANDLE ComPortHandle(const AppState& s) {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(s.ComPort));
}

// Null and INVALID_HANDLE_VALUE are ignored; the AppState field is cleared only when it holds this
// very handle.
void CloseComPort(AppState& s, HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    CloseHandle(handle);
    if (ComPortHandle(s) == handle) {
        s.ComPort = 0;
    }
}

// Opened without overlapped I/O, since it is closed at once; only "file not found" or "path not
// found" gives 0, and any other error gives -1.
int TestComPort(std::u16string_view portName) {
    HANDLE port = CreateFileW(ComDevicePath(portName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port != INVALID_HANDLE_VALUE) {
        CloseHandle(port);
        return 1;
    }
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? 0 : -1;
}

// ---------------------------------------------------------------- Win32SerialPort

Win32SerialPort::Win32SerialPort(HANDLE port)
    : port_(port), cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      io_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32SerialPort::~Win32SerialPort() {
    if (port_ && port_ != INVALID_HANDLE_VALUE) {
        CloseHandle(port_);
    }
    CloseHandle(cancel_);
    CloseHandle(io_);
}

// When the wait returns both events, WaitForMultipleObjects reports the lower index, so a finished
// I/O wins over a cancel set at the same time.
bool Win32SerialPort::Finish(OVERLAPPED& ov, DWORD waitMs, DWORD& transferred) {
    transferred = 0;
    HANDLE events[2] = {ov.hEvent, cancel_};
    const DWORD w = WaitForMultipleObjects(2, events, FALSE, waitMs);
    if (w != WAIT_OBJECT_0) {
        // A cancel, a time-out or a failed wait cancels the pending call.
        CancelIoEx(port_, &ov);
    }
    // Waiting here (TRUE) keeps ov and the caller's buffer in use until the driver has really let
    // go of them, even after a cancel.
    BOOL ok = GetOverlappedResult(port_, &ov, &transferred, TRUE);
    if (!ok) {
        lastError_ = GetLastError();
        // Wine ends a read or write by its time-out with an error, Windows
        // with success and fewer bytes.
        ok = w == WAIT_OBJECT_0 && lastError_ == ERROR_TIMEOUT;
    }
    // transferred still holds the bytes moved when this returns false; Write relies on that.
    return w == WAIT_OBJECT_0 && ok;
}

bool Win32SerialPort::Write(const uint8_t* data, uint32_t size, uint32_t timeoutMs,
                            uint32_t& written) {
    written = 0;
    // An empty write succeeds without touching the port.
    if (size == 0) {
        return true;
    }
    // The send keeps its own time-out across its pieces: the driver's is
    // switched off once, and each piece waits at most what is left.
    if (!ownWriteTimeout_) {
        COMMTIMEOUTS t = {};
        if (GetCommTimeouts(port_, &t)) {
            t.WriteTotalTimeoutMultiplier = 0;
            t.WriteTotalTimeoutConstant = 0;
            SetCommTimeouts(port_, &t);
        }
        ownWriteTimeout_ = true;
    }
    OVERLAPPED ov = {};
    ov.hEvent = io_;
    ResetEvent(io_);
    DWORD n = 0;
    if (!WriteFile(port_, data, size, nullptr, &ov) && GetLastError() != ERROR_IO_PENDING) {
        lastError_ = GetLastError();
        return false;
    }
    // A timeoutMs of 0 waits without a limit, because the driver's own write time-out is already
    // off.
    const DWORD waitMs = timeoutMs == 0 ? INFINITE : timeoutMs;
    const bool ok = Finish(ov, waitMs, n);
    written = n;
    // A partial write counts as success: with 100 bytes asked and the time-out after 40, written
    // is 40 and the result true, so callers must check written.
    return ok || n > 0;
}

bool Win32SerialPort::Read(uint8_t* data, uint32_t capacity, uint32_t& read) {
    read = 0;
    // Bytes kept by WaitForFirstByte are handed out first, without touching the port; for example
    // one pending byte and a capacity of 256 give read = 1.
    if (!pending_.empty()) {
        const uint32_t n = std::min<uint32_t>(capacity, static_cast<uint32_t>(pending_.size()));
        std::copy(pending_.begin(), pending_.begin() + n, data);
        pending_.erase(0, n);
        read = n;
        return true;
    }
    // What has arrived is read at once; with nothing there the read of one
    // byte waits as the port's time-outs say.
    DWORD errors = 0;
    COMSTAT stat = {};
    uint32_t want = 1;
    // With 300 bytes queued and a capacity of 256, want is 256; an empty queue or a failed query
    // leaves it at 1.
    if (ClearCommError(port_, &errors, &stat) && stat.cbInQue > 0) {
        want = std::min<uint32_t>(capacity, stat.cbInQue);
    }
    OVERLAPPED ov = {};
    ov.hEvent = io_;
    ResetEvent(io_);
    if (!ReadFile(port_, data, want, nullptr, &ov) && GetLastError() != ERROR_IO_PENDING) {
        lastError_ = GetLastError();
        return false;
    }
    DWORD n = 0;
    // The read is ended by the port's read time-outs, not by Finish; under Windows a time-out
    // returns true with read = 0.
    const bool ok = Finish(ov, INFINITE, n);
    read = n;
    return ok;
}

// Under Wine over a pty WaitCommEvent may come back at once with an empty
// mask; the first byte is then awaited by reads of one byte, each ending by
// the port's read time-out, until one brings a byte or the wait is
// cancelled: no time-out applies before the first byte.
bool Win32SerialPort::WaitForFirstByte() {
    // Each pass reads one byte; n == 0 means the port's read time-out ended it empty, and the loop
    // tries again.
    for (;;) {
        char byte = 0;
        OVERLAPPED ov = {};
        ov.hEvent = io_;
        ResetEvent(io_);
        DWORD n = 0;
        if (!ReadFile(port_, &byte, 1, nullptr, &ov) && GetLastError() != ERROR_IO_PENDING) {
            lastError_ = GetLastError();
            return false;
        }
        if (!Finish(ov, INFINITE, n)) {
            return false;
        }
        if (n == 1) {
            // The byte is kept so that the next Read returns it before anything else.
            pending_.push_back(byte);
            return true;
        }
    }
}

WaitOutcome Win32SerialPort::WaitForData() {
    // The mask is set on each call so that the wait reports received characters and line errors.
    if (!SetCommMask(port_, EV_RXCHAR | EV_ERR)) {
        lastError_ = GetLastError();
        return WaitOutcome::LineError;
    }
    DWORD errors = 0;
    COMSTAT stat = {};
    // Bytes already queued answer at once, without starting a comm-event wait.
    if (ClearCommError(port_, &errors, &stat) && stat.cbInQue > 0) {
        return WaitOutcome::Data;
    }
    DWORD mask = 0;
    OVERLAPPED ov = {};
    ov.hEvent = io_;
    ResetEvent(io_);
    DWORD n = 0;
    if (!WaitCommEvent(port_, &mask, &ov)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            lastError_ = GetLastError();
            return WaitOutcome::NoData;
        }
        // Over a pty Wine ends the wait as aborted without anyone asking.
        if (!Finish(ov, INFINITE, n)) {
            // Clearing the mask sends a cancelled wait to the cancel check and a Wine abort to the
            // first-byte path.
            mask = 0;
        }
    }
    // A line error is reported ahead of data when both bits are set.
    if (mask & EV_ERR) {
        return WaitOutcome::LineError;
    }
    if (mask & EV_RXCHAR) {
        return WaitOutcome::Data;
    }
    if (WaitForSingleObject(cancel_, 0) == WAIT_OBJECT_0) {
        return WaitOutcome::Cancelled;
    }
    // Only an empty mask falls back to one-byte reads; a non-empty mask with neither bit gives
    // NoData.
    if (mask == 0) {
        if (WaitForFirstByte()) {
            return WaitOutcome::Data;
        }
        return WaitForSingleObject(cancel_, 0) == WAIT_OBJECT_0 ? WaitOutcome::Cancelled
                                                                : WaitOutcome::NoData;
    }
    return WaitOutcome::NoData;
}

// With output false only the input side is aborted and cleared; pending writes and queued output
// stay.
void Win32SerialPort::Purge(bool output) {
    PurgeComm(port_, output ? PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR
                            : PURGE_RXABORT | PURGE_RXCLEAR);
}

// Polls the output queue: a blocking flush could not be cancelled.
bool Win32SerialPort::Drain(uint32_t timeoutMs) {
    // A timeoutMs of 0 means no practical limit; half the 64-bit range keeps the sum from
    // wrapping.
    const ULONGLONG until = GetTickCount64() + (timeoutMs == 0 ? ~0ull / 2 : timeoutMs);
    for (;;) {
        DWORD errors = 0;
        COMSTAT stat = {};
        // A failed status query counts as drained, as does an empty output queue.
        if (!ClearCommError(port_, &errors, &stat) || stat.cbOutQue == 0) {
            return true;
        }
        // Each pass waits up to 10 ms on cancel_, so a cancel ends the poll within about that
        // time; both a time-out and a cancel return false.
        if (GetTickCount64() >= until || WaitForSingleObject(cancel_, 10) == WAIT_OBJECT_0) {
            return false;
        }
    }
}

// lines receives the raw modem-status bits, or 0 when the query fails.
bool Win32SerialPort::ModemStatus(uint32_t& lines) {
    DWORD status = 0;
    lines = 0;
    if (!GetCommModemStatus(port_, &status)) {
        lastError_ = GetLastError();
        return false;
    }
    lines = status;
    return true;
}

// Drives DTR directly; a failure's code is kept for LastError.
bool Win32SerialPort::SetDtr(bool on) {
    if (!EscapeCommFunction(port_, on ? SETDTR : CLRDTR)) {
        lastError_ = GetLastError();
        return false;
    }
    return true;
}

bool Win32SerialPort::SetRts(bool on) {
    if (!EscapeCommFunction(port_, on ? SETRTS : CLRRTS)) {
        lastError_ = GetLastError();
        return false;
    }
    return true;
}

// The event is manual-reset, so it stays set: every later wait on this port ends at once until
// ResetCancel.
void Win32SerialPort::Cancel() {
    SetEvent(cancel_);
}

void Win32SerialPort::ResetCancel() {
    ResetEvent(cancel_);
}

} // namespace lvt
