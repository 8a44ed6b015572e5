// The flight streaks: the shared pool of 256, their flight, fade and end, and their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Lib/Effect/FlyingLine.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "ModelDrawEnv.h"

namespace {

class FlyingLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    lines = GAME_NEW CFlyingLine;
  }
  // The environment is a member and outlives this call, so a failed test can still save its
  // picture and the lines are deleted while the environment exists.
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("flying-line-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    delete lines;
  }
  // The direction has length 2 on purpose, so that a test can see it stored as a unit vector. The
  // low byte of each colour is its alpha: 0 at one end and 0x40 at the other.
  void Add(float speed = 0.1f, float acceleration = 0.0f, int life = 80, int fade = 20) {
    lines->AddLine(Vector4{0, 0, 0, 1}, Vector4{0, 0, 2, 1}, 0x8080FF00u, 0x8080FF40u, 0.3f, life, fade,
                   speed, acceleration, 0.0f);
  }

  support::ModelDrawEnv env;
  CFlyingLine* lines = nullptr;
};

TEST_F(FlyingLines, ThePoolHoldsTwoHundredFiftySixAndRefusesTheNext) {
  for (int i = 0; i < CFlyingLine::kPoolSize; ++i) Add();
  EXPECT_EQ(lines->GetLiveCount(), 256);
  Add();
  EXPECT_EQ(lines->GetLiveCount(), 256);
  lines->Clear();
  EXPECT_EQ(lines->GetLiveCount(), 0);
  Add();
  EXPECT_EQ(lines->GetLiveCount(), 1);
  // A zero direction adds nothing.
  lines->AddLine(Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 1}, 0, 0, 0.3f, 80, 20, 0.1f, 0.0f, 0.0f);
  EXPECT_EQ(lines->GetLiveCount(), 1);
}

TEST_F(FlyingLines, AStreakKeepsFullAlphaForSixtyFramesThenFades) {
  Add(0.1f);
  const FlyingLineRecord* record =
      lines->GetRecord(CFlyingLine::kPoolSize - 1);  // the last free one is taken
  ASSERT_EQ(record->m_bInUse, 1);
  EXPECT_FLOAT_EQ(record->m_vDirection.z, 1.0f);
  for (int frame = 1; frame <= 60; ++frame) {
    lines->Step();
    ASSERT_EQ(record->m_ucAlphaB, 0x40) << frame;
  }
  lines->Step();
  // Fading covers the last 20 of 80 frames. Frame 61 has 19 left, so alpha is 64 x 19 / 20, cut to
  // 60.
  EXPECT_EQ(record->m_ucAlphaB, 0x40 * 19 / 20);
  EXPECT_NEAR(record->m_vPosition.z, 61 * 0.1f, 1e-4f);
  for (int frame = 62; frame <= 80; ++frame) lines->Step();
  EXPECT_EQ(record->m_ucAlphaB, 0);
  // At frame 80 the alpha has reached 0 but the record is still taken; the next step frees it.
  EXPECT_EQ(lines->GetLiveCount(), 1);
  lines->Step();
  EXPECT_EQ(lines->GetLiveCount(), 0);
  EXPECT_EQ(record->m_bInUse, 0);
}

TEST_F(FlyingLines, AStreakEndsWhenItsSpeedTurnsNegativeWithLifeLeft) {
  Add(0.16f, -0.0075f);
  int frames = 0;
  // The limit of 100 lies beyond the 80 frames of life, so the loop ends even if the streak is not
  // freed. After 21 steps the speed is still 0.0025, and the 22nd takes it to -0.005.
  while (lines->GetLiveCount() > 0 && frames < 100) {
    lines->Step();
    ++frames;
  }
  EXPECT_EQ(frames, 22);  // 0.16 - 22 x 0.0075 < 0, with 58 frames of life left
}

TEST_F(FlyingLines, LiveStreaksAreDrawnAdditivelyAsLines) {
  env.Camera().m_vEye = Vector4{0, 0, -5, 1};
  env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  lines->SetParent(&env.CameraNode());
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
  // Eight upright streaks stand side by side from x = -0.4 to 0.3, almost still at this speed. The
  // check below asks for more than 20 changed pixels per streak on average.
  for (int i = 0; i < 8; ++i)
    lines->AddLine(Vector4{-0.4f + 0.1f * i, -0.3f, 0, 1}, Vector4{0, 1, 0, 1}, 0xFFFFFF80u, 0xFFFFFF80u,
                   0.6f, 80, 20, 0.0001f, 0.0f, 0.0f);
  lines->Step();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_GT(env.CountNot(0), 8 * 20);
  EXPECT_EQ(lines->GetBufferIndex(), 1);  // the empty frame drew nothing and kept its buffer
  // Undoes the SetParent above before TearDown deletes the object.
  lines->Detach();
}

}  // namespace
