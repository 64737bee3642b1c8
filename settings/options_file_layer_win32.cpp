/*
 * Implements the options-file layer with the Win32 file API, passing UTF-16 paths straight to the
 * wide-character functions. Reads and writes loop in chunks of at most kMaxChunk bytes, because
 * each call takes a DWORD count. Replace first gives the new file the access list of the file it
 * replaces. It then moves the new file over the target with one MoveFileExW call. Copy overwrites
 * its target.
 */
#include "settings/options_file_layer_win32.h"

#include <windows.h>
#include <aclapi.h>

#include <new>

namespace lvt {

namespace {

// On Windows wchar_t is a 16-bit UTF-16 unit like char16_t, so the buffer is passed unchanged; the
// pointer stays valid only as long as s lives.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// ReadFile and WriteFile take at most 4 GB per call; the record needs one.
constexpr size_t kMaxChunk = 1u << 30;

class Win32Input : public OptionsInputFile {
  public:
    explicit Win32Input(HANDLE h) : h_(h) {}
    ~Win32Input() override { CloseHandle(h_); }
    bool Size(uint64_t* size) override {
        LARGE_INTEGER li;
        if (!GetFileSizeEx(h_, &li)) {
            return false;
        }
        *size = static_cast<uint64_t>(li.QuadPart);
        return true;
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        LARGE_INTEGER li;
        li.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(h_, li, nullptr, FILE_BEGIN)) {
            return false;
        }
        while (size > 0) {
            // Example: a 3 GB request reads 1 GB three times; the cast to DWORD cannot overflow,
            // since chunk is at most 1 << 30.
            const DWORD chunk = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
            DWORD got = 0;
            // got == 0 means the file ended before size bytes were read; without this test the
            // loop would never end. Here it fails the exact-size read.
            if (!ReadFile(h_, data, chunk, &got, nullptr) || got == 0) {
                return false;
            }
            data += got;
            size -= got;
        }
        return true;
    }

  private:
    HANDLE h_;
};

class Win32Output : public OptionsOutputFile {
  public:
    explicit Win32Output(HANDLE h) : h_(h) {}
    ~Win32Output() override {
        if (h_ != INVALID_HANDLE_VALUE) {
            CloseHandle(h_);
        }
    }
    bool Write(const uint8_t* data, size_t size) override {
        // The loop also stops once the handle is closed; the final size == 0 test then reports
        // failure for any bytes left.
        while (size > 0 && h_ != INVALID_HANDLE_VALUE) {
            const DWORD chunk = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
            DWORD done = 0;
            if (!WriteFile(h_, data, chunk, &done, nullptr) || done == 0) {
                return false;
            }
            data += done;
            size -= done;
        }
        return size == 0;
    }
    bool Flush() override { return h_ != INVALID_HANDLE_VALUE && FlushFileBuffers(h_); }
    bool Close() override {
        if (h_ == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool ok = CloseHandle(h_) != 0;
        // Marked invalid so the destructor skips CloseHandle, and Flush, Close and any non-empty
        // Write fail afterwards.
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE h_;
};

// Best effort: a file that keeps the folder's default rights is still a
// sound options file.
void CopyAccessList(const wchar_t* from, const wchar_t* to) {
    // GetNamedSecurityInfoW allocates the descriptor sd, and dacl points into it, so sd is freed
    // with LocalFree only after the list has been applied.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &sd) != ERROR_SUCCESS) {
        return;
    }
    if (dacl) {
        // UNPROTECTED lets inheritable entries of the parent folder apply as well. The result is
        // ignored, keeping the copy best effort.
        SetNamedSecurityInfoW(const_cast<wchar_t*>(to), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, dacl, nullptr);
    }
    LocalFree(sd);
}

} // namespace

std::unique_ptr<OptionsInputFile> Win32FileLayer::OpenRead(const std::u16string& path) {
    // Sharing only reading lets other handles read the file meanwhile, but not open it for
    // writing.
    HANDLE h = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    std::unique_ptr<OptionsInputFile> file(new (std::nothrow) Win32Input(h));
    if (!file) {
        CloseHandle(h);
    }
    return file;
}

std::unique_ptr<OptionsOutputFile> Win32FileLayer::Create(const std::u16string& path) {
    // CREATE_ALWAYS truncates an existing file, as the interface's Create requires.
    HANDLE h = CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    std::unique_ptr<OptionsOutputFile> file(new (std::nothrow) Win32Output(h));
    if (!file) {
        CloseHandle(h);
    }
    return file;
}

bool Win32FileLayer::Replace(const std::u16string& from, const std::u16string& to) {
    // The new file takes over the access list of the file it replaces (the
    // first start granted the Users group write access on it); then one
    // rename puts it in place, so the old file stays whole on any failure.
    if (GetFileAttributesW(W(to)) != INVALID_FILE_ATTRIBUTES) {
        // Skipped when the target does not exist yet, since there is then no access list to take
        // over.
        CopyAccessList(W(to), W(from));
    }
    return MoveFileExW(W(from), W(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileLayer::Remove(const std::u16string& path) {
    return DeleteFileW(W(path)) != 0;
}

bool Win32FileLayer::Exists(const std::u16string& path) {
    const DWORD a = GetFileAttributesW(W(path));
    // A directory of that name does not count as an existing file.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileLayer::Copy(const std::u16string& from, const std::u16string& to) {
    return CopyFileW(W(from), W(to), FALSE) != 0;
}

} // namespace lvt
