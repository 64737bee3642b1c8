#pragma once
// The three lists of a machine profile as the first machine page edits them:
// spindle speeds, parallel blocks and dividing-plate hole circles. The page
// shows them as text ("710.0; 1400.0; 2000.0") and parses them back when the
// user applies. A list that cannot be read is left exactly as it was; the
// result says which message the page shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/number_lists.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

namespace lvt {

// Most characters a list field of the page takes. The page keeps the whole
// text for the apply, so a stored list is always shown with all of its
// entries (250 speeds in "%5.1f; " need about 2,500); a longer paste is
// refused as a whole (kListTooLongMessage), never cut into a fragment.
constexpr size_t kOptionsListEditChars = 32767;
// The copy of each list text in AppState (SpeedListText, ...).
constexpr size_t kOptionsListStateChars = 4000;

// "*Ohne Parallelstücke": the text of entry 0 of ParallelBlocks.
extern const char16_t kNoParallelBlockText[];

enum class OptionsList : uint8_t { None, SpindleSpeeds, ParallelBlocks, HoleCircles };

struct ListApplyResult {
    bool ok = true;
    OptionsList failed = OptionsList::None;
    // The list held an umlaut: the number-list refusal of umlautKind
    // (UmlautRefusalMessage) is shown before message.
    bool umlautRefused = false;
    NumberListKind umlautKind = NumberListKind::Decimals;
    const PageMessage* message = nullptr; // set when !ok
};

// Messages of the lists (text and caption IDs with their built-in texts).
extern const PageMessage kSpeedListMessage;          // IDS_OPTIONS_CHECK_SPEED_STEPS
extern const PageMessage kParallelBlockListMessage;  // IDS_OPTIONS_CHECK_PARALLEL_BLOCKS
extern const PageMessage kParallelBlockDepthMessage; // IDS_OPTIONS_PARALLEL_BLOCK_TOO_DEEP
extern const PageMessage kHoleCircleListMessage;     // IDS_OPTIONS_CHECK_HOLE_CIRCLES
// More entries than the profile holds: the list is refused, not cut.
extern const PageMessage kTooManySpeedsMessage;         // IDS_OPTIONS_TOO_MANY_SPEEDS
extern const PageMessage kTooManyParallelBlocksMessage; // IDS_OPTIONS_TOO_MANY_PARALLEL_BLOCKS
extern const PageMessage kTooManyHoleCirclesMessage;    // IDS_OPTIONS_TOO_MANY_HOLE_CIRCLES
// A paste longer than the field: what the field holds is a fragment.
extern const PageMessage kListTooLongMessage; // IDS_OPTIONS_LIST_TOO_LONG

// Each Apply* stores the list only when the whole text could be read. A text
// of blanks and line breaks only leaves the list as it is.
// Speeds: at most 250 distinct values; sorted ascending, each once, packed.
ListApplyResult ApplySpeedList(MachineProfile& machine, std::u16string_view text);
// Parallel blocks: pairs "height x depth" separated by ";" (or line breaks),
// typed in lengthUnit; the pair 0 x 0 stands for entry 0. A depth greater
// than the height refuses the list; at most 249 blocks besides 0 x 0.
ListApplyResult ApplyParallelBlockList(MachineProfile& machine, std::u16string_view text,
                                       int32_t lengthUnit);
// Hole circles: at most 360 distinct whole numbers; sorted, each once, packed.
ListApplyResult ApplyHoleCircleList(MachineProfile& machine, std::u16string_view text);

// Text forms written into the page's fields, entries joined with "; ".
std::u16string FormatSpeedList(const MachineProfile& machine);
std::u16string FormatParallelBlockList(const MachineProfile& machine, int32_t lengthUnit);
std::u16string FormatHoleCircleList(const MachineProfile& machine);

// A list field as the page hands it to the apply: its whole text; unchanged
// when it still holds what the page showed (it is not read again, so that
// the rounding of its display form never reaches the stored values); cut
// when the field refused part of a paste or of typing (what it holds is a
// fragment, refused with kListTooLongMessage).
struct ListFieldInput {
    std::u16string_view text;
    bool unchanged = false;
    bool cut = false;
};

// What the page has read from its fields when the user applies.
struct MachinePage1Input {
    ListFieldInput speedList;
    ListFieldInput parallelBlockList;
    ListFieldInput holeCircleList;
    // Already converted for storage (ViceJawForStorage); none when the
    // height was not typed: the stored one stays.
    std::optional<float> viceJawHeightMm;
    uint8_t crankTurns; // ParseCrankTurns
};

// Apply of the first machine page: speeds, parallel blocks, vice-jaw height,
// hole circles, crank turns, in this order. The first list that fails stops
// the apply (what came before it stays stored); the page then stays open.
ListApplyResult ApplyMachinePage1(MachineProfile& machine, const MachinePage1Input& input,
                                  int32_t lengthUnit);

} // namespace lvt
