// Camera 37: the address view turned with the stick.
#include "Game/Camera/CamLook.h"

#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/MatrixRotation.h"
#include "Lib/Utillty/PadManager.h"

namespace {
// Holds a fixed stand behind the ball and adds small stick offsets to it. Start records the ball's
// position once, and Move rebuilds the view from that point, the current aim and the two offsets,
// then passes it through the blend.
constexpr int kRightX = 0, kRightY = 1;
}

bool CCamLook::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  m_Blend.Begin(previous);
  m_fTurn = m_fTilt = 0.0f;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  m_vBall = ball ? *ball->GetPositionPtr() : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  return false;
}

void CCamLook::Stop(CCamera* next) {
  CGameCamera::Stop(next);
  UpdateProjection();
}

void CCamLook::Move() {
  if (const CPad* pad = GetCurrentPadRecord()) {
    m_fTurn = std::clamp(m_fTurn + StickDeadZone(pad->analog[kRightX]) * kRate, -kLimit, kLimit);
    m_fTilt = std::clamp(m_fTilt + StickDeadZone(pad->analog[kRightY]) * kRate, -kLimit, kLimit);
  }
  Matrix4 turn;
  // The stick turn is added to the aim, so the eye circles the ball; the 0.1 limit shifts it about
  // 0.5 sideways.
  float aim = (g_pGameState ? g_pGameState->m_Round.m_Shot.m_fAimAngle : 0.0f) + m_fTurn;
  MatrixMulRotY(&turn, &aim, ROTMODE_REPLACE);
  Vector4 eye{0.0f, 1.0625f, -5.25f, 1.0f};
  Vec4_Transform(&eye, &turn);
  eye = Vector4{m_vBall.x + eye.x, m_vBall.y + eye.y, m_vBall.z + eye.z, 1.0f};
  Matrix4 view;
  Camera_LookAt(&view, eye, m_vBall);
  // Sets the ball 150 pixels off centre, with the stick's tilt added on top.
  Camera_TurnX(&view, std::atan(150.0f / Focal()) + m_fTilt);
  m_Blend.Apply(&view);
  SetCameraToWorld(view);
}
