// Camera 18: the low chase along the ground.
#include "Game/Camera/CamGroundChase.h"

#include <algorithm>
#include <cfloat>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"

namespace {
// Aims near the recorded end of the shot while the eye first rides on the ball and later closes on
// that end. Start takes the shot's direction from the first and last recorded states and resets
// the counters; Move advances them once per call, so the pace depends on frames. The landing flag
// switches both the look point's slide and the eye's behaviour.
constexpr float kFirstRise = 0.0014f;
}

bool CCamGroundChase::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  SetCameraToWorld(from);
  m_vStep = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  m_fDistance = -10.0f;
  m_fFollow = 0.0f;
  m_fRise = kFirstRise;
  m_bLanded = 0;
  m_bFirst = 1;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || ball->m_Info.m_States.Count() == 0) return false;
  const Vector4& a = ball->m_Info.m_States.First()->m_vPosition;
  const Vector4& b = ball->m_Info.m_States.Last()->m_vPosition;
  Vector4 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  VecNormalize(d, d);
  m_vStep = Vector4{d.x * 0.025f, d.y * 0.025f, d.z * 0.025f, 0.0f};
  return false;
}

void CCamGroundChase::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || ball->m_Info.m_States.Count() == 0) return;
  const BallInfo& info = ball->m_Info;
  const BallState* cursor = ball->m_pCursor;
  // Stays set until the next Start, so the chase cannot fall back to riding on the ball.
  if (cursor && cursor->m_usBounceCount > 0) m_bLanded = 1;
  // Takes 60 frames from -10 to 5. Times the 0.025 step, the look point moves from 0.25 short of
  // the stop point to 0.125 beyond it.
  if (m_bLanded) m_fDistance = std::min(m_fDistance + 0.25f, 5.0f);

  const Vector4& stop = info.m_States.Last()->m_vPosition;
  Vector4 look{stop.x + m_vStep.x * m_fDistance, 0.0f, stop.z + m_vStep.z * m_fDistance, 1.0f};
  const float ground = round->GetGroundHeight(look.x, look.z);
  // FLT_MAX means no ground was found, and the height then comes from the shot's line.
  look.y = (ground == FLT_MAX ? stop.y + m_vStep.y * m_fDistance : ground) + 0.45f;

  const Vector4& b = *ball->GetPositionPtr();
  if (m_bFirst || !m_bLanded) {
    m_vEye = b;
    m_bFirst = 0;
  } else if (cursor && cursor->m_usTick + 90 > info.m_States.Count()) {
    m_fFollow = std::min(m_fFollow + 0.005f, 1.0f);
    m_vEye = Vector4{m_vEye.x + (stop.x - m_vEye.x) * m_fFollow, m_vEye.y + (stop.y - m_vEye.y) * m_fFollow,
                     m_vEye.z + (stop.z - m_vEye.z) * m_fFollow, 1.0f};
  }
  // A ball in the cup lifts the look point, faster each frame.
  if (ball->m_nSurfaceAttribute == 16 || ball->m_nSurfaceAttribute == 17) {
    // The look height is worked out anew each frame, so the lift is m_fRise itself and not a sum.
    // From 0.0014 it takes about 108 frames to reach the cap of 2.
    look.y += m_fRise;
    m_fRise = std::min(m_fRise * 1.07f, 2.0f);
  }
  Matrix4 view;
  Camera_LookAt(&view, m_vEye, look);
  SetCameraToWorld(view);
}
