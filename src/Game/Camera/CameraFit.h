#pragma once
// Distances of the game cameras: a value approaching a target, and the distance that fits a box.
#include "qmk/console/VuMath.h"

// current moved toward target by max(|target - current| x rate, minStep), never past it.
float Camera_Approach(float current, float target, float rate, float minStep);
// The distance at which the box (two corners) fills the view with a margin of 1.2: by its half
// width when that is the larger, otherwise by its half height (fov in degrees, aspect height / width).
float Camera_FitDistance(const Vector4 box[2], float fov, float aspect);
