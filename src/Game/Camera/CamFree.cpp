// Camera 1: the free camera.
#include "Game/Camera/CamFree.h"

#include <algorithm>
#include <cmath>

#include "Game/Camera/CameraMatrix.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// The decoded analog values: right stick x and y, then left stick x and y.
constexpr int kRightX = 0, kRightY = 1, kLeftX = 2, kLeftY = 3;
// Turns pad input straight into a new camera matrix. Start takes over the previous view, and each
// Move reads the sticks and buttons, starts from the kept matrix, changes either the settings or
// the position and heading, and sets the result. Speed, mode, turning rate and zoom persist
// between frames.
constexpr float kMoveRate = 0.05f;
constexpr float kTurnRate = 0.07f;

// Pressed accepts only 0 and Held accepts 0 and up, so a button that counts as pressed counts as
// held too.
bool Pressed(const CPad& pad, int button) { return pad.buttons[button] == 0; }
bool Held(const CPad& pad, int button) { return pad.buttons[button] >= 0; }

}  // namespace

bool CCamFree::Start(CCamera* previous) {
  Matrix4 view;
  PreviousCameraToWorld(previous, &view);
  CGameCamera::Start(previous);
  SetDone(true);
  SetCameraToWorld(view);
  return false;
}

void CCamFree::Move() {
  const CPad* pad = GetCurrentPadRecord();
  if (!pad) return;
  const float lx = StickDeadZone(pad->analog[kLeftX]), ly = StickDeadZone(pad->analog[kLeftY]);
  const float rx = StickDeadZone(pad->analog[kRightX]), ry = StickDeadZone(pad->analog[kRightY]);
  if (Pressed(*pad, PAD_R3)) m_nMode ^= 1;
  if (Pressed(*pad, PAD_R1)) m_fSpeed += 0.3f;
  // From 1.0 the steps are 0.7, 0.4, 0.1 and then the floor of 0.001, which keeps the speed from
  // reaching zero or reversing the stick.
  if (Pressed(*pad, PAD_L1)) m_fSpeed = std::max(m_fSpeed - 0.3f, 0.001f);

  Matrix4 m = m_mKeptView;
  if (Held(*pad, PAD_R2)) {
    m_fTurn = std::max(m_fTurn - ry * 0.01f, 0.0f);
    const float zoom = std::max(m_fZoom - ly * 0.1f, 1.0f);
    if (zoom != m_fZoom) {
      m_fZoom = zoom;
      // Half the width, 320 pixels, over the focal length gives half the angle: 1000 is about 35.5
      // degrees, 320 is 90. The floor of 1 above keeps the divisor from reaching zero.
      m_Projection.SetFov(2.0f * std::atan(320.0f / m_fZoom) * 180.0f / 3.14159265f);
      UpdateProjection();
    }
  } else {
    const float speed = m_fSpeed * (Held(*pad, PAD_L2) ? 0.0001f : 1.0f) * kMoveRate;
    // Stick up is negative: forward.
    Vector4 forward{m.m[2][0], m_nMode == 1 ? m.m[2][1] : 0.0f, m.m[2][2], 0.0f};
    Vector4 right{m.m[0][0], m_nMode == 1 ? m.m[0][1] : 0.0f, m.m[0][2], 0.0f};
    // Dropping y shortens the vectors when the view is tilted; normalizing restores full speed
    // over the ground.
    VecNormalize(forward, forward);
    VecNormalize(right, right);
    for (int c = 0; c < 3; ++c) {
      const float f = c == 0 ? forward.x : c == 1 ? forward.y : forward.z;
      const float r = c == 0 ? right.x : c == 1 ? right.y : right.z;
      m.m[3][c] += (-ly * f + lx * r) * speed;
    }
    // Turned level: about the world's vertical, then about the camera's own x axis.
    const float yaw = Camera_Yaw(m) + rx * kTurnRate * m_fTurn * 0.5f;
    // Stops short of a quarter turn (about 1.571), where the view would be vertical and have no
    // yaw left. Positive pitch looks down.
    const float pitch = std::clamp(Camera_Pitch(m) + ry * kTurnRate * m_fTurn * 0.5f, -1.5f, 1.5f);
    const Vector4 eye{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    const Vector4 ahead{eye.x + std::cos(pitch) * std::sin(yaw), eye.y - std::sin(pitch),
                        eye.z + std::cos(pitch) * std::cos(yaw), 1.0f};
    // Rebuilding the matrix from two points also removes any roll taken over from the previous
    // view.
    Camera_LookAt(&m, eye, ahead);
  }
  SetCameraToWorld(m);
}
