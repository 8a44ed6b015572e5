// Texture stage, alpha test, blending, fog and texture sampling on known colours.
#include <vector>

#include "DeviceFixture.h"

namespace {

// Draws flat rectangles and small textures and compares single pixels with values worked out by
// hand, covering blending, alpha test, colour mask, texture stages, palettes, filtering, mipmaps
// and vertex fog. After Plain2D a test sets the states under study, then usually lets Over paint a
// background and a full-screen quad. Over writes the blend enable state itself from blend_, so a
// test that wants opaque drawing has to clear that flag rather than the render state. Where a
// table supplies the cases, a parameterised class adds only the parameter to the shared fixture.
class StateTest : public DeviceFixture {
 protected:
  // Draws a full-screen quad of `color` over a background of `dest`.
  void Over(DWORD dest, DWORD color) {
    // The background is laid down with blending off, so dest arrives unmixed; only the quad is
    // subject to blend_.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    ClearTo(dest);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend_);
    ASSERT_EQ(Rect(0, 0, 32, 32, color), D3D_OK);
  }
  BOOL blend_ = TRUE;
};

struct BlendCase {
  DWORD src, dest;
  DWORD color;
  std::uint32_t expect;
};
class BlendTest : public StateTest, public ::testing::WithParamInterface<BlendCase> {};

// In the first case red is 255 * 128/255 + 32 * 127/255 = 143.9, rounded to 144 (0x90); green is
// 64 * 127/255, about 32 (0x20), and blue 96 * 127/255, about 48 (0x30). ONE with ONE saturates:
// 0x20 + 0xF0 = 0x110 becomes 0xFF.
TEST_P(BlendTest, CombinesSourceAndDestination) {
  Plain2D();
  device->SetRenderState(D3DRS_SRCBLEND, GetParam().src);
  device->SetRenderState(D3DRS_DESTBLEND, GetParam().dest);
  Over(0xFF204060, GetParam().color);
  EXPECT_EQ(Pixel(4, 4), GetParam().expect);
}
// Destination 0x204060; source colours with alpha 0x80 (128/255) or 0x40.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(BlendCase{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000, 0x902030},
                      BlendCase{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x00FF0000, 0x204060},
                      BlendCase{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF00FF00, 0x00FF00},
                      BlendCase{D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x40808080, 0x406080},
                      BlendCase{D3DBLEND_ONE, D3DBLEND_ONE, 0x00F0F0F0, 0xFFFFFF},
                      BlendCase{D3DBLEND_ONE, D3DBLEND_ZERO, 0x00123456, 0x123456},
                      BlendCase{D3DBLEND_ZERO, D3DBLEND_ONE, 0xFF123456, 0x204060}));

TEST_F(StateTest, BlendEnableOffWritesTheSourceAsItIs) {
  Plain2D();
  blend_ = FALSE;
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // If blending were still on, alpha 0x10 would leave mostly background, with red near 0x29
  // instead of 0xAB.
  Over(0xFF204060, 0x10ABCDEF);
  EXPECT_EQ(Pixel(1, 1), 0xABCDEFu);
}

TEST_F(StateTest, BlendingWorksOnSixteenBitTargets) {
  Create(32, 32, D3DFMT_R5G6B5);
  Plain2D();
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Over(0xFF000000, 0xFF0000F8);
  // Adds red to the blue already stored: 0xF8 is kept as 31 in 5 bits and 0x08 as 1, so the pixel
  // is 0x081F.
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF080000), D3D_OK);
  std::uint16_t v = static_cast<std::uint16_t>(Pixels()[5]);
  EXPECT_EQ(v, (1 << 11) | 31);
}

struct AlphaCase {
  DWORD func;
  DWORD ref;
  DWORD alpha;
  bool drawn;
};
class AlphaTestTest : public StateTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaTestTest, RejectsPixelsByTheirAlpha) {
  Plain2D();
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAFUNC, GetParam().func);
  device->SetRenderState(D3DRS_ALPHAREF, GetParam().ref);
  // Blending would hide the answer: the ALWAYS case has alpha 0 and would mix to black, which
  // reads as not drawn.
  blend_ = FALSE;
  Over(0xFF000000, GetParam().alpha << 24 | 0xFFFFFF);
  EXPECT_EQ(Pixel(2, 2) != 0, GetParam().drawn);
}
INSTANTIATE_TEST_SUITE_P(Funcs, AlphaTestTest,
                         ::testing::Values(AlphaCase{D3DCMP_GREATEREQUAL, 0x80, 0x80, true},
                                           AlphaCase{D3DCMP_GREATEREQUAL, 0x80, 0x7F, false},
                                           AlphaCase{D3DCMP_GREATER, 0x80, 0x80, false},
                                           AlphaCase{D3DCMP_LESS, 0x02, 0x01, true},
                                           AlphaCase{D3DCMP_LESS, 0x02, 0x02, false},
                                           AlphaCase{D3DCMP_LESSEQUAL, 0x02, 0x02, true},
                                           AlphaCase{D3DCMP_EQUAL, 0x33, 0x33, true},
                                           AlphaCase{D3DCMP_NOTEQUAL, 0x33, 0x33, false},
                                           AlphaCase{D3DCMP_NEVER, 0, 0xFF, false},
                                           AlphaCase{D3DCMP_ALWAYS, 0xFF, 0, true}));

TEST_F(StateTest, AlphaTestFailureKeepsDepthUnwritten) {
  Plain2D();
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  ClearTo(0);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0x10FFFFFF, 0.1f), D3D_OK);  // fails the test: neither colour nor depth
  // Green at 0.5 passes only if the rejected quad left the cleared depth. Had 0.1 been stored, 0.5
  // would be farther and the pixel would stay black.
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF00FF00, 0.5f), D3D_OK);
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
}

TEST_F(StateTest, ColorWriteEnableMasksChannels) {
  Plain2D();
  device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE);
  blend_ = FALSE;
  Over(0xFF445566, 0xFFAABBCC);
  // Red AA and blue CC come from the quad, green 55 from the background, which ClearTo must
  // therefore write in full although the mask is already set.
  EXPECT_EQ(Pixel(0, 0), 0xAA55CCu);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF000000), D3D_OK);
  EXPECT_EQ(Pixel(0, 0), 0xAA55CCu);
}

struct OpCase {
  DWORD op;
  DWORD diffuse;
  std::uint32_t texel;
  std::uint32_t expect;
};
class TextureOpTest : public StateTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(TextureOpTest, CombinesTextureAndDiffuse) {
  Plain2D();
  // Four equal texels make the result independent of texture coordinates and filtering.
  IDirect3DTexture8* t = MakeTexture(2, 2, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>(4, GetParam().texel));
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, GetParam().op);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  blend_ = FALSE;
  Over(0, GetParam().diffuse);
  EXPECT_EQ(Pixel(3, 3), GetParam().expect);
  t->Release();
}
// Worked per channel: MODULATE gives 0x80 * 0x40 / 255 = 32 (0x20). MODULATE2X doubles before
// clamping, so 0x80 * 0xFF / 255 * 2 = 256 is cut to 255. MODULATE4X turns 0x40 * 0x10 / 255 * 4
// into 16 (0x10).
INSTANTIATE_TEST_SUITE_P(
    Ops, TextureOpTest,
    ::testing::Values(OpCase{D3DTOP_MODULATE, 0xFF808080, 0xFFFF8040, 0x804020},
                      // Console colours run to 0x80 = full: doubling brings them back, saturating at 255.
                      OpCase{D3DTOP_MODULATE2X, 0xFF808080, 0xFFFF8040, 0xFF8040},
                      OpCase{D3DTOP_MODULATE2X, 0xFFFFFFFF, 0xFFFF8040, 0xFFFF80},
                      OpCase{D3DTOP_MODULATE4X, 0xFF404040, 0xFF80FF10, 0x80FF10},
                      OpCase{D3DTOP_SELECTARG1, 0xFF000000, 0xFF123456, 0x123456},
                      OpCase{D3DTOP_SELECTARG2, 0xFF654321, 0xFF123456, 0x654321}));

TEST_F(StateTest, UnboundTextureCountsAsWhite) {
  Plain2D();
  device->SetTexture(0, nullptr);
  // MODULATE exposes the value read for the missing texture: white leaves the diffuse colour as it
  // is, while black would give 0.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  blend_ = FALSE;
  Over(0, 0xFF336699);
  EXPECT_EQ(Pixel(0, 0), 0x336699u);
}

TEST_F(StateTest, PalettedTextureTakesColourAndAlphaFromTheCurrentPalette) {
  Plain2D();
  // The fourth byte of a PALETTEENTRY, peFlags, serves as alpha here. Entries not listed below
  // stay zero.
  PALETTEENTRY pal[256] = {};
  pal[1] = {0xFF, 0x00, 0x00, 0xFF};
  pal[2] = {0x00, 0x00, 0xFF, 0x00};  // fully transparent blue
  pal[3] = {0x00, 0xFF, 0x00, 0x80};
  ASSERT_EQ(device->SetPaletteEntries(7, pal), D3D_OK);
  ASSERT_EQ(device->SetCurrentTexturePalette(7), D3D_OK);
  // Row 0 holds indices 1 and 2, row 1 holds 3 and 1. Stretched over 32 pixels each texel is 16
  // wide, so x = 20 falls in the second column.
  IDirect3DTexture8* t = MakeTexture(2, 2, D3DFMT_P8, {1, 2, 3, 1});
  device->SetTexture(0, t);
  // Colour and alpha both come from the texture alone, so the white diffuse colour adds nothing
  // and the palette's alpha drives the blend.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Over(0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);   // texel (0,0): index 1, opaque red
  EXPECT_EQ(Pixel(20, 0), 0x000000u);  // index 2: transparent
  EXPECT_EQ(Pixel(0, 20), 0x008000u);  // index 3: half green
  // A new palette changes the picture without touching the texture.
  pal[1] = {0x00, 0x00, 0xFF, 0xFF};
  ASSERT_EQ(device->SetPaletteEntries(7, pal), D3D_OK);
  Over(0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
  // A palette that was never set cannot be made current.
  EXPECT_EQ(device->SetCurrentTexturePalette(9), D3DERR_INVALIDCALL);
  t->Release();
}

TEST_F(StateTest, SixteenBitTextureFormatsExpandToFullColour) {
  struct Case {
    D3DFORMAT format;
    std::uint32_t texel;
    // Narrow channels are widened to the full range: the 4-bit green 8 of 0xFF80 becomes 0x88, not
    // 0x80, and a 5-bit 31 becomes 0xFF.
    std::uint32_t expect;
  } cases[] = {{D3DFMT_A4R4G4B4, 0xFF80, 0xFF8800},
               {D3DFMT_A1R5G5B5, 0xFC00, 0xFF0000},
               {D3DFMT_R5G6B5, 0x07E0, 0x00FF00},
               {D3DFMT_X8R8G8B8, 0x00ABCDEF, 0xABCDEF}};
  for (const Case& c : cases) {
    Plain2D();
    IDirect3DTexture8* t = MakeTexture(2, 2, c.format, std::vector<std::uint32_t>(4, c.texel));
    device->SetTexture(0, t);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    blend_ = FALSE;
    Over(0, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), c.expect) << c.format;
    device->SetTexture(0, nullptr);
    t->Release();
  }
}

TEST_F(StateTest, ClampAndWrapDifferBeyondTheEdges) {
  Plain2D();
  // Texel columns: red, green.
  IDirect3DTexture8* t = MakeTexture(2, 1, D3DFMT_A8R8G8B8, {0xFFFF0000, 0xFF00FF00});
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  blend_ = FALSE;
  // u runs from 0 to 2 across the screen: the right half is outside the texture.
  auto draw = [&] {
    ClearTo(0);
    ASSERT_EQ(Rect(0, 0, 32, 32, 0xFFFFFFFF, 0.5f, 0, 0, 2, 1), D3D_OK);
  };
  // With u running to 2, each texel is 8 pixels wide. Pixel 18 lies near u = 1.15: wrap turns that
  // into 0.15, the red texel, and clamp holds it on the last one, green. Pixel 26, near 1.65,
  // wraps to 0.65, green.
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  draw();
  EXPECT_EQ(Pixel(2, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(18, 0), 0xFF0000u);  // wraps back to the first texel
  EXPECT_EQ(Pixel(26, 0), 0x00FF00u);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  draw();
  EXPECT_EQ(Pixel(2, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(18, 0), 0x00FF00u);  // stays on the last texel
  EXPECT_EQ(Pixel(31, 0), 0x00FF00u);
  t->Release();
}

TEST_F(StateTest, BilinearFilteringBlendsNeighbours) {
  Plain2D();
  IDirect3DTexture8* t = MakeTexture(2, 1, D3DFMT_A8R8G8B8, {0xFF000000, 0xFFFFFFFF});
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // With wrap, the outer pixels would mix with the texel at the opposite edge and not be pure
  // black and white.
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  // Two texels over 32 pixels are magnified, so this filter decides. Pixel 15 has u = 15.5/32 =
  // 0.484 and weight (0.484 - 0.25) / 0.5 = 0.47, about 120 of 255 and inside the allowed 116 to
  // 132; point sampling would give 0 or 255.
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  blend_ = FALSE;
  Over(0, 0xFFFFFFFF);
  // Texel centres sit at u = 0.25 and 0.75: pixel 15.5 / 32 ~ the middle gives ~50% grey.
  EXPECT_NEAR(static_cast<int>(Pixel(15, 0) & 255), 124, 8);
  EXPECT_EQ(Pixel(0, 0), 0u);          // clamped left of the first centre
  EXPECT_EQ(Pixel(31, 0), 0xFFFFFFu);  // and right of the last
  t->Release();
}

TEST_F(StateTest, MipmapsPickTheLevelForTheScreenSize) {
  Plain2D();
  IDirect3DTexture8* t = nullptr;
  // Zero levels asks for the whole chain: 64, 32, 16, 8, 4, 2 and 1, seven in all.
  ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  ASSERT_EQ(t->GetLevelCount(), 7u);
  // One colour per level, so the pixel read back tells which level was sampled.
  const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                   0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};
  for (UINT l = 0; l < 7; ++l) {
    D3DSURFACE_DESC d;
    t->GetLevelDesc(l, &d);
    EXPECT_EQ(d.Width, 64u >> l);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(l, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < d.Height; ++y)
      for (UINT x = 0; x < d.Width; ++x)
        static_cast<std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] = colours[l];
    t->UnlockRect(l);
  }
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  blend_ = FALSE;
  // 64 texels over 32 pixels: level 1; over 8 pixels: level 3.
  Over(0, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
  ClearTo(0);
  ASSERT_EQ(Rect(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);
  EXPECT_EQ(Pixel(2, 2), 0xFFFF00u);
  // Without mip filtering level 0 is used at any size, so the same small quad turns red.
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  ASSERT_EQ(Rect(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);
  EXPECT_EQ(Pixel(2, 2), 0xFF0000u);
  t->Release();
}

TEST_F(StateTest, VertexFogMixesTowardsTheFogColour) {
  Plain2D();
  struct FogVertex {
    // Field order and sizes must match the vertex format set below, since DrawPrimitiveUP reads
    // the array by that layout and stride.
    float x, y, z, rhw;
    DWORD diffuse, specular;
  };
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
  device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  // Blue fog on red vertices keeps the two shares in separate channels.
  device->SetRenderState(D3DRS_FOGCOLOR, 0x000000FF);
  ClearTo(0);
  // Fog factor 0x40/255 of the vertex colour, the rest fog.
  FogVertex v[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF0000, 0x40000000},
                    {31.5f, -0.5f, 0, 1, 0xFFFF0000, 0x40000000},
                    {-0.5f, 31.5f, 0, 1, 0xFFFF0000, 0x40000000},
                    {31.5f, 31.5f, 0, 1, 0xFFFF0000, 0x40000000}};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(FogVertex)), D3D_OK);
  // Red is 255 * 64/255 = 64 (0x40) and blue 255 * 191/255 = 191 (0xBF).
  EXPECT_EQ(Pixel(5, 5), 0x4000BFu);
}

}  // namespace
