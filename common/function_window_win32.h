#pragma once
// The window kit: what every function window does alike, driven by the
// window's tables. A window is a class derived from FunctionWindow with a
// static FunctionWindowSpec; the kit keeps the object in the dialog's
// DWLP_USER slot from WM_INITDIALOG to WM_NCDESTROY and does, before the
// window sees anything:
//   - position: opens at MainWindowRect.left/top and keeps it up to date;
//   - white background with black result text;
//   - title, labels (with the unit of the current length unit) and tool tips
//     in the language of the library, again after the Options dialog;
//   - input fields: typed text checked and repaired in place, the edit-field
//     menu (copy, paste, clear; "Berechnen" calls Calculate; on the paired
//     fields also "clear the corresponding fields"), values read with the
//     field's kind (inch fractions in inch mode) and range; fields of the
//     table may also be made at run time (CreateInputField);
//   - the sketch: a PNG resource painted at a fixed place;
//   - "*Menü" with the switch to other windows, machine selection and the
//     Options, "*Beenden" and the close command with the exit question;
//   - the report of the window's report kind.
// No exception leaves a dialog procedure, window procedure or subclass of
// the kit.
//
//     class SineBarWindow : public FunctionWindow {
//       public:
//         SineBarWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}
//       private:
//         void OnInit() override;
//         bool OnCommand(int id, UINT code) override;
//         void Calculate() override;
//         bool SaveInputs() override;
//     };
//     INT_PTR CALLBACK SineBarDialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
//         return FunctionWindowProcedure<SineBarWindow>(h, m, w, l);
//     }
#include <windows.h>

#include "app/app_state.h"
#include "common/field_text.h"
#include "common/ui_win32.h"
#include "reports/report_lines.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace lvt {

// A static table of a window: its first element and its length.
template <typename T> struct Table {
    const T* items = nullptr;
    std::size_t count = 0;
    constexpr Table() = default;
    template <std::size_t N> constexpr Table(const T (&a)[N]) : items(a), count(N) {}
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};

// What a field takes: a decimal, a whole number, or a length (a decimal; in
// inch mode also a fraction such as "5/8", "1 3/4" or "1-3/4").
enum class FieldKind : uint8_t { Decimal, Whole, Length };

// An input field. checkMode is the CheckInputText mode of its characters; a
// length field checks with the fraction mode of the same sign in inch mode
// (kCheckPositive: kCheckInchFraction, kCheckSigned: kCheckSignedInchFraction).
// The plausible values of a field, in metric units: a value outside them is
// refused with a message that gives the range in the display unit. No range
// when maximum is not above minimum.
struct FieldRange {
    double minimum = 0;
    double maximum = 0;
    int32_t conversion = 0; // conversion kind of the range for inch mode (0: none)
    int32_t unitKind = 0;   // unit shown with the range (0: none)
};

struct InputFieldSpec {
    int id;
    FieldKind kind;
    int32_t checkMode;
    FieldRange range = {};
};

// A radio button of a group and the value it stands for.
template <typename V> struct RadioOption {
    int id;
    V value;
};

// The option of a button ID; nullptr when the button is not in the group.
template <typename V, std::size_t N>
const RadioOption<V>* FindRadioOption(const RadioOption<V> (&group)[N], int id) {
    for (const RadioOption<V>& o : group) {
        if (o.id == id) {
            return &o;
        }
    }
    return nullptr;
}

// Checks the button of value and clears the others of the group (whose IDs
// span the lowest to the highest of the table).
template <typename V, std::size_t N>
void CheckRadioOption(HWND window, const RadioOption<V> (&group)[N], V value) {
    int first = group[0].id, last = group[0].id, checked = 0;
    for (const RadioOption<V>& o : group) {
        first = o.id < first ? o.id : first;
        last = o.id > last ? o.id : last;
        checked = o.value == value ? o.id : checked;
    }
    CheckRadioInRange(window, first, last, checked);
}

// The tables of a window. Everything but the code may be empty.
struct FunctionWindowSpec {
    uint32_t code;      // window code: row of the registry
    int exitButton = 0; // "*Beenden"
    uint32_t title = 0; // window title from the library (0: the template's)
    Table<ControlLabel> labels;
    Table<ToolTipSpec> toolTips;
    Table<InputFieldSpec> fields;
    Table<int> results; // read-only result fields
    // Input fields that get the window's paired edit menu (EditMenu::pairedMenu)
    // instead of the ordinary one.
    Table<int> pairedFields = {};
};

class FunctionWindow {
  public:
    FunctionWindow(HWND hwnd, AppState& s, const FunctionWindowSpec& spec)
        : hwnd_(hwnd), state_(s), spec_(spec) {}
    FunctionWindow(const FunctionWindow&) = delete;
    FunctionWindow& operator=(const FunctionWindow&) = delete;
    virtual ~FunctionWindow();

    HWND hwnd() const { return hwnd_; }
    AppState& state() const { return state_; }
    const FunctionWindowSpec& spec() const { return spec_; }
    // 0 metric, 1 inch.
    uint8_t lengthUnit() const;

    // The window's own parts; the kit calls them on the UI thread.
    // After the kit's set-up (position, labels, field menus).
    virtual void OnInit() {}
    // A control's notification that the kit does not handle.
    virtual bool OnCommand(int id, UINT code) { return false; }
    // A menu command (lParam 0) that is not the kit's.
    virtual bool OnMenuCommand(UINT id) { return false; }
    // An input field's text changed and passed the character check.
    virtual void OnFieldChanged(int id) {}
    // "*Berechnen" of the edit-field menu.
    virtual void Calculate() {}
    // "*Korrespondierende Felder löschen" of the paired edit menu on field.
    virtual void OnClearPair(int field) {}
    // The tool tips the kit makes: the table's by default; a window whose tips
    // follow its state returns them and calls RefreshToolTips on a change.
    virtual std::vector<ToolTipSpec> ToolTips() const;
    // Store the inputs in UsedWindowData before the window is handed over,
    // before the Options dialog and before the exit question. False keeps the
    // window as it is and sends nothing.
    virtual bool SaveInputs() { return true; }
    // A machine was selected in the popup menu.
    virtual void OnMachineChanged() {}
    // The Options dialog changed settings; labels and tool tips are already
    // made anew in the current language.
    virtual void OnOptionsChanged() {}
    // Any other message; true when handled, with the dialog result in result.
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) { return false; }
    // A window that draws its own view (rectangles, sections) answers true and
    // draws in Draw: on the screen (WM_PAINT) and into the device context of
    // WM_PRINTCLIENT alike. A sketch picture shown with ShowSketch comes first.
    virtual bool DrawsItself() const { return false; }
    virtual void Draw(HDC) {}

    // ------------------------------------------------------------ services
    std::u16string Field(int id) const;
    // Leaves a field that already shows the text alone.
    void SetField(int id, std::u16string_view text);
    void SetFields(const std::vector<FieldText>& texts);
    // Writes texts whose values the window holds already: their change
    // notifications do not reach OnFieldChanged.
    void SetFieldsQuietly(const std::vector<FieldText>& texts);
    // Texts with the unit of the current length unit, with or without a
    // language library (the built-in texts without one).
    void SetTexts(const std::vector<ControlLabel>& texts);
    void ClearResults();
    void Enable(int id, bool enabled);
    void Enable(const std::vector<ControlEnable>& states);
    void Show(int id, bool shown);
    void Show(const std::vector<ControlShow>& states);
    void SetReadOnly(int id, bool readOnly);
    void CheckRadio(int first, int last, int checked);
    // The value of an input field of the table as its kind reads it; 0 for
    // an empty field.
    double Value(int id) const;
    // Every enabled input field with a range and a value other than 0 lies
    // in its range. Otherwise the first that does not is named in a message,
    // gets the focus with its text selected, and the result is false.
    bool InputsInRange();
    // An input field of the table that is not part of the template, for a
    // window that shows different fields at different times: an edit control
    // with the dialog's font at the client rectangle (pixels), with the
    // edit-field menu, in the tab order after `after` (nullptr: last). Its
    // typed text is checked like that of the template's fields. nullptr when
    // id is not in the table, a control with the id exists already, or the
    // control cannot be made.
    HWND CreateInputField(int id, const RECT& pixels, HWND after = nullptr);
    // Title and labels in the language of the library (nothing without one).
    void LocaliseLabels();
    // A message box in the usual style.
    int Message(uint32_t textId, uint32_t captionId);
    // A box with the stop icon owned by the window; the caption is the
    // library's text of captionId, or builtInCaption without a library.
    int StopMessage(uint32_t textId, uint32_t captionId, std::u16string_view builtInCaption);
    // A message of the window's logic: with a library the library's text and
    // caption where the message names them (its built-in ones where it names
    // a fixed text), without one the built-in texts; the message's own icon;
    // the error sound first when it asks for it. The owner as in the usual
    // style.
    int Message(const MessageSpec& m);
    // A combo box: its items anew, the item selected selected (-1: none).
    void SetListItems(int id, const std::vector<std::u16string>& items, int selected);
    void SelectListItem(int id, int selected);
    // The selected item of a combo box; -1 when none is.
    int ListSelection(int id) const;
    // Makes the tool tips anew from ToolTips(), once they exist.
    void RefreshToolTips();
    // The sketch painted on every WM_PAINT (and WM_PRINTCLIENT): the PNG
    // resource in width x height client pixels at x, y (GDI+ runs while the
    // window has one); a width or height of 0 takes the picture's own.
    // Repaints the window; a resource that cannot be read shows nothing.
    void ShowSketch(int resourceId, int x, int y, int width = 0, int height = 0);
    // GDI+ for the window's own drawing, running until the window goes (the
    // sketch starts it too). False when it cannot run.
    bool StartGdiplus();
    // Builds the report with the date and time stamp (the clock is read
    // once, for the stamp and the file name) and the line break of this
    // Windows, and writes it as the window's report kind; opens it when open
    // is set.
    using ReportBuilder =
        std::function<std::u16string(std::u16string_view stamp, std::u16string_view lineBreak)>;
    bool WriteReport(const ReportBuilder& build, bool open = false);
    // Saves the inputs and asks the main window to open target; the window
    // is usually destroyed when this returns. False when nothing was sent.
    bool HandOver(uint32_t target, WindowSwitchRequest& request);
    bool HandOver(uint32_t target);

    // The kit's message handling (FunctionWindowProcedure).
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result);
    void Start();

  private:
    bool OnKitCommand(WPARAM wp, LPARAM lp);
    bool OnFieldMenuCommand(UINT id);
    void PasteInto(int id);
    void OnFieldNotification(const InputFieldSpec& f);
    void MakeToolTips();
    void RequestExit();
    void SelectMachine(uint32_t machine);
    void OpenTarget(uint32_t target);
    void ShowOptions();
    void ShowPopup();
    void AttachFieldMenus();
    bool PaintSketch(UINT msg, HDC printDc);
    void DrawView(UINT msg, HDC printDc, LPARAM printFlags);
    void ReleaseSketch();
    const InputFieldSpec* FindField(int id) const;
    int32_t CheckMode(const InputFieldSpec& f) const;

    HWND hwnd_;
    AppState& state_;
    const FunctionWindowSpec& spec_;
    uint32_t optionsChangedMessage_ = 0;
    bool toolTipsMade_ = false;
    bool quiet_ = false; // SetFieldsQuietly is writing
    // The sketch and where it goes; GDI+ runs from the first sketch on.
    Gdiplus::Bitmap* sketch_ = nullptr;
    RECT sketchRect_ = {};
    GdiplusSession gdiplus_;
};

// The window's object; nullptr before WM_INITDIALOG and after WM_NCDESTROY.
FunctionWindow* FunctionWindowOf(HWND hwnd);

// The tool tips of a window of code anew: the code's earlier tips are
// destroyed, then each control of tips gets its tip in its slot (by position
// where the table gives none). For the kit's windows and for the dialogs a
// window opens that have a code of their own.
void MakeToolTips(HWND window, uint32_t code, AppState& s, const std::vector<ToolTipSpec>& tips);

using MakeFunctionWindow = FunctionWindow* (*)(HWND hwnd, AppState& s);
// The dialog procedure of every function window: makes the object at
// WM_INITDIALOG (lParam: AppState*), gives every message to the kit and then
// the window, deletes it at WM_NCDESTROY.
INT_PTR RunFunctionWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, MakeFunctionWindow make);

template <typename W> INT_PTR FunctionWindowProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return RunFunctionWindow(hwnd, msg, wp, lp, [](HWND h, AppState& s) -> FunctionWindow* {
        return new (std::nothrow) W(h, s);
    });
}

// Asks the main window to close hwnd and open targetCode. SenderCode and
// SenderWindow of request are set here; hand-over values are the caller's.
// False when targetCode is not a function window or there is no main window.
bool RequestFunctionWindow(HWND hwnd, const AppState& s, uint32_t senderCode, uint32_t targetCode,
                           WindowSwitchRequest& request);

// The popup menu resource of window code (from AppState.Instance) with its
// texts from the language library when one is loaded, the machine names and
// the check mark on the current machine. The caller destroys it; the popup
// itself is its first sub-menu. nullptr when the resource is missing.
HMENU LoadFunctionWindowMenu(const AppState& s, uint32_t code);

// Puts the texts of the language library on the popup (the first sub-menu of
// the menu resource): the sub-menus by position, every command item of the
// window's row by command ID. Does nothing without a library.
void LocalisePopupMenu(HMENU popup, const AppState& s, uint32_t code);

// Machine items: the profile names (string 66921 for an empty one) and the
// check mark on CurrentMachine only. Does nothing without the machine items.
void ShowMachineItems(HMENU popup, const AppState& s);

} // namespace lvt
