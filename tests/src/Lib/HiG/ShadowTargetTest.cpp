// A shadow pass draws into its own target, then hands the frame back to the picture being drawn.
#include <gtest/gtest.h>

#include <cstdint>

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/PlugShadowRows.h"
#include "PacketTestEnv.h"
#include "qmk/console/GsEnvironment.h"

namespace {

class ShadowTarget : public PacketTestEnv {};

// The frame's drawing offset reaches the device with the drawing environment at each buffer swap,
// past the state cache: the pass returns to that offset, not to whatever the cache last held.
TEST_F(ShadowTarget, ThePictureGetsItsOwnDrawingOffsetBack) {
  GsDoubleBuffer buffers{};
  buffers.draw0.xyoffset1.data = std::uint64_t{(2048 - 320) * 16} | std::uint64_t{(2048 - 224) * 16} << 32;
  GsDoubleBuffer* const previous = g_HiG.m_pDBuff;
  g_HiG.m_pDBuff = &buffers;
  GsState_SetXYOffset(0, 0);
  ShadowSavedTarget saved;
  ShadowRows_SelectTarget(0, 0, 64, &saved);
  EXPECT_NE(GsState_GetXYOffset(), buffers.draw0.xyoffset1.data);
  ShadowRows_RestoreTarget(saved);
  EXPECT_EQ(GsState_GetXYOffset(), buffers.draw0.xyoffset1.data);
  g_HiG.m_pDBuff = previous;
}

}  // namespace
