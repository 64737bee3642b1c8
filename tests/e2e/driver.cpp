// lvt_e2e: drives the program under test from outside, by window classes,
// titles and control IDs. Runs in the same Wine prefix as the program.
//
//   lvt_e2e COMMAND ARGS... [; COMMAND ARGS...]
//   lvt_e2e -f SCRIPT        one command per line ("#" starts a comment)
//   lvt_e2e -                the script from standard input
//
// Script words are separated by blanks; "..." and '...' quote literally.
// Exit code 0: every command succeeded; 1: an assertion or a wait failed (the
// reason is on stderr); 2: usage error. Run "lvt_e2e help" for the commands.
#include "driver_menu.h"
#include "driver_win32.h"

#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>

namespace e2e {
namespace {

using Args = std::vector<std::wstring>;

// Exit codes of the process, also returned by every command. kUsage covers bad argument counts,
// unknown commands and unparsable numbers. kFailed covers assertions that did not hold and waits
// that ran out.
enum Result { kOk = 0, kFailed = 1, kUsage = 2 };

// Writes the bytes as they are with WriteFile on the standard handle, not through C stdio. The
// count of bytes written is not looked at.
void WriteHandle(DWORD which, const std::string& s) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), s.data(), (DWORD)s.size(), &written, nullptr);
}

// Every result a command prints goes through here, as one UTF-8 line ended by LF, so scripts can
// read standard output line by line.
void Out(const std::wstring& line) {
    WriteHandle(STD_OUTPUT_HANDLE, WideToUtf8(line) + "\n");
}

// Diagnostics go to stderr with a fixed prefix, so they never mix with the results on stdout.
void Err(const std::wstring& line) {
    WriteHandle(STD_ERROR_HANDLE, "lvt_e2e: " + WideToUtf8(line) + "\n");
}

// Prints a handle as "0x" and lowercase hex digits, for example 0x1a2b. ParseInt reads that form
// back as hex.
std::wstring Hex(HWND hwnd) {
    wchar_t buf[32];
    swprintf(buf, 32, L"0x%llx", (unsigned long long)(ULONG_PTR)hwnd);
    return buf;
}

std::wstring Num(long long v) {
    return std::to_wstring(v);
}

// Reads a whole word as a number: decimal through wcstoll, or hex through wcstoull when it starts
// with 0x or 0X. For example "0x10" gives 16, "-3" gives -3, and "12a" fails because the parse
// stops at 'a'.
bool ParseInt(const std::wstring& s, long long& v) {
    if (s.empty())
        return false;
    wchar_t* end = nullptr;
    // The size check makes "0x" alone take the decimal path, where the parse stops at 'x' and
    // fails.
    bool hex = s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X');
    v = hex ? (long long)wcstoull(s.c_str(), &end, 16) : wcstoll(s.c_str(), &end, 10);
    // Success only when the parse consumed every character up to the terminator.
    return end && *end == 0;
}

// State carried from one command to the next during a single run. last is the handle that the WIN
// word "last" stands for; wait-window, wait-visible, window-exists, wait-msgbox and expect-msgbox
// set it. command is the name of the running command, used to prefix failure messages.
struct Ctx {
    HWND last = nullptr;
    std::wstring command;

    // Prints the reason and returns kFailed, so a command can end with "return ctx.Fail(...)".
    Result Fail(const std::wstring& why) {
        Err(command + L": " + why);
        return kFailed;
    }
};

// Resolves a window argument at once (no waiting).
bool Resolve(Ctx& ctx, const std::wstring& arg, HWND& hwnd) {
    // Three cases: the remembered last handle, a literal handle, or a search by class and title
    // among top-level windows, hidden ones included.
    WinSpec spec = ParseWinSpec(arg);
    hwnd = nullptr;
    if (spec.useLast) {
        hwnd = ctx.last;
    } else if (spec.handle) {
        hwnd = spec.handle;
    } else {
        // Picks the first match, or else the first visible one. For matches [hidden A, visible B,
        // visible C], A is taken first, B replaces it, and C does not replace B.
        std::vector<HWND> found = FindTopLevel(spec, false);
        for (HWND h : found) {
            if (!hwnd || (!IsWindowVisible(hwnd) && IsWindowVisible(h)))
                hwnd = h;
        }
    }
    // IsWindow also rejects a stale "last" handle, or a literal handle whose window has been
    // destroyed since.
    if (hwnd && IsWindow(hwnd))
        return true;
    ctx.Fail(L"no window for " + DescribeSpec(spec));
    return false;
}

// The control argument: a control ID (decimal or 0x..), or "-" for the window itself.
bool ResolveControl(Ctx& ctx, const std::wstring& winArg, const std::wstring& ctrlArg, HWND& hwnd) {
    // The window is resolved first, so a missing window is reported before a bad control ID.
    HWND win = nullptr;
    if (!Resolve(ctx, winArg, win))
        return false;
    if (ctrlArg == L"-") {
        hwnd = win;
        return true;
    }
    long long id = 0;
    if (!ParseInt(ctrlArg, id)) {
        ctx.Fail(L"bad control ID \"" + ctrlArg + L"\"");
        return false;
    }
    // The parsed ID is narrowed to int before the lookup, so a hex ID such as 0x3e9 names control
    // 1001.
    hwnd = FindControl(win, (int)id);
    if (!hwnd)
        ctx.Fail(L"window " + Hex(win) + L" has no control " + ctrlArg);
    return hwnd != nullptr;
}

// Negative values are rejected. 0 is allowed and means that PollUntil checks only once. The
// failure is reported here, and callers then return kUsage.
bool ParseTimeout(Ctx& ctx, const std::wstring& s, unsigned long long& ms) {
    long long v = 0;
    if (!ParseInt(s, v) || v < 0) {
        ctx.Fail(L"bad time \"" + s + L"\" (milliseconds)");
        return false;
    }
    ms = (unsigned long long)v;
    return true;
}

// Calls `done` until it returns true or the time is up.
bool PollUntil(unsigned long long timeoutMs, const std::function<bool()>& done) {
    // done is called before the deadline is compared, so it always runs at least once, even with a
    // timeout of 0. Between calls the loop sleeps through PollSleep.
    unsigned long long end = NowMs() + timeoutMs;
    for (;;) {
        if (done())
            return true;
        if (NowMs() >= end)
            return false;
        PollSleep();
    }
}

// The arguments are CLASS, TITLE and TIMEOUT. The first window of the search wins. On success its
// handle becomes "last" and is printed.
Result WaitWindow(Ctx& ctx, const Args& a, bool visibleOnly) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[2], ms))
        return kUsage;
    WinSpec spec = MakeWinSpec(a[0], a[1]);
    HWND found = nullptr;
    bool ok = PollUntil(ms, [&] {
        std::vector<HWND> all = FindTopLevel(spec, visibleOnly);
        found = all.empty() ? nullptr : all.front();
        return found != nullptr;
    });
    if (!ok)
        return ctx.Fail(L"no " + std::wstring(visibleOnly ? L"visible " : L"") + L"window of " +
                        DescribeSpec(spec) + L" within " + Num(ms) + L" ms");
    // Stored so that later commands in the same run can name this window as "last".
    ctx.last = found;
    Out(Hex(found));
    return kOk;
}

Result CmdWaitWindow(Ctx& ctx, const Args& a) {
    return WaitWindow(ctx, a, false);
}
Result CmdWaitVisible(Ctx& ctx, const Args& a) {
    return WaitWindow(ctx, a, true);
}

// A handle or "last" is watched with IsWindow until that window is destroyed. A class/title spec
// is polled until the search finds no window at all, hidden ones included.
Result CmdWaitGone(Ctx& ctx, const Args& a) {
    HWND hwnd = nullptr;
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[1], ms))
        return kUsage;
    WinSpec spec = ParseWinSpec(a[0]);
    // Resolving by handle does not wait, so a window that is already destroyed ends the command at
    // once.
    if (spec.useLast || spec.handle) {
        if (!Resolve(ctx, a[0], hwnd))
            return kOk; // already gone
        if (PollUntil(ms, [&] { return !IsWindow(hwnd); }))
            return kOk;
    } else if (PollUntil(ms, [&] { return FindTopLevel(spec, false).empty(); })) {
        // The class/title search came back empty within the time.
        return kOk;
    }
    // Reached only when the poll ran out while the window, or some window matching the spec, still
    // existed.
    return ctx.Fail(DescribeSpec(spec) + L" still exists after " + Num(ms) + L" ms");
}

// Checks once without waiting, and records the window as "last" for the commands that follow.
Result CmdWindowExists(Ctx& ctx, const Args& a) {
    HWND hwnd = nullptr;
    if (!Resolve(ctx, a[0], hwnd))
        return kFailed;
    ctx.last = hwnd;
    Out(Hex(hwnd));
    return kOk;
}

// The title defaults to "*", any title. Hidden windows are counted too, and the command never
// fails.
Result CmdCountWindows(Ctx& ctx, const Args& a) {
    WinSpec spec = MakeWinSpec(a[0], a.size() > 1 ? a[1] : L"*");
    Out(Num((long long)FindTopLevel(spec, false).size()));
    return kOk;
}

// A bad N returns kUsage without a message of its own. A bad TIMEOUT is reported by ParseTimeout.
Result CmdExpectCount(Ctx& ctx, const Args& a) {
    long long want = 0;
    unsigned long long ms = 0;
    if (!ParseInt(a[2], want) || !ParseTimeout(ctx, a[3], ms))
        return kUsage;
    WinSpec spec = MakeWinSpec(a[0], a[1]);
    size_t n = 0;
    // n keeps the count of the last poll, so the failure message shows what was actually found.
    if (PollUntil(ms, [&] { return (n = FindTopLevel(spec, false).size()) == (size_t)want; }))
        return kOk;
    return ctx.Fail(L"expected " + Num(want) + L" windows of " + DescribeSpec(spec) + L", found " +
                    Num((long long)n) + L" after " + Num(ms) + L" ms");
}

// The text goes in as one argument; quote it in a script when it contains blanks.
Result CmdSetText(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    return WriteText(ctrl, a[2]) ? kOk : ctx.Fail(L"the window does not answer WM_SETTEXT");
}

// Joins the remaining arguments with CR LF. For example "set-lines W 5 a b c" sets "a\r\nb\r\nc".
// With no line arguments the control is set to empty text.
Result CmdSetLines(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    std::wstring text;
    for (size_t i = 2; i < a.size(); ++i)
        text += (i > 2 ? L"\r\n" : L"") + a[i];
    return WriteText(ctrl, text) ? kOk : ctx.Fail(L"the window does not answer WM_SETTEXT");
}

// Prints the text exactly as read, so an empty text prints an empty line rather than failing.
Result CmdGetText(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    std::wstring text;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    if (!ReadText(ctrl, text))
        return ctx.Fail(L"the window does not answer WM_GETTEXT");
    Out(text);
    return kOk;
}

// The text colour of characters of a rich edit control, one "POS #rrggbb"
// line each (automatic colour as #000000). The control's messages take
// pointers in its own process, so the ranges and formats go through memory
// allocated there. The selection is put back afterwards.
Result CmdGetColours(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    // All positions are checked before the process is opened, so a bad position fails without
    // touching the program.
    std::vector<long long> positions;
    for (size_t i = 2; i < a.size(); ++i) {
        long long v = 0;
        if (!ParseInt(a[i], v) || v < 0)
            return ctx.Fail(L"bad character position \"" + a[i] + L"\"");
        positions.push_back(v);
    }
    // The owner process of the control, opened with just the rights needed to allocate, read and
    // write memory inside it.
    DWORD pid = 0;
    GetWindowThreadProcessId(ctrl, &pid);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return ctx.Fail(L"cannot open the control's process");
    // A single block in the target process holds all three structures. keep is the original
    // selection. range and format are rewritten for each position.
    struct Remote {
        CHARRANGE keep;
        CHARRANGE range;
        CHARFORMAT2W format;
    };
    auto* remote = static_cast<Remote*>(
        VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) {
        CloseHandle(process);
        return ctx.Fail(L"cannot allocate memory in the control's process");
    }
    Result result = kOk;
    // The selection is saved before anything changes it. The restore below runs on the break paths
    // too.
    SendMessageW(ctrl, EM_EXGETSEL, 0, (LPARAM)&remote->keep);
    for (long long pos : positions) {
        // A one-character range: position 5 becomes {5, 6}.
        CHARRANGE range = {(LONG)pos, (LONG)pos + 1};
        // A fresh, zeroed format with its size set is written for every position, so no value from
        // the previous character is carried over.
        CHARFORMAT2W format = {};
        format.cbSize = sizeof format;
        SIZE_T done = 0;
        if (!WriteProcessMemory(process, &remote->range, &range, sizeof range, &done) ||
            !WriteProcessMemory(process, &remote->format, &format, sizeof format, &done)) {
            result = ctx.Fail(L"cannot write into the control's process");
            break;
        }
        // Selecting the character first lets SCF_SELECTION report the format of exactly that one
        // character.
        SendMessageW(ctrl, EM_EXSETSEL, 0, (LPARAM)&remote->range);
        SendMessageW(ctrl, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&remote->format);
        if (!ReadProcessMemory(process, &remote->format, &format, sizeof format, &done)) {
            result = ctx.Fail(L"cannot read from the control's process");
            break;
        }
        // A character in the automatic colour reports no usable crTextColor, so it is printed as
        // black.
        const COLORREF c = (format.dwEffects & CFE_AUTOCOLOR) ? 0 : format.crTextColor;
        wchar_t line[64];
        // COLORREF keeps red in the low byte. For example 0x000080FF gives R=ff, G=80, B=00 and
        // prints "#ff8000".
        swprintf(line, 64, L"%lld #%02x%02x%02x", pos, GetRValue(c), GetGValue(c), GetBValue(c));
        Out(line);
    }
    // Cleanup order: restore the selection, free the remote block, close the process handle. It
    // runs whether the loop finished or broke.
    SendMessageW(ctrl, EM_EXSETSEL, 0, (LPARAM)&remote->keep);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return result;
}

// The clipboard's text (CF_UNICODETEXT, which Windows makes from CF_TEXT too).
Result CmdGetClipboard(Ctx& ctx, const Args&) {
    // Opened without an owner window. If another program holds the clipboard open, this fails at
    // once instead of waiting.
    if (!OpenClipboard(nullptr))
        return ctx.Fail(L"the clipboard cannot be opened");
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The length is bounded by the size of the global block, so a text without a
            // terminator cannot be read past the block. A 20-byte block gives at most 10
            // characters.
            text.assign(p, wcsnlen(p, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    // Closed before printing. When there is no Unicode text, an empty line is printed and the
    // command still succeeds.
    CloseClipboard();
    Out(text);
    return kOk;
}

// The timeout is optional and defaults to 2000 ms. It is parsed before the window is resolved, so
// a bad time fails as a usage error.
Result CmdExpectText(Ctx& ctx, const Args& a) {
    unsigned long long ms = 2000;
    if (a.size() > 3 && !ParseTimeout(ctx, a[3], ms))
        return kUsage;
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    std::wstring text;
    // Re-reads the control on every poll. text keeps the last value read, which the failure
    // message shows.
    if (PollUntil(ms, [&] { return ReadText(ctrl, text) && text == a[2]; }))
        return kOk;
    return ctx.Fail(L"control " + a[1] + L": expected \"" + a[2] + L"\", found \"" + text + L"\"");
}

// selected starts at -1, so when the list has no selection no line gets the mark.
Result CmdListItems(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    std::vector<std::wstring> items;
    int selected = -1;
    if (!ReadListItems(ctrl, items, selected))
        return ctx.Fail(L"the window does not answer as a list box");
    for (size_t i = 0; i < items.size(); ++i)
        Out(items[i] + ((int)i == selected ? L"\t[selected]" : L""));
    return kOk;
}

Result CmdClick(Ctx& ctx, const Args& a) {
    HWND ctrl = nullptr;
    if (!ResolveControl(ctx, a[0], a[1], ctrl))
        return kFailed;
    // Posted so that a modal box opened by the click does not hold the driver.
    return PostMessageW(ctrl, BM_CLICK, 0, 0) ? kOk : ctx.Fail(L"PostMessage failed");
}

// The message goes to the window, not to the control. The found control becomes lParam; for an ID
// without a control it is null, and the command is still posted. For example ID 1001 with NOTIFY 0
// gives wParam low word 1001, high word 0.
Result CmdCommand(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    long long id = 0, code = 0;
    if (!ParseInt(a[1], id) || (a.size() > 2 && !ParseInt(a[2], code)))
        return kUsage;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    HWND ctrl = FindControl(win, (int)id);
    WPARAM wp = MAKEWPARAM((WORD)id, (WORD)code);
    return PostMessageW(win, WM_COMMAND, wp, (LPARAM)ctrl) ? kOk : ctx.Fail(L"PostMessage failed");
}

// Reads MSG, WPARAM and LPARAM from a[1], a[2] and a[3], in decimal or 0x hex, each cast to its
// Win32 type.
bool ParseMessage(const Args& a, UINT& msg, WPARAM& wp, LPARAM& lp) {
    long long m = 0, w = 0, l = 0;
    if (!ParseInt(a[1], m) || !ParseInt(a[2], w) || !ParseInt(a[3], l))
        return false;
    msg = (UINT)m;
    wp = (WPARAM)w;
    lp = (LPARAM)l;
    return true;
}

// The timeout keeps a busy UI thread from holding the driver. The result is printed as a signed
// decimal number.
Result CmdSendMessage(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    if (!ParseMessage(a, msg, wp, lp))
        return kUsage;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    DWORD_PTR res = 0;
    // Five seconds. A zero return covers both a timeout and a failed send.
    if (!SendMessageTimeoutW(win, msg, wp, lp, SMTO_NORMAL, 5000, &res))
        return ctx.Fail(L"the window did not answer within 5000 ms");
    Out(Num((long long)res));
    return kOk;
}

Result CmdPostMessage(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    if (!ParseMessage(a, msg, wp, lp))
        return kUsage;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    return PostMessageW(win, msg, wp, lp) ? kOk : ctx.Fail(L"PostMessage failed");
}

// Posted rather than sent, so a confirmation box that the close opens cannot block the driver.
Result CmdClose(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    return PostMessageW(win, WM_CLOSE, 0, 0) ? kOk : ctx.Fail(L"PostMessage failed");
}

// The same form is used for boxes that were found and for the box that was expected.
std::wstring DescribeBox(const MsgBoxInfo& info) {
    return L"caption \"" + info.caption + L"\" text \"" + info.text + L"\"";
}

// Prints three lines: handle, caption, text. Scripts can take any one of them by its line number.
void PrintBox(HWND box, const MsgBoxInfo& info) {
    Out(Hex(box));
    Out(info.caption);
    Out(info.text);
}

// Takes the first box found and records it as "last", so answer-msgbox or wait-gone can name it.
Result CmdWaitMsgBox(Ctx& ctx, const Args& a) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[0], ms))
        return kUsage;
    std::vector<HWND> boxes;
    if (!PollUntil(ms, [&] { return !(boxes = MessageBoxes()).empty(); }))
        return ctx.Fail(L"no message box within " + Num(ms) + L" ms");
    ctx.last = boxes.front();
    PrintBox(ctx.last, ReadMessageBox(ctx.last));
    return kOk;
}

// Answers a box with its default button, waits until it has gone.
bool Dismiss(HWND box) {
    MsgBoxInfo info = ReadMessageBox(box);
    // The button to press is the box's own default, so the answer is the one a user would give by
    // pressing Enter.
    int button = DefaultButton(box);
    Err(L"dismissing message box " + DescribeBox(info) + L" with button " + Num(button));
    PressButton(box, button);
    return PollUntil(5000, [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// Finds a flag at any position from `from` on, so flags may follow the positional arguments in any
// order.
bool HasFlag(const Args& a, size_t from, const wchar_t* flag) {
    for (size_t i = from; i < a.size(); ++i) {
        if (a[i] == flag)
            return true;
    }
    return false;
}

// Each round looks at every open box. A box that matches both caption and text succeeds. Without
// the flag, any other box fails at once. With the flag, boxes with another caption are dismissed
// and listed. The deadline is tested before each round, so a TIMEOUT of 0 fails without looking at
// any box.
Result CmdExpectMsgBox(Ctx& ctx, const Args& a) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[0], ms))
        return kUsage;
    // The flag is looked for only after TIMEOUT, CAPTION and TEXT.
    bool dismissOthers = HasFlag(a, 3, L"--dismiss-others");
    unsigned long long end = NowMs() + ms;
    std::wstring seen;
    while (NowMs() < end) {
        for (HWND box : MessageBoxes()) {
            MsgBoxInfo info = ReadMessageBox(box);
            if (info.caption == a[1] && info.text == a[2]) {
                ctx.last = box;
                PrintBox(box, info);
                return kOk;
            }
            // A box with the expected caption but another text is never "other".
            if (!dismissOthers || info.caption == a[1])
                return ctx.Fail(L"expected " + DescribeBox({a[1], a[2], {}}) + L", found " +
                                DescribeBox(info));
            // Collects the boxes answered on the way, so that a timeout message shows what was
            // dismissed.
            seen += L"\n  " + DescribeBox(info);
            Dismiss(box);
        }
        PollSleep();
    }
    return ctx.Fail(L"no message box with " + DescribeBox({a[1], a[2], {}}) + L" within " +
                    Num(ms) + L" ms" + (seen.empty() ? L"" : L"; dismissed:" + seen));
}

// The poll is turned around: a box appearing ends the wait as a failure. Success needs the full
// TIME to pass with no box, so this command always takes at least TIME ms.
Result CmdExpectNoMsgBox(Ctx& ctx, const Args& a) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[0], ms))
        return kUsage;
    std::vector<HWND> boxes;
    if (!PollUntil(ms, [&] { return !(boxes = MessageBoxes()).empty(); }))
        return kOk;
    // Only the first box found is described, even if several are open.
    return ctx.Fail(L"unexpected message box " + DescribeBox(ReadMessageBox(boxes.front())));
}

// The list of boxes is taken once, so boxes that open while these are answered are left alone.
// With no CAPTION every box is dismissed. The command stops at the first box with another caption,
// or the first box that will not close.
Result CmdDismissMsgBoxes(Ctx& ctx, const Args& a) {
    for (HWND box : MessageBoxes()) {
        MsgBoxInfo info = ReadMessageBox(box);
        if (!a.empty() && info.caption != a[0])
            return ctx.Fail(L"unexpected message box " + DescribeBox(info));
        Out(info.caption);
        Out(info.text);
        if (!Dismiss(box))
            return ctx.Fail(L"message box " + DescribeBox(info) + L" is still open");
    }
    return kOk;
}

// BUTTON is a dialog item ID such as IDYES=6. Without WIN the first open message box is answered.
// With WIN the window named must be a message box.
Result CmdAnswerMsgBox(Ctx& ctx, const Args& a) {
    long long button = 0;
    if (!ParseInt(a[0], button))
        return kUsage;
    HWND box = nullptr;
    if (a.size() > 1) {
        if (!Resolve(ctx, a[1], box))
            return kFailed;
    } else {
        std::vector<HWND> boxes = MessageBoxes();
        if (!boxes.empty())
            box = boxes.front();
    }
    if (!box || !IsMessageBox(box))
        return ctx.Fail(L"no message box to answer");
    MsgBoxInfo info = ReadMessageBox(box);
    // The ID must be a child of the box, so an answer that the box does not offer fails before
    // anything is pressed.
    if (!GetDlgItem(box, (int)button))
        return ctx.Fail(L"message box " + DescribeBox(info) + L" has no button " + a[0]);
    PressButton(box, (int)button);
    // Closing may take a moment after the press. The box counts as gone once it is destroyed or
    // hidden.
    if (!PollUntil(5000, [&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        return ctx.Fail(L"message box " + DescribeBox(info) + L" is still open");
    return kOk;
}

// Waits until the program's UI thread answers and no message box has been seen
// for `quiet` ms: start-up and the handling of the last input are then over.
Result CmdSettle(Ctx& ctx, const Args& a) {
    // QUIET and TIMEOUT are both times in milliseconds. Each round sends WM_NULL with a 200 ms
    // limit. An open box, or a window that does not answer, resets the calm clock. A destroyed
    // window fails at once. For example, with QUIET 500 the command returns after the window has
    // answered for 500 ms in a row with no box seen.
    HWND win = nullptr;
    unsigned long long quiet = 0, ms = 0;
    if (!ParseTimeout(ctx, a[1], quiet) || !ParseTimeout(ctx, a[2], ms))
        return kUsage;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    bool dismiss = HasFlag(a, 3, L"--dismiss");
    // calmSince starts now, so even a program that is already idle takes at least QUIET ms to
    // pass.
    unsigned long long end = NowMs() + ms, calmSince = NowMs();
    while (NowMs() < end) {
        DWORD_PTR res = 0;
        // WM_NULL does nothing, so a reply only proves that the UI thread is processing messages
        // again.
        bool answers = SendMessageTimeoutW(win, WM_NULL, 0, 0, SMTO_NORMAL, 200, &res) != 0;
        std::vector<HWND> boxes = MessageBoxes();
        if (!boxes.empty()) {
            if (!dismiss)
                return ctx.Fail(L"message box open: " + DescribeBox(ReadMessageBox(boxes[0])));
            Dismiss(boxes.front());
            calmSince = NowMs();
        } else if (!answers || !IsWindow(win)) {
            calmSince = NowMs();
            if (!IsWindow(win))
                return ctx.Fail(L"window " + Hex(win) + L" has gone");
        } else if (NowMs() - calmSince >= quiet) {
            return kOk;
        }
        PollSleep();
    }
    return ctx.Fail(L"the program did not settle within " + Num(ms) + L" ms");
}

// GetWindowRect gives screen coordinates. A failure there returns kFailed without a message.
Result CmdGetRect(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    RECT r{};
    if (!Resolve(ctx, a[0], win) || !GetWindowRect(win, &r))
        return kFailed;
    Out(Num(r.left) + L" " + Num(r.top) + L" " + Num(r.right) + L" " + Num(r.bottom));
    return kOk;
}

// The ! on both sides turns the BOOL and the bool into truth values before comparing. For example,
// a visible window with visible=true gives false == false, which passes.
Result ExpectVisibility(Ctx& ctx, const Args& a, bool visible) {
    HWND win = nullptr;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    if (!IsWindowVisible(win) == !visible)
        return kOk;
    return ctx.Fail(L"window " + Hex(win) + (visible ? L" is hidden" : L" is visible"));
}

Result CmdExpectVisible(Ctx& ctx, const Args& a) {
    return ExpectVisibility(ctx, a, true);
}
Result CmdExpectHidden(Ctx& ctx, const Args& a) {
    return ExpectVisibility(ctx, a, false);
}

// Builds one line per window: handle, control ID, class, visibility, owner process and text. A
// text that cannot be read shows as empty.
std::wstring DescribeWindow(HWND hwnd) {
    std::wstring text;
    ReadText(hwnd, text);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return Hex(hwnd) + L" id=" + Num(GetDlgCtrlID(hwnd)) + L" class=" + ClassOf(hwnd) +
           (IsWindowVisible(hwnd) ? L" visible" : L" hidden") + L" pid=" + Num(pid) + L" text=\"" +
           text + L"\"";
}

// A default WinSpec with visibleOnly false, so hidden windows are listed too.
Result CmdListWindows(Ctx&, const Args&) {
    for (HWND hwnd : FindTopLevel(WinSpec{}, false))
        Out(DescribeWindow(hwnd));
    return kOk;
}

// The window on its first line, then each descendant indented by two blanks.
Result CmdDump(Ctx& ctx, const Args& a) {
    HWND win = nullptr;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    Out(DescribeWindow(win));
    for (HWND child : Descendants(win))
        Out(L"  " + DescribeWindow(child));
    return kOk;
}

// Maps the names in the usage text to CSIDL values. SHGFP_TYPE_CURRENT asks for the folder's
// current path, as it is set in the prefix the driver runs in.
Result CmdShellFolder(Ctx& ctx, const Args& a) {
    static const std::map<std::wstring, int> kFolders = {
        {L"common-appdata", CSIDL_COMMON_APPDATA},
        {L"appdata", CSIDL_APPDATA},
        {L"local-appdata", CSIDL_LOCAL_APPDATA},
        {L"program-files", CSIDL_PROGRAM_FILES},
        {L"personal", CSIDL_PERSONAL},
    };
    auto it = kFolders.find(a[0]);
    if (it == kFolders.end())
        return ctx.Fail(L"unknown folder \"" + a[0] + L"\"");
    wchar_t path[MAX_PATH] = {};
    HRESULT hr = SHGetFolderPathW(nullptr, it->second, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(hr))
        return ctx.Fail(L"SHGetFolderPathW failed");
    Out(path);
    return kOk;
}

// --close is the only flag accepted, and its presence alone is passed on. ReadPopupMenu gives
// lines that are already narrow strings, and they are written out unchanged.
Result CmdMenuItems(Ctx& ctx, const Args& a) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[0], ms))
        return kUsage;
    if (a.size() > 1 && a[1] != L"--close")
        return ctx.Fail(L"unknown flag \"" + a[1] + L"\"");
    std::vector<std::string> lines;
    std::wstring why;
    if (!ReadPopupMenu(ms, a.size() > 1, lines, why))
        return ctx.Fail(why);
    for (const std::string& line : lines)
        WriteHandle(STD_OUTPUT_HANDLE, line + "\n");
    return kOk;
}

// Blocks the whole driver. DWORD narrows values above its range.
Result CmdSleep(Ctx& ctx, const Args& a) {
    unsigned long long ms = 0;
    if (!ParseTimeout(ctx, a[0], ms))
        return kUsage;
    Sleep((DWORD)ms);
    return kOk;
}

// Keys as a user types them: through the system's input queue to whatever
// window has the keyboard, not posted to a chosen window.
struct KeyName {
    const wchar_t* name;
    WORD vk;
};
// Names are compared ignoring case, so "return" and "Return" both give VK_RETURN.
const KeyName kKeyNames[] = {{L"RETURN", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"TAB", VK_TAB},
                             {L"UP", VK_UP},         {L"DOWN", VK_DOWN},     {L"SPACE", VK_SPACE}};

// Named keys are tried first, then a single letter or digit. Virtual-key codes for A-Z and 0-9 are
// the uppercase ASCII codes, so "a" and "A" both give 0x41, with no Shift sent.
bool KeyOf(const std::wstring& word, WORD& vk) {
    for (const KeyName& k : kKeyNames) {
        if (_wcsicmp(word.c_str(), k.name) == 0) {
            vk = k.vk;
            return true;
        }
    }
    if (word.size() == 1 && iswalnum(word[0])) {
        vk = static_cast<WORD>(towupper(word[0]));
        return true;
    }
    return false;
}

// Each word becomes a key-down and key-up pair sent as one input. The 50 ms pause lets the program
// handle one key before the next. An unknown word fails after the keys before it have already been
// typed.
Result CmdKey(Ctx& ctx, const Args& a) {
    for (const std::wstring& word : a) {
        WORD vk = 0;
        if (!KeyOf(word, vk))
            return ctx.Fail(L"unknown key " + word);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        if (SendInput(2, in, sizeof(INPUT)) != 2)
            return ctx.Fail(L"SendInput failed");
        Sleep(50);
    }
    return kOk;
}

// The window that has the keyboard is the given one or one of its children.
Result CmdExpectForeground(Ctx& ctx, const Args& a) {
    // The timeout is optional and defaults to 2000 ms. IsChild accepts focus on any descendant
    // control, not only on the window itself.
    HWND win = nullptr;
    unsigned long long ms = 2000;
    if (a.size() > 1 && !ParseTimeout(ctx, a[1], ms))
        return kUsage;
    if (!Resolve(ctx, a[0], win))
        return kFailed;
    HWND fg = nullptr;
    if (PollUntil(ms, [&] {
            fg = GetForegroundWindow();
            return fg == win || IsChild(win, fg);
        }))
        return kOk;
    // fg is the window seen on the last poll; "none" means no window had the foreground.
    return ctx.Fail(L"the foreground window is " + (fg ? DescribeWindow(fg) : std::wstring(L"none")));
}

// Joins the arguments with single blanks. Quoting and repeated blanks in the script are lost.
Result CmdEcho(Ctx&, const Args& a) {
    std::wstring line;
    for (const auto& s : a)
        line += (line.empty() ? L"" : L" ") + s;
    Out(line);
    return kOk;
}

// A false return means the key could not be read, and the reason has already been reported. A true
// return with present false means the key exists but has no such value. Names compare ignoring
// case, and when several match the last one wins.
bool FindRegValue(Ctx& ctx, const std::wstring& key, const std::wstring& name, RegValue& value,
                  bool& present) {
    std::vector<RegValue> values;
    std::wstring why;
    present = false;
    if (!ReadRegValues(key, values, why)) {
        ctx.Fail(why);
        return false;
    }
    for (const RegValue& v : values) {
        if (_wcsicmp(v.name.c_str(), name.c_str()) == 0) {
            value = v;
            present = true;
        }
    }
    return true;
}

// Prints only the data, in the text form that ReadRegValues gives.
Result CmdRegGet(Ctx& ctx, const Args& a) {
    RegValue v;
    bool present = false;
    if (!FindRegValue(ctx, a[0], a[1], v, present))
        return kFailed;
    if (!present)
        return ctx.Fail(L"no value \"" + a[1] + L"\" in " + a[0]);
    Out(v.data);
    return kOk;
}

// One tab-separated line per value, in the order ReadRegValues returns them.
Result CmdRegList(Ctx& ctx, const Args& a) {
    std::vector<RegValue> values;
    std::wstring why;
    if (!ReadRegValues(a[0], values, why))
        return ctx.Fail(why);
    for (const RegValue& v : values)
        Out(v.name + L"\t" + v.type + L"\t" + v.data);
    return kOk;
}

// Type and data are compared as exact strings, so a DWORD must be given in the same text form that
// reg-list prints.
Result CmdExpectReg(Ctx& ctx, const Args& a) {
    RegValue v;
    bool present = false;
    if (!FindRegValue(ctx, a[0], a[1], v, present))
        return kFailed;
    if (!present)
        return ctx.Fail(L"no value \"" + a[1] + L"\" in " + a[0]);
    if (v.type == a[2] && v.data == a[3])
        return kOk;
    return ctx.Fail(a[0] + L"\\" + a[1] + L": expected " + a[2] + L" \"" + a[3] + L"\", found " +
                    v.type + L" \"" + v.data + L"\"");
}

// A key that cannot be read counts as having no value. Names compare ignoring case, as in
// FindRegValue.
Result CmdExpectNoReg(Ctx& ctx, const Args& a) {
    std::vector<RegValue> values;
    std::wstring why;
    if (!ReadRegValues(a[0], values, why))
        return kOk; // no key, no value
    for (const RegValue& v : values) {
        if (_wcsicmp(v.name.c_str(), a[1].c_str()) == 0)
            return ctx.Fail(a[0] + L"\\" + a[1] + L" exists: " + v.type + L" \"" + v.data + L"\"");
    }
    return kOk;
}

// The braces build the value in argument order: name, type, data.
Result CmdRegSet(Ctx& ctx, const Args& a) {
    std::wstring why;
    return WriteRegValue(a[0], {a[1], a[2], a[3]}, why) ? kOk : ctx.Fail(why);
}

// An empty name is passed when NAME is left out. Per the usage text, the key is then deleted with
// everything below it.
Result CmdRegDelete(Ctx& ctx, const Args& a) {
    std::wstring why;
    return DeleteReg(a[0], a.size() > 1 ? a[1] : L"", why) ? kOk : ctx.Fail(why);
}

// minArgs and maxArgs count the arguments after the command name. usage is printed by help and
// whenever the count is wrong.
struct Command {
    const wchar_t* name;
    size_t minArgs, maxArgs;
    const wchar_t* usage;
    Result (*run)(Ctx&, const Args&);
};

// Declared ahead because the command table names it, while its body loops over that table.
Result CmdHelp(Ctx&, const Args&);

// Looked up by exact name in this order, and help prints the commands in this order too.
const Command kCommands[] = {
    {L"wait-window", 3, 3, L"CLASS|* TITLE|* TIMEOUT  - print the handle of a window (hidden too)",
     CmdWaitWindow},
    {L"wait-visible", 3, 3, L"CLASS|* TITLE|* TIMEOUT  - the same for a visible window",
     CmdWaitVisible},
    {L"wait-gone", 2, 2, L"WIN TIMEOUT  - wait until the window no longer exists", CmdWaitGone},
    {L"window-exists", 1, 1, L"WIN  - succeed (and print the handle) if the window exists",
     CmdWindowExists},
    {L"count-windows", 1, 2, L"CLASS|* [TITLE]  - print the number of top-level windows",
     CmdCountWindows},
    {L"expect-count", 4, 4, L"CLASS|* TITLE|* N TIMEOUT  - wait for exactly N windows",
     CmdExpectCount},
    {L"set-text", 3, 3, L"WIN CTRL TEXT  - WM_SETTEXT", CmdSetText},
    {L"set-lines", 2, 1000, L"WIN CTRL LINE...  - WM_SETTEXT of the lines joined by CR LF",
     CmdSetLines},
    {L"get-text", 2, 2, L"WIN CTRL  - WM_GETTEXT, printed as UTF-8", CmdGetText},
    {L"get-colours", 3, 100,
     L"WIN CTRL POS...  - text colour (#rrggbb) of rich edit characters at POS", CmdGetColours},
    {L"get-clipboard", 0, 0, L"  - the clipboard's text, printed as UTF-8", CmdGetClipboard},
    {L"expect-text", 3, 4, L"WIN CTRL EXPECTED [TIMEOUT=2000]  - wait for the exact text",
     CmdExpectText},
    {L"list-items", 2, 2,
     L"WIN CTRL  - the items of a list box, one a line, TAB [selected] after the selection",
     CmdListItems},
    {L"click", 2, 2, L"WIN CTRL  - post BM_CLICK", CmdClick},
    {L"command", 2, 3, L"WIN ID [NOTIFY]  - post WM_COMMAND", CmdCommand},
    {L"send-message", 4, 4, L"WIN MSG WPARAM LPARAM  - send, print the result", CmdSendMessage},
    {L"post-message", 4, 4, L"WIN MSG WPARAM LPARAM  - post", CmdPostMessage},
    {L"close", 1, 1, L"WIN  - post WM_CLOSE", CmdClose},
    {L"wait-msgbox", 1, 1, L"TIMEOUT  - print handle, caption and text of a message box",
     CmdWaitMsgBox},
    {L"expect-msgbox", 3, 4,
     L"TIMEOUT CAPTION TEXT [--dismiss-others]  - wait for this exact message box; "
     L"with the flag, boxes with another caption are answered on the way",
     CmdExpectMsgBox},
    {L"expect-no-msgbox", 1, 1, L"TIME  - fail if a message box shows within TIME ms",
     CmdExpectNoMsgBox},
    {L"dismiss-msgboxes", 0, 1,
     L"[CAPTION]  - answer the open boxes with their default button (print caption and text); "
     L"fail on a box with another caption",
     CmdDismissMsgBoxes},
    {L"answer-msgbox", 1, 2, L"BUTTON [WIN]  - press IDOK=1 IDCANCEL=2 IDYES=6 IDNO=7 ...",
     CmdAnswerMsgBox},
    {L"settle", 3, 4,
     L"WIN QUIET TIMEOUT [--dismiss]  - wait until the UI thread answers and no message "
     L"box was seen for QUIET ms",
     CmdSettle},
    {L"get-rect", 1, 1, L"WIN  - print left top right bottom", CmdGetRect},
    {L"expect-visible", 1, 1, L"WIN", CmdExpectVisible},
    {L"expect-hidden", 1, 1, L"WIN", CmdExpectHidden},
    {L"list-windows", 0, 0, L"  - every top-level window", CmdListWindows},
    {L"dump", 1, 1, L"WIN  - the window and its controls", CmdDump},
    {L"shell-folder", 1, 1, L"common-appdata|appdata|local-appdata|program-files|personal",
     CmdShellFolder},
    {L"reg-get", 2, 2, L"KEY NAME  - print a value (HKCU\\..., HKLM\\...)", CmdRegGet},
    {L"reg-list", 1, 1, L"KEY  - print NAME<TAB>TYPE<TAB>DATA for every value", CmdRegList},
    {L"expect-reg", 4, 4, L"KEY NAME TYPE DATA  - e.g. ... MainWindow_Width REG_DWORD 1280",
     CmdExpectReg},
    {L"expect-no-reg", 2, 2, L"KEY NAME  - the value does not exist", CmdExpectNoReg},
    {L"reg-set", 4, 4, L"KEY NAME REG_SZ|REG_EXPAND_SZ|REG_DWORD DATA", CmdRegSet},
    {L"reg-delete", 1, 2, L"KEY [NAME]  - one value, or the key with everything below",
     CmdRegDelete},
    {L"menu-items", 1, 2,
     L"TIMEOUT [--close]  - wait for a popup menu, print its items (two blanks per sub-menu "
     L"level, \"-----\" separator, TAB [x] checked, TAB [disabled] greyed)",
     CmdMenuItems},
    {L"key", 1, 20, L"KEY...  - type keys (a letter or digit, RETURN ESCAPE TAB UP DOWN SPACE)",
     CmdKey},
    {L"expect-foreground", 1, 2, L"WIN [TIMEOUT=2000]  - the window has the keyboard",
     CmdExpectForeground},
    {L"sleep", 1, 1, L"MS", CmdSleep},
    {L"echo", 0, 100, L"TEXT...", CmdEcho},
    {L"help", 0, 0, L"", CmdHelp},
};

// Prints the general syntax, then one line per table entry.
Result CmdHelp(Ctx&, const Args&) {
    Out(L"lvt_e2e COMMAND ARGS... [; COMMAND ...] | -f SCRIPT | -");
    Out(L"WIN: last | 0xHANDLE | CLASS/TITLE | TITLE   (TITLE is a substring, * = any)");
    Out(L"CTRL: control ID (decimal or 0x..) or - for the window itself");
    for (const Command& c : kCommands)
        Out(std::wstring(L"  ") + c.name + L" " + c.usage);
    return kOk;
}

// An empty group, from a blank line or two ";" words in a row, succeeds without doing anything.
// ctx.command is set before the argument count is checked.
Result RunOne(Ctx& ctx, const Args& words) {
    if (words.empty())
        return kOk;
    for (const Command& c : kCommands) {
        if (words[0] != c.name)
            continue;
        Args args(words.begin() + 1, words.end());
        ctx.command = words[0];
        if (args.size() < c.minArgs || args.size() > c.maxArgs) {
            Err(std::wstring(L"usage: ") + c.name + L" " + c.usage);
            return kUsage;
        }
        return c.run(ctx, args);
    }
    Err(L"unknown command \"" + words[0] + L"\" (try: lvt_e2e help)");
    return kUsage;
}

// Runs commands separated by ";" words, stopping at the first failure.
Result RunSequence(Ctx& ctx, const Args& words) {
    // i runs one past the end, so the last group runs without a trailing ";". For example "a x ;
    // b" runs [a x], then [b].
    Args current;
    for (size_t i = 0; i <= words.size(); ++i) {
        if (i < words.size() && words[i] != L";") {
            current.push_back(words[i]);
            continue;
        }
        Result r = RunOne(ctx, current);
        if (r != kOk)
            return r;
        current.clear();
    }
    return kOk;
}

// Splits a script line into words: blanks separate, "..." and '...' quote
// literally (Windows paths keep their backslashes), "#" at a word start ends
// the line.
Args SplitLine(const std::wstring& line) {
    Args words;
    std::wstring word;
    bool inWord = false;
    wchar_t quote = 0;
    for (wchar_t c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == L' ' || c == L'\t' || c == L'\r') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == L'#' && !inWord) {
            break;
        } else {
            inWord = true;
            if (c == L'"' || c == L'\'')
                quote = c;
            else
                word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Reads blocks of up to 4096 bytes until end of file or an error, and always returns true.
bool ReadAll(HANDLE h, std::string& data) {
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0)
        data.append(buf, got);
    return true;
}

// The whole script is read before the first command runs. "-" reads standard input until it
// closes.
Result RunScript(Ctx& ctx, const std::wstring& path) {
    std::string data;
    if (path == L"-") {
        ReadAll(GetStdHandle(STD_INPUT_HANDLE), data);
    } else {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            Err(L"cannot open script " + path);
            return kUsage;
        }
        ReadAll(h, data);
        CloseHandle(h);
    }
    // Decoded from UTF-8, so names and texts outside ASCII reach the commands intact.
    std::wstring text = Utf8ToWide(data);
    // lineNo counts from 1 and is used only for the failure message.
    size_t start = 0, lineNo = 0;
    while (start <= text.size()) {
        size_t nl = text.find(L'\n', start);
        // With no LF left, npos takes the rest of the text. An empty script gives one empty line,
        // which succeeds.
        std::wstring line = text.substr(start, nl == std::wstring::npos ? nl : nl - start);
        ++lineNo;
        Result r = RunOne(ctx, SplitLine(line));
        if (r != kOk) {
            // The failing line is printed as written, after the command's own reason.
            Err(L"script line " + Num((long long)lineNo) + L": " + line);
            return r;
        }
        if (nl == std::wstring::npos)
            break;
        start = nl + 1;
    }
    return kOk;
}

// Splits the command line by Windows argument rules and drops the program name. A ";" therefore
// works as a separator only as an argument of its own.
Args CommandLineWords() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    Args words;
    for (int i = 1; argv && i < argc; ++i)
        words.push_back(argv[i]);
    LocalFree(argv);
    return words;
}

} // namespace
} // namespace e2e

// No arguments prints help and exits with 2. "-" alone reads the script from standard input. "-f"
// with exactly one path reads a file. Anything else is a ";"-separated command sequence.
int main() {
    using namespace e2e;
    Args words = CommandLineWords();
    Ctx ctx;
    if (words.empty()) {
        CmdHelp(ctx, words);
        return kUsage;
    }
    if (words.size() == 1 && words[0] == L"-")
        return RunScript(ctx, L"-");
    if (words.size() == 2 && words[0] == L"-f")
        return RunScript(ctx, words[1]);
    return RunSequence(ctx, words);
}
