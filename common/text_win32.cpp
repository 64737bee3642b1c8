#include "common/text_win32.h"

#include "common/texts.h"

namespace lvt {
namespace {

int32_t LoadFromLibrary(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity) {
    HINSTANCE lib = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(module));
    int n = LoadStringW(lib, id, reinterpret_cast<wchar_t*>(buffer), capacity);
    return n > 0 ? n : 0;
}

// The portable lookup reads the language library through LoadStringW.
const bool kLoaderRegistered = (SetStringLoader(LoadFromLibrary), true);

} // namespace

std::u16string LoadText(const AppState& s, uint32_t id, int capacity) {
    (void)kLoaderRegistered;
    return LookupText(s.LanguageModuleLoaded != 0, s.LanguageModule, id, capacity);
}

} // namespace lvt
