// The centre message pane: hold ends per message, the time-out and the button skip, the waves, the
// header's stroke and suffix and the modes it shows in, the flying letters' first frame and quad,
// and the putt-for picture's zoom.
#include "Game/Inpane/Sub/InpaneCenter.h"

#include <cmath>

#include "MessagePaneFixture.h"

namespace {

// Steps the centre message pane frame by frame and checks its clock, its fades and the vertices it
// builds. A message set through the manager starts the clock at 0, and every later phase is
// counted from that message's hold end: the leaving begins 120 frames after it and the message is
// dropped once the clock has passed 181 after it. Setting the same id again changes nothing, so
// tests that replay a message first set -1. Stroke counts come from the manager's snapshot and the
// header's presence from the game mode.
class CenterPane : public MessagePanes {
 protected:
  // The base fixture creates mgr_, so it has to run before the pane is fetched.
  void SetUp() override {
    MessagePanes::SetUp();
    pane_ = static_cast<CInpaneCenter*>(mgr_->m_pCenter);
    ASSERT_NE(pane_, nullptr);
  }
  // Sets the message and runs frames until the clock reads t (the refresh of that frame included).
  void RunTo(int id, int t) {
    // An id that is already showing keeps its old clock, so callers that repeat one must clear it
    // first.
    mgr_->SetCenterMessage(id);
    Step(pane_);  // the opening frame: clock 0
    while (pane_->m_nClock < t) Step(pane_);
  }
  CInpaneCenter* pane_ = nullptr;
};

TEST_F(CenterPane, HoldEndsByMessage) {
  const struct {
    // T is the clock value at which the hold ends; the other tests build their times on it, for
    // example 50 for message 1 and 40 for message 0.
    int id, T;
  } cases[] = {{0, 40}, {1, 50}, {2, 74}, {3, 58}, {4, 62}, {5, 50}, {6, 50}, {7, 50}, {9, 40}};
  for (const auto& c : cases) {
    mgr_->SetCenterMessage(c.id);
    EXPECT_EQ(pane_->m_nHoldEnd, c.T) << c.id;
  }
}

TEST_F(CenterPane, TheMessageIsGoneAtHoldEndPlus181AndTheSameIdDoesNotRestart) {
  RunTo(1, 100);
  mgr_->SetCenterMessage(1);
  EXPECT_EQ(pane_->m_nClock, 100);
  while (pane_->m_nClock < 50 + 181) Step(pane_);
  // At clock 231, which is 50 + 181, the message is still set; it takes one more step to clear it.
  EXPECT_EQ(pane_->m_nMessage, 1);
  Step(pane_);
  EXPECT_EQ(pane_->m_nMessage, -1);
  EXPECT_FALSE(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_PLAYER]));
  mgr_->SetCenterMessage(3);
  EXPECT_EQ(pane_->m_nClock, 0);
  mgr_->SetCenterMessage(-1);
  EXPECT_EQ(pane_->m_nMessage, -1);
}

TEST_F(CenterPane, AButtonSkipsToTheLeavingOnlyBetweenHoldEndAnd119After) {
  const int T = 40;
  // Right on the pad, or the left stick pushed up (button 22).
  const struct {
    // With T = 40, a press at 39 is ignored and the clock merely moves to 40. At 40 it jumps to
    // 161, and at 159 too, where a plain step would give 160. At 160 the next frame is 161 with or
    // without the press.
    int pressAt;
    int expected;
    bool stick;
  } cases[] = {{T - 1, T, false},         {T, T + 121, false}, {T + 119, T + 121, false},
               {T + 120, T + 121, false}, {T, T + 121, true},  {T - 1, T, true}};
  for (const auto& c : cases) {
    mgr_->SetCenterMessage(-1);
    RunTo(0, c.pressAt);
    // A counter of 0 is a button pressed this frame and -1 an idle one. It goes back to -1 right
    // after the step, or the press would leak into the next case.
    std::int32_t& counter = c.stick ? g_PadManager.pads[0].sticks[3][0] : g_PadManager.pads[0].buttons[3];
    counter = 0;
    Step(pane_);
    counter = -1;
    EXPECT_EQ(pane_->m_nClock, c.expected) << c.pressAt << (c.stick ? " stick" : "");
  }
}

TEST_F(CenterPane, WavesRampWithIntegerDivisionAndLeaveFromHoldEndPlus120) {
  // Wave 0 ramps over 30 frames: 7 * 255 / 30 is 59 after truncation. Wave 1 runs 10 frames later,
  // so 17 gives the same. Leaving starts at 40 + 120 = 160: at 165, 25 frames remain and 25 * 255
  // / 30 is 212, and at 190 nothing is left.
  EXPECT_EQ(CInpaneCenter::WaveAlpha(7, 40, 0), 59);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(17, 40, 1), 59);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(27, 40, 2), 127);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(100, 40, 0), 255);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(165, 40, 0), 212);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(175, 40, 1), 212);
  EXPECT_EQ(CInpaneCenter::WaveAlpha(190, 40, 0), 0);
  // A wave slides in from 100, rests at 0 when its alpha is full and goes out towards -100, so the
  // same alpha of 0 maps to opposite sides early and late.
  EXPECT_FLOAT_EQ(CInpaneCenter::WaveSlide(0, 0, 0), 100.0f);
  EXPECT_NEAR(CInpaneCenter::WaveSlide(100, 0, 255), 0.0f, 1e-3f);
  EXPECT_NEAR(CInpaneCenter::WaveSlide(200, 0, 0), -100.0f, 1e-3f);
}

TEST_F(CenterPane, TheStrokeShowsTheTeeSpriteFirstThenItsNumberWithASuffix) {
  EXPECT_EQ(CInpaneCenter::SuffixOf(2), CInpaneCenter::SUFFIX_ND);
  EXPECT_EQ(CInpaneCenter::SuffixOf(3), CInpaneCenter::SUFFIX_RD);
  for (int n : {4, 11, 12, 13, 21, 22, 99})
    EXPECT_EQ(CInpaneCenter::SuffixOf(n), CInpaneCenter::SUFFIX_TH) << n;
  const struct {
    // The pane shows the stroke about to be played, one more than those taken: 1 taken reads as
    // the 2nd. Glyphs include the player's digit, so 10 taken draws "1" and "11", three in all.
    // 150 also draws three, so the number is kept to two digits.
    int strokes;
    bool tee;
    int suffix;
    int glyphs;
  } cases[] = {{0, true, -1, 1},
               {1, false, CInpaneCenter::SUFFIX_ND, 2},
               {2, false, CInpaneCenter::SUFFIX_RD, 2},
               {10, false, CInpaneCenter::SUFFIX_TH, 3},
               {150, false, CInpaneCenter::SUFFIX_TH, 3}};
  for (const auto& c : cases) {
    mgr_->m_Snapshot[0].m_asStrokes[0] = static_cast<std::int16_t>(c.strokes);
    mgr_->SetCenterMessage(-1);
    // Clock 60 is past the fade-in and well before the leaving at 160, so everything due is
    // showing.
    RunTo(0, 60);
    EXPECT_TRUE(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_PLAYER]));
    EXPECT_EQ(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_TEE]), c.tee) << c.strokes;
    EXPECT_EQ(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_SUFFIX]), !c.tee) << c.strokes;
    EXPECT_TRUE(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_SHOT]));
    if (c.suffix >= 0)
      EXPECT_EQ(pane_->m_pSprite[CInpaneCenter::SPRITE_SUFFIX].GetTexture(), pane_->m_pSuffixTex[c.suffix]);
    EXPECT_EQ(pane_->m_pPoly[CInpaneCenter::POLY_DIGITS].m_nDrawCount, c.glyphs) << c.strokes;
  }
  // The player's digit "1" starts at the caption's right end, level with its top.
  const auto v = support::PrimVertex(pane_->m_pPoly[CInpaneCenter::POLY_DIGITS], 0);
  EXPECT_NEAR(v.x, 48.0f, 0.1f);
  EXPECT_NEAR(v.y, -64.0f, 0.2f);
}

TEST_F(CenterPane, TheHeaderShowsOnlyInTheModesThatHaveIt) {
  // Modes 3, 7, 10 and 12 go without the header, but the flying letters must appear in all
  // thirteen.
  for (int mode = 0; mode <= 12; ++mode) {
    Round().m_nGameMode = mode;
    mgr_->SetCenterMessage(-1);
    RunTo(1, 60);
    const bool header = mode == 0 || mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 6 ||
                        mode == 8 || mode == 9 || mode == 11;
    EXPECT_EQ(Shown(pane_->m_pSprite[CInpaneCenter::SPRITE_PLAYER]), header) << mode;
    EXPECT_TRUE(Shown(pane_->m_pPoly[CInpaneCenter::POLY_LETTERS])) << mode;
  }
}

TEST_F(CenterPane, TheFirstLetterStartsAtTwiceItsSizeFarLeftAsSixVerticesInOrder) {
  // Time 0 stops right after the opening frame, before the letter has moved.
  RunTo(1, 0);
  const CMenuPoly& poly = pane_->m_pPoly[CInpaneCenter::POLY_LETTERS];
  EXPECT_EQ(poly.m_nDrawCount, 2);
  const float w = 45.0f, h = 44.0f;  // the F cell
  // The letter is drawn at 0.75 of its cell and then doubled about the origin, position included:
  // x runs from -699.75 to -632.25. Its y centre of 25 gives 17 to 83.
  const float ax = (-333.0f - 0.75f * w / 2) * 2, bx = (-333.0f + 0.75f * w / 2) * 2;
  const float y = (-20.0f - 70.0f) * 0.5f + 70.0f;  // the curve starts halfway to -20 - y, then + y
  const float ay = (y - 0.75f * h / 2) * 2, by = (y + 0.75f * h / 2) * 2;
  // Two triangles that share the diagonal from bottom left to top right; swapping vertices would
  // break the quad.
  const float expected[6][2] = {{ax, ay}, {ax, by}, {bx, ay}, {ax, by}, {bx, ay}, {bx, by}};
  for (int i = 0; i < 6; ++i) {
    const auto v = support::PrimVertex(poly, static_cast<std::uint32_t>(i));
    EXPECT_NEAR(v.x, expected[i][0], 0.1f) << i;
    EXPECT_NEAR(v.y, expected[i][1], 0.2f) << i;
  }
  EXPECT_NEAR((support::PrimVertex(poly, 0).x + support::PrimVertex(poly, 5).x) / 2, -666.0f, 0.1f);
  EXPECT_FLOAT_EQ(support::PrimVertex(poly, 0).s, 235.0f / 512.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(poly, 5).t, 45.0f / 256.0f);
}

TEST_F(CenterPane, ThePuttForPictureZoomsLargestAtTwoThirdsAlpha) {
  mgr_->SetCenterMessage(5);
  Step(pane_);
  float best = 0.0f, alphaAtBest = 0.0f;
  for (int t = 1; t <= 40; ++t) {
    Step(pane_);
    const CMenuPoly& poly = pane_->m_pPoly[CInpaneCenter::POLY_PICTURE];
    // Vertices 0 and 1 are the picture's left and right ends, and 248 is its settled width, so 1
    // means its own size.
    const float zoom = (support::PrimVertex(poly, 1).x - support::PrimVertex(poly, 0).x) / 248.0f;
    if (zoom > best) {
      best = zoom;
      // 50 is the hold end of message 5. The loop counter equals the pane's clock, since the
      // opening step before it left the clock at 0.
      alphaAtBest = static_cast<float>(CInpaneCenter::WaveAlpha(t, 50, 2)) / 255.0f;
    }
  }
  EXPECT_NEAR(best, 1.41f, 0.01f);
  EXPECT_NEAR(alphaAtBest, 2.0f / 3.0f, 0.05f);
  const auto v = support::PrimVertex(pane_->m_pPoly[CInpaneCenter::POLY_PICTURE], 1);
  EXPECT_NEAR(v.x, 124.0f, 0.1f);  // settled at its own size
}

}  // namespace
