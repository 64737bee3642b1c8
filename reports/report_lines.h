#pragma once
// Building the text of a function window's report: numbered texts, labelled
// value lines ("label<61 columns>\t: value"), empty lines and dash lines,
// every line ending with the report line break. A window's report builder
// only says which lines come in which order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lvt {

// Text of a string ID (the language library's, or the built-in fallback when
// none is loaded). Reports and field texts take one so that they can be built
// and tested without a window.
using TextLookup = std::function<std::u16string(uint32_t stringId)>;

struct AppState;
// The texts as the program shows them (Text of common/texts.h).
TextLookup TextsOf(const AppState& s);

// Characters of a report: ReportText without its terminator.
constexpr std::size_t kReportLengthLimit = 3583;

// The label of a value line: the text of stringId, a blank and the unit text of
// unitKind in lengthUnit, padded and cut to 61 characters.
std::u16string ValueLabel(const TextLookup& texts, int32_t lengthUnit, uint32_t stringId,
                          int32_t unitKind);

class ReportLines {
  public:
    ReportLines(const TextLookup& texts, int32_t lengthUnit, std::u16string_view lineBreak)
        : texts_(texts), unit_(lengthUnit), lineBreak_(lineBreak) {}

    void Line(std::u16string_view s);
    void Empty(int count = 1);
    // The text of stringId as a line of its own.
    void Text(uint32_t stringId) { Line(texts_(stringId)); }
    void Dashes(std::size_t count = 69);
    // label (stringId with the unit of unitKind) + "\t: " + value.
    void Value(uint32_t stringId, int32_t unitKind, std::u16string_view value);
    // The title, the date and time stamp and an empty line, as every report
    // begins.
    void Heading(uint32_t titleId, std::u16string_view dateTimeStamp);
    // The text so far, cut to what the report buffer holds.
    std::u16string Take();

    const TextLookup& texts() const { return texts_; }
    int32_t lengthUnit() const { return unit_; }

  private:
    const TextLookup& texts_;
    int32_t unit_;
    std::u16string_view lineBreak_;
    std::u16string text_;
};

} // namespace lvt
