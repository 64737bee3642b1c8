#include "design/dxf_file_win32.h"

#include <commdlg.h>

#include "common/ansi_win32.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "design/dxf_writer.h"

#include <algorithm>
#include <vector>

namespace lvt {
namespace {

// Room for a path longer than the window accepts, so that the dialog hands
// it back to be refused rather than failing on a short buffer.
constexpr DWORD kPathBuffer = 1024;

// The new file lies beside the one it replaces: same folder, same volume, so
// the replacement is a rename.
constexpr char16_t kPartSuffix[] = u".lvt-part";

// A path that may pass MAX_PATH with the suffix takes the long form, which
// the file functions accept for absolute paths only (as the dialog gives).
std::wstring FilePath(const std::u16string& path) {
    std::wstring w = ToW(path);
    if (w.size() < MAX_PATH || w.rfind(L"\\\\?\\", 0) == 0) {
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

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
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
    const std::u16string target(path);
    const std::wstring part = FilePath(target + kPartSuffix);
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file, bytes);
    const bool closed = CloseHandle(file) != 0;
    if (written && closed &&
        MoveFileExW(part.c_str(), FilePath(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(part.c_str());
    return false;
}

} // namespace lvt
