// Window helpers of the end-to-end driver: finding top-level windows of the
// program under test, reading and writing control texts cross-process, and
// recognising message boxes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

std::wstring Utf8ToWide(const std::string& s);
std::string WideToUtf8(const std::wstring& s);

// How a window is named on the command line:
//   last             the window found last (by any wait or find command)
//   0x1a2b           a handle printed by an earlier command
//   CLASS/TITLE      class name (exact, "*" = any) and title substring ("*" = any)
//   TITLE            title substring, any class
struct WinSpec {
    bool useLast = false;
    HWND handle = nullptr;
    std::wstring cls;   // empty = any class
    std::wstring title; // empty = any title
};

WinSpec ParseWinSpec(const std::wstring& text);
WinSpec MakeWinSpec(const std::wstring& cls, const std::wstring& title);
std::wstring DescribeSpec(const WinSpec& spec);

// Top-level windows (hidden ones included) that match, in Z order.
std::vector<HWND> FindTopLevel(const WinSpec& spec, bool visibleOnly);

std::wstring ClassOf(HWND hwnd);
// Text by WM_GETTEXT with a time-out, so a hung program fails the command
// instead of blocking the driver. Returns false when the window does not answer.
bool ReadText(HWND hwnd, std::wstring& text);
bool WriteText(HWND hwnd, const std::wstring& text);
// The items of a list box and the index of its selection (-1 for none).
bool ReadListItems(HWND list, std::vector<std::wstring>& items, int& selected);

// A control by its ID: a direct child first, then any descendant (controls on
// property pages and child dialogs).
HWND FindControl(HWND parent, int id);
std::vector<HWND> Descendants(HWND parent);

// Message boxes: visible top-level dialogs of class #32770 carrying the text
// static with ID 0xFFFF that USER32 gives every message box.
bool IsMessageBox(HWND hwnd);
std::vector<HWND> MessageBoxes();
struct MsgBoxInfo {
    std::wstring caption;
    std::wstring text;
    std::vector<int> buttons;
};
MsgBoxInfo ReadMessageBox(HWND box);
// Presses a button of a message box without waiting for the program.
bool PressButton(HWND box, int buttonId);
// The button a user pressing Enter would choose.
int DefaultButton(HWND box);

// Registry values, named "HKCU\\SOFTWARE\\..." or "HKLM\\..." (long forms too).
struct RegValue {
    std::wstring name;
    std::wstring type; // REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY ...
    std::wstring data; // strings as they are, DWORDs in decimal, other types in hex
};
// Returns false with a reason when the key cannot be opened.
bool ReadRegValues(const std::wstring& key, std::vector<RegValue>& out, std::wstring& why);
bool WriteRegValue(const std::wstring& key, const RegValue& value, std::wstring& why);
// Deletes one value, or the whole key (with its sub-keys) when name is empty.
bool DeleteReg(const std::wstring& key, const std::wstring& name, std::wstring& why);

unsigned long long NowMs();
void PollSleep();

} // namespace e2e
