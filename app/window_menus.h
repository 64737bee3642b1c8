#pragma once
// The "Menü" popup of the function windows and the context menus of their
// edit fields: which command of which window opens which function, the
// Options command, the machine selection, the texts that replace the built-in
// ones when a language library is loaded, and where the popup appears.
//
// Functions are grouped as the popup shows them: machine functions (cutting
// data, coolant, dividing head, serial transfer, tool database, sine bar,
// eccentric turning, parallel blocks, cut to length) and design functions
// (dowel pins, flanges, drilling depths).
#include "app/app_state.h"
#include "text_ids.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lvt {

// Columns of a window's command row, in the order the popup lists them.
enum MenuColumn : uint8_t {
    kMenuSdr,
    kMenuKsm,
    kMenuTa,
    kMenuRs232,
    kMenuTdw,
    kMenuSln,
    kMenuAmdws,
    kMenuPsh,
    kMenuGal,
    kMenuStft,
    kMenuFla,
    kMenuBtb,
    kMenuMic,
    kMenuOptions,
    kMenuColumnCount
};

constexpr uint32_t kFirstDesignColumn = kMenuStft; // columns before it are machine functions

// The item text of a machine without a name. (The function-window chrome
// still reads it under this name.)
constexpr uint32_t kTextEmptyMachine = IDS_MENU_EMPTY_MACHINE;

// Positions of the sub-menus inside the popup.
constexpr uint32_t kMachineFunctionsPosition = 0;
constexpr uint32_t kDesignFunctionsPosition = 1;
constexpr uint32_t kSelectMachinePosition = 4;

constexpr uint32_t kMachineCommandFirst = 45670; // + machine index 0..9
constexpr uint32_t kMachineCommandCount = 10;

struct WindowMenu {
    uint32_t code;                       // window code = menu resource ID = "Menü" button ID
    bool hasMachineMenu;                 // "Maschine wählen..." with the ten machine items
    uint16_t commands[kMenuColumnCount]; // 0 in the window's own column
};

const WindowMenu* WindowMenusBegin();
const WindowMenu* WindowMenusEnd();
// nullptr for a code without a popup menu (the calculations plug-in has its own).
const WindowMenu* FindWindowMenu(uint32_t code);

// Window code opened by a function column (kMenuMic: the calculations); 0 for
// kMenuOptions.
uint32_t MenuColumnTarget(MenuColumn column);

enum class MenuAction : uint8_t { None, OpenWindow, ShowOptions, SelectMachine };

struct MenuCommand {
    MenuAction action = MenuAction::None;
    uint32_t targetCode = 0;  // OpenWindow: the window to open
    uint32_t openMessage = 0; // OpenWindow: the message that opens it
    uint32_t machine = 0;     // SelectMachine: 0..9
};

// What command commandId does in the popup of window windowCode. Machine
// items count only in windows that have the machine sub-menu.
MenuCommand ResolveMenuCommand(uint32_t windowCode, uint32_t commandId);

// String ID of a command item of the window's popup (the name of the function
// it opens, or IDS_MENU_OPTIONS); 0 when commandId is not such an item.
uint32_t MenuCommandTextId(uint32_t windowCode, uint32_t commandId);

struct SubMenuText {
    uint32_t position;
    uint32_t textId;
};

// The sub-menus of the window's popup with their string IDs; returns how many
// entries of out (room for 3) were filled.
size_t SubMenuTexts(const WindowMenu& menu, SubMenuText out[3]);

// Machine item text: the machine's name (a fixed field, read up to its
// terminator or capacity) or, when that is empty, emptyText.
std::u16string MachineItemText(const char16_t* machineName, size_t capacity,
                               const std::u16string& emptyText);

// -1 unless commandId is one of the ten machine items.
int MachineCommandIndex(uint32_t commandId);

struct MenuPoint {
    int32_t x;
    int32_t y;
};

// Where the popup opens: 500 right of and 540 below the window's top-left
// corner; the popup's bottom edge sits at that point.
MenuPoint MenuAnchor(const WindowRect& windowRect);

// ---------------------------------------------------------------- edit fields

// A window's edit-field context menu; an item ID of 0 is not in the menu.
struct EditMenu {
    uint32_t menu;       // menu resource of the ordinary fields
    uint32_t pairedMenu; // menu resource of the paired fields, 0 when none
    uint32_t calculate;
    uint32_t copy;
    uint32_t paste;
    uint32_t clearField;
    uint32_t clearPair; // only in pairedMenu
};

// nullptr for a window without edit-field menu.
const EditMenu* FindEditMenu(uint32_t windowCode);
// The tool data dialog has no window code.
const EditMenu& ToolDataEditMenu();

// String ID of an item of the menu (IDS_CALCULATE, IDS_COPY, IDS_PASTE,
// IDS_CLEAR_FIELD, IDS_CLEAR_PAIRED_FIELDS); 0 when commandId is not one of its
// items.
uint32_t EditMenuTextId(const EditMenu& menu, uint32_t commandId);

} // namespace lvt
