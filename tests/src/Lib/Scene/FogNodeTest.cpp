/*
 * Checks that drawing a CFogNode makes it current, sends its colour to the GS once, and exposes
 * its range to the model layer. The current node is shared state, so the fixture clears it around
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../HiG/PacketTestEnv.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/Scene/FogNode.h"

namespace {

class FogNode : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    CFogNode::ResetCurrentForTest();
  }
  void TearDown() override {
    // Cleared while the packet environment still stands, undoing SetUp in reverse order.
    CFogNode::ResetCurrentForTest();
    PacketTestEnv::TearDown();
  }
};

TEST_F(FogNode, ColourIsSentOnceWhileTheNodeStaysCurrent) {
  const CFogNode* fallback = CFogNode::GetCurrent();
  EXPECT_EQ(fallback->m_r, 255);
  EXPECT_EQ(fallback->m_fNear, 0.1f);
  EXPECT_EQ(fallback->m_fFar, 100000000.0f);
  CFogNode fog;
  fog.m_r = 1;
  fog.m_g = 2;
  fog.m_b = 3;
  fog.Draw();
  fog.Draw();
  EXPECT_EQ(CFogNode::GetCurrent(), &fog);
  const auto writes = SentRegisters();
  ASSERT_EQ(writes.size(), 1u);
  // Red sits in the lowest byte, then green, then blue: 1, 2, 3 pack to 0x030201. The second Draw
  // adds no write.
  EXPECT_EQ(writes[0], (std::pair<int, std::uint64_t>{GS_FOGCOL, 0x030201}));
}

// The drawn fog node's range is the model layer's fog, read when asked; without a current node the
// model layer uses the range of the default node.
TEST_F(FogNode, DrawnNodeIsTheModelLayersFogUntilItGoes) {
  // GetCurrent falls back to a default node, but HiGView_GetFog stays null until a node is drawn.
  EXPECT_EQ(HiGView_GetFog(), nullptr);
  EXPECT_EQ(HiGView_FogNear(), CFogNode::GetCurrent()->m_fNear);
  EXPECT_EQ(HiGView_FogFar(), CFogNode::GetCurrent()->m_fFar);
  auto fog = std::make_unique<CFogNode>();
  CFogNode idle;
  fog->m_fNear = 20.0f;
  fog->m_fFar = 300.0f;
  fog->Draw();
  EXPECT_EQ(HiGView_GetFog(), fog.get());
  EXPECT_EQ(HiGView_FogNear(), 20.0f);
  // Changed without another Draw: the new range shows because it is read through the node.
  fog->m_fFar = 400.0f;
  EXPECT_EQ(HiGView_FogFar(), 400.0f);
  // Destroying the drawn node must unregister it, or the view would read freed memory.
  fog.reset();
  EXPECT_EQ(HiGView_GetFog(), nullptr);
  EXPECT_EQ(HiGView_FogNear(), kHiGDefaultFogNear);
  EXPECT_EQ(HiGView_FogFar(), kHiGDefaultFogFar);
  idle.Draw();
  CFogNode::ResetCurrentForTest();
  EXPECT_EQ(HiGView_GetFog(), nullptr);
}

}  // namespace
