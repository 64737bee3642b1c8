/*
 * Provides test support for the options-file code. MemoryFileLayer keeps whole files as byte
 * vectors keyed by path. FaultInjectingFileLayer wraps another layer and fails one chosen step on
 * a chosen call. WriteFileInPlace saves through any layer: it writes a ".tmp" file, moves the old
 * file to a backup and renames the temporary file into place. Readers and writers hold references
 * into their layer, so the layer must outlive every file it opens.
 */
#include "settings/options_file_layer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lvt {

namespace {

// Reads the layer's bytes in place; the file must stay while it is open.
class MemoryInput : public OptionsInputFile {
  public:
    explicit MemoryInput(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Size(uint64_t* size) override {
        *size = bytes_.size();
        return true;
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        // offset is checked first so that bytes_.size() - offset cannot underflow; for example,
        // with 10 bytes, offset 8 and size 4 the read fails.
        if (offset > bytes_.size() || bytes_.size() - offset < size) {
            return false;
        }
        // An empty read succeeds without touching data.
        if (size != 0) {
            std::memcpy(data, bytes_.data() + offset, size);
        }
        return true;
    }

  private:
    const std::vector<uint8_t>& bytes_;
};

class MemoryOutput : public OptionsOutputFile {
  public:
    explicit MemoryOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Write(const uint8_t* data, size_t size) override {
        // Writes append, so a file made by Create grows with each call.
        bytes_.insert(bytes_.end(), data, data + size);
        return true;
    }
    bool Flush() override { return true; }
    bool Close() override { return true; }

  private:
    std::vector<uint8_t>& bytes_;
};

} // namespace

std::unique_ptr<OptionsInputFile> MemoryFileLayer::OpenRead(const std::u16string& path) {
    auto it = files.find(path);
    if (it == files.end()) {
        return nullptr;
    }
    return std::unique_ptr<OptionsInputFile>(new (std::nothrow) MemoryInput(it->second));
}

std::unique_ptr<OptionsOutputFile> MemoryFileLayer::Create(const std::u16string& path) {
    // Creating a path that already exists empties it, like truncating a real file, and a reader
    // still open on that path sees the change.
    std::vector<uint8_t>& bytes = files[path];
    bytes.clear();
    return std::unique_ptr<OptionsOutputFile>(new (std::nothrow) MemoryOutput(bytes));
}

bool MemoryFileLayer::Replace(const std::u16string& from, const std::u16string& to) {
    auto it = files.find(from);
    if (it == files.end()) {
        return false;
    }
    // The bytes are moved out before the erase, so from and to may be the same path; an existing
    // target is overwritten.
    std::vector<uint8_t> moved = std::move(it->second);
    files.erase(it);
    files[to] = std::move(moved);
    return true;
}

bool MemoryFileLayer::Remove(const std::u16string& path) {
    return files.erase(path) == 1;
}

bool MemoryFileLayer::Exists(const std::u16string& path) {
    return files.count(path) == 1;
}

bool MemoryFileLayer::Copy(const std::u16string& from, const std::u16string& to) {
    auto it = files.find(from);
    if (it == files.end()) {
        return false;
    }
    // The copy is taken before to is touched, so copying a file onto itself keeps its bytes.
    std::vector<uint8_t> copy = it->second;
    files[to] = std::move(copy);
    return true;
}

// ---------------------------------------------------------------- faults

namespace {

class FaultyInput : public OptionsInputFile {
  public:
    FaultyInput(FaultInjectingFileLayer& layer, std::unique_ptr<OptionsInputFile> inner)
        : layer_(layer), inner_(std::move(inner)) {}
    bool Size(uint64_t* size) override {
        return !layer_.ShouldFail(FileStep::Size) && inner_->Size(size);
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        return !layer_.ShouldFail(FileStep::ReadAt) && inner_->ReadAt(offset, data, size);
    }

  private:
    FaultInjectingFileLayer& layer_;
    std::unique_ptr<OptionsInputFile> inner_;
};

class FaultyOutput : public OptionsOutputFile {
  public:
    FaultyOutput(FaultInjectingFileLayer& layer, std::unique_ptr<OptionsOutputFile> inner)
        : layer_(layer), inner_(std::move(inner)) {}
    bool Write(const uint8_t* data, size_t size) override {
        if (layer_.ShouldFail(FileStep::Write)) {
            // A failed write still lands half the bytes first, for example 500 of 1,000.
            inner_->Write(data, size / 2);
            return false;
        }
        return inner_->Write(data, size);
    }
    bool Flush() override { return !layer_.ShouldFail(FileStep::Flush) && inner_->Flush(); }
    bool Close() override {
        // The inner file is closed either way, as a failed close does.
        const bool fail = layer_.ShouldFail(FileStep::Close);
        // ShouldFail is counted before the inner close runs, and the inner close runs even when
        // this close reports failure.
        return inner_->Close() && !fail;
    }

  private:
    FaultInjectingFileLayer& layer_;
    std::unique_ptr<OptionsOutputFile> inner_;
};

} // namespace

bool FaultInjectingFileLayer::ShouldFail(FileStep step) {
    // Only calls of the armed step are counted. With remaining_ at 3, the first two calls pass,
    // the third fails and sets fired_, and every later call passes because remaining_ is then 0.
    if (step != failing_ || remaining_ <= 0) {
        return false;
    }
    if (--remaining_ == 0) {
        fired_ = true;
        return true;
    }
    return false;
}

std::unique_ptr<OptionsInputFile> FaultInjectingFileLayer::OpenRead(const std::u16string& path) {
    if (ShouldFail(FileStep::OpenRead)) {
        return nullptr;
    }
    std::unique_ptr<OptionsInputFile> inner = inner_.OpenRead(path);
    if (!inner) {
        return nullptr;
    }
    return std::unique_ptr<OptionsInputFile>(new (std::nothrow)
                                                 FaultyInput(*this, std::move(inner)));
}

std::unique_ptr<OptionsOutputFile> FaultInjectingFileLayer::Create(const std::u16string& path) {
    if (ShouldFail(FileStep::Create)) {
        return nullptr;
    }
    std::unique_ptr<OptionsOutputFile> inner = inner_.Create(path);
    if (!inner) {
        return nullptr;
    }
    return std::unique_ptr<OptionsOutputFile>(new (std::nothrow)
                                                  FaultyOutput(*this, std::move(inner)));
}

bool FaultInjectingFileLayer::Replace(const std::u16string& from, const std::u16string& to) {
    return !ShouldFail(FileStep::Replace) && inner_.Replace(from, to);
}

bool FaultInjectingFileLayer::Remove(const std::u16string& path) {
    return !ShouldFail(FileStep::Remove) && inner_.Remove(path);
}

bool FaultInjectingFileLayer::Exists(const std::u16string& path) {
    // Exists is never failed, so every decision based on it sees the real state.
    return inner_.Exists(path);
}

bool WriteFileInPlace(OptionsFileLayer& files, const std::u16string& path, const uint8_t* data,
                      size_t size, const std::u16string& backup) {
    const std::u16string temp = path + u".tmp";
    std::unique_ptr<OptionsOutputFile> out = files.Create(temp);
    if (!out) {
        return false;
    }
    // An empty payload skips Write entirely.
    bool ok = size == 0 || out->Write(data, size);
    ok = ok && out->Flush();
    // Close runs even after a failed write or flush, and the writer is released before any rename
    // touches the temporary file.
    ok = out->Close() && ok;
    out.reset();
    // The old file is moved to the backup only after a good write, with a non-empty backup name
    // and an existing file; a first save has nothing to move.
    const bool moveOld = ok && !backup.empty() && files.Exists(path);
    if (moveOld) {
        ok = files.Replace(path, backup);
    }
    // If the old file could not be moved, ok is false, so the temporary file is never renamed and
    // path keeps its old content.
    if (ok && files.Replace(temp, path)) {
        return true;
    }
    // When the rename fails after the old file was moved, the backup is moved back so that path
    // still holds the previous file.
    if (ok && moveOld) {
        files.Replace(backup, path);
    }
    // The temporary file is removed on every failure path.
    files.Remove(temp);
    return false;
}

bool FaultInjectingFileLayer::Copy(const std::u16string& from, const std::u16string& to) {
    return !ShouldFail(FileStep::Copy) && inner_.Copy(from, to);
}

} // namespace lvt
