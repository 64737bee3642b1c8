/*
 * Tests the Win32 user-interface helpers against a plain parent window holding two edit fields and
 * a zeroed AppState, with the test program itself serving as the language library. The helpers
 * covered are string loading, control texts with units, message boxes, the clipboard, tool-tip
 * slots, PNG sketches, control colours and the edit-field menu. Modal steps (message boxes, popup
 * menus) are driven by thread timers whose callbacks fire inside the modal loop, read what is on
 * screen and post the key or command that ends it. Shared globals carry what those callbacks saw
 * back to the test.
 */
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <gdiplus.h>

#include "app/app_state.h"
#include "common/text_table.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "settings/lvt_options.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lvt {
namespace {

// Resources of ui_test.rc.
constexpr int kTestPicture = 990;
// Resource id of the popup menu handed to AttachFieldMenus.
constexpr uint32_t kTestFieldMenu = 991;
constexpr int kEdit = 1001;
constexpr int kOtherEdit = 1002;

// Texts longer than 511 characters come back cut; GetWindowTextW always terminates within the
// buffer.
std::wstring TextOf(HWND window) {
    wchar_t buf[512] = {};
    GetWindowTextW(window, buf, 512);
    return buf;
}

// A zeroed AppState (and settings record) and a plain window with two edit
// fields; the test program itself serves as the "language library" through
// the string table of ui_test.rc.
class UiWin32 : public ::testing::Test {
  protected:
    // Order matters: Options is linked into the state before any helper reads it, and the current
    // loader is saved before RegisterStringLoaderWin32 replaces it, so TearDown can restore it for
    // tests outside this fixture.
    void SetUp() override {
        state_ = Alloc<AppState>();
        options_ = Alloc<LVT_Options>();
        ASSERT_TRUE(state_ && options_);
        state_->Options = options_;
        // Instance is the test executable, so resource lookups through the state hit ui_test.rc.
        state_->Instance = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
        window_ = CreateWindowExW(0, ParentClass(), L"ui test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        edit_ = AddEdit(kEdit);
        otherEdit_ = AddEdit(kOtherEdit);
        // commands_ is static and outlives each test, so it is emptied here or it would keep the
        // previous test's menu commands.
        commands_.clear();
        previousLoader_ = GetStringLoader();
        RegisterStringLoaderWin32();
    }
    // Windows go before the blocks they might still reach through the state.
    void TearDown() override {
        SetStringLoader(previousLoader_);
        DestroyWindow(window_);
        VirtualFree(options_, 0, MEM_RELEASE);
        VirtualFree(state_, 0, MEM_RELEASE);
    }
    // VirtualAlloc hands out zero-filled committed pages, which is what gives the fixture its
    // zeroed AppState and settings; it returns nullptr on failure, caught by SetUp's assert.
    template <typename T> static T* Alloc() {
        return static_cast<T*>(
            VirtualAlloc(nullptr, sizeof(T), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    HWND AddEdit(int id) {
        // The y offset keeps the fields apart: 1001 % 2 = 1 puts kEdit at y 40, and 1002 % 2 = 0
        // puts kOtherEdit at y 10.
        return CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10 + (id % 2) * 30, 120,
                               24, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    }
    void UseLibrary(bool loaded) {
        // Flag and handle are switched together; with loaded false the handle is 0 as well, so no
        // code path can reach the executable as a library by the handle alone.
        state_->LanguageModuleLoaded = loaded ? 1 : 0;
        state_->LanguageModule =
            loaded ? reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr)) : 0;
    }
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        // Only WM_COMMAND with lParam 0 is kept: menu commands carry no control handle, while
        // edit-field notifications such as EN_CHANGE do, so typing never lands in commands_.
        if (msg == WM_COMMAND && lp == 0) {
            commands_.push_back(LOWORD(wp));
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    static const wchar_t* ParentClass() {
        // The function-local static registers the class once per process, however many tests run.
        static const ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"LvtUiTestParent";
            return RegisterClassW(&wc);
        }();
        // A failed registration gives nullptr, which makes CreateWindowExW fail and SetUp's
        // ASSERT_NE stop the test.
        return atom ? L"LvtUiTestParent" : nullptr;
    }

    // Static because ParentProc is a static window procedure with no way to reach the fixture
    // object.
    static inline std::vector<int> commands_;
    StringLoader previousLoader_ = nullptr;
    AppState* state_ = nullptr;
    LVT_Options* options_ = nullptr;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    HWND otherEdit_ = nullptr;
};

// ---------------------------------------------------------------- texts

TEST(StringLoader, ReadsIdsOfEveryBlockAndCutsAtTheBuffer) {
    // The test executable is passed as the module whose string table is read.
    const uint64_t exe = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    char16_t buf[16];
    const struct {
        uint32_t id;
        const char16_t* expected;
    } cases[] = {
        {IDS_COPY, u"Copy"},
        {IDS_PASTE, u"Paste"},
        {IDS_WINDOW_SDR, u"Cutting data"},
        {IDS_UNIT_MM, u"mm"},
        {IDS_UNIT_IN, u"in"},
        {IDS_UNIT_MM_TOOTH, u""},      // same block, no string
        {IDS_WINDOW_SDR - 65536, u""}, // the low 16 bits name another text
        {12345, u""},                  // no block at all
    };
    // buf has 16 char16_t, enough for every expected text here, and n gives the length, so no
    // terminator is relied on.
    for (const auto& c : cases) {
        const int32_t n = LoadStringFromModule(exe, c.id, buf, 16);
        EXPECT_EQ(std::u16string(buf, static_cast<size_t>(n)), c.expected) << c.id;
    }
    // With room for 5 the text is cut to 4 characters plus a terminator, and the count excludes
    // the terminator.
    EXPECT_EQ(LoadStringFromModule(exe, IDS_WINDOW_SDR, buf, 5), 4);
    EXPECT_EQ(std::u16string(buf), u"Cutt");
    // Module 0 yields 0 characters rather than a lookup in some default module.
    EXPECT_EQ(LoadStringFromModule(0, IDS_WINDOW_SDR, buf, 16), 0);
}

TEST_F(UiWin32, ControlTextsWithAndWithoutLibrary) {
    UseLibrary(false);
    SetControlText(window_, kEdit, *state_, IDS_WINDOW_SDR);
    EXPECT_EQ(TextOf(edit_), L"*Schnittdaten Berechnung");
    // The unit texts have no built-in form: the label stands alone.
    SetControlTextWithUnit(window_, kEdit, *state_, 0, IDS_WINDOW_SDR, 1);
    EXPECT_EQ(TextOf(edit_), L"*Schnittdaten Berechnung");

    UseLibrary(true);
    const struct {
        int32_t lengthUnit, unitKind;
        const wchar_t* expected;
    } cases[] = {
        {0, 1, L"Cutting data mm"},
        {1, 1, L"Cutting data in"},
        {0, 15, L"Cutting data"}, // kind 15 has no unit
        {1, 5, L"Cutting data"},  // kind 5 has none in inch
    };
    // lengthUnit 0 pairs with IDS_UNIT_MM and 1 with IDS_UNIT_IN; the label and unit are joined by
    // one space only when a unit exists.
    for (const auto& c : cases) {
        SetControlTextWithUnit(window_, kEdit, *state_, c.lengthUnit, IDS_WINDOW_SDR, c.unitKind);
        EXPECT_EQ(TextOf(edit_), c.expected) << c.lengthUnit << "/" << c.unitKind;
    }
    // A string the library lacks gives an empty text.
    SetControlText(window_, kEdit, *state_, IDS_QUESTION);
    EXPECT_EQ(TextOf(edit_), L"");
}

// ---------------------------------------------------------------- message boxes

struct SeenBox {
    // Filled by the timer callbacks while the box is on screen; pendingWhileShown is AppState's
    // MessageBoxPending read at that moment, not after ShowMessage returned.
    bool found = false;
    std::wstring caption, text;
    HWND owner = nullptr;
    uint8_t pendingWhileShown = 0;
};
// Globals, because the timer and enumeration callbacks take no context pointer here.
SeenBox g_box;
AppState* g_boxState = nullptr;

// Keeps the text of the last Static child that has text, so a text-less child such as an icon does
// not overwrite the message.
BOOL CALLBACK FindBoxText(HWND child, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
        g_box.text = TextOf(child);
    }
    return TRUE;
}

// Takes the first visible dialog-class window of this process as the box; windows of other
// processes are skipped so a stray dialog elsewhere cannot be answered.
BOOL CALLBACK FindBox(HWND top, LPARAM) {
    wchar_t cls[32] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    GetClassNameW(top, cls, 32);
    if (pid != GetCurrentProcessId() || lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(top)) {
        return TRUE;
    }
    g_box.found = true;
    g_box.caption = TextOf(top);
    g_box.owner = GetWindow(top, GW_OWNER);
    g_box.pendingWhileShown = g_boxState->MessageBoxPending;
    EnumChildWindows(top, FindBoxText, 0);
    // Posting IDOK ends the box's modal loop, so ShowMessage returns IDOK; returning FALSE stops
    // the enumeration after this one box.
    PostMessageW(top, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Fires every 50 ms from the message loop that the box runs, until KillTimer.
void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD) {
    EnumWindows(FindBox, 0);
}

SeenBox ShowAndClose(AppState& s, HWND caller, uint32_t textId, uint32_t captionId) {
    g_box = SeenBox();
    g_boxState = &s;
    // The timer must exist before ShowMessage, since that call blocks until the box is closed.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseBox);
    const int answer = ShowMessage(s, caller, textId, captionId);
    KillTimer(nullptr, timer);
    EXPECT_EQ(answer, IDOK);
    return g_box;
}

TEST(MessageStyle, LibraryDecidesOwnerAndIcon) {
    // calloc zeroes the state, so LanguageModuleLoaded starts at 0.
    AppState* s = static_cast<AppState*>(calloc(1, sizeof(AppState)));
    // A made-up handle: DefaultMessageStyle only copies it into owner, as the first expectation
    // checks.
    HWND caller = reinterpret_cast<HWND>(0x1234);
    MessageStyle without = DefaultMessageStyle(*s, caller);
    EXPECT_EQ(without.owner, caller);
    EXPECT_EQ(without.flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    s->LanguageModuleLoaded = 1;
    MessageStyle with = DefaultMessageStyle(*s, caller);
    EXPECT_EQ(with.owner, nullptr);
    EXPECT_EQ(with.flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    free(s);
}

TEST_F(UiWin32, MessageBoxSetsPendingAndUsesTheTexts) {
    UseLibrary(false);
    SeenBox box = ShowAndClose(*state_, window_, IDS_EXIT_QUESTION, IDS_ERROR);
    ASSERT_TRUE(box.found);
    // Both cases expect the flag set while the box is shown.
    EXPECT_EQ(box.pendingWhileShown, 1);
    EXPECT_EQ(box.caption, L"*Error");
    EXPECT_EQ(box.text, L"*Lurventiko Tools beenden?");
    EXPECT_EQ(box.owner, window_);

    // Reset by the test so the second check sees the flag set by the second call rather than one
    // left from the first.
    state_->MessageBoxPending = 0;
    UseLibrary(true);
    box = ShowAndClose(*state_, window_, IDS_EXIT_QUESTION, IDS_ERROR);
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.pendingWhileShown, 1);
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"Exit Lurventiko Tools?");
    // With the library loaded the box has no owner, matching DefaultMessageStyle.
    EXPECT_EQ(box.owner, nullptr);
}

// ---------------------------------------------------------------- clipboard

std::string AnsiClipboard(HWND owner) {
    // An empty string means the clipboard could not be opened or held no CF_TEXT.
    std::string text;
    if (OpenClipboard(owner)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            // The locked CF_TEXT data is copied up to its terminator before unlocking.
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

TEST_F(UiWin32, ClipboardRoundTripKeepsUmlauts) {
    SetWindowTextW(edit_, L"Maß \u00e4 12,5");
    ASSERT_TRUE(CopyFieldToClipboard(window_, kEdit));
    // The ANSI bytes are only checked under code page 1252, where \xdf and \xe4 are the forms of ß
    // and ä; the UTF-16 read below holds on any code page.
    if (GetACP() == 1252) {
        EXPECT_EQ(AnsiClipboard(window_), "Ma\xdf \xe4 12,5");
    }
    EXPECT_EQ(ClipboardText(window_), u"Ma\u00df \u00e4 12,5");

    // Pasting into the second field shows the copied text survives the round trip unchanged.
    ASSERT_TRUE(PasteFieldFromClipboard(window_, kOtherEdit));
    EXPECT_EQ(TextOf(otherEdit_), L"Ma\u00df \u00e4 12,5");
}

TEST_F(UiWin32, ClipboardTextIsCutTo255Bytes) {
    // 300 characters go in; the ANSI form holds only the first 255.
    ASSERT_TRUE(CopyTextToClipboard(window_, std::u16string(300, u'7')));
    EXPECT_EQ(AnsiClipboard(window_), std::string(255, '7'));
}

// A list goes whole, in both forms, line breaks and umlauts included.
TEST_F(UiWin32, LongClipboardTextIsNotCut) {
    // 200 lines of 27 characters make about 5400, far beyond the 255 cut of CopyTextToClipboard.
    std::u16string text;
    for (int i = 0; i < 200; ++i) {
        text += u"G81 X12.345 Y-6.789 (\u00e4)\r\n";
    }
    ASSERT_TRUE(CopyLongTextToClipboard(window_, text));
    EXPECT_EQ(ClipboardText(window_), text);
    if (GetACP() == 1252) {
        std::string ansi;
        for (int i = 0; i < 200; ++i) {
            ansi += "G81 X12.345 Y-6.789 (\xe4)\r\n";
        }
        EXPECT_EQ(AnsiClipboard(window_), ansi);
    }
}

TEST_F(UiWin32, ResultsCarryTheirUnitWhenTheSettingAsks) {
    // The library supplies the unit texts appended to the copied value.
    UseLibrary(true);
    SetWindowTextW(edit_, L"12.5");
    // With CopyUnitsToClipboard still 0 from the zeroed settings, the bare value is copied.
    ASSERT_TRUE(CopyResultToClipboard(window_, kEdit, *state_, 1));
    EXPECT_EQ(ClipboardText(window_), u"12.5");

    options_->CopyUnitsToClipboard = 1;
    ASSERT_TRUE(CopyResultToClipboard(window_, kEdit, *state_, 1));
    EXPECT_EQ(ClipboardText(window_), u"12.5 mm");
    // LengthUnit 1 switches the same kind 1 from mm to in.
    options_->LengthUnit = 1;
    ASSERT_TRUE(CopyResultToClipboard(window_, kEdit, *state_, 1));
    EXPECT_EQ(ClipboardText(window_), u"12.5 in");
    // No unit for the kind: no trailing space either.
    ASSERT_TRUE(CopyResultToClipboard(window_, kEdit, *state_, 15));
    EXPECT_EQ(ClipboardText(window_), u"12.5");
}

// ---------------------------------------------------------------- tool tips

HWND TipAt(const AppState& s, uint32_t code, uint32_t slot) {
    // ToolTipIndex maps a window code and slot to the flat index; the slots are kept as integers
    // and turned back into handles here.
    return reinterpret_cast<HWND>(
        static_cast<uintptr_t>(s.ToolTipWindows[ToolTipIndex(code, slot)]));
}

TEST_F(UiWin32, ToolTipHandlesLiveInTheirSlot) {
    UseLibrary(true);
    // kWindowKsm with slot 7 should land at (kWindowKsm - kFirstWindowCode) * 50 + 7, computed by
    // hand in the next check.
    HWND tip = AddToolTip(window_, kWindowKsm, *state_, kEdit, IDS_COPY, 7);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(state_->ToolTipWindows[(kWindowKsm - kFirstWindowCode) * 50 + 7],
              reinterpret_cast<uintptr_t>(tip));
    EXPECT_EQ(GetWindow(tip, GW_OWNER), window_);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_ALWAYSTIP);
    // One tool per tip window, a 400-pixel wrap width, and the loaded text kept in ToolTipText.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
    EXPECT_EQ(std::u16string(state_->ToolTipText), u"Copy");

    // Codes outside 120..140 and slots outside 0..49 are refused.
    EXPECT_EQ(AddToolTip(window_, kFirstWindowCode - 1, *state_, kEdit, IDS_COPY, 0), nullptr);
    EXPECT_EQ(AddToolTip(window_, kLastWindowCode + 1, *state_, kEdit, IDS_COPY, 0), nullptr);
    EXPECT_EQ(AddToolTip(window_, kWindowSdr, *state_, kEdit, IDS_COPY, 50), nullptr);
    // A slot-50 write for the first code would hit index 50, the first slot of the next code, so
    // that entry still being 0 proves the refused call wrote nothing.
    EXPECT_EQ(state_->ToolTipWindows[(kWindowRs232 - kFirstWindowCode) * 50], 0u)
        << "slot 50 of 120 is 0 of 121";
}

TEST_F(UiWin32, DestroyToolTipsClearsOnlyItsOwnCode) {
    // Adjacent codes share no slots, so clearing kWindowGal must leave this code's slot 49 alone.
    const uint32_t neighbour = kWindowGal - 1; // a code without a window of its own
    HWND a = AddToolTip(window_, kWindowGal, *state_, kEdit, IDS_COPY, 0);
    HWND b = AddToolTip(window_, kWindowGal, *state_, kOtherEdit, IDS_PASTE, 49);
    HWND other = AddToolTip(window_, neighbour, *state_, kEdit, IDS_COPY, 49);
    ASSERT_TRUE(a && b && other);
    // A stale slot that now names some other window must not destroy it.
    state_->ToolTipWindows[ToolTipIndex(kWindowGal, 3)] = reinterpret_cast<uintptr_t>(otherEdit_);

    // Every slot of kWindowGal is emptied, but only real tip windows are destroyed; the edit field
    // planted in slot 3 survives.
    DestroyToolTips(*state_, kWindowGal);
    for (uint32_t slot = 0; slot < 50; ++slot) {
        EXPECT_EQ(TipAt(*state_, kWindowGal, slot), nullptr) << slot;
    }
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(otherEdit_));
    EXPECT_EQ(TipAt(*state_, neighbour, 49), other);
    EXPECT_TRUE(IsWindow(other));
}

// ---------------------------------------------------------------- PNG sketch

TEST_F(UiWin32, LoadPictureKeepsTheNewestStream) {
    // GDI+ is started before any Bitmap is made, and the session is alive until the test's end.
    GdiplusSession gdiplus;
    gdiplus.Start();
    HINSTANCE exe = GetModuleHandleW(nullptr);
    // The caller owns the returned Bitmap and deletes it; the stream and memory behind it are held
    // in AppState.
    Gdiplus::Bitmap* first = LoadPicture(exe, kTestPicture, *state_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 3u);
    EXPECT_EQ(first->GetHeight(), 2u);
    Gdiplus::Color c;
    // The 3x2 test picture has a pixel at (1, 1) with red 255 and green 0.
    first->GetPixel(1, 1, &c);
    EXPECT_EQ(c.GetR(), 255);
    EXPECT_EQ(c.GetG(), 0);
    const uint64_t firstStream = state_->PictureStream;
    EXPECT_NE(firstStream, 0u);
    EXPECT_NE(state_->PictureMemory, 0u);
    delete first;

    // A second load of the same sketch keeps a live stream in AppState.
    Gdiplus::Bitmap* second = LoadPicture(exe, kTestPicture, *state_);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(state_->PictureStream, 0u);
    delete second;

    // A missing sketch gives no picture and keeps the remembered one.
    const uint64_t kept = state_->PictureStream;
    // A resource id the executable lacks gives no picture, and the stream from the last good load
    // stays.
    EXPECT_EQ(LoadPicture(exe, 4242, *state_), nullptr);
    EXPECT_EQ(state_->PictureStream, kept);

    // ReleasePicture is the call that clears both remembered handles.
    ReleasePicture(*state_);
    EXPECT_EQ(state_->PictureStream, 0u);
    EXPECT_EQ(state_->PictureMemory, 0u);
}

// A window's own picture keeps its stream to itself: AppState's stays as it
// was, and a missing sketch leaves nothing behind.
TEST_F(UiWin32, OwnedPictureKeepsItsStreamOutOfAppState) {
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Start());
    HINSTANCE exe = GetModuleHandleW(nullptr);
    // Unlike LoadPicture, the stream lives in the object, so AppState's PictureStream stays 0.
    OwnedPicture picture;
    ASSERT_TRUE(picture.Load(exe, kTestPicture));
    ASSERT_NE(picture.get(), nullptr);
    EXPECT_EQ(picture.get()->GetWidth(), 3u);
    Gdiplus::Color c;
    picture.get()->GetPixel(1, 1, &c);
    EXPECT_EQ(c.GetR(), 255);
    EXPECT_EQ(state_->PictureStream, 0u);
    // A failed load also drops the picture held before.
    EXPECT_FALSE(picture.Load(exe, 4242));
    EXPECT_EQ(picture.get(), nullptr);
}

// ---------------------------------------------------------------- colours

TEST(CtlColor, WhiteBackgroundBlackText) {
    // A memory DC with a known text colour and opaque mode, so each change by HandleCtlColor can
    // be seen.
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    SetTextColor(dc, RGB(10, 20, 30));
    SetBkMode(dc, OPAQUE);

    // Dialogs and static controls get the white brush; statics also get black text on a
    // transparent background.
    EXPECT_EQ(HandleCtlColor(WM_CTLCOLORDLG, dc, white), reinterpret_cast<INT_PTR>(white));
    EXPECT_EQ(HandleCtlColor(WM_CTLCOLORSTATIC, dc, white), reinterpret_cast<INT_PTR>(white));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Edit fields get 0, leaving them to default colouring.
    EXPECT_EQ(HandleCtlColor(WM_CTLCOLOREDIT, dc, white), 0);

    DeleteObject(white);
    DeleteDC(dc);
}

// ---------------------------------------------------------------- field menu

std::vector<std::wstring> g_menuTexts;

// Reads the open popup's items, then picks "*Kopieren"/"Copy" (command 426).
void CALLBACK ReadAndChoose(HWND, UINT, UINT_PTR, DWORD) {
    // "#32768" is the class of an open popup menu; MN_GETHMENU yields its menu so the item texts
    // can be read.
    HWND popup = FindWindowW(L"#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu) {
        return;
    }
    g_menuTexts.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        g_menuTexts.push_back(text);
    }
    // The first Down selects the first item, the second moves to the second, and Return picks it.
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

// The parent is shown and brought to the front so the popup gets keyboard input for the keys the
// timer posts.
void OpenFieldMenu(HWND field) {
    g_menuTexts.clear();
    ShowWindow(GetParent(field), SW_SHOW);
    SetForegroundWindow(GetParent(field));
    // The menu runs its own modal loop inside the WM_CONTEXTMENU send; the timer fires inside that
    // loop after 100 ms.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, ReadAndChoose);
    RECT r;
    GetWindowRect(field, &r);
    // Screen coordinates 5 pixels into the field, as a right-click would send them.
    SendMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field),
                 MAKELPARAM(r.left + 5, r.top + 5));
    KillTimer(nullptr, timer);
    MSG msg;
    // The chosen command is posted, so the queue is drained for it to reach ParentProc before the
    // test looks at commands_.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

TEST_F(UiWin32, FieldMenuIsLocalisedAndRemembersTheField) {
    UseLibrary(true);
    const int ids[] = {kEdit, kOtherEdit};
    // Both fields get the menu with id kTestFieldMenu, and no field is remembered until a menu
    // opens.
    AttachFieldMenus(window_, ids, 2, kTestFieldMenu, *state_);
    EXPECT_EQ(MenuFieldId(window_), 0);

    OpenFieldMenu(otherEdit_);
    // The field whose menu opened is remembered in the parent.
    EXPECT_EQ(MenuFieldId(window_), kOtherEdit);
    const std::vector<std::wstring> expected = {L"Calculate", L"Copy", L"Paste", L"Clear field",
                                                L"Unver\u00e4ndert"};
    EXPECT_EQ(g_menuTexts, expected);
    ASSERT_EQ(commands_.size(), 1u);
    // The choice reaches the parent as a menu command with lParam 0, once.
    EXPECT_EQ(commands_[0], 426);

    UseLibrary(false);
    // Without the library the menu carries the built-in texts.
    OpenFieldMenu(edit_);
    EXPECT_EQ(MenuFieldId(window_), kEdit);
    ASSERT_FALSE(g_menuTexts.empty());
    EXPECT_EQ(g_menuTexts[0], L"*Berechnen");
    // Other messages still reach the field.
    SetWindowTextW(edit_, L"42");
    EXPECT_EQ(TextOf(edit_), L"42");
}

} // namespace
} // namespace lvt
