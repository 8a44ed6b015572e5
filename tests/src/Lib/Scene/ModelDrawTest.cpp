// End to end on the software device's pixels: a generated, textured, animated model in an SLZ pack
// is loaded by a model node, drawn through the scene, the packet builder, DMA channel 1, the VIF1
// walker and the micro-program emulation; the presented picture shows its texels where the
// animation frame and the camera put them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "Addr32.h"
#include "Lib/HiG/HiShapeData.h"
#include "Lib/HiG/HiTextureLod.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/Projection.h"
#include "Lib/Texture/TexRecord.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"
#include "qmk/console/GsPacketLayout.h"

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

// Textures are counted through every texture plug of the node's model; an index past them names
// nothing, and each plug holds the image it read.
TEST_F(ModelDraw, TexturesAreCountedOverTheTexturePlugs) {
  env.ClosePack();
  env.WriteFile("a.tm2", QuadTexture());
  env.WriteFile("b.tm2", QuadTexture());
  fixtures::ShapeDesc s;
  s.name = "shape_a";
  s.geometries = {{"a.tm2", {fixtures::ShapeGroupDesc{0x14, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}}}}};
  env.WriteFile("first.gom", fixtures::MakeEditorShapeModel({s}, {"a.tm2", "b.tm2"}).image.Build());
  s.name = "shape_b";
  env.WriteFile("second.gom", fixtures::MakeEditorShapeModel({s}, {"b.tm2"}).image.Build());
  CModelNode* node = env.LoadModel("first.gom");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->m_Model.Load("second.gom", "second", 2));
  EXPECT_EQ(node->m_Model.GetFailedPlugCount(), 0);
  ASSERT_EQ(node->GetTextureCount(), 3);
  EXPECT_STREQ(node->GetTextureEntry(0), "a.tm2");
  EXPECT_STREQ(node->GetTextureEntry(1), "b.tm2");
  EXPECT_STREQ(node->GetTextureEntry(2), "b.tm2");
  EXPECT_EQ(node->GetTextureEntry(3), nullptr);
  EXPECT_EQ(node->GetTextureEntry(-1), nullptr);
  EXPECT_NE(node->GetTextureValue(2), nullptr);
  EXPECT_NE(node->GetTextureValue(2), node->GetTextureValue(1));
  EXPECT_EQ(node->GetTextureValue(3), nullptr);
  EXPECT_TRUE(env.Errors().empty());
}

// Textures given back to the GS memory are uploaded again: the next frame shows the same texels.
TEST_F(ModelDraw, ReleasedTexturesAreUploadedAgain) {
  CModelNode* node = env.LoadModel("quad.gom");
  ASSERT_NE(node, nullptr);
  env.ClosePack();
  Draw(node, 0);
  const float before[2] = {red[0], blue[0]};
  const int drawn = counts[0] + counts[1];
  node->ReleaseTextures();
  Draw(node, 0);
  EXPECT_EQ(red[0], before[0]);
  EXPECT_EQ(blue[0], before[1]);
  EXPECT_EQ(counts[0] + counts[1], drawn);
  EXPECT_TRUE(env.Errors().empty());
}

// The view's level of detail reaches the TEX1 of each textured geometry of the model: the K the
// square's size on screen gives, or the override; the register's other fields stay.
TEST_F(ModelDraw, TheViewSetsTheTextureLevelOfDetailOfTexturedGeometries) {
  CModelNode* node = env.LoadModel("quad.gom");
  ASSERT_NE(node, nullptr);
  env.ClosePack();
  HiShapeGeometry* geometry = HiShape_GetGeometry(HiShape_GetShape(node->m_Model.GetFirstShapePlug(), 0), 0);
  ASSERT_NE(geometry, nullptr);
  ASSERT_NE(geometry->texEnv, 0u);
  auto* texEnv = static_cast<std::uint8_t*>(addr32::FromAddr(geometry->texEnv));
  GsAdQuad* tex1 = GsPacket_FindReg(
      GsAdPacket{reinterpret_cast<const GifTag*>(texEnv), reinterpret_cast<GsAdQuad*>(texEnv + 16)},
      GS_TEX1_1);
  ASSERT_NE(tex1, nullptr);
  const std::uint64_t low = tex1->data & 0xFFFFFFFFu;
  // Triangles of 200 square units over 32 texels at 60 degrees on 640 x 480 (squared focal length
  // 307,200): K = -log2(sqrt(200 * 307200 / 32)) = -10.44, and K x 16 truncates to -166.
  const CProjection view = {60.0f, 0.0f, 1.0f, 1000.0f, 640.0f, 480.0f, 320.0f, 244.0f};
  struct Case {
    const char* name;
    bool override;
    float value;
    std::uint64_t k;
  } cases[] = {
      {"computed", false, 0.0f, static_cast<std::uint64_t>(-166 & 0xFFF)},
      {"override", true, 2.5f, 40u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tex1->data = low;
    HiPMicro_SetLodOverride(c.override, c.value);
    node->UpdateMotionWith(&view);
    EXPECT_EQ(tex1->data >> 32, c.k);
    EXPECT_EQ(tex1->data & 0xFFFFFFFFu, low);
  }
  HiPMicro_SetLodOverride(false, 0.0f);
}

}  // namespace
