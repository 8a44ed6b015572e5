#include "Lib/HiG/HiMem.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(HiMem, BlocksAreAlignedAndCleared) {
  for (std::uint32_t size : {1u, 16u, 100u, 4096u}) {
    auto* block = static_cast<std::uint8_t*>(HiMemAlloc(size, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    for (std::uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size;
    HiMemFree(block);
  }
  HiMemFree(nullptr);
}
