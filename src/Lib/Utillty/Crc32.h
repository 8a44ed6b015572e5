#pragma once
// CRC-32 of the reflected polynomial 0xEDB88320 in the low word of a 64-bit value: the save files'
// check value.
#include <cstdint>

class CCrc32 {
 public:
  // Standard CRC-32 of the bytes (start 0xFFFFFFFF, final inversion) in the low 32 bits; high word 0.
  std::uint64_t Calc(const void* bytes, std::int32_t length);
  // Continues a CRC from value over the bytes (no inversion); a length below 1 returns value.
  std::uint64_t Update(std::uint64_t value, const void* bytes, std::int32_t length);

 private:
  void BuildTable();

  std::uint64_t m_Table[256] = {};
  std::uint8_t m_bBuilt = 0;
};
