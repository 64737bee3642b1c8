#pragma once
// What the options-file fuzz targets share: the readers the program runs,
// on a record of a few kilobytes in pieces of one page, with a key that
// costs nothing to derive, so that one input takes microseconds instead of
// decrypting 9.7 MB behind 1,000 rounds of PBKDF2.
//
// Input: the first byte chooses the file. 0: the rest of the input is the
// file (headers, sizes and all). Otherwise a well-formed file of the small
// record whose declared size and length are bent by the second and third
// byte, and from the fourth byte on the rest of the input replaces
// ciphertext, at a block chosen by the first byte (to reach the decryption,
// the prefix check and the later pieces).
#include "settings/options_crypto_native.h"
#include "settings/options_file_format.h"
#include "settings/options_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace lvt::fuzz {

// Four pieces of one page, the last one short.
constexpr uint32_t kRecordSize = 3 * 4096 + 48;
constexpr uint32_t kPieceSize = 4096;

// AES as in the program; the key is the salt and passphrase bytes as they
// are, without PBKDF2.
class FastKeyCipher : public OpenSslOptionsCipher {
  public:
    bool DeriveKey(const uint8_t* password, size_t passwordSize, const uint8_t* salt,
                   size_t saltSize, uint32_t, uint8_t* key, size_t keySize) override {
        for (size_t i = 0; i < keySize; ++i) {
            key[i] = static_cast<uint8_t>(password[i % passwordSize] ^ salt[i % saltSize]);
        }
        return true;
    }
};

inline FastKeyCipher& Cipher() {
    static FastKeyCipher cipher;
    return cipher;
}

// A file of a record that reads: zero with a few set bytes, built once.
inline const std::vector<uint8_t>& WellFormedFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> plain(kRecordSize, 0);
        for (uint32_t i = 0; i < kOptionsPrefixSize; ++i) {
            plain[i] = static_cast<uint8_t>(i);
        }
        plain[5000] = 7; // a page that is not zero in the second piece
        std::vector<uint8_t> f(kOptionsDataOffset + kRecordSize);
        uint8_t headers[kOptionsDataOffset];
        BuildOptionsHeaders(kRecordSize, headers);
        std::memcpy(f.data(), headers, sizeof headers);
        uint8_t key[kOptionsKeyBytes];
        if (!DeriveOptionsKey(Cipher(), DefaultOptionsKeySettings(), key) ||
            !Cipher().Encrypt(key, plain.data(), plain.size(), f.data() + kOptionsDataOffset)) {
            std::abort();
        }
        return f;
    }();
    return file;
}

// The file an input stands for.
inline std::vector<uint8_t> FileOf(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] == 0) {
        return std::vector<uint8_t>(data + (size ? 1 : 0), data + size);
    }
    std::vector<uint8_t> f = WellFormedFile();
    if (size > 1) {
        uint32_t declared = kRecordSize + static_cast<int8_t>(data[1]) * 16u;
        if (data[1] & 0x80) {
            declared = kRecordSize + static_cast<int8_t>(data[1]); // not whole blocks
        }
        std::memcpy(f.data() + kOptionsFileHeaderSize + 4, &declared, 4);
    }
    if (size > 2) {
        const int delta = static_cast<int8_t>(data[2]);
        f.resize(static_cast<size_t>(static_cast<int>(f.size()) + delta), 0);
    }
    if (size > 3) {
        const size_t at = kOptionsDataOffset + (data[0] >> 1) * 16u * 7u;
        const size_t n = std::min(size - 3, f.size() > at ? f.size() - at : 0);
        std::memcpy(f.data() + at, data + 3, n);
    }
    return f;
}

inline OptionsFileServices Services(MemoryFileLayer& files) {
    OptionsFileServices s{files, Cipher(), DefaultOptionsKeySettings()};
    s.recordSize = kRecordSize;
    s.readPiece = kPieceSize;
    return s;
}

} // namespace lvt::fuzz
