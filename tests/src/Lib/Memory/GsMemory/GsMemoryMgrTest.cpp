/*
 * Drives the graphics memory manager through whole allocations and frees, then reads back its free
 * regions and used blocks to check that nothing is lost or moved. Each test registers regions,
 * takes blocks from the low or high end, and compares addresses, list order and what remains. The
 * pixel mode decides which kind of region may serve a request. Later tests cover bulk frees, the
 * choice between pixel modes, and the VBlank service, a process-wide switch that the manager turns
 * off while it works on its lists.
 */
#include "GsMemoryTestSupport.h"

#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/VBlankService.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GsMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch outlives a fixture: a test that ends in mode 1 leaves the service off, so each
    // one turns it on again here.
    SetVBlankServiceEnabled(1);
    mgr_.Init();
  }
  CGsMemoryMgr mgr_;
};

// 29 * 65536 bytes, so a 65536-byte block taken from the high end of a region at 0 starts at 28 *
// 65536 = 1835008.
constexpr std::uint32_t kPlain = 1900544;

}  // namespace

TEST_F(GsMemory, LowEndTwiceThenHighEnd) {
  mgr_.AddRegion(0, kPlain, 1);
  GsMemBlock* a = Take(mgr_, 65536);
  GsMemBlock* b = Take(mgr_, 65536);
  GsMemBlock* c = Take(mgr_, 65536, 0, 1);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->address, 0u);
  EXPECT_EQ(b->address, 65536u);
  EXPECT_EQ(c->address, 1835008u);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{131072, kPlain - 3 * 65536, 1}}));
  EXPECT_EQ(UsedBlocks(mgr_), (std::vector<const GsMemBlock*>{c, b, a}));  // newest first
  EXPECT_EQ(mgr_.GetLastBlock(), c);
  EXPECT_EQ(c->kind, 1);
  EXPECT_EQ(c->psmClass, 2);
}

// The orders cover a block freed between two used ones, and one freed last that must close the gap
// between free space on both sides. Anything but one full region at the end means a merge was
// missed.
TEST_F(GsMemory, FreeingInAnyOrderRestoresTheRegion) {
  const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
  for (const auto& order : orders) {
    CGsMemoryMgr mgr;
    mgr.Init();
    mgr.AddRegion(0x100000, kPlain, 1);
    GsMemBlock* blocks[3] = {Take(mgr, 65536), Take(mgr, 4096 * 3), Take(mgr, 65536)};
    for (int i : order) mgr.Free(blocks[i]);
    EXPECT_EQ(FreeRegions(mgr), (std::vector<Region>{{0x100000, kPlain, 1}}))
        << order[0] << order[1] << order[2];
    EXPECT_TRUE(UsedBlocks(mgr).empty());
  }
}

TEST_F(GsMemory, UpperByteBlockSpansFourTimesItsSize) {
  // An upper-byte region's size counts bytes of data, but its addresses run four times as far:
  // 262144 bytes cover 0x300000 to 0x400000. A 65536-byte block therefore moves the start up by
  // 262144 while the size falls only by 65536.
  mgr_.AddRegion(0x300000, 262144, 4);
  GsMemBlock* block = Take(mgr_, 65536, 27);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->address, 0x300000u);
  EXPECT_EQ(block->kind, 4);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0x300000 + 262144, 196608, 4}}));
  // From the high end the same factor applies: 4 * 16384 below 0x400000 gives 0x3F0000.
  GsMemBlock* top = Take(mgr_, 16384, 36, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->address, 0x300000u + 4 * 262144 - 4 * 16384);
  mgr_.Free(block);
  mgr_.Free(top);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0x300000, 262144, 4}}));
}

TEST_F(GsMemory, RegionKindsAcceptTheirClasses) {
  struct Case {
    std::int32_t kind;
    int psm;
    bool fits;
  };
  // A kind is not a set of bits: 260 and 7 both contain the 4 that accepts mode 27, yet both
  // refuse it.
  const Case cases[] = {
      {1, 0, true},    {1, 1, true},     {1, 2, true},    {1, 10, true},  {1, 19, true},
      {1, 20, true},   {1, 5, true},     {1, 27, false},  {1, 36, false}, {1, 44, false},
      {4, 27, true},   {4, 36, true},    {4, 44, false},  {4, 0, false},  {4, 19, false},
      {260, 44, true}, {260, 27, false}, {260, 0, false}, {2, 0, false},  {7, 27, false},
  };
  for (const Case& c : cases) {
    CGsMemoryMgr mgr;
    mgr.Init();
    mgr.AddRegion(0, 0x100000, c.kind);
    EXPECT_EQ(Take(mgr, 4096, c.psm) != nullptr, c.fits) << "kind " << c.kind << " psm " << c.psm;
  }
}

TEST_F(GsMemory, SearchOrderAndExhaustion) {
  mgr_.AddRegion(0x200000, 0x10000, 1);
  mgr_.AddRegion(0x100000, 0x8000, 1);
  // Direction 0 takes the lowest region that fits, direction 1 the highest.
  EXPECT_EQ(Take(mgr_, 0x8000)->address, 0x100000u);
  EXPECT_EQ(Take(mgr_, 0x100, 0, 1)->address, 0x20FF00u);
  // The emptied region stays listed.
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0x108000, 0, 1}, {0x200000, 0xFF00, 1}}));
  const auto before = FreeRegions(mgr_);
  // The largest region has 0xFF00 bytes left, so this request misses by 256. A refused request
  // must leave the region list as it was.
  EXPECT_EQ(Take(mgr_, 0x10000), nullptr);
  EXPECT_EQ(Take(mgr_, 0x100, 0, 2), nullptr);  // no other direction
  EXPECT_EQ(FreeRegions(mgr_), before);
  // Sizes are rounded to the alignment.
  GsMemBlock* rounded = Take(mgr_, 1);
  ASSERT_NE(rounded, nullptr);
  EXPECT_EQ(rounded->size, 256u);
}

TEST_F(GsMemory, LocksOwnersAndBulkFrees) {
  mgr_.AddRegion(0, kPlain, 1);
  TexRecord texture;
  GsMemBlock* locked = Take(mgr_, 4096, 0, 0, /*lock*/ 1, /*owner*/ 7);
  GsMemBlock* mine = Take(mgr_, 4096, 0, 0, 0, 7, &texture);
  GsMemBlock* other = Take(mgr_, 4096, 0, 0, 0, 8);
  EXPECT_EQ(TexRecord_IsQueued(&texture), 1);
  EXPECT_EQ(mine->texture, &texture);

  mgr_.FreeByOwner(7);  // locked or not
  EXPECT_EQ(UsedBlocks(mgr_), (std::vector<const GsMemBlock*>{other}));
  EXPECT_EQ(TexRecord_IsQueued(&texture), 0);

  // The earlier locked block went with its owner, so the pointer has to be taken anew.
  locked = Take(mgr_, 4096, 0, 0, 1, 7);
  // The return value is the previous mode, here 0.
  ASSERT_EQ(mgr_.SetMode(1), 0);  // frees the unlocked block
  EXPECT_EQ(UsedBlocks(mgr_), (std::vector<const GsMemBlock*>{locked}));
  GsMemBlock* held = Take(mgr_, 4096);
  mgr_.FreeUnlocked(false);  // mode 1: nothing
  EXPECT_EQ(UsedBlocks(mgr_).size(), 2u);
  mgr_.FreeUnlocked(true);  // the locked block survives
  EXPECT_EQ(UsedBlocks(mgr_), (std::vector<const GsMemBlock*>{locked}));
  (void)held;
  mgr_.Free(locked);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0, kPlain, 1}}));
}

TEST_F(GsMemory, LastBlockAndEmptyBlocks) {
  mgr_.AddRegion(0, kPlain, 1);
  TexRecord texture;
  GsMemBlock* first = Take(mgr_, 4096);
  GsMemBlock* empty = mgr_.AddEmptyBlock(0, 3, &texture);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->address, 0u);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(empty->psmClass, 0);
  EXPECT_EQ(mgr_.GetLastBlock(), empty);
  // Ordinary allocations go to the front of the list, an empty block to the back.
  EXPECT_EQ(UsedBlocks(mgr_), (std::vector<const GsMemBlock*>{first, empty}));  // at the end
  EXPECT_EQ(TexRecord_IsQueued(&texture), 1);
  const auto regions = FreeRegions(mgr_);
  mgr_.Free(empty);
  // Freeing the last block clears the pointer; it does not fall back to the earlier block, which
  // is still in use.
  EXPECT_EQ(mgr_.GetLastBlock(), nullptr);
  EXPECT_EQ(TexRecord_IsQueued(&texture), 0);
  EXPECT_EQ(FreeRegions(mgr_), regions);  // nothing returns to the regions
  mgr_.Free(first);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0, kPlain, 1}}));
}

TEST_F(GsMemory, FreeKeepsKindsApartAndAddressOrder) {
  mgr_.AddRegion(0x200000, 0x40000, 4);
  mgr_.AddRegion(0x100000, 0x100000, 1);  // plain memory ends where the upper-byte space starts
  // Takes the whole plain region, so its free must refill an empty region whose end touches the
  // upper-byte one without joining the two.
  GsMemBlock* plain = Take(mgr_, 0x100000, 0, 1);
  GsMemBlock* high = Take(mgr_, 0x10000, 27);
  EXPECT_EQ(plain->address, 0x100000u);
  EXPECT_EQ(high->address, 0x200000u);
  mgr_.Free(plain);
  mgr_.Free(high);
  EXPECT_EQ(FreeRegions(mgr_), (std::vector<Region>{{0x100000, 0x100000, 1}, {0x200000, 0x40000, 4}}));
}

namespace {
std::string g_lastError;
// Starts at a value the service never reports, so reading 0 later proves that the callback ran.
std::uint8_t g_serviceDuringError = 9;
void CaptureError(const char* text) {
  g_lastError = text;
  g_serviceDuringError = IsVBlankServiceEnabled();
}
}  // namespace

TEST_F(GsMemory, AllocTypeChoicePrefersTheWantedSide) {
  struct Case {
    std::uint32_t plainAt, upperAt;
    int psm, direction, chosen;
  };
  // Modes 19 and 20 may move to their upper-byte forms 27 and 36 when that space lies on the
  // wanted side: lower for direction 0, higher for direction 1. Modes 0 and 10 stay as they are.
  const Case cases[] = {
      {0x200000, 0x000000, 19, 0, 27}, {0x000000, 0x200000, 19, 0, 19}, {0x000000, 0x200000, 19, 1, 27},
      {0x200000, 0x000000, 19, 1, 19}, {0x200000, 0x000000, 20, 0, 36}, {0x000000, 0x200000, 20, 0, 20},
      {0x000000, 0x200000, 0, 0, 0},   {0x000000, 0x200000, 10, 1, 10},
  };
  for (const Case& c : cases) {
    CGsMemoryMgr mgr;
    mgr.Init();
    // Both branches add the higher region first, so the cases differ in addresses and not in the
    // order of insertion.
    if (c.plainAt > c.upperAt) {
      mgr.AddRegion(c.plainAt, 0x100000, 1);
      mgr.AddRegion(c.upperAt, 0x40000, 4);
    } else {
      mgr.AddRegion(c.upperAt, 0x40000, 4);
      mgr.AddRegion(c.plainAt, 0x100000, 1);
    }
    const auto regions = FreeRegions(mgr);
    EXPECT_EQ(mgr.GetAllocTypeChoice(0x4000, c.psm, c.direction), c.chosen) << c.psm << "/" << c.direction;
    EXPECT_EQ(FreeRegions(mgr), regions);  // trial placements are given back
    EXPECT_TRUE(UsedBlocks(mgr).empty());
  }
}

TEST_F(GsMemory, AllocTypeChoiceFailureIsReported) {
  HiErrorCallback previous = HiSetErrorCallback(CaptureError);
  mgr_.AddRegion(0, 0x10000, 1);
  g_lastError.clear();
  // 0x20000 is 131072, the size in the message, and twice what the region holds.
  EXPECT_EQ(mgr_.GetAllocTypeChoice(0x20000, 0, 0), -1);
  EXPECT_EQ(g_lastError, "error: CGsMemoryMgr::GetAllocTypeChoice(nSize 131072, nPsm 0)\n");
  EXPECT_EQ(g_serviceDuringError, 0);  // the lists were being worked on
  EXPECT_EQ(IsVBlankServiceEnabled(), 1);
  EXPECT_EQ(mgr_.GetAllocTypeChoice(0x100, 27, 0), -1);  // not a mode with choices
  // The callback is global, so the previous one must go back before other tests run.
  HiSetErrorCallback(previous);
}

TEST_F(GsMemory, AllocationRestoresTheVBlankService) {
  mgr_.AddRegion(0, kPlain, 1);
  for (std::uint8_t state : {0, 1}) {
    SetVBlankServiceEnabled(state);
    GsMemBlock* block = Take(mgr_, 4096);
    EXPECT_EQ(IsVBlankServiceEnabled(), state);
    // 16 MB exceeds the region, which checks the failing path too: it must restore the caller's
    // state, not simply turn the service on.
    EXPECT_EQ(Take(mgr_, 0x1000000), nullptr);
    EXPECT_EQ(IsVBlankServiceEnabled(), state);
    mgr_.Free(block);
    EXPECT_EQ(IsVBlankServiceEnabled(), state);
  }
}

TEST_F(GsMemory, ModeSwitchesTheVBlankService) {
  EXPECT_EQ(mgr_.SetMode(1), 0);
  EXPECT_EQ(IsVBlankServiceEnabled(), 0);
  EXPECT_EQ(mgr_.SetMode(1), 1);
  EXPECT_EQ(mgr_.SetMode(0), 1);
  EXPECT_EQ(IsVBlankServiceEnabled(), 1);
  EXPECT_EQ(mgr_.SetMode(5), 0);  // stored, nothing else
  EXPECT_EQ(mgr_.GetMode(), 5);
  EXPECT_EQ(IsVBlankServiceEnabled(), 1);
}

TEST_F(GsMemory, RecordHeapExhaustionStopsTheGame) {
  mgr_.AddRegion(0, 0x400000, 1);
  int taken = 0;
  // The region could hold 16384 blocks of 256 bytes, so records run out first. The loop stops at
  // 1168 because the next allocation ends the process and may run only inside the death check.
  while (taken < 1168) {
    if (!Take(mgr_, 256)) break;
    ++taken;
  }
  EXPECT_EQ(taken, 1168);  // 128 KB of 112-byte records, one of them the region
  EXPECT_DEATH(Take(mgr_, 256), "");
}
