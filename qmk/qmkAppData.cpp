#include "qmk/qmkAppData.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "qmk/console/HostPath.h"

namespace {

// Separator of host paths. The console's '/' becomes this; on Linux it stays '/'.
constexpr char kHostSeparator = '/';

// Stand-in for the shell's special folders until the Win32 substitute provides them: the
// Application Data folder is $XDG_DATA_HOME, or ~/.local/share.
bool AppDataFolder(std::string* out) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string folder;
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    folder = std::string(home) + "/.local/share";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return false;
  *out = folder;
  return true;
}

// Attribute word of an entry as the host's directory search gives it: folder 16, read-only 1,
// hidden 2, plain file 0x80.
std::uint32_t HostAttributes(const std::string& name, const struct stat& st) {
  std::uint32_t a = S_ISDIR(st.st_mode) ? 0x10 : 0;
  if (!(st.st_mode & S_IWUSR)) a |= 0x01;
  if (!name.empty() && name[0] == '.') a |= 0x02;
  return a ? a : 0x80;
}

bool SaveTime(std::int64_t seconds, SaveDirTime* out) {
  ConsoleTime t;
  if (!ConsoleTimeFromHost(seconds, &t)) return false;
  out->second = t.second;
  out->minute = t.minute;
  out->hour = t.hour;
  out->day = t.day;
  out->month = t.month;
  out->year = std::uint16_t(t.yearHigh * 100 + t.yearLow);
  return true;
}

}  // namespace

int GetSpecialFolderPath(int csidl, char* out) {
  std::string folder;
  if (csidl != CSIDL_APPDATA_FOLDER || !AppDataFolder(&folder)) return 0;
  std::string text = HostUtf8ToCp932(folder);
  if (text.size() >= MAX_PATH) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

void AppendRelativePath(char* hostPath, const char* consolePath) {
  char* end = hostPath + std::strlen(hostPath);
  for (const char* p = consolePath; *p; ++p) *end++ = *p == '/' ? kHostSeparator : *p;
  *end = '\0';
}

int qmkMakeAppDataPath(char* out, const char* consolePath) {
  char path[MAX_PATH];
  if (!GetSpecialFolderPath(CSIDL_APPDATA_FOLDER, path)) return -1;
  std::string text = path;
  text += kHostSeparator;
  text += "QUELLMARK";
  ::mkdir(HostCp932ToUtf8(text).c_str(), 0700);  // an existing folder is fine
  text += kHostSeparator;
  text += "Pelmo21t";
  ::mkdir(HostCp932ToUtf8(text).c_str(), 0700);
  // Every caller's buffer holds MAX_PATH characters: a longer path is refused, not cut.
  if (text.size() + std::strlen(consolePath) >= MAX_PATH) return -1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  AppendRelativePath(out, consolePath);
  return 0;
}

int ListSaveDirectory(const char* consolePath, int maxEntries, SaveDirEntry* out) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, consolePath) != 0) return -11;
  std::string folder = HostResolvePath(path);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return -4;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Files the memory card is writing (MemoryCard.cpp) are not save files yet.
    if (name.find(".saving-") != std::string::npos) continue;
    names.push_back(name);
  }
  ::closedir(d);
  // Listed in name order, as the original file system returned them.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  int count = 0;
  for (const std::string& name : names) {
    if (count >= maxEntries) break;
    struct statx sx;
    std::string full = folder + "/" + name;
    if (::statx(AT_FDCWD, full.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) continue;
    struct stat st {};
    st.st_mode = sx.stx_mode;
    SaveDirEntry& e = out[count];
    std::int64_t born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    if (!SaveTime(born, &e.created) || !SaveTime(sx.stx_mtime.tv_sec, &e.modified)) return -11;
    e.size = std::uint32_t(sx.stx_size);
    e.attribute = HostAttributes(name, st) == 0x10 ? 0xA4 : 0x83;
    e.zero = 0;
    std::string cpName = HostUtf8ToCp932(name);
    std::size_t n = std::min(cpName.size(), sizeof e.name - 1);
    std::memcpy(e.name, cpName.data(), n);
    std::memset(e.name + n, 0, sizeof e.name - n);
    ++count;
  }
  return count;
}

int CreateSaveDirectory(const char* consolePath) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, consolePath) != 0) return -11;
  std::string folder = HostResolvePath(path);
  if (::mkdir(folder.c_str(), 0700) == 0) return 0;
  return errno == EEXIST ? -4 : -11;
}
