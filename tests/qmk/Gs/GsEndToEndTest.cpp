#include "GsTestEnv.h"
#include "win32/time.h"

namespace {

using fixtures::GsPacket;

class GsEndToEnd : public GsTestEnv {};

// One frame as the game sends it: the double buffer is swapped, then a channel-1 chain clears the
// frame (the swap packet), uploads an 8 x 8 texture, draws it as a sprite and draws a Gouraud
// triangle; the presented back buffer shows all three.
TEST_F(GsEndToEnd, ChannelOneChainClearsUploadsAndDraws) {
  win32::TestClock clock;
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);

  GsDoubleBuffer* db = memory.New<GsDoubleBuffer>();
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  sceGsSwapDBuff(db, 0);

  GsPacket p(memory);
  p.Open(DMA_CNT);
  p.OpenDirect();  // texture: 8 x 8 texels of red to block 0x200
  p.ImageRegisters(0x200, 0, 8, 8);
  p.Gif(16, true, GIF_IMAGE, 0, 0);
  for (int i = 0; i < 64; ++i) p.Word(0x800000FF);
  p.CloseDirect();
  p.OpenDirect();  // textured sprite over GS pixels (100, 50)-(164, 82), decal
  p.AdPacket({{GS_TEX0_1, fixtures::GsTex0(0x200, 0, 1)},
              {GS_TEX1_1, 0},
              {GS_PRIM, fixtures::GsPrim(6, false, true, false, false, true)},
              {GS_RGBAQ, fixtures::GsRgbaq(0x80, 0x80, 0x80, 0x80)},
              {GS_UV, 0},
              {GS_XYZ2, fixtures::GsXyz(0x6C00 + 100 * 16, 0x7900 + 50 * 16, 0x100)},
              {GS_UV, (8 * 16) | static_cast<std::uint64_t>(8 * 16) << 16},
              {GS_XYZ2, fixtures::GsXyz(0x6C00 + 164 * 16, 0x7900 + 82 * 16, 0x100)}});
  p.CloseDirect();
  p.OpenDirect();  // Gouraud triangle: red, green and blue corners
  p.AdPacket({{GS_PRIM, fixtures::GsPrim(3, true, false, false, false)},
              {GS_RGBAQ, fixtures::GsRgbaq(0xFF, 0, 0, 0x80)},
              {GS_XYZ2, fixtures::GsXyz(0x6C00 + 300 * 16, 0x7900 + 20 * 16, 0x100)},
              {GS_RGBAQ, fixtures::GsRgbaq(0, 0xFF, 0, 0x80)},
              {GS_XYZ2, fixtures::GsXyz(0x6C00 + 500 * 16, 0x7900 + 20 * 16, 0x100)},
              {GS_RGBAQ, fixtures::GsRgbaq(0, 0, 0xFF, 0x80)},
              {GS_XYZ2, fixtures::GsXyz(0x6C00 + 300 * 16, 0x7900 + 200 * 16, 0x100)}});
  p.CloseDirect();
  p.Close();
  p.Dma(DMA_REFE, 0);

  DmaChannel* ch = ConsoleDmaGetChannel(1);
  ch->QWC.value = 0;
  ch->TADR.value = p.Start();
  ch->CHCR.value = 0x145;
  Calls();
  ConsoleDmaSend(ch, 0);
  const auto calls = Calls();
  EXPECT_EQ(calls.front(), "BeginScene()");
  EXPECT_EQ(calls.back(), "Present()");
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 3);
  EXPECT_TRUE(log.Take().empty());

  EXPECT_EQ(Rgb(5, 5), 0x000000u);    // above the field: the scissor's black border
  EXPECT_EQ(Rgb(5, 300), 0x000000u);  // the field: blue before, cleared by the swap packet
  EXPECT_EQ(Rgb(630, 460), 0x000000u);
  EXPECT_EQ(Rgb(130, 150), 0xFF0000u);  // the texture's red
  EXPECT_EQ(Rgb(101, 117), 0xFF0000u);
  EXPECT_EQ(Rgb(170, 150), 0x000000u);  // right of the sprite
  // The triangle's corners keep their own colours, the inside mixes them.
  const std::uint32_t nearRed = Rgb(302, 60), nearGreen = Rgb(490, 60), nearBlue = Rgb(302, 400);
  EXPECT_GT(nearRed >> 16 & 0xFF, 0xE0u);
  EXPECT_GT(nearGreen >> 8 & 0xFF, 0xE0u);
  EXPECT_GT(nearBlue & 0xFF, 0xE0u);
  const std::uint32_t mid = Rgb(360, 150);
  EXPECT_GT(mid >> 16 & 0xFF, 0x20u);
  EXPECT_GT(mid >> 8 & 0xFF, 0x20u);
  EXPECT_GT(mid & 0xFF, 0x20u);
  EXPECT_EQ(Rgb(480, 300), 0x000000u);  // outside the triangle
}

}  // namespace
