// The coolant-mixing window: keeps one CoolantMixState of what the fields
// show, lets the coolant logic calculate, estimate and label, and writes back
// what it returns. Everything every function window does alike is the window
// kit's.
#include "calculators/coolant_mixing_window.h"

#include "app/used_window_data.h"
#include "calculators/coolant_mixing.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "reports/report_writer_win32.h"
#include "resources/ksm_ids.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Volumes, concentrations (or readings) and the factor are positive decimals.
// The tank fields are not part of the template: the window makes those of the
// chosen estimation method (MakeTankFields). Their lengths take inch
// fractions in inch mode.
constexpr InputFieldSpec kFields[] = {
    {IDC_KSM_ACTUAL_VOLUME, FieldKind::Decimal, kCheckPositive},
    {IDC_KSM_TARGET_VOLUME, FieldKind::Decimal, kCheckPositive},
    {IDC_KSM_ACTUAL_CONCENTRATION, FieldKind::Decimal, kCheckPositive},
    {IDC_KSM_TARGET_CONCENTRATION, FieldKind::Decimal, kCheckPositive},
    {IDC_KSM_FACTOR, FieldKind::Decimal, kCheckPositive},
    {IDC_KSM_TANK_LENGTH, FieldKind::Length, kCheckInchFraction},
    {IDC_KSM_TANK_WIDTH, FieldKind::Length, kCheckInchFraction},
    {IDC_KSM_FILL_HEIGHT, FieldKind::Length, kCheckInchFraction},
    {IDC_KSM_CORNER_RADIUS, FieldKind::Length, kCheckInchFraction},
    {IDC_KSM_HEIGHT_UNIT, FieldKind::Length, kCheckInchFraction},
    {IDC_KSM_VOLUME_PER_HEIGHT_UNIT, FieldKind::Decimal, kCheckPositive},
};

constexpr int kTankFieldIds[] = {IDC_KSM_TANK_LENGTH, IDC_KSM_TANK_WIDTH,
                                 IDC_KSM_FILL_HEIGHT, IDC_KSM_CORNER_RADIUS,
                                 IDC_KSM_HEIGHT_UNIT, IDC_KSM_VOLUME_PER_HEIGHT_UNIT};

constexpr int kResults[] = {IDC_KSM_REMOVE, IDC_KSM_ONE_PERCENT, IDC_KSM_WATER, IDC_KSM_CONCENTRATE,
                            IDC_KSM_MIXER,  IDC_KSM_REFILL,      IDC_KSM_TOTAL};

// The labels carry the volume unit, so the window sets them itself, with and
// without a language library (KsmLabels).
constexpr FunctionWindowSpec kSpec = {
    kWindowKsm, IDC_KSM_EXIT, IDS_WINDOW_KSM, {}, {}, kFields, kResults,
};

constexpr RadioOption<KsmEstimationMethod> kMethodButtons[] = {
    {IDC_KSM_TANK_BY_DIMENSIONS, KsmEstimationMethod::InnerDimensions},
    {IDC_KSM_TANK_BY_VOLUME, KsmEstimationMethod::VolumePerHeightUnit},
};

// The tank edits are 80 x 25 pixels; the label is painted to their left.
constexpr int kTankEditWidth = 80;
constexpr int kTankEditHeight = 25;
constexpr int kTankLabelGap = 4;

// ---------------------------------------------------------------- window

class KsmWindow : public FunctionWindow {
  public:
    KsmWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override;
    bool SaveInputs() override;
    void OnMachineChanged() override;
    void OnOptionsChanged() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

    bool Loaded() const { return state().LanguageModuleLoaded != 0; }
    void Initialise();
    void ShowTexts();
    void ShowLabels();
    void FillModeList();
    void ChooseModeAt(int position);
    void ApplyMode(KsmMode mode);
    void EnableForMode();
    void ChooseMethod(KsmEstimationMethod method);
    void MakeTankFields();
    void WriteInputs(const std::vector<KsmFieldText>& texts);
    void ShowFailure(const KsmMessage& message);
    void SwitchRefractometer();
    void EstimateTank();
    void FocusFirstInput();
    RECT TankRect(const KsmTankFieldSlot& slot, bool label) const;
    void PaintTankLabels(HDC dc) const;

    CoolantMixState s_;
};

// ---------------------------------------------------------------- fields

// What the window writes is in the state already: the fields' change
// notifications must not be taken as typing (which would, for example, drop a
// tank length kept as typed in inch).
void KsmWindow::WriteInputs(const std::vector<KsmFieldText>& texts) {
    struct Guard {
        bool& flag;
        bool before;
        ~Guard() { flag = before; }
    } guard{s_.programmaticUpdate, s_.programmaticUpdate};
    s_.programmaticUpdate = true;
    SetFields(texts);
}

void KsmWindow::OnFieldChanged(int id) {
    if (!s_.programmaticUpdate) {
        TypeCoolantInput(s_, id, static_cast<float>(Value(id)));
    }
}

bool KsmWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveCoolantMixInputs(s_, state().UsedWindowData->KsmInputs);
    }
    return true;
}

// ---------------------------------------------------------------- texts

void KsmWindow::ShowLabels() {
    const TextLookup texts = TextsOf(state());
    for (const KsmLabel& l : KsmLabels(s_.concentrations.refractometerMode)) {
        SetField(l.controlId, KsmLabelText(texts, l.textId, l.unit, s_.lengthUnit, s_.volumeUnit));
    }
}

// The template holds the built-in texts.
void KsmWindow::ShowTexts() {
    if (Loaded()) {
        for (const KsmControlText& c : KsmControlTexts()) {
            SetControlText(hwnd(), c.controlId, state(), c.textId);
        }
    }
    ShowLabels();
}

void KsmWindow::FillModeList() {
    HWND combo = GetDlgItem(hwnd(), IDC_KSM_MODE);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const KsmModeEntry& e : KsmModeList(Loaded())) {
        const std::wstring text =
            ToW(e.separator ? std::u16string(kKsmModeSeparator) : Text(state(), e.textId));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// ---------------------------------------------------------------- tank fields

// The edit (label false) or its label beside it, in client pixels.
RECT KsmWindow::TankRect(const KsmTankFieldSlot& slot, bool label) const {
    RECT du = {label ? slot.labelX : slot.editX, slot.y, slot.editX, slot.y};
    MapDialogRect(hwnd(), &du);
    if (label) {
        return RECT{du.left, du.top, du.right - kTankLabelGap, du.top + kTankEditHeight};
    }
    return RECT{du.left, du.top, du.left + kTankEditWidth, du.top + kTankEditHeight};
}

// The fields of the chosen method, after the radio buttons in the tab order.
void KsmWindow::MakeTankFields() {
    for (int id : kTankFieldIds) {
        if (HWND f = GetDlgItem(hwnd(), id)) {
            DestroyWindow(f);
        }
    }
    HWND after = GetDlgItem(hwnd(), IDC_KSM_TANK_BY_VOLUME);
    for (const KsmTankFieldSlot& slot : KsmTankFieldSlots(s_.method)) {
        if (HWND f = CreateInputField(slot.controlId, TankRect(slot, false), after)) {
            after = f;
        }
    }
    InvalidateRect(hwnd(), nullptr, TRUE); // the painted labels
}

// Black text on the white background, in the dialog's font, like the
// template's labels.
void KsmWindow::PaintTankLabels(HDC dc) const {
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const TextLookup texts = TextsOf(state());
    for (const KsmTankFieldSlot& slot : KsmTankFieldSlots(s_.method)) {
        const std::wstring text =
            ToW(KsmLabelText(texts, slot.labelId, slot.unit, s_.lengthUnit, s_.volumeUnit));
        RECT r = TankRect(slot, true);
        DrawTextW(dc, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, font);
}

bool KsmWindow::OnMessage(UINT msg, WPARAM, LPARAM, INT_PTR& result) {
    if (msg != WM_PAINT) {
        return false;
    }
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd(), &ps)) {
        PaintTankLabels(dc);
        EndPaint(hwnd(), &ps);
    }
    result = TRUE;
    return true;
}

// ---------------------------------------------------------------- modes

void KsmWindow::EnableForMode() {
    for (const KsmControlEnable& e : KsmModeEnabling(s_.mode, s_.method)) {
        Enable(e.controlId, e.enabled);
    }
}

// The mode's fields, the settings' current tank in the tank fields and the
// factor, and zeros in every result field.
void KsmWindow::ApplyMode(KsmMode mode) {
    s_.mode = mode;
    SendDlgItemMessageW(hwnd(), IDC_KSM_MODE, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
    EnableForMode();
    if (state().Options) {
        ApplyTank(s_, KsmCurrentTank(*state().Options));
    }
    WriteInputs(KsmTankTexts(s_));
    SetFields(KsmZeroResultTexts());
}

// A separator selects the entry after it.
void KsmWindow::ChooseModeAt(int position) {
    const int count =
        static_cast<int>(SendDlgItemMessageW(hwnd(), IDC_KSM_MODE, CB_GETCOUNT, 0, 0));
    if (const std::optional<KsmMode> mode = KsmModeAtPosition(position, count)) {
        ApplyMode(*mode);
    }
}

void KsmWindow::ChooseMethod(KsmEstimationMethod method) {
    s_.method = method;
    CheckRadioOption(hwnd(), kMethodButtons, method);
    MakeTankFields();
    EnableForMode();
    WriteInputs(KsmTankTexts(s_));
}

// ---------------------------------------------------------------- actions

void KsmWindow::ShowFailure(const KsmMessage& m) {
    if (m.results == KsmResultsAfter::Cleared) {
        SetFields(KsmZeroResultTexts());
    }
    MessageStyle style = DefaultMessageStyle(state(), hwnd());
    style.flags = MB_OK | (m.icon == KsmIcon::Stop ? MB_ICONSTOP : MB_ICONINFORMATION);
    ShowMessage(state(), style, m.textId, KsmMessageCaption(m, Loaded()));
}

// A failed calculation writes no report: there are no results to report.
void KsmWindow::Calculate() {
    KsmBusyScope busy(state().Options);
    const KsmOutcome out = CalculateCoolantMix(PrepareCalculation(s_));
    switch (out.kind) {
    case KsmOutcomeKind::NothingToDo: return;
    case KsmOutcomeKind::Failed: ShowFailure(KsmFailureMessage(out.failure)); return;
    case KsmOutcomeKind::Calculated: break;
    }
    SetFields(KsmResultTexts(out.results));
    WriteInputs(KsmConcentrationTexts(s_.concentrations));
    WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildCoolantMixReport(out.results, TextsOf(state()), stamp, lineBreak);
        },
        s_.autoOpen);
}

// The fields show readings or concentrations as the mode now says, then
// everything is calculated again.
void KsmWindow::SwitchRefractometer() {
    const bool on = IsDlgButtonChecked(hwnd(), IDC_KSM_APPLY_REFRACTOMETER) == BST_CHECKED;
    SwitchRefractometerMode(s_.concentrations, on, s_.refractometerFactor);
    ShowLabels();
    WriteInputs(KsmConcentrationTexts(s_.concentrations));
    Calculate();
}

void KsmWindow::EstimateTank() {
    const KsmEstimate e = EstimateTankVolume(s_.method, s_.tank, s_.lengthUnit, s_.volumeUnit);
    if (e.error != KsmEstimateError::None) {
        ShowFailure(kKsmCheckInputsMessage);
        return;
    }
    s_.actualVolume = e.volume;
    WriteInputs({{IDC_KSM_ACTUAL_VOLUME, KsmInputText(e.volume)}});
}

// The machine's selected tank entry, when it has one.
void KsmWindow::OnMachineChanged() {
    if (!state().Options) {
        return;
    }
    if (const std::optional<KsmTankValues> tank = KsmMachineTank(ActiveMachine(*state().Options))) {
        ApplyTank(s_, *tank);
        WriteInputs(KsmTankTexts(s_));
    }
}

bool KsmWindow::OnCommand(int id, UINT code) {
    if (id == IDC_KSM_MODE) {
        if (code != CBN_SELCHANGE) {
            return false;
        }
        ChooseModeAt(static_cast<int>(SendDlgItemMessageW(hwnd(), id, CB_GETCURSEL, 0, 0)));
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_KSM_CALCULATE: Calculate(); return true;
    case IDC_KSM_ESTIMATE: EstimateTank(); return true;
    case IDC_KSM_APPLY_REFRACTOMETER: SwitchRefractometer(); return true;
    case IDC_KSM_REPORT: OpenLastReport(state()); return true;
    case IDC_KSM_AUTO_OPEN:
        // Until the next initialisation, which takes the setting again.
        s_.autoOpen = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
        return true;
    default: break;
    }
    if (const auto* method = FindRadioOption(kMethodButtons, id)) {
        ChooseMethod(method->value);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- set-up

// Units and auto-open from the settings; the saved inputs in them when there
// are any (the first initialisation stores its own, which makes the saved
// part valid); then the mode, which brings the settings' current tank.
void KsmWindow::Initialise() {
    LVT_Options* o = state().Options;
    const uint8_t volumeUnit = o ? o->VolumeUnit : 0;
    const bool autoOpen = o && o->OpenReportsAutomatically != 0;
    KsmSavedInputs* saved = state().UsedWindowData ? &state().UsedWindowData->KsmInputs : nullptr;
    const bool restore = saved && saved->Valid;
    if (restore) {
        s_ = RestoreCoolantMixInputs(*saved, lengthUnit(), volumeUnit, Loaded(), autoOpen);
    } else {
        s_ = CoolantMixState{};
        s_.lengthUnit = lengthUnit();
        s_.volumeUnit = volumeUnit;
        s_.autoOpen = autoOpen;
    }
    if (o) {
        o->VolumeUnitChangedFlag = 0; // the volumes are shown in the new unit now
    }
    FillModeList();
    ShowTexts();
    CheckRadioOption(hwnd(), kMethodButtons, s_.method);
    CheckDlgButton(hwnd(), IDC_KSM_APPLY_REFRACTOMETER,
                   s_.concentrations.refractometerMode ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd(), IDC_KSM_AUTO_OPEN, s_.autoOpen ? BST_CHECKED : BST_UNCHECKED);
    MakeTankFields();
    WriteInputs(KsmInputTexts(s_));
    ApplyMode(s_.mode);
    if (!restore) {
        SaveInputs();
    }
}

// The target volume with its text selected; in the modes that do not use it,
// the actual volume. Posted: the dialog manager sets its own focus after
// WM_INITDIALOG.
void KsmWindow::FocusFirstInput() {
    HWND target = GetDlgItem(hwnd(), IDC_KSM_TARGET_VOLUME);
    if (!IsWindowEnabled(target)) {
        target = GetDlgItem(hwnd(), IDC_KSM_ACTUAL_VOLUME);
    }
    PostMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

void KsmWindow::OnInit() {
    Initialise();
    FocusFirstInput();
}

// After the Options dialog: units, texts, the mode list (its length depends
// on the language library), the saved inputs and the current tank, which
// "*Übernehmen" on the Options dialog may have replaced.
void KsmWindow::OnOptionsChanged() {
    Initialise();
}

} // namespace

INT_PTR CALLBACK CoolantMixingDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<KsmWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
