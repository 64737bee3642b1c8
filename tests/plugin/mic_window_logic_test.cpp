/*
 * Tests the calculator window's logic without a real window. It covers the search over the
 * calculation list, combo positions, saving and restoring inputs and the selection, the control
 * ids of the rows, the missing-decimals messages, the menu targets and the return request. Blocks
 * zeroes an AppState, a MicCalcList and a UsedWindowData, then fills the master list, so each test
 * starts from the full catalogue with nothing saved. FilterCalculations fills the display list and
 * returns the count shown. CalcIdAt and DisplayPosition take that count.
 */
#include "plugin/mic_window_logic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "common/fixed_text.h"
#include "resources/mic_ids.h"
#include "text_ids.h"

namespace lvt {
namespace {

// Zeroing comes before FillMasterList, which builds the list in the zeroed block. Search writes
// through CopyToFixedText into the stored search field with a size of 256.
struct Blocks {
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    std::unique_ptr<MicCalcList> list = std::make_unique<MicCalcList>();
    std::unique_ptr<UsedWindowData> used = std::make_unique<UsedWindowData>();
    Blocks() {
        std::memset(state.get(), 0, sizeof(AppState));
        std::memset(list.get(), 0, sizeof(MicCalcList));
        std::memset(used.get(), 0, sizeof(UsedWindowData));
        FillMasterList(*list, *state);
    }
    void Search(std::u16string_view text) { CopyToFixedText(used->MicSearchText, 256, text); }
};

// Copies the entry's name up to its first null character.
std::u16string Name(const MicCalcEntry& e) {
    return e.Name;
}

// An empty search matches every calculation, so the display list equals the catalogue order and
// every flag is 1. FillDisplayList then yields the same count.
TEST(MicSearch, EmptySearchListsAllInCatalogueOrder) {
    Blocks b;
    EXPECT_EQ(FilterCalculations(*b.list, u""), kMicCalcCount);
    for (int i = 0; i < kMicCalcCount; ++i) {
        EXPECT_EQ(b.list->MicDisplayList[i].CalcId, i);
        EXPECT_EQ(b.list->MicMatchFlags[i], 1);
    }
    EXPECT_EQ(Name(b.list->MicDisplayList[0]), u"*Dezimal Winkelgrad zu Grad Min Sek");
    EXPECT_EQ(FillDisplayList(*b.list), kMicCalcCount);
}

// Matches keep catalogue order, and the slot after the last match is cleared. MicMatchFlags is
// indexed by calculation id, not by display position. In "*mm zu Fraktal-Inch" the first
// case-insensitive "inch" starts at index 15, counting the leading '*'.
TEST(MicSearch, InchMatchesTheSevenInchCalculationsIgnoringCase) {
    Blocks b;
    ASSERT_EQ(FilterCalculations(*b.list, u"inch"), 7);
    const uint8_t expected[] = {kMicMmToFraction,      kMicFractionToMm, kMicDecimalToFraction,
                                kMicFractionToDecimal, kMicMmToInch,     kMicInchToMm,
                                kMicDrillToInch};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(b.list->MicDisplayList[i].CalcId, expected[i]) << i;
    }
    EXPECT_EQ(b.list->MicDisplayList[7].Name[0], 0);
    EXPECT_EQ(b.list->MicMatchFlags[kMicDegreesToDms], 0);
    EXPECT_EQ(b.list->MicMatchFlags[kMicDrillToInch], 1);
    // "*mm zu Fraktal-Inch": the mark starts at "Inch".
    EXPECT_EQ(Name(b.list->MicDisplayList[0]), u"*mm zu Fraktal-Inch");
    EXPECT_EQ(MatchOffset(b.list->MicDisplayList[0].Name, u"inch"), 15u);
    // Umlauts compare without case too.
    EXPECT_EQ(FilterCalculations(*b.list, u"LÄNGENAUSDEHNUNEN"), 1);
    // With no match, the first display slot is cleared as well.
    EXPECT_EQ(FilterCalculations(*b.list, u"xyz"), 0);
    EXPECT_EQ(b.list->MicDisplayList[0].Name[0], 0);
}

// With "inch" there are seven entries shown. Position 1 holds the second match and kMicInchToMm
// sits at 5. Any position outside 0 to 6, including -1 and 255, gives -1. So does a calculation
// that is not shown.
TEST(MicSearch, ComboPositionsAreBoundChecked) {
    Blocks b;
    const int shown = FilterCalculations(*b.list, u"inch");
    EXPECT_EQ(CalcIdAt(*b.list, shown, 1), kMicFractionToMm);
    EXPECT_EQ(CalcIdAt(*b.list, shown, -1), -1); // CB_ERR
    EXPECT_EQ(CalcIdAt(*b.list, shown, 7), -1);
    EXPECT_EQ(CalcIdAt(*b.list, shown, 255), -1);
    EXPECT_EQ(DisplayPosition(*b.list, shown, kMicInchToMm), 5);
    EXPECT_EQ(DisplayPosition(*b.list, shown, kMicPitch), -1);
}

// Only non-zero values are stored per row, so saving all-zero rows afterwards keeps 12.5 and 30. A
// saved float is restored with three decimals and a saved integer as it is. A row with nothing
// saved gives empty text, and so does row 7.
TEST(MicSaveRestore, RowsKeepTheirLastNonZeroValues) {
    Blocks b;
    std::array<MicRowValue, kMicRows> rows;
    rows[0].floatValue = 12.5f;
    rows[1].intValue = 30;
    SaveMicInputs(*b.used, rows);
    std::array<MicRowValue, kMicRows> zero;
    SaveMicInputs(*b.used, zero); // zeros leave what is stored
    EXPECT_FLOAT_EQ(b.used->MicFloatInputs[0], 12.5f);
    EXPECT_EQ(b.used->MicIntInputs[1], 30);
    EXPECT_EQ(b.used->MicValuesSaved, 1);
    EXPECT_EQ(RestoredInputText(*b.used, 0), u"12.500");
    EXPECT_EQ(RestoredInputText(*b.used, 1), u"30");
    EXPECT_EQ(RestoredInputText(*b.used, 2), u"");
    EXPECT_EQ(RestoredInputText(*b.used, 7), u"");
}

// The stored search is applied first. The selection then follows the stored calculation id, never
// the stored position. A shown calculation gets its position in the filtered list. One that is
// filtered out falls back to the first match. An id beyond the catalogue falls back to calculation
// 0. When nothing matches, the stored id is kept and the position is -1. The 18 shown without a
// search is the full list.
TEST(MicSaveRestore, SelectionIsRestoredByCalculationNumber) {
    struct Case {
        const char* what;
        const char16_t* search;
        uint8_t storedPosition;
        uint8_t storedCalcId;
        uint32_t calcId;
        int position;
        int shown;
    } cases[] = {
        {"no search", u"", 14, kMicPitch, kMicPitch, 14, 18},
        {"search keeps the calculation", u"inch", 5, kMicInchToMm, kMicInchToMm, 5, 7},
        {"stale position from another search", u"inch", 14, kMicInchToMm, kMicInchToMm, 5, 7},
        {"position stored as 255 (-1)", u"inch", 255, kMicMmToInch, kMicMmToInch, 4, 7},
        {"calculation not among the matches", u"inch", 0, kMicPitch, kMicMmToFraction, 0, 7},
        {"calculation number out of range", u"", 255, 200, 0, 0, 18},
        {"nothing matches", u"xyz", 3, kMicTorqueV1, kMicTorqueV1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks b;
        b.Search(c.search);
        b.used->MicComboPosition = c.storedPosition;
        b.used->MicCalcId = c.storedCalcId;
        const MicRestorePlan plan = PlanMicRestore(*b.list, *b.used);
        EXPECT_EQ(plan.calcId, c.calcId);
        EXPECT_EQ(plan.comboPosition, c.position);
        EXPECT_EQ(plan.shown, c.shown);
    }
}

// The field is filled to its end with no terminator. The search is read only within the field, and
// no name matches it.
TEST(MicSaveRestore, UnterminatedSearchTextIsReadWithinItsField) {
    Blocks b;
    for (char16_t& c : b.used->MicSearchText) {
        c = u'x';
    }
    const MicRestorePlan plan = PlanMicRestore(*b.list, *b.used);
    EXPECT_EQ(plan.shown, 0);
}

// Input ids are two apart from IDC_MIC_INPUT1, so row 4 is +8. Only those ids map back to a row.
// Labels, results, ids before the first input and the search box all give -1.
TEST(MicControls, RowIdsAndTheInputRowOfAControlAgree) {
    for (int r = 0; r < kMicRows; ++r) {
        EXPECT_EQ(MicInputRowOf(MicInputId(r)), r);
        EXPECT_EQ(MicInputRowOf(MicInputLabelId(r)), -1);
        EXPECT_EQ(MicInputRowOf(MicResultId(r)), -1) << "result row " << r;
    }
    EXPECT_EQ(MicInputId(4), IDC_MIC_INPUT1 + 8);
    EXPECT_EQ(MicInputRowOf(IDC_MIC_INPUT1 + 2 * kMicRows), -1); // the first result label
    EXPECT_EQ(MicInputRowOf(IDC_MIC_INPUT1 - 2), -1);
    EXPECT_EQ(MicInputRowOf(IDC_MIC_SEARCH), -1);
}

// The fraction calculations keep rows 4 and 5 for an inexact result.
TEST(MicControls, FractionsHideTheirExtraResultRowsAtFirst) {
    // Rows 3 and 4 are shown later, and only when the result is inexact.
    for (uint8_t calc : {uint8_t{kMicMmToFraction}, uint8_t{kMicDecimalToFraction}}) {
        EXPECT_TRUE(MicResultRowShown(calc, 0));
        EXPECT_FALSE(MicResultRowShown(calc, 3));
        EXPECT_FALSE(MicResultRowShown(calc, 4));
    }
    // A result row with no catalogue text (id 0) is hidden for every calculation.
    for (uint8_t calc = 0; calc < kMicCalcCount; ++calc) {
        for (int r = 0; r < kMicRows; ++r) {
            if (MicCatalogue(calc).results[r] == 0) {
                EXPECT_FALSE(MicResultRowShown(calc, r)) << int(calc) << " row " << r;
            }
        }
    }
}

// Any count above five uses the message for five.
TEST(MicControls, MissingDecimalsNameTheirCountUpToFive) {
    EXPECT_EQ(MicDecimalsMessage(1), IDS_MIC_DECIMALS_1);
    EXPECT_EQ(MicDecimalsMessage(3), IDS_MIC_DECIMALS_3);
    EXPECT_EQ(MicDecimalsMessage(5), IDS_MIC_DECIMALS_5);
    EXPECT_EQ(MicDecimalsMessage(9), IDS_MIC_DECIMALS_5);
}

// Each window command maps to its window code. Options and Calculate give 0, meaning no switch.
TEST(MicSwitching, MenuCommandsOpenTheirWindowsAndOptionsNone) {
    const struct {
        uint32_t command, code;
    } cases[] = {
        {IDM_MIC_SDR, kWindowSdr}, {IDM_MIC_RS232, kWindowRs232}, {IDM_MIC_FLA, kWindowFla},
        {IDM_MIC_TDW, kWindowTdw}, {IDM_MIC_GAL, kWindowGal},     {IDM_MIC_OPTIONS, 0},
        {IDC_MIC_CALCULATE, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MicMenuTarget(c.command), c.code) << c.command;
    }
}

// Only the flanges window gets values back: the pitch, what it handed over
// fifth and who answers.
TEST(MicSwitching, ReturnHandsThePitchToTheFlangesOnly) {
    // Of the codes checked, only the flanges and PSH windows take values back, and neither the
    // calculator itself nor 0 does.
    EXPECT_TRUE(IsMicReturnTarget(kWindowFla));
    EXPECT_TRUE(IsMicReturnTarget(kWindowPsh));
    EXPECT_FALSE(IsMicReturnTarget(kWindowTdw));
    EXPECT_FALSE(IsMicReturnTarget(kWindowMic));
    EXPECT_FALSE(IsMicReturnTarget(0));

    WindowSwitchRequest r;
    // The byte fill marks every field, so any field the fill leaves alone would show up in the
    // checks below.
    std::memset(&r, 0xAB, sizeof r);
    FillMicReturnRequest(kWindowFla, 12.5f, 77, r);
    // Slot 0 carries the float through HandoverFloat. Slot 1 is cleared, slot 2 gets the second
    // argument, slot 6 names the calculator, and SenderCode is 0.
    EXPECT_EQ(HandoverFloat(r.HandoverValues[0]), 12.5f);
    EXPECT_EQ(r.HandoverValues[1], 0u);
    EXPECT_EQ(r.HandoverValues[2], 77u);
    EXPECT_EQ(r.HandoverValues[6], static_cast<uint32_t>(kWindowMic));
    EXPECT_EQ(r.SenderCode, 0u);

    // For a window that takes nothing back, the whole request is cleared to match a
    // value-initialized one.
    FillMicReturnRequest(kWindowSdr, 12.5f, 77, r);
    const WindowSwitchRequest empty{};
    EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0);
}

// Reads up to the terminator. When the field holds none, reading stops after 255 characters.
TEST(MicSaveRestore, StoredSearchStopsAtItsTerminatorOrTheFieldEnd) {
    Blocks b;
    b.Search(u"Gew");
    EXPECT_EQ(StoredMicSearch(*b.used), u"Gew");
    for (char16_t& c : b.used->MicSearchText) {
        c = u'x';
    }
    EXPECT_EQ(StoredMicSearch(*b.used).size(), 255u);
}

} // namespace
} // namespace lvt
