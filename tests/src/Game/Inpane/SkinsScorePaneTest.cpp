// The skins board: the round's hole count on creation, the windows of two players, the pot and the
// data font's fixed ones.
#include <memory>

#include "Game/Inpane/Ex/InpaneSkinsScore.h"
#include "ScoreBoardFixture.h"

namespace {

// Runs the skins board on the shared score board set-up, with the round put into skins mode before
// a board exists. Tests set the round and player values first, since constructing the board
// already acts on the round; Open then creates, loads and shows it and steps it until it stands
// open. One more step draws the state that the checks read from its sprites and polygons.
class SkinsPane : public ScoreBoards {
 protected:
  void SetUp() override {
    ScoreBoards::SetUp();
    Round().m_nGameMode = GAMEMODE_SKINS;
  }
  void TearDown() override {
    // The board is released before the base takes down the set-up it was created on.
    board_.reset();
    ScoreBoards::TearDown();
  }
  void Open() {
    board_ = std::make_unique<CInpaneSkinsScore>();
    board_->Load();
    board_->Show();
    // The limit of 80 steps turns a board that never opens into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 80 && board_->m_nState != CInpaneCore::STATE_OPEN; ++i) Step(board_.get());
    ASSERT_EQ(board_->m_nState, CInpaneCore::STATE_OPEN);
  }
  std::unique_ptr<CInpaneSkinsScore> board_;
};

TEST_F(SkinsPane, CreatingTheBoardTurnsOddHoleCountsInto18) {
  for (auto [holes, kept] : {std::pair{12, 18}, {9, 9}, {3, 3}}) {
    Round().m_ucHoleCount = static_cast<std::uint8_t>(holes);
    // The constructor alone rewrites the count in the round, with no Load or Show needed.
    CInpaneSkinsScore board;
    EXPECT_EQ(Round().m_ucHoleCount, kept) << holes;
  }
}

TEST_F(SkinsPane, TwoPlayersSitInTheUpperWindows) {
  Round().m_ucPlayerCount = 2;
  state_->m_aPlayer[1].m_sCharaId = 3;
  Open();
  Step(board_.get());
  // Windows 0 and 2 are sprites 2 and 4, and sprites 6 to 9 repeat the same pattern.
  for (auto [sprite, shown] :
       {std::pair{2, true}, {3, false}, {4, true}, {5, false}, {6, true}, {7, false}, {8, true}, {9, false}})
    EXPECT_EQ(Shown(board_->m_pSprite[sprite]), shown) << sprite;
  EXPECT_NEAR(Left(board_->m_pSprite[2]), 32.0f, 0.01f);
  EXPECT_NEAR(Left(board_->m_pSprite[4]), 352.0f, 0.01f);
}

TEST_F(SkinsPane, APotOfNothingHidesItsCaption) {
  Round().m_nSkinsPot = 0;
  Open();
  Step(board_.get());
  EXPECT_FALSE(Shown(board_->m_pSprite[1]));
  // Only the player's points.
  EXPECT_EQ(board_->m_pPoly[2].m_nDrawCount, 2);
  Round().m_nSkinsPot = 300;
  // The pot is read again on each step, so a change shows without reopening the board.
  Step(board_.get());
  EXPECT_TRUE(Shown(board_->m_pSprite[1]));
  EXPECT_EQ(board_->m_pPoly[2].m_nDrawCount, 4 + 2);
}

TEST_F(SkinsPane, PointsLayOutInNineteenPixelCellsWithFixedOnes) {
  Open();
  CMenuPoly& prim = board_->m_pPoly[2];
  const int n = board_->PutDataText(&prim, 100.0f, 0.0f, "1000P", 0, 2, 1.0f, true);
  ASSERT_EQ(n, 5);
  // 112 pixels in all: four 19-pixel cells and the 36-pixel "P"; the "1" stands 8 in from its cell.
  EXPECT_NEAR(support::PrimVertex(prim, 0).x, 100.0f - 112.0f + 8.0f, 0.1f);
  EXPECT_NEAR(support::PrimVertex(prim, 1).x, 100.0f - 112.0f + 19.0f, 0.1f);
  // Each character takes two vertices, so 8 and 9 are the left and right edges of the fifth, the
  // "P", which ends exactly at the given x of 100.
  EXPECT_NEAR(support::PrimVertex(prim, 8).x, 100.0f - 36.0f, 0.1f);
  EXPECT_NEAR(support::PrimVertex(prim, 9).x, 100.0f, 0.1f);
}

}  // namespace
