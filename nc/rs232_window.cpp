// The RS232 window: the NC program in a rich-text editor, loaded from and
// saved to a file, sent to the machine control and received from it. The
// send and the reception run in worker threads over nc/serial_transfer; this
// file opens and closes the port, starts and stops the workers and shows what
// they report. Workers talk back by posted messages only, so that the window
// can wait for a worker without the worker waiting for the window.
#include "nc/rs232_window.h"

#include "nc/rs232_window_internal_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include "app/messages.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "nc/nc_program.h"

#include <cstring>
#include <string>
#include <vector>

namespace lvt {
namespace rs232 {

// Returns null when the state has no Options; every caller checks the result before using the
// machine profile.
MachineProfile* Rs232Window::Machine() const {
    return state().Options ? &ActiveMachine(*state().Options) : nullptr;
}

// Message box with an explicit owner; the flags and owner travel together as the MessageStyle
// handed to ShowMessageText.
int Rs232Window::Box(std::u16string_view text, std::u16string_view caption, UINT flags,
                     HWND owner) {
    return ShowMessageText(state(), MessageStyle{owner, flags}, text, caption);
}

// Looks up both texts by id in the current language and always uses this window as the owner.
int Rs232Window::Box(uint32_t text, uint32_t caption, UINT flags) {
    return Box(Text(state(), text), Text(state(), caption), flags, hwnd());
}

// ---------------------------------------------------------------- set-up

void Rs232Window::OnInit() {
    AppState& s = state();
    if (MachineProfile* m = Machine()) {
        // A negative result from TestComPort leaves portPresent_ as it was; zero or more is stored
        // as the presence flag. Without a machine profile the port is not tested at all.
        const int present = TestComPort(ComPortName(m->SendPort.Port));
        if (present >= 0) {
            portPresent_ = static_cast<uint8_t>(present);
        }
    }
    // The rich-edit library is loaded before CreateEditor runs.
    richEdit_ = LoadLibraryW(L"Msftedit.dll");
    CreateEditor();
    SetEditorMode();
    OpenForSending();
    DragAcceptFiles(hwnd(), TRUE);
    if (!s.LanguageModuleLoaded) {
        Box(u"Error 1", u"RS232", MB_OK | MB_ICONERROR, hwnd());
    }
    if (s.LanguageModule == 0) {
        Box(u"Error 2", u"RS232", MB_OK | MB_ICONERROR, hwnd());
        Box(u"Error 3", u"RS232", MB_OK | MB_ICONERROR, hwnd());
    }
    // The lamp captions are cached here and drawn by Paint; OnOptionsChanged refreshes them.
    for (int i = 0; i < kLampCount; ++i) {
        lampText_[i] = Text(s, kRs232Lamps[i].text);
    }
    if (!portPresent_ && Machine()) {
        // loading_ is set around the text change so that the EN_CHANGE it raises is not counted as
        // a user edit: OnCommand ignores EN_CHANGE while loading_ is set.
        loading_ = true;
        SetWindowTextW(
            editor_,
            ToW(ComPortName(Machine()->SendPort.Port) + Text(s, IDS_RS232_PORT_MISSING)).c_str());
        loading_ = false;
    }
    // Raises the editor's text limit above the rich-edit default.
    SendMessageW(editor_, EM_EXLIMITTEXT, 0, kRs232EditorLimit);
    SetTimer(hwnd(), kWatcherTimer, kWatcherMs, nullptr); // colouring: the watcher
    SetTitle();
    MakeSendTip();
    RefreshStatus(true);
}

void Rs232Window::SetEditorMode() {
    const MachineProfile* m = Machine();
    // Any mode outside 1 to 3, or no machine profile, falls back to 1, the internal editor. For
    // example, 0 gives 1 and 3 stays 3.
    editorMode_ = m && m->EditorMode >= 1 && m->EditorMode <= 3 ? m->EditorMode : 1;
    const bool internal = editorMode_ == 1;
    SetDlgItemTextW(hwnd(), IDC_RS232_SAVE_EDIT,
                    ToW(Text(state(), internal ? IDS_RS232_SAVE : IDS_RS232_EDIT)).c_str());
    // Only the internal mode lets the user type. In external modes the editor is read-only, and a
    // typed character opens the external editor instead (see EN_MSGFILTER in OnMessage).
    SendMessageW(editor_, EM_SETREADONLY, internal ? FALSE : TRUE, 0);
    // In external modes the button opens the external editor, so it is always enabled. In internal
    // mode it saves, so it is enabled only while there are unsaved changes.
    Enable(IDC_RS232_SAVE_EDIT, !internal || modified_);
}

void Rs232Window::OnOptionsChanged() {
    for (int i = 0; i < kLampCount; ++i) {
        lampText_[i] = Text(state(), kRs232Lamps[i].text);
    }
    SetEditorMode();
    SetTitle();
    // The port settings may have changed with the options, so the port is opened again.
    ReopenForSending();
}

void Rs232Window::SetTitle() {
    std::u16string title = Text(state(), IDS_WINDOW_RS232) + u" - ";
    title += fileOpen_ ? fileName_ : Text(state(), IDS_RS232_NO_FILE);
    SetWindowTextW(hwnd(), ToW(title).c_str());
}

// The send button's tip is asked for its text each time it shows, so the
// time is that of the program as it is now.
void Rs232Window::MakeSendTip() {
    // TTF_SUBCLASS lets the tooltip watch the mouse on its own, and TTF_IDISHWND makes uId the
    // send button's handle. LPSTR_TEXTCALLBACKW makes the tip send TTN_GETDISPINFOW, which
    // OnMessage answers with SendTimeTip.
    sendTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                               nullptr, nullptr, nullptr);
    if (!sendTip_) {
        return;
    }
    TOOLINFOW ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hwnd(), IDC_RS232_SEND));
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(sendTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    // Setting a maximum width makes the tooltip honour the line break between the tip text and the
    // time; the tip then hides after five seconds.
    SendMessageW(sendTip_, TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(sendTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
}

std::u16string Rs232Window::SendTimeTip() {
    const MachineProfile* m = Machine();
    if (!m) {
        return {};
    }
    const SerialPortSettings& p = m->SendPort;
    // The estimate counts the editor's current length, so edits made since the last save are
    // included. Only the low byte of DataBits is passed here.
    const TransferTime t = EstimateTransferTime(p.BaudRate, EditorLength(), p.DataBits & 0xFF,
                                                StopBitsCode(p.StopBits));
    const TransferTimeWords words = {
        Text(state(), IDS_RS232_TIME_BEFORE), Text(state(), IDS_RS232_TIME_HOURS),
        Text(state(), IDS_RS232_TIME_MINUTES), Text(state(), IDS_RS232_TIME_SECONDS),
        Text(state(), IDS_RS232_TIME_AFTER)};
    return Text(state(), IDS_RS232_TIP_SEND) + u"\n" + TransferTimeText(t, words);
}

void Rs232Window::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int i = 0; i < kLampCount; ++i) {
        // A lamp is drawn only while the transfer status shared with the workers marks it as
        // displayed; the status text follows in its own colour.
        if (shared_->status.displayed[i].load()) {
            TextOutW(dc, kRs232Lamps[i].x, kRs232LampY, W(lampText_[i].c_str()),
                     static_cast<int>(lampText_[i].size()));
        }
    }
    SetTextColor(dc, statusColour_);
    TextOutW(dc, kRs232StatusX, kRs232LampY, W(statusText_.c_str()),
             static_cast<int>(statusText_.size()));
    SelectObject(dc, old);
    EndPaint(hwnd(), &ps);
    // The flag is cleared after drawing, so a later status change asks for a fresh repaint.
    shared_->status.repaintNeeded.store(0);
}

void Rs232Window::ShowTransferMenu() {
    HMENU menu = LoadMenuW(reinterpret_cast<HINSTANCE>(state().Instance),
                           MAKEINTRESOURCEW(IDR_MENU_RS232_TRANSFER));
    if (!menu) {
        return;
    }
    HMENU popup = GetSubMenu(menu, 0);
    // Menu texts are replaced only when a language module is loaded; otherwise the resource's own
    // texts stay.
    if (state().LanguageModuleLoaded) {
        for (const MenuText& t : kRs232TransferMenuTexts) {
            ModifyMenuW(popup, t.command, MF_BYCOMMAND | MF_STRING, t.command,
                        ToW(Text(state(), t.text)).c_str());
        }
    }
    const bool transfer = sendInProgress_ || shared_->control.receiving.load() != 0;
    // Colouring, renumbering and the tool-data update: only while a file name
    // is known.
    for (UINT id : {IDM_RS232_COLOUR_TEXT, IDM_RS232_RENUMBER, IDM_RS232_UPDATE_TOOLS}) {
        EnableMenuItem(popup, id, MF_BYCOMMAND | (fileName_.empty() ? MF_GRAYED : MF_ENABLED));
    }
    // Arming is offered only while nothing is being sent and no reception is armed. Stop waiting
    // is offered only while armed but before the first byte arrives, and abort only during a
    // transfer.
    EnableMenuItem(popup, IDM_RS232_ARM_RECEPTION,
                   MF_BYCOMMAND | (!sendInProgress_ && !receptionArmed_ ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        popup, IDM_RS232_STOP_WAITING,
        MF_BYCOMMAND |
            (receptionArmed_ && !shared_->control.receiving.load() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, IDM_RS232_ABORT, MF_BYCOMMAND | (transfer ? MF_ENABLED : MF_GRAYED));
    RECT r = {};
    GetWindowRect(hwnd(), &r);
    // The menu opens at a fixed offset from the window's top-left corner, and the chosen item
    // arrives as a WM_COMMAND. The menu is destroyed once TrackPopupMenu returns.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, r.left + 390, r.top + 540, 0, hwnd(),
                   nullptr);
    DestroyMenu(menu);
}

// ---------------------------------------------------------------- commands

bool Rs232Window::OnCommand(int id, UINT code) {
    if (id == IDC_RS232_EDITOR) {
        // Only internal-mode edits mark the program as changed. The method reports the message as
        // handled for EN_CHANGE alone.
        if (code == EN_CHANGE && !loading_ && editorMode_ == 1) {
            SetModified(true);
            RefreshStatus();
        }
        return code == EN_CHANGE;
    }
    // A menu command carries notification code 0, the same value as BN_CLICKED, so menu items pass
    // this check and reach OnMenuCommand through the default case.
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_RS232_LOAD: Load(); return true;
    case IDC_RS232_SAVE_EDIT:
        if (editorMode_ == 1) {
            Save();
        } else {
            OpenInExternalEditor(true);
        }
        return true;
    case IDC_RS232_SEND: PrepareSend(); return true;
    case IDC_RS232_MORE: ShowTransferMenu(); return true;
    case IDC_RS232_EXIT:
        // While Escape is held down the exit button cancels a reception and the window stays open.
        if (GetKeyState(VK_ESCAPE) < 0) {
            CancelReception();
            return true;
        }
        // When the user cancels or a save fails, SaveInputs returns false and the window stays.
        // Otherwise the main window is asked to close this window, identified by its handle.
        if (SaveInputs()) {
            SendMessageW(MainWindowOf(state()), UM_EXIT_REQUEST, 0,
                         reinterpret_cast<LPARAM>(hwnd()));
        }
        return true;
    default: return OnMenuCommand(static_cast<UINT>(id));
    }
}

bool Rs232Window::OnMenuCommand(UINT id) {
    switch (id) {
    case IDM_RS232_ARM_RECEPTION: ArmReception(); return true;
    case IDM_RS232_STOP_WAITING: StopWaiting(); return true;
    case IDM_RS232_ABORT: AbortTransfer(); return true;
    case IDM_RS232_COLOUR_TEXT: ColourWholeText(); return true;
    case IDM_RS232_RENUMBER: OpenRenumberDialog(); return true;
    case IDM_RS232_UPDATE_TOOLS: UpdateToolsInText(); return true;
    case IDCANCEL: CancelReception(); return true;
    case IDOK: StopAll(); return true;
    default: return false;
    }
}

// Before the window closes, hands over or opens the Options: a changed
// program may be saved, and the port is let go. It is opened again when the
// window is enabled after a modal dialog.
bool Rs232Window::SaveInputs() {
    if (modified_) {
        // Yes saves and stops on a failed save, No drops the changes by clearing the flag, and
        // Cancel keeps everything as it was.
        const int answer =
            Box(IDS_RS232_CLOSE_QUESTION, IDS_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            return false;
        }
        if (answer == IDYES && !Save()) {
            return false;
        }
        if (answer == IDNO) {
            SetModified(false);
        }
    }
    StopAll();
    // suspended_ makes the next WM_ENABLE with a true wParam reopen the port.
    suspended_ = true;
    return true;
}

bool Rs232Window::OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) {
    // The renumbering range is checked first, so its messages never reach the colouring or general
    // handlers.
    if (msg >= kMsgRenumberFirst && msg <= kMsgRenumberLast) {
        return OnRenumberMessage(msg, wp, lp);
    }
    // colouring: the watcher, the recolouring of typed lines, the editor's keys
    if (OnColouringMessage(msg, wp, lp)) {
        return true;
    }
    switch (msg) {
    case WM_PAINT: Paint(); return true;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wp)); return true;
    case WM_ENABLE:
        if (wp && suspended_) {
            suspended_ = false;
            ReopenForSending();
        }
        // Returning false lets the default handling of WM_ENABLE still run.
        return false;
    case WM_TIMER:
        if (wp == kProgressTimer) {
            // The byte counter is written by the worker, and each tick reads it atomically.
            const uint32_t n = shared_->control.bytes.load();
            if (sendInProgress_) {
                const MachineProfile* m = Machine();
                // The remaining count is clamped at zero. For example, 1000 bytes with 400 sent
                // leaves 600 for the time estimate, and 1200 reported leaves 0.
                const uint32_t left = byteCount_ > n ? byteCount_ - n : 0;
                statusText_ = SendProgressText(
                    n, byteCount_,
                    m ? EstimateTransferTime(m->SendPort.BaudRate, left, m->SendPort.DataBits,
                                             StopBitsCode(m->SendPort.StopBits))
                      : TransferTime{});
            } else {
                // While receiving, the status shows the count and the unit with its leading spaces
                // trimmed, for example 1234 followed by a single space and the unit.
                std::u16string unit = Text(state(), IDS_RS232_BYTES_RECEIVED);
                while (!unit.empty() && unit.front() == u' ') {
                    unit.erase(0, 1);
                }
                statusText_.clear();
                for (char c : std::to_string(n)) {
                    statusText_.push_back(static_cast<char16_t>(c));
                }
                statusText_ += u" " + unit;
            }
            statusLength_ = 0xFFFFFFFFu;
            statusColour_ = RGB(0, 0, 0);
            Repaint();
            return true;
        }
        return false;
    case kMsgSendFinished: OnSendFinished(); return true;
    case kMsgReceptionFinished: OnReceptionFinished(); return true;
    case kMsgFirstByte: OnFirstByte(); return true;
    case kMsgOpenExternal:
        if (editorMode_ != 1 && !fileName_.empty()) {
            OpenInExternalEditor(false);
        }
        return true;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr && hdr->hwndFrom == sendTip_ && hdr->code == TTN_GETDISPINFOW) {
            // The string is static so that the pointer handed to the tooltip stays valid after
            // this handler returns.
            static std::wstring tip;
            tip = ToW(SendTimeTip());
            reinterpret_cast<NMTTDISPINFOW*>(lp)->lpszText = &tip[0];
            return true;
        }
        // A character typed in an external mode with a file open starts the
        // external editor; the read-only editor then ignores the character.
        if (hdr && hdr->hwndFrom == editor_ && hdr->code == EN_MSGFILTER) {
            const auto* filter = reinterpret_cast<MSGFILTER*>(lp);
            if (filter->msg == WM_CHAR && editorMode_ != 1 && !fileName_.empty()) {
                PostMessageW(hwnd(), kMsgOpenExternal, 0, 0);
            }
            // Returning zero lets the rich edit handle the message itself.
            result = 0;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace rs232

// Forwards every message of the RS232 dialog to the generic procedure for Rs232Window.
INT_PTR CALLBACK Rs232DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return FunctionWindowProcedure<rs232::Rs232Window>(hwnd, msg, wp, lp);
}

} // namespace lvt
