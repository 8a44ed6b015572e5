#pragma once
// A fresh per-user data and config folder (XDG_DATA_HOME, XDG_CONFIG_HOME) and working folder for
// one test, whose data folder datat/ holds the game's shader set; everything is put back and removed
// afterwards.
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "qmk/qmkBase/qmkSettings.h"

#include "fixtures/VshFile.h"

class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-shell-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root_ = pattern;
    Save("XDG_DATA_HOME", savedData_);
    Save("XDG_CONFIG_HOME", savedConfig_);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    std::filesystem::create_directories(root_ + "/work/datat");
    // The game's shader set: the program reads it below datat/ (made current by WinMain), a class
    // that a test starts directly reads it from the working folder.
    fixtures::WriteGameShaderSet(root_ + "/work/datat");
    fixtures::WriteGameShaderSet(root_ + "/work");
    oldCwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(root_ + "/work");
    win32::ReloadRegistryForTest();
  }
  ~ScratchHome() {
    std::filesystem::current_path(oldCwd_);
    Restore("XDG_DATA_HOME", savedData_);
    Restore("XDG_CONFIG_HOME", savedConfig_);
    win32::ReloadRegistryForTest();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  // Writes a value under the game's settings key, as the settings tool does; false on failure.
  static bool WriteSetting(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    const bool ok = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  }
  static bool WriteSetting(const char* name, DWORD value) {
    return WriteSetting(name, REG_DWORD, &value, sizeof value);
  }
  std::string LogPath() const { return root_ + "/data/QUELLMARK/Pelmo21t/log.txt"; }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  static void Save(const char* name, std::string& out) {
    const char* v = std::getenv(name);
    out = v ? v : "\x01";
  }
  static void Restore(const char* name, const std::string& value) {
    if (value == "\x01") {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  }
  std::string root_, oldCwd_, savedData_, savedConfig_;
};
