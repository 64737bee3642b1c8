#pragma once
// Known answers for the options-file cipher, shared by the native test
// (OpenSSL) and the Windows adapter test under Wine (CNG), so that both
// builds are proven to write the same files. The expected bytes were computed
// independently with the openssl command-line tool (kdf PBKDF2, enc
// -aes-256-cbc -nopad with a zero IV).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "settings/options_crypto.h"
#include "settings/options_key.h"
#include "settings/options_store.h"

namespace lvt::kat {

using Bytes = std::vector<uint8_t>;

inline Bytes Ascii(const char* s) {
    return Bytes(s, s + std::char_traits<char>::length(s));
}

struct Pbkdf2Case {
    const char* name;
    Bytes password;
    Bytes salt;
    uint32_t iterations;
    Bytes expected;
};

inline std::vector<Pbkdf2Case> Pbkdf2Cases() {
    return {
        // RFC 7914, section 11.
        {"rfc7914",
         Ascii("passwd"),
         Ascii("salt"),
         1,
         {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91, 0xc2, 0x25,
          0x44, 0xb6, 0x05, 0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde, 0x04, 0x65, 0xe6, 0x8b,
          0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc, 0x49, 0xca, 0x9c, 0xcc, 0xf1, 0x79, 0xb6,
          0x45, 0x99, 0x16, 0x64, 0xb3, 0x9d, 0x77, 0xef, 0x31, 0x7c, 0x71, 0xb8, 0x45,
          0xb1, 0xe3, 0x0b, 0xd5, 0x09, 0x11, 0x20, 0x41, 0xd3, 0xa1, 0x97, 0x83}},
    };
}

// The key of every options file: default passphrase as UTF-16LE, the salt.
inline const Bytes& OptionsFileKey() {
    static const Bytes key = {0x64, 0xF2, 0x9D, 0x18, 0x30, 0x7B, 0x25, 0xEF, 0xDF, 0x2C, 0x81,
                              0xBF, 0xFB, 0x27, 0x95, 0x92, 0xCF, 0xD9, 0x3C, 0x51, 0x79, 0x71,
                              0x6F, 0x04, 0xE1, 0xBF, 0x1C, 0x88, 0x9D, 0xCB, 0xF1, 0x8D};
    return key;
}

// Plaintext 0x00..0x2F (three blocks) under OptionsFileKey, zero chain start.
inline Bytes SmallPlaintext() {
    Bytes p(48);
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = static_cast<uint8_t>(i);
    }
    return p;
}

inline const Bytes& SmallCiphertext() {
    static const Bytes c = {0x54, 0x00, 0xd2, 0x0c, 0xe8, 0x82, 0xd3, 0x88, 0xfd, 0x0a, 0xd8, 0x32,
                            0x0a, 0x4a, 0x70, 0xf5, 0x90, 0xda, 0x53, 0xd4, 0x9f, 0x35, 0xfc, 0x42,
                            0x28, 0x31, 0x0a, 0x5c, 0x37, 0x46, 0xba, 0x68, 0x23, 0xe0, 0x0f, 0xc5,
                            0x93, 0xc1, 0x2a, 0x8c, 0x3c, 0xa4, 0xe2, 0x38, 0x44, 0xa0, 0xad, 0xc7};
    return c;
}

// Runs every known answer against one cipher implementation.
inline void ExpectKnownAnswers(OptionsCipher& cipher) {
    for (const Pbkdf2Case& c : Pbkdf2Cases()) {
        Bytes out(c.expected.size());
        ASSERT_TRUE(cipher.DeriveKey(c.password.data(), c.password.size(), c.salt.data(),
                                     c.salt.size(), c.iterations, out.data(), out.size()))
            << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }

    uint8_t key[kOptionsKeyBytes];
    ASSERT_TRUE(DeriveOptionsKey(cipher, DefaultOptionsKeySettings(), key));
    EXPECT_EQ(Bytes(key, key + sizeof key), OptionsFileKey());

    const Bytes plain = SmallPlaintext();
    size_t size = 0;
    ASSERT_TRUE(cipher.CiphertextSize(key, plain.data(), plain.size(), &size));
    EXPECT_EQ(size, plain.size());
    Bytes enc(plain.size());
    ASSERT_TRUE(cipher.Encrypt(key, plain.data(), plain.size(), enc.data()));
    EXPECT_EQ(enc, SmallCiphertext());

    // In place, as the reader decrypts.
    Bytes dec = SmallCiphertext();
    ASSERT_TRUE(cipher.Decrypt(key, dec.data(), dec.size(), dec.data()));
    EXPECT_EQ(dec, plain);

    // Without padding a partial block is refused.
    EXPECT_FALSE(cipher.Encrypt(key, plain.data(), 20, enc.data()));
}

} // namespace lvt::kat
