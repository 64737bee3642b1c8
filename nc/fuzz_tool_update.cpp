// libFuzzer target of the tool-data update: the input holds the tool length
// format, a few tool records and the program, separated by 0xFF bytes. The
// line-wise update must give exactly what the full search gives, and the
// one-scan check before sending what the check tool by tool gives.
#include "nc/nc_tool_update.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nc/nc_program.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<lvt::MachineProfile> machine(new lvt::MachineProfile());
    std::memset(machine.get(), 0, sizeof(lvt::MachineProfile));
    std::vector<std::u16string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && parts.size() < 10) {
            parts.emplace_back();
        } else if (data[i] != 0) {
            parts.back().push_back(data[i] == 0xFE ? u'\x20ac' : data[i]);
        }
    }
    if (parts.size() < 2) {
        return 0;
    }
    const std::u16string& format = parts[0];
    std::copy_n(format.begin(), std::min<size_t>(format.size(), 255), machine->NcToolLengthFormat);
    for (size_t k = 1; k + 1 < parts.size(); ++k) {
        const std::u16string& rec = parts[k];
        char16_t* dst = machine->ToolDatabase.Records[(k * 37) % 500].NcData;
        std::copy_n(rec.begin(), std::min<size_t>(rec.size(), 127), dst);
    }
    const std::u16string& program = parts.back();
    const uint32_t limit =
        size % 3 == 0 ? static_cast<uint32_t>(program.size() + 20) : lvt::kNcTextCapacity;
    const lvt::ToolUpdateResult fast = lvt::UpdateToolData(*machine, program, limit);
    const lvt::ToolUpdateResult full = lvt::UpdateToolDataByFullSearch(*machine, program, limit);
    if (fast.text != full.text || fast.form != full.form || fast.calls != full.calls ||
        fast.replaced != full.replaced || fast.skipped != full.skipped) {
        std::abort();
    }
    for (const std::u16string_view text :
         {std::u16string_view(program), std::u16string_view(fast.text)}) {
        if (lvt::CheckToolOffsets(*machine, text).result !=
            lvt::CheckToolOffsetsByFullSearch(*machine, text).result) {
            std::abort();
        }
    }
    return 0;
}
