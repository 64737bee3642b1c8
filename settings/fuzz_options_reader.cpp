// libFuzzer target of the options-file reader. Whatever the file holds, the
// reader either fills the record completely (prefix 0x00..0x0F, page flags
// clear) or leaves it exactly as it was.
//
// The first input byte chooses the file: 0 = the rest of the input is the
// file (headers and sizes); otherwise a well-formed file whose declared size
// and length are bent by the second and third byte, and whose first
// ciphertext bytes are replaced by the rest of the input when the first byte
// is odd (to reach the decryption and the check of the decrypted prefix).
#include "settings/options_crypto_native.h"
#include "settings/options_file_format.h"
#include "settings/options_store.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <vector>

namespace {

using namespace lvt;

// A file of a zero record, which reads: built once.
const std::vector<uint8_t>& WellFormedFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> plain(kOptionsCipherSize, 0);
        std::vector<uint8_t> f(kOptionsFileSize);
        uint8_t headers[kOptionsDataOffset];
        BuildOptionsHeaders(kOptionsCipherSize, headers);
        std::memcpy(f.data(), headers, sizeof headers);
        OpenSslOptionsCipher cipher;
        uint8_t key[kOptionsKeyBytes];
        if (!DeriveOptionsKey(cipher, DefaultOptionsKeySettings(), key) ||
            !cipher.Encrypt(key, plain.data(), plain.size(), f.data() + kOptionsDataOffset)) {
            std::abort();
        }
        return f;
    }();
    return file;
}

// The well-formed file with a few bytes bent, presented without copying
// the 9.7 MB for every input.
class BentFile : public OptionsInputFile {
  public:
    BentFile(const uint8_t* data, size_t size) : base_(WellFormedFile()) {
        const int8_t sizeDelta = size > 1 ? static_cast<int8_t>(data[1]) : 0;
        const int8_t lengthDelta = size > 2 ? static_cast<int8_t>(data[2]) : 0;
        declared_ = kOptionsCipherSize + sizeDelta;
        size_ = base_.size() + lengthDelta;
        if (data[0] & 1 && size > 3) {
            patch_ = data + 3;
            patchSize_ = size - 3 < 4096 ? size - 3 : 4096;
        }
    }
    bool Size(uint64_t* size) override {
        *size = size_;
        return true;
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        if (offset > size_ || size_ - offset < size) {
            return false;
        }
        const size_t fromBase = offset >= base_.size() ? 0 : std::min(size, base_.size() - offset);
        std::memcpy(data, base_.data() + offset, fromBase);
        std::memset(data + fromBase, 0, size - fromBase);
        Overlay(offset, data, size, kOptionsFileHeaderSize + 4,
                reinterpret_cast<const uint8_t*>(&declared_), 4);
        Overlay(offset, data, size, kOptionsDataOffset, patch_, patchSize_);
        return true;
    }

  private:
    // Copies the bytes of [at, at + n) that fall into [offset, offset + size).
    static void Overlay(uint64_t offset, uint8_t* data, size_t size, uint64_t at,
                        const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (at + i >= offset && at + i < offset + size) {
                data[at + i - offset] = bytes[i];
            }
        }
    }
    const std::vector<uint8_t>& base_;
    uint64_t size_ = 0;
    uint32_t declared_ = 0;
    const uint8_t* patch_ = nullptr;
    size_t patchSize_ = 0;
};

class BentFileLayer : public MemoryFileLayer {
  public:
    BentFileLayer(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string&) override {
        return std::unique_ptr<OptionsInputFile>(new BentFile(data_, size_));
    }

  private:
    const uint8_t* data_;
    size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OpenSslOptionsCipher cipher;
    static const std::vector<uint8_t> untouched = [] {
        std::vector<uint8_t> r(kOptionsCipherSize);
        for (size_t i = 0; i < r.size(); ++i) {
            r[i] = static_cast<uint8_t>(i * 7 + 1); // unlike any record a file holds
        }
        return r;
    }();
    static std::vector<uint8_t> record = untouched;

    MemoryFileLayer raw;
    BentFileLayer bent(data, size);
    const bool isRaw = size == 0 || data[0] == 0;
    if (isRaw) {
        raw.files[u"Options.lvt"].assign(data + (size ? 1 : 0), data + size);
    }
    OptionsFileLayer& files = isRaw ? static_cast<OptionsFileLayer&>(raw) : bent;
    const OptionsReadResult r = ReadOptionsFile({files, cipher, DefaultOptionsKeySettings()},
                                                u"Options.lvt", record.data());
    if (r.status != OptionsReadStatus::Read) {
        if (record != untouched || r.message == OptionsMessage::None) {
            std::abort();
        }
        return 0;
    }
    for (uint8_t i = 0; i < kOptionsPrefixSize; ++i) {
        if (record[i] != i) {
            std::abort();
        }
    }
    for (uint32_t i = 0; i < kOptionsPageModifiedCount; ++i) {
        if (record[kOptionsPageModifiedOffset + i] != 0) {
            std::abort();
        }
    }
    record = untouched;
    return 0;
}
