#pragma once
// What the aiming panes read of the round's 3D view: the current game camera, its id and where a
// world point lands on the head-up display (centred coordinates, 640 x 448).
#include "qmk/console/VuMath.h"

class CCamera;

// The round's current game camera; null while there is no round or camera.
CCamera* InpaneGameCamera();
// Its id word; -1 without one.
int InpaneGameCameraId();

struct InpaneScreenPoint {
  float x = 0.0f;  // -320..320 across the screen
  float y = 0.0f;  // -224..224 down the screen
  int z = 0;       // depth; below 1 behind the camera
};

// The point through the camera's view-projection; false without a camera.
bool InpaneProject(const Vector4& world, InpaneScreenPoint* out);
