#pragma once
// Services every function window uses alike: control texts from the language
// library, message boxes, the clipboard, tool tips, the PNG sketch, the white
// background with black result text and the right-click menu of edit fields.
#include <windows.h>

#include "app/app_state.h"
#include "common/field_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct IStream;
namespace Gdiplus {
class Bitmap;
}

namespace lvt {

// ---------------------------------------------------------------- texts

// The StringLoader of common/texts.h: the string of id from the string table
// of module (the language library's handle), IDs above 65535 included, which
// LoadStringW cannot reach (it keeps only the low 16 bits of the ID).
int32_t LoadStringFromModule(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity);
void RegisterStringLoaderWin32();

// Sets the text of stringId as the control's text.
void SetControlText(HWND window, int controlId, const AppState& s, uint32_t stringId);

// Sets text + " " + the unit text of unitKind in lengthUnit (0 mm, 1 inch).
void SetControlTextWithUnit(HWND window, int controlId, const AppState& s, int32_t lengthUnit,
                            uint32_t stringId, int32_t unitKind);

// Does nothing without a language library: the template's texts stay.
void LocaliseLabels(HWND window, const AppState& s, const ControlLabel* labels, std::size_t count);

// ---------------------------------------------------------------- fields

// The control's text (at most capacity - 1 characters).
std::u16string ReadFieldText(HWND window, int id, int capacity = 256);
void SetFieldText(HWND window, int id, std::u16string_view text);
// Sets the text only when the control shows another one: setting it costs a
// round trip to the window server and a change notification.
void UpdateFieldText(HWND window, int id, std::u16string_view text);
// Puts a repaired text back into the field with the caret at its end.
void WriteBackField(HWND window, int id, std::u16string_view text);
void EnableControl(HWND window, int id, bool enabled);

// ---------------------------------------------------------------- window

HWND MainWindowOf(const AppState& s);
// Asks the main window to write the options file (it writes only when
// SaveRequired is 1).
void RequestOptionsSave(const AppState& s);
// Moves a window to MainWindowRect.left/top, keeping its size.
void MoveToSharedPosition(HWND window, const AppState& s);
// Keeps the window's place in MainWindowRect (not when it is minimised).
void StoreSharedPosition(HWND window, AppState& s);

// Checks the radio button checked among the controls first..last of a dialog
// and clears the others. CheckRadioButton walks every child window of the
// dialog, and their children, to find them; these few are asked for directly.
void CheckRadioInRange(HWND dialog, int first, int last, int checked);

// ---------------------------------------------------------------- file dialogs

// What the open or save dialog shows. The filter is the dialog's list of
// pairs (text, pattern), each ended by a NUL, the list by one more.
struct FileDialogSpec {
    std::u16string_view filter;
    const wchar_t* defaultExtension = nullptr;
    DWORD flags = 0; // OFN_ flags
    bool save = false;
    std::u16string_view initialFolder = {};
    std::u16string_view initialName = {};
    DWORD capacity = MAX_PATH; // characters of the chosen path
};

// Shows the dialog; the chosen path, or empty when none was chosen. While it
// is open FileDialogActive is 1, so that the foreground thread leaves it in
// front. filterIndex receives the chosen filter (1 on) when given.
std::u16string AskFilePath(AppState& s, HWND owner, const FileDialogSpec& spec,
                           DWORD* filterIndex = nullptr);

// ---------------------------------------------------------------- message boxes

// Owner and MessageBoxW flags of a message box.
struct MessageStyle {
    HWND owner;
    UINT flags;
};

// The usual style: with a language library no owner and the information
// icon; without one the calling window as owner and the error icon.
MessageStyle DefaultMessageStyle(const AppState& s, HWND caller);

// Sets MessageBoxPending (the foreground thread then brings the box to the
// front), then shows the box. Returns MessageBoxW's answer.
int ShowMessageText(AppState& s, const MessageStyle& style, std::u16string_view text,
                    std::u16string_view caption);
// Text and caption by string ID, in the usual style.
int ShowMessage(AppState& s, HWND caller, uint32_t textId, uint32_t captionId);
// Text and caption by string ID, in a style the caller fixes.
int ShowMessage(AppState& s, const MessageStyle& style, uint32_t textId, uint32_t captionId);

// ---------------------------------------------------------------- clipboard

// Largest clipboard text in the ANSI code page, terminator included.
constexpr std::size_t kClipboardBytes = 256;

// Places text as CF_TEXT (ANSI code page, cut to capacity - 1 bytes: 255
// unless a longer text, such as a whole e-mail, is meant to go).
bool CopyTextToClipboard(HWND owner, std::u16string_view text,
                         std::size_t capacity = kClipboardBytes);
// Places a text of any length (a list, not a field): as CF_UNICODETEXT and,
// for the programs that read only that, as CF_TEXT in the ANSI code page.
bool CopyLongTextToClipboard(HWND owner, std::u16string_view text);
// The clipboard's text; empty when it holds none.
std::u16string ClipboardText(HWND owner);

// Copies the field's text, followed by a space and unitText when unitText is
// not empty.
bool CopyFieldToClipboard(HWND window, int controlId, std::u16string_view unitText = {});
// Copies a result field: with CopyUnitsToClipboard set its unit (unitKind in
// the current length unit) goes along.
bool CopyResultToClipboard(HWND window, int controlId, const AppState& s, int32_t unitKind);
// Sets the field's text from the clipboard (its EN_CHANGE check follows).
bool PasteFieldFromClipboard(HWND window, int controlId);

// ---------------------------------------------------------------- long texts

// A one-line text field that shows one line while its text is shorter than
// growAt characters and from growAt characters on grows by a horizontal
// scroll bar under that line (a second line), shrinking back when the text
// gets shorter again; the bar scrolls the text. The dialog leaves room under
// the field. Call it when the field's text changed. True while it is grown.
bool FitFieldToText(HWND window, int controlId, std::size_t growAt);

// ---------------------------------------------------------------- tool tips

constexpr wchar_t kToolTipClass[] = L"tooltips_class32";

// Creates the tool tip of a control in slot (0..49) of the window's row and
// keeps its handle in AppState.ToolTipWindows. nullptr for a code outside
// 120..140, a slot outside 0..49 or a failure.
HWND AddToolTip(HWND window, uint32_t windowCode, AppState& s, int controlId, uint32_t stringId,
                uint32_t slot);
// A tool-tip control owned by window.
HWND CreateToolTipWindow(HWND owner);
// Adds control of window as a tool of tip with text (copied by the tip).
bool RegisterTool(HWND tip, HWND window, HWND control, const wchar_t* text);
// Destroys the 50 tool tips of a window code and clears their slots.
void DestroyToolTips(AppState& s, uint32_t windowCode);

// ---------------------------------------------------------------- PNG sketch

// Resource type of the sketches.
constexpr wchar_t kPictureResourceType[] = L"PNG";

// The PNG resource as a GDI+ bitmap (GDI+ must be started); the caller
// deletes it. Its stream and memory replace those of the previous picture in
// AppState, whose stream is released here: GDI+ may read a bitmap's stream
// while drawing, so delete the bitmap of an earlier call before the next one.
// nullptr when the resource is missing or cannot be read.
Gdiplus::Bitmap* LoadPicture(HINSTANCE instance, int resourceId, AppState& s);
// Releases the remembered stream; the stream frees PictureMemory itself.
void ReleasePicture(AppState& s);

// GDI+ for as long as the object lives, from the first Start() on.
class GdiplusSession {
  public:
    GdiplusSession() = default;
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    // False when GDI+ cannot run.
    bool Start();
    // Ends GDI+ early; the bitmaps made with it must be gone by then.
    void Stop();
    bool running() const { return token_ != 0; }

  private:
    ULONG_PTR token_ = 0;
};

// A PNG resource as a GDI+ bitmap together with the stream it reads (GDI+ may
// read it while drawing), for a window that keeps its picture to itself
// rather than in AppState. GDI+ must be running.
class OwnedPicture {
  public:
    OwnedPicture() = default;
    ~OwnedPicture() { Reset(); }
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
    // False when the resource is missing or cannot be read (nothing is held
    // then).
    bool Load(HINSTANCE instance, int resourceId);
    void Reset();
    Gdiplus::Bitmap* get() const { return bitmap_; }

  private:
    Gdiplus::Bitmap* bitmap_ = nullptr;
    IStream* stream_ = nullptr;
};

// ---------------------------------------------------------------- colours

// The white brush of every window (a stock object: never deleted).
HBRUSH WhiteBrush();
// WM_CTLCOLORDLG: the white brush. WM_CTLCOLORSTATIC: black text on a
// transparent background, the white brush. 0 for any other message.
INT_PTR HandleCtlColor(UINT message, HDC dc, HBRUSH white = WhiteBrush());
// The same for a dialog with a link: the static control linkId is drawn in
// link blue.
INT_PTR HandleCtlColorWithLink(UINT message, WPARAM wp, LPARAM lp, int linkId);

// ---------------------------------------------------------------- field menu

// Gives an edit field the window's right-click menu (menu resource menuId of
// the executable, AppState.Instance). The chosen command reaches the field's
// parent window as WM_COMMAND.
// With pasteCommand, Ctrl+V sends that menu command instead of pasting, so
// that typed and menu pastes are checked alike.
bool AttachFieldMenu(HWND field, uint32_t menuId, const AppState& s, uint32_t pasteCommand = 0);
// The same for several fields of a window.
void AttachFieldMenus(HWND window, const int* controlIds, std::size_t count, uint32_t menuId,
                      const AppState& s);
// Control ID of the field whose menu the window showed last; 0 before any.
int MenuFieldId(HWND window);

} // namespace lvt
