// The eccentric-turning window: keeps one EccentricTurningState up to date
// from its fields, lets the calculation module press "*Berechnen" on it and
// writes back what it returns, the report and the saved inputs. Everything
// every function window does alike is the window kit's.
#include "calculators/eccentric_turning_window.h"

#include "app/used_window_data.h"
#include "calculators/eccentric_turning.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "reports/report_lines.h"
#include "settings/lvt_options.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Positive lengths; in inch mode also fractions.
constexpr InputFieldSpec kFields[] = {
    {IDC_AMDWS_OFFSET, FieldKind::Length, kCheckPositive},
    {IDC_AMDWS_DIAMETER, FieldKind::Length, kCheckPositive},
    {IDC_AMDWS_THICKNESS, FieldKind::Length, kCheckPositive},
    {IDC_AMDWS_PRODUCIBLE, FieldKind::Length, kCheckPositive},
};

constexpr int kResults[] = {IDC_AMDWS_ERROR};

// "*Korrespondierende Felder löschen" clears the offset and the thickness.
constexpr int kPairedFields[] = {IDC_AMDWS_OFFSET, IDC_AMDWS_THICKNESS};

constexpr FunctionWindowSpec kSpec = {
    kWindowAmdws,   IDC_AMDWS_EXIT, IDS_WINDOW_AMDWS, kAmdwsControlTexts,
    kAmdwsToolTips, kFields,        kResults,         kPairedFields,
};

constexpr RadioOption<AmdwsMode> kModeButtons[] = {
    {IDC_AMDWS_MODE_INPUT, AmdwsMode::ProducibleAsInput},
    {IDC_AMDWS_MODE_INFO, AmdwsMode::ProducibleForInformation},
};

// ---------------------------------------------------------------- window

class AmdwsWindow : public FunctionWindow {
  public:
    AmdwsWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override;
    void OnClearPair(int field) override { SetFieldsQuietly(ClearAmdwsPairedFields(calc_)); }
    bool SaveInputs() override;
    void OnOptionsChanged() override;

    void ReadSettings();
    void Restore();
    void ApplyMode();
    void WriteAmdwsReport(bool open);

    EccentricTurningState calc_;
    bool autoOpen_ = false;
};

void AmdwsWindow::ReadSettings() {
    calc_.lengthUnit = lengthUnit();
    autoOpen_ = state().Options && state().Options->OpenReportsAutomatically != 0;
    CheckDlgButton(hwnd(), IDC_AMDWS_AUTO_OPEN, autoOpen_ ? BST_CHECKED : BST_UNCHECKED);
}

// The radio button, which fields take input, and the labels of the mode.
void AmdwsWindow::ApplyMode() {
    CheckRadioOption(hwnd(), kModeButtons, calc_.mode);
    for (const AmdwsReadOnly& r : AmdwsModeReadOnly(calc_.mode)) {
        SetReadOnly(r.controlId, r.readOnly);
    }
    SetTexts(AmdwsModeLabels(calc_.mode));
}

// The saved part (mode 2 and no texts when it is not valid yet). The state
// already holds the values of the texts.
void AmdwsWindow::Restore() {
    const AmdwsSavedInputs* saved =
        state().UsedWindowData ? &state().UsedWindowData->AmdwsInputs : nullptr;
    SetFieldsQuietly(saved ? RestoreEccentricTurningInputs(*saved, calc_)
                           : std::vector<FieldText>{});
    ApplyMode();
}

void AmdwsWindow::OnInit() {
    ReadSettings();
    Restore();
    UsedWindowData* data = state().UsedWindowData;
    if (data && data->AmdwsInputs.Valid != 1) {
        SaveInputs(); // marks the part valid
    }
}

void AmdwsWindow::OnOptionsChanged() {
    ReadSettings();
    Restore();
}

bool AmdwsWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveEccentricTurningInputs(calc_, autoOpen_, state().UsedWindowData->AmdwsInputs);
    }
    return true;
}

void AmdwsWindow::OnFieldChanged(int id) {
    if (float* value = AmdwsFieldValue(calc_, static_cast<uint16_t>(id))) {
        *value = static_cast<float>(Value(id));
    }
}

// ---------------------------------------------------------------- calculation

void AmdwsWindow::WriteAmdwsReport(bool open) {
    WriteReport(
        [this](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildEccentricTurningReport(calc_, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// Both passes work on the state; their texts are written without change
// handling, or the first pass's texts would bring back what the second
// pass cleared. The report follows every press, the offset message too.
void AmdwsWindow::Calculate() {
    calc_.lengthUnit = lengthUnit();
    const EccentricTurningOutcome out = CalculateEccentricTurning(calc_);
    SetFieldsQuietly(out.fields);
    if (out.offsetMessage) {
        StopMessage(kAmdwsOffsetMessageText, kAmdwsMessageCaption, kAmdwsBuiltInCaption);
    }
    WriteAmdwsReport(autoOpen_);
}

// ---------------------------------------------------------------- commands

bool AmdwsWindow::OnCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_AMDWS_CALCULATE: Calculate(); return true;
    case IDC_AMDWS_REPORT: WriteAmdwsReport(true); return true;
    case IDC_AMDWS_AUTO_OPEN:
        // For this window until the next initialisation; saved with the inputs.
        autoOpen_ = IsDlgButtonChecked(hwnd(), IDC_AMDWS_AUTO_OPEN) == BST_CHECKED;
        return true;
    default: break;
    }
    if (const auto* mode = FindRadioOption(kModeButtons, id)) {
        SetFieldsQuietly(SwitchAmdwsMode(calc_, mode->value));
        ApplyMode();
        return true;
    }
    return false;
}

} // namespace

INT_PTR CALLBACK EccentricTurningDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<AmdwsWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
