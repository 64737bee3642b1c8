#pragma once
// Write access for all local users on the options file and its ".sav" copy:
// the data folder is shared by every account of the machine, and the first
// start runs as an administrator.
#include <windows.h>

namespace lvt {

// Receives one line of diagnostics; the program passes OutputDebugStringW.
using DebugLineFn = void (*)(const wchar_t* line);

// Grants the built-in Users group FILE_GENERIC_WRITE and DELETE (set access,
// no inheritance), merged into the file's access list, then writes the file's
// security descriptor to debug. Failures are only reported to debug.
bool GrantUsersWriteAccess(const wchar_t* path, DebugLineFn debug);

} // namespace lvt
