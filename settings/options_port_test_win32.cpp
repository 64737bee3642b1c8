/*
 * Runs the modem-line test of a serial port. Start opens the port, creates a manual-reset stop
 * event and starts a polling thread. The thread posts the modem status to the page every
 * kPortPollMs, tagged with the run number. Stop clears the flag, sets the event, waits for the
 * thread and only then closes the port.
 */
#include "settings/options_port_test_win32.h"

#include "nc/serial_link_win32.h"

namespace lvt {

ModemLines ModemLinesOf(DWORD status) {
    // Each flag is true when its MS_* bit is set; a status of 0 clears all four.
    return {(status & MS_CTS_ON) != 0, (status & MS_DSR_ON) != 0, (status & MS_RING_ON) != 0,
            (status & MS_RLSD_ON) != 0};
}

PortTest::~PortTest() {
    Stop();
}

bool PortTest::Start(HWND page, AppState& s, std::u16string_view portName,
                     const PortOpenRequest& request) {
    Stop();
    state_ = &s;
    page_ = page;
    port_ = OpenComPort(s, portName, request) ? ComPortHandle(s) : nullptr;
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A new run number lets IsCurrent reject statuses that an earlier run left in the page's
    // queue.
    ++run_;
    run_flag_ = true;
    // Without a stop event no thread is started, and the failure path closes the port opened
    // above.
    thread_ = stop_ ? CreateThread(nullptr, 0, Poll, this, 0, nullptr) : nullptr;
    if (!thread_) {
        run_flag_ = false;
        Stop();
        return false;
    }
    return true;
}

void PortTest::Stop() {
    // The flag is cleared before the event is set, so the loop ends even if its wait has already
    // timed out.
    run_flag_ = false;
    if (stop_) {
        SetEvent(stop_);
    }
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (stop_) {
        CloseHandle(stop_);
        stop_ = nullptr;
    }
    // The port is closed only after the thread that reads it has ended.
    if (port_ && state_) {
        CloseComPort(*state_, port_);
    }
    port_ = nullptr;
}

DWORD WINAPI PortTest::Poll(void* self) {
    auto* t = static_cast<PortTest*>(self);
    const LPARAM run = static_cast<LPARAM>(t->run_);
    // The first post carries status 0, so the boxes start cleared before the first reading.
    PostMessageW(t->page_, kPortStatusMessage, 0, run); // all boxes cleared
    while (t->run_flag_) {
        DWORD status = 0;
        // A missing port or a failed read is reported as status 0, all lines off.
        if (!t->port_ || !GetCommModemStatus(t->port_, &status)) {
            status = 0;
        }
        PostMessageW(t->page_, kPortStatusMessage, status, run);
        if (WaitForSingleObject(t->stop_, kPortPollMs) == WAIT_OBJECT_0) {
            break;
        }
    }
    return 0;
}

} // namespace lvt
