// The colour pulse and the cycling palettes.
#include "Game/Inpane/ColorFader.h"

#include <gtest/gtest.h>

namespace {

void ExpectColor(const CColor& c, float r, float g, float b, float a) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, a);
}

}  // namespace

TEST(ColorFader, IsExactlyAAtStepZeroAndBAtHalfTheCount) {
  const CColor a(0.25f, 0.5f, 0.0f, 0.0f), b(1.0f, 1.0f, 1.0f, 1.0f);
  CColorFader fader(12, a, b);
  ExpectColor(fader.GetColor(), 0.25f, 0.5f, 0.0f, 0.0f);
  for (int i = 0; i < 6; ++i) fader.Step();
  ExpectColor(fader.GetColor(), 1.0f, 1.0f, 1.0f, 1.0f);
  // The loop wraps at the count.
  for (int i = 0; i < 6; ++i) fader.Step();
  EXPECT_EQ(fader.m_nStep, 0);
}

TEST(ColorFader, WithTheLoopClearedItFinishesThePulseAndRestsAtA) {
  CColorFader fader(4, CColor(0.0f, 0.0f, 0.0f, 0.0f), CColor(1.0f, 1.0f, 1.0f, 1.0f));
  fader.Step();
  fader.m_bLoop = 0;
  for (int expected : {2, 3, 0, 0, 0}) {
    fader.Step();
    EXPECT_EQ(fader.m_nStep, expected);
  }
  EXPECT_EQ(fader.GetColor().a, 0.0f);
}

TEST(CycleColors, PaletteTwoIsExactlyWhiteAtTheStartOfItsFourthSegment) {
  InitCycleColors();
  CColor c;
  GetCycleColor(&c, 2);
  ExpectColor(c, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
  for (int frame = 1; frame <= 18; ++frame) {
    TickCycleColors();
    GetCycleColor(&c, 2);
    if (frame == 17) {
      EXPECT_LT(c.r, 1.0f);
    }
  }
  ExpectColor(c, 1.0f, 1.0f, 1.0f, 1.0f);
  // A segment eases only the first half of its pulse: 5 frames in, sin(5 pi / 12) of the way.
  for (int frame = 0; frame < 5; ++frame) TickCycleColors();
  GetCycleColor(&c, 2);
  const float towards = 192 / 255.0f;
  EXPECT_NEAR(c.r, 1.0f + (towards - 1.0f) * 0.9659258f, 1e-5f);
}

TEST(CycleColors, AFullCycleOfPaletteZeroTakesSeventyTwoFramesAndSkipsTheFirstSegment) {
  InitCycleColors();
  CColor start, c;
  GetPaletteColor(&start, 0, 1);
  for (int frame = 0; frame < 6; ++frame) TickCycleColors();
  GetCycleColor(&c, 0);
  ExpectColor(c, start.r, start.g, start.b, start.a);
  // Twelve segments later the cycle is back at entry 1, not entry 0.
  for (int frame = 0; frame < 72; ++frame) TickCycleColors();
  GetCycleColor(&c, 0);
  ExpectColor(c, start.r, start.g, start.b, start.a);
}

TEST(CycleColors, PlayerBaseColoursAreOpaque) {
  CColor c;
  GetPlayerBaseColor(&c, 1);
  EXPECT_EQ(c.ToPacked(), 0x1D7DB4FFu);
}
