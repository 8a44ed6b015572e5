#include "qmk/qmkBase/HostPath.h"

#include <algorithm>
#include <cstring>

#include <windows.h>

bool HostNamesEqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A name that does not convert exactly keeps its bytes: it names a file of that spelling.
std::string HostCp932ToUtf8(const std::string& text) { return win32::Cp932ToUtf8Exact(text).value_or(text); }
std::string HostUtf8ToCp932(const std::string& text) { return win32::Utf8ToCp932Exact(text).value_or(text); }

const char* HostDropDevicePrefix(const char* path, bool keepDriveColon) {
  if (!path) return path;
  const char* colon = std::strchr(path, ':');
  if (!colon) return path;
  for (const char* p = path; p < colon; ++p)
    if (*p == '/' || *p == '\\') return path;  // a colon inside a folder name, not a device
  if (keepDriveColon && colon[1] == '\\') return path;
  return colon + 1;
}

std::string HostResolvePath(const char* path) {
  if (!path) return {};
  if (std::optional<std::string> host = win32::HostPath(path)) return *host;
  std::string text = path;
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}
