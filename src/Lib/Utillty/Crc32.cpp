/*
 * Computes the CRC a byte at a time through a 256-entry table, which an object builds on its first
 * Update and then keeps.
 */
#include "Lib/Utillty/Crc32.h"

void CCrc32::BuildTable() {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    m_Table[i] = c;
  }
  m_bBuilt = 1;
}

std::uint64_t CCrc32::Update(std::uint64_t value, const void* bytes, std::int32_t length) {
  if (!m_bBuilt) BuildTable();
  if (length < 1) return value;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // Table entries fit 32 bits, so a value that starts with a zero high word keeps it zero.
  for (std::int32_t i = 0; i < length; ++i) value = m_Table[(p[i] ^ value) & 0xFF] ^ (value >> 8);
  return value;
}

std::uint64_t CCrc32::Calc(const void* bytes, std::int32_t length) {
  const std::uint64_t value = Update(0x00000000FFFFFFFFull, bytes, length);
  return value ^ 0x00000000FFFFFFFFull;
}
