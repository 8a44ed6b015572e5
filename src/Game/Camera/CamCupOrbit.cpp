// Camera 36: the orbit round the cup. Unlike the flight cameras it keeps the view matrix itself in
// its stored copy.
#include "Game/Camera/CamCupOrbit.h"

#include <cmath>

#include "Game/Camera/CameraRound.h"

namespace {
constexpr float kTurn = 6.28318531f;
constexpr float kStep = 0.0034906587f;  // 0.2 degrees a frame
}  // namespace

bool CCamCupOrbit::Start(CCamera* previous) {
  if (previous) MatCopy(m_mKeptView, previous->m_mKeptView);
  CGameCamera::Start(previous);
  SetViewMatrix(m_mKeptView);
  SetPlugMode(0);
  m_fAngle = 0.0f;
  return false;
}

void CCamCupOrbit::Stop(CCamera* next) {
  SetPlugMode(0);
  CGameCamera::Stop(next);
}

void CCamCupOrbit::Move() {
  m_fAngle += kStep;
  if (m_fAngle >= kTurn) m_fAngle -= kTurn;
  ICameraRound* round = GetCameraRound();
  const Vector4 c = round ? round->GetCupPoint() : Vector4{0, 0, 0, 1};
  const Vector4 eye{c.x + 15.0f * std::sin(m_fAngle), c.y + 5.0f, c.z + 15.0f * std::cos(m_fAngle), 1.0f};
  Vector4 direction{c.x - eye.x, c.y + 2.0f - eye.y, c.z - eye.z, 0.0f};
  VecNormalize(direction, direction);
  const Vector4 up{0.0f, -1.0f, 0.0f, 0.0f};
  Matrix4 view;
  MatCamera(view, eye, direction, up);
  MatCopy(m_mKeptView, view);
  SetViewMatrix(view);
}
