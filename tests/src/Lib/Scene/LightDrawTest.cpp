// Light sets on the pixels of lit models drawn end to end: a light node attached to two models loads
// its lights once per frame, so a change between the two models shows only after ForgetCurrent (or in
// the next frame, the packet kick having forgotten the set); and the view-dependent model node's
// highlight, which its view row brings about.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/ModelNodeVu.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"

namespace {

// An untextured, lit square of side 20 facing the camera (normals along z, vertex colours full).
fixtures::Bytes LitQuad() {
  fixtures::ShapeDesc s;
  s.name = "shape_quad";
  s.flags = 1;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x04;
  strip.count = 4;
  strip.positions = {-10, -10, 0, 10, -10, 0, -10, 10, 0, 10, 10, 0};
  s.geometries = {{"", {strip}}};
  return fixtures::MakeEditorShapeModel({s}).image.Build();
}

// Between the two models: gives the light set another ambient colour and, when asked, forgets it.
struct LightChanger : CSceneNode {
  void Draw() override {
    light->m_vAmbient = ambient;
    if (forget) CLightNode::ForgetCurrent();
  }
  CLightNode* light = nullptr;
  Vector4 ambient{};
  bool forget = false;
};

class LightDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    CLightNode::ForgetCurrent();
    env.WriteFile("quad.gom", LitQuad());
    left = Place("quad.gom", -15.0f, 10);
    right = Place("quad.gom", 15.0f, 30);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->SetAttachA(&light);
    right->SetAttachA(&light);
    changer.light = &light;
    changer.SetPriority(20);
    env.CameraNode().AddChild(&changer);
  }
  void TearDown() override {
    changer.Detach();
    if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "light-draw.bmp");
  }
  CModelNode* Place(const char* name, float x, int priority) {
    CModelNode* node = env.LoadModel(name);
    if (node == nullptr) return nullptr;
    node->Detach();
    node->SetPriority(priority);
    node->GetMatrix()->m[3][0] = x;
    env.CameraNode().AddChild(node);
    return node;
  }
  // The colour in the middle of a model's square.
  std::uint32_t Middle(CModelNode* node) {
    const float x = node == left ? xs[0] : xs[1];
    return env.Rgb(static_cast<int>(x), static_cast<int>(y));
  }
  // Finds the two squares' middles once, with both drawn in one colour: the drawn band's middle row,
  // a sixth of its width in from each end.
  void FindSquares() {
    light.m_vAmbient = {1.0f, 1.0f, 1.0f, 1.0f};
    changer.ambient = light.m_vAmbient;
    env.Clear(0);
    env.DrawFrame();
    const std::vector<std::uint32_t> pixels = env.Pixels();
    int top = -1, bottom = -1, first = -1, last = -1;
    for (int py = 0; py < 480; ++py)
      for (int px = 0; px < 640; ++px)
        if (pixels[py * 640 + px] & 0xFFFFFF) {
          if (top < 0) top = py;
          bottom = py;
        }
    ASSERT_GE(top, 0) << "nothing drawn";
    y = (top + bottom) / 2.0f;
    for (int px = 0; px < 640; ++px)
      if (pixels[static_cast<int>(y) * 640 + px] & 0xFFFFFF) {
        if (first < 0) first = px;
        last = px;
      }
    xs[0] = first + (last - first) / 6.0f;
    xs[1] = last - (last - first) / 6.0f;
    ASSERT_LT(xs[0] + 10, xs[1]);
  }
  static bool Reddish(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) > 0x40 && (rgb >> 8 & 0xFF) < 0x10; }
  static bool Greenish(std::uint32_t rgb) { return (rgb >> 8 & 0xFF) > 0x40 && (rgb >> 16 & 0xFF) < 0x10; }

  support::ModelDrawEnv env;
  CLightNode light;
  LightChanger changer;
  CModelNode* left = nullptr;
  CModelNode* right = nullptr;
  float xs[2] = {}, y = 0;
};

TEST_F(LightDraw, TheSetLoadsOnceUntilForgotten) {
  FindSquares();
  const Vector4 red{1.0f, 0.0f, 0.0f, 1.0f}, green{0.0f, 1.0f, 0.0f, 1.0f};

  // Changed between the models without forgetting: the right model still gets the red set.
  light.m_vAmbient = red;
  changer.ambient = green;
  changer.forget = false;
  env.Clear(0);
  env.DrawFrame();
  EXPECT_TRUE(Reddish(Middle(left))) << std::hex << Middle(left);
  EXPECT_TRUE(Reddish(Middle(right))) << std::hex << Middle(right);

  // The kick forgot the set: the next frame loads the green one for the left model.
  changer.ambient = green;
  env.Clear(0);
  env.DrawFrame();
  EXPECT_TRUE(Greenish(Middle(left))) << std::hex << Middle(left);

  // Forgotten after the change: the right model's draw loads it again.
  light.m_vAmbient = red;
  changer.forget = true;
  env.Clear(0);
  env.DrawFrame();
  EXPECT_TRUE(Reddish(Middle(left))) << std::hex << Middle(left);
  EXPECT_TRUE(Greenish(Middle(right))) << std::hex << Middle(right);
  EXPECT_TRUE(env.Errors().empty());
}

// Program 14 adds a highlight where the view direction, mirrored about the normal, meets the light;
// the view row's w (the node's factor) scales the direction, so factor 0 and program 11 show none.
TEST(ViewDraw, HighlightFollowsTheViewRowAndTheProgram) {
  support::ModelDrawEnv env;
  ASSERT_TRUE(env.Start()) << env.Failure();
  CLightNode::ForgetCurrent();
  env.WriteFile("quad.gom", LitQuad());
  CLightNode light;
  light.m_vAmbient = {0.0f, 0.0f, 0.0f, 1.0f};
  light.m_Light[0].colour = {0.5f, 0.5f, 0.5f, 1.0f};
  light.m_Light[0].direction = {0.0f, 0.0f, 1.0f, 1.0f};
  auto* node = GAME_NEW CModelNodeVu;
  ASSERT_TRUE(node->LoadByName("quad.gom"));
  ASSERT_EQ(node->m_Model.GetMicro(), 11);
  node->SetAttachA(&light);
  env.CameraNode().AddChild(node);

  struct Case {
    std::int32_t arg;
    float factor;
  } cases[] = {{1, 1.0f}, {1, 0.0f}, {0, 1.0f}};
  int brightness[3] = {};
  for (int i = 0; i < 3; ++i) {
    node->SetMicro(cases[i].arg);
    node->m_fFactor = cases[i].factor;
    env.Clear(0);
    env.DrawFrame();
    brightness[i] = static_cast<int>(env.Rgb(320, 240) & 0xFF);
    EXPECT_GT(brightness[i], 0x10) << i << ": the light's diffuse part";
  }
  EXPECT_EQ(node->m_Model.GetMicro(), 11);
  EXPECT_GT(brightness[0], brightness[1] + 0x10) << "program 14 facing the light and the eye";
  EXPECT_EQ(brightness[1], brightness[2]) << "no view direction: as program 11";
  EXPECT_TRUE(env.Errors().empty());
  node->Detach();
  delete node;
}

}  // namespace
