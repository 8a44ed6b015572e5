// Course data: route length into the hole record and the route points every 5 units.
#include <gtest/gtest.h>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseData.h"
#include "Game/GameData/GameState.h"

TEST(CourseDataRoute, TeeAloneMeasuresToTheTarget) {
  CHep hep;
  hep.m_vTee[0] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  CCourseData data;
  data.Build(&hep, nullptr, false);
  data.m_aPin[0] = Vector4{0.0f, 0.0f, 12.5f, 1.0f};
  HoleInfo hole;
  data.BuildRoute(0, 0, 0, false, &hole);
  EXPECT_EQ(hole.m_usLength, 12);
  // 12.5 units: points at 0, 5, 10 back from the pin, then the tee.
  ASSERT_EQ(data.GetPointCount(), 4);
  EXPECT_FLOAT_EQ(data.GetPoint(0).z, 12.5f);
  EXPECT_FLOAT_EQ(data.GetPoint(1).z, 7.5f);
  EXPECT_FLOAT_EQ(data.GetPoint(2).z, 2.5f);
  EXPECT_FLOAT_EQ(data.GetPoint(3).z, 0.0f);
}
