// Camera 4: the chase after the ball.
#include "Game/Camera/CamChase.h"

#include <algorithm>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"

namespace {
constexpr int kCameraCup = 26;
constexpr float kEndDistance = 6.0f;
constexpr float kEndHeight = 1.5f;

CEFBallline* TrailOf(ICameraRound* round) {
  CEffectMgr* effects = round ? round->GetEffects() : nullptr;
  return effects ? effects->GetBallLine() : nullptr;
}
}  // namespace

// Records where the chase begins: the previous view, the ball, and the eye's height and level
// distance from it, which Move leads over to the end values. It also shortens the ball's trail and
// keeps the old settings for Stop.
bool CCamChase::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  if (IdOf(previous) == kCameraCup) {
    // Back from the cup view it resumes from its own last state.
    m_bBlending = 0;
    Matrix4 own;
    PreviousCameraToWorld(this, &own);
    SetCameraToWorld(own);
    return false;
  }
  PreviousCameraToWorld(previous, &m_mStart);
  SetDone(true);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  m_vStart = ball ? *ball->GetPositionPtr() : Vector4{0, 0, 0, 1};
  Vector4 eye;
  MatGetRowPoint(m_mStart, 3, &eye);
  m_fStartHeight = eye.y - m_vStart.y;
  m_fStartDistance = Camera_HorizontalLength(Camera_Sub(eye, m_vStart));
  const int tick = ball && ball->m_pCursor ? ball->m_pCursor->m_usTick : 0;
  // One tick back, but not below zero, so the first Move has a tick to work through.
  m_nLastTick = std::max(tick - 1, 0);
  // Joining a flight already under way it takes its place at once; from the launch it blends in.
  if (m_nLastTick != 0) {
    m_nApproach = kApproachFrames;
    m_bBlending = 0;
  } else {
    m_nApproach = 0;
    m_bBlending = 1;
  }
  SetCameraToWorld(m_mStart);
  // A short trail while chasing.
  if (CEFBallline* trail = TrailOf(round)) {
    m_nSavedLife = trail->m_nInitialLife;
    m_nSavedLimit = trail->m_nInitialLimit;
    m_bTrailSaved = 1;
    trail->m_nNewLife = trail->m_nInitialLife = 1;
    trail->m_nLifeLimit = trail->m_nInitialLimit = 3;
  }
  return false;
}

void CCamChase::Stop(CCamera* next) {
  // The flag guards against restoring values that were never saved, as after a return from the cup
  // view, which leaves the trail alone.
  if (CEFBallline* trail = TrailOf(GetCameraRound()); trail && m_bTrailSaved) {
    trail->m_nNewLife = trail->m_nInitialLife = m_nSavedLife;
    trail->m_nLifeLimit = trail->m_nInitialLimit = m_nSavedLimit;
  }
  m_bTrailSaved = 0;
  CGameCamera::Stop(next);
}

// Puts the eye behind the ball on the line back to its start, lifts it clear of the ground and
// blends the view toward it.
void CCamChase::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Vector4 b = Camera_ShownBall(*ball);
  // Until the ball moves the view stays.
  if (b.x == m_vStart.x && b.y == m_vStart.y && b.z == m_vStart.z) {
    SetCameraToWorld(m_mKeptView);
    return;
  }
  m_nApproach = std::min(m_nApproach + 1, kApproachFrames);
  const int tick = ball->m_pCursor ? ball->m_pCursor->m_usTick : m_nLastTick;
  // One pass for each ball tick since the last frame, so the chase keeps pace when a frame spans
  // several. Three passes close about 39 percent of the gap to a fixed view, one pass 15 percent.
  const int passes = std::max(tick - m_nLastTick, 1);
  const float t = static_cast<float>(m_nApproach) * 0.033333335f;
  for (int i = 0; i < passes; ++i) {
    Vector4 d = Camera_Sub(m_vStart, b);
    // Flattening the climb to a third keeps the eye from dropping far below a steeply rising ball.
    d.y *= 0.33333334f;
    if (Camera_Length(d) > 0.0f) VecNormalize(d, d);
    // At t = 0.5 a start distance of 10 has come down to 8, on its way to 6.
    const float distance = m_fStartDistance + (kEndDistance - m_fStartDistance) * t;
    const Vector4 offset{d.x * distance, d.y * distance, d.z * distance, 0.0f};
    Vector4 eye{b.x + offset.x, b.y + m_fStartHeight + (kEndHeight - m_fStartHeight) * t + offset.y,
                b.z + offset.z, 1.0f};
    float ground = 0.0f;
    // The probe starts 2 above the eye, so ground that has risen slightly over it is still found
    // and the eye is put 1.5 above it.
    if (Camera_Probe(round, eye.x, eye.z, eye.y + 2.0f, eye.y - 100.0f, &ground) && ground + 1.5f > eye.y)
      eye.y = ground + 1.5f;
    m_vChaseEye = eye;
    Matrix4 look;
    Camera_LookAt(&look, eye, b);
    if (m_bBlending) {
      if (!m_bWindowOff) {
        Matrix4 kept;
        Camera_KeepYawInView(&kept, m_mStart, look, 0.25f, 0.75f, m_Projection.m_fFov);
        look = kept;
      }
      Matrix4 next;
      Camera_BlendMatrices(&next, m_mKeptView, look, 0.15f);
      MatCopy(m_mKeptView, next);
    } else {
      // Without blending the view snaps to its place for a single pass; all later passes blend.
      MatCopy(m_mKeptView, look);
      m_bBlending = 1;
    }
  }
  m_nLastTick = tick;
  SetCameraToWorld(m_mKeptView);
}
