#pragma once
// Small Vector4 helpers of the collision code (also used across the game). Unless stated, results
// keep w = 1.0, the convention of points in the collision records.
#include "qmk/console/VuMath.h"

void Vec4_Set(Vector4& out, const float& x, const float& y, const float& z, const float& w);
Vector4& Vec4_SetXYZ(Vector4& v, float x, float y, float z);
Vector4& Vec4_Zero(Vector4& v);
// Both vectors of a pair (a box or a segment) zero with w = 1.0.
void Vec4Pair_Init(Vector4& a, Vector4& b);
// Scales x, y, z to unit length unless all are zero; w = 1.0 in both cases.
Vector4& Vec4_Normalize3(Vector4& v);
// out = v x matrix with the translation row taken as (0, 0, 0, 1).
void Vec4_Rotate(Vector4& out, const Vector4& v, const Matrix4& matrix);
// out = a x b over x, y, z; w = 1.0.
void Vec3_Cross(Vector4& out, const Vector4& a, const Vector4& b);
// Dot product of x, y, z.
inline float Vec3_Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// An axis-aligned box: lower and upper corner.
struct CBox {
  Vector4 m_min;
  Vector4 m_max;
};
void Box_GetCenter(const CBox& box, Vector4& out);
void Box_GetHalfSize(const CBox& box, Vector4& out);
