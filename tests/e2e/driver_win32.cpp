/*
 * Supplies the Win32 primitives the driver builds on: UTF-8 conversion, window specifications
 * parsed from text, enumeration of top-level and child windows, and reading or writing window and
 * list-box text in another process. Cross-process requests go through SendMessageTimeoutW with a
 * five-second limit, so a hung program makes the call fail instead of blocking the driver. Message
 * boxes are recognised as visible dialogs with a Static text control, read into caption, text and
 * button ids, and answered by posted clicks. NowMs and PollSleep give the clock and the 20 ms
 * pause that polling loops use.
 */
#include "driver_win32.h"

#include <cwchar>

namespace e2e {

namespace {

constexpr UINT kAnswerTimeoutMs = 5000;
// The dialog control id under which a message box's Static text control is looked up.
constexpr int kMsgBoxTextId = 0xFFFF;

// Carries the spec, the visibility filter and the output vector through EnumWindows' LPARAM; it
// lives on FindTopLevel's stack for the duration of the enumeration.
struct EnumState {
    const WinSpec* spec;
    bool visibleOnly;
    std::vector<HWND>* out;
};

bool Matches(HWND hwnd, const WinSpec& spec) {
    // An empty class or title means any; the class compares case-insensitively, while the title is
    // a case-sensitive substring test on at most 1023 characters.
    if (!spec.cls.empty() && _wcsicmp(ClassOf(hwnd).c_str(), spec.cls.c_str()) != 0)
        return false;
    if (spec.title.empty())
        return true;
    // The title of a window of this process is read directly; another
    // process's title is served from the window structure without its help.
    wchar_t buf[1024] = {};
    InternalGetWindowText(hwnd, buf, 1024);
    return std::wcsstr(buf, spec.title.c_str()) != nullptr;
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
    auto* st = reinterpret_cast<EnumState*>(lp);
    if (st->visibleOnly && !IsWindowVisible(hwnd))
        return TRUE;
    if (Matches(hwnd, *st->spec))
        st->out->push_back(hwnd);
    // Returning TRUE every time keeps the enumeration going, so every matching window is
    // collected.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

bool IsNumber(const std::wstring& s) {
    // Only a 0x or 0X prefix followed by at least one more character counts; plain decimal text is
    // taken as a title.
    return s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X');
}

} // namespace

std::wstring Utf8ToWide(const std::string& s) {
    // Empty input returns before the size query, so no zero-length conversion is attempted.
    if (s.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), &w[0], n);
    return w;
}

std::string WideToUtf8(const std::wstring& w) {
    if (w.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

WinSpec MakeWinSpec(const std::wstring& cls, const std::wstring& title) {
    WinSpec spec;
    // "*" stands for any class or title and is stored as an empty string.
    spec.cls = cls == L"*" ? L"" : cls;
    spec.title = title == L"*" ? L"" : title;
    return spec;
}

WinSpec ParseWinSpec(const std::wstring& text) {
    WinSpec spec;
    if (text == L"last") {
        spec.useLast = true;
    } else if (IsNumber(text)) {
        spec.handle = (HWND)(ULONG_PTR)wcstoull(text.c_str(), nullptr, 16);
    } else {
        // Text after the first slash is the title: "Notepad/Untitled" gives class Notepad and
        // title Untitled, text without a slash matches any class, and a title may itself contain
        // slashes.
        size_t slash = text.find(L'/');
        if (slash == std::wstring::npos)
            return MakeWinSpec(L"*", text);
        return MakeWinSpec(text.substr(0, slash), text.substr(slash + 1));
    }
    return spec;
}

std::wstring DescribeSpec(const WinSpec& spec) {
    if (spec.useLast)
        return L"last window";
    if (spec.handle) {
        wchar_t buf[32];
        swprintf(buf, 32, L"0x%llx", (unsigned long long)(ULONG_PTR)spec.handle);
        return buf;
    }
    // For example, a spec with no class and title "Save" reads class "*" title containing "Save".
    return L"class \"" + (spec.cls.empty() ? L"*" : spec.cls) + L"\" title containing \"" +
           (spec.title.empty() ? L"*" : spec.title) + L"\"";
}

std::vector<HWND> FindTopLevel(const WinSpec& spec, bool visibleOnly) {
    std::vector<HWND> out;
    EnumState st{&spec, visibleOnly, &out};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&st));
    return out;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t buf[256] = {};
    GetClassNameW(hwnd, buf, 256);
    return buf;
}

bool ReadText(HWND hwnd, std::wstring& text) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &len))
        return false;
    // One extra character leaves room for the terminator that WM_GETTEXT writes.
    std::wstring buf(len + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, len + 1, (LPARAM)&buf[0], SMTO_NORMAL,
                             kAnswerTimeoutMs, &got))
        return false;
    // The length is clamped to both the reported and the copied counts, and c_str then cuts at any
    // embedded null, so the result never exceeds what either request gave.
    buf.resize(got < len ? got : len);
    text = buf.c_str();
    return true;
}

bool WriteText(HWND hwnd, const std::wstring& text) {
    DWORD_PTR res = 0;
    return SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str(), SMTO_NORMAL,
                               kAnswerTimeoutMs, &res) != 0;
}

// LB_GETTEXT is carried across processes like WM_GETTEXT.
bool ReadListItems(HWND list, std::vector<std::wstring>& items, int& selected) {
    DWORD_PTR count = 0, current = 0;
    // A negative count is an LB_ERR reply and fails the read.
    if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &count) ||
        (LONG_PTR)count < 0 ||
        !SendMessageTimeoutW(list, LB_GETCURSEL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &current))
        return false;
    items.clear();
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD_PTR len = 0;
        if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_NORMAL, kAnswerTimeoutMs, &len) ||
            (LONG_PTR)len < 0)
            return false;
        std::wstring buf(len + 1, L'\0');
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutW(list, LB_GETTEXT, i, (LPARAM)&buf[0], SMTO_NORMAL,
                                 kAnswerTimeoutMs, &got))
            return false;
        items.push_back(buf.c_str());
    }
    // LB_GETCURSEL answers LB_ERR when no item is selected, so selected is then -1.
    selected = (int)(LONG_PTR)current;
    return true;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> out;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&out));
    return out;
}

HWND FindControl(HWND parent, int id) {
    // GetDlgItem only sees direct children, so nested controls are searched among all descendants,
    // taking the first with the id in enumeration order.
    if (HWND direct = GetDlgItem(parent, id))
        return direct;
    for (HWND child : Descendants(parent)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

bool IsMessageBox(HWND hwnd) {
    // A message box here is a visible dialog-class window whose text id holds a Static control;
    // other dialogs fail this test.
    if (!IsWindowVisible(hwnd) || ClassOf(hwnd) != L"#32770")
        return false;
    HWND text = GetDlgItem(hwnd, kMsgBoxTextId);
    return text && _wcsicmp(ClassOf(text).c_str(), L"Static") == 0;
}

std::vector<HWND> MessageBoxes() {
    std::vector<HWND> out;
    for (HWND hwnd : FindTopLevel(MakeWinSpec(L"#32770", L"*"), true)) {
        if (IsMessageBox(hwnd))
            out.push_back(hwnd);
    }
    return out;
}

MsgBoxInfo ReadMessageBox(HWND box) {
    MsgBoxInfo info;
    ReadText(box, info.caption);
    ReadText(GetDlgItem(box, kMsgBoxTextId), info.text);
    for (HWND child : Descendants(box)) {
        if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
            info.buttons.push_back(GetDlgCtrlID(child));
    }
    return info;
}

bool PressButton(HWND box, int buttonId) {
    // The program taps the Alt key within about a second of showing a box. A
    // tap that lands on the box leaves it in keyboard menu mode: the click
    // below is still handled, but the box's modal loop cannot end until menu
    // mode does. A real mouse click ends menu mode first; so does this.
    PostMessageW(box, WM_CANCELMODE, 0, 0);
    // Posted, not sent: the program may open the next modal box from the
    // button's handler, and the driver must not wait inside that.
    HWND button = GetDlgItem(box, buttonId);
    if (button)
        return PostMessageW(button, BM_CLICK, 0, 0) != 0;
    // Without a button of that id, the box gets the WM_COMMAND that a click would have sent.
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0) != 0;
}

int DefaultButton(HWND box) {
    // DM_GETDEFID answers IDOK even for a Yes/No box, so only a button that
    // exists counts; then the one drawn as default; then the first.
    DWORD_PTR res = 0;
    if (SendMessageTimeoutW(box, DM_GETDEFID, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &res) &&
        HIWORD(res) == DC_HASDEFID && GetDlgItem(box, LOWORD(res)))
        return LOWORD(res);
    std::vector<int> buttons = ReadMessageBox(box).buttons;
    for (int id : buttons) {
        LONG style = GetWindowLongW(GetDlgItem(box, id), GWL_STYLE);
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return id;
    }
    // A box with no visible buttons falls back to IDOK.
    return buttons.empty() ? IDOK : buttons.front();
}

unsigned long long NowMs() {
    // GetTickCount64 counts milliseconds since boot and is not affected by changes to the clock.
    return GetTickCount64();
}

void PollSleep() {
    Sleep(20);
}

} // namespace e2e
