// The plug-in cache: contexts, slot range, clearing, and the two switches.
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPlugCache.h"

#include <gtest/gtest.h>

#include "HiErrorLog.h"

namespace {

// Makes pointers that are distinct and non-null but point at nothing, 0x1000 apart: Fake(1) is
// 0x1000, Fake(2) is 0x2000. The tests only compare them, so they must not be dereferenced.
HiGPlugBlock* Fake(int n) { return reinterpret_cast<HiGPlugBlock*>(static_cast<std::uintptr_t>(0x1000 * n)); }

class HiPlugCacheTest : public ::testing::Test {
 protected:
  // The cache is reached through free functions and outlives a test, so slots and selection are
  // reset on both sides.
  void SetUp() override {
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
  }
  void TearDown() override {
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
  }
  HiErrorLog log_;
};

}  // namespace

TEST_F(HiPlugCacheTest, ContextsKeepTheirOwnSlots) {
  sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, Fake(1));
  HiPlugCache_Select(2);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), nullptr);
  sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, Fake(2));
  // 22 is the highest slot accepted; the next test sees 23 refused.
  sceHiPlugSetPluginCache(22, Fake(3));
  HiPlugCache_Select(0);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), Fake(1));
  HiPlugCache_Clear(2);
  HiPlugCache_Select(2);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), nullptr);
  EXPECT_EQ(sceHiPlugGetPluginCache(22), nullptr);
  HiPlugCache_Select(0);
  HiPlugCache_ClearAll();
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), nullptr);
  EXPECT_EQ(log_.Size(), 0u);
}

TEST_F(HiPlugCacheTest, OutOfRangeIsRefusedWithItsMessage) {
  sceHiPlugSetPluginCache(HIP_CACHE_ANIME, Fake(1));
  HiPlugCache_Select(4);  // keeps context 0
  EXPECT_EQ(log_.Count("index over"), 1);
  // Reading back context 0's plug shows that the refused selection moved nothing.
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_ANIME), Fake(1));

  sceHiPlugSetPluginCache(23, Fake(2));
  EXPECT_EQ(log_.Count("sceHiPlugSetPluginCache::インデックスオーバー"), 1);
  EXPECT_EQ(sceHiPlugGetPluginCache(23), nullptr);
  EXPECT_EQ(log_.Count("sceHiPlugGetPluginCache::インデックスオーバー"), 1);
  EXPECT_EQ(sceHiPlugGetPluginCache(-1), nullptr);
}

TEST_F(HiPlugCacheTest, Switches) {
  // The fixture does not reset the switches. These two checks need the starting values, which is
  // why the test puts them back at its end.
  EXPECT_EQ(GetHiPlugCacheMode(), 0);
  EXPECT_EQ(HiPlug_GetMotionAtLoad(), 1);
  SetHiPlugCacheMode(1);
  HiPlug_SetMotionAtLoad(0);
  EXPECT_EQ(GetHiPlugCacheMode(), 1);
  EXPECT_EQ(HiPlug_GetMotionAtLoad(), 0);
  SetHiPlugCacheMode(0);
  HiPlug_SetMotionAtLoad(1);
}
