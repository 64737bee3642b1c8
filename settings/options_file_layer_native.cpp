/*
 * Implements the options-file layer with C stdio for file contents and std::filesystem for rename,
 * remove, existence and copy. OpenRead and Create wrap a FILE* in an object that owns it and
 * closes it when destroyed. Paths go through fs::path, which converts the UTF-16 string to the
 * native encoding.
 */
#include "settings/options_file_layer_native.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include <unistd.h>

namespace lvt {

namespace fs = std::filesystem;

namespace {

class StdioInput : public OptionsInputFile {
  public:
    explicit StdioInput(std::FILE* f) : f_(f) {}
    ~StdioInput() override { std::fclose(f_); }
    bool Size(uint64_t* size) override {
        if (std::fseek(f_, 0, SEEK_END) != 0) {
            return false;
        }
        // After the seek to the end, ftell gives the file's length; a negative result means
        // failure.
        const long end = std::ftell(f_);
        if (end < 0) {
            return false;
        }
        *size = static_cast<uint64_t>(end);
        return true;
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        // fseek takes a long, so an offset beyond LONG_MAX is refused rather than truncated.
        if (offset > static_cast<uint64_t>(LONG_MAX) ||
            std::fseek(f_, static_cast<long>(offset), SEEK_SET) != 0) {
            return false;
        }
        // A short read at end of file returns fewer items, so this comparison is what makes the
        // read exact-size.
        return std::fread(data, 1, size, f_) == size;
    }

  private:
    std::FILE* f_;
};

class StdioOutput : public OptionsOutputFile {
  public:
    explicit StdioOutput(std::FILE* f) : f_(f) {}
    ~StdioOutput() override {
        if (f_) {
            std::fclose(f_);
        }
    }
    bool Write(const uint8_t* data, size_t size) override {
        return f_ && std::fwrite(data, 1, size, f_) == size;
    }
    // fflush moves stdio's buffer into the kernel first; fsync then pushes it to the disk, so the
    // order matters.
    bool Flush() override { return f_ && std::fflush(f_) == 0 && fsync(fileno(f_)) == 0; }
    bool Close() override {
        if (!f_) {
            return false;
        }
        const bool ok = std::fclose(f_) == 0;
        // Cleared so the destructor does not close the stream a second time, and later calls
        // report failure.
        f_ = nullptr;
        return ok;
    }

  private:
    std::FILE* f_;
};

} // namespace

std::unique_ptr<OptionsInputFile> NativeFileLayer::OpenRead(const std::u16string& path) {
    std::FILE* f = std::fopen(fs::path(path).c_str(), "rb");
    if (!f) {
        return nullptr;
    }
    // nothrow new yields null when allocation fails; the stream is then closed here instead of
    // leaking, and null is returned.
    std::unique_ptr<OptionsInputFile> file(new (std::nothrow) StdioInput(f));
    if (!file) {
        std::fclose(f);
    }
    return file;
}

std::unique_ptr<OptionsOutputFile> NativeFileLayer::Create(const std::u16string& path) {
    std::FILE* f = std::fopen(fs::path(path).c_str(), "wb");
    if (!f) {
        return nullptr;
    }
    std::unique_ptr<OptionsOutputFile> file(new (std::nothrow) StdioOutput(f));
    if (!file) {
        std::fclose(f);
    }
    return file;
}

bool NativeFileLayer::Replace(const std::u16string& from, const std::u16string& to) {
    // rename() replaces the target atomically on POSIX file systems.
    std::error_code ec;
    fs::rename(fs::path(from), fs::path(to), ec);
    return !ec;
}

bool NativeFileLayer::Remove(const std::u16string& path) {
    std::error_code ec;
    // fs::remove returns false when nothing existed, so removing a missing file counts as failure.
    return fs::remove(fs::path(path), ec) && !ec;
}

bool NativeFileLayer::Exists(const std::u16string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

bool NativeFileLayer::Copy(const std::u16string& from, const std::u16string& to) {
    std::error_code ec;
    fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

} // namespace lvt
