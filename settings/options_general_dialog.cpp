// The general page of the Options dialog: start page, language, length and
// volume unit, safety value, report and clipboard settings, calculation
// level, deleting old reports and the buttons to the main window's services.
#include <windows.h>

#include <prsht.h>

#include "app/messages.h"
#include "common/wstr_win32.h"
#include "reports/report_writer.h"
#include "resources/options_ids.h"
#include "settings/options_general.h"
#include "settings/options_pages_win32.h"
#include "text_ids.h"

#include <filesystem>
#include <iterator>
#include <new>

namespace lvt {
namespace {

// The page's own messages (it sends them to itself).
enum GeneralPageMessage : UINT {
    kFillCombos = 2384,
    kShowValues = 2304,
    kMakeToolTips = 4440,
    kSave = 2201,
    kDeleteReports = 4872,
    kRestartRequest = 4936,
    kClearCoolantLengths = 2406,
    kClearCoolantVolumes = 2407,
};

constexpr ControlLabel kLabels[] = {
    {IDC_OPT_GROUP_PROGRAM, IDS_OPTIONS_GROUP_PROGRAM, 0},
    {IDC_OPT_START_PAGE_LABEL, IDS_OPTIONS_START_PAGE, 0},
    {IDC_OPT_LANGUAGE_LABEL, IDS_OPTIONS_LANGUAGE, 0},
    {IDC_OPT_LENGTH_UNIT_LABEL, IDS_OPTIONS_LENGTH_UNIT, 0},
    {IDC_OPT_VOLUME_UNIT_LABEL, IDS_OPTIONS_VOLUME_UNIT, 0},
    {IDC_OPT_SAFETY_LABEL, IDS_OPTIONS_SAFETY_VALUE, 1},
    {IDC_OPT_OPEN_REPORTS, IDS_OPTIONS_OPEN_REPORTS, 0},
    {IDC_OPT_COPY_UNITS, IDS_OPTIONS_COPY_UNITS, 0},
    {IDC_OPT_LEVEL_LABEL, IDS_OPTIONS_CALCULATION_LEVEL, 0},
    {IDC_OPT_REPORT_AGE_LABEL, IDS_OPTIONS_REPORT_AGE, 0},
    {IDC_OPT_DELETE_REPORTS, IDS_OPTIONS_DELETE_REPORTS, 0},
    {IDC_OPT_DATA_FOLDER, IDS_OPTIONS_DATA_FOLDER, 0},
    {IDC_OPT_MANUAL, IDS_OPTIONS_MANUAL, 0},
    {IDC_OPT_SUPPORT, IDS_OPTIONS_SUPPORT, 0},
    {IDC_OPT_ABOUT, IDS_OPTIONS_ABOUT, 0},
};

constexpr PageToolTip kToolTips[] = {
    {IDC_OPT_START_PAGE_LABEL, IDS_OPTIONS_TIP_START_PAGE},
    {IDC_OPT_LANGUAGE_LABEL, IDS_OPTIONS_TIP_LANGUAGE},
    {IDC_OPT_LENGTH_UNIT_LABEL, IDS_OPTIONS_TIP_LENGTH_UNIT},
    {IDC_OPT_VOLUME_UNIT_LABEL, IDS_OPTIONS_TIP_VOLUME_UNIT},
    {IDC_OPT_SAFETY_LABEL, IDS_OPTIONS_TIP_SAFETY_VALUE},
    {IDC_OPT_OPEN_REPORTS, IDS_OPTIONS_TIP_OPEN_REPORTS},
    {IDC_OPT_COPY_UNITS, IDS_OPTIONS_TIP_COPY_UNITS},
    {IDC_OPT_GROUP_PROGRAM, IDS_OPTIONS_TIP_GROUP_PROGRAM},
    {IDC_OPT_ABOUT, IDS_OPTIONS_TIP_ABOUT},
    {IDC_OPT_MANUAL, IDS_OPTIONS_TIP_MANUAL},
    {IDC_OPT_SUPPORT, IDS_OPTIONS_TIP_SUPPORT},
    {IDC_OPT_LEVEL_LABEL, IDS_OPTIONS_TIP_CALCULATION_LEVEL},
    {IDC_OPT_DATA_FOLDER, IDS_OPTIONS_TIP_DATA_FOLDER},
    {IDC_OPT_REPORT_AGE_LABEL, IDS_OPTIONS_TIP_REPORT_AGE},
    {IDC_OPT_DELETE_REPORTS, IDS_OPTIONS_TIP_DELETE_REPORTS},
};

// Buttons that hand a request to the main window.
struct ServiceButton {
    int id;
    UINT message;
};
constexpr ServiceButton kServiceButtons[] = {
    {IDC_OPT_DATA_FOLDER, UM_OPEN_DATA_FOLDER},
    {IDC_OPT_MANUAL, UM_OPEN_MANUAL},
    {IDC_OPT_SUPPORT, UM_SUPPORT_MAIL},
    {IDC_OPT_ABOUT, UM_SHOW_ABOUT},
};

struct GeneralPage : PageBase {
    GeneralWorkingCopies copies;
    int32_t reportAge = 0; // position in the report-age list
    bool askingLengthUnit = false;
    // The length-unit list has been opened and closed by the user since the
    // last selection that was not final.
    bool lengthUnitListClosed = false;
};

// ---------------------------------------------------------------- showing

void FillCombos(HWND page, const GeneralPage& p) {
    const AppState& s = *p.state;
    std::vector<std::u16string> starts;
    for (int32_t i = 0; i < kStartPageCount; ++i) {
        starts.push_back(
            ChoiceText(StartPageAt(i).label, s.LanguageModuleLoaded != 0, s.LanguageModule));
    }
    FillCombo(page, IDC_OPT_START_PAGE, starts);
    FillChoiceCombo(page, IDC_OPT_LANGUAGE, kLanguageChoices, kLanguageChoiceCount, s);
    FillChoiceCombo(page, IDC_OPT_LENGTH_UNIT, kLengthUnitChoices, kLengthUnitChoiceCount, s);
    FillChoiceCombo(page, IDC_OPT_VOLUME_UNIT, kVolumeUnitChoices, kVolumeUnitChoiceCount, s);
    FillChoiceCombo(page, IDC_OPT_LEVEL, kCalculationLevelChoices, kCalculationLevelChoiceCount, s);
    FillChoiceCombo(page, IDC_OPT_REPORT_AGE, kReportAgeChoices, kReportAgeChoiceCount, s);
    SelectCombo(page, IDC_OPT_REPORT_AGE, p.reportAge);
}

void ShowValues(HWND page, GeneralPage& p) {
    const GeneralPageView v = ShowGeneralPage(*p.state, p.options());
    p.filling = true;
    SelectCombo(page, IDC_OPT_START_PAGE, v.startPage);
    SelectCombo(page, IDC_OPT_LANGUAGE, v.language);
    SelectCombo(page, IDC_OPT_LENGTH_UNIT, v.lengthUnit);
    SelectCombo(page, IDC_OPT_VOLUME_UNIT, v.volumeUnit);
    SetFieldText(page, IDC_OPT_SAFETY, v.safetyValue);
    SetChecked(page, IDC_OPT_OPEN_REPORTS, v.openReportsAutomatically);
    SetChecked(page, IDC_OPT_COPY_UNITS, v.copyUnitsToClipboard);
    SelectCombo(page, IDC_OPT_LEVEL, v.calculationLevel);
    p.filling = false;
}

void PositionSheet(HWND page, const AppState& s) {
    MoveToSharedPosition(SheetOf(page), s);
}

BOOL OnInitDialog(HWND page, LPARAM lp) {
    AppState* s = PageStateFromInit(lp);
    GeneralPage* p = s && s->Options ? new (std::nothrow) GeneralPage : nullptr;
    if (!p) {
        return TRUE;
    }
    AttachPage(page, p, *s, kPageGeneral);
    PositionSheet(page, *s);
    p->copies = OpenGeneralPage(*s, *s->Options);
    SendDlgItemMessageW(page, IDC_OPT_SAFETY, EM_LIMITTEXT, 255, 0);
    LocaliseLabels(page, *s, kLabels, std::size(kLabels));
    SendMessageW(page, kFillCombos, 0, 0);
    SendMessageW(page, kShowValues, 0, 0);
    SendMessageW(page, kMakeToolTips, 0, 0);
    return TRUE;
}

// ---------------------------------------------------------------- changes

void OnStartPage(HWND page, GeneralPage& p) {
    ChooseStartPage(ComboPosition(page, IDC_OPT_START_PAGE), *p.state, p.options());
    MarkPageModified(page, p);
}

void OnLanguage(HWND page, GeneralPage& p) {
    AppState& s = *p.state;
    s.Language = LanguageFromPosition(ComboPosition(page, IDC_OPT_LANGUAGE), s.Language);
    MarkPageModified(page, p);
}

// A different unit needs a restart, which the user confirms first; a second
// change while the question is open is ignored. The question comes when the
// choice is final: the list has closed, or the page is applied. Browsing
// through the closed list with the arrow keys asks nothing yet.
// True when the user accepted a new unit (now in the settings); a "No"
// shows the unit in force again.
bool AskForLengthUnit(HWND page, GeneralPage& p) {
    const int32_t position = ComboPosition(page, IDC_OPT_LENGTH_UNIT);
    if (p.askingLengthUnit || !LengthUnitChangeNeedsRestart(position, p.options())) {
        return false;
    }
    p.askingLengthUnit = true;
    const int answer = ShowPageMessage(page, *p.state, kLengthUnitRestartQuestion);
    p.askingLengthUnit = false;
    if (answer != IDYES) {
        p.filling = true;
        SelectCombo(page, IDC_OPT_LENGTH_UNIT, LengthUnitPosition(p.options().LengthUnit));
        p.filling = false;
        return false;
    }
    AcceptLengthUnit(position, p.options());
    MarkPageModified(page, p);
    return true;
}

// The list has closed on a new unit: saved, and the sheet closes for the restart.
void OnLengthUnit(HWND page, GeneralPage& p) {
    if (AskForLengthUnit(page, p)) {
        SendMessageW(page, kRestartRequest, 0, 0);
    }
}

// At apply a "Yes" needs no second press of OK: the main window restarts the
// program once the sheet has closed.
void AskLengthUnitAtApply(HWND page, GeneralPage& p) {
    if (AskForLengthUnit(page, p)) {
        p.options().RestartRequired = 1;
    }
}

void OnVolumeUnit(HWND page, GeneralPage& p) {
    ChooseVolumeUnit(ComboPosition(page, IDC_OPT_VOLUME_UNIT), p.options());
    MarkPageModified(page, p);
}

void OnSafetyValue(HWND page, GeneralPage& p) {
    if (p.filling) {
        return;
    }
    const SafetyValueInput in = TypeSafetyValue(ReadFieldText(page, IDC_OPT_SAFETY), p.options());
    if (in.rewrite) {
        p.filling = true;
        WriteBackField(page, IDC_OPT_SAFETY, in.text);
        p.filling = false;
    }
    MarkPageModified(page, p);
}

void OnCheckBox(HWND page, GeneralPage& p, int id, uint8_t& field) {
    field = IsChecked(page, id) ? 1 : 0;
    MarkPageModified(page, p);
}

void OnCalculationLevel(HWND page, GeneralPage& p) {
    ChooseCalculationLevel(ComboPosition(page, IDC_OPT_LEVEL), p.options());
    MarkPageModified(page, p);
}

void DeleteReports(HWND page, GeneralPage& p) {
    HWND button = GetDlgItem(page, IDC_OPT_DELETE_REPORTS);
    EnableWindow(button, FALSE);
    UpdateWindow(page);
    const std::filesystem::path data(std::u16string(p.state->DataPath));
    if (!data.empty()) {
        DeleteOldReports(data, ReportAgeDays(p.reportAge),
                         std::filesystem::file_time_type::clock::now());
    }
    EnableWindow(button, TRUE);
    UpdateWindow(page);
}

// RestartRequired, a save of the unapplied changes, then OK: the main window
// restarts the program once the sheet has closed.
void RequestRestartNow(HWND page, GeneralPage& p) {
    if (RequestRestart(p.options())) {
        RequestOptionsSave(*p.state);
    }
    PropSheet_PressButton(SheetOf(page), PSBTN_OK);
}

bool OnServiceButton(const GeneralPage& p, int id) {
    for (const ServiceButton& b : kServiceButtons) {
        if (b.id == id) {
            SendMessageW(MainWindowOf(*p.state), b.message, 0, 0);
            return true;
        }
    }
    return false;
}

void OnComboChange(HWND page, GeneralPage& p, int id) {
    switch (id) {
    case IDC_OPT_START_PAGE: OnStartPage(page, p); break;
    case IDC_OPT_LANGUAGE: OnLanguage(page, p); break;
    case IDC_OPT_LENGTH_UNIT: break; // asked when final (OnLengthUnit)
    case IDC_OPT_VOLUME_UNIT: OnVolumeUnit(page, p); break;
    case IDC_OPT_LEVEL: OnCalculationLevel(page, p); break;
    case IDC_OPT_REPORT_AGE: p.reportAge = ComboPosition(page, IDC_OPT_REPORT_AGE); break;
    default: break;
    }
}

void OnButton(HWND page, GeneralPage& p, int id) {
    switch (id) {
    case IDC_OPT_OPEN_REPORTS:
        OnCheckBox(page, p, id, p.options().OpenReportsAutomatically);
        return;
    case IDC_OPT_COPY_UNITS: OnCheckBox(page, p, id, p.options().CopyUnitsToClipboard); return;
    case IDC_OPT_DELETE_REPORTS: SendMessageW(page, kDeleteReports, 0, 0); return;
    default: OnServiceButton(p, id); return;
    }
}

BOOL OnCommand(HWND page, GeneralPage& p, WPARAM wp) {
    const int id = LOWORD(wp);
    switch (HIWORD(wp)) {
    case CBN_SELCHANGE:
        OnComboChange(page, p, id);
        // After the list closed (the order of the two notifications varies).
        if (id == IDC_OPT_LENGTH_UNIT && !SendDlgItemMessageW(page, id, CB_GETDROPPEDSTATE, 0, 0) &&
            p.lengthUnitListClosed) {
            OnLengthUnit(page, p);
        }
        break;
    case CBN_DROPDOWN: p.lengthUnitListClosed = false; break;
    case CBN_CLOSEUP:
        if (id == IDC_OPT_LENGTH_UNIT) {
            p.lengthUnitListClosed = true;
            OnLengthUnit(page, p);
        }
        break;
    case EN_CHANGE:
        if (id == IDC_OPT_SAFETY) {
            OnSafetyValue(page, p);
        }
        break;
    case BN_CLICKED: OnButton(page, p, id); break;
    default: return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- sheet

INT_PTR OnNotify(HWND page, GeneralPage& p, const NMHDR& n) {
    switch (n.code) {
    case PSN_APPLY:
        // A unit chosen with the arrow keys is final now.
        AskLengthUnitAtApply(page, p);
        if (ApplyGeneralPage(p.options())) {
            RequestOptionsSave(*p.state);
            ShowValues(page, p);
        }
        return PageNotifyResult(page, PSNRET_NOERROR);
    case PSN_RESET: CancelGeneralPage(p.copies, *p.state, p.options()); return TRUE;
    default: return FALSE;
    }
}

// The coolant window's current tank values that a unit change makes stale.
void ClearCoolantLengths(LVT_Options& o) {
    o.KsmLength = 0;
    o.KsmWidth = 0;
    o.KsmLengthText[0] = 0;
    o.KsmWidthText[0] = 0;
    o.KsmLengthTextUsed = 0;
    o.KsmWidthTextUsed = 0;
}

void ClearCoolantVolumes(LVT_Options& o) {
    o.KsmMaxFill = 0;
    o.KsmVolumePerHeightUnit = 0;
}

bool OnPageMessage(HWND page, GeneralPage& p, UINT msg) {
    switch (msg) {
    case kFillCombos: FillCombos(page, p); return true;
    case kShowValues: ShowValues(page, p); return true;
    case kMakeToolTips: CreatePageToolTips(page, p, kToolTips, std::size(kToolTips)); return true;
    case kSave: SaveNow(*p.state); return true;
    case kDeleteReports: DeleteReports(page, p); return true;
    case kRestartRequest: RequestRestartNow(page, p); return true;
    case kClearCoolantLengths: ClearCoolantLengths(p.options()); return true;
    case kClearCoolantVolumes: ClearCoolantVolumes(p.options()); return true;
    default: return false;
    }
}

INT_PTR Dispatch(HWND page, GeneralPage& p, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: return OnCommand(page, p, wp);
    case WM_NOTIFY: return OnNotify(page, p, *reinterpret_cast<const NMHDR*>(lp));
    default: return OnPageMessage(page, p, msg) ? TRUE : FALSE;
    }
}

} // namespace

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    return PageProc<GeneralPage, OnInitDialog, Dispatch>(page, msg, wp, lp);
}

} // namespace lvt
