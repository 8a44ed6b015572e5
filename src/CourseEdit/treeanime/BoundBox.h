#pragma once
// A box given by two corners and a matrix, kept as its eight transformed corners with a bounding
// sphere around them.
#include "qmk/console/VuMath.h"

// The sphere part of a bounding box: a centre, a radius and two pointers at them.
class CBoundSphere {
 public:
  CBoundSphere()
      : m_vCentre{0.0f, 0.0f, 0.0f, 1.0f}, m_fRadius(0.0f), m_pCentre(&m_vCentre), m_pRadius(&m_fRadius) {}
  CBoundSphere(const CBoundSphere&) = delete;
  CBoundSphere& operator=(const CBoundSphere&) = delete;
  virtual ~CBoundSphere() {}

  Vector4 m_vCentre;
  float m_fRadius;
  Vector4* m_pCentre;
  float* m_pRadius;
};

class CBoundBox {
 public:
  CBoundBox();

  // Corners a; (b.x, a.y, a.z); (a.x, b.y, a.z); (a.x, a.y, b.z); (b.x, b.y, a.z); (a.x, b.y, b.z);
  // (b.x, a.y, b.z); b, each transformed by the matrix.
  void Set(const Vector4& a, const Vector4& b, const Matrix4& matrix);
  // Product of the distances from corner 0 to corners 1, 2 and 3.
  float GetVolume() const;
  // Distance from corner 0 to corner 7.
  float GetRadius() const;

  Vector4 m_vCorner[8];
  CBoundSphere m_Sphere;
};
