#pragma once
// The save block where the real program keeps it in a scratch home: written with its check value
// before a start, read back after the program saved it; and the course-edit file beside it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/SaveData.h"
#include "Lib/Utillty/Crc32.h"

namespace save_file {

inline std::string Path(const std::string& home) {
  return home + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094";
}

inline void Write(const std::string& home, const CSaveData& save) {
  auto copy = std::make_unique<CSaveData>(save);
  CCrc32 crc;
  const std::uint64_t check = crc.Calc(&copy->m_dwSize, static_cast<std::int32_t>(SAVE_DATA_SIZE - 8));
  std::memcpy(copy->m_aucCheck, &check, 8);
  const std::string path = Path(home);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(copy.get()), SAVE_DATA_SIZE);
}

// The course-edit file beside it, written as given (the fixture builder makes its check values).
inline std::string CourseEditPath(const std::string& home) {
  return home + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094ce/DOZIDI-61094ce";
}
inline void WriteCourseEdit(const std::string& home, const std::vector<std::uint8_t>& file) {
  const std::string path = CourseEditPath(home);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Whether the saved bytes hold their check value: the CRC of everything after it in its first eight.
inline bool CheckValueHolds(const std::string& saved) {
  if (saved.size() < 8) return false;
  CCrc32 crc;
  const std::uint64_t check = crc.Calc(saved.data() + 8, static_cast<std::int32_t>(saved.size() - 8));
  std::uint64_t stored = 0;
  std::memcpy(&stored, saved.data(), 8);
  return check == stored;
}

// The saved block, or null when the file is missing or short.
inline std::unique_ptr<CSaveData> Read(const std::string& home) {
  std::ifstream in(Path(home), std::ios::binary);
  auto save = std::make_unique<CSaveData>();
  if (!in.read(reinterpret_cast<char*>(save.get()), SAVE_DATA_SIZE)) return nullptr;
  return save;
}

}  // namespace save_file
