// libFuzzer target of the reader the program runs at the start: the file is
// read into the untouched (zero) record piece by piece. Whatever the file
// holds, the record afterwards is either the file's record (prefix
// 0x00..0x0F) or zero again, and a failure always names its message.
#include "settings/fuzz_options_small.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lvt;
    using namespace lvt::fuzz;
    static std::vector<uint8_t> record(kRecordSize, 0);
    MemoryFileLayer files;
    files.files[u"Options.lvt"] = FileOf(data, size);
    const OptionsReadResult r =
        ReadOptionsFileIntoZeroRecord(Services(files), u"Options.lvt", record.data());
    if (r.status != OptionsReadStatus::Read) {
        const bool zero =
            std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0; });
        if (!zero || r.message == OptionsMessage::None) {
            std::abort();
        }
        return 0;
    }
    for (uint8_t i = 0; i < kOptionsPrefixSize; ++i) {
        if (record[i] != i) {
            std::abort();
        }
    }
    std::fill(record.begin(), record.end(), 0);
    return 0;
}
