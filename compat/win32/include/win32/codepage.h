#pragma once
// Code page 932 (Shift-JIS) is the program's narrow text. Conversions to UTF-16 for the wide calls,
// and to UTF-8 wherever text leaves for Linux (file names, terminal, registry file, window titles).
#include <optional>
#include <string>
#include <string_view>

#include "win32/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

// CP_ACP and CP_OEMCP are 932 here. Sizes count bytes and UTF-16 units; -1 takes a NUL-terminated
// text including its terminator; an output size of 0 asks for the size needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR out, int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int textUnits, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace win32 {

// Lossy conversions for text shown to people: an undecodable byte becomes '?', a character with no
// code-page-932 form becomes '?'.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// Exact conversions for names (files, registry keys): nothing when the text does not convert.
std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932);
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);

// True when byte c starts a two-byte character of code page 932.
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace win32
