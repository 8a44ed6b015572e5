// End to end on the software device's pixels: a generated, textured, animated model in an SLZ pack
// is loaded by a model node, drawn through the scene, the packet builder, DMA channel 1, the VIF1
// walker and the micro-program emulation; the presented picture shows its texels where the
// animation frame and the camera put them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"

namespace {

constexpr std::uint32_t kRedTexel = 0x800000FFu, kBlueTexel = 0x80FF0000u;
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// Left half red, right half blue.
fixtures::Bytes QuadTexture() {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(8, 8);
  fixtures::Bytes texels(4 * 8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) std::memcpy(&texels[4 * (y * 8 + x)], x < 4 ? &kRedTexel : &kBlueTexel, 4);
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A textured square of side 20 around its node's origin, whose node moves 30 along x over frames
// 0 to 10.
fixtures::Bytes AnimatedQuad() {
  fixtures::ShapeDesc s;
  s.name = "shape_quad";
  s.flags = 0;  // unlit: vertex colours and texels
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;  // textured triangle strip
  strip.count = 4;
  strip.positions = {-10, -10, 0, 10, -10, 0, -10, 10, 0, 10, 10, 0};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  s.geometries = {{"quad.tm2", {strip}}};
  fixtures::AnimeTrackDesc move{"track_quad", "shape_quad", 10, {0, 10}, {{2, 0x200, {0, 0, 0, 30, 0, 0}}}};
  return fixtures::MakeAnimatedShapeModel({s}, {"quad.tm2"}, {move}).model.image.Build();
}

class ModelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    fixtures::PackDirBuilder files;
    files.File("quad.gom", AnimatedQuad()).File("quad.tm2", QuadTexture());
    env.WritePack("quad.lza", files);
    ASSERT_TRUE(env.OpenPack("quad.lza"));
  }
  // Draws frame n of the model and finds its red and blue halves.
  void Draw(CModelNode* node, int frame) {
    node->SetFrameInt(frame);
    env.Clear(0);
    env.DrawFrame();
    ASSERT_TRUE(env.Centroid(kRed, 0x30, &red[0], &red[1], &counts[0]));
    ASSERT_TRUE(env.Centroid(kBlue, 0x30, &blue[0], &blue[1], &counts[1]));
  }
  void Keep(const char* name) {
    // A failed picture is kept for a person to look at.
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() / (std::string("model-draw-") + name + ".bmp"));
  }

  support::ModelDrawEnv env;
  float red[2] = {}, blue[2] = {};
  int counts[2] = {};
};

TEST_F(ModelDraw, AnAnimatedTexturedModelMovesWithItsFrameAndTheCamera) {
  CModelNode* node = env.LoadModel("quad.gom");
  ASSERT_NE(node, nullptr);
  env.ClosePack();
  EXPECT_EQ(node->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(node->GetAnimLength(), 10u);

  // Frame 0: the square around the middle of the picture, red left of blue, nothing else drawn.
  Draw(node, 0);
  Keep("frame0");
  const float red0 = red[0], blue0 = blue[0];
  EXPECT_LT(red[0], blue[0]);
  EXPECT_NEAR((red[0] + blue[0]) / 2, 320.0f, 12.0f);
  EXPECT_GT(counts[0], 500);
  EXPECT_GT(counts[1], 500);
  EXPECT_NEAR(counts[0], counts[1], counts[0] / 5);
  const int drawn0 = env.CountNot(0);
  EXPECT_LT(drawn0, 640 * 480 / 4);
  EXPECT_EQ(env.Rgb(5, 5), 0u);

  // Frame 5: the node moved 15 along x, so both halves moved the same way by the same amount.
  Draw(node, 5);
  Keep("frame5");
  const float moved = red[0] - red0;
  EXPECT_GT(std::abs(moved), 30.0f);
  EXPECT_NEAR(blue[0] - blue0, moved, 4.0f);
  EXPECT_NEAR(env.CountNot(0), drawn0, drawn0 / 20);

  // The camera twice as far: back at frame 0, the square is half as wide about the same middle.
  env.Camera().m_vEye.z *= 2;
  Draw(node, 0);
  Keep("far");
  EXPECT_NEAR((red[0] + blue[0]) / 2, 320.0f, 12.0f);
  EXPECT_NEAR(blue[0] - red[0], (blue0 - red0) / 2, 4.0f);
  EXPECT_NEAR(env.CountNot(0), drawn0 / 4, drawn0 / 16);
}

}  // namespace
