/*
 * Implements RegKey, which owns either one open registry key or none. Open returns an empty object
 * when the key cannot be opened or created, and every member then does nothing: reads give no
 * value and writes return false, so callers need not test Valid first. The handle is closed by
 * Close, by the destructor or when another key is move-assigned in, and a move leaves the source
 * empty, so each handle is closed exactly once.
 */
#include "app/registry_win32.h"

#include <vector>

namespace lvt {

RegKey& RegKey::operator=(RegKey&& o) noexcept {
    // The self-check matters because Close would otherwise close the very handle that is about to
    // be kept.
    if (this != &o) {
        Close();
        key_ = o.key_;
        o.key_ = nullptr;
    }
    return *this;
}

RegKey RegKey::Open(HKEY root, const wchar_t* path, bool create, REGSAM access) {
    HKEY k = nullptr;
    LONG rc = create ? RegCreateKeyExW(root, path, 0, nullptr, 0, access, nullptr, &k, nullptr)
                     : RegOpenKeyExW(root, path, 0, access, &k);
    // Any failure, including access denied, yields an empty RegKey rather than an error code.
    return RegKey(rc == ERROR_SUCCESS ? k : nullptr);
}

void RegKey::Close() {
    if (key_) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

bool RegKey::HasValue(const wchar_t* name) const {
    return key_ &&
           RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<DWORD> RegKey::ReadDword(const wchar_t* name) const {
    if (!key_) {
        return std::nullopt;
    }
    // The 8-byte buffer lets a QWORD be read in full so that the size check below rejects it.
    BYTE data[8] = {};
    DWORD size = sizeof data;
    if (RegQueryValueExW(key_, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS || size == 0 ||
        size > 4) {
        return std::nullopt;
    }
    DWORD v = 0;
    // A shorter value fills only the low bytes; for example, a 2-byte value 0x0102 reads back as
    // 0x00000102.
    memcpy(&v, data, size);
    return v;
}

bool RegKey::WriteDword(const wchar_t* name, DWORD value) const {
    return key_ && RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  sizeof value) == ERROR_SUCCESS;
}

std::optional<std::wstring> RegKey::ReadString(const wchar_t* name, DWORD maxBytes) const {
    if (!key_) {
        return std::nullopt;
    }
    // One extra element beyond maxBytes leaves room for the terminator written below.
    std::vector<wchar_t> buf(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = maxBytes;
    DWORD type = 0;
    // A value larger than maxBytes makes the query fail, so it is rejected rather than cut short;
    // REG_EXPAND_SZ is returned unexpanded.
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // Stored strings need not end with a null, so one is placed right after the bytes actually
    // returned.
    buf[size / sizeof(wchar_t)] = L'\0';
    return std::wstring(buf.data());
}

bool RegKey::WriteString(const wchar_t* name, const std::wstring& value) const {
    // The size includes the terminating null.
    return key_ && RegSetValueExW(
                       key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void RegKey::DeleteValue(const wchar_t* name) const {
    if (key_) {
        RegDeleteValueW(key_, name);
    }
}

} // namespace lvt
