// A fresh temporary folder for one test (ScratchFolder.h).
#include "ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>

namespace support {

// Makes a uniquely named folder under the system's temporary directory and lends it to one test as
// working folder and per-user folders. Each redirection first keeps the value it replaces, and the
// destructor puts these back before deleting the tree. Working folder and environment belong to
// the whole process, so overlapping instances have to end in reverse order.
ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The working folder moves out before the tree is deleted; the error_code overloads keep a
  // failed step from throwing out of the destructor.
  if (m_oldCwd) std::filesystem::current_path(*m_oldCwd, ec);
  Restore("XDG_DATA_HOME", m_dataHome);
  Restore("XDG_CONFIG_HOME", m_configHome);
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(m_path, ec);
}

void ScratchFolder::EnterAsWorkingFolder(const std::string& sub) {
  if (!m_oldCwd) m_oldCwd = std::filesystem::current_path();
  const std::filesystem::path folder = sub.empty() ? m_path : m_path / sub;
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

std::filesystem::path ScratchFolder::UseAsDataHome() {
  return UseAsHome("XDG_DATA_HOME", "data", m_dataHome);
}

std::filesystem::path ScratchFolder::UseAsConfigHome() {
  return UseAsHome("XDG_CONFIG_HOME", "config", m_configHome);
}

std::filesystem::path ScratchFolder::UseAsHome(const char* variable, const char* name, SavedVariable& saved) {
  // Only the first call records the old value; a second would otherwise save the scratch path as
  // the one to restore.
  if (!saved.set) {
    if (const char* old = ::getenv(variable)) saved.old = old;
    saved.set = true;
  }
  auto folder = m_path / name;
  std::filesystem::create_directories(folder);
  ::setenv(variable, folder.c_str(), 1);
  return folder;
}

void ScratchFolder::Restore(const char* variable, const SavedVariable& saved) {
  if (!saved.set) return;
  if (saved.old)
    ::setenv(variable, saved.old->c_str(), 1);
  else
    ::unsetenv(variable);
}

}  // namespace support
