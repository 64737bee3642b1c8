// The tool data dialog: shows one record, keeps the fields the user edits
// and stores exactly those (tools/tool_data.h), chooses, rotates and draws
// the tool's picture, and hands the tool to the cutting-data window and back.
#include "tools/tool_data_dialog.h"

#include <objbase.h>
#include <gdiplus.h>

#include "common/fixed_text.h"
#include "common/format.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/unit_labels.h"
#include "common/units.h"
#include "common/wstr_win32.h"
#include "reports/report_writer.h"
#include "reports/report_writer_win32.h"
#include "nc/nc_text_buffer.h"
#include "settings/lvt_options.h"
#include "settings/options_file_layer_win32.h"
#include "tools/tool_data.h"
#include "tools/tool_file.h"
#include "tools/tool_pictures.h"

#include <commdlg.h>

#include <cstring>
#include <iterator>
#include <new>

namespace lvt {

// Decides whether a written report is opened afterwards. It is a process-wide flag, true by
// default, that Report reads; others can change it through the reference.
bool& ToolReportOpens() {
    static bool opens = true;
    return opens;
}

namespace {

// Index of this dialog's entry in AppState.WindowSlots: OnInit writes the window there and
// WM_NCDESTROY clears it.
constexpr int kSlot = 14;
// Opening the picture panel adds this many pixels to the window width, and closing it removes
// them.
constexpr int kPanelWidth = 420;
// Top-left corner of the picture box, in client coordinates.
constexpr int kPictureX = 700, kPictureY = 20;

// Labels with the library's text and the unit of the field.
constexpr ControlLabel kLabels[] = {
    {IDC_TD_NC_DATA_LABEL, IDS_TD_NC_DATA, 0},
    {IDC_TD_DESCRIPTION_LABEL, IDS_TD_DESCRIPTION, 0},
    {IDC_TD_CATEGORY_LABEL, IDS_TD_CATEGORY, 0},
    {IDC_TD_MAKER_LABEL, IDS_TD_MAKER, 0},
    {IDC_TD_ARTICLE_LABEL, IDS_TD_ARTICLE, 0},
    {IDC_TD_DIAMETER_LABEL, IDS_TD_DIAMETER, kUnitLength},
    {IDC_TD_LENGTH_LABEL, IDS_TD_LENGTH, kUnitLength},
    {IDC_TD_LENGTH_TOL_LABEL, IDS_TD_LENGTH_TOL, kUnitLength},
    {IDC_TD_RADIUS_LABEL, IDS_TD_RADIUS, kUnitLength},
    {IDC_TD_RADIUS_TOL_LABEL, IDS_TD_RADIUS_TOL, kUnitLength},
    {IDC_TD_ANGLE_RADIUS_LABEL, IDS_TD_ANGLE_RADIUS, kUnitDegrees},
    {IDC_TD_CHANGE_DATE_LABEL, IDS_TD_CHANGE_DATE, 0},
    {IDC_TD_CURRENT_DATE_LABEL, IDS_TD_CURRENT_DATE, 0},
    {IDC_TD_TEETH_LABEL, IDS_TD_TEETH, 0},
    {IDC_TD_CUTTING_SPEED_LABEL, IDS_TD_CUTTING_SPEED, kUnitCuttingSpeed},
    {IDC_TD_FEED_PER_REV_LABEL, IDS_TD_FEED_PER_REV, kUnitLength},
    {IDC_TD_AXIAL_FEED_PER_REV_LABEL, IDS_TD_AXIAL_FEED_PER_REV, kUnitLength},
    {IDC_TD_FEED_PER_TOOTH_LABEL, IDS_TD_FEED_PER_TOOTH, kUnitLength},
    {IDC_TD_AXIAL_FEED_LABEL, IDS_TD_AXIAL_FEED, kUnitFeedRate},
    {IDC_TD_FEED_LABEL, IDS_TD_FEED, kUnitFeedRate},
    {IDC_TD_SPEED_LABEL, IDS_TD_SPEED, kUnitSpindleSpeed},
    {IDC_TD_SAVE, IDS_TD_SAVE, 0},
    {IDC_TD_CANCEL, IDS_TD_CANCEL, 0},
    {IDC_TD_REPORT, IDS_TD_REPORT, 0},
    {IDC_TD_CUTTING_DATA, IDS_TD_CUTTING_DATA, 0},
    {IDC_TD_CLEAR, IDS_TD_CLEAR, 0},
    {IDC_TD_CHANGE, IDS_TD_CHANGE, 0},
    {IDC_TD_CATEGORY_MENU, IDS_TD_CATEGORY_MENU, 0},
    {IDC_TD_CHOOSE_PICTURE, IDS_TD_CHOOSE_PICTURE, 0},
    {IDC_TD_PICTURE, IDS_TD_PICTURE, 0},
    {IDC_TD_ROTATE, IDS_TD_ROTATE, 0},
};

// Text fields that grow by a second line (their horizontal scroll bar) from
// this many characters on.
constexpr struct {
    int id;
    std::size_t growAt;
} kLongFields[] = {
    {IDC_TD_NC_DATA, 56},    {IDC_TD_DESCRIPTION, 56}, {IDC_TD_MAKER, 56},
    {IDC_TD_IMAGE_PATH, 56}, {IDC_TD_CATEGORY, 45},
};

// The dialog's row of tool tips in AppState.ToolTipWindows.
constexpr uint32_t kToolTipCode = 138;

// Tool tips per control, created in OnInit under kToolTipCode and destroyed on WM_NCDESTROY.
constexpr ToolTipSpec kToolTips[] = {
    {IDC_TD_NC_DATA, IDS_TIP_TDW_NC_DATA},
    {IDC_TD_DESCRIPTION, IDS_TIP_TDW_DESCRIPTION},
    {IDC_TD_CATEGORY, IDS_TIP_TD_CATEGORY},
    {IDC_TD_MAKER, IDS_TIP_TD_MAKER},
    {IDC_TD_ARTICLE, IDS_TIP_TD_ARTICLE},
    {IDC_TD_IMAGE_PATH, IDS_TIP_TD_IMAGE_PATH},
    {IDC_TD_DIAMETER, IDS_TIP_TD_DIAMETER},
    {IDC_TD_LENGTH, IDS_TIP_TD_LENGTH},
    {IDC_TD_LENGTH_TOL, IDS_TIP_TD_LENGTH_TOL},
    {IDC_TD_RADIUS, IDS_TIP_TD_RADIUS},
    {IDC_TD_RADIUS_TOL, IDS_TIP_TD_RADIUS_TOL},
    {IDC_TD_ANGLE_RADIUS, IDS_TIP_TD_ANGLE_RADIUS},
    {IDC_TD_CHANGE_DATE, IDS_TIP_TD_CHANGE_DATE},
    {IDC_TD_CURRENT_DATE, IDS_TIP_TD_CURRENT_DATE},
    {IDC_TD_TEETH, IDS_TIP_TD_TEETH},
    {IDC_TD_CUTTING_SPEED, IDS_TIP_TD_CUTTING_SPEED},
    {IDC_TD_FEED_PER_REV, IDS_TIP_TD_FEED_PER_REV},
    {IDC_TD_AXIAL_FEED_PER_REV, IDS_TIP_TD_AXIAL_FEED_PER_REV},
    {IDC_TD_FEED_PER_TOOTH, IDS_TIP_TD_FEED_PER_TOOTH},
    {IDC_TD_AXIAL_FEED, IDS_TIP_TD_AXIAL_FEED},
    {IDC_TD_FEED, IDS_TIP_TD_FEED},
    {IDC_TD_SPEED, IDS_TIP_TD_SPEED},
    {IDC_TD_SAVE, IDS_TIP_TD_SAVE},
    {IDC_TD_CANCEL, IDS_TIP_TD_CANCEL},
    {IDC_TD_REPORT, IDS_TIP_TD_REPORT},
    {IDC_TD_CUTTING_DATA, IDS_TIP_TD_CUTTING_DATA},
    {IDC_TD_CHANGE, IDS_TIP_TD_CHANGE},
    {IDC_TD_CATEGORY_MENU, IDS_TIP_TD_CATEGORY_MENU},
    {IDC_TD_CHOOSE_PICTURE, IDS_TIP_TD_CHOOSE_PICTURE},
    {IDC_TD_PICTURE, IDS_TIP_TD_PICTURE},
    {IDC_TD_ROTATE, IDS_TIP_TD_ROTATE},
};

// Character limits applied with EM_LIMITTEXT in OnInit; each date allows 15, the most
// DateToStoredForm keeps.
constexpr struct {
    uint16_t id;
    uint16_t limit;
} kLimits[] = {
    {IDC_TD_NC_DATA, 127},    {IDC_TD_DESCRIPTION, 127}, {IDC_TD_CATEGORY, 63},
    {IDC_TD_MAKER, 63},       {IDC_TD_ARTICLE, 31},      {IDC_TD_IMAGE_PATH, 255},
    {IDC_TD_CHANGE_DATE, 15}, {IDC_TD_CURRENT_DATE, 15},
};

// Category menu items and the category text they write.
constexpr struct {
    UINT id;
    uint32_t text;
} kCategories[] = {
    {IDM_TD_CAT_END_FINISH, IDS_TD_CAT_END_FINISH},
    {IDM_TD_CAT_END_ROUGH, IDS_TD_CAT_END_ROUGH},
    {IDM_TD_CAT_END_RADIUS, IDS_TD_CAT_END_RADIUS},
    {IDM_TD_CAT_END_BALL, IDS_TD_CAT_END_BALL},
    {IDM_TD_CAT_END_THREAD, IDS_TD_CAT_END_THREAD},
    {IDM_TD_CAT_END_CHAMFER, IDS_TD_CAT_END_CHAMFER},
    {IDM_TD_CAT_END_FORM, IDS_TD_CAT_END_FORM},
    {IDM_TD_CAT_DRILL_TWIST, IDS_TD_CAT_DRILL_TWIST},
    {IDM_TD_CAT_DRILL_STEP, IDS_TD_CAT_DRILL_STEP},
    {IDM_TD_CAT_DRILL_SPOT, IDS_TD_CAT_DRILL_SPOT},
    {IDM_TD_CAT_DRILL_DEEP, IDS_TD_CAT_DRILL_DEEP},
    {IDM_TD_CAT_DRILL_TAP, IDS_TD_CAT_DRILL_TAP},
    {IDM_TD_CAT_DISC, IDS_TD_CAT_DISC},
    {IDM_TD_CAT_DISC_ANGLE, IDS_TD_CAT_DISC_ANGLE},
    {IDM_TD_CAT_DISC_MODULE, IDS_TD_CAT_DISC_MODULE},
    {IDM_TD_CAT_DISC_CONVEX, IDS_TD_CAT_DISC_CONVEX},
    {IDM_TD_CAT_DISC_CONCAVE, IDS_TD_CAT_DISC_CONCAVE},
    {IDM_TD_CAT_DISC_SHELL, IDS_TD_CAT_DISC_SHELL},
    {IDM_TD_CAT_FACE, IDS_TD_CAT_FACE},
    {IDM_TD_CAT_SHOULDER, IDS_TD_CAT_SHOULDER},
    {IDM_TD_CAT_SINK_FLAT, IDS_TD_CAT_SINK_FLAT},
    {IDM_TD_CAT_SINK_CONE, IDS_TD_CAT_SINK_CONE},
    {IDM_TD_CAT_SINK_FORM, IDS_TD_CAT_SINK_FORM},
    {IDM_TD_CAT_REAMER, IDS_TD_CAT_REAMER},
    {IDM_TD_CAT_TEST_BAR, IDS_TD_CAT_TEST_BAR},
};

// Per-window state: allocated by OpenToolDataDialog, reached through DWLP_USER and deleted on
// WM_NCDESTROY.
struct Dialog {
    AppState* s = nullptr;
    int machine = 0;
    int index = 0; // record index
    bool takeReturn = false;
    // Set around every text the code writes into a field, so the EN_CHANGE it causes is not
    // recorded as a user edit.
    bool loading = false;
    ToolDataEdits edits;
    // The rotation when the dialog opened or last stored. Cancel restores it, and StoreToolFields
    // compares against it.
    uint32_t rotationAtOpening = 0;
    bool otherChange = false; // values of the cutting-data window, a chosen picture
    bool panelOpen = false;
    // The picture rectangle in client coordinates; it is empty when the picture cannot be loaded.
    RECT box = {};
    // GDI+ token from OnInit. It stays 0 when no record was found, and then shutdown is skipped.
    ULONG_PTR gdiplus = 0;

    // The record is looked up through the options on each call rather than held. Without options
    // every caller gets nullptr and does nothing.
    ToolRecord* Record() const {
        return s->Options ? &s->Options->Machines[machine].ToolDatabase.Records[index] : nullptr;
    }
    // 0 serves as the unit when no options are loaded.
    int32_t Unit() const { return s->Options ? s->Options->LengthUnit : 0; }
};

// Returns null before WM_INITDIALOG stores the pointer and after WM_NCDESTROY clears it, so
// Dispatch ignores messages in those windows of time.
Dialog* Of(HWND hwnd) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

bool IsNumberField(int id) {
    for (const ToolNumberFieldSpec& f : kToolNumberFields)
        if (f.id == id)
            return true;
    return false;
}

// Today's date as a report date in the current language; StoreToolFields converts it to the stored
// form.
std::u16string Today(const AppState& s) {
    return FormatReportDate(LocalReportTime(), s.Language);
}

void ShowRecord(HWND hwnd, Dialog& d) {
    const ToolRecord* r = d.Record();
    if (!r)
        return;
    // The loading guard keeps the displayed texts out of edits, so only changes the user makes are
    // stored.
    d.loading = true;
    for (const FieldText& f : ToolDataFieldTexts(*r, d.Unit(), d.s->Language))
        SetFieldText(hwnd, f.controlId, f.text);
    d.loading = false;
}

// The picture's width / height, 0 when it cannot be loaded.
double AspectOf(const std::u16string& path) {
    // The file is loaded on each call; a missing file or a zero height gives 0, which hides the
    // picture.
    Gdiplus::Bitmap picture(W(path.c_str()));
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetHeight() == 0)
        return 0;
    return static_cast<double>(picture.GetWidth()) / picture.GetHeight();
}

// The picture the path field names: a typed path shows before it is saved.
std::u16string PicturePath(HWND hwnd) {
    // Reads the field rather than the record, so a typed path shows before it is saved.
    return ReadFieldText(hwnd, IDC_TD_IMAGE_PATH);
}

void SizeBox(HWND hwnd, Dialog& d) {
    const ToolRecord* r = d.Record();
    const double a = r ? AspectOf(PicturePath(hwnd)) : 0;
    if (a == 0) {
        SetRectEmpty(&d.box);
    } else if (r->ImageRotation % 2 == 1) {
        d.box = {kPictureX, kPictureY, kPictureX + 300, kPictureY + static_cast<int>(300 * a)};
    } else {
        d.box = {kPictureX, kPictureY, kPictureX + 400,
                 kPictureY + static_cast<int>(400 / static_cast<float>(a))};
    }
    // Invalidates the whole window so that an older, larger picture is erased.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintPicture(HWND hwnd, HDC dc, const Dialog& d) {
    const ToolRecord* r = d.Record();
    // Nothing is drawn while the panel is closed or the box is empty.
    if (!d.panelOpen || !r || IsRectEmpty(&d.box))
        return;
    const std::u16string path = PicturePath(hwnd);
    Gdiplus::Bitmap picture(W(path.c_str()));
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return;
    static const Gdiplus::RotateFlipType kTurns[] = {
        Gdiplus::RotateNoneFlipNone, Gdiplus::Rotate90FlipNone, Gdiplus::Rotate180FlipNone,
        Gdiplus::Rotate270FlipNone};
    // The turn is applied to the freshly loaded copy on every paint; the file on disk is not
    // changed.
    picture.RotateFlip(kTurns[r->ImageRotation % 4]);
    Gdiplus::Graphics g(dc);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.DrawImage(&picture, static_cast<INT>(d.box.left), static_cast<INT>(d.box.top),
                static_cast<INT>(d.box.right - d.box.left),
                static_cast<INT>(d.box.bottom - d.box.top));
}

void TogglePanel(HWND hwnd, Dialog& d) {
    RECT w;
    GetWindowRect(hwnd, &w);
    d.panelOpen = !d.panelOpen;
    // Grows or shrinks the window by the panel width and keeps its position; the box is sized only
    // when the panel opens.
    const int width = w.right - w.left + (d.panelOpen ? kPanelWidth : -kPanelWidth);
    SetWindowPos(hwnd, nullptr, 0, 0, width, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER);
    if (d.panelOpen)
        SizeBox(hwnd, d);
}

void Rotate(HWND hwnd, Dialog& d) {
    if (ToolRecord* r = d.Record()) {
        // Turns the record's rotation a quarter in place, with 3 wrapping to 0. Cancel undoes it,
        // and Store counts it as a change.
        r->ImageRotation = (r->ImageRotation + 1) % 4;
        SizeBox(hwnd, d);
    }
}

// Closes the dialog; reload asks the tool database window to show the tool again.
void Close(HWND hwnd, bool reload) {
    // The owner is read before the window is destroyed, because the handle is no longer valid
    // afterwards.
    HWND owner = GetWindow(hwnd, GW_OWNER);
    DestroyWindow(hwnd);
    // wParam 1 asks the owner to reload the tool; 0 does not.
    if (owner)
        PostMessageW(owner, kToolDataClosedMessage, reload ? 1 : 0, 0);
}

// False when a text holds a character the tool file cannot carry.
bool Store(HWND hwnd, Dialog& d) {
    ToolRecord* r = d.Record();
    if (!r)
        return false;
    const StoreResult result =
        StoreToolFields(*r, d.edits, d.Unit(), d.rotationAtOpening, d.otherChange, Today(*d.s));
    // With a forbidden character nothing is stored: the message is shown, focus goes to that
    // field, and the dialog stays open.
    if (result.forbidden) {
        ShowMessage(*d.s, MessageStyle{hwnd, MB_OK | MB_ICONERROR}, IDS_TD_FORBIDDEN_TEXT,
                    d.s->LanguageModuleLoaded ? IDS_ERROR : IDS_QUESTION);
        SetFocus(GetDlgItem(hwnd, result.forbidden));
        return false;
    }
    // Runs only after an actual change. The index goes to LastSavedToolIndex, the stamped date is
    // shown, the settings are marked, and a save is requested.
    if (result.stored) {
        d.s->LastSavedToolIndex = static_cast<uint32_t>(d.index);
        d.loading = true;
        SetFieldText(hwnd, IDC_TD_CURRENT_DATE,
                     DateToShownForm(ToolText(*r, ToolTextField::CurrentDate), d.s->Language));
        d.loading = false;
        // Stored values count once; a second store stores only new edits.
        d.edits.texts.clear();
        // The new rotation and no outside change become the baseline, so a repeat store with no
        // new edits stores nothing.
        d.rotationAtOpening = r->ImageRotation;
        d.otherChange = false;
        d.s->Options->SaveRequired = 1;
        RequestOptionsSave(*d.s);
    }
    return true;
}

// Stores the fields, writes the report into the TDW folder and opens it.
void Report(HWND hwnd, Dialog& d) {
    // Stores first so the report shows the saved values; a forbidden text or a missing text buffer
    // ends the report here.
    if (!Store(hwnd, d) || !d.s->NcTextBuffer)
        return;
    AppState& s = *d.s;
    const ReportDateTime now = LocalReportTime();
    const std::u16string stamp = FormatReportDateTime(now, s.Language);
    // The report is built in the shared buffer, cleared first so nothing of an earlier report
    // remains.
    char16_t* buffer = s.NcTextBuffer->ReportText;
    ClearReportText(buffer);
    AppendReportText(buffer, BuildToolReport(*d.Record(), d.index, TextsOf(s), d.Unit(), stamp,
                                             GetReportLineBreak()));
    // The same stamp is kept in ReportStampText for the report that is written.
    CopyToFixedText(s.ReportStampText, kReportPathChars, stamp);
    constexpr int kToolDataReport = 12;
    // The report opens only when writing succeeded and ToolReportOpens is set.
    if (WriteReport(kToolDataReport, s, now) && ToolReportOpens())
        OpenLastReport(s);
}

void Cancel(HWND hwnd, Dialog& d, bool reload) {
    if (ToolRecord* r = d.Record())
        r->ImageRotation = d.rotationAtOpening; // "*Drehen" counts only when saved
    // With a reload, no tool is marked as saved before the owner reloads.
    if (reload)
        d.s->LastSavedToolIndex = kNoSavedToolIndex;
    Close(hwnd, reload);
}

void HandToCuttingData(HWND hwnd, Dialog& d) {
    // Stores first, so the cutting-data window receives the record's saved values.
    if (!Store(hwnd, d))
        return;
    FillCuttingDataExchange(*d.Record(), d.machine, d.index, d.s->CuttingDataExchange);
    WindowSwitchRequest request = {};
    request.SecondWindow = reinterpret_cast<uint64_t>(GetWindow(hwnd, GW_OWNER));
    request.HandoverFlag = 1;
    request.HandoverValues[6] = kWindowTdw;
    // Clears the slot before switching, so WM_NCDESTROY finds that the slot no longer names this
    // window and leaves it alone.
    d.s->WindowSlots[kSlot] = 0;
    RequestFunctionWindow(hwnd, *d.s, kWindowTdw, kWindowSdr, request);
}

void ChoosePicture(HWND hwnd, Dialog& d) {
    ToolRecord* r = d.Record();
    if (!r)
        return;
    // Common-dialog filter: pairs of label and pattern separated by nulls, ended by the last null
    // plus the string's own terminator.
    std::u16string filter = Text(*d.s, IDS_TD_PICTURE_FILTER) + u'\0' +
                            u"*.jpg;*.jpeg;*.png;*.bmp;*.gif" + u'\0' +
                            Text(*d.s, IDS_TDW_FILTER_ALL_FILES) + u'\0' + u"*.*" + u'\0';
    FileDialogSpec spec;
    spec.filter = filter;
    spec.defaultExtension = L"jpg";
    spec.flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    std::u16string path = AskFilePath(*d.s, hwnd, spec);
    if (path.empty())
        return;
    // On Yes the picture is copied into the machine's folder under DataPath; when the copy returns
    // nothing, the chosen path is kept.
    if (ShowMessage(*d.s, MessageStyle{hwnd, MB_YESNO | MB_ICONQUESTION}, IDS_TD_COPY_PICTURE,
                    IDS_QUESTION) == IDYES) {
        Win32FileLayer files;
        std::u16string folder(d.s->DataPath);
        // %02i gives a two-digit machine number, so machine 3 becomes Machine03.
        folder += Format("ToolsDatabase\\Machine%02i", d.machine);
        if (std::optional<std::u16string> copy = CopyPictureIntoFolder(files, path, folder))
            path = *copy;
    }
    // The path goes into the record at once, not through edits; otherChange makes the next store
    // count it and stamp the date.
    SetToolText(*r, ToolTextField::ImagePath, path);
    d.otherChange = true;
    // Guarded so the written path is not also recorded as an edit.
    d.loading = true;
    SetFieldText(hwnd, IDC_TD_IMAGE_PATH, path);
    d.loading = false;
    if (d.panelOpen)
        SizeBox(hwnd, d);
}

void ChooseCategory(HWND hwnd, Dialog& d) {
    HMENU menu = LoadMenuW(reinterpret_cast<HINSTANCE>(d.s->Instance),
                           MAKEINTRESOURCEW(IDR_TD_CATEGORY_MENU));
    if (!menu)
        return;
    RECT r;
    GetWindowRect(hwnd, &r);
    // TPM_RETURNCMD returns the chosen item instead of posting it. Dismissing the menu returns 0,
    // which matches no category.
    const UINT id = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_NONOTIFY, r.left + 620,
                                   r.top + 160, 0, hwnd, nullptr);
    DestroyMenu(menu);
    // Written without the loading guard, so the chosen category arrives in edits just like a typed
    // one.
    for (const auto& c : kCategories)
        if (c.id == id)
            SetFieldText(hwnd, IDC_TD_CATEGORY, Text(*d.s, c.text, 64));
}

void FitLongField(HWND hwnd, int id) {
    for (const auto& f : kLongFields)
        if (f.id == id)
            FitFieldToText(hwnd, id, f.growAt);
}

void OnFieldChange(HWND hwnd, Dialog& d, int id) {
    // Runs before the loading check so that texts written by code also resize their fields.
    FitLongField(hwnd, id);
    if (d.loading)
        return;
    std::u16string text = ReadFieldText(hwnd, id);
    if (IsNumberField(id)) {
        // Only the tooth count must be whole. Length, length tolerance and radius tolerance use
        // the signed check modes; the others use the positive ones.
        const bool whole = id == IDC_TD_TEETH;
        const bool signedValue =
            id == IDC_TD_LENGTH || id == IDC_TD_LENGTH_TOL || id == IDC_TD_RADIUS_TOL;
        // Inch fractions are accepted only for length-type fields in inch mode. The speeds, feeds,
        // teeth and angle radius are checked as plain numbers.
        const bool inch = d.Unit() == kLengthInch && id != IDC_TD_TEETH && id != IDC_TD_SPEED &&
                          id != IDC_TD_ANGLE_RADIUS && id != IDC_TD_CUTTING_SPEED &&
                          id != IDC_TD_FEED && id != IDC_TD_AXIAL_FEED;
        const int32_t mode = inch ? (signedValue ? kCheckSignedInchFraction : kCheckInchFraction)
                                  : (signedValue ? kCheckSigned : kCheckPositive);
        // The "---" placeholder is not checked. A corrected text is written back under the loading
        // guard, so the EN_CHANGE it causes records nothing.
        if (text != u"---" && CheckInputText(text, whole, mode).changed) {
            d.loading = true;
            WriteBackField(hwnd, id, text);
            d.loading = false;
        }
    }
    // Every user change is recorded, even "---" or an empty text; StoreToolFields skips those
    // later.
    d.edits.texts[static_cast<uint16_t>(id)] = text;
    if (id == IDC_TD_IMAGE_PATH && d.panelOpen)
        SizeBox(hwnd, d);
    // Remembers which size field was edited last, because StoreToolFields stores only that one.
    if (id == IDC_TD_DIAMETER)
        d.edits.lastSize = SizeField::Diameter;
    if (id == IDC_TD_RADIUS)
        d.edits.lastSize = SizeField::Radius;
}

BOOL OnInit(HWND hwnd, Dialog* d) {
    // Stores the pointer first so that later messages reach the state.
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    AppState& s = *d->s;
    // Publishes the window in its slot and marks no tool as saved yet.
    s.WindowSlots[kSlot] = reinterpret_cast<uint64_t>(hwnd);
    s.LastSavedToolIndex = kNoSavedToolIndex;
    for (const auto& l : kLimits)
        SendDlgItemMessageW(hwnd, l.id, EM_LIMITTEXT, l.limit, 0);
    // Labels are set from the language module only when one is loaded; otherwise the labels are
    // left as they are.
    if (s.LanguageModuleLoaded) {
        SetControlText(hwnd, 0, s, IDS_TD_TITLE);
        for (const ControlLabel& l : kLabels) {
            if (l.unitKind)
                SetControlTextWithUnit(hwnd, l.controlId, s, d->Unit(), l.stringId, l.unitKind);
            else
                SetControlText(hwnd, l.controlId, s, l.stringId);
        }
        SetWindowTextW(hwnd, W(Text(s, IDS_TD_TITLE).c_str()));
    }
    ToolRecord* r = d->Record();
    // Without a record the dialog shows with empty fields, and GDI+ is not started.
    if (!r)
        return TRUE;
    // Taken before any return is applied, so cutting-data values count as a change rather than as
    // the baseline.
    d->rotationAtOpening = r->ImageRotation;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&d->gdiplus, &input, nullptr);
    bool hideFeed = false;
    // Applying the return before ShowRecord lets the fields show the returned values. otherChange
    // makes the next store keep them with a new date.
    if (d->takeReturn) {
        const ReturnApplied a =
            ApplyCuttingDataReturn(*r, d->machine, d->index, s.CuttingDataExchange, d->Unit());
        d->otherChange = a.applied;
        hideFeed = a.hideFeed;
    }
    ShowRecord(hwnd, *d);
    // Overwrites the feed text after ShowRecord when the return asked for it.
    if (hideFeed) {
        d->loading = true;
        SetFieldText(hwnd, IDC_TD_FEED, u"---");
        d->loading = false;
    }
    MoveToSharedPosition(hwnd, s);
    MakeToolTips(hwnd, kToolTipCode, s, {std::begin(kToolTips), std::end(kToolTips)});
    return TRUE;
}

INT_PTR OnCommand(HWND hwnd, Dialog& d, int id, UINT code) {
    // Every EN_CHANGE goes to OnFieldChange, including those from the code's own writes, which the
    // loading guard filters out.
    if (code == EN_CHANGE) {
        OnFieldChange(hwnd, d, id);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
    case IDC_TD_SAVE:
        // Closes with a reload only when the store succeeded; a forbidden text keeps the dialog
        // open.
        if (Store(hwnd, d))
            Close(hwnd, true);
        return TRUE;
    case IDC_TD_CANCEL: Cancel(hwnd, d, true); return TRUE;
    case IDOK:
    // Enter and Escape cancel without asking the owner to reload.
    case IDCANCEL: Cancel(hwnd, d, false); return TRUE;
    case IDC_TD_REPORT: Report(hwnd, d); return TRUE;
    case IDC_TD_CUTTING_DATA: HandToCuttingData(hwnd, d); return TRUE;
    case IDC_TD_CLEAR:
        // Written without the loading guard, so the zeros become edits and are stored on save.
        for (const FieldText& f : ClearedCuttingDataFields())
            SetFieldText(hwnd, f.controlId, f.text);
        return TRUE;
    case IDC_TD_CHANGE:
        // Today's date passes through the stored form and back, so it shows in the same form as a
        // loaded date.
        SetFieldText(hwnd, IDC_TD_CHANGE_DATE,
                     DateToShownForm(DateToStoredForm(Today(*d.s)), d.s->Language));
        return TRUE;
    case IDC_TD_CATEGORY_MENU: ChooseCategory(hwnd, d); return TRUE;
    case IDC_TD_CHOOSE_PICTURE: ChoosePicture(hwnd, d); return TRUE;
    case IDC_TD_PICTURE: TogglePanel(hwnd, d); return TRUE;
    case IDC_TD_ROTATE: Rotate(hwnd, d); return TRUE;
    default: return FALSE;
    }
}

INT_PTR Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG)
        return OnInit(hwnd, reinterpret_cast<Dialog*>(lp));
    Dialog* d = Of(hwnd);
    if (!d)
        return FALSE;
    switch (msg) {
    case WM_COMMAND: return OnCommand(hwnd, *d, LOWORD(wp), HIWORD(wp));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return HandleCtlColor(msg, reinterpret_cast<HDC>(wp));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintPicture(hwnd, dc, *d);
        EndPaint(hwnd, &ps);
        return TRUE;
    }
    case WM_NCDESTROY:
        // Clears the slot only if it still names this window, since HandToCuttingData may already
        // have cleared it.
        if (d->s->WindowSlots[kSlot] == reinterpret_cast<uint64_t>(hwnd))
            d->s->WindowSlots[kSlot] = 0;
        DestroyToolTips(*d->s, kToolTipCode);
        if (d->gdiplus)
            Gdiplus::GdiplusShutdown(d->gdiplus);
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        // The window owns the Dialog, which is freed here on the last message the window receives.
        delete d;
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK ToolDataProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // No exception may leave the dialog procedure; any exception is reported as an unhandled
    // message.
    try {
        return Dispatch(hwnd, msg, wp, lp);
    } catch (...) {
        return FALSE;
    }
}

} // namespace

HWND OpenToolDataDialog(HWND owner, AppState& s, int machine, int tool, bool takeReturn) {
    // tool is 1-based: the record index tool - 1 must lie in 0..kToolRecordsPerMachine - 2, and
    // the options must be loaded.
    if (!s.Options || machine < 0 || machine >= kMachineCount || tool < 1 ||
        tool >= kToolRecordsPerMachine)
        return nullptr;
    // nothrow, so a failed allocation returns null instead of throwing into the caller.
    Dialog* d = new (std::nothrow) Dialog;
    if (!d)
        return nullptr;
    d->s = &s;
    d->machine = machine;
    d->index = tool - 1;
    d->takeReturn = takeReturn;
    HWND hwnd =
        CreateDialogParamW(reinterpret_cast<HINSTANCE>(s.Instance), MAKEINTRESOURCEW(IDD_TOOL_DATA),
                           owner, ToolDataProc, reinterpret_cast<LPARAM>(d));
    if (!hwnd) {
        // When the dialog cannot be created, the state is freed here; on success the window owns
        // it.
        delete d;
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

} // namespace lvt
