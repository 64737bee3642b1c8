/*
 * Turns a unit kind and a length unit into the string ID of a unit text, using a table indexed by
 * kind minus one. It then builds label texts from that ID. LabelWithUnit joins a label and a unit
 * with one blank, and PadReportLabel cuts or pads the result to kReportLabelChars. The overloads
 * taking a module first look up both texts with LookupText, then join them the same way.
 */
#include "common/unit_labels.h"

#include "common/texts.h"
#include "common/units.h"
#include "text_ids.h"

namespace lvt {
namespace {

// One row per unit kind: the string ID shown in metric mode and the one shown in inch mode. An ID
// of 0 means there is no unit text in that mode.
struct UnitIds {
    uint32_t metric;
    uint32_t inch;
};

// Index: unit kind - 1.
constexpr UnitIds kUnitIds[] = {
    {IDS_UNIT_MM, IDS_UNIT_IN},             // 1 mm / inch
    {IDS_UNIT_MM_TOOTH, IDS_UNIT_IN_TOOTH}, // 2 mm per tooth / inch per tooth
    {IDS_UNIT_MM_MIN, IDS_UNIT_IN_MIN},     // 3 mm/min / inch/min (feed rate)
    {IDS_UNIT_M_MIN, IDS_UNIT_FT_MIN},      // 4 m/min / ft/min (cutting speed)
    {IDS_UNIT_MM_S, 0},                     // 5
    {IDS_UNIT_M_S, 0},                      // 6
    {IDS_UNIT_MM_REV, IDS_UNIT_IN_REV},     // 7 mm per revolution / inch per revolution
    {IDS_UNIT_UM, 0},                       // 8
    {IDS_UNIT_MS, IDS_UNIT_MS},             // 9 ms
    {IDS_UNIT_DEG_MIN, IDS_UNIT_DEG_MIN},   // 10 degrees per minute
    {IDS_UNIT_RPM, IDS_UNIT_RPM},           // 11 rpm
    {IDS_UNIT_DEG, IDS_UNIT_DEG},           // 12 degrees
    {IDS_UNIT_PCT, 0},                      // 13 percent
    {IDS_UNIT_RPM, IDS_UNIT_RPM},           // 14 rpm
    {0, 0},                                 // 15 none
};

} // namespace

uint32_t UnitStringId(int32_t unitKind, int32_t lengthUnit) {
    // The range check guards the table index below; kind 0 or 16 would read outside the 15 rows.
    if (unitKind < kUnitKindFirst || unitKind > kUnitKindLast) {
        return 0;
    }
    const UnitIds& ids = kUnitIds[unitKind - 1];
    // Any lengthUnit other than kLengthInch picks the metric ID, so an unknown setting falls back
    // to metric. Example: kind 5 in inch mode returns 0, so the label stands alone.
    return lengthUnit == kLengthInch ? ids.inch : ids.metric;
}

std::u16string LabelWithUnit(std::u16string_view label, std::u16string_view unit) {
    std::u16string text(label);
    // An empty unit adds no blank, so a label with an empty unit comes back unchanged.
    if (!unit.empty()) {
        text.append(u" ").append(unit);
    }
    return text;
}

std::u16string PadReportLabel(std::u16string_view text) {
    // Longer text is cut first and shorter text is then padded with blanks, so the result always
    // has exactly kReportLabelChars characters.
    std::u16string padded(text.substr(0, kReportLabelChars));
    padded.resize(kReportLabelChars, u' ');
    return padded;
}

std::u16string ReportLabel(std::u16string_view label, std::u16string_view unit) {
    return PadReportLabel(LabelWithUnit(label, unit));
}

std::u16string ControlTextWithUnit(bool languageModuleLoaded, uint64_t module, int32_t lengthUnit,
                                   uint32_t stringId, int32_t unitKind) {
    const uint32_t unitId = UnitStringId(unitKind, lengthUnit);
    // ID 0 skips the lookup, so no text is fetched for a kind without a unit in this length unit.
    const std::u16string unit =
        unitId == 0 ? std::u16string() : LookupText(languageModuleLoaded, module, unitId);
    return LabelWithUnit(LookupText(languageModuleLoaded, module, stringId), unit);
}

std::u16string ReportLabel(bool languageModuleLoaded, uint64_t module, int32_t lengthUnit,
                           uint32_t stringId, int32_t unitKind) {
    return PadReportLabel(
        ControlTextWithUnit(languageModuleLoaded, module, lengthUnit, stringId, unitKind));
}

} // namespace lvt
