#pragma once
// What a window's logic hands its window to show: the text of a control,
// whether a control is enabled, the labels and tool tips of the controls.
// Built by the portable logic, written by the window kit.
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

// A label put on a control when a language library is loaded; a unit kind
// other than 0 appends the unit of the current length unit.
struct ControlLabel {
    int controlId;
    uint32_t stringId;
    int32_t unitKind;
};

// A tool tip: the control, the text and the slot (0..49) in the window's row
// of AppState.ToolTipWindows; without a slot the tip's position in its table.
constexpr uint32_t kToolTipSlotByPosition = 0xFFFFFFFFu;
struct ToolTipSpec {
    int controlId;
    uint32_t stringId;
    uint32_t slot = kToolTipSlotByPosition;
};

} // namespace lvt
