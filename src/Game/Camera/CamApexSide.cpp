// Camera 21: beside the highest point.
#include "Game/Camera/CamApexSide.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamPassBy.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/GameState.h"
#include "Lib/Effect/FlyingLine.h"

namespace {
constexpr int kClubPutter = 13;
}  // namespace

// Places the eye once, from the flight's highest point, and keeps that first view in m_mHeld as
// the reference for Move. Without a ball it returns before any view is set.
bool CCamApexSide::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  m_nCountdown = -1;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return false;
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  const Vector4 d = Camera_Sub(shot.highest, shot.start);
  m_fSide = (Camera_SeedValue() & 1) ? -1.0f : 1.0f;  // bit 16 of the seed
  // D x (0, s, 0): level and square to the flight.
  Vector4 n{-d.z * m_fSide, 0.0f, d.x * m_fSide, 0.0f};
  // For d = (0, 10, -50) and side +1 this gives (1, 0, 0), so the eye stands 0.4 along +x. A
  // purely vertical flight leaves n zero and the eye on the highest point itself.
  if (Camera_Length(n) > 0.0f) VecNormalize(n, n);
  const Vector4 eye{shot.highest.x + n.x * 0.4f, shot.highest.y, shot.highest.z + n.z * 0.4f, 1.0f};
  Matrix4 look;
  Camera_LookAt(&look, eye, *ball->GetPositionPtr());
  Camera_TurnX(&look, std::atan(30.0f / Focal()));
  m_bFirst = 1;
  MatCopy(m_mHeld, look);
  SetCameraToWorld(look);
  return false;
}

void CCamApexSide::Stop(CCamera* next) {
  ICameraRound* round = GetCameraRound();
  CEffectMgr* effects = round ? round->GetEffects() : nullptr;
  // Move draws speed lines, so they are cleared here to keep them from outlasting the camera.
  if (CFlyingLine* lines = effects ? effects->GetFlyingLine() : nullptr) lines->Clear();
  CGameCamera::Stop(next);
}

void CCamApexSide::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Vector4 b = *ball->GetPositionPtr();
  Vector4 eye;
  // The eye comes from the kept view rather than from the flight again, so the camera turns on the
  // spot.
  MatGetRowPoint(m_mKeptView, 3, &eye);
  Matrix4 look, kept, next;
  Camera_LookAt(&look, eye, b);
  Camera_KeepPitchInView(&kept, m_mHeld, look, 0.4f, 0.8f, m_Projection.m_fFov, kCameraAspect);
  // The first frame takes the limited view whole; later frames blend toward it from the kept view.
  if (m_bFirst)
    next = kept;
  else
    Camera_BlendYawPitch(&next, m_mKeptView, kept, 0.1f, 1.0f);
  m_bFirst = 0;

  // Leaves five frames into the descent, or at the end of the record.
  const BallState* cursor = ball->m_pCursor;
  // -1 means not yet armed. The 5 is set and lowered to 4 in the same frame, so the request comes
  // on the fifth frame of the descent. At 0 it is neither armed nor lowered again.
  if (cursor && cursor->m_vVelocity.y < 0.0f && m_nCountdown < 0) m_nCountdown = 5;
  if (m_nCountdown > 0 && --m_nCountdown == 0) m_bSwitchRequest = 1;
  if (cursor && cursor == ball->m_Info.m_States.Last()) m_bSwitchRequest = 1;

  CCamPassBy::SpeedLines(b, eye);
  SetCameraToWorld(next);
  if (Camera_Length(Camera_Sub(b, Camera_ShotPoints(*ball).highest)) < 5.0f) round->TrackApproach(0.0f);
}

bool CCamApexSide::CanFollow(CGameCamera*) {
  // Without a game state the club is unknown, so the camera declines.
  if (!g_pGameState) return false;
  const int club = g_pGameState->m_Round.m_nClub;
  return club <= 5 && club != kClubPutter;
}
