/*
 * Every record these helpers build starts from all-zero bytes, so two records can be compared with
 * memcmp: padding and the unused units of each text field are equal whenever the visible content
 * is. Utf16Bytes produces the same layout the tool file writer uses, UTF-16 little-endian without
 * a byte-order mark. Parse, round-trip and import tests use it to feed hand-written text.
 */
#pragma once
// Records and databases for the tool tests.
#include "tools/tool_file.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lvt {

inline std::unique_ptr<ToolDatabase> EmptyDatabase() {
    return std::make_unique<ToolDatabase>(); // value-initialised: all bytes zero
}

// The example tool of the file format description.
inline ToolRecord ExampleTool() {
    ToolRecord r;
    // Zeroing before the texts are set keeps padding and unused text units at zero, which
    // SameBytes and the whole-database memcmp depend on.
    std::memset(&r, 0, sizeof r);
    SetToolText(r, ToolTextField::NcData, u"T01 M06");
    SetToolText(r, ToolTextField::Description, u"Fräser D10");
    SetToolText(r, ToolTextField::Category, u"Schaftfräser");
    SetToolText(r, ToolTextField::Maker, u"Maker");
    SetToolText(r, ToolTextField::ArticleNumber, u"4711");
    SetToolText(r, ToolTextField::ImagePath, u"C:\\img\\t1.jpg");
    SetToolText(r, ToolTextField::ChangeDate, u"01.02.2024");
    SetToolText(r, ToolTextField::CurrentDate, u"01.03.2024");
    r.Length = 75;
    r.Radius = 5;
    r.LengthTolerance = 0.1f;
    r.RadiusTolerance = 0.01f;
    r.TeethCount = 4;
    r.CuttingSpeed = 120;
    r.FeedPerRevolution = 0.1f;
    r.AxialFeedPerRevolution = 0.05f;
    r.FeedPerTooth = 0.025f;
    r.AxialFeed = 100;
    r.Feed = 400;
    // Exact in a float, so it prints as 3819.718750 in the example line.
    r.SpindleSpeed = 3819.71875f;
    return r;
}

// Only NC data, description and current date are set; a non-empty NC data is what makes the record
// count as used when files are written.
inline ToolRecord NamedTool(const std::u16string& nc, const std::u16string& description = u"") {
    ToolRecord r;
    std::memset(&r, 0, sizeof r);
    SetToolText(r, ToolTextField::NcData, nc);
    SetToolText(r, ToolTextField::Description, description);
    SetToolText(r, ToolTextField::CurrentDate, u"01.03.2024");
    return r;
}

// Low byte first for each UTF-16 unit; a surrogate pair is simply two units.
inline std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> b;
    for (char16_t c : text) {
        b.push_back(static_cast<uint8_t>(c & 0xFF));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    return b;
}

// Compares padding too, so it is only meaningful for records that started zeroed.
inline bool SameBytes(const ToolRecord& a, const ToolRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace lvt
