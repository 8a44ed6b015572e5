// The turn of a vector about the vertical.
#include "Game/Camera/CameraTurnY.h"

#include "Lib/Utillty/MatrixRotation.h"

Vector4 Camera_RotateY(float angle, const Vector4& v) {
  Matrix4 turn;
  MatrixMulRotY(&turn, &angle, ROTMODE_REPLACE);
  Vector4 out{v.x, v.y, v.z, 0.0f};
  Vec4_Transform(&out, &turn);
  out.w = v.w;
  return out;
}
