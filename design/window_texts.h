#pragma once
// What the design windows hand their dialog procedures to write: field texts,
// shown or hidden controls, control labels and the message boxes, each named
// by control ID and string ID, so that the windows stay free of decisions.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lvt {

// A text to put into a control.
struct FieldText {
    uint16_t controlId;
    std::u16string text;

    bool operator==(const FieldText& o) const { return controlId == o.controlId && text == o.text; }
};

// Whether a control is shown.
struct ControlShow {
    uint16_t controlId;
    bool visible;

    bool operator==(const ControlShow& o) const {
        return controlId == o.controlId && visible == o.visible;
    }
};

// The text a control takes from the language library: the string followed by
// a blank and the unit text of unitKind (0: no unit), as
// SetControlTextWithUnit writes it. Without a library the built-in text of the
// template stays.
struct ControlLabel {
    uint16_t controlId;
    uint32_t stringId;
    int32_t unitKind;
};

// A tool tip: the control and its text.
struct ToolTipText {
    uint16_t controlId;
    uint32_t stringId;
};

enum class MessageIcon : uint8_t { Error, Information };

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

// A number written back into an edit field: at least minDecimals decimals
// and up to five where the value has them, so that a restored value reads as
// it was typed (0.125 stays 0.125, 0.5 reads 0.50); right-aligned in width
// characters.
std::u16string FieldNumber(float value, size_t minDecimals, size_t width);

} // namespace lvt
