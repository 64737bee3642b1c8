// The RS232 window's link: opening the port, the send and the reception
// workers and what they report back.
#include "nc/rs232_window_internal_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include "app/messages.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "nc/nc_program.h"

#include <cstring>
#include <string>
#include <vector>

namespace lvt::rs232 {

// Empty when no machine profile is loaded; otherwise the port named in the profile's port set for
// this mode.
std::u16string Rs232Window::PortName(int32_t mode) const {
    const MachineProfile* m = Machine();
    return m ? ComPortName(PortSetFor(*m, mode).Port) : std::u16string();
}

// Any earlier port is dropped first, so a failed open leaves port_ empty and the callers' later
// checks of port_ see the failure.
bool Rs232Window::OpenPort(int32_t mode) {
    ClosePort();
    const MachineProfile* m = Machine();
    if (!m) {
        return false;
    }
    const SerialPortSettings& set = PortSetFor(*m, mode);
    PortOpenRequest r;
    r.mode = mode;
    r.baudRate = set.BaudRate;
    r.dataBits = static_cast<uint8_t>(set.DataBits & 0xFF);
    r.parity = static_cast<uint8_t>(set.Parity);
    r.stopBitsCode = StopBitsCode(set.StopBits);
    r.flowControl = set.FlowControl;
    // Success needs both the open call's result and a changed state().ComPort: if the value in the
    // app state stays as it was, no new handle was stored, and wrapping it would reuse a stale
    // one.
    const uint64_t before = state().ComPort;
    if (!OpenComPort(state(), PortName(mode), r) || state().ComPort == before) {
        return false;
    }
    port_ = std::make_shared<Win32SerialPort>(ComPortHandle(state()));
    return true;
}

// The handle goes with the last user: a worker that is still running keeps
// it.
void Rs232Window::ClosePort() {
    // The app state forgets the port only while it still names this one, so a port opened since is
    // left in place.
    if (port_ && ComPortHandle(state()) == port_->handle()) {
        state().ComPort = 0;
    }
    port_.reset();
}

void Rs232Window::OpenForSending() {
    // config_ is set below even when the open fails, so a second call would do nothing; callers
    // that must retry change config_ first.
    if (!portPresent_ || config_ == kConfigSend) {
        return;
    }
    StopAll();
    if (!OpenPort(kComModeSend)) {
        Box(IDS_RS232_PORT_NOT_OPEN, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    }
    config_ = kConfigSend;
    StartMonitor();
}

void Rs232Window::ReopenForSending() {
    // Clearing kConfigSend is what makes OpenForSending close and open the port again instead of
    // returning at once.
    if (config_ == kConfigSend) {
        config_ = kConfigNone;
    }
    OpenForSending();
}

void Rs232Window::OpenForReceiving() {
    if (!portPresent_ || config_ == kConfigReceive) {
        return;
    }
    StopAll();
    if (!OpenPort(kComModeReceive)) {
        Box(IDS_RS232_PORT_NOT_OPEN, IDS_RS232_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    } else {
        // Sets the driver's input and output buffers to 256 bytes each, only when the open
        // succeeded.
        SetupComm(port_->handle(), 256, 256);
    }
    config_ = kConfigReceive;
    StartMonitor();
}

// The connected lamp follows the modem lines every 500 ms.
void Rs232Window::StartMonitor() {
    if (!portPresent_ || !port_) {
        return;
    }
    // Set before the running check, so a monitor that is still looping keeps going instead of a
    // second one being started.
    shared_->monitorRunning.store(1);
    if (monitor_.Running()) {
        return;
    }
    auto shared = shared_;
    auto port = port_;
    HWND window = hwnd();
    // Connected is on when any modem line is on or a send is under way. The 500 ms wait is ten 50
    // ms sleeps, each preceded by a flag check, so a stop is seen within about 50 ms.
    const bool started = monitor_.Start([shared, port, window] {
        UpdateStatusLamps(shared->status);
        InvalidateRect(window, nullptr, TRUE);
        while (shared->monitorRunning.load()) {
            uint32_t lines = 0;
            if (port->ModemStatus(lines)) {
                shared->status.Set(kLampConnected, AnyModemLineOn(lines) ||
                                                       shared->status.current[kLampSending].load());
            }
            UpdateStatusLamps(shared->status);
            if (shared->status.repaintNeeded.exchange(0)) {
                InvalidateRect(window, nullptr, TRUE);
            }
            for (int i = 0; i < 10 && shared->monitorRunning.load(); ++i) {
                Sleep(50);
            }
        }
    });
    if (!started) {
        Box(u"Error 4", u"RS232", MB_OK | MB_ICONERROR, nullptr);
    }
}

void Rs232Window::StopMonitor() {
    // The flag is cleared before Stop so the loop can leave; the port is closed only after the
    // monitor that uses it has ended.
    shared_->status.ClearAll();
    shared_->monitorRunning.store(0);
    monitor_.Stop("ModemMonitor");
    ClosePort();
    Repaint();
}

void Rs232Window::StopAll() {
    // Order matters: the flags are raised and the port cancelled to wake any blocked read or write
    // before the workers are joined; stop is lowered again afterwards so the next run starts
    // clear, and config_ goes to none so the next open is not skipped.
    shared_->control.stop.store(1);
    shared_->monitorRunning.store(0);
    if (port_) {
        port_->Cancel();
    }
    StopRenumbering();
    send_.Stop("SendWorker");
    receive_.Stop("ReceiveWorker");
    KillTimer(hwnd(), kProgressTimer);
    StopMonitor();
    shared_->control.stop.store(0);
    config_ = kConfigNone;
}

// ---------------------------------------------------------------- send

void Rs232Window::PrepareSend() {
    NcTextBuffer* b = buffer();
    const MachineProfile* m = Machine();
    if (!b || !m) {
        return;
    }
    // When TakeTypedText returns false, the loaded bytes are widened one to one so the check sees
    // the text that will be sent.
    if (!TakeTypedText()) {
        // The text as loaded, widened again for the check.
        for (uint32_t i = 0; i < b->ByteCount && i < kNcTextCapacity; ++i) {
            b->WideText[i] = static_cast<unsigned char>(b->Text[i]);
        }
        b->WideLength = b->ByteCount;
    }
    const ToolOffsetCheck check =
        CheckToolOffsets(*m, std::u16string_view(b->WideText, b->WideLength));
    if (check.umlauts) {
        ShowUmlautMessage();
    }
    // A result of 0 saves and reloads an open file before sending, and a failed save stops here;
    // any other result sends only after the user answers yes, without saving.
    if (check.result == 0) {
        if (fileOpen_) {
            if (!Save()) {
                return;
            }
            Reload();
        }
        StartSend();
        return;
    }
    if (Box(IDS_RS232_TOOL_OFFSET_QUESTION, IDS_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        StartSend();
    }
}

void Rs232Window::StartSend() {
    if (!portPresent_ || receptionArmed_ || !buffer()) {
        return;
    }
    sendInProgress_ = true;
    OpenForSending();
    // The lamps are set and the window painted at once with UpdateWindow, before the send begins.
    shared_->status.Set(kLampConnected, true);
    shared_->status.Set(kLampSending, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
    UpdateWindow(hwnd());
    if (!port_) {
        // If the port did not open, config_ is moved off kConfigSend so that the second
        // OpenForSending really tries again.
        config_ = kConfigReceive;
        OpenForSending();
        shared_->status.Set(kLampConnected, true);
        shared_->status.Set(kLampSending, true);
    }
    if (!port_ || send_.Running()) {
        sendInProgress_ = false;
        return;
    }
    const MachineProfile& m = *Machine();
    // Example: a byteCount_ at or above kNcTextCapacity sends kNcTextCapacity - 1 bytes. The bytes
    // are copied into a vector the worker owns, so later changes to the NC buffer do not reach the
    // send.
    const uint32_t size = byteCount_ < kNcTextCapacity ? byteCount_ : kNcTextCapacity - 1;
    auto bytes = std::make_shared<std::vector<uint8_t>>(buffer()->Text, buffer()->Text + size);
    const uint32_t baud = m.SendPort.BaudRate;
    const ComTimeoutsMs timeouts = ComTimeoutsFor(kComModeSend, m.SendPort.TimeoutMinutes);
    auto shared = shared_;
    auto port = port_;
    AppState* s = &state();
    HWND window = hwnd();
    // A cancel left on the port by an earlier stop would end this send at once.
    port->ResetCancel();
    shared->control.stop.store(0);
    shared->control.bytes.store(0);
    SetTimer(hwnd(), kProgressTimer, kProgressMs, nullptr);
    send_.Start([shared, port, bytes, baud, timeouts, s, window] {
        const SendResult r = SendBytes(*port, bytes->data(), static_cast<uint32_t>(bytes->size()),
                                       baud, timeouts, shared->control, nullptr);
        // The result is stored for the window thread; messages are shown from the worker and only
        // for a send that was not stopped.
        shared->sent = r;
        if (!r.stopped) {
            for (const LinkMessage& m : SendMessages(r)) {
                ShowMessageText(*s, MessageStyle{nullptr, MB_OK | IconFlags(m.icon)}, m.text,
                                m.caption);
            }
        }
        // A complete send has drained the output; purging it again would
        // lose what a pty peer has not read yet.
        port->Purge(!r.complete);
        shared->status.Set(kLampSending, false);
        shared->status.repaintNeeded.store(1);
        if (!r.stopped) {
            // A stopped send gets no finished message: whoever stopped it has already cleaned up.
            PostMessageW(window, kMsgSendFinished, 0, 0);
        }
    });
}

void Rs232Window::OnSendFinished() {
    send_.Stop("SendWorker");
    KillTimer(hwnd(), kProgressTimer);
    shared_->status.Set(kLampConnected, true);
    shared_->status.Set(kLampSending, false);
    Repaint();
    // The monitor stop closes the port; kConfigSent is not kConfigSend, so OpenForSending then
    // opens it afresh after a 500 ms pause.
    StopMonitor();
    Sleep(500);
    config_ = kConfigSent;
    OpenForSending();
    sendInProgress_ = false;
    RefreshStatus(true);
}

// ---------------------------------------------------------------- reception

void Rs232Window::ArmReception() {
    // No reception while a send runs. The buffer, the editor and the file link are cleared so the
    // received text starts empty and belongs to no file.
    if (sendInProgress_) {
        return;
    }
    receptionArmed_ = true;
    fileOpen_ = false;
    SetTitle();
    ClearBuffer();
    byteCount_ = 0;
    SetEditorText(u"", kRs232EditorLimit);
    SetModified(false);
    StartReception();
}

void Rs232Window::StartReception() {
    if (!portPresent_ || receive_.Running() || !buffer()) {
        receptionArmed_ = false;
        return;
    }
    OpenForReceiving();
    // Retry once, with config_ cleared so the second call is not skipped.
    if (!port_) {
        config_ = kConfigNone;
        OpenForReceiving();
    }
    if (!port_) {
        receptionArmed_ = false;
        return;
    }
    shared_->status.Set(kLampWaiting, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
    const MachineProfile& m = *Machine();
    // Both flags are cleared so no request from an earlier transfer ends this one; the idle limit
    // comes from the machine's transfer timeout.
    shared_->control.stop.store(0);
    shared_->control.cancel.store(0);
    shared_->control.idleLimit = m.TransferTimeout;
    port_->ResetCancel();
    auto shared = shared_;
    auto port = port_;
    AppState* s = &state();
    HWND window = hwnd();
    // The worker writes straight into the NC buffer; the texts it shows are looked up here on the
    // window thread and copied into it.
    char* text = buffer()->Text;
    LinkTexts texts;
    texts.library = s->LanguageModuleLoaded != 0;
    texts.bytesReceived = Text(*s, IDS_RS232_BYTES_RECEIVED);
    texts.readyCaption = Text(*s, IDS_RS232_READY_CAPTION);
    SetTimer(hwnd(), kProgressTimer, kProgressMs, nullptr);
    receive_.Start([shared, port, s, window, text, texts] {
        const ReceiveResult r = ReceiveBytes(*port, text, kReceiveCapacity, shared->control,
                                             [&] { PostMessageW(window, kMsgFirstByte, 0, 0); });
        shared->received = r;
        // A stopped reception returns without lamps, messages, purge or the finished message.
        if (r.end == ReceiveEnd::Stopped) {
            return;
        }
        shared->status.Set(kLampReceiving, false);
        shared->status.repaintNeeded.store(1);
        for (const LinkMessage& m : ReceptionMessages(r, texts)) {
            ShowMessageText(*s, MessageStyle{nullptr, MB_OK | IconFlags(m.icon)}, m.text,
                            m.caption);
        }
        port->Purge();
        PostMessageW(window, kMsgReceptionFinished, 0, 0);
    });
}

void Rs232Window::OnFirstByte() {
    if (!receptionArmed_) {
        return; // posted before an abort
    }
    shared_->status.Set(kLampWaiting, false);
    shared_->status.Set(kLampReceiving, true);
    UpdateStatusLamps(shared_->status);
    Repaint();
}

// The received text goes into the editor and, when the user names one, a
// file; zero bytes show as blanks.
void Rs232Window::OnReceptionFinished() {
    receive_.Stop("ReceiveWorker");
    KillTimer(hwnd(), kProgressTimer);
    NcTextBuffer* b = buffer();
    // count is what arrived; kept is clamped to kNcTextCapacity - 1.
    const uint32_t count = shared_->received.count;
    const uint32_t kept = count < kNcTextCapacity ? count : kNcTextCapacity - 1;
    if (b) {
        // Zero bytes become blanks before the save, which writes only up to the first zero byte.
        ZerosToBlanks(b->Text, count, kNcTextCapacity);
        b->ByteCount = kept;
        byteCount_ = kept;
        // If no name is given or the write fails, the text is still shown but stays unbound to any
        // file.
        const std::u16string path = AskFileName(true);
        if (!path.empty() && WriteReplacing(path, false)) {
            fileName_ = path.substr(0, 255);
            fileOpen_ = true;
            SetTitle();
        }
        ShowBuffer();
        if (kept == 0) {
            // ShowBuffer shows the empty-file notice for zero bytes; the empty text replaces it.
            SetEditorText(u"", kRs232EditorLimit);
        }
    }
    shared_->status.Set(kLampWaiting, false);
    shared_->status.Set(kLampReceiving, false);
    // The reception port is closed and, with config_ cleared, reopened in send mode.
    ClosePort();
    config_ = kConfigNone;
    OpenForSending();
    receptionArmed_ = false;
    SetModified(false);
    RefreshStatus(true);
}

void Rs232Window::PulseLines() {
    if (port_) {
        // The pulse waits with Sleep and writes its trace lines to the debugger output.
        PulseDtrRts(
            *port_, [](uint32_t ms) { Sleep(ms); },
            [](const std::string& line) { OutputDebugStringA(line.c_str()); });
    }
}

void Rs232Window::StopWaiting() {
    // The receive worker is woken and joined first, and its cancel cleared, so the line pulse can
    // use the port before StopAll closes everything.
    shared_->control.stop.store(1);
    if (port_) {
        port_->Cancel();
    }
    receive_.Stop("ReceiveWorker");
    if (port_) {
        port_->ResetCancel();
    }
    PulseLines();
    KillTimer(hwnd(), kProgressTimer);
    StopAll();
    config_ = kConfigReceive;
    OpenForSending();
    Sleep(200);
    receptionArmed_ = false;
    RefreshStatus(true);
}

void Rs232Window::AbortTransfer() {
    // Read before the flags are cleared: it picks which worker to join.
    const bool sending = sendInProgress_;
    shared_->control.stop.store(1);
    if (port_) {
        port_->Cancel();
    }
    (sending ? send_ : receive_).Stop(sending ? "SendWorker" : "ReceiveWorker");
    sendInProgress_ = false;
    receptionArmed_ = false;
    if (port_) {
        port_->ResetCancel();
    }
    PulseLines();
    StopAll();
    config_ = kConfigReceive;
    OpenForSending();
    Sleep(200);
    // The partial text in the NC buffer is dropped along with the byte count.
    ClearBuffer();
    byteCount_ = 0;
    RefreshStatus(true);
}

// Escape: a running reception ends with what has arrived; a waiting one
// stops waiting.
void Rs232Window::CancelReception() {
    // While bytes are arriving, the cancel flag and a port cancel end the read, and the worker's
    // own end path handles the rest; a reception still waiting for its first byte is stopped
    // outright.
    if (shared_->control.receiving.load()) {
        shared_->control.cancel.store(1);
        if (port_) {
            port_->Cancel();
        }
    } else if (receptionArmed_) {
        StopWaiting();
    }
}

} // namespace lvt::rs232
