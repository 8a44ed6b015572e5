// The set-up text menu: its start values, the player counts by game mode, the start of a sudden
// death, the tournament's course, the score's signs and the way back to the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "GameSystem/ResultForm.h"
#include "SteppedGame.h"
#include "Lib/Scene/Scene.h"

namespace {

// Each menu test plays button presses into a result form one frame at a time and checks what they
// leave in the game state, in the form's level and cursors, and in a log of requested scenes.
// Press fills the global g_pressed, MenuFrame asks Pressed about buttons, and the set is emptied
// again. The fixture gives every test its own game state through g_pGameState and restores the
// earlier pointer afterwards. The count and score tests call static functions and need none of
// this.
std::set<int> g_pressed;
bool Pressed(int button) { return g_pressed.count(button) != 0; }

// Stands in for the scene switcher and keeps every requested id in order, so a test can tell one
// request from several. No scene is run.
class RequestLog : public CFormSwitcher {
 public:
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override {
    requests.push_back(id);
    return id;
  }
  CForm* GetScene(int) override { return nullptr; }
  std::vector<int> requests;
};

class SetUpMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGameHeap();
    saved_ = g_pGameState;
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    // Init comes after g_pGameState is set because it writes the menu's start values into that
    // state.
    form_.Init(nullptr);
  }
  void TearDown() override {
    // The form ends while its game state is still the current one. The old pointer must be back
    // before state_ is destroyed with the fixture, or the global would dangle.
    form_.Term(nullptr);
    g_pGameState = saved_;
    g_pressed.clear();
  }
  // One frame with these buttons pressed.
  void Press(std::set<int> buttons) {
    g_pressed = std::move(buttons);
    // MenuFrame gets a plain function, which can't capture the fixture, hence the global set.
    form_.MenuFrame(&Pressed);
    g_pressed.clear();
  }
  CRoundState& Round() { return state_->m_Round; }

  CGameState* saved_ = nullptr;
  std::unique_ptr<CGameState> state_;
  CResultForm form_;
  RequestLog log_;
};

TEST_F(SetUpMenu, StartsOnATournamentForGolfer9Alone) {
  EXPECT_EQ(state_->m_aPlayer[0].m_sCharaId, 9);
  EXPECT_EQ(Round().m_nGameMode, GAMEMODE_TOURNAMENT);
  EXPECT_EQ(Round().m_ucTournament, 0);
  EXPECT_EQ(Round().m_ucPlayerCount, 1);
  EXPECT_EQ(form_.m_nLevel, 0);
}

TEST(SetUpMenuCounts, PlayerCountsByGameMode) {
  // Modes 0, 4 and 5 wrap within 1 to 4: 4 going up gives 1. Mode 2 swaps 3 and 4, and mode 3
  // takes a count of 1 straight to 3.
  struct Row {
    int mode, count, dir, result;
  } rows[] = {{0, 4, 1, 1},  {0, 1, -1, 4}, {0, 2, 1, 3},  {4, 4, 1, 1},  {5, 1, -1, 4}, {10, 3, -1, 2},
              {2, 3, 1, 4},  {2, 4, -1, 3}, {3, 1, 1, 3},  {1, 4, 1, 2},  {8, 1, -1, 2}, {9, 3, 1, 1},
              {6, 2, -1, 1}, {7, 4, 1, 1},  {11, 3, 1, 3}, {12, 2, -1, 2}};
  for (const Row& r : rows)
    EXPECT_EQ(CResultForm::NextPlayerCount(r.mode, r.count, r.dir), r.result) << r.mode << " " << r.count;
}

TEST(SetUpMenuCounts, ScoresShowTheirSign) {
  struct Row {
    int score;
    const char* text;
  } rows[] = {{3, "+3"}, {-2, "-2"}, {0, "±0"}};
  char out[16];
  for (const Row& r : rows) {
    CResultForm::FormatScore(r.score, out, sizeof out);
    EXPECT_STREQ(out, r.text);
  }
}

TEST_F(SetUpMenu, SuddenDeathStartsWithFourOfTheFirstGolferInFourColours) {
  Round().m_nGameMode = GAMEMODE_SUDDENDEATH;
  state_->m_aPlayer[0].m_sCharaId = 5;
  Press({CResultForm::kStart});
  ASSERT_EQ(log_.requests, std::vector<int>{3});
  EXPECT_EQ(Round().m_ucPlayerCount, 4);
  // Only player 0 was given golfer 5, so the start must copy it to the other three; variants 0 to
  // 3 tell them apart.
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(state_->m_aPlayer[p].m_sCharaId, 5) << p;
    EXPECT_EQ(state_->m_aPlayer[p].m_sVariant, p) << p;
  }
  EXPECT_EQ(Round().m_nPlayStyle, 1);
}

TEST_F(SetUpMenu, ModeRowsAndTheTournamentsCourse) {
  Press({CResultForm::kCircle});  // into [MODE]
  ASSERT_EQ(form_.m_nLevel, 1);
  Press({CResultForm::kLeft});  // tournament -> skins
  EXPECT_EQ(Round().m_nGameMode, GAMEMODE_SKINS);
  // A course set by hand shows that returning to the tournament overwrites it.
  Round().m_ucCourse = 3;
  Press({CResultForm::kRight});  // back to the tournament: its course
  EXPECT_EQ(Round().m_nGameMode, GAMEMODE_TOURNAMENT);
  EXPECT_EQ(Round().m_ucCourse, MasterData::GetTournamentByte(0)->m_ucCourse);
  Press({CResultForm::kDown});  // [COURSE]: stays the tournament's in mode 6
  Press({CResultForm::kRight});
  EXPECT_EQ(Round().m_ucCourse, MasterData::GetTournamentByte(0)->m_ucCourse);
  Press({CResultForm::kDown});  // [HOLE] wraps 0 -> 17
  Press({CResultForm::kLeft});
  EXPECT_EQ(Round().m_ucHole, 17);
  Press({CResultForm::kDown});  // [TOURNO]: the course follows the tournament
  Press({CResultForm::kLeft});
  // Left from tournament 0 wraps to the last one, count minus 1.
  const int last = MasterData::GetTournamentCount() - 1;
  EXPECT_EQ(Round().m_ucTournament, last);
  EXPECT_EQ(Round().m_ucCourse, MasterData::GetTournamentByte(last)->m_ucCourse);
  Press({CResultForm::kUp});
  Press({CResultForm::kUp});
  Press({CResultForm::kUp});
  Press({CResultForm::kUp});
  Press({CResultForm::kLeft});  // mode 12 wraps to 0 and on down
  Press({CResultForm::kRight});
  EXPECT_EQ(Round().m_nGameMode, GAMEMODE_TOURNAMENT);
  Press({CResultForm::kCross});
  EXPECT_EQ(form_.m_nLevel, 0);
  EXPECT_EQ(form_.m_nCursor1, 0);
}

TEST_F(SetUpMenu, GolfersWrapAndTheRecordOpensAndCloses) {
  Press({CResultForm::kDown});
  Press({CResultForm::kCircle});  // into [PLAYER]
  Press({CResultForm::kDown});    // [CHARA0]
  Press({CResultForm::kRight});
  Press({CResultForm::kRight});
  // Two steps right from the starting golfer 9 give 11. Below, left from 0 wraps to 16, the
  // highest id.
  EXPECT_EQ(state_->m_aPlayer[0].m_sCharaId, 11);
  state_->m_aPlayer[0].m_sCharaId = 0;
  Press({CResultForm::kLeft});
  EXPECT_EQ(state_->m_aPlayer[0].m_sCharaId, 16);
  Press({CResultForm::kCircle});
  EXPECT_EQ(form_.m_nLevel, 2);
  // Each Cross goes up just one level, from 2 to 1 and then to 0.
  Press({CResultForm::kCross});
  EXPECT_EQ(form_.m_nLevel, 1);
  Press({CResultForm::kCross});
  EXPECT_EQ(form_.m_nLevel, 0);
}

TEST_F(SetUpMenu, ExitLeadsBackToTheMainMenu) {
  Press({CResultForm::kUp});  // wraps onto [EXIT]
  // The top level has rows 0 to 2, so Up from 0 lands on 2.
  EXPECT_EQ(form_.m_nCursor0, 2);
  Press({CResultForm::kCircle});
  EXPECT_EQ(log_.requests, std::vector<int>{2});
}

}  // namespace
