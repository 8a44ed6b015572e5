#pragma once
// Angle, projection, matrix and interpolation helpers over the vector-unit maths (radians unless noted).
#include "Lib/Utillty/Vector2.h"
#include "qmk/console/VuMath.h"

// sqrt(x^2 + y^2 + z^2).
float Vec3_Length(const Vector4& v);
// Truncation toward zero; NaN and values beyond the int range (where a plain conversion would be
// undefined) give 0.
int TruncInt(float f);

// Angle between the x, y, z parts of a and b in 0..pi; 0 when nearly parallel or when either has
// zero length.
float VecAngle(const Vector4& a, const Vector4& b);
// Heading difference in the XZ plane (atan2(x, z)), b minus a, brought into -pi..pi by one turn.
float AngleDiffXZ(const Vector4& a, const Vector4& b);
// Pitch difference (-atan2(y, length in XZ)), b minus a, brought into -pi..pi by one turn.
float AngleDiffPitch(const Vector4& a, const Vector4& b);
// Angle of (x, y) in 0..2pi.
float Angle2D(float x, float y);
float Angle2D(const Vector2& v);
// Brought into -pi..pi by whole turns; 0 for magnitudes of 16 pi or more.
float WrapAngleRad(float a);
// Brought into -180..180 by whole turns; 0 for magnitudes of 2880 or more.
float WrapAngleDeg(float a);
// Angles x, y, z (written into angles.x, y, z) such that MatRotXYZ of them gives m's rotation.
void MatrixToEuler(const Matrix4& m, Vector4& angles);

// v := m applied to v, then x and y times f / z with f = (size / 2) / tan(fov / 2), fov in degrees;
// z keeps the depth, w = 1. Returns f.
float ProjectPerspective(Vector4& v, const Matrix4& m, float fov, float size);
// The same into out, with the field of view the first and the size the fifth float of parameters.
float ProjectPerspectiveCam(Vector4& out, const Matrix4& m, const Vector4& v, const float* parameters);

// Identity with the diagonal s.x, s.y, s.z.
void MatScaleDiag(Matrix4& m, const Vector4& s);
// The scale first, then m.
void MatScale(Matrix4& out, const Matrix4& m, const Vector4& s);
// Inverse of an affine matrix (3 x 3 part and translation row; out's fourth column is not written).
// Returns 0, writing nothing, when m and out are one object or the 3 x 3 part is singular.
int MatInverseAffine(const Matrix4& m, Matrix4& out);

// Spherical interpolation of two quaternions (x, y, z, w) over the shorter arc; linear when they are
// nearly equal. The result is not normalised.
void QuatSlerp(Vector4& out, float t, const Vector4& q1, const Vector4& q2);
