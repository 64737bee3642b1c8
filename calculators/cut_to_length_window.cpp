// The cut-to-length window: keeps CutToLengthInputs up to date from its
// fields, combo box and radio buttons, lets the calculation module work and
// writes the results, the report and the saved inputs; the layout, texts,
// tool tips and sketch follow the mode and the origin. Everything every
// function window does alike is the window kit's.
#include "calculators/cut_to_length_window.h"

#include "app/used_window_data.h"
#include "app/window_menus.h"
#include "calculators/cut_to_length.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "reports/report_lines.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"

#include <optional>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Signed lengths: B is an axis coordinate; in inch mode also fractions.
constexpr InputFieldSpec kFields[] = {
    {IDC_GAL_TARGET, FieldKind::Length, kCheckSigned},
    {IDC_GAL_STOCK, FieldKind::Length, kCheckSigned},
    {IDC_GAL_START, FieldKind::Length, kCheckSigned},
    {IDC_GAL_TOOL, FieldKind::Length, kCheckSigned},
    {IDC_GAL_ALLOWANCE, FieldKind::Length, kCheckSigned},
};

constexpr int kResults[] = {IDC_GAL_CUT, IDC_GAL_INFEED};

// The labels and tool tips follow the mode: the window sets them.
constexpr FunctionWindowSpec kSpec = {
    kWindowGal, IDC_GAL_EXIT, IDS_WINDOW_GAL, {}, {}, kFields, kResults,
};

constexpr RadioOption<GalOrigin> kOriginButtons[] = {
    {IDC_GAL_ORIGIN_LEFT, GalOrigin::Left},
    {IDC_GAL_ORIGIN_RIGHT, GalOrigin::Right},
};

constexpr RadioOption<GalFace> kFaceButtons[] = {
    {IDC_GAL_FACE_RAW, GalFace::Raw},
    {IDC_GAL_FACE_USABLE, GalFace::Usable},
};

// ---------------------------------------------------------------- window

class GalWindow : public FunctionWindow {
  public:
    GalWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    bool OnMenuCommand(UINT id) override;
    void OnFieldChanged(int id) override;
    void Calculate() override { CalculateAndReport(autoOpen_); }
    bool SaveInputs() override;
    void OnOptionsChanged() override;
    std::vector<ToolTipSpec> ToolTips() const override { return CutToLengthToolTips(in_.mode); }

    void ReadSettings();
    void FillModes();
    void Restore();
    void ApplyLayout();
    void SizeResultsGroup();
    void CalculateAndReport(bool open);
    void WriteGalReport(const CutToLengthResults& r, bool open);
    void OpenReport();

    CutToLengthInputs in_;
    bool autoOpen_ = false;
    std::optional<CutToLengthResults> results_; // of the last calculation
};

void GalWindow::ReadSettings() {
    in_.lengthUnit = lengthUnit();
    autoOpen_ = state().Options && state().Options->OpenReportsAutomatically != 0;
    CheckDlgButton(hwnd(), IDC_GAL_AUTO_OPEN, autoOpen_ ? BST_CHECKED : BST_UNCHECKED);
}

// The three mode texts in the language of the moment, the mode selected.
void GalWindow::FillModes() {
    HWND combo = GetDlgItem(hwnd(), IDC_GAL_MODE);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (uint32_t text : kGalModeTexts) {
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ToW(lvt::Text(state(), text)).c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(GalComboIndex(in_.mode)), 0);
}

void GalWindow::SizeResultsGroup() {
    const GalSize size = GalResultsGroupSize(in_.mode);
    RECT r = {0, 0, size.width, size.height};
    MapDialogRect(hwnd(), &r);
    SetWindowPos(GetDlgItem(hwnd(), IDC_GAL_GROUP_RESULTS), nullptr, 0, 0, r.right, r.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the mode, the origin and face B show: controls, texts, tips, sketch.
void GalWindow::ApplyLayout() {
    for (const GalControlShown& c : CutToLengthVisibility(in_.mode)) {
        Show(c.controlId, c.shown);
    }
    SizeResultsGroup();
    SetTexts(CutToLengthControlTexts(in_.mode));
    RefreshToolTips();
    const GalSketch sketch = CutToLengthSketch(in_.mode, in_.origin);
    ShowSketch(sketch.resourceId, sketch.x, sketch.y, sketch.width, sketch.height);
}

// The saved part (lathe, origin left, raw face and no texts when it is not
// valid yet). The inputs already hold the values of the texts.
void GalWindow::Restore() {
    const GalSavedInputs* saved =
        state().UsedWindowData ? &state().UsedWindowData->GalInputs : nullptr;
    SetFieldsQuietly(saved ? RestoreCutToLengthInputs(*saved, in_) : std::vector<FieldText>{});
    SendDlgItemMessageW(hwnd(), IDC_GAL_MODE, CB_SETCURSEL,
                        static_cast<WPARAM>(GalComboIndex(in_.mode)), 0);
    CheckRadioOption(hwnd(), kOriginButtons, in_.origin);
    CheckRadioOption(hwnd(), kFaceButtons, in_.face);
    ApplyLayout();
}

// The results can be copied like any field, but not pasted into or cleared.
void GalWindow::OnInit() {
    if (const EditMenu* menu = FindEditMenu(kWindowGal)) {
        for (int id : kResults) {
            AttachFieldMenu(GetDlgItem(hwnd(), id), menu->menu, state());
        }
    }
    ReadSettings();
    FillModes();
    Restore();
    UsedWindowData* data = state().UsedWindowData;
    if (data && data->GalInputs.Valid != 1) {
        SaveInputs(); // marks the part valid
    }
}

void GalWindow::OnOptionsChanged() {
    ReadSettings();
    FillModes();
    Restore();
}

bool GalWindow::SaveInputs() {
    if (state().UsedWindowData) {
        SaveCutToLengthInputs(in_, autoOpen_, state().UsedWindowData->GalInputs);
    }
    return true;
}

void GalWindow::OnFieldChanged(int id) {
    if (float* value = GalFieldValue(in_, static_cast<uint16_t>(id))) {
        *value = static_cast<float>(Value(id));
    }
}

// ---------------------------------------------------------------- calculation

void GalWindow::WriteGalReport(const CutToLengthResults& r, bool open) {
    WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildCutToLengthReport(r, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// Each message with the stop sound; without A or T nothing changes.
void GalWindow::CalculateAndReport(bool open) {
    in_.lengthUnit = lengthUnit();
    const CutToLengthOutcome out = CalculateCutToLength(in_);
    for (GalMessage m : out.messages) {
        MessageBeep(MB_ICONHAND);
        StopMessage(GalMessageText(m), kGalMessageCaption, kGalBuiltInCaption);
    }
    if (!out.results) {
        return;
    }
    results_ = out.results;
    SetFields(CutToLengthResultTexts(*results_));
    WriteGalReport(*results_, open);
}

// The report of the last calculation; before the first one the inputs are
// calculated first (with their messages), and that report is opened.
void GalWindow::OpenReport() {
    if (results_) {
        WriteGalReport(*results_, true);
    } else {
        CalculateAndReport(true);
    }
}

// ---------------------------------------------------------------- commands

bool GalWindow::OnMenuCommand(UINT id) {
    const int field = MenuFieldId(hwnd());
    const bool result = field == IDC_GAL_CUT || field == IDC_GAL_INFEED;
    return result && (id == IDM_EDIT_GAL_PASTE || id == IDM_EDIT_GAL_CLEAR);
}

bool GalWindow::OnCommand(int id, UINT code) {
    if (id == IDC_GAL_MODE && code == CBN_SELCHANGE) {
        const LRESULT index = SendDlgItemMessageW(hwnd(), id, CB_GETCURSEL, 0, 0);
        in_.mode = GalModeOfComboIndex(static_cast<int>(index));
        ApplyLayout();
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_GAL_CALCULATE: Calculate(); return true;
    case IDC_GAL_REPORT: OpenReport(); return true;
    case IDC_GAL_AUTO_OPEN:
        // For this window until the next initialisation; saved with the inputs.
        autoOpen_ = IsDlgButtonChecked(hwnd(), IDC_GAL_AUTO_OPEN) == BST_CHECKED;
        return true;
    default: break;
    }
    if (const auto* origin = FindRadioOption(kOriginButtons, id)) {
        in_.origin = origin->value;
        CheckRadioOption(hwnd(), kOriginButtons, in_.origin);
        ApplyLayout();
        return true;
    }
    if (const auto* face = FindRadioOption(kFaceButtons, id)) {
        in_.face = face->value;
        CheckRadioOption(hwnd(), kFaceButtons, in_.face);
        ApplyLayout();
        return true;
    }
    return false;
}

} // namespace

INT_PTR CALLBACK CutToLengthDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<GalWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
