#pragma once
// Texts for the report tests of the design windows: every text is "T" and its
// ID, so that the structure of a report shows in each line.
#include <cstdint>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "common/utf.h"
#include "tests/file_bytes.h"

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

// The texts a dialog template gives its controls, by control ID: every
// '"text", IDC_NAME' of the resource script, with the numbers of the IDs
// header.
inline std::map<int, std::u16string> TemplateTexts(const std::string& rcFile,
                                                   const std::string& idsFile) {
    const std::string dir = std::string(LVT_SOURCE_DIR) + "/resources/";
    std::map<std::string, int> ids;
    const std::string header = ReadText(dir + idsFile);
    const std::regex define(R"(#define\s+(IDC_\w+)\s+(\d+))");
    for (std::sregex_iterator it(header.begin(), header.end(), define), end; it != end; ++it)
        ids[(*it)[1]] = std::stoi((*it)[2]);
    std::map<int, std::u16string> texts;
    const std::string script = ReadText(dir + rcFile);
    const std::regex control(R"xx("([^"]*)"\s*,\s*(IDC_\w+))xx");
    for (std::sregex_iterator it(script.begin(), script.end(), control), end; it != end; ++it)
        texts[ids.at((*it)[2])] = ToUtf16((*it)[1].str());
    return texts;
}

} // namespace lvt::test

namespace lvt {
// Readable failure messages for lists of field texts.
inline void PrintTo(const FieldText& t, std::ostream* os) {
    *os << t.controlId << "=\"" << test::Narrow(t.text) << "\"";
}
} // namespace lvt
