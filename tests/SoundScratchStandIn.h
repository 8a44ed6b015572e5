#pragma once
// Stand-in for the shared scratch-folder fixture until it lands: a fresh temporary folder, removed
// at the end; optionally the working folder for the test's duration.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

class SoundScratch {
 public:
  SoundScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-sound-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~SoundScratch() {
    if (oldCwd_) std::filesystem::current_path(*oldCwd_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SoundScratch(const SoundScratch&) = delete;
  SoundScratch& operator=(const SoundScratch&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  void EnterAsWorkingFolder() {
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> oldCwd_;
};
