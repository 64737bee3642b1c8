#pragma once
// A scripted serial port: the wait and every read take the next step of the
// script; a blocking step waits until Cancel. Writes are recorded and may be
// cut short or fail.
#include "nc/serial_transfer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace lvt {

class FakeSerialPort : public SerialPort {
  public:
    enum class Kind { Bytes, Empty, LineError, NoEvent, Block, ReadFails };
    struct Step {
        Kind kind;
        std::string bytes;
        std::size_t pos = 0; // bytes already read
    };

    // Script of the wait (its first step decides it, a Bytes step stays for
    // the reads) and the reads; an exhausted script reads nothing.
    std::deque<Step> script;
    std::string written;
    std::vector<uint32_t> writeTimeouts;
    uint32_t writeLimit = 0xFFFFFFFFu; // bytes the line takes before it "times out"
    bool writeFails = false;
    int purges = 0;
    int emptyReads = 0;
    std::vector<std::string> lineCalls;
    int failLineCall = -1; // index of the DTR/RTS call that fails

    void AddBytes(const std::string& b) { script.push_back({Kind::Bytes, b, 0}); }
    void AddEmpty(int n) {
        for (int i = 0; i < n; ++i) {
            script.push_back({Kind::Empty, {}, 0});
        }
    }
    void Add(Kind k) { script.push_back({k, {}, 0}); }

    bool Write(const uint8_t* data, uint32_t size, uint32_t timeoutMs, uint32_t& written) override {
        writeTimeouts.push_back(timeoutMs);
        if (writeFails) {
            written = 0;
            return false;
        }
        const uint32_t room = writeLimit - static_cast<uint32_t>(this->written.size());
        written = size < room ? size : room;
        this->written.append(reinterpret_cast<const char*>(data), written);
        return true;
    }

    bool Read(uint8_t* data, uint32_t capacity, uint32_t& read) override {
        read = 0;
        std::unique_lock<std::mutex> lock(m_);
        if (script.empty()) {
            ++emptyReads;
            return true;
        }
        Step& s = script.front();
        switch (s.kind) {
        case Kind::Block: cv_.wait(lock, [&] { return cancelled_; }); return false;
        case Kind::ReadFails: script.pop_front(); return false;
        case Kind::Bytes: {
            const std::size_t left = s.bytes.size() - s.pos;
            const uint32_t n = left < capacity ? uint32_t(left) : capacity;
            std::copy(s.bytes.begin() + s.pos, s.bytes.begin() + s.pos + n, data);
            read = n;
            s.pos += n;
            if (s.pos == s.bytes.size()) {
                script.pop_front();
            }
            return true;
        }
        default:
            script.pop_front();
            ++emptyReads;
            return true;
        }
    }

    WaitOutcome WaitForData() override {
        std::unique_lock<std::mutex> lock(m_);
        if (script.empty()) {
            return WaitOutcome::NoData;
        }
        const Kind k = script.front().kind;
        switch (k) {
        case Kind::Bytes: return WaitOutcome::Data;
        case Kind::LineError: script.pop_front(); return WaitOutcome::LineError;
        case Kind::Block: cv_.wait(lock, [&] { return cancelled_; }); return WaitOutcome::Cancelled;
        default: script.pop_front(); return WaitOutcome::NoData;
        }
    }

    void Purge(bool output = true) override {
        ++purges;
        purgedAfter = written.size();
    }
    bool Drain(uint32_t timeoutMs) override {
        drains.push_back(written.size());
        return true;
    }
    std::vector<std::size_t> drains; // bytes written when each drain began
    std::size_t purgedAfter = 0;
    bool ModemStatus(uint32_t& lines) override {
        lines = 0;
        return true;
    }
    bool SetDtr(bool on) override { return LineCall(on ? "set DTR" : "clear DTR"); }
    bool SetRts(bool on) override { return LineCall(on ? "set RTS" : "clear RTS"); }
    void Cancel() override {
        std::lock_guard<std::mutex> lock(m_);
        cancelled_ = true;
        cv_.notify_all();
    }
    void ResetCancel() override {
        std::lock_guard<std::mutex> lock(m_);
        cancelled_ = false;
    }
    uint32_t LastError() const override { return 31; }

  private:
    bool LineCall(const char* what) {
        lineCalls.push_back(what);
        return static_cast<int>(lineCalls.size()) - 1 != failLineCall;
    }
    std::mutex m_;
    std::condition_variable cv_;
    bool cancelled_ = false;
};

} // namespace lvt
