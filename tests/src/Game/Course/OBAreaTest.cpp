// Out-of-bounds areas built from course description polygons: orientation, convex split and the
// inside tests, with the limits on area count.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseData.h"

namespace {

using XZ = std::pair<float, float>;

// Each point goes in after the tail, so the list keeps the given order, and that order decides
// which way the polygon turns.
void AddPolygon(CHep& hep, std::initializer_list<XZ> points, float y = 0.0f) {
  auto* polygon = new HepPolygon;
  for (const XZ& p : points) {
    auto* point = new HepOBPoint;
    point->m_vPos = Vector4{p.first, y, p.second, 1.0f};
    polygon->m_Points.InsertAfter(polygon->m_Points.GetTail(), point);
  }
  hep.m_OBList.InsertAfter(hep.m_OBList.GetTail(), polygon);
}

Vector4 At(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }

// Square (0,0)-(10,10), listed with positive turning.
constexpr std::initializer_list<XZ> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// The same corners in exactly the opposite order, so only the turning differs between the two
// cases.
constexpr std::initializer_list<XZ> kSquareReversed = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};

}  // namespace

TEST(OBArea, SquareOrientationDecidesWhichSideIsOut) {
  struct Case {
    std::initializer_list<XZ> points;
    int flag;
    bool insideOB, outsideOB;
  };
  // Positive turning sets the flag to 1 and puts the inside out of bounds; the reversed list gives
  // 0 and puts everything around the square out.
  const Case cases[] = {{kSquare, 1, true, false}, {kSquareReversed, 0, false, true}};
  for (const Case& c : cases) {
    // A new course for each case keeps the area count at 1.
    CHep hep;
    AddPolygon(hep, c.points);
    CCourseData data;
    data.Build(&hep, nullptr, true);
    ASSERT_EQ(data.GetOBAreaCount(), 1);
    EXPECT_EQ(data.GetOBArea(0).m_bFlag, c.flag);
    EXPECT_EQ(data.GetOBArea(0).m_nPieceCount, 1);
    EXPECT_EQ(data.IsOB(At(5, 5)), c.insideOB);
    EXPECT_EQ(data.IsOB(At(15, 5)), c.outsideOB);
    // Past a corner, where the point lies outside two edges at once.
    EXPECT_EQ(data.IsOB(At(-3, -3)), c.outsideOB);
  }
}
