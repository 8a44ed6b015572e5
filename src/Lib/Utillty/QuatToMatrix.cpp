// Rotation matrix of a unit quaternion.
#include "Lib/Utillty/QuatToMatrix.h"

void QuatToMatrix(Matrix4& m, const Vector4& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // The formula relies on unit length. A quarter turn about z (z = w = 0.7071) gives row 0 = (0,
  // 1, 0) and row 1 = (-1, 0, 0), so x turns onto y.
  m.m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  m.m[0][1] = 2.0f * x * y + 2.0f * z * w;
  m.m[0][2] = 2.0f * x * z - 2.0f * y * w;
  m.m[0][3] = 0.0f;
  m.m[1][0] = 2.0f * x * y - 2.0f * z * w;
  m.m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  m.m[1][2] = 2.0f * y * z + 2.0f * x * w;
  m.m[1][3] = 0.0f;
  m.m[2][0] = 2.0f * x * z + 2.0f * y * w;
  m.m[2][1] = 2.0f * y * z - 2.0f * x * w;
  m.m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
  m.m[2][3] = 0.0f;
  m.m[3][0] = 0.0f;
  m.m[3][1] = 0.0f;
  m.m[3][2] = 0.0f;
  m.m[3][3] = 1.0f;
}
