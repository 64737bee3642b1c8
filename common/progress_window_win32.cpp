#include "common/progress_window_win32.h"

#include "common/texts.h"
#include "common/wstr_win32.h"
#include "resources/tdw_ids.h"
#include "text_ids.h"

#include <commctrl.h>

#include <atomic>
#include <exception>
#include <thread>

namespace lvt {

namespace {

INT_PTR CALLBACK ProgressProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Lets the window paint (and its marquee move, which runs on a timer of the
// bar) without handing the user's clicks to other windows.
void PaintNow(HWND hwnd) {
    MSG m;
    while (PeekMessageW(&m, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&m);
    while (PeekMessageW(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        DispatchMessageW(&m);
    UpdateWindow(hwnd);
}

constexpr UINT kMarqueeMs = 30;

} // namespace

HWND ProgressWindow::Create(HWND owner) {
    return CreateDialogParamW(reinterpret_cast<HINSTANCE>(state_.Instance),
                              MAKEINTRESOURCEW(IDD_PROGRESS), owner, ProgressProc, 0);
}

ProgressWindow::ProgressWindow(const AppState& s, HWND owner, uint32_t textId, int total)
    : state_(s) {
    hwnd_ = Create(owner);
    if (!hwnd_)
        return;
    SetWindowTextW(hwnd_, W(Text(s, IDS_PROGRESS_TITLE).c_str()));
    SendDlgItemMessageW(hwnd_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, total < 1 ? 1 : total);
    SetText(textId);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    PaintNow(hwnd_);
}

ProgressWindow::ProgressWindow(const AppState& s, HWND owner, Marquee marquee) : state_(s) {
    hwnd_ = Create(owner);
    if (!hwnd_)
        return;
    SetWindowTextW(hwnd_, W(Text(s, marquee.titleId).c_str()));
    HWND bar = GetDlgItem(hwnd_, IDC_PROGRESS_BAR);
    SetWindowLongPtrW(bar, GWL_STYLE, GetWindowLongPtrW(bar, GWL_STYLE) | PBS_MARQUEE);
    SendMessageW(bar, PBM_SETMARQUEE, TRUE, kMarqueeMs);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    PaintNow(hwnd_);
}

ProgressWindow::~ProgressWindow() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void ProgressWindow::Step(int done) {
    if (!hwnd_)
        return;
    SendDlgItemMessageW(hwnd_, IDC_PROGRESS_BAR, PBM_SETPOS, done, 0);
    PaintNow(hwnd_);
}

void ProgressWindow::SetText(uint32_t textId) {
    if (hwnd_) {
        SetDlgItemTextW(hwnd_, IDC_PROGRESS_TEXT, W(Text(state_, textId).c_str()));
        PaintNow(hwnd_);
    }
}

void ProgressWindow::Run(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done.store(true);
        });
    } catch (...) {
        work();
        return;
    }
    while (!done.load()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kMarqueeMs, QS_PAINT | QS_TIMER);
        if (hwnd_)
            PaintNow(hwnd_);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lvt
