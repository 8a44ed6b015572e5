#include "win32/shell.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "XdgFolders.h"
#include "win32/codepage.h"
#include "win32/errors.h"

// Our item list is the folder's Linux path, NUL-terminated, in a block of the task allocator.
struct ITEMIDLIST {
  char path[1];
};

LPVOID CoTaskMemAlloc(std::size_t size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(LPVOID block) { std::free(block); }

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  if (folder != CSIDL_APPDATA) return E_INVALIDARG;
  std::string path = win32::detail::XdgDataHome();
  // The folder always exists on Windows; a fresh Linux account may not have it yet.
  if (!win32::detail::MakeFolders(path)) return E_FAIL;
  auto* block = static_cast<char*>(CoTaskMemAlloc(path.size() + 1));
  if (!block) return E_OUTOFMEMORY;
  std::memcpy(block, path.c_str(), path.size() + 1);
  *list = reinterpret_cast<LPITEMIDLIST>(block);
  return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
  if (!list || !path) return FALSE;
  std::optional<std::string> text = win32::Utf8ToCp932Exact(list->path);
  if (!text || text->size() + 1 > MAX_PATH) {
    path[0] = '\0';
    return FALSE;
  }
  for (char& c : *text)
    if (c == '/') c = '\\';
  std::memcpy(path, text->c_str(), text->size() + 1);
  return TRUE;
}
