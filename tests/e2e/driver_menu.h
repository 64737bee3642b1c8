// Reading the popup menu that the program under test shows (see
// menu_hook/menu_hook.cpp for why a hook DLL is needed).
#pragma once
#include <string>
#include <vector>

namespace e2e {

// Waits up to timeoutMs for a visible popup menu, then returns its items, one
// line each: two blanks per sub-menu level, "-----" for a separator, a tab and
// "[x]" after a checked item, a tab and "[disabled]" after a greyed one. With
// close the menu is closed afterwards (as by Escape). False with a reason in why.
bool ReadPopupMenu(unsigned long long timeoutMs, bool close, std::vector<std::string>& lines,
                   std::wstring& why);

} // namespace e2e
