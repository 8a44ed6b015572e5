/*
 * Builds a rotation about one axis and merges it into the caller's matrix. The six entry points
 * share MulRot and differ in the axis routine and the degree factor. MatMul lets its second factor
 * act first, and Combine picks the factor order from that.
 */
#include "Lib/Utillty/MatrixRotation.h"

namespace {

constexpr float kDegToRad = 0.017453292f;

void Combine(Matrix4* m, const Matrix4& r, int mode) {
  switch (mode) {
    case ROTMODE_AFTER:
      MatMul(*m, r, *m);
      break;
    case ROTMODE_BEFORE:
      MatMul(*m, *m, r);
      break;
    default:
      *m = r;
      break;
  }
}

void MulRot(Matrix4* m, float angle, int mode, void (*rot)(Matrix4&, const Matrix4&, float)) {
  Matrix4 r;
  MatUnit(r);
  // Rotating a unit matrix leaves the bare rotation in r, so the order of the transforms is
  // decided in Combine alone.
  rot(r, r, angle);
  Combine(m, r, mode);
}

}  // namespace

void MatrixMulRotX(Matrix4* m, const float* angle, int mode) { MulRot(m, *angle, mode, MatRotX); }
void MatrixMulRotY(Matrix4* m, const float* angle, int mode) { MulRot(m, *angle, mode, MatRotY); }
void MatrixMulRotZ(Matrix4* m, const float* angle, int mode) { MulRot(m, *angle, mode, MatRotZ); }
void MatrixMulRotXDeg(Matrix4* m, const float* angle, int mode) {
  // 90 degrees become 1.5708 radians.
  MulRot(m, *angle * kDegToRad, mode, MatRotX);
}
void MatrixMulRotYDeg(Matrix4* m, const float* angle, int mode) {
  MulRot(m, *angle * kDegToRad, mode, MatRotY);
}
void MatrixMulRotZDeg(Matrix4* m, const float* angle, int mode) {
  MulRot(m, *angle * kDegToRad, mode, MatRotZ);
}

void Vec4_Transform(Vector4* v, const Matrix4* m) { MatApply(*v, *m, *v); }

void MatrixSetScale(Matrix4* m, const Vector4* s) {
  MatUnit(*m);
  m->m[0][0] = s->x;
  m->m[1][1] = s->y;
  m->m[2][2] = s->z;
}
