// The club house's framework without the scene: the screen base's pad repeat and readiness, the
// menu id table, the ring of recent ids, the round's scene by mode and tournament, the survival
// set-up's stir, the first screen by the return point, the request record and the guide bar's
// layout and fade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

using Pads = MenuPads;

TEST(MenuScreenPad, HeldDirectionAnswersAtOnceThenAfter24ThenEvery6) {
  Pads pads;
  CMenuScreen screen;
  std::vector<int> answered;
  for (int n = 1; n <= 40; ++n) {
    pads.Set(0, n);
    if (screen.PadRepeat(0, 0, 0, 24, 6)) answered.push_back(n);
    screen.PadRepeatTick(0);
  }
  EXPECT_EQ(answered, (std::vector<int>{1, 25, 31, 37}));
  // Released for a frame, then pressed again: at once.
  pads.Set(0, -1);
  EXPECT_FALSE(screen.PadRepeat(0, 0, 0, 24, 6));
  screen.PadRepeatTick(0);
  pads.Set(0, 1);
  EXPECT_TRUE(screen.PadRepeat(0, 0, 0, 24, 6));
}

TEST(MenuScreenPad, StickStandsInForTheDirectionsOnlyWhileTheyAreUp) {
  Pads pads;
  const int stick[4] = {22, 23, 20, 21};
  for (int d = 0; d < 4; ++d) {
    CMenuScreen screen;
    pads.Set(d, -1);
    pads.Set(stick[d], 1);
    EXPECT_TRUE(screen.PadRepeat(0, d, 0, 24, 6)) << d;
    screen.PadRepeatTick(0);
    // Held for a while, the direction answers by its own count: the stick's fresh press would have
    // asked for the long first delay.
    CMenuScreen other;
    pads.Set(d, 5);
    EXPECT_TRUE(other.PadRepeat(0, d, 0, 24, 6)) << d;
    EXPECT_EQ(other.m_nRepeatDelay, 6) << d;
    pads.Set(d, -1);
    pads.Set(stick[d], -1);
  }
  // Single presses answer only on the frame after the press.
  CMenuScreen screen;
  for (int n : {0, 1, 2}) {
    pads.Set(7, n);
    EXPECT_EQ(screen.PadRepeat(0, 7, 1, 24, 6), n == 1) << n;
  }
  // A controller that is not enabled for the menus does not count.
  MenuPadEnable[0] = 1;
  EXPECT_TRUE(MenuPad_IsActive(0));
  MenuPadEnable[0] = 0;
  EXPECT_FALSE(MenuPad_IsActive(0));
  EXPECT_FALSE(MenuPad_IsActive(1));
}

TEST(MenuIds, ArchivesStreamsAndScreens) {
  char a[64] = "untouched", b[64];
  ASSERT_TRUE(MenuGetArchiveName(13, a, sizeof a));
  ASSERT_TRUE(MenuGetArchiveName(14, b, sizeof b));
  EXPECT_STREQ(a, "Menu/CharSelect.lza");
  EXPECT_STREQ(b, a);
  std::strcpy(a, "untouched");
  for (int id : {33, 27, 40, 41, 0, -1, 42, 1000}) {
    EXPECT_FALSE(MenuGetArchiveName(id, a, sizeof a)) << id;
    EXPECT_STREQ(a, "untouched") << id;
  }
  ASSERT_TRUE(MenuGetArchiveName(1, a, sizeof a));
  EXPECT_STREQ(a, "Menu/Title.lza");
  EXPECT_EQ(MenuGetStream(1), 39);
  EXPECT_EQ(MenuGetStream(2), 38);
  EXPECT_EQ(MenuGetStream(9), kMenuNoStream);
  // Ids that leave the menu have no screen and count as existing; the title does not exist yet.
  for (int id : {27, 29, 31, 32, 34, 40, 41}) EXPECT_TRUE(MenuScreenExists(id)) << id;
  EXPECT_FALSE(MenuScreenExists(1));
  EXPECT_TRUE(CMenuScreen::IsMenuReady(-1));
}

TEST(MenuScreenStart, AnExistingScreenOnlyCountsAsDone) {
  auto loader = std::make_unique<CMenuCoreThread>();
  MenuLoader = loader.get();
  CMenuScreen screen, title;
  // The title's screen does not exist: its archive is asked for.
  screen.StartMenu(1);
  EXPECT_EQ(loader->Mode(), MENU_LOAD_SCREEN);
  EXPECT_EQ(loader->RequestedId(), 1);
  EXPECT_STREQ(loader->FileName(), "Menu/Title.lza");
  EXPECT_EQ(screen.m_nRequestedId, 1);
  // -1 is ready even while the loader is busy.
  EXPECT_TRUE(CMenuScreen::IsMenuReady(-1));
  EXPECT_FALSE(CMenuScreen::IsMenuReady(1));
  // Once the screen exists, asking for it leaves the request alone and marks it done.
  loader->m_nState = MENU_LOAD_IDLE;
  MenuScreenSlots[1] = &title;
  screen.StartMenu(1);
  EXPECT_EQ(loader->RequestedId(), 1);
  EXPECT_TRUE(CMenuScreen::IsMenuReady(1));
  MenuScreenSlots[1] = nullptr;
  // An id without archive asks for nothing.
  CMenuCoreThread idle;
  MenuLoader = &idle;
  screen.StartMenu(33);
  EXPECT_EQ(idle.Mode(), MENU_LOAD_IDLE);
  EXPECT_EQ(idle.RequestedId(), -1);
  MenuLoader = nullptr;
}

TEST(MenuRing, FirstInFirstOut) {
  std::int32_t recent[3] = {0, 0, 0}, index = 0;
  std::vector<int> released;
  for (int id : {2, 13, 2, 17, 21}) released.push_back(MenuRing_Push(recent, &index, id));
  // 2, 13 and 17 take the three places (two of them held 0 before); 2 again changes nothing; 21
  // releases the oldest, 2.
  EXPECT_EQ(released, (std::vector<int>{0, 0, -1, 0, 2}));
  // 13 and 17 stay, so going back to them needs no load.
  EXPECT_EQ(MenuRing_Push(recent, &index, 13), -1);
  EXPECT_EQ(MenuRing_Push(recent, &index, 17), -1);
  EXPECT_EQ(MenuRing_Push(recent, &index, 1), 13);
}

class MenuRound : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_pGameState;
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
  }
  void TearDown() override { g_pGameState = saved_; }
  CGameState* saved_ = nullptr;
  std::unique_ptr<CGameState> state_;
};

TEST_F(MenuRound, SceneByModeTournamentAndGolfer) {
  struct Row {
    int mode, tournament, chara, resume, scene, episode;
  } rows[] = {
      {0, 0, 0, 0, SCENE_GAME_MAIN, -7},  // stroke play
      {6, 1, 13, 0, SCENE_SCENARIO, 22},  // a custom golfer's first tournament: the story first
      {6, 2, 13, 0, SCENE_SCENARIO, 22},  {6, 3, 13, 0, SCENE_GAME_MAIN, -7},  // a later tournament
      {6, 1, 5, 0, SCENE_GAME_MAIN, -7},                                       // a stock golfer
      {6, 1, 13, 1, SCENE_GAME_MAIN, -7},                                      // a resumed round
      {6, 41, 0, 0, SCENE_SCENARIO, 9},
  };
  for (const Row& r : rows) {
    CRoundState& round = state_->m_Round;
    round.m_nGameMode = r.mode;
    round.m_ucTournament = static_cast<std::uint8_t>(r.tournament);
    round.m_ucResume = static_cast<std::uint8_t>(r.resume);
    round.SetEpisode(-7);
    round.SetEpisodeResult(5);
    state_->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(r.chara);
    EXPECT_EQ(MenuRoundScene(*state_), r.scene) << r.tournament << " " << r.chara;
    EXPECT_EQ(round.GetEpisode(), r.episode) << r.tournament;
    if (r.scene == SCENE_SCENARIO) {
      EXPECT_EQ(round.GetEpisodeResult(), 0);
    }
  }
}

TEST_F(MenuRound, SurvivalStirsTheGeneratorByTheDay) {
  // Day 25 of the clock reads as 0x25: 37 calls before the draws.
  std::srand(77);
  for (int i = 0; i < 37; ++i) std::rand();
  const int course = MasterData::GetAvailableCourse(std::rand() % 2);
  const int first = std::rand() % 10 + std::rand() % 9;
  std::srand(77);
  state_->m_Round.m_nGameMode = kGameModeSurvival;
  state_->m_Round.m_ucHole = first == 0 ? 1 : 0;
  MenuSetupSurvival(0x25);
  const CRoundState& round = state_->m_Round;
  EXPECT_EQ(round.m_ucCourse, course);
  EXPECT_EQ(round.GetFirstHole(), first);
  EXPECT_EQ(round.m_ucHole, first) << "the round starts on the drawn hole";
  EXPECT_EQ(round.m_ucHoleCount, 18);
  EXPECT_EQ(round.m_ucPlayerCount, 2);
  EXPECT_EQ(state_->m_aPlayer[1].m_sPad, -1);
  const int rival = state_->m_aPlayer[1].m_sCharaId;
  EXPECT_TRUE(rival == 0 || rival == 7 || rival == 8) << rival;
}

TEST(MenuReturnPoint, FirstScreenByResumeKindModeAndAutoSave) {
  struct Row {
    int kind, mode, course;
    bool autoSave;
    int id, mcReturn, mcMask;
    bool hide, reset;
  } rows[] = {
      {0, -1, -1, true, 39, 1, 20, true, false},  // start: load, then the title
      {0, -1, -1, false, 39, 1, 20, true, false}, {1, 0, -1, true, 2, 0, 0, false, false},  // hole editor
      {2, 9, 0, true, 2, 0, 0, false, false},    // training: never saved
      {2, 10, 0, true, 24, 0, 0, false, false},  // replay
      {2, 0, 0, false, 2, 0, 0, false, false},   // auto-save off
      {2, 0, 7, true, 2, 0, 0, false, true},     // edit course: no save, course reset
      {2, 0, 0, true, 39, 2, 8, false, false},   // auto-save
      {3, 0, 0, true, 1, 0, 0, true, false},     // movie: the title
      {4, 0, 0, true, 39, 2, 8, false, false},   // story episode
      {4, 0, 0, false, 2, 0, 0, false, false},
  };
  for (const Row& r : rows) {
    MenuReturnPointRecord point;
    point.m_nResumeKind = r.kind;
    point.m_nGameMode = r.mode;
    point.m_nCourse = r.course;
    const MenuFirstScreen first = MenuChooseFirstScreen(point, r.autoSave);
    EXPECT_EQ(first.id, r.id) << r.kind << " " << r.mode;
    if (r.id == 39) {
      EXPECT_EQ(first.mcReturnId, r.mcReturn) << r.kind;
      EXPECT_EQ(first.mcMask, r.mcMask) << r.kind;
    }
    EXPECT_EQ(first.hideModels, r.hide) << r.kind;
    EXPECT_EQ(first.resetCourse, r.reset) << r.kind;
  }
  EXPECT_EQ(MenuPlayerKindFromSlot(-1), -1);
  EXPECT_EQ(MenuPlayerKindFromSlot(0), 4);
  EXPECT_EQ(MenuPlayerKindFromSlot(1), 7);
  EXPECT_EQ(MenuPlayerKindFromSlot(2), 2);
  const MenuSharedState shared;
  EXPECT_EQ(shared.m_nCharSelectFrameMode, 2);
  EXPECT_EQ(shared.m_nMcDataMask, 20);
}

TEST(MenuGuideState, EntriesAreKeptOnceAndSettersWriteTheRecord) {
  CMenuGuideState st;
  EXPECT_EQ(st.m_nScreenFrame, -999);
  EXPECT_EQ(st.m_bGuideVisible, 1);
  EXPECT_EQ(st.AddEntry(3), 0);
  EXPECT_EQ(st.AddEntry(13), 1);
  st.m_bListChanged = 0;
  EXPECT_EQ(st.AddEntry(3), 0);
  EXPECT_EQ(st.m_nEntryCount, 2);
  EXPECT_EQ(st.m_bListChanged, 0);
  st.SetTiming(0, 30, 10);
  EXPECT_EQ(st.m_afFrameTiming[2], 10.0f);
  EXPECT_EQ(st.m_afFrameTiming[3], 10.0f);
  st.SetSlide(10, 0, 10, 1);
  EXPECT_EQ(st.m_bFadeRequest, 1);
  EXPECT_EQ(st.m_afFadeTiming[2], 10.0f);
  EXPECT_EQ(st.m_nFadeDirection, 1);
  const std::int32_t row[4] = {3, 13, 0, 14};
  st.SetRow(row, 4);
  EXPECT_EQ(st.m_bClearDetach, 1);
  EXPECT_EQ(st.m_nEntryCount, 4);
  EXPECT_EQ(st.m_anEntry[3], 14);
}

TEST(MenuGuide, RowIsCentredWithItsGapsAndTrims) {
  const std::int32_t row[2] = {3, 13};
  float x[2];
  std::int16_t total = 0;
  MenuGuide_Layout(row, 2, x, &total);
  EXPECT_EQ(total, 72);
  EXPECT_EQ(x[0], 284.0f);
  EXPECT_EQ(x[1], 318.0f);
  // The quit confirmation's row: icon, label, icon, label.
  const std::int32_t quit[4] = {3, 13, 0, 14};
  float q[4];
  MenuGuide_Layout(quit, 4, q, &total);
  EXPECT_EQ(total, 144);
  EXPECT_EQ(q[0], 248.0f);
  EXPECT_EQ(q[2], 248.0f + 32 + 6 - 4 + 28 + 10);
}

TEST(MenuGuide, FadesFromTheScreenFrameOfItsStart) {
  CMenuGuideState st;
  g_pMenuGuideState = &st;
  auto guide = std::make_unique<CMenuGuide>();
  g_pMenuGuideState = nullptr;
  const std::int32_t row[2] = {3, 13};
  st.SetRow(row, 2);
  st.SetSlide(10, 0, 10, 0);
  // No screen has started: nothing fades.
  for (int i = 0; i < 5; ++i) guide->Update();
  EXPECT_EQ(guide->m_fAlpha, 0.0f);
  EXPECT_EQ(guide->m_nShownCount, 2);
  std::vector<float> alpha;
  for (int f = 0; f < 25; ++f) {
    st.m_nScreenFrame = static_cast<std::int16_t>(f);
    guide->Update();
    alpha.push_back(guide->m_fAlpha);
  }
  for (int f = 0; f < 10; ++f) EXPECT_EQ(alpha[f], 0.0f) << f;
  EXPECT_NEAR(alpha[10], 0.1f, 1e-5f);
  EXPECT_NEAR(alpha[19], 1.0f, 1e-5f);
  EXPECT_NEAR(alpha[24], 1.0f, 1e-5f);
  EXPECT_EQ(guide->m_aSprite[3].m_Matrix.m[3][0], 284.0f + 16.0f - 320.0f);
  // Out again the same way.
  st.SetSlide(10, 0, 10, 1);
  st.m_nScreenFrame = 0;
  guide->Update();
  EXPECT_EQ(guide->m_fAlpha, 1.0f);
  for (int f = 0; f < 25; ++f) {
    st.m_nScreenFrame = static_cast<std::int16_t>(f);
    guide->Update();
  }
  EXPECT_NEAR(guide->m_fAlpha, 0.0f, 1e-5f);
}

}  // namespace
