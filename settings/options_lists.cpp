/*
 * Turns the typed lists of a machine profile (spindle speeds, parallel blocks, hole circles) into
 * its fixed arrays, and turns those arrays back into texts joined with "; ". Each Apply function
 * reads the numbers with ExtractNumbers and refuses umlauts, negative, empty, out-of-range or too
 * many values by returning a ListApplyResult that names the list and its message. Blank text
 * leaves the stored list as it is. ApplyMachinePage1 applies the three list fields in a fixed
 * order and stops at the first failure, so lists stored before that failure stay stored.
 */
#include "settings/options_lists.h"

#include "common/format.h"
#include "common/units.h"
#include "text_ids.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace lvt {

const char16_t kNoParallelBlockText[] = u"*Ohne Parallelst\u00fccke";

namespace {

constexpr char16_t kErrorCaption[] = u"Error";

} // namespace

// Used when a speed text holds an umlaut, no number or a negative number.
const PageMessage kSpeedListMessage = {IDS_OPTIONS_CHECK_SPEED_STEPS,
                                       u"*Eingabe der Drehzahlen \u00fcberpr\u00fcfen! ",
                                       IDS_ERROR,
                                       kErrorCaption,
                                       PageMessageIcon::Error,
                                       PageMessageOwner::None,
                                       false};
// Used for an umlaut, a part that is not exactly one pair, a negative number or a text with no
// pairs.
const PageMessage kParallelBlockListMessage = {
    IDS_OPTIONS_CHECK_PARALLEL_BLOCKS,
    u"*Eingabe der Parallelst\u00fccke \u00fcberpr\u00fcfen! ",
    IDS_ERROR,
    kErrorCaption,
    PageMessageIcon::Error,
    PageMessageOwner::None,
    false};
// Used when any pair's depth is greater than its height.
const PageMessage kParallelBlockDepthMessage = {
    IDS_OPTIONS_PARALLEL_BLOCK_TOO_DEEP,
    u"*Eingabe der Parallelst\u00fccke \u00fcberpr\u00fcfen!\n"
    u"Bei einem Eintrag ist die Tiefe gr\u00f6\u00dfer, als die H\u00f6he! ",
    IDS_ERROR,
    kErrorCaption,
    PageMessageIcon::Error,
    PageMessageOwner::None,
    false};
// Used for an umlaut, no number, or a number below 0 or above kMaxHoleCount.
const PageMessage kHoleCircleListMessage = {
    IDS_OPTIONS_CHECK_HOLE_CIRCLES,
    u"*Eingabe der Teilkopflochscheiben \u00fcberpr\u00fcfen! ",
    IDS_ERROR,
    kErrorCaption,
    PageMessageIcon::Error,
    PageMessageOwner::None,
    false};

namespace {

// Builds the same error shape as the messages above, with only the text id and built-in text
// varying.
constexpr PageMessage ErrorMessage(uint32_t id, const char16_t* builtIn) {
    return {id,   builtIn, IDS_ERROR, kErrorCaption, PageMessageIcon::Error, PageMessageOwner::None,
            false};
}

} // namespace

const PageMessage kTooManySpeedsMessage = ErrorMessage(
    IDS_OPTIONS_TOO_MANY_SPEEDS,
    u"*Zu viele Drehzahlen: h\u00f6chstens 250 Stufen. Es wurde nichts \u00fcbernommen.");
const PageMessage kTooManyParallelBlocksMessage =
    ErrorMessage(IDS_OPTIONS_TOO_MANY_PARALLEL_BLOCKS,
                 u"*Zu viele Parallelst\u00fccke: h\u00f6chstens 249 (dazu 0.0x0.0). Es wurde "
                 u"nichts \u00fcbernommen.");
const PageMessage kTooManyHoleCirclesMessage =
    ErrorMessage(IDS_OPTIONS_TOO_MANY_HOLE_CIRCLES,
                 u"*Zu viele Lochkreise: h\u00f6chstens 360. Es wurde nichts \u00fcbernommen.");
// Returned by ApplyListField when the field text was cut, before the text is read at all.
const PageMessage kListTooLongMessage = ErrorMessage(
    IDS_OPTIONS_LIST_TOO_LONG,
    u"*Die Liste ist l\u00e4nger, als das Feld fasst. Es wurde nichts \u00fcbernommen.");

namespace {

constexpr int32_t kLengthKind = 1;
// Numbers read from one list text before its entries are counted: far more
// than any field holds, so that nothing is dropped unseen.
constexpr size_t kReadAllNumbers = kOptionsListEditChars;
// The largest count that fits the uint16_t entries of HoleCircles.
constexpr uint16_t kMaxHoleCount = 65535;

// An empty view holds no other character either, so it counts as blank.
bool IsBlank(std::u16string_view text) {
    return text.find_first_not_of(u" \t\r\n") == std::u16string_view::npos;
}

ListApplyResult Failure(OptionsList list, const PageMessage& message) {
    ListApplyResult r;
    r.ok = false;
    r.failed = list;
    r.message = &message;
    return r;
}

// Also records umlautRefused and the number-list kind that refused it.
ListApplyResult UmlautFailure(OptionsList list, NumberListKind kind, const PageMessage& message) {
    ListApplyResult r = Failure(list, message);
    r.umlautRefused = true;
    r.umlautKind = kind;
    return r;
}

// Ascending, each value once, zeros left out: the form every list of a
// profile is kept in.
template <typename T> std::vector<T> SortedDistinctNonZero(std::vector<T> values) {
    // Zeros are removed before sorting, and unique runs after the sort because it only merges
    // neighbours: {3, 0, 1, 3} gives {3, 1, 3}, then {1, 3, 3}, then {1, 3}.
    values.erase(std::remove(values.begin(), values.end(), T(0)), values.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// {"a", "b", "c"} gives "a; b; c"; an empty vector gives an empty text.
std::u16string Join(const std::vector<std::u16string>& parts) {
    std::u16string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += u"; ";
        }
        out += parts[i];
    }
    return out;
}

struct BlockPair {
    float height;
    float depth;
};

// Orders by height, then by depth, so sort and unique in ApplyParallelBlockList drop only pairs
// equal in both numbers.
bool operator<(const BlockPair& a, const BlockPair& b) {
    return a.height != b.height ? a.height < b.height : a.depth < b.depth;
}
bool operator==(const BlockPair& a, const BlockPair& b) {
    return a.height == b.height && a.depth == b.depth;
}

// Splits the parallel-block text into its pairs; false when a part does not
// hold exactly two numbers or a number is negative.
bool ReadBlockPairs(std::u16string_view text, std::vector<BlockPair>& pairs) {
    size_t begin = 0;
    // The <= lets the part after the last separator be read; begin becomes size + 1 after it,
    // which ends the loop.
    while (begin <= text.size()) {
        // Semicolons and line breaks both split pairs; the empty part between CR and LF is skipped
        // as blank.
        size_t end = text.find_first_of(u";\r\n", begin);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        const std::u16string_view part = text.substr(begin, end - begin);
        begin = end + 1;
        if (IsBlank(part)) {
            continue;
        }
        // At most two numbers are taken, so a third sets truncated and one number leaves pairCount
        // short of 1.
        const NumberList numbers = ExtractNumbers(part, NumberListKind::ParallelBlocks, 2);
        if (numbers.truncated || numbers.pairCount != 1) {
            return false;
        }
        const BlockPair pair{numbers.values[0], numbers.values[1]};
        if (pair.height < 0 || pair.depth < 0) {
            return false;
        }
        pairs.push_back(pair);
    }
    return true;
}

// Converts a value in the shown length unit to the stored float.
float ForStorage(double displayValue, int32_t lengthUnit) {
    float mm = 0;
    ConvertForStorage(displayValue, lengthUnit, kLengthKind, mm);
    return mm;
}

double ForDisplay(float mm, int32_t lengthUnit) {
    float shown = 0;
    ConvertForDisplay(mm, lengthUnit, kLengthKind, shown);
    return shown;
}

// Copies at most capacity - 1 characters and always terminates, so capacity must be at least 1.
void CopyText(char16_t* dst, size_t capacity, std::u16string_view text) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, dst);
    dst[n] = 0;
}

void StoreParallelBlocks(MachineProfile& machine, const std::vector<BlockPair>& pairs,
                         int32_t lengthUnit) {
    // Zeroing the whole array leaves Height 0 in every unused entry, which is where
    // FormatParallelBlockList stops.
    std::memset(machine.ParallelBlocks, 0, sizeof machine.ParallelBlocks);
    CopyText(machine.ParallelBlocks[0].Text, 256, kNoParallelBlockText);
    // Entry 0 is the no-block entry, so 249 blocks fit (the caller refuses more).
    const size_t count = std::min(pairs.size(), size_t(kParallelBlockCount - 1));
    for (size_t k = 0; k < count; ++k) {
        ParallelBlockEntry& e = machine.ParallelBlocks[k + 1];
        e.Height = ForStorage(pairs[k].height, lengthUnit);
        // Height2 is kept only when the depth is smaller: 10 x 5 stores Height2 5, while 10 x 10
        // stores 0, and FormatParallelBlockList then shows the height as the depth.
        e.Height2 = pairs[k].height > pairs[k].depth ? ForStorage(pairs[k].depth, lengthUnit) : 0;
        // The label is built from the stored value, not from the number as typed.
        CopyText(e.Text, 256, u"H\u00f6he " + Format("%5.2f", e.Height));
    }
}

} // namespace

ListApplyResult ApplySpeedList(MachineProfile& machine, std::u16string_view text) {
    if (IsBlank(text)) {
        return {};
    }
    // Reading up to kReadAllNumbers means truncated marks a text with more numbers than the field
    // can hold.
    const NumberList list = ExtractNumbers(text, NumberListKind::SpindleSpeeds, kReadAllNumbers);
    if (list.refused) {
        return UmlautFailure(OptionsList::SpindleSpeeds, NumberListKind::SpindleSpeeds,
                             kSpeedListMessage);
    }
    const bool negative =
        std::any_of(list.values.begin(), list.values.end(), [](float v) { return v < 0; });
    // Zeros pass here; a text of only zeros ends with an empty list and clears every speed.
    if (list.values.empty() || negative) {
        return Failure(OptionsList::SpindleSpeeds, kSpeedListMessage);
    }
    const std::vector<float> speeds = SortedDistinctNonZero(list.values);
    // Counted after duplicates are merged, so "100; 100" is one speed.
    if (list.truncated || speeds.size() > size_t(kSpindleSpeedCount)) {
        return Failure(OptionsList::SpindleSpeeds, kTooManySpeedsMessage);
    }
    // Clearing first makes the list end at its first zero, which FormatSpeedList relies on.
    std::fill(std::begin(machine.SpindleSpeeds), std::end(machine.SpindleSpeeds), 0.0f);
    std::copy(speeds.begin(), speeds.end(), machine.SpindleSpeeds);
    return {};
}

ListApplyResult ApplyParallelBlockList(MachineProfile& machine, std::u16string_view text,
                                       int32_t lengthUnit) {
    if (IsBlank(text)) {
        return {};
    }
    // Checked on the whole text here because ReadBlockPairs does not look at the refused flag.
    if (ContainsUmlaut(text)) {
        return UmlautFailure(OptionsList::ParallelBlocks, NumberListKind::ParallelBlocks,
                             kParallelBlockListMessage);
    }
    std::vector<BlockPair> pairs;
    if (!ReadBlockPairs(text, pairs) || pairs.empty()) {
        return Failure(OptionsList::ParallelBlocks, kParallelBlockListMessage);
    }
    // Checked before 0 x 0 is removed, while every typed pair is still present.
    for (const BlockPair& p : pairs) {
        if (p.depth > p.height) {
            return Failure(OptionsList::ParallelBlocks, kParallelBlockDepthMessage);
        }
    }
    // 0 x 0 is the no-block entry, which is always entry 0.
    pairs.erase(std::remove(pairs.begin(), pairs.end(), BlockPair{0, 0}), pairs.end());
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    // One place less than the array, since entry 0 is the no-block entry.
    if (pairs.size() > size_t(kParallelBlockCount - 1)) {
        return Failure(OptionsList::ParallelBlocks, kTooManyParallelBlocksMessage);
    }
    StoreParallelBlocks(machine, pairs, lengthUnit);
    return {};
}

ListApplyResult ApplyHoleCircleList(MachineProfile& machine, std::u16string_view text) {
    if (IsBlank(text)) {
        return {};
    }
    const NumberList list = ExtractNumbers(text, NumberListKind::Integers, kReadAllNumbers);
    if (list.refused) {
        return UmlautFailure(OptionsList::HoleCircles, NumberListKind::Integers,
                             kHoleCircleListMessage);
    }
    const bool outside = std::any_of(list.integers.begin(), list.integers.end(),
                                     [](int32_t v) { return v < 0 || v > kMaxHoleCount; });
    if (list.integers.empty() || outside) {
        return Failure(OptionsList::HoleCircles, kHoleCircleListMessage);
    }
    // Every value is between 1 and kMaxHoleCount after the range check and the removal of zeros,
    // so the cast below keeps it unchanged.
    const std::vector<int32_t> holes = SortedDistinctNonZero(list.integers);
    if (list.truncated || holes.size() > size_t(kHoleCircleCount)) {
        return Failure(OptionsList::HoleCircles, kTooManyHoleCirclesMessage);
    }
    std::fill(std::begin(machine.HoleCircles), std::end(machine.HoleCircles), uint16_t(0));
    for (size_t i = 0; i < holes.size(); ++i) {
        machine.HoleCircles[i] = static_cast<uint16_t>(holes[i]);
    }
    return {};
}

std::u16string FormatSpeedList(const MachineProfile& machine) {
    std::vector<std::u16string> parts;
    // Stops at the first zero or at the end of the array.
    for (int i = 0; i < kSpindleSpeedCount && machine.SpindleSpeeds[i] != 0; ++i) {
        parts.push_back(Format("%5.1f", machine.SpindleSpeeds[i]));
    }
    return Join(parts);
}

std::u16string FormatParallelBlockList(const MachineProfile& machine, int32_t lengthUnit) {
    std::vector<std::u16string> parts;
    // The leading 0 x 0 shows the no-block entry; ApplyParallelBlockList removes it again, so
    // applying the shown text does not add an entry.
    parts.push_back(Format("%5.1fx%5.1f", 0.0, 0.0));
    // Starts at 1 to skip the no-block entry and stops at the first Height 0.
    for (int i = 1; i < kParallelBlockCount && machine.ParallelBlocks[i].Height != 0; ++i) {
        const ParallelBlockEntry& e = machine.ParallelBlocks[i];
        // Height2 0 means the depth equals the height.
        const float depth = e.Height2 != 0 ? e.Height2 : e.Height;
        parts.push_back(
            Format("%6.3fx%6.3f", ForDisplay(e.Height, lengthUnit), ForDisplay(depth, lengthUnit)));
    }
    return Join(parts);
}

std::u16string FormatHoleCircleList(const MachineProfile& machine) {
    std::vector<std::u16string> parts;
    for (int i = 0; i < kHoleCircleCount && machine.HoleCircles[i] != 0; ++i) {
        parts.push_back(Format("%i", machine.HoleCircles[i]));
    }
    return Join(parts);
}

namespace {

// A cut list is refused; an unchanged one is left as stored.
template <typename Apply>
ListApplyResult ApplyListField(const ListFieldInput& field, OptionsList list, Apply apply) {
    ListApplyResult r;
    // A cut text is refused before the text is read at all.
    if (field.cut) {
        r.ok = false;
        r.failed = list;
        r.message = &kListTooLongMessage;
        return r;
    }
    // An unchanged field returns the default result without calling apply, so the stored list
    // stays as it is.
    return field.unchanged ? r : apply(field.text);
}

} // namespace

ListApplyResult ApplyMachinePage1(MachineProfile& machine, const MachinePage1Input& input,
                                  int32_t lengthUnit) {
    // The order is speeds, parallel blocks, jaw height, hole circles, crank turns; a failure
    // returns at once, leaving the later fields untouched.
    ListApplyResult r =
        ApplyListField(input.speedList, OptionsList::SpindleSpeeds,
                       [&](std::u16string_view text) { return ApplySpeedList(machine, text); });
    if (!r.ok) {
        return r;
    }
    r = ApplyListField(input.parallelBlockList, OptionsList::ParallelBlocks,
                       [&](std::u16string_view text) {
                           return ApplyParallelBlockList(machine, text, lengthUnit);
                       });
    if (!r.ok) {
        return r;
    }
    // The jaw height is written only when the input holds a value.
    if (input.viceJawHeightMm) {
        machine.ViceJawHeight = *input.viceJawHeightMm;
    }
    r = ApplyListField(
        input.holeCircleList, OptionsList::HoleCircles,
        [&](std::u16string_view text) { return ApplyHoleCircleList(machine, text); });
    if (!r.ok) {
        return r;
    }
    // Written only once all three lists have been accepted.
    machine.CrankTurnsPerHeadTurn = input.crankTurns;
    return r;
}

} // namespace lvt
