// The RS232 window's side of the renumbering and the tool-data update. The
// renumbering dialog runs on a thread of its own and asks this window, by
// posted messages, to save the file, start the worker, and save and reload the
// result. The worker renumbers a copy of the NC text; only this window's
// thread writes the NC text and the editor, and only after the worker has
// reported, so a cancelled run leaves both as they were.
#include "nc/rs232_window_internal_win32.h"

#include "common/text_win32.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "nc/nc_program.h"
#include "nc/nc_renumber.h"
#include "nc/nc_tool_update.h"

#include <cstring>
#include <string>

namespace lvt::rs232 {

namespace {

// Tests stretch a run by this many milliseconds to cancel it while it runs.
DWORD TestDelayMs() {
    wchar_t value[16] = {};
    if (!GetEnvironmentVariableW(L"LVT_TEST_RENUMBER_DELAY_MS", value, 16)) {
        return 0;
    }
    return static_cast<DWORD>(_wtoi(value));
}

std::u16string FixedField(const char16_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n]) {
        ++n;
    }
    return std::u16string(text, n);
}

} // namespace

struct Rs232Window::RenumberRun {
    uint32_t number = 0;
    std::u16string text;
    std::u16string current;
    std::u16string next;
    int32_t start = 0;
    int32_t step = 1;
    DWORD delayMs = 0;
    std::atomic<bool> cancel{false};
    RenumberResult<char16_t> result; // written by the worker before it reports
};

void Rs232Window::OpenRenumberDialog() {
    if (fileName_.empty()) {
        return;
    }
    renumberDialog_.Open(state(), hwnd(), renumberLink_);
}

bool Rs232Window::OnRenumberMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND dialog = renumberLink_->dialog.load();
    switch (msg) {
    case kMsgRenumberShowProgress:
        if (dialog) {
            PostMessageW(dialog, kMsgRenumberShowProgress, 0, 0);
        }
        return true;
    case kMsgRenumberRun: StartRenumbering(); return true;
    case kMsgRenumberDone: OnRenumberDone(wp); return true;
    case kMsgRenumberCancel: StopRenumbering(); return true;
    case kMsgRenumberSave:
        if (wp && !fileName_.empty() && WriteReplacing(fileName_, true)) {
            SetModified(false);
        }
        Reload();
        return true;
    case kMsgRenumberRegister:
    case kMsgRenumberClosed:
        // The dialog's handle is kept in the link by the dialog itself.
        (void)lp;
        return true;
    default: return false;
    }
}

// The editor's text, with CR LF line ends, goes to the file (with a backup)
// before it is renumbered; without a file name the user names one.
bool Rs232Window::SaveBeforeRenumbering() {
    if (fileName_.empty() && EditorLength() == 0) {
        return true;
    }
    if (Save()) {
        return true;
    }
    if (fileName_.empty()) {
        Box(u"*Datei muß erst gespeichert werden!", Text(state(), IDS_RS232_ERROR_CAPTION),
            MB_OK | MB_ICONERROR, hwnd());
    }
    return false;
}

void Rs232Window::StartRenumbering() {
    NcTextBuffer* b = buffer();
    const HWND dialog = renumberLink_->dialog.load();
    StopRenumbering();
    if (!b || !SaveBeforeRenumbering()) {
        renumberLink_->running.store(false);
        if (dialog) {
            PostMessageW(dialog, kMsgRenumberDone, 0, 0);
        }
        return;
    }
    auto run = std::make_shared<RenumberRun>();
    run->number = ++renumberRuns_;
    run->text.assign(b->WideText, b->WideLength);
    run->current = FixedField(state().RenumberCurrentFormat, 256);
    run->next = FixedField(state().RenumberNewFormat, 256);
    run->start = state().RenumberStartValue;
    run->step = state().RenumberStep;
    run->delayMs = TestDelayMs();
    renumberRun_ = run;
    const HWND window = hwnd();
    auto link = renumberLink_;
    const bool started = renumber_.Start([run, window, link] {
        link->running.store(true);
        for (DWORD waited = 0; waited < run->delayMs && !run->cancel.load(); waited += 10) {
            Sleep(10);
        }
        RenumberParams p;
        p.currentFormat = run->current;
        p.newFormat = run->next;
        p.start = run->start;
        p.step = run->step;
        p.cancel = &run->cancel;
        run->result = RenumberBlocks<char16_t>(run->text, p);
        PostMessageW(window, kMsgRenumberDone, run->number, 0);
        link->running.store(false);
    });
    if (!started) {
        renumberRun_.reset();
        renumberLink_->running.store(false);
        if (dialog) {
            PostMessageW(dialog, kMsgRenumberDone, 0, 0);
        }
    }
}

// The new text replaces the NC text (a result over the buffer's size was not
// taken: the text stays as it was) and shows in the editor; the dialog then
// asks for the save and the reload.
void Rs232Window::OnRenumberDone(WPARAM number) {
    if (!renumberRun_ || renumberRun_->number != number) {
        return; // a cancelled run's late report
    }
    renumber_.Stop("RenumberWorker");
    const std::shared_ptr<RenumberRun> run = std::move(renumberRun_);
    if (run->cancel.load()) {
        return;
    }
    NcTextBuffer* b = buffer();
    if (!b) {
        return;
    }
    if (run->result.status == RenumberStatus::kDone) {
        PutIntoNcText(run->result.text);
    }
    SetEditorText(std::u16string(b->WideText, b->WideLength), b->WideLength + kRs232EditorReserve);
    RefreshStatus(true);
    if (const HWND dialog = renumberLink_->dialog.load()) {
        PostMessageW(dialog, kMsgRenumberDone, 1, 0);
    }
}

void Rs232Window::StopRenumbering() {
    if (!renumberRun_) {
        return;
    }
    renumberRun_->cancel.store(true);
    renumber_.Stop("RenumberWorker");
    renumberRun_.reset();
    renumberLink_->running.store(false);
    // A dialog still counting goes back to its normal state.
    if (const HWND dialog = renumberLink_->dialog.load()) {
        PostMessageW(dialog, kMsgRenumberDone, 0, 0);
    }
}

// The wide text and its ANSI form as the NC text; the caller checked the size.
void Rs232Window::PutIntoNcText(std::u16string_view text) {
    NcTextBuffer* b = buffer();
    const std::size_t n = text.size() < kNcTextCapacity ? text.size() : kNcTextCapacity - 1;
    std::memcpy(b->WideText, text.data(), n * sizeof(char16_t));
    b->WideText[n] = 0;
    b->WideTextPointer = b->WideText;
    b->WideLength = static_cast<uint32_t>(n);
    b->LineCount = CountLines(std::u16string_view(b->WideText, n));
    const int bytes = n == 0 ? 0
                             : WideCharToMultiByte(CP_ACP, 0, W(b->WideText), static_cast<int>(n),
                                                   b->Text, kNcTextCapacity - 1, nullptr, nullptr);
    b->ByteCount = static_cast<uint32_t>(bytes > 0 ? bytes : 0);
    b->Text[b->ByteCount] = '\0';
    byteCount_ = b->ByteCount;
}

// ---------------------------------------------------------------- tool data

// In internal mode a typed program (no file open, or changed since) becomes
// the NC text; otherwise the NC text stays as loaded.
bool Rs232Window::TakeTypedText() {
    if (editorMode_ == 1 && (!fileOpen_ || modified_)) {
        EditorToNcText();
        return true;
    }
    return false;
}

void Rs232Window::ShowUmlautMessage() {
    if (state().LanguageModuleLoaded) {
        Box(IDS_INPUT_LIST_UMLAUTS, IDS_ERROR_CAPTION, MB_OK | MB_ICONINFORMATION);
    } else {
        Box(Text(state(), IDS_INPUT_LIST_UMLAUTS), u"NVF GetNumbersOoutofTCHAR_Int",
            MB_OK | MB_ICONERROR, hwnd());
    }
}

// Every tool call of the program gets the NC text of its tool record. Typed
// changes of the internal editor are taken first, so none is lost.
void Rs232Window::UpdateToolsInText() {
    NcTextBuffer* b = buffer();
    const MachineProfile* m = Machine();
    if (!b || !m) {
        return;
    }
    TakeTypedText();
    const ToolUpdateResult r = UpdateToolData(*m, std::u16string_view(b->WideText, b->WideLength));
    if (r.umlauts) {
        ShowUmlautMessage();
    }
    PutIntoNcText(r.text);
    SetEditorText(r.text, b->WideLength + kRs232EditorReserve);
    if (fileOpen_ && editorMode_ != 1) {
        Save();
    } else if (fileOpen_) {
        SetModified(true);
    }
    OfferColouring();
    ClearChangedLines();
    RefreshStatus(true);
}

} // namespace lvt::rs232
