#pragma once
// The part of the function-window protocol that needs no window: hand-over
// values from a WindowSwitchRequest into AppState.
#include "app/app_state.h"

namespace lvt {

// Steps 2 of opening a window: clears Handover0 and Handover2, then copies
// what the target window expects. May clear the request's HandoverFlag.
void ApplyHandover(AppState& s, WindowSwitchRequest& request, uint32_t targetCode);

} // namespace lvt
