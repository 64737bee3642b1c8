/*
 * Keeps one process-wide string loader and routes each lookup either to it, when a language
 * library is loaded, or to the built-in table. Both results are cut to capacity - 1 characters.
 * Text takes the library flag and module from the application state.
 */
#include "common/texts.h"

#include "app/app_state.h"

#include "common/text_table.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace lvt {
namespace {

// Atomic, so the loader registered at start-up is read consistently from any thread, such as the
// marquee thread of the progress window.
std::atomic<StringLoader> g_loader{nullptr};

std::u16string FromLibrary(uint64_t module, uint32_t id, int32_t capacity) {
    const StringLoader loader = g_loader.load();
    // A capacity below 2 leaves no room for one character beside the terminator, so the loader is
    // not called.
    if (loader == nullptr || capacity < 2) {
        return std::u16string();
    }
    std::vector<char16_t> buffer(static_cast<size_t>(capacity), u'\0');
    const int32_t n = loader(module, id, buffer.data(), capacity);
    // A loader reporting more than fits (or a negative length) must not make
    // us read past the buffer.
    const int32_t len = std::clamp<int32_t>(n, 0, capacity - 1);
    return std::u16string(buffer.data(), static_cast<size_t>(len));
}

} // namespace

void SetStringLoader(StringLoader loader) {
    g_loader.store(loader);
}

StringLoader GetStringLoader() {
    return g_loader.load();
}

std::u16string LookupText(bool languageModuleLoaded, uint64_t module, uint32_t id,
                          int32_t capacity) {
    if (languageModuleLoaded) {
        return FromLibrary(module, id, capacity);
    }
    std::u16string text = FallbackText(id);
    // A capacity of 0 or less leaves the built-in text uncut.
    if (capacity >= 1 && text.size() > static_cast<size_t>(capacity - 1)) {
        text.resize(static_cast<size_t>(capacity - 1));
    }
    return text;
}

std::u16string Text(const AppState& s, uint32_t id, int32_t capacity) {
    return LookupText(s.LanguageModuleLoaded != 0, s.LanguageModule, id, capacity);
}

} // namespace lvt
