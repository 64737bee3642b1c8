#pragma once
// The calculations window's bookkeeping that needs no window: the catalogue
// block (MicCalcList) with its search, and the window's part of
// UsedWindowData (saved inputs, selection, search text).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/mic_calc_list.h"
#include "plugin/mic_calculations.h"

namespace lvt {

struct AppState;
struct UsedWindowData;
struct WindowSwitchRequest;

// Control IDs of the rows: row r (0..4) of the inputs and of the results,
// each with its label.
int MicInputId(int row);
int MicInputLabelId(int row);
int MicResultId(int row);
int MicResultLabelId(int row);
// The input row whose field has this control ID; -1 for any other control.
int MicInputRowOf(int id);

// Whether result row r is shown when the calculation is laid out: a row with
// a label, but the fraction calculations show rows 4 and 5 only for an
// inexact result.
bool MicResultRowShown(uint8_t calcId, int row);

// The message of an input with missing decimals (1 to 5; more say 5).
uint32_t MicDecimalsMessage(uint8_t missing);

// The window a command of the popup menu opens; 0 for any other command.
uint32_t MicMenuTarget(uint32_t command);

// Whether "*Zurück" returns to the window with this code.
bool IsMicReturnTarget(uint32_t windowCode);

// The request "*Zurück" sends: to the flanges window it hands the pitch back,
// with the fifth hand-over value it brought and the calculations window's
// code; to the others nothing.
void FillMicReturnRequest(uint32_t windowCode, float pitch, uint32_t handoverCalc5,
                          WindowSwitchRequest& request);

// The stored search text, which need not be terminated.
std::u16string StoredMicSearch(const UsedWindowData& u);

// MicMasterList: the eighteen names in the current language (the built-in
// names without a language library), entry i with CalcId i.
void FillMasterList(MicCalcList& list, const AppState& s);

// MicDisplayList := MicMasterList; the number of entries up to the last one
// with a name (the combo box shows these).
int FillDisplayList(MicCalcList& list);

// The search: MicMatchFlags and MicDisplayList from the master entries whose
// name contains search (compared without regard to case; an empty search
// matches all), in catalogue order. Returns the number of matches.
int FilterCalculations(MicCalcList& list, std::u16string_view search);

// Offset of the first occurrence of search in name, compared without regard
// to case; 0 when there is none.
size_t MatchOffset(std::u16string_view name, std::u16string_view search);

// The combo position of calcId among the first count display entries; -1
// when it is not shown.
int DisplayPosition(const MicCalcList& list, int count, uint32_t calcId);

// The calculation shown at a combo position, or -1 for a position outside
// the first count display entries (CB_ERR, a stale stored position).
int CalcIdAt(const MicCalcList& list, int count, int position);

// Saves the rows: a row's non-zero integer or else non-zero float replaces
// the stored one; a row with both 0 keeps what is stored. Sets MicValuesSaved.
void SaveMicInputs(UsedWindowData& u, const std::array<MicRowValue, kMicRows>& rows);

// The text a restored input row shows: "%i" of the stored integer, else
// "%6.3f" of the stored float, else empty (the row keeps its "0").
std::u16string RestoredInputText(const UsedWindowData& u, int row);

// What the window shows again when it is opened once more: the calculation
// and its combo position, after the stored search text has been applied to
// list. The stored calculation is selected by its number (a stored position
// may belong to another search); when the search does not show it, the
// first match is taken. comboPosition -1: nothing matched, no selection.
struct MicRestorePlan {
    uint32_t calcId = 0;
    int comboPosition = 0;
    int shown = 0; // display entries after the search
};
MicRestorePlan PlanMicRestore(MicCalcList& list, const UsedWindowData& u);

} // namespace lvt
