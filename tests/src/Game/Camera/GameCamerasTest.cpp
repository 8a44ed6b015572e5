// The cameras built here, each through the manager over a stub round: the address view's offsets,
// steps, clearance, cliff and blend; the fly-over's route, frames and descent; the hold, free,
// cup-high, ground-chase and look cameras.
#include <cfloat>
#include <cmath>

#include "CameraMgrTestEnv.h"
#include "Game/Camera/CamAddress.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/CamFree.h"
#include "Game/Camera/CamGroundChase.h"
#include "Game/Camera/CamLook.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/GameCamera.h"
#include "Lib/Utillty/PadManager.h"

namespace {

using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::V;

constexpr float kPi = 3.14159265f;

class GameCameras : public CameraMgrTest {
 protected:
  void SetUp() override {
    CameraMgrTest::SetUp();
    ball->m_vPosition = V(10, 2, 20);
  }
  CGameCamera& Camera(int id) { return *mgr->GetCamera(id); }
  // Camera id made current and run for frames in the step.
  void Run(int id, int step, int frames = 1) {
    mgr->SetCamera(id);
    Frames(step, frames);
  }
  void Frames(int step, int frames) {
    round->step = step;
    for (int i = 0; i < frames; ++i) mgr->Update();
  }
  // The stored matrix of the current camera (camera-to-world while it runs).
  const Matrix4& Stored(int id) { return Camera(id).m_mKeptView; }
  void ExpectNear(const Vector4& a, const Vector4& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
  }
};

TEST_F(GameCameras, TheAddressViewStandsBehindTheBallAtItsOffsetTurnedByTheAim) {
  struct Case {
    int lie, character;
    float aim;
    Vector4 offset;  // before the turn
  } cases[] = {{1, 0, 0.0f, V(0, 1.0625f, -5.25f)},
               {0, 4, 0.0f, V(0, 1.0625f, -5.25f)},
               {2, 4, 0.0f, V(0, 1.2659818f, -4.5678690f)},
               {2, 7, 0.0f, V(0, 1.029f * 0.95757574f, -3.7128f * 0.95757574f)},
               {1, 0, kPi / 2, V(0, 1.0625f, -5.25f)},
               {1, 0, -2.0f, V(0, 1.0625f, -5.25f)}};
  for (const Case& c : cases) {
    Player().m_nLie = c.lie;
    Player().m_sCharaId = static_cast<std::int16_t>(c.character);
    g_pGameState->m_Round.m_Shot.m_fAimAngle = c.aim;
    Run(2, 10);
    const CCamAddress& camera = static_cast<CCamAddress&>(Camera(2));
    EXPECT_FLOAT_EQ(camera.m_vStartOffset.y, c.offset.y) << c.lie << "/" << c.character;
    EXPECT_FLOAT_EQ(camera.m_vStartOffset.z, c.offset.z) << c.lie << "/" << c.character;
    // The aim direction is (sin a, 0, cos a); the camera stands behind the ball along it.
    const Vector4 expect =
        V(10 + std::sin(c.aim) * c.offset.z, 2 + c.offset.y, 20 + std::cos(c.aim) * c.offset.z);
    ExpectNear(Eye(Stored(2)), expect, 1e-4f, "eye");
    ExpectNear(camera.Eye(), Eye(Stored(2)), 1e-3f, "view");
    // The ball stands 150 pixels below the centre.
    const cameratest::Screen s = Project(Stored(2), ball->m_vPosition, Focal(39.0f));
    EXPECT_NEAR(s.x, 0.0f, 0.01f);
    EXPECT_NEAR(s.y, 150.0f, 0.01f);
  }
}

TEST_F(GameCameras, TheAddressViewMovesOnlyInTheAimAndReplaySteps) {
  Run(2, 10);
  for (int step = 0; step <= 42; ++step) {
    ball->m_vPosition = V(10, 2, 20 + static_cast<float>(step + 1));
    // (The ball-at-rest steps hand the view to camera 20; the camera then keeps its last view.)
    Run(2, step);
    const bool moved = std::fabs(Eye(Stored(2)).z - (ball->m_vPosition.z - 5.25f)) < 1e-4f;
    const bool moves = step == 9 || step == 10 || step == 11 || step == 16 || step == 17 || step == 42;
    EXPECT_EQ(moved, moves) << step;
    EXPECT_EQ(CCamAddress::MovesInStep(step), moves);
  }
  // Nor while the round holds the camera updates.
  mgr->m_bUpdateCamera = 0;
  ball->m_vPosition = V(10, 2, 99);
  Frames(10, 1);
  EXPECT_GT(std::fabs(Eye(Stored(2)).z - 93.75f), 1.0f);
}

TEST_F(GameCameras, TheAddressViewKeepsClearOfTheGroundBelowIt) {
  struct Case {
    float rise;  // ground under the eye above the ball
    float clearance;
  } cases[] = {{-1.0f, 0.1f}, {0.5f, 0.1f},  {0.975f, 0.1f}, {1.0f, 0.1f},
               {1.5f, 2.1f},  {2.35f, 5.5f}, {4.0f, 5.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(CCamAddress::Clearance(c.rise), c.clearance, 1e-5f) << c.rise;
    round->ground = [&c](float, float z) { return z < 18 ? 2 + c.rise : 2.0f; };
    Run(2, 10);
    const float ground = 2 + c.rise;
    EXPECT_NEAR(Eye(Stored(2)).y, std::max(3.0625f, ground + c.clearance), 1e-4f) << c.rise;
  }
  // Over a cliff (nothing for 100 m below) the camera stays at its offset above the ball: it is
  // not pushed further up.
  round->ground = [](float, float z) { return z < 18 ? -100.0f : 2.0f; };
  Run(2, 10);
  EXPECT_NEAR(Eye(Stored(2)).y, 3.0625f, 1e-4f);
  EXPECT_FLOAT_EQ(static_cast<CCamAddress&>(Camera(2)).m_vOffset.y, 1.0625f);
  // Without ground under the eye the ball's height counts as the ground.
  round->ground = [](float, float) { return FLT_MAX; };
  Run(2, 10);
  EXPECT_NEAR(Eye(Stored(2)).y, 3.0625f, 1e-4f);
}

TEST_F(GameCameras, TheAddressViewBlendsInOverThirtyFramesFromTheFlyOverOrTheIntro) {
  round->route = {V(0, 0, 200), V(0, 0, 0)};
  round->cup = V(0, 0, 200);
  for (int from : {11, 12, 0}) {
    // Camera 12 without a path holds the view it takes over: the fly-over's.
    const auto before = [&] {
      if (from == 12) Run(11, 0, 3);
      Run(from, 0, 3);
    };
    before();
    const Vector4 start = Eye(Camera(from).m_mCameraToWorld);
    // The plain address view (after camera 0, which takes over the view without a blend), then the
    // blend toward it.
    Run(0, 0);
    Run(2, 10);
    const Vector4 target = Eye(Stored(2));
    before();
    mgr->SetCamera(2);
    const CCamAddress& address = static_cast<CCamAddress&>(Camera(2));
    EXPECT_EQ(address.m_Blend.m_nCounter, from == 0 ? -1 : 0) << from;
    Frames(10, 1);
    if (from == 0) {
      ExpectNear(Eye(Stored(2)), target, 1e-4f, "no blend");
      continue;
    }
    ExpectNear(Eye(Stored(2)),
               V(start.x + (target.x - start.x) / 30, start.y + (target.y - start.y) / 30,
                 start.z + (target.z - start.z) / 30),
               1e-3f, "first frame");
    Frames(10, 28);
    EXPECT_EQ(address.m_Blend.m_nCounter, 29);
    EXPECT_GT(std::fabs(Eye(Stored(2)).y - target.y), 1e-3f);
    Frames(10, 1);
    ExpectNear(Eye(Stored(2)), target, 1e-4f, "thirtieth frame");
    const cameratest::Screen s = Project(Stored(2), ball->m_vPosition, Focal(39.0f));
    EXPECT_NEAR(s.y, 150.0f, 0.05f);
  }
}

TEST_F(GameCameras, TheAddressViewFadesTheObjectsAroundItsEye) {
  round->occluders = {{V(8, 2, 10), V(12, 5, 16), 1.0f}, {V(30, 0, 30), V(32, 5, 32), 1.0f}};
  Run(2, 10);
  EXPECT_EQ(round->occluders[0].alpha, 0.25f);
  EXPECT_EQ(round->occluders[1].alpha, 1.0f);
  mgr->SetCamera(0);
  EXPECT_EQ(round->occluders[0].alpha, 1.0f);
}

TEST_F(GameCameras, TheFlyOverSweepsTheRouteDescendingAndReportsDoneThirtyFramesAfterIt) {
  EXPECT_EQ(CCamFlyover::SweepFrames(481), 240);
  EXPECT_EQ(CCamFlyover::SweepFrames(482), 241);
  EXPECT_EQ(CCamFlyover::SweepFrames(1000), 500);
  EXPECT_EQ(CCamFlyover::SweepFrames(0), 240);
  // Course 4, hole index 2 moves the midpoint 50 m in -x and 200 m in z.
  g_pGameState->m_Round.m_ucCourse = 4;
  g_pGameState->m_Round.m_ucHole = 2;
  round->tee = V(0, 0, 0);
  round->cup = V(0, 4, 300);
  ball->m_vPosition = V(0, 0, 0);
  // The route runs from the pin back to the tee: 482 m in three legs.
  round->route = {V(0, 4, 300), V(0, 0, 100), V(-123.3f, 0, 0), V(0, 0, 0)};
  float length = 0;
  for (std::size_t i = 1; i < round->route.size(); ++i) {
    const Vector4 &a = round->route[i - 1], &b = round->route[i];
    length += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
  }
  ASSERT_GT(length, 482.0f);
  ASSERT_LT(length, 484.0f);
  mgr->SetCamera(11);
  const CCamFlyover& fly = static_cast<CCamFlyover&>(Camera(11));
  EXPECT_EQ(fly.m_nFrames, 241);
  ExpectNear(fly.m_vMidpoint, V(-50, 2, 350), 1e-4f, "midpoint");
  // 130 up, 100 from the midpoint toward the route's first point.
  const float dx = 50, dz = -50, d = std::sqrt(dx * dx + dz * dz);
  ExpectNear(Eye(Stored(11)), V(-50 + 100 * dx / d, 132, 350 + 100 * dz / d), 1e-3f, "first eye");
  ExpectNear(fly.m_vLook, V(0, 4, 300), 1e-5f, "looks at the cup");

  float lastHeight = 1e9f;
  int descents = 0;
  round->step = 7;
  for (int frame = 1; frame <= 241 + 30; ++frame) {
    EXPECT_FALSE(Camera(11).IsDone()) << frame;
    mgr->Update();
    const float height = Eye(Stored(11)).y;
    if (frame < 241) descents += height < lastHeight;
    lastHeight = height;
    if (frame == 120) EXPECT_NEAR(fly.m_nSegment, 1, 1);
  }
  EXPECT_TRUE(Camera(11).IsDone());
  EXPECT_GT(descents, 200);
  // The look target trails the route point down the hole (it closes 1 % a frame); the eye settles
  // toward 1 m above and 5 m along z from the ball.
  EXPECT_LT(fly.m_vLook.z, 150.0f);
  EXPECT_GT(fly.m_vLook.z, 0.0f);
  for (int i = 0; i < 400; ++i) mgr->Update();
  ExpectNear(Eye(Stored(11)), V(0, 1, 5), 0.05f, "rest");
  EXPECT_EQ(fly.m_nFrame, 241 + 30);
}

TEST_F(GameCameras, TheFlyOverOfAHoleWithoutARouteLooksAtTheCup) {
  round->tee = V(0, 0, 0);
  round->cup = V(0, 0, 100);
  round->route.clear();
  Run(11, 7, 5);
  EXPECT_EQ(static_cast<CCamFlyover&>(Camera(11)).m_nFrames, 240);
  ExpectNear(static_cast<CCamFlyover&>(Camera(11)).m_vLook, V(0, 0, 100), 1e-4f, "look");
  EXPECT_FALSE(std::isnan(Eye(Stored(11)).x));
}

TEST_F(GameCameras, TheHoldCameraKeepsTheViewItTookOver) {
  Run(2, 10);
  const Matrix4 view = Camera(2).m_mView;
  Run(0, 10, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(Camera(0).m_mView.m[r][c], view.m[r][c], 1e-5f);
  ExpectNear(Eye(Stored(0)), Eye(Camera(2).m_mCameraToWorld), 1e-4f, "stored");
  // The node shows it.
  const CCameraNode* node = round->GetCameraNode(0);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(node->m_WorldView.m[3][c], view.m[3][c], 1e-5f);
}

TEST_F(GameCameras, TheFreeCameraFollowsTheSticksOfTheCurrentController) {
  Run(2, 10);
  const Vector4 eye = Eye(Stored(2));
  mgr->SetCamera(1);
  EXPECT_TRUE(Camera(1).IsDone());
  ExpectNear(Eye(Stored(1)), eye, 1e-4f, "takes over");
  CPad& pad = g_PadManager.pads[0];
  const CPad saved = pad;
  pad.state = 0x73;
  for (int& b : pad.buttons) b = -1;
  for (float& a : pad.analog) a = 0.0f;
  pad.analog[3] = -1.0f;  // left stick up: forward
  Frames(10, 10);
  const Vector4 moved = Eye(Stored(1));
  EXPECT_NEAR(moved.z - eye.z, 10 * 0.05f, 1e-3f);  // along the view (+z at aim 0), in the ground plane
  EXPECT_NEAR(moved.y, eye.y, 1e-4f);
  // R1 raises the speed by 0.3; L2 held slows it right down.
  pad.buttons[PAD_R1] = 0;
  Frames(10, 1);
  pad.buttons[PAD_R1] = 1;
  EXPECT_FLOAT_EQ(static_cast<CCamFree&>(Camera(1)).m_fSpeed, 1.3f);
  pad.buttons[PAD_L2] = 5;
  const float before = Eye(Stored(1)).z;
  Frames(10, 1);
  EXPECT_NEAR(Eye(Stored(1)).z - before, 1.3f * 0.0001f * 0.05f, 1e-5f);
  // Right stick: a turn; with R2 held the zoom instead (focal length 1000 - 0.1 per frame).
  pad.buttons[PAD_L2] = -1;
  pad.analog[3] = 0.0f;
  pad.analog[0] = 1.0f;
  const float yaw = Camera_Yaw(Stored(1));
  Frames(10, 1);
  EXPECT_NEAR(Camera_Yaw(Stored(1)) - yaw, 0.07f, 1e-4f);
  pad.analog[0] = 0.0f;
  pad.analog[3] = 1.0f;
  pad.buttons[PAD_R2] = 3;
  Frames(10, 10);
  EXPECT_NEAR(static_cast<CCamFree&>(Camera(1)).m_fZoom, 999.0f, 1e-3f);
  EXPECT_NEAR(Camera(1).m_Projection.m_fFocal, 999.0f, 0.01f);
  pad = saved;
}

TEST_F(GameCameras, TheCupHighViewStandsOnTheNearSideOfTheCup) {
  round->cup = V(0, 1, 30);
  Run(2, 10);  // eye at (10, 3.0625, 14.75)
  Run(16, 13, 2);
  const Vector4 from = V(10, 0, 14.75f);
  const float dx = 0 - from.x, dz = 30 - from.z, d = std::sqrt(dx * dx + dz * dz);
  ExpectNear(Eye(Stored(16)), V(-1.3f * dx / d, 5, 30 - 1.3f * dz / d), 1e-3f, "eye");
  const cameratest::Screen s = Project(Stored(16), round->cup, Focal(39.0f));
  EXPECT_NEAR(s.x, 0, 0.01f);
  EXPECT_NEAR(s.y, 30, 0.01f);
}

TEST_F(GameCameras, TheGroundChaseRidesWithTheBallThenClosesOnTheStop) {
  round->ground = [](float, float) { return 0.0f; };
  support::ShotRecord shot = Drive();
  mgr->SetCamera(18);
  const CCamGroundChase& chase = static_cast<CCamGroundChase&>(Camera(18));
  ExpectNear(chase.m_vStep, Vector4{0, 0, 0.025f, 0}, 1e-6f, "step");
  round->step = 13;
  for (int tick = 1; tick < 120; ++tick) {
    shot.Cursor(tick);
    mgr->Update();
  }
  ExpectNear(Eye(Stored(18)), ball->m_vPosition, 1e-4f, "rides with the ball");
  EXPECT_FLOAT_EQ(chase.m_fDistance, -10.0f);
  // After the bounce the look point slides to 5 steps beyond the stop, 0.45 above the ground.
  for (int tick = 120; tick <= 180; ++tick) {
    shot.Cursor(tick);
    mgr->Update();
  }
  EXPECT_FLOAT_EQ(chase.m_fDistance, 5.0f);
  EXPECT_GT(chase.m_fFollow, 0.0f);
  const Vector4 look = V(0, 0.45f, 150 + 5 * 0.025f);
  const cameratest::Screen s = Project(Stored(18), look, Focal(39.0f));
  EXPECT_NEAR(s.x, 0, 0.05f);
  EXPECT_NEAR(s.y, 0, 0.05f);
  EXPECT_LT(Eye(Stored(18)).z, 150.0f);
  EXPECT_GT(Eye(Stored(18)).z, 120.0f);
}

TEST_F(GameCameras, TheLookCameraTurnsWithTheStickWithinItsLimits) {
  mgr->SetCamera(37);
  Frames(10, 1);
  const Vector4 eye = Eye(Stored(37));
  ExpectNear(eye, V(10, 3.0625f, 14.75f), 1e-4f, "behind the ball");
  CPad& pad = g_PadManager.pads[0];
  const CPad saved = pad;
  pad.state = 0x73;
  for (int& b : pad.buttons) b = -1;
  for (float& a : pad.analog) a = 0.0f;
  pad.analog[0] = 1.0f;
  Frames(10, 10);
  EXPECT_FLOAT_EQ(static_cast<CCamLook&>(Camera(37)).m_fTurn, 0.1f);
  // Turned about the ball by 0.1 rad.
  EXPECT_NEAR(Eye(Stored(37)).x, 10 - 5.25f * std::sin(0.1f), 1e-4f);
  pad = saved;
}

}  // namespace
