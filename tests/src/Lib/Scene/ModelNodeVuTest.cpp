// The view-dependent model node: the switch between micro programs 11 and 14 (low byte of the
// argument), hiding a model without them, and the view row sent before the model is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LightsTestEnv.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNodeVu.h"
#include "Lib/Scene/PlugNode.h"

namespace {

class ModelNodeVu : public LightsTestEnv {
 protected:
  // Nodes live in the game's heap: the model object keeps 32-bit addresses of its matrices.
  std::unique_ptr<CModelNodeVu> node_{GAME_NEW CModelNodeVu};
};

TEST_F(ModelNodeVu, SetMicroSwitchesOnTheLowByte) {
  struct Case {
    std::int32_t before, arg, after;
    float microArg;
  };
  const Case cases[] = {
      {11, 3, 14, 3.0f}, {14, 256, 11, 256.0f}, {14, 0, 11, 0.0f}, {11, 0x1FF, 14, 511.0f}, {14, 1, 14, 1.0f},
  };
  for (const Case& c : cases) {
    node_->m_Model.SetMicro(c.before);
    node_->SetMicro(c.arg);
    EXPECT_EQ(node_->m_Model.GetMicro(), c.after) << c.before << " " << c.arg;
    EXPECT_EQ(node_->m_fMicroArg, c.microArg) << c.arg;
    EXPECT_EQ(node_->m_bVisible, 1);
  }
}

// A model drawn by another program is hidden and told about; its program stays.
TEST_F(ModelNodeVu, ModelWithoutTheViewProgramsIsHidden) {
  node_->m_Model.SetMicro(10);
  setenv("PELMO_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  node_->SetMicro(0x103);
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("PELMO_DEBUG");
  // Standard error carries the debug print in UTF-8.
  EXPECT_NE(err.find(reinterpret_cast<const char*>(u8"vuコードがないです")), std::string::npos) << err;
  EXPECT_EQ(node_->m_bVisible, 0);
  EXPECT_EQ(node_->m_Model.GetMicro(), 10);
  EXPECT_EQ(node_->m_fMicroArg, 3.0f) << "only the low byte is kept";
  node_->Draw();
  EXPECT_TRUE(Uploads().empty()) << "a hidden node sends nothing";
}

// The direction from the camera to the node, normalised, goes negated into row 31 with w = factor;
// then the attached light set is drawn.
TEST_F(ModelNodeVu, SendsTheViewDirectionThenDrawsItsAttachments) {
  HiPCamera_SetPosition({1.0f, 2.0f, 3.0f, 1.0f});
  Mark();
  Matrix4& world = *node_->GetMatrix();
  world.m[3][0] = 4.0f, world.m[3][1] = 6.0f, world.m[3][2] = 3.0f;  // (3, 4, 0) from the eye
  node_->m_fFactor = 0.25f;
  CLightNode light;
  node_->SetAttachA(&light);
  node_->Draw();
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 4u);
  EXPECT_EQ(uploads[0].address, 31u);
  EXPECT_FLOAT_EQ(uploads[0].rows[0].x, -0.6f);
  EXPECT_FLOAT_EQ(uploads[0].rows[0].y, -0.8f);
  EXPECT_EQ(uploads[0].rows[0].z, 0.0f);
  EXPECT_EQ(uploads[0].rows[0].w, 0.25f);
  EXPECT_EQ(uploads[1].address, 43u) << "the light set follows";
}

TEST_F(ModelNodeVu, NodeAtTheCameraSendsAZeroDirection) {
  HiPCamera_SetPosition({5.0f, -2.0f, 7.0f, 1.0f});
  Mark();
  Matrix4& world = *node_->GetMatrix();
  world.m[3][0] = 5.0f, world.m[3][1] = -2.0f, world.m[3][2] = 7.0f;
  node_->Draw();
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  const Vector4 row = uploads[0].rows.at(0);
  EXPECT_EQ(row.x, 0.0f);
  EXPECT_EQ(row.y, 0.0f);
  EXPECT_EQ(row.z, 0.0f);
  EXPECT_EQ(row.w, 1.0f);
}

// The plug node draws its bare model object and leaves the scene when released.
TEST_F(ModelNodeVu, PlugNodeIsReleasedOutOfTheScene) {
  CSceneNode root;
  auto* plug = GAME_NEW CPlugNode;
  EXPECT_EQ(plug->GetModel(), &plug->m_Model);
  root.AddChild(plug);
  plug->Draw();
  plug->Release();
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_NE(plug->m_nCountdown, 0) << "queued for deferred deletion";
  for (int i = 0; i < 5; ++i) CDeferredDeleteList::Get()->Update();
}

// The round keeps its course's shadow data image: taken from the generator, it outlives the next build
// and the node's own release of its shadow.
TEST_F(ModelNodeVu, PlugNodeHandsOverItsBuiltShadowData) {
  std::unique_ptr<CPlugNode> plug{GAME_NEW CPlugNode};
  EXPECT_EQ(plug->TakeShadowData(), nullptr);  // nothing built

  const Vector4 vertices[4] = {{0, 0, 0, 128}, {1, 0, 0, 128}, {0, 1, 0, 128}, {1, 1, 0, 128}};
  ObbTriangle triangles[2] = {ObbTriangle{1, {0, 1, 2}, 0}, ObbTriangle{1, {1, 3, 2}, 0}};
  CObbGen generator;
  void* built = generator.Generate(vertices, triangles, 2);
  ASSERT_NE(built, nullptr);
  const std::uint32_t size = CObbGen::GetOutputSize();
  const std::string copy(static_cast<const char*>(built), size);

  void* image = plug->TakeShadowData();
  EXPECT_EQ(image, built);
  EXPECT_EQ(CObbGen::GetOutputData(), nullptr);
  EXPECT_EQ(plug->m_Model.GetShadowFlags() & CPlugShadowObj::kShadowData, 0u);

  // Neither a new build nor the model object's release frees or overwrites the taken image.
  CObbGen other;
  ASSERT_NE(other.Generate(vertices, triangles, 1), nullptr);
  plug->m_Model.ReleaseShadow();
  CObbGen::ReleaseOutput();
  EXPECT_EQ(std::string(static_cast<const char*>(image), size), copy);

  plug.reset();
  MemFree(image);
}

}  // namespace
