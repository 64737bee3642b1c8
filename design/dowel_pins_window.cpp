// The dowel-pin window: keeps one DowelPinState up to date from its boxes and
// fields, lets the dowel-pin module act on it and writes back what each
// action returns; paints the two plates with the pin, writes the report and
// the saved inputs, and asks the drilling-depth window for the extra depths
// of the reamer. Everything every function window does alike is the window
// kit's.
#include "design/dowel_pins_window.h"

#include "app/used_window_data.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "design/dowel_pins.h"
#include "reports/report_lines.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

#include <cmath>
#include <string>
#include <vector>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// The factor is a plain number; allowances and thicknesses are lengths and
// take inch fractions in inch mode.
constexpr InputFieldSpec kFields[] = {
    {IDC_STFT_FACTOR, FieldKind::Decimal, kCheckPositive},
    {IDC_STFT_ALLOWANCE1, FieldKind::Length, kCheckPositive},
    {IDC_STFT_ALLOWANCE2, FieldKind::Length, kCheckPositive},
    {IDC_STFT_THICKNESS1, FieldKind::Length, kCheckPositive},
    {IDC_STFT_THICKNESS2, FieldKind::Length, kCheckPositive},
};

constexpr int kResults[] = {
    IDC_STFT_EXTRA_DEPTH,     IDC_STFT_PIN_DEPTH1,      IDC_STFT_PIN_DEPTH2,
    IDC_STFT_DRILLING_DEPTH1, IDC_STFT_DRILLING_DEPTH2, IDC_STFT_REAMING_DEPTH1,
    IDC_STFT_REAMING_DEPTH2,
};

// The labels come from DowelPinLabels: the window sets them.
constexpr FunctionWindowSpec kSpec = {
    kWindowStft, IDC_STFT_EXIT, IDS_WINDOW_STFT, {}, kStftToolTips, kFields, kResults,
};

// Fill colours of the sketch's parts.
COLORREF PartColour(SketchPart part) {
    switch (part) {
    case SketchPart::Plate1: return RGB(200, 212, 224);
    case SketchPart::Plate2: return RGB(176, 190, 204);
    case SketchPart::Pin: return RGB(60, 80, 130);
    case SketchPart::Allowance: return RGB(250, 196, 110);
    case SketchPart::ExtraDepth: return RGB(222, 100, 80);
    }
    return RGB(0, 0, 0);
}

bool IsPlate(SketchPart part) {
    return part == SketchPart::Plate1 || part == SketchPart::Plate2;
}

// ---------------------------------------------------------------- window

class StftWindow : public FunctionWindow {
  public:
    StftWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override { Open(true); }
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override;
    bool SaveInputs() override;
    void OnOptionsChanged() override { Open(false); }
    bool DrawsItself() const override { return true; }
    void Draw(HDC dc) override { PaintSketch(dc); }

    const PinLengthTable& Lengths() const;
    StftSavedInputs& SavedPart();
    void Open(bool opening);
    void Apply(const DowelPinUpdate& u);
    void FillLengths();
    void AskDepthWindow();
    void WriteStftReport(bool open);
    void RepaintSketch();
    void PaintSketch(HDC dc) const;

    DowelPinState calc_;
    StftSavedInputs scratch_ = {}; // stands in when there is no window-data block
};

// The block filled at start-up; without it the boxes stay empty.
const PinLengthTable& StftWindow::Lengths() const {
    static const PinLengthTable kNone = {};
    return state().DowelPinData ? *state().DowelPinData : kNone;
}

StftSavedInputs& StftWindow::SavedPart() {
    return state().UsedWindowData ? state().UsedWindowData->StftInputs : scratch_;
}

// The state from the saved part and the depths the drilling-depth window
// handed back. After the Options dialog those depths have been taken
// already, and the settings' auto-open counts.
void StftWindow::Open(bool opening) {
    const LVT_Options* o = state().Options;
    DowelPinOpening in;
    in.lengthUnit = lengthUnit();
    in.openReportsAutomatically = o && o->OpenReportsAutomatically != 0;
    in.safetyMm = o ? o->SafetyValue : 0.0f;
    in.handover0 = opening ? state().Handover0 : 0;
    in.handover1 = opening ? state().Handover1 : 0;
    calc_ = OpenDowelPins(in, Lengths(), SavedPart(), TextsOf(state()));
    if (!opening) {
        calc_.autoOpen = in.openReportsAutomatically;
    }
    std::vector<std::u16string> diameters;
    for (int i = 0; i < PinDiameterCount(calc_.diameters); ++i) {
        diameters.push_back(PinDiameterText(calc_.diameters, i));
    }
    SetListItems(IDC_STFT_DIAMETER, diameters, calc_.diameterPos);
    FillLengths();
    SetFieldsQuietly(DowelPinFieldTexts(calc_));
    SetTexts(DowelPinLabels());
    CheckDlgButton(hwnd(), IDC_STFT_AUTO_OPEN, calc_.autoOpen ? BST_CHECKED : BST_UNCHECKED);
    RepaintSketch();
    SaveInputs(); // the part is valid now: it holds what the window shows
}

bool StftWindow::SaveInputs() {
    SaveDowelPinInputs(calc_, SavedPart());
    return true;
}

void StftWindow::FillLengths() {
    SetListItems(IDC_STFT_LENGTH, calc_.lengths.texts,
                 calc_.lengths.texts.empty() ? -1 : calc_.lengthPos);
}

// The texts, the boxes on the state's positions, the sketch, then the
// message.
void StftWindow::Apply(const DowelPinUpdate& u) {
    SetFieldsQuietly(u.texts);
    if (u.lengthListChanged) {
        FillLengths();
    }
    SelectListItem(IDC_STFT_DIAMETER, calc_.diameterPos);
    SelectListItem(IDC_STFT_LENGTH, calc_.lengths.texts.empty() ? -1 : calc_.lengthPos);
    RepaintSketch();
    if (u.message != DowelPinMessage::None) {
        Message(DowelPinMessageSpec(u.message));
    }
}

void StftWindow::OnFieldChanged(int id) {
    const auto value = static_cast<float>(Value(id));
    switch (id) {
    case IDC_STFT_FACTOR: SetFactor(calc_, value); break;
    case IDC_STFT_ALLOWANCE1: calc_.allowance1 = value; break;
    case IDC_STFT_ALLOWANCE2: calc_.allowance2 = value; break;
    case IDC_STFT_THICKNESS1: calc_.thickness1 = value; break;
    case IDC_STFT_THICKNESS2: calc_.thickness2 = value; break;
    default: return;
    }
    RepaintSketch();
}

// ---------------------------------------------------------------- calculation

void StftWindow::WriteStftReport(bool open) {
    WriteReport(
        [this](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildDowelPinReport(calc_, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// A refused factor leaves the results and writes no report.
void StftWindow::Calculate() {
    const DowelPinUpdate u = CalculateDowelPins(calc_);
    Apply(u);
    if (u.message == DowelPinMessage::None) {
        WriteStftReport(calc_.autoOpen);
    }
}

// ---------------------------------------------------------------- commands

// "*Erm.": the drilling-depth window opens locked in the reaming mode for
// this pin; its "*Zurück" brings the depths back. The kit's hand-over saves
// the inputs; this window is gone when it returns.
void StftWindow::AskDepthWindow() {
    SaveInputs();
    WindowSwitchRequest request = {};
    FillDepthWindowRequest(calc_, request);
    HandOver(kWindowBtb, request);
}

bool StftWindow::OnCommand(int id, UINT code) {
    if (code == CBN_SELCHANGE && id == IDC_STFT_DIAMETER) {
        Apply(ChooseDiameter(calc_, Lengths(), ListSelection(id), TextsOf(state())));
        return true;
    }
    if (code == CBN_SELCHANGE && id == IDC_STFT_LENGTH) {
        Apply(ChooseLength(calc_, ListSelection(id)));
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_STFT_CALCULATE: Calculate(); return true;
    case IDC_STFT_PIN_LENGTH: Apply(FindPinLength(calc_, Lengths(), TextsOf(state()))); return true;
    case IDC_STFT_REPORT: WriteStftReport(true); return true;
    case IDC_STFT_AUTO_OPEN:
        calc_.autoOpen = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
        return true;
    case IDC_STFT_DETERMINE: AskDepthWindow(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- sketch

void StftWindow::RepaintSketch() {
    const RECT box = {kStftSketchLeft, kStftSketchTop, kStftSketchLeft + kStftSketchWidth,
                      kStftSketchTop + kStftSketchHeight};
    InvalidateRect(hwnd(), &box, TRUE);
}

// The parts in their order, the plates framed, and the joint between them.
void StftWindow::PaintSketch(HDC dc) const {
    const DowelPinSketch sketch = BuildDowelPinSketch(calc_);
    const auto x = [](float u) { return kStftSketchLeft + std::lround(u * kStftSketchWidth); };
    const auto y = [](float u) { return kStftSketchTop + std::lround(u * kStftSketchHeight); };
    HPEN frame = CreatePen(PS_SOLID, 1, RGB(70, 70, 70));
    HGDIOBJ oldPen = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (const SketchRect& r : sketch.rects) {
        const RECT px = {x(r.left), y(r.top), x(r.right), y(r.bottom)};
        HBRUSH fill = CreateSolidBrush(PartColour(r.part));
        FillRect(dc, &px, fill);
        DeleteObject(fill);
        if (IsPlate(r.part)) {
            Rectangle(dc, px.left, px.top, px.right, px.bottom);
        }
    }
    HPEN joint = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(dc, joint);
    MoveToEx(dc, x(0), y(sketch.jointY), nullptr);
    LineTo(dc, x(1), y(sketch.jointY));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(joint);
    DeleteObject(frame);
}

} // namespace

INT_PTR CALLBACK DowelPinsDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<StftWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
