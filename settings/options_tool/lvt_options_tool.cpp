// lvt-options: builds the options file of an installation from its text form
// and turns any options file back into text, so that a supporter can read a
// customer's settings.
//
//   lvt-options build <text> <out.lvt>     text form -> options file
//   lvt-options dump <file.lvt>            options file -> text form on stdout
//   lvt-options decrypt <file.lvt> <out>   options file -> the raw record
//   lvt-options encrypt <record> <out.lvt> raw record -> options file
//   lvt-options bench <folder> [rounds]    times saving and reading the record
//   lvt-options key                        the AES key of options files, in hex
#include "settings/options_crypto_native.h"
#include "settings/options_file_format.h"
#include "settings/options_file_layer_native.h"
#include "settings/options_store.h"
#include "settings/options_text.h"
#include "settings/options_tool/options_bench.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lvt;
namespace fs = std::filesystem;
using Record = std::vector<uint8_t>;

// Prints the command forms to stderr; main returns its 2 for a missing or unknown command or a
// wrong argument count, apart from the 1 that the commands return on failure.
int Usage() {
    std::fputs("usage: lvt-options build <text> <out.lvt>\n"
               "       lvt-options dump <file.lvt>\n"
               "       lvt-options decrypt <file.lvt> <out.record>\n"
               "       lvt-options encrypt <in.record> <out.lvt>\n"
               "       lvt-options bench <folder> [rounds]\n"
               "       lvt-options key\n",
               stderr);
    return 2;
}

// Casts each UTF-16 code unit to char and stops at the first zero unit, so only ASCII text passes
// through unchanged; used for the messages of the options store.
std::string Narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        out.push_back(static_cast<char>(*s));
    }
    return out;
}

// Each status of OptionsReadStatus has its own text; the line after the switch covers a value
// outside the enumerators.
const char* Explain(OptionsReadStatus status) {
    switch (status) {
    case OptionsReadStatus::Read: return "read";
    case OptionsReadStatus::NoFile: return "the file cannot be opened";
    case OptionsReadStatus::BadLayout:
        return "the file's size does not fit one settings record (truncated, over-long or a "
               "wrong size in its block header)";
    case OptionsReadStatus::ReadFailed: return "the file cannot be read";
    case OptionsReadStatus::OutOfMemory: return "not enough memory";
    case OptionsReadStatus::KeyFailed: return "the key derivation failed";
    case OptionsReadStatus::DecryptFailed: return "the decryption failed";
    case OptionsReadStatus::WrongKey:
        return "the file was written with another passphrase or salt, or its start is damaged";
    }
    return "unknown failure";
}

// Reads the whole file in binary mode, with no newline translation, into out.
bool ReadFileBytes(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eofbit, so only badbit marks a failed read.
    return !in.bad();
}

bool ReadRecord(const std::string& path, Record* record) {
    NativeFileLayer files;
    OpenSslOptionsCipher cipher;
    // The buffer gets the full record size, zero-filled, before ReadOptionsFile writes into it.
    record->assign(kOptionsCipherSize, 0);
    const OptionsReadResult r = ReadOptionsFile({files, cipher, DefaultOptionsKeySettings()},
                                                fs::path(path).u16string(), record->data());
    // Any status other than Read prints the path, the text from Explain and the store's own
    // message, then yields false.
    if (r.status != OptionsReadStatus::Read) {
        std::fprintf(stderr, "%s: %s (%s)\n", path.c_str(), Explain(r.status),
                     Narrow(OptionsMessageText(r.message)).c_str());
        return false;
    }
    return true;
}

// Takes the record by non-const reference because it sets the save-required byte in place before
// handing the record to SaveOptionsFile; the bench sets the same byte before each save.
bool WriteRecord(Record& record, const std::string& path) {
    NativeFileLayer files;
    OpenSslOptionsCipher cipher;
    uint8_t changed = 0;
    record[kOptionsSaveRequiredOffset] = 1;
    const OptionsSaveResult r =
        SaveOptionsFile({files, cipher, DefaultOptionsKeySettings()}, fs::path(path).u16string(),
                        record.data(), &changed);
    if (r.status != OptionsSaveStatus::Saved) {
        std::fprintf(stderr, "%s: cannot be written (%s)\n", path.c_str(),
                     Narrow(OptionsMessageText(r.message)).c_str());
        return false;
    }
    return true;
}

int Build(const std::string& textPath, const std::string& out) {
    std::string text;
    if (!ReadFileBytes(textPath, &text)) {
        std::fprintf(stderr, "%s: cannot be read\n", textPath.c_str());
        return 1;
    }
    // Parsing starts from a zero record of kOptionsCipherSize bytes, as the text form requires.
    Record record(kOptionsCipherSize);
    OptionsTextError error;
    if (!ParseOptionsText(text, record.data(), &error)) {
        // Errors read as "path:line: message"; line is 0 when the error concerns the whole text.
        std::fprintf(stderr, "%s:%d: %s\n", textPath.c_str(), error.line, error.message.c_str());
        return 1;
    }
    return WriteRecord(record, out) ? 0 : 1;
}

int Dump(const std::string& path) {
    Record record;
    if (!ReadRecord(path, &record)) {
        return 1;
    }
    const std::string text = FormatOptionsText(record.data());
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A failed write to stdout, for example into a closed pipe, only shows at the flush, so the
    // flush decides the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Decrypt(const std::string& path, const std::string& out) {
    Record record;
    if (!ReadRecord(path, &record)) {
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));
    file.close();
    // Checking the stream after close also catches a failed flush on closing, not only a failed
    // write.
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}

int Encrypt(const std::string& in, const std::string& out) {
    std::string bytes;
    // A read failure and a size other than exactly kOptionsCipherSize bytes get the same message,
    // because either way there is no record to encrypt.
    if (!ReadFileBytes(in, &bytes) || bytes.size() != kOptionsCipherSize) {
        std::fprintf(stderr, "%s: not a record of %u bytes\n", in.c_str(), kOptionsCipherSize);
        return 1;
    }
    Record record(bytes.begin(), bytes.end());
    return WriteRecord(record, out) ? 0 : 1;
}

// The key every options file is encrypted with, for tools outside the
// program (the benchmark feeds it to openssl).
int PrintKey() {
    OpenSslOptionsCipher cipher;
    uint8_t key[kOptionsKeyBytes];
    if (!DeriveOptionsKey(cipher, DefaultOptionsKeySettings(), key)) {
        std::fputs("key derivation failed\n", stderr);
        return 1;
    }
    // Each byte prints as two uppercase hex digits, so the line has 2 × kOptionsKeyBytes
    // characters and then a newline.
    for (uint8_t b : key) {
        std::printf("%02X", b);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    // Each command needs its exact argument count; any other count falls through to Usage.
    if (command == "build" && argc == 4) {
        return Build(argv[2], argv[3]);
    }
    if (command == "dump" && argc == 3) {
        return Dump(argv[2]);
    }
    if (command == "decrypt" && argc == 4) {
        return Decrypt(argv[2], argv[3]);
    }
    if (command == "encrypt" && argc == 4) {
        return Encrypt(argv[2], argv[3]);
    }
    if (command == "bench" && (argc == 3 || argc == 4)) {
        // atoi gives 0 for a non-numeric count, and counts of 0 or below become 10, so the bench
        // always runs at least one round.
        const int rounds = argc == 4 ? std::atoi(argv[3]) : 10;
        NativeFileLayer files;
        OpenSslOptionsCipher cipher;
        // Appending an empty path adds a trailing separator, which RunOptionsBench needs because
        // it appends the file name directly to folder.
        return RunOptionsBench(files, cipher, (fs::path(argv[2]) / "").u16string(),
                               rounds > 0 ? rounds : 10);
    }
    if (command == "key" && argc == 2) {
        return PrintKey();
    }
    return Usage();
}
