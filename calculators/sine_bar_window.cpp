// The sine-bar window: keeps length, angle and height as they are typed (in
// the display unit), lets the calculation module work out the missing one and
// writes it back, with the report and the saved inputs. Everything every
// function window does alike is the window kit's.
#include "calculators/sine_bar_window.h"

#include "calculators/sine_bar.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "settings/lvt_options.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Each field is an input or, left at 0, the result; none is negative. The
// lengths take inch fractions in inch mode.
constexpr InputFieldSpec kFields[] = {
    {IDC_SLN_LENGTH, FieldKind::Length, kCheckPositive},
    {IDC_SLN_ANGLE, FieldKind::Decimal, kCheckPositive},
    {IDC_SLN_HEIGHT, FieldKind::Length, kCheckPositive},
};

// Angle and height: the one is calculated from the other.
constexpr int kPairedFields[] = {IDC_SLN_ANGLE, IDC_SLN_HEIGHT};

constexpr FunctionWindowSpec kSpec = {
    kSlnWindowCode, IDC_SLN_EXIT, kSlnTitleText, kSlnControlTexts, kSlnToolTips,
    kFields,        {},           kPairedFields,
};

// ---------------------------------------------------------------- window

class SlnWindow : public FunctionWindow {
  public:
    SlnWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override;
    // Angle and height show "0" and count as 0.
    void OnClearPair(int field) override;
    bool SaveInputs() override;
    // The saved inputs once more, in the unit of the settings, with their
    // auto-open flag.
    void OnOptionsChanged() override { Restore(true); }

    bool SettingsAutoOpen() const;
    void Restore(bool autoOpenFromSettings);
    void ShowFailure(SineBarOutcome outcome);
    bool WriteSlnReport(bool open);

    // The window writes its fields quietly: the value is in bar_ already, and
    // read back from the "%.3f" text it would lose its decimals.
    SineBarState bar_;
    bool autoOpen_ = false;
};

bool SlnWindow::SettingsAutoOpen() const {
    return state().Options && state().Options->OpenReportsAutomatically != 0;
}

void SlnWindow::OnFieldChanged(int id) {
    const float v = static_cast<float>(Value(id));
    switch (id) {
    case IDC_SLN_LENGTH: bar_.length = v; break;
    case IDC_SLN_ANGLE: bar_.angle = v; break;
    case IDC_SLN_HEIGHT: bar_.height = v; break;
    default: break;
    }
}

void SlnWindow::OnClearPair(int) {
    bar_.angle = 0;
    bar_.height = 0;
    SetFieldsQuietly({{IDC_SLN_ANGLE, u"0"}, {IDC_SLN_HEIGHT, u"0"}});
}

bool SlnWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveSineBarInputs(bar_, autoOpen_, state().UsedWindowData->SlnInputs);
    }
    return true;
}

// ---------------------------------------------------------------- calculation

bool SlnWindow::WriteSlnReport(bool open) {
    return WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildSineBarReport(bar_, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

void SlnWindow::ShowFailure(SineBarOutcome outcome) {
    if (const uint32_t text = SineBarMessageText(outcome)) {
        StopMessage(text, kSlnMessageCaption, kSlnBuiltInCaption);
    }
}

// The computed (or, after a failure, cleared) field first, then the message;
// only a successful calculation leaves a report.
void SlnWindow::Calculate() {
    const SineBarCalculation c = CalculateSineBar(bar_);
    bar_ = c.state;
    SetFieldsQuietly(c.fields);
    ShowFailure(c.outcome);
    if (c.Succeeded()) {
        WriteSlnReport(autoOpen_);
    }
}

// ---------------------------------------------------------------- set-up

void SlnWindow::Restore(bool autoOpenFromSettings) {
    SlnSavedInputs unused = {};
    SlnSavedInputs& part = state().UsedWindowData ? state().UsedWindowData->SlnInputs : unused;
    const SlnRestoredInputs r = RestoreSineBarInputs(part, lengthUnit(), SettingsAutoOpen());
    bar_ = r.state;
    SetFieldsQuietly(r.fields);
    autoOpen_ = autoOpenFromSettings ? SettingsAutoOpen() : r.autoOpen;
    CheckDlgButton(hwnd(), IDC_SLN_AUTO_OPEN, autoOpen_ ? BST_CHECKED : BST_UNCHECKED);
}

void SlnWindow::OnInit() {
    Restore(false);
    ShowSketch(kSlnSketchResource, kSlnSketchX, kSlnSketchY, kSlnSketchWidth, kSlnSketchHeight);
}

// ---------------------------------------------------------------- commands

bool SlnWindow::OnCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_SLN_CALCULATE: Calculate(); return true;
    case IDC_SLN_REPORT: WriteSlnReport(true); return true;
    case IDC_SLN_AUTO_OPEN:
        autoOpen_ = IsDlgButtonChecked(hwnd(), IDC_SLN_AUTO_OPEN) == BST_CHECKED;
        return true;
    default: return false;
    }
}

} // namespace

INT_PTR CALLBACK SineBarDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<SlnWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
