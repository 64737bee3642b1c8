// The second machine page of the Options dialog: NC formats, editor, dwell
// revolutions, "*Mem", the four colour keyword lists with their colours, and
// the coolant tanks of the current machine.
#include <windows.h>

#include <commdlg.h>
#include <prsht.h>

#include "common/input_check.h"
#include "common/wstr_win32.h"
#include "common/fixed_text.h"
#include "common/texts.h"
#include "resources/options_ids.h"
#include "settings/ksm_tanks.h"
#include "settings/nc_keywords.h"
#include "settings/options_pages_win32.h"
#include "text_ids.h"

#include <array>
#include <iterator>
#include <new>

namespace lvt {

using namespace std::string_view_literals;
namespace {

// The page's own messages (it sends them to itself).
enum Machine2PageMessage : UINT {
    kShowValues = 2312,
    kLocalise = 4448,
    kApply = 2311,
    kFillTankList = 2408,
    kShowTank = 2409,
    kStoreTank = 2416,
    kStoreTankAsNew = 2417,
    kApplyTank = 2418,
    kDeleteTank = 2419,
    kChooseEditor = 2423,
    // OnColourButton adds the list index to kChooseColour1, and OnPageMessage subtracts it again.
    // For example, the third button sends kChooseColour1 + 2, which opens colour list 2.
    kChooseColour1 = 4677, // to 4680
};

// LocaliseLabels sets these texts on kLocalise; the two volume labels are then overwritten by
// ShowVolumeUnitLabels.
constexpr ControlLabel kLabels[] = {
    {IDC_M2_GROUP_NC, IDS_OPTIONS_GROUP_NC, 0},
    {IDC_M2_LINE_FORMAT_LABEL, IDS_OPTIONS_NC_LINE_FORMAT, 0},
    {IDC_M2_TOOL_FORMAT_LABEL, IDS_OPTIONS_NC_TOOL_FORMAT, 0},
    {IDC_M2_EXTERNAL_EDITOR, IDS_OPTIONS_EXTERNAL_EDITOR, 0},
    {IDC_M2_NOTEPAD, IDS_OPTIONS_USE_NOTEPAD, 0},
    {IDC_M2_SELECT_EDITOR, IDS_OPTIONS_CHOOSE_EDITOR, 0},
    {IDC_M2_DWELL_LABEL, IDS_OPTIONS_DWELL_REVOLUTIONS, 0},
    {IDC_M2_MEM_LABEL, IDS_OPTIONS_MEM, 0},
    {IDC_M2_COLOUR1, IDS_OPTIONS_COLOUR_1, 0},
    {IDC_M2_COLOUR2, IDS_OPTIONS_COLOUR_2, 0},
    {IDC_M2_COLOUR3, IDS_OPTIONS_COLOUR_3, 0},
    {IDC_M2_COLOUR4, IDS_OPTIONS_COLOUR_4, 0},
    {IDC_M2_GROUP_KSM, IDS_OPTIONS_GROUP_COOLANT_TANKS, 0},
    {IDC_M2_TANK_NAME_LABEL, IDS_OPTIONS_TANK_NAME, 0},
    {IDC_M2_TANK_LENGTH_LABEL, IDS_OPTIONS_TANK_LENGTH, 1},
    {IDC_M2_TANK_WIDTH_LABEL, IDS_OPTIONS_TANK_WIDTH, 1},
    {IDC_M2_TANK_RADIUS_LABEL, IDS_OPTIONS_TANK_CORNER_RADIUS, 1},
    {IDC_M2_TANK_MAX_FILL_LABEL, IDS_OPTIONS_TANK_MAX_FILL, 0},
    {IDC_M2_TANK_VOLUME_LABEL, IDS_OPTIONS_TANK_VOLUME_PER_HEIGHT, 0},
    {IDC_M2_TANK_HEIGHT_UNIT_LABEL, IDS_UNIT_1_HEIGHT_UNIT, 1},
    {IDC_M2_TANK_TARGET_LABEL, IDS_OPTIONS_TANK_TARGET_CONCENTRATION, 0},
    {IDC_M2_TANK_PRODUCT_LABEL, IDS_OPTIONS_TANK_PRODUCT, 0},
    {IDC_M2_TANK_FACTOR_LABEL, IDS_OPTIONS_TANK_REFRACTOMETER_FACTOR, 0},
    {IDC_M2_TANK_DELETE, IDS_OPTIONS_TANK_DELETE, 0},
    {IDC_M2_TANK_STORE_NEW, IDS_OPTIONS_TANK_SAVE_NEW, 0},
    {IDC_M2_TANK_APPLY, IDS_OPTIONS_TANK_USE, 0},
};

// Created on kLocalise after the labels, one tooltip per control.
constexpr PageToolTip kToolTips[] = {
    {IDC_M2_TOOL_FORMAT_LABEL, IDS_OPTIONS_TIP_NC_TOOL_FORMAT},
    {IDC_M2_LINE_FORMAT_LABEL, IDS_OPTIONS_TIP_NC_LINE_FORMAT},
    {IDC_M2_EXTERNAL_EDITOR, IDS_OPTIONS_TIP_EXTERNAL_EDITOR},
    {IDC_M2_NOTEPAD, IDS_OPTIONS_TIP_USE_NOTEPAD},
    {IDC_M2_SELECT_EDITOR, IDS_OPTIONS_TIP_CHOOSE_EDITOR},
    {IDC_M2_DWELL_LABEL, IDS_OPTIONS_TIP_DWELL_REVOLUTIONS},
    {IDC_M2_GROUP_NC, IDS_OPTIONS_TIP_GROUP_NC},
    {IDC_M2_TANK_NAME_LABEL, IDS_OPTIONS_TIP_TANK_NAME},
    {IDC_M2_TANK_PRODUCT_LABEL, IDS_OPTIONS_TIP_TANK_PRODUCT},
    {IDC_M2_TANK_FACTOR_LABEL, IDS_OPTIONS_TIP_TANK_REFRACTOMETER_FACTOR},
    {IDC_M2_TANK_DELETE, IDS_OPTIONS_TIP_TANK_DELETE},
    {IDC_M2_TANK_STORE_NEW, IDS_OPTIONS_TIP_TANK_SAVE_NEW},
    {IDC_M2_TANK_APPLY, IDS_OPTIONS_TIP_TANK_USE},
    {IDC_M2_GROUP_KSM, IDS_OPTIONS_TIP_GROUP_COOLANT_TANKS},
    {IDC_M2_COLOUR1, IDS_OPTIONS_TIP_COLOUR_1},
    {IDC_M2_COLOUR2, IDS_OPTIONS_TIP_COLOUR_2},
    {IDC_M2_COLOUR3, IDS_OPTIONS_TIP_COLOUR_3},
    {IDC_M2_COLOUR4, IDS_OPTIONS_TIP_COLOUR_4},
    {IDC_M2_MEM_LABEL, IDS_OPTIONS_TIP_MEM},
};

// These three tables share their index with NcColours and the keyword lists of NcPageView, so
// entry i of each belongs to colour list i.
constexpr int kKeywordFields[kNcColourCount] = {IDC_M2_KEYWORDS1, IDC_M2_KEYWORDS2,
                                                IDC_M2_KEYWORDS3, IDC_M2_KEYWORDS4};
constexpr int kColourButtons[kNcColourCount] = {IDC_M2_COLOUR1, IDC_M2_COLOUR2, IDC_M2_COLOUR3,
                                                IDC_M2_COLOUR4};
constexpr int kSwatches[kNcColourCount] = {IDC_M2_SWATCH1, IDC_M2_SWATCH2, IDC_M2_SWATCH3,
                                           IDC_M2_SWATCH4};

// Characters kept in a tank field as it is typed: lengths take inch
// fractions in inch mode, names anything.
enum class TankFieldKind { Text, Length, Number };

// Ties a tank control to a TankTexts member and to the filtering CheckTankField applies as it is
// typed.
struct TankField {
    int id;
    std::u16string TankTexts::*text;
    TankFieldKind kind;
};
// ShowTank, ReadTankFields, OnEditChange and OnInitDialog all walk this table, so a new tank field
// needs only a row here.
constexpr TankField kTankFields[] = {
    {IDC_M2_TANK_NAME, &TankTexts::name, TankFieldKind::Text},
    {IDC_M2_TANK_PRODUCT, &TankTexts::productName, TankFieldKind::Text},
    {IDC_M2_TANK_LENGTH, &TankTexts::length, TankFieldKind::Length},
    {IDC_M2_TANK_WIDTH, &TankTexts::width, TankFieldKind::Length},
    {IDC_M2_TANK_RADIUS, &TankTexts::cornerRadius, TankFieldKind::Length},
    {IDC_M2_TANK_MAX_FILL, &TankTexts::maxFill, TankFieldKind::Number},
    {IDC_M2_TANK_VOLUME, &TankTexts::volumePerHeightUnit, TankFieldKind::Number},
    {IDC_M2_TANK_HEIGHT_UNIT, &TankTexts::heightUnit, TankFieldKind::Length},
    {IDC_M2_TANK_TARGET, &TankTexts::targetConcentration, TankFieldKind::Number},
    {IDC_M2_TANK_FACTOR, &TankTexts::refractometerFactor, TankFieldKind::Number},
};

// Fields of the NC part that are read when the page is applied.
constexpr int kNcFields[] = {IDC_M2_LINE_FORMAT, IDC_M2_TOOL_FORMAT, IDC_M2_DWELL,
                             IDC_M2_MEM,         IDC_M2_KEYWORDS1,   IDC_M2_KEYWORDS2,
                             IDC_M2_KEYWORDS3,   IDC_M2_KEYWORDS4};

// Long enough that a keyword list of 512 characters or more is seen as such.
constexpr int kKeywordReadChars = 4096;

struct Machine2Page : PageBase {
    int machine = 0;
    // Set by any tank-field change; StoreEditedTank writes the fields into the selected tank only
    // while it is set.
    bool tankEdited = false;
    // The sixteen custom colours that ChooseColorW reads and updates; they last as long as the
    // page object does.
    COLORREF customColours[16] = {};

    MachineProfile& profile() const { return options().Machines[machine]; }
    // Taken from the options on each call, so the volume unit chosen on the general page applies
    // here.
    int32_t volumeUnit() const { return options().VolumeUnit; }
};

// ---------------------------------------------------------------- showing

void ShowEditorControls(HWND page, const EditorControls& e) {
    SetChecked(page, IDC_M2_EXTERNAL_EDITOR, e.externalChecked);
    SetChecked(page, IDC_M2_NOTEPAD, e.notepadChecked);
    EnableControl(page, IDC_M2_SELECT_EDITOR, e.selectEnabled);
    EnableControl(page, IDC_M2_NOTEPAD, e.notepadEnabled);
}

void ShowNcValues(HWND page, Machine2Page& p) {
    // NcPageView holds the stored NC values already in display form.
    const NcPageView v = ShowNcPage(p.profile());
    SetFieldText(page, IDC_M2_LINE_FORMAT, v.lineNumberFormat);
    SetFieldText(page, IDC_M2_TOOL_FORMAT, v.toolLengthFormat);
    SetFieldText(page, IDC_M2_DWELL, v.dwellRevolutions);
    SetFieldText(page, IDC_M2_MEM, v.mem);
    for (int i = 0; i < kNcColourCount; ++i) {
        SetFieldText(page, kKeywordFields[i], v.keywordLists[i]);
    }
    ShowEditorControls(page, v.editor);
}

void FillTankList(HWND page, const Machine2Page& p) {
    // The combo is refilled from the used tanks, and its selection follows KsmSelectedTank.
    FillCombo(page, IDC_M2_TANKS, TankListNames(p.profile()));
    SelectCombo(page, IDC_M2_TANKS, static_cast<int32_t>(p.profile().KsmSelectedTank));
}

void ShowTank(HWND page, Machine2Page& p) {
    const MachineProfile& m = p.profile();
    TankTexts t;
    // A selection beyond the used tanks, for example none used, leaves t empty, so every tank
    // field is cleared.
    if (m.KsmSelectedTank < static_cast<uint32_t>(UsedTankCount(m))) {
        t = ShowTankEntry(m.KsmTanks[m.KsmSelectedTank], p.lengthUnit(), p.volumeUnit());
    }
    // ShowTank also runs inside ShowValues, where filling is already set. Restoring the old value,
    // rather than clearing it, keeps that outer guard until ShowValues ends.
    const bool wasFilling = p.filling;
    p.filling = true;
    for (const TankField& f : kTankFields) {
        SetFieldText(page, f.id, t.*f.text);
    }
    p.filling = wasFilling;
    // The fields now match the stored entry, so there is nothing for StoreEditedTank to write.
    p.tankEdited = false;
}

void ShowValues(HWND page, Machine2Page& p) {
    // The guard covers both nested messages, which SendMessageW runs before returning.
    p.filling = true;
    ShowNcValues(page, p);
    SendMessageW(page, kFillTankList, 0, 0);
    SendMessageW(page, kShowTank, 0, 0);
    p.filling = false;
}

// The volumes are typed in the volume unit of the general page: their labels
// say which, with or without a language library.
void ShowVolumeUnitLabels(HWND page, const Machine2Page& p) {
    // The unit text is looked up for each call, so the labels follow the current language and
    // unit.
    const std::u16string unit = lvt::Text(*p.state, VolumeUnitShortTextId(p.volumeUnit()));
    SetFieldText(page, IDC_M2_TANK_MAX_FILL_LABEL,
                 LabelWithBracketedUnit(lvt::Text(*p.state, IDS_OPTIONS_TANK_MAX_FILL), unit));
    SetFieldText(page, IDC_M2_TANK_VOLUME_LABEL,
                 LabelWithBracketedUnit(lvt::Text(*p.state, IDS_OPTIONS_TANK_VOLUME_PER_HEIGHT), unit));
}

BOOL OnInitDialog(HWND page, LPARAM lp) {
    AppState* s = PageStateFromInit(lp);
    Machine2Page* p = s && s->Options ? new (std::nothrow) Machine2Page : nullptr;
    if (!p) {
        return TRUE;
    }
    AttachPage(page, p, *s, kPageMachine2);
    p->machine = ActiveMachineIndex(*s->Options);
    for (const TankField& f : kTankFields) {
        // Every tank field, names included, takes at most 255 characters.
        SendDlgItemMessageW(page, f.id, EM_LIMITTEXT, 255, 0);
    }
    for (int id : {IDC_M2_LINE_FORMAT, IDC_M2_TOOL_FORMAT, IDC_M2_DWELL, IDC_M2_MEM}) {
        SendDlgItemMessageW(page, id, EM_LIMITTEXT, 255, 0);
    }
    // Values are shown before kLocalise creates the labels and tooltips.
    SendMessageW(page, kShowValues, 0, 0);
    SendMessageW(page, kLocalise, 0, 0);
    return TRUE;
}

// ---------------------------------------------------------------- tanks

TankTexts ReadTankFields(HWND page) {
    // The fields are read as text only; the conversion in the length and volume units is left to
    // StoreSelectedTank and StoreTankAsNew.
    TankTexts t;
    for (const TankField& f : kTankFields) {
        t.*f.text = ReadFieldText(page, f.id);
    }
    return t;
}

// Removes characters that do not belong to the field as the user types.
void CheckTankField(HWND page, Machine2Page& p, const TankField& f) {
    // Name and product fields take any character.
    if (f.kind == TankFieldKind::Text) {
        return;
    }
    // Length fields accept inch fractions when lengthUnit() is 1; all other checked fields use
    // kCheckPositive.
    const bool inchText = f.kind == TankFieldKind::Length && p.lengthUnit() == 1;
    std::u16string text = ReadFieldText(page, f.id);
    // The field is rewritten only when CheckInputText removed something, under filling so its
    // EN_CHANGE is dropped.
    if (CheckInputText(text, false, inchText ? kCheckInchFraction : kCheckPositive).changed) {
        p.filling = true;
        WriteBackField(page, f.id, text);
        p.filling = false;
    }
}

void StoreEditedTank(HWND page, Machine2Page& p) {
    if (p.tankEdited) {
        StoreSelectedTank(p.profile(), ReadTankFields(page), p.lengthUnit(), p.volumeUnit());
        p.tankEdited = false;
    }
}

void StoreTankAsNewEntry(HWND page, Machine2Page& p) {
    // StoreTankAsNew decides alone whether a new entry is added.
    const TankStoreResult r =
        StoreTankAsNew(p.profile(), ReadTankFields(page), p.lengthUnit(), p.volumeUnit());
    // For any other result, the page keeps the typed fields and tankEdited, and shows no message.
    if (r != TankStoreResult::Stored) {
        return;
    }
    p.tankEdited = false;
    // The list is refilled, and the tank selected by StoreTankAsNew is shown.
    SendMessageW(page, kFillTankList, 0, 0);
    SendMessageW(page, kShowTank, 0, 0);
    MarkPageModified(page, p);
}

// The coolant window takes the selected tank when the sheet has closed.
void ApplyTank(HWND page, Machine2Page& p) {
    // Pending edits are stored first, so the coolant window gets the tank as typed.
    StoreEditedTank(page, p);
    if (ApplyTankToCoolantWindow(p.options(), p.profile(), *p.state)) {
        // When the coolant window takes the tank, the whole page is applied and saved through
        // kApply; that result is not checked here.
        SendMessageW(page, kApply, 0, 0);
    }
}

void DeleteTank(HWND page, Machine2Page& p) {
    if (ShowPageMessage(page, *p.state, kDeleteTankQuestion) != IDYES) {
        return;
    }
    // The list is refreshed only when DeleteSelectedTank reports a deletion.
    if (DeleteSelectedTank(p.profile())) {
        SendMessageW(page, kFillTankList, 0, 0);
        SendMessageW(page, kShowTank, 0, 0);
        MarkPageModified(page, p);
    }
}

void OnTankChosen(HWND page, Machine2Page& p) {
    const int32_t position = ComboPosition(page, IDC_M2_TANKS);
    // A negative position is ignored.
    if (position < 0) {
        return;
    }
    // The edits belong to the tank selected before the change, so they are stored before the index
    // moves; otherwise they would be lost or shown on the new tank.
    StoreEditedTank(page, p);
    p.profile().KsmSelectedTank = static_cast<uint32_t>(position);
    SendMessageW(page, kShowTank, 0, 0);
    MarkPageModified(page, p);
}

// ---------------------------------------------------------------- editor, colours

void OnEditorCheckBox(HWND page, Machine2Page& p, EditorCheckBox box, int id) {
    // ToggleEditorCheckBox updates the profile and returns the new state of all four editor
    // controls.
    ShowEditorControls(page, ToggleEditorCheckBox(p.profile(), box, IsChecked(page, id)));
    MarkPageModified(page, p);
}

void ChooseEditor(HWND page, Machine2Page& p) {
    FileDialogSpec spec;
    // The filter needs its embedded null characters. The string_view literal keeps them, because
    // its length comes from the whole literal rather than the first null.
    spec.filter = u"Text Datei (*.exe)\0*.exe\0"sv;
    spec.defaultExtension = L"exe";
    spec.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    const std::u16string path = AskFilePath(*p.state, page, spec);
    // An empty path, for example after cancelling the dialog, changes nothing.
    if (!path.empty()) {
        CopyToFixedText(p.profile().ExternalEditorPath, 256, path);
        MarkPageModified(page, p);
    }
}

void ChooseColour(HWND page, Machine2Page& p, int list) {
    NcColour& c = p.profile().NcColours[list];
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = page;
    // CC_RGBINIT opens the dialog on the list's current colour.
    cc.rgbResult = RGB(c.Red, c.Green, c.Blue);
    cc.lpCustColors = p.customColours;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Cancel leaves the colour and the modified flag as they were.
    if (!ChooseColorW(&cc)) {
        return;
    }
    c = {GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult)};
    // All four swatches are invalidated, and each one is redrawn through WM_DRAWITEM and
    // DrawSwatch.
    for (int id : kSwatches) {
        InvalidateRect(GetDlgItem(page, id), nullptr, TRUE);
    }
    MarkPageModified(page, p);
}

// Draws an owner-drawn swatch in its list's colour; for any control that is not a swatch it
// returns false, and Dispatch then returns FALSE.
bool DrawSwatch(const Machine2Page& p, const DRAWITEMSTRUCT& d) {
    for (int i = 0; i < kNcColourCount; ++i) {
        if (static_cast<int>(d.CtlID) != kSwatches[i]) {
            continue;
        }
        const NcColour& c = p.profile().NcColours[i];
        // A brush is created and deleted for each paint; the stock black brush for the frame is
        // not deleted.
        HBRUSH fill = CreateSolidBrush(RGB(c.Red, c.Green, c.Blue));
        FillRect(d.hDC, &d.rcItem, fill);
        DeleteObject(fill);
        FrameRect(d.hDC, &d.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- commands

bool OnEditChange(HWND page, Machine2Page& p, int id) {
    // A tank field is filtered, then flagged for StoreEditedTank, and the page is marked modified.
    for (const TankField& f : kTankFields) {
        if (f.id == id) {
            CheckTankField(page, p, f);
            p.tankEdited = true;
            MarkPageModified(page, p);
            return true;
        }
    }
    // Dwell revolutions are filtered to positive input as they are typed; the other NC fields are
    // read only at apply.
    if (id == IDC_M2_DWELL) {
        std::u16string text = ReadFieldText(page, id);
        if (CheckInputText(text, false, kCheckPositive).changed) {
            p.filling = true;
            WriteBackField(page, id, text);
            p.filling = false;
        }
    }
    // Any other edit, including the keyword lists and formats, only marks the page modified.
    MarkPageModified(page, p);
    return true;
}

bool OnColourButton(HWND page, int id) {
    for (int i = 0; i < kNcColourCount; ++i) {
        if (kColourButtons[i] == id) {
            // The colour dialog is reached through a page message, like the other buttons.
            SendMessageW(page, kChooseColour1 + static_cast<UINT>(i), 0, 0);
            return true;
        }
    }
    return false;
}

void OnButton(HWND page, Machine2Page& p, int id) {
    switch (id) {
    case IDC_M2_EXTERNAL_EDITOR: OnEditorCheckBox(page, p, EditorCheckBox::External, id); return;
    case IDC_M2_NOTEPAD: OnEditorCheckBox(page, p, EditorCheckBox::Notepad, id); return;
    case IDC_M2_SELECT_EDITOR: SendMessageW(page, kChooseEditor, 0, 0); return;
    case IDC_M2_TANK_STORE_NEW: SendMessageW(page, kStoreTankAsNew, 0, 0); return;
    case IDC_M2_TANK_APPLY: SendMessageW(page, kApplyTank, 0, 0); return;
    case IDC_M2_TANK_DELETE: SendMessageW(page, kDeleteTank, 0, 0); return;
    // Any other button that is not a colour button is ignored.
    default: OnColourButton(page, id); return;
    }
}

BOOL OnCommand(HWND page, Machine2Page& p, WPARAM wp) {
    const int id = LOWORD(wp);
    // This page has no menu branch, so every command is dropped while filling.
    if (p.filling) {
        return TRUE;
    }
    switch (HIWORD(wp)) {
    case CBN_SELCHANGE:
        // Only the tank combo reacts to a selection change.
        if (id == IDC_M2_TANKS) {
            OnTankChosen(page, p);
        }
        break;
    case EN_CHANGE: OnEditChange(page, p, id); break;
    case BN_CLICKED: OnButton(page, p, id); break;
    default: return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- apply

// Returns whether the page may close.
bool Apply(HWND page, Machine2Page& p) {
    std::array<std::u16string, kNcColourCount> lists;
    for (int i = 0; i < kNcColourCount; ++i) {
        lists[i] = ReadFieldText(page, kKeywordFields[i], kKeywordReadChars);
    }
    const std::u16string line = ReadFieldText(page, IDC_M2_LINE_FORMAT);
    const std::u16string tool = ReadFieldText(page, IDC_M2_TOOL_FORMAT);
    const std::u16string dwell = ReadFieldText(page, IDC_M2_DWELL);
    const std::u16string mem = ReadFieldText(page, IDC_M2_MEM);
    // ApplyNcPage checks and stores the formats, dwell, *Mem and the four keyword lists.
    NcPageInput in{line, tool, dwell, mem, {lists[0], lists[1], lists[2], lists[3]}};
    const NcApplyResult r = ApplyNcPage(p.profile(), in);
    // A refused NC part stops the apply before the tank is stored; PageModified stays set, and the
    // page stays open.
    if (!r.ok()) {
        ShowPageMessage(page, *p.state, NcKeywordListMessage(r.code));
        return false;
    }
    // The tank is stored only after the NC part has succeeded.
    StoreEditedTank(page, p);
    p.options().PageModified[kPageMachine2] = 0;
    SaveNow(*p.state);
    return true;
}

INT_PTR OnNotify(HWND page, Machine2Page& p, const NMHDR& n) {
    // FALSE lets the page become active.
    if (n.code == PSN_SETACTIVE) {
        ShowVolumeUnitLabels(page, p); // the general page may have changed the unit
        return FALSE;
    }
    if (n.code != PSN_APPLY) {
        return FALSE;
    }
    // Only a page the user changed is stored again: the fields show rounded
    // values (dwell revolutions "%4.2f") that must not replace the stored ones.
    if (!p.options().PageModified[kPageMachine2]) {
        // An unmodified page passes without reading any field.
        return PageNotifyResult(page, PSNRET_NOERROR);
    }
    return PageNotifyResult(page, Apply(page, p) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
}

bool OnPageMessage(HWND page, Machine2Page& p, UINT msg, INT_PTR* result) {
    // Handles the whole range of colour messages, one per list, before the switch.
    if (msg >= kChooseColour1 && msg < kChooseColour1 + kNcColourCount) {
        ChooseColour(page, p, static_cast<int>(msg - kChooseColour1));
        return true;
    }
    switch (msg) {
    case kShowValues: ShowValues(page, p); return true;
    case kLocalise:
        LocaliseLabels(page, *p.state, kLabels, std::size(kLabels));
        ShowVolumeUnitLabels(page, p);
        CreatePageToolTips(page, p, kToolTips, std::size(kToolTips));
        return true;
    // Unlike PSN_APPLY, kApply runs Apply even when PageModified is not set.
    case kApply: *result = PageNotifyResult(page, Apply(page, p) ? TRUE : FALSE); return true;
    case kFillTankList: FillTankList(page, p); return true;
    case kShowTank: ShowTank(page, p); return true;
    case kStoreTank: StoreEditedTank(page, p); return true;
    case kStoreTankAsNew: StoreTankAsNewEntry(page, p); return true;
    case kApplyTank: ApplyTank(page, p); return true;
    case kDeleteTank: DeleteTank(page, p); return true;
    case kChooseEditor: ChooseEditor(page, p); return true;
    default: return false;
    }
}

INT_PTR Dispatch(HWND page, Machine2Page& p, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: return OnCommand(page, p, wp);
    case WM_NOTIFY: return OnNotify(page, p, *reinterpret_cast<const NMHDR*>(lp));
    case WM_DRAWITEM:
        // WM_DRAWITEM gets TRUE only for a swatch DrawSwatch painted.
        return DrawSwatch(p, *reinterpret_cast<const DRAWITEMSTRUCT*>(lp)) ? TRUE : FALSE;
    default: break;
    }
    // Page messages return TRUE by default; kApply replaces that with its own result.
    INT_PTR result = TRUE;
    return OnPageMessage(page, p, msg, &result) ? result : FALSE;
}

} // namespace

INT_PTR CALLBACK Machine2PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    return PageProc<Machine2Page, OnInitDialog, Dispatch>(page, msg, wp, lp);
}

} // namespace lvt
