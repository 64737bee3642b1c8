/*
 * Writes and reads the fixed fields of the two options-file headers, as little-endian 32-bit
 * values and UTF-16LE names, and runs the checks on the record. Those checks are the tag plus
 * CRC-32 integrity field, the size match between file and record, and the expected 16-byte prefix.
 * BuildOptionsHeaders zeroes everything first, so SetOptionsCheck must be called after it to add
 * the check.
 */
#include "settings/options_file_format.h"

#include <cstring>

namespace lvt {

namespace {

// The bytes are little-endian whatever the host order: 0x11223344 is written as 44 33 22 11.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Writes text with its terminating zero as UTF-16LE.
void PutText(uint8_t* at, const char16_t* text) {
    size_t i = 0;
    // The do-while writes the terminating zero too: u"1.0" takes 8 bytes at offsets 4 to 11,
    // ending just before the check tag at 12.
    do {
        at[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        at[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    } while (text[i++] != 0);
}

// File header fields.
constexpr size_t kTotalSizeAt = 0;
constexpr size_t kVersionAt = 4;
constexpr size_t kFileNameAt = 516;
constexpr size_t kCheckTagAt = 12;
constexpr size_t kCheckAt = 16;
// Block header fields, relative to the block header.
constexpr size_t kBlockSizeAt = 0;
constexpr size_t kCipherSizeAt = 4;
constexpr size_t kBlockNameAt = 20;

} // namespace

void BuildOptionsHeaders(uint32_t cipherSize, uint8_t (&headers)[kOptionsDataOffset]) {
    // Zeroing first keeps all reserved bytes, including the check fields, at zero until
    // SetOptionsCheck fills them.
    std::memset(headers, 0, sizeof headers);
    // Example: the full record gives a total of 1,560 + 9,673,552 = 9,675,112.
    PutU32(headers + kTotalSizeAt, kOptionsDataOffset + cipherSize);
    PutText(headers + kVersionAt, u"1.0");
    PutText(headers + kFileNameAt, u"Options.lvt");
    uint8_t* block = headers + kOptionsFileHeaderSize;
    PutU32(block + kBlockSizeAt, kOptionsBlockHeaderSize);
    PutU32(block + kCipherSizeAt, cipherSize);
    PutText(block + kBlockNameAt, u"Optionsdata");
}

uint32_t OptionsCrc32(uint32_t crc, const uint8_t* data, size_t size) {
    // The table is built once, on the first call; each entry is its byte's remainder after eight
    // shift steps with the reflected polynomial.
    static const auto table = [] {
        struct Table {
            uint32_t v[256];
        } t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t.v[i] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit lets a result be passed back in to continue over more data;
    // starting from 0 gives the standard CRC-32.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table.v[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void SetOptionsCheck(uint8_t (&headers)[kOptionsDataOffset], uint32_t crc) {
    PutU32(headers + kCheckTagAt, kOptionsCheckTag);
    PutU32(headers + kCheckAt, crc);
}

bool DeclaredOptionsCheck(const uint8_t (&headers)[kOptionsDataOffset], uint32_t* crc) {
    if (GetU32(headers + kCheckTagAt) != kOptionsCheckTag) {
        return false;
    }
    *crc = GetU32(headers + kCheckAt);
    return true;
}

uint32_t DeclaredCipherSize(const uint8_t (&headers)[kOptionsDataOffset]) {
    return GetU32(headers + kOptionsFileHeaderSize + kCipherSizeAt);
}

OptionsLayoutCheck CheckOptionsLayout(uint64_t fileSize, uint32_t cipherSize, uint32_t recordSize) {
    // Only a whole record is accepted: a shorter one would overwrite the start
    // of the live record and leave the rest as it was.
    if (cipherSize != recordSize) {
        return OptionsLayoutCheck::BadDeclaredSize;
    }
    // The sum is done in 64 bits so that 1,560 plus a declared size near 4 GiB cannot wrap around.
    const uint64_t expected = uint64_t{kOptionsDataOffset} + cipherSize;
    if (fileSize < expected) {
        return OptionsLayoutCheck::Truncated;
    }
    if (fileSize > expected) {
        return OptionsLayoutCheck::OverLong;
    }
    return OptionsLayoutCheck::Ok;
}

bool IsPlausibleRecordPrefix(const uint8_t* record) {
    bool sequence = true;
    bool zero = true;
    for (uint32_t i = 0; i < kOptionsPrefixSize; ++i) {
        // Both forms are tested in one pass over the first 16 bytes, so the record must be at
        // least that long.
        sequence = sequence && record[i] == i;
        zero = zero && record[i] == 0;
    }
    return sequence || zero;
}

void NormaliseReadRecord(uint8_t* record, uint32_t recordSize) {
    for (uint32_t i = 0; i < kOptionsPrefixSize; ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    // The flags end at 9,660,163 + 4 = 9,660,167 bytes, so a smaller test record skips the
    // clearing.
    if (recordSize >= kOptionsPageModifiedOffset + kOptionsPageModifiedCount) {
        std::memset(record + kOptionsPageModifiedOffset, 0, kOptionsPageModifiedCount);
    }
}

} // namespace lvt
