#pragma once
// Files and folders. Names are code page 932 with '\' or '/' separators; they are converted to UTF-8
// at this boundary, and each folder or file that does not exist as written is looked up without
// regard to ASCII case (the original file system ignored case). Paths handed back use '\'.
#include <optional>
#include <string>

#include "win32/time.h"
#include "win32/wintypes.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// FALSE with ERROR_ALREADY_EXISTS when the folder (or a file of that name) exists.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL DeleteFileA(LPCSTR path);
// FALSE with ERROR_DIR_NOT_EMPTY when the folder still holds entries.
BOOL RemoveDirectoryA(LPCSTR path);
// The last component may hold the wildcards '*' and '?' ("*.*" matches every name); "." and ".."
// are listed as on Windows. No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (or
// ERROR_PATH_NOT_FOUND when the folder is missing).
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE search);
// The entry itself, not what a link names: a symbolic link answers FILE_ATTRIBUTE_REPARSE_POINT.
// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when it is missing.
DWORD GetFileAttributesA(LPCSTR path);
BOOL SetCurrentDirectoryA(LPCSTR path);
// The program's own file; the module handle is ignored. A path that does not fit is cut, ends with
// NUL, and the result is size with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

namespace win32 {
// The Linux path of a Windows-style code-page-932 path: UTF-8, '/' separators, components found
// without regard to case. Nothing when the name does not convert.
std::optional<std::string> HostPath(const char* windowsPath);
}  // namespace win32
