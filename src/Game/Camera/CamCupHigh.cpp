// Camera 16: the high view over the cup.
#include "Game/Camera/CamCupHigh.h"

#include <cmath>

#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"

// Fixes the eye in Start on the previous camera's side of the cup, using the horizontal direction
// only, and keeps the previous view for that frame. Move then looks at the cup from there.
bool CCamCupHigh::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  SetCameraToWorld(from);
  ICameraRound* round = GetCameraRound();
  if (!round) return false;
  const Vector4 cup = round->GetCupPoint();
  Vector4 toCup{cup.x - from.m[3][0], 0.0f, cup.z - from.m[3][2], 0.0f};
  VecNormalize(toCup, toCup);
  m_vEye = Vector4{cup.x - 1.3f * toCup.x, cup.y + 4.0f, cup.z - 1.3f * toCup.z, 1.0f};
  return false;
}

void CCamCupHigh::Move() {
  ICameraRound* round = GetCameraRound();
  if (!round) return;
  Matrix4 view;
  Camera_LookAt(&view, m_vEye, round->GetCupPoint());
  // The tilt puts the cup 30 pixels below the centre.
  Camera_TurnX(&view, std::atan(30.0f / Focal()));
  SetCameraToWorld(view);
}
