/*
 * Reads, writes and deletes registry values, addressing keys as a root name, a backslash and a
 * subkey path. SplitKey turns that text into a predefined root and a subkey, and every public
 * function starts with it, stopping with its message in why when the root is unknown. Values are
 * exchanged as RegValue entries holding name, type name and data as text, so ReadRegValues renders
 * raw bytes as text and WriteRegValue parses text back. Opening, creating and deleting whole keys
 * use the 64-bit registry view, and failures report the numeric error code.
 */
#include "driver_win32.h"

#include <cwchar>
#include <map>

namespace e2e {

namespace {

bool SplitKey(const std::wstring& key, HKEY& root, std::wstring& sub, std::wstring& why) {
    static const std::map<std::wstring, HKEY> kRoots = {
        {L"HKCU", HKEY_CURRENT_USER},  {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKLM", HKEY_LOCAL_MACHINE}, {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKU", HKEY_USERS},          {L"HKEY_USERS", HKEY_USERS},
        {L"HKCR", HKEY_CLASSES_ROOT},  {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    };
    // Root names match case-insensitively while the subkey keeps its case: "hkcu\Software\X" gives
    // HKEY_CURRENT_USER and "Software\X"; a key with no backslash names the root itself with an
    // empty subkey.
    size_t slash = key.find(L'\\');
    std::wstring head = key.substr(0, slash);
    for (auto& c : head)
        c = towupper(c);
    auto it = kRoots.find(head);
    if (it == kRoots.end()) {
        why = L"unknown registry root in \"" + key + L"\"";
        return false;
    }
    root = it->second;
    sub = slash == std::wstring::npos ? L"" : key.substr(slash + 1);
    return true;
}

// Types missing from this table are shown by their decimal number instead.
const std::map<DWORD, std::wstring>& TypeNames() {
    static const std::map<DWORD, std::wstring> kNames = {
        {REG_SZ, L"REG_SZ"},         {REG_EXPAND_SZ, L"REG_EXPAND_SZ"},
        {REG_DWORD, L"REG_DWORD"},   {REG_QWORD, L"REG_QWORD"},
        {REG_BINARY, L"REG_BINARY"}, {REG_MULTI_SZ, L"REG_MULTI_SZ"},
        {REG_NONE, L"REG_NONE"},
    };
    return kNames;
}

std::wstring FormatData(DWORD type, const std::vector<BYTE>& bytes) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // c_str cuts the text at the first null, dropping the stored terminator and anything after
        // it.
        std::wstring s(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        return s.c_str(); // up to the terminator
    }
    // DWORD and QWORD are shown in decimal only at their exact size; any other size, and every
    // other type including REG_MULTI_SZ, falls through to lowercase hex, two digits per byte, so
    // bytes 01 AB give "01ab".
    if (type == REG_DWORD && bytes.size() == 4)
        return std::to_wstring(*reinterpret_cast<const DWORD*>(bytes.data()));
    if (type == REG_QWORD && bytes.size() == 8)
        return std::to_wstring(*reinterpret_cast<const unsigned long long*>(bytes.data()));
    std::wstring hex;
    wchar_t buf[4];
    for (BYTE b : bytes) {
        swprintf(buf, 4, L"%02x", b);
        hex += buf;
    }
    return hex;
}

std::wstring ErrorText(LONG rc) {
    return L"error " + std::to_wstring(rc);
}

} // namespace

bool ReadRegValues(const std::wstring& key, std::vector<RegValue>& out, std::wstring& why) {
    HKEY root, hkey;
    std::wstring sub;
    if (!SplitKey(key, root, sub, why))
        return false;
    LONG rc = RegOpenKeyExW(root, sub.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &hkey);
    if (rc != ERROR_SUCCESS) {
        why = L"cannot open " + key + L" (" + ErrorText(rc) + L")";
        return false;
    }
    // Enumeration stops at the first index that does not return ERROR_SUCCESS, normally
    // ERROR_NO_MORE_ITEMS once every value has been seen.
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLen = 16384, type = 0, size = 0;
        // This first call fetches only the name, the type and the data size.
        rc = RegEnumValueW(hkey, i, name, &nameLen, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size + 2);
        nameLen = 16384;
        // The second call overwrites size with the bytes actually written, and the resize trims
        // the buffer to that count.
        RegEnumValueW(hkey, i, name, &nameLen, nullptr, &type, data.data(), &size);
        data.resize(size);
        auto tn = TypeNames().find(type);
        out.push_back({name, tn == TypeNames().end() ? std::to_wstring(type) : tn->second,
                       FormatData(type, data)});
    }
    RegCloseKey(hkey);
    return true;
}

bool WriteRegValue(const std::wstring& key, const RegValue& value, std::wstring& why) {
    HKEY root, hkey;
    std::wstring sub;
    if (!SplitKey(key, root, sub, why))
        return false;
    LONG rc = RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY,
                              nullptr, &hkey, nullptr);
    if (rc != ERROR_SUCCESS) {
        why = L"cannot create " + key + L" (" + ErrorText(rc) + L")";
        return false;
    }
    if (value.type == L"REG_DWORD") {
        // Base 0 lets the text be decimal, 0x-prefixed hex or 0-prefixed octal: "16", "0x10" and
        // "020" all store 16.
        DWORD v = (DWORD)wcstoul(value.data.c_str(), nullptr, 0);
        rc = RegSetValueExW(hkey, value.name.c_str(), 0, REG_DWORD, (const BYTE*)&v, sizeof v);
    } else if (value.type == L"REG_SZ" || value.type == L"REG_EXPAND_SZ") {
        DWORD type = value.type == L"REG_SZ" ? REG_SZ : REG_EXPAND_SZ;
        // The byte count includes the terminator: "abc" is stored as eight bytes.
        rc = RegSetValueExW(hkey, value.name.c_str(), 0, type, (const BYTE*)value.data.c_str(),
                            (DWORD)((value.data.size() + 1) * sizeof(wchar_t)));
    } else {
        why = L"type " + value.type + L" is not supported (REG_SZ, REG_EXPAND_SZ, REG_DWORD)";
        RegCloseKey(hkey);
        return false;
    }
    RegCloseKey(hkey);
    if (rc != ERROR_SUCCESS)
        why = L"cannot write " + value.name + L" (" + ErrorText(rc) + L")";
    return rc == ERROR_SUCCESS;
}

bool DeleteReg(const std::wstring& key, const std::wstring& name, std::wstring& why) {
    HKEY root;
    std::wstring sub;
    if (!SplitKey(key, root, sub, why))
        return false;
    LONG rc;
    if (name.empty()) {
        // An empty name removes the whole key: the tree call clears its subkeys and values, then
        // the key itself is deleted.
        rc = RegDeleteTreeW(root, sub.c_str());
        if (rc == ERROR_SUCCESS)
            rc = RegDeleteKeyExW(root, sub.c_str(), KEY_WOW64_64KEY, 0);
    } else {
        rc = RegDeleteKeyValueW(root, sub.c_str(), name.c_str());
    }
    if (rc == ERROR_FILE_NOT_FOUND)
        return true; // already absent
    if (rc != ERROR_SUCCESS)
        why = L"cannot delete in " + key + L" (" + ErrorText(rc) + L")";
    return rc == ERROR_SUCCESS;
}

} // namespace e2e
