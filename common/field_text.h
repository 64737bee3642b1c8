#pragma once
// What a window's logic hands its window to show: the text of a control,
// whether a control is enabled or shown, the labels and tool tips of the
// controls, the message boxes. Built by the portable logic, written by the
// window kit.
#include <cstdint>
#include <string>

namespace lvt {

struct FieldText {
    uint16_t controlId;
    std::u16string text;

    bool operator==(const FieldText& o) const { return controlId == o.controlId && text == o.text; }
};

struct ControlEnable {
    uint16_t controlId;
    bool enabled;
};

// Whether a control is shown.
struct ControlShow {
    uint16_t controlId;
    bool visible;

    bool operator==(const ControlShow& o) const {
        return controlId == o.controlId && visible == o.visible;
    }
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

enum class MessageIcon : uint8_t { Error, Information, Question };

// A message box. With a language library loaded the text and the caption are
// the strings textId and captionId; without one the built-in texts are shown.
// A textId or captionId of 0 names a fixed text that the library does not
// hold: the built-in text is shown in either case. The icon is the message's
// own with or without a library; beep: the error sound (MessageBeep) goes
// first.
struct MessageSpec {
    uint32_t textId;
    const char16_t* builtInText;
    uint32_t captionId;
    const char16_t* builtInCaption;
    MessageIcon icon;
    bool beep;
};

} // namespace lvt
