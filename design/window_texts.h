#pragma once
// What the design windows hand their dialog procedures to write: field texts,
// shown or hidden controls, control labels, tool tips and the message boxes,
// each named by control ID and string ID, so that the windows stay free of
// decisions. These are the window kit's own types (common/field_text.h), so
// that the kit writes them as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/field_text.h"

namespace lvt {

// A tool tip: the control and its text; its slot is its place in its table.
using ToolTipText = ToolTipSpec;

// A number written back into an edit field: at least minDecimals decimals
// and up to five where the value has them, so that a restored value reads as
// it was typed (0.125 stays 0.125, 0.5 reads 0.50); right-aligned in width
// characters.
std::u16string FieldNumber(float value, size_t minDecimals, size_t width);

} // namespace lvt
