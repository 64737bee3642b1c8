#pragma once
// The progress window (dialog 432): a bar and a line of text shown while a
// long operation runs on the UI thread (range paste and its save, later the
// renumbering of NC lines). It lives for one operation:
//
//     ProgressWindow progress(s, hwnd, IDS_TDW_SAVING, count);
//     for (...) progress.Step(done);
#include <windows.h>

#include "app/app_state.h"

#include <cstdint>

namespace lvt {

class ProgressWindow {
  public:
    // total is the number of steps of the bar (at least 1).
    ProgressWindow(const AppState& s, HWND owner, uint32_t textId, int total);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Step(int done);
    void SetText(uint32_t textId);
    HWND hwnd() const { return hwnd_; }

  private:
    const AppState& state_;
    HWND hwnd_ = nullptr;
};

} // namespace lvt
