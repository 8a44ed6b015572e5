// Camera 14: the turn after the ball from where the address view stood.
#include "Game/Camera/CamTurn.h"

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/GameData/GameState.h"

namespace {
constexpr int kClubPutter = 13;
constexpr int kCameraAddress = 2;
}  // namespace

bool CCamTurn::Start(CCamera* previous) {
  // From the address view it takes that view; otherwise it stands where it stood last time.
  Matrix4 from;
  // Passing this camera itself reads back the view it kept from its last use.
  PreviousCameraToWorld(IdOf(previous) == kCameraAddress ? previous : this, &from);
  CGameCamera::Start(previous);
  SetCameraToWorld(from);
  return false;
}

// The line to the ball is tested from 0, 0.5, 1, 1.5 and 2 above the eye, and the first free
// height is returned. If all are blocked the eye comes back unraised, not at the last height
// tried. Without a round nothing is tested.
Vector4 CCamTurn::ClearEye(ICameraRound* round, const Vector4& eye, const Vector4& ball) {
  if (!round) return eye;
  Vector4 e = eye;
  for (int i = 0; i < kTries; ++i) {
    CameraHit hit{};
    if (!round->HitTest(e, ball, &hit)) return e;
    e.y += kRise;
  }
  return eye;
}

void CCamTurn::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Matrix4 current = m_mKeptView;
  Vector4 eye;
  MatGetRowPoint(current, 3, &eye);
  const Vector4 target = *ball->GetPositionPtr();
  Matrix4 look, kept, next;
  // The test begins anew on each call from the eye of the kept view, and the raised eye enters
  // only through this look matrix. The screen limits and the blend below then work from the
  // current view toward it.
  Camera_LookAt(&look, ClearEye(round, eye, target), target);
  const float fov = m_Projection.m_fFov;
  Camera_KeepInView(&kept, current, look, 0.1f, 0.85f, 0.2f, 0.8f, fov, kCameraAspect);
  Camera_BlendYawPitch(&next, current, kept, 0.15f, 0.15f);
  SetCameraToWorld(next);
}

bool CCamTurn::CanFollow(CGameCamera*) {
  // Without a game state the club is unknown and the camera is allowed.
  return !g_pGameState || g_pGameState->m_Round.m_nClub != kClubPutter;
}
