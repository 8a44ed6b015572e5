// Out-of-bounds areas built from course description polygons: orientation, convex split, the inside
// tests, and the limits on area count and on reflex corners without a clear diagonal.
#include <gtest/gtest.h>

#include "CourseTestHep.h"
#include "Game/Course/CourseData.h"

using coursetest::Outline;
using coursetest::Reports;

namespace {

Vector4 At(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }

// Square (0,0)-(10,10) with positive turning, and the same square listed the other way round.
const Outline kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Outline kSquareReversed = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
// An L: the square (0,0)-(10,10) without its quarter (5,5)-(10,10), positive turning.
const Outline kL = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

Outline Shift(Outline o, float dx) {
  for (auto& p : o) p.first += dx;
  return o;
}

struct Built {
  std::unique_ptr<CHep> hep;
  CCourseData data;
  explicit Built(const std::vector<Outline>& outlines, bool withOB = true, float y = 0.0f)
      : hep(coursetest::Parse(coursetest::OBSection(outlines, y))) {
    data.Build(hep.get(), nullptr, withOB);
  }
};

}  // namespace

TEST(OBArea, SquareOrientationDecidesWhichSideIsOut) {
  struct Case {
    Outline points;
    int flag;
    bool insideOB, outsideOB;
  };
  const Case cases[] = {{kSquare, 1, true, false}, {kSquareReversed, 0, false, true}};
  for (const Case& c : cases) {
    Built b({c.points});
    ASSERT_EQ(b.data.GetOBAreaCount(), 1);
    const OBArea& area = b.data.GetOBArea(0);
    EXPECT_EQ(area.m_bFlag, c.flag);
    ASSERT_EQ(area.m_nPieceCount, 1);
    EXPECT_EQ(area.m_nVertexCount, 4);
    EXPECT_EQ(b.data.IsOB(At(5, 5)), c.insideOB);
    EXPECT_EQ(b.data.IsOB(At(10, 5)), c.insideOB) << "the edge counts as inside";
    EXPECT_EQ(b.data.IsOB(At(15, 5)), c.outsideOB);
    EXPECT_EQ(b.data.IsOB(At(-3, -3)), c.outsideOB);
  }
}

TEST(OBArea, StoredOutlineTurnsPositivelyWithWallsAndRaisedPieces) {
  Built b({kSquareReversed}, true, 4.0f);
  const OBArea& area = b.data.GetOBArea(0);
  // Stored in reverse list order: the first point is the last one listed.
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[0].x, 0.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[0].z, 0.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[1].x, 10.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[0].y, 34.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[2].y, -26.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[0].c[3].x, 0.0f);
  EXPECT_FLOAT_EQ(area.m_pWalls[3].c[1].z, 0.0f) << "the last wall closes the outline";
  EXPECT_FLOAT_EQ(area.m_pPieces[0].m_pVertex[0].y, 94.0f);
}

TEST(OBArea, TwoUnflaggedAreasLeaveBothInsidesInBounds) {
  Built b({kSquareReversed, Shift(kSquareReversed, 20)});
  ASSERT_EQ(b.data.GetOBAreaCount(), 2);
  EXPECT_FALSE(b.data.IsOB(At(5, 5)));
  EXPECT_FALSE(b.data.IsOB(At(25, 5)));
  EXPECT_TRUE(b.data.IsOB(At(15, 5)));
  EXPECT_TRUE(b.data.IsOB(At(-5, 50)));
}

TEST(OBArea, FlaggedAreaWinsOverUnflaggedOnes) {
  Built b({Shift(kSquareReversed, 20), {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, Shift(kSquareReversed, 0)});
  EXPECT_TRUE(b.data.IsOB(At(3, 3)));
  EXPECT_FALSE(b.data.IsOB(At(7, 7)));
}

TEST(OBArea, LShapeSplitsIntoTwoConvexPiecesWithTheNotchOutside) {
  Built b({kL});
  ASSERT_EQ(b.data.GetOBAreaCount(), 1);
  const OBArea& area = b.data.GetOBArea(0);
  EXPECT_EQ(area.m_bFlag, 1);
  ASSERT_EQ(area.m_nPieceCount, 2);
  EXPECT_EQ(area.m_pPieces[0].m_nCount, 4);
  EXPECT_EQ(area.m_pPieces[1].m_nCount, 4);
  EXPECT_FALSE(OBPiece_Contains(area.m_pPieces[0], At(7.5f, 7.5f)));
  EXPECT_FALSE(OBPiece_Contains(area.m_pPieces[1], At(7.5f, 7.5f)));
  EXPECT_FALSE(b.data.IsOB(At(7.5f, 7.5f)));
  for (const Vector4& p : {At(2, 2), At(8, 2), At(2, 8), At(5, 5)}) EXPECT_TRUE(b.data.IsOB(p));
}

TEST(OBArea, TriangleIsOnePieceAndShortPolygonsAreSkipped) {
  Built b({{{0, 0}, {3, 0}}, {{0, 0}, {10, 0}, {0, 10}}});
  ASSERT_EQ(b.data.GetOBAreaCount(), 1);
  EXPECT_EQ(b.data.GetOBArea(0).m_nPieceCount, 1);
  EXPECT_EQ(b.data.GetOBArea(0).m_pPieces[0].m_nCount, 3);
  EXPECT_TRUE(b.data.IsOB(At(2, 2)));
}

TEST(OBArea, EditCourseHasNoAreas) {
  Built b({kSquare}, false);
  EXPECT_EQ(b.data.GetOBAreaCount(), 0);
  EXPECT_FALSE(b.data.IsOB(At(5, 5)));
  EXPECT_FALSE(b.data.IsOB(At(500, 5)));
}

TEST(OBArea, MoreThanSixteenPolygonsAreCutWithOneReport) {
  std::vector<Outline> outlines;
  for (int i = 0; i < 20; ++i) outlines.push_back(Shift(kSquare, 20.0f * i));
  Reports reports;
  Built b(outlines);
  EXPECT_EQ(b.data.GetOBAreaCount(), 16);
  EXPECT_EQ(Reports::Count("OB areas beyond 16"), 1);
  EXPECT_TRUE(b.data.IsOB(At(15 * 20 + 5, 5)));
  EXPECT_FALSE(b.data.IsOB(At(16 * 20 + 5, 5)));
}

// A self-crossing outline with one net turn where no vertex passes the diagonal's side test: the
// split still ends, within n - 2 pieces.
TEST(OBArea, ReflexCornerWithoutAClearDiagonalStillSplits) {
  const Outline crossing = {{1, 4}, {5, 1}, {6, 2}, {3, 1}, {3, 0}, {0, 3}, {3, 3}, {5, 4}};
  Reports reports;
  Built b({crossing});
  ASSERT_EQ(b.data.GetOBAreaCount(), 1);
  const OBArea& area = b.data.GetOBArea(0);
  EXPECT_GE(area.m_nPieceCount, 2);
  EXPECT_LE(area.m_nPieceCount, 6);
  EXPECT_GE(Reports::Count("no clear diagonal"), 1);
  for (int i = 0; i < area.m_nPieceCount; ++i) EXPECT_GE(area.m_pPieces[i].m_nCount, 3);
}

TEST(OBArea, ReleaseEmptiesTheAreas) {
  Built b({kSquare, kL});
  b.data.Release();
  EXPECT_EQ(b.data.GetOBAreaCount(), 0);
  EXPECT_EQ(b.data.m_pHep, nullptr);
  EXPECT_EQ(b.data.m_bBuilt, 0);
  EXPECT_FALSE(b.data.IsOB(At(5, 5)));
}

// A point listed twice has no direction: it adds no turn instead of making the sum not a number
// (which would read as "turns negatively" and flip the area).
TEST(OBArea, RepeatedPointKeepsTheOrientation) {
  Built b({{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}});
  ASSERT_EQ(b.data.GetOBAreaCount(), 1);
  EXPECT_EQ(b.data.GetOBArea(0).m_bFlag, 1);
  EXPECT_TRUE(b.data.IsOB(At(5, 5)));
  EXPECT_FALSE(b.data.IsOB(At(15, 5)));
}

// An outline with more points than the area's 16-bit count holds is skipped with a report; the
// next one is still built.
TEST(OBArea, OutlineTooLongForTheCountIsSkipped) {
  CHep hep;
  auto* polygon = new HepPolygon;
  for (int i = 0; i <= INT16_MAX; ++i) {
    auto* point = new HepOBPoint;
    point->m_vPos = At(static_cast<float>(i), static_cast<float>(i % 2));
    polygon->m_Points.InsertAfter(polygon->m_Points.GetTail(), point);
  }
  hep.m_OBList.InsertAfter(nullptr, polygon);
  auto* square = new HepPolygon;
  for (const auto& p : kSquare) {
    auto* point = new HepOBPoint;
    point->m_vPos = At(p.first, p.second);
    square->m_Points.InsertAfter(square->m_Points.GetTail(), point);
  }
  hep.m_OBList.InsertAfter(hep.m_OBList.GetTail(), square);
  Reports reports;
  CCourseData data;
  data.Build(&hep, nullptr, true);
  EXPECT_EQ(data.GetOBAreaCount(), 1);
  EXPECT_EQ(Reports::Count("points skipped"), 1);
  EXPECT_TRUE(data.IsOB(At(5, 5)));
}
