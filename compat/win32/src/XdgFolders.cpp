/*
 * Resolves the per-user configuration and data folders from the environment, with the home folder
 * as fallback, and creates folder chains. An empty string carries failure from the home lookup up
 * to the caller, and MakeFolders refuses it.
 */
#include "XdgFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace win32::detail {

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // The entry's strings live in buffer, so the path is copied into the returned string before
  // buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir == '/')
    return found->pw_dir;
  return {};
}

std::string FromEnvironment(const char* name, const char* fallbackBelowHome) {
  const char* value = std::getenv(name);
  if (value && *value == '/') return value;
  std::string home = Home();
  // An unknown home stays empty; appending would give "/.config" at the root.
  return home.empty() ? home : home + fallbackBelowHome;
}

}  // namespace

std::string XdgConfigHome() { return FromEnvironment("XDG_CONFIG_HOME", "/.config"); }
std::string XdgDataHome() { return FromEnvironment("XDG_DATA_HOME", "/.local/share"); }

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string::size_type slash = path.find_last_of('/');
  // Parents come first: "/a/b" makes "/a", whose slash at 0 ends the recursion.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  // EEXIST covers a folder made by another process since the first stat; the second stat rejects a
  // plain file.
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

}  // namespace win32::detail
