// The parallel-blocks window: keeps a PshSession, hands every field change,
// button and list selection to the logic and then does what the returned
// PshOutcome asks for: fields, list, messages, report and the schematic view.
// Everything every function window does alike is the window kit's.
#include "calculators/parallel_blocks_window.h"

#include "app/used_window_data.h"
#include "calculators/parallel_blocks.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "reports/report_lines.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

#include <iterator>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Decimal fields; a minus sign is taken and the logic writes the magnitude
// back.
constexpr InputFieldSpec kFields[] = {
    {IDC_PSH_WORKPIECE_HEIGHT, FieldKind::Decimal, kCheckSigned},
    {IDC_PSH_SIDE_DEPTH, FieldKind::Decimal, kCheckSigned},
    {IDC_PSH_OVERHANG, FieldKind::Decimal, kCheckSigned},
    {IDC_PSH_WORKPIECE_DEPTH, FieldKind::Decimal, kCheckSigned},
    {IDC_PSH_JAW_HEIGHT, FieldKind::Decimal, kCheckSigned},
};

constexpr int kResults[] = {
    IDC_PSH_RECOMMENDED, IDC_PSH_REQUIRED, IDC_PSH_HEIGHT_ABOVE,
    IDC_PSH_DEPTH_BELOW, IDC_PSH_PERCENT,  IDC_PSH_CLEARANCE,
};

// The labels (with their units) and the buttons, as the kit puts them on the
// controls when a language library is loaded.
struct PshControlLabels {
    ControlLabel items[std::size(kPshLabels) + std::size(kPshButtonTexts)];
};

PshControlLabels MakeControlLabels() {
    PshControlLabels l = {};
    size_t i = 0;
    for (const PshLabel& label : kPshLabels) {
        l.items[i++] = {label.controlId, label.textId, label.unitKind};
    }
    for (const PshControlText& button : kPshButtonTexts) {
        l.items[i++] = {button.controlId, button.textId, 0};
    }
    return l;
}

const FunctionWindowSpec& Spec() {
    static const PshControlLabels labels = MakeControlLabels();
    static const FunctionWindowSpec spec = {
        kPshWindowCode, IDC_PSH_EXIT, IDS_WINDOW_PSH, labels.items, {}, kFields, kResults,
    };
    return spec;
}

// Colours of the schematic view.
COLORREF ShapeColour(PshShape shape) {
    switch (shape) {
    case PshShape::ViceBed: return RGB(96, 102, 110);
    case PshShape::Jaw: return RGB(150, 158, 168);
    case PshShape::Parallel: return RGB(222, 160, 40);
    case PshShape::Workpiece: return RGB(120, 170, 215);
    case PshShape::OverhangLine: return RGB(220, 20, 20);
    }
    return RGB(0, 0, 0);
}

constexpr COLORREF kWarningColour = RGB(170, 0, 0);

// ---------------------------------------------------------------- window

class PshWindow : public FunctionWindow {
  public:
    PshWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, Spec()) {}

  private:
    void OnInit() override { Open(); }
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override { Apply(DetermineParallelBlocks(s_)); }
    bool SaveInputs() override;
    void OnMachineChanged() override;
    void OnOptionsChanged() override { Open(); }
    bool DrawsItself() const override { return true; }
    void Draw(HDC dc) override { Paint(dc); }

    void Open();
    void Apply(const PshOutcome& out);
    void FillList();
    void ShowPshMessage(PshMessage m);
    void WritePshReport(bool open);
    void ToggleAutoOpen();
    RECT ViewArea() const;
    void Paint(HDC dc);

    PshSession s_;
    // The part of a window without UsedWindowData (never in the program).
    PshSavedInputs spare_ = {};
};

PshSavedInputs& SavedPart(AppState& s, PshSavedInputs& spare) {
    return s.UsedWindowData ? s.UsedWindowData->PshInputs : spare;
}

// At creation and after the Options dialog: the settings, then the saved
// inputs over them.
void PshWindow::Open() {
    const LVT_Options* options = state().Options;
    if (!options) {
        return;
    }
    const PshOutcome out = OpenParallelBlocks(s_, *options, SavedPart(state(), spare_));
    CheckDlgButton(hwnd(), IDC_PSH_AUTO_OPEN, s_.autoOpen ? BST_CHECKED : BST_UNCHECKED);
    Apply(out);
}

// A window that never had settings has nothing worth keeping.
bool PshWindow::SaveInputs() {
    if (state().Options) {
        SaveParallelBlocksInputs(s_, SavedPart(state(), spare_));
    }
    return true;
}

void PshWindow::OnMachineChanged() {
    if (const LVT_Options* options = state().Options) {
        Apply(ChangeParallelBlocksMachine(s_, *options, options->CurrentMachine));
    }
}

// ---------------------------------------------------------------- outcome

// The input fields report their new texts back through EN_CHANGE, so the
// session then holds what the fields show.
void PshWindow::Apply(const PshOutcome& out) {
    if (out.inputsChanged) {
        for (const PshFieldText& t : ParallelBlocksInputTexts(s_)) {
            SetField(t.controlId, t.text);
        }
    }
    if (out.listChanged) {
        FillList();
    }
    if (out.resultsChanged) {
        for (const PshFieldText& t : ParallelBlocksResultTexts(s_, TextsOf(state()))) {
            SetField(t.controlId, t.text);
        }
    }
    // The view is invalidated before a message box, so that it shows the
    // same set-up as the fields behind the box.
    if (out.repaint) {
        const RECT area = ViewArea();
        InvalidateRect(hwnd(), &area, TRUE);
    }
    for (PshMessage m : out.messages) {
        ShowPshMessage(m);
    }
    if (out.writeReport) {
        WritePshReport(s_.autoOpen);
    }
}

void PshWindow::FillList() {
    HWND list = GetDlgItem(hwnd(), IDC_PSH_LIST);
    if (!list) {
        return;
    }
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& text : ParallelBlocksListTexts(s_, TextsOf(state()))) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(text.c_str())));
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(s_.selected), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Every message of this window has no owner and the stop icon, with and
// without a language library.
void PshWindow::ShowPshMessage(PshMessage m) {
    const PshMessageBox box = ParallelBlocksMessage(s_, m, TextsOf(state()));
    ShowMessageText(state(), MessageStyle{nullptr, MB_OK | MB_ICONSTOP}, box.text,
                    lvt::Text(state(), box.captionId));
}

void PshWindow::WritePshReport(bool open) {
    WriteReport(
        [&](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildParallelBlocksReport(s_, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// The flag belongs to this window's saved part, not to the settings.
void PshWindow::ToggleAutoOpen() {
    s_.autoOpen = !s_.autoOpen;
    CheckDlgButton(hwnd(), IDC_PSH_AUTO_OPEN, s_.autoOpen ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------- commands

void PshWindow::OnFieldChanged(int id) {
    const PshFieldEdit edit = EditParallelBlocksField(s_, static_cast<uint16_t>(id), Field(id));
    if (edit.rewrite) {
        WriteBackField(hwnd(), id, edit.text);
    }
}

bool PshWindow::OnCommand(int id, UINT code) {
    if (id == IDC_PSH_LIST) {
        if (code == LBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessageW(hwnd(), IDC_PSH_LIST, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR) {
                Apply(SelectParallelBlock(s_, static_cast<int32_t>(index)));
            }
        }
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_PSH_DETERMINE: Apply(DetermineParallelBlocks(s_)); return true;
    case IDC_PSH_UPDATE: Apply(UpdateParallelBlocks(s_)); return true;
    case IDC_PSH_REPORT: WritePshReport(true); return true;
    case IDC_PSH_AUTO_OPEN: ToggleAutoOpen(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- view

// The rectangle of the (invisible) view frame in client coordinates.
RECT PshWindow::ViewArea() const {
    RECT r = {};
    HWND frame = GetDlgItem(hwnd(), IDC_PSH_VIEW);
    if (frame) {
        GetClientRect(frame, &r);
        MapWindowPoints(frame, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void PshWindow::Paint(HDC dc) {
    const RECT a = ViewArea();
    const PshView view = BuildParallelBlocksView(s_, PshRect{a.left, a.top, a.right, a.bottom});
    for (const PshShapeRect& r : view.rects) {
        const RECT rect = {r.rect.left, r.rect.top, r.rect.right, r.rect.bottom};
        if (HBRUSH brush = CreateSolidBrush(ShapeColour(r.shape))) {
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        }
    }
    if (view.texts.empty()) {
        return;
    }
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWarningColour);
    for (const PshViewText& t : view.texts) {
        const std::wstring text = ToW(lvt::Text(state(), t.textId));
        TextOutW(dc, t.x, t.y, text.c_str(), static_cast<int>(text.size()));
    }
    if (previous) {
        SelectObject(dc, previous);
    }
}

} // namespace

INT_PTR CALLBACK ParallelBlocksDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<PshWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
