#pragma once
// What the camera tests read of a camera-to-world matrix: where a point lands on the screen, the
// eye, and the view direction.
#include <cmath>

#include "qmk/console/VuMath.h"

namespace cameratest {

inline Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

struct Screen {
  float x, y;   // pixels right of and below the centre
  float depth;  // along the view
};

// The point as a camera of focal length f (pixels) sees it.
inline Screen Project(const Matrix4& cameraToWorld, const Vector4& p, float f) {
  Matrix4 view;
  MatUnit(view);
  MatInverse(view, cameraToWorld);
  Vector4 q;
  MatApply(q, view, p);
  return Screen{f * q.x / q.z, f * q.y / q.z, q.z};
}

inline Vector4 Eye(const Matrix4& m) { return V(m.m[3][0], m.m[3][1], m.m[3][2]); }
inline Vector4 Direction(const Matrix4& m) { return Vector4{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f}; }

inline float Focal(float fov) { return 320.0f / std::tan(fov * 3.14159265f / 360.0f); }

}  // namespace cameratest
