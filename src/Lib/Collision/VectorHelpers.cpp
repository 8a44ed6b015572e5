/*
 * Writes, normalises, rotates and crosses vectors for geometry code, and measures boxes.
 * Vec4_SetXYZ is the common way to store a point, and zeroing, cross products and box measures go
 * through it, so they end with w at 1. The functions that return a reference hand back their own
 * argument, which lets calls be nested.
 */
#include "Lib/Collision/VectorHelpers.h"

#include <cmath>

void Vec4_Set(Vector4& out, const float& x, const float& y, const float& z, const float& w) {
  out.x = x;
  out.y = y;
  out.z = z;
  out.w = w;
}

Vector4& Vec4_SetXYZ(Vector4& v, float x, float y, float z) {
  v.x = x;
  v.y = y;
  v.z = z;
  v.w = 1.0f;
  return v;
}

Vector4& Vec4_Zero(Vector4& v) { return Vec4_SetXYZ(v, 0.0f, 0.0f, 0.0f); }

void Vec4Pair_Init(Vector4& a, Vector4& b) {
  Vec4_Zero(a);
  Vec4_Zero(b);
}

Vector4& Vec4_Normalize3(Vector4& v) {
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v.x = v.x / length;
    v.y = v.y / length;
    v.z = v.z / length;
  }
  v.w = 1.0f;
  return v;
}

void Vec4_Rotate(Vector4& out, const Vector4& v, const Matrix4& matrix) {
  // Clearing the translation on a copy leaves the caller's matrix unchanged.
  Matrix4 rotation = matrix;
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
  rotation.m[3][3] = 1.0f;
  MatApply(out, rotation, v);
}

void Vec3_Cross(Vector4& out, const Vector4& a, const Vector4& b) {
  // The products are kept in locals first, so out may be the same vector as a or b.
  const float x = a.y * b.z - a.z * b.y;
  const float y = a.z * b.x - a.x * b.z;
  const float z = a.x * b.y - a.y * b.x;
  Vec4_SetXYZ(out, x, y, z);
}

void Box_GetCenter(const CBox& box, Vector4& out) {
  Vec4_SetXYZ(out, (box.m_min.x + box.m_max.x) * 0.5f, (box.m_min.y + box.m_max.y) * 0.5f,
              (box.m_min.z + box.m_max.z) * 0.5f);
}

void Box_GetHalfSize(const CBox& box, Vector4& out) {
  // A box from -1 to 3 on x gives a half size of 2 around a centre of 1.
  Vec4_SetXYZ(out, (box.m_max.x - box.m_min.x) * 0.5f, (box.m_max.y - box.m_min.y) * 0.5f,
              (box.m_max.z - box.m_min.z) * 0.5f);
}
