#pragma once
// The core keeps text as char16_t; WCHAR is the same 16-bit unit on Windows.
#include <windows.h>

#include <string>

namespace lvt {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "WCHAR must be 16 bits");

inline const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline wchar_t* W(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
inline const char16_t* U(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }
inline char16_t* U(wchar_t* s) { return reinterpret_cast<char16_t*>(s); }
inline std::wstring ToW(const std::u16string& s) { return std::wstring(W(s.c_str()), s.size()); }
inline std::u16string ToU(const std::wstring& s) { return std::u16string(U(s.c_str()), s.size()); }

} // namespace lvt
