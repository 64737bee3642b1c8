#pragma once
// The NC text settings of the second machine page: the four colour keyword
// lists, the keyword table the NC editor colours with, the editor mode check
// boxes, dwell revolutions and "*Mem".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/lvt_options.h"
#include "settings/options_messages.h"

namespace lvt {

// The four lists as typed (lists 1 to 3: single words, list 4: word pairs).
using NcKeywordLists = std::array<std::u16string_view, kNcColourCount>;

// Codes of the keyword-list check (0: the lists are fine):
//  1..3  more than 10 blanks in list 1..3
//  4     more than 5 blanks in list 4 (its words form pairs)
//  5     more than 40 blanks in all, list 4 counted twice
//  7..10 list 1..4 has 512 characters or more
// The first failure wins; the length checks come first.
constexpr int32_t kNcKeywordCheckOk = 0;
int32_t CheckNcKeywordLists(const NcKeywordLists& lists);

// The message of a check code 1 to 10: its own string, caption IDS_ERROR,
// error icon, owned by the main window; no built-in text (the text is empty
// without a language library).
PageMessage NcKeywordListMessage(int32_t code);

// Rebuilds NcKeywords, NcKeywordLast, NcKeywordList4Start and NcKeywordLast2
// from NcColourKeywordLists and NcColours of the profile.
constexpr size_t kNcKeywordMaxChars = 128;
void BuildNcKeywordTable(MachineProfile& machine);

// Colour of list (0..3) as stored in a keyword entry: red + green * 256 +
// blue * 65536.
uint32_t NcColourValue(const NcColour& colour);

// ---------------------------------------------------------------- editor mode

constexpr uint8_t kEditorInternal = 1;
constexpr uint8_t kEditorExternal = 2;
constexpr uint8_t kEditorNotepad = 3;

struct EditorControls {
    bool externalChecked; // "*NC Daten in externem Editor bearbeiten"
    bool notepadChecked;  // "*Notepad benutzen"
    bool selectEnabled;   // "*Auswählen"
    bool notepadEnabled;
};

// What the check boxes show for a stored mode (any value other than 2 or 3
// shows the internal editor).
EditorControls ShowEditorMode(uint8_t editorMode);

enum class EditorCheckBox : uint8_t { External, Notepad };
// The user toggled a check box (checked: its new state). Sets EditorMode;
// turning the external editor off also empties ExternalEditorPath. Returns
// what the check boxes show now.
EditorControls ToggleEditorCheckBox(MachineProfile& machine, EditorCheckBox box, bool checked);

// ---------------------------------------------------------------- apply

struct NcPageInput {
    std::u16string_view lineNumberFormat; // stored only when not empty
    std::u16string_view toolLengthFormat;
    std::u16string_view dwellRevolutions; // read like _wtof
    std::u16string_view mem;              // read like _wtoi, below 0 counts as 0
    NcKeywordLists keywordLists;
};

struct NcApplyResult {
    int32_t code = kNcKeywordCheckOk; // CheckNcKeywordLists
    bool ok() const { return code == kNcKeywordCheckOk; }
};

// Apply of the NC part of the second page: stores the formats, dwell
// revolutions and Mem, then checks the keyword lists; only when they pass are
// they stored and the keyword table rebuilt (the page then saves). On a check
// failure the lists and the table stay as they were.
NcApplyResult ApplyNcPage(MachineProfile& machine, const NcPageInput& input);

// What the NC part of the page shows.
struct NcPageView {
    std::u16string lineNumberFormat, toolLengthFormat;
    std::u16string dwellRevolutions; // "%4.2f"
    std::u16string mem;              // "%i"
    std::array<std::u16string, kNcColourCount> keywordLists;
    EditorControls editor;
};
NcPageView ShowNcPage(const MachineProfile& machine);

} // namespace lvt
