// libFuzzer target of the text form of the settings record: any text is
// either refused with a line number or read; a record that was read is
// written and read again to the very same bytes.
#include "settings/options_file_format.h"
#include "settings/options_text.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> record(lvt::kOptionsCipherSize);
    static std::vector<uint8_t> again(lvt::kOptionsCipherSize);
    const std::string text(reinterpret_cast<const char*>(data), size);
    lvt::OptionsTextError error;
    if (!lvt::ParseOptionsText(text, record.data(), &error)) {
        if (error.line < 1 || error.message.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string written = lvt::FormatOptionsText(record.data());
    if (!lvt::ParseOptionsText(written, again.data(), &error) || again != record) {
        std::abort();
    }
    return 0;
}
