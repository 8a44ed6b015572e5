#pragma once
// What the flight cameras read of the shot in play: the ball (at its water entry while it shows in
// the water), the record's start, highest and stop points, the camera seed's draws and the course
// probed straight down.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CBall;
class ICameraRound;

// The aspect (height / width) of the game cameras' 640 x 448 screen.
constexpr float kCameraAspect = 448.0f / 640.0f;

struct CameraShotPoints {
  Vector4 start, highest, stop;
};

// The points of the ball's record; all the ball's position while it has none.
CameraShotPoints Camera_ShotPoints(const CBall& ball);
// Where the ball is shown: its water entry while it shows in the water.
Vector4 Camera_ShownBall(const CBall& ball);
// The camera seed stepped once and read back as 15 bits.
std::int32_t Camera_SeedValue();
// A draw of the camera seed: its 15-bit value / 65535 (0 <= r < 0.5).
float Camera_SeedDraw();
// The ground under (x, z) on a vertical segment from top down to bottom: its height, and whether
// there is any.
bool Camera_Probe(ICameraRound* round, float x, float z, float top, float bottom, float* height,
                  int* attribute = nullptr);
float Camera_Length(const Vector4& v);
float Camera_HorizontalLength(const Vector4& v);
Vector4 Camera_Sub(const Vector4& a, const Vector4& b);
