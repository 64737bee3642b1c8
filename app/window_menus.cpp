/*
 * Maps menu command ids to actions for the function windows' menu bars and edit context menus.
 * Each window's row holds one command id per column, and the same column index picks the window
 * that command opens from kColumnTargets; a window's own column holds 0. ResolveMenuCommand checks
 * the shared machine-command range first, then searches the row, and turns the column into opening
 * another window, with its open message taken from the window table, or into showing Options. Item
 * texts come from the window table's menuTextId or from fixed string ids, and edit menus are
 * looked up by window code, most windows sharing one standard set.
 */
#include "app/window_menus.h"

#include "app/window_table.h"
#include "resources/menu_ids.h"

namespace lvt {
namespace {

// Window opened by each column (kMenuOptions opens the Options dialog).
constexpr uint32_t kColumnTargets[kMenuColumnCount] = {
    kWindowSdr, kWindowKsm, kWindowTa,   kWindowRs232, kWindowTdw, kWindowSln, kWindowAmdws,
    kWindowPsh, kWindowGal, kWindowStft, kWindowFla,   kWindowBtb, kWindowMic, 0,
};

// Rows in column order: SDR KSM TA RS232 TDW SLN AMDWS PSH GAL STFT FLA BTB MIC Options.
const WindowMenu kMenus[] = {
    {kWindowSdr,
     true,
     {0, IDM_SDR_KSM, IDM_SDR_TA, IDM_SDR_RS232, IDM_SDR_TDW, IDM_SDR_SLN, IDM_SDR_AMDWS,
      IDM_SDR_PSH, IDM_SDR_GAL, IDM_SDR_STFT, IDM_SDR_FLA, IDM_SDR_BTB, IDM_SDR_MIC,
      IDM_SDR_OPTIONS}},
    {kWindowRs232,
     true,
     {IDM_RS232_SDR, IDM_RS232_KSM, IDM_RS232_TA, 0, IDM_RS232_TDW, IDM_RS232_SLN, IDM_RS232_AMDWS,
      IDM_RS232_PSH, IDM_RS232_GAL, IDM_RS232_STFT, IDM_RS232_FLA, IDM_RS232_BTB, IDM_RS232_MIC,
      IDM_RS232_OPTIONS}},
    {kWindowKsm,
     true,
     {IDM_KSM_SDR, 0, IDM_KSM_TA, IDM_KSM_RS232, IDM_KSM_TDW, IDM_KSM_SLN, IDM_KSM_AMDWS,
      IDM_KSM_PSH, IDM_KSM_GAL, IDM_KSM_STFT, IDM_KSM_FLA, IDM_KSM_BTB, IDM_KSM_MIC,
      IDM_KSM_OPTIONS}},
    {kWindowTa,
     true,
     {IDM_TA_SDR, IDM_TA_KSM, 0, IDM_TA_RS232, IDM_TA_TDW, IDM_TA_SLN, IDM_TA_AMDWS, IDM_TA_PSH,
      IDM_TA_GAL, IDM_TA_STFT, IDM_TA_FLA, IDM_TA_BTB, IDM_TA_MIC, IDM_TA_OPTIONS}},
    {kWindowFla,
     false,
     {IDM_FLA_SDR, IDM_FLA_KSM, IDM_FLA_TA, IDM_FLA_RS232, IDM_FLA_TDW, IDM_FLA_SLN, IDM_FLA_AMDWS,
      IDM_FLA_PSH, IDM_FLA_GAL, IDM_FLA_STFT, 0, IDM_FLA_BTB, IDM_FLA_MIC, IDM_FLA_OPTIONS}},
    {kWindowStft,
     false,
     {IDM_STFT_SDR, IDM_STFT_KSM, IDM_STFT_TA, IDM_STFT_RS232, IDM_STFT_TDW, IDM_STFT_SLN,
      IDM_STFT_AMDWS, IDM_STFT_PSH, IDM_STFT_GAL, 0, IDM_STFT_FLA, IDM_STFT_BTB, IDM_STFT_MIC,
      IDM_STFT_OPTIONS}},
    {kWindowSln,
     false,
     {IDM_SLN_SDR, IDM_SLN_KSM, IDM_SLN_TA, IDM_SLN_RS232, IDM_SLN_TDW, 0, IDM_SLN_AMDWS,
      IDM_SLN_PSH, IDM_SLN_GAL, IDM_SLN_STFT, IDM_SLN_FLA, IDM_SLN_BTB, IDM_SLN_MIC,
      IDM_SLN_OPTIONS}},
    {kWindowBtb,
     false,
     {IDM_BTB_SDR, IDM_BTB_KSM, IDM_BTB_TA, IDM_BTB_RS232, IDM_BTB_TDW, IDM_BTB_SLN, IDM_BTB_AMDWS,
      IDM_BTB_PSH, IDM_BTB_GAL, IDM_BTB_STFT, IDM_BTB_FLA, 0, IDM_BTB_MIC, IDM_BTB_OPTIONS}},
    {kWindowAmdws,
     false,
     {IDM_AMDWS_SDR, IDM_AMDWS_KSM, IDM_AMDWS_TA, IDM_AMDWS_RS232, IDM_AMDWS_TDW, IDM_AMDWS_SLN, 0,
      IDM_AMDWS_PSH, IDM_AMDWS_GAL, IDM_AMDWS_STFT, IDM_AMDWS_FLA, IDM_AMDWS_BTB, IDM_AMDWS_MIC,
      IDM_AMDWS_OPTIONS}},
    {kWindowPsh,
     true,
     {IDM_PSH_SDR, IDM_PSH_KSM, IDM_PSH_TA, IDM_PSH_RS232, IDM_PSH_TDW, IDM_PSH_SLN, IDM_PSH_AMDWS,
      0, IDM_PSH_GAL, IDM_PSH_STFT, IDM_PSH_FLA, IDM_PSH_BTB, IDM_PSH_MIC, IDM_PSH_OPTIONS}},
    {kWindowTdw,
     true,
     {IDM_TDW_SDR, IDM_TDW_KSM, IDM_TDW_TA, IDM_TDW_RS232, 0, IDM_TDW_SLN, IDM_TDW_AMDWS,
      IDM_TDW_PSH, IDM_TDW_GAL, IDM_TDW_STFT, IDM_TDW_FLA, IDM_TDW_BTB, IDM_TDW_MIC,
      IDM_TDW_OPTIONS}},
    {kWindowGal,
     false,
     {IDM_GAL_SDR, IDM_GAL_KSM, IDM_GAL_TA, IDM_GAL_RS232, IDM_GAL_TDW, IDM_GAL_SLN, IDM_GAL_AMDWS,
      IDM_GAL_PSH, 0, IDM_GAL_STFT, IDM_GAL_FLA, IDM_GAL_BTB, IDM_GAL_MIC, IDM_GAL_OPTIONS}},
};

// Column of commandId in the window's row, or kMenuColumnCount.
uint32_t FindColumn(const WindowMenu& menu, uint32_t commandId) {
    // The guard is needed because each row holds 0 in its own window's column; without it a zero
    // id would match that column and resolve to reopening the same window.
    if (commandId == 0) {
        return kMenuColumnCount;
    }
    for (uint32_t c = 0; c < kMenuColumnCount; ++c) {
        if (menu.commands[c] == commandId) {
            return c;
        }
    }
    // Reached for ids from another window's row or from outside the menu, so callers treat this
    // value as "no column".
    return kMenuColumnCount;
}

// Windows without paired fields use this set: no paired resource and no clear-pair item, both
// given as 0, which EditMenuTextId never matches.
const EditMenu kStandardEditMenu = {IDR_EDIT_MENU_STANDARD,
                                    0,
                                    IDM_EDIT_STANDARD_CALCULATE,
                                    IDM_EDIT_STANDARD_COPY,
                                    IDM_EDIT_STANDARD_PASTE,
                                    IDM_EDIT_STANDARD_CLEAR,
                                    0};

// Pairs a window code with its edit menu for the linear search in FindEditMenu.
struct EditMenuOfWindow {
    uint32_t code;
    EditMenu menu;
};

// RS232 and MIC have no entry, so FindEditMenu returns nullptr for them. TDW only offers Copy.
const EditMenuOfWindow kEditMenus[] = {
    {kWindowSdr, kStandardEditMenu},
    {kWindowKsm, kStandardEditMenu},
    {kWindowTa, kStandardEditMenu},
    {kWindowPsh, kStandardEditMenu},
    {kWindowBtb, kStandardEditMenu},
    {kWindowStft, kStandardEditMenu},
    {kWindowAmdws,
     {IDR_EDIT_MENU_AMDWS, IDR_EDIT_MENU_AMDWS_PAIRED, IDM_EDIT_AMDWS_CALCULATE,
      IDM_EDIT_AMDWS_COPY, IDM_EDIT_AMDWS_PASTE, IDM_EDIT_AMDWS_CLEAR, IDM_EDIT_AMDWS_CLEAR_PAIR}},
    {kWindowSln,
     {IDR_EDIT_MENU_SLN, IDR_EDIT_MENU_SLN_PAIRED, IDM_EDIT_SLN_CALCULATE, IDM_EDIT_SLN_COPY,
      IDM_EDIT_SLN_PASTE, IDM_EDIT_SLN_CLEAR, IDM_EDIT_SLN_CLEAR_PAIR}},
    {kWindowFla,
     {IDR_EDIT_MENU_FLA, IDR_EDIT_MENU_FLA_PAIRED, IDM_EDIT_FLA_CALCULATE, IDM_EDIT_FLA_COPY,
      IDM_EDIT_FLA_PASTE, IDM_EDIT_FLA_CLEAR, IDM_EDIT_FLA_CLEAR_PAIR}},
    {kWindowGal,
     {IDR_EDIT_MENU_GAL, 0, IDM_EDIT_GAL_CALCULATE, IDM_EDIT_GAL_COPY, IDM_EDIT_GAL_PASTE,
      IDM_EDIT_GAL_CLEAR, 0}},
    {kWindowTdw, {IDR_EDIT_MENU_TDW, 0, 0, IDM_EDIT_TDW_COPY, 0, 0, 0}},
};

// Has no calculate item, only copy, paste and clear field.
const EditMenu kToolDataEditMenu = {
    IDR_EDIT_MENU_TOOL_DATA,  0, 0, IDM_EDIT_TOOL_DATA_COPY, IDM_EDIT_TOOL_DATA_PASTE,
    IDM_EDIT_TOOL_DATA_CLEAR, 0};

} // namespace

const WindowMenu* WindowMenusBegin() {
    return kMenus;
}
const WindowMenu* WindowMenusEnd() {
    // One past the last row, so callers can loop over every row like a range.
    return kMenus + sizeof kMenus / sizeof kMenus[0];
}

// Linear search by window code; the row order has no effect on the result.
const WindowMenu* FindWindowMenu(uint32_t code) {
    for (const WindowMenu& m : kMenus) {
        if (m.code == code) {
            return &m;
        }
    }
    return nullptr;
}

// Also returns 0 for the Options column, whose kColumnTargets entry is 0, and for any column out
// of range.
uint32_t MenuColumnTarget(MenuColumn column) {
    return column < kMenuColumnCount ? kColumnTargets[column] : 0;
}

MenuCommand ResolveMenuCommand(uint32_t windowCode, uint32_t commandId) {
    MenuCommand result;
    const WindowMenu* menu = FindWindowMenu(windowCode);
    if (!menu) {
        return result;
    }
    // Machine ids come before the row search because they share one id range across all windows.
    // In a window without a machine menu they are consumed and produce no action rather than being
    // matched against the row.
    const int machine = MachineCommandIndex(commandId);
    if (machine >= 0) {
        if (menu->hasMachineMenu) {
            result.action = MenuAction::SelectMachine;
            result.machine = static_cast<uint32_t>(machine);
        }
        return result;
    }
    const uint32_t column = FindColumn(*menu, commandId);
    // Options is tested before the range check because it is a valid column whose target is 0, not
    // a window.
    if (column == kMenuOptions) {
        result.action = MenuAction::ShowOptions;
    } else if (column < kMenuColumnCount) {
        // A column whose target code is missing from the window table leaves the result without an
        // action.
        const FunctionWindowInfo* target = FindWindowByCode(kColumnTargets[column]);
        if (target) {
            result.action = MenuAction::OpenWindow;
            result.targetCode = target->code;
            result.openMessage = target->openMessage;
        }
    }
    return result;
}

uint32_t MenuCommandTextId(uint32_t windowCode, uint32_t commandId) {
    const WindowMenu* menu = FindWindowMenu(windowCode);
    if (!menu) {
        return 0;
    }
    const uint32_t column = FindColumn(*menu, commandId);
    // Options has no window table entry, so its text is a fixed string id.
    if (column == kMenuOptions) {
        return IDS_MENU_OPTIONS;
    }
    if (column >= kMenuColumnCount) {
        return 0;
    }
    const FunctionWindowInfo* target = FindWindowByCode(kColumnTargets[column]);
    return target ? target->menuTextId : 0;
}

// out must have room for three entries; the machine-selection entry is added only for windows with
// a machine menu, so the result is 2 or 3.
size_t SubMenuTexts(const WindowMenu& menu, SubMenuText out[3]) {
    size_t n = 0;
    out[n++] = {kMachineFunctionsPosition, IDS_MENU_MACHINE_FUNCTIONS};
    out[n++] = {kDesignFunctionsPosition, IDS_MENU_DESIGN_FUNCTIONS};
    if (menu.hasMachineMenu) {
        out[n++] = {kSelectMachinePosition, IDS_MENU_SELECT_MACHINE};
    }
    return n;
}

std::u16string MachineItemText(const char16_t* machineName, size_t capacity,
                               const std::u16string& emptyText) {
    size_t length = 0;
    // The name buffer need not be terminated: the scan stops at capacity. For example, a capacity
    // of 8 holding u"Mill" and a terminator gives length 4.
    while (length < capacity && machineName[length] != u'\0') {
        ++length;
    }
    // A blank name, whose first character is the terminator, shows emptyText so the menu item
    // never has an empty label.
    return length == 0 ? emptyText : std::u16string(machineName, length);
}

// The range is half-open: kMachineCommandFirst + 2 gives 2, and kMachineCommandFirst +
// kMachineCommandCount gives -1.
int MachineCommandIndex(uint32_t commandId) {
    if (commandId < kMachineCommandFirst ||
        commandId >= kMachineCommandFirst + kMachineCommandCount) {
        return -1;
    }
    return static_cast<int>(commandId - kMachineCommandFirst);
}

// The anchor is a fixed offset from the window's top-left corner and does not depend on the
// window's size.
MenuPoint MenuAnchor(const WindowRect& windowRect) {
    return {windowRect.left + 500, windowRect.top + 540};
}

const EditMenu* FindEditMenu(uint32_t windowCode) {
    for (const EditMenuOfWindow& e : kEditMenus) {
        if (e.code == windowCode) {
            return &e.menu;
        }
    }
    return nullptr;
}

const EditMenu& ToolDataEditMenu() {
    return kToolDataEditMenu;
}

uint32_t EditMenuTextId(const EditMenu& menu, uint32_t commandId) {
    // Absent items are stored as 0, so without this guard a zero id would match the first absent
    // item and get its text.
    if (commandId == 0) {
        return 0;
    }
    const struct {
        uint32_t id;
        uint32_t text;
    } items[] = {
        {menu.calculate, IDS_CALCULATE},
        {menu.copy, IDS_COPY},
        {menu.paste, IDS_PASTE},
        {menu.clearField, IDS_CLEAR_FIELD},
        {menu.clearPair, IDS_CLEAR_PAIRED_FIELDS},
    };
    // The first matching item wins. The ids within one menu are distinct, so the order matters
    // only for the 0 entries excluded above.
    for (const auto& item : items) {
        if (item.id == commandId) {
            return item.text;
        }
    }
    return 0;
}

} // namespace lvt
