// The region analysis: labels, outlines, islands, small-region templates, the border classification
// and the out-of-bounds areas of hard rough.
#include <gtest/gtest.h>

#include <vector>

#include "CourseEdit/hep/hep.h"
#include "EditedHole.h"
#include "HoleEdit/region/RegionWork.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

struct RegionAnalysis : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// The playable area all fairway, then the given paint on top.
EditHole Fairway() {
  EditHole bytes;
  bytes.Paint(2, 2, 59, 157, EditHole::kFairway);
  return bytes;
}

struct Edge {
  int pattern, orientation, a, b;
  bool operator==(const Edge&) const = default;
};
Edge EdgeOf(const WorkCell& cell) { return {cell.Pattern(), cell.Orientation(), cell.KindA(), cell.KindB()}; }
std::ostream& operator<<(std::ostream& os, const Edge& e) {
  return os << "{P " << e.pattern << " o " << e.orientation << " A " << e.a << " B " << e.b << "}";
}

TEST_F(RegionAnalysis, OneCellInAnotherKind) {
  // Rough in fairway: the 1 x 1 template, kept although rough ranks below fairway (one kind around).
  EditedHole alone(Fairway().Paint(30, 80, 30, 80, EditHole::kRough));
  alone->AnalyseRegions();
  EXPECT_EQ(EdgeOf(alone.At(30, 80)), (Edge{23, 0, SURFACE_ROUGH, SURFACE_FAIRWAY}));
  // Touching a green as well: two kinds around, so the priority rules and the cell is plain.
  EditedHole touching(
      Fairway().Paint(31, 78, 36, 82, EditHole::kGreen).Paint(30, 80, 30, 80, EditHole::kRough));
  touching->AnalyseRegions();
  EXPECT_EQ(EdgeOf(touching.At(30, 80)), (Edge{0, 0, SURFACE_ROUGH, SURFACE_ROUGH}));
  // A cell inside a pond is an island of one cell: matched with priority 0, so it keeps its edge.
  EditedHole island(
      Fairway().Paint(25, 75, 35, 85, EditHole::kBarepond).Paint(30, 80, 30, 80, EditHole::kRough));
  island->AnalyseRegions();
  EXPECT_EQ(EdgeOf(island.At(30, 80)), (Edge{23, 0, SURFACE_ROUGH, SURFACE_BAREPOND}));
  // Interior cells are plain, with their own kind on both sides.
  EXPECT_EQ(EdgeOf(island.At(27, 77)), (Edge{0, 0, SURFACE_BAREPOND, SURFACE_BAREPOND}));
  EXPECT_EQ(EdgeOf(island.At(10, 40)), (Edge{0, 0, SURFACE_FAIRWAY, SURFACE_FAIRWAY}));
}

TEST_F(RegionAnalysis, TwoByTwoSquareTurnsTheCorner) {
  EditedHole hole(Fairway().Paint(30, 80, 31, 81, EditHole::kRough));
  hole->AnalyseRegions();
  EXPECT_EQ(EdgeOf(hole.At(30, 80)), (Edge{1, 0, SURFACE_ROUGH, SURFACE_FAIRWAY}));
  EXPECT_EQ(EdgeOf(hole.At(31, 80)), (Edge{1, 1, SURFACE_ROUGH, SURFACE_FAIRWAY}));
  EXPECT_EQ(EdgeOf(hole.At(30, 81)), (Edge{1, 3, SURFACE_ROUGH, SURFACE_FAIRWAY}));
  EXPECT_EQ(EdgeOf(hole.At(31, 81)), (Edge{1, 2, SURFACE_ROUGH, SURFACE_FAIRWAY}));
}

// Along a straight top side each cell gets the straight piece turned once (pattern 3), or its
// variant (pattern 28) where column + row of the playable area is a multiple of 12.
TEST_F(RegionAnalysis, StraightSidesAlternateWithTheirVariant) {
  EditedHole hole(Fairway().Paint(12, 52, 42, 62, EditHole::kGreen));
  hole->AnalyseRegions();
  int variants = 0;
  for (int c = 16; c <= 38; ++c) {
    const int pc = c - 2, pr = 50;
    const int pattern = (pc + pr) % 12 == 0 ? 28 : 3;
    variants += pattern == 28;
    EXPECT_EQ(EdgeOf(hole.At(c, 52)), (Edge{pattern, 1, SURFACE_GREEN, SURFACE_FAIRWAY})) << c;
    EXPECT_EQ(hole.At(c, 53).Pattern(), 0) << c;
  }
  EXPECT_EQ(variants, 2);
  // Outputs never go to the ring row above the playable area.
  EditedHole full(Fairway());
  full->AnalyseRegions();
  for (int c = 1; c < GRID_COLUMNS - 1; ++c)
    EXPECT_EQ(full.At(c, 1).m_uWord, static_cast<std::uint32_t>(SURFACE_NONE)) << c;
}

// A 3-wide, 4-long area at playable columns 10-12, rows 20-23: 15 corners clockwise from its top
// left, the last repeating the first.
TEST_F(RegionAnalysis, OutlineRunsClockwise) {
  EditedHole hole(EditHole().Paint(12, 22, 14, 25, EditHole::kHardRough));
  hole->SetSize(232, 624);
  RegionWork work(2, 2, 58, 156);
  ASSERT_EQ(hole->LabelRegions(work, hole.Grid(), true), 1);
  hole->TraceOutlines(work, hole.Grid(), 1, 0);
  const std::vector<std::pair<int, int>> expected = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {13, 21},
                                                     {13, 22}, {13, 23}, {13, 24}, {12, 24}, {11, 24},
                                                     {10, 24}, {10, 23}, {10, 22}, {10, 21}, {10, 20}};
  ASSERT_EQ(work.m_Starts[1] - work.m_Starts[0], 15);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(work.m_Outline[i].c, expected[i].first) << i;
    EXPECT_EQ(work.m_Outline[i].r, expected[i].second) << i;
  }
  const RegionRecord& r = work.m_Regions[0];
  EXPECT_EQ((std::vector<int>{r.m_sX, r.m_sY, r.m_sW, r.m_sH}), (std::vector<int>{10, 20, 3, 4}));
  EXPECT_EQ(r.m_uKind, static_cast<std::uint32_t>(SURFACE_HARD_ROUGH));
  EXPECT_EQ(r.m_ucSurroundKind, SURFACE_ROUGH);
  EXPECT_EQ(r.m_bSurrounded, 1);
}

// Corner to corner: two regions stay apart (4-connected labels), but one region that touches itself
// at a corner is traced as one outline through that corner.
TEST_F(RegionAnalysis, CornersJoinOutlinesNotRegions) {
  EditedHole two(EditHole().Paint(20, 20, 20, 20, EditHole::kGreen).Paint(21, 21, 21, 21, EditHole::kGreen));
  RegionWork apart(2, 2, 58, 156);
  EXPECT_EQ(two->LabelRegions(apart, two.Grid(), false), 3);  // the rough, and two greens

  // Playable cells (10..12, 30) (12, 31..32) (11, 32) and (10, 31): a ring around (11, 31) whose
  // cells (10, 31) and (11, 32) meet only at the corner point (11, 32).
  EditHole bytes;
  bytes.Paint(12, 32, 14, 32, EditHole::kGreen)
      .Paint(14, 33, 14, 34, EditHole::kGreen)
      .Paint(13, 34, 13, 34, EditHole::kGreen)
      .Paint(12, 33, 12, 33, EditHole::kGreen);
  EditedHole hole(bytes);
  RegionWork work(2, 2, 58, 156);
  TestLog log;
  const int count = hole->LabelRegions(work, hole.Grid(), false);
  hole->TraceOutlines(work, hole.Grid(), count, 0);
  int greens = 0;
  for (int k = 0; k < count; ++k) {
    if (work.m_Regions[k].m_uKind != SURFACE_GREEN) continue;
    ++greens;
    const int first = work.m_Starts[k], last = work.m_Starts[k + 1] - 1;
    EXPECT_EQ(work.m_Outline[first].c, work.m_Outline[last].c);
    EXPECT_EQ(work.m_Outline[first].r, work.m_Outline[last].r);
    int pinch = 0;
    for (int i = first; i < last; ++i) pinch += work.m_Outline[i].c == 11 && work.m_Outline[i].r == 32;
    // Outside round the ring, through the pinch once, never along the enclosed cell's sides: 12 sides.
    EXPECT_EQ(pinch, 1);
    EXPECT_EQ(last - first + 1, 13);
  }
  EXPECT_EQ(greens, 1);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(RegionAnalysis, HardRoughBecomesOutOfBoundsAreas) {
  struct Case {
    const char* what;
    EditHole bytes;
    std::vector<Vector4> points;
  } const cases[] = {
      {"3 x 4",
       EditHole().Paint(12, 22, 14, 25, EditHole::kHardRough).Heights(12, 22, 15, 26, 1000),
       {{-68, 20, -232, 1}, {-64, 20, -220, 1}, {-76, 20, -216, 1}}},
      {"3 x 3", EditHole().Paint(12, 22, 14, 24, EditHole::kHardRough), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditedHole hole(c.bytes);
    CHep hep;
    hole->BuildOBAreas(hep);
    ASSERT_EQ(hep.m_OBList.GetCount(), c.points.empty() ? 0 : 1);
    if (c.points.empty()) continue;
    const auto* area = static_cast<const HepPolygon*>(hep.m_OBList.GetHead());
    ASSERT_EQ(area->m_Points.GetCount(), static_cast<int>(c.points.size()));
    const CLinkNode* node = area->m_Points.GetHead();
    for (const Vector4& p : c.points) {
      const auto* point = static_cast<const HepOBPoint*>(node);
      EXPECT_EQ(point->m_vPos.x, p.x);
      EXPECT_FLOAT_EQ(point->m_vPos.y, p.y);
      EXPECT_EQ(point->m_vPos.z, p.z);
      EXPECT_EQ(point->m_vPos.w, 1.0f);
      EXPECT_EQ(point->m_nPile, 1);
      node = node->next;
    }
    hep.Release();
  }
}

// 434 areas of 3 x 4 cells would give three points each: the first 84 areas carry 250 points in all,
// the last of them only one.
TEST_F(RegionAnalysis, OutOfBoundsPointsStopAt250) {
  EditHole bytes;
  for (int c = 2; c + 2 < 60; c += 4)
    for (int r = 2; r + 3 < 158; r += 5) bytes.Paint(c, r, c + 2, r + 3, EditHole::kHardRough);
  EditedHole hole(bytes);
  CHep hep;
  hole->BuildOBAreas(hep);
  int points = 0;
  for (CLinkNode* area = hep.m_OBList.GetHead(); area; area = area->next)
    points += static_cast<HepPolygon*>(area)->m_Points.GetCount();
  EXPECT_EQ(points, 250);
  EXPECT_EQ(hep.m_OBList.GetCount(), 84);
  EXPECT_EQ(static_cast<HepPolygon*>(hep.m_OBList.GetTail())->m_Points.GetCount(), 1);
  hep.Release();
  // Without a work grid nothing is added.
  EditedHole bare(bytes, false);
  CHep none;
  bare->BuildOBAreas(none);
  EXPECT_EQ(none.m_OBList.GetCount(), 0);
}

// A chequer makes every playable cell a region of its own: 9,048 outlines of five points, more than
// the original list held; each inner cell is the one-cell piece towards the other kind.
TEST_F(RegionAnalysis, ChequerHole) {
  EditedHole hole(EditHole::Chequer(EditHole::kFairway, EditHole::kRough));
  RegionWork work(2, 2, 58, 156);
  ASSERT_EQ(hole->LabelRegions(work, hole.Grid(), false), 58 * 156);
  hole->TraceOutlines(work, hole.Grid(), 58 * 156, 0);
  EXPECT_EQ(work.m_Outline.size(), 5u * 58 * 156);
  hole->AnalyseRegions();
  for (int r = 3; r < 157; ++r)
    for (int c = 3; c < 59; ++c) {
      const int own = (c + r) % 2 ? SURFACE_ROUGH : SURFACE_FAIRWAY, other = own ^ 1;
      ASSERT_EQ(EdgeOf(hole.At(c, r)), (Edge{23, 0, own, other})) << c << "," << r;
    }
}

// Every kind of the varied fixture hole gets analysed; the cells on the borders carry edges, and the
// pond's island keeps its own kind on side A.
TEST_F(RegionAnalysis, VariedHole) {
  EditedHole hole(EditHole::Varied());
  hole->AnalyseRegions();
  int edges = 0;
  for (int r = 2; r < 158; ++r)
    for (int c = 2; c < 60; ++c) {
      const WorkCell& cell = hole.At(c, r);
      ASSERT_LE(cell.Pattern(), EDGE_PATTERN_COUNT);
      edges += cell.Pattern() != 0;
      if (cell.Pattern() == 0) ASSERT_EQ(cell.KindA(), cell.KindB()) << c << "," << r;
    }
  EXPECT_GT(edges, 300);
  EXPECT_EQ(hole->GetEdgePattern(hole->m_vPin), 0);
  EXPECT_EQ(hole.At(8, 100).Pattern(), 23);  // the one-cell bunker
  EXPECT_EQ(hole.At(8, 100).KindB(), SURFACE_ROUGH);
  // Analysing again gives the same cells.
  std::vector<std::uint32_t> first(GRID_CELLS);
  for (int i = 0; i < GRID_CELLS; ++i) first[i] = hole.Grid()[i].m_uWord;
  hole->AnalyseRegions();
  for (int i = 0; i < GRID_CELLS; ++i) ASSERT_EQ(hole.Grid()[i].m_uWord, first[i]) << i;
}

}  // namespace
