// The About box: what this program is, whether the server has a newer build,
// the download of its installer and the update log.
#include "app/about_dialog.h"

#include "app/support.h"
#include "app/support_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "resources/support_ids.h"
#include "text_ids.h"

namespace lvt {
namespace {

// The About box that is open, or null. ShowAboutBox uses it to refuse a second box, and WM_DESTROY
// clears it.
HWND g_openAbout = nullptr;

// Null until OnInit stores the pointer in DWLP_USER, so OnCommand checks it before use.
AppState* StateOf(HWND dialog) {
    return reinterpret_cast<AppState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The web site's address without its scheme, as the link shows it.
std::u16string LinkText(const std::u16string& url) {
    const std::size_t scheme = url.find(u"://");
    return scheme == std::u16string::npos ? url : url.substr(scheme + 3);
}

HFONT LinkFont(HWND dialog) {
    // Made once from the first dialog's font with underline added, then reused by every later
    // About box for the life of the process.
    static HFONT font = nullptr;
    if (!font) {
        LOGFONTW lf = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        font = CreateFontIndirectW(&lf);
    }
    return font;
}

// The state is stored and the dialog registered first, so commands and WM_DESTROY can find them.
// Captions are replaced only when a language library is loaded; otherwise the template texts
// remain.
BOOL OnInit(HWND dialog, AppState* s) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    g_openAbout = dialog;
    if (s->LanguageModuleLoaded) {
        SetWindowTextW(dialog, ToW(Text(*s, IDS_ABOUT_CAPTION)).c_str());
        SetControlText(dialog, IDC_ABOUT_CHECK, *s, IDS_ABOUT_CHECK_UPDATE);
        SetControlText(dialog, IDC_ABOUT_DOWNLOAD, *s, IDS_ABOUT_DOWNLOAD_UPDATE);
        SetControlText(dialog, IDC_ABOUT_UPDATE_INFO, *s, IDS_ABOUT_UPDATE_INFO);
    }
    SetFieldText(dialog, IDC_ABOUT_PRODUCT, kProductText);
    SetFieldText(dialog, IDC_ABOUT_EDITION, kEditionText);
    SetFieldText(dialog, IDC_ABOUT_VERSION, kVersionText);
    SetFieldText(dialog, IDC_ABOUT_BUILD, BuildText());
    SetFieldText(dialog, IDC_ABOUT_LINK, LinkText(ActiveSupportAddresses().webSiteUrl));
    SendDlgItemMessageW(dialog, IDC_ABOUT_LINK, WM_SETFONT,
                        reinterpret_cast<WPARAM>(LinkFont(dialog)), FALSE);
    // Download stays disabled and the update log button hidden until a check reports a newer
    // build.
    EnableControl(dialog, IDC_ABOUT_DOWNLOAD, false);
    ShowWindow(GetDlgItem(dialog, IDC_ABOUT_UPDATE_INFO), SW_HIDE);
    return TRUE;
}

// Shown with its tool tip once, however often the check is repeated.
void ShowUpdateInfoButton(HWND dialog, AppState& s) {
    // The visible style bit acts as the once-only flag, so a repeated check creates no second tool
    // tip window.
    HWND button = GetDlgItem(dialog, IDC_ABOUT_UPDATE_INFO);
    if (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) {
        return;
    }
    ShowWindow(button, SW_SHOW);
    if (HWND tip = CreateToolTipWindow(dialog)) {
        RegisterTool(tip, dialog, button, ToW(Text(s, IDS_ABOUT_TIP_UPDATE_INFO)).c_str());
    }
}

void CheckForUpdate(HWND dialog, AppState& s) {
    // The reply, read up to kLatestBuildReplyBytes, is parsed and combined with whether the server
    // was reached into one of four outcomes. Each outcome shows a message box.
    const HttpReply reply =
        ReadUrl(LatestBuildUrl(ActiveSupportAddresses().updateBaseUrl), kLatestBuildReplyBytes);
    const LatestBuildReply latest = ParseLatestBuildReply(reply.status, reply.body);
    switch (EvaluateUpdateCheck(latest, reply.reached)) {
    case UpdateCheckResult::NoConnection:
        SupportMessage(s, dialog, MB_OK | MB_ICONERROR, IDS_NO_INTERNET, IDS_ERROR);
        return;
    case UpdateCheckResult::CheckFailed:
        SupportMessage(s, dialog, MB_OK | MB_ICONERROR, IDS_UPDATE_CHECK_FAILED, IDS_ERROR);
        return;
    case UpdateCheckResult::NoUpdate:
        SupportMessage(s, dialog, MB_OK | MB_ICONINFORMATION, IDS_NO_UPDATE, IDS_INFO);
        // A later check that finds no update disables the download again, but the update log
        // button stays visible.
        EnableControl(dialog, IDC_ABOUT_DOWNLOAD, false);
        return;
    case UpdateCheckResult::UpdateAvailable:
        SupportMessage(s, dialog, MB_OK | MB_ICONINFORMATION, IDS_UPDATE_AVAILABLE, IDS_INFO);
        ShowUpdateInfoButton(dialog, s);
        SetFieldText(dialog, IDC_ABOUT_STATUS,
                     UpdateStatusText(latest.build, Text(s, IDS_AVAILABLE)));
        EnableControl(dialog, IDC_ABOUT_DOWNLOAD, true);
        return;
    }
}

void DownloadUpdate(HWND dialog, AppState& s) {
    SupportShell& shell = ActiveSupportShell();
    // chooseSaveFile starts from a language-dependent name and may change path; false, for example
    // on cancel, ends without downloading.
    std::wstring path = ToW(InstallerLocalName(s.Language));
    if (!shell.chooseSaveFile(dialog, s, path)) {
        return;
    }
    const DownloadResult r =
        DownloadFile(InstallerUrl(ActiveSupportAddresses().updateBaseUrl, s.Language), path,
                     DownloadKind::Installer);
    // Only a Done result leads to the Yes/No question about showing the file in its folder.
    if (r != DownloadResult::Done) {
        SupportMessage(s, dialog, MB_OK | MB_ICONERROR, IDS_DOWNLOAD_FAILED, IDS_ERROR);
        return;
    }
    if (SupportMessage(s, dialog, MB_YESNO | MB_ICONINFORMATION, IDS_UPDATE_DOWNLOADED, IDS_INFO) ==
        IDYES) {
        shell.showInFolder(dialog, s, path);
    }
}

void ShowUpdateLog(HWND dialog, AppState& s) {
    // The log is downloaded again on each press, and Notepad opens it only after a complete
    // download.
    const std::wstring path = UpdateLogPath(s.Language);
    if (DownloadFile(UpdateLogUrl(ActiveSupportAddresses().updateBaseUrl, s.Language), path,
                     DownloadKind::UpdateLog) != DownloadResult::Done) {
        SupportMessage(s, dialog, MB_OK | MB_ICONERROR, IDS_DOWNLOAD_FAILED, IDS_ERROR);
        return;
    }
    ActiveSupportShell().openInNotepad(path);
}

INT_PTR OnCommand(HWND dialog, int id, int code) {
    AppState* s = StateOf(dialog);
    if (!s) {
        return FALSE;
    }
    switch (id) {
    case IDC_ABOUT_CHECK: CheckForUpdate(dialog, *s); return TRUE;
    case IDC_ABOUT_DOWNLOAD: DownloadUpdate(dialog, *s); return TRUE;
    case IDC_ABOUT_UPDATE_INFO: ShowUpdateLog(dialog, *s); return TRUE;
    case IDC_ABOUT_LINK:
        // Only a click opens the web site, but every notification from the link is answered as
        // handled.
        if (code == STN_CLICKED) {
            ActiveSupportShell().open(dialog, ToW(ActiveSupportAddresses().webSiteUrl));
        }
        return TRUE;
    case IDOK:
    // The button's ID becomes the return value of DialogBoxParamW.
    case IDCANCEL: EndDialog(dialog, id); return TRUE;
    default: return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<AppState*>(lp));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wp), HIWORD(wp));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return HandleCtlColorWithLink(msg, wp, lp, IDC_ABOUT_LINK);
    case WM_DESTROY:
        // Cleared only if it still names this dialog.
        if (g_openAbout == dialog) {
            g_openAbout = nullptr;
        }
        return FALSE;
    default: return FALSE;
    }
}

void ShowAboutBox(HWND owner, AppState& s) {
    // DialogBoxParamW blocks until EndDialog, so a second call made meanwhile only brings the open
    // box forward.
    if (g_openAbout) {
        SetForegroundWindow(g_openAbout);
        return;
    }
    // Instance is kept as a 64-bit slot and turned back into the module handle that holds the
    // IDD_ABOUT template.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.Instance));
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutDialogProc,
                    reinterpret_cast<LPARAM>(&s));
}

} // namespace lvt
