#pragma once
// The options file at the first start after an installation: a fresh data
// folder gets the installation's default file, an existing options file is
// kept as a time-stamped ".sav" copy beside it.
#include <string>
#include <vector>

#include "settings/options_file_layer.h"

namespace lvt {

struct LocalMinute {
    int day;
    int month;
    int year;
    int hour;
    int minute;
};

// "Options" + stamp + ".sav", for example Options13122026_2153.sav for
// 13 December 2026, 21:53.
std::u16string OptionsSavName(const LocalMinute& when);

struct FirstStartFiles {
    bool defaultCopied = false; // the installation's default file was copied
    bool savCopied = false;     // an existing file was copied to the ".sav" name
    std::u16string savPath;
    // Files on which the caller grants write access to all local users.
    std::vector<std::u16string> grantAccess;
};

// Does the copies; dataPath and setupPath end with a path separator.
FirstStartFiles PrepareOptionsFiles(OptionsFileLayer& files, const std::u16string& setupPath,
                                    const std::u16string& dataPath, const LocalMinute& now);

} // namespace lvt
