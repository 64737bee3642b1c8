// The drilling-depth window: keeps one DrillingDepthState up to date from its
// fields, boxes and buttons, lets the depth module act on it and writes back
// what each action returns; paints the section of the hole, writes the report
// and the saved inputs, and takes the depths back to the window that opened
// it. Everything every function window does alike is the window kit's.
#include "design/drilling_depths_window.h"

#include "app/used_window_data.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "design/drilling_depths.h"
#include "reports/report_lines.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lvt {
namespace {

// ---------------------------------------------------------------- tables

// Lengths take inch fractions in inch mode. The rounding steps, the free
// undersize and the free pre-drill are typed as decimals: in inch mode they
// need their four decimals (0.0025 in), which a fraction field rounds to
// three.
constexpr InputFieldSpec kFields[] = {
    {IDC_BTB_DIAMETER, FieldKind::Length, kCheckPositive},
    {IDC_BTB_DEPTH, FieldKind::Length, kCheckPositive},
    {IDC_BTB_POINT_ANGLE, FieldKind::Decimal, kCheckPositive},
    {IDC_BTB_CHAMFER, FieldKind::Length, kCheckPositive},
    {IDC_BTB_UNDERSIZE_FREE, FieldKind::Decimal, kCheckPositive},
    {IDC_BTB_DRILL_FREE, FieldKind::Decimal, kCheckPositive},
    {IDC_BTB_DRILLING_STEP, FieldKind::Decimal, kCheckPositive},
    {IDC_BTB_REAMING_STEP, FieldKind::Decimal, kCheckPositive},
    {IDC_BTB_SAFETY, FieldKind::Length, kCheckPositive},
    {IDC_BTB_APPROACH, FieldKind::Length, kCheckPositive},
    {IDC_BTB_WORKPIECE_HEIGHT, FieldKind::Length, kCheckPositive},
};

constexpr int kResults[] = {IDC_BTB_DRILLING_DEPTH, IDC_BTB_REAMING_DEPTH, IDC_BTB_POINT_LENGTH};

// The labels follow the mode: the window sets them.
constexpr FunctionWindowSpec kSpec = {
    kWindowBtb, IDC_BTB_EXIT, IDS_WINDOW_BTB, {}, kBtbToolTips, kFields, kResults,
};

constexpr RadioOption<DepthMode> kModeButtons[] = {
    {IDC_BTB_MODE_DRILLING, DepthMode::Drilling},
    {IDC_BTB_MODE_REAMING, DepthMode::Reaming},
    {IDC_BTB_MODE_THREAD, DepthMode::ThreadCoreHole},
};

constexpr RadioOption<LeadInKind> kLeadInButtons[] = {
    {IDC_BTB_LEAD_IN_LENGTH, LeadInKind::Length},
    {IDC_BTB_LEAD_IN_PITCHES, LeadInKind::Pitches},
};

// The sketch lies right of the inputs and above the buttons (dialog units);
// it is drawn in the largest square of that area, so that the point angle
// keeps its shape.
constexpr RECT kSketchArea = {304, 8, 452, 202};

// The field of an edit control whose value the state keeps as typed;
// nullptr for the fields with an action of their own.
float* TypedField(DepthFields& f, int id) {
    switch (id) {
    case IDC_BTB_DEPTH: return &f.depth;
    case IDC_BTB_POINT_ANGLE: return &f.pointAngle;
    case IDC_BTB_CHAMFER: return &f.chamfer;
    case IDC_BTB_DRILL_FREE: return &f.drillFree;
    case IDC_BTB_DRILLING_STEP: return &f.drillingStep;
    case IDC_BTB_REAMING_STEP: return &f.reamingStep;
    case IDC_BTB_SAFETY: return &f.safety;
    case IDC_BTB_APPROACH: return &f.approach;
    case IDC_BTB_WORKPIECE_HEIGHT: return &f.workpieceHeight;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- window

class BtbWindow : public FunctionWindow {
  public:
    BtbWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}

  private:
    void OnInit() override { Open(true); }
    bool OnCommand(int id, UINT code) override;
    void OnFieldChanged(int id) override;
    void Calculate() override { CalculateDepths(true); }
    bool SaveInputs() override;
    void OnOptionsChanged() override { Open(false); }
    bool DrawsItself() const override { return true; }
    void Draw(HDC dc) override { PaintSketch(dc); }

    BtbSavedInputs& SavedPart();
    void Open(bool opening);
    void Apply(const DepthUpdate& u);
    void FillLists();
    void ApplyLayout();
    bool OnButton(int id);
    void GoBack();
    void CalculateDepths(bool report);
    void WriteDepthReport(bool open);
    RECT SketchBox() const;
    void RepaintSketch();
    void PaintSketch(HDC dc) const;

    // About 22 KB with its thread list; the window object lives on the heap.
    DrillingDepthState calc_;
    BtbSavedInputs scratch_ = {}; // stands in when there is no window-data block
};

BtbSavedInputs& BtbWindow::SavedPart() {
    return state().UsedWindowData ? state().UsedWindowData->BtbInputs : scratch_;
}

// The state from the saved part and the hand-over of AppState (locked in the
// reaming mode when the dowel-pin window sent its pin), then every control as
// the state has it. After the Options dialog the settings' auto-open counts.
void BtbWindow::Open(bool opening) {
    const LVT_Options* o = state().Options;
    DepthOpening in;
    in.lengthUnit = lengthUnit();
    in.openReportsAutomatically = o && o->OpenReportsAutomatically != 0;
    in.requestingCode = state().RequestingWindowCode;
    in.handoverFlag = state().HandoverFlag != 0;
    in.handover3 = state().Handover3;
    calc_ = OpenDrillingDepths(in, SavedPart(), TextsOf(state()));
    if (!opening) {
        calc_.autoOpen = in.openReportsAutomatically;
    }
    SetFieldsQuietly(DepthInputTexts(calc_));
    FillLists();
    CheckRadioOption(hwnd(), kModeButtons, calc_.mode);
    CheckRadioOption(hwnd(), kLeadInButtons, calc_.leadIn);
    CheckDlgButton(hwnd(), IDC_BTB_ROUND_DRILLING, calc_.roundDrilling ? BST_CHECKED : 0);
    CheckDlgButton(hwnd(), IDC_BTB_ROUND_REAMING, calc_.roundReaming ? BST_CHECKED : 0);
    CheckDlgButton(hwnd(), IDC_BTB_THROUGH_HOLE, calc_.throughHole ? BST_CHECKED : 0);
    CheckDlgButton(hwnd(), IDC_BTB_AUTO_OPEN, calc_.autoOpen ? BST_CHECKED : 0);
    SetReadOnly(IDC_BTB_DIAMETER, calc_.locked);
    ApplyLayout();
    if (calc_.calculated) {
        CalculateDepths(false); // the results again, not another report
    }
    SaveInputs(); // the part is valid now: it holds what the window shows
}

bool BtbWindow::SaveInputs() {
    SaveDrillingDepthInputs(calc_, SavedPart());
    return true;
}

// ---------------------------------------------------------------- updates

// The texts first, then what the flags ask for; a recalculation last, so
// that it sees the boxes as they now are.
void BtbWindow::Apply(const DepthUpdate& u) {
    SetFieldsQuietly(u.texts);
    if (u.listsChanged) {
        FillLists();
    }
    if (u.layoutChanged) {
        ApplyLayout();
    }
    if (u.message != DepthMessage::None) {
        Message(DepthMessageSpec(u.message));
    }
    if (u.recalculate) {
        Calculate();
    }
}

void BtbWindow::FillLists() {
    std::vector<std::u16string> items;
    for (const UndersizeEntry& e : calc_.undersizes) {
        items.push_back(e.text);
    }
    SetListItems(IDC_BTB_UNDERSIZE, items, items.empty() ? -1 : calc_.undersizePos);
    items.clear();
    for (const DrillEntry& e : calc_.drills) {
        items.push_back(e.text);
    }
    SetListItems(IDC_BTB_DRILL, items, items.empty() ? -1 : calc_.drillPos);
    items.clear();
    for (int record : calc_.threadOrder) {
        items.emplace_back(calc_.threads.Records[record].Designation);
    }
    SetListItems(IDC_BTB_THREAD, items, calc_.threadPos);
}

// The controls of the mode and their labels, with the built-in texts without
// a library (the thread mode's texts of the chamfer field, the reaming
// rounding and the reaming depth among them).
void BtbWindow::ApplyLayout() {
    Show(DepthVisibility(calc_));
    SetTexts(DepthLabels(calc_.mode));
    RepaintSketch();
}

void BtbWindow::OnFieldChanged(int id) {
    const auto value = static_cast<float>(Value(id));
    if (id == IDC_BTB_DIAMETER) {
        Apply(SetDepthDiameter(calc_, value, TextsOf(state())));
    } else if (id == IDC_BTB_UNDERSIZE_FREE) {
        Apply(SetUndersizeFree(calc_, value, TextsOf(state())));
    } else if (float* field = TypedField(calc_.fields, id)) {
        *field = value;
    }
}

// ---------------------------------------------------------------- calculation

void BtbWindow::WriteDepthReport(bool open) {
    WriteReport(
        [this](std::u16string_view stamp, std::u16string_view lineBreak) {
            return BuildDrillingDepthReport(calc_, TextsOf(state()), stamp, lineBreak);
        },
        open);
}

// Whatever the outcome, the sketch and the report follow every attempt the
// user asks for.
void BtbWindow::CalculateDepths(bool report) {
    Apply(CalculateDrillingDepths(calc_));
    RepaintSketch();
    if (report) {
        WriteDepthReport(calc_.autoOpen);
    }
}

// ---------------------------------------------------------------- commands

// Back to the window that opened this one, with the depths when that is the
// dowel-pin window. The kit's hand-over saves the inputs; this window is
// gone when it returns.
void BtbWindow::GoBack() {
    SaveInputs();
    const std::optional<uint32_t> target = DepthReturnTarget(calc_.callerCode);
    if (!target) {
        return;
    }
    WindowSwitchRequest request = {};
    FillDepthReturn(calc_, request);
    HandOver(*target, request);
}

bool BtbWindow::OnButton(int id) {
    const auto checked = [&] { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; };
    switch (id) {
    case IDC_BTB_CALCULATE: Calculate(); return true;
    case IDC_BTB_REPORT: WriteDepthReport(true); return true;
    case IDC_BTB_AUTO_OPEN: calc_.autoOpen = checked(); return true;
    case IDC_BTB_ROUND_DRILLING: Apply(SetRoundDrilling(calc_, checked())); return true;
    case IDC_BTB_ROUND_REAMING: Apply(SetRoundReaming(calc_, checked())); return true;
    case IDC_BTB_THROUGH_HOLE: Apply(SetThroughHole(calc_, checked())); return true;
    case IDC_BTB_BACK: GoBack(); return true;
    default: break;
    }
    // A locked window keeps its mode: the radio button goes back.
    if (const auto* mode = FindRadioOption(kModeButtons, id)) {
        Apply(SelectDepthMode(calc_, mode->value, TextsOf(state())));
        CheckRadioOption(hwnd(), kModeButtons, calc_.mode);
        return true;
    }
    if (const auto* leadIn = FindRadioOption(kLeadInButtons, id)) {
        calc_.leadIn = leadIn->value;
        return true;
    }
    return false;
}

bool BtbWindow::OnCommand(int id, UINT code) {
    if (code == BN_CLICKED) {
        return OnButton(id);
    }
    if (code != CBN_SELCHANGE) {
        return false;
    }
    const int pos = ListSelection(id);
    switch (id) {
    case IDC_BTB_UNDERSIZE: Apply(ChooseUndersize(calc_, pos, TextsOf(state()))); return true;
    case IDC_BTB_DRILL: Apply(ChooseDrill(calc_, pos)); return true;
    case IDC_BTB_THREAD:
        Apply(ChooseThread(calc_, pos));
        RepaintSketch();
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- sketch

RECT BtbWindow::SketchBox() const {
    RECT r = kSketchArea;
    MapDialogRect(hwnd(), &r);
    const LONG side = std::min(r.right - r.left, r.bottom - r.top);
    const LONG left = r.left + (r.right - r.left - side) / 2;
    return RECT{left, r.top, left + side, r.top + side};
}

void BtbWindow::RepaintSketch() {
    const RECT box = SketchBox();
    InvalidateRect(hwnd(), &box, TRUE);
}

// The section of the state; in the window the dowel-pin window locked, whose
// usable depth is 0, the bore below the pin: as deep as the reamer's chamfer.
DrillingSketch SketchOf(const DrillingDepthState& s) {
    DrillingSketch k = BuildDrillingSketch(s);
    if (k.valid || !s.locked) {
        return k;
    }
    DrillingDepthState below = s;
    below.fields.depth = s.fields.chamfer;
    return BuildDrillingSketch(below);
}

// The workpiece in section (hatched), the hole cut out of it with the cone
// of the drill point, and the usable depth as a dashed red line.
void BtbWindow::PaintSketch(HDC dc) const {
    const DrillingSketch k = SketchOf(calc_);
    if (!k.valid) {
        return;
    }
    const RECT box = SketchBox();
    const double side = box.right - box.left;
    const auto at = [&](SketchPoint p) {
        return POINT{box.left + std::lround(p.x * side), box.top + std::lround(p.y * side)};
    };
    const POINT w0 = at(k.workpiece[0]), w1 = at(k.workpiece[1]);
    const RECT work = {w0.x, w0.y, w1.x, w1.y};
    HBRUSH steel = CreateSolidBrush(RGB(214, 220, 226));
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(120, 132, 144));
    FillRect(dc, &work, steel);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &work, hatch);
    SetBkMode(dc, oldMode);

    const POINT h0 = at(k.hole[0]), h1 = at(k.hole[1]);
    const POINT outline[] = {h0, {h0.x, h1.y}, at(k.cone[2]), {h1.x, h1.y}, {h1.x, h0.y}};
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Polygon(dc, outline, static_cast<int>(std::size(outline)));
    HPEN black = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(dc, black);
    Polyline(dc, outline, static_cast<int>(std::size(outline)));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN frame = CreatePen(PS_SOLID, 1, RGB(60, 60, 60));
    SelectObject(dc, frame);
    Rectangle(dc, work.left, work.top, work.right, work.bottom);
    HPEN usable = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
    SelectObject(dc, usable);
    MoveToEx(dc, h0.x, h1.y, nullptr);
    LineTo(dc, h1.x, h1.y);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(usable);
    DeleteObject(frame);
    DeleteObject(black);
    DeleteObject(hatch);
    DeleteObject(steel);
}

} // namespace

INT_PTR CALLBACK DrillingDepthsDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<BtbWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
