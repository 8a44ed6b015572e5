// The edit commands on the work grid.
#include <gtest/gtest.h>

#include <memory>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

struct EditCommand : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

std::vector<int> Heights(EditedHole& hole, int c1, int r1, int c2, int r2) {
  std::vector<int> out;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) out.push_back(hole.At(c, r).m_sHeight);
  return out;
}

// The peak is smoothed in place, row by row: each point's new height enters the means after it.
TEST_F(EditCommand, SmoothWritesInPlace) {
  EditHole bytes;
  bytes.Heights(0, 0, 61, 159, 0).Heights(31, 80, 31, 80, 990);
  EditedHole hole(bytes);
  HoleEditCommandSmooth(CellCentre(31, 80), CellCentre(30, 79)).Exec(*hole);
  EXPECT_EQ(Heights(hole, 30, 79, 32, 81), (std::vector<int>{90, 130, 105, 142, 200, 48, 35, 45, 29}));
  EXPECT_EQ(Heights(hole, 29, 78, 33, 78), std::vector<int>(5, 0));
  EXPECT_EQ(hole.At(33, 80).m_sHeight, 0);
  EXPECT_EQ(hole.At(31, 82).m_sHeight, 0);
  // A flat area stays flat: the weights sum to 99.
  EditedHole flat;
  HoleEditCommandSmooth(CellCentre(10, 10), CellCentre(20, 30)).Exec(*flat);
  EXPECT_EQ(Heights(flat, 9, 9, 22, 32), std::vector<int>(14 * 24, 500));
}

// Rectangles reaching the grid's edge are clamped to it; points whose kernel leaves the grid keep
// their height.
TEST_F(EditCommand, RectanglesAtTheGridEdge) {
  EditedHole hole;
  hole.At(61, 159).m_sHeight = 900;
  HoleEditCommandSmooth(CellCentre(61, 159), CellCentre(59, 157)).Exec(*hole);
  EXPECT_EQ(hole.At(61, 159).m_sHeight, 900);
  EXPECT_EQ(hole.At(59, 157).m_sHeight, 500);
  HoleEditCommandSetHeight(CellCentre(61, 159), Vector4{-1000, 0, -1000, 1}, 4000).Exec(*hole);
  EXPECT_EQ(hole.At(0, 0).m_sHeight, 3750);
  EXPECT_EQ(hole.At(61, 159).m_sHeight, 3750);
  HoleEditCommandSetHeight(CellCentre(10, 10), CellCentre(11, 12), -5).Exec(*hole);
  EXPECT_EQ(Heights(hole, 10, 10, 12, 13), std::vector<int>(12, 0));
  EXPECT_EQ(hole.At(13, 10).m_sHeight, 3750);
}

TEST_F(EditCommand, RaiseFallsOffByCosine) {
  EditedHole hole;
  HoleEditCommandRaise(GridPoint(31, 80), 8.0f, 100.0f).Exec(*hole);
  EXPECT_EQ(hole.At(31, 80).m_sHeight, 600);
  EXPECT_EQ(hole.At(32, 80).m_sHeight, 570);
  EXPECT_EQ(hole.At(30, 79).m_sHeight, 544);
  EXPECT_EQ(hole.At(33, 80).m_sHeight, 500);  // the end of the falloff keeps its height
  EXPECT_EQ(hole.At(31, 78).m_sHeight, 500);
  EXPECT_EQ(hole.At(33, 81).m_sHeight, 500);
  // Radius 4 m: the four direct neighbours lie at the end of the falloff, the diagonals beyond it.
  EditedHole small;
  HoleEditCommandRaise(GridPoint(20, 20), 4.0f, -200.0f).Exec(*small);
  EXPECT_EQ(Heights(small, 19, 19, 21, 21), (std::vector<int>{500, 500, 500, 500, 300, 500, 500, 500, 500}));
  // The centre is the nearest grid point; heights stay within 0..3750.
  EditHole bytes;
  bytes.Heights(40, 40, 40, 40, 3700).Heights(50, 50, 50, 50, 30);
  EditedHole clamp(bytes);
  HoleEditCommandRaise(GridPoint(40, 40, 0), 2.0f, 100.0f).Exec(*clamp);
  HoleEditCommandRaise({GridPoint(50, 50).x + 1.9f, 0, GridPoint(50, 50).z - 1.9f, 1}, 2.0f, -100.0f)
      .Exec(*clamp);
  EXPECT_EQ(clamp.At(40, 40).m_sHeight, 3750);
  EXPECT_EQ(clamp.At(50, 50).m_sHeight, 0);
  // Near the grid's corner only points inside the grid change.
  HoleEditCommandRaise(GridPoint(0, 0), 12.0f, 10.0f).Exec(*clamp);
  EXPECT_EQ(clamp.At(0, 0).m_sHeight, 510);
}

TEST_F(EditCommand, LevelSetsEveryAreaToItsMean) {
  EditHole bytes;
  // A tee ground at 10 m (cells 10..12 x 10..11, heights 400 and 600 around a mean of 500)...
  bytes.Paint(10, 10, 12, 11, EditHole::kTeeground).Heights(10, 10, 12, 10, 400).Heights(10, 11, 12, 11, 600);
  // ...and a second one, apart, at 20 m.
  bytes.Paint(30, 30, 30, 30, EditHole::kTeeground).Heights(30, 30, 30, 30, 1000);
  EditedHole hole(bytes);
  HoleEditCommandLevel(SURFACE_TEEGROUND).Exec(*hole);
  EXPECT_EQ(Heights(hole, 10, 10, 13, 12), std::vector<int>(12, 600));
  EXPECT_EQ(hole.At(14, 10).m_sHeight, 500);
  EXPECT_EQ(Heights(hole, 30, 30, 31, 31), std::vector<int>(4, 1100));
  // A pond's flat part reaches a point further left and right and two below.
  EditHole pond;
  pond.Paint(20, 20, 20, 20, EditHole::kBarepond).Heights(20, 20, 20, 20, 300);
  EditedHole wet(pond);
  HoleEditCommandLevel(SURFACE_BAREPOND).Exec(*wet);
  EXPECT_EQ(Heights(wet, 19, 19, 21, 22), std::vector<int>(12, 300));
  EXPECT_EQ(wet.At(20, 23).m_sHeight, 500);
  EXPECT_EQ(wet.At(22, 20).m_sHeight, 500);
}

TEST_F(EditCommand, PaintKeepsARingOfRoughForSomeKinds) {
  EditHole bytes;
  bytes.Paint(2, 2, 59, 157, EditHole::kFairway);
  EditedHole hole(bytes);
  HoleEditCommandPaint(CellCentre(30, 50), CellCentre(30, 50), SURFACE_CARTWAY, false).Exec(*hole);
  int rough = 0;
  for (int r = 49; r <= 51; ++r)
    for (int c = 29; c <= 31; ++c) rough += hole.At(c, r).Kind() == SURFACE_ROUGH;
  EXPECT_EQ(rough, 8);
  EXPECT_EQ(hole.At(30, 50).Kind(), SURFACE_CARTWAY);
  EXPECT_EQ(hole.At(32, 50).Kind(), SURFACE_FAIRWAY);
  // A bunker over a pond's edge turns the pond cells of its margin into rough, nothing else.
  HoleEditCommandPaint(CellCentre(10, 10), CellCentre(14, 14), SURFACE_BAREPOND, false).Exec(*hole);
  HoleEditCommandPaint(CellCentre(15, 10), CellCentre(17, 12), SURFACE_BANKER, false).Exec(*hole);
  EXPECT_EQ(hole.At(14, 11).Kind(), SURFACE_ROUGH);
  EXPECT_EQ(hole.At(13, 11).Kind(), SURFACE_BAREPOND);
  EXPECT_EQ(hole.At(15, 11).Kind(), SURFACE_BANKER);
  EXPECT_EQ(hole.At(18, 11).Kind(), SURFACE_FAIRWAY);  // other margin cells stay
  EXPECT_EQ(hole.At(16, 13).Kind(), SURFACE_FAIRWAY);
  EXPECT_EQ(hole.At(16, 11).Kind(), SURFACE_BANKER);
  // A green keeps no ring; the rectangle is clamped to columns 1..60 and rows 1..158.
  HoleEditCommandPaint({-1000, 0, -1000, 1}, CellCentre(3, 3), SURFACE_GREEN, false).Exec(*hole);
  EXPECT_EQ(hole.At(1, 1).Kind(), SURFACE_GREEN);
  EXPECT_EQ(hole.At(0, 0).Kind(), SURFACE_ROUGH);
  EXPECT_EQ(hole.At(4, 4).Kind(), SURFACE_FAIRWAY);
  // The kind bits only: heights and the rest of the cell word stay.
  hole.At(40, 40).SetEdge(5, 3, 1, 2);
  HoleEditCommandPaint(CellCentre(40, 40), CellCentre(40, 40), SURFACE_GREEN, false).Exec(*hole);
  EXPECT_EQ(hole.At(40, 40).Pattern(), 5);
  EXPECT_EQ(hole.At(40, 40).m_sHeight, 500);
  // With the flag the regions are analysed.
  HoleEditCommandPaint(CellCentre(45, 45), CellCentre(45, 45), SURFACE_ROUGH, true).Exec(*hole);
  EXPECT_EQ(hole.At(45, 45).Pattern(), 23);
}

TEST_F(EditCommand, SmoothFairwayTouchesOnlyFairwayCorners) {
  EditHole bytes;
  bytes.Paint(20, 20, 21, 21, EditHole::kFairway).Heights(0, 0, 61, 159, 0).Heights(20, 20, 22, 22, 990);
  EditedHole hole(bytes);
  HoleEditCommandSmoothFairway().Exec(*hole);
  EXPECT_LT(hole.At(20, 20).m_sHeight, 990);
  EXPECT_LT(hole.At(22, 22).m_sHeight, 990);
  EXPECT_GT(hole.At(21, 21).m_sHeight, 0);
  // Points that are corners of rough cells only keep their height.
  EXPECT_EQ(hole.At(23, 22).m_sHeight, 0);
  EXPECT_EQ(hole.At(19, 19).m_sHeight, 0);
}

// Undo exchanges the grids, so a second undo redoes; with the clear flag there is nothing left to redo.
TEST_F(EditCommand, UndoCommandAndTheCommandBase) {
  EditedHole hole;
  WorkCell* undo = NewWorkGrid();
  hole->AttachUndo(undo);
  hole->SaveUndo();
  hole.At(5, 5).m_sHeight = 1;
  HoleEditCommandUndo(false).Exec(*hole);
  EXPECT_EQ(hole.At(5, 5).m_sHeight, 500);
  EXPECT_EQ(hole->m_bUndo, 1);
  HoleEditCommandUndo(true).Exec(*hole);
  EXPECT_EQ(hole.At(5, 5).m_sHeight, 1);
  EXPECT_EQ(hole->m_bUndo, 0);
  HoleEditCommandUndo(false).Exec(*hole);
  EXPECT_EQ(hole.At(5, 5).m_sHeight, 1);
  DeleteWorkGrid(undo);

  // Without a work grid no command does anything.
  EditedHole bare(EditHole(), false);
  HoleEditCommandSetHeight(CellCentre(10, 10), CellCentre(20, 20), 0).Exec(*bare);
  HoleEditCommandPaint(CellCentre(10, 10), CellCentre(20, 20), SURFACE_GREEN, true).Exec(*bare);
  HoleEditCommandUpdateRegion().Exec(*bare);
  EXPECT_EQ(bare.At(15, 15).m_sHeight, 500);
  EXPECT_EQ(bare.At(15, 15).Kind(), SURFACE_ROUGH);
  EXPECT_EQ(bare->m_usCell[15 + 62 * 15], HOLE_DEFAULT_CELL);

  // A command notes the holder's current course and hole.
  CGameState state;
  EditCourseSet set;
  set.m_nCourse = 1;
  set.m_nHole = 12;
  state.m_pEditCourseSet = &set;
  g_pGameState = &state;
  HoleEditCommandRefresh refresh;
  EXPECT_EQ(refresh.m_nCourse, 1);
  EXPECT_EQ(refresh.m_nHole, 12);
  g_pGameState = nullptr;
}

}  // namespace
