#pragma once
// The renumbering dialog (dialog 430): the current and the new block-number
// format, the start value and the step. It runs on a thread of its own with
// its own message loop and talks to the RS232 window, which owns the NC text,
// only by posted messages; the window starts the worker that renumbers.
#include <windows.h>

#include "app/app_state.h"

#include <atomic>
#include <memory>

namespace lvt {

// Messages between the dialog, the RS232 window and the worker (all posted;
// the same numbers go to both windows).
//
// dialog -> window. lParam: the dialog. The window keeps the handle.
constexpr UINT kMsgRenumberRegister = WM_APP + 30;
// dialog -> window, relayed back unchanged: the dialog makes its marquee bar.
constexpr UINT kMsgRenumberShowProgress = WM_APP + 31;
// dialog -> window: save the file as it is and start the worker.
constexpr UINT kMsgRenumberRun = WM_APP + 32;
// worker -> window. wParam: the run's number; the result lies in the run.
// window -> dialog. wParam: 1 the new text is in the editor (save it), 0 the
// run ended without one (the file could not be saved first, or it was
// stopped).
constexpr UINT kMsgRenumberDone = WM_APP + 33;
// dialog -> window: stop the worker; its result is never used.
constexpr UINT kMsgRenumberCancel = WM_APP + 34;
// dialog -> window. wParam: 1 save the NC text with a backup, then reload the
// file; 0 reload only (after a cancel: shows the file as it is).
constexpr UINT kMsgRenumberSave = WM_APP + 35;
// dialog -> window. lParam: the dialog, which is gone.
constexpr UINT kMsgRenumberClosed = WM_APP + 36;
constexpr UINT kMsgRenumberFirst = kMsgRenumberRegister;
constexpr UINT kMsgRenumberLast = kMsgRenumberClosed;

// What the dialog's thread and the RS232 window share; either may outlive the
// other.
struct RenumberLink {
    std::atomic<bool> running{false};  // a worker runs (set by the dialog and the worker)
    std::atomic<HWND> dialog{nullptr}; // set and cleared by the dialog's thread
};

// The dialog's thread: started by the RS232 window, ended when the window
// goes (the dialog is closed and waited for).
class RenumberDialogThread {
  public:
    RenumberDialogThread() = default;
    ~RenumberDialogThread() { Close(); }
    RenumberDialogThread(const RenumberDialogThread&) = delete;
    RenumberDialogThread& operator=(const RenumberDialogThread&) = delete;

    // Opens the dialog owned by owner, or brings an open one to the front.
    bool Open(AppState& s, HWND owner, const std::shared_ptr<RenumberLink>& link);
    // Closes the dialog and waits up to two seconds for its thread.
    void Close();

  private:
    HANDLE thread_ = nullptr;
    std::shared_ptr<RenumberLink> link_;
};

} // namespace lvt
