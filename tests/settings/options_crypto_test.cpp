/*
 * Runs the shared known-answer checks against the OpenSSL cipher, then pins the default key
 * settings: the salt and the passphrase bytes that key derivation reads.
 */
#include "settings/options_crypto_native.h"
#include "tests/settings/options_kat.h"

namespace lvt {

TEST(OptionsCipherOpenSsl, KnownAnswers) {
    OpenSslOptionsCipher cipher;
    kat::ExpectKnownAnswers(cipher);
}

TEST(OptionsKey, SaltAndPassphraseBytes) {
    const OptionsKeySettings key = DefaultOptionsKeySettings();
    const std::array<uint8_t, 16> salt = {0x3b, 0x1c, 0x5a, 0x6e, 0x07, 0xe2, 0xd4, 0x91,
                                          0xa5, 0xb6, 0x08, 0x3f, 0x91, 0x2d, 0x7e, 0xc4};
    EXPECT_EQ(key.salt, salt);
    // Bytes 1 and 31 are zero because the passphrase is taken as UTF-16LE.
    const auto pass = PassphraseBytes(key);
    EXPECT_EQ(pass[0], 'q');
    EXPECT_EQ(pass[1], 0);
    EXPECT_EQ(pass[30], 'y');
    EXPECT_EQ(pass[31], 0);
}

} // namespace lvt
