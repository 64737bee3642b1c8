// libFuzzer target comparing the two readers of the options file: the
// piece-by-piece reader of the start (into the zero record) and the reader
// of the whole file (used by later reads). For every file both must give
// the same status, the same message and the same record.
#include "settings/fuzz_options_small.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lvt;
    using namespace lvt::fuzz;
    std::vector<uint8_t> pieces(kRecordSize, 0);
    std::vector<uint8_t> whole(kRecordSize, 0);
    MemoryFileLayer files;
    files.files[u"Options.lvt"] = FileOf(data, size);
    const OptionsReadResult a =
        ReadOptionsFileIntoZeroRecord(Services(files), u"Options.lvt", pieces.data());
    const OptionsReadResult b = ReadOptionsFile(Services(files), u"Options.lvt", whole.data());
    if (a.status != b.status || a.message != b.message || pieces != whole) {
        std::abort();
    }
    return 0;
}
