// The calculations window: the dialog of the calculations library
// (Lurventiko_Tools_Calculations_Common_64.dll) and its one export. The
// library shares AppState and the blocks behind it with the program and talks
// to the main window only by messages (plugin/plugin_api.h).
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <gdiplus.h>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "app/window_registry.h"
#include "common/fixed_text.h"
#include "common/format.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "plugin/mic_calculations.h"
#include "plugin/mic_window_logic.h"
#include "plugin/plugin_api.h"
#include "resources/menu_ids.h"
#include "resources/mic_ids.h"
#include "settings/lvt_options.h"

#include <array>
#include <iterator>
#include <new>
#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lvt {
namespace {

HINSTANCE Module() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// The dialog's own messages (wParam and lParam 0 unless noted).
enum MicMessage : UINT {
    UM_MIC_SET_POSITION = kMicSetPosition,
    UM_MIC_SAVE_INPUTS = kMicSaveInputs,
    UM_MIC_FILL_LIST = kMicFillList,
    UM_MIC_LAYOUT = kMicLayout,
    UM_MIC_CALCULATE = 4214,
    UM_MIC_COPY_RESULT = 4242,
    UM_MIC_LOAD_TEXTS = 4386,
    UM_MIC_RESTORE = 4405,
    UM_MIC_CLEAR_LIST = 4451,
    UM_MIC_RETURN = 4469,
    UM_MIC_OPTIONS_CHANGED = kMicOptionsChanged, // lParam: AppState*
};

constexpr int kComboEditId = 1001; // the edit part of a drop-down combo box

int InputId(int row) {
    return IDC_MIC_INPUT1 + 2 * row;
}
int InputLabelId(int row) {
    return IDC_MIC_INPUT_LABEL1 + 2 * row;
}
int ResultId(int row) {
    return IDC_MIC_RESULT1 + 2 * row;
}
int ResultLabelId(int row) {
    return IDC_MIC_RESULT_LABEL1 + 2 * row;
}
int InputRowOf(int id) {
    const int r = (id - IDC_MIC_INPUT1) / 2;
    return id >= IDC_MIC_INPUT1 && (id - IDC_MIC_INPUT1) % 2 == 0 && r < kMicRows ? r : -1;
}

// Menu commands and the window each opens.
struct MenuTarget {
    UINT command;
    uint32_t code;
};
constexpr MenuTarget kMenuTargets[] = {
    {IDM_MIC_SDR, kWindowSdr}, {IDM_MIC_KSM, kWindowKsm},   {IDM_MIC_RS232, kWindowRs232},
    {IDM_MIC_TA, kWindowTa},   {IDM_MIC_STFT, kWindowStft}, {IDM_MIC_FLA, kWindowFla},
    {IDM_MIC_SLN, kWindowSln}, {IDM_MIC_BTB, kWindowBtb},   {IDM_MIC_AMDWS, kWindowAmdws},
    {IDM_MIC_PSH, kWindowPsh}, {IDM_MIC_TDW, kWindowTdw},   {IDM_MIC_GAL, kWindowGal},
};

// Windows "*Zurück" returns to.
constexpr uint32_t kReturnTargets[] = {kWindowSdr,   kWindowRs232, kWindowKsm, kWindowTa,
                                       kWindowFla,   kWindowStft,  kWindowSln, kWindowBtb,
                                       kWindowAmdws, kWindowPsh};

UINT OpenMessageOf(uint32_t code) {
#define LVT_OPEN_MESSAGE(c, name, open, ...)                                                       \
    if (code == c) {                                                                               \
        return open;                                                                               \
    }
    LVT_FUNCTION_WINDOWS(LVT_OPEN_MESSAGE)
#undef LVT_OPEN_MESSAGE
    return 0;
}

// Texts of the popup menu with a language library.
struct MenuText {
    UINT command;
    uint32_t text;
};
constexpr MenuText kMenuTexts[] = {
    {IDM_MIC_SDR, IDS_WINDOW_SDR},       {IDM_MIC_KSM, IDS_WINDOW_KSM},
    {IDM_MIC_RS232, IDS_WINDOW_RS232},   {IDM_MIC_TA, IDS_WINDOW_TA},
    {IDM_MIC_OPTIONS, IDS_MENU_OPTIONS}, {IDM_MIC_STFT, IDS_WINDOW_STFT},
    {IDM_MIC_FLA, IDS_WINDOW_FLA},       {IDM_MIC_SLN, IDS_WINDOW_SLN},
    {IDM_MIC_BTB, IDS_WINDOW_BTB},       {IDM_MIC_AMDWS, IDS_WINDOW_AMDWS},
    {IDM_MIC_PSH, IDS_WINDOW_PSH},       {IDM_MIC_TDW, IDS_WINDOW_TDW},
    {IDM_MIC_GAL, IDS_WINDOW_GAL},
};

constexpr ControlLabel kControlTexts[] = {
    {IDC_MIC_SEARCH_LABEL, IDS_MIC_SEARCH, 0}, {IDC_MIC_COMBO_LABEL, IDS_MIC_CALCULATION, 0},
    {IDC_MIC_CALCULATE, IDS_MIC_CALCULATE, 0}, {IDC_MIC_COPY, IDS_MIC_COPY_RESULT, 0},
    {IDC_MIC_EXIT, IDS_MIC_EXIT, 0},           {IDC_MIC_MENU, IDS_MIC_MENU, 0},
    {IDC_MIC_BACK, IDS_MIC_BACK, 0},
};

// Tool tips of the window's own controls, slots 44 to 49 (43 is the combo
// box's edit part, a child of the combo box).
constexpr ToolTipSpec kToolTips[] = {
    {IDC_MIC_SEARCH, IDS_MIC_TIP_SEARCH, 44}, {IDC_MIC_CALCULATE, IDS_MIC_TIP_CALCULATE, 45},
    {IDC_MIC_COPY, IDS_MIC_TIP_COPY, 46},     {IDC_MIC_BACK, IDS_MIC_TIP_BACK, 47},
    {IDC_MIC_EXIT, IDS_MIC_TIP_EXIT, 48},     {IDC_MIC_MENU, IDS_MIC_TIP_MENU, 49},
};
constexpr uint32_t kComboTipSlot = 43;

// The combo box's edit part: read only, a click opens the list, the arrow
// cursor.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    switch (msg) {
    case WM_LBUTTONDOWN: SendMessageW(GetParent(edit), CB_SHOWDROPDOWN, TRUE, 0); return 0;
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_NCDESTROY: RemoveWindowSubclass(edit, ComboEditProc, id); break;
    default: break;
    }
    return DefSubclassProc(edit, msg, wp, lp);
}

class MicWindow {
  public:
    MicWindow(HWND hwnd, AppState& s) : hwnd_(hwnd), s_(&s) {}
    ~MicWindow();
    void Start() { OnInit(); }
    INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);

  private:
    AppState& S() const { return *s_; }
    HWND Main() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(s_->MainWindow)); }
    MicCalcList* List() const { return s_->MicCalcList; }
    UsedWindowData* Used() const { return s_->UsedWindowData; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    void Show(int id, bool shown) { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }
    void Enable(int id, bool on) { EnableWindow(Item(id), on ? TRUE : FALSE); }
    void SetText(int id, std::u16string_view text) { SetFieldText(hwnd_, id, text); }
    // The stored search text, which need not be terminated.
    std::u16string StoredSearch() const {
        const char16_t* t = Used()->MicSearchText;
        size_t n = 0;
        while (n < 255 && t[n] != 0) {
            ++n;
        }
        return std::u16string(t, n);
    }

    void OnInit();
    bool OnCommand(int id, int code);
    void SetPosition();
    void LoadTexts();
    void FillList();
    void FillCombo(int count);
    void Layout();
    void MakeToolTips();
    void DestroyTip(uint32_t slot);
    void Calculate();
    void CopyResult();
    void Restore();
    void Return();
    void OptionsChanged(AppState* s);
    void SaveInputs();
    void OnSearch();
    void OnComboSelection();
    void OnInputChanged(int row);
    void CheckDecimals(int row);
    void ClearResults();
    void ShowNoRows();
    void ShowPopup();
    void Open(uint32_t code, WindowSwitchRequest& request);
    void ExitRequest();
    void SelectCombo(int position);
    void ApplyHandover();
    void Paint();
    void SetSketch(const MicSketch& sketch);

    HWND hwnd_;
    AppState* s_;
    std::array<MicRowValue, kMicRows> rows_{};
    uint8_t selected_ = 0;
    int shown_ = 0; // entries in the combo box
    std::u16string copyText_;
    bool initialising_ = true;
    bool copyUnits_ = false;
    bool calculated_ = false;
    bool returnVisible_ = false;
    bool searching_ = true; // the search box's changes run the search
    bool toolTipsMade_ = false;
    float pitchResult_ = 0;
    uint32_t handoverCalc5_ = 0;
    HMENU menu_ = nullptr;
    ULONG_PTR gdiplus_ = 0;
    Gdiplus::Bitmap* sketch_ = nullptr;
    IStream* sketchStream_ = nullptr;
    MicSketch sketchPlace_{};
};

MicWindow::~MicWindow() {
    delete sketch_;
    if (sketchStream_) {
        sketchStream_->Release();
    }
    if (gdiplus_) {
        Gdiplus::GdiplusShutdown(gdiplus_);
    }
    if (menu_) {
        DestroyMenu(menu_);
    }
}

void MicWindow::OnInit() {
    returnVisible_ = S().HandoverFlag == 1;
    S().HandoverFlag = 0;
    initialising_ = true;
    SendMessageW(Main(), UM_REGISTER_PLUGIN_WINDOW, 0, reinterpret_cast<LPARAM>(hwnd_));
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr) != Gdiplus::Ok) {
        gdiplus_ = 0;
    }
    HWND combo = Item(IDC_MIC_COMBO);
    HWND comboEdit = GetDlgItem(combo, kComboEditId);
    SendMessageW(comboEdit, EM_SETREADONLY, TRUE, 0);
    SetWindowSubclass(comboEdit, ComboEditProc, 1, 0);
    for (int r = 0; r < kMicRows; ++r) {
        AttachFieldMenu(Item(InputId(r)), IDR_EDIT_MENU_STANDARD, S());
        AttachFieldMenu(Item(ResultId(r)), IDR_EDIT_MENU_STANDARD, S());
    }
    AttachFieldMenu(Item(IDC_MIC_SEARCH), IDR_EDIT_MENU_STANDARD, S());
    SetPosition();
    LoadTexts();
    FillList();
    selected_ = 0;
    Layout();
    initialising_ = false;
    if (Used()->MicOpenedBefore == 1) {
        Restore();
    }
    copyUnits_ = S().Options && S().Options->CopyUnitsToClipboard != 0;
    Used()->MicOpenedBefore = 1;
    ApplyHandover();
    Enable(InputId(2), true);
    Enable(InputId(3), true);
}

// Opened from the flanges window for the pitch: the pitch with both
// diameters preset.
void MicWindow::ApplyHandover() {
    if (S().RequestingWindowCode != kWindowFla || S().HandoverCalc4 != kMicPitch) {
        return;
    }
    S().HandoverCalc4 = 0;
    handoverCalc5_ = S().HandoverCalc5;
    if (DisplayPosition(*List(), shown_, kMicPitch) < 0) {
        // A restored search hides the pitch: show the whole list.
        searching_ = false;
        SetText(IDC_MIC_SEARCH, u"");
        searching_ = true;
        Used()->MicSearchText[0] = 0;
        FillList();
        Enable(IDC_MIC_COMBO, true);
    }
    selected_ = kMicPitch;
    Used()->MicCalcId = kMicPitch;
    Layout();
    SelectCombo(DisplayPosition(*List(), shown_, kMicPitch));
    const float diameter = HandoverFloat(S().Handover3);
    if (diameter != 0) {
        const std::u16string text = Format("%6.2f", diameter);
        SetText(InputId(0), text);
        SetText(InputId(1), text);
        rows_[0].floatValue = rows_[1].floatValue = diameter;
    }
}

void MicWindow::SetPosition() {
    S().OptionsCallerCode = kWindowMic;
    if (!menu_) {
        menu_ = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MIC_MENU));
    }
    MoveToSharedPosition(hwnd_, S());
}

void MicWindow::LoadTexts() {
    if (S().LanguageModuleLoaded && menu_) {
        HMENU popup = GetSubMenu(menu_, 0);
        const uint32_t subMenus[] = {IDS_MENU_MACHINE_FUNCTIONS, IDS_MENU_DESIGN_FUNCTIONS};
        for (int i = 0; i < 2; ++i) {
            const std::wstring t = ToW(Text(S(), subMenus[i]));
            ModifyMenuW(popup, i, MF_BYPOSITION | MF_STRING | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(GetSubMenu(popup, i)), t.c_str());
        }
        for (const MenuText& m : kMenuTexts) {
            const std::wstring t = ToW(Text(S(), m.text));
            ModifyMenuW(popup, m.command, MF_BYCOMMAND | MF_STRING, m.command, t.c_str());
        }
        const std::wstring caption =
            ToW(Text(S(), IDS_WINDOW_MIC) + u" " + Text(S(), IDS_MIC_CAPTION_SUFFIX));
        SetWindowTextW(hwnd_, caption.c_str());
        LocaliseLabels(hwnd_, S(), kControlTexts, std::size(kControlTexts));
    }
    // Without a library Text() gives the built-in names.
    FillMasterList(*List(), S());
}

void MicWindow::FillCombo(int count) {
    HWND combo = Item(IDC_MIC_COMBO);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(W(List()->MicDisplayList[i].Name)));
    }
    shown_ = count;
}

void MicWindow::FillList() {
    FillCombo(FillDisplayList(*List()));
    SelectCombo(0);
}

void MicWindow::SelectCombo(int position) {
    if (position >= 0 && position < shown_) {
        SendMessageW(Item(IDC_MIC_COMBO), CB_SETCURSEL, position, 0);
        Used()->MicComboPosition = static_cast<uint8_t>(position);
    }
}

void MicWindow::Layout() {
    const bool wasInitialising = initialising_;
    initialising_ = true; // the "0" written below is no input
    Show(IDC_MIC_BACK, false);
    const MicCalcLayout& layout = MicCatalogue(selected_);
    for (int r = 0; r < kMicRows; ++r) {
        const uint32_t in = layout.inputs[r].label;
        Show(InputLabelId(r), in != 0);
        Show(InputId(r), in != 0);
        if (in != 0) {
            SetText(InputLabelId(r), Text(S(), in));
        }
        // Fractions show rows 4 and 5 only for an inexact result.
        const uint32_t out = layout.results[r];
        const bool extra =
            r >= 3 && (selected_ == kMicMmToFraction || selected_ == kMicDecimalToFraction);
        Show(ResultLabelId(r), out != 0 && !extra);
        Show(ResultId(r), out != 0 && !extra);
        if (out != 0) {
            // The third thermal result has a text in the libraries only.
            const std::u16string label = Text(S(), out);
            SetText(ResultLabelId(r), label.empty() ? Text(S(), IDS_MIC_RESULT) : label);
        }
        // The values go with the fields: nothing hidden behind a "0".
        rows_[r] = MicRowValue{};
        SetText(InputId(r), u"0");
        HWND result = Item(ResultId(r));
        SetWindowLongPtrW(result, GWL_STYLE, GetWindowLongPtrW(result, GWL_STYLE) & ~WS_TABSTOP);
    }
    ClearResults();
    Show(IDC_MIC_BACK, returnVisible_);
    MakeToolTips();
    SetSketch(layout.sketch);
    initialising_ = wasInitialising;
}

// Destroys the tip a slot holds when it is one of this window's: a slot may
// still name the tip of an earlier window, whose handle may be reused.
void MicWindow::DestroyTip(uint32_t slot) {
    uint64_t& value = S().ToolTipWindows[ToolTipIndex(kWindowMic, slot)];
    HWND tip = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    wchar_t cls[32] = {};
    if (tip && IsWindow(tip) && GetWindow(tip, GW_OWNER) == hwnd_ && GetClassNameW(tip, cls, 32) &&
        lstrcmpiW(cls, kToolTipClass) == 0) {
        DestroyWindow(tip);
    }
    value = 0;
}

// The tips of slots 43 to 49 belong to controls every calculation shows:
// they are made once (about 3 ms a tip under Wine, on every keystroke of the
// search otherwise). Slot 0 is the tip of "Inch zu mm" only.
void MicWindow::MakeToolTips() {
    DestroyTip(0);
    if (selected_ == kMicInchToMm) {
        AddToolTip(hwnd_, kWindowMic, S(), InputId(0), IDS_MIC_TIP_INCH_TO_MM, 0);
    }
    if (toolTipsMade_) {
        return;
    }
    toolTipsMade_ = true;
    for (uint32_t slot = kComboTipSlot; slot < kToolTipsPerWindow; ++slot) {
        DestroyTip(slot);
    }
    AddToolTip(Item(IDC_MIC_COMBO), kWindowMic, S(), kComboEditId, IDS_MIC_TIP_COMBO,
               kComboTipSlot);
    for (const ToolTipSpec& t : kToolTips) {
        AddToolTip(hwnd_, kWindowMic, S(), t.controlId, t.stringId, t.slot);
    }
}

// Results back to "0"; with them goes the line "*Ergebnis kop." copies.
void MicWindow::ClearResults() {
    for (int r = 0; r < kMicRows; ++r) {
        SetText(ResultId(r), u"0");
    }
    copyText_.clear();
}

void MicWindow::ShowNoRows() {
    for (int id = IDC_MIC_INPUT_LABEL1; id <= IDC_MIC_RESULT1 + 2 * (kMicRows - 1); ++id) {
        Show(id, false);
    }
    SetSketch(MicSketch{});
}

void MicWindow::OnInputChanged(int row) {
    if (initialising_) {
        return;
    }
    const MicInputRow& layout = MicCatalogue(selected_).inputs[row];
    const MicParsedInput parsed = ParseMicInput(layout, ReadFieldText(hwnd_, InputId(row)));
    rows_[row] = parsed.rewrite ? MicRowValue{parsed.value.text, 0, 0} : parsed.value;
    if (parsed.rewrite) {
        WriteBackField(hwnd_, InputId(row), parsed.value.text); // parsed again
        return;
    }
    // The two distances of the pitch exclude each other.
    if (selected_ == kMicPitch && (row == 2 || row == 3)) {
        Enable(InputId(row == 2 ? 3 : 2), rows_[row].floatValue == 0);
    }
}

void MicWindow::CheckDecimals(int row) {
    const MicInputRow& layout = MicCatalogue(selected_).inputs[row];
    const uint8_t missing = MissingDecimals(layout, rows_[row].text);
    if (missing == 0) {
        return;
    }
    // Emptied before the box takes the focus away again.
    rows_[row] = MicRowValue{};
    initialising_ = true;
    SetText(InputId(row), u"");
    initialising_ = false;
    ClearResults();
    const uint32_t texts[] = {IDS_MIC_DECIMALS_1, IDS_MIC_DECIMALS_2, IDS_MIC_DECIMALS_3,
                              IDS_MIC_DECIMALS_4, IDS_MIC_DECIMALS_5};
    ShowMessage(S(), hwnd_, texts[(missing > 5 ? 5 : missing) - 1], IDS_ERROR_CAPTION);
    SetFocus(Item(InputId(row)));
}

void MicWindow::OnSearch() {
    if (!searching_) {
        return;
    }
    const std::u16string search = ReadFieldText(hwnd_, IDC_MIC_SEARCH);
    CopyToFixedText(Used()->MicSearchText, 256, search);
    const int count = FilterCalculations(*List(), search);
    FillCombo(count);
    if (count == 0) {
        Enable(IDC_MIC_COMBO, false);
        ShowNoRows();
        return;
    }
    SelectCombo(0);
    const size_t from = MatchOffset(List()->MicDisplayList[0].Name, search);
    SendMessageW(Item(IDC_MIC_COMBO), CB_SETEDITSEL, 0,
                 MAKELPARAM(from, search.empty() ? from : from + search.size()));
    Enable(IDC_MIC_COMBO, true);
    selected_ = List()->MicDisplayList[0].CalcId;
    Used()->MicCalcId = selected_;
    Layout();
}

// Only a real change of the selection lays the rows out anew: opening the
// list or taking the focus leaves the typed values alone.
void MicWindow::OnComboSelection() {
    const int position = static_cast<int>(SendMessageW(Item(IDC_MIC_COMBO), CB_GETCURSEL, 0, 0));
    const int calcId = CalcIdAt(*List(), shown_, position);
    if (calcId < 0) {
        return;
    }
    Enable(InputId(2), true);
    Enable(InputId(3), true);
    Used()->MicComboPosition = static_cast<uint8_t>(position);
    selected_ = static_cast<uint8_t>(calcId);
    Used()->MicCalcId = selected_;
    Layout();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void MicWindow::Calculate() {
    calculated_ = true;
    const MicOutcome o = RunMicCalculation(selected_, rows_, copyUnits_, S());
    if (o.messageText) {
        if (o.messageText == IDS_MIC_HEATING_LIMIT) {
            ShowMessageText(S(), MessageStyle{hwnd_, MB_OK | MB_ICONEXCLAMATION},
                            Text(S(), o.messageText), Text(S(), o.messageCaption));
        } else {
            ShowMessage(S(), hwnd_, o.messageText, o.messageCaption);
        }
    }
    if (o.refused) {
        return;
    }
    for (int r = 0; r < kMicRows; ++r) {
        if (o.results[r]) {
            SetText(ResultId(r), *o.results[r]);
        }
    }
    if (o.showExtraRows) {
        for (int r = 3; r < kMicRows; ++r) {
            Show(ResultLabelId(r), *o.showExtraRows);
            Show(ResultId(r), *o.showExtraRows);
        }
    }
    copyText_ = o.copyText;
    if (o.pitch) {
        pitchResult_ = *o.pitch;
    }
    for (int r = 0; r < kMicRows; ++r) {
        if (o.inputs[r] && IsWindowVisible(Item(InputId(r)))) {
            SetText(InputId(r), *o.inputs[r]); // parsed again
        }
    }
}

void MicWindow::CopyResult() {
    CopyTextToClipboard(hwnd_, copyText_);
}

void MicWindow::SaveInputs() {
    SaveMicInputs(*Used(), rows_);
}

void MicWindow::Restore() {
    const MicRestorePlan plan = PlanMicRestore(*List(), *Used());
    searching_ = false;
    SetText(IDC_MIC_SEARCH, StoredSearch());
    searching_ = true;
    FillCombo(plan.shown);
    selected_ = static_cast<uint8_t>(plan.calcId);
    if (plan.shown == 0) {
        Enable(IDC_MIC_COMBO, false);
        ShowNoRows();
        return;
    }
    Enable(IDC_MIC_COMBO, true);
    Used()->MicCalcId = selected_;
    Layout();
    SelectCombo(plan.comboPosition);
    const MicCalcLayout& layout = MicCatalogue(selected_);
    for (int r = 0; r < kMicRows; ++r) {
        const std::u16string text = RestoredInputText(*Used(), r);
        if (layout.inputs[r].label != 0 && !text.empty()) {
            SetText(InputId(r), text); // parsed by the input check
        }
    }
    if (calculated_) {
        Calculate();
    }
}

void MicWindow::Open(uint32_t code, WindowSwitchRequest& request) {
    const UINT message = OpenMessageOf(code);
    if (!message) {
        return;
    }
    SaveInputs();
    request.SenderCode = kWindowMic;
    request.SenderWindow = reinterpret_cast<uintptr_t>(hwnd_);
    // The main window closes this dialog before SendMessageW returns.
    SendMessageW(Main(), message, 0, reinterpret_cast<LPARAM>(&request));
}

void MicWindow::Return() {
    const uint32_t code = S().RequestingWindowCode;
    bool known = false;
    for (uint32_t c : kReturnTargets) {
        known = known || c == code;
    }
    if (!known) {
        return;
    }
    WindowSwitchRequest request{};
    if (code == kWindowFla) {
        request.HandoverValues[0] = HandoverBits(pitchResult_);
        request.HandoverValues[2] = handoverCalc5_;
        request.HandoverValues[6] = kWindowMic;
    }
    Open(code, request);
}

void MicWindow::ExitRequest() {
    SaveInputs();
    SendMessageW(Main(), UM_EXIT_REQUEST, 0, reinterpret_cast<LPARAM>(hwnd_));
}

void MicWindow::OptionsChanged(AppState* s) {
    if (s) {
        s_ = s;
    }
    LoadTexts();
    FillList();
    copyUnits_ = S().Options && S().Options->CopyUnitsToClipboard != 0;
    Restore();
    // The tips anew, in the language now chosen.
    DestroyToolTips(S(), kWindowMic);
    toolTipsMade_ = false;
    MakeToolTips();
}

void MicWindow::ShowPopup() {
    if (!menu_) {
        return;
    }
    RECT r;
    GetWindowRect(hwnd_, &r);
    TrackPopupMenu(GetSubMenu(menu_, 0), TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON,
                   r.left + 500, r.top + 540, 0, hwnd_, nullptr);
}

void MicWindow::SetSketch(const MicSketch& sketch) {
    if (sketch.id == sketchPlace_.id) {
        return;
    }
    delete sketch_;
    sketch_ = nullptr;
    if (sketchStream_) {
        sketchStream_->Release();
        sketchStream_ = nullptr;
    }
    sketchPlace_ = sketch;
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (sketch.id == 0 || !gdiplus_) {
        return;
    }
    HRSRC info = FindResourceW(Module(), MAKEINTRESOURCEW(sketch.id), kPictureResourceType);
    HGLOBAL loaded = info ? LoadResource(Module(), info) : nullptr;
    const DWORD size = info ? SizeofResource(Module(), info) : 0;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    HGLOBAL copy = bytes ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (!copy) {
        return;
    }
    if (void* p = GlobalLock(copy)) {
        memcpy(p, bytes, size);
        GlobalUnlock(copy);
    }
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &sketchStream_))) {
        GlobalFree(copy);
        sketchStream_ = nullptr;
        return;
    }
    sketch_ = Gdiplus::Bitmap::FromStream(sketchStream_);
    if (sketch_ && sketch_->GetLastStatus() != Gdiplus::Ok) {
        delete sketch_;
        sketch_ = nullptr;
    }
}

void MicWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (sketch_ && IsWindowVisible(Item(IDC_MIC_COMBO)) && IsWindowEnabled(Item(IDC_MIC_COMBO))) {
        Gdiplus::Graphics g(dc);
        g.DrawImage(sketch_, sketchPlace_.x, sketchPlace_.y, sketchPlace_.width,
                    sketchPlace_.height);
    }
    EndPaint(hwnd_, &ps);
}

bool MicWindow::OnCommand(int id, int code) {
    const int row = InputRowOf(id);
    if (row >= 0 && code == EN_CHANGE) {
        OnInputChanged(row);
        return true;
    }
    if (row >= 0 && code == EN_KILLFOCUS) {
        CheckDecimals(row);
        return true;
    }
    switch (id) {
    case IDC_MIC_SEARCH:
        if (code == EN_CHANGE) {
            OnSearch();
        }
        return true;
    case IDC_MIC_COMBO:
        if (code == CBN_SELCHANGE) {
            OnComboSelection();
        }
        return true;
    case IDC_MIC_CALCULATE:
    case IDM_EDIT_STANDARD_CALCULATE: Calculate(); return true;
    case IDC_MIC_COPY: CopyResult(); return true;
    case IDC_MIC_BACK: Return(); return true;
    case IDC_MIC_EXIT:
    case IDOK: ExitRequest(); return true;
    case IDCANCEL:
        if (GetKeyState(VK_ESCAPE) < 0) {
            SetText(IDC_MIC_SEARCH, u""); // runs the search: everything matches
            FillList();
        } else {
            ExitRequest();
        }
        return true;
    case IDC_MIC_MENU: ShowPopup(); return true;
    case IDM_MIC_OPTIONS:
        SaveInputs();
        SendMessageW(Main(), UM_SHOW_OPTIONS, 0, reinterpret_cast<LPARAM>(hwnd_));
        return true;
    case IDM_EDIT_STANDARD_COPY: {
        copyText_ = ReadFieldText(hwnd_, MenuFieldId(hwnd_));
        CopyTextToClipboard(hwnd_, copyText_);
        return true;
    }
    case IDM_EDIT_STANDARD_PASTE: {
        const std::u16string text = ClipboardText(hwnd_);
        if (!text.empty()) {
            SetText(MenuFieldId(hwnd_), text);
        }
        return true;
    }
    case IDM_EDIT_STANDARD_CLEAR: SetText(MenuFieldId(hwnd_), u" "); return true;
    default: break;
    }
    for (const MenuTarget& t : kMenuTargets) {
        if (static_cast<UINT>(id) == t.command) {
            WindowSwitchRequest request{};
            Open(t.code, request);
            return true;
        }
    }
    return false;
}

INT_PTR MicWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: return OnCommand(LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE) {
            ExitRequest();
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_MOVE:
        StoreSharedPosition(hwnd_, S());
        SendMessageW(Main(), UM_RESTORE_POSITION, 0, 0);
        return TRUE;
    case WM_PAINT: Paint(); return TRUE;
    case WM_CLOSE: EndDialog(hwnd_, 0); return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return HandleCtlColor(msg, reinterpret_cast<HDC>(wp));
    case UM_MIC_SET_POSITION: SetPosition(); return TRUE;
    case UM_MIC_SAVE_INPUTS: SaveInputs(); return TRUE;
    case UM_MIC_FILL_LIST: FillList(); return TRUE;
    case UM_MIC_LAYOUT: Layout(); return TRUE;
    case UM_MIC_CALCULATE: Calculate(); return TRUE;
    case UM_MIC_COPY_RESULT: CopyResult(); return TRUE;
    case UM_MIC_LOAD_TEXTS: LoadTexts(); return TRUE;
    case UM_MIC_RESTORE: Restore(); return TRUE;
    case UM_MIC_CLEAR_LIST:
        SendMessageW(Item(IDC_MIC_COMBO), CB_RESETCONTENT, 0, 0);
        shown_ = 0;
        return TRUE;
    case UM_MIC_RETURN: Return(); return TRUE;
    case UM_MIC_OPTIONS_CHANGED: OptionsChanged(reinterpret_cast<AppState*>(lp)); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK MicDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* w = reinterpret_cast<MicWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (msg == WM_INITDIALOG) {
            auto* s = reinterpret_cast<AppState*>(lp);
            if (!s || !s->MicCalcList || !s->UsedWindowData) {
                return FALSE;
            }
            w = new (std::nothrow) MicWindow(hwnd, *s);
            if (!w) {
                return FALSE;
            }
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
            w->Start();
            return TRUE;
        }
        if (msg == WM_NCDESTROY && w) {
            SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            delete w;
            return FALSE;
        }
        return w ? w->Handle(msg, wp, lp) : FALSE;
    } catch (...) {
        OutputDebugStringW(L"Lurventiko calculations: a message handler failed\n");
        return FALSE;
    }
}

} // namespace
} // namespace lvt

// The library's one export.
extern "C" __declspec(dllexport) HWND
    ShowCalculationsDialog_Common(HWND mainWindow, lvt::AppState* state) {
    try {
        if (!state) {
            return nullptr;
        }
        lvt::RegisterStringLoaderWin32();
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        HWND dialog = CreateDialogParamW(lvt::Module(), MAKEINTRESOURCEW(IDD_MIC), mainWindow,
                                         lvt::MicDialogProc, reinterpret_cast<LPARAM>(state));
        if (dialog) {
            ShowWindow(dialog, SW_SHOW);
        }
        return dialog;
    } catch (...) {
        return nullptr;
    }
}
