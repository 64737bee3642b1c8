// libFuzzer target of the tool database file and the CSV table: any input is
// either refused with a reason or read; what was read, written and read
// again gives the very same file.
#include "tools/tool_tables.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Check(const std::vector<uint8_t>& input, bool csv) {
    static std::unique_ptr<lvt::ToolDatabase> current(new lvt::ToolDatabase());
    static std::unique_ptr<lvt::ToolDatabase> first(new lvt::ToolDatabase());
    static std::unique_ptr<lvt::ToolDatabase> second(new lvt::ToolDatabase());
    const lvt::ToolFileResult r = csv ? lvt::ParseToolDatabaseCsv(input, *first)
                                      : lvt::ParseToolDatabase(input, *current, *first);
    if (!r.ok()) {
        if (r.error == lvt::ToolFileError::BadLine && r.line < 1)
            std::abort();
        return;
    }
    const std::vector<uint8_t> written =
        csv ? lvt::ToolDatabaseCsvBytes(*first) : lvt::ToolDatabaseFileBytes(*first);
    const lvt::ToolFileResult again = csv ? lvt::ParseToolDatabaseCsv(written, *second)
                                          : lvt::ParseToolDatabase(written, *current, *second);
    if (!again.ok() && again.error != lvt::ToolFileError::NoTools)
        std::abort();
    if (again.ok() &&
        (csv ? lvt::ToolDatabaseCsvBytes(*second) : lvt::ToolDatabaseFileBytes(*second)) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the format.
    const std::vector<uint8_t> input(data + 1, data + size);
    Check(input, (data[0] & 1) != 0);
    return 0;
}
