#pragma once
// The options-file operations on the native file system (stdio and
// std::filesystem), used by the command-line tool and the tests.
#include "settings/options_file_layer.h"

namespace lvt {

class NativeFileLayer : public OptionsFileLayer {
  public:
    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) override;
    std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override;
    bool Replace(const std::u16string& from, const std::u16string& to) override;
    bool Remove(const std::u16string& path) override;
    bool Exists(const std::u16string& path) override;
    bool Copy(const std::u16string& from, const std::u16string& to) override;
};

} // namespace lvt
