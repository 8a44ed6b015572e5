#pragma once
// The framing of the golfer that the golfer-motion and trophy cameras start from (and keep when
// they have no path), and what they read of the golfer each frame.
#include "qmk/console/VuMath.h"

class ICameraRound;

// From straight behind along -z at the distance that fits the golfer's box into the view (a stand-in
// box of a 1.8 m golfer when the round has none), looking at the box's centre.
void Camera_FrameGolfer(ICameraRound* round, float fov, float aspect, Matrix4* cameraToWorld);
// The path camera's view (world to camera, in the golfer's own space) placed with the golfer:
// camera-to-world in the world.
void Camera_PathToWorld(const Matrix4& pathView, const Matrix4& golfer, Matrix4* cameraToWorld);
