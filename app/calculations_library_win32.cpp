/*
 * Decides from Windows access lists whether a customer calculations library may be loaded, and
 * creates its folder with a restricted list. CustomLibraryAccess first makes sure the file exists
 * and is not a folder. It then takes the folder from the last slash or backslash and asks
 * UsersMayChange about both paths. If either can be changed, the library counts as Writable.
 * UsersMayChange walks the allow entries of an access list and passes each entry's SID to
 * IsOrdinaryUser.
 */
#include "app/calculations_library_win32.h"

#include <aclapi.h>
#include <sddl.h>

namespace lvt {
namespace {

// Rights that let a user replace or change a file or a folder's content.
constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                      FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE |
                                      WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Only Everyone, Users, Authenticated Users and Interactive count as ordinary; any other SID, such
// as a single account or Administrators, does not.
bool IsOrdinaryUser(PSID sid) {
    const WELL_KNOWN_SID_TYPE users[] = {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid,
                                         WinInteractiveSid};
    for (WELL_KNOWN_SID_TYPE type : users) {
        if (IsWellKnownSid(sid, type)) {
            return true;
        }
    }
    return false;
}

// True when the object's access list lets ordinary users change it; also
// when the list cannot be read or there is none (everyone may do anything).
bool UsersMayChange(const std::wstring& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS) {
        return true;
    }
    bool writable = dacl == nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount && !writable; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) {
            writable = true;
            break;
        }
        const auto* header = static_cast<ACE_HEADER*>(ace);
        // Entries of other types, deny entries among them, and entries that only pass to children
        // are skipped. The loop ends at the first applying allow entry that grants a change right
        // to an ordinary group.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
            continue;
        }
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        writable = (allowed->Mask & kChangeRights) != 0 && IsOrdinaryUser(sid);
    }
    // sd owns the buffer that dacl points into, so it is freed only after the loop, including on
    // the GetAce failure path.
    LocalFree(sd);
    return writable;
}

} // namespace

bool CreateCustomCalculationsFolder(const std::wstring& folder) {
    // Any existing path, even a file, counts as success, and its access list stays as it is.
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, FALSE};
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kCustomFolderSddl, SDDL_REVISION_1,
                                                              &sa.lpSecurityDescriptor, nullptr)) {
        return false;
    }
    const bool made = CreateDirectoryW(folder.c_str(), &sa) != FALSE;
    LocalFree(sa.lpSecurityDescriptor);
    return made;
}

LibraryAccess CustomLibraryAccess(const std::wstring& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return LibraryAccess::Missing;
    }
    const size_t slash = file.find_last_of(L"\\/");
    // A bare file name without a slash is checked against the current directory ".".
    const std::wstring folder = slash == std::wstring::npos ? L"." : file.substr(0, slash);
    return UsersMayChange(file) || UsersMayChange(folder) ? LibraryAccess::Writable
                                                          : LibraryAccess::Safe;
}

} // namespace lvt
