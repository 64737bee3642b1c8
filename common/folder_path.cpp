#include "common/folder_path.h"

namespace lvt {

namespace {

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool IsAbsoluteFolderPath(std::u16string_view path) {
    if (path.empty() || path.back() != u'\\') {
        return false;
    }
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == u':' && path[2] == u'\\') {
        return true;
    }
    // "\\server\share\": a server name and a share name, both not empty.
    if (path.size() < 2 || path[0] != u'\\' || path[1] != u'\\') {
        return false;
    }
    const size_t share = path.find(u'\\', 2);
    return share != std::u16string_view::npos && share > 2 && share + 1 < path.size() &&
           path[share + 1] != u'\\';
}

} // namespace lvt
