/*
 * Shows a modeless progress dialog in one of two modes. The step constructor creates the dialog on
 * the caller's thread, owned by the caller's window, and Step and SetText repaint it at once
 * because that thread is busy and pumps no messages. The marquee constructor starts a thread that
 * creates an unowned topmost window and signals an event once hwnd_ and the thread's message queue
 * exist. That thread then runs its own message loop until the destructor posts WM_QUIT to it and
 * joins it. Without a thread the destructor destroys the window directly.
 */
#include "common/progress_window_win32.h"

#include "common/texts.h"
#include "common/wstr_win32.h"
#include "resources/tdw_ids.h"
#include "text_ids.h"

#include <commctrl.h>

namespace lvt {

namespace {

// Handles no message itself; TRUE for WM_INITDIALOG lets the system give the default focus.
INT_PTR CALLBACK ProgressProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Lets the window paint without handing the user's clicks to other windows.
void PaintNow(HWND hwnd) {
    MSG m;
    // Only this window's WM_PAINT is taken from the queue, so mouse and key messages stay queued
    // until the caller pumps again; UpdateWindow then paints what is still invalid.
    while (PeekMessageW(&m, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&m);
    UpdateWindow(hwnd);
}

// Milliseconds between marquee animation steps, passed with PBM_SETMARQUEE.
constexpr UINT kMarqueeMs = 30;

} // namespace

HWND ProgressWindow::Create(HWND owner) {
    // An owner of nullptr gives a top-level window with no owner, as the marquee thread needs.
    return CreateDialogParamW(reinterpret_cast<HINSTANCE>(state_.Instance),
                              MAKEINTRESOURCEW(IDD_PROGRESS), owner, ProgressProc, 0);
}

ProgressWindow::ProgressWindow(const AppState& s, HWND owner, uint32_t textId, int total)
    : state_(s) {
    hwnd_ = Create(owner);
    if (!hwnd_)
        return;
    SetWindowTextW(hwnd_, W(Text(s, IDS_PROGRESS_TITLE).c_str()));
    // The upper bound is at least 1, so a total of 0 or below still gives the valid range 0..1.
    SendDlgItemMessageW(hwnd_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, total < 1 ? 1 : total);
    SetText(textId);
    // SW_SHOWNOACTIVATE leaves the keyboard focus in the caller's window.
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    PaintNow(hwnd_);
}

// The window has no owner: an owner on the busy thread would tie the two
// threads' input together. It is put in the middle of the owner's place.
ProgressWindow::ProgressWindow(const AppState& s, HWND owner, Marquee marquee) : state_(s) {
    RECT over = {};
    GetWindowRect(owner, &over);
    // Manual-reset event, initially unsignalled; waiting on it guarantees hwnd_ and marqueeThread_
    // are set before the constructor returns.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready)
        return;
    // If the thread cannot start, the exception is swallowed; marquee_ stays unjoinable and hwnd_
    // null, so Step, SetText and the destructor do nothing.
    try {
        marquee_ = std::thread([this, marquee, over, ready] {
            RunMarquee(marquee.titleId, over, ready);
        });
        WaitForSingleObject(ready, INFINITE);
    } catch (...) {
    }
    CloseHandle(ready);
}

void ProgressWindow::RunMarquee(uint32_t titleId, RECT over, HANDLE ready) {
    // Stored first, for the WM_QUIT the destructor posts to this thread.
    marqueeThread_ = GetCurrentThreadId();
    HWND hwnd = Create(nullptr);
    if (hwnd) {
        SetWindowTextW(hwnd, W(Text(state_, titleId).c_str()));
        HWND bar = GetDlgItem(hwnd, IDC_PROGRESS_BAR);
        // PBS_MARQUEE is added to the bar's style before PBM_SETMARQUEE starts the animation.
        SetWindowLongPtrW(bar, GWL_STYLE, GetWindowLongPtrW(bar, GWL_STYLE) | PBS_MARQUEE);
        SendMessageW(bar, PBM_SETMARQUEE, TRUE, kMarqueeMs);
        RECT r = {};
        GetWindowRect(hwnd, &r);
        // Centres over the owner's rectangle: owner left 100, right 900 and a window 300 wide give
        // x = (100 + 900 - 300) / 2 = 350.
        const int x = (over.left + over.right - (r.right - r.left)) / 2;
        const int y = (over.top + over.bottom - (r.bottom - r.top)) / 2;
        // HWND_TOPMOST keeps the unowned window above the owner it is not tied to.
        SetWindowPos(hwnd, HWND_TOPMOST, x, y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(hwnd);
    }
    // Set even when creation failed, so the waiting constructor sees null and later calls skip the
    // window.
    hwnd_ = hwnd;
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before the caller goes on
    SetEvent(ready);
    if (!hwnd)
        return;
    // Ends on WM_QUIT from the destructor (0) or on an error (-1).
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    DestroyWindow(hwnd);
}

ProgressWindow::~ProgressWindow() {
    // In marquee mode the window belongs to the thread, so the thread is told to quit and destroys
    // it itself before the join.
    if (marquee_.joinable()) {
        if (hwnd_)
            PostThreadMessageW(marqueeThread_, WM_QUIT, 0, 0);
        marquee_.join();
        return;
    }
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

} // namespace lvt
