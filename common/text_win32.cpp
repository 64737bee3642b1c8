#include "common/text_win32.h"

#include "common/texts.h"
#include "common/ui_win32.h"

namespace lvt {
namespace {

// The portable lookup reads the language library's string tables directly:
// their ids reach beyond 16 bits, which LoadStringW cannot address.
const bool kLoaderRegistered = (RegisterStringLoaderWin32(), true);

} // namespace

std::u16string LoadText(const AppState& s, uint32_t id, int capacity) {
    (void)kLoaderRegistered;
    return Text(s, id, capacity);
}

} // namespace lvt
