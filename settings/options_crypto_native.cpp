/*
 * Implements the options cipher with OpenSSL: PBKDF2 with HMAC-SHA-256 derives the key, and
 * AES-256-CBC runs both directions in RunCbc. That step has padding turned off and chains from an
 * all-zero start. Ciphertext is always as long as the plaintext, so CiphertextSize only checks for
 * a block multiple.
 */
#include "settings/options_crypto_native.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace lvt {

namespace {

constexpr size_t kBlock = 16;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

bool RunCbc(bool encrypt, const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) {
    // OpenSSL takes lengths as int, so larger sizes are refused instead of cast; without padding,
    // a size that is not a multiple of 16 could not be processed.
    if (size % kBlock != 0 || size > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    const uint8_t iv[kBlock] = {};
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return false;
    }
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(size)) != 1) {
        return false;
    }
    int tail = 0;
    // With padding off, the final call writes nothing, but it fails if a partial block is left, so
    // it still has to run.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1) {
        return false;
    }
    // Example: 32 bytes in give written 32 and tail 0; any other sum means the output was not
    // fully filled.
    return static_cast<size_t>(written) + static_cast<size_t>(tail) == size;
}

} // namespace

bool OpenSslOptionsCipher::DeriveKey(const uint8_t* password, size_t passwordSize,
                                     const uint8_t* salt, size_t saltSize, uint32_t iterations,
                                     uint8_t* key, size_t keySize) {
    // Every size is handed to OpenSSL as int, hence the INT_MAX limits; zero iterations are
    // refused.
    if (passwordSize > INT_MAX || saltSize > INT_MAX || keySize > INT_MAX || iterations == 0 ||
        iterations > INT_MAX) {
        return false;
    }
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password),
                             static_cast<int>(passwordSize), salt, static_cast<int>(saltSize),
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(keySize),
                             key) == 1;
}

// Key and plaintext are not needed: without padding the size does not change, so 48 bytes in means
// 48 bytes out.
bool OpenSslOptionsCipher::CiphertextSize(const uint8_t*, const uint8_t*, size_t plainSize,
                                          size_t* cipherSize) {
    if (plainSize % kBlock != 0) {
        return false;
    }
    *cipherSize = plainSize;
    return true;
}

bool OpenSslOptionsCipher::Encrypt(const uint8_t* key, const uint8_t* in, size_t size,
                                   uint8_t* out) {
    return RunCbc(true, key, in, size, out);
}

bool OpenSslOptionsCipher::Decrypt(const uint8_t* key, const uint8_t* in, size_t size,
                                   uint8_t* out) {
    return RunCbc(false, key, in, size, out);
}

} // namespace lvt
