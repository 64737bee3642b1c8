// The cutting-data window: reads its fields into CuttingDataInputs, lets the
// calculation module work and writes the results, the report and the saved
// inputs. Everything every function window does alike is the window kit's.
#include "calculators/cutting_data_window.h"

#include "app/used_window_data.h"
#include "calculators/cutting_data.h"
#include "common/format.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "common/wstr_win32.h"
#include "settings/lvt_options.h"

#include <optional>

namespace lvt {
namespace {

static_assert(kSpindleSpeedCount == kSpeedStepCount, "speed list length");

// ---------------------------------------------------------------- tables

// Every input field takes positive numbers only; the tooth count and the
// plunge percentage whole ones; lengths also as inch fractions in inch mode.
// The ranges (metric) are what a machine tool can plausibly use.
// clang-format off
constexpr InputFieldSpec kFields[] = {
    {IDC_SDR_DIAMETER,       FieldKind::Length,  kCheckPositive, {0.1, 2000, kConvLength, kUnitLength}},
    {IDC_SDR_CUTTING_SPEED,  FieldKind::Decimal, kCheckPositive, {1, 2000, kConvMetres, kUnitCuttingSpeed}},
    {IDC_SDR_FEED_PER_REV,   FieldKind::Length,  kCheckPositive, {0.001, 10, kConvLength, kUnitFeedPerRevolution}},
    {IDC_SDR_FEED_PER_TOOTH, FieldKind::Length,  kCheckPositive, {0.001, 5, kConvLength, kUnitFeedPerTooth}},
    {IDC_SDR_TOOTH_COUNT,    FieldKind::Whole,   kCheckPositive, {1, 500}},
    {IDC_SDR_PLUNGE_PERCENT, FieldKind::Whole,   kCheckPositive, {1, 200, 0, kUnitPercent}},
    {IDC_SDR_DWELL_REVS,     FieldKind::Decimal, kCheckPositive, {0.01, 1000}},
    {IDC_SDR_ROTARY_RADIUS,  FieldKind::Length,  kCheckPositive, {0.1, 5000, kConvLength, kUnitLength}},
};
// clang-format on

constexpr int kResults[] = {
    IDC_SDR_TH_FEED,   IDC_SDR_TH_PLUNGE,  IDC_SDR_TH_SPEED,         IDC_SDR_CO_FEED,
    IDC_SDR_CO_PLUNGE, IDC_SDR_STEP_SPEED, IDC_SDR_CO_CUTTING_SPEED, IDC_SDR_TH_DWELL,
    IDC_SDR_CO_DWELL,  IDC_SDR_TH_ROTARY,  IDC_SDR_CO_ROTARY,
};

constexpr FunctionWindowSpec kSpec = {
    kWindowSdr, IDC_SDR_EXIT, IDS_WINDOW_SDR, kSdrLabels, kSdrToolTips, kFields, kResults,
};

constexpr RadioOption<FeedMode> kBasisButtons[] = {
    {IDC_SDR_BASIS_PER_REV, FeedMode::PerRevolution},
    {IDC_SDR_BASIS_PER_TOOTH, FeedMode::PerTooth},
    {IDC_SDR_BASIS_AXIAL, FeedMode::AxialPerRevolution},
    {IDC_SDR_BASIS_SPEED_ONLY, FeedMode::SpeedOnly},
};

constexpr RadioOption<SpeedStepChoice> kStepButtons[] = {
    {IDC_SDR_STEP_HIGHER, SpeedStepChoice::OneHigher},
    {IDC_SDR_STEP_NEAREST, SpeedStepChoice::Nearest},
    {IDC_SDR_STEP_LOWER, SpeedStepChoice::OneLower},
};

// ---------------------------------------------------------------- window

class SdrWindow : public FunctionWindow {
  public:
    SdrWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    bool OnMenuCommand(UINT id) override;
    void Calculate() override { CalculateAtStep(SpeedStepChoice::Nearest); }
    bool SaveInputs() override;
    void OnOptionsChanged() override;

    const float* SpeedSteps() const;
    CuttingDataInputs ReadInputs() const;
    void ReadSettings();
    void SetDwellDefault();
    void SelectStep(SpeedStepChoice choice);
    void ApplyFeedMode(FeedMode mode);
    void SwitchFeedMode(FeedMode mode);
    void CalculateAtStep(SpeedStepChoice choice);
    bool WriteCuttingDataReport(const CuttingDataResults& r, bool open);
    void RestoreInputs(const SdrSavedInputs& saved);
    void LoadToolValues();
    void ShowMoreMenu();
    void ToggleAutoOpen();
    void ReturnToToolDataDialog(ToolDataReturn choice);

    FeedMode mode_ = FeedMode::SpeedOnly;
    SpeedStepChoice step_ = SpeedStepChoice::Nearest;
    bool calculated_ = false;
    bool autoOpen_ = false;
    // Opened from the tool data dialog: its values are loaded once and the
    // "*Mehr..." menu offers the way back.
    bool openedFromToolData_ = false;
    std::optional<CuttingDataResults> results_; // of the last calculation
};

const float* SdrWindow::SpeedSteps() const {
    return state().Options ? ActiveMachine(*state().Options).SpindleSpeeds : nullptr;
}

// The inputs as the fields show them, in the display units.
CuttingDataInputs SdrWindow::ReadInputs() const {
    CuttingDataInputs in;
    in.diameter = static_cast<float>(Value(IDC_SDR_DIAMETER));
    in.cuttingSpeed = static_cast<float>(Value(IDC_SDR_CUTTING_SPEED));
    in.feedPerRevolution = static_cast<float>(Value(IDC_SDR_FEED_PER_REV));
    in.feedPerTooth = static_cast<float>(Value(IDC_SDR_FEED_PER_TOOTH));
    in.toothCount = static_cast<int32_t>(Value(IDC_SDR_TOOTH_COUNT));
    in.plungePercent = static_cast<int32_t>(Value(IDC_SDR_PLUNGE_PERCENT));
    in.dwellRevolutions = static_cast<float>(Value(IDC_SDR_DWELL_REVS));
    in.rotaryRadius = static_cast<float>(Value(IDC_SDR_ROTARY_RADIUS));
    in.feedMode = mode_;
    in.stepChoice = step_;
    in.lengthUnit = lengthUnit();
    return in;
}

void SdrWindow::ReadSettings() {
    autoOpen_ = state().Options && state().Options->OpenReportsAutomatically != 0;
}

bool SdrWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveCuttingDataInputs(ReadInputs(), calculated_, autoOpen_,
                              state().UsedWindowData->SdrInputs);
    }
    return true;
}

void SdrWindow::SetDwellDefault() {
    if (const LVT_Options* o = state().Options) {
        SetField(IDC_SDR_DWELL_REVS, Format("%4.1f", ActiveMachine(*o).DwellRevolutions));
    }
}

// ---------------------------------------------------------------- modes

void SdrWindow::SelectStep(SpeedStepChoice choice) {
    step_ = choice;
    CheckRadioOption(hwnd(), kStepButtons, choice);
}

// The mode, its radio button and which fields it enables; the field texts
// stay as they are.
void SdrWindow::ApplyFeedMode(FeedMode mode) {
    mode_ = mode;
    CheckRadioOption(hwnd(), kBasisButtons, mode);
    Enable(FeedModeEnabling(mode));
}

// A basis radio button: the mode with its plunge percentage (and the zeros of
// the speed-only mode), back to the nearest step; nothing is calculated.
void SdrWindow::SwitchFeedMode(FeedMode mode) {
    ApplyFeedMode(mode);
    SetFields(FeedModeSwitchTexts(mode));
    SelectStep(SpeedStepChoice::Nearest);
}

// ---------------------------------------------------------------- calculation

bool SdrWindow::WriteCuttingDataReport(const CuttingDataResults& r, bool open) {
    return WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildCuttingDataReport(r, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// Without a diameter or a cutting speed nothing changes: no result, no report.
// Inputs outside their ranges are named in a message; results that would
// not be usable numbers are not shown.
void SdrWindow::CalculateAtStep(SpeedStepChoice choice) {
    SelectStep(choice);
    const float* speeds = SpeedSteps();
    if (!speeds || !InputsInRange()) {
        return;
    }
    std::optional<CuttingDataResults> r = CalculateCuttingData(ReadInputs(), speeds);
    if (!r || !CuttingDataResultsUsable(*r)) {
        return;
    }
    SetFields(CuttingDataResultTexts(*r));
    calculated_ = true;
    results_ = r;
    WriteCuttingDataReport(*r, autoOpen_);
}

// ---------------------------------------------------------------- set-up

// Saved inputs in display units; a calculated state is calculated again.
void SdrWindow::RestoreInputs(const SdrSavedInputs& saved) {
    const SdrRestoredInputs r = RestoreCuttingDataInputs(saved, lengthUnit());
    SetFields(r.fields);
    ApplyFeedMode(r.mode);
    SelectStep(r.stepChoice);
    calculated_ = r.calculated;
    if (r.calculated) {
        CalculateAtStep(r.stepChoice);
    }
}

// The tool's values replace the inputs; results of earlier inputs would no
// longer belong to them and are cleared. Nothing is calculated.
void SdrWindow::LoadToolValues() {
    std::optional<ToolDataLoad> load = LoadFromToolData(state().CuttingDataExchange, lengthUnit());
    if (!load) {
        return;
    }
    ClearResults();
    results_.reset();
    ApplyFeedMode(load->mode);
    SetFields(load->fields);
    SelectStep(SpeedStepChoice::Nearest);
}

// Defaults of the unit system, then the saved inputs when there are any. The
// first initialisation stores the defaults, which makes the saved part valid.
// The tool data dialog's request holds for this opening only: a later opening
// from the menu must not load the tool's values over the saved inputs again.
void SdrWindow::OnInit() {
    openedFromToolData_ = state().RequestingWindowCode == kSdrOpenedFromToolData;
    if (openedFromToolData_) {
        state().RequestingWindowCode = 0;
    }
    ReadSettings();
    SetFields(CuttingDataDefaultTexts(lengthUnit()));
    SetDwellDefault();
    SelectStep(SpeedStepChoice::Nearest);
    SdrSavedInputs* saved = state().UsedWindowData ? &state().UsedWindowData->SdrInputs : nullptr;
    if (saved && saved->Valid) {
        RestoreInputs(*saved);
    } else {
        SwitchFeedMode(FeedMode::SpeedOnly);
        SaveInputs();
    }
    if (openedFromToolData_) {
        LoadToolValues();
    }
}

// After the Options dialog: unit, the profile's dwell default, then the
// saved inputs once more.
void SdrWindow::OnOptionsChanged() {
    ReadSettings();
    SetDwellDefault();
    if (state().UsedWindowData && state().UsedWindowData->SdrInputs.Valid) {
        RestoreInputs(state().UsedWindowData->SdrInputs);
    }
}

// ---------------------------------------------------------------- "*Mehr..."

void AppendItem(HMENU menu, UINT id, const AppState& s, uint32_t textId, UINT flags = 0) {
    AppendMenuW(menu, MF_STRING | flags, id, ToW(Text(s, textId)).c_str());
}

// The chosen entry comes back as WM_COMMAND (lParam 0).
void SdrWindow::ShowMoreMenu() {
    const AppState& s = state();
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        return;
    }
    AppendItem(menu, kSdrCmdOpenReport, s, IDS_SDR_MENU_OPEN_REPORT);
    AppendItem(menu, kSdrCmdAutoOpen, s, IDS_SDR_MENU_AUTO_OPEN, autoOpen_ ? MF_CHECKED : 0);
    AppendItem(menu, kSdrCmdCalculations, s, IDS_WINDOW_MIC);
    HMENU back = openedFromToolData_ ? CreatePopupMenu() : nullptr;
    if (back) {
        AppendItem(back, kSdrCmdReturnTheoretical, s, IDS_SDR_MENU_RETURN_THEORETICAL);
        AppendItem(back, kSdrCmdReturnStep, s, IDS_SDR_MENU_RETURN_STEP);
        AppendItem(back, kSdrCmdReturnWithoutData, s, IDS_SDR_MENU_RETURN_WITHOUT_DATA);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(back),
                    ToW(Text(s, IDS_SDR_MENU_RETURN)).c_str());
    }
    RECT r = {};
    GetWindowRect(GetDlgItem(hwnd(), IDC_SDR_MORE), &r);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, r.left, r.bottom, 0, hwnd(),
                   nullptr);
    DestroyMenu(menu); // with the sub-menu
}

void SdrWindow::ToggleAutoOpen() {
    autoOpen_ = !autoOpen_;
    LVT_Options* o = state().Options;
    const uint8_t flag = autoOpen_ ? 1 : 0;
    if (!o || o->OpenReportsAutomatically == flag) {
        return;
    }
    o->OpenReportsAutomatically = flag;
    o->SaveRequired = 1;
    RequestOptionsSave(state());
}

// The results go into the exchange block; the tool database window reopens
// the tool data dialog, which takes them over.
void SdrWindow::ReturnToToolDataDialog(ToolDataReturn choice) {
    const float* speeds = SpeedSteps();
    if (!openedFromToolData_ || !speeds) {
        return;
    }
    ReturnToToolData(ReadInputs(), speeds, choice, state().CuttingDataExchange);
    HandOver(kWindowTdw);
}

// ---------------------------------------------------------------- commands

bool SdrWindow::OnMenuCommand(UINT id) {
    switch (id) {
    case kSdrCmdOpenReport:
        // The report of the last results, written anew; nothing before a calculation.
        if (results_) {
            WriteCuttingDataReport(*results_, true);
        }
        return true;
    case kSdrCmdAutoOpen: ToggleAutoOpen(); return true;
    case kSdrCmdCalculations: HandOver(kWindowMic); return true;
    case kSdrCmdReturnTheoretical:
        ReturnToToolDataDialog(ToolDataReturn::TheoreticalValues);
        return true;
    case kSdrCmdReturnStep: ReturnToToolDataDialog(ToolDataReturn::StepValues); return true;
    case kSdrCmdReturnWithoutData: ReturnToToolDataDialog(ToolDataReturn::WithoutData); return true;
    default: return false;
    }
}

bool SdrWindow::OnCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == IDC_SDR_CALCULATE) {
        Calculate();
        return true;
    }
    if (id == IDC_SDR_MORE) {
        ShowMoreMenu();
        return true;
    }
    if (const auto* basis = FindRadioOption(kBasisButtons, id)) {
        SwitchFeedMode(basis->value);
        return true;
    }
    if (const auto* step = FindRadioOption(kStepButtons, id)) {
        CalculateAtStep(step->value);
        return true;
    }
    return false;
}

} // namespace

INT_PTR CALLBACK CuttingDataDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<SdrWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
