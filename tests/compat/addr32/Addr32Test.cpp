/*
 * Checks the conversion between host pointers and 32-bit addresses: pointers into a reserved low
 * arena survive the round trip, and a pointer too high for 32 bits gives 0 with the flag cleared.
 */
#include "Addr32.h"

#include <gtest/gtest.h>

TEST(Addr32, ArenaIsBelowTwoGigabytesAndRoundTrips) {
  const std::size_t size = 64u << 20;
  auto* base = static_cast<unsigned char*>(addr32::ReserveLowArena(size));
  ASSERT_NE(base, nullptr);
  for (std::size_t off : {std::size_t{0}, size / 2, size - 1}) {
    bool ok = false;
    std::uint32_t a = addr32::ToAddr(base + off, &ok);
    EXPECT_TRUE(ok);
    EXPECT_LT(a, 0x80000000u);
    EXPECT_EQ(addr32::FromAddr(a), base + off);
  }
  base[size - 1] = 7;  // the whole range is writable
  addr32::ReleaseLowArena(base, size);
}

TEST(Addr32, PointerAboveFourGigabytesIsRefused) {
  const void* high = reinterpret_cast<const void*>(std::uintptr_t{0x7f0000001000});
  bool ok = true;
  EXPECT_EQ(addr32::ToAddr(high, &ok), 0u);
  EXPECT_FALSE(ok);
  // Null also gives 0 but counts as a success, so only the flag tells it from a refusal.
  EXPECT_EQ(addr32::ToAddr(nullptr, &ok), 0u);
  EXPECT_TRUE(ok);
}
