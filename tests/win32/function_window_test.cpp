/*
 * Tests the shared behaviour of function dialogs: popup menus built from the command table,
 * machine selection, routing of commands to the main window, exit handling, the shared window
 * position, tooltips and input fields made at run time. Each test builds an in-memory dialog
 * template and creates a modeless dialog through TestWindowProc, which hands every message to
 * FunctionWindowProcedure with RecordingWindow as the window type. RecordingWindow's overrides and
 * the fixture's main-window hook both append to g_events, so a test can assert the order of saves,
 * refreshes and messages to the main window. A FunctionWindowSpec must be pushed onto g_specs
 * before each dialog is created, because the constructor takes the newest one.
 */
#include <windows.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/window_menus.h"
#include "app/window_table.h"
#include "common/function_window_win32.h"
#include "common/text_table.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace lvt {
namespace {

// Control ID of the exit push button in every test dialog; the spec's exit ID and the template's
// second button both use it.
constexpr int kExitButton = 45632;
// The third value, 7, is the same number the tooltip test passes to ToolTipIndex to find this
// tip's slot in the shared state.
constexpr ToolTipSpec kToolTips[] = {{kExitButton, IDS_CALCULATE, 7}};

// What happened, in order: the window's callbacks and the messages the main
// window received.
struct Event {
    std::string what;
    UINT message = 0;
    LPARAM lp = 0;
    // Filled only for "main" events; window callbacks leave it zeroed.
    WindowSwitchRequest request = {};
};
std::vector<Event> g_events;
// Value SaveInputs returns; false makes the window refuse to be left.
bool g_saveResult = true;
// When set, SaveInputs throws before returning, to test that a failing callback stops the command.
bool g_saveThrows = false;

// The window of the test: the kit's behaviour with the window's own parts
// recording that they were called.
// A spec per opened window, each kept for the window's life.
std::list<FunctionWindowSpec> g_specs;

class RecordingWindow : public lvt::FunctionWindow {
  public:
    // Takes the newest spec, so Open pushes one before creating the dialog; a std::list keeps
    // earlier specs at fixed addresses when later windows append theirs.
    RecordingWindow(HWND hwnd, AppState& s) : FunctionWindow(hwnd, s, g_specs.back()) {}

  private:
    bool SaveInputs() override {
        // Recorded before the throw, so a throwing save still shows up in g_events.
        g_events.push_back({"save"});
        if (g_saveThrows) {
            throw std::runtime_error("disk full");
        }
        return g_saveResult;
    }
    void OnMachineChanged() override { g_events.push_back({"machine"}); }
    void OnOptionsChanged() override { g_events.push_back({"options"}); }
};

INT_PTR CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// A dialog with a "Menü" button (ID = window code) and a "Beenden" button.
std::vector<WORD> DialogTemplate(uint32_t code) {
    // The buffer is counted in WORDs, and DLGTEMPLATE is 18 bytes, so the header takes 9 words.
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / 2, 0);
    auto* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
    d->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Must match the number of items appended by the loop below.
    d->cdit = 2;
    d->cx = 200;
    d->cy = 120;
    // Three zero words for menu, class and title; DS_SETFONT is not set, so no font fields follow.
    // The header plus these is 12 words.
    t.insert(t.end(), {0, 0, 0}); // no menu, default class, empty title
    // The menu button's ID is the window code, so the code must fit in a WORD (it is cast when
    // stored).
    const int ids[2] = {static_cast<int>(code), kExitButton};
    for (int id : ids) {
        // Example: the first item starts at word 12 (even, no pad) and takes 9 + 4 words, ending
        // at 25; the second item is padded to start at 26.
        if (t.size() % 2) {
            t.push_back(0); // items start on a DWORD boundary
        }
        const size_t at = t.size();
        // Grow first, then copy, so no pointer into the vector is held across the insert below,
        // which may reallocate.
        t.resize(at + sizeof(DLGITEMTEMPLATE) / 2, 0);
        DLGITEMTEMPLATE item = {};
        item.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
        item.x = static_cast<short>(id == kExitButton ? 100 : 10);
        item.y = 90;
        item.cx = 50;
        item.cy = 14;
        item.id = static_cast<WORD>(id);
        std::memcpy(&t[at], &item, sizeof item);
        // 0xFFFF followed by 0x0080 names the predefined button class by atom; then a zero title
        // and a zero creation-data size.
        t.insert(t.end(), {0xFFFF, 0x0080, 0, 0}); // button class, empty title, no data
    }
    return t;
}

class FunctionWindowKit : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The window's calls and the main window's messages in one list.
        onMainMessage_ = [](const MainMessage& m) {
            Event e{"main", m.message, m.lp};
            e.request = m.request;
            g_events.push_back(e);
        };
        // Globals are reset per test; g_specs is not cleared, because the list only grows and
        // windows of earlier tests are already destroyed.
        g_events.clear();
        g_saveResult = true;
        g_saveThrows = false;
    }

    void TearDown() override {
        for (HWND w : windows_) {
            // Some windows are already gone, either closed by the main window after a request or
            // destroyed by the test itself.
            if (IsWindow(w)) {
                DestroyWindow(w);
            }
        }
        // Child dialogs are destroyed before the fixture tears down their owner.
        WindowFixture::TearDown();
    }

    HWND Open(uint32_t code) {
        g_specs.push_back(FunctionWindowSpec{code, kExitButton});
        g_specs.back().toolTips = kToolTips;
        // Overwritten on each call; the dialog is created from it within the call below.
        template_ = DialogTemplate(code);
        // state_ reaches the window procedure as the WM_INITDIALOG lParam.
        HWND w = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                            reinterpret_cast<DLGTEMPLATE*>(template_.data()), main_,
                                            TestWindowProc, reinterpret_cast<LPARAM>(state_));
        windows_.push_back(w);
        return w;
    }

    void SetMachineName(int i, const std::u16string& name) {
        // Copies the terminator too: u"DMU 50" is 6 units, so 14 bytes are written.
        std::memcpy(options_->Machines[i].MachineName, name.c_str(),
                    (name.size() + 1) * sizeof(char16_t));
    }

    static std::wstring ItemText(HMENU menu, UINT item, UINT flag) {
        wchar_t buf[256] = {};
        // For an item that does not exist the buffer stays zeroed, so the result is an empty
        // string.
        GetMenuStringW(menu, item, buf, 256, flag);
        return buf;
    }

    static std::vector<UINT> ItemIds(HMENU menu) {
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // A sub-menu entry yields -1 here, so callers compare flat command lists only.
            ids.push_back(GetMenuItemID(menu, i));
        }
        return ids;
    }

    std::vector<Event> MainMessages() const {
        std::vector<Event> out;
        for (const Event& e : g_events) {
            if (e.what == "main") {
                out.push_back(e);
            }
        }
        return out;
    }

    std::vector<WORD> template_;
    std::vector<HWND> windows_;
};

INT_PTR CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The kit's procedure runs first; the check afterwards confirms that WM_INITDIALOG attached a
    // window object to the handle.
    INT_PTR result = FunctionWindowProcedure<RecordingWindow>(hwnd, msg, wp, lp);
    if (msg == WM_INITDIALOG) {
        EXPECT_TRUE(FunctionWindowOf(hwnd));
    }
    return result;
}

std::wstring Fallback(uint32_t id) {
    // Built-in text widened, so it can be compared with the menu's wide strings.
    return W(FallbackText(id));
}

// Every popup as built in: the window's row of the command table, grouped and
// in order, never its own function, with the built-in texts of the table.
TEST_F(FunctionWindowKit, PopupMenusCarryTheCommandTableWithBuiltInTexts) {
    for (const WindowMenu* m = WindowMenusBegin(); m != WindowMenusEnd(); ++m) {
        SCOPED_TRACE(m->code);
        HMENU menu = LoadFunctionWindowMenu(*state_, m->code);
        ASSERT_TRUE(menu);
        HMENU popup = GetSubMenu(menu, 0);
        std::vector<UINT> machineIds, designIds;
        // Columns below kFirstDesignColumn belong to the machine sub-menu, later ones to the
        // design sub-menu; zero entries are skipped, so no empty items are expected.
        for (uint32_t c = 0; c < kMenuMic; ++c) {
            if (m->commands[c]) {
                (c < kFirstDesignColumn ? machineIds : designIds).push_back(m->commands[c]);
            }
        }
        EXPECT_EQ(ItemIds(GetSubMenu(popup, 0)), machineIds);
        EXPECT_EQ(ItemIds(GetSubMenu(popup, 1)), designIds);
        // Position 2 holds the command stored at index kMenuMic; position 3 must be a separator.
        EXPECT_EQ(GetMenuItemID(popup, 2), m->commands[kMenuMic]);
        EXPECT_EQ(GetMenuState(popup, 3, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
        // Without a machine sub-menu the popup has 5 items and Options is at 4; with one it has 7
        // and Options is at 6.
        int last = 4;
        if (m->hasMachineMenu) {
            std::vector<UINT> machines;
            for (UINT i = 0; i < 10; ++i) {
                // The ten machine commands are consecutive IDs starting at 45670, one per machine
                // slot.
                machines.push_back(45670 + i);
            }
            EXPECT_EQ(ItemIds(GetSubMenu(popup, 4)), machines);
            EXPECT_EQ(ItemText(popup, 4, MF_BYPOSITION), Fallback(IDS_MENU_SELECT_MACHINE));
            EXPECT_EQ(GetMenuState(popup, 5, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
            last = 6;
        }
        EXPECT_EQ(GetMenuItemID(popup, last), m->commands[kMenuOptions]);
        EXPECT_EQ(GetMenuItemCount(popup), last + 1);
        EXPECT_EQ(ItemText(popup, 0, MF_BYPOSITION), Fallback(IDS_MENU_MACHINE_FUNCTIONS));
        EXPECT_EQ(ItemText(popup, 1, MF_BYPOSITION), Fallback(IDS_MENU_DESIGN_FUNCTIONS));
        for (uint16_t id : m->commands) {
            if (id) {
                EXPECT_EQ(ItemText(popup, id, MF_BYCOMMAND),
                          Fallback(MenuCommandTextId(m->code, id)))
                    << id;
            }
        }
        DestroyMenu(menu);
    }
}

TEST_F(FunctionWindowKit, LocalisedPopupShowsLibraryTextsMachineNamesAndTheCurrentMachine) {
    LoadEnglish();
    SetMachineName(0, u"DMU 50");
    SetMachineName(3, u"Weiler lathe");
    options_->CurrentMachine = 3;
    HMENU menu = LoadFunctionWindowMenu(*state_, kWindowSdr);
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    EXPECT_EQ(ItemText(popup, 0, MF_BYPOSITION), L"Machine functions");
    EXPECT_EQ(ItemText(popup, 1, MF_BYPOSITION), L"Design functions");
    EXPECT_EQ(ItemText(popup, 4, MF_BYPOSITION), L"Select machine...");
    EXPECT_EQ(ItemText(popup, 153, MF_BYCOMMAND), L"Coolant mixing");
    EXPECT_EQ(ItemText(popup, 165, MF_BYCOMMAND), L"Calculations");
    EXPECT_EQ(ItemText(popup, 156, MF_BYCOMMAND), L"Options");
    EXPECT_EQ(ItemText(popup, 45670, MF_BYCOMMAND), L"DMU 50");
    // Slot 1 has no name set, so the library's placeholder text is shown.
    EXPECT_EQ(ItemText(popup, 45671, MF_BYCOMMAND), L"Empty");
    EXPECT_EQ(ItemText(popup, 45673, MF_BYCOMMAND), L"Weiler lathe");
    for (UINT i = 0; i < 10; ++i) {
        // Exactly one machine is checked: the one whose offset from 45670 equals CurrentMachine.
        EXPECT_EQ((GetMenuState(popup, 45670 + i, MF_BYCOMMAND) & MF_CHECKED) != 0, i == 3) << i;
    }
    DestroyMenu(menu);

    // Without the machine sub-menu position 4 is "Optionen" and keeps its text.
    menu = LoadFunctionWindowMenu(*state_, kWindowFla);
    ASSERT_TRUE(menu);
    EXPECT_EQ(ItemText(GetSubMenu(menu, 0), 4, MF_BYPOSITION), L"Options");
    DestroyMenu(menu);
}

TEST_F(FunctionWindowKit, MachineSelectionStoresTheMachineSavesAndRefreshesTheWindow) {
    HWND w = Open(kWindowSdr);
    ASSERT_TRUE(w);
    // 45672 is 45670 + 2, so machine index 2 is chosen.
    SendMessageW(w, WM_COMMAND, 45672, 0);
    EXPECT_EQ(options_->CurrentMachine, 2);
    EXPECT_EQ(options_->SaveRequired, 1);
    // The machine change triggers no "save" event: only the options-save message, then the refresh
    // callback, in that order.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].message, UINT(UM_SAVE_OPTIONS));
    EXPECT_EQ(g_events[1].what, "machine");

    // A window without the machine sub-menu ignores the machine commands.
    options_->SaveRequired = 0;
    g_events.clear();
    HWND fla = Open(kWindowFla);
    // 45675 would select machine 5, but the Fla window has no machine sub-menu, so neither the
    // options nor the event list change.
    SendMessageW(fla, WM_COMMAND, 45675, 0);
    EXPECT_EQ(options_->CurrentMachine, 2);
    EXPECT_EQ(options_->SaveRequired, 0);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(FunctionWindowKit, MenuCommandsSaveTheInputsThenAskTheMainWindow) {
    struct Case {
        UINT command;
        UINT message;
    };
    const Case cases[] = {{153, UM_OPEN_KSM}, {158, UM_OPEN_STFT}, {165, UM_OPEN_MIC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_events.clear();
        HWND w = Open(kWindowSdr);
        SendMessageW(w, WM_COMMAND, c.command, 0);
        // Each command saves the inputs first and then sends exactly one request to the main
        // window.
        ASSERT_EQ(g_events.size(), 2u);
        EXPECT_EQ(g_events[0].what, "save");
        EXPECT_EQ(g_events[1].message, c.message);
        EXPECT_EQ(g_events[1].request.SenderCode, uint32_t(kWindowSdr));
        EXPECT_EQ(g_events[1].request.SenderWindow, reinterpret_cast<uintptr_t>(w));
        EXPECT_EQ(g_events[1].request.HandoverFlag, 0);
        // The fixture's main-window hook closes the sender while handling the request, so the
        // handle is invalid when SendMessageW returns.
        EXPECT_FALSE(IsWindow(w)); // closed by the main window while the request was sent
    }

    g_events.clear();
    HWND w = Open(kWindowTdw);
    // Options does not close the window: the main window gets the handle in lParam, and the caller
    // code is stored in the shared state.
    SendMessageW(w, WM_COMMAND, 440, 0); // Options of the tool database
    ASSERT_EQ(MainMessages().size(), 1u);
    EXPECT_EQ(MainMessages()[0].message, UINT(UM_SHOW_OPTIONS));
    EXPECT_EQ(MainMessages()[0].lp, reinterpret_cast<LPARAM>(w));
    EXPECT_EQ(state_->OptionsCallerCode, uint32_t(kWindowTdw));

    // The window may refuse to be left; then nothing is sent.
    g_events.clear();
    g_saveResult = false;
    // The save returns false, so no message is sent and the window stays open.
    SendMessageW(w, WM_COMMAND, 436, 0);
    EXPECT_TRUE(MainMessages().empty());
    EXPECT_TRUE(IsWindow(w));

    // A window callback that throws stops the command; nothing reaches USER32.
    g_saveThrows = true;
    // The exception does not escape SendMessageW: the test carries on, and no message is sent.
    SendMessageW(w, WM_COMMAND, 436, 0);
    EXPECT_TRUE(MainMessages().empty());
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(FunctionWindowKit, ExitButtonAndCloseCommandAskWhetherToEnd) {
    HWND w = Open(kWindowKsm);
    // Sent as a real button click, with BN_CLICKED and the control's handle.
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(w, kExitButton)));
    SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    const std::vector<Event> sent = MainMessages();
    ASSERT_EQ(sent.size(), 2u);
    for (const Event& e : sent) {
        EXPECT_EQ(e.message, UINT(UM_EXIT_REQUEST));
        EXPECT_EQ(e.lp, reinterpret_cast<LPARAM>(w));
    }
    // Only the first event is checked: the inputs are saved before the first exit request.
    EXPECT_EQ(g_events.front().what, "save");
    EXPECT_TRUE(IsWindow(w)); // only the main window ends the program
}

TEST_F(FunctionWindowKit, OpensAtTheSharedPositionAndKeepsItWhenMoved) {
    // A new window takes only left and top; the zero right and bottom are not used for sizing.
    state_->MainWindowRect = WindowRect{130, 140, 0, 0};
    HWND w = Open(kWindowSln);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);

    // Moving writes all four edges back to the shared state, so right and bottom equal the moved
    // window's rectangle.
    SetWindowPos(w, nullptr, 310, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(w, &r);
    EXPECT_EQ(state_->MainWindowRect.left, 310);
    EXPECT_EQ(state_->MainWindowRect.top, 220);
    EXPECT_EQ(state_->MainWindowRect.right, r.right);
    EXPECT_EQ(state_->MainWindowRect.bottom, r.bottom);

    // A minimised window is not a place to open the next one at.
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(state_->MainWindowRect.left, 310);
    EXPECT_EQ(state_->MainWindowRect.top, 220);

    // The next window opens where this one was left.
    DestroyWindow(w);
    // Opens at 310, 220, where the destroyed window was last moved.
    HWND next = Open(kWindowGal);
    GetWindowRect(next, &r);
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 220);
}

TEST_F(FunctionWindowKit, WhiteBackgroundToolTipsAndOptionsChangedMessage) {
    HWND w = Open(kWindowPsh);
    // A reference into the shared slot, so later reads see the handle the window stores or clears.
    uint64_t& tipSlot = state_->ToolTipWindows[ToolTipIndex(kWindowPsh, 7)];
    // The tips come once the window has been drawn.
    EXPECT_EQ(tipSlot, 0u);
    // Pumps messages for up to 200 rounds of 5 ms, about one second, until the first paint has
    // made the tips.
    for (int i = 0; i < 200 && !tipSlot; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    HWND tip = reinterpret_cast<HWND>(static_cast<uintptr_t>(tipSlot));
    ASSERT_TRUE(IsWindow(tip));
    HDC dc = GetDC(w);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(w, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
    ReleaseDC(w, dc);
    LOGBRUSH lb = {};
    ASSERT_TRUE(brush);
    ASSERT_TRUE(GetObjectW(brush, sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));

    // The options-changed message ID comes from the window table entry for this code, with the
    // state in lParam.
    SendMessageW(w, FindWindowByCode(kWindowPsh)->optionsChanged, 0,
                 reinterpret_cast<LPARAM>(state_));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].what, "options");
    // The tips were made anew (the language may have changed).
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(tipSlot))));
    DestroyWindow(w);
    // Destroying the window clears its slot, so no stale tip handle remains.
    EXPECT_EQ(tipSlot, 0u);
}

// A field of the table that the window makes at run time is checked and
// gets the edit-field menu like the template's; a field outside the table,
// or one that exists already, is not made.
TEST_F(FunctionWindowKit, InputFieldsOfTheTableCanBeMadeAtRunTime) {
    constexpr int kLater = 4711;
    // Only kLater is in the field table; 4712 is not, so creating it must fail.
    static constexpr InputFieldSpec kFields[] = {{kLater, FieldKind::Decimal, 1}};
    // Built by hand instead of with Open, because this spec also needs the field table.
    g_specs.push_back(FunctionWindowSpec{kWindowKsm, kExitButton});
    g_specs.back().fields = kFields;
    template_ = DialogTemplate(kWindowKsm);
    HWND w = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                        reinterpret_cast<DLGTEMPLATE*>(template_.data()), main_,
                                        TestWindowProc, reinterpret_cast<LPARAM>(state_));
    windows_.push_back(w);
    FunctionWindow* window = FunctionWindowOf(w);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->CreateInputField(4712, RECT{10, 10, 90, 35}));
    HWND field = window->CreateInputField(kLater, RECT{10, 10, 90, 35});
    ASSERT_TRUE(field);
    EXPECT_EQ(GetDlgItem(w, kLater), field);
    // A second create with the same ID fails even though the rectangle is different.
    EXPECT_FALSE(window->CreateInputField(kLater, RECT{10, 40, 90, 65}));
    EXPECT_EQ(SendMessageW(field, WM_GETFONT, 0, 0), SendMessageW(w, WM_GETFONT, 0, 0));
    RECT r = {};
    GetWindowRect(field, &r);
    // The RECT is given as left, top, right, bottom: 90 − 10 = 80 wide, 35 − 10 = 25 high.
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 25);
    // The kit's check: the letter goes at once.
    Type(kLater, L"12,5x", w);
    // The comma is shown as a point and the letter x is dropped as typed, leaving "12.5", which
    // Value reads as 12.5.
    EXPECT_EQ(Text(kLater, w), L"12.5");
    EXPECT_EQ(window->Value(kLater), 12.5);
    // The edit-field menu is there: its hook lives in the field's user data.
    EXPECT_NE(GetWindowLongPtrW(field, GWLP_USERDATA), 0);
}

} // namespace
} // namespace lvt
