// The tournament ranking: where it opens in the field, places and arrows of the rows, the buttons,
// and a field shorter than the board.
#include <memory>

#include "Game/Inpane/Ex/InpaneRanking.h"
#include "ScoreBoardFixture.h"

namespace {

class RankingPane : public ScoreBoards {
 protected:
  void SetUp() override {
    ScoreBoards::SetUp();
    // The mode is set before the board is made, and the board goes before the base fixture takes
    // down what it draws with.
    Round().m_nGameMode = GAMEMODE_TOURNAMENT;
    board_ = std::make_unique<CInpaneRanking>();
  }
  void TearDown() override {
    board_.reset();
    ScoreBoards::TearDown();
  }
  // A tournament whose field has n entrants, the player's own last; the order puts the player at
  // order position `at`, the others after each other; places follow the order.
  int Field(int n, int at) {
    // Returns -1 when no tournament has a field of n; callers assert on the result before they
    // open the board.
    int t = -1;
    for (int i = 0; i < MASTER_TOURNAMENTS && t < 0; ++i)
      if (MasterData::GetTournamentFieldSize(i) == n) t = i;
    if (t < 0) return -1;
    Round().m_ucTournament = static_cast<std::uint8_t>(t);
    int other = 0;
    for (int i = 0; i < n; ++i) {
      // The player is entrant n - 1 and the rest keep their order. Field(30, 7) puts entrants 0 to
      // 6 first, then 29, then 7 to 28.
      const int e = i == at ? n - 1 : other++;
      Round().m_aucEntrantFlag[i] = static_cast<std::uint8_t>(e);
      Round().m_aField[e].m_ucPlace = static_cast<std::uint8_t>(i + 1);
      // Equal places mean no change, so a test alters only the rows whose arrow it wants.
      Round().m_aField[e].m_ucPrevPlace = static_cast<std::uint8_t>(i + 1);
      Round().m_aField[e].m_ucOpponent = static_cast<std::uint8_t>(e % 20);
    }
    return t;
  }
  // The function returns void because ASSERT_EQ leaves it with a plain return.
  void Open() {
    board_->Load();
    board_->Show();
    for (int i = 0; i < 80 && board_->m_nState != CInpaneCore::STATE_OPEN; ++i) Frame();
    ASSERT_EQ(board_->m_nState, CInpaneCore::STATE_OPEN);
  }
  std::vector<QueuedText> Frame() {
    // Both text layers are emptied before the step, so the result holds this frame's texts alone.
    board_->m_pText[1].ClearEntries();
    board_->m_pText[0].ClearEntries();
    Step(board_.get());
    return Queued(board_->m_pText[1]);
  }
  std::unique_ptr<CInpaneRanking> board_;
};

TEST_F(RankingPane, ThePlayersEntrantStandsFifthWhereTheFieldAllows) {
  // The scroll is the player's position less four, kept within 0 and 30 - 10 = 20: 7 gives 3, 1
  // would give -3 and stops at 0, 29 would give 25 and stops at 20.
  for (auto [at, scroll] : {std::pair{7, 3}, {1, 0}, {29, 20}}) {
    ASSERT_GE(Field(30, at), 0);
    Open();
    EXPECT_EQ(board_->m_nScroll, scroll) << at;
    EXPECT_EQ(board_->m_nScrollMax, 20);
    board_->Hide();
  }
}

TEST_F(RankingPane, TiedScoresShareAPlaceAndSuffixesFollowThePlace) {
  ASSERT_GE(Field(30, 29), 0);
  // Two entrants share place 2 and the next is fourth, so "2nd" must be found twice and "3rd" not
  // at all.
  const int places[4] = {1, 2, 2, 4};
  for (int i = 0; i < 4; ++i)
    Round().m_aField[Round().m_aucEntrantFlag[i]].m_ucPlace = static_cast<std::uint8_t>(places[i]);
  Open();
  board_->m_nScroll = 0;
  auto texts = Frame();
  EXPECT_NE(Find(texts, "1st"), nullptr);
  EXPECT_NE(Find(texts, "2nd", 1), nullptr);
  EXPECT_NE(Find(texts, "4th"), nullptr);
  EXPECT_EQ(Find(texts, "3rd"), nullptr);
  // Scrolled by ten, the rows are places 11 to 20, where 11, 12 and 13 take "th"; 21 to 23 below
  // go back to st, nd and rd.
  board_->m_nScroll = 10;
  texts = Frame();
  for (const char* place : {"11th", "12th", "13th", "20th"}) EXPECT_NE(Find(texts, place), nullptr) << place;
  board_->m_nScroll = 20;
  texts = Frame();
  for (const char* place : {"21st", "22nd", "23rd"}) EXPECT_NE(Find(texts, place), nullptr) << place;
}

TEST_F(RankingPane, ArrowsShowTheChangeOfPlace) {
  ASSERT_GE(Field(30, 29), 0);
  TournamentEntry* e[3];
  for (int i = 0; i < 3; ++i) e[i] = &Round().m_aField[Round().m_aucEntrantFlag[i]];
  e[0]->m_ucPrevPlace = 3;  // up
  e[2]->m_ucPrevPlace = 1;  // down
  Open();
  board_->m_nScroll = 0;
  Frame();
  // The cells are a quarter of the page apart: up, unchanged, down. Row 0 came from 3 to 1, row 1
  // stayed, row 2 fell from 1 to 3.
  const float want[3] = {0.0f, 0.25f, 0.5f};
  for (int k = 0; k < 3; ++k)
    EXPECT_FLOAT_EQ(support::PrimVertex(board_->m_pPoly[1], static_cast<std::uint32_t>(2 * k)).s, want[k])
        << k;
}

TEST_F(RankingPane, Button12AsksForTheScoreCardAnd14DoesNot) {
  ASSERT_GE(Field(30, 3), 0);
  for (auto [button, request] : {std::pair{12, true}, {14, false}}) {
    Open();
    Press(button);
    Frame();
    Release(button);
    EXPECT_EQ(board_->m_nState, CInpaneCore::STATE_CLOSING);
    // Both buttons close the board; the request tells them apart and is already set while the
    // board is closing.
    EXPECT_EQ(board_->IsRequestSet(), request) << button;
    for (int i = 0; i < 80 && !board_->m_bClosed; ++i) Frame();
    EXPECT_TRUE(board_->m_bClosed);
    board_->Hide();
  }
}

TEST_F(RankingPane, AFieldShorterThanTheBoardDrawsOnlyItsRowsAndNeverScrolls) {
  ASSERT_GE(Field(2, 1), 0);
  Open();
  EXPECT_EQ(board_->m_nScroll, 0);
  EXPECT_EQ(board_->m_nScrollMax, 0);
  // Two entrants leave nothing to scroll, so a press of down must keep the first row at the top.
  Press(1);
  auto texts = Frame();
  Release(1);
  EXPECT_EQ(board_->m_nScroll, 0);
  int places = 0;
  for (const QueuedText& t : texts) places += t.text == "1st" || t.text == "2nd";
  EXPECT_EQ(places, 2);
  EXPECT_EQ(Find(texts, "3rd"), nullptr);
  EXPECT_TRUE(Shown(board_->m_pSprite[9]));
  EXPECT_FALSE(Shown(board_->m_pSprite[10]));
}

}  // namespace
