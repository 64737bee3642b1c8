// The calculations window's rows: the combo box of calculations and its
// search, the input and result rows of the chosen calculation, the
// calculation itself, the saved inputs and the sketch.
#include "plugin/calculations_dialog.h"

#include <objbase.h>
#include <gdiplus.h>

#include "app/used_window_data.h"
#include "common/fixed_text.h"
#include "common/texts.h"
#include "common/wstr_win32.h"
#include "plugin/mic_window_logic.h"
#include "resources/mic_ids.h"

namespace lvt {

// ---------------------------------------------------------------- combo box

void MicWindow::FillCombo(int count) {
    // Rebuilds the drop-down from the first count entries of MicDisplayList. shown_ keeps that
    // count, and SelectCombo and CalcIdAt use it as the upper bound of valid positions.
    HWND combo = Item(IDC_MIC_COMBO);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(W(List()->MicDisplayList[i].Name)));
    }
    shown_ = count;
}

void MicWindow::FillList() {
    // FillDisplayList returns how many entries it placed, so that number is passed straight on as
    // the combo's length.
    FillCombo(FillDisplayList(*List()));
    SelectCombo(0);
}

void MicWindow::SelectCombo(int position) {
    // Positions outside 0..shown_-1 are ignored, including -1 and any position in an empty list,
    // so MicComboPosition only ever records a shown entry.
    if (position >= 0 && position < shown_) {
        SendMessageW(Item(IDC_MIC_COMBO), CB_SETCURSEL, position, 0);
        Used()->MicComboPosition = static_cast<uint8_t>(position);
    }
}

void MicWindow::OnSearch() {
    // Restore clears searching_ while it writes the stored search text back. Otherwise that write
    // would run the filter again and replace the saved combo position with 0.
    if (!searching_) {
        return;
    }
    const std::u16string search = ReadFieldText(hwnd_, IDC_MIC_SEARCH);
    CopyToFixedText(Used()->MicSearchText, 256, search);
    const int count = FilterCalculations(*List(), search);
    FillCombo(count);
    // With no match, the combo is disabled and every row is hidden. selected_ keeps its old value,
    // and Paint skips the sketch because the combo is disabled.
    if (count == 0) {
        Enable(IDC_MIC_COMBO, false);
        ShowNoRows();
        return;
    }
    SelectCombo(0);
    // Highlights the matched part of the first entry in the combo's edit field: from the offset
    // MatchOffset returns, for as many characters as the search has. An empty search leaves an
    // empty selection at that offset.
    const size_t from = MatchOffset(List()->MicDisplayList[0].Name, search);
    SendMessageW(Item(IDC_MIC_COMBO), CB_SETEDITSEL, 0,
                 MAKELPARAM(from, search.empty() ? from : from + search.size()));
    Enable(IDC_MIC_COMBO, true);
    // Each search change makes the first match the current calculation. Layout then resets every
    // typed value to "0".
    selected_ = List()->MicDisplayList[0].CalcId;
    Used()->MicCalcId = selected_;
    Layout();
}

// Only a real change of the selection lays the rows out anew: opening the
// list or taking the focus leaves the typed values alone.
void MicWindow::OnComboSelection() {
    const int position = static_cast<int>(SendMessageW(Item(IDC_MIC_COMBO), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected. A negative id from CalcIdAt is treated as no
    // selection, and everything is left as it is.
    const int calcId = CalcIdAt(*List(), shown_, position);
    if (calcId < 0) {
        return;
    }
    // Inputs 3 and 4 may have been disabled by the pitch rule in OnInputChanged, so they are
    // enabled again before the new rows are shown.
    Enable(MicInputId(2), true);
    Enable(MicInputId(3), true);
    Used()->MicComboPosition = static_cast<uint8_t>(position);
    selected_ = static_cast<uint8_t>(calcId);
    Used()->MicCalcId = selected_;
    Layout();
    // Repaints the whole window even when SetSketch found the same sketch and invalidated nothing.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---------------------------------------------------------------- rows

void MicWindow::Layout() {
    // The old flag is restored rather than cleared, so a Layout that runs during set-up leaves
    // initialising_ true. While the flag is set, OnInputChanged ignores the "0" written into every
    // input.
    const bool wasInitialising = initialising_;
    initialising_ = true; // the "0" written below is no input
    Show(IDC_MIC_BACK, false);
    const MicCalcLayout& layout = MicCatalogue(selected_);
    for (int r = 0; r < kMicRows; ++r) {
        const uint32_t in = layout.inputs[r].label;
        // A label of 0 (kNone) in the catalogue marks a row without an input. Both its label and
        // its field are hidden.
        Show(MicInputLabelId(r), in != 0);
        Show(MicInputId(r), in != 0);
        if (in != 0) {
            SetText(MicInputLabelId(r), Text(S(), in));
        }
        // Whether a result row is shown is decided apart from its label. Hidden rows still get
        // their text, so Calculate can show rows 3 and 4 later through showExtraRows.
        const bool resultShown = MicResultRowShown(selected_, r);
        Show(MicResultLabelId(r), resultShown);
        Show(MicResultId(r), resultShown);
        if (const uint32_t out = layout.results[r]) {
            // The third thermal result has a text in the libraries only.
            const std::u16string label = Text(S(), out);
            SetText(MicResultLabelId(r), label.empty() ? Text(S(), IDS_MIC_RESULT) : label);
        }
        // The values go with the fields: nothing hidden behind a "0".
        rows_[r] = MicRowValue{};
        SetText(MicInputId(r), u"0");
        HWND result = Item(MicResultId(r));
        // Result fields lose their tab stop, so Tab moves only between inputs and buttons.
        SetWindowLongPtrW(result, GWL_STYLE, GetWindowLongPtrW(result, GWL_STYLE) & ~WS_TABSTOP);
    }
    // Clearing also drops copyText_, so "copy" after switching calculations cannot paste a result
    // of the previous one.
    ClearResults();
    Show(IDC_MIC_BACK, returnVisible_);
    MakeToolTips();
    SetSketch(layout.sketch);
    initialising_ = wasInitialising;
}

// Results back to "0"; with them goes the line "*Ergebnis kop." copies.
void MicWindow::ClearResults() {
    for (int r = 0; r < kMicRows; ++r) {
        SetText(MicResultId(r), u"0");
    }
    copyText_.clear();
}

void MicWindow::ShowNoRows() {
    // Walks every control id from the first input label to the last result field. This relies on
    // those ids being consecutive, and it hides every row control in between.
    for (int id = IDC_MIC_INPUT_LABEL1; id <= MicResultId(kMicRows - 1); ++id) {
        Show(id, false);
    }
    SetSketch(MicSketch{});
}

void MicWindow::OnInputChanged(int row) {
    // Texts written by the program itself (Layout, CheckDecimals) are skipped here. Only user
    // edits and the write-backs of Calculate and Restore are parsed.
    if (initialising_) {
        return;
    }
    const MicInputRow& layout = MicCatalogue(selected_).inputs[row];
    const MicParsedInput parsed = ParseMicInput(layout, ReadFieldText(hwnd_, MicInputId(row)));
    // A rewrite keeps only the cleaned text, with zero values. Writing it back raises another
    // change notification, and that second pass stores the parsed numbers.
    rows_[row] = parsed.rewrite ? MicRowValue{parsed.value.text, 0, 0} : parsed.value;
    if (parsed.rewrite) {
        WriteBackField(hwnd_, MicInputId(row), parsed.value.text); // parsed again
        return;
    }
    // The two distances of the pitch exclude each other.
    if (selected_ == kMicPitch && (row == 2 || row == 3)) {
        // A non-zero distance disables the other distance field; setting it back to 0 enables that
        // field again.
        Enable(MicInputId(row == 2 ? 3 : 2), rows_[row].floatValue == 0);
    }
}

void MicWindow::CheckDecimals(int row) {
    const MicInputRow& layout = MicCatalogue(selected_).inputs[row];
    // For rows with minimumDecimals set, "12.5" against a minimum of 3 gives 3. The field is then
    // emptied, an error names the count, and the focus is put back into the field.
    const uint8_t missing = MissingDecimals(layout, rows_[row].text);
    if (missing == 0) {
        return;
    }
    // Emptied before the box takes the focus away again.
    rows_[row] = MicRowValue{};
    // Suppresses parsing of the emptied text; rows_[row] was already reset just above.
    initialising_ = true;
    SetText(MicInputId(row), u"");
    initialising_ = false;
    ClearResults();
    ShowMessage(S(), hwnd_, MicDecimalsMessage(missing), IDS_ERROR_CAPTION);
    SetFocus(Item(MicInputId(row)));
}

// ---------------------------------------------------------------- calculation

void MicWindow::Calculate() {
    // Set even when the outcome is refused, so a later Restore runs the calculation again with the
    // restored inputs.
    calculated_ = true;
    const MicOutcome o = RunMicCalculation(selected_, rows_, copyUnits_, S());
    if (o.messageText) {
        // The heating-limit text goes through ShowMessageText with an exclamation icon; every
        // other message goes through ShowMessage with its caption id.
        if (o.messageText == IDS_MIC_HEATING_LIMIT) {
            ShowMessageText(S(), MessageStyle{hwnd_, MB_OK | MB_ICONEXCLAMATION},
                            Text(S(), o.messageText), Text(S(), o.messageCaption));
        } else {
            ShowMessage(S(), hwnd_, o.messageText, o.messageCaption);
        }
    }
    // A refused outcome leaves results, copy text and inputs exactly as they were.
    if (o.refused) {
        return;
    }
    for (int r = 0; r < kMicRows; ++r) {
        // Only the result rows the outcome sets are written; the others keep their current text.
        if (o.results[r]) {
            SetText(MicResultId(r), *o.results[r]);
        }
    }
    if (o.showExtraRows) {
        // Only the fraction calculations set showExtraRows; they show or hide result rows 3 and 4
        // together.
        for (int r = 3; r < kMicRows; ++r) {
            Show(MicResultLabelId(r), *o.showExtraRows);
            Show(MicResultId(r), *o.showExtraRows);
        }
    }
    copyText_ = o.copyText;
    if (o.pitch) {
        pitchResult_ = *o.pitch;
    }
    for (int r = 0; r < kMicRows; ++r) {
        // Inputs are written back in the outcome's format, and only into visible fields. Each
        // write is parsed again, so rows_ takes the rounded value: 1.23456 under "%6.3f" becomes "
        // 1.235", and StripSpaces removes the leading space.
        if (o.inputs[r] && IsWindowVisible(Item(MicInputId(r)))) {
            SetText(MicInputId(r), *o.inputs[r]); // parsed again
        }
    }
}

void MicWindow::CopyResult() {
    CopyTextToClipboard(hwnd_, copyText_);
}

void MicWindow::SaveInputs() {
    SaveMicInputs(*Used(), rows_);
}

void MicWindow::Restore() {
    // The order matters here. The search text is written with filtering off, the combo is filled
    // from the plan, and Layout resets the rows before the saved texts go in. Each saved text is
    // then parsed by OnInputChanged, and Calculate runs only if this dialog has already calculated
    // once.
    const MicRestorePlan plan = PlanMicRestore(*List(), *Used());
    searching_ = false;
    SetText(IDC_MIC_SEARCH, StoredMicSearch(*Used()));
    searching_ = true;
    FillCombo(plan.shown);
    selected_ = static_cast<uint8_t>(plan.calcId);
    if (plan.shown == 0) {
        Enable(IDC_MIC_COMBO, false);
        ShowNoRows();
        return;
    }
    Enable(IDC_MIC_COMBO, true);
    Used()->MicCalcId = selected_;
    Layout();
    SelectCombo(plan.comboPosition);
    const MicCalcLayout& layout = MicCatalogue(selected_);
    for (int r = 0; r < kMicRows; ++r) {
        const std::u16string text = RestoredInputText(*Used(), r);
        // Rows without an input in this calculation, and rows with no saved text, keep the "0"
        // that Layout wrote.
        if (layout.inputs[r].label != 0 && !text.empty()) {
            SetText(MicInputId(r), text); // parsed by the input check
        }
    }
    if (calculated_) {
        Calculate();
    }
}

// ---------------------------------------------------------------- sketch

void MicWindow::SetSketch(const MicSketch& sketch) {
    // The same id is a no-op, so relaying out the same calculation keeps the loaded picture. An id
    // of 0 means no sketch.
    if (sketch.id == sketchPlace_.id) {
        return;
    }
    // The old picture is released and the window invalidated so the old sketch is erased. Without
    // GDI+ running, sketch_ stays empty and Paint draws nothing.
    sketch_.Reset();
    sketchPlace_ = sketch;
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (sketch.id != 0 && gdiplus_.running()) {
        sketch_.Load(MicModule(), static_cast<int>(sketch.id));
    }
}

void MicWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // The sketch is drawn only while the combo is visible and enabled, so a search without matches
    // shows none. It is scaled to the width and height in sketchPlace_.
    if (sketch_.get() && IsWindowVisible(Item(IDC_MIC_COMBO)) &&
        IsWindowEnabled(Item(IDC_MIC_COMBO))) {
        Gdiplus::Graphics g(dc);
        g.DrawImage(sketch_.get(), sketchPlace_.x, sketchPlace_.y, sketchPlace_.width,
                    sketchPlace_.height);
    }
    EndPaint(hwnd_, &ps);
}

} // namespace lvt
