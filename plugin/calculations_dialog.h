#pragma once
// The calculations window of the calculations library: one object per open
// dialog, attached at WM_INITDIALOG. calculations_dialog.cpp holds its set-up,
// commands and window switching; calculations_rows_dialog.cpp the rows, the
// search, the calculation and the sketch.
#include <windows.h>

#include "app/app_state.h"
#include "common/ui_win32.h"
#include "plugin/mic_calculations.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lvt {

struct MicCalcList;
struct UsedWindowData;

// The library's own module: its dialog, menu and sketches.
inline HINSTANCE MicModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

class MicWindow {
  public:
    MicWindow(HWND hwnd, AppState& s) : hwnd_(hwnd), s_(&s) {}
    ~MicWindow();
    MicWindow(const MicWindow&) = delete;
    MicWindow& operator=(const MicWindow&) = delete;
    void Start() { OnInit(); }
    INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);

  private:
    AppState& S() const { return *s_; }
    HWND Main() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(s_->MainWindow)); }
    MicCalcList* List() const { return s_->MicCalcList; }
    UsedWindowData* Used() const { return s_->UsedWindowData; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    void Show(int id, bool shown) { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }
    void Enable(int id, bool on) { EnableWindow(Item(id), on ? TRUE : FALSE); }
    void SetText(int id, std::u16string_view text) { SetFieldText(hwnd_, id, text); }

    // set-up, commands and switching
    void OnInit();
    bool OnCommand(int id, int code);
    bool OnEditMenu(int id);
    void SetPosition();
    void LoadTexts();
    void MakeToolTips();
    void DestroyTip(uint32_t slot);
    void Return();
    void OptionsChanged(AppState* s);
    void ShowPopup();
    void Open(uint32_t code, WindowSwitchRequest& request);
    void ExitRequest();
    void ApplyHandover();

    // rows, search, calculation and sketch
    void FillList();
    void FillCombo(int count);
    void SelectCombo(int position);
    void Layout();
    void Calculate();
    void CopyResult();
    void Restore();
    void SaveInputs();
    void OnSearch();
    void OnComboSelection();
    void OnInputChanged(int row);
    void CheckDecimals(int row);
    void ClearResults();
    void ShowNoRows();
    void Paint();
    void SetSketch(const MicSketch& sketch);

    HWND hwnd_;
    AppState* s_;
    std::array<MicRowValue, kMicRows> rows_{};
    uint8_t selected_ = 0;
    int shown_ = 0; // entries in the combo box
    std::u16string copyText_;
    bool initialising_ = true;
    bool copyUnits_ = false;
    bool calculated_ = false;
    bool returnVisible_ = false;
    bool searching_ = true; // the search box's changes run the search
    bool toolTipsMade_ = false;
    float pitchResult_ = 0;
    uint32_t handoverCalc5_ = 0;
    HMENU menu_ = nullptr;
    GdiplusSession gdiplus_;
    OwnedPicture sketch_; // destroyed before GDI+ stops
    MicSketch sketchPlace_{};
};

} // namespace lvt
