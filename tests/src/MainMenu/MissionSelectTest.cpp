// The mission selection: progress per level, the cursor over labels and open cells, the panel's
// time limit, and a chosen mission stored in the round record.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/Mission.h"
#include "MainMenu/Main/MissionBoard.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

enum Button { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kBack = 5, kDecide = 7, kL1 = 10, kR1 = 12 };

void OpenMissions(CSaveData& save, std::initializer_list<int> missions) {
  for (int m = 0; m < 100; ++m) save.SetBit(450 + m, 0);
  for (int m : missions) save.SetBit(450 + m, 1);
}

TEST(MissionBoardTest, ProgressStopsAtTheFirstMissionNotOpen) {
  auto save = std::make_unique<CSaveData>();
  OpenMissions(*save, {0, 1, 2, 4, 10, 21});
  save->SetBit(443, 1);
  MissionBoard b;
  b.Count(*save);
  EXPECT_EQ(b.progress[0], 3);
  EXPECT_EQ(b.progress[1], 1);
  EXPECT_EQ(b.progress[2], 0);
  EXPECT_EQ(b.State(0, 1), MissionBoard::kEarlier);
  EXPECT_EQ(b.State(0, 2), MissionBoard::kNewest);
  EXPECT_EQ(b.State(0, 4), MissionBoard::kClosed);
  EXPECT_EQ(b.State(3, 7), MissionBoard::kComplete);
}

TEST(MissionBoardTest, UpAndDownSkipTheCellsOfLevelsWithNoneOpen) {
  MissionBoard b;
  b.progress[0] = 1;
  b.progress[3] = 2;
  const struct {
    void (MissionBoard::*move)();
    int cursor;
  } steps[] = {{&MissionBoard::Down, 1}, {&MissionBoard::Down, 2}, {&MissionBoard::Down, 4},
               {&MissionBoard::Down, 6}, {&MissionBoard::Down, 7}, {&MissionBoard::Down, 8},
               {&MissionBoard::Down, 0}, {&MissionBoard::Up, 8},   {&MissionBoard::Up, 7},
               {&MissionBoard::Up, 6},   {&MissionBoard::Up, 4},   {&MissionBoard::Up, 2}};
  for (const auto& s : steps) {
    (b.*s.move)();
    EXPECT_EQ(b.cursor, s.cursor);
  }
}

TEST(MissionBoardTest, LeftAndRightWrapWithinTheOpenCells) {
  MissionBoard b;
  b.progress[0] = 3;
  b.cursor = 1;
  b.Left();
  EXPECT_EQ(b.cell[0], 2);
  b.Right();
  EXPECT_EQ(b.cell[0], 0);
  b.Right();
  b.Right();
  b.Right();
  EXPECT_EQ(b.cell[0], 0);
}

TEST(MissionBoardTest, DecideOnALabelEntersAtTheNewestOpenCell) {
  MissionBoard b;
  b.progress[1] = 4;
  b.cursor = 2;  // level 2's label
  EXPECT_EQ(b.Decide(), MissionBoard::kEnteredRow);
  EXPECT_EQ(b.cursor, 3);
  EXPECT_EQ(b.cell[1], 3);
  EXPECT_EQ(b.Decide(), MissionBoard::kChosen);
  EXPECT_EQ(b.Mission(), 13);
  b.cursor = 4;  // level 3, nothing open
  EXPECT_EQ(b.Decide(), MissionBoard::kNothing);
  b.cursor = 0;  // level 1 can always be entered
  EXPECT_EQ(b.Decide(), MissionBoard::kEnteredRow);
  EXPECT_EQ(b.cell[0], 0);
}

TEST(MissionBoardTest, TimeLimitText) {
  char t[16];
  Mission_TimeText(45000, t, sizeof t);
  EXPECT_STREQ(t, "45");
  Mission_TimeText(0, t, sizeof t);
  EXPECT_STREQ(t, "－－－－");
}

class MissionScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    MenuScreenSlots[13] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
  }
  void TearDown() override {
    MenuScreenSlots[13] = nullptr;
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  void Enter() {
    screen_ = std::make_unique<CMission>();
    MenuCurrentId = 10;
    for (int n = 0; n < 200 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    // A page switch takes two halves of 18 frames.
    for (int n = 0; n < 40; ++n) Frame();
  }
  std::int32_t Leave() {
    for (int n = 0; n < 200 && MenuCurrentId == 10; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<CMission> screen_;
  CMenuScreen stub_;
};

TEST_F(MissionScreen, SecondPageThirdRowFifthCellChoosesMission74) {
  OpenMissions(state_->m_SaveData, {0, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79});
  state_->m_Round.m_nMissionTries = 3;
  Enter();
  Press(kL1);  // already on the first page
  EXPECT_EQ(screen_->m_Board.page, 0);
  EXPECT_STREQ(screen_->m_aszLevel[4], "5");
  Press(kR1);
  EXPECT_EQ(screen_->m_Board.page, 1);
  EXPECT_EQ(screen_->m_Board.cursor, 0);
  EXPECT_STREQ(screen_->m_aszLevel[0], "6");
  EXPECT_STREQ(screen_->m_aszLevel[4], "10");
  Press(kDown);
  Press(kDown);
  EXPECT_EQ(screen_->m_Board.cursor, 4);
  Press(kDecide);
  EXPECT_EQ(screen_->m_Board.cell[2], 9);
  for (int n = 0; n < 5; ++n) Press(kLeft);
  EXPECT_EQ(screen_->m_Board.Mission(), 74);
  Press(kDecide);
  EXPECT_EQ(Leave(), MENU_ROUND);
  EXPECT_EQ(state_->m_Round.GetMissionId(), 74);
  EXPECT_EQ(state_->m_Round.m_nMissionTries, 0);
}

TEST_F(MissionScreen, BackLeadsToTheGolferSelection) {
  OpenMissions(state_->m_SaveData, {0});
  Enter();
  Press(kDecide);
  EXPECT_EQ(screen_->m_Board.cursor, 1);
  Press(kBack);
  EXPECT_EQ(Leave(), 13);
}

// The panel of the mission under the cursor: its weather by name, its time limit and its tries.
TEST_F(MissionScreen, ThePanelShowsTheMissionsWeatherTimeAndTries) {
  const struct {
    int weather, time;
    const char *weatherName, *timeText;
  } cases[] = {
      {0, 45000, "晴れ", "45"}, {1, 0, "曇り", "－－－－"}, {2, 9999, "小雨", "9"}, {3, 60000, "雨", "60"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weather);
    MissionRecord* m = MasterData::EditMission(0);
    m->m_nZero = c.weather;
    m->m_nTimeLimit = c.time;
    m->m_nTryMax = 7;
    EXPECT_EQ(MasterData::GetMissionWeather(0), c.weather);
    OpenMissions(state_->m_SaveData, {0});
    Enter();
    EXPECT_STREQ(screen_->m_pWeather, "");  // on the level label
    Press(kDecide);
    EXPECT_STREQ(screen_->m_pWeather, c.weatherName);
    EXPECT_STREQ(screen_->m_szTime, c.timeText);
    EXPECT_STREQ(screen_->m_szTries, "7");
  }
  MasterData::ResetMissions();
}

// The first row's label base over the opening: white at 153 until frame 20, then a tenth of the way
// towards the first player's colour each frame up to 29, its alpha towards 0.65 + the player's.
TEST_F(MissionScreen, TheHighlightFadesInOverOpeningFrames20To29) {
  OpenMissions(state_->m_SaveData, {0});
  screen_ = std::make_unique<CMission>();
  MenuCurrentId = 10;
  const float red = 194.0f / 255.0f, alpha = 217.0f / 255.0f;
  for (int frame = 0; frame < 32; ++frame) {
    Frame();
    SCOPED_TRACE(frame);
    const int steps = frame < 20 ? 0 : (frame < 30 ? frame - 19 : 10);
    EXPECT_NEAR(screen_->m_Highlight.value.r, 1.0f + (red - 1.0f) * 0.1f * steps, 1e-4f);
    EXPECT_NEAR(screen_->m_Highlight.value.a, 0.6f + (alpha - 0.65f) * 0.1f * steps, 1e-4f);
  }
}

// The shown cursor pulses by 4.15 a frame; a move restarts it from 0, and closing fades it from
// where it stood to 0 over ten frames.
TEST_F(MissionScreen, TheCursorPulseRestartsOnAMoveAndFadesOutWhenClosing) {
  OpenMissions(state_->m_SaveData, {0, 1, 2});
  Enter();
  pads_.Set(kDecide, 1);  // onto the row's cells
  Frame();
  pads_.Set(kDecide, -1);
  EXPECT_EQ(screen_->m_Pulse.value, 0.0f);
  for (int n = 0; n < 6; ++n) Frame();
  EXPECT_NEAR(screen_->m_Pulse.value, 6 * 4.15f, 1e-3f);
  pads_.Set(kLeft, 1);
  Frame();
  pads_.Set(kLeft, -1);
  EXPECT_EQ(screen_->m_Pulse.value, 0.0f) << "a move restarts the pulse";
  for (int n = 0; n < 4; ++n) Frame();
  const float last = screen_->m_Pulse.value;
  ASSERT_NEAR(last, 4 * 4.15f, 1e-3f);
  pads_.Set(kDecide, 1);
  Frame();
  pads_.Set(kDecide, -1);
  ASSERT_EQ(screen_->m_nPhase, 2);
  const float before = screen_->m_Pulse.value;
  for (int n = 1; n <= 10; ++n) {
    Frame();
    EXPECT_NEAR(screen_->m_Pulse.value, before * (10 - n) / 10.0f, 1e-3f) << n;
  }
}

// Closing, each item leaves from its layout's start-out frame: the rows from frame 10, the heading
// from frame 20, and the screen ends once the heading has left.
TEST_F(MissionScreen, ClosingSlidesEachItemFromItsStartOutFrame) {
  OpenMissions(state_->m_SaveData, {0});
  Enter();
  const auto left = [&](int sprite) {
    const CMenuSprite& s = screen_->m_aSprite[sprite];
    return s.m_Matrix.m[3][0] - s.GetWidth() / 2 + 320.0f;
  };
  screen_->PlaceSprites();  // no menu to hang the items in: as Draw would
  const float heading = left(CMission::kHeading), row = left(CMission::kRowFrame);
  pads_.Set(kBack, 1);
  Frame();
  pads_.Set(kBack, -1);
  ASSERT_EQ(screen_->m_nPhase, 2);
  for (int frame = 1; frame <= 30; ++frame) {
    Frame();
    screen_->PlaceSprites();
    SCOPED_TRACE(frame);
    EXPECT_EQ(left(CMission::kRowFrame) < row, frame > 10);
    EXPECT_EQ(left(CMission::kHeading) < heading, frame > 20);
    EXPECT_TRUE(frame >= 30 || !screen_->m_bEnd);
  }
  EXPECT_NEAR(left(CMission::kHeading), heading - 150.0f, 0.5f);
  EXPECT_NEAR(left(CMission::kRowFrame), row - 410.0f, 0.5f);
}

}  // namespace
