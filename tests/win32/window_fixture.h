#pragma once
// The fixture of every in-process window test: the blocks as the program
// allocates them, a stand-in for the hidden main window that records what
// reaches it, the program's own resources (templates, menus), the English
// library on request, a data folder of the test's own for reports, and ways
// to type, press, choose and answer message boxes as a user would.
#include <windows.h>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "settings/lvt_options.h"
#include "tests/win32/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lvt {

// A message the stand-in main window received, with what it carried.
struct MainMessage {
    UINT message = 0;
    LPARAM lp = 0;
    WindowSwitchRequest request = {}; // a copy, for the open messages
    uint8_t saveRequired = 0;         // LVT_Options.SaveRequired when it arrived
    uint8_t restartRequired = 0;      // LVT_Options.RestartRequired when it arrived
};

// The message box that the last WithBoxAnswer answered.
struct SeenBox {
    int answer = IDOK;
    bool found = false;
    std::wstring caption, text;
    HWND owner = nullptr;
};

// The items of an edit field's right-click menu (separators: empty text, ID 0).
struct SeenMenu {
    std::vector<std::wstring> items;
    std::vector<UINT> ids;
};

// The lines of a report, whichever line break this Windows uses (empty lines
// kept).
std::vector<std::string> LinesOf(const std::string& bytes);

// A value line of a report: the label padded to 61 characters, a tab, ": ".
std::string ValueLine(const std::string& label, const std::string& value);

// A window's client area as it printed itself, row by row from the top.
struct PrintedClient {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Like the main window, the stand-in closes and destroys the sender of an
    // open request. With writesOptions it also clears SaveRequired on a save
    // request, as the real handler does after writing.
    std::vector<MainMessage>& MainMessages() { return main_messages_; }
    std::vector<UINT> MainMessageNumbers() const;
    bool MainGot(UINT message) const;
    bool writesOptions_ = false;
    // Sees every message of the stand-in before it acts on it.
    std::function<void(const MainMessage&)> onMainMessage_;

    // The English library as the program loads it.
    void LoadEnglish();
    // The NC text block and a data folder of the test's own with the report
    // folder folder (removed with its reports at the end).
    void EnableReports(const wchar_t* folder);
    std::vector<std::wstring> Reports() const;
    std::string ReportBytes(const std::wstring& name) const;
    // The lines of the newest report (the names sort by the second they were
    // written in); none, with a failure, when there is no report.
    std::vector<std::string> NewestReport() const;

    // A modeless dialog of the program's templates with this test's state.
    HWND OpenDialog(int templateId, DLGPROC proc);

    // What a user does, on window (the last opened dialog by default).
    std::wstring Text(int id, HWND window = nullptr) const;
    void Type(int id, const wchar_t* text, HWND window = nullptr);
    void Press(int id, HWND window = nullptr);
    void Choose(int menuCommand, HWND window = nullptr);
    bool Checked(int id, HWND window = nullptr) const;
    bool Enabled(int id, HWND window = nullptr) const;
    bool Visible(int id, HWND window = nullptr) const;
    // Chooses the entry at index of a combo box as the user does in its list.
    void Select(int combo, int index, HWND window = nullptr);
    // The entries of a combo box.
    std::vector<std::wstring> Items(int combo, HWND window = nullptr) const;

    // Runs action; the message box it shows is answered with answer.
    static SeenBox WithBoxAnswer(int answer, const std::function<void()>& action);
    // Runs action; every message box it shows is answered with answer, in order.
    static std::vector<SeenBox> WithBoxAnswers(int answer, const std::function<void()>& action);
    // Opens the right-click menu of an edit field, reads its items and
    // chooses the one at position choose (separators count), or closes it.
    SeenMenu UseFieldMenu(int field, int choose = -1, HWND window = nullptr);
    // The colours at points of the client area as WM_PRINTCLIENT draws it
    // on white (32 bits a pixel).
    std::vector<COLORREF> PrintedPixels(const std::vector<POINT>& at, HWND window = nullptr);
    // The whole client area of window (any window, not only a dialog) as
    // WM_PRINTCLIENT with flags draws it on white; a failure when no bitmap
    // can be made.
    PrintedClient PrintClient(HWND window = nullptr, UINT flags = PRF_CLIENT) const;

    AppState* state_ = nullptr;
    LVT_Options* options_ = nullptr;
    UsedWindowData* windowData_ = nullptr;
    HWND main_ = nullptr;
    HWND dialog_ = nullptr;
    HMODULE program_ = nullptr;
    HMODULE english_ = nullptr;
    std::wstring reportDir_, reportFolder_;

  private:
    static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND Target(HWND window) const { return window ? window : dialog_; }
    std::vector<MainMessage> main_messages_;
    std::vector<HWND> dialogs_;
};

} // namespace lvt
