// The shared matrix steps.
#include "Game/Inpane/Sub/InpaneMatrix.h"

void MatMulSelf(Matrix4& m, const Matrix4& t) {
  // The product is built apart, so that m is still whole while MatMul reads it.
  Matrix4 r;
  MatMul(r, t, m);
  m = r;
}

void MatSetRow(Matrix4& m, int i, const Vector4& v) {
  // A row outside the matrix is ignored and m stays unchanged.
  if (i < 0 || i > 3) return;
  m.m[i][0] = v.x;
  m.m[i][1] = v.y;
  m.m[i][2] = v.z;
  m.m[i][3] = v.w;
}

void MatSetScale(Matrix4& m, float x, float y, float z) {
  MatUnit(m);
  m.m[0][0] = x;
  m.m[1][1] = y;
  m.m[2][2] = z;
}
