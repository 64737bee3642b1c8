// The first machine page of the Options dialog: name, spindle speeds,
// parallel blocks, hole circles, crank ratio and vice-jaw height of the
// current machine, and the page's apply. Its serial settings and port test
// are in options_machine1_serial_dialog.cpp.
#include "settings/options_machine1_dialog.h"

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
#include "text_ids.h"

#include <iterator>
#include <new>

namespace lvt {
namespace {

// Length limit that LimitFields gives the name, crank, vice-jaw and timeout fields; the name is
// also copied into the profile with a bound of 256 in OnNameChange.
constexpr int kFieldChars = 256;

// Control IDs with the text IDs that LocaliseLabels puts on them when kLocalise arrives. The
// serial and port-test controls are listed here too, because both files of the page share this one
// table.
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

// Fields with the edit-field menu (copy, paste, clear).
constexpr int kMenuFields[] = {IDC_M1_NAME,  IDC_M1_SPEEDS, IDC_M1_BLOCKS, IDC_M1_HOLES,
                               IDC_M1_CRANK, IDC_M1_VICE,   IDC_M1_TIMEOUT};

// AppState keeps a copy of each list text in a field of 4000 characters;
// the page itself keeps the whole text.
void StoreListText(char16_t* field, std::u16string_view text) {
    // Only this AppState copy is bounded by kOptionsListStateChars. The typed* strings of the page
    // keep the full text, and the apply reads those, never this copy.
    CopyToFixedText(field, kOptionsListStateChars, text);
}

// Binds a list control to its typed-text member and its cut flag through pointers to members.
// OnListChange and the EN_MAXTEXT case of OnCommand can then serve all three lists with one code
// path.
struct ListField {
    int id;
    std::u16string Machine1Page::*typed;
    bool Machine1Page::*cut;
};
// One row per list field; FindListField searches these rows, so a fourth list needs a row here, a
// member pair in Machine1Page and a case in StateListText.
constexpr ListField kListFields[] = {
    {IDC_M1_SPEEDS, &Machine1Page::typedSpeeds, &Machine1Page::speedsCut},
    {IDC_M1_BLOCKS, &Machine1Page::typedBlocks, &Machine1Page::blocksCut},
    {IDC_M1_HOLES, &Machine1Page::typedHoles, &Machine1Page::holesCut},
};

// Every ID other than the speeds and parallel blocks falls to the hole-circle text. Callers must
// therefore pass one of the three list IDs; OnListChange takes its ID from a ListField row.
char16_t* StateListText(AppState& s, int id) {
    switch (id) {
    case IDC_M1_SPEEDS: return s.SpeedListText;
    case IDC_M1_BLOCKS: return s.ParallelBlockListText;
    default: return s.HoleCircleListText;
    }
}

// Gives nullptr for a control that is not a list field. OnEditChange dereferences the result only
// in the three list cases, and EN_MAXTEXT checks it before use.
const ListField* FindListField(int id) {
    for (const ListField& f : kListFields) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

std::u16string WholeFieldText(HWND page, int id) {
    // The read is sized from the field's current length plus one for the terminator, so a list of
    // any length up to the edit limit comes back whole, for example 2,500 characters for 250
    // speeds.
    const int length = GetWindowTextLengthW(GetDlgItem(page, id));
    return ReadFieldText(page, id, length + 1);
}

// A list typed or pasted: kept whole by the page, copied into AppState.
void OnListChange(HWND page, Machine1Page& p, const ListField& f) {
    // The whole text replaces the typed member on every change, so the apply always sees what the
    // field holds now.
    p.*f.typed = WholeFieldText(page, f.id);
    // Shorter than the field's limit again: no longer a cut-off fragment.
    const LRESULT limit = SendDlgItemMessageW(page, f.id, EM_GETLIMITTEXT, 0, 0);
    // A text exactly at the limit keeps the flag as EN_MAXTEXT left it, because it may still be
    // the tail of a refused paste. Example: with a limit of 32767, a text of 32766 characters
    // clears it.
    if ((p.*f.typed).size() < static_cast<size_t>(limit)) {
        p.*f.cut = false;
    }
    // The AppState copy follows every keystroke, not only the apply.
    StoreListText(StateListText(*p.state, f.id), p.*f.typed);
}

// ---------------------------------------------------------------- showing

void ShowValues(HWND page, Machine1Page& p) {
    // Fills every field from the profile and resets the per-list state, so that right after
    // showing, an apply sees each list as unchanged and not cut.
    AppState& s = *p.state;
    const MachinePage1View v = ShowMachinePage1(p.profile(), p.lengthUnit());
    // While filling is set, OnCommand drops every notification. The EN_CHANGE that each
    // SetFieldText causes therefore neither runs OnEditChange nor marks the page modified.
    p.filling = true;
    SetFieldText(page, IDC_M1_NAME, v.machineName);
    StoreListText(s.SpeedListText, v.speeds);
    StoreListText(s.ParallelBlockListText, v.parallelBlocks);
    StoreListText(s.HoleCircleListText, v.holeCircles);
    // Shown and typed start equal, so ApplyLists passes unchanged = true until the user edits the
    // field.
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
    // The field now shows the stored height, so the apply leaves that height alone until the user
    // types one.
    p.viceTyped = false;
    p.filling = false;
}

void LimitFields(HWND page) {
    // Length limits are set after kShowValues has filled the fields in OnInitDialog.
    for (int id : {IDC_M1_NAME, IDC_M1_CRANK, IDC_M1_VICE, IDC_M1_TIMEOUT}) {
        SendDlgItemMessageW(page, id, EM_LIMITTEXT, kFieldChars, 0);
    }
    // The lists get the large limit so that a stored list is always shown whole; longer input
    // raises EN_MAXTEXT.
    for (int id : {IDC_M1_SPEEDS, IDC_M1_BLOCKS, IDC_M1_HOLES}) {
        SendDlgItemMessageW(page, id, EM_LIMITTEXT, kOptionsListEditChars, 0);
    }
}

BOOL OnInitDialog(HWND page, LPARAM lp) {
    AppState* s = PageStateFromInit(lp);
    // Without state, options or memory, no page object is attached, and the function still returns
    // TRUE.
    Machine1Page* p = s && s->Options ? new (std::nothrow) Machine1Page : nullptr;
    if (!p) {
        return TRUE;
    }
    AttachPage(page, p, *s, kPageMachine1);
    // profile() indexes Machines with this value, so the page keeps editing the machine that was
    // active when it was created.
    p->machine = ActiveMachineIndex(*s->Options);
    // The combos are filled before kShowSerialSet selects positions in them; each SendMessageW
    // runs synchronously through Dispatch and OnPageMessage.
    SendMessageW(page, kFillSerialCombos, 0, 0);
    SendMessageW(page, kShowSerialSet, 0, 0);
    SendMessageW(page, kShowValues, 0, 0);
    SendMessageW(page, kLocalise, 0, 0);
    LimitFields(page);
    // Copy, paste and clear come back as WM_COMMAND with lp 0 and are handled by OnFieldMenu.
    AttachFieldMenus(page, kMenuFields, std::size(kMenuFields), IDR_EDIT_MENU_STANDARD, *s);
    return TRUE;
}

// ---------------------------------------------------------------- changes

void OnViceJawHeight(HWND page, Machine1Page& p) {
    // ParseViceJawHeight may change text, which is then written back to the field.
    std::u16string text = ReadFieldText(page, IDC_M1_VICE);
    const InchValue v = ParseViceJawHeight(text, p.lengthUnit());
    if (v.changed) {
        p.filling = true;
        // The write-back sets filling, so that its own EN_CHANGE is dropped instead of parsing the
        // field again.
        WriteBackField(page, IDC_M1_VICE, text);
        p.filling = false;
        if (v.showInvalidCharacters) {
            ShowMessage(*p.state, page, IDS_INPUT_INVALID_CHARACTERS, IDS_ERROR_CAPTION);
        }
    }
    // Every change sets viceTyped. The value stays in the display unit until ApplyLists converts
    // it with ViceJawForStorage.
    p.viceTyped = true;
    p.viceDisplayValue = v.value;
}

void OnNameChange(HWND page, Machine1Page& p) {
    // The name goes straight into the live profile on each keystroke; the apply does not read it
    // again.
    CopyToFixedText(p.profile().MachineName, 256, ReadFieldText(page, IDC_M1_NAME));
}

// Stores what an edit field holds as the user types; the lists, the crank
// turns and the vice-jaw height wait for the apply.
void OnEditChange(HWND page, Machine1Page& p, int id) {
    // shownSet() is the send or the receive set, depending on showSend, so the serial fields
    // always write into the set on display.
    SerialPortSettings& set = p.shownSet();
    switch (id) {
    case IDC_M1_NAME: OnNameChange(page, p); break;
    case IDC_M1_SPEEDS:
    case IDC_M1_BLOCKS:
    case IDC_M1_HOLES: OnListChange(page, p, *FindListField(id)); break;
    // The crank turns are read only at apply, by ApplyLists, but typing them still marks the page
    // modified.
    case IDC_M1_CRANK: break;
    case IDC_M1_VICE: OnViceJawHeight(page, p); break;
    case IDC_M1_TIMEOUT: p.profile().TransferTimeout = ParseTimeout(ReadFieldText(page, id)); break;
    case IDC_M1_TOUT_MINUTES: set.TimeoutMinutes = ParseTimeout(ReadFieldText(page, id)); break;
    case IDC_M1_XON_CHAR: StoreXOnXOffChar(ReadFieldText(page, id), set.XOnChar); break;
    case IDC_M1_XOFF_CHAR: StoreXOnXOffChar(ReadFieldText(page, id), set.XOffChar); break;
    case IDC_M1_XON_LIMIT: OnLimit(page, p, id, set.XOnLimit); break;
    case IDC_M1_XOFF_LIMIT: OnLimit(page, p, id, set.XOffLimit); break;
    // Returns before MarkPageModified, so any other control leaves the modified flag as it is.
    default: return;
    }
    // Apply checks this flag; a page that was never marked skips the list parsing entirely.
    MarkPageModified(page, p);
}

void ClearMachine(HWND page, Machine1Page& p) {
    AppState& s = *p.state;
    // The profile is cleared in the live record, tools included: only on Yes.
    if (ShowPageMessage(page, s, kClearMachineQuestion) != IDYES) {
        return;
    }
    ClearMachineProfile(p.profile());
    // The three AppState list copies are emptied to match the cleared profile before the page
    // shows it again.
    s.SpeedListText[0] = 0;
    s.ParallelBlockListText[0] = 0;
    s.HoleCircleListText[0] = 0;
    // The cleared profile is shown again, which also resets the shown, typed and cut state of the
    // lists and hides the serial set again.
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
    // Clear writes a single blank. Like typing, this raises EN_CHANGE, so a list field's typed
    // text follows it.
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
    // A WM_COMMAND from a menu carries lParam 0, so only the edit-field menu reaches this branch.
    // It runs even while filling.
    if (lp == 0) {
        return OnFieldMenu(page, id) ? TRUE : FALSE;
    }
    if (p.filling) {
        return TRUE;
    }
    switch (HIWORD(wp)) {
    case CBN_SELCHANGE: OnSerialComboChange(page, p, id); break;
    case EN_CHANGE: OnEditChange(page, p, id); break;
    // The field refused characters past its limit. Only the three list fields record it, and the
    // apply then refuses that list as a fragment.
    case EN_MAXTEXT:
        if (const ListField* f = FindListField(id)) {
            p.*f->cut = true;
        }
        break;
    case BN_CLICKED: OnButton(page, p, id); break;
    // Other notifications return FALSE, which leaves them to the dialog's default handling.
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
    // The umlaut refusal shows only when UmlautRefusalMessage finds a text, from the loaded
    // language module or without it.
    if (r.umlautRefused &&
        UmlautRefusalMessage(r.umlautKind, s.LanguageModuleLoaded != 0, s.LanguageModule, umlaut)) {
        MessageStyle style = DefaultMessageStyle(s, page);
        // The style keeps the page defaults and changes only the icon.
        style.flags = umlaut.errorIcon ? MB_ICONERROR : MB_ICONINFORMATION;
        ShowMessageText(s, style, umlaut.text, umlaut.caption);
    }
    // The list's own message always follows, so the user may see two boxes for one failed list.
    if (r.message) {
        ShowPageMessage(page, s, *r.message);
    }
}

// Speeds, parallel blocks, vice-jaw height, hole circles and crank turns, in
// this order; the first list that fails stops the apply.
ListApplyResult ApplyLists(HWND page, Machine1Page& p) {
    // A list counts as unchanged whenever its typed text equals the shown text, including when the
    // user retyped exactly the same characters. The crank field is parsed on every apply.
    MachinePage1Input in{
        {p.typedSpeeds, p.shownSpeeds == p.typedSpeeds, p.speedsCut},
        {p.typedBlocks, p.shownBlocks == p.typedBlocks, p.blocksCut},
        {p.typedHoles, p.shownHoles == p.typedHoles, p.holesCut},
        std::nullopt,
        ParseCrankTurns(ReadFieldText(page, IDC_M1_CRANK)),
    };
    // An untyped height stays nullopt, so ApplyMachinePage1 keeps the stored height.
    if (p.viceTyped) {
        in.viceJawHeightMm = ViceJawForStorage(p.viceDisplayValue, p.lengthUnit());
    }
    return ApplyMachinePage1(p.profile(), in, p.lengthUnit());
}

// Returns whether the page may close.
bool Apply(HWND page, Machine1Page& p) {
    LVT_Options& o = p.options();
    // An unmodified page is not parsed, so the rounded display values never replace the stored
    // ones.
    if (o.PageModified[kPageMachine1]) {
        const ListApplyResult r = ApplyLists(page, p);
        // On failure, PageModified stays set. Whatever came before the failing list is already in
        // the profile, and the next apply tries again.
        if (!r.ok) {
            ShowListFailure(page, p, r);
            return false;
        }
        o.PageModified[kPageMachine1] = 0;
        // Saved at once, before the values are shown again.
        SaveNow(*p.state);
        // The stored values are shown again in their display form, so the next apply sees every
        // list as unchanged.
        SendMessageW(page, kShowValues, 0, 0);
    }
    // A running port test stops on every apply that lets the page close, even when nothing was
    // modified.
    StopPortTest(page, p);
    return true;
}

INT_PTR OnNotify(HWND page, Machine1Page& p, const NMHDR& n) {
    switch (n.code) {
    case PSN_APPLY:
        return PageNotifyResult(page,
                                Apply(page, p) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
    // Cancel stores nothing here, because the lists wait for the apply; it only stops the port
    // test.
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
    // kApply reports through PageNotifyResult as well as through result, which Dispatch returns.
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
    // For WM_NOTIFY, lp points to the sender's NMHDR.
    case WM_NOTIFY: return OnNotify(page, p, *reinterpret_cast<const NMHDR*>(lp));
    case WM_TIMER:
        if (wp == kRepaintTimer) {
            OnRepaintTimer(page, p);
        }
        return TRUE;
    case kPortStatusMessage: OnPortStatus(page, p, wp, lp); return TRUE;
    // The test is stopped directly, without the control updates and repaint timer of StopPortTest,
    // because the page is going away.
    case WM_DESTROY: p.test.Stop(); return FALSE;
    default: break;
    }
    // TRUE is the default result for page messages; only kApply replaces it, and unknown messages
    // return FALSE.
    INT_PTR result = TRUE;
    return OnPageMessage(page, p, msg, &result) ? result : FALSE;
}

} // namespace

INT_PTR CALLBACK Machine1PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    return PageProc<Machine1Page, OnInitDialog, Dispatch>(page, msg, wp, lp);
}

} // namespace lvt
