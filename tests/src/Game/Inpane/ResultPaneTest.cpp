// The shot result pane: the timelines of a rising, a tumbling and the wobbling message, the
// over-par text from its placement tables in the pane's own list, EXTRA HOLE's colours and the
// culling of letters wholly off the screen.
#include "Game/Inpane/Sub/InpaneResult.h"

#include <cmath>

#include "Game/GameData/MasterData.h"
#include "MessagePaneFixture.h"

namespace {

class ResultPane : public MessagePanes {
 protected:
  void SetUp() override {
    MessagePanes::SetUp();
    pane_ = static_cast<CInpaneResult*>(mgr_->m_pResult);
    ASSERT_NE(pane_, nullptr);
  }
  // The clock at the frame the message ends (its id turns -1), or -1 within the limit.
  int RunToEnd(int id, int phaseWatch, int* phaseAt) {
    mgr_->SetResultMessage(id);
    Step(pane_);
    for (int frame = 0; frame < 400; ++frame) {
      Step(pane_);
      if (phaseAt && *phaseAt < 0 && pane_->m_nPhase == phaseWatch) *phaseAt = pane_->m_nClock;
      if (pane_->m_nMessage == -1) return pane_->m_nClock;
    }
    return -1;
  }
  CInpaneResult* pane_ = nullptr;
};

TEST_F(ResultPane, TimelinesOfRisingTumblingAndWobblingMessages) {
  const struct {
    int id, T, phase, phaseAt, end;
  } cases[] = {
      {8, 65, 2, -1, 205},    // BIRDIE rises and ends at rest
      {9, 100, 2, 101, 301},  // WATER HAZARD tumbles
      {4, 86, 1, 103, 287},   // NICE SHOT! flies out after the wobble
  };
  for (const auto& c : cases) {
    mgr_->SetResultMessage(-1);
    int phaseAt = -1;
    const int end = RunToEnd(c.id, c.phase, &phaseAt);
    EXPECT_EQ(pane_->m_nHoldEnd, c.T) << c.id;
    EXPECT_EQ(phaseAt, c.phaseAt) << c.id;
    EXPECT_EQ(end, c.end) << c.id;
    EXPECT_TRUE(mgr_->IsResultIdle());
  }
}

TEST_F(ResultPane, BirdieRises80PixelsAfterLanding) {
  mgr_->SetResultMessage(8);
  Step(pane_);
  while (pane_->m_nClock < 65) Step(pane_);
  const float landed = support::PrimVertex(pane_->m_pPoly[0], 0).y;
  while (pane_->m_nClock < 95) Step(pane_);
  EXPECT_NEAR(support::PrimVertex(pane_->m_pPoly[0], 0).y, landed - 80.0f, 0.2f);
}

TEST_F(ResultPane, TheExclamationMarkSwingsToMinus50DegreesAt88) {
  mgr_->SetResultMessage(4);
  Step(pane_);
  while (pane_->m_nClock < 88) Step(pane_);
  // Letter 8 ("!") is the ninth quad: its top-left and top-right corners.
  const auto tl = support::PrimVertex(pane_->m_pPoly[0], 6 * 8),
             tr = support::PrimVertex(pane_->m_pPoly[0], 6 * 8 + 2);
  EXPECT_NEAR(std::atan2(tr.y - tl.y, tr.x - tl.x) * 180.0f / 3.14159265f, -50.0f, 1.0f);
}

TEST_F(ResultPane, OverParTextFromThePlacementTablesInThePanesOwnList) {
  const struct {
    int over;
    std::int16_t cells[3];
    std::int16_t xs[3];
    int count;
  } cases[] = {
      {7, {CELL_PLUS, CELL_THREE + 4, 0}, {15, -15, 0}, 2},
      {12, {CELL_PLUS, 8, 25}, {25, 2, -24}, 3},  // the 1 and 2 with the I and Z cells
      {40, {CELL_PLUS, CELL_THREE + 1, 14}, {35, 2, -30}, 3},
      {150, {CELL_PLUS, CELL_THREE + 6, CELL_THREE + 6}, {35, 2, -32}, 3},  // held at 99
      {-3, {CELL_PLUS, 14, 0}, {15, -15, 0}, 2},                            // held at 0
  };
  const int par = MasterData::GetHolePar(Round().m_ucCourse, 0);
  for (const auto& c : cases) {
    state_->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(par + c.over);
    mgr_->SetResultMessage(-1);
    mgr_->SetResultMessage(33);
    EXPECT_EQ(pane_->m_nMessage, CInpaneResult::kOverPar);
    EXPECT_FLOAT_EQ(pane_->m_fLetterScale, 1.2f);
    ASSERT_EQ(LetterCount(pane_->Letters()), c.count) << c.over;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(pane_->Letters()[i].cell, c.cells[i]) << c.over << " " << i;
      EXPECT_EQ(pane_->Letters()[i].x, c.xs[i]) << c.over << " " << i;
    }
  }
  // A second pane keeps its own text.
  CInpaneResult other;
  other.BuildOverPar(7);
  pane_->BuildOverPar(12);
  EXPECT_EQ(LetterCount(other.m_OverPar), 2);
  EXPECT_EQ(LetterCount(pane_->m_OverPar), 3);
}

TEST_F(ResultPane, SevenOverIsDrawnAt1Point8TimesTheCellSize) {
  const int par = MasterData::GetHolePar(Round().m_ucCourse, 0);
  state_->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(par + 7);
  mgr_->SetResultMessage(30);
  Step(pane_);
  while (pane_->m_nClock < 60) Step(pane_);
  const CMenuPoly& poly = pane_->m_pPoly[0];
  EXPECT_NEAR(support::PrimVertex(poly, 5).x - support::PrimVertex(poly, 0).x, 38.0f * 1.8f, 0.2f);
}

TEST_F(ResultPane, ExtraHoleTakesItsKindColoursAtThreeQuarterSize) {
  mgr_->SetResultMessage(13);
  EXPECT_FLOAT_EQ(pane_->m_fLetterScale, 0.75f);
  EXPECT_EQ(pane_->m_nEndFrame, pane_->m_nHoldEnd + 200);
  for (int kind : {0, 2}) {
    const CColor got = pane_->GetLetterColor(0.5f, kind), want = LetterKindColor(kind, 0.5f);
    EXPECT_EQ(got.ToPacked(), want.ToPacked()) << kind;
  }
}

TEST_F(ResultPane, AQuadWhollyOffTheScreenGivesItsTrianglesToTheNextLetter) {
  mgr_->SetResultMessage(0);
  Step(pane_);
  CMenuPoly& poly = pane_->m_pPoly[0];
  const float cell[4] = {1, 1, 48, 44};
  auto quad = [](float x0, float y0, float x1, float y1, Vector4 out[4]) {
    out[0] = {x0, y0, 0, 1};
    out[1] = {x1, y0, 0, 1};
    out[2] = {x0, y1, 0, 1};
    out[3] = {x1, y1, 0, 1};
  };
  Vector4 off[4], edge[4], on[4];
  quad(-400, 0, -321, 40, off);
  quad(-400, 0, -320, 40, edge);  // touches the edge: drawn
  quad(10, 10, 50, 50, on);
  const CColor white(255, 255, 255, 255);
  EXPECT_EQ(pane_->PutLetterQuad(&poly, off, cell, white, 0), 0);
  EXPECT_EQ(poly.m_nDrawCount, 0);
  EXPECT_EQ(pane_->PutLetterQuad(&poly, on, cell, white, 0), 1);
  EXPECT_NEAR(support::PrimVertex(poly, 0).x, 10.0f, 0.1f);
  EXPECT_EQ(pane_->PutLetterQuad(&poly, edge, cell, white, 1), 2);
  EXPECT_EQ(poly.m_nDrawCount, 4);
}

}  // namespace
