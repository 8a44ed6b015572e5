// The shape plug-in's drawing modes on the software device's pixels: clones drawn by their base
// with their own matrices, double-buffered vertices with their reset, and the shape plugs of the
// cache mode drawn together by the first.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/HiError.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"

namespace {

constexpr std::uint32_t kWhiteTexel = 0x80FFFFFFu;

fixtures::Bytes WhiteTexture() {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(4, 4);
  fixtures::Bytes texels(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) std::memcpy(&texels[4 * i], &kWhiteTexel, 4);
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A white square of side 2 * half centred at (x, 0, 0) in its model.
fixtures::ShapeDesc Square(const std::string& name, float x, float half) {
  fixtures::ShapeDesc s;
  s.name = name;
  s.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;
  strip.count = 4;
  strip.positions = {x - half, -half, 0, x + half, -half, 0, x - half, half, 0, x + half, half, 0};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  s.geometries = {{"white.tm2", {strip}}};
  return s;
}

class ModelDrawModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    env.WriteFile("white.tm2", WhiteTexture());
  }
  void Write(const std::string& name, const fixtures::ShapeDesc& shape) {
    env.WriteFile(name, fixtures::MakeEditorShapeModel({shape}, {"white.tm2"}).image.Build());
  }
  // Draws one frame; the lit pixels left and right of the middle band (x 270-370) and in it.
  struct Lit {
    int left, right, middle;
  };
  Lit Frame() {
    env.Clear(0);
    env.DrawFrame();
    Lit lit{0, 0, 0};
    const std::vector<std::uint32_t> p = env.Pixels();
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (p[i] == 0) continue;
      const int x = static_cast<int>(i % support::ModelDrawEnv::kWidth);
      if (x < 270) ++lit.left;
      if (x > 370) ++lit.right;
      if (x >= 270 && x <= 370) ++lit.middle;
    }
    return lit;
  }

  support::ModelDrawEnv env;
};

TEST_F(ModelDrawModes, ClonesAreDrawnByTheirBaseWithTheirOwnMatrices) {
  Write("tree.gom", Square("shape_tree", 0, 3));
  auto* base = GAME_NEW CModelNode;
  base->SetCloneMode(1);
  ASSERT_TRUE(base->LoadByName("tree.gom"));
  env.Adopt(base);
  EXPECT_EQ(base->m_Model.GetFailedPlugCount(), 0);

  // A base draws nothing of its own.
  Lit lit = Frame();
  EXPECT_EQ(lit.left + lit.right + lit.middle, 0);

  // Two clones, one to each side; they stay out of the scene: the base draws them.
  std::unique_ptr<CModelNode> clones[2] = {std::unique_ptr<CModelNode>(GAME_NEW CModelNode),
                                           std::unique_ptr<CModelNode>(GAME_NEW CModelNode)};
  for (int i = 0; i < 2; ++i) {
    clones[i]->CopyFrom(base);
    EXPECT_EQ(clones[i]->m_Model.GetFailedPlugCount(), 0);
    clones[i]->GetMatrix()->m[3][0] = i == 0 ? -20.0f : 20.0f;
  }
  EXPECT_TRUE(env.Errors().empty());
  lit = Frame();
  EXPECT_GT(lit.left, 400);
  EXPECT_NEAR(lit.left, lit.right, lit.left / 10);
  EXPECT_EQ(lit.middle, 0);
  const int one = lit.left;

  // A clone moved on is drawn where its matrix puts it: both now on the right.
  clones[0]->GetMatrix()->m[3][0] = 10.0f;
  lit = Frame();
  EXPECT_EQ(lit.left, 0);
  EXPECT_NEAR(lit.right, 2 * one, one / 5);

  // A clone taken out by a hook is no longer drawn by its base; put back, it is.
  CPlugObjCloneHook hook;
  clones[1]->SetCloneHook(&hook);
  lit = Frame();
  EXPECT_NEAR(lit.right, one, one / 10);
  clones[1]->SetCloneHook(nullptr);
  lit = Frame();
  EXPECT_NEAR(lit.right, 2 * one, one / 5);

  // A base that leaves its clones: they can no longer draw (their packets were the base's).
  base->DetachClones();
  lit = Frame();
  EXPECT_EQ(lit.left + lit.right + lit.middle, 0);
  EXPECT_FALSE(clones[0]->m_Model.IsEnabled());
}

TEST_F(ModelDrawModes, AModelThatIsNoCloneBaseMakesNoClone) {
  Write("plain.gom", Square("shape_plain", 0, 3));
  CModelNode* plain = env.LoadModel("plain.gom");
  ASSERT_NE(plain, nullptr);
  std::unique_ptr<CModelNode> clone(GAME_NEW CModelNode);
  clone->CopyFrom(plain);
  EXPECT_EQ(clone->m_Model.GetShapeCount(), 0);
  ASSERT_EQ(env.Errors().size(), 1u);
  EXPECT_NE(env.Errors()[0].find("Clone"), std::string::npos);
}

// The two halves draw their own positions; a reset gives both the positions of the file again.
TEST_F(ModelDrawModes, DoubleBufferedVerticesAlternateAndReset) {
  Write("held.gom", Square("shape_held", 0, 3));
  auto* node = GAME_NEW CModelNode;
  node->SetHold(1);
  ASSERT_TRUE(node->LoadByName("held.gom"));
  env.Adopt(node);
  const Lit first = Frame(), second = Frame();
  EXPECT_GT(first.middle, 400);
  EXPECT_EQ(first.middle, second.middle);

  // Vertex 1 of the first half's arrays pulled far right: one of two frames shows it.
  auto* shape = static_cast<HiShapeRecord*>(node->m_Model.GetShape(0));
  HiShapeGroup* group = HiShape_GetGroup(HiShape_GetGeometry(shape, 0), 0);
  ASSERT_NE(group, nullptr);
  HiShapeGeo_GetVertex(shape, group, 1)[0] = 25.0f;
  const Lit a = Frame(), b = Frame();
  EXPECT_NE(a.right > 0, b.right > 0);

  node->m_Model.ResetVertices();
  EXPECT_EQ(HiShapeGeo_GetVertex(shape, group, 1)[0], 3.0f);
  const Lit c = Frame(), d = Frame();
  EXPECT_EQ(c.right + d.right, 0);
  EXPECT_EQ(c.middle, first.middle);
  EXPECT_EQ(d.middle, first.middle);
}

// Two files loaded in the cache mode: the first model's shape plug draws both.
TEST_F(ModelDrawModes, TheCacheModeDrawsTheChainedShapePlugsWithTheFirst) {
  Write("left.gom", Square("shape_left", -20, 3));
  Write("right.gom", Square("shape_right", 20, 3));
  SetHiPlugCacheMode(1);
  CModelNode* left = env.LoadModel("left.gom");
  auto* right = GAME_NEW CModelNode;
  const bool loaded = right->LoadByName("right.gom");
  SetHiPlugCacheMode(0);
  ASSERT_NE(left, nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(HiShape_CountPlugs(left->m_Model.GetFirstShapePlug()), 2);
  const Lit both = Frame();  // only the left node is in the scene
  EXPECT_GT(both.left, 400);
  EXPECT_NEAR(both.right, both.left, both.left / 10);

  delete right;  // its plug leaves the chain
  EXPECT_EQ(HiShape_CountPlugs(left->m_Model.GetFirstShapePlug()), 1);
  const Lit one = Frame();
  EXPECT_EQ(one.left, both.left);
  EXPECT_EQ(one.right, 0);
}

}  // namespace
