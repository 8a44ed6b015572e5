#pragma once
// The 3D wind arrow that the hole pane and the hole settings show: its model read from the display's
// pack, the heading and tilt it takes from the view, and its pose and animation for a wind.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CModelNodeEx;

// "wind.gom" lit by the round's light node 0, its animation and textures "wind.anm"; hidden.
void WindArrow_Load(CModelNodeEx& model);

// The arrow's heading and tilt (radians) for a view: camera 8 lays it flat and turns it with the aim,
// every other view tilts it 30 degrees and turns it with the view axis (the camera's third row in
// world space).
void WindArrow_View(int cameraId, float aim, const Vector4& viewAxis, float* heading, float* tilt);
// The same for the round's current game camera (a view along +z without one).
void WindArrow_CurrentView(float aim, float* heading, float* tilt);

// One frame of the arrow for a wind of `speed` blowing toward `direction` (radians): the phase runs
// 0.15 animation frames per game frame in a calm, one per frame from a wind of 10; a calm hides the
// arrow and rewinds its animation.
struct WindArrowAnim {
  float phase = 0.0f;
  std::int32_t frame = 0;
};
void WindArrow_Pose(CModelNodeEx& model, WindArrowAnim& anim, int speed, float direction, float heading,
                    float tilt);
