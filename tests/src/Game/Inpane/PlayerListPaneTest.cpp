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

TEST_F(PlayerListPane, TwoTeamsOfTwoTakeTheSlotsFrom104To344) {
  Round().m_nGameMode = GAMEMODE_BESTBALL;
  Round().m_ucPlayerCount = 4;
  Round().SetTeamPlayer(0, 0, 0);
  Round().SetTeamPlayer(0, 1, 2);
  Round().SetTeamPlayer(1, 0, 1);
  Round().SetTeamPlayer(1, 1, 3);
  ShowList();
  EXPECT_NEAR(Top(list_->m_pSprite[4]), 104.0f, 0.01f);  // team A
  EXPECT_NEAR(Top(list_->m_pSprite[0]), 144.0f, 0.01f);
  EXPECT_NEAR(Top(list_->m_pSprite[2]), 184.0f, 0.01f);
  EXPECT_NEAR(Top(list_->m_pSprite[6]), 224.0f, 0.01f);  // versus
  EXPECT_NEAR(Top(list_->m_pSprite[5]), 264.0f, 0.01f);  // team B
  EXPECT_NEAR(Top(list_->m_pSprite[1]), 304.0f, 0.01f);
  EXPECT_NEAR(Top(list_->m_pSprite[3]), 344.0f, 0.01f);
}

TEST_F(PlayerListPane, HidingPutsTheModeBack) {
  ShowList();
  list_->SetListMode(1);
  EXPECT_TRUE(list_->m_bClosed);
  EXPECT_EQ(list_->m_nMode, 1);
}

}  // namespace
