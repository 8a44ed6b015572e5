// End to end on the software device's pixels: a morphed and a skinned model, loaded by model nodes
// from files and drawn through the scene, the packet builder, DMA channel 1, the VIF1 walker and
// the micro-program emulation. Both are a textured square (red left, blue right) whose right edge
// the morph target or the right bone moves 20 along x over frames 0 to 10 (and holds to 20), so the
// blue half widens; set up again from its image, it is the square of the data once more.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/MorphData.h"
#include "fixtures/SkinData.h"
#include "fixtures/Tim2File.h"

namespace {

constexpr std::uint32_t kRedTexel = 0x800000FFu, kBlueTexel = 0x80FF0000u;
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

fixtures::Bytes HalvesTexture() {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(8, 8);
  fixtures::Bytes texels(4 * 8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) std::memcpy(&texels[4 * (y * 8 + x)], x < 4 ? &kRedTexel : &kBlueTexel, 4);
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A strip of three columns (left, middle, right edge) of two vertices: the texture's left half
// lies between the left and middle columns, its right half between the middle and right ones.
const std::vector<float> kSquare = {-10, -10, 0, -10, 10, 0, 0, -10, 0, 0, 10, 0, 10, -10, 0, 10, 10, 0};
const std::vector<float> kWide = {-10, -10, 0, -10, 10, 0, 0, -10, 0, 0, 10, 0, 30, -10, 0, 30, 10, 0};

fixtures::ShapeDesc Square(std::uint32_t skin) {
  fixtures::ShapeDesc s;
  s.name = "shape_square";
  s.flags = 0;  // unlit: vertex colours and texels
  s.skin = skin;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;  // textured triangle strip
  strip.count = 6;
  strip.positions = kSquare;
  strip.st = {0, 0, 0, 1, 0.5f, 0, 0.5f, 1, 1, 0, 1, 1};
  strip.name = "grp_square";
  s.geometries = {{"halves.tm2", {strip}}};
  return s;
}

fixtures::Bytes MorphedSquare() {
  const std::vector<fixtures::MorphGeometryDesc> geometries = {{"base", {{"grp_square", kSquare, {}}}},
                                                               {"wide", {{"grp_square", kWide, {}}}}};
  const fixtures::MorphTrackDesc track{"track_square", 20, {0, 10, 20}, "base", {{"wide", {0, 1, 1}}}};
  return fixtures::MakeMorphModel({Square(0)}, geometries, {track}, {"halves.tm2"}).model.image.Build();
}

// The left and middle columns ride a bone that stays, the right column a bone the animation moves.
fixtures::Bytes SkinnedSquare() {
  const std::vector<fixtures::HrchyNodeDesc> bones = {{"hrchy_stay", ""}, {"hrchy_move", ""}};
  fixtures::SkinDesc skin;
  skin.bones = {"hrchy_stay", "hrchy_move"};
  fixtures::SkinEntryDesc entry{"shape_square", 0, 0, {}};
  for (int v = 0; v < 6; ++v) {
    fixtures::SkinVertexDesc vertex{{kSquare[3 * v], kSquare[3 * v + 1], kSquare[3 * v + 2]}};
    vertex.bone[0] = v >= 4 ? 1 : 0;
    entry.vertices.push_back(vertex);
  }
  skin.entries = {entry};
  const fixtures::AnimeTrackDesc move{
      "track_move", "hrchy_move", 20, {0, 10, 20}, {{2, 0x200, {0, 0, 0, 20, 0, 0, 20, 0, 0}}}};
  return fixtures::MakeSkinModel({Square(1)}, bones, skin, {"halves.tm2"}, {move}).model.image.Build();
}

class MorphSkinDraw : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    env.WriteFile("halves.tm2", HalvesTexture());
    env.WriteFile("morph.gom", MorphedSquare());
    env.WriteFile("skin.gom", SkinnedSquare());
  }
  struct Picture {
    float red, blue;  // x of the halves' centroids
    int redN, blueN;  // their pixel counts
  };
  Picture Draw(CModelNode* node, int frame) {
    node->SetFrameInt(frame);
    env.Clear(0);
    env.DrawFrame();
    Picture p{};
    float y;
    EXPECT_TRUE(env.Centroid(kRed, 0x30, &p.red, &y, &p.redN)) << frame;
    EXPECT_TRUE(env.Centroid(kBlue, 0x30, &p.blue, &y, &p.blueN)) << frame;
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("morph-skin-draw-") + GetParam() + std::to_string(frame) + ".bmp"));
    return p;
  }

  support::ModelDrawEnv env;
};

TEST_P(MorphSkinDraw, TheRightHalfWidensWithTheFrame) {
  CModelNode* node = env.LoadModel(std::string(GetParam()) + ".gom");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(node->GetAnimLength(), 20u);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;

  // Frame 0: the square, red left of blue, halves of one size about the middle of the picture.
  const Picture square = Draw(node, 0);
  EXPECT_LT(square.red, square.blue);
  EXPECT_NEAR((square.red + square.blue) / 2, 320.0f, 12.0f);
  EXPECT_GT(square.redN, 300);
  EXPECT_NEAR(square.blueN, square.redN, square.redN / 5);

  // Frame 10: the right edge moved 20, so the blue half is three times as wide and its middle moved
  // by the width of a half (the distance between the two middles); the red half stays.
  const Picture wide = Draw(node, 10);
  EXPECT_NEAR(wide.red, square.red, 2.0f);
  EXPECT_NEAR(wide.redN, square.redN, square.redN / 10);
  EXPECT_NEAR(wide.blueN, 3 * square.blueN, square.blueN / 2);
  EXPECT_NEAR(wide.blue - square.blue, square.blue - square.red, 6.0f);

  // Frame 5 lies between: the right edge moved 10.
  const Picture half = Draw(node, 5);
  EXPECT_NEAR(half.blueN, 2 * square.blueN, square.blueN / 3);
  EXPECT_TRUE(env.Errors().empty());
}

// A model set up again from the same memory image after a morph moved its vertices: the reload
// resets the shapes and the morph, so the square of the data is drawn, not the last blend.
TEST(MorphReload, AReloadedMorphKeepsNoStaleVertices) {
  support::ModelDrawEnv env;
  ASSERT_TRUE(env.Start()) << env.Failure();
  env.WriteFile("halves.tm2", HalvesTexture());
  const fixtures::Bytes file = MorphedSquare();
  auto* image =
      static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(file.size()), __FILE__, __LINE__));
  ASSERT_NE(image, nullptr);
  std::memcpy(image, file.data(), file.size());
  auto* node = GAME_NEW CModelNode;
  env.Adopt(node);
  auto blueCount = [&]() {
    env.Clear(0);
    env.DrawFrame();
    float x, y;
    int n = 0;
    env.Centroid(kBlue, 0x30, &x, &y, &n);
    return n;
  };
  node->LoadWithTextureList(image, 0, static_cast<std::uint32_t>(file.size()));
  const int square = blueCount();
  ASSERT_GT(square, 300);
  node->SetFrameInt(10);
  EXPECT_NEAR(blueCount(), 3 * square, square / 2);
  node->LoadWithTextureList(image, 0, static_cast<std::uint32_t>(file.size()));
  EXPECT_NEAR(blueCount(), square, square / 5);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  env.RemoveModel(node);
  HiMemFree(image);
}

INSTANTIATE_TEST_SUITE_P(Models, MorphSkinDraw, ::testing::Values("morph", "skin"));

}  // namespace
