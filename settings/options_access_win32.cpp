/*
 * Grants the built-in Users group write and delete rights on a file by merging one entry into the
 * file's existing access list. GrantUsersWriteAccess reads the current list, MergeUsersAce builds
 * and sets the new one, and DebugSecurityDescriptor then sends the result to the debug line
 * callback as SDDL text. Every failing Windows call reports its error code through the same
 * callback.
 */
#include "settings/options_access_win32.h"

#include <aclapi.h>
#include <sddl.h>

#include <cwchar>
#include <string>

namespace lvt {

namespace {

void DebugError(DebugLineFn debug, const wchar_t* format, DWORD error) {
    wchar_t line[128];
    // The count is in wide characters, not bytes, so the line holds at most 127 characters plus
    // the terminating zero.
    std::swprintf(line, sizeof line / sizeof line[0], format, static_cast<unsigned long>(error));
    debug(line);
}

void DebugSecurityDescriptor(const wchar_t* path, DebugLineFn debug) {
    const SECURITY_INFORMATION what =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // Owner, group and access list are requested together so that the dump shows all three; when
    // the read fails, nothing is printed.
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, what, nullptr, nullptr, nullptr, nullptr,
                              &sd) != ERROR_SUCCESS) {
        return;
    }
    LPWSTR text = nullptr;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, what, &text,
                                                             nullptr)) {
        std::wstring line = L"Security Descriptor (String Format):\n";
        line += text;
        line += L"\n";
        debug(line.c_str());
        LocalFree(text);
    }
    // The text is released only when the conversion produced it; the descriptor is released in
    // either case.
    LocalFree(sd);
}

// Everyone would let any local account point ExternalEditorPath at a program
// that another user's session then starts; the Users group covers the
// accounts of the machine that actually work with the program.
bool MergeUsersAce(const wchar_t* path, PACL oldDacl, DebugLineFn debug) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0,
                                  0, 0, 0, 0, &users)) {
        DebugError(debug, L"AllocateAndInitializeSid error: %lu\n", GetLastError());
        return false;
    }
    EXPLICIT_ACCESSW access = {};
    // DELETE as well: a save replaces the file instead of overwriting it.
    access.grfAccessPermissions = FILE_GENERIC_WRITE | DELETE;
    // SET_ACCESS replaces whatever rights the list already grants Users with these instead of
    // adding a second entry; there is no inheritance because the object is a single file.
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(users);

    PACL newDacl = nullptr;
    // The new list is built as a separate allocation from oldDacl, which stays owned by the
    // caller's descriptor.
    DWORD error = SetEntriesInAclW(1, &access, oldDacl, &newDacl);
    bool ok = false;
    if (error != ERROR_SUCCESS) {
        DebugError(debug, L"SetEntriesInAcl error: %lu\n", error);
    } else {
        error =
            SetNamedSecurityInfoW(const_cast<wchar_t*>(path), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, newDacl, nullptr);
        if (error != ERROR_SUCCESS) {
            DebugError(debug, L"SetNamedSecurityInfo error: %lu\n", error);
        } else {
            ok = true;
        }
    }
    // newDacl stays null when SetEntriesInAclW fails, so only a built list is freed; the SID is
    // freed on every path after it was allocated.
    if (newDacl) {
        LocalFree(newDacl);
    }
    FreeSid(users);
    return ok;
}

} // namespace

bool GrantUsersWriteAccess(const wchar_t* path, DebugLineFn debug) {
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD error = GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                              nullptr, nullptr, &oldDacl, nullptr, &sd);
    if (error != ERROR_SUCCESS) {
        DebugError(debug, L"GetNamedSecurityInfo error: %lu\n", error);
        return false;
    }
    // oldDacl points into sd, so sd may only be freed after MergeUsersAce has finished with the
    // list.
    const bool ok = MergeUsersAce(path, oldDacl, debug);
    LocalFree(sd);
    if (ok) {
        debug(L"File permissions updated successfully.\n");
    }
    // The descriptor is dumped whether or not the grant worked, so a failure still shows the
    // rights the file has.
    DebugSecurityDescriptor(path, debug);
    return ok;
}

} // namespace lvt
