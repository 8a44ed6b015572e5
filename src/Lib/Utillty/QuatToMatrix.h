#pragma once
// Rotation matrix of a unit quaternion.
#include "qmk/console/VuMath.h"

// Fills m (row vectors) with the rotation of q = (x, y, z, w), taken to be of unit length; the
// translation row is (0, 0, 0, 1).
void QuatToMatrix(Matrix4& m, const Vector4& q);
