#pragma once
// Moving an NC program over the serial line: the send and the reception as
// the worker threads run them, over a small port interface so that the same
// code runs against the Windows port and against a scripted port in tests.
// The window owns a TransferControl; the workers read its stop and cancel
// flags and write the lamps and the received-byte counter, each flag with one
// writer at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nc/serial_port_config.h"

namespace lvt {

// Bytes of the NC text including its terminating zero.
constexpr uint32_t kReceiveCapacity = 10240000;

// Modem lines reported by SerialPort::ModemStatus (the driver's MS_..._ON).
constexpr uint32_t kModemCts = 0x10;
constexpr uint32_t kModemDsr = 0x20;
constexpr uint32_t kModemRing = 0x40;
constexpr uint32_t kModemRlsd = 0x80;

// What ends the wait for the first byte of a reception.
enum class WaitOutcome : uint8_t {
    Data,      // a byte has arrived
    LineError, // the driver reported a line error
    NoData,    // an event without a received character, or a failed wait
    Cancelled, // SerialPort::Cancel was called
};

// An open port. Every blocking call returns soon after Cancel() from another
// thread; after Cancel the port stays cancelled until ResetCancel().
class SerialPort {
  public:
    virtual ~SerialPort() = default;
    // Writes size bytes and waits at most timeoutMs (0: no limit); written
    // is how many went out. False when the write failed.
    virtual bool Write(const uint8_t* data, uint32_t size, uint32_t timeoutMs,
                       uint32_t& written) = 0;
    // Reads what has arrived, up to capacity bytes; with nothing there it
    // waits as a read of one byte with the port's time-outs does. False when
    // the read failed; read is then 0.
    virtual bool Read(uint8_t* data, uint32_t capacity, uint32_t& read) = 0;
    // Waits, without a time-out, for the first byte or a line error.
    virtual WaitOutcome WaitForData() = 0;
    // Clears both queues; with output false only the input (a pty flushes
    // what its peer has not read yet, even when the queue reads empty).
    virtual void Purge(bool output = true) = 0;
    // Waits until the driver's output queue is empty, at most timeoutMs (0:
    // no limit); false when it is not.
    virtual bool Drain(uint32_t timeoutMs) { return true; }
    // The kModem... lines that are on; false when they cannot be read.
    virtual bool ModemStatus(uint32_t& lines) = 0;
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;
    virtual void Cancel() = 0;
    virtual void ResetCancel() = 0;
    // The system error code of the last failed call.
    virtual uint32_t LastError() const { return 0; }
};

// The four transfer lamps.
enum Lamp : uint8_t { kLampConnected, kLampSending, kLampReceiving, kLampWaiting, kLampCount };

struct LinkStatus {
    std::atomic<uint8_t> current[kLampCount] = {};
    std::atomic<uint8_t> displayed[kLampCount] = {};
    std::atomic<uint8_t> changed[kLampCount] = {};
    std::atomic<uint8_t> repaintNeeded{0};
    void Set(Lamp lamp, bool on) { current[lamp].store(on ? 1 : 0); }
    void ClearAll();
};

// Copies each current lamp to its displayed copy; where they differ the lamp
// is marked changed and a repaint is asked for. True when anything changed.
bool UpdateStatusLamps(LinkStatus& status);

// The flags of one transfer. stop is set by the window to end a worker (a
// stopped reception ends at once without its end steps); cancel ends a
// running reception with the bytes so far and its normal end steps.
struct TransferControl {
    std::atomic<uint8_t> stop{0};
    std::atomic<uint8_t> cancel{0};
    std::atomic<uint8_t> receiving{0}; // from the first byte to the end
    std::atomic<uint8_t> waiting{0};   // while waiting for the first byte
    std::atomic<uint32_t> bytes{0};    // received or sent so far
    uint32_t idleLimit = 0;            // TransferTimeout when the reception starts
};

// ---------------------------------------------------------------- send

struct SendResult {
    bool complete = false; // every byte was written
    bool stopped = false;  // ended by the stop flag between pieces
    uint32_t written = 0;
};

// The piece size of a send: about a second of the line, at least 256 bytes.
uint32_t SendPieceBytes(uint32_t baud);

// Writes the bytes in pieces of SendPieceBytes(baud). The pieces share the
// time-out of one write of the whole text (write per byte x size + write
// total constant of timeouts), so a control that holds the line with XOFF
// ends the send when one write would have ended. progress gets the bytes
// written after every piece. The bytes on the line are exactly data: a
// complete send waits (within the same time-out) until the driver has put
// out the last byte, since the purge that follows a send would otherwise
// throw away what is still queued.
SendResult SendBytes(SerialPort& port, const uint8_t* data, uint32_t size, uint32_t baud,
                     const ComTimeoutsMs& timeouts, TransferControl& control,
                     const std::function<void(uint32_t written)>& progress);

// ---------------------------------------------------------------- reception

enum class ReceiveEnd : uint8_t {
    Received,  // bytes arrived and the line went quiet (or the user cancelled)
    Empty,     // the wait ended without a byte
    LineError, // a line error while waiting
    Stopped,   // the stop flag ended it (stop waiting, abort)
};

struct ReceiveResult {
    ReceiveEnd end = ReceiveEnd::Empty;
    uint32_t count = 0; // bytes received, zero bytes included
    bool Failed() const { return end == ReceiveEnd::LineError || count >= kReceiveCapacity; }
};

// Called when the first byte has arrived (the window switches its menu and
// lamps).
using FirstByteHandler = std::function<void()>;

// The reception: waits for the first byte without a time-out, then reads
// until idleLimit + 1 reads in a row bring nothing, control.cancel is set or
// control.stop is set. Non-zero bytes are appended to text (capacity bytes
// including the terminating zero, which is kept); every byte, zero bytes
// included, is counted in control.bytes.
ReceiveResult ReceiveBytes(SerialPort& port, char* text, uint32_t capacity,
                           TransferControl& control, const FirstByteHandler& onFirstByte);

// ---------------------------------------------------------------- messages

enum class LinkMessageIcon : uint8_t { Information, Error, Question };

// A message box of the link: text, caption and icon; an owner only where the
// window owns it.
struct LinkMessage {
    std::u16string text;
    std::u16string caption;
    LinkMessageIcon icon;
};

// The texts the messages need, from the language library or built in.
struct LinkTexts {
    bool library = false;
    std::u16string bytesReceived; // string 67561 (with a library)
    std::u16string readyCaption;  // string 67560 (with a library)
};

// "1234 Bytes gesendet", caption "Ready"; nothing for an incomplete send.
std::vector<LinkMessage> SendMessages(const SendResult& result);
// The count message (not after a line error), then "Error 5" for a failed
// and "Error 6" for an empty reception; nothing for a stopped one.
std::vector<LinkMessage> ReceptionMessages(const ReceiveResult& result, const LinkTexts& texts);

// ---------------------------------------------------------------- helpers

struct TransferTime {
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
};

// The line time of byteCount bytes: (data bits + 1) + stop bits + 1 bits a
// character. A speed of 0 gives 0.
TransferTime EstimateTransferTime(uint32_t baud, uint32_t byteCount, uint32_t dataBits,
                                  uint8_t stopBitsCode);

// Clear DTR, clear RTS, wait 100 ms, set DTR, set RTS; the first failing step
// ends the pulse with a debug line. sleepMs waits.
bool PulseDtrRts(SerialPort& port, const std::function<void(uint32_t ms)>& sleepMs,
                 const std::function<void(const std::string& line)>& debug);

// The modem lines that light the connected lamp.
inline bool AnyModemLineOn(uint32_t lines) {
    return (lines & (kModemCts | kModemDsr | kModemRing | kModemRlsd)) != 0;
}

} // namespace lvt
