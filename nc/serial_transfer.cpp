/*
 * Runs the serial transfers of an NC text over the abstract SerialPort and turns their results
 * into message boxes. SendBytes writes the buffer in pieces sized from the baud rate under one
 * shared time budget, then drains the driver queue. ReceiveBytes blocks for the first byte, then
 * reads until the line stays quiet or a flag ends it, appending the text. Both publish their byte
 * count in TransferControl::bytes and read its stop flag, which another thread sets; reception
 * also reads cancel. Lamps go through LinkStatus: Set writes current, UpdateStatusLamps copies it
 * to displayed.
 */
#include "nc/serial_transfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace lvt {
namespace {

// Widens each char to one char16_t unit, so only ASCII keeps its meaning; here it carries only the
// decimal digits of counts.
std::u16string Ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string Decimal(uint32_t n) {
    return Ascii(std::to_string(n));
}

} // namespace

// Both copies go to 0, so the next UpdateStatusLamps sees no difference for any lamp; changed
// flags are left as they are, and the repaint request covers the clearing.
void LinkStatus::ClearAll() {
    for (int i = 0; i < kLampCount; ++i) {
        current[i].store(0);
        displayed[i].store(0);
    }
    repaintNeeded.store(1);
}

bool UpdateStatusLamps(LinkStatus& status) {
    bool any = false;
    for (int i = 0; i < kLampCount; ++i) {
        const uint8_t now = status.current[i].load();
        // exchange stores now and returns the old displayed value in one atomic step, so a lamp
        // switched on and back off between two calls shows no change. Example: displayed 0,
        // current 1 gives 0 back, so the lamp is marked changed and displayed becomes 1.
        if (status.displayed[i].exchange(now) != now) {
            status.changed[i].store(1);
            any = true;
        }
    }
    if (any) {
        status.repaintNeeded.store(1);
    }
    return any;
}

// ---------------------------------------------------------------- send

uint32_t SendPieceBytes(uint32_t baud) {
    // Taking ten bits a character, baud/10 is about one second of bytes: 9600 baud gives 960, 1200
    // gives 120 raised to 256, 921600 gives 92160 cut to 65536.
    return std::clamp<uint32_t>(baud / 10, 256, 65536);
}

SendResult SendBytes(SerialPort& port, const uint8_t* data, uint32_t size, uint32_t baud,
                     const ComTimeoutsMs& timeouts, TransferControl& control,
                     const std::function<void(uint32_t written)>& progress) {
    using Clock = std::chrono::steady_clock;
    SendResult r;
    // The time-out one write of the whole text would have had.
    const uint64_t budgetMs =
        static_cast<uint64_t>(timeouts.writePerByte) * size + timeouts.writeTotalConstant;
    // With both time-out parts zero the send has no limit: timeoutMs stays 0, which Write reads as
    // no limit, and the budget checks are skipped. Example budget: 2 ms a byte, 5000 ms constant
    // and 10000 bytes give 25000 ms.
    const bool limited = timeouts.writePerByte != 0 || timeouts.writeTotalConstant != 0;
    const Clock::time_point start = Clock::now();
    const uint32_t piece = SendPieceBytes(baud);
    while (r.written < size) {
        if (control.stop.load()) {
            r.stopped = true;
            return r;
        }
        uint32_t timeoutMs = 0;
        if (limited) {
            const uint64_t used = static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                    .count());
            // The budget is shared by all pieces; once spent, the send ends with complete and
            // stopped both false.
            if (used >= budgetMs) {
                return r; // timed out: fewer bytes, no message
            }
            // Each piece gets only what is left of the budget. Since used < budgetMs here, the
            // value is at least 1, so 0 (no limit) is never passed by accident; the cap keeps it
            // in 32 bits.
            timeoutMs = static_cast<uint32_t>(std::min<uint64_t>(budgetMs - used, 0xFFFFFFFEu));
        }
        const uint32_t n = std::min(piece, size - r.written);
        uint32_t written = 0;
        const bool ok = port.Write(data + r.written, n, timeoutMs, written);
        // written is clamped to n, so a port reporting more than it was given cannot push the
        // total past size.
        r.written += std::min(written, n);
        control.bytes.store(r.written);
        if (progress) {
            progress(r.written);
        }
        // A failed or short write ends the send; stopped is true only when the stop flag was set
        // by then, otherwise it counts as a time-out.
        if (!ok || written < n) {
            r.stopped = control.stop.load() != 0;
            return r;
        }
    }
    uint32_t drainMs = 0;
    if (limited) {
        const uint64_t used = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // When the budget is already spent, 1 ms is passed rather than 0, because 0 would mean
        // waiting without a limit.
        drainMs = used >= budgetMs
                      ? 1
                      : static_cast<uint32_t>(std::min<uint64_t>(budgetMs - used, 0xFFFFFFFEu));
    }
    // Drain's result is not checked: a send counts as complete once every byte was written.
    port.Drain(drainMs);
    r.complete = true;
    return r;
}

// ---------------------------------------------------------------- reception

namespace {

// Appends the non-zero bytes of a piece to the zero-terminated text (a
// bounded concatenation per byte: a zero byte adds nothing) and returns the
// new text length.
uint32_t AppendPiece(char* text, uint32_t length, uint32_t capacity, const uint8_t* piece,
                     uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // Zero bytes are skipped, and bytes beyond capacity - 1 are dropped to keep one byte for
        // the terminator. Example: capacity 5, length 3: one byte fits, length becomes 4, then
        // text[4] = 0.
        if (piece[i] != 0 && length + 1 < capacity) {
            text[length++] = static_cast<char>(piece[i]);
        }
    }
    // The terminator is written even when n is 0 or nothing was added.
    text[length] = '\0';
    return length;
}

} // namespace

ReceiveResult ReceiveBytes(SerialPort& port, char* text, uint32_t capacity,
                           TransferControl& control, const FirstByteHandler& onFirstByte) {
    ReceiveResult r;
    // The counters and lamp flags are reset before the blocking wait, so waiting is set only
    // around WaitForData.
    control.bytes.store(0);
    control.receiving.store(0);
    control.waiting.store(1);
    const WaitOutcome wait = port.WaitForData();
    control.waiting.store(0);
    // The stop flag is checked before the outcome, so a stop that cancels the wait reports Stopped
    // rather than Empty.
    if (control.stop.load()) {
        r.end = ReceiveEnd::Stopped;
        return r;
    }
    switch (wait) {
    case WaitOutcome::LineError: r.end = ReceiveEnd::LineError; return r;
    case WaitOutcome::NoData:
    case WaitOutcome::Cancelled: r.end = ReceiveEnd::Empty; return r;
    case WaitOutcome::Data: break;
    }
    if (onFirstByte) {
        onFirstByte();
    }
    control.receiving.store(1);
    r.end = ReceiveEnd::Received;
    uint32_t length = 0;
    // The reception appends to whatever text the buffer already holds; its length is found by
    // scanning to the first zero, at most capacity bytes.
    while (length < capacity && text[length] != '\0') {
        ++length;
    }
    // idle counts reads in a row that brought nothing; with idleLimit 3 the fourth empty read ends
    // the loop. A failed read counts as an empty one.
    uint32_t idle = 0;
    uint8_t piece[4096];
    while (!control.stop.load() && !control.cancel.load()) {
        uint32_t n = 0;
        if (!port.Read(piece, sizeof piece, n)) {
            n = 0;
        }
        if (n == 0) {
            if (++idle > control.idleLimit) {
                break;
            }
            continue;
        }
        idle = 0;
        length = AppendPiece(text, length, capacity, piece, n);
        // count includes zero bytes and bytes dropped for lack of room, so it can exceed the text
        // length; Failed() compares it with kReceiveCapacity.
        r.count += n;
        control.bytes.store(r.count);
    }
    control.receiving.store(0);
    // A cancel leaves end as Received, a normal end; only stop turns it into Stopped.
    if (control.stop.load()) {
        r.end = ReceiveEnd::Stopped; // aborted: no end steps
    }
    return r;
}

// ---------------------------------------------------------------- messages

std::vector<LinkMessage> SendMessages(const SendResult& result) {
    // A timed-out or stopped send gets no message at all.
    if (!result.complete) {
        return {};
    }
    return {{Decimal(result.written) + u" Bytes gesendet", u"Ready", LinkMessageIcon::Information}};
}

std::vector<LinkMessage> ReceptionMessages(const ReceiveResult& result, const LinkTexts& texts) {
    std::vector<LinkMessage> out;
    if (result.end == ReceiveEnd::Stopped) {
        return out;
    }
    // A line error returns with count 0, so it gets no count message but both Error 5 (through
    // Failed) and Error 6. An Empty wait gives the count message with 0 plus Error 6.
    if (result.end != ReceiveEnd::LineError) {
        out.push_back(texts.library ? LinkMessage{Decimal(result.count) + texts.bytesReceived,
                                                  texts.readyCaption, LinkMessageIcon::Information}
                                    : LinkMessage{Decimal(result.count) + u" Bytes empfangen",
                                                  u"Ready", LinkMessageIcon::Information});
    }
    if (result.Failed()) {
        out.push_back({u"Error 5", u"RS232", LinkMessageIcon::Error});
    }
    // A received count of at least kReceiveCapacity gives the count message and Error 5.
    if (result.count == 0) {
        out.push_back({u"Error 6", u"RS232", LinkMessageIcon::Error});
    }
    return out;
}

// ---------------------------------------------------------------- helpers

TransferTime EstimateTransferTime(uint32_t baud, uint32_t byteCount, uint32_t dataBits,
                                  uint8_t stopBitsCode) {
    TransferTime t;
    if (baud == 0) {
        return t;
    }
    // Code 1 means 1.5 stop bits, code 2 means 2, any other code 1.
    const double stopBits = stopBitsCode == 1 ? 1.5 : stopBitsCode == 2 ? 2.0 : 1.0;
    const double bits = (dataBits + 1.0) + stopBits + 1.0;
    // Example: 8 data bits, code 0: 9 + 1 + 1 = 11 bits a character; 100000 bytes at 9600 baud
    // take 114.58 s, giving 0 h, 1 min, 54 s.
    const double seconds = bits * byteCount / baud;
    t.hours = static_cast<uint32_t>(seconds / 3600);
    // Fractions of a second are cut off, not rounded.
    const uint32_t rest = static_cast<uint32_t>(seconds - t.hours * 3600.0);
    t.minutes = rest / 60;
    t.seconds = rest % 60;
    return t;
}

bool PulseDtrRts(SerialPort& port, const std::function<void(uint32_t ms)>& sleepMs,
                 const std::function<void(const std::string& line)>& debug) {
    // fail writes the port's last error code into a debug line and returns false, so the first
    // failing step ends the pulse there.
    auto fail = [&](const char* what) {
        char line[64];
        std::snprintf(line, sizeof line, "Failed to %s: %u\n", what,
                      static_cast<unsigned>(port.LastError()));
        if (debug) {
            debug(line);
        }
        return false;
    };
    if (!port.SetDtr(false)) {
        return fail("clear DTR");
    }
    if (!port.SetRts(false)) {
        return fail("clear RTS");
    }
    // Without sleepMs the lines go low and high again with no pause.
    if (sleepMs) {
        sleepMs(100);
    }
    if (!port.SetDtr(true)) {
        return fail("set DTR");
    }
    if (!port.SetRts(true)) {
        return fail("set RTS");
    }
    return true;
}

} // namespace lvt
