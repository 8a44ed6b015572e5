// Course data: copies of the light and weathers, tees on the ground, the route length into the hole
// record and the route points every 5 units from the pin back to the tee.
#include <gtest/gtest.h>

#include <cmath>

#include "CourseEdit/hep/hep.h"
#include "CourseTestGround.h"
#include "CourseTestHep.h"
#include "Game/Course/CourseData.h"
#include "Game/GameData/GameState.h"

using coursetest::Reports;

namespace {

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// Tee (0, 0, 0), shot points (0, 0, 10) and (10, 0, 10); pins 0-2 at z = 20, 22, 24 over x = 10.
struct Route {
  CHep hep;
  CCourseData data;
  HoleInfo hole;
  explicit Route(bool stock = true, int shotPoints = 2) {
    hep.m_vTee[0] = V(0, 0, 0);
    hep.m_vTee[1] = V(50, 0, 0);
    const Vector4 shots[] = {V(0, 0, 10), V(10, 0, 10)};
    for (int k = 0; k < shotPoints; ++k) hep.m_vShotPoint[0][k] = shots[k];
    data.Build(&hep, nullptr, stock);
    data.m_aPin[0] = V(10, 0, 20);
    data.m_aPin[1] = V(10, 0, 22);
    data.m_aPin[2] = V(10, 0, 24);
    hole.m_usLength = 999;
  }
  std::vector<Vector4> Points() const {
    std::vector<Vector4> out;
    for (int i = 0; i < data.GetPointCount(); ++i) out.push_back(data.GetPoint(i));
    return out;
  }
};

void ExpectPoints(const std::vector<Vector4>& got, const std::vector<Vector4>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << i;
  }
}

}  // namespace

TEST(CourseDataRoute, LengthSumsTheRouteToTheAverageOfThePins) {
  Route r;
  r.data.BuildRoute(0, 0, 1, false, &r.hole);
  // 10 + 10 + 12 (to the pins' average (10, 0, 22)).
  EXPECT_EQ(r.hole.m_usLength, 32);
  // From pin 1 back to the tee: each segment from its later end every 5 units, then the tee.
  ExpectPoints(r.Points(), {V(10, 0, 22), V(10, 0, 17), V(10, 0, 12), V(10, 0, 10), V(5, 0, 10), V(0, 0, 10),
                            V(0, 0, 10), V(0, 0, 5), V(0, 0, 0), V(0, 0, 0)});
}

TEST(CourseDataRoute, LengthVariants) {
  struct Case {
    const char* what;
    bool stock;
    int shotPoints;
    bool par3;
    int tee;
    int length;
  };
  const Case cases[] = {
      {"par 3: straight from the tee to the target", true, 2, true, 0, 24},  // sqrt(10^2 + 22^2)
      {"edit course: the target is pin 0", false, 2, false, 0, 30},
      {"no shot point: the tee alone", true, 0, false, 0, 24},
      {"the second tee", true, 0, false, 1, 45},  // (50,0,0) to (10,0,22): sqrt(1600 + 484)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Route r(c.stock, c.shotPoints);
    r.data.BuildRoute(0, c.tee, 0, c.par3, &r.hole);
    EXPECT_EQ(r.hole.m_usLength, c.length);
  }
}

TEST(CourseDataRoute, TeeAloneMeasuresToTheTarget) {
  CHep hep;
  hep.m_vTee[0] = V(0, 0, 0);
  CCourseData data;
  data.Build(&hep, nullptr, false);
  data.m_aPin[0] = V(0, 0, 12.5f);
  HoleInfo hole;
  data.BuildRoute(0, 0, 0, false, &hole);
  EXPECT_EQ(hole.m_usLength, 12);
  std::vector<Vector4> got;
  for (int i = 0; i < data.GetPointCount(); ++i) got.push_back(data.GetPoint(i));
  ExpectPoints(got, {V(0, 0, 12.5f), V(0, 0, 7.5f), V(0, 0, 2.5f), V(0, 0, 0)});
}

// A shot point that is not a number measures 0 rather than converting it into the length field.
TEST(CourseDataRoute, UnusableRouteMeasuresZero) {
  Route r(true, 1);
  r.hep.m_vShotPoint[0][0].x = std::nanf("");
  r.data.BuildRoute(0, 0, 0, false, &r.hole);
  EXPECT_EQ(r.hole.m_usLength, 0);
  EXPECT_EQ(r.data.GetPointCount(), 3) << "the pin, the unusable point and the tee";
}

TEST(CourseDataRoute, UnsetTeeGivesLengthZeroAndKeepsThePoints) {
  Route r;
  r.data.BuildRoute(0, 0, 0, false, &r.hole);
  const int before = r.data.GetPointCount();
  r.hep.m_vTee[1] = V(3.402823466e+38f, 0, 0);
  r.data.Build(&r.hep, nullptr, true);
  r.data.BuildRoute(0, 1, 0, false, &r.hole);
  EXPECT_EQ(r.hole.m_usLength, 0);
  EXPECT_EQ(r.data.GetPointCount(), before);
}

TEST(CourseDataRoute, PointsBeyondTheLimitAreCutWithOneReport) {
  CHep hep;
  hep.m_vTee[0] = V(0, 0, 0);
  CCourseData data;
  data.Build(&hep, nullptr, false);
  data.m_aPin[0] = V(0, 0, 10000);
  HoleInfo hole;
  Reports reports;
  data.BuildRoute(0, 0, 0, false, &hole);
  EXPECT_EQ(hole.m_usLength, 10000);
  EXPECT_EQ(data.GetPointCount(), CCourseData::kMaxPoints);
  EXPECT_FLOAT_EQ(data.GetPoint(CCourseData::kMaxPoints - 1).z, 10000 - 5.0f * (CCourseData::kMaxPoints - 1));
  EXPECT_EQ(Reports::Count("Route points beyond 1024"), 1);
}

TEST(CourseDataBuild, CopiesTheLightAndWeathersAndDropsTeesOntoTheGround) {
  CHep hep;
  hep.m_Light.m_vPos = V(1, 2, 3);
  hep.m_Weather[2].m_Fog[1].m_fFar = 1234.0f;
  hep.m_vTee[0] = V(10, 50, 20);
  hep.m_vTee[1] = V(300, 7, 300);  // beyond the ground: stays as described
  auto model = coursetest::GroundModel({}, V(0, 0, 0), V(100, 10, 60));
  CCourseData data;
  data.Build(&hep, model.get(), true);
  EXPECT_EQ(data.m_pHep, &hep);
  EXPECT_EQ(data.m_bBuilt, 1);
  EXPECT_FLOAT_EQ(data.m_Light.m_vPos.y, 2.0f);
  EXPECT_FLOAT_EQ(data.m_aWeather[2].m_Fog[1].m_fFar, 1234.0f);
  EXPECT_FLOAT_EQ(data.GetTee(0).x, 10.0f);
  EXPECT_FLOAT_EQ(data.GetTee(0).y, 2.05f);
  EXPECT_FLOAT_EQ(data.GetTee(0).z, 20.0f);
  EXPECT_FLOAT_EQ(data.GetTee(1).y, 7.0f);
  // A model without cup-cap nodes leaves the pins at zero.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(data.GetPin(i).w, 0.0f);
}
