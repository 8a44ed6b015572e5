#pragma once
// The orbit move of the game cameras: the eye swings round a target from one distance, heading,
// height and screen placement to another over a number of frames, kept above the course.
#include <cstdint>

#include "qmk/console/VuMath.h"

class ICameraRound;

struct CameraOrbitEnd {
  float distance;  // metres, horizontal from the target
  float yaw;       // radians; the eye stands at target - (cos yaw, 0, sin yaw) x distance
  float height;    // the eye's absolute y
  float screenX;   // pixels from the centre at which the target is kept
  float screenY;
  float fov;  // degrees; kept for the cameras, not read by the step
};

struct CameraOrbit {
  std::int32_t frame;  // counts up
  std::int32_t frames;
  float clearance;  // metres above the course collision
  Vector4 target;
  CameraOrbitEnd from;
  CameraOrbitEnd to;
};

// One frame of the orbit into out (camera-to-world); the frame counts on. The eye is kept the
// clearance above what the round's course collision has below it (nothing without a round).
void Camera_OrbitStep(Matrix4* out, CameraOrbit* orbit, float focal, ICameraRound* round);
