#pragma once
// The flange window's preview: a child window right of the dialog template,
// hidden until "Vorschau", that draws the holes and circles of the last
// calculation at a zoom the window sets.
#include <windows.h>

#include "common/ui_win32.h"
#include "design/flange.h"

namespace lvt {

class FlangePreviewPane {
  public:
    // rec is the window's record of the last calculation; it outlives the pane.
    explicit FlangePreviewPane(const FlangeRecord& rec) : rec_(rec) {}
    FlangePreviewPane(const FlangePreviewPane&) = delete;
    FlangePreviewPane& operator=(const FlangePreviewPane&) = delete;

    // Makes the hidden child of dialog; without it the other calls do nothing.
    void Create(HWND dialog);
    // Shows or hides the preview; the dialog grows or shrinks to make room.
    void Toggle(HWND dialog);
    void Repaint();
    float zoom() const { return zoom_; }
    void SetZoom(float zoom);
    // The record about the flange centre at the client centre, black pens
    // one pixel wide on white.
    void Paint(HWND preview, HDC dc);

  private:
    const FlangeRecord& rec_;
    HWND hwnd_ = nullptr;
    bool shown_ = false;
    float zoom_ = kZoomStart;
    GdiplusSession gdiplus_;
};

} // namespace lvt
