/*
 * Covers how CCollisionNode derives a collision file's name from a model's name, loads or adopts
 * the image, and answers height and hit queries through its component. The load tests write
 * generated files into a scratch folder that is also the working folder, so the node finds them by
 * relative path. Failed loads must leave m_pCollision null, and queries on such a node report no
 * hit or FLT_MAX. The last test separates images the node owns from those the caller keeps.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "CollisionTestUtil.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CollisionNode.h"
#include "fixtures/CollisionFile.h"
#include "fixtures/DiskArchive.h"
#include "ScratchFolder.h"

namespace {

class CollisionNode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    // Relative names given to Load resolve here, which is why files written under m_dir are found
    // without a full path.
    m_dir.EnterAsWorkingFolder();
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
  }
  support::ScratchFolder m_dir;
};

TEST(CollisionNodeName, AThreeLetterExtensionBecomesColOtherwiseColIsAppended) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  // Only a dot followed by exactly three characters at the end is replaced: "b.x" and "name.long"
  // keep theirs and gain ".col". A name that is nothing but an extension, ".abc", becomes ".col",
  // and a null folder counts as an empty one.
  const Case cases[] = {
      {"course/", "hole01.gom", "course/hole01.col"},
      {nullptr, "tree.gom", "tree.col"},
      {"", "pin", "pin.col"},
      {"a/", "b.x", "a/b.x.col"},
      {"a/", "name.long", "a/name.long.col"},
      {"", ".abc", ".col"},
  };
  for (const Case& c : cases) {
    char path[256];
    CCollisionNode::MakeFileName(path, sizeof path, c.folder, c.name);
    EXPECT_STREQ(path, c.path) << c.name;
  }
}

TEST_F(CollisionNode, WithoutAComponentEveryQueryFindsNothing) {
  CCollisionNode node;
  EXPECT_FALSE(node.Load("course/", "missing.gom"));
  EXPECT_EQ(node.m_pCollision, nullptr);
  EXPECT_EQ(node.GetHeightAt(1, 2), FLT_MAX);
  EXPECT_EQ(node.GetHeightBelow(1, 2, 3), FLT_MAX);
  // The point is both input and output: y is overwritten with the height, here FLT_MAX for no
  // ground, while x stays 1.
  Vector4 point = V(1, 2, 3);
  node.GetGroundHeight(point);
  EXPECT_EQ(point.y, FLT_MAX);
  EXPECT_EQ(point.x, 1.0f);
  PreparedResult r;
  EXPECT_FALSE(node.CollectFaces(CSegment{V(3, 4, 3), V(3, -4, 3)}, r));
  EXPECT_FALSE(node.HitTestSolid(CSegment{V(3, 4, 3), V(3, -4, 3)}, r));
  // The sphere and segment passed to HitTest hold pointers, so their values need named variables
  // that live through the call.
  Vector4 start = V(3, 4, 3), end = V(3, -4, 3), centre = V(0, 0, 0);
  float radius = 0.5f;
  EXPECT_FALSE(node.HitTest(CSphere{&centre, &radius}, CSegmentPtrs{&start, &end}, r));
  EXPECT_EQ(r.m_distance, FLT_MAX);
}

TEST_F(CollisionNode, LoadOpensTheModelsCollisionFile) {
  fixtures::WriteBytes(m_dir / "course/hole01.col", fixtures::BuildCollisionFile(TwoPartFile()));
  CCollisionNode node;
  ASSERT_TRUE(node.Load("course/", "hole01.gom"));
  ASSERT_NE(node.m_pCollision, nullptr);
  EXPECT_FLOAT_EQ(node.GetHeightAt(8.5f, 8), 4.25f);
  PreparedResult r;
  // A vertical segment at x 3, z 3, running down from y 4 to y -4.
  EXPECT_TRUE(node.CollectFaces(CSegment{V(3, 4, 3), V(3, -4, 3)}, r));
  EXPECT_EQ(r.m_attribute, 21u);
  // A fresh result, so nothing left by CollectFaces can influence the solid test.
  PreparedResult solid;
  EXPECT_TRUE(node.HitTestSolid(CSegment{V(3, 4, 3), V(3, -4, 3)}, solid));
}

TEST_F(CollisionNode, ADamagedFileLeavesNoComponent) {
  fixtures::ColLayout layout;
  auto bytes = fixtures::BuildCollisionFile(TwoPartFile(), &layout);
  // The builder reports where the size field lies; overwriting it makes the size disagree with the
  // data, and Load has to refuse the file.
  fixtures::PutU32(bytes, layout.partAreaSizeAt, 16);
  fixtures::WriteBytes(m_dir / "bad.col", bytes);
  CCollisionNode node;
  EXPECT_FALSE(node.Load(nullptr, "bad.gom"));
  EXPECT_EQ(node.m_pCollision, nullptr);
}

TEST_F(CollisionNode, CreateParsesAnImageInMemoryAndReleaseFreesIt) {
  const auto bytes = fixtures::BuildCollisionFile(TwoPartFile());
  std::uint8_t* image = CCollisionComponent::AllocImage(bytes.size());
  std::memcpy(image, bytes.data(), bytes.size());
  auto* node = new CCollisionNode;
  // With 1 the node takes over the image, so it must come from AllocImage; with 0, as below, the
  // caller keeps it.
  ASSERT_TRUE(node->Create(image, 1));
  EXPECT_EQ(node->m_pCollision->m_image, image);  // owned: freed with the component
  EXPECT_FLOAT_EQ(node->GetHeightAt(8.5f, 8), 4.25f);
  node->Release();
  // Release drops the component at once, but the node can still be read while its countdown runs.
  EXPECT_EQ(node->m_pCollision, nullptr);
  EXPECT_EQ(node->m_nCountdown, 4);
  for (int i = 0; i < 3; ++i) CDeferredDeleteList::Get()->Update();

  // Declared before the borrowing node, so the image is destroyed after it.
  AlignedImage kept(bytes);
  CCollisionNode borrowed;
  ASSERT_TRUE(borrowed.Create(kept.Data(), 0));
  EXPECT_EQ(borrowed.m_pCollision->m_image, nullptr);  // the caller's
}

}  // namespace
