// The aiming panes' view of the world through the round's current game camera.
#include "Game/Inpane/Sub/InpaneWorldView.h"

#include "Game/Camera/CameraRound.h"
#include "Game/Camera/GameCamera.h"
#include "Lib/Scene/Camera.h"

CCamera* InpaneGameCamera() {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetCurrentCamera() : nullptr;
}

int InpaneGameCameraId() { return CGameCamera::IdOf(InpaneGameCamera()); }

bool InpaneProject(const Vector4& world, InpaneScreenPoint* out) {
  const CCamera* camera = InpaneGameCamera();
  if (!camera) return false;
  IntVector4 p;
  VecRotTransPers(p, camera->m_mWorldScreen, world, 1);
  // 12.4 fixed point around the screen's centre at 2048; the display's rows are half height.
  out->x = static_cast<float>(p[0]) / 16.0f - 2048.0f;
  out->y = (static_cast<float>(p[1]) - 32768.0f) / 8.0f;
  out->z = p[2];
  return true;
}
