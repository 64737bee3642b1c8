/*
 * Validates the four colour keyword lists of the NC page and turns them into the profile's flat
 * keyword table. CheckNcKeywordLists returns a code, and NcKeywordListMessage maps codes 1 to 10
 * to an error message. ApplyNcPage stores the format, dwell and memory fields first, then checks
 * the lists, and only when the check passes copies them and rebuilds the table through
 * BuildNcKeywordTable. The editor functions keep EditorMode and the enabled state of the editor
 * controls in step.
 */
#include "settings/nc_keywords.h"

#include "common/format.h"
#include "common/typed_value.h"
#include "text_ids.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace lvt {
namespace {

// The limits count blanks, not words. Single blanks between n words give n - 1 blanks.
constexpr size_t kMaxSingleListBlanks = 10;
constexpr size_t kMaxPairListBlanks = 5;
constexpr size_t kMaxAllBlanks = 40;
// Codes 7 to 10 report an over-long list 0 to 3, codes 1 to 3 too many blanks in a single list, 4
// in the pair list, and 5 in all lists together.
constexpr int32_t kFirstLengthCode = 7;
constexpr int32_t kPairListCode = 4;
constexpr int32_t kAllBlanksCode = 5;
constexpr int kPairList = 3;

// The messages of codes 1 to 10.
constexpr uint32_t kNcKeywordMessageIds[] = {
    IDS_OPTIONS_COLOUR_LIST1_TOO_MANY_WORDS, IDS_OPTIONS_COLOUR_LIST2_TOO_MANY_WORDS,
    IDS_OPTIONS_COLOUR_LIST3_TOO_MANY_WORDS, IDS_OPTIONS_COLOUR_LIST4_TOO_MANY_WORDS,
    IDS_OPTIONS_COLOUR_LISTS_TOO_MANY_WORDS, IDS_OPTIONS_CHECK_COLOUR_LISTS,
    IDS_OPTIONS_COLOUR_LIST1_TOO_LONG,       IDS_OPTIONS_COLOUR_LIST2_TOO_LONG,
    IDS_OPTIONS_COLOUR_LIST3_TOO_LONG,       IDS_OPTIONS_COLOUR_LIST4_TOO_LONG,
};

size_t CountBlanks(std::u16string_view text) {
    return size_t(std::count(text.begin(), text.end(), u' '));
}

// Only ' ' separates words. Leading, trailing or repeated blanks produce no empty words, so "a  b
// " gives {"a", "b"}.
std::vector<std::u16string_view> SplitAtBlanks(std::u16string_view text) {
    std::vector<std::u16string_view> words;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(u' ', begin);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        if (end > begin) {
            words.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return words;
}

std::u16string_view FieldText(const char16_t* field, size_t capacity) {
    return std::u16string_view(field, size_t(std::find(field, field + capacity, u'\0') - field));
}

// Truncates to capacity - 1 characters and fills the rest with NULs, so the field is always
// terminated. Capacity must be at least 1.
void CopyText(char16_t* dst, size_t capacity, std::u16string_view text) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, dst);
    std::fill(dst + n, dst + capacity, u'\0');
}

} // namespace

int32_t CheckNcKeywordLists(const NcKeywordLists& lists) {
    for (int i = 0; i < kNcColourCount; ++i) {
        // Length is checked before any blank count, and >= leaves room for the terminator that
        // CopyText keeps.
        if (lists[i].size() >= size_t(kNcKeywordListChars)) {
            return kFirstLengthCode + i;
        }
    }
    for (int i = 0; i < kPairList; ++i) {
        if (CountBlanks(lists[i]) > kMaxSingleListBlanks) {
            return i + 1;
        }
    }
    const size_t pairBlanks = CountBlanks(lists[kPairList]);
    if (pairBlanks > kMaxPairListBlanks) {
        return kPairListCode;
    }
    // The pair list's blanks count twice: its words are used two at a time.
    size_t all = 2 * pairBlanks;
    // Pair list with 5 blanks counts as 10; three single lists with 10 blanks each add 30, giving
    // 40, which passes. One more blank gives code 5.
    for (int i = 0; i < kPairList; ++i) {
        all += CountBlanks(lists[i]);
    }
    return all > kMaxAllBlanks ? kAllBlanksCode : kNcKeywordCheckOk;
}

PageMessage NcKeywordListMessage(int32_t code) {
    // Codes outside 1 to 10 get message ID 0.
    const bool known = code >= 1 && code <= int32_t(std::size(kNcKeywordMessageIds));
    return {known ? kNcKeywordMessageIds[code - 1] : 0,
            nullptr,
            IDS_ERROR,
            u"Error",
            PageMessageIcon::Error,
            PageMessageOwner::MainWindow,
            false};
}

uint32_t NcColourValue(const NcColour& colour) {
    // Red goes in the low byte, then green, then blue, as in a Windows COLORREF. For example,
    // (255, 128, 0) gives 0x0080FF.
    return uint32_t(colour.Red) | uint32_t(colour.Green) << 8 | uint32_t(colour.Blue) << 16;
}

void BuildNcKeywordTable(MachineProfile& machine) {
    // Cleared first so that entries past the last keyword are zero.
    std::memset(machine.NcKeywords, 0, sizeof machine.NcKeywords);
    uint32_t count = 0;
    uint32_t pairStart = 0;
    for (int list = 0; list < kNcColourCount; ++list) {
        // Records the index of the pair list's first entry even when that list adds no words.
        if (list == kPairList) {
            pairStart = count;
        }
        const auto text = FieldText(machine.NcColourKeywordLists[list], kNcKeywordListChars);
        for (std::u16string_view word : SplitAtBlanks(text)) {
            // Once the table is full, the remaining words are dropped. Later lists break here at
            // once, but pairStart is still recorded.
            if (count == uint32_t(kNcKeywordCount)) {
                break;
            }
            NcKeywordEntry& e = machine.NcKeywords[count++];
            // The word is cut to kNcKeywordMaxChars, and CopyText keeps at most 255 characters.
            CopyText(e.Keyword, 256, word.substr(0, kNcKeywordMaxChars));
            e.Colour = NcColourValue(machine.NcColours[list]);
            e.Used = list == kPairList ? 1 : 0;
        }
    }
    // The index of the last entry; an empty table also gives 0.
    machine.NcKeywordLast = count > 0 ? count - 1 : 0;
    machine.NcKeywordLast2 = machine.NcKeywordLast;
    machine.NcKeywordList4Start = pairStart;
}

EditorControls ShowEditorMode(uint8_t editorMode) {
    switch (editorMode) {
    case kEditorExternal: return {true, false, true, true};
    case kEditorNotepad: return {true, true, false, true};
    // Any other mode disables all four controls.
    default: return {false, false, false, false};
    }
}

EditorControls ToggleEditorCheckBox(MachineProfile& machine, EditorCheckBox box, bool checked) {
    // Read before EditorMode changes below.
    const bool notepadOn = machine.EditorMode == kEditorNotepad;
    if (box == EditorCheckBox::External) {
        // Unchecking External clears the path and returns to the internal editor even when Notepad
        // was on. Checking it keeps Notepad if that was already selected.
        if (!checked) {
            std::fill(std::begin(machine.ExternalEditorPath), std::end(machine.ExternalEditorPath),
                      u'\0');
        }
        machine.EditorMode = !checked    ? kEditorInternal
                             : notepadOn ? kEditorNotepad
                                         : kEditorExternal;
    } else {
        // The Notepad box switches only between Notepad and the external editor.
        machine.EditorMode = checked ? kEditorNotepad : kEditorExternal;
    }
    return ShowEditorMode(machine.EditorMode);
}

NcApplyResult ApplyNcPage(MachineProfile& machine, const NcPageInput& input) {
    // An empty line-number format keeps the stored one, while the tool-length format is always
    // overwritten.
    if (!input.lineNumberFormat.empty()) {
        CopyText(machine.NcLineNumberFormat, 256, input.lineNumberFormat);
    }
    CopyText(machine.NcToolLengthFormat, 256, input.toolLengthFormat);
    machine.DwellRevolutions = float(ParseDoubleLikeWtof(input.dwellRevolutions));
    machine.Mem = uint32_t(std::max(ParseIntLikeWtoi(input.mem), 0));
    NcApplyResult r;
    r.code = CheckNcKeywordLists(input.keywordLists);
    // A failed check returns after the fields above are stored but leaves the stored lists and the
    // keyword table unchanged.
    if (!r.ok()) {
        return r;
    }
    for (int i = 0; i < kNcColourCount; ++i) {
        CopyText(machine.NcColourKeywordLists[i], kNcKeywordListChars, input.keywordLists[i]);
    }
    BuildNcKeywordTable(machine);
    return r;
}

NcPageView ShowNcPage(const MachineProfile& machine) {
    NcPageView v;
    v.lineNumberFormat = std::u16string(FieldText(machine.NcLineNumberFormat, 256));
    v.toolLengthFormat = std::u16string(FieldText(machine.NcToolLengthFormat, 256));
    // Two decimals, so 1.5 shows as "1.50".
    v.dwellRevolutions = Format("%4.2f", machine.DwellRevolutions);
    v.mem = Format("%i", machine.Mem);
    for (int i = 0; i < kNcColourCount; ++i) {
        v.keywordLists[i] =
            std::u16string(FieldText(machine.NcColourKeywordLists[i], kNcKeywordListChars));
    }
    v.editor = ShowEditorMode(machine.EditorMode);
    return v;
}

} // namespace lvt
