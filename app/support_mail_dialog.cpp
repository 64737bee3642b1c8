// The support e-mail dialog: the sender and a description become an e-mail
// to the support mailbox, opened in the user's mail program or copied.
#include "app/support_mail_dialog.h"

#include "app/support.h"
#include "app/support_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "resources/support_ids.h"
#include "text_ids.h"

#include <string>

namespace lvt {
namespace {

// Handle of the dialog while it is open, set in OnInit and cleared in WM_DESTROY.
// ShowSupportMailDialog brings this window forward instead of opening a second one.
HWND g_openMail = nullptr;

// Where the counter is drawn, in pixels of the client area.
constexpr int kCounterX = 400;
// OnPaint draws the number at this point, OnDescriptionChanged invalidates an 80 by 20 rectangle
// from it, and PlaceCounterLabel ends the label 8 pixels left of it. All three move together when
// these change.
constexpr int kCounterY = 460;

// Per-dialog state, created in OnInit, kept in DWLP_USER and deleted in WM_DESTROY. charactersLeft
// starts at 2499 for the empty description.
struct MailDialog {
    AppState* state = nullptr;
    int32_t charactersLeft = DescriptionCharactersLeft(0);
};

// Null before OnInit stores the data and after WM_DESTROY clears it, so callers test the result.
MailDialog* DataOf(HWND dialog) {
    return reinterpret_cast<MailDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Label and button ids paired with the text ids that LocaliseLabels writes into them at init.
const ControlLabel kLabels[] = {
    {IDC_MAIL_NAME_LABEL, IDS_SUPPORT_SENDER_NAME, 0},
    {IDC_MAIL_ADDRESS_LABEL, IDS_SUPPORT_SENDER_ADDRESS, 0},
    {IDC_MAIL_DESCRIPTION_LABEL, IDS_SUPPORT_DESCRIPTION, 0},
    {IDC_MAIL_LEFT_LABEL, IDS_SUPPORT_CHARACTERS_LEFT, 0},
    {IDC_MAIL_COPY, IDS_COPY, 0},
};

// Created once from the dialog's own font with underline added, then kept in the static and reused
// by every later dialog.
HFONT LinkFont(HWND dialog) {
    static HFONT font = nullptr;
    if (!font) {
        LOGFONTW lf = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        font = CreateFontIndirectW(&lf);
    }
    return font;
}

// The label ends just left of the counter, on its line.
void PlaceCounterLabel(HWND dialog) {
    HWND label = GetDlgItem(dialog, IDC_MAIL_LEFT_LABEL);
    RECT r;
    // GetWindowRect gives screen coordinates and is used only for the size. SetWindowPos places a
    // child in the dialog's client coordinates. Example: width 120 puts the label at x = 400 - 8 -
    // 120 = 272.
    GetWindowRect(label, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    SetWindowPos(label, nullptr, kCounterX - 8 - width, kCounterY, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnInit(HWND dialog, AppState* s) {
    auto* data = new MailDialog{s};
    // The data is stored before anything else, so any message the following calls cause already
    // finds it.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    g_openMail = dialog;
    // Without a language module the template's own caption stays.
    if (s->LanguageModuleLoaded) {
        SetWindowTextW(dialog, ToW(Text(*s, IDS_SUPPORT_CAPTION)).c_str());
    }
    LocaliseLabels(dialog, *s, kLabels, sizeof kLabels / sizeof kLabels[0]);
    // Each limit is the buffer size minus the terminator: 255, 255 and 2499 characters.
    SendDlgItemMessageW(dialog, IDC_MAIL_NAME, EM_LIMITTEXT, kSenderNameChars - 1, 0);
    SendDlgItemMessageW(dialog, IDC_MAIL_ADDRESS, EM_LIMITTEXT, kSenderAddressChars - 1, 0);
    SendDlgItemMessageW(dialog, IDC_MAIL_DESCRIPTION, EM_LIMITTEXT, kDescriptionChars - 1, 0);
    SetFieldText(dialog, IDC_MAIL_LINK, ActiveSupportAddresses().supportMailbox);
    SendDlgItemMessageW(dialog, IDC_MAIL_LINK, WM_SETFONT,
                        reinterpret_cast<WPARAM>(LinkFont(dialog)), FALSE);
    PlaceCounterLabel(dialog);
    // TRUE lets the dialog manager set the default focus.
    return TRUE;
}

SupportMailInput ReadInput(HWND dialog) {
    // The sizes passed include the terminator, matching the limits set in OnInit.
    return {ReadFieldText(dialog, IDC_MAIL_NAME, kSenderNameChars),
            ReadFieldText(dialog, IDC_MAIL_ADDRESS, kSenderAddressChars),
            ReadFieldText(dialog, IDC_MAIL_DESCRIPTION, kDescriptionChars)};
}

// The checks of the link and of "Kopieren"; false after the message.
bool InputComplete(HWND dialog, AppState& s, const SupportMailInput& input) {
    const SupportMailCheck check = CheckSupportMail(input);
    if (check == SupportMailCheck::Ok) {
        return true;
    }
    // The name is reported before the address, and only one message appears per attempt.
    MessageBeep(MB_ICONERROR);
    SupportMessage(s, dialog, MB_OK | MB_ICONERROR,
                   check == SupportMailCheck::NameMissing ? IDS_SUPPORT_NAME_MISSING
                                                          : IDS_SUPPORT_ADDRESS_MISSING,
                   IDS_ERROR);
    return false;
}

void OpenMail(HWND dialog, AppState& s) {
    const SupportMailInput input = ReadInput(dialog);
    if (!InputComplete(dialog, s, input)) {
        return;
    }
    const std::u16string url =
        BuildMailtoUrl(ActiveSupportAddresses().supportMailbox,
                       SupportMailSubject(Text(s, IDS_SUPPORT_SUBJECT)), SupportMailBody(input));
    // The mailto address is handed to the shell's open action, so the mail program registered for
    // mailto takes it over.
    ActiveSupportShell().open(dialog, ToW(url));
}

void CopyMail(HWND dialog, AppState& s) {
    const SupportMailInput input = ReadInput(dialog);
    if (!InputComplete(dialog, s, input)) {
        return;
    }
    const std::u16string text = SupportMailPlainText(
        ActiveSupportAddresses().supportMailbox, SupportMailSubject(Text(s, IDS_SUPPORT_SUBJECT)),
        SupportMailBody(input));
    // Room for every character of the longest mail in a double-byte code page.
    CopyTextToClipboard(dialog, text, text.size() * 2 + 1);
}

void OnDescriptionChanged(HWND dialog, MailDialog& data) {
    // The length comes from the control itself, without reading the text. Example: 30 characters
    // leave 2469.
    const int length = GetWindowTextLengthW(GetDlgItem(dialog, IDC_MAIL_DESCRIPTION));
    data.charactersLeft = DescriptionCharactersLeft(std::size_t(length));
    RECT r = {kCounterX, kCounterY, kCounterX + 80, kCounterY + 20};
    // Only the counter's rectangle is invalidated, with erase, so the old number is cleared before
    // OnPaint draws the new one.
    InvalidateRect(dialog, &r, TRUE);
}

void OnPaint(HWND dialog, const MailDialog& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    // The dialog's font is selected so that the number matches the labels. The previous font is
    // restored before EndPaint.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring n = std::to_wstring(data.charactersLeft);
    TextOutW(dc, kCounterX, kCounterY, n.c_str(), int(n.size()));
    SelectObject(dc, old);
    EndPaint(dialog, &ps);
}

INT_PTR OnCommand(HWND dialog, int id, int code) {
    MailDialog* data = DataOf(dialog);
    // Messages arriving without data go to default handling.
    if (!data) {
        return FALSE;
    }
    switch (id) {
    case IDC_MAIL_DESCRIPTION:
        if (code == EN_CHANGE) {
            OnDescriptionChanged(dialog, *data);
        }
        return TRUE;
    case IDC_MAIL_LINK:
        if (code == STN_CLICKED) {
            OpenMail(dialog, *data->state);
        }
        return TRUE;
    // The copy button acts on every notification it sends, not only on clicks.
    case IDC_MAIL_COPY: CopyMail(dialog, *data->state); return TRUE;
    case IDOK:
    // Both end the modal loop, with the button's id as the value DialogBoxParamW returns.
    case IDCANCEL: EndDialog(dialog, id); return TRUE;
    default: return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK SupportMailDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // The lParam is the AppState that ShowSupportMailDialog passed.
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<AppState*>(lp));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wp), HIWORD(wp));
    case WM_PAINT:
        if (MailDialog* data = DataOf(dialog)) {
            OnPaint(dialog, *data);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
    // The link's id is passed so the helper can colour that static differently from the other
    // labels.
    case WM_CTLCOLORSTATIC: return HandleCtlColorWithLink(msg, wp, lp, IDC_MAIL_LINK);
    case WM_DESTROY:
        // The pointer is cleared after the delete so that a later DataOf returns null. g_openMail
        // is reset only if it still names this dialog.
        delete DataOf(dialog);
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        if (g_openMail == dialog) {
            g_openMail = nullptr;
        }
        return FALSE;
    default: return FALSE;
    }
}

int32_t SupportMailCharactersLeft(HWND dialog) {
    const MailDialog* data = DataOf(dialog);
    // Without a dialog's data the count of an empty description, 2499, is returned.
    return data ? data->charactersLeft : DescriptionCharactersLeft(0);
}

void ShowSupportMailDialog(HWND owner, AppState& s) {
    if (g_openMail) {
        SetForegroundWindow(g_openMail);
        return;
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.Instance));
    // Modal: returns only after the dialog has closed. By then WM_DESTROY has reset g_openMail.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SUPPORT_MAIL), owner, SupportMailDialogProc,
                    reinterpret_cast<LPARAM>(&s));
}

} // namespace lvt
