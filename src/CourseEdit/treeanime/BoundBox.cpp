// The bounding box of eight transformed corners and its sphere.
#include "CourseEdit/treeanime/BoundBox.h"

#include <cmath>

namespace {
float Distance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

CBoundBox::CBoundBox() {
  for (Vector4& c : m_vCorner) c = {0.0f, 0.0f, 0.0f, 1.0f};
}

void CBoundBox::Set(const Vector4& a, const Vector4& b, const Matrix4& matrix) {
  // Corners 1, 2 and 3 each differ from corner 0 along one axis and corner 7 is its opposite;
  // GetVolume and GetRadius depend on this order.
  const Vector4 corners[8] = {
      {a.x, a.y, a.z, 1.0f}, {b.x, a.y, a.z, 1.0f}, {a.x, b.y, a.z, 1.0f}, {a.x, a.y, b.z, 1.0f},
      {b.x, b.y, a.z, 1.0f}, {a.x, b.y, b.z, 1.0f}, {b.x, a.y, b.z, 1.0f}, {b.x, b.y, b.z, 1.0f},
  };
  Vector4 sum{0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 8; ++i) {
    MatApply(m_vCorner[i], matrix, corners[i]);
    m_vCorner[i].w = 1.0f;
    sum.x += m_vCorner[i].x;
    sum.y += m_vCorner[i].y;
    sum.z += m_vCorner[i].z;
  }
  // The centre is the mean of the transformed corners. With an identity matrix, a = (0, 0, 0) and
  // b = (2, 4, 4) give centre (1, 2, 2) and radius 3.
  m_Sphere.m_vCentre = {sum.x / 8.0f, sum.y / 8.0f, sum.z / 8.0f, 1.0f};
  float radius = 0.0f;
  // The farthest corner sets the radius, since a skewing matrix can leave the corners at unequal
  // distances from the centre.
  for (const Vector4& c : m_vCorner) radius = std::fmax(radius, Distance(c, m_Sphere.m_vCentre));
  m_Sphere.m_fRadius = radius;
}

float CBoundBox::GetVolume() const {
  // The product is the box's volume only while the matrix keeps the three edges perpendicular.
  return Distance(m_vCorner[0], m_vCorner[1]) * Distance(m_vCorner[0], m_vCorner[2]) *
         Distance(m_vCorner[0], m_vCorner[3]);
}

// This is the whole diagonal, 6 for the box above, where the sphere's radius is 3.
float CBoundBox::GetRadius() const { return Distance(m_vCorner[0], m_vCorner[7]); }
