// The pin: placement at the course's pin, the turn by the wind and the flag animation by wind speed.
#include "Game/Pin/Pin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "fixtures/PackDir.h"

namespace {

class PinCourse : public IRoundCourse {
 public:
  Vector4 pin{10.0f, 2.0f, 30.0f, 1.0f};
  Vector4 GetPinPosition() override { return pin; }
  Vector4 GetTeePosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  Vector4 GetBallPosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  int GetPointCount() override { return 0; }
  Vector4 GetPoint(int) override { return Vector4{}; }
  bool CastRay(const Vector4&, const Vector4&, Vector4*) override { return false; }
  bool IsLineClear(const Vector4&, const Vector4&) override { return true; }
  bool GetGroundHeight(const Vector4&, float*) override { return false; }
};

class PinTest : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    SetRoundCourse(&course_);
    fixtures::PackDirBuilder tree;
    for (int i = 0; i < 4; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "flag%02d.anm", i);
      tree.File(name, std::string(8 + i, 'a'));
    }
    image_ = tree.BuildPack();
    ASSERT_TRUE(pack_.Attach(image_.data(), image_.size()));
    pin_.SetFlagAnimPack(&pack_);
  }
  void TearDown() override {
    SetRoundCourse(nullptr);
    g_pGameState = nullptr;
  }
  HoleInfo& Hole() { return *state_->GetCurrentHoleInfo(); }
  const void* Anim(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "flag%02d.anm", i);
    return pack_.GetData(name);
  }

  std::unique_ptr<CGameState> state_;
  PinCourse course_;
  fixtures::Bytes image_;
  CPackDir pack_;
  CPin pin_;
};

TEST_F(PinTest, FlagAnimationByWindSpeed) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {30, 3}, {0, 0}};
  for (const auto& [wind, anim] : cases) {
    Hole().m_ucWindSpeed = static_cast<uint8_t>(wind);
    pin_.Update();
    EXPECT_EQ(pin_.m_sAnim, anim) << wind;
    EXPECT_EQ(pin_.m_Flag.m_pData, Anim(anim)) << wind;
    EXPECT_EQ(pin_.m_Flag.m_fFrame, -2.0f) << "a new animation starts two frames back";
  }
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);  // the pack is current only while the flag loads
  const float fractions[][2] = {{0.99f, 0}, {3.99f, 1}, {6.99f, 2}, {7.0f, 3}};
  for (const auto& f : fractions) {
    pin_.LoadFlagAnim(f[0], false);
    EXPECT_EQ(pin_.m_sAnim, static_cast<int>(f[1])) << f[0];
  }
}

TEST_F(PinTest, SameAnimationIsNotReloadedUnlessForced) {
  Hole().m_ucWindSpeed = 5;
  pin_.Update();
  const int loads = pin_.m_Flag.m_nLoads;
  pin_.m_Flag.m_fFrame = 12.0f;
  Hole().m_ucWindSpeed = 6;
  pin_.Update();
  EXPECT_EQ(pin_.m_Flag.m_nLoads, loads);
  EXPECT_EQ(pin_.m_Flag.m_fFrame, 12.0f);
  g_FileDevice.m_pCurPack = &pack_;
  pin_.LoadFlagAnim(6.0f, true);
  g_FileDevice.m_pCurPack = nullptr;
  EXPECT_EQ(pin_.m_Flag.m_nLoads, loads + 1);
  EXPECT_EQ(pin_.m_Flag.m_fFrame, -2.0f);
}

TEST_F(PinTest, StandsOnThePinTurnedAgainstTheWind) {
  pin_.m_Flag.m_vMin = Vector4{-0.5f, 0.0f, -0.1f, 1.0f};
  pin_.m_Flag.m_vMax = Vector4{0.5f, 2.0f, 0.1f, 1.0f};
  Hole().m_fWindDir = 0.5f;
  pin_.Update();
  EXPECT_EQ(pin_.m_vPosition.x, 10.0f);
  EXPECT_EQ(pin_.m_fYaw, -0.5f);
  const Matrix4& m = *pin_.m_Flag.GetMatrix();
  EXPECT_EQ(m.m[3][0], 10.0f);
  EXPECT_EQ(m.m[3][1], 2.0f);
  EXPECT_EQ(m.m[3][2], 30.0f);
  EXPECT_NEAR(m.m[0][0], std::cos(-0.5f), 1e-6f);
  EXPECT_NEAR(m.m[2][0], std::sin(-0.5f), 1e-6f);  // the forward axis turned by -0.5
  EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f);
  // The pole follows the flag; the box is the model's box where the flag stands.
  EXPECT_EQ(std::memcmp(pin_.m_pPole->GetMatrix(), &m, sizeof m), 0);
  EXPECT_NEAR(pin_.m_vBoxMax.y, 4.0f, 1e-6f);
  EXPECT_NEAR(pin_.m_vBoxMin.y, 2.0f, 1e-6f);

  // Only x and z count as a move; a forced placement takes the new height.
  course_.pin.y = 5.0f;
  pin_.Update();
  EXPECT_EQ(pin_.m_vPosition.y, 2.0f);
  pin_.SetPosition(course_.pin, true);
  EXPECT_EQ(pin_.m_vPosition.y, 5.0f);
}

TEST_F(PinTest, VisibilityOfFlagAndPole) {
  pin_.SetVisible(0);
  EXPECT_EQ(pin_.m_Flag.m_ucVisible, 0);
  EXPECT_EQ(pin_.m_Flag.m_ucDrawn, 0);
  EXPECT_EQ(pin_.m_pPole->m_ucVisible, 0);
  EXPECT_EQ(pin_.m_pPole->m_ucDrawn, 0);
  pin_.SetVisible(1);
  EXPECT_EQ(pin_.m_pPole->m_ucDrawn, 1);
}

TEST(PinPoleTest, LowerPoleIsNamedAfterTheFlag) {
  support::FileDeviceScope device;
  for (const char* name : {"pin/flag.v2.gom", "pin/flag.v2_poul_under.gom"}) {
    std::filesystem::create_directories(device.Folder() / "pin");
    FILE* f = std::fopen((device.Folder() / name).c_str(), "wb");
    std::fputs("model", f);
    std::fclose(f);
  }
  CPin pin;
  EXPECT_TRUE(pin.LoadPole("pin/flag.v2.gom"));
  EXPECT_EQ(pin.m_Flag.m_sModel, "pin/flag.v2.gom");
  EXPECT_EQ(pin.m_pPole->m_sModel, "pin/flag.v2_poul_under.gom");
  CPin missing;
  EXPECT_FALSE(missing.LoadPole("pin/other.gom"));
}

}  // namespace
