#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "../HiG/PacketTestEnv.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/Projection.h"

namespace {

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

class CameraNode : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    CCameraNode::ResetCurrentForTest();
  }
  void TearDown() override {
    CCameraNode::ResetCurrentForTest();
    PacketTestEnv::TearDown();
  }
};

TEST_F(CameraNode, DefaultProjectionKeepsItsCentre) {
  const CProjection* p = CProjection::GetDefault();
  EXPECT_EQ(p->m_fFov, 60.0f);
  EXPECT_NEAR(p->m_fFocal, 320.0f / std::tan(3.14159265f / 6.0f), 1e-3f);
  EXPECT_EQ(p->m_fNear, 1.0f);
  EXPECT_EQ(p->m_fFar, 6500.0f);
  EXPECT_EQ(p->m_fWidth, 640.0f);
  EXPECT_EQ(p->m_fHeight, 448.0f);
  EXPECT_EQ(p->m_fCenterX, 320.0f);
  EXPECT_EQ(p->m_fCenterY, 244.0f);
  EXPECT_EQ(p->GetAspect(), 448.0f / 640.0f);
  EXPECT_EQ(CCameraNode::GetCurrent(), p);  // no camera node yet
}

TEST_F(CameraNode, SetProjectionMakesTheRecordCurrent) {
  CProjection own;
  own.Init();
  own.m_fFar = 100.0f;
  CCameraNode node;
  node.SetProjection(&own);
  EXPECT_EQ(CCameraNode::GetCurrent(), &own);
  EXPECT_EQ(node.m_Far.z, 100.0f);
  Matrix4 m;
  MatUnit(m);
  m.m[3][0] = 7.0f;
  node.SetWorldView(m);
  node.Draw();
  EXPECT_EQ(CCameraNode::GetCurrentNode(), &node);
  // World-to-screen, world-to-view, world-to-clip, clip-to-screen: each a FLUSH and four rows
  // unpacked to its VU1 address.
  const std::uint8_t* at = Half().base;
  for (std::uint32_t address : {16u, 20u, 48u, 44u}) {
    EXPECT_EQ(VifCode{TagAt(at).code[1]}.Cmd(), VIF_FLUSH);
    const DmaTag unpack = TagAt(at + 16);
    EXPECT_EQ(unpack.Qwc(), 4u);
    EXPECT_EQ(unpack.code[1], MakeVifCode(0x6C, 4, address));
    if (address == 20) {
      EXPECT_EQ(std::memcmp(at + 32, &m, sizeof m), 0);
    }
    at += 32 + 64;
  }
  EXPECT_EQ(at, Half().write);
  node.SetProjection(nullptr);
  EXPECT_EQ(CCameraNode::GetCurrent(), CProjection::GetDefault());
}

// The side planes pass through the corners of the view at the focal length; the height 448 is
// taken as 480, so the vertical half angle is 60 x (480 / 640) / 2 degrees.
TEST_F(CameraNode, SidePlanesPassThroughTheViewCorners) {
  CCameraNode node;
  const float focal = 320.0f / std::tan(3.14159265f / 6.0f);
  const float y = std::tan(60.0f * (480.0f / 640.0f) * 3.14159265f / 360.0f) * focal;
  const float x = y * 640.0f / 480.0f;
  const Vector4 corner[4] = {V(x, -y, focal), V(-x, y, focal), V(-x, -y, focal), V(x, y, focal)};
  for (int i = 0; i < 4; ++i) {
    const CPlane& p = node.m_Planes[i];
    EXPECT_NEAR(p.a * corner[i].x + p.b * corner[i].y + p.c * corner[i].z, 0.0f, 1e-3f) << i;
    EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1.0f, 1e-5f) << i;
    EXPECT_EQ(p.d, 0.0f);
  }
  // The guard band passes through (+-2048, +-2048, F).
  const CPlane& g = node.m_GuardPlanes[2];
  EXPECT_NEAR(g.a * -2048.0f + g.c * focal, 0.0f, 1e-2f);
}

TEST_F(CameraNode, SphereTestAgainstTheViewVolume) {
  CCameraNode node;
  struct Case {
    Vector4 centre;
    float radius;
    int expected;
  };
  const Case cases[] = {
      {V(0, 0, 100), 1, 2},    {V(0, 0, 0.5f), 0.4f, 0},  {V(0, 0, 0.5f), 0.5f, 2},  // touches near
      {V(0, 0, 6600), 99, 0},  {V(0, 0, 6600), 100, 2},   {V(500, 0, 100), 1, 0},    // right of the view
      {V(0, -500, 100), 1, 0}, {V(-500, 0, 100), 500, 2}, {V(0, 90, 100), 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(node.TestSphere(c.centre, c.radius), c.expected)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
  }
}

TEST_F(CameraNode, GuardBandTellsInsideCrossingAndOutside) {
  CCameraNode node;
  const float focal = 320.0f / std::tan(3.14159265f / 6.0f);
  const float edge = 2048.0f * 100.0f / focal;  // the band's half width at depth 100
  struct Case {
    Vector4 centre;
    float radius;
    int expected;
  };
  const Case cases[] = {
      {V(0, 0, 100), 1, 2},     {V(edge, 0, 100), 1, 1}, {V(edge + 5, 0, 100), 1, 0},
      {V(0, -edge, 100), 1, 1}, {V(0, 0, 0.5f), 1, 1},   {V(0, 0, 0.2f), 0.5f, 0},
      {V(0, 0, 6499.5f), 1, 1}, {V(0, 0, 6502), 1, 0},   {V(edge - 5, 0, 100), 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(node.TestGuardBand(c.centre, c.radius), c.expected)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
  }
}

// The node whose draw ran last is the model layer's camera until it goes or the run is reset; a node
// that was never drawn, or was drawn over, leaves the current one alone when it goes.
TEST_F(CameraNode, DrawnNodeIsTheModelLayersCameraUntilItGoes) {
  EXPECT_EQ(HiGView_GetCamera(), nullptr);
  auto first = std::make_unique<CCameraNode>();
  auto second = std::make_unique<CCameraNode>();
  auto idle = std::make_unique<CCameraNode>();
  first->Draw();
  EXPECT_EQ(HiGView_GetCamera(), first.get());
  second->Draw();
  EXPECT_EQ(HiGView_GetCamera(), second.get());
  first.reset();
  idle.reset();
  EXPECT_EQ(HiGView_GetCamera(), second.get());
  second.reset();
  EXPECT_EQ(HiGView_GetCamera(), nullptr);
  CCameraNode node;
  node.Draw();
  CCameraNode::ResetCurrentForTest();
  EXPECT_EQ(HiGView_GetCamera(), nullptr);
}

// Through the model layer's view the node answers with its own view matrix and tests, read when
// asked: a later change of its matrix is seen.
TEST_F(CameraNode, ModelLayerSeesTheNodesLiveViewAndTests) {
  CCameraNode node;
  node.Draw();
  const HiGViewVolume* view = HiGView_GetCamera();
  ASSERT_NE(view, nullptr);
  Matrix4 m;
  MatUnit(m);
  m.m[3][2] = 5.0f;
  node.SetWorldView(m);
  EXPECT_EQ(view->WorldView().m[3][2], 5.0f);
  const std::pair<Vector4, float> spheres[] = {
      {V(0, 0, 100), 1}, {V(0, 0, 0.2f), 0.5f}, {V(2000, 0, 100), 1}, {V(0, 0, 6499.5f), 1}};
  for (const auto& [centre, radius] : spheres) {
    EXPECT_EQ(view->TestSphere(centre, radius), node.TestSphere(centre, radius))
        << centre.x << "," << centre.z;
    EXPECT_EQ(view->TestGuardBand(centre, radius), node.TestGuardBand(centre, radius))
        << centre.x << "," << centre.z;
  }
}

}  // namespace
