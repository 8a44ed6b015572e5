// The logo scene's fade sequence: alpha per frame, the confirm skip window, the phase order and the
// request of the main menu.
#include <gtest/gtest.h>

#include "GameSystem/CorpLogo.h"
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

}  // namespace
