// The editor's motion: the camera eased to each row's point and zoom level, the golfer's turn, the
// item slides in and out, the panels that follow the row, the cell cursor's blink and the row plate
// lighting up on the start step.
#include <gtest/gtest.h>

#include <cmath>

#include "GameSystem/PadQuery.h"
#include "MainMenu/CharEdit/CharEditExit.h"
#include "MainMenu/CharEdit/CharEditKeyboard.h"
#include "MainMenu/CharEdit/CharEditSlide.h"
#include "MainMenu/CharEdit/CharEditView.h"
#include "MainMenu/CharEdit/CharEditVoiceIcon.h"

namespace {

constexpr float kPi = 3.14159265f;

void ExpectPoint(const CharEditPoint& got, const CharEditPoint& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Linear blend: w = 0 gives a and w = 1 gives b. With CharEdit_MoveWeight's value as w it gives
// the point expected part way through a move.
CharEditPoint Between(const CharEditPoint& a, const CharEditPoint& b, float w) {
  return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}

// Frames of the camera on one row with nothing pressed.
void Hold(CharEditCamera* c, int row, int frames, int sex = 0, int build = 0, bool variants = false) {
  for (int i = 0; i < frames; ++i) CharEdit_UpdateCamera(c, row, 0, variants, sex, build);
}

// Each row is level, button, next level. Button 18 cycles 0, 2, 1, 0 and button 19 the other way,
// 0, 1, 2, 0; button 0 leaves the level as it is.
TEST(CharEditCamera, ZoomButtonsCycleTheirWays) {
  const int cases[][3] = {{0, 18, 2}, {2, 18, 1}, {1, 18, 0}, {0, 19, 1}, {1, 19, 2}, {2, 19, 0}, {1, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(CharEdit_NextZoom(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}

// The weight is the sine of a quarter turn spread over twenty frames, so half the time covers
// about 71 percent of the way. It stays at 1 afterwards, which keeps a finished move on its
// target.
TEST(CharEditCamera, MovesEaseOverTwentyFrames) {
  EXPECT_FLOAT_EQ(CharEdit_MoveWeight(0), 0.0f);
  EXPECT_NEAR(CharEdit_MoveWeight(10), std::sin(kPi / 4.0f), 1e-6f);
  EXPECT_FLOAT_EQ(CharEdit_MoveWeight(20), 1.0f);
  EXPECT_FLOAT_EQ(CharEdit_MoveWeight(35), 1.0f);
}

TEST(CharEditCamera, ARowChangeEasesFromWhereTheCameraIsToTheRowsPoint) {
  CharEditCamera c;
  Hold(&c, 0, 1);
  // The table is indexed by sex, row and zoom level.
  const CharEditPoint name = kCharEditCameraTable[0][0][0], top = kCharEditCameraTable[0][6][0];
  ExpectPoint(c.point, name, "the first frame is on the row's point");
  Hold(&c, 6, 10);
  ExpectPoint(c.point, Between(name, top, std::sin(kPi / 4.0f)), "half way in time");
  Hold(&c, 6, 10);
  ExpectPoint(c.point, top, "on the top's point after twenty frames");
  // Zoom in (19), then the closing row's wide view.
  CharEdit_UpdateCamera(&c, 6, 19, false, 0, 0);
  // The frame with the button press already counts as the first of the move, so nineteen more
  // complete the twenty.
  Hold(&c, 6, 19);
  ExpectPoint(c.point, kCharEditCameraTable[0][6][1], "closer");
  Hold(&c, 10, 20);
  ExpectPoint(c.point, kCharEditCameraTable[0][10][1], "closing");
}

// A change of sex or build skips the easing: one frame is enough to reach the new point, even with
// a row move half done. The variant panel's shift, by contrast, is eased over twenty frames.
TEST(CharEditCamera, ANewGolferOnScreenPutsTheCameraOnItAtOnce) {
  CharEditCamera c;
  Hold(&c, 4, 30);
  Hold(&c, 6, 3);  // a move under way
  Hold(&c, 6, 1, 1, 1);
  const CharEditPoint& w = kCharEditCameraTable[1][6][0];
  // A woman of build 1 is framed with a vertical shift added to the table's point; build 0 uses
  // the point as it stands.
  ExpectPoint(c.point, {w.x, w.y + kCharEditSmallWomanShift.y, w.z}, "a woman of build 1");
  Hold(&c, 6, 1, 1, 0);
  ExpectPoint(c.point, w, "a woman of build 0");
  // The variant panel's shift is a move of its own.
  Hold(&c, 6, 20, 1, 0, true);
  ExpectPoint(c.point, {w.x, w.y + kCharEditVariantShift.y, w.z}, "above the variant panel");
}

// The angle is the row's eased orientation plus the player's own turn, and the first update starts
// on the row without easing.
TEST(CharEditTurn, RowsEaseToTheirOrientationThenTheStickTurns) {
  CharEditTurn t;
  CharEdit_UpdateTurn(&t, 0, 0.0f, false);
  EXPECT_FLOAT_EQ(t.Angle(), kCharEditRowTurn[0]) << "starts on the row";
  // The stick: 0.8 of its dead-zoned value each frame.
  CharEdit_UpdateTurn(&t, 0, 1.0f, false);
  CharEdit_UpdateTurn(&t, 0, 1.0f, false);
  EXPECT_NEAR(t.player, StickDeadZone(1.0f) * 0.8f * 2.0f, 1e-5f);
  // Kept as the start of the next move: the fold must not make the golfer jump, so the ease begins
  // from the angle last shown.
  const float folded = t.Angle();
  // A row change folds the player's turn in and eases to the row's orientation; the stick waits.
  CharEdit_UpdateTurn(&t, 8, 1.0f, false);
  EXPECT_FLOAT_EQ(t.player, 0.0f);
  // The update that sees the new row is already frame 1 of the ease, hence weight 1 here and
  // nineteen further updates below.
  EXPECT_NEAR(t.Angle(), folded + (kCharEditRowTurn[8] - folded) * CharEdit_MoveWeight(1), 1e-4f);
  for (int i = 1; i < 20; ++i) CharEdit_UpdateTurn(&t, 8, 1.0f, false);
  EXPECT_NEAR(t.Angle(), kCharEditRowTurn[8], 1e-4f);
  CharEdit_UpdateTurn(&t, 8, 0.1f, false);
  EXPECT_NEAR(t.Angle(), kCharEditRowTurn[8], 1e-4f) << "inside the dead zone";
  // Button 6 clears the player's turn.
  for (int i = 0; i < 300; ++i) CharEdit_UpdateTurn(&t, 8, -1.0f, false);
  // With a dead-zoned value of 1 the 300 frames would add up to -240 degrees, more than a half
  // turn, so both the sum and the player's part have to be wrapped.
  EXPECT_GE(t.Angle(), -180.0f);
  EXPECT_LE(t.Angle(), 180.0f);
  EXPECT_GE(t.player, -180.0f);
  // The stick is still held over on this frame, but the clear wins and the row's orientation is
  // back at once.
  CharEdit_UpdateTurn(&t, 8, -1.0f, true);
  EXPECT_NEAR(t.Angle(), kCharEditRowTurn[8], 1e-4f);
}

// A full turn is added or taken off: 190 - 360 = -170. 540 comes out as 180, so the upper end is
// not turned into -180.
TEST(CharEditTurn, AnglesWrapIntoHalfTurns) {
  const float cases[][2] = {{190.0f, -170.0f}, {-190.0f, 170.0f}, {540.0f, 180.0f}, {45.0f, 45.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CharEdit_WrapDegrees(c[0]), c[1]) << c[0];
}

// Coming in, the offset is the start times 0.01 x (10 - frame) squared: -294 at frame 5 gives -294
// x 0.25 = -73.5. Leaving uses the frame itself squared, so it begins at 0 and ends on the start
// offset. Sprite 55 has no slide.
TEST(CharEditSlide, ItemsSlideFromTheirStartOffsets) {
  const MenuLayoutEntry e = {"x", 0, 0, 16, 16, 1.0f, 0, 0, 10, 0, {255, 255, 255, 255}};
  struct Case {
    int sprite, frame;
    bool leaving;
    CharEditOffset want;
  };
  const Case cases[] = {
      {0, 0, false, {-294.0f, 0.0f}},         {0, 5, false, {-73.5f, 0.0f}},
      {0, 10, false, {0.0f, 0.0f}},           {0, 0, true, {0.0f, 0.0f}},
      {0, 5, true, {-73.5f, 0.0f}},           {0, 10, true, {-294.0f, 0.0f}},
      {2, 0, false, {-146.0f, 0.0f}},         {15, 0, false, {0.0f, -377.0f}},
      {24, 0, false, {0.0f, -374.0f}},        {29, 0, false, {0.0f, 268.0f}},
      {45, 0, false, {0.0f, 268.0f}},         {40, 0, false, {480.0f, 0.0f}},
      {49, 8, false, {480.0f * 0.04f, 0.0f}}, {55, 0, false, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const CharEditOffset o = CharEdit_ItemSlide(kCharEditSpriteSlide[c.sprite], e, c.frame, c.leaving);
    EXPECT_NEAR(o.x, c.want.x, 1e-3f) << c.sprite << " frame " << c.frame << " out " << c.leaving;
    EXPECT_NEAR(o.y, c.want.y, 1e-3f) << c.sprite << " frame " << c.frame << " out " << c.leaving;
  }
  EXPECT_FALSE(CharEdit_SlidesDone(&e, 1, 9, false));
  EXPECT_TRUE(CharEdit_SlidesDone(&e, 1, 10, false));
  EXPECT_EQ(kCharEditTextSlide[2].y, -377.0f) << "the name text goes with its plates";
}

TEST(CharEditSlide, PanelsComeInAtOnceAndGoOutAfterThreeFrames) {
  const CharEditOffset start = {0.0f, 268.0f};
  CharEditPanelMove p;
  p.Set(true);
  const float in[] = {268.0f, 268.0f * 0.01f * (10 - 10 / 6.0f) * (10 - 10 / 6.0f), 0.0f};
  EXPECT_NEAR(p.Offset(start).y, in[0], 1e-3f);
  p.Step();
  EXPECT_NEAR(p.Offset(start).y, in[1], 1e-3f);
  for (int i = 1; i < 6; ++i) p.Step();
  EXPECT_NEAR(p.Offset(start).y, in[2], 1e-3f);
  p.Set(false);
  // Each pass checks before it steps, so frame is the number of steps since the panel was sent
  // out. It waits for three, then speeds up: frame 6 gives t = 5 and an offset of 67. At frame 9
  // it is fully out and no longer visible.
  for (int frame = 0; frame <= 9; ++frame) {
    const float t = frame < 3 ? 0.0f : (frame - 3) * 10.0f / 6.0f;
    EXPECT_NEAR(p.Offset(start).y, 268.0f * 0.01f * t * t, 1e-2f) << frame;
    EXPECT_EQ(p.Visible(), frame < 9) << frame;
    p.Step();
  }
  CharEditPanelMove placed;
  // The second argument puts the panel in place without a slide.
  placed.Set(true, true);
  EXPECT_FLOAT_EQ(placed.Offset(start).y, 0.0f);
}

// The new name starts 40 on the input's side and the old one goes out the opposite way, both
// quadratic over six frames. At frame 3 each is 40 x 0.25 = 10 from the resting place.
TEST(CharEditSlide, AChoiceNameSlidesTowardTheInput) {
  CharEditNameSlide n;
  EXPECT_FALSE(n.Moving());
  struct Case {
    int direction, frame;
    float entering, leaving;
  };
  const float half = 40.0f * 0.01f * 25.0f;  // v = 5 half way through six frames
  const Case cases[] = {{1, 0, 40.0f, 0.0f},
                        {1, 3, half, -half},
                        {1, 6, 0.0f, -40.0f},
                        {-1, 0, -40.0f, 0.0f},
                        {-1, 3, -half, half}};
  for (const Case& c : cases) {
    // Start also resets the frame count, so one object serves all the cases.
    n.Start(c.direction);
    for (int i = 0; i < c.frame; ++i) n.Step();
    EXPECT_NEAR(n.Entering(), c.entering, 1e-3f) << c.direction << " frame " << c.frame;
    EXPECT_NEAR(n.Leaving(), c.leaving, 1e-3f) << c.direction << " frame " << c.frame;
    EXPECT_EQ(n.Moving(), c.frame < 6);
  }
}

// The alpha follows half a sine wave over 60 calls, 255 x sin(180 x frame / 60 degrees): frame 15
// gives 180 and frame 59 gives 13. Each call returns the current frame's value and then counts on.
TEST(CharEditBlink, TheCellCursorBlinksOverSixtyFramesAndRestartsWhenItMoves) {
  CharEditNameEntry entry;
  int alpha[60];
  for (int& a : alpha) a = CharEdit_BlinkCursor(&entry);
  const int want[][2] = {{0, 0}, {15, 180}, {30, 255}, {45, 180}, {59, 13}};
  for (const auto& w : want) EXPECT_EQ(alpha[w[0]], w[1]) << "frame " << w[0];
  EXPECT_EQ(CharEdit_BlinkCursor(&entry), 0) << "the counter wraps";
  // Twenty more calls bring the blink to a bright part, where the next value would be about 227,
  // so the 0 after the move can come from the restart alone.
  for (int i = 0; i < 20; ++i) CharEdit_BlinkCursor(&entry);
  entry.cursor = 5;
  EXPECT_EQ(CharEdit_BlinkCursor(&entry), 0) << "a move restarts it";
  EXPECT_EQ(CharEdit_BlinkCursor(&entry), 13);
}

// The weight is (frame - 19) / 10, held to 0 through 1. At frame 25 it is 0.6, giving red 0.2 +
// 0.36 = 0.56 and alpha 1 - 0.3 = 0.7; alpha is blended along with the colour.
TEST(CharEditPlate, TheCurrentPlateLightsUpOverFramesTwentyToTwentyNine) {
  const CColor plain(0.2f, 0.2f, 0.2f, 1.0f), light(0.8f, 0.6f, 0.2f, 0.5f);
  const float cases[][2] = {{19, 0.0f}, {20, 0.1f}, {25, 0.6f}, {29, 1.0f}, {40, 1.0f}};
  for (const auto& c : cases) {
    const CColor got = CharEdit_PlateFade(plain, light, static_cast<int>(c[0]));
    EXPECT_NEAR(got.r, 0.2f + 0.6f * c[1], 1e-5f) << c[0];
    EXPECT_NEAR(got.g, 0.2f + 0.4f * c[1], 1e-5f) << c[0];
    EXPECT_NEAR(got.a, 1.0f - 0.5f * c[1], 1e-5f) << c[0];
  }
}

TEST(CharEditVoice, ANewVoiceScrollsTheOtherIconInAndTheFirstOut) {
  CharEditVoiceIcon v;
  EXPECT_FLOAT_EQ(v.IconOffset(0), 0.0f);
  // Before the first scroll the side on which the other icon waits is left open; just its distance
  // of 200 is checked.
  EXPECT_FLOAT_EQ(std::fabs(v.IconOffset(1)), 200.0f) << "the other icon waits outside";
  v.Scroll(1);
  EXPECT_EQ(v.current, 1);
  EXPECT_FLOAT_EQ(v.IconOffset(1), 200.0f) << "enters from the right";
  EXPECT_FLOAT_EQ(v.IconOffset(0), 0.0f);
  for (int i = 0; i < CharEditVoiceIcon::kScrollFrames; ++i) v.Step();
  EXPECT_NEAR(v.IconOffset(1), 0.0f, 1e-3f);
  EXPECT_NEAR(v.IconOffset(0), -200.0f, 1e-3f) << "left to the left";
  // The direction picks the side the incoming icon starts from: +200 for a step up, -200 for a
  // step down.
  v.Scroll(-1);
  EXPECT_FLOAT_EQ(v.IconOffset(0), -200.0f) << "a step down enters from the left";
}

// The swell repeats every 40 frames: it rises along a sine for 20 and falls as 1 minus that sine
// for the next 20. Height grows by up to 0.6, twice the width's 0.3, and the tilt changes sign
// with each half.
TEST(CharEditVoice, APlayedSamplePulsesTheIconForTwoHundredFrames) {
  CharEditVoiceIcon v;
  v.StartPulse();
  struct Frame {
    int elapsed;
    float swell;
    float angle;
  };
  const Frame frames[] = {{0, 0.0f, 3.0f},
                          {10, std::sin(kPi / 4.0f), 3.0f},
                          {20, 1.0f, -3.0f},
                          {30, 1.0f - std::sin(kPi / 4.0f), -3.0f},
                          {40, 0.0f, 3.0f}};
  int at = 0;
  for (const Frame& f : frames) {
    // The step count carries over from row to row, so the rows must stay in rising order of
    // elapsed.
    for (; at < f.elapsed; ++at) v.Step();
    EXPECT_NEAR(v.ScaleX(), 1.0f + 0.3f * f.swell, 1e-4f) << f.elapsed;
    EXPECT_NEAR(v.ScaleY(), 1.0f + 0.6f * f.swell, 1e-4f) << f.elapsed;
    EXPECT_FLOAT_EQ(v.Angle(), f.angle) << f.elapsed;
  }
  // Once the pulse has run its full length, scale and tilt have to return to rest.
  for (; at < CharEditVoiceIcon::kPulseFrames; ++at) v.Step();
  EXPECT_FLOAT_EQ(v.ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(v.Angle(), 0.0f);
}

// Twenty steps give 20 / 40 = 0.5 and forty give 1; then the direction turns, and ten more come
// down to 0.75.
TEST(CharEditVoice, TheButtonMarkSwingsAFortiethEachFrameAndTurnsEveryFortyFrames) {
  CharEditVoiceIcon v;
  for (int i = 0; i < 20; ++i) v.Step();
  EXPECT_NEAR(v.mark, 0.5f, 1e-4f);
  for (int i = 0; i < 20; ++i) v.Step();
  EXPECT_NEAR(v.mark, 1.0f, 1e-4f);
  for (int i = 0; i < 10; ++i) v.Step();
  EXPECT_NEAR(v.mark, 0.75f, 1e-4f);
}

// StartSlide(0) slides in and StartSlide(1) out. The way in is quadratic: after five of ten
// frames, 480 x 0.25 = 120 is left.
TEST(CharEditDialogSlide, TheDialogSlidesInAndOutOverTenFrames) {
  CharEditDialog d;
  d.StartSlide(0);
  EXPECT_FLOAT_EQ(d.Offset(480.0f), 480.0f);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.Step());
  EXPECT_NEAR(d.Offset(480.0f), 120.0f, 1e-3f);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.Step());
  EXPECT_EQ(d.slide, CharEditDialog::kStill);
  EXPECT_FLOAT_EQ(d.Offset(480.0f), 0.0f);
  d.StartSlide(1);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(d.Step()) << i;
  // Step returns true just once, on the frame that ends the slide out. The dialog then stays at
  // its full offset and does not jump back into view.
  EXPECT_TRUE(d.Step()) << "the slide out ends on its tenth frame";
  EXPECT_FLOAT_EQ(d.Offset(480.0f), 480.0f);
  EXPECT_FALSE(d.Step());
}

}  // namespace
