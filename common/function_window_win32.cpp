/*
 * Shared behaviour of the program's function dialogs: a FunctionWindow ties one dialog handle to
 * the AppState and a spec (spec_) that lists its input fields, result fields, tips, labels, menus
 * and codes. RunFunctionWindow wraps Dispatch, which builds the object on WM_INITDIALOG through
 * the make callback, stores it in DWLP_USER and calls Start; every later message goes through
 * HandleMessage, and WM_NCDESTROY deletes the object. Typed, pasted and read-back field texts all
 * pass through the same parsers, whose check mode depends on the length unit. Window switches,
 * options and exit are messages sent to the main window. Tool tips are made late from a timer, and
 * the free functions at the end load and localise the popup menus.
 */
#include "common/function_window_win32.h"

#include <objbase.h>
#include <gdiplus.h>

#include "app/messages.h"
#include "app/window_menus.h"
#include "app/window_table.h"
#include "common/input_check.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "common/format.h"
#include "common/typed_value.h"
#include "common/wstr_win32.h"
#include "nc/nc_text_buffer.h"
#include "reports/report_writer.h"
#include "reports/report_writer_win32.h"
#include "settings/lvt_options.h"

#include <cmath>
#include <string>

namespace lvt {
namespace {

// Writes one prefixed line to the debugger output; RunFunctionWindow calls it when a message
// handler throws.
void Trace(const wchar_t* what) {
    OutputDebugStringW(L"Lurventiko function window: ");
    OutputDebugStringW(what);
    OutputDebugStringW(L"\n");
}

// Each tip is a window of its own and costs as much as a few controls; they
// are made once the window is on the screen. WM_TIMER comes after WM_PAINT,
// so the window is drawn first.
constexpr UINT_PTR kToolTipTimer = 0x4C56;

// MIIM_STRING changes only the item's text and leaves its check and enable state alone; byPosition
// picks a zero-based position (TRUE) or a command id (FALSE). dwTypeData points into w, which
// lives until the call returns.
void SetItemText(HMENU menu, UINT item, BOOL byPosition, const std::u16string& text) {
    std::wstring w = ToW(text);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = w.data();
    SetMenuItemInfoW(menu, item, byPosition, &info);
}

} // namespace

// ---------------------------------------------------------------- services

FunctionWindow::~FunctionWindow() {
    // WM_DESTROY has usually released the sketch already; sketch_ is null by then, and deleting a
    // null pointer does nothing.
    ReleaseSketch();
}

uint8_t FunctionWindow::lengthUnit() const {
    // A missing Options block and any LengthUnit other than 1 both count as unit 0; everywhere in
    // this file 1 means inch mode.
    return state_.Options && state_.Options->LengthUnit == 1 ? 1 : 0;
}

std::u16string FunctionWindow::Field(int id) const {
    return ReadFieldText(hwnd_, id);
}

void FunctionWindow::SetField(int id, std::u16string_view text) {
    UpdateFieldText(hwnd_, id, text);
}

void FunctionWindow::SetFields(const std::vector<FieldText>& texts) {
    for (const FieldText& t : texts) {
        SetField(t.controlId, t.text);
    }
}

// quiet_ silences OnFieldNotification while the texts go in. The previous value is restored rather
// than false, so a call nested inside another quiet call stays quiet.
void FunctionWindow::SetFieldsQuietly(const std::vector<FieldText>& texts) {
    const bool was = quiet_;
    quiet_ = true;
    SetFields(texts);
    quiet_ = was;
}

void FunctionWindow::SetTexts(const std::vector<ControlLabel>& texts) {
    for (const ControlLabel& t : texts) {
        // unitKind 0 is a plain label; any other kind gets the unit label that matches the current
        // length unit.
        if (t.unitKind == 0) {
            SetControlText(hwnd_, t.controlId, state_, t.stringId);
        } else {
            SetControlTextWithUnit(hwnd_, t.controlId, state_, lengthUnit(), t.stringId,
                                   t.unitKind);
        }
    }
}

void FunctionWindow::ClearResults() {
    // Results are emptied with an empty text, not with the single blank that the clear-field menu
    // command leaves.
    for (int id : spec_.results) {
        SetField(id, u"");
    }
}

void FunctionWindow::Enable(int id, bool enabled) {
    EnableControl(hwnd_, id, enabled);
}

void FunctionWindow::Enable(const std::vector<ControlEnable>& states) {
    for (const ControlEnable& e : states) {
        EnableControl(hwnd_, e.controlId, e.enabled);
    }
}

// The style, not IsWindowVisible: while the dialog itself is still hidden
// (WM_INITDIALOG) every control counts as invisible.
void FunctionWindow::Show(int id, bool shown) {
    HWND control = GetDlgItem(hwnd_, id);
    // ShowWindow runs only when the style differs from the wanted state, so repeated calls cause
    // no needless redraws.
    if (control && ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0) != shown) {
        ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    }
}

void FunctionWindow::Show(const std::vector<ControlShow>& states) {
    for (const ControlShow& c : states) {
        Show(c.controlId, c.visible);
    }
}

void FunctionWindow::SetReadOnly(int id, bool readOnly) {
    SendDlgItemMessageW(hwnd_, id, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void FunctionWindow::CheckRadio(int first, int last, int checked) {
    CheckRadioInRange(hwnd_, first, last, checked);
}

// A linear search in which the first entry with the id wins. nullptr means the control is not an
// input field of the spec, and callers then treat it as a plain control.
const InputFieldSpec* FunctionWindow::FindField(int id) const {
    for (const InputFieldSpec& f : spec_.fields) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

// In inch mode a length may be typed as a fraction: its check lets "/" pass.
int32_t FunctionWindow::CheckMode(const InputFieldSpec& f) const {
    // For example, a Length field with kCheckPositive becomes kCheckInchFraction in inch mode but
    // stays kCheckPositive in unit 0; fields of any other kind keep their own mode.
    if (f.kind != FieldKind::Length || lengthUnit() != 1) {
        return f.checkMode;
    }
    switch (f.checkMode) {
    case kCheckPositive: return kCheckInchFraction;
    case kCheckSigned: return kCheckSignedInchFraction;
    default: return f.checkMode;
    }
}

// Fields outside the spec are read like _wtof. Lengths go through the inch parser with the
// unit-dependent mode, and Whole fields parse as integers. text is a local copy, so whatever the
// parsers repair in it never reaches the field.
double FunctionWindow::Value(int id) const {
    const InputFieldSpec* f = FindField(id);
    std::u16string text = Field(id);
    if (!f) {
        return ParseDoubleLikeWtof(text);
    }
    if (f->kind == FieldKind::Length) {
        return ParseInchText(text, lengthUnit() == 1, CheckMode(*f)).value;
    }
    const bool whole = f->kind == FieldKind::Whole;
    return ParseTypedValue(text, whole ? kParseInteger : kParseDecimal, whole, f->checkMode).value;
}

namespace {

// A range limit as a machinist reads it: up to five decimals, no trailing zeros.
std::u16string LimitText(double v) {
    // Format always writes "." as the decimal point. 2.5 gives "2.50000" and then "2.5"; 3 gives
    // "3.00000", then "3.", then "3".
    std::u16string t = Format("%.5f", v);
    while (!t.empty() && t.back() == u'0') {
        t.pop_back();
    }
    if (!t.empty() && t.back() == u'.') {
        t.pop_back();
    }
    return t;
}

void ReplaceAll(std::u16string& text, std::u16string_view what, const std::u16string& with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // itself is not replaced again and the loop ends.
    for (size_t at = text.find(what); at != std::u16string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

// Checks the fields in spec order and stops at the first one out of range, so each call shows at
// most one message. Fields with no range (maximum not above minimum), a missing control, or a
// disabled or hidden control are skipped.
bool FunctionWindow::InputsInRange() {
    for (const InputFieldSpec& f : spec_.fields) {
        const FieldRange& r = f.range;
        HWND field = GetDlgItem(hwnd_, f.id);
        if (!(r.maximum > r.minimum) || !field || !IsWindowEnabled(field) ||
            !IsWindowVisible(field)) {
            continue;
        }
        double low = r.minimum;
        double high = r.maximum;
        // The limits are kept in base units and converted to the display unit only when a
        // conversion is set; they are narrowed to float first.
        if (r.conversion != 0) {
            ConvertForDisplayAsDouble(static_cast<float>(r.minimum), lengthUnit(), r.conversion,
                                      low);
            ConvertForDisplayAsDouble(static_cast<float>(r.maximum), lengthUnit(), r.conversion,
                                      high);
        }
        const double v = Value(f.id);
        // A value of 0 always passes, so a blank field, which counts as 0, is never reported. For
        // a range 1..10, 12 fails, and so does NaN or infinity, because of isfinite.
        if (v == 0 || (std::isfinite(v) && v >= low && v <= high)) {
            continue;
        }
        // A unit id of 0 means no unit; otherwise the unit label is joined to each limit with one
        // space.
        const uint32_t unitId = UnitStringId(r.unitKind, lengthUnit());
        std::u16string unit = unitId ? Text(state_, unitId) : std::u16string();
        if (!unit.empty()) {
            unit.insert(0, u" ");
        }
        std::u16string text = Text(state_, IDS_INPUT_OUT_OF_RANGE);
        // For example, low 0.5 and high 100 replace %MIN% and %MAX% with "0.5" and "100", each
        // followed by the unit when there is one.
        ReplaceAll(text, u"%MIN%", LimitText(low) + unit);
        ReplaceAll(text, u"%MAX%", LimitText(high) + unit);
        ShowMessageText(state_, DefaultMessageStyle(state_, hwnd_), text,
                        Text(state_, IDS_ERROR_CAPTION));
        SetFocus(field);
        // Selecting the whole text (0 to -1) lets the user overwrite the rejected value at once.
        SendMessageW(field, EM_SETSEL, 0, -1);
        return false;
    }
    return true;
}

HWND FunctionWindow::CreateInputField(int id, const RECT& pixels, HWND after) {
    // Only fields in the spec that have no control yet are created; otherwise, and when creation
    // fails, nullptr is returned.
    if (!FindField(id) || GetDlgItem(hwnd_, id)) {
        return nullptr;
    }
    auto* instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
    // WS_EX_CLIENTEDGE: the sunken border that the template's edits get from
    // DS_3DLOOK.
    HWND field = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
        pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!field) {
        return nullptr;
    }
    // A window made with CreateWindowExW starts with the system font; FALSE skips the immediate
    // redraw.
    SendMessageW(field, WM_SETFONT, static_cast<WPARAM>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)),
                 FALSE);
    if (after) {
        // Placing the edit after `after` in the z-order also puts it after that control in the
        // dialog's tab order.
        SetWindowPos(field, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (const EditMenu* menu = FindEditMenu(spec_.code)) {
        // The new field always gets the plain field menu, even when its id is listed in
        // pairedFields.
        AttachFieldMenu(field, menu->menu, state_, menu->paste);
    }
    return field;
}

void FunctionWindow::LocaliseLabels() {
    // Without a language module the template's own texts stay, and a title id of 0 keeps the
    // template's caption.
    if (!state_.LanguageModuleLoaded) {
        return;
    }
    if (spec_.title) {
        SetWindowTextW(hwnd_, ToW(Text(state_, spec_.title)).c_str());
    }
    lvt::LocaliseLabels(hwnd_, state_, spec_.labels.items, spec_.labels.count);
}

int FunctionWindow::Message(uint32_t textId, uint32_t captionId) {
    return ShowMessage(state_, hwnd_, textId, captionId);
}

int FunctionWindow::StopMessage(uint32_t textId, uint32_t captionId,
                                std::u16string_view builtInCaption) {
    // Only the caption falls back to the built-in text; the message text is always taken from
    // Text.
    const std::u16string caption =
        state_.LanguageModuleLoaded ? Text(state_, captionId) : std::u16string(builtInCaption);
    return ShowMessageText(state_, MessageStyle{hwnd_, MB_OK | MB_ICONSTOP}, Text(state_, textId),
                           caption);
}

// Each text comes from the library only when one is loaded and its id is nonzero; otherwise the
// built-in text is used, and an empty text when there is none. Question still gets only an OK
// button, and any icon other than Error or Question shows as information.
int FunctionWindow::Message(const MessageSpec& m) {
    if (m.beep) {
        MessageBeep(MB_ICONERROR);
    }
    const bool library = state_.LanguageModuleLoaded != 0;
    const auto pick = [&](uint32_t id, const char16_t* builtIn) {
        if (library && id != 0) {
            return Text(state_, id);
        }
        return builtIn ? std::u16string(builtIn) : std::u16string();
    };
    MessageStyle style = DefaultMessageStyle(state_, hwnd_);
    style.flags = MB_OK | (m.icon == MessageIcon::Error      ? MB_ICONERROR
                           : m.icon == MessageIcon::Question ? MB_ICONQUESTION
                                                             : MB_ICONINFORMATION);
    return ShowMessageText(state_, style, pick(m.textId, m.builtInText),
                           pick(m.captionId, m.builtInCaption));
}

// An id with no control does nothing. The temporary from ToW lives until the end of the full
// expression, so its pointer stays valid during CB_ADDSTRING. A selected value of -1 leaves no
// item selected.
void FunctionWindow::SetListItems(int id, const std::vector<std::u16string>& items, int selected) {
    HWND box = GetDlgItem(hwnd_, id);
    if (!box) {
        return;
    }
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToW(item).c_str()));
    }
    SelectListItem(id, selected);
}

void FunctionWindow::SelectListItem(int id, int selected) {
    SendDlgItemMessageW(hwnd_, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int FunctionWindow::ListSelection(int id) const {
    const LRESULT pos = SendDlgItemMessageW(hwnd_, id, CB_GETCURSEL, 0, 0);
    // CB_ERR, returned when nothing is selected, is passed on as -1.
    return pos == CB_ERR ? -1 : static_cast<int>(pos);
}

bool FunctionWindow::WriteReport(const ReportBuilder& build, bool open) {
    const FunctionWindowInfo* info = FindWindowByCode(spec_.code);
    // Without the NC text buffer or a table entry for this window's code, nothing is written and
    // false comes back.
    if (!state_.NcTextBuffer || !info) {
        return false;
    }
    const ReportDateTime now = LocalReportTime();
    const std::u16string stamp = FormatReportDateTime(now, state_.Language);
    char16_t* buffer = state_.NcTextBuffer->ReportText;
    // The shared report buffer is cleared first, so the builder's text replaces any earlier
    // report. The same `now` gives both the stamp in the text and the time handed to the writer.
    ClearReportText(buffer);
    AppendReportText(buffer, build(stamp, GetReportLineBreak()));
    CopyToFixedText(state_.ReportStampText, kReportPathChars, stamp);
    const bool written = lvt::WriteReport(info->reportKind, state_, now);
    // The report is opened only when it was written and the caller asked for it.
    if (written && open) {
        OpenLastReport(state_);
    }
    return written;
}

bool FunctionWindow::HandOver(uint32_t target, WindowSwitchRequest& request) {
    // When SaveInputs refuses, nothing is sent and the window stays.
    if (!SaveInputs()) {
        return false;
    }
    // The main window destroys this window (and this object) while the
    // request is sent: nothing of it may be used afterwards.
    return RequestFunctionWindow(hwnd_, state_, spec_.code, target, request);
}

bool FunctionWindow::HandOver(uint32_t target) {
    // Sends an empty request in which only the sender fields get filled.
    WindowSwitchRequest request = {};
    return HandOver(target, request);
}

// ---------------------------------------------------------------- sketch

void FunctionWindow::ReleaseSketch() {
    // The image is deleted before GDI+ is stopped, because GDI+ objects must be freed while GDI+
    // is running. Nulling the pointer makes later paints fall back to the window's other drawing.
    delete sketch_;
    sketch_ = nullptr;
    gdiplus_.Stop();
}

bool FunctionWindow::StartGdiplus() {
    return gdiplus_.Start();
}

// The bitmap reads the stream that the next LoadPicture releases: the old
// bitmap goes first.
void FunctionWindow::ShowSketch(int resourceId, int x, int y, int width, int height) {
    delete sketch_;
    sketch_ = nullptr;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(state_.Instance));
    // When GDI+ does not start, sketch_ stays null; the rectangle is still set and the window
    // repainted, but PaintSketch then declines.
    if (StartGdiplus()) {
        sketch_ = LoadPicture(instance, resourceId, state_);
    }
    // A width or height of 0 or less means the bitmap's own size. For example, (10, 20, 0, 0) with
    // a 200×100 bitmap gives {10, 20, 210, 120}.
    if (sketch_ && (width <= 0 || height <= 0)) {
        width = static_cast<int>(sketch_->GetWidth());
        height = static_cast<int>(sketch_->GetHeight());
    }
    sketchRect_ = RECT{x, y, x + width, y + height};
    // The whole client area is erased, so no part of a larger earlier sketch remains.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The window's own drawing: WM_PAINT on the screen, WM_PRINTCLIENT into the
// device context it brings (white first when it asks for the background).
void FunctionWindow::DrawView(UINT msg, HDC printDc, LPARAM printFlags) {
    if (msg == WM_PRINTCLIENT) {
        if (printFlags & PRF_ERASEBKGND) {
            RECT client = {};
            GetClientRect(hwnd_, &client);
            FillRect(printDc, &client, WhiteBrush());
        }
        Draw(printDc);
        return;
    }
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd_, &ps)) {
        Draw(dc);
        EndPaint(hwnd_, &ps);
    }
}

// WM_PAINT, and WM_PRINTCLIENT into the device context it brings.
bool FunctionWindow::PaintSketch(UINT msg, HDC printDc) {
    // false lets HandleMessage try the window's own drawing and then default handling.
    if (!sketch_) {
        return false;
    }
    PAINTSTRUCT ps;
    // Only WM_PAINT opens a paint cycle; WM_PRINTCLIENT draws into the context it carries, and
    // EndPaint is matched only for WM_PAINT.
    HDC dc = msg == WM_PAINT ? BeginPaint(hwnd_, &ps) : printDc;
    if (dc) {
        Gdiplus::Graphics graphics(dc);
        // The image is scaled to sketchRect_, which holds either the requested size or the
        // bitmap's own.
        graphics.DrawImage(sketch_, static_cast<INT>(sketchRect_.left),
                           static_cast<INT>(sketchRect_.top),
                           static_cast<INT>(sketchRect_.right - sketchRect_.left),
                           static_cast<INT>(sketchRect_.bottom - sketchRect_.top));
    }
    if (msg == WM_PAINT) {
        EndPaint(hwnd_, &ps);
    }
    return true;
}

// ---------------------------------------------------------------- set-up

std::vector<ToolTipSpec> FunctionWindow::ToolTips() const {
    return std::vector<ToolTipSpec>(spec_.toolTips.begin(), spec_.toolTips.end());
}

void FunctionWindow::RefreshToolTips() {
    // Before the first timer tick the tips do not exist yet, and the timer will make them in the
    // current language anyway.
    if (toolTipsMade_) {
        MakeToolTips();
    }
}

void FunctionWindow::MakeToolTips() {
    // Killing the timer makes the tick act once: a Win32 timer fires again and again until killed.
    KillTimer(hwnd_, kToolTipTimer);
    toolTipsMade_ = true;
    lvt::MakeToolTips(hwnd_, spec_.code, state_, ToolTips());
}

void FunctionWindow::Start() {
    // The options-changed message id must be known before any message arrives, so it is looked up
    // first.
    if (const FunctionWindowInfo* info = FindWindowByCode(spec_.code)) {
        optionsChangedMessage_ = info->optionsChanged;
    }
    MoveToSharedPosition(hwnd_, state_);
    // When the timer cannot be set, the tips are made at once rather than not at all.
    if (!SetTimer(hwnd_, kToolTipTimer, USER_TIMER_MINIMUM, nullptr)) {
        MakeToolTips();
    }
    AttachFieldMenus();
    LocaliseLabels();
    // OnInit runs last and so sees the position, field menus and localised labels already in
    // place.
    OnInit();
}

void FunctionWindow::AttachFieldMenus() {
    const EditMenu* menu = FindEditMenu(spec_.code);
    if (!menu) {
        return;
    }
    for (const InputFieldSpec& f : spec_.fields) {
        // A field listed in pairedFields gets the paired menu when the window has one; every other
        // field gets the plain menu.
        bool paired = false;
        for (int id : spec_.pairedFields) {
            paired = paired || id == f.id;
        }
        const uint32_t menuId = paired && menu->pairedMenu ? menu->pairedMenu : menu->menu;
        AttachFieldMenu(GetDlgItem(hwnd_, f.id), menuId, state_, menu->paste);
    }
}

// ---------------------------------------------------------------- commands

// Sends the exit question; the window stays whatever the answer.
void FunctionWindow::RequestExit() {
    // When SaveInputs refuses, the question is not sent at all.
    if (SaveInputs()) {
        SendMessageW(MainWindowOf(state_), UM_EXIT_REQUEST, 0, reinterpret_cast<LPARAM>(hwnd_));
    }
}

void FunctionWindow::SelectMachine(uint32_t machine) {
    // Out-of-range machine numbers and a missing Options block are ignored without a message.
    if (!state_.Options || machine >= kMachineCount) {
        return;
    }
    state_.Options->CurrentMachine = static_cast<uint8_t>(machine);
    // The choice is marked for saving and a save is requested before the window's OnMachineChanged
    // hook runs.
    state_.Options->SaveRequired = 1;
    RequestOptionsSave(state_);
    OnMachineChanged();
}

void FunctionWindow::OpenTarget(uint32_t target) {
    HandOver(target);
}

void FunctionWindow::ShowOptions() {
    if (!SaveInputs()) {
        return;
    }
    // The caller code is stored in the shared state before the main window is asked to show the
    // options.
    state_.OptionsCallerCode = spec_.code;
    SendMessageW(MainWindowOf(state_), UM_SHOW_OPTIONS, 0, reinterpret_cast<LPARAM>(hwnd_));
}

void FunctionWindow::ShowPopup() {
    // When the window has no menu resource with a first submenu, nothing is shown.
    HMENU menu = LoadFunctionWindowMenu(state_, spec_.code);
    if (!menu) {
        return;
    }
    RECT r = {};
    GetWindowRect(hwnd_, &r);
    const MenuPoint at = MenuAnchor(WindowRect{r.left, r.top, r.right, r.bottom});
    // The chosen command arrives as WM_COMMAND with lParam 0.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_LEFTBUTTON, at.x,
                   at.y, 0, hwnd_, nullptr);
    // TrackPopupMenu returns only after the menu closes, so the whole loaded menu, submenu
    // included, can be destroyed here.
    DestroyMenu(menu);
}

// A pasted text goes into the field whole or not at all: a text the field's
// check would cut is not a number of the field, and trimming it would turn it
// into another number ("1e308" into 1, "5/8" into 5).
void FunctionWindow::PasteInto(int id) {
    const InputFieldSpec* f = FindField(id);
    // Controls that are not input fields of the spec get the plain clipboard paste.
    if (!f) {
        PasteFieldFromClipboard(hwnd_, id);
        return;
    }
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return;
    }
    const std::u16string pasted = ClipboardText(hwnd_);
    // The check runs on a copy; `changed` means the parser had to alter the text, and in that case
    // the field keeps its old text.
    std::u16string checked = pasted;
    bool cut = false;
    if (f->kind == FieldKind::Length) {
        cut = ParseInchText(checked, lengthUnit() == 1, CheckMode(*f)).changed;
    } else {
        const bool whole = f->kind == FieldKind::Whole;
        cut = ParseTypedValue(checked, whole ? kParseInteger : kParseDecimal, whole, f->checkMode)
                  .changed;
    }
    if (cut) {
        ShowMessage(state_, hwnd_, IDS_INPUT_INVALID_CHARACTERS, IDS_ERROR_CAPTION);
        return;
    }
    // The untouched clipboard text goes in, and the field's EN_CHANGE then checks it once more.
    SetFieldText(hwnd_, id, pasted);
}

// "*Feld löschen" leaves a single blank, which counts as 0. A field the
// window has made read-only keeps its text: the user cannot type into it,
// so neither paste nor clear may change it.
bool FunctionWindow::OnFieldMenuCommand(UINT id) {
    const EditMenu* menu = FindEditMenu(spec_.code);
    // Command id 0 is refused, so it can never match a menu entry that is left at 0.
    if (!menu || id == 0) {
        return false;
    }
    const int field = MenuFieldId(hwnd_);
    const bool readOnly = (GetWindowLongW(GetDlgItem(hwnd_, field), GWL_STYLE) & ES_READONLY) != 0;
    // Calculate, copy and clear-pair run even on a read-only field; only paste and clear-field
    // respect the read-only style.
    if (id == menu->calculate) {
        Calculate();
    } else if (id == menu->copy) {
        CopyFieldToClipboard(hwnd_, field);
    } else if (id == menu->paste) {
        if (!readOnly) {
            PasteInto(field);
        }
    } else if (id == menu->clearField) {
        if (!readOnly) {
            SetField(field, u" ");
        }
    } else if (id == menu->clearPair) {
        OnClearPair(field);
    } else {
        return false;
    }
    return true;
}

// The checked text is what the field shows: a repaired text goes back into
// the field, whose own notification then reports it.
void FunctionWindow::OnFieldNotification(const InputFieldSpec& f) {
    // Nothing is checked while SetFieldsQuietly writes, and OnFieldChanged is not called for those
    // writes either.
    if (quiet_) {
        return;
    }
    std::u16string text = Field(f.id);
    bool changed = false;
    bool tell = false;
    if (f.kind == FieldKind::Length) {
        const InchValue v = ParseInchText(text, lengthUnit() == 1, CheckMode(f));
        changed = v.changed;
        // Only length fields can ask for the invalid-characters message; for the other kinds tell
        // stays false and the repair happens silently.
        tell = v.showInvalidCharacters;
    } else {
        const bool whole = f.kind == FieldKind::Whole;
        changed = ParseTypedValue(text, whole ? kParseInteger : kParseDecimal, whole, f.checkMode)
                      .changed;
    }
    // A repaired text returns before OnFieldChanged; the write-back raises a new EN_CHANGE whose
    // text now passes, and that pass calls it.
    if (changed) {
        WriteBackField(hwnd_, f.id, text);
        if (tell) {
            ShowMessage(state_, hwnd_, IDS_INPUT_INVALID_CHARACTERS, IDS_ERROR_CAPTION);
        }
        return;
    }
    OnFieldChanged(f.id);
}

bool FunctionWindow::OnKitCommand(WPARAM wp, LPARAM lp) {
    const int id = LOWORD(wp);
    const UINT code = HIWORD(wp);
    // lParam 0 means a menu item or an accelerator; HIWORD is 0 for menus and 1 for accelerators,
    // so accelerators are refused here.
    if (lp == 0) { // a menu item (accelerators have notification 1)
        if (code != 0) {
            return false;
        }
        const MenuCommand cmd = ResolveMenuCommand(spec_.code, static_cast<uint32_t>(id));
        switch (cmd.action) {
        case MenuAction::OpenWindow: OpenTarget(cmd.targetCode); return true;
        case MenuAction::ShowOptions: ShowOptions(); return true;
        case MenuAction::SelectMachine: SelectMachine(cmd.machine); return true;
        case MenuAction::None: break;
        }
        // Commands that are not shared actions go to the window's own menu handler first and then
        // to the field menu.
        return OnMenuCommand(static_cast<UINT>(id)) || OnFieldMenuCommand(static_cast<UINT>(id));
    }
    if (code == EN_CHANGE) {
        if (const InputFieldSpec* f = FindField(id)) {
            OnFieldNotification(*f);
            return true;
        }
    }
    // The popup button is the control whose id equals the window's code.
    if (code == BN_CLICKED && static_cast<uint32_t>(id) == spec_.code) {
        ShowPopup();
        return true;
    }
    // The nonzero test keeps a control with id 0 from counting as the exit button when the window
    // has none.
    if (code == BN_CLICKED && spec_.exitButton != 0 && id == spec_.exitButton) {
        RequestExit();
        return true;
    }
    return OnCommand(id, code);
}

// Returns true when the message is handled, with result as the dialog procedure's return value;
// false leaves it to default dialog handling.
bool FunctionWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) {
    result = 0;
    switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: result = HandleCtlColor(msg, reinterpret_cast<HDC>(wp)); return true;
    case WM_MOVE:
    // The position is stored but false is returned, so default processing still sees the move.
    case WM_EXITSIZEMOVE: StoreSharedPosition(hwnd_, state_); return false;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // The sketch takes precedence, then the window's own drawing; otherwise the default
        // painting runs.
        if (PaintSketch(msg, reinterpret_cast<HDC>(wp))) {
            result = TRUE;
            return true;
        }
        if (DrawsItself()) {
            DrawView(msg, reinterpret_cast<HDC>(wp), lp);
            result = TRUE;
            return true;
        }
        break;
    case WM_ACTIVATE:
        // A click that activates the window repaints its sketch.
        if (LOWORD(wp) == WA_CLICKACTIVE && sketch_) {
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        break;
    case WM_DESTROY:
        ReleaseSketch();
        StoreSharedPosition(hwnd_, state_);
        // The tips go with their owner; their slots must not keep stale handles.
        DestroyToolTips(state_, spec_.code);
        return false;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by Windows itself, so they are masked off
        // before comparing with SC_CLOSE.
        if ((wp & 0xFFF0) != SC_CLOSE) {
            return false;
        }
        RequestExit();
        // Returning TRUE stops the default close: the window closes only if the main window acts
        // on the exit request.
        result = TRUE;
        return true;
    case WM_COMMAND: result = OnKitCommand(wp, lp) ? TRUE : FALSE; return result != FALSE;
    case WM_TIMER:
        if (wp != kToolTipTimer) {
            break;
        }
        MakeToolTips();
        result = TRUE;
        return true;
    default: break;
    }
    // The zero test keeps WM_NULL from being taken for an options change in windows that have no
    // such message.
    if (optionsChangedMessage_ != 0 && msg == optionsChangedMessage_) {
        // The language may have changed: tips and labels are made anew in it.
        MakeToolTips();
        LocaliseLabels();
        OnOptionsChanged();
        result = TRUE;
        return true;
    }
    return OnMessage(msg, wp, lp, result);
}

void MakeToolTips(HWND window, uint32_t code, AppState& s, const std::vector<ToolTipSpec>& tips) {
    // Old tips of this window code go first, so repeated calls replace the tips instead of adding
    // more.
    DestroyToolTips(s, code);
    uint32_t position = 0;
    for (const ToolTipSpec& t : tips) {
        // position counts every tip, including those with their own slot. For example, tips A (by
        // position), B (slot 7) and C (by position) get slots 0, 7 and 2.
        const uint32_t slot = t.slot == kToolTipSlotByPosition ? position : t.slot;
        AddToolTip(window, code, s, t.controlId, t.stringId, slot);
        ++position;
    }
}

// ---------------------------------------------------------------- procedure

FunctionWindow* FunctionWindowOf(HWND hwnd) {
    // Gives null before WM_INITDIALOG stores the object and after WM_NCDESTROY clears it.
    return reinterpret_cast<FunctionWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

namespace {

INT_PTR Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, MakeFunctionWindow make) {
    // On WM_INITDIALOG lParam carries the AppState. When it is null, or make returns null, no
    // object is stored and every later message returns FALSE. TRUE lets the dialog set the default
    // focus.
    if (msg == WM_INITDIALOG) {
        auto* s = reinterpret_cast<AppState*>(lp);
        FunctionWindow* w = s ? make(hwnd, *s) : nullptr;
        if (w) {
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
            w->Start();
        }
        return TRUE;
    }
    FunctionWindow* w = FunctionWindowOf(hwnd);
    if (!w) {
        return FALSE;
    }
    if (msg == WM_NCDESTROY) {
        // The pointer is cleared before the delete, so any message that still arrives finds no
        // object.
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        delete w;
        return FALSE;
    }
    INT_PTR result = 0;
    return w->HandleMessage(msg, wp, lp, result) ? result : FALSE;
}

} // namespace

INT_PTR RunFunctionWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, MakeFunctionWindow make) {
    // No exception may cross the Windows callback boundary; a failed handler gives FALSE, which
    // leaves the message to default handling.
    try {
        return Dispatch(hwnd, msg, wp, lp, make);
    } catch (...) {
        Trace(L"a message handler failed");
        return FALSE;
    }
}

// ---------------------------------------------------------------- main window

bool RequestFunctionWindow(HWND hwnd, const AppState& s, uint32_t senderCode, uint32_t targetCode,
                           WindowSwitchRequest& request) {
    // Fails without sending anything when the target code is unknown or there is no main window.
    const FunctionWindowInfo* target = FindWindowByCode(targetCode);
    HWND main = MainWindowOf(s);
    if (!target || !main) {
        return false;
    }
    request.SenderCode = senderCode;
    request.SenderWindow = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd));
    // SendMessageW is synchronous, so the request on the caller's stack is alive while the main
    // window reads it. true means only that the request was sent.
    SendMessageW(main, target->openMessage, 0, reinterpret_cast<LPARAM>(&request));
    return true;
}

// The menu resource id is the window code. The caller owns the returned top-level menu and must
// destroy it, as ShowPopup does.
HMENU LoadFunctionWindowMenu(const AppState& s, uint32_t code) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.Instance));
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(code));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu) {
            DestroyMenu(menu);
        }
        return nullptr;
    }
    LocalisePopupMenu(popup, s, code);
    ShowMachineItems(popup, s);
    return menu;
}

void LocalisePopupMenu(HMENU popup, const AppState& s, uint32_t code) {
    const WindowMenu* menu = FindWindowMenu(code);
    // Without a language module the resource's own item texts stay.
    if (!popup || !menu || !s.LanguageModuleLoaded) {
        return;
    }
    SubMenuText subs[3];
    const size_t n = SubMenuTexts(*menu, subs);
    for (size_t i = 0; i < n; ++i) {
        // Submenus have no command id, so they are renamed by position; the fixed array holds up
        // to three of them.
        SetItemText(popup, subs[i].position, TRUE, Text(s, subs[i].textId));
    }
    for (uint16_t id : menu->commands) {
        // Commands whose text id is 0 keep the resource's text.
        if (const uint32_t text = MenuCommandTextId(code, id)) {
            SetItemText(popup, id, FALSE, Text(s, text));
        }
    }
}

// Shown with and without a language library: the names are the user's own
// and the check mark is the only sign of the machine in use.
void ShowMachineItems(HMENU popup, const AppState& s) {
    // GetMenuState returns ~0u for a missing item, so menus without the first machine command are
    // left alone.
    if (!popup || !s.Options || GetMenuState(popup, kMachineCommandFirst, MF_BYCOMMAND) == ~0u) {
        return;
    }
    const std::u16string empty = Text(s, kTextEmptyMachine);
    const uint32_t current = s.Options->CurrentMachine;
    constexpr size_t kNameCapacity = sizeof(MachineProfile::MachineName) / sizeof(char16_t);
    for (uint32_t i = 0; i < kMachineCommandCount; ++i) {
        const UINT id = kMachineCommandFirst + i;
        const char16_t* name = s.Options->Machines[i].MachineName;
        // Each machine item gets its name from the options, or the empty-machine text that is
        // passed along, and only the current machine is checked.
        SetItemText(popup, id, FALSE, MachineItemText(name, kNameCapacity, empty));
        CheckMenuItem(popup, id, MF_BYCOMMAND | (i == current ? MF_CHECKED : MF_UNCHECKED));
    }
}

} // namespace lvt
