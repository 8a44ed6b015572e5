// The aiming views through the manager over a stub round with the first controller: camera 7's
// set-up on and off the green, its stick, buttons, pitch, look-around, travel and walls, and
// camera 8's height, turn, zoom, reach and lens.
#include <cfloat>
#include <cmath>

#include "CameraMgrTestEnv.h"
#include "Game/Camera/CamCourseView.h"
#include "Game/Camera/CamOverhead.h"
#include "Game/Camera/CameraMatrix.h"
#include "Lib/Utillty/PadManager.h"

namespace {

using cameratest::V;

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

class AimViewCameras : public CameraMgrTest {
 protected:
  void SetUp() override {
    CameraMgrTest::SetUp();
    Player().m_sPad = 0;
    Pad() = CPad();
    for (std::int32_t& b : Pad().buttons) b = -1;
    ball->m_vPosition = V(0, 0, 0);
    Player().m_vBallPos = V(0, 0, 0);
    round->cup = V(0, 0, 300);
  }
  void TearDown() override {
    Pad() = CPad();
    CameraMgrTest::TearDown();
  }
  static CPad& Pad() { return g_PadManager.pads[0]; }
  CCamCourseView& View() { return static_cast<CCamCourseView&>(*mgr->GetCamera(7)); }
  CCamOverhead& Overhead() { return static_cast<CCamOverhead&>(*mgr->GetCamera(8)); }
  float Aim() const { return g_pGameState->m_Round.m_Shot.m_fAimAngle; }
  void Frames(int frames) {
    round->step = 29;
    for (int i = 0; i < frames; ++i) mgr->Update();
  }
  // A stick value that reads as v after the dead zone.
  static float Stick(float v) {
    if (v == 0.0f) return 0.0f;
    return (v > 0.0f ? 1.0f : -1.0f) * (std::fabs(v) / 1.4065934f + 0.2890625f);
  }
  // A vertical wall through point with the level unit normal (nx, nz) facing the ball's side.
  void Wall(const Vector4& point, float nx, float nz) {
    round->walls = [=](const Vector4& from, const Vector4& to, float r, CameraWallHit* hit) {
      const auto d = [&](const Vector4& c) { return (c.x - point.x) * nx + (c.z - point.z) * nz; };
      const float a = d(from), b = d(to);
      if (!(a >= r && b < r)) return false;
      const float t = (a - r) / (a - b);
      hit->centre =
          V(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
      hit->normal = Vector4{nx, 0.0f, nz, 0.0f};
      hit->fraction = t;
      return true;
    };
  }
};

TEST_F(AimViewCameras, TheCourseViewSitsAtGolferHeightOnTheGreenAndSetsUpItsPitches) {
  Player().m_nLie = 2;
  Player().m_sCharaId = 6;  // a golfer of size 1.2
  mgr->SetCamera(7);
  EXPECT_NEAR(View().m_vInitialOffset.y, 1.2348f, 1e-5f);
  EXPECT_NEAR(View().m_vInitialOffset.z, -4.45536f, 1e-5f);
  Player().m_nLie = 1;
  mgr->SetCamera(2);
  mgr->SetCamera(7);
  EXPECT_FLOAT_EQ(View().m_vInitialOffset.y, 1.0625f);
  EXPECT_FLOAT_EQ(View().m_vInitialOffset.z, -5.25f);
  Frames(1);
  EXPECT_NEAR(View().m_fBasePitch, 9.4247676f, 1e-4f);
  EXPECT_NEAR(View().m_fTargetPitch, -2.0162763f, 1e-4f);
  EXPECT_NEAR(View().m_fPitch, -2.0162763f, 1e-3f);
  EXPECT_EQ(View().m_nMode, 1);
  const Vector4 eye = View().Eye();
  EXPECT_NEAR(eye.y, 1.0625f, 1e-4f);
  EXPECT_NEAR(eye.z, -5.25f, 1e-4f);
}

TEST_F(AimViewCameras, TheCourseViewReadsTheStickAsWholeStepsAndTurnsTheAimByItsSquare) {
  Pad().analog[0] = Stick(100.5f / 128.0f);
  Pad().analog[1] = Stick(-50.9f / 128.0f);
  int x = 0, y = 0;
  CCamCourseView::ReadStick(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -50);
  round->equipmentChanged = true;
  CCamCourseView::ReadStick(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FLOAT_EQ(CCamCourseView::AimTurn(100), -0.25f);
  EXPECT_FLOAT_EQ(CCamCourseView::AimTurn(-50), 0.0625f);
  EXPECT_FLOAT_EQ(CCamCourseView::AimTurn(0), 0.0f);

  round->equipmentChanged = false;
  Pad().analog[1] = 0.0f;
  mgr->SetCamera(7);
  Frames(1);
  EXPECT_NEAR(Aim(), -0.25f * kDeg, 1e-6f);
}

TEST_F(AimViewCameras, RaisingTheCourseViewMovesItBackUpToSixtyMetresWhereItLooksDownAtTheCup) {
  round->cup = V(0, 0, 20);  // within 35 m, level with the ball
  mgr->SetCamera(7);
  Frames(1);
  const float startY = View().m_vOffset.y;
  Pad().buttons[4] = Pad().buttons[5] = 3;  // both held: up wins
  Frames(1);
  EXPECT_NEAR(View().m_vOffset.y, startY + 0.6f, 1e-5f);
  EXPECT_LT(View().m_vOffset.z, -5.25f);  // moved back as it rose
  Pad().buttons[4] = -1;
  Frames(5);  // down alone: never below the set-up height
  EXPECT_FLOAT_EQ(View().m_vOffset.y, startY);
  Pad().buttons[5] = -1;
  Pad().buttons[4] = 3;
  Frames(200);
  EXPECT_FLOAT_EQ(View().m_vOffset.y, 60.0f);
  EXPECT_NEAR(View().TargetPitch(ball->m_vPosition, 0.0f), -45.0f, 1e-3f);
  EXPECT_LT(View().m_fPitch, -40.0f);
}

TEST_F(AimViewCameras, TheLookAroundComesBackToNothingInAHundredAndTwentyFrames) {
  mgr->SetCamera(7);
  Frames(1);
  Pad().buttons[13] = 5;
  Pad().analog[0] = Stick(0.5f);
  Frames(10);
  EXPECT_LT(View().m_vLook.y, -10.0f);  // 1.6 degrees a frame against the stick
  EXPECT_FLOAT_EQ(Aim(), 0.0f);         // the stick looks round instead of turning the aim
  Pad().buttons[13] = -1;
  Pad().analog[0] = 0.0f;
  Frames(10);
  EXPECT_LT(View().m_vLook.y, -1.0f);
  Frames(110);
  EXPECT_NEAR(View().m_vLook.y, 0.0f, 1e-6f);
  EXPECT_NEAR(View().m_vLook.x, 0.0f, 1e-6f);
}

TEST_F(AimViewCameras, TheFirstPushSweepsOutFromTheBallAndTheViewPointTravelsFiveAFrame) {
  mgr->SetCamera(7);
  Frames(1);
  // No wall: the view point stays where it is.
  Pad().analog[1] = Stick(-0.5f);
  Frames(1);
  EXPECT_EQ(View().m_bMoved, 1);
  EXPECT_EQ(View().m_bTravelling, 0);
  EXPECT_NEAR(View().m_vViewPoint.z, -5.25f, 1e-4f);

  // A wall 3 m behind the ball: the first push stops the view point in front of it.
  Pad().analog[1] = 0.0f;
  mgr->SetCamera(2);
  mgr->SetCamera(7);
  Frames(1);
  Wall(V(0, 0, -3), 0.0f, 1.0f);
  Pad().analog[1] = Stick(-0.5f);
  Frames(1);
  EXPECT_NEAR(View().m_vViewPoint.z, -2.6f, 1e-4f);

  // A travel of 12 m: five a frame, the rest on the third.
  CCamCourseView& view = View();
  Pad().analog[1] = 0.0f;
  round->walls = nullptr;
  view.m_bTravelling = 1;
  view.m_vTravel = V(0, 5, 0);
  view.m_vTravelTarget = V(0, 5, -12);
  Frames(1);
  EXPECT_NEAR(view.m_vViewPoint.z, -5.0f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(view.m_vViewPoint.z, -10.0f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(view.m_vViewPoint.z, -12.0f, 1e-4f);
  EXPECT_EQ(view.m_bTravelling, 0);
}

TEST_F(AimViewCameras, DrivenIntoAWallTheCourseViewSlidesAlongItWithTheStickHeldAcrossAndStopsOtherwise) {
  const struct {
    float stickX;  // read as 12 or 3
    bool slides;
  } cases[] = {{12.5f / 128.0f, true}, {3.5f / 128.0f, false}};
  for (const auto& c : cases) {
    g_pGameState->m_Round.m_Shot.m_fAimAngle = 0.0f;
    Pad().analog[0] = Pad().analog[1] = 0.0f;
    round->walls = nullptr;
    mgr->SetCamera(2);
    mgr->SetCamera(7);
    Frames(1);
    Pad().analog[1] = Stick(1.0f);  // backwards along the aim, 128 / 30 a frame
    Frames(1);                      // the first push
    ASSERT_EQ(View().m_bMoved, 1);
    // A wall slanting across behind the view point.
    const float n = std::sqrt(0.5f);
    Wall(V(0, 0, -8), n, n);
    Pad().analog[0] = Stick(c.stickX);
    Frames(1);
    const Vector4 v = View().m_vViewPoint;
    if (c.slides) {
      EXPECT_GT(v.x, 0.5f);
      EXPECT_LT(Aim(), -0.05f);  // the aim follows the view point along the wall
    } else {
      EXPECT_NEAR(v.x, 0.0f, 1e-3f);
      EXPECT_NEAR(v.z, -8.0f + 0.4f / n, 1e-3f);
      EXPECT_NEAR(Aim(), 0.0f, 1e-4f);
    }
    EXPECT_LT(View().m_vOffset.z, 0.0f);
  }
}

TEST_F(AimViewCameras, TheOverheadViewFitsTheClubsReachAndTurnsSlowerFartherOut) {
  EXPECT_NEAR(CCamOverhead::StartHeight(200.0f, 39.0f), 555.90010f, 1e-2f);
  const struct {
    float distance, speed;
  } cases[] = {{150.0f, 0.25f}, {400.0f, 0.25f}, {100.0f, 0.5f},
               {60.9f, 0.7f},   {0.0f, 1.0f},    {-100.0f, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CCamOverhead::TurnSpeed(c.distance), c.speed) << c.distance;

  mgr->SetCamera(8);
  ASSERT_FALSE(round->overheadLighting.empty());
  EXPECT_TRUE(round->overheadLighting.back());
  CCamOverhead& cam = Overhead();
  cam.m_fHeight = 100.0f;
  cam.m_fDistance = 100.0f;
  Pad().analog[0] = Stick(1.0f);
  Frames(1);
  EXPECT_NEAR(Aim(), -0.5f * kDeg, 1e-6f);
  // Looking straight down with the aim at the top of the screen.
  const Matrix4& m = cam.m_mKeptView;
  EXPECT_NEAR(m.m[2][1], -1.0f, 1e-5f);
  const Vector4 along{std::sin(Aim()), 0.0f, std::cos(Aim()), 0.0f};
  EXPECT_NEAR(m.m[1][0] * along.x + m.m[1][2] * along.z, -1.0f, 1e-3f);
  EXPECT_NEAR(cameratest::Eye(m).y, 100.0f, 1e-4f);
  mgr->SetCamera(2);
  EXPECT_FALSE(round->overheadLighting.back());
}

TEST_F(AimViewCameras, TheOverheadViewZoomsByAFiftiethToTwelveHundredAndKeepsItsReachOnTheEditCourse) {
  mgr->SetCamera(8);
  CCamOverhead& cam = Overhead();
  cam.m_fDistance = 10.0f;
  cam.m_fHeight = 1000.0f;
  Pad().buttons[4] = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(cam.m_fHeight, 1020.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(cam.m_fHeight, 1200.0f);
  Pad().buttons[4] = -1;
  Pad().buttons[5] = 2;
  cam.m_fHeight = 50.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(cam.m_fHeight, 48.0f);
  Pad().buttons[5] = -1;

  // Pushing the point out: at most 500 on the edit course, further elsewhere.
  Pad().analog[1] = Stick(-1.0f);
  for (bool edit : {true, false}) {
    round->editCourse = edit;
    cam.m_fHeight = 0.0f;
    cam.m_fDistance = 499.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(cam.m_fDistance, edit ? 500.0f : 500.5f) << edit;
  }
}

TEST_F(AimViewCameras, TheOverheadViewOverNoGroundPutsTheAimBackAndFarAboveTheCourseDrawsFromThreeHundred) {
  mgr->SetCamera(8);
  CCamOverhead& cam = Overhead();
  round->ground = [](float, float z) { return z > 50.0f ? FLT_MAX : 0.0f; };
  cam.m_fHeight = 200.0f;
  cam.m_fDistance = 60.0f;
  Pad().analog[0] = Stick(1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Aim(), 0.0f);
  EXPECT_FLOAT_EQ(cam.m_fDistance, 60.0f);
  round->editCourse = true;  // the edit course takes the ball's height instead
  Frames(1);
  EXPECT_LT(Aim(), 0.0f);
  round->editCourse = false;
  Pad().analog[0] = 0.0f;

  round->hasBox = true;  // top at 10
  cam.m_fDistance = 0.0f;
  const struct { float height, near; } cases[] = {{410.0f, 300.0f}, {409.0f, 0.1f}};
  for (const auto& c : cases) {
    cam.m_fHeight = c.height;
    Frames(1);
    EXPECT_FLOAT_EQ(cam.m_Projection.m_fNear, c.near) << c.height;
  }
}

}  // namespace
