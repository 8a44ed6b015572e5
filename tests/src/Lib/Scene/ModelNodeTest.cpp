/*
 * Exercises model nodes mostly without a loaded model: defaults, failed loads, frame driving,
 * attachments, hiding and ray tests against a collision image. The fixture makes sure the main
 * heap exists before a test allocates its node with GAME_NEW, and enters a scratch folder where no
 * test writes a model, so missing.gom is not found there.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CollisionTestUtil.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "ScratchFolder.h"
#include "fixtures/CollisionFile.h"

namespace {

// Nodes live in the game's heap: the model object keeps 32-bit addresses of its matrices.

// Reads the frame arguments the model object hands its animation plug-ins.
struct FrameArgs : CPlugObj {
  // Naming the members through the derived struct satisfies the access rule for protected members,
  // while the pointers keep the type of the declaring base and so apply to a plain CPlugObj
  // without a cast. The result is a copy, to be fetched again after each change.
  static std::vector<PlugObjFrameArgs> Of(CPlugObj& model) {
    return {model.*(&FrameArgs::m_AnimeArgs), model.*(&FrameArgs::m_UvAnimeArgs),
            model.*(&FrameArgs::m_MorphArgs), model.*(&FrameArgs::m_ShowAnimeArgs)};
  }
};

// A node that records its draws.
struct Recorder : CSceneNode {
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void Draw() override { m_log.push_back(m_name); }
  std::string m_name;
  std::vector<std::string>& m_log;
};

class ModelNode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_dir.EnterAsWorkingFolder();
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
  }
  support::ScratchFolder m_dir;
};

TEST_F(ModelNode, AFreshNodeIsVisibleUnhiddenWithAUnitMatrixAndModeThree) {
  auto holder = std::unique_ptr<CModelNodeEx>(GAME_NEW CModelNodeEx);
  CModelNodeEx& node = *holder;
  EXPECT_EQ(node.m_bVisible, 1);
  EXPECT_EQ(node.m_bHidden, 0);
  EXPECT_EQ(node.GetMode(), 3);
  EXPECT_EQ(node.m_pAttachA, nullptr);
  EXPECT_EQ(node.GetMatrix()->m[3][3], 1.0f);
  EXPECT_EQ(node.GetMatrix()->m[3][0], 0.0f);
  EXPECT_EQ(node.m_vScale.x, 1.0f);
  EXPECT_EQ(node.m_vTranslation.w, 1.0f);
  EXPECT_EQ(node.m_vRotation.y, 0.0f);
  EXPECT_EQ(node.m_bRotationSet, 0);
}

TEST_F(ModelNode, AFailedLoadLeavesAnEmptyModelAndResetsTheAnimation) {
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  // Neither value equals what the reset writes, 0 and 1, so the checks below can tell a reset from
  // an untouched counter.
  node.m_Frame.m_fCurrent = 7.0f;
  node.m_Frame.m_fSpeed = 3.0f;
  EXPECT_FALSE(node.LoadByName("missing.gom"));
  EXPECT_FALSE(node.LoadFromFolder("models/", "missing.gom"));
  EXPECT_EQ(node.m_Frame.m_fEnd, 0.0f);
  EXPECT_EQ(node.m_Frame.m_fCurrent, 0.0f);
  EXPECT_EQ(node.m_Frame.m_fSpeed, 1.0f);
  EXPECT_EQ(node.GetAnimLength(), 0u);
  // Without a hierarchy the bounds stay inverted.
  EXPECT_EQ(node.m_vBounds[0].x, FLT_MAX);
  EXPECT_EQ(node.m_vBounds[1].z, -FLT_MAX);
  EXPECT_EQ(node.m_vBounds[1].w, 1.0f);
}

TEST_F(ModelNode, APrioritySetBeforeLoadingIsKept) {
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  node.SetPriority(5);
  node.LoadByName("missing.gom");
  EXPECT_EQ(node.GetPriority(), 5);
}

TEST_F(ModelNode, SetFrameIntDrivesAllFourKindsOrSwitchesThemOff) {
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  node.SetFrameInt(0);
  for (const PlugObjFrameArgs& a : FrameArgs::Of(node.m_Model)) {
    EXPECT_EQ(a.frame, 0u);
    EXPECT_EQ(a.useFrame, 1u);
  }
  node.SetFrameInt(12);
  for (const PlugObjFrameArgs& a : FrameArgs::Of(node.m_Model)) EXPECT_EQ(a.frame, 12u);
  node.SetFrameInt(-1);
  for (const PlugObjFrameArgs& a : FrameArgs::Of(node.m_Model)) {
    EXPECT_EQ(a.useFrame, 0u);
    EXPECT_EQ(a.frame, 12u);  // the frame stays, only driving stops
  }
  // ApplyFrame truncates the counter's frame, then advances it.
  node.m_Frame.m_fEnd = 10.0f;
  // 2.75 becomes frame 2, not 3, and useFrame returns to 1 although the -1 above had switched it
  // off.
  node.m_Frame.m_fCurrent = 2.75f;
  node.ApplyFrame();
  for (const PlugObjFrameArgs& a : FrameArgs::Of(node.m_Model)) {
    EXPECT_EQ(a.frame, 2u);
    EXPECT_EQ(a.useFrame, 1u);
  }
}

TEST_F(ModelNode, AnInvisibleNodeDrawsNeitherItsModelNorItsAttachments) {
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  node.SetAttachA(&a);
  node.SetAttachB(&b);
  node.m_bVisible = 0;
  node.Draw();
  EXPECT_TRUE(log.empty());
  node.m_bVisible = 1;
  node.Draw();
  const std::vector<std::string> expect = {"a", "b"};
  EXPECT_EQ(log, expect);
}

TEST_F(ModelNode, SetHiddenDetachesAndDoesNotAttachAgain) {
  CSceneNode layer;
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  layer.AddChild(&node);
  CModelNode::SetHidden(nullptr, 1);  // ignored
  CModelNode::SetHidden(&node, 0);
  EXPECT_EQ(node.GetParent(), &layer);
  CModelNode::SetHidden(&node, 1);
  EXPECT_EQ(node.m_bHidden, 1);
  EXPECT_EQ(node.GetParent(), nullptr);
  EXPECT_EQ(layer.GetChildCount(), 0);
  // Unhiding only clears the flag and the parent stays null, so a caller who wants the node back
  // in the scene has to add it again.
  CModelNode::SetHidden(&node, 0);
  EXPECT_EQ(node.m_bHidden, 0);
  EXPECT_EQ(node.GetParent(), nullptr);
}

TEST_F(ModelNode, LoadWithTextureListIgnoresNullData) {
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  node.m_Frame.m_fCurrent = 4.0f;
  // Null data leaves the animation counter alone, unlike a failed load by name, which resets it;
  // hence 4 is still there.
  node.LoadWithTextureList(nullptr, 0, 0);
  EXPECT_EQ(node.m_Frame.m_fCurrent, 4.0f);
}

// The ground square of the collision sample (0..10 in x and z at y 0) under a node moved by
// (100, 20, 0) and turned half a turn about y (so the square covers x 90..100, z -10..0).
TEST_F(ModelNode, TestRayMeetsTheCollisionOfAMovedNodeInWorldSpace) {
  AlignedImage image(fixtures::BuildCollisionFile(TwoPartFile()));
  auto holder = std::unique_ptr<CModelNode>(GAME_NEW CModelNode);
  CModelNode& node = *holder;
  ASSERT_TRUE(node.Create(image.Data(), 0));
  Matrix4& world = *node.GetMatrix();
  MatUnit(world);
  // The translation sits in row 3, so a local point (x, y, z) lands at (100 - x, y + 20, -z).
  world.m[0][0] = -1.0f;
  world.m[2][2] = -1.0f;
  world.m[3][0] = 100.0f;
  world.m[3][1] = 20.0f;
  // World-space box, set by hand, enclosing the moved square with room to spare, so a segment can
  // pass the box and still miss.
  node.m_vTestBox[0] = V(80, 0, -20);
  node.m_vTestBox[1] = V(110, 40, 10);

  PreparedResult r;
  // In local space the segment runs from (7, 10, 3) to (7, -10, 3) and crosses the square at (7,
  // 0, 3), which is (93, 20, -3) in the world.
  ASSERT_TRUE(node.TestRay(nullptr, CSegment{V(93, 30, -3), V(93, 10, -3)}, r));
  EXPECT_NEAR(r.m_position.x, 93.0f, 1e-4f);
  EXPECT_NEAR(r.m_position.y, 20.0f, 1e-4f);
  EXPECT_NEAR(r.m_position.z, -3.0f, 1e-4f);
  EXPECT_NEAR(r.m_normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(r.m_normal.w, 1.0f);
  EXPECT_LT(r.m_distance, FLT_MAX);

  // Within the box but beside the square: no hit.
  PreparedResult miss;
  // Locally x is 100 - 103 = -3 and z is -3, off the 0..10 square, while 103 and 3 are inside the
  // box.
  EXPECT_FALSE(node.TestRay(nullptr, CSegment{V(103, 30, 3), V(103, 10, 3)}, miss));
  EXPECT_EQ(miss.m_distance, FLT_MAX);

  // Outside the test box the collision is not asked at all.
  PreparedResult outside;
  // The far x edge drops to 92, so the segment at 93 that hit before now lies outside. The preset
  // 1.5 shows that the distance is not written at all, not even reset to FLT_MAX.
  node.m_vTestBox[1] = V(92, 40, 10);
  outside.m_distance = 1.5f;
  EXPECT_FALSE(node.TestRay(nullptr, CSegment{V(93, 30, -3), V(93, 10, -3)}, outside));
  EXPECT_EQ(outside.m_distance, 1.5f);
}

}  // namespace
