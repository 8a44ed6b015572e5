#include "Lib/Utillty/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32, KnownVectors) {
  struct Case {
    std::string bytes;
    std::uint64_t crc;
  };
  const Case cases[] = {
      {"", 0x0000000000000000ull},
      {"a", 0x00000000E8B7BE43ull},
      {"123456789", 0x00000000CBF43926ull},
      {"The quick brown fox jumps over the lazy dog", 0x00000000414FA339ull},
      {std::string(4, '\0'), 0x000000002144DF1Cull},
      {std::string(1, '\xFF'), 0x00000000FF000000ull},
  };
  CCrc32 crc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(crc.Calc(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size())), c.crc);
  }
}

TEST(Crc32, UpdateContinuesAndIgnoresEmptyLengths) {
  CCrc32 crc;
  EXPECT_EQ(crc.Update(0x1234, "x", 0), 0x1234u);
  EXPECT_EQ(crc.Update(0x1234, "x", -5), 0x1234u);
  // Two pieces give the same check value as the whole.
  std::uint64_t v = crc.Update(0xFFFFFFFFull, "1234", 4);
  v = crc.Update(v, "56789", 5);
  EXPECT_EQ(v ^ 0xFFFFFFFFull, 0xCBF43926ull);
  // The high word of a start value shifts down into the result, as a 64-bit shift does.
  EXPECT_EQ(crc.Update(0x0000000100000000ull, "", 1) >> 32, 0u);
  EXPECT_EQ(crc.Update(0x0000010000000000ull, "", 1), 0x0000000100000000ull);
}

}  // namespace
