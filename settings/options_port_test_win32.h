#pragma once
// The port test of the first machine page: the port of the shown serial set
// is opened and a thread reads its modem lines every 500 ms until the test
// is stopped. The thread does not touch the page's controls itself: it posts
// the line state to the page, which checks its boxes (a thread that sent
// messages to the page could block while the page waits for it to end).
#include <windows.h>

#include "app/app_state.h"
#include "nc/serial_port_config.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace lvt {

// Posted to the page: wParam = modem status bits (MS_CTS_ON, MS_DSR_ON,
// MS_RING_ON, MS_RLSD_ON), lParam = the test's run number.
constexpr UINT kPortStatusMessage = WM_APP + 21;
constexpr DWORD kPortPollMs = 500;

// The modem lines as the page's boxes show them.
struct ModemLines {
    bool cts, dsr, ring, rlsd;
    bool connected() const { return cts || dsr || ring || rlsd; }
};
ModemLines ModemLinesOf(DWORD status);

class PortTest {
  public:
    PortTest() = default;
    PortTest(const PortTest&) = delete;
    PortTest& operator=(const PortTest&) = delete;
    ~PortTest();

    bool running() const { return thread_ != nullptr; }
    // Whether a posted status belongs to the running test.
    bool IsCurrent(LPARAM run) const { return running() && static_cast<uint32_t>(run) == run_; }
    // True when the port could be opened. Without a port the test still runs
    // (and shows no lines) so that "*Test" can stop it as usual.
    bool portOpen() const { return port_ != nullptr; }

    // Opens portName and starts the polling thread; false when the thread
    // could not be started (the port is then closed again).
    bool Start(HWND page, AppState& s, std::u16string_view portName,
               const PortOpenRequest& request);
    // Stops the thread, waits for it, and only then closes the port.
    void Stop();

  private:
    static DWORD WINAPI Poll(void* self);

    AppState* state_ = nullptr;
    HWND page_ = nullptr;
    HANDLE port_ = nullptr;
    HANDLE thread_ = nullptr;
    HANDLE stop_ = nullptr; // set: the thread ends at once instead of after its wait
    std::atomic<bool> run_flag_{false};
    uint32_t run_ = 0;
};

} // namespace lvt
