#include "plugin/mic_window_logic.h"

#include "app/used_window_data.h"
#include "common/fixed_text.h"
#include "common/format.h"
#include "common/texts.h"

namespace lvt {

namespace {

constexpr size_t kNameCapacity = sizeof(MicCalcEntry::Name) / sizeof(char16_t);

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
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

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
        if (list.MicMasterList[i].Name[0] != 0) {
            count = i + 1;
        }
    }
    return count;
}

int FilterCalculations(MicCalcList& list, std::u16string_view search) {
    int count = 0;
    for (int i = 0; i < kMicCalcCount; ++i) {
        list.MicMatchFlags[i] = 0;
        list.MicDisplayList[i] = MicCalcEntry{};
    }
    for (int i = 0; i < kMicCalcCount; ++i) {
        const MicCalcEntry& e = list.MicMasterList[i];
        if (search.empty() || FindNoCase(NameOf(e), search) != std::u16string_view::npos) {
            list.MicMatchFlags[i] = 1;
            list.MicDisplayList[count++] = e;
        }
    }
    return count;
}

size_t MatchOffset(std::u16string_view name, std::u16string_view search) {
    const size_t at = FindNoCase(name, search);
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
    return list.MicDisplayList[position].CalcId < kMicCalcCount
               ? list.MicDisplayList[position].CalcId
               : -1;
}

void SaveMicInputs(UsedWindowData& u, const std::array<MicRowValue, kMicRows>& rows) {
    for (int r = 0; r < kMicRows; ++r) {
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

MicRestorePlan PlanMicRestore(MicCalcList& list, const UsedWindowData& u) {
    MicRestorePlan plan;
    plan.calcId = u.MicCalcId < kMicCalcCount ? u.MicCalcId : 0;
    size_t length = 0;
    while (length < kNameCapacity - 1 && u.MicSearchText[length] != 0) {
        ++length; // the stored text need not be terminated
    }
    const std::u16string_view search(u.MicSearchText, length);
    plan.shown = search.empty() ? FillDisplayList(list) : FilterCalculations(list, search);
    if (plan.shown == 0) {
        plan.comboPosition = -1;
        return plan;
    }
    plan.comboPosition = DisplayPosition(list, plan.shown, plan.calcId);
    if (plan.comboPosition < 0) {
        plan.comboPosition = 0;
        plan.calcId = list.MicDisplayList[0].CalcId;
    }
    return plan;
}

} // namespace lvt
