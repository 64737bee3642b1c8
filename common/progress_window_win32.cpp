#include "common/progress_window_win32.h"

#include "common/texts.h"
#include "common/wstr_win32.h"
#include "resources/tdw_ids.h"
#include "text_ids.h"

#include <commctrl.h>

namespace lvt {

namespace {

INT_PTR CALLBACK ProgressProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Lets the window paint without handing the user's clicks to other windows.
void PaintNow(HWND hwnd) {
    MSG m;
    while (PeekMessageW(&m, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&m);
    UpdateWindow(hwnd);
}

} // namespace

ProgressWindow::ProgressWindow(const AppState& s, HWND owner, uint32_t textId, int total)
    : state_(s) {
    hwnd_ = CreateDialogParamW(reinterpret_cast<HINSTANCE>(s.Instance),
                               MAKEINTRESOURCEW(IDD_PROGRESS), owner, ProgressProc, 0);
    if (!hwnd_)
        return;
    SetWindowTextW(hwnd_, W(Text(s, IDS_PROGRESS_TITLE).c_str()));
    SendDlgItemMessageW(hwnd_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, total < 1 ? 1 : total);
    SetText(textId);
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

} // namespace lvt
