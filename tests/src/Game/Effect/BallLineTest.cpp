// The ball's trail: its growing and shrinking tail, its width by ball, its fade along the points,
// and its ribbon drawn behind the ball.
#include <cmath>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/BallLine.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "fixtures/EffectFiles.h"

namespace {

class BallTrail : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteBallLineTexture(env.Folder(), 0xFFFFFF80u);
    line = GAME_NEW CEFBallline;
    line->m_pParentNode = &env.CameraNode();
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("ball-trail-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    delete line;
    EffectTestEnv::TearDown();
  }
  void Begin() {
    line->Start();
    line->SetVisible(true);
  }
  // The ball moves by d, then the trail steps.
  void Move(float dx, float dy, float dz) {
    ball->m_vPosition.x += dx;
    ball->m_vPosition.y += dy;
    ball->m_vPosition.z += dz;
    line->Step();
  }
  const float* Vertex(int i) {
    return HiVA_GetPosition(line->GetStrip(line->m_nBuffer)->GetArrayHeader(0), i);
  }

  CEFBallline* line = nullptr;
};

TEST_F(BallTrail, TheTailGrowsToTwentyFramesAndShrinksFromTheFirstBounce) {
  ASSERT_NE(line->m_pTexture, nullptr);
  Begin();
  for (int i = 0; i < 6; ++i) Move(0.1f, 0.05f, 0);
  // The newest point first, as made: the first (life 2) ran out on the third frame.
  const int made[] = {20, 20, 20, 14, 8};
  ASSERT_EQ(line->GetPointCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(line->GetPoint(i)->m_nMaxLife, made[i]) << i;
  BallState bounced;
  bounced.m_usBounceCount = 1;
  ball->m_pCursor = &bounced;
  const int before = line->m_nNewLife;
  Move(0.1f, 0, 0);
  EXPECT_EQ(line->m_bShrinking, 1);
  EXPECT_EQ(line->GetPoint(0)->m_nMaxLife, before);
  EXPECT_EQ(line->m_nNewLife, before - 1);
  for (int i = 0; i < 40; ++i) Move(0.1f, 0, 0);
  EXPECT_EQ(line->m_nNewLife, 0);
  ball->m_pCursor = nullptr;
}

TEST_F(BallTrail, LivesRunTwoEightFourteenTwenty) {
  Begin();
  const int made[] = {2, 8, 14, 20, 20};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(line->m_nNewLife, made[i]) << i;
    Move(0, 0, 0.2f);
    EXPECT_EQ(line->GetPoint(0)->m_nMaxLife, made[i]) << i;
  }
  // Alpha falls with the life: the newest (20, one frame gone) at 19 x 255 / 20.
  EXPECT_EQ(line->GetPoint(0)->m_ucA, 19 * 255 / 20);
}

TEST_F(BallTrail, TheRibbonIsHalfAsWideForTheSmallBall) {
  struct Case {
    int item;
    float half;
  } cases[] = {{0, 0.021f}, {60, 0.0105f}, {59, 0.021f}};
  for (const Case& c : cases) {
    Player().m_asItem[1] = static_cast<std::int16_t>(c.item);
    ball->m_vPosition = Vector4{0, 0, 0, 1};
    Begin();
    Move(1, 0, 0);  // moving along x, seen along z: the side lies along y
    const float* a = Vertex(0);
    const float* b = Vertex(1);
    EXPECT_NEAR(std::fabs(a[1] - b[1]), 2 * c.half, 1e-6f) << c.item;
    EXPECT_NEAR(a[0], 1.0f, 1e-6f);
  }
  // No movement: the ribbon collapses onto its points.
  Move(0, 0, 0);
  EXPECT_FLOAT_EQ(Vertex(0)[1], Vertex(1)[1]);
}

TEST_F(BallTrail, TheRibbonShowsBehindTheBallInTheWorldPass) {
  env.Camera().m_vEye = Vector4{0, 0, -3, 1};
  env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  ball->m_vPosition = Vector4{-1.5f, -0.3f, 0, 1};
  Begin();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
  for (int i = 0; i < 12; ++i) Move(0.05f, 0.05f, 0);
  env.Clear(0);
  env.DrawFrame();
  const int lit = env.CountNot(0);
  EXPECT_GT(lit, 200);
  // The camera looks along +z, so the ball's flight at negative x lies right of the picture's centre.
  float x = 0, y = 0;
  ASSERT_TRUE(env.Centroid(0xFFFFFF, 0xC0, &x, &y));
  EXPECT_GT(x, 340.0f);
  // Stopped, then hidden: nothing is drawn.
  line->Stop();
  line->SetVisible(false);
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
}

}  // namespace
