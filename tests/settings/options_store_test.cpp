/*
 * Tests the options store on a temporary directory: SaveOptionsFile encrypts a fixed-size record
 * and writes headers plus ciphertext, and ReadOptionsFile and ReadOptionsFileIntoZeroRecord
 * decrypt it back. The fixture's Save and Read helpers bundle a file layer, a cipher, key settings
 * and an optional shared workspace. Tests can therefore swap in fault-injecting file layers, or
 * ciphers that fail one primitive. Most cases check that a failure leaves both the file on disk
 * and the caller's record as they were, and that each failing step reports its own status and
 * message. Further tests cover the header layout, the integrity tag, key caching in a workspace,
 * temporary and unreadable-copy file names, and message texts.
 */
#include "settings/options_crypto_native.h"
#include "settings/options_file_format.h"
#include "settings/options_file_layer_native.h"
#include "settings/options_store.h"
#include "tests/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace lvt {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Reads four bytes at offset at in host byte order; memcpy avoids any alignment requirement, and
// the caller must keep at + 4 within b.
uint32_t U32At(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in host byte order, used to forge header fields in the damage cases; at +
// 4 must lie inside b.
void PutU32At(Bytes& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Decodes little-endian UTF-16 code units from at up to a 0x0000 pair, which is not included;
// there is no bounds check, so a terminator must lie within b.
std::u16string Utf16At(const Bytes& b, size_t at) {
    std::u16string s;
    for (size_t i = at; b[i] != 0 || b[i + 1] != 0; i += 2) {
        s.push_back(static_cast<char16_t>(b[i] | b[i + 1] << 8));
    }
    return s;
}

// Every byte set, none of them zero, so a lost or shifted byte shows.
Bytes PatternRecord(uint8_t seed) {
    // v walks v * 5 + 1 modulo 256, so seed 7 gives 36, 181, 138. A zero result is stored as 0xA5,
    // but v itself stays 0, so the next byte is 1 and the sequence goes on.
    Bytes r(kOptionsCipherSize);
    uint8_t v = seed;
    for (uint8_t& b : r) {
        v = static_cast<uint8_t>(v * 5 + 1);
        b = v == 0 ? 0xA5 : v;
    }
    return r;
}

// A cipher that passes through to OpenSSL but lets one primitive fail.
class FailingCipher : public OptionsCipher {
  public:
    // Fail picks the one primitive that returns false. Nothing passes every call through, which
    // lets this class serve as a derivation counter.
    enum class Fail { Nothing, Derive, Size, Encrypt, Decrypt };
    explicit FailingCipher(Fail fail) : fail_(fail) {}
    bool DeriveKey(const uint8_t* p, size_t pn, const uint8_t* s, size_t sn, uint32_t it,
                   uint8_t* k, size_t kn) override {
        // Counted before the fail check, so failed attempts are counted too.
        ++derivations;
        // The short-circuit means a failing primitive never reaches the OpenSSL cipher, and its
        // output buffer is left untouched.
        return fail_ != Fail::Derive && real_.DeriveKey(p, pn, s, sn, it, k, kn);
    }
    bool CiphertextSize(const uint8_t* k, const uint8_t* in, size_t n, size_t* out) override {
        return fail_ != Fail::Size && real_.CiphertextSize(k, in, n, out);
    }
    bool Encrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        return fail_ != Fail::Encrypt && real_.Encrypt(k, in, n, out);
    }
    bool Decrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        return fail_ != Fail::Decrypt && real_.Decrypt(k, in, n, out);
    }

    // The workspace test reads this to show that a key is derived once and then reused.
    int derivations = 0;

  private:
    Fail fail_;
    OpenSslOptionsCipher real_;
};

// True if any entry in dir has a name IsOptionsTempFileName accepts; used after saves to show no
// temporary file was left behind.
bool HasTempFile(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (IsOptionsTempFileName(e.path().filename().u16string())) {
            return true;
        }
    }
    return false;
}

class OptionsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory name joins the process id and the test name, so concurrent test processes
        // and separate tests never share files. remove_all clears leftovers of an aborted run
        // before the directory is made anew.
        dir_ = fs::temp_directory_path() /
               ("lvt-options-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "Options.lvt";
    }
    // Deletes the directory with everything a test left in it, planted folders included.
    void TearDown() override { fs::remove_all(dir_); }

    std::u16string Path() const { return file_.u16string(); }

    // Sets the save-required byte and resets changed_, so every call is a real save request and
    // changed_ reports only this call.
    OptionsSaveResult Save(Bytes& record, OptionsFileLayer& files, OptionsCipher& cipher,
                           const OptionsKeySettings& key = DefaultOptionsKeySettings()) {
        record[kOptionsSaveRequiredOffset] = 1;
        changed_ = 0;
        return SaveOptionsFile({files, cipher, key, workspace_}, Path(), record.data(), &changed_);
    }
    // The default pair: the native file layer with the OpenSSL cipher.
    OptionsSaveResult Save(Bytes& record) { return Save(record, native_, openssl_); }

    // Always reads through the native layer; tests that inject file faults call ReadOptionsFile
    // themselves.
    OptionsReadResult Read(Bytes& record, OptionsCipher& cipher,
                           const OptionsKeySettings& key = DefaultOptionsKeySettings()) {
        return ReadOptionsFile({native_, cipher, key, workspace_}, Path(), record.data());
    }
    OptionsReadResult Read(Bytes& record) { return Read(record, openssl_); }

    fs::path dir_;
    fs::path file_;
    // Receives the flag SaveOptionsFile sets; tests expect 1 after successful and failed saves
    // alike.
    uint8_t changed_ = 0;
    NativeFileLayer native_;
    OpenSslOptionsCipher openssl_;
    OptionsWorkspace* workspace_ = nullptr; // as the program passes one, or none
};

} // namespace

TEST_F(OptionsStoreTest, RoundTripKeepsEveryByteButThePrefixAndPageFlags) {
    Bytes saved = PatternRecord(7);
    ASSERT_EQ(Save(saved).status, OptionsSaveStatus::Saved);
    EXPECT_EQ(saved[kOptionsSaveRequiredOffset], 0); // cleared before it was encrypted
    // A successful save sets the changed flag to 1.
    EXPECT_EQ(changed_, 1);

    Bytes read(kOptionsCipherSize, 0);
    ASSERT_EQ(Read(read).status, OptionsReadStatus::Read);
    // The reader fills bytes 0 to 15 with 0..15 and clears the page-modified flags, so both are
    // rewritten in the expected copy. Every other byte must match, including the save-required
    // byte cleared by the save.
    Bytes expected = saved;
    for (uint8_t i = 0; i < 16; ++i) {
        expected[i] = i;
    }
    std::memset(expected.data() + kOptionsPageModifiedOffset, 0, kOptionsPageModifiedCount);
    EXPECT_TRUE(read == expected);
}

TEST_F(OptionsStoreTest, FileSizeAndHeaderFields) {
    Bytes record(kOptionsCipherSize, 0);
    ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);
    const Bytes file = ReadAll(file_);
    // 9675112 is 1560 bytes of headers followed by 9673552 bytes of ciphertext, the length the
    // field at 1032 holds; the field at 0 repeats the total.
    ASSERT_EQ(file.size(), 9675112u);
    EXPECT_EQ(U32At(file, 0), 9675112u);
    EXPECT_EQ(Utf16At(file, 4), u"1.0");
    EXPECT_EQ(Utf16At(file, 516), u"Options.lvt");
    EXPECT_EQ(U32At(file, 1028), 532u);
    EXPECT_EQ(U32At(file, 1032), 9673552u);
    EXPECT_EQ(U32At(file, 1036), 0u);
    EXPECT_EQ(Utf16At(file, 1048), u"Optionsdata");
    // The integrity check in bytes that earlier versions leave zero: the tag
    // "LRC1" and the CRC-32 of the record as written (prefix 0x00..0x0F).
    for (uint8_t i = 0; i < 16; ++i) {
        record[i] = i;
    }
    EXPECT_EQ(U32At(file, 12), 0x3143524Cu);
    // OptionsCrc32 is seeded with 0 and runs over the whole kOptionsCipherSize-byte record.
    EXPECT_EQ(U32At(file, 16), OptionsCrc32(0, record.data(), record.size()));
    // Everything else in the headers is zero.
    Bytes headers(file.begin(), file.begin() + 1560);
    // Zeroes the known fields so the rest can be compared with zeros. The 20 bytes at 0 are the
    // size (4), "1.0" with its terminator (8), and the tag plus CRC (8). The 24 bytes at 516 and
    // at 1048 are an eleven-character name with its terminator. The 12 bytes at 1028 are three u32
    // fields.
    std::memset(headers.data(), 0, 4 + 8 + 8);
    std::memset(headers.data() + 516, 0, 24);
    std::memset(headers.data() + 1028, 0, 12);
    std::memset(headers.data() + 1048, 0, 24);
    EXPECT_EQ(headers, Bytes(1560, 0));
    // A successful save leaves no temporary file in the directory.
    EXPECT_FALSE(HasTempFile(dir_));
}

// A file whose record starts with zeros (saved before any file was read) is
// accepted and gets the usual prefix.
TEST_F(OptionsStoreTest, ZeroPrefixIsAccepted) {
    Bytes plain = PatternRecord(3);
    std::memset(plain.data(), 0, 16);
    uint8_t key[kOptionsKeyBytes];
    // The file is built by hand from headers and ciphertext, since a save writes the prefix 0..15
    // and so cannot produce a zero one.
    ASSERT_TRUE(DeriveOptionsKey(openssl_, DefaultOptionsKeySettings(), key));
    Bytes file(kOptionsFileSize);
    uint8_t headers[kOptionsDataOffset];
    BuildOptionsHeaders(kOptionsCipherSize, headers);
    std::memcpy(file.data(), headers, sizeof headers);
    // The ciphertext goes at offset 1560, right after the headers, in a buffer of kOptionsFileSize
    // bytes.
    ASSERT_TRUE(openssl_.Encrypt(key, plain.data(), plain.size(), file.data() + 1560));
    WriteAll(file_, file);

    Bytes read(kOptionsCipherSize, 0);
    ASSERT_EQ(Read(read).status, OptionsReadStatus::Read);
    // Bytes 0 and 15 show the prefix was filled in. The compared range stops before the
    // page-modified flags, which the reader clears.
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(read[15], 15);
    EXPECT_TRUE(std::equal(read.begin() + 16, read.begin() + kOptionsPageModifiedOffset,
                           plain.begin() + 16));
}

TEST_F(OptionsStoreTest, UnreadableFilesLeaveTheRecordUnchanged) {
    // Each case damages a copy of a good file and names the status and message the read must
    // report.
    struct Case {
        const char* name;
        void (*damage)(Bytes& file);
        OptionsReadStatus status;
        OptionsMessage message;
    };
    const Case cases[] = {
        {"block header claims 100 bytes", [](Bytes& f) { PutU32At(f, 1032, 100); },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"block header claims 0 bytes", [](Bytes& f) { PutU32At(f, 1032, 0); },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"shorter record in whole blocks",
         [](Bytes& f) {
             // The size field and the file agree here, both one 16-byte block shorter, yet the
             // read is still BadLayout. The layout check therefore wants exactly
             // kOptionsCipherSize, not just a consistent size.
             PutU32At(f, 1032, kOptionsCipherSize - 16);
             f.resize(f.size() - 16);
         },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"block header claims more than the record",
         [](Bytes& f) {
             // Likewise one block longer in both places is rejected.
             PutU32At(f, 1032, kOptionsCipherSize + 16);
             f.resize(f.size() + 16);
         },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"truncated by one block", [](Bytes& f) { f.resize(f.size() - 16); },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"truncated inside the headers", [](Bytes& f) { f.resize(1000); },
         OptionsReadStatus::BadLayout, OptionsMessage::Readfile1},
        {"empty", [](Bytes& f) { f.clear(); }, OptionsReadStatus::BadLayout,
         OptionsMessage::Readfile1},
        {"over-long by one byte", [](Bytes& f) { f.push_back(0); }, OptionsReadStatus::BadLayout,
         OptionsMessage::Readfile1},
        {"damaged first block", [](Bytes& f) { f[1560] ^= 0x40; }, OptionsReadStatus::WrongKey,
         OptionsMessage::Decrypt2},
    };
    Bytes record = PatternRecord(11);
    ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);
    const Bytes good = ReadAll(file_);
    // Each case starts from the same good bytes and reads into a different pattern (seed 99), so
    // any write into the record would show. Only the damaged first block passes the layout checks;
    // it then fails as WrongKey.
    for (const Case& c : cases) {
        Bytes file = good;
        c.damage(file);
        WriteAll(file_, file);
        Bytes live = PatternRecord(99);
        const Bytes before = live;
        const OptionsReadResult r = Read(live);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_TRUE(live == before) << c.name;
    }
}

TEST_F(OptionsStoreTest, WrongKeyOrMissingFileLeavesTheRecordUnchanged) {
    Bytes record = PatternRecord(5);
    // One flipped salt bit, or one changed passphrase character, is enough to make the read
    // WrongKey with Decrypt2.
    OptionsKeySettings otherSalt = DefaultOptionsKeySettings();
    otherSalt.salt[0] ^= 1;
    OptionsKeySettings otherPassphrase = DefaultOptionsKeySettings();
    otherPassphrase.passphrase[15] = u'x';
    ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);

    for (const OptionsKeySettings& key : {otherSalt, otherPassphrase}) {
        Bytes live = PatternRecord(99);
        const Bytes before = live;
        const OptionsReadResult r = Read(live, openssl_, key);
        EXPECT_EQ(r.status, OptionsReadStatus::WrongKey);
        EXPECT_EQ(r.message, OptionsMessage::Decrypt2);
        EXPECT_TRUE(live == before);
    }

    // A missing file reports NoFile with LesenBinOpt, whose text is checked too, and the record
    // stays as it was.
    fs::remove(file_);
    Bytes live = PatternRecord(99);
    const Bytes before = live;
    const OptionsReadResult r = Read(live);
    EXPECT_EQ(r.status, OptionsReadStatus::NoFile);
    EXPECT_EQ(r.message, OptionsMessage::LesenBinOpt);
    EXPECT_EQ(std::u16string(OptionsMessageText(r.message)), u"LesenBIN_OPT");
    EXPECT_TRUE(live == before);

    // The next save creates the file.
    ASSERT_EQ(Save(live).status, OptionsSaveStatus::Saved);
    // Saving after NoFile creates the file at its full size.
    EXPECT_EQ(fs::file_size(file_), kOptionsFileSize);
}

TEST_F(OptionsStoreTest, SaveOnlyWhenRequired) {
    Bytes record(kOptionsCipherSize, 0);
    uint8_t changed = 0;
    // The record is all zero, so its save-required byte is 0. SaveOptionsFile returns NotRequired
    // without setting changed or creating the file. The workspace member is left out of the braced
    // list here.
    const OptionsSaveResult r = SaveOptionsFile({native_, openssl_, DefaultOptionsKeySettings()},
                                                Path(), record.data(), &changed);
    EXPECT_EQ(r.status, OptionsSaveStatus::NotRequired);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(fs::exists(file_));
}

// Whatever step of a save fails, the previous file stays as it was, no
// temporary file is left behind, the message is the write message, and the
// record asks to be saved again.
TEST_F(OptionsStoreTest, FailedSaveKeepsThePreviousFile) {
    // occurrence counts calls of one step kind from 1: the third Write is the record, after the
    // file header and the block header.
    struct Case {
        const char* name;
        FileStep step;
        int occurrence;
    };
    const Case cases[] = {
        {"create", FileStep::Create, 1},
        {"file header write", FileStep::Write, 1},
        {"block header write", FileStep::Write, 2},
        {"record write (disk full half-way)", FileStep::Write, 3},
        {"flush", FileStep::Flush, 1},
        {"close", FileStep::Close, 1},
        {"replace", FileStep::Replace, 1},
    };
    Bytes old = PatternRecord(1);
    ASSERT_EQ(Save(old).status, OptionsSaveStatus::Saved);
    const Bytes oldFile = ReadAll(file_);

    // Each case wraps the native layer in a fresh FaultInjectingFileLayer, so the fault fires at
    // the given call of that step.
    for (const Case& c : cases) {
        FaultInjectingFileLayer faulty(native_, c.step, c.occurrence);
        Bytes record = PatternRecord(2);
        const OptionsSaveResult r = Save(record, faulty, openssl_);
        // Fired() shows the save really reached the step, so a case cannot pass by failing
        // earlier.
        EXPECT_TRUE(faulty.Fired()) << c.name;
        EXPECT_EQ(r.status, OptionsSaveStatus::Failed) << c.name;
        EXPECT_EQ(r.message, OptionsMessage::SchreibenBinOpt) << c.name;
        EXPECT_EQ(record[kOptionsSaveRequiredOffset], 1) << c.name;
        EXPECT_EQ(changed_, 1) << c.name;
        EXPECT_TRUE(ReadAll(file_) == oldFile) << c.name;
        EXPECT_FALSE(HasTempFile(dir_)) << c.name;
    }

    // After all the failed saves, the file still reads back as the first save's record. The
    // compared range skips the prefix and ends at the save-required byte.
    Bytes read(kOptionsCipherSize, 0);
    ASSERT_EQ(Read(read).status, OptionsReadStatus::Read);
    EXPECT_TRUE(
        std::equal(read.begin() + 16, read.begin() + kOptionsSaveRequiredOffset, old.begin() + 16));
}

TEST_F(OptionsStoreTest, CipherFailuresNameTheirStep) {
    using Fail = FailingCipher::Fail;
    struct Case {
        Fail fail;
        OptionsMessage onSave;
        OptionsMessage onRead;
    };
    // None as the save message means the save succeeded, and None as the read message means the
    // read succeeded. Reads succeed with Size or Encrypt failing, Derive fails both directions,
    // and Decrypt fails only the read.
    const Case cases[] = {
        {Fail::Derive, OptionsMessage::Encrypt1, OptionsMessage::Decrypt1},
        {Fail::Size, OptionsMessage::Encrypt2, OptionsMessage::None},
        {Fail::Encrypt, OptionsMessage::Encrypt4, OptionsMessage::None},
        {Fail::Decrypt, OptionsMessage::None, OptionsMessage::Decrypt2},
    };
    Bytes old = PatternRecord(1);
    ASSERT_EQ(Save(old).status, OptionsSaveStatus::Saved);
    const Bytes oldFile = ReadAll(file_);

    for (const Case& c : cases) {
        FailingCipher cipher(c.fail);
        Bytes record = PatternRecord(2);
        // Set by hand before the copy, so before matches the record as a failed save leaves it.
        record[kOptionsSaveRequiredOffset] = 1;
        const Bytes before = record;
        const OptionsSaveResult s = Save(record, native_, cipher);
        EXPECT_EQ(s.message, c.onSave) << static_cast<int>(c.fail);
        if (s.status == OptionsSaveStatus::Failed) {
            EXPECT_TRUE(ReadAll(file_) == oldFile);
            EXPECT_TRUE(record == before); // SaveRequired is 1 again
        } else {
            // A successful save (the Decrypt case) replaced the file; writing the old bytes back
            // gives every case the same file for the read below.
            WriteAll(file_, oldFile);
        }
        Bytes live = PatternRecord(99);
        const Bytes unread = live;
        const OptionsReadResult r = Read(live, cipher);
        EXPECT_EQ(r.message, c.onRead) << static_cast<int>(c.fail);
        // A successful read overwrites the record, so the record is checked as unchanged only on
        // failure.
        if (r.message != OptionsMessage::None) {
            EXPECT_TRUE(live == unread);
        }
    }
}

TEST_F(OptionsStoreTest, FailedReadStepsLeaveTheRecordUnchanged) {
    Bytes record = PatternRecord(4);
    ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);
    struct Case {
        FileStep step;
        int occurrence;
        OptionsMessage message;
    };
    // A failed open reports like a missing file (LesenBinOpt). Failures of the size query or of
    // either of the first two ReadAt calls report Readfile1.
    const Case cases[] = {
        {FileStep::OpenRead, 1, OptionsMessage::LesenBinOpt},
        {FileStep::Size, 1, OptionsMessage::Readfile1},
        {FileStep::ReadAt, 1, OptionsMessage::Readfile1},
        {FileStep::ReadAt, 2, OptionsMessage::Readfile1},
    };
    for (const Case& c : cases) {
        FaultInjectingFileLayer faulty(native_, c.step, c.occurrence);
        Bytes live = PatternRecord(99);
        const Bytes before = live;
        // Called directly because the Read helper always uses the native layer.
        const OptionsReadResult r =
            ReadOptionsFile({faulty, openssl_, DefaultOptionsKeySettings()}, Path(), live.data());
        EXPECT_TRUE(faulty.Fired());
        EXPECT_EQ(r.message, c.message) << static_cast<int>(c.step) << "/" << c.occurrence;
        EXPECT_TRUE(live == before);
    }
}

// The program keeps one workspace (buffer and key) for all its reads and
// saves: every record still comes back whole, and the key of other settings
// is never taken from the cache.
TEST_F(OptionsStoreTest, OneWorkspaceServesEverySaveAndRead) {
    OptionsWorkspace workspace;
    workspace_ = &workspace;
    FailingCipher counting(FailingCipher::Fail::Nothing);
    // Two rounds with different seeds go through one workspace, and each record must come back
    // intact.
    for (uint8_t seed : {7, 8}) {
        Bytes saved = PatternRecord(seed);
        ASSERT_EQ(Save(saved, native_, counting).status, OptionsSaveStatus::Saved);
        Bytes read(kOptionsCipherSize, 0);
        ASSERT_EQ(Read(read, counting).status, OptionsReadStatus::Read);
        EXPECT_TRUE(std::equal(read.begin() + 16, read.begin() + kOptionsSaveRequiredOffset,
                               saved.begin() + 16))
            << int(seed);
    }
    // Four operations with the same settings derive the key once, so the workspace keeps it.
    EXPECT_EQ(counting.derivations, 1);

    OptionsKeySettings otherSalt = DefaultOptionsKeySettings();
    otherSalt.salt[15] ^= 0x80;
    Bytes live = PatternRecord(99);
    const Bytes before = live;
    // A different salt must not reuse the kept key, so this read is WrongKey; the default settings
    // still read right after.
    EXPECT_EQ(Read(live, counting, otherSalt).status, OptionsReadStatus::WrongKey);
    EXPECT_TRUE(live == before);
    EXPECT_EQ(Read(live, counting).status, OptionsReadStatus::Read);

    // A released workspace starts afresh.
    workspace.Release();
    Bytes saved = PatternRecord(12);
    ASSERT_EQ(Save(saved, native_, counting).status, OptionsSaveStatus::Saved);
    // After Release, saving and reading still work, and live is overwritten with the seed-12
    // record.
    ASSERT_EQ(Read(live, counting).status, OptionsReadStatus::Read);
    EXPECT_TRUE(std::equal(live.begin() + 16, live.begin() + kOptionsSaveRequiredOffset,
                           saved.begin() + 16));
}

// The shared buffer holds the ciphertext of a failed save and the plaintext
// of a failed read: neither may reach the file or the record, and a failed key
// derivation is not remembered.
TEST_F(OptionsStoreTest, FailuresThroughAWorkspaceKeepFileAndRecord) {
    OptionsWorkspace workspace;
    workspace_ = &workspace;
    Bytes old = PatternRecord(1);
    ASSERT_EQ(Save(old).status, OptionsSaveStatus::Saved);
    const Bytes oldFile = ReadAll(file_);

    Bytes record = PatternRecord(2);
    // The third Write, the record, fails while the workspace buffer holds its ciphertext.
    FaultInjectingFileLayer fullDisk(native_, FileStep::Write, 3);
    EXPECT_EQ(Save(record, fullDisk, openssl_).message, OptionsMessage::SchreibenBinOpt);
    EXPECT_TRUE(ReadAll(file_) == oldFile);

    Bytes damaged = oldFile;
    // One flipped bit in the first ciphertext block makes the read WrongKey, and the decrypted
    // bytes held in the workspace must not reach live.
    damaged[kOptionsDataOffset + 3] ^= 0x01;
    WriteAll(file_, damaged);
    Bytes live = PatternRecord(99);
    const Bytes before = live;
    EXPECT_EQ(Read(live).status, OptionsReadStatus::WrongKey);
    EXPECT_TRUE(live == before);

    WriteAll(file_, oldFile);
    ASSERT_EQ(Read(live).status, OptionsReadStatus::Read);
    EXPECT_TRUE(
        std::equal(live.begin() + 16, live.begin() + kOptionsSaveRequiredOffset, old.begin() + 16));

    // A failed derivation is not remembered: the next save with the same
    // settings derives the key anew and writes a file that reads without the
    // workspace.
    FailingCipher noKey(FailingCipher::Fail::Derive);
    OptionsKeySettings otherPassphrase = DefaultOptionsKeySettings();
    otherPassphrase.passphrase[0] = u'Q';
    // The failing derivation reports Encrypt1 on save.
    EXPECT_EQ(Save(record, native_, noKey, otherPassphrase).message, OptionsMessage::Encrypt1);
    EXPECT_EQ(Save(record, native_, openssl_, otherPassphrase).status, OptionsSaveStatus::Saved);
    // Reading without the workspace derives the key afresh, so a successful read shows the file
    // was written with a properly derived key.
    workspace_ = nullptr;
    EXPECT_EQ(Read(live, openssl_, otherPassphrase).status, OptionsReadStatus::Read);
}

namespace {

// Mostly zero, as real settings are: a few scattered pages, the first and the
// last (partial) page, and pages on both sides of a piece boundary.
Bytes SparseRecord() {
    Bytes r(kOptionsCipherSize, 0);
    const size_t marks[] = {0,
                            4096 * 3 + 17,
                            kOptionsReadPiece - 1,
                            kOptionsReadPiece,
                            kOptionsReadPiece * 7 + 4095,
                            kOptionsCipherSize - 1};
    for (size_t at : marks) {
        // Each mark gets at % 251 + 1, a value from 1 to 251 that is never zero; mark 0 gets 1.
        // The marks straddle the piece boundary, kOptionsReadPiece - 1 and kOptionsReadPiece, and
        // end at the last byte.
        r[at] = static_cast<uint8_t>(at % 251 + 1);
    }
    return r;
}

// Passes through to OpenSSL; the n-th decryption (1-based) fails.
class DecryptFailsAt : public OptionsCipher {
  public:
    explicit DecryptFailsAt(int n) : remaining_(n) {}
    bool DeriveKey(const uint8_t* p, size_t pn, const uint8_t* s, size_t sn, uint32_t it,
                   uint8_t* k, size_t kn) override {
        return real_.DeriveKey(p, pn, s, sn, it, k, kn);
    }
    bool CiphertextSize(const uint8_t* k, const uint8_t* in, size_t n, size_t* out) override {
        return real_.CiphertextSize(k, in, n, out);
    }
    bool Encrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        return real_.Encrypt(k, in, n, out);
    }
    bool Decrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        // The prefix decrement makes call n the failing one. With n = 1 the first call takes
        // remaining_ to 0 and fails; later calls see negative values and pass through. A failing
        // call skips the real decryption.
        return --remaining_ != 0 && real_.Decrypt(k, in, n, out);
    }

  private:
    int remaining_;
    OpenSslOptionsCipher real_;
};

} // namespace

// The start reads into the freshly committed record piece by piece and
// writes only pages that are not zero: the result must be the same record
// the whole-file read gives.
TEST_F(OptionsStoreTest, ZeroRecordReadGivesTheSameRecord) {
    // A mostly zero record and a dense one are each read both ways; the piecewise target starts
    // all zero.
    for (const Bytes& saved : {SparseRecord(), PatternRecord(3)}) {
        Bytes record = saved;
        ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);
        Bytes whole(kOptionsCipherSize, 0);
        ASSERT_EQ(Read(whole).status, OptionsReadStatus::Read);
        Bytes pieces(kOptionsCipherSize, 0);
        const OptionsReadResult r = ReadOptionsFileIntoZeroRecord(
            {native_, openssl_, DefaultOptionsKeySettings()}, Path(), pieces.data());
        EXPECT_EQ(r.status, OptionsReadStatus::Read);
        EXPECT_EQ(r.message, OptionsMessage::None);
        // The piecewise reader must give exactly what ReadOptionsFile gives, prefix and cleared
        // flags included.
        EXPECT_TRUE(pieces == whole);
    }
}

// A failure after some pieces were written zeroes them again.
TEST_F(OptionsStoreTest, FailedZeroRecordReadLeavesTheRecordZero) {
    Bytes record = PatternRecord(6);
    ASSERT_EQ(Save(record).status, OptionsSaveStatus::Saved);
    // Ceiling division gives the number of pieces, the last one possibly partial.
    const size_t pieces = (kOptionsCipherSize + kOptionsReadPiece - 1) / kOptionsReadPiece;
    const Bytes zero(kOptionsCipherSize, 0);
    // The first read is the headers'; then one read per piece.
    for (int occurrence : {2, 3, 20, static_cast<int>(pieces) + 1}) {
        FaultInjectingFileLayer faulty(native_, FileStep::ReadAt, occurrence);
        Bytes live(kOptionsCipherSize, 0);
        const OptionsReadResult r = ReadOptionsFileIntoZeroRecord(
            {faulty, openssl_, DefaultOptionsKeySettings()}, Path(), live.data());
        EXPECT_TRUE(faulty.Fired()) << occurrence;
        EXPECT_EQ(r.message, OptionsMessage::Readfile1) << occurrence;
        // Pieces written before the failure must be zero again.
        EXPECT_TRUE(live == zero) << occurrence;
    }
    for (int occurrence : {1, 2, static_cast<int>(pieces)}) {
        // A decryption failing at call 1, call 2 or call pieces reports DecryptFailed rather than
        // WrongKey, and the record still ends all zero.
        DecryptFailsAt cipher(occurrence);
        Bytes live(kOptionsCipherSize, 0);
        const OptionsReadResult r = ReadOptionsFileIntoZeroRecord(
            {native_, cipher, DefaultOptionsKeySettings()}, Path(), live.data());
        EXPECT_EQ(r.status, OptionsReadStatus::DecryptFailed) << occurrence;
        EXPECT_EQ(r.message, OptionsMessage::Decrypt2) << occurrence;
        EXPECT_TRUE(live == zero) << occurrence;
    }
    OptionsKeySettings otherSalt = DefaultOptionsKeySettings();
    otherSalt.salt[2] ^= 4;
    Bytes live(kOptionsCipherSize, 0);
    // A wrong salt reports WrongKey through this reader too, with nothing written.
    EXPECT_EQ(
        ReadOptionsFileIntoZeroRecord({native_, openssl_, otherSalt}, Path(), live.data()).status,
        OptionsReadStatus::WrongKey);
    EXPECT_TRUE(live == zero);

    // A file one block short is BadLayout; after the file is removed the message is LesenBinOpt,
    // and live stays zero throughout.
    Bytes file = ReadAll(file_);
    file.resize(file.size() - 16);
    WriteAll(file_, file);
    EXPECT_EQ(ReadOptionsFileIntoZeroRecord({native_, openssl_, DefaultOptionsKeySettings()},
                                            Path(), live.data())
                  .status,
              OptionsReadStatus::BadLayout);
    fs::remove(file_);
    EXPECT_EQ(ReadOptionsFileIntoZeroRecord({native_, openssl_, DefaultOptionsKeySettings()},
                                            Path(), live.data())
                  .message,
              OptionsMessage::LesenBinOpt);
    EXPECT_TRUE(live == zero);
}

// A damaged byte anywhere in the ciphertext of a file with the integrity
// check makes it unreadable for both readers (instead of a speed of -5e16
// saved back); a file of an earlier version, without the check, reads as
// before.
TEST_F(OptionsStoreTest, IntegrityCheckCatchesDamageBehindTheFirstBlock) {
    Bytes saved = PatternRecord(8);
    ASSERT_EQ(Save(saved).status, OptionsSaveStatus::Saved);
    const Bytes good = ReadAll(file_);
    // The positions are the first byte of the second block (1560 + 16), bytes further in, the last
    // byte of the next-to-last block and the very last byte. All lie behind the first block, so
    // only the CRC check catches them.
    const size_t positions[] = {1560 + 16, 1560 + 5000, 1560 + 4096 * 100 + 3, good.size() - 17,
                                good.size() - 1};
    for (size_t at : positions) {
        Bytes damaged = good;
        damaged[at] ^= 0x04;
        WriteAll(file_, damaged);
        // Filled with 0x5A so that any partial write of decrypted bytes would show.
        Bytes whole(kOptionsCipherSize, 0x5A);
        const OptionsReadResult r = Read(whole);
        EXPECT_EQ(r.status, OptionsReadStatus::Damaged) << at;
        EXPECT_EQ(r.message, OptionsMessage::Decrypt2) << at;
        EXPECT_TRUE(std::all_of(whole.begin(), whole.end(), [](uint8_t b) { return b == 0x5A; }))
            << at;
        Bytes zero(kOptionsCipherSize, 0);
        EXPECT_EQ(ReadOptionsFileIntoZeroRecord({native_, openssl_, DefaultOptionsKeySettings()},
                                                Path(), zero.data())
                      .status,
                  OptionsReadStatus::Damaged)
            << at;
        EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](uint8_t b) { return b == 0; })) << at;

        // The same damage in a file without the check is read, as earlier
        // versions read it.
        std::memset(damaged.data() + 12, 0, 8);
        WriteAll(file_, damaged);
        Bytes old(kOptionsCipherSize, 0);
        EXPECT_EQ(Read(old).status, OptionsReadStatus::Read) << at;
    }
    // The undamaged file still reads at the end.
    WriteAll(file_, good);
    Bytes read(kOptionsCipherSize, 0);
    EXPECT_EQ(Read(read).status, OptionsReadStatus::Read);
}

// Anything under the temporary name of an earlier save, a folder that any
// account may create in the shared data folder included, does not stop a
// save: each save writes under a name of its own, beside the file.
TEST_F(OptionsStoreTest, PlantedTemporaryNamesDoNotStopTheSave) {
    // A directory already occupies the bare .tmp name before any save.
    fs::create_directory(dir_ / "Options.lvt.tmp");
    // Records every path passed to Create, then hands the call to the native layer.
    struct Recording : NativeFileLayer {
        std::vector<std::u16string> created;
        std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override {
            created.push_back(path);
            return NativeFileLayer::Create(path);
        }
    } files;
    Bytes record = PatternRecord(5);
    ASSERT_EQ(Save(record, files, openssl_).status, OptionsSaveStatus::Saved);
    ASSERT_EQ(Save(record, files, openssl_).status, OptionsSaveStatus::Saved);
    ASSERT_EQ(files.created.size(), 2u);
    // Two saves used two different temporary names, each one a temp name in the file's own
    // directory.
    EXPECT_NE(files.created[0], files.created[1]);
    for (const std::u16string& temp : files.created) {
        const fs::path p(temp);
        EXPECT_EQ(p.parent_path(), dir_);
        EXPECT_TRUE(IsOptionsTempFileName(p.filename().u16string())) << p;
        fs::create_directory(p); // planted where the last save wrote
    }
    // With directories planted at both earlier names, a third save still succeeds and the file
    // reads back.
    ASSERT_EQ(Save(record, files, openssl_).status, OptionsSaveStatus::Saved);
    Bytes read(kOptionsCipherSize, 0);
    EXPECT_EQ(Read(read).status, OptionsReadStatus::Read);
}

TEST(OptionsTempFiles, NamesRemovedAtTheStart) {
    // Accepted are the bare .tmp suffix or exactly eight hex digits before .tmp, in either letter
    // case. Seven or nine digits, non-hex characters, another base name, other suffixes and the
    // empty name are rejected.
    const struct {
        const char16_t* name;
        bool temp;
    } cases[] = {
        {u"Options.lvt.tmp", true},
        {u"Options.lvt.0a1b2c3d.tmp", true},
        {u"OPTIONS.LVT.0A1B2C3D.TMP", true},
        {u"Options.lvt", false},
        {u"Options.lvt.0a1b2c3.tmp", false},
        {u"Options.lvt.0a1b2c3dd.tmp", false},
        {u"Options.lvt.zzzzzzzz.tmp", false},
        {u"Other.lvt.0a1b2c3d.tmp", false},
        {u"Options13122026_2153.sav", false},
        {u"Options.lvt.unreadable-20261213_215300", false},
        {u"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(IsOptionsTempFileName(cases[i].name), cases[i].temp) << "case " << i;
    }
    // Whatever 32-bit number is given, OptionsTempPath yields a name the checker accepts.
    EXPECT_TRUE(IsOptionsTempFileName(
        fs::path(OptionsTempPath(u"/data/Options.lvt", 0xDEADBEEF)).filename().u16string()));
    // The number is written as eight lower-case hex digits with leading zeros and appended, with
    // .tmp, to the full path.
    EXPECT_EQ(OptionsTempPath(u"C:\\D\\Options.lvt", 0x0000ABCD),
              u"C:\\D\\Options.lvt.0000abcd.tmp");
}

TEST(OptionsMessages, TextsAndCaption) {
    // Each message maps to its own text, and the caption is one fixed string.
    const std::pair<OptionsMessage, std::u16string> texts[] = {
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
    for (const auto& t : texts) {
        EXPECT_EQ(std::u16string(OptionsMessageText(t.first)), t.second);
    }
    EXPECT_EQ(std::u16string(kOptionsMessageCaption), u"Program Error_NVZR");
}

} // namespace lvt

namespace lvt {

TEST(OptionsUnreadableFile, WhichReadsLeaveTheFileUnread) {
    // Only Read and NoFile count as leaving the file read; every other status leaves it unread.
    const struct {
        OptionsReadStatus status;
        bool unread;
    } cases[] = {
        {OptionsReadStatus::Read, false},         {OptionsReadStatus::NoFile, false},
        {OptionsReadStatus::BadLayout, true},     {OptionsReadStatus::ReadFailed, true},
        {OptionsReadStatus::OutOfMemory, true},   {OptionsReadStatus::KeyFailed, true},
        {OptionsReadStatus::DecryptFailed, true}, {OptionsReadStatus::WrongKey, true},
        {OptionsReadStatus::Damaged, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLeftFileUnread(c.status), c.unread) << static_cast<int>(c.status);
    }
}

// The copy keeps the bytes as they were, under a dated name beside the file;
// a name already taken (two failures in one second) gets a number.
TEST(OptionsUnreadableFile, KeptBesideTheFileUnderANameOfItsOwn) {
    // The files member, indexed by path, holds each file's bytes, which the test inspects
    // directly.
    MemoryFileLayer files;
    const std::u16string path = u"C:\\Data\\Options.lvt";
    files.files[path] = {1, 2, 3};
    // The fields run from year to second. The name writes a four-digit year and two digits for
    // each other field, with an underscore between date and time.
    const OptionsLocalTime now = {2026, 12, 3, 9, 5, 7};
    EXPECT_EQ(UnreadableCopyPath(path, now), u"C:\\Data\\Options.lvt.unreadable-20261203_090507");

    const std::u16string first = KeepUnreadableOptionsFile(files, path, now);
    EXPECT_EQ(first, u"C:\\Data\\Options.lvt.unreadable-20261203_090507");
    files.files[path] = {4, 5};
    // The second copy in the same second finds the first name taken and gets -2 appended.
    const std::u16string second = KeepUnreadableOptionsFile(files, path, now);
    EXPECT_EQ(second, u"C:\\Data\\Options.lvt.unreadable-20261203_090507-2");
    EXPECT_EQ(files.files[first], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(files.files[second], (std::vector<uint8_t>{4, 5}));
    // Copying leaves the original file in place with its current bytes.
    EXPECT_EQ(files.files[path], (std::vector<uint8_t>{4, 5}));

    // When the copy step fails, the returned path is empty.
    FaultInjectingFileLayer failing(files, FileStep::Copy);
    EXPECT_EQ(KeepUnreadableOptionsFile(failing, path, now), u"");
}

} // namespace lvt
