/*
 * Sets up the options file at the first start. A data folder without one gets the installation's
 * default file; otherwise the existing file is saved under a time-stamped name. The result lists
 * the files that need write access.
 */
#include "settings/options_first_start.h"

#include <cstdio>

namespace lvt {

namespace {

constexpr char16_t kOptionsFileName[] = u"Options.lvt";

} // namespace

std::u16string OptionsSavName(const LocalMinute& when) {
    // The stamp is formatted "%02d.%02d.%d_%02d:%02d"; its separators "." and
    // ":" become blanks and all blanks are then removed.
    char stamp[64];
    // Day, month, hour and minute are zero-padded to two digits while the year is not; the
    // underscore passes the filter below.
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%d_%02d:%02d", when.day, when.month, when.year,
                  when.hour, when.minute);
    std::u16string name = u"Options";
    for (const char* c = stamp; *c; ++c) {
        if (*c != '.' && *c != ':' && *c != ' ') {
            name.push_back(static_cast<char16_t>(*c));
        }
    }
    return name + u".sav";
}

FirstStartFiles PrepareOptionsFiles(OptionsFileLayer& files, const std::u16string& setupPath,
                                    const std::u16string& dataPath, const LocalMinute& now) {
    FirstStartFiles result;
    const std::u16string options = dataPath + kOptionsFileName;
    // With no options file yet, savPath stays empty, and options is listed only when the default
    // copy succeeded.
    if (!files.Exists(options)) {
        result.defaultCopied = files.Copy(setupPath + kOptionsFileName, options);
        if (result.defaultCopied) {
            result.grantAccess.push_back(options);
        }
        return result;
    }
    result.savPath = dataPath + OptionsSavName(now);
    result.savCopied = files.Copy(options, result.savPath);
    if (result.savCopied) {
        result.grantAccess.push_back(result.savPath);
    }
    // The options file is listed even when the .sav copy failed, and it comes after the .sav file.
    result.grantAccess.push_back(options);
    return result;
}

} // namespace lvt
