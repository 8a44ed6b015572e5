/*
 * Checks the corners, sphere and volume that CBoundBox derives from two opposite corners and a
 * matrix.
 */
#include <gtest/gtest.h>

#include "CourseEdit/treeanime/BoundBox.h"

#include <cmath>

namespace {

TEST(BoundBox, StartsAtTheOriginWithItsPointersSet) {
  CBoundBox box;
  EXPECT_EQ(box.m_vCorner[7].x, 0.0f);
  EXPECT_EQ(box.m_vCorner[7].w, 1.0f);
  // The sphere points into itself, so a bytewise copy would leave these pointers aimed at the
  // source box.
  EXPECT_EQ(box.m_Sphere.m_pCentre, &box.m_Sphere.m_vCentre);
  EXPECT_EQ(box.m_Sphere.m_pRadius, &box.m_Sphere.m_fRadius);
}

TEST(BoundBox, CornersFollowTheMatrixInTheirOrder) {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = 2.0f;   // x doubled
  m.m[3][1] = 10.0f;  // moved up
  CBoundBox box;
  box.Set({0, 0, 0, 1}, {1, 2, 3, 1}, m);
  // The order is minimum, x, y, z, xy, yz, xz, maximum, not a binary count.
  const float expected[8][3] = {{0, 10, 0}, {2, 10, 0}, {0, 12, 0}, {0, 10, 3},
                                {2, 12, 0}, {0, 12, 3}, {2, 10, 3}, {2, 12, 3}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(box.m_vCorner[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(box.m_vCorner[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(box.m_vCorner[i].z, expected[i][2]) << i;
  }
  EXPECT_FLOAT_EQ(box.m_Sphere.m_vCentre.x, 1.0f);
  EXPECT_FLOAT_EQ(box.m_Sphere.m_vCentre.y, 11.0f);
  EXPECT_FLOAT_EQ(box.m_Sphere.m_vCentre.z, 1.5f);
  // This is half the transformed diagonal, sqrt(4.25); GetRadius below gives the full one,
  // sqrt(17).
  EXPECT_FLOAT_EQ(box.m_Sphere.m_fRadius, std::sqrt(1.0f + 1.0f + 2.25f));
  EXPECT_FLOAT_EQ(box.GetVolume(), 2.0f * 2.0f * 3.0f);
  EXPECT_FLOAT_EQ(box.GetRadius(), std::sqrt(4.0f + 4.0f + 9.0f));
}

}  // namespace
