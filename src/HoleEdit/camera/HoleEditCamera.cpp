// The editor's free and turntable cameras and their view control.
#include "HoleEdit/camera/HoleEditCamera.h"

#include <algorithm>
#include <cmath>

#include "Game/Camera/CameraMatrix.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Places the editor's camera and derives the view matrix as the inverse of its world matrix. Both
// cameras put the eye on an orbit around a target, one turning by itself, the other steered by the
// pad. The view control owns both and hands the outgoing camera to the next one's Enter, from
// which the free camera takes its starting matrix and heading. Enter does not compute a view, so
// Update must run before ViewMatrix shows the new camera.
constexpr float kDegree = 0.017453292f;

// (0, 0, distance) turned about x by pitch, then about y by yaw (degrees, row vectors).
Vector4 Orbit(float distance, float pitch, float yaw) {
  const float sp = std::sin(pitch * kDegree), cp = std::cos(pitch * kDegree);
  const float sy = std::sin(yaw * kDegree), cy = std::cos(yaw * kDegree);
  // The minus makes a negative pitch lift the eye: distance 100, pitch -30 and yaw 0 give about
  // (0, 50, 86.6).
  const float y = -distance * sp;
  const float z = distance * cp;
  return {z * sy, y, z * cy, 0.0f};
}

// A missing pad gives -1, which fails the > 0 tests in Update and passes the < 0 one.
std::int32_t Counter(const CPad* pad, int button) { return pad ? pad->buttons[button] : -1; }
float Stick(const CPad* pad, int axis) { return pad ? StickDeadZone(pad->analog[axis]) : 0.0f; }

}  // namespace

void HoleEditCamera::LookAt(const Vector4& eye, const Vector4& target) {
  Camera_LookAt(&m_mWorld, eye, target);
  MatInverse(m_mView, m_mWorld);
}

void HoleEditTurnCamera::Enter(const HoleEditCamera*) {
  m_fDistance = 280.0f;
  m_vTarget = {0, 0, 0, 1};
}

void HoleEditTurnCamera::Update() {
  m_fYaw += 0.5f;
  if (m_fYaw > 180.0f) m_fYaw -= 360.0f;
  m_vTarget = m_pWorld && m_pWorld->ModelsShown() ? m_pWorld->TerrainCentre() : Vector4{0, 0, 0, 1};
  const Vector4 offset = Orbit(m_fDistance, m_fPitch, m_fYaw);
  const Vector4 eye{m_vTarget.x + offset.x, m_vTarget.y + offset.y, m_vTarget.z + offset.z, 1.0f};
  LookAt(eye, m_vTarget);
}

// About 0.05 at 5 m, 1.36 at 150 m and 2.12 at 250 m, so a close view moves finely.
float HoleEditFreeCamera::Speed(float distance) { return std::sin(distance * 0.004f * 0.7853982f) * 3.0f; }

float HoleEditFreeCamera::BasePitch(float distance) {
  return -((std::clamp(distance, 10.0f, 250.0f) - 10.0f) * 0.0625f + 15.0f);
}

float HoleEditFreeCamera::BlendWeight(std::int32_t frame) {
  // Rises from 0.115 at frame 60 to 1 at frame 119, so the last blend lands on the placement.
  // Frame 120 would divide by zero.
  return frame < 60 ? 0.1f : 0.9f / static_cast<float>(120 - frame) + 0.1f;
}

void HoleEditFreeCamera::Enter(const HoleEditCamera* previous) {
  if (previous) m_mWorld = previous->m_mWorld;
  m_fPitch = 0.0f;
  m_fDistance = 150.0f;
  m_vTarget = {0.001f, 0, 0.001f, 1};
  m_fPitchOffset = 0.0f;
  const float n = 1.0f / std::sqrt(1.25f);
  m_vDirection = {0, 0.5f * n, n, 1};
  if (!m_pWorld || !m_pWorld->ModelsShown() || !previous) {
    m_nBlend = kNoBlend;
    m_fYaw = 0.0f;
  } else {
    m_nBlend = 0;
    // Orbit's yaw points from the target to the eye, hence the half turn added to the heading.
    m_fYaw = (std::atan2(m_mWorld.m[2][0], m_mWorld.m[2][2]) + 3.14159265f) * 57.29578f;
  }
}

void HoleEditFreeCamera::Update() {
  const CPad* pad = m_pWorld ? m_pWorld->Pad() : nullptr;
  m_mPrevious = m_mWorld;
  float speed = Speed(m_fDistance);
  float factor = 1.0f;
  if (Counter(pad, PAD_L2) > 0) {
    speed *= 3.0f;
    factor = 3.0f;
  }
  const float rightY = Stick(pad, 1);
  if (Counter(pad, PAD_R2) < 0) m_fDistance += rightY * factor;
  m_fDistance = std::clamp(m_fDistance, 5.0f, 250.0f);
  const float base = BasePitch(m_fDistance);
  if (Counter(pad, PAD_R2) > 0) {
    // Drops the part of the offset hidden by the pitch limit, so a reversed stick acts at once:
    // base -30 with offset -70 becomes offset -59.5 before the push is added.
    if (rightY > 0.0f) {
      if (base + m_fPitchOffset < -89.5f) m_fPitchOffset = -89.5f - base;
    } else if (base + m_fPitchOffset > -5.5f) {
      m_fPitchOffset = -5.5f - base;
    }
    m_fPitchOffset = std::clamp(m_fPitchOffset + rightY, -70.0f, 30.0f);
  }
  m_fPitch = std::clamp(base + m_fPitchOffset, -89.5f, -5.5f);
  m_fYaw = WrapAngleDeg(m_fYaw + Stick(pad, 0) * factor);
  // The left stick moves the target in the view's heading.
  const float sy = std::sin(m_fYaw * kDegree), cy = std::cos(m_fYaw * kDegree);
  const float mx = Stick(pad, 2) * speed, mz = Stick(pad, 3) * speed;
  const Vector4 old = m_vTarget;
  m_vTarget.x += mx * cy + mz * sy;
  m_vTarget.z += -mx * sy + mz * cy;
  // Stays true without a world, so the move then stands.
  bool inside = true;
  m_vGround = m_vTarget;
  m_vGround.y = m_pWorld ? m_pWorld->GroundHeight(m_vTarget, true, &inside) : 0.0f;
  if (!inside) {
    m_vTarget = old;
    m_vGround = old;
    m_vGround.y = m_pWorld ? m_pWorld->GroundHeight(old, false, nullptr) : 0.0f;
  }
  const Vector4 offset = Orbit(m_fDistance, m_fPitch, m_fYaw);
  m_vEye = {m_vGround.x + offset.x, m_vGround.y + offset.y, m_vGround.z + offset.z, 1.0f};
  const float floor = (m_pWorld ? m_pWorld->GroundHeight(m_vEye, false, nullptr) : 0.0f) + 0.5f;
  if (m_vEye.y < floor) m_vEye.y = floor;
  Matrix4 placement;
  Camera_LookAt(&placement, m_vEye, m_vGround);
  // Each step starts from last frame's matrix, so the weight applies to the gap still left.
  if (m_nBlend < kNoBlend) {
    Camera_BlendMatrices(&m_mWorld, m_mPrevious, placement, BlendWeight(m_nBlend));
    ++m_nBlend;
  } else {
    m_mWorld = placement;
  }
  MatInverse(m_mView, m_mWorld);
}

HoleEditViewCtrl::HoleEditViewCtrl(const HoleEditViewWorld* world) {
  m_pCamera[0] = new HoleEditFreeCamera(world);
  m_pCamera[1] = new HoleEditTurnCamera(world);
  SelectCamera(1);
}

HoleEditViewCtrl::~HoleEditViewCtrl() {
  delete m_pCamera[1];
  delete m_pCamera[0];
}

void HoleEditViewCtrl::Update() {
  if (m_pCurrent) m_pCurrent->Update();
}

void HoleEditViewCtrl::SelectCamera(std::int32_t index) {
  if (index < 0 || index > 1 || !m_pCamera[index] || m_pCamera[index] == m_pCurrent) return;
  // Leave and Enter both run before m_pCurrent changes; Enter still reads the outgoing camera's
  // matrix.
  if (m_pCurrent) m_pCurrent->Leave(m_pCamera[index]);
  m_pCamera[index]->Enter(m_pCurrent);
  m_nCurrent = index;
  m_pCurrent = m_pCamera[index];
}

const Matrix4& HoleEditViewCtrl::ViewMatrix() const { return m_pCurrent->m_mView; }
