#include "qmk/qmkBase/qmkAppData.h"

#include <cstring>
#include <string>

#include <windows.h>

namespace {

bool SaveTime(const FILETIME& utc, SaveDirTime* out) {
  FILETIME local;
  SYSTEMTIME t;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return false;
  out->second = BYTE(t.wSecond);
  out->minute = BYTE(t.wMinute);
  out->hour = BYTE(t.wHour);
  out->day = BYTE(t.wDay);
  out->month = BYTE(t.wMonth);
  out->year = t.wYear;
  return true;
}

}  // namespace

int GetSpecialFolderPath(int csidl, char* out) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return 0;
  BOOL ok = SHGetPathFromIDListA(list, out);
  CoTaskMemFree(list);
  return ok ? 1 : 0;
}

void AppendRelativePath(char* hostPath, const char* consolePath) {
  char* end = hostPath + std::strlen(hostPath);
  for (const char* p = consolePath; *p; ++p) *end++ = *p == '/' ? '\\' : *p;
  *end = '\0';
}

int qmkMakeAppDataPath(char* out, const char* consolePath) {
  char path[MAX_PATH];
  if (!GetSpecialFolderPath(CSIDL_APPDATA, path)) return -1;
  std::string text = path;
  text += "\\QUELLMARK";
  CreateDirectoryA(text.c_str(), nullptr);  // an existing folder is fine
  text += "\\Pelmo21t";
  CreateDirectoryA(text.c_str(), nullptr);
  // Every caller's buffer holds MAX_PATH characters: a longer path is refused, not cut.
  if (text.size() + std::strlen(consolePath) >= MAX_PATH) return -1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  AppendRelativePath(out, consolePath);
  return 0;
}

int ListSaveDirectory(const char* consolePath, int maxEntries, SaveDirEntry* out) {
  char path[MAX_PATH];
  // Card paths are taken from the card's root with or without their leading "/".
  std::string rooted = consolePath[0] == '/' ? consolePath : std::string("/") + consolePath;
  if (qmkMakeAppDataPath(path, rooted.c_str()) != 0) return -11;
  // A path that names a file lists that file's own entry (the memory-card screen reads its stamp).
  const DWORD attributes = GetFileAttributesA(path);
  const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  std::string pattern = file ? std::string(path) : std::string(path) + "\\*.*";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return -4;
  int count = 0;
  do {
    if (count >= maxEntries) break;
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    // Files the memory card is writing (MemoryCard.cpp) are not save files yet.
    if (std::strstr(found.cFileName, ".saving-")) continue;
    SaveDirEntry& e = out[count];
    if (!SaveTime(found.ftCreationTime, &e.created) || !SaveTime(found.ftLastWriteTime, &e.modified)) {
      FindClose(search);
      return -11;
    }
    e.size = found.nFileSizeLow;
    e.attribute = found.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY ? 0xA4 : 0x83;
    e.zero = 0;
    std::strncpy(e.name, found.cFileName, sizeof e.name - 1);
    e.name[sizeof e.name - 1] = '\0';
    ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

int CreateSaveDirectory(const char* consolePath) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, consolePath) != 0) return -11;
  if (CreateDirectoryA(path, nullptr)) return 0;
  return GetLastError() == ERROR_ALREADY_EXISTS ? -4 : -11;
}
