#pragma once
// Texts for the report tests of the design windows: every text is "T" and its
// ID, so that the structure of a report shows in each line.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "design/window_texts.h"

namespace lvt::test {

inline std::u16string Num(uint32_t v) {
    std::u16string s;
    for (char ch : std::to_string(v))
        s.push_back(static_cast<char16_t>(ch));
    return s;
}

inline std::u16string TestText(uint32_t id) {
    return u"T" + Num(id);
}

// A value line: the label with its unit text ID (0: none) padded to 61
// characters, "\t: ", the value.
inline std::u16string V(uint32_t text, uint32_t unit, const std::u16string& value) {
    std::u16string label = TestText(text);
    if (unit != 0)
        label += u" " + TestText(unit);
    label.resize(61, u' ');
    return label + u"\t: " + value;
}

inline std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

inline std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace lvt::test

namespace lvt {
// Readable failure messages for lists of field texts.
inline void PrintTo(const FieldText& t, std::ostream* os) {
    *os << t.controlId << "=\"" << test::Narrow(t.text) << "\"";
}
} // namespace lvt
