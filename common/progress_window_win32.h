#pragma once
// The progress window (dialog 432): a bar and a line of text shown while a
// long operation runs (range paste and its save, the colouring of an NC
// program). It lives for one operation. With a step count the bar shows how
// far the work is:
//
//     ProgressWindow progress(s, hwnd, IDS_TDW_SAVING, count);
//     for (...) progress.Step(done);
//
// In marquee mode the window lives on a thread of its own, so that the
// bar keeps running while the caller's thread is busy with the work:
//
//     ProgressWindow progress(s, hwnd, ProgressWindow::Marquee{IDS_RS232_COLOURING});
//     ... the work ...
#include <windows.h>

#include "app/app_state.h"

#include <cstdint>
#include <thread>

namespace lvt {

class ProgressWindow {
  public:
    // The caption of a marquee window.
    struct Marquee {
        uint32_t titleId;
    };

    // total is the number of steps of the bar (at least 1).
    ProgressWindow(const AppState& s, HWND owner, uint32_t textId, int total);
    ProgressWindow(const AppState& s, HWND owner, Marquee marquee);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Step(int done);
    void SetText(uint32_t textId);
    HWND hwnd() const { return hwnd_; }

  private:
    HWND Create(HWND owner);
    void RunMarquee(uint32_t titleId, RECT over, HANDLE ready);

    const AppState& state_;
    HWND hwnd_ = nullptr;
    std::thread marquee_;
    DWORD marqueeThread_ = 0;
};

} // namespace lvt
