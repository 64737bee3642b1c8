/*
 * Reads and writes the options record as an encrypted file. A save gets the key, copies the record
 * into a cipher buffer with its prefix rewritten, and computes a CRC. It then encrypts in place
 * and writes the headers and ciphertext under a temporary name that replaces the file. A read
 * checks the headers and layout, then decrypts either whole into a separate buffer or piece by
 * piece into a zero record. It rejects an implausible prefix or a CRC mismatch and normalises the
 * result. An OptionsWorkspace, when given, lends a reusable buffer and a cached key.
 */
#include "settings/options_store.h"

#include "settings/options_file_format.h"
#include "settings/lvt_options.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <bitset>
#include <new>

namespace lvt {

// These asserts tie the in-memory LVT_Options layout to the file-format constants, so that the
// record can be treated as raw bytes; a changed field size stops the build instead of producing
// unreadable files.
static_assert(sizeof(LVT_Options) == kOptionsCipherSize, "the file holds the whole record");
static_assert(offsetof(LVT_Options, SaveRequired) == kOptionsSaveRequiredOffset, "SaveRequired");
static_assert(offsetof(LVT_Options, PageModified) == kOptionsPageModifiedOffset, "PageModified");
static_assert(sizeof(LVT_Options::PageModified) == kOptionsPageModifiedCount, "PageModified");
static_assert(sizeof(LVT_Options::reserved0000) == kOptionsPrefixSize, "prefix");

namespace {

struct MessageText {
    OptionsMessage message;
    const char16_t* text;
};

// OptionsMessageText searches this table linearly; a message missing from it yields an empty text.
constexpr MessageText kMessageTexts[] = {
    {OptionsMessage::None, u""},
    {OptionsMessage::LesenBinOpt, u"LesenBIN_OPT"},
    {OptionsMessage::SchreibenBinOpt, u"SchreibenBIN_OPT"},
    {OptionsMessage::Readfile1, u"Readfile1"},
    {OptionsMessage::Decrypt1, u"Decrypt1"},
    {OptionsMessage::Decrypt2, u"Decrypt2"},
    {OptionsMessage::Encrypt1, u"Encrypt1"},
    {OptionsMessage::Encrypt2, u"Encrypt2"},
    {OptionsMessage::Encrypt3, u"Encrypt3"},
    {OptionsMessage::Encrypt4, u"Encrypt4"},
};

// Cipher buffers are 16-byte aligned; allocation and deletion must pass the same alignment, which
// AllocateAligned and AlignedBufferDelete share through this constant.
constexpr std::align_val_t kAlign{16};

OptionsReadResult ReadFailure(OptionsReadStatus status, OptionsMessage message) {
    return {status, message};
}

// Writes the headers and the ciphertext under the temporary name and puts the
// file in place. Any failure removes the temporary file and keeps path as it was.
bool WriteOptionsFile(OptionsFileLayer& files, const std::u16string& path, uint32_t tempToken,
                      const uint8_t* ciphertext, uint32_t size, uint32_t check) {
    uint8_t headers[kOptionsDataOffset];
    BuildOptionsHeaders(size, headers);
    // The CRC is stored in headers built for size, so it travels with the ciphertext it covers.
    SetOptionsCheck(headers, check);
    // Saves run on one thread; the counter makes each save's name its own.
    static uint32_t saves = 0;
    // With token T, the first save uses T + 0x9E3779B9 and the second T + 2·0x9E3779B9 (wrapping
    // at 2^32), so consecutive saves in one run get different temporary names.
    const std::u16string temp = OptionsTempPath(path, tempToken + ++saves * 0x9E3779B9u);
    std::unique_ptr<OptionsOutputFile> out = files.Create(temp);
    if (!out) {
        return false;
    }
    // The file header and block header come from the one array and are written back to back,
    // followed by the ciphertext.
    bool ok = out->Write(headers, kOptionsFileHeaderSize) &&
              out->Write(headers + kOptionsFileHeaderSize, kOptionsBlockHeaderSize) &&
              out->Write(ciphertext, size) && out->Flush();
    // Close runs even after a failed write, and a failed Close also fails the save.
    ok = out->Close() && ok;
    // The output file is released before Replace moves it over path.
    out.reset();
    if (ok && files.Replace(temp, path)) {
        return true;
    }
    // This runs after a failed write and also after a failed Replace; path keeps its previous
    // content either way.
    files.Remove(temp);
    return false;
}

// The cipher buffer of one read or save: the workspace's when there is one,
// otherwise a buffer of its own for this call.
class CipherBuffer {
  public:
    // The workspace buffer holds kOptionsCipherSize bytes, so only requests up to that size use
    // it. Any other request allocates its own buffer, which is null when allocation fails, and
    // get() then returns null.
    explicit CipherBuffer(OptionsWorkspace* workspace, uint32_t size = kOptionsCipherSize) {
        if (workspace && size <= kOptionsCipherSize) {
            data_ = workspace->Buffer();
        } else {
            own_ = AllocateAligned(size);
            data_ = own_.get();
        }
    }
    uint8_t* get() const { return data_; }

  private:
    AlignedBuffer own_;
    uint8_t* data_ = nullptr;
};

// With a workspace, the key is derived once and reused while the passphrase and salt stay the
// same; without one, it is derived on every call.
bool OptionsKey(const OptionsFileServices& services, uint8_t (&aesKey)[kOptionsKeyBytes]) {
    if (services.workspace) {
        return services.workspace->Key(services.cipher, services.key, aesKey);
    }
    return DeriveOptionsKey(services.cipher, services.key, aesKey);
}

// Encrypts the record into buffer, the first 16 bytes as 0x00..0x0F. Returns
// None or the message of the failing step (Encrypt2 or Encrypt4).
OptionsMessage EncryptOptions(OptionsCipher& cipher, const uint8_t (&aesKey)[kOptionsKeyBytes],
                              const uint8_t* record, uint8_t* buffer, uint32_t* check) {
    size_t cipherSize = 0;
    // Without padding the ciphertext is exactly as long as the record.
    if (!cipher.CiphertextSize(aesKey, record, kOptionsCipherSize, &cipherSize) ||
        cipherSize != kOptionsCipherSize) {
        return OptionsMessage::Encrypt2;
    }
    // The file always carries the prefix a record has in memory after a read,
    // so whatever stands in the reserved prefix, the file reads back.
    std::memcpy(buffer, record, kOptionsCipherSize);
    // The CRC is taken over this rewritten plaintext, which is exactly what a read decrypts, so
    // reader and writer compute it over the same bytes. The caller's record keeps its own prefix.
    for (uint32_t i = 0; i < kOptionsPrefixSize; ++i) {
        buffer[i] = static_cast<uint8_t>(i);
    }
    *check = OptionsCrc32(0, buffer, kOptionsCipherSize);
    // Encryption happens in place in the buffer; the record itself is never touched.
    if (!cipher.Encrypt(aesKey, buffer, kOptionsCipherSize, buffer)) {
        return OptionsMessage::Encrypt4;
    }
    return OptionsMessage::None;
}

OptionsMessage EncryptAndWrite(const OptionsFileServices& services, const std::u16string& path,
                               const uint8_t* record) {
    uint8_t aesKey[kOptionsKeyBytes];
    if (!OptionsKey(services, aesKey)) {
        return OptionsMessage::Encrypt1;
    }
    const CipherBuffer buffer(services.workspace);
    if (!buffer.get()) {
        return OptionsMessage::Encrypt3;
    }
    uint32_t check = 0;
    const OptionsMessage failed =
        EncryptOptions(services.cipher, aesKey, record, buffer.get(), &check);
    if (failed != OptionsMessage::None) {
        return failed;
    }
    if (!WriteOptionsFile(services.files, path, services.tempToken, buffer.get(),
                          kOptionsCipherSize, check)) {
        return OptionsMessage::SchreibenBinOpt;
    }
    return OptionsMessage::None;
}

} // namespace

const char16_t* OptionsMessageText(OptionsMessage message) {
    for (const MessageText& m : kMessageTexts) {
        if (m.message == message) {
            return m.text;
        }
    }
    return u"";
}

// For example, unique 0x1A2B gives path + ".00001a2b.tmp": eight lowercase hex digits, highest
// nibble first, which is the form IsOptionsTempFileName accepts.
std::u16string OptionsTempPath(const std::u16string& path, uint32_t unique) {
    std::u16string temp = path + u".";
    for (int shift = 28; shift >= 0; shift -= 4) {
        temp += u"0123456789abcdef"[(unique >> shift) & 0xF];
    }
    return temp + u".tmp";
}

bool IsOptionsTempFileName(std::u16string_view name) {
    constexpr std::u16string_view kStart = u"options.lvt.";
    constexpr std::u16string_view kEnd = u".tmp";
    // The shortest accepted name is "options.lvt.tmp", 12 + 4 − 1 = 15 characters, because its
    // single dot serves as both the end of kStart and the start of kEnd.
    if (name.size() < kStart.size() + kEnd.size() - 1) {
        return false;
    }
    // Only ASCII A–Z are folded, which is enough for the letters these names contain.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    auto same = [&](std::u16string_view part, std::u16string_view want) {
        for (size_t i = 0; i < want.size(); ++i) {
            if (lower(part[i]) != want[i]) {
                return false;
            }
        }
        return true;
    };
    // "Options.lvt.tmp" (earlier versions) or "Options.lvt.<hex>.tmp".
    if (name.size() == kStart.size() + kEnd.size() - 1) {
        return same(name, u"options.lvt.tmp");
    }
    // A longer name needs the start and end to match regardless of case, with exactly eight hex
    // digits of either case between them (24 characters in all). "Options.LVT.00ab12CD.TMP"
    // matches, while "options.lvt.abc.tmp" fails the length test.
    if (!same(name.substr(0, kStart.size()), kStart) ||
        !same(name.substr(name.size() - kEnd.size()), kEnd)) {
        return false;
    }
    const std::u16string_view middle =
        name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    if (middle.size() != 8) {
        return false;
    }
    for (char16_t c : middle) {
        if (std::u16string_view(u"0123456789abcdef").find(lower(c)) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

void AlignedBufferDelete::operator()(uint8_t* p) const {
    operator delete[](p, kAlign);
}

AlignedBuffer AllocateAligned(size_t size) {
    // The nothrow form returns null instead of throwing, and every caller tests the result.
    return AlignedBuffer(static_cast<uint8_t*>(operator new[](size, kAlign, std::nothrow)));
}

bool DeriveOptionsKey(OptionsCipher& cipher, const OptionsKeySettings& key,
                      uint8_t (&aesKey)[kOptionsKeyBytes]) {
    const auto password = PassphraseBytes(key);
    return cipher.DeriveKey(password.data(), password.size(), key.salt.data(), key.salt.size(),
                            kOptionsKeyIterations, aesKey, kOptionsKeyBytes);
}

uint8_t* OptionsWorkspace::Buffer() {
    if (!buffer_) {
        buffer_ = AllocateAligned(kOptionsCipherSize);
    }
    return buffer_.get();
}

bool OptionsWorkspace::Key(OptionsCipher& cipher, const OptionsKeySettings& key,
                           uint8_t (&aesKey)[kOptionsKeyBytes]) {
    // The cached key is reused only when the passphrase and salt equal those it was derived from.
    const bool same = haveKey_ && key.passphrase == keyOf_.passphrase && key.salt == keyOf_.salt;
    if (!same) {
        // The cache is marked invalid before deriving, so a failed derivation leaves no stale key
        // marked usable.
        haveKey_ = false;
        if (!DeriveOptionsKey(cipher, key, aesKey_)) {
            return false;
        }
        keyOf_ = key;
        haveKey_ = true;
    }
    std::memcpy(aesKey, aesKey_, sizeof aesKey_);
    return true;
}

void OptionsWorkspace::Release() {
    buffer_.reset();
    haveKey_ = false;
    // The cached key bytes are zeroed so they do not stay in memory after release.
    std::memset(aesKey_, 0, sizeof aesKey_);
}

namespace {

constexpr OptionsReadResult kRead = {OptionsReadStatus::Read, OptionsMessage::None};

// The integrity check a file declares, if any.
struct RecordCheck {
    bool present = false;
    uint32_t crc = 0;
};

constexpr OptionsReadResult kDamaged = {OptionsReadStatus::Damaged, OptionsMessage::Decrypt2};

// Opens the file and checks its headers; on success *size is the size of
// the ciphertext that follows them and *check what the header declares.
OptionsReadResult OpenOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  std::unique_ptr<OptionsInputFile>& in, uint32_t* size,
                                  RecordCheck* check) {
    in = services.files.OpenRead(path);
    if (!in) {
        return ReadFailure(OptionsReadStatus::NoFile, OptionsMessage::LesenBinOpt);
    }
    uint64_t fileSize = 0;
    uint8_t headers[kOptionsDataOffset];
    if (!in->Size(&fileSize)) {
        return ReadFailure(OptionsReadStatus::ReadFailed, OptionsMessage::Readfile1);
    }
    // A file shorter than the headers is rejected before any header bytes are read.
    if (fileSize < kOptionsDataOffset) {
        return ReadFailure(OptionsReadStatus::BadLayout, OptionsMessage::Readfile1);
    }
    if (!in->ReadAt(0, headers, sizeof headers)) {
        return ReadFailure(OptionsReadStatus::ReadFailed, OptionsMessage::Readfile1);
    }
    *size = DeclaredCipherSize(headers);
    check->present = DeclaredOptionsCheck(headers, &check->crc);
    if (CheckOptionsLayout(fileSize, *size, services.recordSize) != OptionsLayoutCheck::Ok) {
        return ReadFailure(OptionsReadStatus::BadLayout, OptionsMessage::Readfile1);
    }
    return kRead;
}

constexpr size_t kPageSize = 4096;
// The static assert requires kOptionsReadPiece to be a whole number of pages and a page to be a
// whole number of 16-byte cipher blocks.
static_assert(kOptionsReadPiece % kPageSize == 0 && kPageSize % 16 == 0, "pieces of whole pages");

bool IsZero(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            return false;
        }
    }
    return true;
}

// The pages of the record that a read into a zero record has written; a
// fixed set, so that noting a page never allocates.
using WrittenPages = std::bitset<(kOptionsCipherSize + kPageSize - 1) / kPageSize>;

// Writes the pages of one decrypted piece that are not zero into the record
// and notes them.
void StorePiece(const uint8_t* piece, size_t offset, size_t size, uint8_t* record,
                WrittenPages& written) {
    // All-zero pages are skipped, since the record already holds zeros there and they need no
    // undoing; the last page of a piece may be shorter than kPageSize.
    for (size_t at = 0; at < size; at += kPageSize) {
        const size_t n = size - at < kPageSize ? size - at : kPageSize;
        if (!IsZero(piece + at, n)) {
            std::memcpy(record + offset + at, piece + at, n);
            written.set((offset + at) / kPageSize);
        }
    }
}

// CBC decryption of one piece: the cipher chains each call from zero, so the
// first block is corrected with the last ciphertext block of the piece before.
bool DecryptPiece(OptionsCipher& cipher, const uint8_t (&aesKey)[kOptionsKeyBytes], uint8_t* piece,
                  size_t size, uint8_t (&chain)[16]) {
    // The last ciphertext block is saved before the in-place decryption overwrites it, because the
    // next piece chains from it. The piece must be at least 16 bytes long.
    uint8_t last[16];
    std::memcpy(last, piece + size - 16, 16);
    if (!cipher.Decrypt(aesKey, piece, size, piece)) {
        return false;
    }
    // The first piece XORs with zeros and stays unchanged. For each later piece, the first block
    // XORs with the previous piece's last ciphertext block, giving the same plaintext as one CBC
    // pass over the whole file.
    for (size_t i = 0; i < 16; ++i) {
        piece[i] ^= chain[i];
    }
    std::memcpy(chain, last, 16);
    return true;
}

OptionsReadResult ReadPieces(const OptionsFileServices& services, OptionsInputFile& in,
                             uint32_t size, const RecordCheck& check, uint8_t* record,
                             WrittenPages& written) {
    uint8_t aesKey[kOptionsKeyBytes];
    if (!OptionsKey(services, aesKey)) {
        return ReadFailure(OptionsReadStatus::KeyFailed, OptionsMessage::Decrypt1);
    }
    const size_t pieceSize = services.readPiece;
    const AlignedBuffer piece = AllocateAligned(pieceSize);
    if (!piece) {
        // An allocation failure carries no message for the user, only this line on stderr.
        std::fputs("Error allocating memory\n", stderr);
        return ReadFailure(OptionsReadStatus::OutOfMemory, OptionsMessage::None);
    }
    uint8_t chain[16] = {};
    uint32_t crc = 0;
    for (size_t offset = 0; offset < size; offset += pieceSize) {
        const size_t n = size - offset < pieceSize ? size - offset : pieceSize;
        if (!in.ReadAt(kOptionsDataOffset + offset, piece.get(), n)) {
            return ReadFailure(OptionsReadStatus::ReadFailed, OptionsMessage::Readfile1);
        }
        if (!DecryptPiece(services.cipher, aesKey, piece.get(), n, chain)) {
            return ReadFailure(OptionsReadStatus::DecryptFailed, OptionsMessage::Decrypt2);
        }
        // Only the first piece holds the record's prefix. A wrong key is caught here before
        // anything is stored or any further piece is read.
        if (offset == 0 && !IsPlausibleRecordPrefix(piece.get())) {
            return ReadFailure(OptionsReadStatus::WrongKey, OptionsMessage::Decrypt2);
        }
        // The CRC runs across the pieces over the plaintext, matching the single pass
        // EncryptOptions made over the whole buffer.
        if (check.present) {
            crc = OptionsCrc32(crc, piece.get(), n);
        }
        // Pages reach the record before the CRC is known; if a later step fails, the caller zeroes
        // them again.
        StorePiece(piece.get(), offset, n, record, written);
    }
    // A file that decrypts completely but whose CRC differs is reported as Damaged, and its
    // written pages are then cleared by the caller.
    return check.present && crc != check.crc ? kDamaged : kRead;
}

} // namespace

OptionsReadResult ReadOptionsFileIntoZeroRecord(const OptionsFileServices& services,
                                                const std::u16string& path, uint8_t* record) {
    std::unique_ptr<OptionsInputFile> in;
    uint32_t size = 0;
    RecordCheck check;
    const OptionsReadResult opened = OpenOptionsFile(services, path, in, &size, &check);
    if (opened.status != OptionsReadStatus::Read) {
        return opened;
    }
    WrittenPages written;
    const OptionsReadResult r = ReadPieces(services, *in, size, check, record, written);
    if (r.status != OptionsReadStatus::Read) {
        // Only pages noted as written are cleared, the last one up to size. For example, with size
        // 10000, page 2 at offset 8192 clears min(4096, 1808) = 1808 bytes.
        for (size_t page = 0; page < written.size(); ++page) {
            const size_t offset = page * kPageSize;
            if (written.test(page)) {
                std::memset(record + offset, 0, std::min<size_t>(kPageSize, size - offset));
            }
        }
        return r;
    }
    // Normalisation happens only after a complete, checked read.
    NormaliseReadRecord(record, services.recordSize);
    return kRead;
}

OptionsReadResult ReadOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  uint8_t* record) {
    std::unique_ptr<OptionsInputFile> in;
    uint32_t size = 0;
    RecordCheck check;
    const OptionsReadResult opened = OpenOptionsFile(services, path, in, &size, &check);
    if (opened.status != OptionsReadStatus::Read) {
        return opened;
    }
    // Decrypted apart from the record, which changes only when all went well.
    const CipherBuffer buffer(services.workspace, services.recordSize);
    if (!buffer.get()) {
        std::fputs("Error allocating memory\n", stderr);
        return ReadFailure(OptionsReadStatus::OutOfMemory, OptionsMessage::None);
    }
    if (!in->ReadAt(kOptionsDataOffset, buffer.get(), size)) {
        return ReadFailure(OptionsReadStatus::ReadFailed, OptionsMessage::Readfile1);
    }
    // The file is closed before key derivation and decryption, since nothing more is read from it.
    in.reset();
    uint8_t aesKey[kOptionsKeyBytes];
    if (!OptionsKey(services, aesKey)) {
        return ReadFailure(OptionsReadStatus::KeyFailed, OptionsMessage::Decrypt1);
    }
    if (!services.cipher.Decrypt(aesKey, buffer.get(), size, buffer.get())) {
        return ReadFailure(OptionsReadStatus::DecryptFailed, OptionsMessage::Decrypt2);
    }
    if (!IsPlausibleRecordPrefix(buffer.get())) {
        return ReadFailure(OptionsReadStatus::WrongKey, OptionsMessage::Decrypt2);
    }
    if (check.present && OptionsCrc32(0, buffer.get(), size) != check.crc) {
        return kDamaged;
    }
    // The record is overwritten only after the read, decryption, prefix check and CRC check have
    // all passed.
    std::memcpy(record, buffer.get(), size);
    NormaliseReadRecord(record, services.recordSize);
    return {OptionsReadStatus::Read, OptionsMessage::None};
}

OptionsSaveResult SaveOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  uint8_t* record, uint8_t* optionsChanged) {
    // Only the value 1 means a save is due; any other value returns NotRequired without touching
    // the file.
    if (record[kOptionsSaveRequiredOffset] != 1) {
        return {OptionsSaveStatus::NotRequired, OptionsMessage::None};
    }
    // The flag is cleared before EncryptAndWrite copies the record, so the saved file holds
    // SaveRequired as 0. optionsChanged is set even if the save then fails.
    record[kOptionsSaveRequiredOffset] = 0;
    *optionsChanged = 1;
    const OptionsMessage failed = EncryptAndWrite(services, path, record);
    if (failed != OptionsMessage::None) {
        // On failure the flag goes back to 1, so a later save request tries again.
        record[kOptionsSaveRequiredOffset] = 1;
        return {OptionsSaveStatus::Failed, failed};
    }
    return {OptionsSaveStatus::Saved, OptionsMessage::None};
}

} // namespace lvt

namespace lvt {

OptionsReadResult ReadOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  LVT_Options& options) {
    // These overloads pass LVT_Options as raw bytes; the size asserts at the top of the file make
    // this match the file layout.
    return ReadOptionsFile(services, path, reinterpret_cast<uint8_t*>(&options));
}

OptionsSaveResult SaveOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  LVT_Options& options, uint8_t* optionsChanged) {
    return SaveOptionsFile(services, path, reinterpret_cast<uint8_t*>(&options), optionsChanged);
}

OptionsReadResult ReadOptionsFileIntoZeroRecord(const OptionsFileServices& services,
                                                const std::u16string& path, LVT_Options& options) {
    return ReadOptionsFileIntoZeroRecord(services, path, reinterpret_cast<uint8_t*>(&options));
}

} // namespace lvt

namespace lvt {

// A missing file is not counted: every other failure means a file exists but could not be used.
bool ReadLeftFileUnread(OptionsReadStatus status) {
    return status != OptionsReadStatus::Read && status != OptionsReadStatus::NoFile;
}

namespace {

void AppendDigits(std::u16string& out, int value, int digits) {
    char16_t text[8];
    // Digits are filled from the right and only the lowest ones are kept: value 7 with 2 digits
    // gives "07", and 12345 with 4 digits gives "2345". The buffer allows at most 8 digits.
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    out.append(text, static_cast<size_t>(digits));
}

} // namespace

// The name is path + ".unreadable-" followed by the zero-padded fields as YYYYMMDD_hhmmss.
std::u16string UnreadableCopyPath(const std::u16string& path, const OptionsLocalTime& now) {
    std::u16string copy = path + u".unreadable-";
    AppendDigits(copy, now.year, 4);
    AppendDigits(copy, now.month, 2);
    AppendDigits(copy, now.day, 2);
    copy += u'_';
    AppendDigits(copy, now.hour, 2);
    AppendDigits(copy, now.minute, 2);
    AppendDigits(copy, now.second, 2);
    return copy;
}

std::u16string KeepUnreadableOptionsFile(OptionsFileLayer& files, const std::u16string& path,
                                         const OptionsLocalTime& now) {
    const std::u16string base = UnreadableCopyPath(path, now);
    std::u16string copy = base;
    // When the name is taken, suffixes "-2" up to "-99" are tried in turn; if all of them exist,
    // an empty path is returned.
    for (int n = 2; files.Exists(copy); ++n) {
        if (n > 99) {
            return u"";
        }
        copy = base + u"-";
        AppendDigits(copy, n, n < 10 ? 1 : 2);
    }
    // An empty path is also returned when Copy fails; the unreadable file itself stays where it
    // is.
    return files.Copy(path, copy) ? copy : u"";
}

} // namespace lvt
