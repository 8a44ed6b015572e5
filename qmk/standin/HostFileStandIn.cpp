// STAND-IN: see HostFileStandIn.h.
#include "qmk/standin/HostFileStandIn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include <windows.h>

namespace qmk::standin {

// Builds per-user file paths and wraps POSIX file descriptors for callers that open, write and
// close host files. A path made here is a Windows path, which sceOpen turns into a host path
// before opening it. The descriptor it returns is the handle the other two calls take.
int qmkMakeAppDataPath(char* out, const char* consolePath) {
  LPITEMIDLIST list = nullptr;
  char folder[MAX_PATH];
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list) return -1;
  BOOL ok = SHGetPathFromIDListA(list, folder);
  CoTaskMemFree(list);
  if (!ok) return -1;
  std::string path = folder;
  path += "\\QUELLMARK";
  CreateDirectoryA(path.c_str(), nullptr);
  path += "\\Pelmo21t";
  CreateDirectoryA(path.c_str(), nullptr);
  for (const char* p = consolePath; *p; ++p) path += *p == '/' ? '\\' : *p;
  // The limit is checked before the copy, so out must hold MAX_PATH characters, terminator
  // included.
  if (path.size() >= MAX_PATH) return -1;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}

int sceOpen(const char* path, int mode) {
  if (!path) return -1;
  const char* colon = std::strchr(path, ':');
  // "host0:/log.txt" becomes "/log.txt", while the colon in "C:\log.txt" is followed by a
  // backslash and stays.
  if (colon && colon[1] != '\\') path = colon + 1;
  std::optional<std::string> host = win32::HostPath(path);
  if (!host || host->empty()) return -1;
  int flags = O_CLOEXEC | ((mode & kOpenWrite) ? O_WRONLY : O_RDONLY);
  if (mode & kOpenAppend) flags |= O_APPEND;
  if (mode & kOpenCreate) flags |= O_CREAT;
  if (mode & kOpenTruncate) flags |= O_TRUNC;
  int fd = ::open(host->c_str(), flags, 0600);
  return fd < 0 ? -1 : fd;
}

int sceWrite(int handle, const void* buffer, int n) {
  const char* p = static_cast<const char*>(buffer);
  int done = 0;
  while (done < n) {
    ssize_t w = ::write(handle, p + done, static_cast<std::size_t>(n - done));
    // A failure after some bytes returns the short count; -1 means nothing was written.
    if (w <= 0) return done > 0 ? done : -1;
    done += static_cast<int>(w);
  }
  return done;
}

int HostFileClose(int handle) { return ::close(handle) == 0 ? 0 : -1; }

}  // namespace qmk::standin
