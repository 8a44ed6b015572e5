// End to end on the software device's pixels: a square above a ground square casts a texture shadow
// and a geometry shadow through a shadow object in its own model node; the shadow darkens the ground
// where the light puts it, on the far side from the caster, and nothing is drawn with the "shadow"
// setting off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "qmk/qmkApp/FrameSkip.h"

namespace {

// A hole's shadow value of 12,288, divided by 128 as the round passes it.
constexpr float kStrength = 96.0f;

// A flat square of side 2 x half at height z, drawn as one strip.
fixtures::Bytes Square(const std::string& name, float half, float z) {
  fixtures::ShapeDesc s;
  s.name = "shape_" + name;
  s.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 4;
  strip.count = 4;
  strip.positions = {-half, -half, z, half, -half, z, -half, half, z, half, half, z};
  s.geometries = {{"", {strip}}};
  s.box = {-half, -half, z, half, half, z};
  return fixtures::MakeEditorShapeModel({s}).image.Build();
}

class ShadowDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    GetFrameSettings().shadow = 1;
    env.WriteFile("ground.gom", Square("ground", 40.0f, 0.0f));
    env.WriteFile("caster.gom", Square("caster", 4.0f, 10.0f));
    ground = env.LoadModel("ground.gom");
    caster = env.LoadModel("caster.gom");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(caster, nullptr);
    // The shadow object draws after the models, from a node of its own.
    shadow = GAME_NEW CModelNode;
    env.CameraNode().AddChild(shadow);
    // One frame puts the models' matrices in place before the shadows read them.
    Picture();
  }
  void TearDown() override {
    if (shadow) {
      shadow->m_Model.ClearCasters();
      shadow->m_Model.ClearSecondList();
      shadow->m_Model.ClearShadowObjects();
      shadow->m_Model.ReleaseShadow();
      shadow->Detach();
      delete shadow;
    }
    GetFrameSettings().shadow = 1;
  }
  std::vector<std::uint32_t> Picture() {
    env.Clear(0x000000);
    env.DrawFrame();
    return env.Pixels();
  }
  static int Green(std::uint32_t rgb) { return (rgb >> 8) & 0xFF; }
  static int Luma(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }
  // Pixels darker than in the plain picture: how many, their mean x and how many lie left of the
  // picture's middle (the caster's side away from the light's lean).
  static int Darker(const std::vector<std::uint32_t>& plain, const std::vector<std::uint32_t>& shaded,
                    float* meanX, int* leftOfMiddle = nullptr) {
    int n = 0, left = 0;
    double sum = 0;
    for (std::size_t i = 0; i < plain.size() && i < shaded.size(); ++i)
      if (Luma(shaded[i]) + 6 < Luma(plain[i])) {
        const auto x = static_cast<int>(i % support::ModelDrawEnv::kWidth);
        ++n;
        sum += x;
        left += x < support::ModelDrawEnv::kWidth / 2;
      }
    *meanX = n ? static_cast<float>(sum / n) : 0.0f;
    if (leftOfMiddle) *leftOfMiddle = left;
    return n;
  }
  void Keep(const char* name) {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() / (std::string("shadow-") + name + ".bmp"));
  }

  support::ModelDrawEnv env;
  CModelNode* ground = nullptr;
  CModelNode* caster = nullptr;
  CModelNode* shadow = nullptr;
  // From above the caster towards the ground, leaning to +x: the shadow falls right of the caster.
  const Vector4 light{0.70710678f, 0.0f, -0.70710678f, 0.0f};
};

TEST_F(ShadowDraw, TextureShadowDarkensTheGroundBesideTheCaster) {
  const std::vector<std::uint32_t> plain = Picture();
  ASSERT_GT(Luma(plain[240 * 640 + 600]), 0) << "the ground is drawn";
  CPlugShadowObj& object = shadow->m_Model;
  object.AddToSecondList(&ground->m_Model);
  object.AddCaster(&caster->m_Model);
  object.SetStrength(kStrength);
  ASSERT_EQ(object.Prepare(light), 0);
  EXPECT_EQ(object.GetCasterCount(), 1);
  EXPECT_NE(object.GetShadowFlags() & CPlugShadowObj::kTextureShadows, 0u);
  // The shadow image read back from the target: the flat caster fills its rectangle, drawn inside
  // the 2-texel scissor border; the coverage levels soften its edge.
  const CPlugShadowObj::Caster& group = object.GetCasters()[0];
  ASSERT_NE(group.image, nullptr);
  auto level = [&](int x, int y) {
    const std::uint8_t b = group.image[(y * 128 + x) / 2];
    return x % 2 == 0 ? (b & 0xF) : (b >> 4);
  };
  EXPECT_EQ(level(64, 64), 3);
  EXPECT_EQ(level(0, 0), 0);
  EXPECT_EQ(level(1, 64), 1);  // one written neighbour
  EXPECT_EQ(level(2, 2), 2);   // written, two written neighbours
  EXPECT_EQ(level(2, 64), 3);  // written, three written neighbours: count 5
  for (int i = 0; i < 4; ++i) EXPECT_EQ(object.GetPalette()[4 * i + 3], 32 * i);
  EXPECT_GT(group.vertices, 0);
  const std::vector<std::uint32_t> shaded = Picture();
  Keep("texture");
  float meanX = 0;
  int left = 0;
  const int darker = Darker(plain, shaded, &meanX, &left);
  EXPECT_GT(darker, 2000);
  EXPECT_GT(meanX, 360.0f);
  EXPECT_EQ(left, 0);
  // Well inside the shadow (world x 10 on the ground, right of the caster in the middle of the
  // picture) the ground is clearly darker.
  EXPECT_LT(Green(shaded[240 * 640 + 430]) * 100, Green(plain[240 * 640 + 430]) * 85)
      << std::hex << shaded[240 * 640 + 430] << " over " << plain[240 * 640 + 430];

  GetFrameSettings().shadow = 0;
  const std::vector<std::uint32_t> off = Picture();
  Keep("texture-off");
  EXPECT_EQ(Darker(plain, off, &meanX), 0);
}

TEST_F(ShadowDraw, GeometryShadowDarkensTheGroundBesideTheCaster) {
  const std::vector<std::uint32_t> plain = Picture();
  CPlugShadowObj& object = shadow->m_Model;
  object.BuildShadow(&ground->m_Model);
  ASSERT_NE(object.GetDrawnImage(), nullptr);
  EXPECT_NE(object.GetShadowFlags() & CPlugShadowObj::kShadowData, 0u);
  object.SetLightDirection(light);
  EXPECT_EQ(object.AddShadowObject(&caster->m_Model), 1);
  object.SetStrength(kStrength);
  const std::vector<std::uint32_t> shaded = Picture();
  Keep("geometry");
  float meanX = 0;
  int left = 0;
  const int darker = Darker(plain, shaded, &meanX, &left);
  EXPECT_GT(darker, 2000);
  EXPECT_GT(meanX, 360.0f);
  EXPECT_EQ(left, 0);
  // Well inside the shadow (world x 10 on the ground) the ground is clearly darker.
  EXPECT_LT(Green(shaded[240 * 640 + 430]) * 100, Green(plain[240 * 640 + 430]) * 85)
      << std::hex << shaded[240 * 640 + 430] << " over " << plain[240 * 640 + 430];

  GetFrameSettings().shadow = 0;
  const std::vector<std::uint32_t> off = Picture();
  Keep("geometry-off");
  EXPECT_EQ(Darker(plain, off, &meanX), 0);
}

// Two clones of one caster, placed apart, each cast a shadow under (right of) itself: the base runs
// its steps with the shadow program and every clone draws with its own matrices.
TEST_F(ShadowDraw, ClonesOfOneBaseCastAShadowEach) {
  env.RemoveModel(caster);
  caster = nullptr;
  auto* base = GAME_NEW CModelNode;
  base->SetCloneMode(1);
  ASSERT_TRUE(base->LoadByName("caster.gom"));
  env.Adopt(base);
  std::unique_ptr<CModelNode> clones[2] = {std::unique_ptr<CModelNode>(GAME_NEW CModelNode),
                                           std::unique_ptr<CModelNode>(GAME_NEW CModelNode)};
  const float placeX[2] = {-22.0f, 10.0f};
  for (int i = 0; i < 2; ++i) {
    clones[i]->CopyFrom(base);
    clones[i]->GetMatrix()->m[3][0] = placeX[i];
  }
  const std::vector<std::uint32_t> plain = Picture();
  CPlugShadowObj& object = shadow->m_Model;
  object.BuildShadow(&ground->m_Model);
  object.SetLightDirection(light);
  EXPECT_EQ(object.AddShadowObject(&base->m_Model), 1);
  EXPECT_EQ(object.GetEntryCount(), 2);
  object.SetStrength(kStrength);
  const std::vector<std::uint32_t> shaded = Picture();
  Keep("clones");
  // Darker pixels by column: the light leans to +x at 45 degrees, so each clone's shadow falls from
  // x + 6 to x + 14 on the ground. Clones drawn with one stale matrix would leave one place bare.
  std::vector<int> columns(support::ModelDrawEnv::kWidth, 0);
  for (std::size_t i = 0; i < plain.size(); ++i)
    if (Luma(shaded[i]) + 6 < Luma(plain[i])) ++columns[i % support::ModelDrawEnv::kWidth];
  auto darkerBetween = [&](float fromX, float toX) {
    int n = 0;
    for (int x = 0; x < support::ModelDrawEnv::kWidth; ++x) {
      // The camera shows the ground at about 11 pixels a unit around the picture's middle.
      const float worldX = static_cast<float>(x - support::ModelDrawEnv::kWidth / 2) / 11.0f;
      if (worldX >= fromX && worldX <= toX) n += columns[static_cast<std::size_t>(x)];
    }
    return n;
  };
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(darkerBetween(placeX[i] + 7.0f, placeX[i] + 13.0f), 1000) << "shadow of clone " << i;
  EXPECT_EQ(darkerBetween(placeX[0] + 16.0f, placeX[1] + 4.0f), 0) << "between the shadows";
  object.ClearShadowObjects();
  for (auto& clone : clones) clone->DetachClones();
}

}  // namespace
