#pragma once
// Folders the program writes its files into. A relative path would resolve
// against whatever the working directory happens to be (the installation
// folder, Downloads), so only absolute folders count.
#include <string_view>

namespace lvt {

// A drive folder ("C:\...\") or a network share ("\\server\share\...\"),
// ending with a backslash.
bool IsAbsoluteFolderPath(std::u16string_view path);

} // namespace lvt
