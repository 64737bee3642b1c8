#pragma once
// OpenSSL (libcrypto) side of the options-file cipher, for the native build.
#include "settings/options_crypto.h"

namespace lvt {

class OpenSslOptionsCipher : public OptionsCipher {
  public:
    bool DeriveKey(const uint8_t* password, size_t passwordSize, const uint8_t* salt,
                   size_t saltSize, uint32_t iterations, uint8_t* key, size_t keySize) override;
    bool CiphertextSize(const uint8_t* key, const uint8_t* plain, size_t plainSize,
                        size_t* cipherSize) override;
    bool Encrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) override;
    bool Decrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) override;
};

} // namespace lvt
