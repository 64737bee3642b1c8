#include "tests/win32/window_fixture.h"

#include "app/messages.h"
#include "app/window_table.h"
#include "common/ui_win32.h"
#include "nc/nc_text_buffer.h"
#include "tests/file_bytes.h"

#include <algorithm>
#include <cstring>

namespace lvt {
namespace {

// The fixture currently running; MainProc is a static window procedure and finds it only through
// this pointer.
WindowFixture* g_current = nullptr;
constexpr wchar_t kMainClass[] = L"LvtTestMainWindow";

std::wstring TextOf(HWND hwnd) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    return buffer;
}

// What the timer saw, plus the answer it posts; g_boxes keeps one entry per distinct box.
SeenBox g_box;
std::vector<SeenBox> g_boxes;
HWND g_lastBox = nullptr;

// A top-level window counts as a message box only if it is visible, belongs to this process and
// has the box's text child.
BOOL CALLBACK FindBox(HWND top, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    HWND text = GetDlgItem(top, 0xFFFF); // the text of a message box
    if (pid != GetCurrentProcessId() || !IsWindowVisible(top) || !text) {
        return TRUE;
    }
    g_box.found = true;
    g_box.caption = TextOf(top);
    g_box.text = TextOf(text);
    g_box.owner = GetWindow(top, GW_OWNER);
    // A box seen again before its answer arrived is not another box.
    if (top != g_lastBox) {
        g_boxes.push_back(g_box);
        g_lastBox = top;
    }
    // Posting the wanted answer (for example IDYES) makes the box return it to its caller.
    PostMessageW(top, WM_COMMAND, static_cast<WPARAM>(g_box.answer), 0);
    return FALSE;
}

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    EnumWindows(FindBox, 0);
}

// Filled once per UseFieldMenu; g_choose is the position to pick, or negative to close the menu.
SeenMenu g_menu;
int g_choose = -1;

void CALLBACK ReadFieldMenu(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    // Once items are read, later timer ticks do nothing, so keys are never posted twice.
    if (!menu || !g_menu.items.empty()) {
        return;
    }
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        g_menu.items.push_back(text);
        g_menu.ids.push_back(GetMenuItemID(menu, i));
    }
    if (g_choose < 0) {
        // No choice wanted: Escape closes the menu without a command.
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    // The first key press selects the first item; the keys pass separators.
    for (int i = 0; i <= g_choose && i < static_cast<int>(g_menu.ids.size()); ++i) {
        if (g_menu.ids[static_cast<size_t>(i)] != 0) {
            PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        }
    }
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

} // namespace

// The result starts with one empty line; each '\r' opens a new one and '\n' is dropped, so
// "a\r\nb\r\n" gives "a", "b" and a final empty line.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines(1);
    for (char c : bytes) {
        if (c == '\r') {
            lines.emplace_back();
        } else if (c != '\n') {
            lines.back() += c;
        }
    }
    return lines;
}

std::string ValueLine(const std::string& label, const std::string& value) {
    // A label of 10 characters gets 51 spaces, which puts every tab in the same column.
    return label + std::string(61 - label.size(), ' ') + "\t: " + value;
}

LRESULT CALLBACK WindowFixture::MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WindowFixture* f = g_current;
    // System messages go to default handling, as does anything arriving while no fixture is
    // running.
    if (msg < WM_USER || !f) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    MainMessage m;
    m.message = msg;
    m.lp = lp;
    // Flags are copied at arrival, so a test can see their state at the moment of each message.
    if (f->options_) {
        m.saveRequired = f->options_->SaveRequired;
        m.restartRequired = f->options_->RestartRequired;
    }
    // An open request carries a WindowSwitchRequest pointer in lp; it is copied now, before the
    // sender is destroyed below.
    const bool open = FindWindowByOpenMessage(msg) && lp;
    if (open) {
        m.request = *reinterpret_cast<WindowSwitchRequest*>(lp);
    }
    if (f->onMainMessage_) {
        f->onMainMessage_(m);
    }
    f->main_messages_.push_back(m);
    if (open) {
        HWND sender = reinterpret_cast<HWND>(static_cast<uintptr_t>(m.request.SenderWindow));
        // The sender is closed and destroyed, as the main window does when it switches windows.
        SendMessageW(sender, WM_CLOSE, 0, 0);
        DestroyWindow(sender);
    } else if (msg == UM_SAVE_OPTIONS && f->writesOptions_ && f->options_) {
        f->options_->SaveRequired = 0;
    }
    // Every recorded message returns 0 to its sender.
    return 0;
}

void WindowFixture::SetUp() {
    // The comma expression registers the class once per process through the static's
    // initialisation.
    static const bool registered = (RegisterTestMainClass(kMainClass, MainProc), true);
    (void)registered;
    RegisterStringLoaderWin32(); // as at start-up: reaches IDs above 65535
    // Set before the main window is created, so any message it gets during creation already finds
    // this fixture.
    g_current = this;
    // All three blocks are allocated through the test-support allocator, and each is freed by
    // FreeTestBlock in TearDown.
    state_ = static_cast<AppState*>(AllocateTestBlock(sizeof(AppState)));
    options_ = static_cast<LVT_Options*>(AllocateTestBlock(sizeof(LVT_Options)));
    windowData_ = static_cast<UsedWindowData*>(AllocateTestBlock(sizeof(UsedWindowData)));
    ASSERT_TRUE(state_ && options_ && windowData_);
    state_->Options = options_;
    state_->UsedWindowData = windowData_;
    main_ = CreateTestMainWindow(kMainClass);
    ASSERT_TRUE(main_);
    state_->MainWindow = reinterpret_cast<uintptr_t>(main_);
    // The templates and menus come from the program itself, built beside the test.
    program_ = LoadProgramResources();
    ASSERT_TRUE(program_) << "Lurventiko_Tools64.exe must be built beside the test";
    // Instance names the program module, so dialog templates and menus load from it.
    state_->Instance = reinterpret_cast<uintptr_t>(program_);
}

void WindowFixture::TearDown() {
    // Dialogs may already be gone, destroyed by the test or by MainProc on an open request, hence
    // the IsWindow check.
    for (HWND w : dialogs_) {
        if (IsWindow(w)) {
            DestroyWindow(w);
        }
    }
    if (main_) {
        DestroyWindow(main_);
    }
    // Libraries are freed only after the windows that may still use their resources are destroyed.
    if (english_) {
        FreeLibrary(english_);
    }
    if (program_) {
        FreeLibrary(program_);
    }
    // The NC text block exists only when EnableReports was called.
    if (state_ && state_->NcTextBuffer) {
        FreeTestBlock(state_->NcTextBuffer);
    }
    FreeTestBlock(windowData_);
    FreeTestBlock(options_);
    FreeTestBlock(state_);
    // Files go first, then the report folder, then the data folder, since a folder is removed only
    // once empty.
    if (!reportDir_.empty()) {
        for (const std::wstring& name : Reports()) {
            DeleteFileW((reportDir_ + reportFolder_ + L"\\" + name).c_str());
        }
        RemoveDirectoryW((reportDir_ + reportFolder_).c_str());
        RemoveDirectoryW(reportDir_.c_str());
    }
    // Cleared last, so messages sent while windows close still find the fixture.
    g_current = nullptr;
}

std::vector<UINT> WindowFixture::MainMessageNumbers() const {
    std::vector<UINT> out;
    for (const MainMessage& m : main_messages_) {
        out.push_back(m.message);
    }
    return out;
}

bool WindowFixture::MainGot(UINT message) const {
    for (const MainMessage& m : main_messages_) {
        if (m.message == message) {
            return true;
        }
    }
    return false;
}

// The library is loaded from beside the test executable; state gets the handle, the loaded flag
// and the English language together.
void WindowFixture::LoadEnglish() {
    english_ = LoadLibraryW(BesideTest(L"Lurventiko_Tools_en_us.DLL").c_str());
    ASSERT_TRUE(english_);
    state_->LanguageModule = reinterpret_cast<uintptr_t>(english_);
    state_->LanguageModuleLoaded = 1;
    state_->Language = kEnglish;
}

void WindowFixture::EnableReports(const wchar_t* folder) {
    // The report writers need the NC text block, which only this call allocates.
    state_->NcTextBuffer = static_cast<NcTextBuffer*>(AllocateTestBlock(sizeof(NcTextBuffer)));
    ASSERT_TRUE(state_->NcTextBuffer);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    reportFolder_ = folder;
    // The process id in the name keeps runs apart, for example "lvt_window_test_X_1234\" for
    // folder X.
    reportDir_ = std::wstring(temp) + L"lvt_window_test_" + folder + L"_" +
                 std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(reportDir_.c_str(), nullptr);
    CreateDirectoryW((reportDir_ + reportFolder_).c_str(), nullptr);
    // Wine gives its processes the same few ids: a run that was killed may
    // have left its reports in this very folder.
    for (const std::wstring& name : Reports()) {
        DeleteFileW((reportDir_ + reportFolder_ + L"\\" + name).c_str());
    }
    const std::wstring& dir = reportDir_;
    // DataPath gets the folder with its trailing backslash and the terminator, which the size + 1
    // count includes.
    std::memcpy(state_->DataPath, dir.c_str(), (dir.size() + 1) * sizeof(wchar_t));
    // German is the default unless a language, as set by LoadEnglish, is already chosen.
    if (!state_->Language) {
        state_->Language = kGerman;
    }
}

// Bare file names of the *.txt files in the report folder, in the order the search returns them;
// empty when there are none or the folder is missing.
std::vector<std::wstring> WindowFixture::Reports() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((reportDir_ + reportFolder_ + L"\\*.txt").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(found.cFileName);
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    return names;
}

std::string WindowFixture::ReportBytes(const std::wstring& name) const {
    return ReadText(std::filesystem::path(reportDir_ + reportFolder_ + L"\\" + name));
}

std::vector<std::string> WindowFixture::NewestReport() const {
    std::vector<std::wstring> names = Reports();
    // Names sort by their time of writing, so after sorting the last one is the newest.
    std::sort(names.begin(), names.end());
    EXPECT_FALSE(names.empty());
    return names.empty() ? std::vector<std::string>{} : LinesOf(ReportBytes(names.back()));
}

// lParam carries state_ to the dialog's WM_INITDIALOG; the new dialog becomes the default target
// of the helpers and is remembered for TearDown.
HWND WindowFixture::OpenDialog(int templateId, DLGPROC proc) {
    dialog_ = CreateDialogParamW(program_, MAKEINTRESOURCEW(templateId), main_, proc,
                                 reinterpret_cast<LPARAM>(state_));
    dialogs_.push_back(dialog_);
    return dialog_;
}

std::wstring WindowFixture::Text(int id, HWND window) const {
    wchar_t buf[256] = {};
    // At most 255 characters; longer texts come back cut.
    GetDlgItemTextW(Target(window), id, buf, 256);
    return buf;
}

void WindowFixture::Type(int id, const wchar_t* text, HWND window) {
    SetDlgItemTextW(Target(window), id, text);
}

void WindowFixture::Press(int id, HWND window) {
    // Only the dialog procedure sees the click; the button itself is not clicked, so an auto check
    // box keeps its state.
    HWND w = Target(window);
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
}

void WindowFixture::Choose(int menuCommand, HWND window) {
    // Notification code 0 and lParam 0, as a menu command arrives.
    SendMessageW(Target(window), WM_COMMAND, MAKEWPARAM(menuCommand, 0), 0);
}

bool WindowFixture::Checked(int id, HWND window) const {
    return IsDlgButtonChecked(Target(window), id) == BST_CHECKED;
}

bool WindowFixture::Enabled(int id, HWND window) const {
    return IsWindowEnabled(GetDlgItem(Target(window), id)) != FALSE;
}

bool WindowFixture::Visible(int id, HWND window) const {
    return IsWindowVisible(GetDlgItem(Target(window), id)) != FALSE;
}

void WindowFixture::Select(int combo, int index, HWND window) {
    HWND dialog = Target(window);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would cause is sent
    // by hand.
    HWND box = GetDlgItem(dialog, combo);
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
}

std::vector<std::wstring> WindowFixture::Items(int combo, HWND window) const {
    std::vector<std::wstring> texts;
    HWND box = GetDlgItem(Target(window), combo);
    // CB_GETCOUNT gives the number of entries, each read into its own buffer.
    const LRESULT n = SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

SeenBox WindowFixture::WithBoxAnswer(int answer, const std::function<void()>& action) {
    // The last box recorded, or the reset g_box with found false when none appeared.
    return WithBoxAnswers(answer, action).empty() ? g_box : g_boxes.back();
}

std::vector<SeenBox> WindowFixture::WithBoxAnswers(int answer,
                                                   const std::function<void()>& action) {
    // The answer travels in g_box, where FindBox reads it for each box.
    g_box = SeenBox();
    g_box.answer = answer;
    g_boxes.clear();
    g_lastBox = nullptr;
    // The 30 ms timer fires inside the modal loop of each box the action shows, for as long as the
    // action runs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerBox);
    action();
    KillTimer(nullptr, timer);
    return g_boxes;
}

SeenMenu WindowFixture::UseFieldMenu(int field, int choose, HWND window) {
    g_menu = SeenMenu();
    g_choose = choose;
    // The target is brought to the front so the popup gets the keys ReadFieldMenu posts.
    SetForegroundWindow(Target(window));
    HWND edit = GetDlgItem(Target(window), field);
    RECT r;
    GetWindowRect(edit, &r);
    // The send below blocks while the menu runs; the timer fires inside the menu's loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadFieldMenu);
    SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit),
                 MAKELPARAM(r.left + 5, r.top + 5));
    KillTimer(nullptr, timer);
    // The chosen command is posted to the window.
    MSG msg;
    // Drains the queue so the chosen command has reached the window before the menu is returned.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    return g_menu;
}

PrintedClient WindowFixture::PrintClient(HWND window, UINT flags) const {
    PrintedClient printed;
    HWND target = Target(window);
    RECT client = {};
    GetClientRect(target, &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The DIB is exactly as large as the client area, at 32 bits a pixel.
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap || !bits) {
        ADD_FAILURE() << "no bitmap";
        if (dc) {
            DeleteDC(dc);
        }
        return printed;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    // White first, so anything the window does not paint reads as white.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SendMessageW(target, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    // Pending GDI drawing must be finished before the bits are read directly.
    GdiFlush();
    printed.width = client.right;
    printed.height = client.bottom;
    const auto* px = static_cast<const uint8_t*>(bits); // B, G, R, unused
    // Row-major and top-down, so with width 100 the pixel (3, 2) is entry 203, matching
    // PrintedClient::At.
    for (int i = 0; i < printed.width * printed.height; ++i) {
        printed.pixels.push_back(RGB(px[4 * i + 2], px[4 * i + 1], px[4 * i]));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return printed;
}

std::vector<COLORREF> WindowFixture::PrintedPixels(const std::vector<POINT>& at, HWND window) {
    const PrintedClient printed = PrintClient(window);
    std::vector<COLORREF> colours;
    for (POINT p : at) {
        // Points outside the client area give CLR_INVALID rather than a read out of range.
        const bool inside = p.x >= 0 && p.y >= 0 && p.x < printed.width && p.y < printed.height;
        colours.push_back(inside ? printed.At(p.x, p.y) : CLR_INVALID);
    }
    return colours;
}

} // namespace lvt
