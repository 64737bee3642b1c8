#pragma once
// The DXF drawing of a flange: a HEADER section with the drawing version and
// the insertion unit, an ENTITIES section with CIRCLE and LINE entities (the
// outline, the inner bore, the centring collar, every hole and counterbore,
// placed in the workpiece coordinate system chosen in the flange window) and
// the trailer. Lines end with a single LF, numbers are written "%.3f".
//
// The text is built here; the Windows side converts it to the ANSI code page
// and writes the file chosen in the save dialog.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/flange.h"

namespace lvt {

// Drawing-version codes 1..10 ("AC1009" .. "AC1033"); the flange export
// always writes code 1, "AC1009".
constexpr int32_t kDxfVersionR12 = 1;
// Export units.
constexpr int32_t kDxfUnitMillimetre = 0;
constexpr int32_t kDxfUnitInch = 1;

// The text buffer of the window holds this many characters with the
// terminator; a longer text is cut (2 x 100 holes with counterbores need about
// 25,000).
constexpr std::size_t kDxfTextCapacity = 1024000;
// The longest path the window accepts as the DXF file name.
constexpr std::size_t kDxfPathMaxChars = 256;

// "$ACADVER" value of a version code; empty outside 1..10.
std::u16string DxfVersionValue(int32_t versionCode);

// A number as DXF text: "%.3f", and "0.000" for anything that rounds to zero
// (never "-0.000").
std::u16string DxfNumber(double value);

// HEADER section and the start of the ENTITIES section. $INSUNITS is 4 for
// millimetre, 1 for inch, 0 for any other unit code.
std::u16string DxfHeaderText(int32_t versionCode, int32_t unitCode);
// One CIRCLE on layer "CircleLayer" (no z coordinate).
std::u16string DxfCircleText(double x, double y, double radius);
// One LINE on layer "0" with both z values 0.
std::u16string DxfLineText(double x1, double y1, double x2, double y2);
// End of the ENTITIES section and end of file, ending with a line feed.
std::u16string DxfTrailerText();

// The whole DXF text of the last calculation in the export unit: converts
// the display copy of rec to unitCode, writes the entities by flange kind and
// sets the report counts A and B and countsValid (the report relies on them).
// Holes are written only when the last calculation computed them. A sector
// gets its holes and counterbores only: it has no outline and no bore.
// At most kDxfTextCapacity - 1 characters.
std::u16string BuildDxfText(FlangeRecord& rec, int32_t versionCode, int32_t unitCode);

// Save dialog: the filter list (pairs of description and pattern, each ended
// by a zero character, the list by a second zero) for the length unit; the
// first entry is the display unit.
std::u16string DxfSaveFilter(uint8_t lengthUnit);
// The export unit of the chosen filter entry (1-based, as the save dialog
// reports it); nothing for "All Files (*.*)" or an unknown entry, which write
// no file.
std::optional<int32_t> DxfExportUnit(uint8_t lengthUnit, uint32_t filterIndex);

// A path the window accepts as DXF file name: not empty and at most 256
// characters.
bool DxfPathAccepted(std::u16string_view path);

// The folder of the last DXF file (everything before the last backslash or
// slash) for the save dialog; empty when there is none.
std::u16string DxfInitialFolder(std::u16string_view lastDxfFile);

} // namespace lvt
