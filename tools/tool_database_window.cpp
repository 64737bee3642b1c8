// The tool database window: a virtual list of the current machine's tools,
// picking a tool, the "*Mehr..." operations, the tool files and the tool
// data dialog. The records change only through tools/ (tool_database.h,
// tool_file.h, tool_tables.h, tool_pictures.h); this file reads controls,
// asks the user and saves the settings.
#include "tools/tool_database_window.h"

#include "common/format.h"
#include "common/fixed_text.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/progress_window_win32.h"
#include "common/texts.h"
#include "common/typed_value.h"
#include "common/wstr_win32.h"
#include "resources/tdw_ids.h"
#include "settings/lvt_options.h"
#include "settings/options_file_layer_win32.h"
#include "tools/tool_data_dialog.h"
#include "tools/tool_database.h"
#include "tools/tool_pictures.h"
#include "tools/tool_tables.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>

namespace lvt {

// Function-local static shared by every window instance. When its `choose` is set, ChooseFile uses
// it instead of the file dialog, and `showInFileManager` decides whether a successful export opens
// Explorer.
ToolFileChooser& ToolFileChooserForWindow() {
    static ToolFileChooser chooser;
    return chooser;
}

namespace {

// ---------------------------------------------------------------- tables

constexpr ControlLabel kLabels[] = {
    {IDC_TDW_LOAD, IDS_TDW_LOAD, 0}, {IDC_TDW_TOOL_DATA, IDS_TDW_TOOL_DATA, 0},
    {IDC_TDW_MORE, IDS_MORE, 0}, {IDC_TDW_MENU, IDS_MENU, 0},
    {IDC_TDW_EXIT, IDS_EXIT, 0},
};

constexpr ToolTipSpec kToolTips[] = {
    {IDC_TDW_NUMBER, IDS_TIP_TDW_NUMBER},       {IDC_TDW_SCANNER, IDS_TIP_TDW_SCANNER},
    {IDC_TDW_NC_DATA, IDS_TIP_TDW_NC_DATA},     {IDC_TDW_DESCRIPTION, IDS_TIP_TDW_DESCRIPTION},
    {IDC_TDW_LOAD, IDS_TIP_TDW_LOAD},           {IDC_TDW_SCAN, IDS_TIP_TDW_SCAN},
    {IDC_TDW_TOOL_DATA, IDS_TIP_TDW_TOOL_DATA}, {IDC_TDW_FIRST, IDS_TIP_TDW_FIRST},
    {IDC_TDW_PREVIOUS, IDS_TIP_TDW_PREVIOUS},   {IDC_TDW_NEXT, IDS_TIP_TDW_NEXT},
    {IDC_TDW_LAST, IDS_TIP_TDW_LAST},           {IDC_TDW_MENU, IDS_MIC_TIP_MENU},
    {IDC_TDW_EXIT, IDS_MIC_TIP_EXIT},
};

constexpr InputFieldSpec kFields[] = {
    {IDC_TDW_NUMBER, FieldKind::Whole, kCheckPositive},
};

// Ties the window code, exit button, title, labels, tooltips and the single input field together
// for FunctionWindow.
constexpr FunctionWindowSpec kSpec = {
    kWindowTdw, IDC_TDW_EXIT, IDS_TDW_TITLE, kLabels, kToolTips, kFields, {},
};

// Menu entries that show the tool of their mark.
struct MarkEntry {
    // Command id of the popup entry.
    UINT id;
    // Text id whose localised text gets the mark's tool number appended.
    uint32_t text;
};
// The four entries LocaliseMoreMenu extends with a tool number while their mark is set.
constexpr MarkEntry kMarkEntries[] = {
    {IDM_TDW_COPY, IDS_TDW_COPY},
    {IDM_TDW_CUT, IDS_TDW_CUT},
    {IDM_TDW_PASTE_START, IDS_TDW_PASTE_START},
    {IDM_TDW_DELETE_START, IDS_TDW_DELETE_START},
};

// Every entry of the "*Mehr..." popup, retexted each time the menu is shown.
constexpr struct {
    UINT id;
    uint32_t text;
} kMenuTexts[] = {
    {IDM_TDW_COPY, IDS_TDW_COPY},
    {IDM_TDW_CUT, IDS_TDW_CUT},
    {IDM_TDW_PASTE, IDS_TDW_PASTE},
    {IDM_TDW_PASTE_START, IDS_TDW_PASTE_START},
    {IDM_TDW_PASTE_END, IDS_TDW_PASTE_END},
    {IDM_TDW_DELETE, IDS_TDW_DELETE},
    {IDM_TDW_DELETE_START, IDS_TDW_DELETE_START},
    {IDM_TDW_DELETE_END, IDS_TDW_DELETE_END},
    {IDM_TDW_CANCEL_MARKS, IDS_TDW_CANCEL_MARKS},
    {IDM_TDW_IMPORT, IDS_TDW_IMPORT},
    {IDM_TDW_EXPORT, IDS_TDW_EXPORT},
    {IDM_TDW_IMPORT_CSV, IDS_TDW_IMPORT_CSV},
    {IDM_TDW_EXPORT_CSV, IDS_TDW_EXPORT_CSV},
    {IDM_TDW_IMPORT_LINUXCNC, IDS_TDW_IMPORT_LINUXCNC},
    {IDM_TDW_EXPORT_LINUXCNC, IDS_TDW_EXPORT_LINUXCNC},
};

// Indexed by static_cast<int>(ToolTableFormat), so the row order must follow the enum's values.
constexpr struct {
    const wchar_t* extension;
    uint32_t filter;
} kFormats[] = {
    {L"lvwz", IDS_TDW_FILE_FILTER},
    {L"csv", IDS_TDW_CSV_FILTER},
    {L"tbl", IDS_TDW_LINUXCNC_FILTER},
};

// The NC data and description fields grow by a second line from this many
// characters on.
constexpr std::size_t kTwoLineText = 56;

// Pixels of the list: at (10, 0), 780 x 320.
constexpr RECT kListRect = {10, 0, 790, 320};

// ---------------------------------------------------------------- window

class ToolDatabaseWindow : public FunctionWindow {
  public:
    ToolDatabaseWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, kSpec) {}
    ~ToolDatabaseWindow() override;

  private:
    void OnInit() override;
    bool OnCommand(int id, UINT code) override;
    bool OnMenuCommand(UINT id) override;
    void OnFieldChanged(int id) override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;
    void OnMachineChanged() override;
    void OnOptionsChanged() override;

    ToolDatabase* Database() const;
    int Machine() const;
    void MakeList();
    void FillColumns();
    void RefreshList();
    void RefreshRow(int tool);
    bool OnListNotify(const NMHDR* h, INT_PTR& result);
    void Select(int tool, bool bringIntoView);
    void OnScanner();
    void OnReturn();
    void SaveSettings();
    bool Ask(uint32_t textId);
    void Error(uint32_t textId);
    void ShowMoreMenu();
    void LocaliseMoreMenu(HMENU popup) const;
    void Paste();
    void DeleteSelected();
    void PasteRangeEnd();
    void DeleteRangeEnd();
    void Export(ToolTableFormat format);
    void Import(ToolTableFormat format);
    std::u16string ChooseFile(bool save, ToolTableFormat format);
    void ShowFileError(const ToolFileResult& r);
    void ShowPicturesNotCopied(const PictureCopyResult& r);
    void OpenToolData(bool takeReturn);
    void OnToolDataClosed(bool reload);

    HWND list_ = nullptr;
    // The tool number last typed or selected. Load, Previous and Next work from it rather than
    // from SelectedToolNumber.
    int typed_ = 0;
    ToolMarks marks_;
    // Handle of the modeless tool data dialog, or null; it is reset when kToolDataClosedMessage
    // arrives or the window drops the dialog.
    HWND toolData_ = nullptr;
    // Reused for every LVN_GETDISPINFOW text request.
    std::u16string cell_; // text handed to the list for one cell
    // Reloaded together with the column headers, so a language change reaches row 0 as well.
    std::u16string row0_;
};

ToolDatabaseWindow::~ToolDatabaseWindow() {
    // The dialog is owned by this window's tool selection, so it goes away with the window.
    if (toolData_ && IsWindow(toolData_))
        DestroyWindow(toolData_);
}

ToolDatabase* ToolDatabaseWindow::Database() const {
    // Null while no options are loaded; every record operation returns early in that case.
    return state().Options ? &ActiveMachine(*state().Options).ToolDatabase : nullptr;
}

int ToolDatabaseWindow::Machine() const {
    // Machine 0 while no options are loaded.
    return state().Options ? ActiveMachineIndex(*state().Options) : 0;
}

// A virtual list: it asks for the texts of the rows it shows, so filling
// 500 rows or switching the machine costs one call.
void ToolDatabaseWindow::MakeList() {
    // LVS_OWNERDATA makes the list ask for each cell's text; LVS_SINGLESEL keeps a single selected
    // row.
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                                LVS_SINGLESEL | LVS_OWNERDATA,
                            kListRect.left, kListRect.top, kListRect.right - kListRect.left,
                            kListRect.bottom - kListRect.top, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TDW_LIST)),
                            reinterpret_cast<HINSTANCE>(state().Instance), nullptr);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    FillColumns();
    // Rows 0 to 499, so the row index always equals the tool number.
    ListView_SetItemCountEx(list_, kLastListedTool + 1, 0);
}

void ToolDatabaseWindow::FillColumns() {
    const struct {
        uint32_t text;
        int width;
    } columns[] = {{IDS_TDW_COLUMN_NUMBER, 60},
                   {IDS_TDW_COLUMN_OFFSETS, 400},
                   {IDS_TDW_COLUMN_DESCRIPTION, 535}};
    // Existing columns are removed first, so an options change can rerun FillColumns without
    // doubling the columns.
    while (ListView_DeleteColumn(list_, 0)) {
    }
    for (int i = 0; i < 3; ++i) {
        std::u16string text = Text(state(), columns[i].text);
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.cx = columns[i].width;
        // LVCOLUMNW takes a non-const pointer; `text` outlives the insert call that copies it.
        c.pszText = const_cast<wchar_t*>(W(text.c_str()));
        ListView_InsertColumn(list_, i, &c);
    }
    row0_ = Text(state(), IDS_TDW_ROW0);
}

void ToolDatabaseWindow::RefreshList() {
    // Only invalidates, so the virtual list asks again for the texts of the visible rows when it
    // repaints.
    InvalidateRect(list_, nullptr, FALSE);
}

void ToolDatabaseWindow::RefreshRow(int tool) {
    // Row index and tool number are the same, so one row is redrawn.
    ListView_RedrawItems(list_, tool, tool);
}

bool ToolDatabaseWindow::OnListNotify(const NMHDR* h, INT_PTR& result) {
    if (h->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(h));
        // Only text requests with a usable buffer are answered; others still get result 0 and
        // count as handled.
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
            const ToolDatabase* db = Database();
            // Without a database the rows still show their numbers.
            const ToolRow row = db ? ToolRowTexts(*db, info->item.iItem, row0_)
                                   : ToolRow{ToolNumberText(info->item.iItem), {}, {}};
            // Subitem 0 is the number, 1 the NC data, and any other the description.
            cell_ = info->item.iSubItem == 0   ? row.number
                    : info->item.iSubItem == 1 ? row.ncData
                                               : row.description;
            // The text is cut to cchTextMax, terminator included.
            lstrcpynW(info->item.pszText, W(cell_.c_str()), info->item.cchTextMax);
        }
        result = 0;
        return true;
    }
    // Both single and double clicks only select; neither opens the tool data dialog.
    if (h->code == NM_DBLCLK || h->code == NM_CLICK) {
        const auto* a = reinterpret_cast<const NMITEMACTIVATE*>(h);
        // iItem is negative for a click below the last row, which leaves the selection as it is.
        if (a->iItem >= 0)
            Select(a->iItem, false);
        result = 0;
        return true;
    }
    return false;
}

void ToolDatabaseWindow::Select(int tool, bool bringIntoView) {
    // Clamping lets callers pass any number; Next at 499 asks for 500 and gets 499.
    tool = ClampToolNumber(tool);
    AppState& s = state();
    // Paste, DeleteSelected and OpenToolData all act on this stored number.
    s.SelectedToolNumber = static_cast<uint32_t>(tool);
    const ToolDatabase* db = Database();
    const ToolRecord* r = db ? ToolOf(*db, tool) : nullptr;
    // Tool 0, out-of-range numbers and a missing database give empty fields.
    const std::u16string nc = r ? std::u16string(ToolText(*r, ToolTextField::NcData)) : u"";
    const std::u16string description =
        r ? std::u16string(ToolText(*r, ToolTextField::Description)) : u"";
    const std::u16string number = ToolNumberText(tool);
    // The buffer is zeroed first because u16string::copy writes no terminator. At most the element
    // count minus one is copied, so the last element stays zero.
    std::memset(s.SelectedToolNcText, 0, sizeof s.SelectedToolNcText);
    nc.copy(s.SelectedToolNcText, sizeof s.SelectedToolNcText / 2 - 1);
    std::memset(s.SelectedToolNumberText, 0, sizeof s.SelectedToolNumberText);
    number.copy(s.SelectedToolNumberText, sizeof s.SelectedToolNumberText / 2 - 1);
    // Keeping typed_ in step makes Previous and Next step from the tool just shown.
    typed_ = tool;
    SetFieldsQuietly(
        {{IDC_TDW_NC_DATA, nc}, {IDC_TDW_DESCRIPTION, description}, {IDC_TDW_NUMBER, number}});
    // The fields grow to two lines once their text reaches 56 characters.
    FitFieldToText(hwnd(), IDC_TDW_NC_DATA, kTwoLineText);
    FitFieldToText(hwnd(), IDC_TDW_DESCRIPTION, kTwoLineText);
    // Index -1 clears the selection and focus of every row before the new row gets both.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list_, tool, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (bringIntoView)
        ListView_EnsureVisible(list_, tool, FALSE);
}

void ToolDatabaseWindow::OnInit() {
    MakeList();
    // Three digits allow at most 999 to be typed; ClampToolNumber later limits it to 499.
    SendDlgItemMessageW(hwnd(), IDC_TDW_NUMBER, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessageW(hwnd(), IDC_TDW_SCANNER, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessageW(hwnd(), IDC_TDW_NC_DATA, EM_LIMITTEXT, 128, 0);
    SendDlgItemMessageW(hwnd(), IDC_TDW_DESCRIPTION, EM_LIMITTEXT, 128, 0);
    marks_.Clear();
    AppState& s = state();
    // The window opens on the tool stored in the shared state, scrolled into view.
    Select(static_cast<int>(s.SelectedToolNumber), true);
    // On the way back from the cutting-data window the dialog opens again
    // for the tool that was handed over.
    if (s.RequestingWindowCode == kWindowSdr) {
        // The request code is cleared so the dialog reopens only on this one return.
        s.RequestingWindowCode = 0;
        const uint8_t choice = s.CuttingDataExchange.ReturnChoice;
        // Choice 0 opens nothing, 1 or 2 take over the returned values, and any other nonzero
        // value opens the dialog without taking them over.
        if (choice != 0)
            OpenToolData(choice == 1 || choice == 2);
    }
}

void ToolDatabaseWindow::OnOptionsChanged() {
    FillColumns();
    RefreshList();
}

void ToolDatabaseWindow::OnMachineChanged() {
    // Marks name tools of the machine they were set on.
    marks_.Clear();
    if (toolData_ && IsWindow(toolData_))
        DestroyWindow(toolData_);
    toolData_ = nullptr;
    RefreshList();
    Select(static_cast<int>(state().SelectedToolNumber), true);
}

void ToolDatabaseWindow::SaveSettings() {
    if (state().Options) {
        // The flag is set before the save request that reads it.
        state().Options->SaveRequired = 1;
        RequestOptionsSave(state());
    }
}

bool ToolDatabaseWindow::Ask(uint32_t textId) {
    return ShowMessage(state(), MessageStyle{hwnd(), MB_YESNO | MB_ICONQUESTION}, textId,
                       IDS_QUESTION) == IDYES;
}

void ToolDatabaseWindow::Error(uint32_t textId) {
    // Without a language module the error title falls back to the question text.
    ShowMessage(state(), MessageStyle{hwnd(), MB_OK | MB_ICONERROR}, textId,
                state().LanguageModuleLoaded ? IDS_ERROR : IDS_QUESTION);
}

// ---------------------------------------------------------------- picking

void ToolDatabaseWindow::OnScanner() {
    std::u16string text = Field(IDC_TDW_SCANNER);
    // Everything from the first end sequence on is dropped, and an empty remainder changes
    // nothing.
    const size_t crlf = text.find(u"\\r\\n");
    if (crlf != std::u16string::npos)
        text.erase(crlf);
    if (text.empty())
        return;
    // For example, a scanned "612" selects 499.
    const int tool = ClampToolNumber(ParseIntLikeWtoi(text));
    // The field is cleared before selecting, so the next scan starts empty.
    SetFieldsQuietly({{IDC_TDW_SCANNER, u""}});
    Select(tool, true);
}

bool ToolDatabaseWindow::OnCommand(int id, UINT code) {
    switch (id) {
    case IDC_TDW_SCANNER:
        // Typed characters alone do nothing; only once the end sequence is in the field is the
        // code taken.
        if (code == EN_CHANGE && Field(IDC_TDW_SCANNER).find(u"\\r\\n") != std::u16string::npos)
            OnScanner();
        return true;
    case IDOK: OnReturn(); return true;
    case IDC_TDW_LOAD: Select(typed_, true); return true;
    case IDC_TDW_SCAN:
        SetFieldsQuietly({{IDC_TDW_SCANNER, u""}});
        SetFocus(GetDlgItem(hwnd(), IDC_TDW_SCANNER));
        return true;
    // Tool 0 has no record, so its fields come out empty.
    case IDC_TDW_FIRST: Select(0, true); return true;
    // Previous stops at 0; Next is not capped here because Select clamps.
    case IDC_TDW_PREVIOUS: Select(typed_ > 0 ? typed_ - 1 : 0, true); return true;
    case IDC_TDW_NEXT: Select(typed_ + 1, true); return true;
    case IDC_TDW_LAST:
        // Without a database Last does nothing; with no occupied tool from 2 up, the typed number
        // is reselected.
        if (const ToolDatabase* db = Database())
            Select(LastOccupiedTool(*db, typed_), true);
        return true;
    case IDC_TDW_TOOL_DATA: OpenToolData(false); return true;
    case IDC_TDW_MORE: ShowMoreMenu(); return true;
    default: return false;
    }
}

void ToolDatabaseWindow::OnFieldChanged(int id) {
    // Typing only updates typed_; the selection changes with Load or Return.
    if (id == IDC_TDW_NUMBER)
        typed_ = ClampToolNumber(ParseIntLikeWtoi(Field(IDC_TDW_NUMBER)));
}

bool ToolDatabaseWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) {
    if (msg == WM_NOTIFY) {
        const auto* h = reinterpret_cast<const NMHDR*>(lp);
        if (h && h->idFrom == IDC_TDW_LIST && OnListNotify(h, result)) {
            // A dialog procedure returns only whether it handled the message, so the
            // notification's own result goes into DWLP_MSGRESULT.
            SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, result);
            result = TRUE;
            return true;
        }
    }
    if (msg == kToolDataClosedMessage) {
        // wParam 1 asks for the fields to be read again from the record.
        OnToolDataClosed(wp == 1);
        result = TRUE;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- "*Mehr..."

void ToolDatabaseWindow::LocaliseMoreMenu(HMENU popup) const {
    for (const auto& e : kMenuTexts) {
        std::u16string text = Text(state(), e.text);
        for (const MarkEntry& m : kMarkEntries) {
            if (m.id != e.id)
                continue;
            // Copy shows the source only for a copy and Cut only for a move, so one source number
            // appears on just one of them.
            const int tool = e.id == IDM_TDW_COPY          ? (!marks_.move ? marks_.source : -1)
                             : e.id == IDM_TDW_CUT         ? (marks_.move ? marks_.source : -1)
                             : e.id == IDM_TDW_PASTE_START ? marks_.pasteStart
                                                           : marks_.deleteStart;
            if (tool >= 0)
                text = MarkedMenuText(text, tool);
        }
        // Replaces the resource text by command id with the localised, possibly marked, text.
        ModifyMenuW(popup, e.id, MF_BYCOMMAND | MF_STRING, e.id, W(text.c_str()));
    }
}

void ToolDatabaseWindow::ShowMoreMenu() {
    // The menu is loaded fresh for each showing and destroyed afterwards, so mark numbers never go
    // stale.
    HMENU menu = LoadMenuW(reinterpret_cast<HINSTANCE>(state().Instance),
                           MAKEINTRESOURCEW(IDR_TDW_MORE_MENU));
    if (!menu)
        return;
    HMENU popup = GetSubMenu(menu, 0);
    LocaliseMoreMenu(popup);
    RECT r;
    GetWindowRect(hwnd(), &r);
    // TPM_RETURNCMD returns the chosen id, or 0 when dismissed, instead of posting WM_COMMAND. The
    // menu opens 620/480 pixels from the window's top left.
    const UINT id = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, r.left + 620, r.top + 480,
                                   0, hwnd(), nullptr);
    DestroyMenu(menu);
    if (id)
        OnMenuCommand(id);
}

// Return: the last character of a scanned code, or "load" for a typed number.
void ToolDatabaseWindow::OnReturn() {
    // A non-empty scanner field takes precedence over the typed number.
    if (!Field(IDC_TDW_SCANNER).empty())
        OnScanner();
    else
        Select(typed_, true);
}

bool ToolDatabaseWindow::OnMenuCommand(UINT id) {
    // The selection is read once, before any handler can change it.
    const int selected = static_cast<int>(state().SelectedToolNumber);
    switch (id) {
    case IDOK: OnReturn(); return true; // the dialog manager's Return has no control
    case IDM_TDW_COPY: MarkCopy(marks_, selected); return true;
    case IDM_TDW_CUT: MarkMove(marks_, selected); return true;
    case IDM_TDW_PASTE: Paste(); return true;
    case IDM_TDW_PASTE_START:
        // Only a missing source is reported; an Ignored mark stays silent.
        if (MarkPasteStart(marks_, selected) == MarkResult::NoSource)
            Error(IDS_TDW_NO_SOURCE);
        return true;
    case IDM_TDW_PASTE_END: PasteRangeEnd(); return true;
    case IDM_TDW_DELETE: DeleteSelected(); return true;
    case IDM_TDW_DELETE_START: MarkDeleteStart(marks_, selected); return true;
    case IDM_TDW_DELETE_END: DeleteRangeEnd(); return true;
    case IDM_TDW_CANCEL_MARKS: marks_.Clear(); return true;
    case IDM_TDW_IMPORT: Import(ToolTableFormat::Lvwz); return true;
    case IDM_TDW_EXPORT: Export(ToolTableFormat::Lvwz); return true;
    case IDM_TDW_IMPORT_CSV: Import(ToolTableFormat::Csv); return true;
    case IDM_TDW_EXPORT_CSV: Export(ToolTableFormat::Csv); return true;
    case IDM_TDW_IMPORT_LINUXCNC: Import(ToolTableFormat::LinuxCnc); return true;
    case IDM_TDW_EXPORT_LINUXCNC: Export(ToolTableFormat::LinuxCnc); return true;
    default: return false;
    }
}

void ToolDatabaseWindow::Paste() {
    ToolDatabase* db = Database();
    if (!db)
        return;
    if (!marks_.copyPending()) {
        Error(IDS_TDW_NO_SOURCE);
        return;
    }
    const int target = static_cast<int>(state().SelectedToolNumber);
    const PasteOutcome out = PasteTool(*db, marks_.source, target, marks_.move,
                                       [this](int) { return Ask(IDS_TDW_OVERWRITE); });
    if (out != PasteOutcome::Pasted)
        return;
    // The source row is redrawn too, because a move has emptied it.
    RefreshRow(marks_.source);
    RefreshRow(target);
    // A copy mark stays set so the same source can be pasted again; a move mark is cleared because
    // its source is now empty.
    if (marks_.move)
        marks_.Clear();
    // Selecting the target reloads its fields with the pasted texts.
    Select(target, false);
    SaveSettings();
}

void ToolDatabaseWindow::DeleteSelected() {
    ToolDatabase* db = Database();
    const int tool = static_cast<int>(state().SelectedToolNumber);
    // Tool 0 or a missing database returns before the question is asked.
    if (!db || !ToolOf(*db, tool) || !Ask(IDS_TDW_DELETE_QUESTION))
        return;
    DeleteTool(*db, tool);
    RefreshRow(tool);
    Select(tool, false);
    SaveSettings();
}

// Every tool of the range is pasted first; the settings (the whole options
// file) are saved once at the end, under the progress window.
void ToolDatabaseWindow::PasteRangeEnd() {
    ToolDatabase* db = Database();
    if (!db)
        return;
    if (marks_.pasteStart < 0) {
        Error(IDS_TDW_NO_START);
        return;
    }
    const int start = marks_.pasteStart;
    const int end = static_cast<int>(state().SelectedToolNumber);
    const int source = marks_.source;
    // The marks are cleared before the range is checked, so an end before the start drops them
    // without a message.
    marks_.Clear();
    if (start > end)
        return;
    // For start 10 and end 14 the total is 6, and the pasted tools step the bar to 1 through 5.
    ProgressWindow progress(state(), hwnd(), IDS_TDW_SAVING, end - start + 2);
    const int pasted = PasteRange(
        *db, source, start, end, [this](int) { return Ask(IDS_TDW_OVERWRITE); },
        [&](int tool) {
            RefreshRow(tool);
            progress.Step(tool - start + 1);
        });
    // Nothing is saved when every tool was refused or declined.
    if (pasted > 0)
        SaveSettings();
    Select(end, false);
}

void ToolDatabaseWindow::DeleteRangeEnd() {
    ToolDatabase* db = Database();
    if (!db)
        return;
    if (marks_.deleteStart < 0) {
        Error(IDS_TDW_NO_START);
        return;
    }
    const int start = marks_.deleteStart;
    const int end = static_cast<int>(state().SelectedToolNumber);
    marks_.Clear();
    // One question covers the whole range; answering "no" keeps the records but the marks are
    // already gone.
    if (start > end || !Ask(IDS_TDW_DELETE_QUESTION))
        return;
    DeleteRange(*db, start, end, [this](int tool) { RefreshRow(tool); });
    SaveSettings();
    Select(end, false);
}

// ---------------------------------------------------------------- files

std::u16string ToolDatabaseWindow::ChooseFile(bool save, ToolTableFormat format) {
    const ToolFileChooser& chooser = ToolFileChooserForWindow();
    // A chooser set by ToolFileChooserForWindow replaces the file dialog completely.
    if (chooser.choose)
        return chooser.choose(hwnd(), save, static_cast<int>(format));
    const auto& f = kFormats[static_cast<int>(format)];
    // "text|*.ext|all|*.*|" with the bars turned into the terminators.
    std::u16string filter = Text(state(), f.filter) + u'\0' + u"*." + ToU(f.extension) + u'\0' +
                            Text(state(), IDS_TDW_FILTER_ALL_FILES) + u'\0' + u"*.*" + u'\0';
    FileDialogSpec spec;
    spec.filter = filter;
    spec.defaultExtension = f.extension;
    spec.flags =
        OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    spec.save = save;
    if (const LVT_Options* o = state().Options)
        spec.initialFolder = FixedFieldText(save ? o->ToolExportFolder : o->ToolImportFolder, 256);
    return AskFilePath(state(), hwnd(), spec);
}

void ToolDatabaseWindow::ShowFileError(const ToolFileResult& r) {
    std::u16string text;
    switch (r.error) {
    case ToolFileError::None: return;
    case ToolFileError::OpenFailed:
    case ToolFileError::OddLength: text = Text(state(), IDS_TDW_FILE_UNREADABLE); break;
    case ToolFileError::WriteFailed: text = Text(state(), IDS_TDW_EXPORT_FAILED); break;
    case ToolFileError::NoTools: text = Text(state(), IDS_TDW_FILE_EMPTY); break;
    case ToolFileError::BadLine: text = Text(state(), IDS_TDW_FILE_BROKEN); break;
    case ToolFileError::ForbiddenText: text = Text(state(), IDS_TDW_FORBIDDEN_TOOL); break;
    }
    // The first "%i" becomes the tool number for forbidden text, otherwise the line number; texts
    // without "%i" are shown unchanged.
    const size_t at = text.find(u"%i");
    if (at != std::u16string::npos)
        text.replace(at, 2,
                     Format("%i", r.error == ToolFileError::ForbiddenText ? r.tool : r.line));
    ShowMessageText(state(), MessageStyle{hwnd(), MB_OK | MB_ICONERROR}, text,
                    Text(state(), state().LanguageModuleLoaded ? IDS_ERROR : IDS_QUESTION));
}

void ToolDatabaseWindow::ShowPicturesNotCopied(const PictureCopyResult& r) {
    // Nothing is shown when every picture was copied.
    if (r.failed.empty() && r.refused.empty())
        return;
    std::u16string text = Text(state(), IDS_TDW_PICTURES_NOT_COPIED);
    int shown = 0;
    // Failed names come before refused ones; only the first 20 are listed.
    for (const auto* list : {&r.failed, &r.refused})
        for (const std::u16string& name : *list)
            if (shown++ < 20)
                text += u"\n" + name;
    ShowMessageText(state(), MessageStyle{hwnd(), MB_OK | MB_ICONWARNING}, text,
                    Text(state(), IDS_QUESTION));
}

void RememberFolder(char16_t (&folder)[256], const std::u16string& file) {
    const std::u16string f = FolderOfFile(file);
    // Zeroed, then at most 255 characters copied, so the terminator survives and longer folders
    // are cut.
    std::memset(folder, 0, sizeof folder);
    f.copy(folder, 255);
}

void ToolDatabaseWindow::Export(ToolTableFormat format) {
    ToolDatabase* db = Database();
    LVT_Options* o = state().Options;
    if (!db || !o)
        return;
    const std::u16string file = ChooseFile(true, format);
    if (file.empty())
        return;
    // The folder is remembered before the export is written, so it is kept even when writing
    // fails.
    RememberFolder(o->ToolExportFolder, file);
    Win32FileLayer files;
    PictureCopyResult pictures;
    // LinuxCnc exports never ask about pictures.
    if (format != ToolTableFormat::LinuxCnc && Ask(IDS_TDW_EXPORT_PICTURES)) {
        // For each missing picture the user's Yes or No is handed back to the copying function.
        pictures = CopyToolImagesToExport(files, *db, file, [this](const std::u16string& path) {
            std::u16string text = path + u"\n\n" + Text(state(), IDS_TDW_PICTURE_MISSING);
            return ShowMessageText(state(), MessageStyle{hwnd(), MB_YESNO | MB_ICONQUESTION}, text,
                                   Text(state(), IDS_QUESTION)) == IDYES;
        });
        // A stopped picture copy writes no table and saves nothing.
        if (pictures.stopped)
            return;
    }
    const ToolFileResult r = ExportToolTable(files, file, *db, format);
    SaveSettings(); // the remembered folder
    // Picture problems are reported only after the table was written.
    if (!r.ok()) {
        ShowFileError(r);
        return;
    }
    ShowPicturesNotCopied(pictures);
    if (ToolFileChooserForWindow().showInFileManager) {
        // "/select," makes Explorer open the folder with the exported file highlighted.
        const std::wstring args = L"/select,\"" + ToW(file) + L"\"";
        ShellExecuteW(hwnd(), L"open", L"explorer.exe", args.c_str(), nullptr, SW_SHOWNORMAL);
    }
}

void ToolDatabaseWindow::Import(ToolTableFormat format) {
    ToolDatabase* db = Database();
    LVT_Options* o = state().Options;
    if (!db || !o)
        return;
    const std::u16string file = ChooseFile(false, format);
    if (file.empty())
        return;
    RememberFolder(o->ToolImportFolder, file);
    if (toolData_ && IsWindow(toolData_))
        DestroyWindow(toolData_); // it would show a tool the import replaced
    toolData_ = nullptr;
    Win32FileLayer files;
    const ToolFileResult r = ImportToolTable(files, file, *db, format);
    if (!r.ok()) {
        // Settings are saved even on failure, so the remembered import folder is kept.
        SaveSettings();
        ShowFileError(r);
        return;
    }
    if (format != ToolTableFormat::LinuxCnc && Ask(IDS_TDW_IMPORT_PICTURES)) {
        std::u16string folder(state().DataPath);
        // For machine 3 this gives DataPath + "ToolsDatabase\Machine03".
        folder += Format("ToolsDatabase\\Machine%02i", Machine());
        // Lvwz passes the number of tools read; the other formats pass all 500 records.
        const int count = format == ToolTableFormat::Lvwz ? r.toolsRead : kToolRecordsPerMachine;
        ShowPicturesNotCopied(CopyToolImagesToDatabase(files, *db, count, file, folder));
    }
    // The marks named tools the import may have replaced, so they are cleared.
    marks_.Clear();
    SaveSettings();
    RefreshList();
    Select(static_cast<int>(state().SelectedToolNumber), true);
}

// ---------------------------------------------------------------- tool data dialog

void ToolDatabaseWindow::OpenToolData(bool takeReturn) {
    // Only one dialog exists at a time; a second request just brings it forward.
    if (toolData_ && IsWindow(toolData_)) {
        SetForegroundWindow(toolData_);
        return;
    }
    const int tool = static_cast<int>(state().SelectedToolNumber);
    if (tool < 1 || tool > kLastListedTool) {
        // Tool 0 has no record; the exchange is not left waiting for it.
        state().CuttingDataExchange.ReturnChoice = 0;
        return;
    }
    // The handle stays set until the dialog reports back with kToolDataClosedMessage.
    toolData_ = OpenToolDataDialog(hwnd(), state(), Machine(), tool, takeReturn);
}

void ToolDatabaseWindow::OnToolDataClosed(bool reload) {
    // The dialog may have changed the selected tool, so its row is redrawn in any case.
    toolData_ = nullptr;
    const int tool = static_cast<int>(state().SelectedToolNumber);
    RefreshRow(tool);
    // The fields are read again only when the dialog asked for it.
    if (reload)
        Select(tool, false);
}

} // namespace

INT_PTR CALLBACK ToolDatabaseDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Every message is handed to FunctionWindowProcedure instantiated for ToolDatabaseWindow.
    return FunctionWindowProcedure<ToolDatabaseWindow>(hwnd, msg, wp, lp);
}

} // namespace lvt
