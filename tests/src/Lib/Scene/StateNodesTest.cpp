// The drawing-state nodes: each changes the cached GS state at its place in the scene graph.
#include <gtest/gtest.h>

#include "../HiG/PacketTestEnv.h"
#include "Lib/HiG/GsState.h"
#include "Lib/Scene/StateNodes.h"

namespace {

using StateNodes = PacketTestEnv;

TEST_F(StateNodes, OffsetNodeCentresTheFrame) {
  COffsetNode node;
  node.SetPos(320, 112);
  // The offset is (2048 - 320 + x) x 16, so x = 320 gives 2048 x 16 = 32768; y works the same way
  // with 112.
  EXPECT_EQ(node.m_nX, 32768u);
  EXPECT_EQ(node.m_nY, 32768u);
  node.SetPos(0, 0);
  EXPECT_EQ(node.m_nX, (2048u - 320) * 16);
  EXPECT_EQ(node.m_nY, (2048u - 112) * 16);
  node.Draw();
  // X sits in the low half and Y starts at bit 32: 27648 and 30976 here.
  EXPECT_EQ(GsState_GetXYOffset(), (2048ull - 320) * 16 | ((2048ull - 112) * 16) << 32);
}

TEST_F(StateNodes, StateNodesChangeTheCachedState) {
  CDepthStateNode depth;
  depth.Set(0, 0, 1);
  depth.Draw();
  EXPECT_FALSE(GsState_IsZWrite());
  EXPECT_EQ(GsState_GetZTest(), 1);
  CAlphaTestNode alpha;
  alpha.Set(1, 6, 20, 1);
  alpha.Draw();
  // Bits 16 and 17 carry the depth test of 1 set by the depth node above, which the alpha node
  // must leave intact.
  EXPECT_EQ(GsState_GetTest(), (1 | 6 << 1 | 20 << 4 | 1 << 12 | 1 << 16 | 1 << 17));
  CBlendStateNode blend;
  blend.m_nBlend = 4;
  blend.Draw();
  EXPECT_EQ(GsState_GetBlend(), 4);
  // The screen rectangle restores what it changes.
  const std::uint64_t test = GsState_GetTest();
  CScreenRectNode rect;
  rect.Draw();
  EXPECT_EQ(GsState_GetTest(), test);
  EXPECT_FALSE(GsState_IsZWrite());
  depth.Set(0, 1, 2);
  depth.Draw();
  blend.m_nBlend = 0;
  blend.Draw();
  // The cached state outlasts the nodes, so the test ends by setting depth, blend and test values
  // again.
  GsState_SetTest(1, 5, 40, 3, 0, 0, 1, 2);
}

}  // namespace
