// The light node: defaults, the lights loaded once per current set, forgotten on request, with the
// node's end and at the packet kick.
#include <gtest/gtest.h>

#include <memory>

#include "LightsTestEnv.h"
#include "Lib/Memory/GameNew.h"

namespace {

using LightNode = LightsTestEnv;

TEST_F(LightNode, ResetGivesGreyAmbientAndDarkLights) {
  CLightNode node;
  EXPECT_EQ(node.m_bFlag[0], 1);
  EXPECT_EQ(node.m_bFlag[1], 0);
  EXPECT_EQ(node.m_bFlag[2], 0);
  EXPECT_EQ(node.m_vAmbient.x, 0.5f);
  EXPECT_EQ(node.m_vAmbient.w, 1.0f);
  for (const CLightRecord& light : node.m_Light) {
    EXPECT_EQ(light.colour.x, 0.0f);
    EXPECT_EQ(light.colour.w, 0.0f);
    EXPECT_EQ(light.direction.w, 1.0f);
    EXPECT_EQ(light.vector.w, 1.0f);
    EXPECT_EQ(light.word[0], 0u);
  }
}

// Ambient, the three colours and the three directions (transposed) of lights 0-2 reach their rows.
TEST_F(LightNode, LoadsAmbientColoursAndDirectionsOfTheFirstThreeLights) {
  CLightNode node;
  node.m_vAmbient = {0.1f, 0.2f, 0.3f, 1.0f};
  for (int i = 0; i < CLightNode::kLights; ++i) {
    const float f = static_cast<float>(i + 1);
    node.m_Light[i].colour = {f, f * 10, f * 100, 1.0f};
    node.m_Light[i].direction = {f, -f, 2 * f, 1.0f};
  }
  node.Draw();
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_EQ(uploads[0].address, 43u);
  EXPECT_EQ(uploads[0].rows.at(0).z, 0.3f);
  EXPECT_EQ(uploads[1].address, 40u);
  ASSERT_EQ(uploads[1].rows.size(), 3u);
  EXPECT_EQ(uploads[1].rows[2].z, 300.0f) << "light 2's colour";
  EXPECT_EQ(uploads[2].address, 32u);
  ASSERT_EQ(uploads[2].rows.size(), 3u);
  // Row k holds the k-th component of each direction; light 3 and beyond are not sent.
  EXPECT_EQ(uploads[2].rows[0].x, 1.0f);
  EXPECT_EQ(uploads[2].rows[0].z, 3.0f);
  EXPECT_EQ(uploads[2].rows[1].y, -2.0f);
  EXPECT_EQ(uploads[2].rows[2].z, 6.0f);
  EXPECT_EQ(CLightNode::GetCurrent(), &node);
}

TEST_F(LightNode, LoadsOnceUntilForgottenOrAnotherSetIsDrawn) {
  CLightNode a, b;
  a.Draw();
  a.Draw();
  EXPECT_EQ(Uploads().size(), 3u) << "drawn twice, loaded once";

  Mark();
  a.Draw();
  CLightNode::ForgetCurrent();
  a.Draw();
  EXPECT_EQ(Uploads().size(), 3u) << "ForgetCurrent between: loaded again";

  Mark();
  b.Draw();
  a.Draw();
  EXPECT_EQ(Uploads().size(), 6u) << "another set in between";
}

// A node destroyed while current is forgotten: a new node in its place is not taken for it.
TEST_F(LightNode, DestroyedCurrentSetIsForgotten) {
  auto* node = GAME_NEW CLightNode;
  node->Draw();
  delete node;
  EXPECT_EQ(CLightNode::GetCurrent(), nullptr);
  std::unique_ptr<CLightNode> other(GAME_NEW CLightNode);
  Mark();
  other->Draw();
  EXPECT_EQ(Uploads().size(), 3u);
}

}  // namespace
