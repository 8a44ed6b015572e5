#pragma once
// Special folders: CSIDL_APPDATA is $XDG_DATA_HOME (default ~/.local/share), created if missing.
#include "win32/wintypes.h"

#define CSIDL_APPDATA 0x001a

struct ITEMIDLIST;  // opaque: holds the folder's path
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// Writes the folder's path (code page 932, '\' separators, at most MAX_PATH bytes with its NUL).
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);

// The shell's item lists are freed with the task allocator.
LPVOID CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(LPVOID block);
