// Camera 27: low beside the line of the putt, on the side it breaks to.
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/GameData/GameState.h"

namespace {
constexpr int kClubPutter = 13;
}  // namespace

bool CCamPuttLine::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || ball->m_Info.m_States.Count() == 0) return false;
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  // Seven tenths of the way on the straight line from start to stop. A breaking putt does not pass
  // through it, so the nearest recorded position is taken as q.
  const Vector4 m{shot.start.x + (shot.stop.x - shot.start.x) * 0.7f,
                  shot.start.y + (shot.stop.y - shot.start.y) * 0.7f,
                  shot.start.z + (shot.stop.z - shot.start.z) * 0.7f, 1.0f};
  const BallInfo& info = ball->m_Info;
  Vector4 q = info.m_States.First()->m_vPosition;
  float best = FLT_MAX;
  for (const BallState* s = info.m_States.First(); s; s = info.m_States.Next(s)) {
    const float d = Camera_Length(Camera_Sub(s->m_vPosition, m));
    if (d < best) {
      best = d;
      q = s->m_vPosition;
    }
  }
  // The break: the turn from the way in to the way on. A straight putt takes a positive break's side.
  const Vector4 a = Camera_Sub(shot.stop, q), c = Camera_Sub(q, shot.start);
  // The vertical part of the cross product of both ways, whose sign tells which way the ball
  // turns. Coming in along (0, 0, 1) and going on along (1, 0, 1) gives -1, so n becomes (1, 0,
  // 0): the camera stands on the +x side, where the ball is heading.
  const float breakY = a.z * c.x - a.x * c.z;
  const float s = breakY < 0.0f ? -1.0f : 1.0f;
  Vector4 n{-c.z * s, 0.0f, c.x * s, 0.0f};
  if (Camera_Length(n) > 0.0f) VecNormalize(n, n);
  Vector4 eye{q.x + n.x, q.y, q.z + n.z, 1.0f};
  float ground = round->GetGroundHeight(eye.x, eye.z);
  // With no height from the round, rays are cast downward, each starting 1 higher than the one
  // before, and the first hit counts. If all 26 miss, ground keeps the value set here and the eye
  // ends up 26.15 above the path.
  if (ground == FLT_MAX) {
    ground = eye.y + 26.0f;
    CameraHit hit{};
    for (int k = 0; k <= 25; ++k) {
      if (round->HitTest(Vector4{eye.x, eye.y + static_cast<float>(k), eye.z, 1.0f},
                         Vector4{eye.x, eye.y - 100.0f, eye.z, 1.0f}, &hit)) {
        ground = hit.point.y;
        break;
      }
    }
  }
  eye.y = ground + 0.15f;
  Matrix4 look;
  Camera_LookAt(&look, eye, *ball->GetPositionPtr());
  MatCopy(m_mHeld, look);
  m_bFirst = 1;
  UpdateProjection();
  SetCameraToWorld(look);
  return false;
}

void CCamPuttLine::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  Vector4 eye;
  // The eye is read back from the view this camera kept, not worked out again from the putt, so
  // Move depends on Start having placed it.
  MatGetRowPoint(m_mKeptView, 3, &eye);
  Matrix4 look, kept, next;
  Camera_LookAt(&look, eye, *ball->GetPositionPtr());
  Camera_KeepPitchInView(&kept, m_mHeld, look, 0.15f, 0.8f, m_Projection.m_fFov, kCameraAspect);
  // The first call after Start takes the limited view unblended. After that the two blend factors
  // differ: 0.1 eases one angle in, while 1.0 lets the other through at once.
  if (m_bFirst)
    next = kept;
  else
    Camera_BlendYawPitch(&next, m_mKeptView, kept, 0.1f, 1.0f);
  m_bFirst = 0;
  SetCameraToWorld(next);
}

bool CCamPuttLine::CanFollow(CGameCamera*) {
  return g_pGameState && g_pGameState->m_Round.m_nClub == kClubPutter;
}
