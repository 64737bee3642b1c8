#pragma once
// The Windows side of the flange DXF export: the save dialog that names the
// file and its unit, and the file itself, written in the ANSI code page with
// the text's own LF line ends. The text comes from design/dxf_writer.h.
#include <windows.h>

#include "app/app_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lvt {

// What the user chose in the save dialog.
struct DxfSaveChoice {
    std::u16string path;
    uint32_t filterIndex = 0; // 1-based entry of DxfSaveFilter
};

// The save dialog with the filter list of lengthUnit (the display unit
// first), an empty name, the folder of lastDxfFile and the extension "dxf";
// it asks before a file is replaced. Nothing when the user cancels. While it
// is open AppState.FileDialogActive is 1, so that the foreground thread
// leaves its message boxes alone. A path longer than the window accepts
// comes back as it is (DxfPathAccepted refuses it).
std::optional<DxfSaveChoice> AskDxfFile(HWND owner, AppState& s, uint8_t lengthUnit,
                                        std::u16string_view lastDxfFile);

// Writes text in the ANSI code page to path, creating or replacing the file.
// The bytes go to a new file beside it first, which then takes its place in
// one step: a write that fails leaves an earlier file whole. False for an
// empty path or any failure.
bool WriteDxfFile(std::u16string_view path, std::u16string_view text);

} // namespace lvt
