// The RS232 window's class, shared by the files that implement it:
// rs232_window.cpp (set-up, commands, messages), rs232_editor_window.cpp
// (editor and file) and rs232_link_window.cpp (port, send and reception).
#pragma once

#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include "app/app_state.h"
#include "common/function_window_win32.h"
#include "nc/nc_text_buffer.h"
#include "nc/renumber_dialog.h"
#include "nc/rs232_window_texts.h"
#include "nc/serial_link_win32.h"
#include "nc/serial_transfer.h"
#include "settings/lvt_options.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace lvt::rs232 {

// Messages of the workers (posted).
constexpr UINT kMsgSendFinished = WM_APP + 21;
constexpr UINT kMsgReceptionFinished = WM_APP + 22;
constexpr UINT kMsgFirstByte = WM_APP + 23;
// A character typed into the read-only editor of an external mode (posted, so
// that the editor's own key handling ends before the external program runs).
constexpr UINT kMsgOpenExternal = WM_APP + 24;
constexpr UINT_PTR kProgressTimer = 7021;
constexpr UINT kProgressMs = 100;
constexpr DWORD kGraceMs = 1000;

// Port configurations.
constexpr uint8_t kConfigNone = 0;
constexpr uint8_t kConfigSend = 1;
constexpr uint8_t kConfigReceive = 2;
constexpr uint8_t kConfigSent = 3;

constexpr FunctionWindowSpec kSpec = {
    kRs232WindowCode, 0, 0, kRs232ControlTexts, kRs232ToolTips, {}, {},
};

// ---------------------------------------------------------------- workers

// What the window and its workers share; a worker that outlives its grace
// time keeps it (and its port) alive until it ends.
struct LinkShared {
    TransferControl control;
    LinkStatus status;
    std::atomic<uint8_t> monitorRunning{0};
    ReceiveResult received; // written by the reception before it posts its end
    SendResult sent;
};

// A worker thread that can be waited for with a limit.
class Worker {
  public:
    ~Worker() { Stop("worker"); }
    bool Running() const { return thread_.joinable() && !done_->load(); }
    template <typename F> bool Start(F work) {
        Stop("worker");
        done_ = std::make_shared<std::atomic<bool>>(false);
        auto done = done_;
        try {
            thread_ = std::thread([done, work]() mutable {
                work();
                done->store(true);
            });
        } catch (...) {
            return false;
        }
        return true;
    }
    // Waits up to the grace time; a thread that has not ended by then is let
    // go with a debug line (it holds what it uses).
    void Stop(const char* name) {
        if (!thread_.joinable()) {
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMs);
        while (!done_->load() && std::chrono::steady_clock::now() < until) {
            Sleep(5);
        }
        if (done_->load()) {
            thread_.join();
        } else {
            std::string line = std::string("RS232: ") + name + " did not end within 1000 ms\n";
            OutputDebugStringA(line.c_str());
            thread_.detach();
        }
    }

  private:
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(true);
};

inline UINT IconFlags(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    default: return MB_ICONINFORMATION;
    }
}

// ---------------------------------------------------------------- window

class Rs232Window : public FunctionWindow {
  public:
    Rs232Window(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}
    ~Rs232Window() override {
        StopAll();
        if (buffer()) {
            buffer()->Editor = 0;
        }
    }

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    bool OnMenuCommand(UINT id) override;
    bool SaveInputs() override;
    void OnMachineChanged() override { ReopenForSending(); }
    void OnOptionsChanged() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

    // ------------------------------------------------ set-up and texts
    MachineProfile* Machine() const;
    void SetEditorMode();
    void SetTitle();
    void Paint();
    void ShowTransferMenu();
    std::u16string SendTimeTip();
    void MakeSendTip();
    int Box(std::u16string_view text, std::u16string_view caption, UINT flags, HWND owner);
    int Box(uint32_t text, uint32_t caption, UINT flags);

    // ------------------------------------------------ editor and file
    void CreateEditor();
    void SetEditorText(const std::u16string& text, uint32_t limit);
    std::u16string EditorText() const;
    uint32_t EditorLength() const;
    void EditorToNcText();
    void ClearBuffer();
    uint32_t ReadFileIntoBuffer(const std::u16string& path);
    void ShowBuffer();
    void LoadFile(const std::u16string& path);
    void Load();
    void Reload();
    bool Save();
    bool WriteReplacing(const std::u16string& path, bool keepBackup);
    std::u16string AskFileName(bool save) const;
    void OpenInExternalEditor(bool saveFirst);
    void RefreshStatus(bool force = false);
    void OnDropFiles(HDROP drop);
    void SetModified(bool modified);

    // ------------------------------------------------ colouring
    // (rs232_colouring_window.cpp)
    // Recolour the line with the caret and the one before (posted after a
    // typed character, so that the editor has taken it in).
    static constexpr UINT kMsgRecolourCaret = WM_APP + 40;
    // The watcher: once a second, the lines typed in since the editor had
    // the focus last are recoloured.
    static constexpr UINT_PTR kWatcherTimer = 7040;
    static constexpr UINT kWatcherMs = 1000;
    // Colours the whole text, asking first when it has more than 10000 lines.
    void OfferColouring();
    // Colours the whole text without asking.
    void ColourWholeText();
    // Forgets which lines were typed in since the last recolouring.
    void ClearChangedLines();
    void RecolourLines(uint32_t first, uint32_t last);
    void RecolourCaretLines();
    void RecolourChangedLines();
    void MarkCaretLineChanged();
    void OnEditorKey(const MSGFILTER& filter);
    // Handles the watcher's timer and the recolouring message; sees the
    // editor's keys before the window's own handling (returns false then).
    bool OnColouringMessage(UINT msg, WPARAM wp, LPARAM lp);
    // A new control filled by fill (the undo buffer off, redraw off while
    // it fills) replaces the editor.
    void FillFreshEditor(uint32_t limit, const std::function<void()>& fill);
    bool lineEdited_ = false;     // a character typed since the caret's line was recoloured
    bool editorHadFocus_ = false; // at the watcher's last look
    // ------------------------------------------------ colouring (end)

    // ------------------------------------------------ link
    std::u16string PortName(int32_t mode) const;
    bool OpenPort(int32_t mode);
    void ClosePort();
    void OpenForSending();
    void ReopenForSending();
    void OpenForReceiving();
    void StartMonitor();
    void StopMonitor();
    void StopAll();
    void PrepareSend();
    void StartSend();
    void OnSendFinished();
    void ArmReception();
    void StartReception();
    void OnFirstByte();
    void OnReceptionFinished();
    void StopWaiting();
    void AbortTransfer();
    void CancelReception();
    void PulseLines();
    void Repaint() { InvalidateRect(hwnd(), nullptr, TRUE); }

    // ------------------------------------------------ renumbering and tool data
    // (rs232_renumber_window.cpp)
    struct RenumberRun; // one run of the worker
    void OpenRenumberDialog();
    bool OnRenumberMessage(UINT msg, WPARAM wp, LPARAM lp);
    bool SaveBeforeRenumbering();
    void StartRenumbering();
    void OnRenumberDone(WPARAM run);
    // Cancels a running renumbering; its result is never used.
    void StopRenumbering();
    void PutIntoNcText(std::u16string_view text);
    // Returns whether the editor's typed text became the NC text.
    bool TakeTypedText();
    void UpdateToolsInText();
    void ShowUmlautMessage();

    std::shared_ptr<RenumberLink> renumberLink_ = std::make_shared<RenumberLink>();
    std::shared_ptr<RenumberRun> renumberRun_;
    uint32_t renumberRuns_ = 0;
    Worker renumber_;
    RenumberDialogThread renumberDialog_; // closed and waited for with the window
    // ------------------------------------------------ end of renumbering

    NcTextBuffer* buffer() const { return state().NcTextBuffer; }

    HWND editor_ = nullptr;
    HWND sendTip_ = nullptr;
    HMODULE richEdit_ = nullptr;
    std::u16string fileName_;
    bool fileOpen_ = false;
    bool modified_ = false;
    bool loading_ = false; // the editor is being filled: no modified mark
    uint32_t byteCount_ = 0;
    uint8_t editorMode_ = 1;
    std::u16string statusText_;
    COLORREF statusColour_ = RGB(0, 0, 0);
    uint32_t statusLength_ = 0xFFFFFFFFu;
    std::u16string lampText_[kLampCount];

    uint8_t portPresent_ = 0;
    uint8_t config_ = kConfigNone;
    bool sendInProgress_ = false;
    bool receptionArmed_ = false;
    bool suspended_ = false; // the link was stopped for a modal dialog
    std::shared_ptr<LinkShared> shared_ = std::make_shared<LinkShared>();
    std::shared_ptr<Win32SerialPort> port_;
    Worker send_, receive_, monitor_;
};

} // namespace lvt::rs232
