// The tree hits: the nine-frame pulse, the ring of thirty records, the colours by attribute, and the
// sprite's fixed size on screen at any depth.
#include <algorithm>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/TreeEffect.h"
#include "Lib/Scene/Camera.h"
#include "fixtures/EffectFiles.h"

namespace {

// Holds one tree effect, already started and shown, for each test. The fixture owns it through a
// plain pointer and deletes it before the base class takes down the environment whose camera node
// is its parent.
class TreeHits : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteContactAndWeatherTextures(env.Folder());
    tree = GAME_NEW CEFTree;
    tree->m_pParentNode = &env.CameraNode();
    tree->Start();
    tree->SetVisible(true);
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(
          std::filesystem::temp_directory_path() /
          (std::string("tree-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    delete tree;
    EffectTestEnv::TearDown();
  }
  // The lit pixels' bounding box.
  void Box(int* width, int* height) {
    const std::vector<std::uint32_t> pixels = env.Pixels();
    // The corners start inverted, so the first lit pixel sets all four. A black picture leaves a
    // negative width and height, which no size check can mistake for a hit.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
      if (pixels[i] == 0) continue;
      // The pixels are stored row by row, so the remainder is the column and the quotient the row.
      const int x = i % support::ModelDrawEnv::kWidth, y = i / support::ModelDrawEnv::kWidth;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    *width = x1 - x0 + 1;
    *height = y1 - y0 + 1;
  }

  CEFTree* tree = nullptr;
};

TEST_F(TreeHits, AHitPulsesForNineFramesThenLeaves) {
  tree->AddHit(Vector4{0, 0, 0, 1}, 20);
  const TreeHit& hit = tree->GetHit(0);
  // The size grows by 0.2 a step from 1.0 to 2.0 at the fifth step, then shrinks the same way. The
  // alphas are tenths of 255 with the fraction cut: 0.4 gives 102, 0.3 gives 76, 0.2 gives 51 and
  // 0.1 gives 25.
  const float sizes[9] = {1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 1.8f, 1.6f, 1.4f, 1.2f};
  const int alphas[9] = {102, 76, 51, 25, 25, 51, 76, 102, 0};
  for (int f = 0; f < 9; ++f) {
    // Counted before the step: the record is still live going into the ninth step and released by
    // it.
    EXPECT_EQ(tree->GetLiveCount(), 1) << f;
    tree->Step();
    EXPECT_NEAR(hit.m_fSize, sizes[f], 1e-5f) << f;
    EXPECT_EQ(hit.m_ucA, alphas[f]) << f;
  }
  EXPECT_EQ(tree->GetLiveCount(), 0);
  EXPECT_TRUE(tree->IsVisible());
  // With nothing left the effect hides itself.
  tree->Step();
  EXPECT_FALSE(tree->IsVisible());
}

TEST_F(TreeHits, BarkForTrunksLeavesForCrownsAndTheThirtyFirstHitTakesTheFirstRecord) {
  struct Case {
    int attribute;
    std::uint8_t r, g, b;
  } cases[] = {{19, 103, 74, 22}, {20, 128, 128, 128}, {21, 128, 128, 128}, {22, 128, 128, 128}};
  for (const Case& c : cases) {
    // Start empties the ring, so each case finds its hit in record 0.
    tree->Start();
    tree->AddHit(Vector4{1, 2, 3, 1}, c.attribute);
    const TreeHit& hit = tree->GetHit(0);
    EXPECT_EQ(hit.m_ucR, c.r) << c.attribute;
    EXPECT_EQ(hit.m_ucG, c.g);
    EXPECT_EQ(hit.m_ucB, c.b);
    EXPECT_EQ(hit.m_nCounter, 5);
    EXPECT_FLOAT_EQ(hit.m_fSize, 1.0f);
  }
  tree->Start();
  for (int i = 0; i < 31; ++i) tree->AddHit(Vector4{static_cast<float>(i), 0, 0, 1}, 20);
  EXPECT_EQ(tree->GetLiveCount(), CEFTree::kHits);
  // The hits carry x = 0 to 30. The last one overwrites record 0, the live count stays at thirty,
  // and the next hit would go to record 1.
  EXPECT_FLOAT_EQ(tree->GetHit(0).m_vPosition.x, 30.0f);
  EXPECT_EQ(tree->m_nRing, 1);
}

TEST_F(TreeHits, AHitSpansSixtyFourPixelsSquareNearOrFar) {
  // 64 lines of the console's field; the presented picture shows them a little shorter.
  int firstHeight = 0;
  env.Camera().m_vEye = Vector4{0, 0, -3, 1};
  env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  round->viewAxis = Vector4{0, 0, 1, 1};
  // Seen from the eye at z = -3 the hits lie 2, 7 and 23 units away, a spread that would change a
  // perspective-sized sprite more than elevenfold.
  for (float z : {-1.0f, 4.0f, 20.0f}) {
    tree->Start();
    tree->SetVisible(true);
    tree->AddHit(Vector4{0, 0, z, 1}, 20);
    // The camera's matrices are set by the first frame drawn.
    env.Clear(0);
    env.DrawFrame();
    tree->Step();
    env.Clear(0);
    env.DrawFrame();
    int width = 0, height = 0;
    Box(&width, &height);
    EXPECT_NEAR(width, 64, 2) << z;
    EXPECT_NEAR(height, 60, 3) << z;
    // The first depth sets the reference. The others must match it within one pixel, which is
    // tighter than the check against the absolute height.
    if (firstHeight == 0) firstHeight = height;
    EXPECT_NEAR(height, firstHeight, 1) << z;
    float x = 0, y = 0;
    ASSERT_TRUE(LitCentroid(&x, &y));
    EXPECT_NEAR(x, 320.0f, 3.0f);
  }
}

}  // namespace
