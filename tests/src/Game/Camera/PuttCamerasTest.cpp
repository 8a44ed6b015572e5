// The putting cameras (25, 27, 28, 29, 30), the cup camera (26), the cup orbit (36) and the cameras
// nothing selects (3, 6, 9), each through the manager over a stub round and a putt's record.
#include <cmath>

#include "CameraMgrTestEnv.h"
#include "Game/Camera/CamCup.h"
#include "Game/Camera/CamCupOrbit.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CamUnselected.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/RandSlot.h"

namespace {

using cameratest::Eye;
using cameratest::V;

class PuttCameras : public CameraMgrTest {
 protected:
  template <typename T>
  T& As(int id) {
    return static_cast<T&>(*mgr->GetCamera(id));
  }
  Vector4 EyeOf(int id) { return Eye(mgr->GetCamera(id)->m_mKeptView); }
  void Frames(int frames, int step = 13) {
    round->step = step;
    for (int i = 0; i < frames; ++i) mgr->Update();
  }
  // Camera 0 made current with a view from eye toward target: the view a next camera takes over.
  void ViewFrom(const Vector4& eye, const Vector4& target) {
    mgr->SetCamera(0);
    Matrix4 m;
    Camera_LookAt(&m, eye, target);
    mgr->GetCamera(0)->SetCameraToWorld(m);
  }
  // Putts roll with the putter on the green.
  void SetUp() override {
    CameraMgrTest::SetUp();
    Putting(true);
  }
};

TEST_F(PuttCameras, TheSideCameraFramesBallAndCupAndLocksNearTheBall) {
  round->cup = V(0, 0, 2);
  Putt(V(0, 0, 0), V(0, 0, 2));
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  mgr->SetCamera(25);
  Frames(1);
  CCamPuttSide& side = As<CCamPuttSide>(25);
  EXPECT_FLOAT_EQ(side.m_fSide, 1.0f);
  EXPECT_NEAR(side.m_fWidth, 2.8239129f, 1e-5f);
  EXPECT_NEAR(side.m_vHeldEye.x, -4.5182606f, 1e-4f);
  EXPECT_NEAR(side.m_vHeldEye.y, 2.8239129f, 1e-5f);
  EXPECT_NEAR(side.m_vHeldEye.z, 1.0f, 1e-5f);
  EXPECT_EQ(side.m_bLocked, 0);

  // A cup 0.3 m away puts the eye within 1.2 m of the ball: locked at once, the eye held.
  ViewFrom(V(7, 1, 7), V(0, 0, 0));
  round->cup = V(0, 0, 0.3f);
  mgr->SetCamera(25);
  const Vector4 held = side.m_vHeldEye;
  Frames(1);
  EXPECT_EQ(side.m_bLocked, 1);
  EXPECT_FLOAT_EQ(side.m_fBlend, 0.95f);
  EXPECT_FLOAT_EQ(side.m_vHeldEye.x, held.x);
  EXPECT_FLOAT_EQ(side.m_vHeldEye.z, held.z);
}

TEST_F(PuttCameras, TheLineCameraStandsOnTheSideThePuttBreaksTo) {
  // Curving to +x, its mirror to -x, and a straight putt on a positive break's side.
  const struct {
    float bend;
    float side;  // sign of the eye's x beside the line
  } cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {0.0f, -1.0f}};
  for (const auto& c : cases) {
    support::ShotRecord shot(*ball);
    shot.Path(80, [&](int i) {
      const float u = static_cast<float>(i) / 80.0f;
      return V(c.bend * u * u, 0, 8.0f * u);
    });
    shot.Cursor(0);
    mgr->SetCamera(0);
    mgr->SetCamera(27);
    const Vector4 eye = EyeOf(27);
    EXPECT_GT(eye.x * c.side, 0.5f) << c.bend;
    EXPECT_FLOAT_EQ(eye.y, 0.15f) << c.bend;
  }
}

TEST_F(PuttCameras, TheRidingCamerasStartAboveBehindAndInFrontAndOnlyTheOneBehindResumesAfterTheCup) {
  round->cup = V(0, 0, 12);
  support::ShotRecord shot = Putt(V(0, 0, 0), V(0, 0, 10));
  const struct {
    int id;
    Vector4 eye;
  } cases[] = {{30, V(0, 1.03f, -0.65f)}, {28, V(0, 0.53f, 2.6f)}};
  for (const auto& c : cases) {
    shot.Cursor(0);
    mgr->SetCamera(0);
    mgr->SetCamera(c.id);
    Frames(1);
    const Vector4 eye = EyeOf(c.id);
    EXPECT_NEAR(eye.x, c.eye.x, 1e-5f) << c.id;
    EXPECT_NEAR(eye.y, c.eye.y, 1e-5f) << c.id;
    EXPECT_NEAR(eye.z, c.eye.z, 1e-5f) << c.id;
  }
  for (int id : {30, 28}) {
    shot.Cursor(0);
    mgr->SetCamera(0);
    mgr->SetCamera(id);
    shot.Cursor(9);  // a fifth of the way through 90 ticks is 18: halfway there
    Frames(20);
    const float k = As<CCamPuttRide>(id).m_fProgress;
    EXPECT_LT(k, 0.9f) << id;
    mgr->SetCamera(26);
    mgr->SetCamera(id);
    Frames(1);
    if (id == 30)
      EXPECT_LE(As<CCamPuttRide>(id).m_fProgress, k) << id;
    else
      EXPECT_GT(As<CCamPuttRide>(id).m_fProgress, 0.9f) << id;
  }
  // Both let the golfer stay drawn close up, and hide it again when they stop.
  EXPECT_FALSE(round->nearHiding.back());
  mgr->SetCamera(0);
  ASSERT_FALSE(round->nearHiding.empty());
  EXPECT_TRUE(round->nearHiding.back());
}

TEST_F(PuttCameras, TheCupBackCameraLiesPastTheCupAndKeepsItsLookHeightAsTheBallDrops) {
  round->cup = V(0, 0, 3);
  support::ShotRecord shot = Putt(V(0, 0, 0), V(0, 0, 3));
  ball->m_RestState.m_vPosition = V(0, 0, 0);
  mgr->SetCamera(29);
  const Vector4 eye = EyeOf(29);
  EXPECT_NEAR(eye.x, 0.0f, 1e-5f);
  EXPECT_NEAR(eye.y, 0.085f, 1e-5f);
  EXPECT_NEAR(eye.z, 3.4f, 1e-5f);
  CCamCupBack& back = As<CCamCupBack>(29);
  shot.Cursor(45);
  Frames(1);
  EXPECT_FLOAT_EQ(back.m_fLookHeight, 0.0f);
  // Within 0.1 of the cup the ball drops; the look height stays.
  ball->m_vPosition = V(0, -0.05f, 2.95f);
  Frames(1);
  EXPECT_FLOAT_EQ(back.m_fLookHeight, 0.0f);
  ball->m_vPosition = V(0, 0.02f, 2.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(back.m_fLookHeight, 0.02f);
}

TEST_F(PuttCameras, TheCupCameraLooksUpFromTheCupAndPutsBackWhatItHides) {
  CEffectMgr effects;
  round->effects = &effects;
  round->cup = V(1, 0, 2);
  Putt(V(0, 0, 0), V(1, 0, 2));
  mgr->SetCamera(20);
  mgr->SetCamera(26);
  CCamCup& cup = As<CCamCup>(26);
  EXPECT_FLOAT_EQ(cup.m_Projection.m_fFov, 80.0f);
  EXPECT_FLOAT_EQ(cup.m_Projection.m_fNear, 0.046f);
  EXPECT_EQ(effects.m_bWeatherEnabled, 0);
  ASSERT_EQ(round->lensFlare.size(), 1u);
  EXPECT_FALSE(round->lensFlare[0]);
  ball->m_vPosition = V(1, 0, 1.9f);  // within 0.3 of the cup: the camera stays
  Frames(1);
  const Matrix4& m = cup.m_mKeptView;
  EXPECT_NEAR(m.m[3][1], -0.045f, 1e-6f);
  EXPECT_GT(m.m[2][1], 0.99f);  // looking up
  mgr->SetCamera(20);
  EXPECT_FLOAT_EQ(cup.m_Projection.m_fFov, 39.0f);
  EXPECT_FLOAT_EQ(cup.m_Projection.m_fNear, 0.1f);
  EXPECT_EQ(effects.m_bWeatherEnabled, 1);
  ASSERT_EQ(round->lensFlare.size(), 2u);
  EXPECT_TRUE(round->lensFlare[1]);
  round->effects = nullptr;
}

TEST_F(PuttCameras, TheCupOrbitCirclesFifteenOutAndFiveAboveTheCupWhateverTheGround) {
  round->cup = V(10, 3, -4);
  round->ground = [](float x, float) { return x * 0.5f; };  // a slope
  ViewFrom(V(0, 5, -10), V(0, 0, 0));
  mgr->SetCamera(36);
  Frames(1, 34);
  Vector4 eye = EyeOf(36);
  Matrix4 world;
  MatUnit(world);
  MatInverse(world, mgr->GetCamera(36)->m_mKeptView);  // it keeps the view itself
  eye = Eye(world);
  EXPECT_NEAR(eye.x, 10.0523598f, 1e-4f);
  EXPECT_NEAR(eye.y, 8.0f, 1e-4f);
  EXPECT_NEAR(eye.z, -4.0f + 14.9999086f, 1e-4f);
  Frames(449, 34);  // a quarter turn
  MatInverse(world, mgr->GetCamera(36)->m_mKeptView);
  eye = Eye(world);
  EXPECT_NEAR(eye.x, 25.0f, 1e-2f);
  EXPECT_NEAR(eye.y, 8.0f, 1e-4f);
}

TEST_F(PuttCameras, TheUnselectedCamerasTurnHalfRoundStayCloseOverTheBallAndOverlookTheCourse) {
  // 3: half a turn round the ball in 90 frames, then it asks to end.
  ball->m_vPosition = V(0, 0, 0);
  ViewFrom(V(0, 2, -10), V(0, 0, 0));
  mgr->SetCamera(3);
  Frames(89, 0);
  EXPECT_EQ(mgr->GetCamera(3)->m_bSwitchRequest, 0);
  Frames(1, 0);
  EXPECT_EQ(mgr->GetCamera(3)->m_bSwitchRequest, 1);
  const Vector4 turned = EyeOf(3);
  EXPECT_NEAR(turned.z, 10.0f, 1e-3f);
  EXPECT_NEAR(turned.x, 0.0f, 1e-3f);

  // 6: just over the ball.
  ball->m_vPosition = V(1, 0, 2);
  ball->m_nState = BALL_ROLLING;
  mgr->SetCamera(6);
  Frames(1, 0);
  const Vector4 close = EyeOf(6);
  EXPECT_FLOAT_EQ(close.x, 1.0f);
  EXPECT_FLOAT_EQ(close.y, 0.32f);
  EXPECT_FLOAT_EQ(close.z, 2.32f);

  // 9: twice the larger half extent of the course box away, turned an eighth from the aim, 30 down.
  round->hasBox = true;
  g_pGameState->m_Round.m_Shot.m_fAimAngle = 0.0f;
  mgr->SetCamera(9);
  CCamHoleOverview& overview = As<CCamHoleOverview>(9);
  EXPECT_FLOAT_EQ(overview.m_fDistance, 200.0f);
  EXPECT_FLOAT_EQ(overview.m_fYaw, 3.14159265f / 4.0f);
  const Matrix4& m = overview.m_mKeptView;
  EXPECT_NEAR(Camera_Pitch(m), 0.5235988f, 1e-4f);  // looking down 30 degrees
  EXPECT_NEAR(cameratest::Eye(m).y - 5.0f, 100.0f, 1e-3f);
}

}  // namespace
