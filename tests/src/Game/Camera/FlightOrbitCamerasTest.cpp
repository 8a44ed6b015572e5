// The launch-orbit cameras (23, 24) and the apex camera (21) through the manager over a stub round:
// the orbit drawn from the camera seed and repeated by an instant replay, the highest-point tick,
// the trail's lives while they run and after, the speed lines, and the apex camera's side.
#include <cmath>

#include "CameraMgrTestEnv.h"
#include "Game/Camera/CamApexSide.h"
#include "Game/Camera/CamFlightOrbit.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/Effect/FlyingLine.h"

namespace {

using cameratest::Eye;
using cameratest::V;

constexpr float kPi = 3.14159265f;

class FlightOrbitCameras : public CameraMgrTest {
 protected:
  CCamOrbitFlight& Orbit(int id) { return static_cast<CCamOrbitFlight&>(*mgr->GetCamera(id)); }
  void Frames(int frames) {
    round->step = 13;
    for (int i = 0; i < frames; ++i) mgr->Update();
  }
  // Effects with a trail and flight lines, the trail at lives 2 and 20.
  void WithEffects() {
    ASSERT_TRUE(effects.Create(EFSLOT_BALL_LINE, 8));
    ASSERT_TRUE(effects.Create(EFSLOT_FLYING_LINE, kEffectTypeFlyingLine));
    round->effects = &effects;
    CEFBallline& trail = *effects.GetBallLine();
    trail.m_nNewLife = trail.m_nInitialLife = 2;
    trail.m_nLifeLimit = trail.m_nInitialLimit = 20;
  }
  void TearDown() override {
    round->effects = nullptr;
    CameraMgrTest::TearDown();
  }
  CEffectMgr effects;
};

TEST_F(FlightOrbitCameras, TheLaunchOrbitFromSeedZeroAndItsRepeatInAnInstantReplay) {
  Drive();  // from the origin toward +z, the highest point 30 m up at z 70
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  mgr->SetCamera(23);
  const CameraOrbit& o = Orbit(23).m_Orbit;
  const float toYaw = std::atan2(-70.0f, 0.0f);
  EXPECT_FLOAT_EQ(o.to.distance, 4.4f);
  EXPECT_FLOAT_EQ(o.to.yaw, toYaw);
  EXPECT_FLOAT_EQ(o.to.height, 1.1f);
  EXPECT_FLOAT_EQ(o.to.screenY, 150.0f);
  EXPECT_FLOAT_EQ(o.from.distance, 5.0f);
  EXPECT_NEAR(o.from.yaw, toYaw - 0.5416713f, 1e-5f);
  EXPECT_NEAR(o.from.height, 0.7791470f, 1e-5f);
  EXPECT_EQ(o.frames, 30);
  EXPECT_FLOAT_EQ(o.clearance, 0.2f);

  // Chosen for a shot (case 1), then chosen again by the second kind of replay: the same orbit.
  mgr->SetCamera(0);
  mgr->m_nIndex = 0;
  ASSERT_EQ(Choose(0), 23);
  const CameraOrbit first = Orbit(23).m_Orbit;
  mgr->SetCamera(0);
  ASSERT_EQ(Choose(2), 23);
  const CameraOrbit again = Orbit(23).m_Orbit;
  EXPECT_FLOAT_EQ(again.from.distance, first.from.distance);
  EXPECT_FLOAT_EQ(again.from.yaw, first.from.yaw);
  EXPECT_FLOAT_EQ(again.from.height, first.from.height);
  // The launch orbit starts 5 to 7.5 m out, 0.2 to 2.1 m up, at most 90 degrees to the side.
  EXPECT_GE(first.from.distance, 5.0f);
  EXPECT_LT(first.from.distance, 7.5f);
  EXPECT_GE(first.from.height, 0.2f);
  EXPECT_LT(first.from.height, 2.1f);
  EXPECT_LE(std::fabs(first.from.yaw - first.to.yaw), kPi / 2.0f + 1e-5f);
}

TEST_F(FlightOrbitCameras, TheRiseCameraFindsTheTickOfTheHighestPoint) {
  support::ShotRecord shot(*ball);
  shot.Path(5, [](int i) { return V(0, i <= 2 ? static_cast<float>(i) : 4.0f - static_cast<float>(i), 0); });
  EXPECT_EQ(CCamOrbitRise::HighestTick(*ball), 2);
  ball->m_Info.m_vHighest.y = 7.5f;  // no state stands at that height
  EXPECT_EQ(CCamOrbitRise::HighestTick(*ball), 1);
}

TEST_F(FlightOrbitCameras, TheOrbitsShortenTheTrailWhileTheyRunAndGiveItBackGrowing) {
  WithEffects();
  Drive();
  CEFBallline& trail = *effects.GetBallLine();
  const struct { int id, life, limit; } cases[] = {{23, 4, 20}, {24, 2, 8}};
  for (const auto& c : cases) {
    trail.m_nInitialLife = trail.m_nNewLife = 3;
    trail.m_nInitialLimit = trail.m_nLifeLimit = 30;
    trail.m_bGrowing = 1;
    mgr->SetCamera(c.id);
    EXPECT_EQ(trail.m_nInitialLife, c.life) << c.id;
    EXPECT_EQ(trail.m_nNewLife, c.life) << c.id;
    EXPECT_EQ(trail.m_nInitialLimit, c.limit) << c.id;
    EXPECT_EQ(trail.m_nLifeLimit, c.limit) << c.id;
    EXPECT_EQ(trail.m_bGrowing, 0) << c.id;
    mgr->SetCamera(0);
    EXPECT_EQ(trail.m_nInitialLife, 3) << c.id;
    EXPECT_EQ(trail.m_nNewLife, 3) << c.id;
    EXPECT_EQ(trail.m_nInitialLimit, 30) << c.id;
    EXPECT_EQ(trail.m_nLifeLimit, 30) << c.id;
    EXPECT_EQ(trail.m_bGrowing, 1) << c.id;
  }
}

TEST_F(FlightOrbitCameras, SpeedLinesComeFromTickTwentyWithHalfTheAlphaOfTheClimbsShare) {
  WithEffects();
  support::ShotRecord shot = Drive();
  CFlyingLine& lines = *effects.GetFlyingLine();
  ball->m_Info.m_vLaunchVelocity = V(0, 0, 1);  // counts as 1.5
  mgr->SetCamera(23);
  ball->m_nState = BALL_FLIGHT;
  shot.Cursor(19);
  Frames(1);
  EXPECT_EQ(lines.GetLiveCount(), 0);
  shot.Cursor(25);
  ball->m_vPosition.y = 15.0f;  // half the climb: k = 1.5 x 0.5 x 2/3 = 0.5
  Frames(1);
  ASSERT_EQ(lines.GetLiveCount(), 3);
  for (int i = 0; i < CFlyingLine::kPoolSize; ++i) {
    const FlyingLineRecord* r = lines.GetRecord(i);
    if (!r->m_bInUse) continue;
    EXPECT_EQ(r->m_dwColourA, 0x8080FF00u);
    EXPECT_EQ(r->m_dwColourB, 0x8080FF20u);
    EXPECT_FLOAT_EQ(r->m_fLength, 4.0f);
  }
  mgr->SetCamera(0);
  EXPECT_EQ(lines.GetLiveCount(), 0);
}

TEST_F(FlightOrbitCameras, TheClimbsEndInFrontOfAndBehindTheBall) {
  support::ShotRecord shot = Drive();
  for (int id : {23, 24}) {
    mgr->SetCamera(0);
    mgr->SetCamera(id);
    ball->m_nState = BALL_FLIGHT;
    shot.Cursor(0);
    Frames(2);  // the launch noticed: the climb from the next frame
    shot.Cursor(10);
    Frames(1);
    const Vector4 eye = Eye(mgr->GetCamera(id)->m_mKeptView);
    EXPECT_GT(eye.z, ball->m_vPosition.z) << id;  // early in the climb in front of the ball
  }
  // Camera 24 at the top has turned half round: behind the ball, 0.66 m back, level with it.
  shot.Cursor(60);
  Frames(1);
  const Vector4 eye = Eye(mgr->GetCamera(24)->m_mKeptView);
  EXPECT_NEAR(eye.z - ball->m_vPosition.z, -0.66f, 0.05f);
  EXPECT_NEAR(eye.y, ball->m_vPosition.y, 0.01f);
}

TEST_F(FlightOrbitCameras, TheApexCameraStandsOnTheSideTheSeedDraws) {
  Shot(V(0, 0, 0), V(140, 0, 0), V(150, 0, 0), 30.0f);
  const struct {
    std::uint32_t seed;
    float z;
  } cases[] = {{0, 0.4f}, {3, -0.4f}};
  for (const auto& c : cases) {
    g_RandomSeedSlots[RANDSLOT_CAMERA] = c.seed;
    mgr->SetCamera(0);
    mgr->SetCamera(21);
    const Vector4 eye = Eye(mgr->GetCamera(21)->m_mKeptView);
    EXPECT_NEAR(eye.z, c.z, 1e-5f) << c.seed;
    EXPECT_NEAR(eye.x, ball->m_Info.m_vHighest.x, 1e-4f) << c.seed;
    EXPECT_FLOAT_EQ(eye.y, ball->m_Info.m_vHighest.y) << c.seed;
  }
}

}  // namespace
