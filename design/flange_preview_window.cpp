// The flange window's preview pane: its window class, painting and the
// widening of the dialog when it is shown.
#include "design/flange_preview_window.h"

#include <objbase.h>
#include <gdiplus.h>

#include "resources/fla_ids.h"

namespace lvt {
namespace {

// Registration and CreateWindowExW both use this name, so the two must stay the same.
constexpr wchar_t kPreviewClass[] = L"LurventikoFlangePreview";

// The pane pointer comes from GWLP_USERDATA, which Create sets only after the window exists, so
// messages sent during creation see null and paint nothing. Exceptions are caught and logged, then
// DefWindowProcW handles the message.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* pane = reinterpret_cast<FlangePreviewPane*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_ERASEBKGND) {
            return 1; // WM_PAINT fills the whole area
        }
        if (msg == WM_PRINTCLIENT) { // PrintWindow, and a picture of it in a bitmap
            if (pane && wp) {
                pane->Paint(hwnd, reinterpret_cast<HDC>(wp));
            }
            return 0;
        }
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc && pane) {
                pane->Paint(hwnd, dc);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
    } catch (...) {
        OutputDebugStringW(L"Lurventiko flange preview: painting failed\n");
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

// It lies right of the template, where the window grows to.
void FlangePreviewPane::Create(HWND dialog) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Being static, the class is registered once per process, and an existing class also counts as
    // success. A failed registration is kept too, so every later Create returns with hwnd_ still
    // null.
    static const bool registered = [instance] {
        WNDCLASSEXW c = {};
        c.cbSize = sizeof c;
        c.lpfnWndProc = PreviewProc;
        c.hInstance = instance;
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.lpszClassName = kPreviewClass;
        return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) {
        return;
    }
    // There is no WS_VISIBLE style, so the pane stays hidden until Toggle shows it.
    hwnd_ = CreateWindowExW(0, kPreviewClass, L"", WS_CHILD | WS_BORDER, kFlaPreviewLeft,
                            kFlaPreviewTop, kFlaPreviewWidth, kFlaPreviewHeight, dialog,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FLA_PREVIEW_AREA)),
                            instance, nullptr);
    if (hwnd_) {
        // PreviewProc finds this object through the window, so the pane must stay at this address
        // while the window lives.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

void FlangePreviewPane::Toggle(HWND dialog) {
    if (!hwnd_) {
        return;
    }
    shown_ = !shown_;
    RECT r = {};
    GetWindowRect(dialog, &r);
    // If the dialog is 600 pixels wide and the widening is 300, it becomes 900 when shown and 600
    // again when hidden.
    const int width = r.right - r.left + (shown_ ? kFlaPreviewWidening : -kFlaPreviewWidening);
    SetWindowPos(dialog, nullptr, 0, 0, width, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, shown_ ? SW_SHOW : SW_HIDE);
}

void FlangePreviewPane::Repaint() {
    if (hwnd_) {
        // Erasing is requested, but WM_ERASEBKGND returns 1, so Paint's FillRect does the
        // clearing.
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void FlangePreviewPane::SetZoom(float zoom) {
    zoom_ = zoom;
    Repaint();
}

void FlangePreviewPane::Paint(HWND preview, HDC dc) {
    RECT r = {};
    GetClientRect(preview, &r);
    // The white fill comes before GDI+ starts, so the pane is cleared even if GDI+ fails.
    FillRect(dc, &r, WhiteBrush());
    if (!gdiplus_.Start()) {
        return;
    }
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    // Shapes are rebuilt from the record on every paint and mapped to the client size, whose left
    // and top are 0.
    for (const PixelShape& s :
         MapFlangePreview(BuildFlangePreview(rec_), r.right, r.bottom, zoom_)) {
        if (s.kind == PreviewShape::Kind::Circle) {
            graphics.DrawEllipse(&pen, s.left, s.top, s.size, s.size);
        } else {
            graphics.DrawLine(&pen, s.x1, s.y1, s.x2, s.y2);
        }
    }
}

} // namespace lvt
