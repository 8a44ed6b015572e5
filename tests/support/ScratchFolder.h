#pragma once
// A fresh temporary folder for one test, removed with everything in it at the end. Optionally it
// (or a folder in it) becomes the working folder, and its "data" and "config" folders the per-user
// folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME), for the test's duration.
#include <filesystem>
#include <optional>
#include <string>

namespace support {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  // Makes the folder (or the named folder in it, created) the working folder until destruction.
  void EnterAsWorkingFolder(const std::string& sub = "");
  // Points $XDG_DATA_HOME at <folder>/data until destruction; returns that path.
  std::filesystem::path UseAsDataHome();
  // Points $XDG_CONFIG_HOME at <folder>/config until destruction; returns that path.
  std::filesystem::path UseAsConfigHome();

 private:
  std::filesystem::path m_path;
  std::optional<std::filesystem::path> m_oldCwd;
  struct SavedVariable {
    bool set = false;
    std::optional<std::string> old;
  };
  std::filesystem::path UseAsHome(const char* variable, const char* name, SavedVariable& saved);
  static void Restore(const char* variable, const SavedVariable& saved);
  SavedVariable m_dataHome, m_configHome;
};

}  // namespace support
