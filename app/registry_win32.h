#pragma once
// A small move-only wrapper around a registry key.
#include <windows.h>

#include <optional>
#include <string>

namespace lvt {

class RegKey {
  public:
    RegKey() = default;
    ~RegKey() { Close(); }
    RegKey(RegKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
    RegKey& operator=(RegKey&& o) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens for reading and writing, creating the key when create is set.
    static RegKey Open(HKEY root, const wchar_t* path, bool create,
                       REGSAM access = KEY_READ | KEY_WRITE);
    bool Valid() const { return key_ != nullptr; }
    HKEY Get() const { return key_; }
    void Close();

    bool HasValue(const wchar_t* name) const;
    // Any value type of at most 4 bytes is read as a number.
    std::optional<DWORD> ReadDword(const wchar_t* name) const;
    bool WriteDword(const wchar_t* name, DWORD value) const;
    // Reads a string value of at most maxBytes bytes.
    std::optional<std::wstring> ReadString(const wchar_t* name, DWORD maxBytes = 8192) const;
    bool WriteString(const wchar_t* name, const std::wstring& value) const;
    void DeleteValue(const wchar_t* name) const;

  private:
    explicit RegKey(HKEY k) : key_(k) {}
    HKEY key_ = nullptr;
};

} // namespace lvt
