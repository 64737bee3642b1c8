#pragma once
// The passphrase and salt of the options file. Every installation uses the
// same pair; a file can only be read with the pair that wrote it, so these two
// values are part of the file format and live only here.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr size_t kOptionsPassphraseChars = 16;
constexpr size_t kOptionsSaltBytes = 16;
constexpr size_t kOptionsKeyBytes = 32;
constexpr uint32_t kOptionsKeyIterations = 1000;

// Default passphrase: 16 UTF-16 characters, used without terminator.
constexpr char16_t OptionsPassphrase[kOptionsPassphraseChars + 1] = u"q2w9tkm3ra8cz1fy";

struct OptionsKeySettings {
    std::array<char16_t, kOptionsPassphraseChars> passphrase;
    std::array<uint8_t, kOptionsSaltBytes> salt;
};

// The 16-byte salt, built at run time from four 32-bit words (little-endian).
std::array<uint8_t, kOptionsSaltBytes> OptionsSalt();

// OptionsPassphrase and OptionsSalt().
OptionsKeySettings DefaultOptionsKeySettings();

// The passphrase as the key derivation takes it: UTF-16LE bytes, no terminator.
std::array<uint8_t, 2 * kOptionsPassphraseChars> PassphraseBytes(const OptionsKeySettings& key);

} // namespace lvt
