// The RS232 window's syntax colouring: the whole text coloured in one go
// (streamed into a fresh editor as RTF), single lines recoloured after
// typing, F5 or an arrow key, and the watcher that recolours the typed-in
// lines once the editor has lost the focus. Neither changes the text, the
// modified flag or the undo buffer.
#include "nc/rs232_window_internal_win32.h"

#include <richedit.h>

#include "common/progress_window_win32.h"
#include "common/texts.h"
#include "nc/nc_colouring.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace lvt::rs232 {

namespace {

constexpr uint32_t kColourWithoutAsking = 10000; // lines

struct RtfSource {
    const std::string* rtf;
    std::size_t at;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE out, LONG want, LONG* got) {
    auto* src = reinterpret_cast<RtfSource*>(cookie);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(want), src->rtf->size() - src->at);
    std::memcpy(out, src->rtf->data() + src->at, n);
    src->at += n;
    *got = static_cast<LONG>(n);
    return 0;
}

// The editor's text in its own character positions: one CR per line end.
std::u16string PositionsText(std::u16string text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[out++] = text[i];
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
    }
    text.resize(out);
    return text;
}

void SetColour(HWND editor, LONG start, LONG end, uint32_t colour) {
    CHARRANGE range = {start, end};
    SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = colour;
    SendMessageW(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

// What recolouring must leave as it was: selection, scroll position and
// the control's modified mark; redraw is off meanwhile.
class KeepView {
  public:
    explicit KeepView(HWND editor) : editor_(editor) {
        SendMessageW(editor_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageW(editor_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        modified_ = SendMessageW(editor_, EM_GETMODIFY, 0, 0) != 0;
        SendMessageW(editor_, WM_SETREDRAW, FALSE, 0);
    }
    ~KeepView() {
        SendMessageW(editor_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageW(editor_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        SendMessageW(editor_, EM_SETMODIFY, modified_ ? TRUE : FALSE, 0);
        SendMessageW(editor_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(editor_, nullptr, FALSE);
    }
    KeepView(const KeepView&) = delete;
    KeepView& operator=(const KeepView&) = delete;

  private:
    HWND editor_;
    CHARRANGE selection_ = {};
    POINT scroll_ = {};
    bool modified_ = false;
};

} // namespace

void Rs232Window::OfferColouring() {
    const NcTextBuffer* b = buffer();
    if (!b || b->ByteCount == 0) {
        return; // the editor shows the empty-file notice
    }
    // A fresh text is black: without any word to colour there is nothing to do.
    const MachineProfile* m = Machine();
    const std::vector<NcColourWord> words = m ? ColourWords(*m) : std::vector<NcColourWord>{};
    if (std::none_of(words.begin(), words.end(),
                     [](const NcColourWord& w) { return !w.word.empty(); })) {
        return;
    }
    if (b->LineCount > kColourWithoutAsking &&
        Box(IDS_RS232_COLOUR_QUESTION, IDS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    ColourWholeText();
}

// The runs become an RTF text, and a fresh control that reads it in one go
// replaces the editor: far faster than colouring the runs one selection at
// a time. The window takes no input meanwhile; the progress window, on a
// thread of its own, keeps its marquee running.
void Rs232Window::ColourWholeText() {
    NcTextBuffer* b = buffer();
    if (!editor_ || !b) {
        return;
    }
    const MachineProfile* m = Machine();
    const std::vector<NcColourWord> words = m ? ColourWords(*m) : std::vector<NcColourWord>{};
    const std::u16string text = PositionsText(EditorText());
    CHARFORMAT2W font = {};
    font.cbSize = sizeof font;
    SendMessageW(editor_, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&font));
    const std::u16string face(reinterpret_cast<const char16_t*>(font.szFaceName));
    const int halfPoints = font.yHeight > 0 ? static_cast<int>(font.yHeight / 10) : 20;
    const uint32_t limit = static_cast<uint32_t>(SendMessageW(editor_, EM_GETLIMITTEXT, 0, 0));
    const bool focused = GetFocus() == editor_;
    CHARRANGE selection = {};
    SendMessageW(editor_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    POINT scroll = {};
    SendMessageW(editor_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    const bool editorModified = SendMessageW(editor_, EM_GETMODIFY, 0, 0) != 0;

    const bool active = GetActiveWindow() == hwnd();
    EnableWindow(hwnd(), FALSE);
    {
        ProgressWindow progress(state(), hwnd(), ProgressWindow::Marquee{IDS_RS232_COLOURING});
        const std::vector<NcColourRun> runs = BuildColourRuns(text, words);
        std::copy(runs.begin(), runs.end(), b->ColourRuns);
        b->RunCount = static_cast<uint32_t>(runs.size());
        std::string rtf = BuildColouredRtf(text, ColourPerCharacter(text.size(), runs),
                                           face.empty() ? u"Courier New" : face, halfPoints);
        // The editor takes the last paragraph mark of a stream for its own
        // closing one: a text that ends with a line end needs one more.
        if (!text.empty() && text.back() == u'\r') {
            rtf.insert(rtf.size() - 1, "\\par\n");
        }
        FillFreshEditor(limit, [&] {
            RtfSource src = {&rtf, 0};
            EDITSTREAM es = {reinterpret_cast<DWORD_PTR>(&src), 0, ReadRtf};
            SendMessageW(editor_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
        });
        SendMessageW(editor_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        SendMessageW(editor_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
        SendMessageW(editor_, EM_SETMODIFY, editorModified ? TRUE : FALSE, 0);
    }
    EnableWindow(hwnd(), TRUE);
    if (active) {
        SetForegroundWindow(hwnd()); // the progress window had taken it
    }
    if (focused) {
        SetFocus(editor_);
    }
}

void Rs232Window::RecolourLines(uint32_t first, uint32_t last) {
    const MachineProfile* m = Machine();
    if (!editor_ || !m) {
        return;
    }
    const LRESULT count = SendMessageW(editor_, EM_GETLINECOUNT, 0, 0);
    if (count <= 0) {
        return;
    }
    last = std::min(last, static_cast<uint32_t>(count - 1));
    const std::vector<NcColourWord> words = ColourWords(*m);
    const bool wasLoading = loading_;
    loading_ = true; // a colour is no change of the program
    {
        KeepView view(editor_);
        for (uint32_t line = first; line <= last; ++line) {
            const LRESULT start = SendMessageW(editor_, EM_LINEINDEX, line, 0);
            if (start < 0) {
                break;
            }
            const LRESULT length = SendMessageW(editor_, EM_LINELENGTH, start, 0);
            std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
            TEXTRANGEW range = {{static_cast<LONG>(start), static_cast<LONG>(start + length)},
                                reinterpret_cast<LPWSTR>(&text[0])};
            text.resize(static_cast<std::size_t>(std::max<LRESULT>(
                SendMessageW(editor_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 0)));
            const std::vector<uint32_t> colours =
                ColourPerCharacter(text.size(), BuildLineColourRuns(text, words));
            // One format change per stretch of one colour, black included.
            for (std::size_t a = 0; a < colours.size();) {
                std::size_t e = a + 1;
                while (e < colours.size() && colours[e] == colours[a]) {
                    ++e;
                }
                SetColour(editor_, static_cast<LONG>(start + a), static_cast<LONG>(start + e),
                          colours[a]);
                a = e;
            }
        }
    }
    loading_ = wasLoading;
}

void Rs232Window::RecolourCaretLines() {
    if (!editor_) {
        return;
    }
    CHARRANGE sel = {};
    SendMessageW(editor_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    const auto line = static_cast<uint32_t>(SendMessageW(editor_, EM_EXLINEFROMCHAR, 0, sel.cpMin));
    RecolourLines(line > 0 ? line - 1 : 0, line);
}

void Rs232Window::RecolourChangedLines() {
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    for (uint32_t line = 0; line < kNcChangedLineCapacity; ++line) {
        if (b->ChangedLines[line]) {
            RecolourLines(line > 0 ? line - 1 : 0, line);
            b->ChangedLines[line] = 0;
        }
    }
    b->DirtyStart = 0;
    b->DirtyEnd = 0;
}

void Rs232Window::ClearChangedLines() {
    if (NcTextBuffer* b = buffer()) {
        std::memset(b->ChangedLines, 0, sizeof b->ChangedLines);
        b->DirtyStart = 0;
        b->DirtyEnd = 0;
    }
    lineEdited_ = false;
}

// The caret's line is flagged for the watcher and the edited range widened
// to take it in.
void Rs232Window::MarkCaretLineChanged() {
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    CHARRANGE sel = {};
    SendMessageW(editor_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    const LRESULT line = SendMessageW(editor_, EM_EXLINEFROMCHAR, 0, sel.cpMin);
    if (line < 0 || line >= static_cast<LRESULT>(kNcChangedLineCapacity)) {
        return;
    }
    b->ChangedLines[line] = 1;
    const auto first = static_cast<uint32_t>(SendMessageW(editor_, EM_LINEINDEX, line, 0));
    const auto length = static_cast<uint32_t>(SendMessageW(editor_, EM_LINELENGTH, first, 0));
    const uint32_t lastChar = length > 0 ? first + length - 1 : first;
    if (b->DirtyStart == 0 || first < b->DirtyStart) {
        b->DirtyStart = first;
    }
    if (b->DirtyEnd == 0 || lastChar > b->DirtyEnd) {
        b->DirtyEnd = lastChar;
    }
}

// Seen before the editor acts on the key: an arrow key recolours the line
// the caret leaves, a typed character is recoloured once it stands in the
// text.
void Rs232Window::OnEditorKey(const MSGFILTER& filter) {
    if (filter.msg == WM_KEYDOWN) {
        if (filter.wParam == VK_F5 || GetKeyState(VK_F5) < 0) {
            RecolourCaretLines();
        } else if (editorMode_ == 1 && lineEdited_ &&
                   (filter.wParam == VK_UP || filter.wParam == VK_DOWN)) {
            RecolourCaretLines();
            lineEdited_ = false;
        }
        return;
    }
    if (filter.msg != WM_CHAR || editorMode_ != 1) {
        return;
    }
    lineEdited_ = true;
    if (fileOpen_) {
        MarkCaretLineChanged();
        SetModified(true);
    }
    PostMessageW(hwnd(), kMsgRecolourCaret, 0, 0);
}

bool Rs232Window::OnColouringMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: {
        if (wp != kWatcherTimer) {
            return false;
        }
        const bool focused = editor_ && GetFocus() == editor_;
        if (editorHadFocus_ && !focused) {
            RecolourChangedLines();
        }
        editorHadFocus_ = focused;
        return true;
    }
    case kMsgRecolourCaret: RecolourCaretLines(); return true;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr && editor_ && hdr->hwndFrom == editor_ && hdr->code == EN_MSGFILTER) {
            OnEditorKey(*reinterpret_cast<const MSGFILTER*>(lp));
        }
        return false;
    }
    default: return false;
    }
}

} // namespace lvt::rs232
