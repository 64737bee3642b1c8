#pragma once
// The tool data dialog (dialog 435): one tool of the tool database window,
// modeless, at most one at a time.
#include <windows.h>

#include "app/app_state.h"

namespace lvt {

// Sent to the owner when the dialog closes. wParam: 1 when the owner should
// show the tool again (after "*Speichern" and "*Abbrechen"), else 0.
constexpr UINT kToolDataClosedMessage = WM_APP + 134;

// Opens the dialog for tool `tool` (1..499) of machine `machine`; with
// takeReturn the values the cutting-data window returned are taken over.
// Whether "*Bericht" opens the written report in Notepad (the tests say no).
bool& ToolReportOpens();

HWND OpenToolDataDialog(HWND owner, AppState& s, int machine, int tool, bool takeReturn);

} // namespace lvt
