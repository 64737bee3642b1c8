#pragma once
// What a window's logic hands its window to show: the text of a control and
// whether a control is enabled. Built by the portable logic, written by the
// window kit.
#include <cstdint>
#include <string>

namespace lvt {

struct FieldText {
    uint16_t controlId;
    std::u16string text;
};

struct ControlEnable {
    uint16_t controlId;
    bool enabled;
};

} // namespace lvt
