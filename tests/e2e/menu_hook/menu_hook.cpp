// lvt_e2e_menu.dll: lets the end-to-end driver read a popup menu of the
// program under test. Menus belong to the process that made them, so the
// driver cannot read their items itself: it hooks the thread that shows the
// popup (SetWindowsHookExW with this DLL, which loads it into the program) and
// sends the popup window the message "LvtE2eReadMenu". Inside the program the
// hook asks the popup for its menu (MN_GETHMENU), writes every item to
// %TEMP%\lvt_e2e_menu.txt (UTF-8) and, when wParam is 1, closes the menu.
//
// One line per item, two blanks of indentation per sub-menu level; a
// separator is "-----"; a checked item ends with a tab and "[x]", a greyed
// one with a tab and "[disabled]".
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& w) {
    if (w.empty())
        return std::string();
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
    return s;
}

void ListItems(HMENU menu, int depth, std::string& out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 511;
        if (!GetMenuItemInfoW(menu, (UINT)i, TRUE, &info))
            continue;
        std::string line(2 * depth, ' ');
        if (info.fType & MFT_SEPARATOR) {
            line += "-----";
        } else {
            line += Utf8(text);
            if (info.fState & MFS_CHECKED)
                line += "\t[x]";
            if (info.fState & MFS_DISABLED)
                line += "\t[disabled]";
        }
        out += line + "\n";
        if (info.hSubMenu)
            ListItems(info.hSubMenu, depth + 1, out);
    }
}

void WriteMenu(HWND popup) {
    HMENU menu = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
    std::string out;
    if (menu)
        ListItems(menu, 0, out);
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    // Written under another name and renamed, so the driver never reads half a file.
    const std::wstring part = std::wstring(dir) + L"lvt_e2e_menu.part";
    const std::wstring done = std::wstring(dir) + L"lvt_e2e_menu.txt";
    HANDLE f = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(f, out.data(), (DWORD)out.size(), &written, nullptr);
    CloseHandle(f);
    MoveFileExW(part.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK LvtE2eMenuHook(int code, WPARAM wp, LPARAM lp) {
    static const UINT readMenu = RegisterWindowMessageW(L"LvtE2eReadMenu");
    if (code == HC_ACTION) {
        const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (m->message == readMenu) {
            WriteMenu(m->hwnd);
            if (m->wParam == 1)
                EndMenu();
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
