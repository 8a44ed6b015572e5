// The shot bursts: the tee shot's and the power shot's streaks from the effects' random slot, the
// launch glints and their pool, the club-head ribbon's ring, and the ribbon drawn on screen.
#include <cmath>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/ShotBurst.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Scene/Camera.h"
#include "fixtures/EffectFiles.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

class ShotBursts : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteContactAndWeatherTextures(env.Folder());
    lines.reset(GAME_NEW CFlyingLine);
    ball->m_Info.m_vStart = Vector4{1, 2, 3, 1};
    ball->m_Info.m_vLaunchVelocity = Vector4{0, 0, 2, 1};
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("shot-burst-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    lines.reset();
    EffectTestEnv::TearDown();
  }
  const FlyingLineRecord& Newest(int i) { return *lines->GetRecord(CFlyingLine::kPoolSize - 1 - i); }

  std::unique_ptr<CFlyingLine> lines;
};

TEST_F(ShotBursts, TheTeeBurstSendsSixtyFourStreaksFromTheEffectsSlot) {
  CNormalShot normal;
  normal.m_pFlyingLine = lines.get();
  g_RandomSeedSlots[RANDSLOT_EFFECT] = 0;
  normal.Fire();
  EXPECT_EQ(lines->GetLiveCount(), 64);
  // From seed 0: a = -30, b = 9.3102824 degrees, speed 0.18438551; the streak leaves the launch
  // direction by the angle whose cosine is cos a cos b.
  const FlyingLineRecord& first = Newest(0);
  EXPECT_NEAR(first.m_vDirection.z, std::cos(-30.0f * kDeg) * std::cos(9.3102824f * kDeg), 1e-5f);
  EXPECT_NEAR(first.m_fSpeed, 0.18438551f, 1e-7f);
  EXPECT_NEAR(first.m_fAcceleration, -0.05f * 0.18438551f, 1e-7f);
  EXPECT_FLOAT_EQ(first.m_fLength, 0.3f);
  EXPECT_EQ(first.m_nLife, 80);
  EXPECT_EQ(first.m_nFade, 20);
  EXPECT_EQ(first.m_dwColourA, 0x8080FF00u);
  EXPECT_EQ(first.m_dwColourB, 0x8080FF40u);
  EXPECT_FLOAT_EQ(first.m_vPosition.x, 1.0f);
  for (int i = 0; i < 64; ++i) {
    EXPECT_GE(Newest(i).m_vDirection.z, std::cos(30.0f * kDeg) * std::cos(30.0f * kDeg) - 1e-5f) << i;
    EXPECT_GE(Newest(i).m_fSpeed, 0.16f);
    EXPECT_LE(Newest(i).m_fSpeed, 0.24f);
  }
  // No launch: no direction, no streaks.
  lines->Clear();
  ball->m_Info.m_vLaunchVelocity = Vector4{0, 0, 0, 1};
  normal.Fire();
  EXPECT_EQ(lines->GetLiveCount(), 0);
}

TEST_F(ShotBursts, ThePowerShotFiresThirtyTwoLongStreaksAndSixteenGlints) {
  CPowerShot power;
  power.m_pFlyingLine = lines.get();
  EXPECT_EQ(power.m_sState, CPowerShot::kIdle);
  power.Prepare();
  EXPECT_EQ(power.m_sState, CPowerShot::kPrepared);
  power.Fire();
  EXPECT_EQ(power.m_sState, CPowerShot::kFired);
  EXPECT_EQ(lines->GetLiveCount(), 32);
  EXPECT_FLOAT_EQ(Newest(0).m_fLength, 0.5f);
  EXPECT_EQ(power.m_Glints.GetLiveCount(), 16);
  for (const BlurLight& g : power.m_Glints.m_aPool) {
    EXPECT_NEAR(g.m_vOrigin.x, 1.0f, 0.021f);
    EXPECT_NEAR(g.m_vOrigin.z, 3.0f, 0.021f);
    EXPECT_FLOAT_EQ(g.m_fPeakAlpha, 0.2f);
    EXPECT_GE(g.m_fRate, 0.05f);
    EXPECT_LE(g.m_fRate, 0.07f);
    EXPECT_NEAR(std::hypot(g.m_vVelocity.x, g.m_vVelocity.y), 0.4f, 1e-5f);
    EXPECT_LE(g.m_vVelocity.y, 1e-6f);  // turned at most a quarter turn from straight down
  }
  // A seventeenth glint finds no free record.
  power.m_Glints.Add(Vector4{0, 0, 0, 1}, 1.0f, 0.2f);
  EXPECT_EQ(power.m_Glints.GetLiveCount(), 16);
  power.Reset();
  EXPECT_EQ(power.m_sState, CPowerShot::kIdle);
  EXPECT_EQ(power.m_Glints.GetLiveCount(), 0);
  EXPECT_EQ(power.m_Ribbon.m_sCount, 0);
  EXPECT_GE(power.m_Ribbon.m_fPhaseSpeed, 0.01f);
  EXPECT_LE(power.m_Ribbon.m_fPhaseSpeed, 0.03f);
}

TEST_F(ShotBursts, TheRibbonStoresOneThenTwoPointsAFrameAndSwingsBetween47And48WhenFull) {
  CGradationLine ribbon;
  ribbon.Reset();
  const Vector4 h{0, 0, 0, 1};
  const int counts[3] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    ribbon.AddPoint(Vector4{1, 1, 0, 1}, h);
    EXPECT_EQ(ribbon.m_sCount, counts[i]) << i;
  }
  // The first point of a swing has no width; the later ones the shaft's horizontal perpendicular.
  EXPECT_FLOAT_EQ(ribbon.m_avSide[0].z, 0.0f);
  EXPECT_FLOAT_EQ(ribbon.m_avSide[1].z, 1.0f);
  ribbon.Reset();
  for (int i = 0; i < 48; ++i) {
    ribbon.Store(Vector4{0, 0, 0, 1}, h);
    EXPECT_EQ(ribbon.m_sCount, i + 1);
  }
  const int swing[4] = {47, 48, 47, 48};
  for (int expected : swing) {
    ribbon.Store(Vector4{0, 0, 0, 1}, h);
    EXPECT_EQ(ribbon.m_sCount, expected);
  }
  EXPECT_EQ(ribbon.m_sHead, 4);
}

TEST_F(ShotBursts, TheRibbonAndGlintsGlowAlongTheClubHeadsPath) {
  env.Camera().m_vEye = Vector4{0, 0, -3, 1};
  env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  ball->m_Info.m_vStart = Vector4{0.5f, 0, 0, 1};
  CPowerShot* power = GAME_NEW CPowerShot;
  power->m_pParentNode = &env.CameraNode();
  power->m_pFlyingLine = lines.get();
  power->SetVisible(true);
  power->m_Ribbon.m_fPhase = 3.14159265f / 2;  // full glow
  power->m_Ribbon.m_fPhaseSpeed = 0.0f;
  power->Prepare();
  // The club head sweeps down on the picture's right (-x), the shaft lying along z so that the ribbon spreads
  // across the picture.
  for (int i = 0; i < 12; ++i) {
    const float t = static_cast<float>(i) / 11.0f;
    round->clubLink = Vector4{-0.6f, 0.8f - 1.2f * t, 0.1f * t, 1};
    round->clubPoint = Vector4{-0.6f, 0.8f - 1.2f * t, 0.1f * t + 0.5f, 1};
    power->Step();
  }
  env.Clear(0);
  env.DrawFrame();
  float x = 0, y = 0;
  int lit = 0;
  ASSERT_TRUE(LitCentroid(&x, &y, &lit));
  EXPECT_GT(lit, 500);
  EXPECT_GT(x, 340.0f);
  // Fired: the glints join at the ball on the left.
  power->Fire();
  env.Clear(0);
  env.DrawFrame();
  int withGlints = 0;
  ASSERT_TRUE(LitCentroid(&x, &y, &withGlints));
  EXPECT_GT(withGlints, lit);
  power->Reset();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
  delete power;
}

}  // namespace
