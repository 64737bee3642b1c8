/*
 * Holds the Win32 helpers the dialogs share. It reads language-library strings straight from
 * string-table resources and registers that reader as the portable loader. It also sets, reads and
 * enables controls, shows message boxes and copies and pastes through the clipboard. It hooks a
 * right-click menu into edit fields, keeps a scroll bar for long one-line fields, tracks tool tips
 * in per-window slots of the application state, loads PNG pictures through GDI+ and runs the file
 * dialogs. Handles kept in the state are 64-bit slots, converted by FromSlot and ToSlot. The field
 * menu leaves the clicked field's control id in a property of the parent, where its WM_COMMAND
 * handler reads it with MenuFieldId.
 */
#include "common/ui_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <gdiplus.h>

#include "app/messages.h"
#include "common/ansi_win32.h"
#include "common/fixed_text.h"
#include "common/text_table.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/unit_labels.h"
#include "common/wstr_win32.h"
#include "settings/lvt_options.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace lvt {
namespace {

// The round trip through uintptr_t keeps the handle value intact on both 32- and 64-bit builds.
template <typename H> H FromSlot(uint64_t slot) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(slot));
}

template <typename H> uint64_t ToSlot(H handle) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
}

// Reads the string table block itself instead of calling LoadStringW, which
// keeps only the low 16 bits of the ID: the texts 65536 and above (66910 ...)
// sit in blocks (id / 16) + 1 above 4096 and would all come out empty.
std::u16string_view StringResource(HMODULE module, uint32_t id) {
    // An id of 0xFFFF0 or above would give a block (id >> 4) + 1 above 0xFFFF, which
    // MAKEINTRESOURCEW cannot express.
    if (id >= 0xFFFF0) {
        return {};
    }
    // Each block holds sixteen strings: id 66910 lies in block 66910 / 16 + 1 = 4182, at position
    // 66910 & 15 = 14.
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    const auto* p = static_cast<const char16_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!p) {
        return {};
    }
    // Sixteen counted strings; skip to the one of id, never past the block.
    const char16_t* end = p + SizeofResource(module, info) / sizeof(char16_t);
    for (uint32_t i = 0; i < (id & 15) && p < end; ++i) {
        // Each entry is a length unit followed by that many characters; an absent string has
        // length 0 and still advances by one unit.
        p += 1 + *p;
    }
    // The second test rejects a length reaching past the block; an empty view makes the loader
    // report length 0.
    if (p >= end || *p > end - p - 1) {
        return {};
    }
    return std::u16string_view(p + 1, *p);
}

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One unit more for the terminator GetWindowTextW writes; the result is then cut to the count
    // it reports.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int n = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return ToU(text);
}

// ---------------------------------------------------------------- clipboard

HGLOBAL AnsiGlobal(std::u16string_view text, std::size_t capacity) {
    // ToAnsiCut gets capacity - 1, leaving one byte of capacity for the terminator copied below.
    const std::string ansi = ToAnsiCut(text, capacity - 1);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    void* p = memory ? GlobalLock(memory) : nullptr;
    if (!p) {
        if (memory) {
            GlobalFree(memory);
        }
        return nullptr;
    }
    // The terminator is copied too, as CF_TEXT data is a zero-terminated string.
    std::memcpy(p, ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

std::u16string UnicodeClipboardText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* p = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (!p) {
        return std::u16string();
    }
    // The handle may hold more than the text; never read past its size.
    const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    const std::wstring text(p, wcsnlen(p, capacity));
    GlobalUnlock(data);
    return ToU(text);
}

// ---------------------------------------------------------------- tool tips

bool ValidToolTipSlot(uint32_t windowCode, uint32_t slot) {
    // Both the window code and the slot must lie in their ranges before ToolTipIndex is computed
    // from them.
    return windowCode >= kFirstWindowCode && windowCode <= kLastWindowCode &&
           slot < kToolTipsPerWindow;
}

// A slot may still hold the handle of a tip destroyed with an earlier window;
// only a live tool tip of this process is destroyed.
bool IsOurToolTip(HWND tip) {
    wchar_t cls[32] = {};
    DWORD pid = 0;
    // A recycled handle may now belong to another window, so the process and the class name
    // (compared case-insensitively) must both match.
    return tip && IsWindow(tip) && GetWindowThreadProcessId(tip, &pid) &&
           pid == GetCurrentProcessId() && GetClassNameW(tip, cls, 32) &&
           lstrcmpiW(cls, kToolTipClass) == 0;
}

// ---------------------------------------------------------------- PNG sketch

// Copy of a PNG resource in movable, zero-initialised global memory.
HGLOBAL ResourceCopy(HINSTANCE instance, int resourceId) {
    // Each step runs only when the one before it succeeded; on failure only memory allocated here
    // is freed.
    HRSRC info = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), kPictureResourceType);
    const DWORD size = info ? SizeofResource(instance, info) : 0;
    HGLOBAL loaded = size ? LoadResource(instance, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // A movable global copy is needed because the stream made from it in BitmapFromResource frees
    // its memory on release, which resource data cannot be.
    HGLOBAL memory = bytes ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : nullptr;
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (!target) {
        if (memory) {
            GlobalFree(memory);
        }
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory);
    return memory;
}

// ---------------------------------------------------------------- field menu

constexpr wchar_t kMenuFieldProperty[] = L"LvtMenuField";
// LocaliseFieldMenu matches item captions against the fallback texts of these ids.
constexpr uint32_t kFieldMenuTexts[] = {IDS_CALCULATE, IDS_COPY, IDS_PASTE, IDS_CLEAR_FIELD,
                                        IDS_CLEAR_PAIRED_FIELDS};

// The menus carry the built-in texts; an item showing one of them gets the
// library's text.
void LocaliseFieldMenu(HMENU popup, const AppState& s) {
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        // Only the first 255 characters of a caption are read for the match.
        wchar_t current[256] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), current, 256, MF_BYPOSITION);
        for (uint32_t id : kFieldMenuTexts) {
            // Items are matched by caption, not command id; an item whose caption differs from
            // every fallback text keeps its resource text.
            if (ToU(current) != FallbackText(id)) {
                continue;
            }
            std::wstring text = ToW(Text(s, id));
            MENUITEMINFOW item = {};
            item.cbSize = sizeof item;
            item.fMask = MIIM_STRING;
            // text stays alive until SetMenuItemInfoW has copied the string.
            item.dwTypeData = text.data();
            SetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &item);
            break;
        }
    }
}

POINT MenuPosition(LPARAM lp) {
    // Screen coordinates are signed 16-bit values; the short casts keep positions left of or above
    // the primary monitor negative.
    POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (lp == -1) { // opened from the keyboard: at the mouse all the same
        GetCursorPos(&at);
    }
    return at;
}

void ShowFieldMenu(HWND field, uint32_t menuId, const AppState& s, LPARAM lp) {
    HWND window = GetParent(field);
    // The menu is loaded anew for each opening and destroyed after TrackPopupMenu returns, so
    // localising changes only this copy.
    HMENU menu = LoadMenuW(FromSlot<HINSTANCE>(s.Instance), MAKEINTRESOURCEW(menuId));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (popup && window) {
        if (s.LanguageModuleLoaded) {
            LocaliseFieldMenu(popup, s);
        }
        // The chosen command reaches the parent as WM_COMMAND without naming the field, so the
        // field's id is left on the parent before the menu opens.
        SetPropW(window, kMenuFieldProperty,
                 reinterpret_cast<HANDLE>(static_cast<INT_PTR>(GetDlgCtrlID(field))));
        const POINT at = MenuPosition(lp);
        // Without TPM_RETURNCMD the choice is sent to window as WM_COMMAND; the call returns once
        // the menu closes.
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
    }
    if (menu) {
        DestroyMenu(menu);
    }
}

// A field with its own menu: the edit procedure is replaced, and the field's
// user data holds what the menu needs. SetWindowSubclass would look its list
// up in a window property on every message, a round trip to the window
// server for each key typed.
struct FieldMenuHook {
    // The edit's own procedure, called for every message the hook does not take.
    WNDPROC previous;
    uint32_t menuId;
    // Only the pointer is kept, so the state must outlive the field.
    const AppState* state;
    uint32_t pasteCommand; // 0: the edit control pastes itself
};

LRESULT FieldMenuMessage(HWND field, UINT msg, WPARAM wp, LPARAM lp) {
    // Without a hook in the user data the message goes to the default procedure.
    auto* hook = reinterpret_cast<FieldMenuHook*>(GetWindowLongPtrW(field, GWLP_USERDATA));
    if (!hook) {
        return DefWindowProcW(field, msg, wp, lp);
    }
    if (msg == WM_CONTEXTMENU) {
        ShowFieldMenu(field, hook->menuId, *hook->state, lp);
        return 0;
    }
    // Ctrl+V pastes as the menu's "*Einfügen" does.
    if (msg == WM_PASTE && hook->pasteCommand != 0) {
        HWND window = GetParent(field);
        SetPropW(window, kMenuFieldProperty,
                 reinterpret_cast<HANDLE>(static_cast<INT_PTR>(GetDlgCtrlID(field))));
        // The parent handles it as if the menu item were chosen; returning 0 keeps the edit from
        // pasting as well.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(hook->pasteCommand, 0), 0);
        return 0;
    }
    // Copied out before WM_NCDESTROY deletes the hook, as the last call below still needs it.
    const WNDPROC previous = hook->previous;
    if (msg == WM_NCDESTROY) {
        // The previous procedure and empty user data are restored before the hook is freed, so no
        // later message reaches a deleted hook.
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowLongPtrW(field, GWLP_USERDATA, 0);
        delete hook;
    }
    return CallWindowProcW(previous, field, msg, wp, lp);
}

LRESULT CALLBACK FieldMenuProc(HWND field, UINT msg, WPARAM wp, LPARAM lp) {
    // No exception may leave a window procedure; a failure is logged to the debugger and the
    // message counts as handled.
    try {
        return FieldMenuMessage(field, msg, wp, lp);
    } catch (...) {
        OutputDebugStringW(L"Lurventiko field menu: a message handler failed\n");
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- texts

int32_t LoadStringFromModule(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity) {
    // A null module or a capacity below 1 returns 0 without touching buffer.
    if (!module || capacity < 1) {
        return 0;
    }
    const std::u16string_view text = StringResource(FromSlot<HMODULE>(module), id);
    // Cut to capacity - 1 units and terminated: a 300-character text with capacity 256 gives 255.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<int32_t>(n);
}

void RegisterStringLoaderWin32() {
    // Until this runs, every library text comes out empty.
    SetStringLoader(&LoadStringFromModule);
}

void CheckRadioInRange(HWND dialog, int first, int last, int checked) {
    for (int id = first; id <= last; ++id) {
        HWND button = GetDlgItem(dialog, id);
        if (!button) {
            continue;
        }
        // BM_SETCHECK also moves the tab stop to the checked radio button;
        // a button already in both states is left alone.
        const bool check = id == checked;
        const bool isChecked = SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const bool hasTabStop = (GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP) != 0;
        if (isChecked != check || hasTabStop != check) {
            SendMessageW(button, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void LocaliseLabels(HWND window, const AppState& s, const ControlLabel* labels, std::size_t count) {
    if (!s.LanguageModuleLoaded) {
        return;
    }
    // Only LengthUnit 1 is passed on as 1; any other value, or missing options, counts as 0.
    const int32_t lengthUnit = s.Options && s.Options->LengthUnit == 1 ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ControlLabel& l = labels[i];
        // unitKind 0 marks a label without a unit; any other kind goes through ControlTextWithUnit
        // with the current length unit.
        if (l.unitKind == 0) {
            SetControlText(window, l.controlId, s, l.stringId);
        } else {
            SetControlTextWithUnit(window, l.controlId, s, lengthUnit, l.stringId, l.unitKind);
        }
    }
}

// ---------------------------------------------------------------- fields

std::u16string ReadFieldText(HWND window, int id, int capacity) {
    // capacity counts the terminator, so at most capacity - 1 characters are read.
    std::wstring text(static_cast<size_t>(capacity), L'\0');
    const int n = GetDlgItemTextW(window, id, text.data(), capacity);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return ToU(text);
}

void SetFieldText(HWND window, int id, std::u16string_view text) {
    SetDlgItemTextW(window, id, ToW(std::u16string(text)).c_str());
}

void UpdateFieldText(HWND window, int id, std::u16string_view text) {
    HWND field = GetDlgItem(window, id);
    if (!field) {
        return;
    }
    // Only the first 255 characters are read, so a longer field text is compared in that cut form.
    wchar_t current[256] = {};
    GetWindowTextW(field, current, 256);
    if (std::u16string_view(U(current)) != text) {
        // An equal text is not written again, sparing the parent an EN_CHANGE for no change.
        SetWindowTextW(field, ToW(std::u16string(text)).c_str());
    }
}

void WriteBackField(HWND window, int id, std::u16string_view text) {
    UpdateFieldText(window, id, text);
    const auto end = static_cast<LPARAM>(text.size());
    // Both ends at the text length put the caret after the last character with nothing selected.
    SendDlgItemMessageW(window, id, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void EnableControl(HWND window, int id, bool enabled) {
    HWND control = GetDlgItem(window, id);
    if (control && (IsWindowEnabled(control) != FALSE) != enabled) {
        EnableWindow(control, enabled ? TRUE : FALSE);
    }
}

// ---------------------------------------------------------------- window

HWND MainWindowOf(const AppState& s) {
    return FromSlot<HWND>(s.MainWindow);
}

void RequestOptionsSave(const AppState& s) {
    // SendMessageW returns only after the main window has handled the save; without a main window
    // nothing is saved.
    if (HWND main = MainWindowOf(s)) {
        SendMessageW(main, UM_SAVE_OPTIONS, 0, 0);
    }
}

void MoveToSharedPosition(HWND window, const AppState& s) {
    // Only the top-left corner is shared; each window keeps its own size.
    SetWindowPos(window, nullptr, s.MainWindowRect.left, s.MainWindowRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A minimised window reports -32000/-32000; the next window must not open there.
void StoreSharedPosition(HWND window, AppState& s) {
    RECT r;
    if (IsIconic(window) || !GetWindowRect(window, &r)) {
        return;
    }
    s.MainWindowRect = WindowRect{r.left, r.top, r.right, r.bottom};
}

void SetControlText(HWND window, int controlId, const AppState& s, uint32_t stringId) {
    SetDlgItemTextW(window, controlId, W(Text(s, stringId).c_str()));
}

void SetControlTextWithUnit(HWND window, int controlId, const AppState& s, int32_t lengthUnit,
                            uint32_t stringId, int32_t unitKind) {
    const std::u16string text = ControlTextWithUnit(s.LanguageModuleLoaded != 0, s.LanguageModule,
                                                    lengthUnit, stringId, unitKind);
    SetDlgItemTextW(window, controlId, W(text.c_str()));
}

// ---------------------------------------------------------------- message boxes

MessageStyle DefaultMessageStyle(const AppState& s, HWND caller) {
    if (s.LanguageModuleLoaded) {
        return MessageStyle{nullptr, MB_OK | MB_ICONINFORMATION};
    }
    return MessageStyle{caller, MB_OK | MB_ICONERROR};
}

int ShowMessageText(AppState& s, const MessageStyle& style, std::u16string_view text,
                    std::u16string_view caption) {
    const std::wstring t = ToW(std::u16string(text));
    const std::wstring c = ToW(std::u16string(caption));
    // Set before the box opens and not cleared here.
    s.MessageBoxPending = 1;
    return MessageBoxW(style.owner, t.c_str(), c.c_str(), style.flags);
}

int ShowMessage(AppState& s, HWND caller, uint32_t textId, uint32_t captionId) {
    return ShowMessage(s, DefaultMessageStyle(s, caller), textId, captionId);
}

int ShowMessage(AppState& s, const MessageStyle& style, uint32_t textId, uint32_t captionId) {
    return ShowMessageText(s, style, Text(s, textId), Text(s, captionId));
}

// ---------------------------------------------------------------- clipboard

bool CopyTextToClipboard(HWND owner, std::u16string_view text, std::size_t capacity) {
    HGLOBAL memory = AnsiGlobal(text, capacity);
    if (!memory) {
        return false;
    }
    // Memory that never reached the clipboard is freed on every failure path.
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    // EmptyClipboard makes owner the clipboard owner and drops the earlier formats, so only
    // CF_TEXT remains.
    EmptyClipboard();
    // On success the clipboard owns the memory.
    const bool placed = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) {
        GlobalFree(memory);
    }
    return placed;
}

namespace {

HGLOBAL GlobalCopy(const void* data, size_t bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* p = memory ? GlobalLock(memory) : nullptr;
    if (!p) {
        if (memory) {
            GlobalFree(memory);
        }
        return nullptr;
    }
    std::memcpy(p, data, bytes);
    GlobalUnlock(memory);
    return memory;
}

// On success the clipboard owns the memory.
bool PlaceOnClipboard(UINT format, HGLOBAL memory) {
    // A null memory from a failed GlobalCopy just reports false.
    if (memory && SetClipboardData(format, memory)) {
        return true;
    }
    if (memory) {
        GlobalFree(memory);
    }
    return false;
}

} // namespace

// Puts the text on the clipboard in both formats, UTF-16 and ANSI, so a program reading either
// gets it.
bool CopyLongTextToClipboard(HWND owner, std::u16string_view text) {
    const std::u16string wide(text);
    // The largest size_t is passed as the limit, so the whole text is converted.
    const std::string ansi = ToAnsiCut(text, std::numeric_limits<size_t>::max());
    // Both sizes include the terminator: size + 1 two-byte units for UTF-16, size + 1 bytes for
    // ANSI.
    HGLOBAL unicode = GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    HGLOBAL bytes = GlobalCopy(ansi.c_str(), ansi.size() + 1);
    if (!unicode || !bytes || !OpenClipboard(owner)) {
        if (unicode) {
            GlobalFree(unicode);
        }
        if (bytes) {
            GlobalFree(bytes);
        }
        return false;
    }
    EmptyClipboard();
    const bool placed = PlaceOnClipboard(CF_UNICODETEXT, unicode);
    // The CF_TEXT result is not checked; success depends on the Unicode copy alone.
    PlaceOnClipboard(CF_TEXT, bytes);
    CloseClipboard();
    return placed;
}

std::u16string ClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) {
        return std::u16string();
    }
    std::u16string text = UnicodeClipboardText();
    CloseClipboard();
    return text;
}

bool CopyFieldToClipboard(HWND window, int controlId, std::u16string_view unitText) {
    HWND field = GetDlgItem(window, controlId);
    if (!field) {
        return false;
    }
    std::u16string text = WindowText(field);
    // A field text 12.5 and unit text mm give "12.5 mm" on the clipboard.
    if (!unitText.empty()) {
        text += u' ';
        text += unitText;
    }
    return CopyTextToClipboard(window, text);
}

bool CopyResultToClipboard(HWND window, int controlId, const AppState& s, int32_t unitKind) {
    const LVT_Options* options = s.Options;
    if (!options || !options->CopyUnitsToClipboard) {
        return CopyFieldToClipboard(window, controlId);
    }
    // A unit id of 0 means this kind has no unit text, and the bare field text is copied.
    const uint32_t unitId = UnitStringId(unitKind, options->LengthUnit);
    return CopyFieldToClipboard(window, controlId, unitId ? Text(s, unitId) : std::u16string());
}

bool PasteFieldFromClipboard(HWND window, int controlId) {
    HWND field = GetDlgItem(window, controlId);
    // CF_UNICODETEXT is the one format ClipboardText reads.
    if (!field || !IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return false;
    }
    // The field text is replaced as a whole, not inserted at the caret.
    return SetWindowTextW(field, W(ClipboardText(window).c_str())) != FALSE;
}

// ---------------------------------------------------------------- long texts

namespace {

// SetWindowSubclass with the same procedure and id replaces the subclass instead of adding one, so
// FitFieldToText may call it repeatedly.
constexpr UINT_PTR kLongFieldSubclass = 0x4C46;

// A one-line edit draws a horizontal scroll bar but does not scroll by it:
// the bar is kept here in characters (range: the text, page: the characters
// in view, position: the first of them) and scrolls by moving the caret.
int FirstShownCharacter(HWND field) {
    // For a single-line edit, EM_GETFIRSTVISIBLELINE returns the index of the first visible
    // character.
    return static_cast<int>(SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0));
}

int ShownCharacters(HWND field) {
    RECT r;
    GetClientRect(field, &r);
    // The character under a point 2 pixels inside the right edge; its index is the low word.
    const LRESULT last = SendMessageW(field, EM_CHARFROMPOS, 0, MAKELPARAM(r.right - 2, 2));
    // At least 1, so the page and page scrolling never become 0.
    return std::max(1, static_cast<int>(LOWORD(last)) - FirstShownCharacter(field));
}

void SyncFieldBar(HWND field) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    // With 100 characters and 30 in view the range is 0..100, the page 30 and the position the
    // first shown index.
    si.nMax = GetWindowTextLengthW(field);
    si.nPage = static_cast<UINT>(ShownCharacters(field));
    si.nPos = FirstShownCharacter(field);
    SetScrollInfo(field, SB_HORZ, &si, TRUE);
}

void ScrollField(HWND field, int action, int thumb) {
    const int length = GetWindowTextLengthW(field);
    const int first = FirstShownCharacter(field);
    const int shown = ShownCharacters(field);
    int target = first;
    // First 40, 30 shown, SB_PAGERIGHT: target 70, the caret goes to 100, clamped to the length,
    // and the edit scrolls to show it.
    switch (action) {
    case SB_LINELEFT: target = first - 1; break;
    case SB_LINERIGHT: target = first + 1; break;
    case SB_PAGELEFT: target = first - shown; break;
    case SB_PAGERIGHT: target = first + shown; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = thumb; break;
    case SB_LEFT: target = 0; break;
    case SB_RIGHT: target = length; break;
    default: return;
    }
    // The caret on the first character to show when going left, on the last
    // when going right: the edit scrolls to bring it into view.
    const int caret = std::clamp(target < first ? target : target + shown, 0, length);
    SendMessageW(field, EM_SETSEL, caret, caret);
    SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK LongFieldProc(HWND field, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR);

LRESULT LongFieldMessage(HWND field, UINT msg, WPARAM wp, LPARAM lp) {
    // lp is 0 only for the field's own scroll bar; a scroll bar control would pass its handle.
    if (msg == WM_HSCROLL && lp == 0) {
        ScrollField(field, LOWORD(wp), HIWORD(wp));
        SyncFieldBar(field);
        return 0;
    }
    // The edit handles the message first, so the bar is synced to the state it leaves.
    const LRESULT result = DefSubclassProc(field, msg, wp, lp);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONUP:
    case WM_SETTEXT:
    case WM_SIZE:
    case EM_SETSEL:
        // The subclass stays after the bar is removed, so it checks that the field still has one.
        if (GetWindowLongPtrW(field, GWL_STYLE) & WS_HSCROLL) {
            SyncFieldBar(field);
        }
        break;
    case WM_NCDESTROY: RemoveWindowSubclass(field, LongFieldProc, kLongFieldSubclass); break;
    default: break;
    }
    return result;
}

LRESULT CALLBACK LongFieldProc(HWND field, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    try {
        return LongFieldMessage(field, msg, wp, lp);
    } catch (...) {
        // On an exception the message still gets the edit's default handling.
        return DefSubclassProc(field, msg, wp, lp);
    }
}

} // namespace

bool FitFieldToText(HWND window, int controlId, std::size_t growAt) {
    HWND field = GetDlgItem(window, controlId);
    if (!field) {
        return false;
    }
    // With growAt 40, a text of 40 or more characters gets the scroll bar and one of 39 or fewer
    // loses it.
    const bool grow = static_cast<std::size_t>(GetWindowTextLengthW(field)) >= growAt;
    const LONG_PTR style = GetWindowLongPtrW(field, GWL_STYLE);
    // The bar is already in the wanted state; nothing changes.
    if (grow == ((style & WS_HSCROLL) != 0)) {
        return grow;
    }
    SetWindowSubclass(field, LongFieldProc, kLongFieldSubclass, 0);
    RECT r;
    GetWindowRect(field, &r);
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    SetWindowLongPtrW(field, GWL_STYLE, grow ? style | WS_HSCROLL : style & ~WS_HSCROLL);
    // The field grows or shrinks by the bar's height so the text area keeps its height;
    // SWP_FRAMECHANGED applies the new style.
    SetWindowPos(field, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + (grow ? bar : -bar),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (grow) {
        SyncFieldBar(field);
    }
    return grow;
}

// ---------------------------------------------------------------- tool tips

HWND CreateToolTipWindow(HWND owner) {
    // Common controls are initialised once per process, on the first tool tip.
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)initialised;
    return CreateWindowExW(0, kToolTipClass, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

bool RegisterTool(HWND tip, HWND window, HWND control, const wchar_t* text) {
    TTTOOLINFOW info = {};
    // The version 2 size is accepted by every comctl32 version.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_IDISHWND makes uId the control's handle and the whole control the tool; TTF_SUBCLASS
    // lets the tip watch the control's mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = const_cast<wchar_t*>(text); // copied by the tip
    return SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

HWND AddToolTip(HWND window, uint32_t windowCode, AppState& s, int controlId, uint32_t stringId,
                uint32_t slot) {
    HWND control = GetDlgItem(window, controlId);
    if (!ValidToolTipSlot(windowCode, slot) || !control) {
        return nullptr;
    }
    HWND tip = CreateToolTipWindow(window);
    if (!tip) {
        return nullptr;
    }
    // Kept in the state so DestroyToolTips can find it when the window closes.
    s.ToolTipWindows[ToolTipIndex(windowCode, slot)] = ToSlot(tip);
    // The text passes through the state's single ToolTipText buffer, cut to 511 units plus the
    // terminator.
    CopyToFixedText(s.ToolTipText, kToolTipTextCapacity, Text(s, stringId, kToolTipTextCapacity));
    RegisterTool(tip, window, control, W(s.ToolTipText));
    // A maximum width of 400 pixels turns on line wrapping for long tips.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    return tip;
}

void DestroyToolTips(AppState& s, uint32_t windowCode) {
    if (!ValidToolTipSlot(windowCode, 0)) {
        return;
    }
    // Every slot of the window is cleared, whether or not its handle was destroyed.
    for (uint32_t slot = 0; slot < kToolTipsPerWindow; ++slot) {
        uint64_t& handle = s.ToolTipWindows[ToolTipIndex(windowCode, slot)];
        if (IsOurToolTip(FromSlot<HWND>(handle))) {
            DestroyWindow(FromSlot<HWND>(handle));
        }
        handle = 0;
    }
}

// ---------------------------------------------------------------- PNG sketch

// The PNG resource as a bitmap reading a stream of its own copy; nullptr (and
// nothing left to free) when either cannot be made.
static Gdiplus::Bitmap* BitmapFromResource(HINSTANCE instance, int resourceId, IStream*& stream,
                                           HGLOBAL& memory) {
    memory = ResourceCopy(instance, resourceId);
    stream = nullptr;
    // With TRUE, releasing the stream frees memory, so after this point only the stream is
    // released.
    if (!memory || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        if (memory) {
            GlobalFree(memory);
        }
        stream = nullptr;
        return nullptr;
    }
    // The bitmap keeps reading the stream, so the stream must outlive it.
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream);
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
        delete bitmap;
        stream->Release(); // frees memory too
        stream = nullptr;
        return nullptr;
    }
    return bitmap;
}

Gdiplus::Bitmap* LoadPicture(HINSTANCE instance, int resourceId, AppState& s) {
    IStream* stream = nullptr;
    HGLOBAL memory = nullptr;
    Gdiplus::Bitmap* bitmap = BitmapFromResource(instance, resourceId, stream, memory);
    if (!bitmap) {
        return nullptr;
    }
    // The old picture's stream is released only once the new bitmap exists, so a failed load keeps
    // the old one.
    ReleasePicture(s);
    s.PictureStream = ToSlot(stream);
    // Not freed separately; releasing the stream frees it.
    s.PictureMemory = ToSlot(memory);
    return bitmap;
}

void ReleasePicture(AppState& s) {
    if (IStream* stream = FromSlot<IStream*>(s.PictureStream)) {
        stream->Release();
    }
    s.PictureStream = 0;
    // The memory slot is only cleared, as releasing the stream freed it.
    s.PictureMemory = 0;
}

GdiplusSession::~GdiplusSession() {
    Stop();
}

void GdiplusSession::Stop() {
    // A token of 0 means not started, so Stop may also run again from the destructor.
    if (token_) {
        Gdiplus::GdiplusShutdown(token_);
        token_ = 0;
    }
}

bool GdiplusSession::Start() {
    // A second Start after a successful one keeps the running session.
    if (!token_) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) {
            token_ = 0;
        }
    }
    return token_ != 0;
}

bool OwnedPicture::Load(HINSTANCE instance, int resourceId) {
    // Reset first, so a failed load leaves the picture empty rather than stale.
    Reset();
    // Ownership of the memory passes to stream_, so it is not kept here.
    HGLOBAL memory = nullptr;
    bitmap_ = BitmapFromResource(instance, resourceId, stream_, memory);
    return bitmap_ != nullptr;
}

// The bitmap goes before the stream it reads.
void OwnedPicture::Reset() {
    delete bitmap_;
    bitmap_ = nullptr;
    if (stream_) {
        stream_->Release();
        stream_ = nullptr;
    }
}

// ---------------------------------------------------------------- colours

HBRUSH WhiteBrush() {
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

INT_PTR HandleCtlColor(UINT message, HDC dc, HBRUSH white) {
    if (message == WM_CTLCOLORSTATIC) {
        SetTextColor(dc, RGB(0, 0, 0));
        // A transparent background draws the static text over the white brush handed back.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(white);
    }
    // Other messages return 0, which leaves the dialog's default colouring.
    return message == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(white) : 0;
}

INT_PTR HandleCtlColorWithLink(UINT message, WPARAM wp, LPARAM lp, int linkId) {
    HDC dc = reinterpret_cast<HDC>(wp);
    const INT_PTR brush = HandleCtlColor(message, dc);
    if (message == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == linkId) {
        // Set after HandleCtlColor's black, so only the link control turns blue.
        SetTextColor(dc, RGB(0, 0, 204));
    }
    return brush;
}

// ---------------------------------------------------------------- field menu

bool AttachFieldMenu(HWND field, uint32_t menuId, const AppState& s, uint32_t pasteCommand) {
    if (!field || GetWindowLongPtrW(field, GWLP_USERDATA) != 0) {
        return false; // no field, or its user data is taken
    }
    // The nothrow form turns an allocation failure into a false return instead of an exception.
    auto* hook = new (std::nothrow) FieldMenuHook{nullptr, menuId, &s, pasteCommand};
    if (!hook) {
        return false;
    }
    // User data is set before the procedure is replaced, so the first message to FieldMenuProc
    // already finds the hook.
    SetWindowLongPtrW(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hook));
    hook->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldMenuProc)));
    // A null previous procedure means the replacement failed; the user data is cleared and the
    // hook freed.
    if (!hook->previous) {
        SetWindowLongPtrW(field, GWLP_USERDATA, 0);
        delete hook;
        return false;
    }
    return true;
}

void AttachFieldMenus(HWND window, const int* controlIds, std::size_t count, uint32_t menuId,
                      const AppState& s) {
    for (std::size_t i = 0; i < count; ++i) {
        // Each field is attached on its own; a missing control or taken user data skips only that
        // one.
        AttachFieldMenu(GetDlgItem(window, controlIds[i]), menuId, s);
    }
}

int MenuFieldId(HWND window) {
    // 0 until a field menu has been opened in window.
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, kMenuFieldProperty)));
}

std::u16string AskFilePath(AppState& s, HWND owner, const FileDialogSpec& spec,
                           DWORD* filterIndex) {
    std::vector<wchar_t> file(spec.capacity, L'\0');
    // Cut to capacity - 1 units; the zero-filled buffer supplies the terminator.
    std::copy_n(spec.initialName.begin(),
                std::min<std::size_t>(spec.initialName.size(), file.size() - 1), file.begin());
    // Local copies keep the filter and folder zero-terminated and alive during the dialog call.
    const std::u16string filter(spec.filter);
    const std::u16string folder(spec.initialFolder);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = W(filter.c_str());
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = spec.capacity;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : W(folder.c_str());
    ofn.lpstrDefExt = spec.defaultExtension;
    ofn.Flags = spec.flags;
    // 1 only while the modal dialog is open.
    s.FileDialogActive = 1;
    const BOOL chosen = spec.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    s.FileDialogActive = 0;
    // Cancel or failure returns an empty path and leaves filterIndex unchanged.
    if (!chosen) {
        return {};
    }
    if (filterIndex) {
        *filterIndex = ofn.nFilterIndex;
    }
    // The path is read up to the first zero in the buffer.
    return ToU(file.data());
}

} // namespace lvt
