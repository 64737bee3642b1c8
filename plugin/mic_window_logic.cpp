/*
 * Does the calculations dialog's bookkeeping without touching a window. FillMasterList writes the
 * translated names into MicMasterList, and the display list is then filled from it, either whole
 * or through a case-insensitive substring search; so FillMasterList must run before
 * FillDisplayList, FilterCalculations or PlanMicRestore. Combo positions and calculation numbers
 * are mapped both ways through MicDisplayList. UsedWindowData carries the inputs, search text and
 * calculation from one opening of the window to the next. Control IDs, menu commands and return
 * targets are mapped by fixed arithmetic and tables.
 */
#include "plugin/mic_window_logic.h"

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "common/fixed_text.h"
#include "common/format.h"
#include "common/texts.h"
#include "resources/mic_ids.h"

namespace lvt {

namespace {

// The capacity in characters of an entry's name buffer; it also bounds how much stored search text
// is read.
constexpr size_t kNameCapacity = sizeof(MicCalcEntry::Name) / sizeof(char16_t);

// A name that fills the whole buffer without a terminating 0 is taken at full capacity rather than
// read past the buffer.
std::u16string_view NameOf(const MicCalcEntry& e) {
    size_t n = 0;
    while (n < kNameCapacity && e.Name[n] != 0) {
        ++n;
    }
    return {e.Name, n};
}

// towupper for the letters the names and search texts use (ASCII and the
// Latin-1 letters such as ä, ö, ü).
char16_t Upper(char16_t c) {
    // Lowercase Latin-1 letters lie 0x20 above their capitals (ä 0xE4 becomes Ä 0xC4); 0xF7 is the
    // division sign and is skipped, and 0xFF stays as it is.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

// An empty search matches at offset 0, and a search longer than the name matches nowhere.
size_t FindNoCase(std::u16string_view name, std::u16string_view search) {
    if (search.size() > name.size()) {
        return std::u16string_view::npos;
    }
    for (size_t i = 0; i + search.size() <= name.size(); ++i) {
        size_t k = 0;
        while (k < search.size() && Upper(name[i + k]) == Upper(search[k])) {
            ++k;
        }
        if (k == search.size()) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

} // namespace

void FillMasterList(MicCalcList& list, const AppState& s) {
    for (int i = 0; i < kMicCalcCount; ++i) {
        MicCalcEntry& e = list.MicMasterList[i];
        CopyToFixedText(e.Name, kNameCapacity, Text(s, MicCatalogue(i).name));
        e.CalcId = static_cast<uint8_t>(i);
    }
}

int FillDisplayList(MicCalcList& list) {
    int count = 0;
    for (int i = 0; i < kMicCalcCount; ++i) {
        list.MicDisplayList[i] = list.MicMasterList[i];
        // Nameless entries lying between named ones still count: if the last named entry is at
        // index 11, the result is 12 even when index 5 is empty.
        if (list.MicMasterList[i].Name[0] != 0) {
            count = i + 1;
        }
    }
    return count;
}

int FilterCalculations(MicCalcList& list, std::u16string_view search) {
    int count = 0;
    // Every slot is cleared first, so entries past the returned count are zero and nothing from an
    // earlier search survives.
    for (int i = 0; i < kMicCalcCount; ++i) {
        list.MicMatchFlags[i] = 0;
        list.MicDisplayList[i] = MicCalcEntry{};
    }
    for (int i = 0; i < kMicCalcCount; ++i) {
        const MicCalcEntry& e = list.MicMasterList[i];
        // Matches are packed to the front in catalogue order; an empty search also takes entries
        // that have no name.
        if (search.empty() || FindNoCase(NameOf(e), search) != std::u16string_view::npos) {
            list.MicMatchFlags[i] = 1;
            list.MicDisplayList[count++] = e;
        }
    }
    return count;
}

size_t MatchOffset(std::u16string_view name, std::u16string_view search) {
    const size_t at = FindNoCase(name, search);
    // A match at the very start and no match both give 0.
    return at == std::u16string_view::npos ? 0 : at;
}

int DisplayPosition(const MicCalcList& list, int count, uint32_t calcId) {
    for (int i = 0; i < count && i < kMicCalcCount; ++i) {
        if (list.MicDisplayList[i].CalcId == calcId) {
            return i;
        }
    }
    return -1;
}

int CalcIdAt(const MicCalcList& list, int count, int position) {
    if (position < 0 || position >= count || position >= kMicCalcCount) {
        return -1;
    }
    // A cleared entry or any CalcId outside the catalogue also gives -1.
    return list.MicDisplayList[position].CalcId < kMicCalcCount
               ? list.MicDisplayList[position].CalcId
               : -1;
}

void SaveMicInputs(UsedWindowData& u, const std::array<MicRowValue, kMicRows>& rows) {
    for (int r = 0; r < kMicRows; ++r) {
        // The integer wins: when a row has both values set, only intValue is stored, and the row's
        // other stored value is left untouched.
        if (rows[r].intValue != 0) {
            u.MicIntInputs[r] = rows[r].intValue;
        } else if (rows[r].floatValue != 0) {
            u.MicFloatInputs[r] = rows[r].floatValue;
        }
    }
    u.MicValuesSaved = 1;
}

std::u16string RestoredInputText(const UsedWindowData& u, int row) {
    if (row < 0 || row >= kMicRows) {
        return {};
    }
    if (u.MicIntInputs[row] != 0) {
        return Format("%i", u.MicIntInputs[row]);
    }
    if (u.MicFloatInputs[row] != 0) {
        return Format("%6.3f", u.MicFloatInputs[row]);
    }
    return {};
}

std::u16string StoredMicSearch(const UsedWindowData& u) {
    size_t length = 0;
    // Reading stops at the first 0 or after kNameCapacity - 1 characters, so an unterminated
    // stored text is cut there.
    while (length < kNameCapacity - 1 && u.MicSearchText[length] != 0) {
        ++length;
    }
    return std::u16string(u.MicSearchText, length);
}

MicRestorePlan PlanMicRestore(MicCalcList& list, const UsedWindowData& u) {
    MicRestorePlan plan;
    // A stored number outside the catalogue falls back to calculation 0.
    plan.calcId = u.MicCalcId < kMicCalcCount ? u.MicCalcId : 0;
    const std::u16string search = StoredMicSearch(u);
    plan.shown = search.empty() ? FillDisplayList(list) : FilterCalculations(list, search);
    if (plan.shown == 0) {
        plan.comboPosition = -1;
        return plan;
    }
    plan.comboPosition = DisplayPosition(list, plan.shown, plan.calcId);
    // When the search hides the stored calculation, the first match is selected and its number
    // replaces the stored one.
    if (plan.comboPosition < 0) {
        plan.comboPosition = 0;
        plan.calcId = list.MicDisplayList[0].CalcId;
    }
    return plan;
}

// ---------------------------------------------------------------- controls

int MicInputId(int row) {
    // Controls of consecutive rows are two IDs apart, so row 2 is IDC_MIC_INPUT1 + 4.
    return IDC_MIC_INPUT1 + 2 * row;
}
int MicInputLabelId(int row) {
    return IDC_MIC_INPUT_LABEL1 + 2 * row;
}
int MicResultId(int row) {
    return IDC_MIC_RESULT1 + 2 * row;
}
int MicResultLabelId(int row) {
    return IDC_MIC_RESULT_LABEL1 + 2 * row;
}

int MicInputRowOf(int id) {
    const int r = (id - IDC_MIC_INPUT1) / 2;
    // r is only used once id is known to be at or above IDC_MIC_INPUT1 and an even step from it;
    // IDC_MIC_INPUT1 + 3 gives -1.
    return id >= IDC_MIC_INPUT1 && (id - IDC_MIC_INPUT1) % 2 == 0 && r < kMicRows ? r : -1;
}

bool MicResultRowShown(uint8_t calcId, int row) {
    // Rows at index 3 and 4 of the two to-fraction calculations start hidden; the outcome's
    // showExtraRows later decides whether they appear.
    const bool extra = row >= 3 && (calcId == kMicMmToFraction || calcId == kMicDecimalToFraction);
    return MicCatalogue(calcId).results[row] != 0 && !extra;
}

uint32_t MicDecimalsMessage(uint8_t missing) {
    constexpr uint32_t kTexts[] = {IDS_MIC_DECIMALS_1, IDS_MIC_DECIMALS_2, IDS_MIC_DECIMALS_3,
                                   IDS_MIC_DECIMALS_4, IDS_MIC_DECIMALS_5};
    // The table starts at one missing decimal: 1 takes IDS_MIC_DECIMALS_1, and anything above 5,
    // such as 8, is clamped to IDS_MIC_DECIMALS_5.
    return kTexts[(missing > 5 ? 5 : missing) - 1];
}

// ---------------------------------------------------------------- switching

namespace {

struct MenuTarget {
    uint32_t command;
    uint32_t code;
};
constexpr MenuTarget kMenuTargets[] = {
    {IDM_MIC_SDR, kWindowSdr}, {IDM_MIC_KSM, kWindowKsm},   {IDM_MIC_RS232, kWindowRs232},
    {IDM_MIC_TA, kWindowTa},   {IDM_MIC_STFT, kWindowStft}, {IDM_MIC_FLA, kWindowFla},
    {IDM_MIC_SLN, kWindowSln}, {IDM_MIC_BTB, kWindowBtb},   {IDM_MIC_AMDWS, kWindowAmdws},
    {IDM_MIC_PSH, kWindowPsh}, {IDM_MIC_TDW, kWindowTdw},   {IDM_MIC_GAL, kWindowGal},
};

// TDW and GAL can be opened from the menu but are not in this list of return targets.
constexpr uint32_t kReturnTargets[] = {kWindowSdr,   kWindowRs232, kWindowKsm, kWindowTa,
                                       kWindowFla,   kWindowStft,  kWindowSln, kWindowBtb,
                                       kWindowAmdws, kWindowPsh};

} // namespace

uint32_t MicMenuTarget(uint32_t command) {
    for (const MenuTarget& t : kMenuTargets) {
        if (t.command == command) {
            return t.code;
        }
    }
    return 0;
}

bool IsMicReturnTarget(uint32_t windowCode) {
    for (uint32_t c : kReturnTargets) {
        if (c == windowCode) {
            return true;
        }
    }
    return false;
}

void FillMicReturnRequest(uint32_t windowCode, float pitch, uint32_t handoverCalc5,
                          WindowSwitchRequest& request) {
    // The request is reset first, so every window except the flanges window receives a default
    // request.
    request = WindowSwitchRequest{};
    if (windowCode == kWindowFla) {
        request.HandoverValues[0] = HandoverBits(pitch);
        request.HandoverValues[2] = handoverCalc5;
        request.HandoverValues[6] = kWindowMic;
    }
}

} // namespace lvt
