#pragma once
// Times saving and reading the whole settings record through a file layer
// and a cipher: the same measurement for the native tool and under Wine.
#include <string>

#include "settings/options_crypto.h"
#include "settings/options_file_layer.h"

namespace lvt {

// Saves and reads "Options.lvt" in folder (ending with a separator) rounds
// times and prints "save best B ms median M ms" and the same for "read".
// Returns 0, or 1 when a save or read failed.
int RunOptionsBench(OptionsFileLayer& files, OptionsCipher& cipher, const std::u16string& folder,
                    int rounds);

} // namespace lvt
