#pragma once
// Unit texts of labelled values and the labels of report lines.
//
// A labelled value names its unit by a unit kind 1 to 15; the kind and the
// length unit select the string ID of the unit text (0: no unit).
#include <cstdint>
#include <string>
#include <string_view>

namespace lvt {

// The unit a labelled value shows, in mm / inch mode.
enum UnitKind : int32_t {
    kUnitLength = 1,          // mm / in
    kUnitFeedPerTooth = 2,    // mm/tooth / in/tooth
    kUnitFeedRate = 3,        // mm/min / in/min
    kUnitCuttingSpeed = 4,    // m/min / ft/min
    kUnitMillimetresPerSecond = 5,
    kUnitMetresPerSecond = 6,
    kUnitFeedPerRevolution = 7, // mm/rev / in/rev
    kUnitMicrons = 8,
    kUnitMilliseconds = 9,
    kUnitDegreesPerMinute = 10,
    kUnitRevolutions = 11,    // rpm
    kUnitDegrees = 12,
    kUnitPercent = 13,
    kUnitSpindleSpeed = 14,   // rpm
    kUnitNone = 15,
};
constexpr int32_t kUnitKindFirst = kUnitLength;
constexpr int32_t kUnitKindLast = kUnitNone;
constexpr int32_t kUnitKindNone = kUnitNone;

// Report values start behind labels of exactly this many characters.
constexpr size_t kReportLabelChars = 61;

// String ID of the unit text of a kind in a length unit (0 metric, 1 inch);
// 0 when the kind has no unit there or is outside 1 to 15.
uint32_t UnitStringId(int32_t unitKind, int32_t lengthUnit);

// label + " " + unit; the label alone when there is no unit text.
std::u16string LabelWithUnit(std::u16string_view label, std::u16string_view unit);

// text padded with blanks and cut to exactly 61 characters, so that the values
// written behind it line up.
std::u16string PadReportLabel(std::u16string_view text);

// PadReportLabel(LabelWithUnit(label, unit)).
std::u16string ReportLabel(std::u16string_view label, std::u16string_view unit);

// The same with the texts looked up (LookupText): the label stringId and the
// unit text of unitKind in lengthUnit.
std::u16string ReportLabel(bool languageModuleLoaded, uint64_t module, int32_t lengthUnit,
                           uint32_t stringId, int32_t unitKind);

// Label with unit as a control shows it (SetControlTextWithUnit).
std::u16string ControlTextWithUnit(bool languageModuleLoaded, uint64_t module, int32_t lengthUnit,
                                   uint32_t stringId, int32_t unitKind);

} // namespace lvt
