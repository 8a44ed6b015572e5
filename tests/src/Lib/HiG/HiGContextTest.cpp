/*
 * Checks the started graphics context against the simulated console. SetUpTestSuite runs
 * g_HiG.Init() once and records the bound plug function, the free GS regions and the register
 * writes, which the StartUp tests compare. The other tests drive the same global g_HiG, so SetUp
 * puts back the toggle, field and buffer pages first. Sent registers are read back from the
 * current DMA half, between its base and write positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DebugCapture.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/HiGPlugRegistry.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "PacketTestEnv.h"
#include "qmk/console/GsEnvironment.h"

namespace {

using Writes = std::vector<std::pair<int, std::uint64_t>>;

int RegisteredShapePlug(HiGPlugBlock*, int) { return HIG_OK; }

// A free-list node without its link, copied right after Init so that the list can be compared by
// value later.
struct Region {
  std::uint32_t address, size;
  std::int32_t kind;
  bool operator==(const Region&) const = default;
};

// The context is started once per run, as the game system does; its start-up is recorded.
class HiGContext : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
    ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize);
    ConsoleDmaResetForTest();
    GsState_ResetForTest();
    g_GsMemoryMgr.Init();
    // A registered plug-in whose table something else replaced since.
    HiGPlugRegistry_ResetForTest();
    HiGRegisterPlug({HiGTypeWord0(HIG_KIND_SHAPE), HiGTypeWord1(1), RegisteredShapePlug});
    // With the active table dropped, the lookup after Init can succeed only if Init makes the
    // registry active again.
    HiGSetPlugTable(nullptr, 0);
    g_HiG.Init();
    HiGPlugBlock shape{};
    shape.type = {HiGTypeWord0(HIG_KIND_SHAPE), HiGTypeWord1(1)};
    HiGFindPlugTableEntry(&shape);
    shapeFunc_ = HiGGetPlugFunc(&shape);
    HiGPlugRegistry_ResetForTest();
    HiGSetPlugTable(nullptr, 0);
    for (const GsMemBlock* b = g_GsMemoryMgr.FreeListHead(); b; b = b->next)
      regions_.push_back({b->address, b->size, b->kind});
    // Read before the first SetUp swaps the DMA halves, while the current half still holds what
    // Init wrote.
    const HiDmaBuffer& half = *HiDma_GetBufferRecord(HiDma_GetCurrentIndex());
    initWrites_ = PacketTestEnv::SentRegisters(half.base, half.write);
  }
  static void TearDownTestSuite() { ConsoleSetPacketMemory(nullptr, 0); }
  // The swap gives each test a half without earlier packets; the count of eight writes in the swap
  // test relies on it.
  void SetUp() override {
    HiDma_SwapBuffer();
    g_HiG.m_nToggle = 0;
    g_HiG.m_nField = 0;
    g_HiG.m_nFrameBuf[0] = CHiG::kPageA;
    g_HiG.m_nFrameBuf[1] = CHiG::kPageB;
    g_HiG.m_nFrameBuf[2] = CHiG::kPageDraw;
  }
  // FRAME, ZBUF and DISPFB each keep their page number in the low nine bits, so one mask serves
  // them.
  static std::uint32_t Page(std::uint64_t reg) { return static_cast<std::uint32_t>(reg & 0x1FF); }

  static inline HiGPlugFunc shapeFunc_ = nullptr;
  static inline std::vector<Region> regions_;
  static inline Writes initWrites_;
};

TEST_F(HiGContext, StartUpMakesTheRegisteredPlugsTheActiveTable) {
  EXPECT_EQ(shapeFunc_, &RegisteredShapePlug);
}

TEST_F(HiGContext, StartUpHandsTheFreeGsMemoryToTheManager) {
  // A page is 8192 bytes: 232 * 8192 = 0x1D0000, and pages 302, 372 and 442 give the later
  // addresses. Each of those regions is 640 * 224 = 143360 bytes, one per pixel, because 24-bit
  // colour and depth leave the top byte of a 32-bit pixel unused.
  const std::vector<Region> expected = {{0, 0x1D0000, 1},
                                        {0x1D0000, 143360, 4},
                                        {0x25C000, 143360, 4},
                                        {0x2E8000, 143360, 4},
                                        {0x374000, 143360, 4}};
  EXPECT_EQ(regions_, expected);
}

TEST_F(HiGContext, StartUpSendsTheDefaultState) {
  // Order is compared too, since the last write to a register is the one that stays. Bit 32 of
  // ZBUF_1 masks depth writes, so its three writes go on, off, on. Scissor corners are inclusive:
  // 639 and 223 for 640 by 224 pixels.
  const Writes expected = {{GS_TEST_1, 0x5328B},
                           {GS_ZBUF_1, 442 | 1ull << 24},
                           {GS_ZBUF_1, 442 | 1ull << 24 | 1ull << 32},
                           {GS_ZBUF_1, 442 | 1ull << 24},
                           {GS_ALPHA_1, GsState_BlendValue(2)},
                           {GS_ALPHA_1, GsState_BlendValue(0)},
                           {GS_PABE, 1},
                           {GS_PABE, 0},
                           {GS_FRAME_1, 372 | 1ull << 24},
                           {GS_SCISSOR_1, 639ull << 16 | 223ull << 48}};
  EXPECT_EQ(initWrites_, expected);
  const GsDoubleBuffer& db = *g_HiG.m_pDBuff;
  EXPECT_EQ(Page(db.draw0.zbuf1.data), 442u);
  EXPECT_EQ(Page(db.draw1.zbuf1.data), 442u);
  EXPECT_EQ(db.draw0.test1.data, 0x5328Bu);
  EXPECT_EQ(db.clear1.testb.data, 0x5328Bu);
  EXPECT_EQ(db.giftag0.Nloop(), 14u);  // the clear is on
  EXPECT_EQ(db.disp[0].PMODE & 0xFFFF, 0x4667u);
  EXPECT_EQ(ConsoleGsPrivRegisters().SMODE2 & 1, 1u);
  EXPECT_EQ(HiDma_GetBufferRecord(0)->size, 266240u);
  EXPECT_EQ(HiDma_GetBufferRecord(2)->size, 102400u);
}

TEST_F(HiGContext, BackgroundColourBecomesBothClearColours) {
  g_HiG.SetBgColor(0x11, 0x22, 0x33, 0x44);
  // Red is the lowest byte, alpha the top byte of the low word, and the upper word is Q, 1.0 as a
  // float.
  const std::uint64_t rgbaq = 0x44332211ull | 0x3F800000ull << 32;
  EXPECT_EQ(g_HiG.m_pDBuff->clear0.rgbaq.data, rgbaq);
  EXPECT_EQ(g_HiG.m_pDBuff->clear1.rgbaq.data, rgbaq);
  g_HiG.SetBgColor(0, 0, 0, 0);
}

TEST_F(HiGContext, SwapsRotateTheThreeBuffersAndArmTheSwapPacket) {
  struct Frame {
    std::uint32_t a, b, draw;
  };
  // Toggle set: the drawing page goes to display slot A; clear: to slot B.
  const Frame expected[] = {{372, 302, 232}, {372, 232, 302}, {302, 232, 372}, {302, 372, 232}};
  // Each pass exchanges the drawing page with one display slot. From 232, 302, 372 the first puts
  // 372 in A and draws into 232; the second puts 232 in B and draws into 302.
  for (const Frame& f : expected) {
    g_HiG.NextFrame();
    g_HiG.SwapBuffers();
    EXPECT_EQ(g_HiG.m_nFrameBuf[0], f.a);
    EXPECT_EQ(g_HiG.m_nFrameBuf[1], f.b);
    EXPECT_EQ(g_HiG.m_nFrameBuf[2], f.draw);
    EXPECT_EQ(Page(g_HiG.m_pDBuff->draw0.frame1.data), f.draw);
    EXPECT_EQ(Page(g_HiG.m_pDBuff->draw1.frame1.data), f.draw);
    EXPECT_TRUE(GsSwapPacketPending());
  }
  // Each swap resets the per-frame state: scissor and TEST (depth write was on already).
  const HiDmaBuffer& half = *HiDma_GetBufferRecord(HiDma_GetCurrentIndex());
  const Writes writes = PacketTestEnv::SentRegisters(half.base, half.write);
  // Four swaps of two writes each make eight, so 6 and 7 belong to the last swap.
  ASSERT_EQ(writes.size(), 8u);
  EXPECT_EQ(writes[6], (std::pair<int, std::uint64_t>{GS_SCISSOR_1, 639ull << 16 | 223ull << 48}));
  EXPECT_EQ(writes[7], (std::pair<int, std::uint64_t>{GS_TEST_1, 0x5328B}));
}

TEST_F(HiGContext, DisplayRegistersFollowTheField) {
  GsPrivRegisters& gs = ConsoleGsPrivRegisters();
  gs.CSR = 1u << 13;  // field 1: slot A shown
  g_HiG.OnVBlank();
  EXPECT_EQ(g_HiG.m_nField, 1u);
  EXPECT_EQ(g_HiG.m_nDispPage, CHiG::kPageA);
  EXPECT_EQ(Page(gs.DISPFB2), CHiG::kPageA);
  EXPECT_EQ(Page(gs.DISPFB1), CHiG::kPageB);
  gs.CSR = 0;  // field 0: slot B shown
  g_HiG.OnVBlank();
  EXPECT_EQ(Page(gs.DISPFB2), CHiG::kPageB);
  EXPECT_EQ(Page(gs.DISPFB1), CHiG::kPageA);
  // 999 & 0x1FF is 487, not page B, so rereading the slot instead of the remembered page would
  // show up below.
  g_HiG.m_nFrameBuf[1] = 999 & 0x1FF;
  g_HiG.OnVBlankKeep();  // keeps the page chosen at the last vertical blank, in both
  EXPECT_EQ(Page(gs.DISPFB2), CHiG::kPageB);
  EXPECT_EQ(Page(gs.DISPFB1), CHiG::kPageB);
  EXPECT_EQ(gs.DISPFB1 >> 15 & 0x1F, 1u);  // the storage mode of the display environment
}

TEST_F(HiGContext, DrawFrameNamesTheSlotTheToggleSelects) {
  std::uint64_t frame = 0;
  // The page comes from a display slot, not from the drawing page in m_nFrameBuf[2].
  g_HiG.GetDrawFrame(&frame);
  EXPECT_EQ(Page(frame), CHiG::kPageA);
  EXPECT_EQ(frame >> 24 & 0x3F, 1u);
  g_HiG.m_nToggle = 1;
  g_HiG.GetDrawFrame(&frame);
  EXPECT_EQ(Page(frame), CHiG::kPageB);
  std::uint64_t zbuf = 0;
  g_HiG.GetZBuf(&zbuf);
  EXPECT_EQ(Page(zbuf), CHiG::kDepthPage);
}

TEST_F(HiGContext, TheEleventhFrameBufferPageIsDropped) {
  // SetUp does not reset this list, so the test empties it before and after.
  g_HiG.ClearFbpBufAddr();
  const std::string out = CaptureDebug([] {
    for (std::uint32_t i = 0; i < 11; ++i) g_HiG.SetFbpBufAddr(100 + i);
  });
  // Pages 100 to 109 fill the ten places; 110 is reported and dropped, so index 9 keeps 109.
  EXPECT_EQ(g_HiG.m_nFbpBufCount, 10u);
  EXPECT_EQ(g_HiG.m_nFbpBufAddr[9], 109u);
  EXPECT_NE(out.find("CHiG::SetFbpBufAddr num over"), std::string::npos);
  g_HiG.ClearFbpBufAddr();
  EXPECT_EQ(g_HiG.m_nFbpBufCount, 0u);
}

}  // namespace
