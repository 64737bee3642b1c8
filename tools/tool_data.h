#pragma once
// The tool data dialog's logic: one ToolRecord shown in the display units
// ("%.4f", "---" for 0), the fields the user edited stored back, the dates in
// their shown and stored forms, and the values exchanged with the cutting-data
// window.
#include "app/app_state.h"
#include "common/field_text.h"
#include "reports/report_lines.h"
#include "resources/tdw_ids.h"
#include "tools/tool_record.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lvt {

constexpr uint32_t kNoSavedToolIndex = 9999999;

struct ToolNumberFieldSpec {
    uint16_t id;
    int32_t shownKind;  // 0: unconverted
    int32_t storedKind; // 0: unconverted
    bool integer;       // tooth count
    bool length;        // typed as a length (inch fractions in inch mode)
};
// Diameter first; the diameter shows and stores twice the radius.
extern const ToolNumberFieldSpec kToolNumberFields[14];
extern const uint16_t kToolTextFieldIds[6]; // NC data … image path

enum class SizeField : uint8_t { None, Diameter, Radius };

// The texts of every field for a record (dates through DateToShownForm).
std::vector<FieldText> ToolDataFieldTexts(const ToolRecord& r, int32_t lengthUnit,
                                          uint32_t language);
std::u16string ToolNumberText(float value, int32_t kind, int32_t lengthUnit); // "%.4f" / "---"

std::u16string DateToStoredForm(std::u16string_view shown);
std::u16string DateToShownForm(std::u16string_view stored, uint32_t language);

// The fields the user changed since the dialog showed the record, by control
// ID, with their texts; only these are stored, so values the user did not
// touch do not drift through their rounded "%.4f" texts.
struct ToolDataEdits {
    std::map<uint16_t, std::u16string> texts;
    SizeField lastSize = SizeField::None;
};

struct StoreResult {
    bool stored = false;    // something changed: stamp, save the settings
    uint16_t forbidden = 0; // a text field holding "|" or ";" (nothing stored)
};

// Stores the edited fields; a rotation other than `rotationAtOpening` and
// `otherChange` (values taken from the cutting-data window, a new picture)
// count as changes too. When anything changed the current date := today
// (FormatReportDate's text) in the stored form.
StoreResult StoreToolFields(ToolRecord& r, const ToolDataEdits& edits, int32_t lengthUnit,
                            uint32_t rotationAtOpening, bool otherChange,
                            const std::u16string& today);

// "*Clear": the eight cutting-data fields as "0".
std::vector<FieldText> ClearedCuttingDataFields();

// Hand-over to the cutting-data window from the stored record: diameter,
// cutting speed, tooth count and the three feeds; which tool it is travels
// with it (ToolSlot), so that only that tool takes the values back.
void FillCuttingDataExchange(const ToolRecord& r, int machine, int recordIndex,
                             CuttingDataExchange& ex);
uint16_t ToolSlotOf(int machine, int recordIndex);

struct ReturnApplied {
    bool applied = false;
    bool hideFeed = false; // axial feed mode: the feed field shows "---"
};
// Takes the values the cutting-data window returned (choices 1 and 2) into
// the record when the exchange names this tool; the return choice and the
// tool are cleared in every case, so a later opening takes nothing stale.
ReturnApplied ApplyCuttingDataReturn(ToolRecord& r, int machine, int recordIndex,
                                     CuttingDataExchange& ex, int32_t lengthUnit);

} // namespace lvt

namespace lvt {

// The report of "*Bericht": the tool's texts, cutting data and geometry in
// the display units ("%6.3f", "%7.4f" in inch mode), the picture path and the
// text sketch of the tool; every line ends with lineBreak.
std::u16string BuildToolReport(const ToolRecord& r, int recordIndex, const TextLookup& texts,
                               int32_t lengthUnit, std::u16string_view dateTimeStamp,
                               std::u16string_view lineBreak);
// The sketch block alone (at most 1,535 characters).
std::u16string ToolSketchText(const ToolRecord& r, int recordIndex, const TextLookup& texts,
                              int32_t lengthUnit, std::u16string_view lineBreak);

} // namespace lvt
