// Camera 2: the address view behind the ball.
#include "Game/Camera/CamAddress.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraOccluders.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/GolferSize.h"
#include "Game/GameData/GameState.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

constexpr int kLieGreen = 2;
// The ball stands this many pixels below the centre of the view.
constexpr float kBallBelowCentre = 150.0f;
constexpr float kMostAboveGround = 60.0f;

}  // namespace

bool CCamAddress::MovesInStep(int step) {
  return step == 9 || step == 10 || step == 11 || step == 16 || step == 17 || step == 42;
}

// Stays at 0.1 until the ground is 1 above the ball, then grows by 4 per unit of rise: 4.1 at a
// rise of 2 and the full 5.5 from 2.35.
float CCamAddress::Clearance(float rise) {
  const float k = rise * 4.0f;
  return k >= 4.0f ? std::min(k - 3.9f, 5.5f) : 0.1f;
}

// Chooses the eye offset from the lie at this moment. The start copy is kept apart because Move
// uses its height as the floor for lowering the working offset.
bool CCamAddress::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  m_Blend.Begin(previous);
  const bool green = g_pGameState && g_pGameState->m_Round.GetCurrentPlayer().m_nLie == kLieGreen;
  if (green) {
    const float h = GetCurrentGolferSize();
    m_vStartOffset = Vector4{0.0f, 1.029f * h, -3.7128f * h, 1.0f};
  } else {
    m_vStartOffset = Vector4{0.0f, 1.0625f, -5.25f, 1.0f};
  }
  m_vOffset = m_vStartOffset;
  return false;
}

void CCamAddress::Stop(CCamera* next) {
  // Move fades occluders on each frame it runs, so they have to be reset when the camera is left.
  Camera_ResetOccluders(GetCameraRound());
  CGameCamera::Stop(next);
}

void CCamAddress::Move() {
  ICameraRound* round = GetCameraRound();
  if (!round || !g_pGameState || !MovesInStep(round->GetStep())) return;
  const CBall* ball = round->GetBall();
  if (!ball) return;
  const Vector4 b = *ball->GetPositionPtr();

  Matrix4 turn;
  float aim = g_pGameState->m_Round.m_Shot.m_fAimAngle;
  MatrixMulRotY(&turn, &aim, ROTMODE_REPLACE);
  Vector4 eye = m_vOffset;
  Vec4_Transform(&eye, &turn);
  eye = Vector4{b.x + eye.x, b.y + eye.y, b.z + eye.z, 1.0f};

  float g = round->GetGroundHeight(eye.x, eye.z);
  // FLT_MAX stands for no ground under the eye; the ball's height then serves as ground and the
  // clearance is the smallest, 0.1.
  if (g == FLT_MAX) g = b.y;
  // Far above the ground below (over a cliff) the offset comes down from the next frame on, but
  // never below where it started.
  if (eye.y - g > kMostAboveGround)
    m_vOffset.y = std::max(m_vOffset.y - (eye.y - g - kMostAboveGround), m_vStartOffset.y);
  // The eye is lifted, never lowered, here. Ground 2 above the ball puts it at least 4.1 over that
  // ground.
  const float clearance = Clearance(g - b.y);
  if (eye.y - g < clearance) eye.y = g + clearance;

  Matrix4 view;
  Camera_LookAt(&view, eye, b);
  Camera_TurnX(&view, std::atan(kBallBelowCentre / Focal()));
  m_Blend.Apply(&view);
  Vector4 seen;
  // The fading uses the eye of the blended view, since that is what is shown while the blend still
  // runs.
  MatGetRowPoint(view, 3, &seen);
  Camera_FadeOccluders(seen, round);
  SetCameraToWorld(view);
}
