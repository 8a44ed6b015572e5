#include "GsMemoryTestSupport.h"

#include "Lib/Texture/TexRecord.h"
#include "qmk/console/VBlankService.h"

#include <gtest/gtest.h>

namespace {

class GsMemoryLinear : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVBlankServiceEnabled(1);
    mgr_.Init();
    mgr_.AddRegion(0x300000, 0x40000, 4);
    mgr_.AddRegion(0x100000, 0x10000, 1);
  }
  CGsMemoryMgr mgr_;
};

}  // namespace

TEST_F(GsMemoryLinear, TexturesAreLaidOneAfterAnother) {
  EXPECT_EQ(mgr_.FirstPlainRegion()->address, 0x100000u);
  mgr_.SetSimpleAddressCalc(true);
  EXPECT_TRUE(mgr_.IsSimpleAddressCalc());
  GsMemBlock* first = Take(mgr_, 0x4000, 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->address, 0x100000u);
  EXPECT_EQ(first->size, 0xC000u);              // bytes left
  GsMemBlock* second = Take(mgr_, 0x2000, 27);  // any mode: no region search
  EXPECT_EQ(second, first);                     // one block, overwritten by each allocation
  EXPECT_EQ(second->address, 0x104000u);
  EXPECT_EQ(second->size, 0xA000u);
  EXPECT_TRUE(UsedBlocks(mgr_).empty());
  EXPECT_EQ(FreeRegions(mgr_).size(), 2u);  // the regions are not touched

  // A locked allocation takes the normal path.
  GsMemBlock* locked = Take(mgr_, 0x1000, 0, 0, 1);
  ASSERT_NE(locked, nullptr);
  EXPECT_NE(locked, first);
  EXPECT_EQ(locked->address, 0x100000u);
}

TEST_F(GsMemoryLinear, ExhaustionFailsWithoutReusingAddresses) {
  mgr_.SetSimpleAddressCalc(true);
  ASSERT_EQ(mgr_.SetMode(1), 0);
  TexRecord kept, refused;
  ASSERT_NE(Take(mgr_, 0xC000, 0, 0, 0, 0, &kept), nullptr);
  EXPECT_EQ(Take(mgr_, 0x8000, 0, 0, 0, 0, &refused), nullptr);
  EXPECT_EQ(TexRecord_IsQueued(&refused), 0);
  GsMemBlock* rest = Take(mgr_, 0x4000);  // what is left still goes to the next addresses
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->address, 0x10C000u);
  EXPECT_EQ(rest->size, 0u);
  EXPECT_EQ(Take(mgr_, 0x100), nullptr);
}

TEST_F(GsMemoryLinear, HoldModeQueuesTexturesUntilTheBulkFree) {
  mgr_.SetSimpleAddressCalc(true);
  TexRecord a, b, unqueued;
  Take(mgr_, 0x1000, 0, 0, 0, 0, &unqueued);  // mode 0: not listed
  EXPECT_EQ(TexRecord_IsQueued(&unqueued), 0);
  ASSERT_EQ(mgr_.SetMode(1), 0);  // the mode change resets the linear space
  EXPECT_EQ(Take(mgr_, 0x1000, 0, 0, 0, 0, &a)->address, 0x100000u);
  Take(mgr_, 0x1000, 0, 0, 0, 0, &b);
  Take(mgr_, 0x1000, 0, 0, 0, 0, &a);  // listed once
  EXPECT_EQ(TexRecord_IsQueued(&a), 1);
  EXPECT_EQ(TexRecord_GetNext(&a), &b);
  EXPECT_EQ(TexRecord_GetNext(&b), nullptr);

  mgr_.FreeUnlocked(false);  // hold mode: nothing
  EXPECT_EQ(TexRecord_IsQueued(&a), 1);
  mgr_.FreeUnlocked(true);
  EXPECT_EQ(TexRecord_IsQueued(&a), 0);
  EXPECT_EQ(TexRecord_IsQueued(&b), 0);
  EXPECT_EQ(Take(mgr_, 0x1000)->address, 0x100000u);  // the space starts over
}

TEST_F(GsMemoryLinear, AForgottenTextureLeavesTheList) {
  mgr_.SetSimpleAddressCalc(true);
  ASSERT_EQ(mgr_.SetMode(1), 0);
  TexRecord a, b, c, never;
  Take(mgr_, 0x1000, 0, 0, 0, 0, &a);
  Take(mgr_, 0x1000, 0, 0, 0, 0, &b);
  Take(mgr_, 0x1000, 0, 0, 0, 0, &c);
  mgr_.ForgetTexture(&b);  // from the middle
  EXPECT_EQ(TexRecord_IsQueued(&b), 0);
  EXPECT_EQ(TexRecord_GetNext(&a), &c);
  mgr_.ForgetTexture(&c);  // the last: the next one queued follows a
  mgr_.ForgetTexture(&never);
  Take(mgr_, 0x1000, 0, 0, 0, 0, &b);
  EXPECT_EQ(TexRecord_GetNext(&a), &b);
  mgr_.ForgetTexture(&a);  // the first
  mgr_.FreeUnlocked(true);
  EXPECT_EQ(TexRecord_IsQueued(&b), 0);
  EXPECT_EQ(TexRecord_IsQueued(&c), 0);
}

TEST_F(GsMemoryLinear, ChoiceKeepsTheModeExceptForTheHighEnd) {
  mgr_.SetSimpleAddressCalc(true);
  EXPECT_EQ(mgr_.GetAllocTypeChoice(0x100000, 19, 0), 19);  // no trial at all
  EXPECT_EQ(mgr_.GetAllocTypeChoice(0x1000, 19, 1), 27);    // upper-byte space lies higher
  EXPECT_TRUE(UsedBlocks(mgr_).empty());
  GsMemBlock* linear = Take(mgr_, 0x1000);
  EXPECT_EQ(linear->address, 0x100000u);  // the trials took no linear space
  mgr_.Free(linear);                      // the linear block is not a list member
  EXPECT_TRUE(UsedBlocks(mgr_).empty());
  EXPECT_EQ(FreeRegions(mgr_).size(), 2u);
}

TEST(GsMemoryLinearNoPlain, WithoutPlainMemoryNothingIsHandedOut) {
  CGsMemoryMgr mgr;
  mgr.Init();
  mgr.AddRegion(0x300000, 0x40000, 4);
  EXPECT_EQ(mgr.FirstPlainRegion(), nullptr);
  mgr.SetSimpleAddressCalc(true);
  EXPECT_EQ(Take(mgr, 0x100), nullptr);
}
