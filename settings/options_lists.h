#pragma once
// The three lists of a machine profile as the first machine page edits them:
// spindle speeds, parallel blocks and dividing-plate hole circles. The page
// shows them as text ("710.0; 1400.0; 2000.0") and parses them back when the
// user applies. A list that cannot be read is left exactly as it was; the
// result says which message the page shows.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/number_lists.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

namespace lvt {

// Most characters a list text may have (the page limits its edits to 507; the
// texts are kept in AppState with room for 512).
constexpr size_t kOptionsListTextChars = 512;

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

// Each Apply* stores the list only when the whole text could be read. A text
// of blanks and line breaks only leaves the list as it is.
// Speeds: at most 250 numbers; sorted ascending, each value once, packed.
ListApplyResult ApplySpeedList(MachineProfile& machine, std::u16string_view text);
// Parallel blocks: pairs "height x depth" separated by ";" (or line breaks),
// typed in lengthUnit; the pair 0 x 0 stands for entry 0. A depth greater
// than the height refuses the list.
ListApplyResult ApplyParallelBlockList(MachineProfile& machine, std::u16string_view text,
                                       int32_t lengthUnit);
// Hole circles: at most 360 whole numbers; sorted ascending, each once, packed.
ListApplyResult ApplyHoleCircleList(MachineProfile& machine, std::u16string_view text);

// Text forms written into the page's fields, entries joined with "; ".
std::u16string FormatSpeedList(const MachineProfile& machine);
std::u16string FormatParallelBlockList(const MachineProfile& machine, int32_t lengthUnit);
std::u16string FormatHoleCircleList(const MachineProfile& machine);

// What the page has read from its fields when the user applies.
struct MachinePage1Input {
    std::u16string_view speedList;
    std::u16string_view parallelBlockList;
    std::u16string_view holeCircleList;
    float viceJawHeightMm; // already converted for storage (ViceJawForStorage)
    uint8_t crankTurns;    // ParseCrankTurns
};

// Apply of the first machine page: speeds, parallel blocks, vice-jaw height,
// hole circles, crank turns, in this order. The first list that fails stops
// the apply (what came before it stays stored); the page then stays open.
ListApplyResult ApplyMachinePage1(MachineProfile& machine, const MachinePage1Input& input,
                                  int32_t lengthUnit);

} // namespace lvt
