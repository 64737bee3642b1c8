#pragma once
// The two primitives of the options file behind one small interface, so that
// the file logic is the same in the native build (OpenSSL) and the Windows
// build (CNG), and so that tests can make each primitive fail.
#include <cstddef>
#include <cstdint>

namespace lvt {

class OptionsCipher {
  public:
    virtual ~OptionsCipher() = default;

    // PBKDF2 with HMAC-SHA-256.
    virtual bool DeriveKey(const uint8_t* password, size_t passwordSize, const uint8_t* salt,
                           size_t saltSize, uint32_t iterations, uint8_t* key, size_t keySize) = 0;

    // AES-256-CBC without padding, the chain starting from 16 zero bytes. The
    // key is 32 bytes, size a multiple of 16; in and out may be the same buffer.
    virtual bool CiphertextSize(const uint8_t* key, const uint8_t* plain, size_t plainSize,
                                size_t* cipherSize) = 0;
    virtual bool Encrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) = 0;
    virtual bool Decrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) = 0;
};

} // namespace lvt
