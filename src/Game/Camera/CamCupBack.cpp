// Camera 29: on the green just past the cup, watching the ball come.
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"

// Stands 0.4 m past the cup on the line from the ball's rest state through it, and turns to follow
// the ball. Start finds the ground there, sets the eye 0.085 above it and stores the view in
// m_mHeld, which Move uses as the reference for pitch. Golfer near-hiding is off from Start to
// Stop, so the two have to stay paired.
bool CCamCupBack::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  MatCopy(m_mKeptView, from);
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return false;
  const Vector4 r = ball->m_RestState.m_vPosition;
  const Vector4 p = round->GetCupPoint();
  m_fLookHeight = r.y;
  Vector4 away = Camera_Sub(p, r);
  // A ball resting exactly at the cup gives no direction; the zero vector is left alone and the
  // eye stands over the cup.
  if (Camera_Length(away) > 0.0f) VecNormalize(away, away);
  Vector4 eye{p.x + away.x * 0.4f, p.y + away.y * 0.4f, p.z + away.z * 0.4f, 1.0f};
  CameraHit hit{};
  // The ray runs from 2 m above to 10 m below the eye; if it hits nothing, the ground height is
  // used.
  if (round->HitTest(Vector4{eye.x, eye.y + 2.0f, eye.z, 1.0f}, Vector4{eye.x, eye.y - 10.0f, eye.z, 1.0f},
                     &hit))
    eye.y = hit.point.y;
  else
    eye.y = round->GetGroundHeight(eye.x, eye.z);
  eye.y += 0.085f;
  Matrix4 look;
  Camera_LookAt(&look, eye, r);
  Camera_TurnX(&look, std::atan(150.0f / Focal()));
  MatCopy(m_mHeld, look);
  m_bFirst = 1;
  SetCameraToWorld(look);
  m_Projection.m_fNear = 0.1f;
  UpdateProjection();
  round->SetGolferNearHiding(false);
  return false;
}

void CCamCupBack::Stop(CCamera* next) {
  UpdateProjection();
  if (ICameraRound* round = GetCameraRound()) round->SetGolferNearHiding(true);
  CGameCamera::Stop(next);
}

void CCamCupBack::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Vector4 b = *ball->GetPositionPtr();
  const Vector4 p = round->GetCupPoint();
  // Horizontal distance only, so a ball dropping down inside the cup still counts as near.
  const bool nearCup = Camera_HorizontalLength(Camera_Sub(b, p)) < 0.1f;
  // The view does not dip as the ball drops into the cup.
  if (!nearCup) m_fLookHeight = b.y;
  Vector4 eye;
  MatGetRowPoint(m_mKeptView, 3, &eye);
  Matrix4 look, kept, next;
  Camera_LookAt(&look, eye, Vector4{b.x, m_fLookHeight, b.z, 1.0f});
  const float fov = m_Projection.m_fFov;
  Camera_KeepPitchInView(&kept, m_mHeld, look, 0.15f, 0.8f, fov, kCameraAspect);
  // The first frame takes the direct look at the ball; later ones are limited against the kept
  // view.
  if (m_bFirst)
    next = look;
  else
    Camera_KeepInView(&next, m_mKeptView, kept, 0.15f, nearCup ? 1.2f : 0.98f, 0.2f, 0.8f, fov,
                      kCameraAspect);
  m_bFirst = 0;
  SetCameraToWorld(next);
}
