// The dividing-head window: keeps N, A and k as they are typed, lets the
// calculation module search the machine's hole circles and writes the
// results, the report and the saved inputs. Everything every function window
// does alike is the window kit's.
#include "calculators/dividing_head_window.h"

#include "calculators/dividing_head.h"
#include "common/format.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "settings/lvt_options.h"

#include <optional>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// N and k are whole numbers, A a decimal; none of them negative.
constexpr InputFieldSpec kFields[] = {
    {IDC_TA_DIVISIONS, FieldKind::Whole, kCheckPositive},
    {IDC_TA_ANGLE, FieldKind::Decimal, kCheckPositive},
    {IDC_TA_CRANK_RATIO, FieldKind::Whole, kCheckPositive},
};

constexpr int kResults[] = {
    IDC_TA_FULL_TURNS, IDC_TA_HOLES, IDC_TA_ON_CIRCLE, IDC_TA_NEEDED_CIRCLE, IDC_TA_DIVISION_ANGLE,
};

constexpr FunctionWindowSpec kSpec = {
    kTaWindowCode, IDC_TA_EXIT, kTaTitleText, kTaControlTexts, kTaToolTips, kFields, kResults,
};

// ---------------------------------------------------------------- window

class TaWindow : public FunctionWindow {
  public:
    TaWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override;
    bool SaveInputs() override;
    void OnMachineChanged() override { ShowMachine(); }
    // The Options dialog may have changed the profile's ratio and circles.
    void OnOptionsChanged() override { ShowMachine(); }

    void LoadMachine();
    void ShowMachine();
    bool WriteTaReport(const DividingHeadResults& r, bool open);

    DividingHeadInputs inputs_;
    TaMachineData machine_;
    bool autoOpen_ = false;
    std::optional<DividingHeadResults> results_; // of the last calculation
};

void TaWindow::LoadMachine() {
    if (const LVT_Options* o = state().Options) {
        machine_ = LoadTaMachineData(ActiveMachine(*o));
    }
}

// The profile's ratio replaces the one in use, unless it is 0.
void TaWindow::ShowMachine() {
    LoadMachine();
    inputs_.crankRatio = TypedCrankRatio(machine_.crankRatio, inputs_.crankRatio);
    SetField(IDC_TA_CRANK_RATIO, Format("%i", machine_.crankRatio));
}

// Called for the window's own writes too: what the fields show is what is
// calculated.
void TaWindow::OnFieldChanged(int id) {
    switch (id) {
    case IDC_TA_DIVISIONS: inputs_.divisions = static_cast<int32_t>(Value(id)); break;
    case IDC_TA_ANGLE: {
        inputs_.angle = static_cast<float>(Value(id));
        std::u16string text = Field(id);
        StripSpaces(text);
        inputs_.angleDecimals = CountTypedDecimals(text);
        break;
    }
    case IDC_TA_CRANK_RATIO:
        inputs_.crankRatio = TypedCrankRatio(static_cast<int32_t>(Value(id)), inputs_.crankRatio);
        break;
    default: break;
    }
}

bool TaWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveDividingHeadInputs(inputs_, autoOpen_, state().UsedWindowData->TaInputs);
    }
    return true;
}

// ---------------------------------------------------------------- calculation

bool TaWindow::WriteTaReport(const DividingHeadResults& r, bool open) {
    return WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildDividingHeadReport(r, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// N and A both set: the message, and nothing changes; both 0: nothing.
void TaWindow::Calculate() {
    const DividingHeadCalculation c = CalculateDividingHead(inputs_, machine_.holeCircles);
    if (c.outcome == TaOutcome::BothInputsSet) {
        StopMessage(kTaBothInputsSetText, kTaMessageCaption, kTaBuiltInCaption);
        return;
    }
    if (c.outcome != TaOutcome::Calculated) {
        return;
    }
    SetFields(DividingHeadResultTexts(c.results, Text(state(), IDS_ERROR)));
    results_ = c.results;
    WriteTaReport(c.results, autoOpen_);
}

// ---------------------------------------------------------------- set-up

// The active machine, then the saved inputs (or the profile's ratio and the
// settings' auto-open flag the first time, which marks the part valid).
void TaWindow::OnInit() {
    LoadMachine();
    TaSavedInputs unused = {};
    TaSavedInputs& part = state().UsedWindowData ? state().UsedWindowData->TaInputs : unused;
    const bool settingsAutoOpen = state().Options && state().Options->OpenReportsAutomatically;
    const TaRestoredInputs r =
        RestoreDividingHeadInputs(part, machine_.crankRatio, settingsAutoOpen);
    inputs_.divisions = r.divisions;
    inputs_.angle = r.angle;
    inputs_.crankRatio = r.crankRatio;
    SetFields(r.fields);
    // A field that showed its text already sent no change: read all three.
    for (const InputFieldSpec& f : kFields) {
        OnFieldChanged(f.id);
    }
    autoOpen_ = r.autoOpen;
    CheckDlgButton(hwnd(), IDC_TA_AUTO_OPEN, autoOpen_ ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------- commands

bool TaWindow::OnCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_TA_CALCULATE: Calculate(); return true;
    case IDC_TA_REPORT:
        // The report of the last results, written anew; nothing before a calculation.
        if (results_) {
            WriteTaReport(*results_, true);
        }
        return true;
    case IDC_TA_AUTO_OPEN:
        autoOpen_ = IsDlgButtonChecked(hwnd(), IDC_TA_AUTO_OPEN) == BST_CHECKED;
        return true;
    default: return false;
    }
}

} // namespace

INT_PTR CALLBACK DividingHeadDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<TaWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
