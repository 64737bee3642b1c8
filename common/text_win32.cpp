#include "common/text_win32.h"

#include "common/text_table.h"

#include <vector>

namespace lvt {

std::u16string LoadText(const AppState& s, uint32_t id, int capacity) {
    if (!s.LanguageModuleLoaded) {
        return FallbackText(id);
    }
    // A string missing from the library gives an empty text.
    std::vector<wchar_t> buf(static_cast<size_t>(capacity), L'\0');
    HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(s.LanguageModule));
    int n = LoadStringW(module, id, buf.data(), capacity);
    return std::u16string(reinterpret_cast<const char16_t*>(buf.data()), n > 0 ? n : 0);
}

} // namespace lvt
