// The frame bars on their own: what a request does to the four sprites frame by frame, and the
// remaining frames they write back into the request record.
#include <gtest/gtest.h>

#include <memory>

#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"

namespace {

// Indices into both the position and the sprite arrays of the frame, so their order must match.
enum { kTop, kBottom, kGold, kTeal };

class FrameBars : public testing::Test {
 protected:
  void SetUp() override {
    // The global is needed just while the frame is constructed; later updates still follow st_
    // with the global back at null.
    g_pMenuGuideState = &st_;
    frame_ = std::make_unique<CMenuFrame>();
    g_pMenuGuideState = nullptr;
  }
  // One frame of the resident with the screen at frame f.
  void Step(int f) {
    st_.m_nScreenFrame = static_cast<std::int16_t>(f);
    frame_->Update();
  }
  float X(int i) const { return frame_->m_afPos[i][0]; }
  float Y(int i) const { return frame_->m_afPos[i][1]; }
  float W(int i) const { return frame_->m_aSprite[i].GetWidth(); }
  float H(int i) const { return frame_->m_aSprite[i].GetHeight(); }
  // The sprite's top-left corner in screen pixels.
  float Left(int i) const { return frame_->m_aSprite[i].m_Matrix.m[3][0] - W(i) / 2 + 320.0f; }
  // The matrix holds the sprite's centre, measured from the middle of a 640 by 448 screen. A bar
  // 225 high with its centre at 112.5 gives 112.5 - 112.5 + 224 = 224.
  float Top(int i) const { return frame_->m_aSprite[i].m_Matrix.m[3][1] - H(i) / 2 + 224.0f; }

  CMenuGuideState st_;
  std::unique_ptr<CMenuFrame> frame_;
};

TEST_F(FrameBars, SlideInWaitsForScreenFrameZeroThenBarsThenLines) {
  EXPECT_EQ(frame_->m_nMode, 2);
  st_.SetMode(1, 0, 0);
  // The request is taken up even before the screen starts: its flag clears and the sprites go to
  // their start places, but no frame is counted off.
  Step(-999);
  EXPECT_EQ(st_.m_bFrameRequest, 0);
  EXPECT_EQ(frame_->m_nMode, 0);
  EXPECT_EQ(st_.m_nFrameRemaining, 10);
  EXPECT_FLOAT_EQ(Left(kTop), 672.0f);
  EXPECT_FLOAT_EQ(Left(kBottom), -672.0f);
  EXPECT_FLOAT_EQ(W(kGold), 0.0f);
  // Before the screen's frame 0 nothing moves.
  for (int i = 0; i < 3; ++i) Step(-1);
  EXPECT_EQ(st_.m_nFrameRemaining, 10);
  EXPECT_FLOAT_EQ(X(kTop), 672.0f);
  for (int f = 0; f < 10; ++f) {
    Step(f);
    EXPECT_EQ(st_.m_nFrameRemaining, 9 - f) << f;
    // 672 pixels in 10 frames is 67.2 a frame: 604.8 after frame 0 and 0 after frame 9. The
    // tolerance is there because 67.2 has no exact binary value.
    EXPECT_NEAR(X(kTop), 672.0f - 67.2f * float(f + 1), 1e-3f) << f;
    EXPECT_NEAR(X(kBottom), -672.0f + 67.2f * float(f + 1), 1e-3f) << f;
    EXPECT_FLOAT_EQ(W(kGold), 0.0f) << f;  // the lines wait for frame 10
  }
  for (int f = 10; f < 20; ++f) {
    Step(f);
    // The lines grow by 640 / 10 = 64 a frame, from 64 on frame 10 to 640 on frame 19.
    EXPECT_FLOAT_EQ(W(kGold), 64.0f * float(f - 9)) << f;
    EXPECT_FLOAT_EQ(W(kTeal), 64.0f * float(f - 9)) << f;
  }
  // Frames past the end must leave everything at rest.
  for (int f = 20; f < 25; ++f) Step(f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(X(i), 0.0f, 1e-3f) << i;
    EXPECT_NEAR(W(i), 640.0f, 1e-3f) << i;
  }
  EXPECT_NEAR(Top(kTop), -1.0f, 1e-3f);
  EXPECT_NEAR(Top(kBottom), 392.0f, 1e-3f);
  EXPECT_NEAR(Top(kGold), 38.0f, 1e-3f);
  EXPECT_NEAR(Top(kTeal), 44.0f, 1e-3f);
}

TEST_F(FrameBars, LeaveEndsWithTheBarsAsideAndTheLinesGone) {
  st_.SetMode(1, 0, 0);
  Step(-999);
  // The bars have to be fully in before the leave request, since it is checked from that position.
  for (int f = 0; f < 25; ++f) Step(f);
  st_.SetMode(1, 0, 1);
  st_.SetTiming(0, 30, 10);
  Step(0);
  EXPECT_EQ(st_.m_nFrameRemaining, 10);
  // The lines go first (from frame 30), the bars 10 frames later.
  for (int f = 1; f < 40; ++f) Step(f);
  EXPECT_FLOAT_EQ(X(kTop), 0.0f);
  EXPECT_NEAR(W(kGold), 0.0f, 1e-3f);
  // The count follows the bars, not the lines: it is still 10 after frame 39, when the lines are
  // already gone, and reaches 0 on frame 49.
  EXPECT_EQ(st_.m_nFrameRemaining, 10);
  for (int f = 40; f < 50; ++f) Step(f);
  EXPECT_EQ(st_.m_nFrameRemaining, 0);
  EXPECT_NEAR(X(kTop), 672.0f, 1e-3f);
  EXPECT_NEAR(X(kBottom), -672.0f, 1e-3f);
  EXPECT_NEAR(W(kGold), 0.0f, 1e-3f);
  EXPECT_NEAR(W(kTeal), 0.0f, 1e-3f);
}

TEST_F(FrameBars, ModeTwoStaysAndAnswersAtOnceInEitherDirection) {
  // The timing of 30 and 10 has no effect here: one update gives the final places and a count of
  // 0.
  for (std::uint8_t direction : {0, 1}) {
    st_.SetMode(1, 2, direction);
    st_.SetTiming(0, 30, 10);
    Step(0);
    EXPECT_EQ(st_.m_nFrameRemaining, 0) << int(direction);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(X(i), 0.0f);
      EXPECT_FLOAT_EQ(W(i), 640.0f);
    }
  }
}

TEST_F(FrameBars, ShutterOpensFromACoveredScreen) {
  st_.SetMode(1, 1, 0);
  Step(-999);
  // Both bars cover half the screen each, meeting at line 224.
  EXPECT_FLOAT_EQ(H(kTop), 225.0f);
  EXPECT_FLOAT_EQ(H(kBottom), 225.0f);
  EXPECT_NEAR(Top(kBottom), 224.0f, 1e-3f);
  for (int f = 0; f < 10; ++f) {
    Step(f);
    // The height shrinks from 225 to 57, which is 168 in 10 frames or 16.8 a frame. The lower
    // bar's top edge moves down as much, from 224 to 392, its resting place in the slide as well.
    EXPECT_NEAR(H(kTop), 225.0f - 16.8f * float(f + 1), 1e-3f) << f;
    EXPECT_NEAR(Top(kBottom), 224.0f + 16.8f * float(f + 1), 1e-3f) << f;
  }
  EXPECT_NEAR(H(kTop), 57.0f, 1e-3f);
  EXPECT_EQ(st_.m_nFrameRemaining, 0);
}

TEST_F(FrameBars, ASecondRequestRestartsFromItsStart) {
  st_.SetMode(1, 0, 0);
  Step(-999);
  Step(0);
  Step(1);
  EXPECT_NEAR(X(kTop), 672.0f - 2 * 67.2f, 1e-3f);
  st_.SetMode(1, 0, 0);
  // This update just takes the new request and puts the bar back at 672. The first step follows on
  // frame 3, so the motion runs on its own count and doesn't skip ahead to match the screen frame.
  Step(2);
  EXPECT_FLOAT_EQ(X(kTop), 672.0f);
  EXPECT_EQ(st_.m_nFrameRemaining, 10);
  Step(3);
  EXPECT_NEAR(X(kTop), 672.0f - 67.2f, 1e-3f);
}

}  // namespace
