// Camera 25: ball and cup from the side.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"

namespace {

bool InCup(const CBall& ball) { return ball.m_nSurfaceAttribute == 16 || ball.m_nSurfaceAttribute == 17; }

Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
}

}  // namespace

bool CCamPuttSide::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  // Clearing this makes the next Move draw the side again. Clearing m_bLocked also matters, as
  // nothing in Move releases a lock.
  m_bFirst = 0;
  m_bLocked = 0;
  m_fWidth = 1.2f;
  m_fBlend = 1.0f;
  // The last row of what the previous camera left; used only by a lock on the first frame.
  const Matrix4& kept = previous ? previous->m_mKeptView : m_mKeptView;
  m_vHeldEye = Vector4{kept.m[3][0], kept.m[3][1], kept.m[3][2], 1.0f};
  UpdateProjection();
  return false;
}

void CCamPuttSide::Stop(CCamera* next) {
  UpdateProjection();
  CGameCamera::Stop(next);
}

void CCamPuttSide::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  if (!m_bFirst) {
    // Drawn once per entry, so the camera cannot jump across the line between frames.
    m_fSide = (Camera_SeedValue() & 1) ? -1.0f : 1.0f;  // bit 16 of the seed
    m_bFirst = 1;
  }
  const Vector4 b = *ball->GetPositionPtr();
  const Vector4 d = Camera_Sub(round->GetCupPoint(), b);
  const bool inCup = InCup(*ball);
  const float focal = Focal();
  // A ball 4 from the cup with a focal length of 640 gives a width of 4. A lock freezes the width,
  // except while InCup holds.
  if (!m_bLocked || inCup) m_fWidth = Camera_Length(d) * focal / 640.0f;
  const float w = m_fWidth;
  Vector4 n{-d.z * m_fSide, 0.0f, d.x * m_fSide, 0.0f};
  if (Camera_Length(n) > 0.0f) VecNormalize(n, n);
  // From a width of 1 up the view aims midway between ball and cup. Closer in it slides toward the
  // ball: a width of 0.4 aims at a fifth of the way.
  const float half = std::min(w, 1.0f) / 2.0f;
  Vector4 look{b.x + d.x * half, b.y + d.y * half, b.z + d.z * half, 1.0f};
  Vector4 eye{look.x + n.x * 1.6f * w, look.y + w, look.z + n.z * 1.6f * w, 1.0f};
  // Taken before the blend, so the ground test below judges the height the camera wants, not the
  // one it is being eased to.
  const float h = eye.y;
  eye = Lerp(m_vHeldEye, eye, m_fBlend);
  if (inCup) look = Lerp(m_vHeldLook, look, m_fBlend);

  float g = b.y;
  CameraHit hit{};
  if (round->HitTest(Vector4{eye.x, eye.y + 2.0f, eye.z, 1.0f}, Vector4{eye.x, eye.y - 100.0f, eye.z, 1.0f},
                     &hit))
    g = hit.point.y;
  // Locks when the wanted eye is less than 0.3 above the ground or the blended eye is within 1.2
  // of the ball. From then on m_vHeldEye is no longer updated, so the camera stands still and just
  // turns. m_fBlend runs from 1 to 0 in about twenty such calls and climbs again when neither
  // holds.
  if (h - 0.3f < g || Camera_Length(Camera_Sub(eye, b)) < 1.2f) {
    m_bLocked = 1;
    m_fBlend = std::max(m_fBlend - 0.05f, 0.0f);
  } else {
    m_fBlend = std::min(m_fBlend + 0.05f, 1.0f);
  }
  if (!m_bLocked) m_vHeldEye = eye;
  m_vHeldLook = look;
  Matrix4 view;
  // The view is built from the held eye, not from eye, which is what makes the lock work; the look
  // point is refreshed on each call.
  Camera_LookAt(&view, m_vHeldEye, m_vHeldLook);
  Camera_TurnX(&view, std::atan(100.0f / focal));
  SetCameraToWorld(view);
}
