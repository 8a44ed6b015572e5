#pragma once
// Vector-unit maths of the console, answered on the PC with single-precision floats.
// Points are row vectors: (x, y, z, 1) x M; the translation is the last row (elements 12, 13, 14).
// Every function writes its result through its first argument; the output may be the same object
// as an input. Nothing here keeps state or allocates.
#include <cstdint>

struct Vector4 {
  float x, y, z, w;

  // Copies all four floats.
  Vector4& operator=(const Vector4& v) = default;
  // x, y, z += v's; w = 1.0.
  Vector4& operator+=(const Vector4& v);
  // x, y, z -= v's; w = 1.0. Returns its argument.
  const Vector4& operator-=(const Vector4& v);
  // x, y, z *= s; w = 1.0.
  Vector4& operator*=(float s);

  // out = a + (b - a) x t over all four components.
  static void Lerp(Vector4& out, float t, const Vector4& a, const Vector4& b);
};
static_assert(sizeof(Vector4) == 16);

// 4 x 4 floats, m[row][column].
struct Matrix4 {
  float m[4][4];

  float* Data() { return &m[0][0]; }
  const float* Data() const { return &m[0][0]; }
};
static_assert(sizeof(Matrix4) == 64);

// Screen position of VecRotTransPers: four signed 32-bit integers.
typedef std::int32_t IntVector4[4];

void VecCopy(Vector4& out, const Vector4& v);
void VecCopyXYZ(Vector4& out, const Vector4& v);
void VecAdd(Vector4& out, const Vector4& a, const Vector4& b);
void VecSub(Vector4& out, const Vector4& a, const Vector4& b);
// Component-wise product of all four floats.
void VecMul(Vector4& out, const Vector4& a, const Vector4& b);
void VecScale(Vector4& out, const Vector4& v, float s);
// x, y, z scaled, w copied.
void VecScaleXYZ(Vector4& out, const Vector4& v, float s);
// One division (1 / q), then all four floats multiplied.
void VecDivScalar(Vector4& out, const Vector4& v, float q);
// Dot product of x, y, z.
float VecInnerProduct(const Vector4& a, const Vector4& b);
// Cross product of x, y, z; w = 0.
void VecOuterProduct(Vector4& out, const Vector4& a, const Vector4& b);
// Unit vector of x, y, z (zero stays zero); w = 0.
void VecNormalize(Vector4& out, const Vector4& v);

void MatUnit(Matrix4& m);
void MatCopy(Matrix4& out, const Matrix4& m);
// b x a: a point is transformed by b first, then by a.
void MatMul(Matrix4& out, const Matrix4& a, const Matrix4& b);
// (v.x, v.y, v.z, 1) x m; the input w is ignored.
void MatApply(Vector4& out, const Matrix4& m, const Vector4& v);
void MatTranspose(Matrix4& out, const Matrix4& m);
// General inverse; a singular matrix leaves out as it was.
void MatInverse(Matrix4& out, const Matrix4& m);
// Last row x, y, z moved by t; the rest copied.
void MatTranslate(Matrix4& out, const Matrix4& m, const Vector4& t);
// m x R(angle): m first, then the rotation about that axis (radians).
void MatRotX(Matrix4& out, const Matrix4& m, float angle);
void MatRotY(Matrix4& out, const Matrix4& m, float angle);
void MatRotZ(Matrix4& out, const Matrix4& m, float angle);
// m x Rz x Ry x Rx.
void MatRotXYZ(Matrix4& out, const Matrix4& m, const Vector4& angles);
// World-to-camera matrix of a camera at position looking along zdir, ydir the up hint.
void MatCamera(Matrix4& out, const Vector4& position, const Vector4& zdir, const Vector4& ydir);
// Projection onto the console's 640 x 224 screen (zmin and zmax are not used).
void MatViewScreen(Matrix4& out, float scrz, float ax, float ay, float cx, float cy, float zmin, float zmax,
                   float nearz, float farz);
// Transform and perspective divide: x, y as 12.4 fixed point; z / w and w as plain integers when raw is
// not 0, else times 16. Truncation toward zero.
void VecRotTransPers(IntVector4 out, const Matrix4& m, const Vector4& v, int raw);
