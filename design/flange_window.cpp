// The flange window: keeps FlangeInputs up to date from its fields, check
// boxes, radio buttons and type list, lets the flange module calculate into
// its FlangeRecord and writes back the fields, messages and report; shows the
// preview (flange_preview_window.cpp), exports the DXF drawing, copies the
// holes as NC blocks and asks the calculations plug-in for a pitch.
// Everything every function window does alike is the window kit's.
#include "design/flange_window.h"

#include "app/used_window_data.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "design/dxf_file_win32.h"
#include "design/dxf_writer.h"
#include "design/flange.h"
#include "design/flange_preview_window.h"
#include "reports/report_lines.h"
#include "resources/fla_ids.h"
#include "settings/lvt_options.h"

#include <optional>
#include <vector>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Counts are whole numbers, lengths take inch fractions in inch mode, angles
// are never converted; offsets and the user origin may be negative.
constexpr InputFieldSpec kFields[] = {
    {IDC_FLA_COUNT_A, FieldKind::Whole, kCheckPositive},
    {IDC_FLA_COUNT_B, FieldKind::Whole, kCheckPositive},
    {IDC_FLA_PITCH_CIRCLE_A, FieldKind::Length, kCheckPositive},
    {IDC_FLA_PITCH_CIRCLE_B, FieldKind::Length, kCheckPositive},
    {IDC_FLA_HOLE_A, FieldKind::Length, kCheckPositive},
    {IDC_FLA_HOLE_B, FieldKind::Length, kCheckPositive},
    {IDC_FLA_PITCH_A, FieldKind::Length, kCheckPositive},
    {IDC_FLA_PITCH_B, FieldKind::Length, kCheckPositive},
    {IDC_FLA_ANGLE_A, FieldKind::Decimal, kCheckPositive},
    {IDC_FLA_ANGLE_B, FieldKind::Decimal, kCheckPositive},
    {IDC_FLA_OFFSET_A, FieldKind::Decimal, kCheckSigned},
    {IDC_FLA_OFFSET_B, FieldKind::Decimal, kCheckSigned},
    {IDC_FLA_COUNTERBORE_A, FieldKind::Length, kCheckPositive},
    {IDC_FLA_COUNTERBORE_B, FieldKind::Length, kCheckPositive},
    {IDC_FLA_OUTER, FieldKind::Length, kCheckPositive},
    {IDC_FLA_INNER, FieldKind::Length, kCheckPositive},
    {IDC_FLA_COLLAR, FieldKind::Length, kCheckPositive},
    {IDC_FLA_ORIGIN_X, FieldKind::Length, kCheckSigned},
    {IDC_FLA_ORIGIN_Y, FieldKind::Length, kCheckSigned},
};

// Count, angle, pitch-circle diameter and pitch of each circle: their menu
// clears the related sizes (CorrespondingFields).
constexpr int kPairedFields[] = {
    IDC_FLA_COUNT_A,        IDC_FLA_COUNT_B,        IDC_FLA_ANGLE_A, IDC_FLA_ANGLE_B,
    IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_PITCH_CIRCLE_B, IDC_FLA_PITCH_A, IDC_FLA_PITCH_B,
};

// Labels and tool tips follow the flange type: the window sets them.
constexpr FunctionWindowSpec kSpec = {
    kWindowFla, IDC_FLA_EXIT, IDS_WINDOW_FLA, {}, {}, kFields, {}, kPairedFields,
};

// Which "Berechnen" resolved which size decides what the next one with all
// three sizes drops: one value for the program run, whichever window asks.
ResolutionMode g_resolution = ResolutionMode::None;

// ---------------------------------------------------------------- window

class FlaWindow : public FunctionWindow {
  public:
    FlaWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec), preview_(rec_) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override { CalculateAndReport(); }
    void OnClearPair(int field) override;
    bool SaveInputs() override;
    void OnOptionsChanged() override;
    std::vector<ToolTipSpec> ToolTips() const override;

    void SetControlTexts();
    void FillTypes();
    void Restore();
    void ApplyType();
    void ApplyVisibility();
    void CheckButtons();
    void PlaceOriginButtons();

    bool CalculateAndReport();
    void WriteFlaReport(bool open);
    void ShowFlaMessage(const FlaMessage& m);
    void FieldLeft(int id);
    bool OnButton(int id);
    void ChooseType(uint8_t type);
    void ChooseOrigin(OriginChoice choice);
    void ShowCircle(FlangeCircle circle);
    void PitchCircleFromPitchButton();
    void AskCalculationsForPitch();
    void CopyNcCode();
    void ExportDxf();

    FlangeInputs in_; // in the display unit
    FlangeCircle shown_ = FlangeCircle::A;
    bool autoOpen_ = false;
    bool calculated_ = false; // report and DXF export need a calculation
    std::u16string lastDxf_;
    FlangeRecord rec_; // the window object lives on the heap, and so does this
    FlangePreviewPane preview_;
};

// ---------------------------------------------------------------- set-up

void FlaWindow::SetControlTexts() {
    std::vector<ControlLabel> texts;
    for (const FlaControlText& t : kFlaControlTexts) {
        texts.push_back({t.controlId, t.text, 0});
    }
    SetTexts(texts);
}

void FlaWindow::FillTypes() {
    HWND combo = GetDlgItem(hwnd(), IDC_FLA_TYPE);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (uint8_t type = 0; type < kFlangeTypeCount; ++type) {
        const std::wstring text = ToW(lvt::Text(state(), FlangeTypeText(type)));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, in_.type, 0);
}

// The template places the buttons for one dialog font; the sketch is painted
// in pixels. Each button becomes as large as the circle it draws and sits
// with that circle on its marker.
void FlaWindow::PlaceOriginButtons() {
    const int box = GetSystemMetrics(SM_CXMENUCHECK);
    for (const FlaMarker& m : kFlaOriginMarkers) {
        SetWindowPos(GetDlgItem(hwnd(), m.controlId), nullptr, m.x - box / 2, m.y - box / 2, box,
                     box, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The saved part, or type 0 with circle A, the centre and the auto-open
// setting. The inputs already hold the values of the texts.
void FlaWindow::Restore() {
    const bool autoOpenDefault = state().Options && state().Options->OpenReportsAutomatically;
    UsedWindowData* data = state().UsedWindowData;
    const FlangeRestored r = RestoreFlangeInputs(data ? data->FlaInputs : FlaSavedInputs{},
                                                 lengthUnit(), autoOpenDefault);
    in_ = r.inputs;
    shown_ = r.shown;
    autoOpen_ = r.autoOpen;
    lastDxf_ = r.lastDxfFile;
    SetFieldsQuietly(r.fields);
    ApplyType();
}

void FlaWindow::OnInit() {
    preview_.Create(hwnd());
    PlaceOriginButtons();
    SetControlTexts();
    FillTypes();
    Restore();
    for (uint16_t id : kFlaEnabledAfterCalculation) {
        Enable(id, false);
    }
    // Back from the plug-in's pitch calculation: the pitch it found.
    if (const std::optional<FlaFieldText> pitch = ReturnedPitch(state())) {
        SetField(pitch->controlId, pitch->text);
    }
    UsedWindowData* data = state().UsedWindowData;
    if (data && data->FlaInputs.Valid != 1) {
        SaveInputs(); // marks the part valid
    }
}

// The inputs were saved before the Options dialog; the calculation stays.
void FlaWindow::OnOptionsChanged() {
    SetControlTexts();
    FillTypes();
    Restore();
}

bool FlaWindow::SaveInputs() {
    in_.lengthUnit = lengthUnit();
    if (UsedWindowData* data = state().UsedWindowData) {
        SaveFlangeInputs(in_, shown_, autoOpen_, lastDxf_, data->FlaInputs);
    }
    return true;
}

std::vector<ToolTipSpec> FlaWindow::ToolTips() const {
    std::vector<ToolTipSpec> tips;
    for (const FlaToolTip& t : FlangeToolTips(in_.type)) {
        tips.push_back({t.controlId, t.text});
    }
    return tips;
}

// ---------------------------------------------------------------- layout

void FlaWindow::CheckButtons() {
    SendDlgItemMessageW(hwnd(), IDC_FLA_TYPE, CB_SETCURSEL, in_.type, 0);
    CheckRadio(IDC_FLA_SHOW_A, IDC_FLA_SHOW_B,
               shown_ == FlangeCircle::B ? IDC_FLA_SHOW_B : IDC_FLA_SHOW_A);
    CheckRadio(IDC_FLA_ORIGIN_CENTRE, IDC_FLA_ORIGIN_BOTTOM_RIGHT, OriginChoiceControl(in_.origin));
    CheckDlgButton(hwnd(), IDC_FLA_AUTO_A, in_.a.autoOffset ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd(), IDC_FLA_AUTO_B, in_.b.autoOffset ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd(), IDC_FLA_AUTO_OPEN, autoOpen_ ? BST_CHECKED : BST_UNCHECKED);
}

void FlaWindow::ApplyVisibility() {
    for (const FlaControlState& c : FlangeControlVisibility(in_.type, shown_, in_.origin)) {
        Show(c.controlId, c.visible);
    }
}

// What the type shows: buttons, fields, labels, tips and its sketch.
void FlaWindow::ApplyType() {
    CheckButtons();
    ApplyVisibility();
    std::vector<ControlLabel> labels;
    for (const FlaLabel& l : FlangeLabels(in_.type)) {
        labels.push_back({l.controlId, l.text, l.unitKind});
    }
    SetTexts(labels);
    RefreshToolTips();
    const FlaSketch sketch = FlangeSketch(in_.type);
    ShowSketch(sketch.resourceId, sketch.x, sketch.y);
    preview_.Repaint();
}

// ---------------------------------------------------------------- calculation

void FlaWindow::WriteFlaReport(bool open) {
    WriteReport(
        [this](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildFlangeReport(rec_, TextsOf(state()), lengthUnit(), stamp, lineBreak,
                                     lastDxf_);
        },
        open);
}

// The check messages carry the error caption of the library; without one the
// caption of the point-list messages reads "Error".
void FlaWindow::ShowFlaMessage(const FlaMessage& m) {
    const std::u16string builtIn =
        m.caption == IDS_ERROR_CAPTION ? std::u16string(u"Error") : lvt::Text(state(), m.caption);
    StopMessage(m.text, m.caption, builtIn);
}

// The fields take what the calculation wrote (the proposed outer diameter,
// the resolved sizes): the next press starts from what they show. A failed
// check counts as calculated too; its record has no points.
bool FlaWindow::CalculateAndReport() {
    in_.lengthUnit = lengthUnit();
    const FlangeCalculation out = CalculateFlange(in_, g_resolution, rec_);
    SetFields(out.fields);
    for (const FlaMessage& m : out.messages) {
        ShowFlaMessage(m);
    }
    calculated_ = true;
    for (uint16_t id : kFlaEnabledAfterCalculation) {
        Enable(id, true);
    }
    InvalidateRect(hwnd(), nullptr, TRUE);
    preview_.Repaint();
    WriteFlaReport(autoOpen_);
    return out.pointsComputed;
}

void FlaWindow::OnFieldChanged(int id) {
    StoreFlangeInput(in_, id, Value(id));
}

void FlaWindow::OnClearPair(int field) {
    for (uint16_t id : CorrespondingFields(static_cast<uint16_t>(field))) {
        SetField(id, u"0");
    }
}

// Leaving a count fills the angle between holes; leaving an angle fills the
// count, or "0" when the angle does not divide the circle.
void FlaWindow::FieldLeft(int id) {
    std::optional<FlaFieldText> text;
    switch (id) {
    case IDC_FLA_COUNT_A: text = CountFieldLeft(in_.type, FlangeCircle::A, in_.a.count); break;
    case IDC_FLA_COUNT_B: text = CountFieldLeft(in_.type, FlangeCircle::B, in_.b.count); break;
    case IDC_FLA_ANGLE_A: text = AngleFieldLeft(in_.type, FlangeCircle::A, in_.a.angle); break;
    case IDC_FLA_ANGLE_B: text = AngleFieldLeft(in_.type, FlangeCircle::B, in_.b.angle); break;
    default: break;
    }
    if (text) {
        SetField(text->controlId, text->text);
    }
}

// ---------------------------------------------------------------- commands

void FlaWindow::ChooseType(uint8_t type) {
    if (type >= kFlangeTypeCount || type == in_.type) {
        return;
    }
    const FlangeTypeChange change = ChangeFlangeType(in_.type, type, shown_, in_.origin, rec_);
    in_.type = type;
    shown_ = change.shown;
    in_.origin = change.origin;
    SetFields(change.fields);
    ApplyType();
}

void FlaWindow::ChooseOrigin(OriginChoice choice) {
    in_.origin = choice;
    SetFields(OriginChoiceTexts(choice));
    CheckButtons();
    ApplyVisibility();
    if (calculated_) {
        CalculateAndReport();
    }
}

void FlaWindow::ShowCircle(FlangeCircle circle) {
    shown_ = circle;
    CheckButtons();
    ApplyVisibility();
}

void FlaWindow::PitchCircleFromPitchButton() {
    in_.lengthUnit = lengthUnit();
    const PitchCircleResult r = PitchCircleFromPitch(in_, shown_);
    SetFields(r.fields);
    if (r.message) {
        StopMessage(r.message->text, r.message->caption, u"*Fehler");
    }
}

// The window is gone when the plug-in opens; nothing of it may be used after.
void FlaWindow::AskCalculationsForPitch() {
    in_.lengthUnit = lengthUnit();
    WindowSwitchRequest request = {};
    FillPitchRequest(in_, shown_, request);
    HandOver(kWindowMic, request);
}

void FlaWindow::CopyNcCode() {
    const std::u16string nc = BuildFlangeNcCode(rec_, TextsOf(state()), lengthUnit());
    if (nc.empty() || !CopyLongTextToClipboard(hwnd(), nc)) {
        MessageBeep(MB_ICONWARNING); // no holes calculated, or no clipboard
    }
}

// Recalculated first; the drawing is written only with its holes. The name
// is remembered (and named by the report) only when the file was written.
void FlaWindow::ExportDxf() {
    if (!calculated_ || !CalculateAndReport()) {
        return;
    }
    const std::optional<DxfSaveChoice> choice = AskDxfFile(hwnd(), state(), lengthUnit(), lastDxf_);
    if (!choice) {
        return;
    }
    const std::optional<int32_t> unit = DxfExportUnit(lengthUnit(), choice->filterIndex);
    if (!unit || !DxfPathAccepted(choice->path)) {
        return;
    }
    if (!WriteDxfFile(choice->path, BuildDxfText(rec_, kDxfVersionR12, *unit))) {
        StopMessage(IDS_FLA_DXF_NOT_WRITTEN, IDS_ERROR, lvt::Text(state(), IDS_ERROR));
        return;
    }
    lastDxf_ = choice->path;
}

bool FlaWindow::OnButton(int id) {
    const bool checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
    switch (id) {
    case IDC_FLA_CALCULATE: CalculateAndReport(); return true;
    case IDC_FLA_REPORT:
        if (calculated_) {
            WriteFlaReport(true);
        }
        return true;
    case IDC_FLA_AUTO_OPEN: autoOpen_ = checked; return true;
    case IDC_FLA_AUTO_A: in_.a.autoOffset = checked; return true;
    case IDC_FLA_AUTO_B: in_.b.autoOffset = checked; return true;
    case IDC_FLA_SHOW_A: ShowCircle(FlangeCircle::A); return true;
    case IDC_FLA_SHOW_B: ShowCircle(FlangeCircle::B); return true;
    case IDC_FLA_DXF: ExportDxf(); return true;
    case IDC_FLA_COPY_NC: CopyNcCode(); return true;
    case IDC_FLA_PITCH_CIRCLE_FROM_PITCH: PitchCircleFromPitchButton(); return true;
    case IDC_FLA_PITCH_FROM_CALCULATIONS: AskCalculationsForPitch(); return true;
    case IDC_FLA_PREVIEW: preview_.Toggle(hwnd()); return true;
    case IDC_FLA_ZOOM_IN: preview_.SetZoom(ZoomIn(preview_.zoom())); return true;
    case IDC_FLA_ZOOM_OUT: preview_.SetZoom(ZoomOut(preview_.zoom())); return true;
    case IDC_FLA_ZOOM_RESET: preview_.SetZoom(kZoomStart); return true;
    default: break;
    }
    if (const std::optional<OriginChoice> origin =
            OriginChoiceOfControl(static_cast<uint16_t>(id))) {
        ChooseOrigin(*origin);
        return true;
    }
    return false;
}

bool FlaWindow::OnCommand(int id, UINT code) {
    switch (code) {
    case CBN_SELCHANGE:
        if (id != IDC_FLA_TYPE) {
            return false;
        }
        ChooseType(static_cast<uint8_t>(SendDlgItemMessageW(hwnd(), id, CB_GETCURSEL, 0, 0)));
        return true;
    case EN_KILLFOCUS: FieldLeft(id); return false;
    case BN_CLICKED: return OnButton(id);
    default: return false;
    }
}

} // namespace

INT_PTR CALLBACK FlangeDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<FlaWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
