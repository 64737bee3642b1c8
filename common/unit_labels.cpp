#include "common/unit_labels.h"

#include "common/texts.h"
#include "common/units.h"

namespace lvt {
namespace {

struct UnitIds {
    uint32_t metric;
    uint32_t inch;
};

// Index: unit kind - 1.
constexpr UnitIds kUnitIds[] = {
    {67390, 67381}, // 1 mm / inch
    {67391, 67392}, // 2 mm per tooth / inch per tooth
    {67377, 67388}, // 3 mm/min / inch/min (feed rate)
    {67376, 67380}, // 4 m/min / ft/min (cutting speed)
    {67379, 0},     // 5
    {67378, 0},     // 6
    {67386, 67389}, // 7 mm per revolution / inch per revolution
    {67387, 0},     // 8
    {67362, 67362}, // 9 ms
    {67383, 67383}, // 10 degrees per minute
    {67384, 67384}, // 11 rpm
    {67359, 67359}, // 12 degrees
    {67355, 0},     // 13 percent
    {67384, 67384}, // 14 rpm
    {0, 0},         // 15 none
};

} // namespace

uint32_t UnitStringId(int32_t unitKind, int32_t lengthUnit) {
    if (unitKind < kUnitKindFirst || unitKind > kUnitKindLast) {
        return 0;
    }
    const UnitIds& ids = kUnitIds[unitKind - 1];
    return lengthUnit == kLengthInch ? ids.inch : ids.metric;
}

std::u16string LabelWithUnit(std::u16string_view label, std::u16string_view unit) {
    std::u16string text(label);
    if (!unit.empty()) {
        text.append(u" ").append(unit);
    }
    return text;
}

std::u16string PadReportLabel(std::u16string_view text) {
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
