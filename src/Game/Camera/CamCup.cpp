// Camera 26: up from the cup.
#include "Game/Camera/CamCup.h"

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Effect/EffectMgr.h"
#include "Lib/Scene/ModelNode.h"

namespace {

// Puts the eye on the floor of the cup looking up, and hides the ball's shadow, the lens flare and
// the weather until Stop shows them again. Start finds the floor with a ray through the cup point,
// keeping the cup point itself on a miss, then calls Move so the view is set at once. The ball's
// animation frame is held at 0 between Start and Stop.
void ShowRoundExtras(ICameraRound* round, bool shown) {
  if (!round) return;
  if (CBall* ball = round->GetBall())
    if (ball->m_pShadow) ball->m_pShadow->SetShown(shown ? 1 : 0);
  round->SetLensFlareShown(shown);
  if (CEffectMgr* effects = round->GetEffects()) effects->SetWeatherEnabled(shown);
}

}  // namespace

bool CCamCup::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  m_fSavedFov = m_Projection.m_fFov;
  ICameraRound* round = GetCameraRound();
  const Vector4 p = round ? round->GetCupPoint() : Vector4{0, 0, 0, 1};
  m_vEye = p;
  CameraHit hit{};
  // The floor of the cup.
  if (round &&
      round->HitTest(Vector4{p.x, p.y + 0.5f, p.z, 1.0f}, Vector4{p.x, p.y - 100.0f, p.z, 1.0f}, &hit))
    m_vEye = Vector4{hit.point.x, hit.point.y, hit.point.z, 1.0f};
  m_Projection.SetFov(80.0f);
  m_Projection.m_fNear = 0.046f;
  UpdateProjection();
  ShowRoundExtras(round, false);
  if (CBall* ball = round ? round->GetBall() : nullptr) {
    m_fSavedFrame = ball->GetAnimFrame();
    ball->SetAnimFrame(0.0f);
  }
  Move();
  return false;
}

void CCamCup::Move() {
  const Vector4 eye{m_vEye.x, m_vEye.y - 0.045f, m_vEye.z + 0.001f, 1.0f};
  Matrix4 look;
  // The target is 0.017 off the vertical over a height of 1, about 1 degree, so the view direction
  // never lines up with the vertical axis.
  Camera_LookAt(&look, eye, Vector4{eye.x, eye.y + 1.0f, eye.z + 0.017f, 1.0f});
  SetCameraToWorld(look);
}

void CCamCup::Stop(CCamera* next) {
  m_Projection.SetFov(39.0f);
  m_Projection.m_fNear = 0.1f;
  UpdateProjection();
  ICameraRound* round = GetCameraRound();
  ShowRoundExtras(round, true);
  if (CBall* ball = round ? round->GetBall() : nullptr) ball->SetAnimFrame(m_fSavedFrame);
  CGameCamera::Stop(next);
}
