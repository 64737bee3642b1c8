/*
 * Builds the fixed key material for the options file. OptionsSalt unpacks four 32-bit words into
 * 16 bytes, DefaultOptionsKeySettings pairs that salt with the built-in passphrase, and
 * PassphraseBytes turns a passphrase into the UTF-16LE bytes that the key derivation takes.
 */
#include "settings/options_key.h"

namespace lvt {

namespace {

// Changing any of these makes every existing options file unreadable.
constexpr uint32_t kSaltWords[4] = {0x6E5A1C3Bu, 0x91D4E207u, 0x3F08B6A5u, 0xC47E2D91u};

} // namespace

std::array<uint8_t, kOptionsSaltBytes> OptionsSalt() {
    std::array<uint8_t, kOptionsSaltBytes> salt{};
    for (size_t w = 0; w < 4; ++w) {
        for (size_t b = 0; b < 4; ++b) {
            // Byte 4w+b takes bits 8b to 8b+7 of word w, lowest byte first: a word 0x11223344
            // gives 44 33 22 11.
            salt[4 * w + b] = static_cast<uint8_t>(kSaltWords[w] >> (8 * b));
        }
    }
    return salt;
}

OptionsKeySettings DefaultOptionsKeySettings() {
    OptionsKeySettings key{};
    for (size_t i = 0; i < kOptionsPassphraseChars; ++i) {
        key.passphrase[i] = OptionsPassphrase[i];
    }
    key.salt = OptionsSalt();
    return key;
}

std::array<uint8_t, 2 * kOptionsPassphraseChars> PassphraseBytes(const OptionsKeySettings& key) {
    std::array<uint8_t, 2 * kOptionsPassphraseChars> bytes{};
    for (size_t i = 0; i < kOptionsPassphraseChars; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(key.passphrase[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(key.passphrase[i] >> 8);
    }
    return bytes;
}

} // namespace lvt
