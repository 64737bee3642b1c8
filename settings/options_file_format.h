#pragma once
// Byte layout of "Options.lvt": a 1,028-byte file header, a 532-byte block
// header and the encrypted settings record.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr uint32_t kOptionsFileHeaderSize = 1028;
constexpr uint32_t kOptionsBlockHeaderSize = 532;
constexpr uint32_t kOptionsDataOffset = kOptionsFileHeaderSize + kOptionsBlockHeaderSize; // 1,560
// The stored part of the settings record, encrypted as a whole (604,597 blocks).
constexpr uint32_t kOptionsCipherSize = 9673552;
constexpr uint32_t kOptionsFileSize = kOptionsDataOffset + kOptionsCipherSize; // 9,675,112

// Offsets inside the record that the file logic itself touches.
constexpr uint32_t kOptionsPrefixSize = 16; // always 0x00..0x0F in memory after a read
constexpr uint32_t kOptionsSaveRequiredOffset = 9660162;
constexpr uint32_t kOptionsPageModifiedOffset = 9660163;
constexpr uint32_t kOptionsPageModifiedCount = 4;

// Both headers for a record of cipherSize encrypted bytes, total size included.
void BuildOptionsHeaders(uint32_t cipherSize, uint8_t (&headers)[kOptionsDataOffset]);

// The integrity check of the record: in reserved bytes of the file header,
// which earlier versions write as zero and never read, a tag and the CRC-32
// of the record as encrypted (prefix 0x00..0x0F). A file without the tag
// (written by an earlier version) is read without the check; with it, a
// damaged byte anywhere in the ciphertext makes the file unreadable instead
// of reading garbage into the settings.
constexpr uint32_t kOptionsCheckTag = 0x3143524C; // "LRC1"

// Adds size bytes to a CRC-32 (IEEE); start with 0.
uint32_t OptionsCrc32(uint32_t crc, const uint8_t* data, size_t size);

// Puts the tag and crc into the file header.
void SetOptionsCheck(uint8_t (&headers)[kOptionsDataOffset], uint32_t crc);

// The check the file header carries; false for a file without one.
bool DeclaredOptionsCheck(const uint8_t (&headers)[kOptionsDataOffset], uint32_t* crc);

// The size of the encrypted record that the block header declares.
uint32_t DeclaredCipherSize(const uint8_t (&headers)[kOptionsDataOffset]);

enum class OptionsLayoutCheck : uint8_t {
    Ok,
    BadDeclaredSize, // zero, not whole blocks, or not the size of the record
    Truncated,       // the file ends before the declared record does
    OverLong,        // bytes after the declared record
};

// Whether a file of fileSize bytes whose block header declares cipherSize can
// hold exactly one record.
// recordSize is the record's size (smaller only in tests and fuzz targets).
OptionsLayoutCheck CheckOptionsLayout(uint64_t fileSize, uint32_t cipherSize,
                                      uint32_t recordSize = kOptionsCipherSize);

// The record prefix is the sequence 0x00..0x0F, or all zero for a record that
// was saved before any file had been read. Anything else after decryption
// means a different passphrase or salt, or a damaged start of the file.
bool IsPlausibleRecordPrefix(const uint8_t* record);

// Sets the prefix to 0x00..0x0F and clears the four page-modified flags: what
// a record looks like in memory right after a read.
// A record of recordSize bytes has only the flags that lie inside it.
void NormaliseReadRecord(uint8_t* record, uint32_t recordSize = kOptionsCipherSize);

} // namespace lvt
