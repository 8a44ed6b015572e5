/*
 * Allocates and frees blocks of four sizes through HiMemAlloc and HiMemFree, checking alignment,
 * zero filling and address range, and that the main heap's used total ends where it began.
 */
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/MainHeap.h"
#include "Addr32.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(HiMem, BlocksAreMainHeapAlignedClearedAndReturned) {
  if (!GetMainHeap()) InitMemory();
  const auto inUse = GetMainHeap()->GetUsedTotal();
  for (std::uint32_t size : {1u, 16u, 100u, 4096u}) {
    auto* block = static_cast<std::uint8_t*>(HiMemAlloc(size, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(addr32::Fits(block));
    for (std::uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size;
    HiMemFree(block);
  }
  // Freeing null must leave the used total compared below unchanged.
  HiMemFree(nullptr);
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), inUse);
}
