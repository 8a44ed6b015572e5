#pragma once
// What the settings tool's tests share: a scratch home (config, data, lock files), registry reads,
// and a recorder of the message boxes the tool shows.
#include <gtest/gtest.h>
#include <afxwin.h>
#include <windows.h>

#include <cstring>

#include <string>
#include <vector>

#include "ScratchHome.h"

struct ShownMessage {
  std::string text, caption;
  UINT type;
};

class ToolHome : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRuntime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", home_.root().c_str(), 1);
    win32::SetMessageBoxHookForTest([this](HWND, const char* text, const char* caption, UINT type) {
      messages_.push_back({text, caption, type});
      return answer_;
    });
  }
  void TearDown() override {
    win32::SetMessageBoxHookForTest({});
    mfc::ClearModalScripts();
    if (savedRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
  }
  // A value of the settings key (or its subkey), as raw bytes; empty when missing.
  static std::vector<BYTE> Value(const std::string& keyPath, const char* name,
                                 HKEY hive = HKEY_CURRENT_USER) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    BYTE data[512];
    DWORD size = sizeof data;
    std::vector<BYTE> out;
    if (RegQueryValueExA(key, name, nullptr, nullptr, data, &size) == ERROR_SUCCESS)
      out.assign(data, data + size);
    RegCloseKey(key);
    return out;
  }
  static DWORD Dword(const std::string& keyPath, const char* name) {
    std::vector<BYTE> v = Value(keyPath, name);
    DWORD d = 0xDEADBEEF;
    if (v.size() == 4) std::memcpy(&d, v.data(), 4);
    return d;
  }
  ScratchHome home_;
  std::vector<ShownMessage> messages_;
  int answer_ = IDOK;
  std::string savedRuntime_;
};
