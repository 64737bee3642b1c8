// The renumbering dialog: keeps its fields in the application state (the new
// format also in the machine's NcLineNumberFormat), and while counting shows
// the cancel button and a marquee bar below its normal area. It never
// touches the NC text or the editor: the RS232 window does that on its own
// thread when it hears from the worker.
#include "nc/renumber_dialog.h"

#include <commctrl.h>
#include <process.h>

#include "common/fixed_text.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/typed_value.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "resources/rs232_ids.h"
#include "settings/lvt_options.h"

#include <cstring>
#include <new>
#include <string>

namespace lvt {

namespace {

// Index in s.WindowSlots where the open dialog's handle is kept; WM_DESTROY clears it only while
// it still holds this dialog's handle.
constexpr int kSlot = 15;
constexpr int kCountingExtra = 70; // pixels the dialog grows while counting
// Range of the step spin control; Count also turns a step read as 0 into kStepMin.
constexpr int kStepMin = 1, kStepMax = 20;
constexpr int kMarqueeX = 20, kMarqueeY = 230, kMarqueeWidth = 365, kMarqueeHeight = 18;
constexpr COLORREF kMarqueeBar = RGB(0, 255, 0);
// StopMarquee paints the bar in this colour too, so a stopped bar cannot be told from its
// background.
constexpr COLORREF kMarqueeBackground = RGB(212, 208, 200);

// Controls whose text LocaliseLabels sets from the string ids at start-up; the titles of all other
// controls stay as the resource gives them.
constexpr ControlLabel kLabels[] = {
    {IDC_RENUMBER_CURRENT_LABEL, IDS_RENUMBER_CURRENT, 0},
    {IDC_RENUMBER_NEW_LABEL, IDS_RENUMBER_NEW, 0},
    {IDC_RENUMBER_START_LABEL, IDS_RENUMBER_START, 0},
    {IDC_RENUMBER_STEP_LABEL, IDS_RENUMBER_STEP, 0},
    {IDC_RENUMBER_COUNT, IDS_RENUMBER_COUNT, 0},
    {IDC_RENUMBER_CANCEL, IDS_TD_CANCEL, 0},
    {IDC_RENUMBER_CLOSE, IDS_RENUMBER_CLOSE, 0},
};

// Per-dialog state, made by RenumberDialogThread::Open and deleted by RunDialog once the dialog
// thread's message loop ends. link is shared with the owner side: its running flag guards one run
// at a time, and its dialog handle lets others reach the window. enlarged records whether the
// dialog has grown by kCountingExtra.
struct Dialog {
    AppState* s = nullptr;
    HWND owner = nullptr;
    std::shared_ptr<RenumberLink> link;
    bool loading = false; // fields are being filled: no change handling
    bool enlarged = false;
    HWND marquee = nullptr;
};

// Null until OnInit stores the pointer, so Dispatch ignores any message that arrives before
// WM_INITDIALOG.
Dialog* Of(HWND hwnd) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

// Null when no options are loaded; OnInit then starts with empty formats, and OnFieldChange leaves
// the machine alone.
MachineProfile* Machine(const Dialog& d) {
    return d.s->Options ? &ActiveMachine(*d.s->Options) : nullptr;
}

void CopyField(char16_t (&to)[256], std::u16string_view text) {
    CopyToFixedText(to, 256, text);
}

// Stops at the first zero, or after all 256 units when the array holds no zero.
std::u16string FieldOf(const char16_t (&from)[256]) {
    std::size_t n = 0;
    while (n < 256 && from[n]) {
        ++n;
    }
    return std::u16string(from, n);
}

// Setting the text raises EN_CHANGE; the loading flag keeps OnFieldChange from copying the text
// back into the state.
void SetField(HWND hwnd, Dialog& d, int id, std::u16string_view text) {
    d.loading = true;
    SetFieldText(hwnd, id, text);
    d.loading = false;
}

// Counting uncovers the cancel button and the bar below the normal area.
void SetCounting(HWND hwnd, Dialog& d, bool counting) {
    // Makes repeated calls harmless: a second Count during a run finds enlarged already true, so
    // the height grows by 70 pixels only once.
    if (d.enlarged == counting) {
        return;
    }
    RECT r = {};
    GetWindowRect(hwnd, &r);
    const int extra = counting ? kCountingExtra : -kCountingExtra;
    // The window rectangle includes the frame; only the height changes (for example 300 to 370),
    // and the top-left corner stays where it is.
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    d.enlarged = counting;
}

// A themed progress bar draws in the theme's colour; without its theme it
// takes the colours it is given. uxtheme is asked at run time: a system
// without it draws unthemed anyway.
void DropTheme(HWND control) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    // The library is loaded only for this call and freed straight after it. Blank names match no
    // theme, so the control draws unthemed and the colours set in ShowMarquee apply.
    if (HMODULE ux = LoadLibraryW(L"uxtheme.dll")) {
        if (auto set = reinterpret_cast<SetTheme>(
                reinterpret_cast<void*>(GetProcAddress(ux, "SetWindowTheme")))) {
            set(control, L" ", L" ");
        }
        FreeLibrary(ux);
    }
}

// The bar is created once and kept. Both colours are set again on every show because StopMarquee
// repainted the bar in the background colour; 30 is the animation interval in milliseconds.
void ShowMarquee(HWND hwnd, Dialog& d) {
    if (!d.marquee) {
        d.marquee =
            CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | PBS_MARQUEE,
                            kMarqueeX, kMarqueeY, kMarqueeWidth, kMarqueeHeight, hwnd,
                            reinterpret_cast<HMENU>(IDC_RENUMBER_MARQUEE), nullptr, nullptr);
        DropTheme(d.marquee);
    }
    SendMessageW(d.marquee, PBM_SETBKCOLOR, 0, kMarqueeBackground);
    SendMessageW(d.marquee, PBM_SETBARCOLOR, 0, kMarqueeBar);
    SendMessageW(d.marquee, PBM_SETMARQUEE, TRUE, 30);
}

void StopMarquee(Dialog& d) {
    if (d.marquee) {
        SendMessageW(d.marquee, PBM_SETMARQUEE, FALSE, 0);
        SendMessageW(d.marquee, PBM_SETBARCOLOR, 0, kMarqueeBackground);
    }
}

// Clearing running lets a later Count claim the link again.
void EndCounting(HWND hwnd, Dialog& d) {
    d.link->running.store(false);
    StopMarquee(d);
    SetCounting(hwnd, d, false);
}

// d comes in through the lParam of CreateDialogParamW and is stored first, so that later messages
// find it through Of.
BOOL OnInit(HWND hwnd, Dialog* d) {
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    AppState& s = *d->s;
    d->link->dialog.store(hwnd);
    s.WindowSlots[kSlot] = reinterpret_cast<uint64_t>(hwnd);
    PostMessageW(d->owner, kMsgRenumberRegister, 0, reinterpret_cast<LPARAM>(hwnd));
    SendDlgItemMessageW(hwnd, IDC_RENUMBER_STEP_SPIN, UDM_SETRANGE32, kStepMin, kStepMax);
    SendDlgItemMessageW(hwnd, IDC_RENUMBER_STEP_SPIN, UDM_SETPOS32, 0, kStepMin);
    for (int id : {IDC_RENUMBER_CURRENT, IDC_RENUMBER_NEW}) {
        SendDlgItemMessageW(hwnd, id, EM_LIMITTEXT, 255, 0);
    }
    const MachineProfile* m = Machine(*d);
    // Current and new format both start as the machine's format; start and step are reset. The
    // state is written directly, and SetField keeps the EN_CHANGE raised by filling the fields
    // from writing it a second time.
    const std::u16string format = m ? FieldOf(m->NcLineNumberFormat) : u"";
    CopyField(s.RenumberCurrentFormat, format);
    CopyField(s.RenumberNewFormat, format);
    s.RenumberStartValue = 0;
    s.RenumberStep = kStepMin;
    SetField(hwnd, *d, IDC_RENUMBER_CURRENT, format);
    SetField(hwnd, *d, IDC_RENUMBER_NEW, format);
    SetField(hwnd, *d, IDC_RENUMBER_START, u"0");
    LocaliseLabels(hwnd, s, kLabels, sizeof kLabels / sizeof kLabels[0]);
    // Without a language module, the title from the dialog resource stays.
    if (s.LanguageModuleLoaded) {
        SetWindowTextW(hwnd, W(Text(s, IDS_RENUMBER_TITLE).c_str()));
    }
    // Centred over the RS232 window.
    RECT owner = {}, self = {};
    GetWindowRect(d->owner, &owner);
    GetWindowRect(hwnd, &self);
    // Example: an owner from x 100 to 900 and a dialog 400 wide give a left edge at (100 + 900 -
    // 400) / 2 = 300.
    SetWindowPos(hwnd, nullptr, (owner.left + owner.right - (self.right - self.left)) / 2,
                 (owner.top + owner.bottom - (self.bottom - self.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void OnFieldChange(HWND hwnd, Dialog& d, int id) {
    if (d.loading) {
        return;
    }
    AppState& s = *d.s;
    std::u16string text = ReadFieldText(hwnd, id);
    switch (id) {
    case IDC_RENUMBER_CURRENT: CopyField(s.RenumberCurrentFormat, text); break;
    // The new format is also written into the machine profile, so the next opening of the dialog
    // starts with it.
    case IDC_RENUMBER_NEW:
        CopyField(s.RenumberNewFormat, text);
        if (MachineProfile* m = Machine(d)) {
            CopyField(m->NcLineNumberFormat, text);
            s.Options->SaveRequired = 1; // written with the options on leaving
        }
        break;
    // When the check alters the text, the altered text is written back under loading, so writing
    // it does not trigger this handler again.
    case IDC_RENUMBER_START:
        if (CheckInputText(text, true, kCheckSigned).changed) {
            d.loading = true;
            WriteBackField(hwnd, id, text);
            d.loading = false;
        }
        s.RenumberStartValue = ParseIntLikeWtoi(text);
        break;
    // The step field is not tracked here; Count reads it.
    default: break;
    }
}

// The dialog grows before the fields are read, which uncovers the cancel button even when a run is
// already going.
void Count(HWND hwnd, Dialog& d) {
    AppState& s = *d.s;
    SetCounting(hwnd, d, true);
    int32_t step = ParseIntLikeWtoi(ReadFieldText(hwnd, IDC_RENUMBER_STEP));
    if (step == 0) {
        step = kStepMin;
        SendDlgItemMessageW(hwnd, IDC_RENUMBER_STEP_SPIN, UDM_SETPOS32, 0, kStepMin);
    }
    s.RenumberStep = step;
    s.RenumberStartValue = ParseIntLikeWtoi(ReadFieldText(hwnd, IDC_RENUMBER_START));
    if (ReadFieldText(hwnd, IDC_RENUMBER_NEW).empty()) {
        // Through the field's change handling into the state and the machine.
        SetFieldText(hwnd, IDC_RENUMBER_NEW, ReadFieldText(hwnd, IDC_RENUMBER_CURRENT));
    }
    bool idle = false;
    // Only a click made while no run is going posts anything. The owner receives the show-progress
    // message and then the run message in that order.
    if (d.link->running.compare_exchange_strong(idle, true)) {
        PostMessageW(d.owner, kMsgRenumberShowProgress, 0, 0);
        PostMessageW(d.owner, kMsgRenumberRun, 0, 0);
    }
}

void OnDone(HWND hwnd, Dialog& d, bool renumbered) {
    // A run that ended just as it was cancelled: the reload asked for by the
    // cancel shows the file as it was, and nothing is saved.
    if (!d.enlarged) {
        return;
    }
    // The current format becomes the new one, so a second count finds the numbers just written.
    if (renumbered) {
        const std::u16string next = ReadFieldText(hwnd, IDC_RENUMBER_NEW);
        if (ReadFieldText(hwnd, IDC_RENUMBER_CURRENT) != next) {
            SetFieldText(hwnd, IDC_RENUMBER_CURRENT, next);
        }
    }
    EndCounting(hwnd, d);
    if (renumbered) {
        // wParam tells the owner whether the text was renumbered: 1 here, 0 from Cancel.
        PostMessageW(d.owner, kMsgRenumberSave, 1, 0);
    }
}

// Posted messages reach the owner in order, cancel before save. EndCounting clears enlarged, so a
// done message that arrives later returns at once in OnDone.
void Cancel(HWND hwnd, Dialog& d) {
    PostMessageW(d.owner, kMsgRenumberCancel, 0, 0);
    EndCounting(hwnd, d);
    PostMessageW(d.owner, kMsgRenumberSave, 0, 0);
}

void Close(HWND hwnd, Dialog& d) {
    // A run the dialog no longer waits for would leave the file unsaved.
    if (d.link->running.load()) {
        PostMessageW(d.owner, kMsgRenumberCancel, 0, 0);
        d.link->running.store(false);
    }
    DestroyWindow(hwnd);
}

// Edit changes from every field go to OnFieldChange. IDOK and IDCANCEL, which IsDialogMessageW
// produces for Enter and Esc, close the dialog like the Close button.
INT_PTR OnCommand(HWND hwnd, Dialog& d, int id, UINT code) {
    if (code == EN_CHANGE) {
        OnFieldChange(hwnd, d, id);
        return TRUE;
    }
    if (code != BN_CLICKED) {
        return FALSE;
    }
    switch (id) {
    case IDC_RENUMBER_COUNT: Count(hwnd, d); return TRUE;
    case IDC_RENUMBER_CANCEL: Cancel(hwnd, d); return TRUE;
    case IDC_RENUMBER_CLOSE:
    case IDOK:
    case IDCANCEL: Close(hwnd, d); return TRUE;
    default: return FALSE;
    }
}

INT_PTR Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        return OnInit(hwnd, reinterpret_cast<Dialog*>(lp));
    }
    Dialog* d = Of(hwnd);
    if (!d) {
        return FALSE;
    }
    switch (msg) {
    case WM_COMMAND: return OnCommand(hwnd, *d, LOWORD(wp), HIWORD(wp));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return HandleCtlColor(msg, reinterpret_cast<HDC>(wp));
    case WM_CLOSE: Close(hwnd, *d); return TRUE;
    case kMsgRenumberShowProgress: ShowMarquee(hwnd, *d); return TRUE;
    case kMsgRenumberDone: OnDone(hwnd, *d, wp != 0); return TRUE;
    // The link's handle is cleared so that Open and Close no longer post to this window;
    // PostQuitMessage ends RunDialog's loop on this thread.
    case WM_DESTROY:
        if (d->s->WindowSlots[kSlot] == reinterpret_cast<uint64_t>(hwnd)) {
            d->s->WindowSlots[kSlot] = 0;
        }
        d->link->dialog.store(nullptr);
        PostMessageW(d->owner, kMsgRenumberClosed, 0, reinterpret_cast<LPARAM>(hwnd));
        PostQuitMessage(0);
        return FALSE;
    default: return FALSE;
    }
}

// An exception must not leave the dialog procedure into system code; the message is then reported
// as not handled.
INT_PTR CALLBACK RenumberProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Dispatch(hwnd, msg, wp, lp);
    } catch (...) {
        return FALSE;
    }
}

// Runs on its own thread with its own message loop for the modeless dialog. The loop ends on
// WM_QUIT or on an error, and d is deleted on every path, also when the dialog could not be
// created.
unsigned __stdcall RunDialog(void* param) {
    Dialog* d = static_cast<Dialog*>(param);
    HWND hwnd = CreateDialogParamW(reinterpret_cast<HINSTANCE>(d->s->Instance),
                                   MAKEINTRESOURCEW(IDD_RENUMBER), d->owner, RenumberProc,
                                   reinterpret_cast<LPARAM>(d));
    if (hwnd) {
        ShowWindow(hwnd, SW_SHOW);
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageW(hwnd, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
    }
    delete d;
    return 0;
}

} // namespace

bool RenumberDialogThread::Open(AppState& s, HWND owner,
                                const std::shared_ptr<RenumberLink>& link) {
    // A thread that is still running means the dialog is open: it is brought to the front and no
    // second one is started.
    if (thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
        if (HWND open = link_ ? link_->dialog.load() : nullptr) {
            SetForegroundWindow(open);
        }
        return true;
    }
    // Releases the handle of a thread that has already finished.
    Close();
    auto* d = new (std::nothrow) Dialog;
    if (!d) {
        return false;
    }
    d->s = &s;
    d->owner = owner;
    d->link = link;
    link_ = link;
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunDialog, d, 0, nullptr));
    if (!thread_) {
        // RunDialog never ran, so the Dialog is freed here.
        delete d;
        return false;
    }
    return true;
}

// The window that waits here may be asked by the closing dialog (its owner)
// for something; sent messages are answered while waiting.
void RenumberDialogThread::Close() {
    // Posts WM_CLOSE to the dialog, then waits up to 2000 ms for its thread to end. The handle is
    // closed whether the thread ended or the wait ran out.
    if (!thread_) {
        return;
    }
    if (HWND open = link_ ? link_->dialog.load() : nullptr) {
        PostMessageW(open, WM_CLOSE, 0, 0);
    }
    const DWORD until = GetTickCount() + 2000;
    for (;;) {
        const DWORD now = GetTickCount();
        // The signed difference survives the tick count wrapping: with until at 500 and now at
        // 4294967000, the difference is 796, so 796 ms are still left.
        const DWORD left = static_cast<int32_t>(until - now) > 0 ? until - now : 0;
        const DWORD r = MsgWaitForMultipleObjects(1, &thread_, FALSE, left, QS_SENDMESSAGE);
        // Index 0 means the thread ended, and a timeout ends the wait too. Only index 1, a sent
        // message waiting, goes round again.
        if (r != WAIT_OBJECT_0 + 1) {
            break;
        }
        MSG m;
        // Peeking with PM_QS_SENDMESSAGE delivers the waiting sent messages; nothing is removed
        // from the posted queue.
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread_);
    thread_ = nullptr;
}

} // namespace lvt
