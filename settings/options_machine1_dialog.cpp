// The first machine page of the Options dialog: name, spindle speeds,
// parallel blocks, hole circles, crank ratio and vice-jaw height of the
// current machine, its send and receive serial settings, and the port test.
#include <windows.h>

#include <prsht.h>

#include "common/format.h"
#include "common/number_lists.h"
#include "common/text_win32.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "common/fixed_text.h"
#include "resources/menu_ids.h"
#include "resources/options_ids.h"
#include "settings/machine_fields.h"
#include "settings/options_lists.h"
#include "settings/options_pages_win32.h"
#include "settings/options_port_test_win32.h"
#include "text_ids.h"

#include <iterator>
#include <new>

namespace lvt {
namespace {

// The page's own messages (it sends them to itself).
enum Machine1PageMessage : UINT {
    kFillSerialCombos = 2309,
    kShowValues = 2308,
    kLocalise = 4441,
    kShowSerialSet = 2310,
    kApply = 2307,
    kStartPortTest = 2181,
    kStopPortTest = 2182,
    kClearMachine = 4661,
};

constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT kRepaintMs = 200;
constexpr int kRepaintCount = 10;
constexpr int kFieldChars = 256;

constexpr ControlLabel kLabels[] = {
    {IDC_M1_NAME_LABEL, IDS_OPTIONS_MACHINE_NAME, 0},
    {IDC_M1_SPEEDS_LABEL, IDS_OPTIONS_SPEED_STEPS, 0},
    {IDC_M1_BLOCKS_LABEL, IDS_OPTIONS_PARALLEL_BLOCKS, 0},
    {IDC_M1_HOLES_LABEL, IDS_OPTIONS_HOLE_CIRCLES, 0},
    {IDC_M1_CRANK_LABEL, IDS_OPTIONS_CRANK_TURNS, 0},
    {IDC_M1_GROUP_MECHANICS, IDS_OPTIONS_GROUP_MECHANICS, 0},
    {IDC_M1_VICE_LABEL, IDS_OPTIONS_VICE_JAW_HEIGHT, 1},
    {IDC_M1_PORT_LABEL, IDS_OPTIONS_PORT, 0},
    {IDC_M1_BAUD_LABEL, IDS_OPTIONS_BAUD, 0},
    {IDC_M1_DATABITS_LABEL, IDS_OPTIONS_DATA_BITS, 0},
    {IDC_M1_PARITY_LABEL, IDS_OPTIONS_PARITY, 0},
    {IDC_M1_STOPBITS_LABEL, IDS_OPTIONS_STOP_BITS, 0},
    {IDC_M1_FLOW_LABEL, IDS_OPTIONS_FLOW_CONTROL, 0},
    {IDC_M1_SEND, IDS_OPTIONS_SEND, 0},
    {IDC_M1_RECEIVE, IDS_OPTIONS_RECEIVE, 0},
    {IDC_M1_TIMEOUT_LABEL, IDS_OPTIONS_TIMEOUT, 0},
    {IDC_M1_TIMEOUT_UNIT, IDS_OPTIONS_UNIT_COUNT, 0},
    {IDC_M1_TOUT_MINUTES_UNIT, IDS_OPTIONS_UNIT_MINUTES, 0},
    {IDC_M1_GROUP_SERIAL, IDS_OPTIONS_GROUP_SERIAL, 0},
    {IDC_M1_CTS, IDS_OPTIONS_CTS, 0},
    {IDC_M1_DSR, IDS_OPTIONS_DSR, 0},
    {IDC_M1_RING, IDS_OPTIONS_RING, 0},
    {IDC_M1_RLSD, IDS_OPTIONS_RLSD, 0},
    {IDC_M1_CONNECTED, IDS_OPTIONS_CONNECTED, 0},
    {IDC_M1_TEST, IDS_OPTIONS_PORT_TEST, 0},
    {IDC_M1_CLEAR_MACHINE, IDS_OPTIONS_CLEAR_MACHINE, 0},
    {IDC_M1_GROUP_PORT_STATUS, IDS_OPTIONS_GROUP_PORT_STATUS, 0},
};

// The serial combo boxes in the order of SerialCombo.
struct SerialComboControl {
    int id;
    SerialCombo combo;
};
constexpr SerialComboControl kSerialCombos[] = {
    {IDC_M1_PORT, SerialCombo::Port},         {IDC_M1_BAUD, SerialCombo::BaudRate},
    {IDC_M1_DATABITS, SerialCombo::DataBits}, {IDC_M1_PARITY, SerialCombo::Parity},
    {IDC_M1_STOPBITS, SerialCombo::StopBits}, {IDC_M1_FLOW, SerialCombo::FlowControl},
};

constexpr int kXOnXOffControls[] = {
    IDC_M1_XON_CHAR_LABEL,  IDC_M1_XON_CHAR,  IDC_M1_XOFF_CHAR_LABEL,  IDC_M1_XOFF_CHAR,
    IDC_M1_XON_LIMIT_LABEL, IDC_M1_XON_LIMIT, IDC_M1_XOFF_LIMIT_LABEL, IDC_M1_XOFF_LIMIT,
};

constexpr int kStatusBoxes[] = {IDC_M1_CONNECTED, IDC_M1_CTS, IDC_M1_DSR, IDC_M1_RING, IDC_M1_RLSD};

// Fields with the edit-field menu (copy, paste, clear).
constexpr int kMenuFields[] = {IDC_M1_NAME,  IDC_M1_SPEEDS, IDC_M1_BLOCKS, IDC_M1_HOLES,
                               IDC_M1_CRANK, IDC_M1_VICE,   IDC_M1_TIMEOUT};

struct Machine1Page : PageBase {
    int machine = 0;
    bool showSend = true;
    // The lists as the page showed them: an unchanged list is not parsed
    // again on apply, so that the rounding of its display form never
    // reaches the stored values.
    std::u16string shownSpeeds, shownBlocks, shownHoles;
    // The lists as the fields hold them now, whole; the apply reads these.
    std::u16string typedSpeeds, typedBlocks, typedHoles;
    // A field refused part of a paste or of typing (EN_MAXTEXT): what it
    // holds is a fragment, which the apply refuses.
    bool speedsCut = false, blocksCut = false, holesCut = false;
    bool viceTyped = false;
    double viceDisplayValue = 0;
    PortTest test;
    int repaintsLeft = 0;

    MachineProfile& profile() const { return options().Machines[machine]; }
    SerialPortSettings& shownSet() const {
        return showSend ? profile().SendPort : profile().ReceivePort;
    }
};

// AppState keeps a copy of each list text in a field of 4000 characters;
// the page itself keeps the whole text.
void StoreListText(char16_t* field, std::u16string_view text) {
    CopyToFixedText(field, kOptionsListStateChars, text);
}

struct ListField {
    int id;
    std::u16string Machine1Page::*typed;
    bool Machine1Page::*cut;
};
constexpr ListField kListFields[] = {
    {IDC_M1_SPEEDS, &Machine1Page::typedSpeeds, &Machine1Page::speedsCut},
    {IDC_M1_BLOCKS, &Machine1Page::typedBlocks, &Machine1Page::blocksCut},
    {IDC_M1_HOLES, &Machine1Page::typedHoles, &Machine1Page::holesCut},
};

char16_t* StateListText(AppState& s, int id) {
    switch (id) {
    case IDC_M1_SPEEDS: return s.SpeedListText;
    case IDC_M1_BLOCKS: return s.ParallelBlockListText;
    default: return s.HoleCircleListText;
    }
}

const ListField* FindListField(int id) {
    for (const ListField& f : kListFields) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

std::u16string WholeFieldText(HWND page, int id) {
    const int length = GetWindowTextLengthW(GetDlgItem(page, id));
    return ReadFieldText(page, id, length + 1);
}

// A list typed or pasted: kept whole by the page, copied into AppState.
void OnListChange(HWND page, Machine1Page& p, const ListField& f) {
    p.*f.typed = WholeFieldText(page, f.id);
    // Shorter than the field's limit again: no longer a cut-off fragment.
    const LRESULT limit = SendDlgItemMessageW(page, f.id, EM_GETLIMITTEXT, 0, 0);
    if ((p.*f.typed).size() < static_cast<size_t>(limit)) {
        p.*f.cut = false;
    }
    StoreListText(StateListText(*p.state, f.id), p.*f.typed);
}

// ---------------------------------------------------------------- showing

void FillSerialCombos(HWND page) {
    for (const SerialComboControl& c : kSerialCombos) {
        std::vector<std::u16string> items;
        for (int32_t i = 0; i < SerialComboCount(c.combo); ++i) {
            items.push_back(SerialComboLabel(c.combo, i));
        }
        FillCombo(page, c.id, items);
    }
}

void EnableXOnXOff(HWND page, bool enabled) {
    for (int id : kXOnXOffControls) {
        EnableControl(page, id, enabled);
    }
}

void ShowXOnXOffValues(HWND page, const SerialSetView& v) {
    SetFieldText(page, IDC_M1_XON_CHAR, v.xonChar);
    SetFieldText(page, IDC_M1_XOFF_CHAR, v.xoffChar);
    SetFieldText(page, IDC_M1_XON_LIMIT, v.xonLimit);
    SetFieldText(page, IDC_M1_XOFF_LIMIT, v.xoffLimit);
}

void ShowSerialSetOnPage(HWND page, Machine1Page& p) {
    const SerialSetView v = lvt::ShowSerialSet(p.shownSet());
    p.filling = true;
    CheckRadioInRange(page, IDC_M1_SEND, IDC_M1_RECEIVE, p.showSend ? IDC_M1_SEND : IDC_M1_RECEIVE);
    for (size_t i = 0; i < std::size(kSerialCombos); ++i) {
        SelectCombo(page, kSerialCombos[i].id, v.positions[i]);
    }
    EnableControl(page, IDC_M1_TIMEOUT_LABEL, !p.showSend);
    EnableControl(page, IDC_M1_TIMEOUT_UNIT, !p.showSend);
    EnableControl(page, IDC_M1_TIMEOUT, !p.showSend);
    SetFieldText(page, IDC_M1_TOUT_MINUTES, v.timeoutMinutes);
    ShowXOnXOffValues(page, v);
    EnableXOnXOff(page, v.xonXoffEnabled);
    p.filling = false;
}

void ShowValues(HWND page, Machine1Page& p) {
    AppState& s = *p.state;
    const MachinePage1View v = ShowMachinePage1(p.profile(), p.lengthUnit());
    p.filling = true;
    SetFieldText(page, IDC_M1_NAME, v.machineName);
    StoreListText(s.SpeedListText, v.speeds);
    StoreListText(s.ParallelBlockListText, v.parallelBlocks);
    StoreListText(s.HoleCircleListText, v.holeCircles);
    p.shownSpeeds = p.typedSpeeds = v.speeds;
    p.shownBlocks = p.typedBlocks = v.parallelBlocks;
    p.shownHoles = p.typedHoles = v.holeCircles;
    p.speedsCut = p.blocksCut = p.holesCut = false;
    SetFieldText(page, IDC_M1_SPEEDS, p.shownSpeeds);
    SetFieldText(page, IDC_M1_BLOCKS, p.shownBlocks);
    SetFieldText(page, IDC_M1_HOLES, p.shownHoles);
    SetFieldText(page, IDC_M1_CRANK, v.crankTurns);
    SetFieldText(page, IDC_M1_VICE, v.viceJawHeight);
    SetFieldText(page, IDC_M1_TIMEOUT, v.transferTimeout);
    p.viceTyped = false;
    p.filling = false;
}

void LimitFields(HWND page) {
    for (int id : {IDC_M1_NAME, IDC_M1_CRANK, IDC_M1_VICE, IDC_M1_TIMEOUT}) {
        SendDlgItemMessageW(page, id, EM_LIMITTEXT, kFieldChars, 0);
    }
    for (int id : {IDC_M1_SPEEDS, IDC_M1_BLOCKS, IDC_M1_HOLES}) {
        SendDlgItemMessageW(page, id, EM_LIMITTEXT, kOptionsListEditChars, 0);
    }
}

BOOL OnInitDialog(HWND page, LPARAM lp) {
    AppState* s = PageStateFromInit(lp);
    Machine1Page* p = s && s->Options ? new (std::nothrow) Machine1Page : nullptr;
    if (!p) {
        return TRUE;
    }
    AttachPage(page, p, *s, kPageMachine1);
    p->machine = ActiveMachineIndex(*s->Options);
    SendMessageW(page, kFillSerialCombos, 0, 0);
    SendMessageW(page, kShowSerialSet, 0, 0);
    SendMessageW(page, kShowValues, 0, 0);
    SendMessageW(page, kLocalise, 0, 0);
    LimitFields(page);
    AttachFieldMenus(page, kMenuFields, std::size(kMenuFields), IDR_EDIT_MENU_STANDARD, *s);
    return TRUE;
}

// ---------------------------------------------------------------- port test

void ClearStatusBoxes(HWND page, bool enabled) {
    for (int id : kStatusBoxes) {
        SetChecked(page, id, false);
        EnableControl(page, id, enabled);
    }
}

void StartRepaints(HWND page, Machine1Page& p) {
    p.repaintsLeft = kRepaintCount;
    SetTimer(page, kRepaintTimer, kRepaintMs, nullptr);
}

void StopPortTest(HWND page, Machine1Page& p) {
    if (!p.test.running()) {
        return;
    }
    p.test.Stop();
    ClearStatusBoxes(page, true);
    SetControlText(page, IDC_M1_TEST, *p.state, IDS_OPTIONS_PORT_TEST);
    StartRepaints(page, p);
}

// The port of the shown set with its settings; a port that cannot be opened
// shows no lines and gives no message.
void StartPortTest(HWND page, Machine1Page& p) {
    if (p.test.running()) {
        StopPortTest(page, p);
        return;
    }
    const SerialPortSettings& set = p.shownSet();
    PortOpenRequest request;
    request.mode = p.showSend ? kComModeSend : kComModeReceive;
    request.baudRate = set.BaudRate;
    request.dataBits = static_cast<uint8_t>(set.DataBits);
    request.parity = static_cast<uint8_t>(set.Parity);
    request.stopBitsCode = StopBitsCode(set.StopBits);
    request.flowControl = set.FlowControl;
    ClearStatusBoxes(page, false);
    if (!p.test.Start(page, *p.state, ComPortName(set.Port), request)) {
        ClearStatusBoxes(page, true);
        return;
    }
    SetControlText(page, IDC_M1_TEST, *p.state, IDS_OPTIONS_PORT_TEST_STOP);
    StartRepaints(page, p);
}

void OnPortStatus(HWND page, const Machine1Page& p, WPARAM status, LPARAM run) {
    if (!p.test.IsCurrent(run)) {
        return; // posted before the test stopped
    }
    const ModemLines lines = ModemLinesOf(static_cast<DWORD>(status));
    SetChecked(page, IDC_M1_CTS, lines.cts);
    SetChecked(page, IDC_M1_DSR, lines.dsr);
    SetChecked(page, IDC_M1_RING, lines.ring);
    SetChecked(page, IDC_M1_RLSD, lines.rlsd);
    SetChecked(page, IDC_M1_CONNECTED, lines.connected());
}

void OnRepaintTimer(HWND page, Machine1Page& p) {
    RedrawWindow(SheetOf(page), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (--p.repaintsLeft <= 0) {
        KillTimer(page, kRepaintTimer);
    }
}

// ---------------------------------------------------------------- changes

void OnSendReceive(HWND page, Machine1Page& p, bool send) {
    if (p.showSend == send) {
        return;
    }
    p.showSend = send;
    SendMessageW(page, kShowSerialSet, 0, 0);
}

void OnSerialCombo(HWND page, Machine1Page& p, const SerialComboControl& c) {
    const bool enabled =
        StoreSerialCombo(c.combo, ComboPosition(page, c.id), p.shownSet(), p.showSend);
    if (c.combo == SerialCombo::FlowControl) {
        p.filling = true;
        if (enabled) {
            ShowXOnXOffValues(page, lvt::ShowSerialSet(p.shownSet()));
        }
        EnableXOnXOff(page, enabled);
        p.filling = false;
    }
    MarkPageModified(page, p);
}

bool OnComboChange(HWND page, Machine1Page& p, int id) {
    for (const SerialComboControl& c : kSerialCombos) {
        if (c.id == id) {
            OnSerialCombo(page, p, c);
            return true;
        }
    }
    return false;
}

void OnViceJawHeight(HWND page, Machine1Page& p) {
    std::u16string text = ReadFieldText(page, IDC_M1_VICE);
    const InchValue v = ParseViceJawHeight(text, p.lengthUnit());
    if (v.changed) {
        p.filling = true;
        WriteBackField(page, IDC_M1_VICE, text);
        p.filling = false;
        if (v.showInvalidCharacters) {
            ShowMessage(*p.state, page, IDS_INPUT_INVALID_CHARACTERS, IDS_ERROR_CAPTION);
        }
    }
    p.viceTyped = true;
    p.viceDisplayValue = v.value;
}

void OnLimit(HWND page, Machine1Page& p, int id, uint16_t& limit) {
    const LimitInput in = ParseXOnXOffLimit(ReadFieldText(page, id));
    limit = in.value;
    if (in.rewrite) {
        p.filling = true;
        WriteBackField(page, id, FormatInt(in.value));
        p.filling = false;
    }
}

void OnNameChange(HWND page, Machine1Page& p) {
    CopyToFixedText(p.profile().MachineName, 256, ReadFieldText(page, IDC_M1_NAME));
}

// Stores what an edit field holds as the user types; the lists, the crank
// turns and the vice-jaw height wait for the apply.
void OnEditChange(HWND page, Machine1Page& p, int id) {
    SerialPortSettings& set = p.shownSet();
    switch (id) {
    case IDC_M1_NAME: OnNameChange(page, p); break;
    case IDC_M1_SPEEDS:
    case IDC_M1_BLOCKS:
    case IDC_M1_HOLES: OnListChange(page, p, *FindListField(id)); break;
    case IDC_M1_CRANK: break;
    case IDC_M1_VICE: OnViceJawHeight(page, p); break;
    case IDC_M1_TIMEOUT: p.profile().TransferTimeout = ParseTimeout(ReadFieldText(page, id)); break;
    case IDC_M1_TOUT_MINUTES: set.TimeoutMinutes = ParseTimeout(ReadFieldText(page, id)); break;
    case IDC_M1_XON_CHAR: StoreXOnXOffChar(ReadFieldText(page, id), set.XOnChar); break;
    case IDC_M1_XOFF_CHAR: StoreXOnXOffChar(ReadFieldText(page, id), set.XOffChar); break;
    case IDC_M1_XON_LIMIT: OnLimit(page, p, id, set.XOnLimit); break;
    case IDC_M1_XOFF_LIMIT: OnLimit(page, p, id, set.XOffLimit); break;
    default: return;
    }
    MarkPageModified(page, p);
}

void ClearMachine(HWND page, Machine1Page& p) {
    AppState& s = *p.state;
    // The profile is cleared in the live record, tools included: only on Yes.
    if (ShowPageMessage(page, s, kClearMachineQuestion) != IDYES) {
        return;
    }
    ClearMachineProfile(p.profile());
    s.SpeedListText[0] = 0;
    s.ParallelBlockListText[0] = 0;
    s.HoleCircleListText[0] = 0;
    SendMessageW(page, kShowValues, 0, 0);
    SendMessageW(page, kShowSerialSet, 0, 0);
    MarkPageModified(page, p);
}

// Copy, paste and clear of the edit-field menu (there is nothing to
// calculate on this page).
bool OnFieldMenu(HWND page, int command) {
    const int field = MenuFieldId(page);
    switch (command) {
    case IDM_EDIT_STANDARD_COPY: CopyFieldToClipboard(page, field); return true;
    case IDM_EDIT_STANDARD_PASTE: PasteFieldFromClipboard(page, field); return true;
    case IDM_EDIT_STANDARD_CLEAR: SetDlgItemTextW(page, field, L" "); return true;
    default: return false;
    }
}

void OnButton(HWND page, Machine1Page& p, int id) {
    switch (id) {
    case IDC_M1_SEND: OnSendReceive(page, p, true); break;
    case IDC_M1_RECEIVE: OnSendReceive(page, p, false); break;
    case IDC_M1_TEST: SendMessageW(page, kStartPortTest, 0, 0); break;
    case IDC_M1_CLEAR_MACHINE: SendMessageW(page, kClearMachine, 0, 0); break;
    default: break;
    }
}

BOOL OnCommand(HWND page, Machine1Page& p, WPARAM wp, LPARAM lp) {
    const int id = LOWORD(wp);
    if (lp == 0) {
        return OnFieldMenu(page, id) ? TRUE : FALSE;
    }
    if (p.filling) {
        return TRUE;
    }
    switch (HIWORD(wp)) {
    case CBN_SELCHANGE: OnComboChange(page, p, id); break;
    case EN_CHANGE: OnEditChange(page, p, id); break;
    case EN_MAXTEXT:
        if (const ListField* f = FindListField(id)) {
            p.*f->cut = true;
        }
        break;
    case BN_CLICKED: OnButton(page, p, id); break;
    default: return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- apply

// The list's message, after the number-list refusal when the text held an
// umlaut.
void ShowListFailure(HWND page, Machine1Page& p, const ListApplyResult& r) {
    AppState& s = *p.state;
    UmlautMessage umlaut;
    if (r.umlautRefused &&
        UmlautRefusalMessage(r.umlautKind, s.LanguageModuleLoaded != 0, s.LanguageModule, umlaut)) {
        MessageStyle style = DefaultMessageStyle(s, page);
        style.flags = umlaut.errorIcon ? MB_ICONERROR : MB_ICONINFORMATION;
        ShowMessageText(s, style, umlaut.text, umlaut.caption);
    }
    if (r.message) {
        ShowPageMessage(page, s, *r.message);
    }
}

ListApplyResult RefuseCutList(bool cut, OptionsList list) {
    ListApplyResult r;
    if (cut) {
        r.ok = false;
        r.failed = list;
        r.message = &kListTooLongMessage;
    }
    return r;
}

// Speeds, parallel blocks, vice-jaw height, hole circles and crank turns, in
// this order; the first list that fails stops the apply.
ListApplyResult ApplyLists(HWND page, Machine1Page& p) {
    MachineProfile& m = p.profile();
    ListApplyResult r;
    if ((r = RefuseCutList(p.speedsCut, OptionsList::SpindleSpeeds)).ok &&
        p.shownSpeeds != p.typedSpeeds) {
        r = ApplySpeedList(m, p.typedSpeeds);
    }
    if (!r.ok) {
        return r;
    }
    if ((r = RefuseCutList(p.blocksCut, OptionsList::ParallelBlocks)).ok &&
        p.shownBlocks != p.typedBlocks) {
        r = ApplyParallelBlockList(m, p.typedBlocks, p.lengthUnit());
    }
    if (!r.ok) {
        return r;
    }
    if (p.viceTyped) {
        m.ViceJawHeight = ViceJawForStorage(p.viceDisplayValue, p.lengthUnit());
    }
    if ((r = RefuseCutList(p.holesCut, OptionsList::HoleCircles)).ok &&
        p.shownHoles != p.typedHoles) {
        r = ApplyHoleCircleList(m, p.typedHoles);
    }
    if (!r.ok) {
        return r;
    }
    m.CrankTurnsPerHeadTurn = ParseCrankTurns(ReadFieldText(page, IDC_M1_CRANK));
    return r;
}

// Returns whether the page may close.
bool Apply(HWND page, Machine1Page& p) {
    LVT_Options& o = p.options();
    if (o.PageModified[kPageMachine1]) {
        const ListApplyResult r = ApplyLists(page, p);
        if (!r.ok) {
            ShowListFailure(page, p, r);
            return false;
        }
        o.PageModified[kPageMachine1] = 0;
        SaveNow(*p.state);
        SendMessageW(page, kShowValues, 0, 0);
    }
    StopPortTest(page, p);
    return true;
}

INT_PTR OnNotify(HWND page, Machine1Page& p, const NMHDR& n) {
    switch (n.code) {
    case PSN_APPLY:
        return PageNotifyResult(page,
                                Apply(page, p) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
    case PSN_RESET: StopPortTest(page, p); return TRUE;
    default: return FALSE;
    }
}

bool OnPageMessage(HWND page, Machine1Page& p, UINT msg, INT_PTR* result) {
    switch (msg) {
    case kFillSerialCombos: FillSerialCombos(page); return true;
    case kShowValues: ShowValues(page, p); return true;
    case kLocalise: LocaliseLabels(page, *p.state, kLabels, std::size(kLabels)); return true;
    case kShowSerialSet: ShowSerialSetOnPage(page, p); return true;
    case kApply: *result = PageNotifyResult(page, Apply(page, p) ? TRUE : FALSE); return true;
    case kStartPortTest: StartPortTest(page, p); return true;
    case kStopPortTest: StopPortTest(page, p); return true;
    case kClearMachine: ClearMachine(page, p); return true;
    default: return false;
    }
}

INT_PTR Dispatch(HWND page, Machine1Page& p, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: return OnCommand(page, p, wp, lp);
    case WM_NOTIFY: return OnNotify(page, p, *reinterpret_cast<const NMHDR*>(lp));
    case WM_TIMER:
        if (wp == kRepaintTimer) {
            OnRepaintTimer(page, p);
        }
        return TRUE;
    case kPortStatusMessage: OnPortStatus(page, p, wp, lp); return TRUE;
    case WM_DESTROY: p.test.Stop(); return FALSE;
    default: break;
    }
    INT_PTR result = TRUE;
    return OnPageMessage(page, p, msg, &result) ? result : FALSE;
}

} // namespace

INT_PTR CALLBACK Machine1PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    return PageProc<Machine1Page, OnInitDialog, Dispatch>(page, msg, wp, lp);
}

} // namespace lvt
