// The camera helpers: angles, look-at and turns, quaternions and blends, keeping a target in view,
// the orbit step, approach and fitting distances, see-through objects, and the two tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "CameraRoundStub.h"
#include "CameraTestMath.h"
#include "DebugCapture.h"
#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraFit.h"
#include "Game/Camera/CameraIntroOffsets.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraOccluders.h"
#include "Game/Camera/CameraOrbit.h"
#include "Game/Camera/GolferSize.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/QuatToMatrix.h"

namespace {

using cameratest::Direction;
using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::Screen;
using cameratest::V;

constexpr float kPi = 3.14159265f;
const float kF = Focal(39.0f);

Matrix4 LookAt(const Vector4& eye, const Vector4& target) {
  Matrix4 m;
  Camera_LookAt(&m, eye, target);
  return m;
}

TEST(CameraAngles, WrapAndDifferenceStayWithinHalfATurn) {
  struct Case {
    float a, wrapped;
  } wraps[] = {{0.0f, 0.0f},           {1.5f * kPi, -0.5f * kPi}, {-1.5f * kPi, 0.5f * kPi},
               {4 * kPi + 0.1f, 0.1f}, {-4 * kPi - 0.1f, -0.1f},  {3.0f, 3.0f}};
  for (const Case& c : wraps) EXPECT_NEAR(Camera_WrapAngle(c.a), c.wrapped, 1e-5f) << c.a;
  // Across the seam at pi the turn is the short one.
  EXPECT_NEAR(Camera_AngleDiff(3.0f, -3.0f), 2 * kPi - 6.0f, 1e-5f);
  EXPECT_NEAR(Camera_AngleDiff(-3.0f, 3.0f), 6.0f - 2 * kPi, 1e-5f);
  EXPECT_NEAR(Camera_AngleDiff(0.5f, 2 * kPi + 1.0f), 0.5f, 1e-5f);
}

TEST(CameraMatrix, ALookAtCentresItsTargetAndTurnsMoveItByTheirPixels) {
  const Vector4 eye = V(3, 2, -5), target = V(-1, 0.5f, 7);
  Matrix4 m = LookAt(eye, target);
  Screen s = Project(m, target, kF);
  EXPECT_NEAR(s.x, 0, 1e-3f);
  EXPECT_NEAR(s.y, 0, 1e-3f);
  EXPECT_GT(s.depth, 0);
  // Level: the screen's down is the world's down, its right the world's -x seen along +z.
  Matrix4 level = LookAt(V(0, 1, 0), V(0, 1, 10));
  EXPECT_NEAR(level.m[1][1], -1.0f, 1e-6f);
  EXPECT_NEAR(level.m[0][0], -1.0f, 1e-6f);
  EXPECT_GT(Project(level, V(0, 0, 10), kF).y, 0);   // lower in the world, lower on the screen
  EXPECT_GT(Project(level, V(-2, 1, 10), kF).x, 0);  // world -x to the right

  Camera_TurnX(&m, std::atan(150.0f / kF));
  s = Project(m, target, kF);
  EXPECT_NEAR(s.x, 0, 1e-2f);
  EXPECT_NEAR(s.y, 150.0f, 1e-2f);
  Matrix4 turned = LookAt(eye, target);
  Camera_TurnY(&turned, std::atan(40.0f / kF));
  s = Project(turned, target, kF);
  EXPECT_NEAR(s.x, 40.0f, 1e-2f);
  EXPECT_NEAR(s.y, 0, 1e-2f);
  EXPECT_NEAR(Eye(turned).x, eye.x, 1e-6f);

  // Straight down the view still has a right and a down.
  const Matrix4 down = LookAt(V(0, 50, 0), V(0, 0, 0));
  EXPECT_NEAR(Direction(down).y, -1.0f, 1e-6f);
  EXPECT_NEAR(down.m[0][0] * down.m[0][0] + down.m[0][1] * down.m[0][1] + down.m[0][2] * down.m[0][2], 1,
              1e-5f);
  EXPECT_NEAR(Camera_Pitch(down), kPi / 2, 1e-5f);
}

TEST(CameraMatrix, AQuaternionGivesBackItsRotationOnEveryBranch) {
  // Rotations whose traces take the first branch and each of the three largest-diagonal branches.
  const Vector4 quats[] = {{0, 0, 0, 1}, {0.2f, -0.3f, 0.1f, 0.927362f}, {1, 0, 0, 0}, {0, 1, 0, 0},
                           {0, 0, 1, 0}, {0.6f, 0.64f, 0, 0.48f}};
  for (const Vector4& q : quats) {
    Matrix4 m;
    QuatToMatrix(m, q);
    Vector4 back;
    Camera_MatrixToQuat(&back, m);
    Matrix4 again;
    QuatToMatrix(again, back);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(again.m[r][c], m.m[r][c], 1e-5f) << q.x << " " << q.y << " " << q.z;
    const float n = back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w;
    EXPECT_NEAR(n, 1.0f, 1e-5f);
  }
}

TEST(CameraMatrix, BlendsMoveRotationAndPositionByTheirFactors) {
  const Matrix4 a = LookAt(V(0, 2, 0), V(0, 2, 10));   // yaw 0
  const Matrix4 b = LookAt(V(10, 2, 0), V(20, 2, 0));  // yaw pi/2
  Matrix4 m;
  Camera_BlendMatrices(&m, a, b, 0.5f);
  EXPECT_NEAR(Camera_Yaw(m), kPi / 4, 1e-4f);
  EXPECT_NEAR(Eye(m).x, 5.0f, 1e-5f);
  Camera_BlendMatrices(&m, a, b, 1.0f);
  EXPECT_NEAR(Camera_Yaw(m), kPi / 2, 1e-4f);

  // Yaw and pitch each by their own factor; the position by the mean of the two.
  const Matrix4 low = LookAt(V(0, 10, 0), V(10, 0, 0));  // yaw pi/2, pitch pi/4
  Camera_BlendYawPitch(&m, a, low, 0.5f, 1.0f);
  EXPECT_NEAR(Camera_Yaw(m), kPi / 2, 1e-4f);
  EXPECT_NEAR(Camera_Pitch(m), kPi / 8, 1e-4f);
  EXPECT_NEAR(Eye(m).y, 2 + 8 * 0.75f, 1e-4f);
  EXPECT_NEAR(m.m[0][1], 0.0f, 1e-6f);  // rebuilt level: no roll
  EXPECT_GT(m.m[1][1], 0.0f - 1.0f);
  EXPECT_LT(m.m[1][1], 0.0f);
  Camera_BlendYawPitch(&m, a, low, 0.0f, 0.0f);
  EXPECT_NEAR(Camera_Yaw(m), 0, 1e-5f);
  EXPECT_NEAR(Camera_Pitch(m), 0, 1e-5f);
}

TEST(CameraKeepInView, TheHeldDirectionStaysUntilTheTargetLeavesItsWindow) {
  const float fov = 39.0f, aspect = 448.0f / 640.0f;
  const float v = fov * aspect * kPi / 180.0f, h = fov * kPi / 180.0f;
  const Vector4 eye = V(0, 1, 0), target = V(0, 1, 20);
  const Matrix4 lookAt = LookAt(eye, target);
  struct Case {
    float heldPitch;  // relative to the look-at's
    float expect;
  } cases[] = {{0.1f, 0.1f}, {-0.1f, -0.1f}, {0.3f, (0.5f - 0.15f) * v}, {-0.3f, (0.5f - 0.8f) * v}};
  for (const Case& c : cases) {
    Matrix4 held = lookAt;
    Camera_TurnX(&held, -c.heldPitch);
    ASSERT_NEAR(Camera_Pitch(held), c.heldPitch, 1e-5f);
    Matrix4 out;
    Camera_KeepPitchInView(&out, held, lookAt, 0.15f, 0.8f, fov, aspect);
    EXPECT_NEAR(Camera_Pitch(out), c.expect, 1e-4f) << c.heldPitch;
  }
  for (const Case& c : cases) {
    Matrix4 held = lookAt;
    Camera_TurnY(&held, c.heldPitch);
    ASSERT_NEAR(Camera_Yaw(held), c.heldPitch, 1e-5f);
    Matrix4 out;
    Camera_KeepYawInView(&out, held, lookAt, 0.2f, 0.8f, fov);
    const float expect =
        std::fabs(c.heldPitch) < 0.2f ? c.heldPitch : (c.heldPitch > 0 ? 0.3f * h : -0.3f * h);
    EXPECT_NEAR(Camera_Yaw(out), expect, 1e-4f) << c.heldPitch;
  }
  // Both windows: while neither binds the held matrix comes back whole (its own eye too).
  Matrix4 held = LookAt(V(1, 1, 0), V(1.5f, 1.2f, 20));
  Matrix4 out;
  Camera_KeepInView(&out, held, lookAt, 0.15f, 0.8f, 0.2f, 0.8f, fov, aspect);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out.m[r][c], held.m[r][c]);
  // When one binds the look-at is turned, from the look-at's eye.
  Matrix4 away = lookAt;
  Camera_TurnY(&away, 0.5f);
  Camera_KeepInView(&out, away, lookAt, 0.15f, 0.8f, 0.2f, 0.8f, fov, aspect);
  EXPECT_NEAR(Camera_Yaw(out), 0.3f * h, 1e-4f);
  EXPECT_NEAR(Camera_Pitch(out), 0.0f, 1e-4f);
  EXPECT_EQ(Eye(out).x, eye.x);
}

TEST(CameraOrbit, TheStepInterpolatesTheShortTurnAndKeepsTheEyeAboveTheCourse) {
  CameraRoundStub round;
  round.ground = [](float x, float) { return x > 0 ? 4.0f : 0.0f; };
  CameraOrbit orbit{};
  orbit.frames = 4;
  orbit.clearance = 0.5f;
  orbit.target = V(0, 1, 0);
  orbit.from = CameraOrbitEnd{10, 3.0f, 6, 0, 0, 39};
  orbit.to = CameraOrbitEnd{2, -3.0f, 2, 0, 100, 39};
  Matrix4 m;
  Camera_OrbitStep(&m, &orbit, kF, &round);
  EXPECT_EQ(orbit.frame, 1);
  // Frame 0: the "from" values; the eye at target - (cos, 0, sin) x distance.
  EXPECT_NEAR(Eye(m).x, -10 * std::cos(3.0f), 1e-4f);
  EXPECT_NEAR(Eye(m).z, -10 * std::sin(3.0f), 1e-4f);
  EXPECT_NEAR(Eye(m).y, 6.0f, 1e-5f);
  EXPECT_NEAR(Project(m, orbit.target, kF).y, 0.0f, 1e-3f);
  // Half way the heading has gone the short way across pi.
  orbit.frame = 2;
  Camera_OrbitStep(&m, &orbit, kF, &round);
  const float yaw = 3.0f + (2 * kPi - 6.0f) * 0.5f;
  EXPECT_NEAR(Eye(m).x, -6 * std::cos(yaw), 1e-3f);
  EXPECT_NEAR(Eye(m).z, -6 * std::sin(yaw), 1e-3f);
  EXPECT_NEAR(Project(m, orbit.target, kF).y, 50.0f, 0.05f);
  // Past the end the "to" values hold; the eye over ground at 4 rises to 4 + the clearance.
  orbit.frame = 9;
  Camera_OrbitStep(&m, &orbit, kF, &round);
  ASSERT_GT(Eye(m).x, 0.0f);
  EXPECT_NEAR(Eye(m).y, 4.5f, 1e-5f);
  EXPECT_NEAR(Project(m, orbit.target, kF).y, 100.0f, 0.05f);
  EXPECT_EQ(orbit.frame, 10);
  // A screen x keeps the target right of the centre.
  orbit.to.screenX = 60;
  orbit.to.screenY = 0;
  Camera_OrbitStep(&m, &orbit, kF, &round);
  EXPECT_NEAR(Project(m, orbit.target, kF).x, 60.0f, 0.05f);
}

TEST(CameraFit, ApproachNeverPassesAndTheFitTiesToTheHeight) {
  struct Case {
    float current, target, rate, minStep, expect;
  } cases[] = {{0, 10, 0.1f, 0.5f, 1.0f}, {0, 10, 0.01f, 0.5f, 0.5f},  {9.8f, 10, 0.1f, 0.5f, 10.0f},
               {10, 0, 0.1f, 0.5f, 9.0f}, {10, 10, 0.1f, 0.5f, 10.0f}, {-1, -1.2f, 0.0f, 0.5f, -1.2f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Camera_Approach(c.current, c.target, c.rate, c.minStep), c.expect)
        << c.current << "->" << c.target;

  const float fov = 39.0f, aspect = 0.7f;
  const float byWidth = 1.2f / std::tan(fov * kPi / 360.0f);
  const float byHeight = 1.2f / std::tan(fov * aspect * kPi / 360.0f);
  const Vector4 wide[2] = {V(0, 0, 0), V(4, 1, 0)};
  EXPECT_NEAR(Camera_FitDistance(wide, fov, aspect), 2 * byWidth, 1e-4f);
  const Vector4 square[2] = {V(2, 2, 0), V(0, 0, 5)};  // a tie: the height decides
  EXPECT_NEAR(Camera_FitDistance(square, fov, aspect), byHeight, 1e-4f);
  const Vector4 tall[2] = {V(0, 0, 0), V(1, 6, 0)};
  EXPECT_NEAR(Camera_FitDistance(tall, fov, aspect), 3 * byHeight, 1e-4f);
}

TEST(CameraOccluders, ObjectsAroundTheEyeTurnSeeThroughAndBack) {
  EXPECT_EQ(Camera_OccluderAlpha(V(0, 0, 0), V(2, 5, 2), V(1, 1, 1)), 0.25f);
  EXPECT_EQ(Camera_OccluderAlpha(V(0, 0, 0), V(2, 5, 2), V(2, 5, 2)), 0.25f);  // on the edge
  EXPECT_EQ(Camera_OccluderAlpha(V(0, 0, 0), V(2, 5, 2), V(1, 6, 1)), 1.0f);
  CameraRoundStub round;
  round.occluders = {{V(0, 0, 0), V(2, 5, 2), 1.0f}, {V(10, 0, 0), V(12, 5, 2), 0.25f}};
  Camera_FadeOccluders(V(1, 1, 1), &round);
  EXPECT_EQ(round.occluders[0].alpha, 0.25f);
  EXPECT_EQ(round.occluders[1].alpha, 1.0f);
  Camera_ResetOccluders(&round);
  EXPECT_EQ(round.occluders[0].alpha, 1.0f);
  Camera_FadeOccluders(V(1, 1, 1), nullptr);  // no round: nothing
}

TEST(CameraTables, IntroOffsetsAndGolferSizes) {
  struct Case {
    int course, hole;
    bool found;
    float dx, dz;
  } cases[] = {{0, 0, true, 30, -30},   {4, 2, true, -50, 200}, {1, 8, true, 75, 0},
               {3, 17, true, -50, -50}, {5, 9, true, 10, 0},    {7, 17, true, 10, 0},
               {8, 0, false, 0, 0},     {0, 18, false, 0, 0},   {-1, 0, false, 0, 0}};
  for (const Case& c : cases) {
    float dx = -1, dz = -1;
    EXPECT_EQ(CameraIntroOffset(c.course, c.hole, &dx, &dz), c.found) << c.course << "/" << c.hole;
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dz, c.dz);
  }
  if (!GetMainHeap()) InitMemory();
  EXPECT_FLOAT_EQ(GetGolferSize(4), 1.230303f);
  EXPECT_FLOAT_EQ(GetGolferSize(7), 0.95757574f);
  EXPECT_FLOAT_EQ(GetGolferSize(20), 1.0f);
  for (int bad : {-1, 21, 99}) {
    float size = 0;
    const std::string out = CaptureDebug([&] { size = GetGolferSize(bad); });
    EXPECT_EQ(size, 1.0f);
    EXPECT_NE(out.find("GetGolferSize: model " + std::to_string(bad) + " has no size"), std::string::npos);
  }
}

}  // namespace
