/*
 * Does the vector arithmetic directly and hands normalizing and most matrix work to D3DX, copying
 * matrices in and out. Results are built in temporaries or component by component, which is what
 * lets an output be one of the inputs. MatCamera and MatViewScreen build the two matrices that
 * MatMul can join for VecRotTransPers.
 */
#include "qmk/console/VuMath.h"

#include <d3dx8math.h>

#include <cstring>

namespace {

// Our matrices and the D3DX ones are both 16 floats in rows; copies keep the types apart.
D3DXMATRIX ToDx(const Matrix4& m) {
  D3DXMATRIX r;
  std::memcpy(r.m, m.m, sizeof(r.m));
  return r;
}

void FromDx(Matrix4& out, const D3DXMATRIX& m) { std::memcpy(out.m, m.m, sizeof(out.m)); }

// As the x86 truncating conversion: NaN and values outside the 32-bit range give INT32_MIN.
std::int32_t TruncToInt(float f) {
  // The negated test also catches NaN, for which both comparisons are false. The upper bound is
  // exclusive because 2147483648 is one above the largest 32-bit integer; casting such values
  // would be undefined.
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(f);
}

void RotateAfter(Matrix4& out, const Matrix4& m, const D3DXMATRIX& r) {
  D3DXMATRIX a = ToDx(m);
  D3DXMatrixMultiply(&a, &a, &r);
  FromDx(out, a);
}

}  // namespace

Vector4& Vector4::operator+=(const Vector4& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  w = 1.0f;
  return *this;
}

const Vector4& Vector4::operator-=(const Vector4& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  w = 1.0f;
  return v;
}

Vector4& Vector4::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  w = 1.0f;
  return *this;
}

// t is not clamped, so values outside 0..1 extrapolate.
void Vector4::Lerp(Vector4& out, float t, const Vector4& a, const Vector4& b) {
  out.x = a.x + (b.x - a.x) * t;
  out.y = a.y + (b.y - a.y) * t;
  out.z = a.z + (b.z - a.z) * t;
  out.w = a.w + (b.w - a.w) * t;
}

void VecCopy(Vector4& out, const Vector4& v) { out = v; }

void VecCopyXYZ(Vector4& out, const Vector4& v) {
  out.x = v.x;
  out.y = v.y;
  out.z = v.z;
}

void VecAdd(Vector4& out, const Vector4& a, const Vector4& b) {
  out = Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

void VecSub(Vector4& out, const Vector4& a, const Vector4& b) {
  out = Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

void VecMul(Vector4& out, const Vector4& a, const Vector4& b) {
  out = Vector4{a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

void VecScale(Vector4& out, const Vector4& v, float s) { out = Vector4{v.x * s, v.y * s, v.z * s, v.w * s}; }

void VecScaleXYZ(Vector4& out, const Vector4& v, float s) { out = Vector4{v.x * s, v.y * s, v.z * s, v.w}; }

void VecDivScalar(Vector4& out, const Vector4& v, float q) {
  const float r = 1.0f / q;
  out = Vector4{v.x * r, v.y * r, v.z * r, v.w * r};
}

float VecInnerProduct(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void VecOuterProduct(Vector4& out, const Vector4& a, const Vector4& b) {
  // The whole vector is built before the assignment; writing x at once would spoil y and z when
  // out is a or b.
  out = Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

void VecNormalize(Vector4& out, const Vector4& v) {
  const D3DXVECTOR3 in(v.x, v.y, v.z);
  D3DXVECTOR3 r;
  D3DXVec3Normalize(&r, &in);
  out = Vector4{r.x, r.y, r.z, 0.0f};
}

void MatUnit(Matrix4& m) {
  D3DXMATRIX r;
  D3DXMatrixIdentity(&r);
  FromDx(m, r);
}

void MatCopy(Matrix4& out, const Matrix4& m) { out = m; }

void MatMul(Matrix4& out, const Matrix4& a, const Matrix4& b) {
  const D3DXMATRIX da = ToDx(a), db = ToDx(b);
  D3DXMATRIX r;
  // The operands are swapped because points are rows: the matrix on the left acts first.
  D3DXMatrixMultiply(&r, &db, &da);
  FromDx(out, r);
}

void MatApply(Vector4& out, const Matrix4& m, const Vector4& v) {
  const D3DXVECTOR3 in(v.x, v.y, v.z);
  const D3DXMATRIX dm = ToDx(m);
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, &in, &dm);
  out = Vector4{r.x, r.y, r.z, r.w};
}

void MatTranspose(Matrix4& out, const Matrix4& m) {
  D3DXMATRIX r = ToDx(m);
  D3DXMatrixTranspose(&r, &r);
  FromDx(out, r);
}

void MatInverse(Matrix4& out, const Matrix4& m) {
  const D3DXMATRIX dm = ToDx(m);
  // Starts from out because D3DXMatrixInverse fails on a singular matrix without giving a result;
  // the copy back then changes nothing.
  D3DXMATRIX r = ToDx(out);
  D3DXMatrixInverse(&r, nullptr, &dm);
  FromDx(out, r);
}

void MatTranslate(Matrix4& out, const Matrix4& m, const Vector4& t) {
  Matrix4 r = m;
  r.m[3][0] += t.x;
  r.m[3][1] += t.y;
  r.m[3][2] += t.z;
  out = r;
}

void MatRotX(Matrix4& out, const Matrix4& m, float angle) {
  D3DXMATRIX r;
  D3DXMatrixRotationX(&r, angle);
  RotateAfter(out, m, r);
}

void MatRotY(Matrix4& out, const Matrix4& m, float angle) {
  D3DXMATRIX r;
  D3DXMatrixRotationY(&r, angle);
  RotateAfter(out, m, r);
}

void MatRotZ(Matrix4& out, const Matrix4& m, float angle) {
  D3DXMATRIX r;
  D3DXMatrixRotationZ(&r, angle);
  RotateAfter(out, m, r);
}

// Only the first step reads m; the others go on from out, so their order is the order of rotation.
void MatRotXYZ(Matrix4& out, const Matrix4& m, const Vector4& angles) {
  MatRotZ(out, m, angles.z);
  MatRotY(out, out, angles.y);
  MatRotX(out, out, angles.x);
}

void MatCamera(Matrix4& out, const Vector4& position, const Vector4& zdir, const Vector4& ydir) {
  Vector4 row0, row1, row2;
  // With zdir (0,0,1) and ydir (0,1,0), row0 is (1,0,0) and row1 is (0,1,0). If the two are
  // parallel, row0 is zero, the matrix is singular and out stays unchanged.
  VecOuterProduct(row0, ydir, zdir);
  VecNormalize(row0, row0);
  VecNormalize(row2, zdir);
  // Needs no normalizing, as row2 and row0 are perpendicular unit vectors.
  VecOuterProduct(row1, row2, row0);
  const Matrix4 c = {{{row0.x, row0.y, row0.z, 0.0f},
                      {row1.x, row1.y, row1.z, 0.0f},
                      {row2.x, row2.y, row2.z, 0.0f},
                      {position.x, position.y, position.z, 1.0f}}};
  MatInverse(out, c);
}

void MatViewScreen(Matrix4& out, float scrz, float ax, float ay, float cx, float cy, float /*zmin*/,
                   float /*zmax*/, float nearz, float farz) {
  // Maps depth after the divide to 0 at nearz and 1 at farz: with 1 and 101, k is 1.01, and z =
  // 101 gives 1.01 * 100 / 101 = 1. The two must differ.
  const float k = farz / (farz - nearz);
  Matrix4 r{};
  // The factors are 1/320 and 1/112, half the screen's width and height; y is negated to flip its
  // direction.
  r.m[0][0] = scrz * ax * 0.003125f;
  r.m[1][1] = -(scrz * ay * 0.008928572f);
  r.m[2][2] = k;
  r.m[2][3] = 1.0f;
  // A centre of 2048 gives no shift.
  r.m[3][0] = cx - 2048.0f;
  r.m[3][1] = cy - 2048.0f;
  r.m[3][2] = -k * nearz;
  out = r;
}

void VecRotTransPers(IntVector4 out, const Matrix4& m, const Vector4& v, int raw) {
  Vector4 p;
  MatApply(p, m, v);
  // Nothing is clipped: a negative w is divided as it is, and w = 0 makes the first three results
  // INT32_MIN through TruncToInt.
  const float q = 1.0f / p.w;
  const float x = p.x * q, y = p.y * q, zq = p.z * q;
  // For x = 3 and w = 2, 1.5 becomes 24.
  out[0] = TruncToInt(x * 16.0f);
  out[1] = TruncToInt(y * 16.0f);
  if (raw != 0) {
    out[2] = TruncToInt(zq);
    out[3] = TruncToInt(p.w);
  } else {
    out[2] = TruncToInt(zq * 16.0f);
    out[3] = TruncToInt(p.w * 16.0f);
  }
}
