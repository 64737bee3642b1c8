/*
 * Implements the options cipher with Windows CNG. Provider and AesKey own the algorithm and key
 * handles and close them on scope exit. A fresh AesKey is built for every operation, so each call
 * chains CBC from zero without passing a vector. RunCbc serves both Encrypt and Decrypt,
 * CiphertextSize asks CNG for the output size, and DeriveKey runs PBKDF2 on an HMAC SHA-256
 * provider.
 */
#include "settings/options_crypto_win32.h"

#include <windows.h>
#include <bcrypt.h>

#include <climits>

namespace lvt {

namespace {

constexpr size_t kKeyBytes = 32;

bool Ok(NTSTATUS status) {
    // Non-negative NTSTATUS values are success or informational codes; negative values are errors.
    return status >= 0;
}

// Algorithm provider, closed on scope exit.
class Provider {
  public:
    Provider(const wchar_t* algorithm, ULONG flags) {
        // A failed open leaves a null handle, which callers test through get() and the destructor
        // skips.
        if (!Ok(BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, flags))) {
            handle_ = nullptr;
        }
    }
    ~Provider() {
        if (handle_) {
            BCryptCloseAlgorithmProvider(handle_, 0);
        }
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

  private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// AES-256 key object in CBC mode. No initialisation vector is ever passed:
// a fresh key object chains from 16 zero bytes.
class AesKey {
  public:
    explicit AesKey(const uint8_t* key) : aes_(BCRYPT_AES_ALGORITHM, 0) {
        if (!aes_.get()) {
            return;
        }
        // The property value is the mode name as a wide string; sizeof of the literal counts its
        // bytes, including the terminating zero.
        auto mode = const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC);
        if (!Ok(BCryptSetProperty(aes_.get(), BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(mode),
                                  sizeof(BCRYPT_CHAIN_MODE_CBC), 0))) {
            return;
        }
        // kKeyBytes fixes the key at 32 bytes, AES-256, so the caller's key buffer must hold that
        // many.
        if (!Ok(BCryptGenerateSymmetricKey(aes_.get(), &key_, nullptr, 0, const_cast<PUCHAR>(key),
                                           kKeyBytes, 0))) {
            key_ = nullptr;
        }
    }
    ~AesKey() {
        if (key_) {
            BCryptDestroyKey(key_);
        }
    }
    AesKey(const AesKey&) = delete;
    AesKey& operator=(const AesKey&) = delete;
    BCRYPT_KEY_HANDLE get() const { return key_; }

  private:
    // aes_ is declared before key_, so the key object is destroyed before its provider is closed.
    Provider aes_;
    BCRYPT_KEY_HANDLE key_ = nullptr;
};

bool RunCbc(bool encrypt, const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) {
    if (size % 16 != 0 || size > ULONG_MAX) {
        return false;
    }
    AesKey aes(key);
    if (!aes.get()) {
        return false;
    }
    ULONG done = 0;
    const ULONG n = static_cast<ULONG>(size);
    // No padding flag is passed, so the output buffer is given the same n bytes as the input, and
    // done must reach exactly n.
    NTSTATUS status = encrypt ? BCryptEncrypt(aes.get(), const_cast<PUCHAR>(in), n, nullptr,
                                              nullptr, 0, out, n, &done, 0)
                              : BCryptDecrypt(aes.get(), const_cast<PUCHAR>(in), n, nullptr,
                                              nullptr, 0, out, n, &done, 0);
    return Ok(status) && done == n;
}

} // namespace

bool CngOptionsCipher::DeriveKey(const uint8_t* password, size_t passwordSize, const uint8_t* salt,
                                 size_t saltSize, uint32_t iterations, uint8_t* key,
                                 size_t keySize) {
    // iterations needs no upper check, because a uint32_t already fits the ULONG that CNG takes.
    if (passwordSize > ULONG_MAX || saltSize > ULONG_MAX || keySize > ULONG_MAX ||
        iterations == 0) {
        return false;
    }
    // The HMAC flag makes the SHA-256 provider usable as the pseudo-random function that PBKDF2
    // needs.
    Provider hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!hmac.get()) {
        return false;
    }
    return Ok(BCryptDeriveKeyPBKDF2(hmac.get(), const_cast<PUCHAR>(password),
                                    static_cast<ULONG>(passwordSize), const_cast<PUCHAR>(salt),
                                    static_cast<ULONG>(saltSize), iterations, key,
                                    static_cast<ULONG>(keySize), 0));
}

bool CngOptionsCipher::CiphertextSize(const uint8_t* key, const uint8_t* plain, size_t plainSize,
                                      size_t* cipherSize) {
    if (plainSize > ULONG_MAX) {
        return false;
    }
    AesKey aes(key);
    if (!aes.get()) {
        return false;
    }
    ULONG needed = 0;
    // A null output buffer of size zero makes BCryptEncrypt only report, in needed, how many bytes
    // it would write.
    if (!Ok(BCryptEncrypt(aes.get(), const_cast<PUCHAR>(plain), static_cast<ULONG>(plainSize),
                          nullptr, nullptr, 0, nullptr, 0, &needed, 0))) {
        return false;
    }
    *cipherSize = needed;
    return true;
}

bool CngOptionsCipher::Encrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) {
    return RunCbc(true, key, in, size, out);
}

bool CngOptionsCipher::Decrypt(const uint8_t* key, const uint8_t* in, size_t size, uint8_t* out) {
    return RunCbc(false, key, in, size, out);
}

} // namespace lvt
