#pragma once
// The registry over one text file per hive: $XDG_CONFIG_HOME/pelmo21t/current_user.reg and
// local_machine.reg (UTF-8). Key and value names are code page 932 and compared without regard to
// ASCII case. Every change replaces the file atomically; a damaged file reads as empty.
#include "win32/wintypes.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// As on Windows: a missing value gives ERROR_FILE_NOT_FOUND; no data buffer asks for the size; a
// buffer smaller than the value gives ERROR_MORE_DATA with the size needed and leaves the buffer
// untouched; a shorter value fills only the front of the buffer and reports its own size.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// The key must have no subkeys.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
LONG RegFlushKey(HKEY key);
LONG RegCloseKey(HKEY key);

namespace win32 {
// Forgets what this process holds of the store, as a new process would start.
void ReloadRegistryForTest();
}  // namespace win32
