#include "settings/options_tool/options_bench.h"

#include "settings/options_file_format.h"
#include "settings/options_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace lvt {

namespace {

void Report(const char* name, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s best %.2f ms median %.2f ms\n", name, ms.front(), ms[ms.size() / 2]);
}

} // namespace

int RunOptionsBench(OptionsFileLayer& files, OptionsCipher& cipher, const std::u16string& folder,
                    int rounds) {
    using Clock = std::chrono::steady_clock;
    const OptionsFileServices services{files, cipher, DefaultOptionsKeySettings()};
    const std::u16string path = folder + u"Options.lvt";
    std::vector<uint8_t> record(kOptionsCipherSize);
    for (size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    std::vector<double> save, read;
    uint8_t changed = 0;
    for (int i = 0; i < rounds; ++i) {
        record[kOptionsSaveRequiredOffset] = 1;
        const auto t0 = Clock::now();
        if (SaveOptionsFile(services, path, record.data(), &changed).status !=
            OptionsSaveStatus::Saved) {
            std::fputs("bench: save failed\n", stderr);
            return 1;
        }
        const auto t1 = Clock::now();
        if (ReadOptionsFile(services, path, record.data()).status != OptionsReadStatus::Read) {
            std::fputs("bench: read failed\n", stderr);
            return 1;
        }
        const auto t2 = Clock::now();
        save.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        read.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    Report("save", save);
    Report("read", read);
    files.Remove(path);
    return 0;
}

} // namespace lvt
