#pragma once
// A fresh per-user data and config folder (XDG_DATA_HOME, XDG_CONFIG_HOME) and working folder for
// one test, whose data folder datat/ holds the game's shader set; everything is put back and removed
// afterwards.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "ScratchFolder.h"
#include "fixtures/VshFile.h"
#include "qmk/qmkBase/qmkSettings.h"

class ScratchHome {
 public:
  ScratchHome() : folder_(std::in_place), root_(folder_->Path().string()) {
    // The per-user folders are named but left for the code under test to make.
    std::filesystem::remove(folder_->UseAsDataHome());
    std::filesystem::remove(folder_->UseAsConfigHome());
    std::filesystem::create_directories(root_ + "/work/datat");
    // The game's shader set: the program reads it below datat/ (made current by WinMain), a class
    // that a test starts directly reads it from the working folder.
    fixtures::WriteGameShaderSet(root_ + "/work/datat");
    fixtures::WriteGameShaderSet(root_ + "/work");
    folder_->EnterAsWorkingFolder("work");
    win32::ReloadRegistryForTest();
  }
  ~ScratchHome() {
    // The folder puts the working folder and the per-user folders back; the registry is read anew.
    folder_.reset();
    win32::ReloadRegistryForTest();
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
  // Every game frame drawn, however loaded the machine: a late frame is drawn at once instead of
  // skipped, so presented frames count game frames.
  static bool DrawEveryFrame() { return WriteSetting("frameskip", 0) && WriteSetting("framereset", 60); }
  std::string LogPath() const { return root_ + "/data/QUELLMARK/Pelmo21t/log.txt"; }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::optional<support::ScratchFolder> folder_;
  std::string root_;
};
