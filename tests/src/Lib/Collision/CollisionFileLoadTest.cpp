/*
 * Loads collision files through the file device from a scratch folder and checks both outcomes: a
 * component that holds an aligned image and answers ray and height queries, or one without parts
 * after a missing or refused file.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CollisionTestUtil.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/DiskArchive.h"
#include "FileDeviceScope.h"

namespace {

class CollisionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_device.emplace();
  }
  support::ScratchFolder& Dir() { return m_device->Folder(); }
  std::optional<support::FileDeviceScope> m_device;
};

TEST_F(CollisionFile, LoadKeepsTheImageAndAnswersQueries) {
  fixtures::WriteBytes(Dir() / "Course/Hole01.col", fixtures::BuildCollisionFile(TwoPartFile()));
  CCollisionComponent c;
  // Written as Course/Hole01.col: the lookup must ignore case.
  ASSERT_TRUE(c.Load("course/HOLE01.col"));
  ASSERT_NE(c.m_image, nullptr);
  EXPECT_EQ(c.m_partCount, 2);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.m_image) % 16, 0u);
  PreparedResult r;
  ASSERT_TRUE(c.TestRay(CSegment{V(3, 4, 3), V(3, -4, 3)}, r));
  EXPECT_EQ(r.m_attribute, 21u);
  EXPECT_EQ(r.m_hasColour, 1);
  // Halfway between the grid points x = 8 (height 4) and x = 9 (height 4.5).
  EXPECT_FLOAT_EQ(c.GetHeightAt(8.5f, 8), 4.25f);
}

TEST_F(CollisionFile, MissingOrDamagedFileLeavesTheComponentEmpty) {
  CCollisionComponent c;
  EXPECT_FALSE(c.Load("none.col"));
  EXPECT_EQ(c.m_partCount, 0);
  fixtures::ColLayout layout;
  auto bytes = fixtures::BuildCollisionFile(TwoPartFile(), &layout);
  // 16 bytes cannot hold the two part records.
  fixtures::PutU32(bytes, layout.partAreaSizeAt, 16);
  fixtures::WriteBytes(Dir() / "bad.col", bytes);
  EXPECT_FALSE(c.Load("bad.col"));
  EXPECT_EQ(c.m_partCount, 0);
}

}  // namespace
