// Shared accessors into plug data: the key search and the row, record and chain walks.
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPData.h"
#include "Lib/Memory/MainHeap.h"
#include "Addr32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HiErrorLog.h"

TEST(HiPlugAnimeFindKey, SegmentsOfTheKeys) {
  struct Case {
    std::vector<std::uint16_t> keys;
    int frame;
    int segment;  // -1: none qualifies
  };
  const Case cases[] = {
      {{0, 60}, 0, 0},
      {{0, 60}, 59, 0},
      {{0, 60}, 60, 0},
      {{0, 10, 20, 30, 40}, 0, 0},
      {{0, 10, 20, 30, 40}, 10, 0},  // a key frame ends the first segment that holds it
      {{0, 10, 20, 30, 40}, 11, 1},
      {{0, 10, 20, 30, 40}, 25, 2},
      {{0, 10, 20, 30, 40}, 39, 3},
      {{0, 10, 20, 30, 40}, 40, 3},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 7},
      {{0, 5, 5, 9}, 5, 0},
      {{0, 5, 5, 9}, 6, 2},
      // Damaged keys: nothing qualifies, and the search neither loops nor reads past the keys.
      {{0, 10, 20}, 21, -1},
      {{5, 10, 20}, 2, -1},
      {{0, 10, 20}, 1000, -1},
      {{40, 30, 20, 10}, 15, -1},
      {{0}, 0, -1},
      {{}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HiPlugAnime_FindKey(static_cast<int>(c.keys.size()), c.keys.data(), c.frame), c.segment)
        << "frame " << c.frame << " of " << c.keys.size() << " keys";
  }
}

namespace {

class HiPDataWalks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    data_ = static_cast<std::uint8_t*>(HiMemAlloc(kSize, __FILE__, __LINE__));
    ASSERT_NE(data_, nullptr);
  }
  void TearDown() override { HiMemFree(data_); }
  void Put(std::uint32_t at, std::uint32_t value) { std::memcpy(data_ + at, &value, 4); }
  std::uint32_t Addr(std::uint32_t at) { return addr32::ToAddr(data_ + at); }

  static constexpr std::uint32_t kSize = 1024;
  std::uint8_t* data_ = nullptr;
};

}  // namespace

TEST_F(HiPDataWalks, RowsAndFixedRecords) {
  EXPECT_EQ(HiPData_GetRow(data_, 0), data_ + 16);
  EXPECT_EQ(HiPData_GetRow(data_, 3), data_ + 64);
  EXPECT_EQ(HiPHrchy_GetNode(data_, 2), data_ + 16 + 224);
  EXPECT_EQ(HiPlugAnime_GetTrack(data_, 3), data_ + 16 + 96);
  Put(8, 2);  // pair records start at record 2
  EXPECT_EQ(HiPData_GetPairRecord(data_, 1), data_ + 16 + 32 * 4);
}

TEST_F(HiPDataWalks, VariableRecordsStepByTheirRowCount) {
  Put(16, 0x8001);  // 2 rows (the top bit is not part of the count)
  Put(48, 0x0002);  // 3 rows
  EXPECT_EQ(HiPData_GetVarRecord(data_, 0), data_ + 16);
  EXPECT_EQ(HiPData_GetVarRecord(data_, 1), data_ + 48);
  EXPECT_EQ(HiPData_GetVarRecord(data_, 2), data_ + 96);
}

TEST_F(HiPDataWalks, ShapeChains) {
  HiErrorLog log;
  // Linked heads one row in: 16 -> 80 -> end (-1).
  Put(16 + 16, Addr(80));
  Put(80 + 16, 0xFFFFFFFFu);
  EXPECT_EQ(HiPShape_GetDataHead(data_, 0), data_ + 16);
  EXPECT_EQ(HiPShape_GetDataHead(data_, 1), data_ + 80);
  EXPECT_EQ(HiPShape_GetDataHead(data_, 2), nullptr);
  EXPECT_EQ(log.Count("sceHiPlugShapeGetDataHeadC ERROR"), 1);
  // Sized heads: third word is the size.
  Put(16 + 8, 48);
  Put(64 + 8, 32);
  EXPECT_EQ(HiPShape_GetDataHeadBySize(data_, 2), data_ + 96);
  // Geometry eight rows in, second word the size; materials eight rows in, third word the link.
  Put(128 + 4, 64);
  EXPECT_EQ(HiPShape_GetGeometryBySize(data_, 1), data_ + 192);
  Put(128 + 8, Addr(512));
  Put(512 + 8, 0);
  EXPECT_EQ(HiPShape_GetMaterial(data_, 1), data_ + 512);
  EXPECT_EQ(HiPShape_GetMaterial(data_, 2), nullptr);
  EXPECT_EQ(HiPShape_GetMaterial(data_, 5), nullptr);
}

TEST_F(HiPDataWalks, IndexedEntriesStopAtTheirCount) {
  HiErrorLog log;
  // Three entries at 256, 320 and 384 after the count word.
  Put(64, 3);
  Put(68, Addr(256));
  Put(72, Addr(320));
  Put(76, Addr(384));
  Put(80, Addr(448));  // past the count: never handed out
  struct Case {
    int index;
    std::uint8_t* expected;
  };
  const Case cases[] = {{0, data_ + 256}, {2, data_ + 384}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(HiPShape_GetIndexed(data_ + 64, c.index), c.expected) << c.index;
  EXPECT_EQ(log.Count("index over"), 2);
  Put(64, 0);
  EXPECT_EQ(HiPShape_GetIndexed(data_ + 64, 0), nullptr);
  EXPECT_EQ(log.Count("index over"), 3);
}
