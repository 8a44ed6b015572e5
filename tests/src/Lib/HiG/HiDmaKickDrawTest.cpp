// Packets built with the engine's builder, kicked on channel 1 and walked by the platform's walkers,
// reach the software device's back buffer.
#include <cstring>
#include <string>
#include <vector>

#include "GsTestEnv.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "fixtures/MicroData.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "win32/time.h"

namespace {

using fixtures::GsPacket;

class HiDmaKickDraw : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    if (!GetMainHeap()) InitMemory();
    // The builder's packets live in the game heap's arena: that is the console memory here.
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
    static bool started = false;
    if (!started) {
      g_GsMemoryMgr.Init();
      started = true;
    }
    GsState_ResetForTest();
    HiP_RegisterPlugins();
    g_HiG.Init();
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);
  }

  // The engine's part of one game frame: the packets of the previous frame are sent, then the other
  // half is made current for this frame's drawing.
  void Frame() {
    g_HiG.NextFrame();
    g_HiG.SwapBuffers();
    GsState_Finish();
    HiDma_Kick();
    g_HiG.ClearFbpBufAddr();
    HiDma_SwapBuffer();
  }

  // A Gouraud triangle with red, green and blue corners at GS pixels (300, 20), (500, 20), (300, 200).
  static std::vector<GsAdQuad> Triangle() {
    return {{fixtures::GsPrim(3, true, false, false, false), GS_PRIM},
            {fixtures::GsRgbaq(0xFF, 0, 0, 0x80), GS_RGBAQ},
            {fixtures::GsXyz(0x6C00 + 300 * 16, 0x7900 + 20 * 16, 0x100), GS_XYZ2},
            {fixtures::GsRgbaq(0, 0xFF, 0, 0x80), GS_RGBAQ},
            {fixtures::GsXyz(0x6C00 + 500 * 16, 0x7900 + 20 * 16, 0x100), GS_XYZ2},
            {fixtures::GsRgbaq(0, 0, 0xFF, 0x80), GS_RGBAQ},
            {fixtures::GsXyz(0x6C00 + 300 * 16, 0x7900 + 200 * 16, 0x100), GS_XYZ2}};
  }
  static std::vector<Quadword> AdRows(const std::vector<GsAdQuad>& writes) {
    std::vector<Quadword> rows(writes.size() + 1);
    const GifTag tag{MakeGifTagLo(static_cast<std::uint32_t>(writes.size()), true, false, 0, GIF_PACKED, 1),
                     GIF_REG_AD};
    std::memcpy(&rows[0], &tag, 16);
    std::memcpy(&rows[1], writes.data(), writes.size() * 16);
    return rows;
  }

  void ExpectTriangle() {
    EXPECT_GT(Rgb(302, 60) >> 16 & 0xFF, 0xE0u);
    EXPECT_GT(Rgb(490, 60) >> 8 & 0xFF, 0xE0u);
    EXPECT_GT(Rgb(302, 400) & 0xFF, 0xE0u);
    const std::uint32_t mid = Rgb(360, 150);
    EXPECT_GT(mid >> 16 & 0xFF, 0x20u);
    EXPECT_GT(mid >> 8 & 0xFF, 0x20u);
    EXPECT_GT(mid & 0xFF, 0x20u);
    EXPECT_EQ(Rgb(480, 300), 0x000000u);
  }
};

// A flat sprite in a per-frame packet and a Gouraud triangle in a persistent packet that the frame
// calls: one kick draws both over the cleared frame.
TEST_F(HiDmaKickDraw, SpriteAndCalledTriangleReachTheBackBuffer) {
  win32::TestClock clock;
  Frame();  // sends the start-up state

  const std::vector<Quadword> rows = AdRows(Triangle());
  HiDmaPacket p;
  ASSERT_EQ(HiDma_BeginPersistent(&p), 0);
  ASSERT_EQ(HiDma_AddDirect(&p, rows.data(), static_cast<std::uint32_t>(rows.size())), 0);
  HiDmaHandle triangle = nullptr;
  ASSERT_EQ(HiDma_EndPersistent(&p, &triangle), 0);

  // 2D space: x + 320 and y + 240 on the 640 x 480 screen.
  CPrimitiveNode sprite;
  sprite.Setup(1, 6);
  const float corners[2][3] = {{-200, -100, 256}, {-100, 0, 256}};
  sprite.SetXYZ(0, corners[0]);
  sprite.SetXYZ(1, corners[1]);
  sprite.SetRGBA(0, 0, 0, 0, 0);
  sprite.SetRGBA(1, 0, 0xFF, 0, 0x80);
  sprite.Draw();
  HiDma_Begin(&p);
  ASSERT_EQ(HiDma_AddCallHandle(&p, triangle), 0);
  HiDma_End(&p);
  Calls();
  Frame();
  const auto calls = Calls();
  EXPECT_EQ(Count(calls, "BeginScene"), 1);
  // The frame's clear, then the sprite and the triangle, each with the pass for pixels that fail the
  // alpha test (their colour is kept, their depth is not written).
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 5);
  EXPECT_TRUE(log.Take().empty());

  EXPECT_EQ(Rgb(5, 5), 0x000000u);    // above the field
  EXPECT_EQ(Rgb(5, 300), 0x000000u);  // cleared by the swap packet
  EXPECT_EQ(Rgb(170, 190), 0x00FF00u);
  EXPECT_EQ(Rgb(121, 141), 0x00FF00u);
  EXPECT_EQ(Rgb(230, 190), 0x000000u);
  EXPECT_EQ(Rgb(170, 250), 0x000000u);
  ExpectTriangle();

  // The persistent packet survives the frame: the next frame calls it again.
  HiDma_Begin(&p);
  HiDma_AddCallHandle(&p, triangle);
  HiDma_End(&p);
  Frame();
  ExpectTriangle();
  EXPECT_EQ(Rgb(170, 190), 0x000000u);  // the sprite was last frame's only
  HiDma_FreePacket(triangle);
}

// The walkers see the same thing whether a chain comes from the builder or from the test's own
// packet writer: the device receives the same calls.
TEST_F(HiDmaKickDraw, BuilderAndReferenceChainsDrawAlike) {
  win32::TestClock clock;
  const std::vector<Quadword> rows = AdRows(Triangle());
  const auto run = [&](auto send) {
    GsResetForTest();
    Vu1ResetForTest();
    ConsoleDmaResetForTest();
    Calls();
    send();
    return Calls();
  };
  const auto built = run([&] {
    HiDma_SwapBuffer();
    HiDmaPacket p;
    HiDma_Begin(&p);
    HiDma_AddFlush(&p);
    HiDma_AddDirect(&p, rows.data(), static_cast<std::uint32_t>(rows.size()));
    HiDma_OpenUnpack(&p, 10);
    HiDma_AddRow(&p, &rows[0]);
    HiDma_CloseUnpack(&p);
    HiDma_End(&p);
    HiDma_Kick();
  });
  const auto reference = run([&] {
    GsPacket g(memory);
    g.Dma(DMA_CNT, 0, 0, 0, MakeVifCode(VIF_FLUSH, 0, 0));
    g.Dma(DMA_CNT, static_cast<std::uint32_t>(rows.size()), 0, 0,
          MakeVifCode(VIF_DIRECT, 0, static_cast<std::uint32_t>(rows.size())));
    g.Bytes(rows.data(), rows.size() * 16);
    g.Dma(DMA_CNT, 1, 0, MakeVifCode(VIF_STCYCL, 0, 0x0101), MakeVifCode(0x6C, 1, 10));
    g.Bytes(&rows[0], 16);
    g.Dma(DMA_REFE, 0);
    ASSERT_TRUE(ConsoleSetPacketMemory(memory.Base(), memory.Size()));
    DmaChannel* ch = ConsoleDmaGetChannel(1);
    ch->QWC.value = 0;
    ch->TADR.value = g.Start();
    ch->CHCR.value = 0x145;
    ConsoleDmaSend(ch, 0);
    ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize);
  });
  EXPECT_EQ(Count(built, "DrawPrimitiveUP"), 1);
  EXPECT_EQ(built, reference);
  EXPECT_TRUE(log.Take().empty());
}

}  // namespace

// A model's micro-11 program packet, built by the micro plug-in and kicked through DMA, reaches the
// micro-program emulation through the VIF walker's MPG; the kick then forgets the program, so a
// micro-0 model of the next frame calls no program packet.
TEST_F(HiDmaKickDraw, Micro11ProgramPacketReachesTheMicroProgramEmulation) {
  const fixtures::Bytes bytes = fixtures::MakeMicroModel().image.Build();
  auto* image = static_cast<std::uint8_t*>(
      HiMemAlloc(static_cast<std::uint32_t>(bytes.size() + 16), __FILE__, __LINE__));
  std::memcpy(image, bytes.data(), bytes.size());
  ASSERT_EQ(HiGParseData(image, static_cast<std::uint32_t>(bytes.size())), HIG_OK);
  HiGPlugBlock* plug = nullptr;
  ASSERT_EQ(HiGFindEntry(image, "Micro", &plug), HIG_OK);
  auto* args = reinterpret_cast<HiPMicroArgs*>(image + bytes.size());
  *args = HiPMicroArgs{11, 1000.0f, 100000.0f};
  plug->args = addr32::ToAddr(args);
  ASSERT_EQ(HiGCallPlugTree(plug, HIG_PROCESS_INIT), HIG_OK);
  HiPMicro_SetLastId(0);
  ASSERT_EQ(sceHiPlugMicro(plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  ASSERT_EQ(sceHiPlugMicro(plug, HIG_PROCESS_POST_CALC), HIG_OK);
  EXPECT_EQ(HiPMicro_GetLastId(), 11);
  Frame();
  EXPECT_EQ(Vu1GetState().program, 11u);
  EXPECT_EQ(HiPMicro_GetLastId(), 0);

  args->id = 0;
  const std::uint8_t* from = HiDma_GetBufferRecord(HiDma_GetCurrentIndex())->write;
  ASSERT_EQ(sceHiPlugMicro(plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  ASSERT_EQ(sceHiPlugMicro(plug, HIG_PROCESS_POST_CALC), HIG_OK);
  // One call tag only: the micro data packet.
  DmaTag tag;
  std::memcpy(&tag, from, sizeof tag);
  EXPECT_EQ(tag.Id(), DMA_CALL);
  EXPECT_EQ(HiDma_GetBufferRecord(HiDma_GetCurrentIndex())->write - from, 16);
  Frame();
  EXPECT_EQ(Vu1GetState().program, 11u) << "micro 0 sent no program";

  ASSERT_EQ(sceHiPlugMicro(plug, HIG_PROCESS_END), HIG_OK);
  HiGForgetData(image);
  HiMemFree(image);
}
