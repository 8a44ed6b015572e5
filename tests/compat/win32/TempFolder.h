#pragma once
// A fresh folder per test, removed afterwards; optionally named as the config or data home.
#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Milliseconds every real-thread wait of the tests allows before it fails.
constexpr unsigned kTestTimeoutMs = 5000;
