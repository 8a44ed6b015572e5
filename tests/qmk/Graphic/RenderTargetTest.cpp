#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GraphicFixture.h"
#include "qmk/qmkTexture/Texture.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

constexpr std::uint32_t kPsmCt32 = 0;
constexpr D3DCOLOR kWhite = 0xFFFFFF;

class RenderTargetTest : public GraphicTest {
 protected:
  // Fills a rectangle of the current target.
  void Fill(LONG x1, LONG y1, LONG x2, LONG y2, D3DCOLOR color) {
    const D3DRECT rect = {x1, y1, x2, y2};
    ASSERT_EQ(CGraphic::m_pD3DD->Clear(1, &rect, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }
  // Rows from..to (inclusive) of column x all have the colour.
  bool Rows(int x, int from, int to, std::uint32_t color) {
    for (int y = from; y <= to; ++y)
      if (Pixel(x, y) != color) return false;
    return true;
  }
  static std::vector<DWORD> Viewport() {
    const D3DVIEWPORT8& vp = CGraphic::m_D3DVP;
    return {vp.X, vp.Y, vp.Width, vp.Height};
  }
};

TEST_F(RenderTargetTest, ViewportFromTheScissorOnEachScreenSize) {
  struct Row {
    std::uint32_t W, H;
    std::uint32_t x0, x1, y0, y1;
    std::vector<DWORD> viewport;
  } rows[] = {
      {640, 480, 0, 639, 0, 223, {0, 16, 640, 448}},   {640, 480, 100, 199, 50, 99, {100, 116, 100, 100}},
      {640, 480, 0, 700, 0, 300, {0, 16, 640, 464}},  // clamped at the right and the bottom
      {1280, 960, 0, 639, 0, 223, {0, 32, 1280, 896}}, {800, 600, 100, 199, 50, 99, {125, 145, 125, 125}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.W << "x" << row.H << " " << row.x0 << "," << row.y0);
    Start(row.W, row.H);
    ASSERT_TRUE(CGraphic::SetScissor(row.x0, row.x1, row.y0, row.y1));
    EXPECT_EQ(Viewport(), row.viewport);
    D3DVIEWPORT8 set{};
    CGraphic::m_pD3DD->GetViewport(&set);
    EXPECT_EQ((std::vector<DWORD>{set.X, set.Y, set.Width, set.Height}), row.viewport);
    EXPECT_EQ(set.MinZ, 0.0f);
    EXPECT_EQ(set.MaxZ, 1.0f);
    CGraphic::Term();
    CGraphic::m_bBorderComputed = false;
    CGraphic::m_nViewportCount = 0;
  }
}

// Only the first viewport of a scene clears the bars above and below the picture.
TEST_F(RenderTargetTest, FirstViewportOfASceneClearsTheBorders) {
  struct Row {
    std::uint32_t W, H;
    int topEnd, bottomStart;
  } rows[] = {{640, 480, 15, 464}, {800, 600, 19, 580}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.W);
    Start(row.W, row.H);
    ClearTo(kWhite);
    ASSERT_TRUE(CGraphic::SetScissor(0, 639, 0, 223));
    for (int x : {0, static_cast<int>(row.W) / 2, static_cast<int>(row.W) - 1}) {
      EXPECT_TRUE(Rows(x, 0, row.topEnd, 0x000000));
      EXPECT_TRUE(Rows(x, row.topEnd + 1, row.bottomStart - 1, kWhite));
      EXPECT_TRUE(Rows(x, row.bottomStart, static_cast<int>(row.H) - 1, 0x000000));
    }
    const D3DVIEWPORT8 whole = {0, 0, row.W, row.H, 0.0f, 1.0f};
    ASSERT_EQ(CGraphic::m_pD3DD->SetViewport(&whole), D3D_OK);
    ClearTo(kWhite);
    ASSERT_TRUE(CGraphic::SetScissor(0, 639, 0, 100));
    EXPECT_EQ(Pixel(0, 0), kWhite);
    // A new drawing transfer selects its frame (the whole target) and then its scissor.
    CGraphic::m_nViewportCount = 0;
    ASSERT_TRUE(CGraphic::SelectRenderTarget(0, kPsmCt32));
    ASSERT_TRUE(CGraphic::SetScissor(0, 639, 0, 100));
    EXPECT_EQ(Pixel(0, 0), 0x000000u);
    CGraphic::Term();
    CGraphic::m_bBorderComputed = false;
    CGraphic::m_nViewportCount = 0;
  }
}

// With a texture-manager target the scissor is clamped to the texture and not placed or scaled.
TEST_F(RenderTargetTest, TextureTargetsTakeTheScissorAsIs) {
  Start();
  std::uint64_t tex0 = kPsmCt32;
  GsTexDesc desc{nullptr, 256, 256, nullptr, &tex0};
  ASSERT_TRUE(TextureUploadMode5(&desc));
  const std::uint32_t slot = tex0 & 0x3FFF;
  ASSERT_TRUE(CGraphic::SelectRenderTarget(slot, CGraphic::kPsmTextureSlot));
  ASSERT_EQ(CGraphic::m_pRenderTarget, CGraphic::m_Texture.GetTexInfo(slot)->Record());
  ASSERT_TRUE(CGraphic::SetScissor(0, 255, 0, 255));
  EXPECT_EQ(Viewport(), (std::vector<DWORD>{0, 0, 256, 256}));
  ASSERT_TRUE(CGraphic::SetScissor(0, 511, 0, 511));
  EXPECT_EQ(Viewport(), (std::vector<DWORD>{0, 0, 256, 256}));
  EXPECT_EQ(CGraphic::m_nViewportCount, 0u);  // no borders on a texture

  // An empty slot, or any console mode without the screen effect, selects the back buffer.
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(CGraphic::m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  for (std::uint32_t psm : {CGraphic::kPsmTextureSlot, kPsmCt32}) {
    ASSERT_TRUE(CGraphic::SelectRenderTarget(slot, CGraphic::kPsmTextureSlot));
    ASSERT_TRUE(CGraphic::SelectRenderTarget(psm == kPsmCt32 ? slot : slot + 1, psm));
    EXPECT_EQ(CGraphic::m_pRenderTarget, nullptr);
    IDirect3DSurface8* current = nullptr;
    ASSERT_EQ(CGraphic::m_pD3DD->GetRenderTarget(&current), D3D_OK);
    EXPECT_EQ(current, back);
    current->Release();
  }
  back->Release();
  TextureRelease(&desc);
}

// With the screen effect the frame is drawn off screen, borders included, and copied to the back
// buffer pixel for pixel; the two targets then change roles.
TEST_F(RenderTargetTest, ScreenEffectCopiesTheFrameBackPixelExact) {
  Start(640, 480, 2);
  ASSERT_NE(CGraphic::m_riTable[0].pD3DT, nullptr);
  EXPECT_EQ(CGraphic::m_riTable[0].w, 640u);
  EXPECT_EQ(CGraphic::m_riTable[1].h, 480u);
  EXPECT_EQ(CGraphic::m_riTable[0].nD3DF, D3DFMT_X8R8G8B8);
  IDirect3DTexture8* drawn = CGraphic::m_riTable[CGraphic::RTT_CURRENT].pD3DT;
  IDirect3DTexture8* older = CGraphic::m_riTable[1].pD3DT;
  ASSERT_TRUE(CGraphic::SetRenderTarget(nullptr));
  ClearTo(0x123456);

  // A console frame selects the off-screen target.
  ASSERT_TRUE(CGraphic::SelectRenderTarget(0x100, kPsmCt32));
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(drawn->GetSurfaceLevel(0, &level), D3D_OK);
  IDirect3DSurface8* current = nullptr;
  ASSERT_EQ(CGraphic::m_pD3DD->GetRenderTarget(&current), D3D_OK);
  EXPECT_EQ(current, level);
  current->Release();
  level->Release();
  ClearTo(kWhite);
  ASSERT_TRUE(CGraphic::SetScissor(0, 639, 0, 223));  // the borders go into the off-screen target
  Fill(0, 16, 640, 464, 0x336699);
  Fill(320, 240, 321, 241, 0xFF0000);  // one pixel
  Fill(639, 463, 640, 464, 0x00FF00);  // the last pixel of the picture

  ASSERT_EQ(CGraphic::m_pD3DD->BeginScene(), D3D_OK);
  ASSERT_TRUE(CGraphic::DrawScreenEffect());
  ASSERT_EQ(CGraphic::m_pD3DD->EndScene(), D3D_OK);
  EXPECT_EQ(Pixel(320, 240), 0xFF0000u);
  EXPECT_EQ(Pixel(319, 240), 0x336699u);
  EXPECT_EQ(Pixel(321, 240), 0x336699u);
  EXPECT_EQ(Pixel(320, 239), 0x336699u);
  EXPECT_EQ(Pixel(320, 241), 0x336699u);
  EXPECT_EQ(Pixel(639, 463), 0x00FF00u);
  EXPECT_EQ(Pixel(0, 16), 0x336699u);
  for (int x : {0, 320, 639}) {
    EXPECT_TRUE(Rows(x, 0, 15, 0x000000));
    EXPECT_TRUE(Rows(x, 464, 479, 0x000000));
  }
  EXPECT_EQ(CGraphic::m_riTable[1].pD3DT, drawn);
  EXPECT_EQ(CGraphic::m_riTable[0].pD3DT, older);
}

}  // namespace
