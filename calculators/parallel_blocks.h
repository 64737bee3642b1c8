#pragma once
// Parallel blocks (function PSH, window code 131, dialog 810): the minimum
// height of the parallels under a workpiece in a machine vice, so that a side
// machining with a tool that reaches a little further down (its overhang)
// stays clear of the jaws; the recommended block from the machine's list (or a
// pair of two blocks), and for the selected block how the workpiece sits in
// the vice.
//
// Everything here is portable: the window's working state (PshSession), the
// list-box entries, the search, the buttons "*Calc PSHeight" and "*UpdateScr"
// and a new list selection as functions on that state, the texts of every
// field, the messages, the report text, the schematic view as rectangles in
// pixels, and the saved inputs. The dialog procedure reads a field into the
// session, calls one function and then does what the returned PshOutcome says.
//
// Lengths of the session are kept as the machinist typed them, in the display
// unit; everything taken from the machine's list (the blocks, Ph, Pd, x, the
// results) is kept in millimetres and converted only for display.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/used_window_data.h"
#include "reports/report_lines.h"
#include "resources/psh_ids.h"
#include "settings/lvt_options.h"

namespace lvt {

constexpr uint32_t kPshWindowCode = 131;
constexpr int kPshReportKind = 6; // folder "PSH\", files "PSH Report_..."

// ---------------------------------------------------------------- texts of the controls
// A label and the unit kind appended to its library text.
struct PshLabel {
    uint16_t controlId; // the static
    uint32_t textId;
    int32_t unitKind;
};
extern const PshLabel kPshLabels[11];

struct PshControlText {
    uint16_t controlId;
    uint32_t textId;
};
// The buttons and the check box.
extern const PshControlText kPshButtonTexts[6];

// ---------------------------------------------------------------- the list
enum class PshEntryKind : uint8_t {
    NoBlocks, // entry 0: working without parallels
    Block,    // an available block of the machine
    Pair,     // temporary: two blocks found together for the required height
    Missing,  // temporary: marker of a parallel that is not available
};

struct PshListEntry {
    PshEntryKind kind = PshEntryKind::NoBlocks;
    float heightMm = 0;
    // The block's depth. The settings keep 0 for a block as deep as it is high;
    // here that is already the height, so the depth warning sees every block.
    float depthMm = 0;
    float pairAMm = 0; // only for a pair: the two heights
    float pairBMm = 0;
};

// The entries of the machine's ParallelBlocks (kParallelBlockCount records):
// entry 0 and the blocks 1 to n, where n is the highest index with a non-zero
// height (blocks in between with height 0 are kept, as the list always showed
// them). The settings record is only read.
std::vector<PshListEntry> BuildParallelBlockList(const ParallelBlockEntry* blocks);

// Text of a list entry. Entry 0: IDS_PSH_LIST_NO_BLOCKS. A block:
// IDS_PSH_LIST_HEIGHT, a blank, height "x" depth in the field format with all
// blanks removed, a blank, IDS_PSH_LIST_DEPTH, a blank; in inch mode then a
// blank and both as inch fractions joined by "x". A pair:
// IDS_PSH_LIST_COMBINED, a, IDS_PSH_LIST_AND, b (field format). The marker of
// a missing parallel: IDS_PSH_MISSING_CAPTION.
std::u16string ParallelBlockEntryText(const PshListEntry& entry, uint8_t lengthUnit,
                                      const TextLookup& texts);

// ---------------------------------------------------------------- inch fractions
// A length in whole inches and 128ths, reduced: 1 3/16 is {1, 3, 16}; no
// fraction is {W, 0, 0}.
struct InchFraction {
    int32_t whole = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
};

// The value (inches) goes to millimetres and back in whole inches and the
// rest rounded to the nearest 128th; 128/128 becomes a whole inch.
InchFraction InchFractionOf(double inches);
// "1 3/16", "2", "3/4"; empty for 0.
std::u16string InchFractionText(const InchFraction& f);

// ---------------------------------------------------------------- the search
enum class PshFound : uint8_t {
    Single, // r >= 0: one block (or 0 when x is 0 or less)
    Pair,   // r = -1
    None,   // r = -2
};

struct PshSearchResult {
    PshFound found = PshFound::None;
    float heightMm = 0; // r for a single block
    int32_t index = 0;  // its list index
    float pairAMm = 0;
    float pairBMm = 0;
    float pairDepthMm = 0; // the larger depth of the two
};

// The recommended parallel for a required height x (mm) in a list of
// kParallelBlockCount entries (BuildParallelBlockList, entry 0 included; a
// shorter vector counts as ending in zero entries). The nearest entry wins
// (the lowest index on equal distances); when x lies above it the next entry
// is taken. Above every block the first pair of two different heights whose
// sum is exactly ceil(x) is sought over the used entries. Heights and x are
// compared at 5 decimals, the precision of stored lengths, so that 12.7 typed
// and 12.7 stored are the same height.
PshSearchResult FindParallelBlocks(const std::vector<PshListEntry>& list, double requiredMm);

// ---------------------------------------------------------------- the window's state
// What a result field shows.
enum class PshShown : uint8_t { Empty, Number, Dash, Error };

struct PshValue {
    PshShown shown = PshShown::Empty;
    float value = 0; // millimetres, or percent for the clamped share
};

// Warnings of the last update.
struct PshWarnings {
    bool depth = false;         // 2 Pd > Wd - safety value: the two blocks do not fit under it
    bool notBelowJaws = false;  // Ph >= J
    bool topNearJawTop = false; // Ph >= J - 1 mm
};

// The values the schematic view draws: those of the last successful update.
struct PshViewValues {
    bool valid = false;
    float workpieceHeightMm = 0, sideDepthMm = 0, overhangMm = 0, workpieceDepthMm = 0;
    float jawHeightMm = 0, parallelHeightMm = 0, parallelDepthMm = 0;
    // A pair stands as two blocks, one on the other: the height of the lower
    // one; 0 for a single block.
    float lowerBlockMm = 0;
    PshWarnings warnings;
};

enum class PshPending : uint8_t { None, Pair, Missing };

struct PshSession {
    uint8_t lengthUnit = 0;
    float safetyValueMm = 0;
    uint32_t machine = 0; // the profile whose list the window shows and searches
    // Inputs as typed, in the display unit.
    float workpieceHeight = 0; // Wh
    float sideDepth = 0;       // S
    float overhang = 0;        // O
    float workpieceDepth = 0;  // Wd
    float jawHeight = 0;       // J
    // The selected list entry and its height and depth.
    std::vector<PshListEntry> list; // entries 0..n, then at most one temporary entry
    int32_t lastBlock = 0;          // n
    int32_t selected = 0;
    float parallelHeightMm = 0; // Ph
    float parallelDepthMm = 0;  // Pd
    // Left by the last determination for the next update.
    PshPending pending = PshPending::None;
    PshListEntry pendingPair;
    float requiredMm = 0; // x
    // The six result fields.
    PshValue recommended; // 46415
    PshValue required;    // 46431
    PshValue heightAbove;
    PshValue depthBelow;
    PshValue percent;
    PshValue clearance;
    PshViewValues view;
    bool calculated = false;
    bool autoOpen = false;
};

// ---------------------------------------------------------------- messages
// Every message of the window has no owner window and the stop icon.
enum class PshMessage : uint8_t {
    SideDepthTooLarge, // S >= Wh
    MachiningTooDeep,  // ceil(x) above J - 1 mm, or the plausibility check failed
    PairAvailable,     // no single block, but two together
    ParallelMissing,   // neither: names x ("%5.2f", display unit)
};

struct PshMessageBox {
    std::u16string text;
    uint32_t captionId;
};
PshMessageBox ParallelBlocksMessage(const PshSession& s, PshMessage m, const TextLookup& texts);

// What the window does after a call, in this order: write the five input
// fields (inputsChanged), refill the list box with ParallelBlocksListTexts and
// select s.selected (listChanged), write the six result fields
// (resultsChanged), show the messages (ParallelBlocksMessage), write the report
// and open it with the auto-open flag (writeReport), repaint the view
// (repaint).
struct PshOutcome {
    std::vector<PshMessage> messages;
    bool inputsChanged = false;
    bool listChanged = false;
    bool resultsChanged = false;
    bool writeReport = false;
    bool repaint = false;
};

// ---------------------------------------------------------------- lifecycle
using PshSavedInputs = UsedWindowData::PshSavedInputs;

// Creation of the window, and again after the Options dialog changed settings:
// length unit, safety value and auto-open flag from the settings; the machine
// = CurrentMachine, its list with entry 1 selected (entry 0 when the list is
// empty), Wh 24, S 14, O 1, Wd 18 mm and J the machine's jaw height (40 mm when
// the profile has none). A valid saved part is then restored over that: the
// inputs, the machine (the list is built from it, so that the list shown and
// the list searched are one), the flags, and the selected entry; an entry
// whose height no longer matches the saved Ph (the list was changed meanwhile)
// is looked up by Ph, a pair of the last session is found again and added, a
// parallel no longer available selects entry 0. A saved J of 0 becomes the
// machine's jaw height. With the calculated flag the results are updated (no
// report). Finally the part is written back and marked valid.
PshOutcome OpenParallelBlocks(PshSession& s, const LVT_Options& options, PshSavedInputs& part);

// Writes the inputs (in mm), Ph, Pd, the machine, the flags and the list index
// into the window's part of UsedWindowData and marks it valid; the reserved
// bytes are left as they are.
void SaveParallelBlocksInputs(const PshSession& s, PshSavedInputs& part);

// A machine chosen in the window's menu (the caller has made it
// CurrentMachine): J from its profile, its list with entry 1 selected and Ph
// and Pd from it. The recommendation, which named a block of the old list, is
// cleared; the results are updated (no report) when there were results.
PshOutcome ChangeParallelBlocksMachine(PshSession& s, const LVT_Options& options, uint32_t machine);

// ---------------------------------------------------------------- fields
struct PshFieldText {
    uint16_t controlId;
    std::u16string text;
};

// The five input fields in the field format ("%5.2f", inch "%5.4f").
std::vector<PshFieldText> ParallelBlocksInputTexts(const PshSession& s);

// A change of an input field: blanks removed, checked as a signed decimal; a
// text the check cut, or a negative value (replaced by its absolute value),
// comes back as rewrite with the caret to go to its end. The value is stored
// in the session unless the text was cut (the rewrite brings it back).
struct PshFieldEdit {
    bool rewrite = false;
    std::u16string text;
};
PshFieldEdit EditParallelBlocksField(PshSession& s, uint16_t controlId, std::u16string text);

// The six result fields: numbers in the field format of the display unit (the
// percentage always "%5.2f"), "-" for no available parallel, IDS_ERROR for
// an error, empty before any result.
std::vector<PshFieldText> ParallelBlocksResultTexts(const PshSession& s, const TextLookup& texts);

std::vector<std::u16string> ParallelBlocksListTexts(const PshSession& s, const TextLookup& texts);

// ---------------------------------------------------------------- the buttons
// "*Calc PSHeight": x = J - (Wh - S - O) + safety value, the search, the
// recommendation and the update with a report. A ceil(x) of exactly J - 1 mm is
// a height that still fits and is recommended like any other; only above it
// the machining is too deep.
PshOutcome DetermineParallelBlocks(PshSession& s);

// "*UpdateScr": the results for the selected parallel, with a report.
PshOutcome UpdateParallelBlocks(PshSession& s);

// A new selection in the list box: Ph and Pd of the entry, then the results
// without a report. The same index again does nothing.
PshOutcome SelectParallelBlock(PshSession& s, int32_t index);

// ---------------------------------------------------------------- report
// The report text (at most 3,583 characters), every line ending with
// lineBreak. The result lines show what the result fields show; numbers with
// "%.2f" (inch "%.4f").
std::u16string BuildParallelBlocksReport(const PshSession& s, const TextLookup& texts,
                                         std::u16string_view dateTimeStamp,
                                         std::u16string_view lineBreak);

// ---------------------------------------------------------------- schematic view
struct PshRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class PshShape : uint8_t { ViceBed, Jaw, Parallel, Workpiece, OverhangLine };

struct PshShapeRect {
    PshShape shape;
    PshRect rect;
};

struct PshViewText {
    int32_t x, y;
    uint32_t textId;
};

// Filled rectangles in painting order, clipped to the area, and the warning
// lines (text ID at x, y in the same client coordinates).
struct PshView {
    std::vector<PshShapeRect> rects;
    std::vector<PshViewText> texts;
};

// The view of the last update scaled into area (client pixels): a section
// across the jaws with the vice bed, the two jaws Wd apart, a parallel of
// depth Pd against each jaw (a pair as its two blocks, a pixel apart), the
// workpiece on them and a line at the lowest point of the tool (Wh - S - O
// above the parallels) across the vice. Nothing is drawn for a parallel that
// is not available (the results are errors then). The
// scale fits the area below the warning lines, between 0.5 and 6 pixels per
// mm; a set-up too big even at 0.5 is cut off and says so
// (IDS_PSH_VIEW_CUT_OFF_1/2). Nothing is drawn while Ph >= J
// (IDS_PSH_VIEW_NOT_BELOW_JAWS instead); the depth warning adds
// IDS_PSH_VIEW_DEPTH_WARNING_1/2, a parallel top less than 1 mm below the jaw
// top IDS_PSH_VIEW_TOP_WARNING_1/2.
// Warning lines start 20 pixels right of the area's left edge at 20, 35, 50,
// 65, 80, 110 and 125 pixels below its top.
PshView BuildParallelBlocksView(const PshSession& s, const PshRect& area);

} // namespace lvt
