// The target marker on the picture: drawn normally where nothing stands before it, and faintly
// through a nearer wall by its second, see-through drawing, which leaves its light as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "Game/Inpane/Sub/InpaneTarget.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/LightNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/BallPack.h"

namespace {

constexpr std::uint32_t kWall = 0x0000FF, kMarker = 0xFF0000;

int Red(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

class TargetMarkerDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    // Texels 0xAABBGGRR: a blue wall and a red marker, both lit squares facing the eye.
    env.WriteFile("wall.gom", fixtures::BallModelFile("wall.tm2", 1.0f));
    env.WriteFile("wall.tm2", fixtures::BallSolidTexture(0x80FF0000u));
    env.WriteFile("target.gom", fixtures::BlendedModelFile("target.tm2", 0.4f));
    env.WriteFile("target.tm2", fixtures::BallSolidTexture(0x800000FFu));
    light.m_vAmbient = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    marker = GAME_NEW CTargetModel;
    ASSERT_TRUE(marker->LoadByName("target.gom"));
    marker->SetAttachA(&light);
    marker->SetPriority(255);
    env.Adopt(marker);
    env.Camera().m_vEye = Vector4{0.0f, 0.0f, 4.0f, 1.0f};
    env.Camera().m_vTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  }
  void TearDown() override { env.Stop(); }

  // The wall, drawn before the marker, between it and the eye.
  void AddWall() {
    CModelNode* wall = env.LoadModel("wall.gom");
    ASSERT_NE(wall, nullptr);
    wall->SetAttachA(&light);
    wall->SetPriority(0);
    wall->GetMatrix()->m[3][2] = 1.0f;
  }
  // The picture of two frames (the packets one frame builds are sent by the next).
  void Draw() {
    env.Clear(0);
    env.DrawFrame();
    env.DrawFrame();
    for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  }

  support::ModelDrawEnv env;
  CLightNode light;
  CTargetModel* marker = nullptr;
};

TEST_F(TargetMarkerDraw, InTheOpenTheMarkerShowsInItsOwnColour) {
  Draw();
  float x = 0, y = 0;
  int n = 0;
  ASSERT_TRUE(env.Centroid(kMarker, 0x30, &x, &y, &n)) << std::hex << env.Rgb(320, 240);
  EXPECT_GT(n, 500);
  EXPECT_NEAR(x, 320.0f, 4.0f);
  EXPECT_NEAR(y, 240.0f, 4.0f);
  EXPECT_EQ(light.m_vAmbient.w, 1.0f);
}

TEST_F(TargetMarkerDraw, BehindAWallTheMarkerShowsThroughFaintlyWithItsLightKept) {
  AddWall();
  Draw();
  const std::uint32_t centre = env.Rgb(320, 240), beside = env.Rgb(320 + 140, 240);
  // Beside the marker the wall alone; over it a fifth of the marker's red on the wall's blue.
  EXPECT_LT(Red(beside), 0x10) << std::hex << beside;
  EXPECT_GT(Blue(beside), 0xE0) << std::hex << beside;
  EXPECT_GT(Red(centre), 0x20) << std::hex << centre;
  EXPECT_LT(Red(centre), 0x80) << std::hex << centre;
  EXPECT_GT(Blue(centre), 0x90) << std::hex << centre;
  EXPECT_EQ(light.m_vAmbient.w, 1.0f);
  if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "target-marker.bmp");
}

}  // namespace
