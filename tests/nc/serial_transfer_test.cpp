// Send and reception against a scripted port: the bytes on the line, the
// counter, the idle rule, the capacity, the messages, cancel and stop.
#include "nc/serial_transfer.h"

#include "fake_serial_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace lvt {
namespace {

using Kind = FakeSerialPort::Kind;

// Zero extra minutes: 10 ms a byte and 50 ms for the whole write, as the port configuration tests
// expect.
const ComTimeoutsMs kSendTimeouts = ComTimeoutsFor(kComModeSend, 0);

// Bytes cycle through 1 to 251, so the text holds no zero byte, and a lost, doubled or moved byte
// changes the written string.
std::string Program(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(static_cast<char>(i % 251 + 1));
    }
    return s;
}

// Runs SendBytes with the send time-outs of zero minutes, recording each progress count when a
// vector is given.
SendResult Send(FakeSerialPort& port, const std::string& text, uint32_t baud,
                TransferControl& control, std::vector<uint32_t>* progress = nullptr) {
    return SendBytes(port, reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<uint32_t>(text.size()), baud, kSendTimeouts, control,
                     [&](uint32_t n) {
                         if (progress) {
                             progress->push_back(n);
                         }
                     });
}

// At 2400 baud a piece is 256 bytes, so the number of progress calls is the size rounded up to
// whole pieces: 257 gives (257 + 255) / 256 = 2, and 0 gives none.
TEST(SerialSend, WritesTheTextUnchangedInPiecesAndReportsProgress) {
    for (uint32_t size : {0u, 1u, 255u, 256u, 257u, 100000u}) {
        FakeSerialPort port;
        TransferControl control;
        std::vector<uint32_t> progress;
        const std::string text = Program(size);
        const SendResult r = Send(port, text, 2400, control, &progress);
        SCOPED_TRACE(size);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(port.written, text);
        EXPECT_EQ(r.written, size);
        EXPECT_EQ(progress.size(), (size + 255) / 256);
        // The last byte is out before anything may purge the queue.
        EXPECT_EQ(port.drains, std::vector<std::size_t>{size});
        if (!progress.empty()) {
            EXPECT_EQ(progress.back(), size);
        }
    }
}

// 1000 bytes at 2400 baud go as four pieces, three of 256 and one of 232.
TEST(SerialSend, PiecesShareTheTimeOutOfOneWrite) {
    FakeSerialPort port;
    TransferControl control;
    Send(port, Program(1000), 2400, control);
    ASSERT_EQ(port.writeTimeouts.size(), 4u);
    // 10 ms a byte and 50 ms for the whole text: no piece may wait longer.
    EXPECT_LE(port.writeTimeouts.front(), 10u * 1000 + 50);
    // The lower bound leaves up to 500 ms for time already used before the first piece is written.
    EXPECT_GT(port.writeTimeouts.front(), 10u * 1000 + 50 - 500);
    // 9600 and 256000 baud give a tenth of the speed in bytes, but 2400 gives 256 and not 240.
    EXPECT_EQ(SendPieceBytes(2400), 256u);
    EXPECT_EQ(SendPieceBytes(9600), 960u);
    EXPECT_EQ(SendPieceBytes(256000), 25600u);
}

TEST(SerialSend, MessageOnlyForACompleteSend) {
    // The byte count is printed in decimal, 0 included, under the caption Ready.
    EXPECT_EQ(SendMessages(SendResult{true, false, 0}).at(0).text, u"0 Bytes gesendet");
    EXPECT_EQ(SendMessages(SendResult{true, false, 1234}).at(0).text, u"1234 Bytes gesendet");
    EXPECT_EQ(SendMessages(SendResult{true, false, 1}).at(0).caption, u"Ready");

    FakeSerialPort timedOut;
    // The port takes only 300 of 1000 bytes, so the send ends incomplete with 300 written and
    // yields no message at all.
    timedOut.writeLimit = 300; // the control holds the line
    TransferControl control;
    const SendResult r = Send(timedOut, Program(1000), 2400, control);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.written, 300u);
    EXPECT_TRUE(SendMessages(r).empty());

    FakeSerialPort failing;
    // A failing write gives no message either.
    failing.writeFails = true;
    EXPECT_TRUE(SendMessages(Send(failing, Program(10), 2400, control)).empty());
}

TEST(SerialSend, StopEndsBetweenPieces) {
    FakeSerialPort port;
    TransferControl control;
    std::vector<uint32_t> progress;
    // The progress callback sets stop once 512 bytes are reported, after two pieces at 2400 baud,
    // and no third piece is written.
    const SendResult r =
        SendBytes(port, reinterpret_cast<const uint8_t*>(Program(2000).data()), 2000, 2400,
                  kSendTimeouts, control, [&](uint32_t n) { control.stop.store(n >= 512); });
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(port.written.size(), 512u);
}

// ---------------------------------------------------------------- reception

struct Reception {
    // Zero-filled by the empty brackets, so any slot not written reads as a terminator for the
    // string checks.
    std::unique_ptr<char[]> text{new char[kReceiveCapacity]()};
    TransferControl control;
    // Counts calls of the first-byte callback: the tests expect one call in a reception that gets
    // data and none without data.
    int firstByte = 0;
    ReceiveResult Run(FakeSerialPort& port, uint32_t idleLimit) {
        // Set before ReceiveBytes starts, since the reception reads the idle limit from the
        // control.
        control.idleLimit = idleLimit;
        return ReceiveBytes(port, text.get(), kReceiveCapacity, control, [&] { ++firstByte; });
    }
};

TEST(SerialReceive, CountsZeroBytesButLeavesThemOutOfTheText) {
    FakeSerialPort port;
    // Nine plus six bytes hold three zero bytes: all 15 count, and the text keeps the 12 others.
    port.AddBytes(std::string("%\r\nG0X1\0\0", 9));
    port.AddBytes(std::string("\0Y2\r\n%", 6));
    Reception rx;
    const ReceiveResult r = rx.Run(port, 0);
    EXPECT_EQ(r.end, ReceiveEnd::Received);
    EXPECT_EQ(r.count, 15u);
    EXPECT_EQ(rx.control.bytes.load(), 15u);
    EXPECT_STREQ(rx.text.get(), "%\r\nG0X1Y2\r\n%");
    EXPECT_EQ(rx.firstByte, 1);
    const auto messages = ReceptionMessages(r, LinkTexts{});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"15 Bytes empfangen");
    EXPECT_EQ(messages[0].caption, u"Ready");
    EXPECT_EQ(messages[0].icon, LinkMessageIcon::Information);
    // A LinkTexts with its own suffix and caption replaces both German defaults in the message.
    const LinkTexts english{true, u" bytes received", u"Done"};
    EXPECT_EQ(ReceptionMessages(r, english).at(0).text, u"15 bytes received");
    EXPECT_EQ(ReceptionMessages(r, english).at(0).caption, u"Done");
}

// A reception ends after idle limit + 1 empty reads in a row; a byte in
// between starts the count again.
TEST(SerialReceive, IdleRule) {
    struct Case {
        uint32_t limit;
        int gap; // empty reads between the two pieces
        bool secondPieceArrives;
    };
    // Limit 3 and gap 3: three empty reads, then N20 starts the count again, and four more empty
    // reads end it, 3 + 3 + 1 = 7. With gap 4 the fourth empty read already ends the reception,
    // and N20 stays unread in the script.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {3, 4, false}};
    for (const Case& c : cases) {
        FakeSerialPort port;
        port.AddBytes("N10");
        port.AddEmpty(c.gap);
        port.AddBytes("N20");
        Reception rx;
        const ReceiveResult r = rx.Run(port, c.limit);
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " gap " << c.gap);
        EXPECT_EQ(r.count, c.secondPieceArrives ? 6u : 3u);
        // The reads after the end are not made.
        if (c.secondPieceArrives) {
            EXPECT_EQ(port.emptyReads, c.gap + int(c.limit) + 1);
        } else {
            EXPECT_EQ(port.emptyReads, int(c.limit) + 1);
            EXPECT_EQ(port.script.size(), 1u);
        }
    }
}

// A failed read counts as one empty read; an idle limit of 1 allows it, so N20 still arrives for 6
// bytes.
TEST(SerialReceive, ReadFailuresCountAsEmptyReads) {
    FakeSerialPort port;
    port.AddBytes("N10");
    port.Add(Kind::ReadFails);
    port.AddBytes("N20");
    Reception rx;
    EXPECT_EQ(rx.Run(port, 1).count, 6u);
}

// The count reaches the capacity, but the last slot keeps its zero, so the text holds one X fewer.
// The message shows kReceiveCapacity as 10240000, followed by Error 5 under the caption RS232 with
// the error icon.
TEST(SerialReceive, AFullTextFailsWithError5AndKeepsItsTerminator) {
    FakeSerialPort port;
    port.AddBytes(std::string(kReceiveCapacity, 'X'));
    Reception rx;
    const ReceiveResult r = rx.Run(port, 0);
    EXPECT_EQ(r.count, kReceiveCapacity);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(rx.text[kReceiveCapacity - 2], 'X');
    EXPECT_EQ(rx.text[kReceiveCapacity - 1], '\0');
    const auto m = ReceptionMessages(r, LinkTexts{});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, u"10240000 Bytes empfangen");
    EXPECT_EQ(m[1].text, u"Error 5");
    EXPECT_EQ(m[1].caption, u"RS232");
    EXPECT_EQ(m[1].icon, LinkMessageIcon::Error);
}

TEST(SerialReceive, EndsOfTheWait) {
    struct Case {
        Kind first;
        ReceiveEnd end;
        std::vector<std::u16string> messages;
    };
    // Nothing arriving ends as Empty with a zero count message and Error 6; a line error gives
    // Error 5 and Error 6 without a count message.
    const Case cases[] = {
        {Kind::NoEvent, ReceiveEnd::Empty, {u"0 Bytes empfangen", u"Error 6"}},
        {Kind::LineError, ReceiveEnd::LineError, {u"Error 5", u"Error 6"}},
    };
    for (const Case& c : cases) {
        FakeSerialPort port;
        port.Add(c.first);
        Reception rx;
        const ReceiveResult r = rx.Run(port, 3);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.count, 0u);
        EXPECT_EQ(rx.firstByte, 0);
        std::vector<std::u16string> texts;
        for (const LinkMessage& m : ReceptionMessages(r, LinkTexts{})) {
            texts.push_back(m.text);
        }
        EXPECT_EQ(texts, c.messages);
    }
}

// Nothing arrives: no time-out applies; stop waiting ends it at once and
// without messages.
TEST(SerialReceive, StopWhileWaiting) {
    FakeSerialPort port;
    // A blocking entry holds the read until the port is cancelled.
    port.Add(Kind::Block);
    Reception rx;
    ReceiveResult r;
    std::thread worker([&] { r = rx.Run(port, 0); });
    // The pause lets the worker enter the wait, which the waiting flag then shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(rx.control.waiting.load(), 1);
    const auto start = std::chrono::steady_clock::now();
    // Stop is stored before the port is cancelled, so the wait that wakes up already sees it.
    rx.control.stop.store(1);
    port.Cancel();
    worker.join();
    // Under one second shows that no time-out ran out first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(r.end, ReceiveEnd::Stopped);
    EXPECT_EQ(rx.control.waiting.load(), 0);
    EXPECT_TRUE(ReceptionMessages(r, LinkTexts{}).empty());
}

// Cancel during a reception keeps what has arrived and ends normally.
TEST(SerialReceive, CancelKeepsTheBytesSoFar) {
    FakeSerialPort port;
    port.AddBytes("%\r\nN10 G0\r\n");
    port.Add(Kind::Block); // the control goes on sending slowly
    Reception rx;
    ReceiveResult r;
    // An idle limit of 1000000 keeps the idle rule from ending the reception; only cancel can end
    // it here.
    std::thread worker([&] { r = rx.Run(port, 1000000); });
    // Polls until all 11 bytes of the first piece are counted.
    while (rx.control.bytes.load() < 11) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(rx.control.receiving.load(), 1);
    // Cancel rather than stop: the reception ends as Received with its 11 bytes and the usual
    // count message.
    rx.control.cancel.store(1);
    port.Cancel();
    worker.join();
    EXPECT_EQ(r.end, ReceiveEnd::Received);
    EXPECT_EQ(r.count, 11u);
    EXPECT_STREQ(rx.text.get(), "%\r\nN10 G0\r\n");
    EXPECT_EQ(ReceptionMessages(r, LinkTexts{}).at(0).text, u"11 Bytes empfangen");
}

// An abort ends a running reception without its end steps.
TEST(SerialReceive, StopWhileReceivingEndsWithoutMessages) {
    FakeSerialPort port;
    port.AddBytes("%\r\nN10\r\n");
    port.Add(Kind::Block);
    Reception rx;
    ReceiveResult r;
    std::thread worker([&] { r = rx.Run(port, 1000000); });
    while (rx.control.bytes.load() < 8) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Stop after 8 bytes: the count still reports them, but the end is Stopped and no message is
    // made.
    rx.control.stop.store(1);
    port.Cancel();
    worker.join();
    EXPECT_EQ(r.end, ReceiveEnd::Stopped);
    EXPECT_EQ(r.count, 8u);
    EXPECT_TRUE(ReceptionMessages(r, LinkTexts{}).empty());
}

// ---------------------------------------------------------------- helpers

TEST(SerialLink, EstimateTransferTime) {
    struct Case {
        uint32_t baud, bytes, dataBits;
        uint8_t stop;
        uint32_t h, m, s;
    };
    // Seconds are truncated after the split into hours, minutes and seconds: 1.1 s gives 1 s, and
    // 38333.3 s gives 10 h, 38 min and 53 s. Speed 0 gives zero time.
    const Case cases[] = {
        {9600, 0, 8, 0, 0, 0, 0},
        {9600, 960, 8, 0, 0, 0, 1},          // (8 + 1) + 1 + 1 = 11 bits: 1.1 s
        {9600, 1048576, 8, 0, 0, 20, 1},     // 1 MB: 1201.5 s
        {9600, 1048576, 7, 2, 0, 20, 1},     // (7 + 1) + 2 + 1 = 11 bits
        {300, 1000000, 8, 1, 10, 38, 53},    // 11.5 bits: 38333.3 s
        {115200, 10240000, 8, 0, 0, 16, 17}, // 977.8 s
        {0, 1000, 8, 0, 0, 0, 0},            // no speed
    };
    for (const Case& c : cases) {
        const TransferTime t = EstimateTransferTime(c.baud, c.bytes, c.dataBits, c.stop);
        SCOPED_TRACE(testing::Message() << c.baud << " " << c.bytes);
        EXPECT_EQ(t.hours, c.h);
        EXPECT_EQ(t.minutes, c.m);
        EXPECT_EQ(t.seconds, c.s);
    }
}

TEST(SerialLink, PulseDtrRtsStopsAtTheFirstFailure) {
    FakeSerialPort port;
    std::vector<uint32_t> sleeps;
    std::vector<std::string> debug;
    // The order is clear DTR, clear RTS, one 100 ms sleep, then set DTR and set RTS; success
    // writes no debug line.
    EXPECT_TRUE(PulseDtrRts(
        port, [&](uint32_t ms) { sleeps.push_back(ms); },
        [&](const std::string& l) { debug.push_back(l); }));
    EXPECT_EQ(port.lineCalls,
              (std::vector<std::string>{"clear DTR", "clear RTS", "set DTR", "set RTS"}));
    EXPECT_EQ(sleeps, std::vector<uint32_t>{100});
    EXPECT_TRUE(debug.empty());

    FakeSerialPort failing;
    // The third line call, set DTR, fails: the calls stop there after three, and one debug line
    // names the failed step and its error code.
    failing.failLineCall = 2;
    // A null sleep callback is accepted.
    EXPECT_FALSE(PulseDtrRts(failing, nullptr, [&](const std::string& l) { debug.push_back(l); }));
    EXPECT_EQ(failing.lineCalls.size(), 3u);
    EXPECT_EQ(debug, std::vector<std::string>{"Failed to set DTR: 31\n"});
}

TEST(SerialLink, LampsAreCopiedAndMarkedOnChange) {
    LinkStatus status;
    // With no lamp set nothing changes, so the call returns false.
    EXPECT_FALSE(UpdateStatusLamps(status));
    status.Set(kLampSending, true);
    // Setting one lamp copies it to displayed, marks only that lamp as changed and asks for a
    // repaint.
    EXPECT_TRUE(UpdateStatusLamps(status));
    EXPECT_EQ(status.displayed[kLampSending].load(), 1);
    EXPECT_EQ(status.changed[kLampSending].load(), 1);
    EXPECT_EQ(status.changed[kLampWaiting].load(), 0);
    EXPECT_EQ(status.repaintNeeded.load(), 1);
    status.repaintNeeded.store(0);
    // A second call without a change returns false and leaves the cleared repaint flag at 0.
    EXPECT_FALSE(UpdateStatusLamps(status));
    EXPECT_EQ(status.repaintNeeded.load(), 0);
    // kModemRing counts as an active modem line, while the mask 0x0F holds none of the lines this
    // checks.
    EXPECT_TRUE(AnyModemLineOn(kModemRing));
    EXPECT_FALSE(AnyModemLineOn(0x0F));
}

} // namespace
} // namespace lvt
