/*
 * Declares the Win32 implementation of the options-file layer, whose methods open, create,
 * replace, remove, test and copy files through the wide-character Win32 file functions.
 */
#pragma once
// The options-file operations with the Win32 file API.
#include "settings/options_file_layer.h"

namespace lvt {

class Win32FileLayer : public OptionsFileLayer {
  public:
    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) override;
    std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override;
    bool Replace(const std::u16string& from, const std::u16string& to) override;
    bool Remove(const std::u16string& path) override;
    bool Exists(const std::u16string& path) override;
    bool Copy(const std::u16string& from, const std::u16string& to) override;
};

} // namespace lvt
