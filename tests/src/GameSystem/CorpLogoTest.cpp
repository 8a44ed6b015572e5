// The logo scene's fade sequence: alpha per frame, the confirm skip window, the phase order and the
// request of the main menu.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "GameSystem/CorpLogo.h"
#include "GameSystem/MovieForm.h"
#include "Lib/Utillty/PadManager.h"

namespace {

TEST(CorpLogo, AlphaFadesInBelow60AndOutFrom300) {
  struct Row {
    int frames, alpha;
  } rows[] = {{1, 21},    {56, 255}, {59, 255}, {60, 255}, {299, 255},
              {300, 238}, {340, 68}, {356, 0},  {359, 0}};
  for (const Row& r : rows) EXPECT_EQ(CCorpLogo::PictureAlpha(r.frames), r.alpha) << r.frames;
}

// Runs the sequence from its start to the pictures' frame `at` and presses confirm there.
int FramesAfterPress(int at) {
  CCorpLogo logo;
  g_PadManager.pads[0].state = 64;
  g_PadManager.pads[0].buttons[7] = -1;
  while (!(logo.m_nPhase == CCorpLogo::kPhasePictures && logo.m_nFrames == at - 1)) logo.Step();
  g_PadManager.pads[0].buttons[7] = 1;
  logo.Step();
  g_PadManager.pads[0].buttons[7] = -1;
  g_PadManager.pads[0].state = 0;
  return logo.m_nFrames;
}

TEST(CorpLogo, ConfirmSkipsOnlyBetweenFrames60And299) {
  EXPECT_EQ(FramesAfterPress(30), 30);
  EXPECT_EQ(FramesAfterPress(59), 59);
  EXPECT_EQ(FramesAfterPress(60), 300);
  EXPECT_EQ(FramesAfterPress(299), 300);
  EXPECT_EQ(FramesAfterPress(320), 320);
}

TEST(CorpLogo, PhasesRunBlackPicturesBlack) {
  CCorpLogo logo;
  int steps = 0;
  while (logo.m_nPhase == CCorpLogo::kPhaseBlack) logo.Step(), ++steps;
  EXPECT_EQ(steps, 17);  // 16 frames black, the change happens at the start of the next
  steps = 0;
  while (logo.m_nPhase == CCorpLogo::kPhasePictures) logo.Step(), ++steps;
  EXPECT_EQ(steps, 360);
  EXPECT_EQ(logo.m_nPhase, CCorpLogo::kPhaseDone);
}

// A movie is cut short only when it may be skipped, has played past 10 thirtieths of a second and
// cancel reads a held count of 1.
TEST(MovieSkip, OnlySkippablePastATenthAndOnTheCancelPress) {
  struct Row {
    int skippable, position, cross;
    bool skip;
  } rows[] = {{1, 11, 1, true},   {1, 10, 1, false},  {0, 300, 1, false},
              {1, 300, 0, false}, {1, 300, 2, false}, {1, 300, -1, false}};
  for (const Row& r : rows)
    EXPECT_EQ(MovieSkipRequested(r.skippable, r.position, r.cross), r.skip)
        << r.skippable << " " << r.position << " " << r.cross;
}

// The opening (word 0, and any word but 1) is skippable; the ending only once bit 800 is set.
TEST(MovieSkip, TheEndingIsSkippableOnlyAfterItsBit) {
  auto state = std::make_unique<CGameState>();
  CGameState* saved = g_pGameState;
  g_pGameState = state.get();
  int skippable = -1;
  EXPECT_EQ(CMovieForm::ChooseMovie(0, &skippable), 0);
  EXPECT_EQ(skippable, 1);
  EXPECT_EQ(CMovieForm::ChooseMovie(7, &skippable), 0);
  EXPECT_EQ(skippable, 1);
  ASSERT_EQ(CSaveData::GetFlag800(), 0);
  EXPECT_EQ(CMovieForm::ChooseMovie(1, &skippable), 1);
  EXPECT_EQ(skippable, 0);
  CSaveData::SetFlag800(1);
  EXPECT_EQ(CMovieForm::ChooseMovie(1, &skippable), 1);
  EXPECT_EQ(skippable, 1);
  g_pGameState = saved;
}

}  // namespace
