// The calculations window: the dialog of the calculations library
// (Lurventiko_Tools_Calculations_Common_64.dll) and its one export: its
// set-up, texts, tool tips, "Menü" and the switches to other windows. The
// library shares AppState and the blocks behind it with the program and talks
// to the main window only by messages (plugin/plugin_api.h).
#include "plugin/calculations_dialog.h"

#include <commctrl.h>

#include "app/used_window_data.h"
#include "app/window_registry.h"
#include "common/format.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "plugin/mic_window_logic.h"
#include "plugin/plugin_api.h"
#include "resources/menu_ids.h"
#include "resources/mic_ids.h"
#include "settings/lvt_options.h"

#include <iterator>
#include <new>

namespace lvt {
namespace {

// The dialog's own messages (wParam and lParam 0 unless noted).
enum MicMessage : UINT {
    UM_MIC_SET_POSITION = kMicSetPosition,
    UM_MIC_SAVE_INPUTS = kMicSaveInputs,
    UM_MIC_FILL_LIST = kMicFillList,
    UM_MIC_LAYOUT = kMicLayout,
    // These literal values are matched only in Handle; a clash with the kMic... values above would
    // give duplicate case labels there and fail to compile.
    UM_MIC_CALCULATE = 4214,
    UM_MIC_COPY_RESULT = 4242,
    UM_MIC_LOAD_TEXTS = 4386,
    UM_MIC_RESTORE = 4405,
    UM_MIC_CLEAR_LIST = 4451,
    UM_MIC_RETURN = 4469,
    UM_MIC_OPTIONS_CHANGED = kMicOptionsChanged, // lParam: AppState*
};

constexpr int kComboEditId = 1001; // the edit part of a drop-down combo box

// LVT_FUNCTION_WINDOWS expands the local macro once per entry into a test of the entry's code that
// returns its open message; a code with no entry gives 0, which Open treats as nothing to open.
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
// Used only when a language library is loaded: LoadTexts retitles each popup command by id with
// its string.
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
// The first slot of the fixed tips; MakeToolTips clears every slot from here up to
// kToolTipsPerWindow before making them.
constexpr uint32_t kComboTipSlot = 43;

// The combo box's edit part: read only, a click opens the list, the arrow
// cursor.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    switch (msg) {
    // The click is consumed, so the caret never enters the read-only edit; the list opens instead.
    case WM_LBUTTONDOWN: SendMessageW(GetParent(edit), CB_SHOWDROPDOWN, TRUE, 0); return 0;
    // TRUE stops the default handling from setting the text cursor.
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    // After removing the subclass the message still goes on, so the default destruction runs.
    case WM_NCDESTROY: RemoveWindowSubclass(edit, ComboEditProc, id); break;
    default: break;
    }
    return DefSubclassProc(edit, msg, wp, lp);
}

} // namespace

MicWindow::~MicWindow() {
    // menu_ is loaded by LoadMenuW in SetPosition and owned by this object.
    if (menu_) {
        DestroyMenu(menu_);
    }
}

void MicWindow::OnInit() {
    returnVisible_ = S().HandoverFlag == 1;
    // The flag is read once and cleared, so a later opening shows Back only when it is set again.
    S().HandoverFlag = 0;
    initialising_ = true;
    // The dialog registers with the main window before any set-up.
    SendMessageW(Main(), UM_REGISTER_PLUGIN_WINDOW, 0, reinterpret_cast<LPARAM>(hwnd_));
    gdiplus_.Start();
    HWND combo = Item(IDC_MIC_COMBO);
    HWND comboEdit = GetDlgItem(combo, kComboEditId);
    // The edit part is the combo's child with kComboEditId, not a child of the dialog.
    SendMessageW(comboEdit, EM_SETREADONLY, TRUE, 0);
    SetWindowSubclass(comboEdit, ComboEditProc, 1, 0);
    for (int r = 0; r < kMicRows; ++r) {
        AttachFieldMenu(Item(MicInputId(r)), IDR_EDIT_MENU_STANDARD, S());
        AttachFieldMenu(Item(MicResultId(r)), IDR_EDIT_MENU_STANDARD, S());
    }
    AttachFieldMenu(Item(IDC_MIC_SEARCH), IDR_EDIT_MENU_STANDARD, S());
    // Order matters: SetPosition loads menu_, which LoadTexts retitles, and LoadTexts fills the
    // master list before FillList shows it. initialising_ is true only across these set-up calls.
    SetPosition();
    LoadTexts();
    FillList();
    selected_ = 0;
    Layout();
    initialising_ = false;
    // Restore runs only after an earlier opening; MicOpenedBefore is set just below, so the first
    // opening skips it.
    if (Used()->MicOpenedBefore == 1) {
        Restore();
    }
    copyUnits_ = S().Options && S().Options->CopyUnitsToClipboard != 0;
    Used()->MicOpenedBefore = 1;
    // After Restore, so the handed-over pitch and diameters override the restored inputs.
    ApplyHandover();
    Enable(MicInputId(2), true);
    Enable(MicInputId(3), true);
}

// Opened from the flanges window for the pitch: the pitch with both
// diameters preset.
void MicWindow::ApplyHandover() {
    // Only for the flanges window asking for the pitch; HandoverCalc4 is cleared at once, so the
    // handover applies a single time.
    if (S().RequestingWindowCode != kWindowFla || S().HandoverCalc4 != kMicPitch) {
        return;
    }
    S().HandoverCalc4 = 0;
    handoverCalc5_ = S().HandoverCalc5;
    // A negative position means the pitch is not among the entries the combo now shows.
    if (DisplayPosition(*List(), shown_, kMicPitch) < 0) {
        // A restored search hides the pitch: show the whole list.
        searching_ = false;
        SetText(IDC_MIC_SEARCH, u"");
        searching_ = true;
        // The stored search text is emptied too, so it matches the cleared field.
        Used()->MicSearchText[0] = 0;
        FillList();
        Enable(IDC_MIC_COMBO, true);
    }
    selected_ = kMicPitch;
    Used()->MicCalcId = kMicPitch;
    Layout();
    // The position is taken again, since FillList may have changed it.
    SelectCombo(DisplayPosition(*List(), shown_, kMicPitch));
    const float diameter = HandoverFloat(S().Handover3);
    // A diameter of 0 counts as none handed over; the fields keep their values.
    if (diameter != 0) {
        // Printf-style, six characters wide: 12.5 gives " 12.50".
        const std::u16string text = Format("%6.2f", diameter);
        SetText(MicInputId(0), text);
        SetText(MicInputId(1), text);
        rows_[0].floatValue = rows_[1].floatValue = diameter;
    }
}

void MicWindow::SetPosition() {
    S().OptionsCallerCode = kWindowMic;
    // Loaded once; later UM_MIC_SET_POSITION calls keep the same handle.
    if (!menu_) {
        menu_ = LoadMenuW(MicModule(), MAKEINTRESOURCEW(IDR_MIC_MENU));
    }
    MoveToSharedPosition(hwnd_, S());
}

void MicWindow::LoadTexts() {
    // Without a library or a menu, the menu and labels keep their resource texts and only the
    // master list is refilled.
    if (S().LanguageModuleLoaded && menu_) {
        HMENU popup = GetSubMenu(menu_, 0);
        const uint32_t subMenus[] = {IDS_MENU_MACHINE_FUNCTIONS, IDS_MENU_DESIGN_FUNCTIONS};
        for (int i = 0; i < 2; ++i) {
            const std::wstring t = ToW(Text(S(), subMenus[i]));
            // The two submenus have no command ids, so they are retitled by position, passing
            // their own popup handles to keep them attached.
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

// Destroys the tip a slot holds when it is one of this window's: a slot may
// still name the tip of an earlier window, whose handle may be reused.
void MicWindow::DestroyTip(uint32_t slot) {
    // A reference into the shared table, so the slot is cleared at the end even when nothing was
    // destroyed.
    uint64_t& value = S().ToolTipWindows[ToolTipIndex(kWindowMic, slot)];
    HWND tip = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    wchar_t cls[32] = {};
    // The checks run left to right, each only after the one before passed; a GetClassNameW result
    // of 0 stops the chain.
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
    // Slot 0 is rebuilt on every call, so choosing another calculation removes the inch tip.
    DestroyTip(0);
    if (selected_ == kMicInchToMm) {
        AddToolTip(hwnd_, kWindowMic, S(), MicInputId(0), IDS_MIC_TIP_INCH_TO_MM, 0);
    }
    // The rest runs once, until OptionsChanged resets toolTipsMade_.
    if (toolTipsMade_) {
        return;
    }
    toolTipsMade_ = true;
    for (uint32_t slot = kComboTipSlot; slot < kToolTipsPerWindow; ++slot) {
        DestroyTip(slot);
    }
    // The combo tip is registered on the combo box for its edit child, because that edit is not a
    // direct child of the dialog.
    AddToolTip(Item(IDC_MIC_COMBO), kWindowMic, S(), kComboEditId, IDS_MIC_TIP_COMBO,
               kComboTipSlot);
    for (const ToolTipSpec& t : kToolTips) {
        AddToolTip(hwnd_, kWindowMic, S(), t.controlId, t.stringId, t.slot);
    }
}

void MicWindow::Open(uint32_t code, WindowSwitchRequest& request) {
    const UINT message = OpenMessageOf(code);
    // Unknown codes return before the inputs are saved.
    if (!message) {
        return;
    }
    // Inputs are saved first; after the send below no member of this object may be used, and
    // request must live across the call.
    SaveInputs();
    request.SenderCode = kWindowMic;
    request.SenderWindow = reinterpret_cast<uintptr_t>(hwnd_);
    // The main window closes this dialog before SendMessageW returns.
    SendMessageW(Main(), message, 0, reinterpret_cast<LPARAM>(&request));
}

void MicWindow::Return() {
    const uint32_t code = S().RequestingWindowCode;
    // Only codes IsMicReturnTarget accepts; the request carries pitchResult_ and handoverCalc5_
    // back to the requesting window.
    if (!IsMicReturnTarget(code)) {
        return;
    }
    WindowSwitchRequest request;
    FillMicReturnRequest(code, pitchResult_, handoverCalc5_, request);
    Open(code, request);
}

void MicWindow::ExitRequest() {
    // Inputs are saved before the main window handles the exit.
    SaveInputs();
    SendMessageW(Main(), UM_EXIT_REQUEST, 0, reinterpret_cast<LPARAM>(hwnd_));
}

void MicWindow::OptionsChanged(AppState* s) {
    // A null state keeps the current one.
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
    // Placed at a fixed offset of 500, 540 from the window's top-left corner; TPM_BOTTOMALIGN puts
    // the menu's bottom edge there, so it opens upwards.
    TrackPopupMenu(GetSubMenu(menu_, 0), TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON,
                   r.left + 500, r.top + 540, 0, hwnd_, nullptr);
}

bool MicWindow::OnCommand(int id, int code) {
    const int row = MicInputRowOf(id);
    // Input-row notifications are handled before the switch, so row ids never reach it.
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
        // IDCANCEL also comes from the Esc key; a set high bit of GetKeyState means Esc is down,
        // which clears the search instead of closing.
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
    default: break;
    }
    // Then edit-menu commands, then any menu command MicMenuTarget maps to a window code; false
    // leaves the rest to the dialog manager.
    if (OnEditMenu(id)) {
        return true;
    }
    if (const uint32_t code = MicMenuTarget(static_cast<uint32_t>(id))) {
        WindowSwitchRequest request{};
        Open(code, request);
        return true;
    }
    return false;
}

// The edit-field menu; "*Kopieren" also sets what "*Ergebnis kop." copies.
bool MicWindow::OnEditMenu(int id) {
    switch (id) {
    case IDM_EDIT_STANDARD_COPY:
        copyText_ = ReadFieldText(hwnd_, MenuFieldId(hwnd_));
        CopyTextToClipboard(hwnd_, copyText_);
        return true;
    case IDM_EDIT_STANDARD_PASTE: {
        const std::u16string text = ClipboardText(hwnd_);
        // An empty clipboard leaves the field unchanged.
        if (!text.empty()) {
            SetText(MenuFieldId(hwnd_), text);
        }
        return true;
    }
    // Clear writes a single space, not an empty text.
    case IDM_EDIT_STANDARD_CLEAR: SetText(MenuFieldId(hwnd_), u" "); return true;
    default: return false;
    }
}

INT_PTR MicWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: return OnCommand(LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are for the system, so they are masked off. Close goes
        // through ExitRequest; result 0 with TRUE marks the message handled.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            ExitRequest();
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_MOVE:
        // The shared position is stored before the main window is told to restore positions from
        // it.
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
        // shown_ goes back to 0 together with the emptied combo box.
        shown_ = 0;
        return TRUE;
    case UM_MIC_RETURN: Return(); return TRUE;
    case UM_MIC_OPTIONS_CHANGED: OptionsChanged(reinterpret_cast<AppState*>(lp)); return TRUE;
    default: return FALSE;
    }
}

namespace {

INT_PTR CALLBACK MicDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        // w is null until WM_INITDIALOG stores it, so earlier messages get FALSE, the default
        // handling.
        auto* w = reinterpret_cast<MicWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (msg == WM_INITDIALOG) {
            auto* s = reinterpret_cast<AppState*>(lp);
            // A missing state, calculation list or used-window data refuses the set-up and no
            // object is made.
            if (!s || !s->MicCalcList || !s->UsedWindowData) {
                return FALSE;
            }
            w = new (std::nothrow) MicWindow(hwnd, *s);
            if (!w) {
                return FALSE;
            }
            // Stored before Start, so messages sent during Start already reach the object.
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
            w->Start();
            return TRUE;
        }
        if (msg == WM_NCDESTROY && w) {
            // The pointer is cleared before the delete, so later messages find no object.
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
        // Registered on every call, before the dialog loads any text.
        lvt::RegisterStringLoaderWin32();
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        // A modeless dialog from the library's own module; state arrives as WM_INITDIALOG's
        // lParam.
        HWND dialog = CreateDialogParamW(lvt::MicModule(), MAKEINTRESOURCEW(IDD_MIC), mainWindow,
                                         lvt::MicDialogProc, reinterpret_cast<LPARAM>(state));
        if (dialog) {
            ShowWindow(dialog, SW_SHOW);
        }
        // Null when creation failed, or when anything above threw.
        return dialog;
    } catch (...) {
        return nullptr;
    }
}
