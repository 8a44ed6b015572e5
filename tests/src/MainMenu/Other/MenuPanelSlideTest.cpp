// The options screen's panel slides: which way each panel goes for each move of the category cursor,
// the quadratic path over ten frames, and a panel on its way out hidden once it is gone.
#include <gtest/gtest.h>

#include "MainMenu/Other/MenuPanelSlide.h"

namespace {

using S = MenuPanelSlide;

TEST(MenuPanelSlide, EachCursorMoveSendsThePanelsTheirWay) {
  struct Case {
    int from, to;
    std::int32_t codes[3];
  } cases[] = {
      {0, 1, {S::kOutBelow, S::kInRight, S::kNone}},  // down
      {1, 2, {S::kNone, S::kOutBelow, S::kInRight}},
      {2, 3, {S::kNone, S::kNone, S::kOutBelow}},     // down to "back": no new panel
      {1, 0, {S::kInBelow, S::kOutRight, S::kNone}},  // up
      {3, 2, {S::kNone, S::kNone, S::kInBelow}},
      {0, 3, {S::kOutRight, S::kNone, S::kNone}},  // up past the top
      {3, 0, {S::kInRight, S::kNone, S::kNone}},   // down past the bottom
  };
  for (const Case& c : cases) {
    S panels[3];
    MenuPanelSlide_Move(panels, c.from, c.to);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(panels[p].code, c.codes[p]) << c.from << " -> " << c.to << " panel " << p;
      EXPECT_EQ(panels[p].shown, c.codes[p] != S::kNone) << c.from << " -> " << c.to << " panel " << p;
    }
  }
}

TEST(MenuPanelSlide, SlidesQuadraticallyOverTenFramesAndHidesWhenGone) {
  struct Case {
    std::int32_t code;
    float x0, y0;     // offset on the first frame
    bool shownAfter;  // still shown after the tenth
  } cases[] = {
      {S::kInRight, 386.0f * 0.81f, 0.0f, true},
      {S::kInBelow, 0.0f, 300.0f * 0.81f, true},
      {S::kOutRight, 386.0f * 0.01f, 0.0f, false},
      {S::kOutBelow, 0.0f, 300.0f * 0.01f, false},
  };
  for (const Case& c : cases) {
    S panel;
    panel.Start(c.code);
    panel.Step();
    EXPECT_NEAR(panel.OffsetX(), c.x0, 1e-3f) << c.code;
    EXPECT_NEAR(panel.OffsetY(), c.y0, 1e-3f) << c.code;
    for (int f = 1; f < S::kFrames; ++f) {
      EXPECT_TRUE(panel.shown) << c.code << " frame " << f;
      panel.Step();
    }
    EXPECT_EQ(panel.shown != 0, c.shownAfter) << c.code;
    if (c.shownAfter) EXPECT_EQ(panel.OffsetX() + panel.OffsetY(), 0.0f) << c.code;
  }
}

TEST(MenuPanelSlide, LeavingTurnsShownPanelsOutTheWayTheyCame) {
  S fromRight, fromBelow, resting, going, hidden;
  fromRight.Start(S::kInRight);
  fromBelow.Start(S::kInBelow);
  resting.shown = 1;  // came in with the screen
  going.Start(S::kOutBelow);
  for (S* p : {&fromRight, &fromBelow, &resting, &going, &hidden}) p->TurnOut();
  EXPECT_EQ(fromRight.code, S::kOutRight);
  EXPECT_EQ(fromBelow.code, S::kOutBelow);
  EXPECT_EQ(resting.code, S::kOutRight);
  EXPECT_EQ(going.code, S::kOutBelow);
  EXPECT_EQ(hidden.code, S::kNone);
  EXPECT_EQ(hidden.shown, 0);
}

}  // namespace
