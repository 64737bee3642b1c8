#pragma once
// The few file operations the options file needs, behind an interface: stdio
// and std::filesystem in the native build, Win32 in the program, memory for
// the fuzzer, and a wrapper that makes any chosen step fail for the tests.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lvt {

class OptionsInputFile {
  public:
    virtual ~OptionsInputFile() = default;
    virtual bool Size(uint64_t* size) = 0;
    // Reads exactly size bytes at offset, or fails.
    virtual bool ReadAt(uint64_t offset, uint8_t* data, size_t size) = 0;
};

class OptionsOutputFile {
  public:
    virtual ~OptionsOutputFile() = default;
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    // Forces the written bytes to the disk.
    virtual bool Flush() = 0;
    virtual bool Close() = 0;
};

class OptionsFileLayer {
  public:
    virtual ~OptionsFileLayer() = default;
    // Null when the file cannot be opened for reading.
    virtual std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) = 0;
    // Creates the file anew (an existing one is truncated); null on failure.
    virtual std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) = 0;
    // Puts from in place of to in one step; to keeps its old content on failure.
    virtual bool Replace(const std::u16string& from, const std::u16string& to) = 0;
    virtual bool Remove(const std::u16string& path) = 0;
    virtual bool Exists(const std::u16string& path) = 0;
    // Copies a file, overwriting the target.
    virtual bool Copy(const std::u16string& from, const std::u16string& to) = 0;
};

// Writes bytes to path through a temporary file beside it ("path.tmp"),
// which then takes the old file's place. With a backup name, an existing
// file is first moved there. Any failure leaves the old file under its
// name and removes the temporary one.
bool WriteFileInPlace(OptionsFileLayer& files, const std::u16string& path, const uint8_t* data,
                      size_t size, const std::u16string& backup = {});
inline bool WriteFileInPlace(OptionsFileLayer& files, const std::u16string& path,
                             const std::vector<uint8_t>& bytes) {
    return WriteFileInPlace(files, path, bytes.data(), bytes.size());
}

// Files held in memory.
class MemoryFileLayer : public OptionsFileLayer {
  public:
    std::map<std::u16string, std::vector<uint8_t>> files;

    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) override;
    std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override;
    bool Replace(const std::u16string& from, const std::u16string& to) override;
    bool Remove(const std::u16string& path) override;
    bool Exists(const std::u16string& path) override;
    bool Copy(const std::u16string& from, const std::u16string& to) override;
};

// The steps a FaultInjectingFileLayer can make fail.
enum class FileStep : uint8_t {
    OpenRead,
    Size,
    ReadAt,
    Create,
    Write,
    Flush,
    Close,
    Replace,
    Remove,
    Copy,
};

// Passes every call to an inner layer, except that the n-th call (1-based) of
// one step fails. A failing Write first writes half of its bytes, as a full
// disk does.
class FaultInjectingFileLayer : public OptionsFileLayer {
  public:
    FaultInjectingFileLayer(OptionsFileLayer& inner, FileStep failing, int occurrence = 1)
        : inner_(inner), failing_(failing), remaining_(occurrence) {}

    // True once the chosen step has failed.
    bool Fired() const { return fired_; }

    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) override;
    std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override;
    bool Replace(const std::u16string& from, const std::u16string& to) override;
    bool Remove(const std::u16string& path) override;
    bool Exists(const std::u16string& path) override;
    bool Copy(const std::u16string& from, const std::u16string& to) override;

    // Used by the file wrappers: true when this call of step must fail.
    bool ShouldFail(FileStep step);

  private:
    OptionsFileLayer& inner_;
    FileStep failing_;
    int remaining_;
    bool fired_ = false;
};

} // namespace lvt
