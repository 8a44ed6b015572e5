// The tee peg: placement, launch range, flight and landing.
#include "Game/Tee/Tee.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Game/GameData/RandSlot.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"

#include <memory>

namespace {

// Flat ground at a height, or none at all.
class TeeCourse : public IRoundCourse {
 public:
  bool ground = true;
  float height = 0.0f;
  Vector4 tee{3.0f, 1.0f, -4.0f, 1.0f};
  Vector4 GetPinPosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  Vector4 GetTeePosition() override { return tee; }
  Vector4 GetBallPosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  int GetPointCount() override { return 0; }
  Vector4 GetPoint(int) override { return Vector4{}; }
  bool CastRay(const Vector4&, const Vector4&, Vector4*) override { return false; }
  bool IsLineClear(const Vector4&, const Vector4&) override { return true; }
  bool GetGroundHeight(const Vector4&, float* h) override {
    if (ground) *h = height;
    return ground;
  }
};

// A seed of slot 7 whose next value is u.
uint32_t SeedFor(int u) {
  for (uint32_t seed = 0;; ++seed) {
    uint32_t s[10] = {};
    s[7] = seed;
    if (RandSlot(s, 7) == u) return seed;
  }
}

// The tee lives in the low arena, as the round makes it.
CTee* MakeTee() {
  if (!GetMainHeap()) InitMemory();
  return GAME_NEW CTee;
}

class TeeTest : public testing::Test {
 protected:
  void SetUp() override { SetRoundCourse(&course_); }
  void TearDown() override { SetRoundCourse(nullptr); }
  TeeCourse course_;
  std::unique_ptr<CTee> holder_{MakeTee()};
  CTee& tee_ = *holder_;
};

TEST_F(TeeTest, PlacedOnTheCoursesTeeAfterAReset) {
  EXPECT_EQ(tee_.m_nState, CTee::STATE_RESTING);
  tee_.Reset();
  EXPECT_EQ(tee_.m_nState, CTee::STATE_PLACE);
  tee_.Update();
  EXPECT_EQ(tee_.m_nState, CTee::STATE_RESTING);
  EXPECT_EQ(tee_.m_vPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(tee_.m_vPosition.y, 0.95f);
  EXPECT_EQ(tee_.m_Model.GetMatrix()->m[3][2], -4.0f);
}

TEST_F(TeeTest, LaunchSpeedsSidewaysWithinTheRange) {
  struct Case {
    int u;
    float direction;
    float x, y, z;
  } cases[] = {
      {0, 0.0f, -0.03f, 0.07f, 0.02f},
      {32767, 0.0f, 0.0300003f, 0.07f, 0.02f},
      {16384, 0.0f, 0.0f, 0.07f, 0.02f},
      {0, 90.0f, 0.02f, 0.07f, 0.03f},  // turned a quarter: forward becomes +x
      {0, 180.0f, 0.03f, 0.07f, -0.02f},
  };
  for (const Case& c : cases) {
    g_RandomSeedSlots[7] = SeedFor(c.u);
    tee_.m_fSpinAngle = 1.0f;
    tee_.m_vSpinAxis = Vector4{0.0f, 1.0f, 0.0f, 0.0f};
    tee_.Launch(c.direction);
    EXPECT_EQ(tee_.m_nState, CTee::STATE_FLYING);
    EXPECT_NEAR(tee_.m_afVelocity[0], c.x, 2e-6f) << c.u << " " << c.direction;
    EXPECT_NEAR(tee_.m_afVelocity[1], c.y, 2e-6f);
    EXPECT_NEAR(tee_.m_afVelocity[2], c.z, 2e-6f) << c.u << " " << c.direction;
    EXPECT_EQ(tee_.m_fSpinAngle, 0.0f);
    EXPECT_EQ(tee_.m_vSpinAxis.x, 1.0f);
    EXPECT_EQ(tee_.m_vSpinAxis.y, 0.0f);
  }
}

TEST_F(TeeTest, FliesSpinningAndLandsOnItsSide) {
  tee_.m_vPosition = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  g_RandomSeedSlots[7] = SeedFor(16384);
  tee_.Launch(0.0f);
  tee_.Update();
  EXPECT_EQ(tee_.m_nState, CTee::STATE_FLYING);
  EXPECT_FLOAT_EQ(tee_.m_fSpinAngle, 0.3926991f);
  EXPECT_FLOAT_EQ(tee_.m_afVelocity[1], 0.07f - 0.0026775957f);
  EXPECT_FLOAT_EQ(tee_.m_vPosition.y, 0.07f - 0.0026775957f);
  EXPECT_FLOAT_EQ(tee_.m_vPosition.z, 0.02f);
  int frames = 1;
  while (tee_.m_nState == CTee::STATE_FLYING && frames < 200) {
    tee_.Update();
    ++frames;
  }
  // Height after n frames 0.07 n - g n (n + 1) / 2: below the ground from n = 52.
  EXPECT_EQ(frames, 52);
  EXPECT_EQ(tee_.m_vPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(tee_.m_fSpinAngle, 1.5707964f);
  // Lying on its side: the model's up axis points along z.
  const Matrix4& m = *tee_.m_Model.GetMatrix();
  EXPECT_NEAR(std::fabs(m.m[1][2]), 1.0f, 1e-5f);
  EXPECT_NEAR(m.m[1][1], 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m.m[3][2], tee_.m_vPosition.z);
  const Vector4 rest = tee_.m_vPosition;
  tee_.Update();
  EXPECT_EQ(tee_.m_vPosition.z, rest.z);
}

TEST_F(TeeTest, NoGroundUnderTheTeeIsNoLanding) {
  // A ground query that finds nothing gives no height to land on: the tee keeps falling.
  course_.ground = false;
  tee_.m_vPosition = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  tee_.Launch(0.0f);
  for (int i = 0; i < 100; ++i) tee_.Update();
  EXPECT_EQ(tee_.m_nState, CTee::STATE_FLYING);
  EXPECT_LT(tee_.m_vPosition.y, -1.0f);
  // Ground found again: it lands there.
  course_.ground = true;
  course_.height = -1.0f;
  tee_.Update();
  EXPECT_EQ(tee_.m_nState, CTee::STATE_RESTING);
  EXPECT_EQ(tee_.m_vPosition.y, -1.0f);
}

}  // namespace
