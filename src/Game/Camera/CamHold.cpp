// Camera 0: the view it took over, unchanged.
#include "Game/Camera/CamHold.h"

bool CCamHold::Start(CCamera* previous) {
  Matrix4 view;
  PreviousCameraToWorld(previous, &view);
  CGameCamera::Start(previous);
  SetCameraToWorld(view);
  return false;
}
