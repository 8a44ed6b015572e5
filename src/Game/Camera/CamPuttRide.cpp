// Cameras 28 and 30: riding with the putt, in front of and behind the ball.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CameraFit.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"

bool CCamPuttRide::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  // Back from the cup camera the ride behind the ball goes on where it was.
  if (m_bFront || IdOf(previous) != 26) m_bFirstEntry = 1;
  UpdateProjection();
  // The camera rides close to the ground near the golfer, so near hiding is off until Stop turns
  // it back on.
  if (ICameraRound* round = GetCameraRound()) round->SetGolferNearHiding(false);
  return false;
}

void CCamPuttRide::Stop(CCamera* next) {
  UpdateProjection();
  if (ICameraRound* round = GetCameraRound()) round->SetGolferNearHiding(true);
  CGameCamera::Stop(next);
}

void CCamPuttRide::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  // The direction is the level line from start to stop of the whole putt, not the ball's present
  // course, so a break does not swing the camera round. A putt that goes nowhere uses +z.
  Vector4 d{shot.stop.x - shot.start.x, 0.0f, shot.stop.z - shot.start.z, 0.0f};
  const float l = Camera_HorizontalLength(d);
  d = l > 0.0f ? Vector4{d.x / l, 0.0f, d.z / l, 0.0f} : Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  // Start only raises the flag and the reset happens here. When Start leaves it down, m_fProgress
  // carries on from its last value.
  if (m_bFirstEntry) {
    m_fProgress = 1.0f;
    m_bFirstEntry = 0;
  }
  const BallState* cursor = ball->m_pCursor;
  const BallState* last = ball->m_Info.m_States.Last();
  const float lastTick = last ? static_cast<float>(last->m_usTick) : 0.0f;
  // The factor 5 brings r to 1 after a fifth of the ticks: at tick 30 of 300 it is 0.5, from tick
  // 60 on the target below is 0. Without a cursor or with a last tick of 0 the camera stays at its
  // far position.
  const float r = cursor && lastTick > 0.0f ? static_cast<float>(cursor->m_usTick) / lastTick * 5.0f : 0.0f;
  m_fProgress = Camera_Approach(m_fProgress, 1.0f - std::min(r, 1.0f), 0.1f, 0.008f);
  const float k = m_fProgress;
  const Vector4 b = *ball->GetPositionPtr();
  Vector4 eye;
  if (m_bFront) {
    // At k = 1 the eye is 2.6 ahead of the ball and 0.53 above it; at k = 0 it has closed to 0.6
    // ahead and 0.03 above. That is low enough for rising green to cover it, hence the ground
    // limit that follows.
    eye = Vector4{b.x + d.x * (k + 0.3f) * 2.0f, b.y + 0.5f * k + 0.03f, b.z + d.z * (k + 0.3f) * 2.0f, 1.0f};
    const float ground = round->GetGroundHeight(eye.x, eye.z);
    if (ground != FLT_MAX) eye.y = std::max(eye.y, ground + 0.04f);
  } else {
    // Behind the ball the eye goes from 0.65 back and 1.03 up at k = 1 to 0.15 back and 0.03 up at
    // k = 0.
    eye = Vector4{b.x - d.x * (k + 0.3f) * 0.5f, b.y + k + 0.03f, b.z - d.z * (k + 0.3f) * 0.5f, 1.0f};
  }
  Matrix4 look;
  Camera_LookAt(&look, eye, b);
  // The tilt shrinks with the distance, from 120 screen units at the start to 60 once closed in.
  Camera_TurnX(&look, std::atan(60.0f * (k + 1.0f) / Focal()));
  m_vEye = eye;
  SetCameraToWorld(look);
}
