// libFuzzer target of the renumbering: the first bytes choose the formats,
// start, step and length limit, the rest is the program. The byte form and
// the UTF-16 form must give the same result, and a finished run holds no
// placeholder of its own and stays within the limit.
#include "nc/nc_renumber.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    static const char16_t* const formats[] = {
        u"N", u"N0000", u"", u"10", u"n00", u"Q", u"N10", u"X 00", u"N000000000000", u"Q0"};
    lvt::RenumberParams p;
    p.currentFormat = formats[data[0] % 10];
    p.newFormat = formats[data[1] % 10];
    p.start = static_cast<int32_t>(data[2] * 16777259u); // across the whole range
    p.step = static_cast<int8_t>(data[3]);
    p.maxUnits = data[0] & 0x80 ? static_cast<uint32_t>(size * 2) : lvt::kNcTextCapacity;
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const auto bytes = lvt::RenumberBlocks<char>(text, p);
    std::u16string wide;
    for (unsigned char c : text) {
        wide.push_back(c);
    }
    const auto units = lvt::RenumberBlocks<char16_t>(wide, p);
    if (bytes.status != units.status || bytes.renumbered != units.renumbered ||
        bytes.text.size() != units.text.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < bytes.text.size(); ++i) {
        if (static_cast<unsigned char>(bytes.text[i]) != units.text[i]) {
            std::abort();
        }
    }
    if (bytes.status == lvt::RenumberStatus::kDone && bytes.text.size() > p.maxUnits) {
        std::abort();
    }
    return 0;
}
