#pragma once
// The customer calculations library runs inside the program, with the rights
// of whoever started it. Its folder is therefore writable by administrators
// and SYSTEM only, and a library whose file or folder an ordinary user can
// change is not loaded: otherwise any user could plant code that runs in an
// administrator's session.
#include <windows.h>

#include <string>

namespace lvt {

// The access list of the customer library's folder: administrators and
// SYSTEM full control, users read and execute; inherited by the files.
constexpr wchar_t kCustomFolderSddl[] = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;GRGX;;;BU)";

// Creates the folder with that access list; a folder that exists is left as
// it is. False when it could not be created.
bool CreateCustomCalculationsFolder(const std::wstring& folder);

enum class LibraryAccess {
    Missing,  // no such file: nothing to load
    Safe,     // only administrators and SYSTEM can change file and folder
    Writable, // ordinary users can change the file or its folder
};

// Whether the file and the folder that holds it can be changed by ordinary
// users (Everyone, Users, Authenticated Users, Interactive): any allowed
// write, append, delete, owner or access-list right, or no access list.
LibraryAccess CustomLibraryAccess(const std::wstring& file);

} // namespace lvt
