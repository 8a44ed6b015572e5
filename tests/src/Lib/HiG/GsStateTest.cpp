/*
 * Checks the GsState_ setters by decoding the GS register writes they put into the DMA packet
 * buffer. The fixture hands back the writes added since it was last asked, which lets a test tell
 * a sent value from a suppressed one. Repeating the current depth method, depth write flag or
 * blend mode sends nothing, whereas a repeated offset is sent again.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PacketTestEnv.h"

namespace {

using Writes = std::vector<std::pair<int, std::uint64_t>>;

class GsState : public PacketTestEnv {
 protected:
  // The writes sent since the last call.
  Writes Sent() {
    // The full list is decoded again and its first seen_ entries skipped, so it must not shrink
    // between calls: begin() + seen_ would then lie past the end.
    Writes all = SentRegisters();
    Writes fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  std::size_t seen_ = 0;
};

TEST_F(GsState, EveryWriteIsAFlushAndADirectOfTwoRows) {
  GsState_Finish();
  // 64 bytes are the FLUSH tag, the DIRECT tag and the two rows it carries: a GIF tag and one
  // address-and-data row.
  ASSERT_EQ(Half().used, 64u);
  const std::uint8_t* at = Half().base;
  EXPECT_EQ(VifCode{TagAt(at).code[1]}.Cmd(), VIF_FLUSH);
  EXPECT_EQ(TagAt(at + 16).code[1], MakeVifCode(VIF_DIRECT, 0, 2));
  // One loop with the end-of-packet bit, packed mode with one register, and register descriptor
  // 0xE, which is A+D.
  const std::uint32_t gifTag[4] = {0x00008001u, 0x10000000u, 0x0000000Eu, 0};
  EXPECT_EQ(std::memcmp(at + 32, gifTag, 16), 0);
  EXPECT_EQ(Sent(), (Writes{{GS_FINISH, 1}}));
}

TEST_F(GsState, DepthMethodIsSentOnlyWhenItChangesAndAlwaysForMinusOne) {
  // 0x5328B is 1 | 5 << 1 | 40 << 4 | 3 << 12 | 1 << 16 | 2 << 17. Going from method 2 to 1 turns
  // the 0x50000 part into 0x30000.
  GsState_SetTest(1, 5, 40, 3, 0, 0, 1, 2);
  EXPECT_EQ(Sent(), (Writes{{GS_TEST_1, 0x5328B}}));
  GsState_SetZTest(2);
  EXPECT_TRUE(Sent().empty());
  GsState_SetZTest(1);
  EXPECT_EQ(Sent(), (Writes{{GS_TEST_1, 0x3328B}}));
  EXPECT_EQ(GsState_GetZTest(), 1);
  GsState_SetZTest(-1);
  GsState_SetZTest(-1);
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(GsState, DepthWriteTwiceSendsOnePacket) {
  GsState_SetZBuf(442, 1, 1);
  // Bit 32 is the depth mask, where 1 blocks depth writes; enabling them clears that bit and keeps
  // the other fields.
  EXPECT_EQ(Sent(), (Writes{{GS_ZBUF_1, 442 | 1ull << 24 | 1ull << 32}}));
  EXPECT_FALSE(GsState_IsZWrite());
  GsState_SetZWrite(true);
  GsState_SetZWrite(true);
  EXPECT_EQ(Sent(), (Writes{{GS_ZBUF_1, 442 | 1ull << 24}}));
  EXPECT_TRUE(GsState_IsZWrite());
}

TEST_F(GsState, AlphaTestKeepsTheOtherTestFields) {
  // 0xC000 comes from the two 1 arguments at bits 14 and 15; bit 16 is set although 0 was passed
  // for it.
  GsState_SetTest(1, 5, 40, 3, 1, 1, 0, 2);  // the depth-enable argument is ignored
  EXPECT_EQ(Sent(), (Writes{{GS_TEST_1, 0x5328B | 0xC000}}));
  GsState_SetAlphaTest(false);
  EXPECT_FALSE(GsState_IsAlphaTest());
  EXPECT_EQ(Sent(), (Writes{{GS_TEST_1, 0x5328A | 0xC000}}));
}

TEST_F(GsState, BlendModesSendTheirAlphaOnceEach) {
  struct Case {
    int id;
    std::uint64_t alpha;
  };
  // A | B << 2 | C << 4 | D << 6 | FIX << 32
  const Case cases[] = {{0, 0x44},
                        {1, 0xA8 | 128ull << 32},
                        {2, 0x29 | 128ull << 32},
                        {3, 0xA1 | 128ull << 32},
                        {4, 0x48 | 128ull << 32},
                        {5, 0x09 | 128ull << 32},
                        {21, 0x16 | 128ull << 32}};
  // -1 matches no mode in the table, so mode 0 is sent too when it is set first.
  EXPECT_EQ(GsState_GetBlend(), -1);
  for (const Case& c : cases) {
    GsState_SetBlend(c.id);
    GsState_SetBlend(c.id);
    EXPECT_EQ(Sent(), (Writes{{GS_ALPHA_1, c.alpha}})) << c.id;
    EXPECT_EQ(GsState_GetBlend(), c.id);
  }
}

TEST_F(GsState, OffsetScissorAndFrameAreAlwaysSent) {
  GsState_SetXYOffset(32768, 30976);
  GsState_SetXYOffset(32768, 30976);
  // The arguments run x0, x1, y0, y1 and are packed at bits 0, 16, 32 and 48.
  GsState_SetScissor(0, 639, 0, 223);
  GsState_SetFrame(372, 10, 1, 0xFF000000u);
  GsState_SetPABE(true);
  GsState_SetFogColor(1, 2, 3);
  const Writes expected = {{GS_XYOFFSET_1, 32768 | 30976ull << 32},
                           {GS_XYOFFSET_1, 32768 | 30976ull << 32},
                           {GS_SCISSOR_1, 639ull << 16 | 223ull << 48},
                           {GS_FRAME_1, 372 | 10ull << 16 | 1ull << 24 | 0xFF000000ull << 32},
                           {GS_PABE, 1},
                           {GS_FOGCOL, 0x030201}};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(GsState_GetScissor(), 639ull << 16 | 223ull << 48);
}

TEST_F(GsState, AGivenPacketReceivesTheWrite) {
  HiDmaPacket p;
  HiDma_Begin(&p);
  const std::uint8_t* start = p.write;
  GsState_SetBlend(4, &p);
  EXPECT_EQ(Half().used, 0u);  // not committed until the packet ends
  const std::uint8_t* end = p.write;
  HiDma_End(&p);
  EXPECT_EQ(SentRegisters(start, end), (Writes{{GS_ALPHA_1, 0x48 | 128ull << 32}}));
  EXPECT_EQ(Half().used, 64u);
}

}  // namespace
