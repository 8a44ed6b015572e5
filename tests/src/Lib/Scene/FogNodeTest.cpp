#include <gtest/gtest.h>

#include "../HiG/PacketTestEnv.h"
#include "Lib/Scene/FogNode.h"

namespace {

class FogNode : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    CFogNode::ResetCurrentForTest();
  }
  void TearDown() override {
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
  EXPECT_EQ(writes[0], (std::pair<int, std::uint64_t>{GS_FOGCOL, 0x030201}));
}

}  // namespace
