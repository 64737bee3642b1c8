#pragma once
// Reading and saving "Options.lvt": the whole settings record, encrypted, in
// one file. Both operations return which message the caller has to show;
// they never show anything themselves.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "settings/options_crypto.h"
#include "settings/options_file_format.h"
#include "settings/options_file_layer.h"
#include "settings/options_key.h"

namespace lvt {

// The messages of the options file. They are shown untranslated, with the
// caption kOptionsMessageCaption, the information icon and no owner window.
enum class OptionsMessage : uint8_t {
    None,
    LesenBinOpt,     // the file cannot be opened for reading
    SchreibenBinOpt, // the file cannot be written
    Readfile1,       // the file cannot be read, or its size does not fit the record
    Decrypt1,        // key derivation failed while reading
    Decrypt2,        // decryption failed, or the file was written with another key
    Encrypt1,        // key derivation failed while saving
    Encrypt2,        // the cipher could not tell the ciphertext size
    Encrypt3,        // no memory for the ciphertext
    Encrypt4,        // encryption failed
};

constexpr char16_t kOptionsMessageCaption[] = u"Program Error_NVZR";

// The text of a message; empty for None.
const char16_t* OptionsMessageText(OptionsMessage message);

// A 16-byte aligned heap buffer; empty when the allocation failed.
struct AlignedBufferDelete {
    void operator()(uint8_t* p) const;
};
using AlignedBuffer = std::unique_ptr<uint8_t[], AlignedBufferDelete>;
AlignedBuffer AllocateAligned(size_t size);

// What reads and saves keep between calls: the buffer of the whole encrypted
// record and the derived key. Fresh memory of the record's size costs more to
// touch than the cipher needs to encrypt it (about 40 ms under Wine against
// 13 ms for the cipher), and the key depends only on the passphrase and the
// salt, so the program keeps one workspace for its lifetime.
class OptionsWorkspace {
  public:
    // kOptionsCipherSize bytes, allocated on the first call; null when there
    // is no memory for them.
    uint8_t* Buffer();
    // The AES key of these settings, derived only when the settings differ
    // from those of the last successful derivation.
    bool Key(OptionsCipher& cipher, const OptionsKeySettings& key,
             uint8_t (&aesKey)[kOptionsKeyBytes]);
    // Frees the buffer and forgets the key; the next call starts afresh.
    void Release();

  private:
    AlignedBuffer buffer_;
    bool haveKey_ = false;
    OptionsKeySettings keyOf_{};
    uint8_t aesKey_[kOptionsKeyBytes] = {};
};

// The piece size of ReadOptionsFileIntoZeroRecord: whole pages, whole blocks.
constexpr uint32_t kOptionsReadPiece = 256 * 1024;

// What reading and saving need besides the record.
struct OptionsFileServices {
    OptionsFileLayer& files;
    OptionsCipher& cipher;
    OptionsKeySettings key;
    // Reused when set; without it every call allocates and derives anew.
    OptionsWorkspace* workspace = nullptr;
    // Mixed into the temporary file name of a save (the program passes its
    // process id and the time), so that instances never share one.
    uint32_t tempToken = 0;
    // The record and the pieces the readers take it in. The program reads
    // the whole record in kOptionsReadPiece pieces; the fuzz targets make
    // both small (a multiple of 16, and of 4,096 for the piece) to run the
    // same code thousands of times a second. Saves always take the whole
    // record.
    uint32_t recordSize = kOptionsCipherSize;
    uint32_t readPiece = kOptionsReadPiece;
};

enum class OptionsReadStatus : uint8_t {
    Read,          // the record now holds the file's settings
    NoFile,        // the file cannot be opened
    BadLayout,     // declared size wrong, file truncated or over-long
    ReadFailed,    // the file could not be read
    OutOfMemory,   // no buffer for the file (reported on stderr)
    KeyFailed,     // key derivation failed
    DecryptFailed, // the cipher failed
    WrongKey,      // decrypted start is implausible: another key or a damaged file
    Damaged,       // the record does not match the file's integrity check
};

struct OptionsReadResult {
    OptionsReadStatus status;
    OptionsMessage message;
};

// Reads the options file at path into record (kOptionsCipherSize bytes). The
// record changes only when everything succeeded; then its prefix is
// 0x00..0x0F and its page-modified flags are cleared.
OptionsReadResult ReadOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  uint8_t* record);

// The same for a record that holds only zero bytes, freshly committed and
// never written, as at the start of the program. The file is read and
// decrypted in pieces and only the pages that are not zero are written: the
// pages of a fresh record cost a fault each on first touch, and most of the
// settings are empty. On any failure the written pages are zeroed again, so
// the record is all zero as before.
OptionsReadResult ReadOptionsFileIntoZeroRecord(const OptionsFileServices& services,
                                                const std::u16string& path, uint8_t* record);

enum class OptionsSaveStatus : uint8_t {
    NotRequired, // SaveRequired was not 1: nothing done
    Saved,
    Failed, // the previous file is untouched and SaveRequired is 1 again
};

struct OptionsSaveResult {
    OptionsSaveStatus status;
    OptionsMessage message;
};

// Saves record (kOptionsCipherSize bytes) to path when its SaveRequired is 1.
// Clears SaveRequired and sets *optionsChanged to 1 first. The file is written
// under a temporary name in the same folder, flushed, and put in place in one
// step, so a failure at any point leaves the previous file as it was; the
// record then gets SaveRequired back so that the next save request retries.
OptionsSaveResult SaveOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  uint8_t* record, uint8_t* optionsChanged);

// The same on the settings record itself.
struct LVT_Options;
OptionsReadResult ReadOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  LVT_Options& options);
OptionsSaveResult SaveOptionsFile(const OptionsFileServices& services, const std::u16string& path,
                                  LVT_Options& options, uint8_t* optionsChanged);
OptionsReadResult ReadOptionsFileIntoZeroRecord(const OptionsFileServices& services,
                                                const std::u16string& path, LVT_Options& options);

// The temporary file a save writes before it replaces path: path + "." +
// eight hex digits + ".tmp", in the same folder. Every save takes a name of
// its own, so nothing left or planted under an earlier name stops it.
std::u16string OptionsTempPath(const std::u16string& path, uint32_t unique);

// Whether a file name (without folder) is one of those temporary files, or
// the "Options.lvt.tmp" of earlier versions: left over by a save that was
// killed, they are removed at the start.
bool IsOptionsTempFileName(std::u16string_view name);

// ------------------------------------------------------- unreadable files

// Whether a read that ended with status found a file that it could not take
// in (damaged, truncated, another key, no memory to check it): the next save
// would replace it although nothing of it reached the record.
bool ReadLeftFileUnread(OptionsReadStatus status);

struct OptionsLocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// path + ".unreadable-" + yyyymmdd_hhmmss, for example
// Options.lvt.unreadable-20261213_215309.
std::u16string UnreadableCopyPath(const std::u16string& path, const OptionsLocalTime& now);

// Copies the file at path to UnreadableCopyPath (with "-2", "-3", ... when
// that name is taken) and returns the copy's path; empty when the copy
// failed. The file itself stays as it is.
std::u16string KeepUnreadableOptionsFile(OptionsFileLayer& files, const std::u16string& path,
                                         const OptionsLocalTime& now);

// ------------------------------------------------------------ lower level

// Derives the 32-byte AES key from the passphrase and salt; every call anew.
bool DeriveOptionsKey(OptionsCipher& cipher, const OptionsKeySettings& key,
                      uint8_t (&aesKey)[kOptionsKeyBytes]);

} // namespace lvt
