/*
 * Writes GS registers and GIF packets to the interpreter and checks how they arrive in Direct3D
 * terms. A write can show up in the register shadow, in render and texture stage states, in the 2D
 * vertex queue read through CGraphicQueueProbe, or as recorded device calls. Kicked vertices
 * gather in the queue until a kick that draws empties it, so slot numbers depend on the kicks made
 * before. Calls() hands over the record and empties it, which is why many tests call it once just
 * to discard earlier calls.
 */
#include <cstring>

#include "GraphicQueueProbe.h"
#include "GsTestEnv.h"

namespace {

using fixtures::GsPacket;

class GsInterpreter : public GsTestEnv {
 protected:
  // Mode 2 lets kicked vertices reach the queue. The offset is in 1/16 pixel: 0x6C00 is 1728 =
  // 2048 - 320 and 0x7900 is 1936 = 2048 - 112, which centres a 640 x 224 field in the GS's 4096 x
  // 4096 space.
  void SetUp() override {
    GsTestEnv::SetUp();
    GsSetDrawingMode(2);
    Write(GS_XYOFFSET_1, fixtures::GsXyoffset(0x6C00, 0x7900));
  }
  // The queue slot a kicked vertex went to.
  static const VSVERTEX2D& Slot(int i) { return CGraphicQueueProbe::Slots()[i]; }
  // Queues one vertex at GS pixel (px, py) of the 640 x 224 field without drawing.
  void Kick(int px, int py, std::uint32_t z = 0) {
    // Positions have four fraction bits, so px = 10 adds 160 to the offset. The false keeps the
    // vertex in the queue, where Slot can read it.
    GsKickVertex(fixtures::GsXyz(0x6C00 + px * 16, 0x7900 + py * 16, z), false);
  }
};

TEST_F(GsInterpreter, OnlyTheTableRegistersReachTheShadow) {
  // Both halves of the written value are non-zero, so a register that keeps only one half would
  // fail as well. Registers that are not kept must still read 0.
  struct Case {
    int reg;
    bool kept;
  } cases[] = {
      {GS_RGBAQ, true},   {GS_TEX0_2, true},    {GS_TEX2_1, true}, {GS_PRMODE, true},   {GS_TEXCLUT, true},
      {GS_SCANMSK, true}, {GS_MIPTBP2_2, true}, {GS_TEXA, true},   {GS_TEXFLUSH, true}, {GS_DIMX, true},
      {GS_PABE, true},    {GS_HWREG, true},     {GS_LABEL, true},  {GS_FOG, false},     {0x0B, false},
      {GS_AD, false},     {GS_NOP, false},      {0x10, false},     {0x1D, false},       {0x23, false},
      {0x38, false},      {0x3C, false},        {0x3E, false},     {0x55, false},       {0x5F, false}};
  for (const Case& c : cases) {
    Write(c.reg, 0x1234567800000009ull);
    EXPECT_EQ(GsShadow(c.reg), c.kept ? 0x1234567800000009ull : 0u) << std::hex << c.reg;
  }
  Write(0x63, 5);  // above the register map: ignored, nothing out of bounds
  EXPECT_EQ(GsShadow(0x63), 0u);
}

TEST_F(GsInterpreter, PackedQuadwordsAreConvertedPerRegister) {
  const GifTag tag{MakeGifTagLo(1, true, false, 0, GIF_PACKED, 1), 0};
  // Puts 1.0 in the upper half, Q, to show that a packed RGBAQ write leaves it alone.
  GsSetShadow(GS_RGBAQ, 0x3F80000000000000ull);
  const Quadword rgba{{0x111, 0x122, 0x133, 0x144}};
  GsWriteRegister(&tag, GS_RGBAQ, &rgba, GS_FORM_PACKED);
  EXPECT_EQ(GsShadow(GS_RGBAQ), 0x3F80000044332211ull);  // low bytes, Q kept

  // S = 2.0, T = 3.0, Q = 0.5. The ST register has no room for Q, so it goes to the upper half of
  // RGBAQ, where the next vertex finds it.
  const Quadword st{{0x40000000, 0x40400000, 0x3F000000, 0}};
  GsWriteRegister(&tag, GS_ST, &st, GS_FORM_PACKED);
  EXPECT_EQ(GsShadow(GS_ST), 0x4040000040000000ull);
  EXPECT_EQ(GsShadow(GS_RGBAQ) >> 32, 0x3F000000u);  // Q from the third word

  // All ones beforehand, so bits the write leaves alone stay visible. U keeps 14 bits, 0x2345, and
  // reads 0xE345 with the two old ones above it; V keeps 0x389A and reads 0xF89A.
  GsSetShadow(GS_UV, 0xFFFFFFFFFFFFFFFFull);
  const Quadword uv{{0x12345, 0x6789A, 0, 0}};
  GsWriteRegister(&tag, GS_UV, &uv, GS_FORM_PACKED);
  EXPECT_EQ(GsShadow(GS_UV), 0xFFFFFFFFF89AE345ull);  // bits 14-15 and 30-63 kept

  // The position registers below would kick vertices; mode 0 keeps them out of the queue and
  // leaves just the shadow to check.
  GsSetDrawingMode(0);
  const Quadword xyzf{{0x16C00, 0x17900, 0xABCDEF12, 0x00000FF0}};
  GsWriteRegister(&tag, GS_XYZF2, &xyzf, GS_FORM_PACKED);
  // Z is 0xABCDEF12 shifted right by 4 and cut to 24 bits, 0xBCDEF1; F is 0xFF0 shifted right by
  // 4, 0xFF. X and Y lose what lies above 16 bits.
  EXPECT_EQ(GsShadow(GS_XYZF2), 0xFFBCDEF179006C00ull);  // Z from bits 4-27, F from bits 4-11
  // Bit 15 of the fourth word is ADC, which asks for a vertex without a drawing kick; that is what
  // XYZ3 stands for.
  const Quadword xyzAdc{{0x100, 0x200, 0x12345678, 0x8000}};
  GsWriteRegister(&tag, GS_XYZ2, &xyzAdc, GS_FORM_PACKED);
  EXPECT_EQ(GsShadow(GS_XYZ3), 0x1234567802000100ull);  // ADC: stored as XYZ3
  EXPECT_EQ(GsShadow(GS_XYZ2), 0u);
  // A register without a packed layout of its own takes the first two words as its 64 bits; 3 and
  // 4 are dropped.
  const Quadword other{{1, 2, 3, 4}};
  GsWriteRegister(&tag, GS_FOGCOL, &other, GS_FORM_PACKED);
  EXPECT_EQ(GsShadow(GS_FOGCOL), 0x0000000200000001ull);
  // In this form the data is the tag itself, and PRIM receives the tag's prim field, 0 here.
  GsWriteRegister(&tag, GS_PRIM, &tag, GS_FORM_TAG);
  EXPECT_EQ(GsShadow(GS_PRIM), 0u);
}

TEST_F(GsInterpreter, PrimSetsPrimitiveShadingFogAndBlending) {
  struct Case {
    int kind;
    D3DPRIMITIVETYPE type;
  } kinds[] = {{0, D3DPT_POINTLIST},    {1, D3DPT_LINELIST},      {2, D3DPT_LINESTRIP},
               {3, D3DPT_TRIANGLELIST}, {4, D3DPT_TRIANGLESTRIP}, {5, D3DPT_TRIANGLEFAN},
               {6, D3DPT_TRIANGLESTRIP}};
  for (const Case& c : kinds) {
    // Kind 6, the sprite, has no Direct3D list type and is drawn as a triangle strip.
    Write(GS_PRIM, fixtures::GsPrim(c.kind, false, false, false, false));
    EXPECT_EQ(CGraphicQueueProbe::Primitive(), c.type) << c.kind;
  }
  Write(GS_PRIM, 7);
  EXPECT_EQ(CGraphicQueueProbe::Primitive(), D3DPT_TRIANGLESTRIP);  // 7: unchanged

  // Everything on, then everything off, so each state is seen to move in both directions.
  Write(GS_PRIM, fixtures::GsPrim(3, true, false, true, true));
  EXPECT_EQ(Rs(D3DRS_SHADEMODE), static_cast<DWORD>(D3DSHADE_GOURAUD));
  EXPECT_EQ(Rs(D3DRS_FOGENABLE), 1u);
  EXPECT_EQ(Rs(D3DRS_ALPHABLENDENABLE), 1u);
  Write(GS_PRIM, fixtures::GsPrim(3, false, false, false, false));
  EXPECT_EQ(Rs(D3DRS_SHADEMODE), static_cast<DWORD>(D3DSHADE_FLAT));
  EXPECT_EQ(Rs(D3DRS_FOGENABLE), 0u);
  EXPECT_EQ(Rs(D3DRS_ALPHABLENDENABLE), 0u);

  CGraphic::m_Option.bFog = 0;  // fog off in the settings: FGE is not applied
  // Fog was left off by the write before, so a 1 here could come only from this PRIM.
  Write(GS_PRIM, fixtures::GsPrim(3, false, false, true, false));
  EXPECT_EQ(Rs(D3DRS_FOGENABLE), 0u);
}

TEST_F(GsInterpreter, PrimWithoutTextureUnbindsAndModulates) {
  // Any valid block will do, so that the unbinding is visible. Block numbers have 14 bits, up to
  // 0x3FFF, which leaves 0x4000 free to mean no block.
  CGraphic::m_nTexBlock = 0x100;
  CGraphic::m_nPalBlock = 0x200;
  Calls();
  Write(GS_PRIM, fixtures::GsPrim(3, false, false, false, false));
  EXPECT_EQ(CGraphic::m_nTexBlock, 0x4000u);
  EXPECT_EQ(CGraphic::m_nPalBlock, 0x4000u);
  EXPECT_TRUE(Has(Calls(), "SetTexture(0, NULL)"));
  EXPECT_EQ(Tss(D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
  EXPECT_EQ(Tss(D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_MODULATE));
}

TEST_F(GsInterpreter, TestSetsAlphaAndDepthTests) {
  const DWORD alphaFunc[8] = {D3DCMP_NEVER, D3DCMP_ALWAYS,       D3DCMP_LESS,    D3DCMP_LESSEQUAL,
                              D3DCMP_EQUAL, D3DCMP_GREATEREQUAL, D3DCMP_GREATER, D3DCMP_NOTEQUAL};
  for (int atst = 0; atst < 8; ++atst) {
    Write(GS_TEST_1, fixtures::GsTest(1, atst, 0x40, 0, 1, atst & 3));
    EXPECT_EQ(Rs(D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(Rs(D3DRS_ALPHAFUNC), alphaFunc[atst]) << atst;
    EXPECT_EQ(Rs(D3DRS_ALPHAREF), 0x80u);  // MulDiv(0x40, 255, 128)
    EXPECT_EQ(Rs(D3DRS_ZENABLE), 1u);
  }
  // The comparisons are turned round because depth is: the GS treats a larger Z as nearer, while
  // the queue stores it as a smaller depth. GEQUAL therefore becomes LESSEQUAL and GREATER becomes
  // LESS.
  const DWORD zfunc[4] = {D3DCMP_NEVER, D3DCMP_ALWAYS, D3DCMP_LESSEQUAL, D3DCMP_LESS};
  for (int ztst = 0; ztst < 4; ++ztst) {
    // Both tests are disabled here, yet the depth function and the alpha reference are still set.
    Write(GS_TEST_1, fixtures::GsTest(0, 0, 0x90, 0, 0, ztst));
    EXPECT_EQ(Rs(D3DRS_ZFUNC), zfunc[ztst]);
    EXPECT_EQ(Rs(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(Rs(D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(Rs(D3DRS_ALPHAREF), 255u);  // 0x90: from 128 on, full
  }
}

TEST_F(GsInterpreter, AlphaFailEmulationOffRewritesTheReference) {
  CGraphic::m_Option.bAFail = 0;
  // Alpha test GEQUAL 0x40 with fail mode 1. With the emulation off it is replaced by reference 1
  // and fail mode 0, so nearly all pixels pass in a single draw; 1 * 255 / 128 rounds to the 2
  // checked below.
  const std::uint64_t test = fixtures::GsTest(1, 5, 0x40, 1, 1, 2);
  Write(GS_TEST_1, test);
  EXPECT_EQ(GsShadow(GS_TEST_2), test);  // the saved TEST
  const auto stored = fixtures::DecodeTest(GsShadow(GS_TEST_1));
  EXPECT_EQ(stored.aref, 1);
  EXPECT_EQ(stored.afail, 0);
  EXPECT_EQ(Rs(D3DRS_ALPHAREF), 2u);

  // Other alpha tests are kept as written.
  Write(GS_TEST_1, fixtures::GsTest(1, 6, 0x40, 1, 1, 2));
  EXPECT_EQ(fixtures::DecodeTest(GsShadow(GS_TEST_1)).aref, 0x40);
}

TEST_F(GsInterpreter, AlphaBlendKeys) {
  // The GS blends as (A - B) * C + D. Selectors 0, 1, 0, 1 give (Cs - Cd) * As + Cd, which equals
  // Cs * As + Cd * (1 - As), hence SRCALPHA and INVSRCALPHA.
  struct Case {
    int a, b, c, d;
    DWORD src, dest;
  } cases[] = {{0, 1, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
               {0, 2, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
               {1, 2, 2, 0, D3DBLEND_ONE, D3DBLEND_ONE}};
  for (const Case& c : cases) {
    Write(GS_ALPHA_1, fixtures::GsAlpha(c.a, c.b, c.c, c.d));
    EXPECT_EQ(Rs(D3DRS_SRCBLEND), c.src);
    EXPECT_EQ(Rs(D3DRS_DESTBLEND), c.dest);
    EXPECT_EQ(Rs(D3DRS_BLENDOP), static_cast<DWORD>(D3DBLENDOP_ADD));
  }
  Calls();
  Write(GS_ALPHA_1, fixtures::GsAlpha(0, 0, 1, 1));  // key 0x0044: not in the table
  // ONE is left over from the last table row: an unknown combination changes no state and makes no
  // call.
  EXPECT_EQ(Rs(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(Count(Calls(), "SetRenderState"), 0);
}

TEST_F(GsInterpreter, DepthWritesFogColourClampAndFilters) {
  // Bit 32 of ZBUF masks depth writes, so 1 there means writing off.
  Write(GS_ZBUF_1, 1ull << 32);
  EXPECT_EQ(Rs(D3DRS_ZWRITEENABLE), 0u);
  Write(GS_ZBUF_1, 0);
  EXPECT_EQ(Rs(D3DRS_ZWRITEENABLE), 1u);
  Write(GS_FOGCOL, 0x123456);
  // The GS keeps red in the lowest byte and Direct3D in the third, so red 0x56 and blue 0x12
  // change places.
  EXPECT_EQ(Rs(D3DRS_FOGCOLOR), 0x563412u);

  Write(GS_CLAMP_1, 0 | 1 << 2);
  EXPECT_EQ(Tss(D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_WRAP));
  EXPECT_EQ(Tss(D3DTSS_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_CLAMP));
  Write(GS_CLAMP_1, 2 | 3 << 2);  // region modes: unchanged
  EXPECT_EQ(Tss(D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_WRAP));
  EXPECT_EQ(Tss(D3DTSS_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_CLAMP));

  const DWORD minmip[6][2] = {{D3DTEXF_POINT, D3DTEXF_NONE},   {D3DTEXF_LINEAR, D3DTEXF_NONE},
                              {D3DTEXF_POINT, D3DTEXF_POINT},  {D3DTEXF_POINT, D3DTEXF_LINEAR},
                              {D3DTEXF_LINEAR, D3DTEXF_POINT}, {D3DTEXF_LINEAR, D3DTEXF_LINEAR}};
  for (int mmin = 0; mmin < 6; ++mmin) {
    // MMIN sits in bits 6-8 and MMAG in bit 5. MMAG follows the low bit of mmin, so the
    // magnification filter alternates independently of the table.
    Write(GS_TEX1_1, static_cast<std::uint64_t>(mmin) << 6 | (mmin & 1) << 5);
    EXPECT_EQ(Tss(D3DTSS_MINFILTER), minmip[mmin][0]);
    EXPECT_EQ(Tss(D3DTSS_MIPFILTER), minmip[mmin][1]);
    EXPECT_EQ(Tss(D3DTSS_MAGFILTER), static_cast<DWORD>((mmin & 1) ? D3DTEXF_LINEAR : D3DTEXF_POINT));
  }
  // 6 is past the last minification mode; the LINEAR of the row before stays.
  Write(GS_TEX1_1, 6 << 6);
  EXPECT_EQ(Tss(D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
}

TEST_F(GsInterpreter, Tex0ChoosesTheStageOperationAndBindsByBlock) {
  std::vector<std::uint32_t> img(8 * 8, 0x80FFFFFF);
  ASSERT_TRUE(CGraphic::UploadTexture(0x120, img.data(), 0, 0, 8, 8, 32));
  Write(GS_TEX0_1, fixtures::GsTex0(0x120, 0, 0));
  // In the GS a colour of 0x80 means 1.0, so the product has to be doubled. Alpha is modulated
  // plainly, since the vertex alpha is already scaled to 0..255 when it is queued.
  EXPECT_EQ(Tss(D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE2X));
  EXPECT_EQ(Tss(D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_MODULATE));
  EXPECT_EQ(CGraphic::m_nTexBlock, 0x120u);
  EXPECT_EQ(CGraphic::m_pTex, &CGraphic::m_riTable[0x120]);
  Write(GS_TEX0_1, fixtures::GsTex0(0x120, 0, 1));
  EXPECT_EQ(Tss(D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_SELECTARG1));
  EXPECT_EQ(Tss(D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_SELECTARG1));
  Write(GS_TEX0_1, fixtures::GsTex0(0x120, 0, 2));
  EXPECT_EQ(Tss(D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_SELECTARG1));
}

TEST_F(GsInterpreter, XyoffsetIsStoredEightLinesHigher) {
  EXPECT_EQ(fixtures::DecodeXyoffset(GsShadow(GS_XYOFFSET_1)).ofy, 0x7900 - 0x80);
  Write(GS_XYOFFSET_1, fixtures::GsXyoffset(0, 0x10));
  // 0x10 - 0x80 is -0x70, which is 0xFF90 in 16 bits.
  EXPECT_EQ(fixtures::DecodeXyoffset(GsShadow(GS_XYOFFSET_1)).ofy, 0xFF90);  // 16 bits, wrapping
}

TEST_F(GsInterpreter, VertexLandsOnTheScreenBelowTheField) {
  Write(GS_PRIM, fixtures::GsPrim(3, false, false, false, false));
  Kick(0, 0);
  EXPECT_FLOAT_EQ(Slot(0).x, 0.0f);
  // The stored offset is 8 lines higher and each field line covers two screen lines: (0 + 8) * 2 =
  // 16.
  EXPECT_FLOAT_EQ(Slot(0).y, 16.0f);
  // Starts the queue again at slot 0 without drawing, so the slot numbers below hold.
  CGraphicQueueProbe::Count() = 0;
  CGraphic::m_bScreenScaled = 1;
  CGraphic::m_Option.nScrWidth = 1280;
  CGraphic::m_Option.nScrHeight = 960;
  Kick(0, 0);
  Kick(10, 20);
  EXPECT_FLOAT_EQ(Slot(0).x, 0.0f);
  EXPECT_FLOAT_EQ(Slot(0).y, 32.0f);
  EXPECT_FLOAT_EQ(Slot(1).x, 20.0f);
  EXPECT_FLOAT_EQ(Slot(1).y, (16.0f + 40.0f) * 2.0f);
}

TEST_F(GsInterpreter, DepthAndColourOfAVertex) {
  Write(GS_PRIM, fixtures::GsPrim(0, false, false, false, false));
  // Only the low 24 bits of Z count, and they are inverted: 0 lies just below 1.0, 16777215 at 0,
  // 1 << 23 in the middle. 0xFF000001 behaves like 1.
  struct Case {
    std::uint32_t z;
    float depth;
  } depths[] = {{0, 0.99999994f}, {16777215, 0.0f}, {1u << 23, 0.5f}, {0xFF000000u | 1, 0.99999994f}};
  for (const Case& c : depths) {
    CGraphicQueueProbe::Count() = 0;
    Kick(0, 0, c.z);
    EXPECT_NEAR(Slot(0).z, c.depth, 1e-6) << c.z;
  }
  Write(GS_RGBAQ, fixtures::GsRgbaq(0x11, 0x22, 0x33, 0x40, 0.5f));
  Kick(0, 0);
  // Slot 1, because the last kick of the loop still occupies slot 0. Alpha 0x40 becomes 0x80 while
  // r, g and b pass unscaled, and Q becomes rhw.
  EXPECT_EQ(Slot(1).diffuse, 0x80112233u);
  EXPECT_FLOAT_EQ(Slot(1).rhw, 0.5f);
  Write(GS_RGBAQ, fixtures::GsRgbaq(0xF0, 0x22, 0x33, 0x90));
  Kick(0, 0);
  EXPECT_EQ(Slot(2).diffuse, 0xFFF02233u);
}

TEST_F(GsInterpreter, TextureCoordinatesFromStOrUv) {
  std::vector<std::uint32_t> img(64 * 32, 0);
  ASSERT_TRUE(CGraphic::UploadTexture(0x300, img.data(), 0, 0, 64, 32, 32));
  Write(GS_TEX0_1, fixtures::GsTex0(0x300, 0, 0));
  Write(GS_PRIM, fixtures::GsPrim(0, false, true, false, false, true));
  // UV counts in 1/16 texel: 16 texels of a width of 64 and 8 of a height of 32 both give 0.25,
  // which needs the size of the bound texture.
  Write(GS_UV, (16 * 16) | static_cast<std::uint64_t>(8 * 16) << 16);
  Kick(0, 0);
  EXPECT_FLOAT_EQ(Slot(0).u, 0.25f);
  EXPECT_FLOAT_EQ(Slot(0).v, 0.25f);
  Write(GS_PRIM, fixtures::GsPrim(0, false, true, false, false, false));
  const float s = 0.75f, t = 0.125f;
  std::uint32_t sb, tb;
  // ST carries raw float bits, which are passed on without dividing by the texture size.
  std::memcpy(&sb, &s, 4);
  std::memcpy(&tb, &t, 4);
  Write(GS_ST, sb | static_cast<std::uint64_t>(tb) << 32);
  Kick(0, 0);
  EXPECT_FLOAT_EQ(Slot(1).u, 0.75f);
  EXPECT_FLOAT_EQ(Slot(1).v, 0.125f);
  // Without TME the coordinates of the slot stay as they were.
  Write(GS_PRIM, fixtures::GsPrim(0, false, false, false, false));
  // Marks the slot the next kick will fill, so that kept coordinates can be told from written
  // ones.
  CGraphicQueueProbe::Slots()[2].u = 9.0f;
  CGraphicQueueProbe::Slots()[2].v = 7.0f;
  Kick(0, 0);
  EXPECT_EQ(Slot(2).u, 9.0f);
  EXPECT_EQ(Slot(2).v, 7.0f);
  EXPECT_EQ(CGraphic::m_nTexBlock, 0x4000u);
}

TEST_F(GsInterpreter, StripTagDrawsOnceAfterItsLastVertex) {
  Calls();
  SendGif([](GsPacket& p) {
    // Four loops of three registers, with PRIM 4 taken from the tag itself: each loop sets
    // coordinates and colour and then kicks one strip vertex.
    p.Gif(4, true, GIF_PACKED, 3, GS_ST | GS_RGBAQ << 4 | GS_XYZF2 << 8, true, 4);
    for (int i = 0; i < 4; ++i) {
      p.Quad(0, 0, 0x3F800000, 0);
      p.Quad(0x80, 0x80, 0x80, 0x80);
      p.Quad(0x6C00 + (i & 1) * 0x100, 0x7900 + (i / 2) * 0x100, 0, 0);
    }
  });
  const auto calls = Calls();
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 1);
  // Four vertices make two triangles; 28 bytes is the queue's vertex of seven 4-byte fields.
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 2, 28)"));
  EXPECT_EQ(CGraphicQueueProbe::Count(), 0);
}

TEST_F(GsInterpreter, EachSpriteIsDrawnAtItsSecondCorner) {
  Write(GS_PRIM, fixtures::GsPrim(6, false, false, false, false));
  Calls();
  SendGif([](GsPacket& p) {
    // Two loops of two XYZ2 writes are four corners, hence two sprites. Each becomes a strip of
    // two triangles, and the sprites are not joined into one draw.
    p.Gif(2, true, GIF_REGLIST, 2, GS_XYZ2 | GS_XYZ2 << 4);
    p.Reg64(fixtures::GsXyz(0x6C00, 0x7900, 0));
    p.Reg64(fixtures::GsXyz(0x6D00, 0x7A00, 0));
    p.Reg64(fixtures::GsXyz(0x6E00, 0x7900, 0));
    p.Reg64(fixtures::GsXyz(0x6F00, 0x7A00, 0));
  });
  const auto calls = Calls();
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP(5, 2, 28)"), 2);
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 2);
}

TEST_F(GsInterpreter, AlphaFailPasses) {
  // The states are written first and their calls discarded, so the result holds just what the
  // drawing kick does, including its temporary state changes.
  auto draws = [&](std::uint64_t test, bool zmask) {
    Write(GS_ZBUF_1, zmask ? 1ull << 32 : 0);
    Write(GS_TEST_1, test);
    Write(GS_PRIM, fixtures::GsPrim(0, false, false, false, false));
    Calls();
    GsKickVertex(fixtures::GsXyz(0x6C00, 0x7900, 0), true);
    return Calls();
  };
  // Fail mode 1 still writes colour where the alpha test fails. A second pass with the opposite
  // comparison draws those pixels, and the states must be back to their first-pass values
  // afterwards.
  auto calls = draws(fixtures::GsTest(1, 5, 0x40, 1, 1, 1), false);
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 2);
  EXPECT_TRUE(Has(calls, "SetRenderState(D3DRS_ALPHAFUNC, 2)"));  // LESS for the second pass
  EXPECT_EQ(Rs(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATEREQUAL));
  EXPECT_EQ(Rs(D3DRS_ZWRITEENABLE), 1u);

  calls = draws(fixtures::GsTest(1, 5, 0x40, 3, 1, 1), true);  // depth writes masked: one pass, reference 2
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 1);
  EXPECT_TRUE(Has(calls, "SetRenderState(D3DRS_ALPHAREF, 2)"));
  EXPECT_EQ(Rs(D3DRS_ALPHAREF), 0x80u);

  // NEVER makes all pixels fail and fail mode 2 lets them write depth alone, so one pass with the
  // colour writes off is enough. With depth masked as well, nothing is left to write and the draw
  // is dropped.
  calls = draws(fixtures::GsTest(1, 0, 0, 2, 1, 1), false);  // depth only: colour writes off
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 1);
  EXPECT_TRUE(Has(calls, "SetRenderState(D3DRS_COLORWRITEENABLE, 0)"));
  EXPECT_EQ(Rs(D3DRS_COLORWRITEENABLE), 0xFu);
  EXPECT_EQ(Rs(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_NEVER));
  calls = draws(fixtures::GsTest(1, 0, 0, 2, 1, 1), true);
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 0);

  CGraphic::m_Option.bAFail = 0;  // emulation off: once, with reference 2
  calls = draws(fixtures::GsTest(1, 5, 0x40, 1, 1, 1), false);
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 1);
  EXPECT_EQ(Rs(D3DRS_ALPHAREF), 2u);
}

TEST_F(GsInterpreter, DrawingModeZeroAppliesStatesButQueuesNothing) {
  GsSetDrawingMode(0);
  Write(GS_PRIM, fixtures::GsPrim(3, true, false, false, true));
  EXPECT_EQ(Rs(D3DRS_ALPHABLENDENABLE), 1u);
  // Even a kick that asks for drawing leaves the queue empty in this mode.
  GsKickVertex(fixtures::GsXyz(0x6C00, 0x7900, 0), true);
  EXPECT_EQ(CGraphicQueueProbe::Count(), 0);
  EXPECT_EQ(Count(Calls(), "DrawPrimitiveUP"), 0);
}

TEST_F(GsInterpreter, LongTagIsDrawnInPiecesWithinTheQueue) {
  Write(GS_PRIM, fixtures::GsPrim(4, false, false, false, false));
  Calls();
  const GifTag tag{MakeGifTagLo(2000, true, false, 0, GIF_PACKED, 1), GS_XYZ2};
  for (std::uint32_t i = 0; i < 2000; ++i) {
    // Stands in for the GIF's loop counter, which is set here because the vertices are written
    // directly and not sent as a packet.
    ConsoleGifRegisters().CNT = i;
    const std::uint64_t v = fixtures::GsXyz(0x6C00 + (i % 100) * 16, 0x7900 + (i & 1) * 64, 0);
    GsWriteRegister(&tag, GS_XYZ2, &v, GS_FORM_REGISTER);
    ASSERT_LE(CGraphicQueueProbe::Count(), kMaxVertices);
  }
  const auto calls = Calls();
  // 1,820 vertices, then the last two carried into the rest: 182 + 2 = 182 vertices more.
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 1818, 28)"));
  // 1,818 and 180 add up to the 1,998 triangles of a 2,000-vertex strip; without the two carried
  // vertices the two triangles across the cut would be lost.
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 180, 28)"));
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("drawn in pieces"), std::string::npos);
}

TEST_F(GsInterpreter, ImageTransfersBecomeTexturesAndPalettes) {
  std::uint32_t* pixels = static_cast<std::uint32_t*>(memory.Alloc(16 * 16 * 4));
  for (int i = 0; i < 256; ++i) pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i);
  // All registers and the source address must be in place before GsImageTransfer reads them;
  // TRXDIR 0 means host to local.
  auto transfer = [&](int dpsm, int w, int h, int dbp) {
    Write(GS_BITBLTBUF, fixtures::GsBitbltbuf(dbp, 1, dpsm));
    Write(GS_TRXREG, fixtures::GsTrxreg(w, h));
    Write(GS_TRXPOS, 0);
    Write(GS_TRXDIR, 0);
    ConsoleDmaPendingImage().start = memory.Addr(pixels);
    GsImageTransfer();
  };
  transfer(0x00, 8, 8, 0x500);
  ASSERT_NE(CGraphic::m_riTable[0x500].pD3DT, nullptr);
  EXPECT_EQ(CGraphic::m_riTable[0x500].w, 8u);
  transfer(0x13, 16, 8, 0x600);
  EXPECT_NE(CGraphic::m_riTable[0x600].pD3DT, nullptr);
  transfer(0x3F, 8, 8, 0x700);  // not an image mode
  EXPECT_EQ(CGraphic::m_riTable[0x700].pD3DT, nullptr);
  // Palettes need the P8 texture format; with it the CLUT-sized transfers become palettes.
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  // 16 x 16 is the 256 colours of an 8-bit palette, and 8 x 2 below the 16 colours of a 4-bit one.
  // Such an entry gets a palette number below kNoPalette and no texture.
  transfer(0x00, 16, 16, 0x800);
  EXPECT_LT(CGraphic::m_riTable[0x800].nD3DP, kNoPalette);
  EXPECT_EQ(CGraphic::m_riTable[0x800].pD3DT, nullptr);
  transfer(0x02, 8, 2, 0x900);
  EXPECT_LT(CGraphic::m_riTable[0x900].nD3DP, kNoPalette);
  // Local-to-host direction: nothing.
  Write(GS_TRXDIR, 1);
  GsImageTransfer();
}

TEST_F(GsInterpreter, ImageOutsideMemoryIsRefused) {
  Write(GS_BITBLTBUF, fixtures::GsBitbltbuf(0x500, 1, 0));
  Write(GS_TRXREG, fixtures::GsTrxreg(64, 64));
  // 16 KiB of image from 1 KiB before the end of the registered memory.
  ConsoleDmaPendingImage().start = memory.Addr(memory.Base() + memory.Size() - 1024);
  GsImageTransfer();
  // The second refusal must add no further line to the log, so a transfer repeated each frame
  // cannot flood it.
  GsImageTransfer();
  EXPECT_EQ(CGraphic::m_riTable[0x500].pD3DT, nullptr);
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("outside memory, refused"), std::string::npos);
}

}  // namespace
