#include "design/dxf_file_win32.h"

#include <commdlg.h>

#include "common/ansi_win32.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "design/dxf_writer.h"
#include "settings/options_file_layer_win32.h"

#include <algorithm>
#include <vector>

namespace lvt {
namespace {

// Room for a path longer than the window accepts, so that the dialog hands
// it back to be refused rather than failing on a short buffer.
constexpr DWORD kPathBuffer = 1024;

// A path that may pass MAX_PATH with the ".tmp" suffix takes the long form, which
// the file functions accept for absolute paths only (as the dialog gives).
std::wstring FilePath(const std::u16string& path) {
    std::wstring w = ToW(path);
    if (w.size() + 4 < MAX_PATH || w.rfind(L"\\\\?\\", 0) == 0) {
        return w;
    }
    if (w.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + w.substr(2);
    }
    if (w.size() > 2 && w[1] == L':') {
        return L"\\\\?\\" + w;
    }
    return w;
}

} // namespace

std::optional<DxfSaveChoice> AskDxfFile(HWND owner, AppState& s, uint8_t lengthUnit,
                                        std::u16string_view lastDxfFile) {
    const std::u16string filter = DxfSaveFilter(lengthUnit);
    const std::u16string folder = DxfInitialFolder(lastDxfFile);
    FileDialogSpec spec;
    spec.filter = filter;
    spec.defaultExtension = L"dxf";
    spec.flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    spec.save = true;
    spec.initialFolder = folder;
    spec.capacity = kPathBuffer;
    DWORD filterIndex = 1;
    std::u16string path = AskFilePath(s, owner, spec, &filterIndex);
    if (path.empty()) {
        return std::nullopt;
    }
    return DxfSaveChoice{std::move(path), filterIndex};
}

bool WriteDxfFile(std::u16string_view path, std::u16string_view text) {
    if (path.empty()) {
        return false;
    }
    // The byte buffer of the window holds the text with its terminator.
    const std::string bytes = ToAnsiCut(text, kDxfTextCapacity - 1);
    // The new file lies beside the old one (same folder, same volume), so
    // the replacement is a rename.
    Win32FileLayer files;
    return WriteFileInPlace(files, ToU(FilePath(std::u16string(path))),
                            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace lvt
