#pragma once
// The turn of a vector about the vertical by an angle, as the aim turns the shot's direction.
#include "qmk/console/VuMath.h"

// v turned about the y axis by angle (radians); w kept.
Vector4 Camera_RotateY(float angle, const Vector4& v);
