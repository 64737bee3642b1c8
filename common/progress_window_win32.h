#pragma once
// The progress window (dialog 432): a bar and a line of text shown while a
// long operation runs (range paste and its save, the colouring of an NC
// program). It lives for one operation. With a step count the bar shows how
// far the work is:
//
//     ProgressWindow progress(s, hwnd, IDS_TDW_SAVING, count);
//     for (...) progress.Step(done);
//
// In marquee mode the bar runs while the work goes on in a thread of its
// own; the caller's thread keeps the progress window painted and answers
// nothing else until the work is done:
//
//     ProgressWindow progress(s, hwnd, ProgressWindow::Marquee{IDS_RS232_COLOURING});
//     progress.Run([&] { ... });
#include <windows.h>

#include "app/app_state.h"

#include <cstdint>
#include <functional>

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
    // Runs work in a worker thread and returns when it has ended, keeping
    // this window painted meanwhile. Without a thread the work runs here.
    // work must not touch windows of the calling thread.
    void Run(const std::function<void()>& work);
    HWND hwnd() const { return hwnd_; }

  private:
    HWND Create(HWND owner);

    const AppState& state_;
    HWND hwnd_ = nullptr;
};

} // namespace lvt
