#pragma once
// Displayed texts by string ID: from the loaded language library, else the
// built-in German text.
#include <windows.h>

#include "app/app_state.h"

#include <string>

namespace lvt {

// capacity: 256 for ordinary texts, 512 for tool tips.
std::u16string LoadText(const AppState& s, uint32_t id, int capacity = 256);

} // namespace lvt
