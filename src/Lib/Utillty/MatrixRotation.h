#pragma once
// Rotation about one axis combined with a matrix, the in-place vector transform and the scale matrix
// that the effects, the cameras, the course and the round use.

#include "qmk/console/VuMath.h"

// How a rotation R is combined with the matrix m.
enum RotMode {
  ROTMODE_REPLACE = 0,  // m := R (also any unknown mode)
  ROTMODE_AFTER = 1,    // m's transform first, then R
  ROTMODE_BEFORE = 2,   // R first, then m's transform
};

// Angles in radians.
void MatrixMulRotX(Matrix4* m, const float* angle, int mode);
void MatrixMulRotY(Matrix4* m, const float* angle, int mode);
void MatrixMulRotZ(Matrix4* m, const float* angle, int mode);
// Angles in degrees.
void MatrixMulRotXDeg(Matrix4* m, const float* angle, int mode);
void MatrixMulRotYDeg(Matrix4* m, const float* angle, int mode);
void MatrixMulRotZDeg(Matrix4* m, const float* angle, int mode);

// v := (v.x, v.y, v.z, 1) x m.
void Vec4_Transform(Vector4* v, const Matrix4* m);
// m := identity with the diagonal s.x, s.y, s.z.
void MatrixSetScale(Matrix4* m, const Vector4* s);
