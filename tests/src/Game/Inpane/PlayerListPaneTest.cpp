// The player list: rows by player count, full-width standings, skins points and the team layout.
#include <memory>

#include "Game/Inpane/Ex/InpanePlayerList.h"
#include "ScoreBoardFixture.h"

namespace {

class PlayerListPane : public ScoreBoards {
 protected:
  void TearDown() override {
    list_.reset();
    ScoreBoards::TearDown();
  }
  // Shows the list and runs one frame; the texts it queued.
  std::vector<QueuedText> ShowList() {
    list_ = std::make_unique<CInpanePlayerList>();
    list_->Load();
    list_->SetListMode(0);
    list_->m_pText[0].ClearEntries();
    Step(list_.get());
    return Queued(list_->m_pText[0]);
  }
  std::unique_ptr<CInpanePlayerList> list_;
};

TEST_F(PlayerListPane, RowsStandAt224ForOnePlayerAndFrom144ForFour) {
  state_->m_aPlayer[0].m_sTotal = 120;
  auto texts = ShowList();
  EXPECT_NEAR(Top(list_->m_pSprite[0]), 224.0f, 0.01f);
  const QueuedText* score = Find(texts, "＋９９");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->y, 224.0f);
  EXPECT_EQ(list_->m_nMode, 0);
  Round().m_ucPlayerCount = 4;
  state_->m_aPlayer[1].m_sTotal = 0;
  texts = ShowList();
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(Top(list_->m_pSprite[p]), 144.0f + 40 * p, 0.01f) << p;
  EXPECT_NE(Find(texts, "±０"), nullptr);
  // The title spells the mode in yellow over red, two triangles a letter.
  EXPECT_EQ(list_->m_pPoly[0].m_nDrawCount, 2 * 6);
}

TEST_F(PlayerListPane, SkinsPointsTakeUpToFiveDigits) {
  Round().m_nGameMode = GAMEMODE_SKINS;
  Round().m_ucPlayerCount = 2;
  state_->m_aPlayer[0].m_nSkins = 12345;
  const auto texts = ShowList();
  EXPECT_NE(Find(texts, "１２３４５Ｐｔｓ"), nullptr);
  EXPECT_NE(Find(texts, "０Ｐｔｓ"), nullptr);
}

// The team byte of the set-up places the golfers; the foursome's team table is not formed in best
// ball and stays as it was cleared.
TEST_F(PlayerListPane, TeamsTakeTheirSlotsByTheTeamByte) {
  const struct {
    int mode;
    int team[4];
    float top[7];  // badges 1P-4P, team A, team B, versus
  } rows[] = {
      // 2 v 2, players 1 and 3 against 2 and 4: slots 104, 144, ... 344.
      {GAMEMODE_BESTBALL, {0, 1, 0, 1}, {144, 304, 184, 344, 104, 264, 224}},
      // 2 v 2 as the set-up writes it: players 1, 2 against 3, 4.
      {GAMEMODE_FOURSOME, {0, 0, 1, 1}, {144, 184, 304, 344, 104, 264, 224}},
      // 1 v 3: team A's one golfer, then the three of team B.
      {GAMEMODE_BESTBALL, {0, 1, 1, 1}, {144, 264, 304, 344, 104, 224, 184}},
  };
  for (const auto& row : rows) {
    Round().m_nGameMode = row.mode;
    Round().m_ucPlayerCount = 4;
    for (int p = 0; p < 4; ++p) state_->m_aPlayer[p].m_aucByte328[0] = static_cast<std::uint8_t>(row.team[p]);
    ShowList();
    for (int badge = 0; badge < 7; ++badge)
      EXPECT_NEAR(Top(list_->m_pSprite[badge]), row.top[badge], 0.01f) << row.mode << " badge " << badge;
  }
}

TEST_F(PlayerListPane, HidingPutsTheModeBack) {
  ShowList();
  list_->SetListMode(1);
  EXPECT_TRUE(list_->m_bClosed);
  EXPECT_EQ(list_->m_nMode, 1);
}

}  // namespace
