/*
 * Checks the fixed popup-menu tables of the app windows: each window's command IDs, what each ID
 * resolves to, its label text, the machine-selection items, submenu labels, menu placement and
 * edit menus. The local tables kRows and kColumns restate the expected layout, and column c of a
 * row lines up with entry c of kColumns. The tests walk these tables and compare them with
 * FindWindowMenu, ResolveMenuCommand, MenuCommandTextId, SubMenuTexts and FindEditMenu. A command
 * ID is resolved only within the menu of the window given with it.
 */
#include "app/window_menus.h"

#include "app/messages.h"
#include "app/window_table.h"

#include <gtest/gtest.h>

#include <set>

namespace lvt {
namespace {

// The command IDs per window as the popup menus carry them, in the columns
// SDR KSM TA RS232 TDW SLN AMDWS PSH GAL STFT FLA BTB MIC Options (0: the
// window's own function).
struct Row {
    uint32_t code;
    // True for windows whose menu also offers machine selection.
    bool machineMenu;
    // Indices 0 to 12 follow kColumns, and index 13 is the Options command. A 0 marks the window's
    // own column.
    uint32_t ids[14];
};

// Twelve rows, one per menu the program defines. Each row has exactly one 0, in the column of its
// own window.
const Row kRows[] = {
    {kWindowSdr, true, {0, 153, 155, 154, 167, 160, 162, 163, 168, 158, 169, 161, 165, 156}},
    {kWindowRs232, true, {170, 171, 172, 0, 184, 177, 179, 180, 185, 175, 176, 178, 182, 173}},
    {kWindowKsm, true, {190, 0, 192, 191, 204, 197, 199, 200, 205, 195, 196, 198, 202, 193}},
    {kWindowTa, true, {210, 211, 0, 212, 225, 218, 220, 221, 226, 216, 217, 219, 223, 214}},
    {kWindowFla, false, {260, 261, 263, 262, 274, 268, 270, 271, 275, 266, 0, 269, 273, 264}},
    {kWindowStft, false, {240, 241, 243, 242, 254, 248, 250, 251, 255, 0, 247, 249, 253, 244}},
    {kWindowSln, false, {300, 301, 303, 302, 314, 0, 310, 311, 315, 306, 307, 309, 313, 304}},
    {kWindowBtb, false, {320, 321, 323, 322, 334, 328, 330, 331, 335, 326, 327, 0, 333, 324}},
    {kWindowAmdws, false, {340, 341, 343, 342, 353, 348, 0, 350, 354, 346, 347, 349, 352, 344}},
    {kWindowPsh, true, {360, 361, 363, 362, 374, 368, 370, 0, 375, 366, 367, 369, 372, 364}},
    {kWindowTdw, true, {436, 437, 439, 438, 0, 444, 446, 450, 451, 442, 443, 445, 448, 440}},
    {kWindowGal, false, {586, 587, 589, 588, 601, 594, 596, 600, 0, 592, 593, 595, 598, 590}},
};

// One menu column: the window a command opens, the message that opens it and the text ID of its
// label.
struct Column {
    uint32_t target;
    uint32_t openMessage;
    uint32_t textId;
};

// Same order as the first 13 entries of Row::ids. Options has no entry because it opens no window.
const Column kColumns[13] = {
    {kWindowSdr, UM_OPEN_SDR, IDS_WINDOW_SDR},
    {kWindowKsm, UM_OPEN_KSM, IDS_WINDOW_KSM},
    {kWindowTa, UM_OPEN_TA, IDS_WINDOW_TA},
    {kWindowRs232, UM_OPEN_RS232, IDS_WINDOW_RS232},
    {kWindowTdw, UM_OPEN_TDW, IDS_WINDOW_TDW},
    {kWindowSln, UM_OPEN_SLN, IDS_WINDOW_SLN},
    {kWindowAmdws, UM_OPEN_AMDWS, IDS_WINDOW_AMDWS},
    {kWindowPsh, UM_OPEN_PSH, IDS_WINDOW_PSH},
    {kWindowGal, UM_OPEN_GAL, IDS_WINDOW_GAL},
    {kWindowStft, UM_OPEN_STFT, IDS_WINDOW_STFT},
    {kWindowFla, UM_OPEN_FLA, IDS_WINDOW_FLA},
    {kWindowBtb, UM_OPEN_BTB, IDS_WINDOW_BTB},
    {kWindowMic, UM_OPEN_MIC, IDS_WINDOW_MIC},
};

// Every non-zero ID must open its column's window with that column's message and label. A 0 may
// appear only in the window's own column, and index 13 must open the options.
TEST(WindowMenus, EveryCommandOpensItsTargetAndTheOwnFunctionIsMissing) {
    // Makes sure kRows covers every menu that the program defines.
    ASSERT_EQ(WindowMenusEnd() - WindowMenusBegin(), 12);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        const WindowMenu* menu = FindWindowMenu(row.code);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->hasMachineMenu, row.machineMenu);
        for (uint32_t c = 0; c < 13; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(menu->commands[c], row.ids[c]);
            if (row.ids[c] == 0) {
                EXPECT_EQ(kColumns[c].target, row.code); // only the own function is left out
                continue;
            }
            const MenuCommand cmd = ResolveMenuCommand(row.code, row.ids[c]);
            EXPECT_EQ(cmd.action, MenuAction::OpenWindow);
            EXPECT_EQ(cmd.targetCode, kColumns[c].target);
            EXPECT_EQ(cmd.openMessage, kColumns[c].openMessage);
            EXPECT_EQ(MenuCommandTextId(row.code, row.ids[c]), kColumns[c].textId);
        }
        EXPECT_EQ(ResolveMenuCommand(row.code, row.ids[13]).action, MenuAction::ShowOptions);
        EXPECT_EQ(MenuCommandTextId(row.code, row.ids[13]), IDS_MENU_OPTIONS);
    }
}

// Within one menu, the IDs must be distinct. They must lie outside the window-code range used by
// the Menü buttons and must not be machine-selection IDs, so each ID has one meaning.
TEST(WindowMenus, CommandIdsAreUniqueAndApartFromButtonsAndMachineItems) {
    for (const WindowMenu* m = WindowMenusBegin(); m != WindowMenusEnd(); ++m) {
        SCOPED_TRACE(m->code);
        std::set<uint32_t> seen;
        for (uint16_t id : m->commands) {
            if (id == 0) {
                continue;
            }
            EXPECT_TRUE(seen.insert(id).second) << id;
            // the "Menü" buttons
            EXPECT_FALSE(id >= kFirstWindowCode && id <= kLastWindowCode) << id;
            EXPECT_EQ(MachineCommandIndex(id), -1) << id;
        }
        // 14 entries less the single 0 leave 13 distinct IDs.
        EXPECT_EQ(seen.size(), 13u);
    }
}

// An ID of another window's menu, ID 0 and the plug-in window, which has no table entry, all give
// no action and text ID 0.
TEST(WindowMenus, CommandsOfAnotherWindowOrUnknownCodesDoNothing) {
    EXPECT_EQ(ResolveMenuCommand(kWindowSdr, 171).action, MenuAction::None); // 171: RS232
    EXPECT_EQ(ResolveMenuCommand(kWindowSdr, 0).action, MenuAction::None);
    // the plug-in has its own menu
    EXPECT_EQ(ResolveMenuCommand(kWindowMic, 165).action, MenuAction::None);
    EXPECT_EQ(FindWindowMenu(kWindowMic), nullptr);
    EXPECT_EQ(MenuCommandTextId(kWindowSdr, 171), 0u);
}

// IDs 45670 to 45679 select machines 0 to 9, but only in windows with the machine menu. The
// neighbours 45669 and 45680 select nothing.
TEST(WindowMenus, MachineItemsSelectOnlyInWindowsWithTheMachineMenu) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        for (uint32_t i = 0; i < 10; ++i) {
            const MenuCommand cmd = ResolveMenuCommand(row.code, 45670 + i);
            if (row.machineMenu) {
                EXPECT_EQ(cmd.action, MenuAction::SelectMachine);
                EXPECT_EQ(cmd.machine, i);
            } else {
                EXPECT_EQ(cmd.action, MenuAction::None);
            }
        }
        EXPECT_EQ(ResolveMenuCommand(row.code, 45669).action, MenuAction::None);
        EXPECT_EQ(ResolveMenuCommand(row.code, 45680).action, MenuAction::None);

        SubMenuText subs[3];
        // Returns how many entries it wrote. Three slots hold the largest case: submenus at
        // positions 0 and 1, plus 4 when machine selection is present.
        const size_t n = SubMenuTexts(*FindWindowMenu(row.code), subs);
        ASSERT_EQ(n, row.machineMenu ? 3u : 2u);
        EXPECT_EQ(subs[0].position, 0u);
        EXPECT_EQ(subs[0].textId, IDS_MENU_MACHINE_FUNCTIONS);
        EXPECT_EQ(subs[1].position, 1u);
        EXPECT_EQ(subs[1].textId, IDS_MENU_DESIGN_FUNCTIONS);
        if (n == 3) {
            EXPECT_EQ(subs[2].position, 4u);
            EXPECT_EQ(subs[2].textId, IDS_MENU_SELECT_MACHINE);
        }
    }
}

// The name is a fixed-length UTF-16 field. It is read up to the first NUL or the given length, and
// an empty name shows the fallback text.
TEST(WindowMenus, MachineItemShowsTheNameOrTheEmptyText) {
    char16_t name[8] = u"Mill 1";
    EXPECT_EQ(MachineItemText(name, 8, u"Empty"), u"Mill 1");
    char16_t blank[8] = {};
    EXPECT_EQ(MachineItemText(blank, 8, u"Empty"), u"Empty");
    // A field filled to the brim without terminator is read up to its end.
    char16_t full[4] = {u'A', u'B', u'C', u'D'};
    EXPECT_EQ(MachineItemText(full, 4, u"Empty"), u"ABCD");
}

TEST(WindowMenus, PopupOpensBelowAndRightOfTheWindowCorner) {
    // For the rectangle {-30, 100, 600, 700}, the anchor must be (470, 640). These numbers pin
    // MenuAnchor's exact offset.
    const MenuPoint p = MenuAnchor(WindowRect{-30, 100, 600, 700});
    EXPECT_EQ(p.x, 470);
    EXPECT_EQ(p.y, 640);
}

// A 0 marks an item the window's edit menu lacks. Several windows share menu 425. RS232 has no
// entry, and the tool-data editor's menu comes from ToolDataEditMenu instead of the per-window
// lookup.
TEST(EditMenus, WindowsUseTheirMenusAndItems) {
    struct Case {
        uint32_t code;
        EditMenu expected;
    };
    const Case cases[] = {
        {kWindowSdr, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowKsm, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowTa, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowPsh, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowBtb, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowStft, {425, 0, 428, 426, 427, 429, 0}},
        {kWindowAmdws, {453, 454, 458, 455, 456, 459, 457}},
        {kWindowSln, {460, 461, 465, 462, 463, 466, 464}},
        {kWindowFla, {416, 417, 421, 418, 419, 422, 420}},
        {kWindowGal, {470, 0, 475, 472, 473, 476, 0}},
        {kWindowTdw, {480, 0, 0, 482, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const EditMenu* m = FindEditMenu(c.code);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->menu, c.expected.menu);
        EXPECT_EQ(m->pairedMenu, c.expected.pairedMenu);
        EXPECT_EQ(m->calculate, c.expected.calculate);
        EXPECT_EQ(m->copy, c.expected.copy);
        EXPECT_EQ(m->paste, c.expected.paste);
        EXPECT_EQ(m->clearField, c.expected.clearField);
        EXPECT_EQ(m->clearPair, c.expected.clearPair);
    }
    EXPECT_EQ(FindEditMenu(kWindowRs232), nullptr); // the NC window has its own editor menu
    const EditMenu& tool = ToolDataEditMenu();
    EXPECT_EQ(tool.menu, 485u);
    EXPECT_EQ(tool.copy, 487u);
    EXPECT_EQ(tool.paste, 488u);
    EXPECT_EQ(tool.clearField, 489u);
    EXPECT_EQ(tool.calculate, 0u);
}

// EditMenuTextId maps an item of the given menu to its label. It returns 0 for IDs the menu does
// not hold, including 0.
TEST(EditMenus, ItemsCarryTheirTextIds) {
    const EditMenu& m = *FindEditMenu(kWindowFla);
    EXPECT_EQ(EditMenuTextId(m, 421), IDS_CALCULATE);
    EXPECT_EQ(EditMenuTextId(m, 418), IDS_COPY);
    EXPECT_EQ(EditMenuTextId(m, 419), IDS_PASTE);
    EXPECT_EQ(EditMenuTextId(m, 422), IDS_CLEAR_FIELD);
    EXPECT_EQ(EditMenuTextId(m, 420), IDS_CLEAR_PAIRED_FIELDS);
    EXPECT_EQ(EditMenuTextId(m, 428), 0u); // an item of another window's menu
    EXPECT_EQ(EditMenuTextId(*FindEditMenu(kWindowTdw), 0), 0u);
}

} // namespace
} // namespace lvt
