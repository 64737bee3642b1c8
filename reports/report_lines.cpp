/*
 * Builds a report as one growing string, where each line is followed by the line break given at
 * construction. Value lines take their label from the text lookup and a unit string ID chosen by
 * the unit kind and the length unit. Take cuts the text to the report limit and hands it over.
 */
#include "reports/report_lines.h"

#include "common/texts.h"
#include "common/unit_labels.h"

namespace lvt {

TextLookup TextsOf(const AppState& s) {
    const AppState* state = &s;
    // The lambda keeps a pointer to s, so the lookup may only be called while that AppState still
    // exists.
    return [state](uint32_t id) { return Text(*state, id); };
}

std::u16string ValueLabel(const TextLookup& texts, int32_t lengthUnit, uint32_t stringId,
                          int32_t unitKind) {
    const uint32_t unitId = UnitStringId(unitKind, lengthUnit);
    // A unit kind with no unit string (ID 0) gives an empty unit text.
    return ReportLabel(texts(stringId), unitId != 0 ? texts(unitId) : std::u16string());
}

void ReportLines::Line(std::u16string_view s) {
    text_ += s;
    text_ += lineBreak_;
}

// A count of 0 or less adds nothing.
void ReportLines::Empty(int count) {
    for (int i = 0; i < count; ++i) {
        text_ += lineBreak_;
    }
}

void ReportLines::Dashes(std::size_t count) {
    Line(std::u16string(count, u'-'));
}

void ReportLines::Value(uint32_t stringId, int32_t unitKind, std::u16string_view value) {
    std::u16string line = ValueLabel(texts_, unit_, stringId, unitKind);
    line += u"\t: ";
    line += value;
    Line(line);
}

void ReportLines::Heading(uint32_t titleId, std::u16string_view dateTimeStamp) {
    Text(titleId);
    Line(dateTimeStamp);
    Empty();
}

std::u16string ReportLines::Take() {
    if (text_.size() > kReportLengthLimit) {
        text_.resize(kReportLengthLimit);
    }
    // The standard leaves a moved-from string's content unspecified, so text_ holds no defined
    // text after this call.
    return std::move(text_);
}

} // namespace lvt
