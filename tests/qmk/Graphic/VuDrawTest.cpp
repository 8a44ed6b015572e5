/*
 * Feeds small vertex arrays to CGraphic's array-drawing functions and checks the result at three
 * levels: the recorded device calls, the vertices left in the scratch array CGraphic::m_VB, and
 * the pixels. Draw turns a Kind into the matching CGraphic call, so one table of rows can cover
 * several primitives, and Flagged builds arrays where the flags are what matters. The call record
 * and m_VB outlast a single draw, so a test has to empty the record before a draw it examines and
 * read m_VB before the next draw overwrites it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GraphicFixture.h"
#include "fixtures/VuVertexArray.h"

namespace {

using fixtures::kNoKick;
using fixtures::kWindingCw;
using fixtures::VuVertexArray;

enum Kind { kPoints, kLines, kLineStrip, kTriangles, kStrip, kStripAlpha, kSprites };

// Gives the tests a started graphics layer and a black frame, so a pixel that still reads 0x000000
// was not coloured by the draw under test.
class VuDrawTest : public GraphicTest {
 protected:
  void SetUp() override {
    GraphicTest::SetUp();
    Start();
    ClearTo(0x000000);
  }
  // The alpha strip is the odd one out: it gets neither normals nor colours. type picks the entry
  // of the shader table and cull switches culling on; both default to 0 for tests that care about
  // neither.
  static bool Draw(Kind kind, VuVertexArray& a, std::uint32_t type = 0, int cull = 0) {
    switch (kind) {
      case kPoints:
        return CGraphic::DrawPoints(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                    cull);
      case kLines:
        return CGraphic::DrawLines(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                   cull);
      case kLineStrip:
        return CGraphic::DrawLineStrip(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                       cull);
      case kTriangles:
        return CGraphic::DrawTriangles(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                       cull);
      case kStrip:
        return CGraphic::DrawStrip(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                   cull);
      case kStripAlpha:
        return CGraphic::DrawStripAlpha(a.Positions(), a.TexCoords(), a.Count(), type, cull);
      case kSprites:
        return CGraphic::DrawSprites(a.Positions(), a.Normals(), a.TexCoords(), a.Colors(), a.Count(), type,
                                     cull);
    }
    return false;
  }
  // Puts vertex i at (0.1 * i, 0, 0.5) with flags[i] and adds no other arrays. The points lie on
  // one line and cover no area, so these arrays suit checks on calls and m_VB, not on pixels.
  static VuVertexArray Flagged(const std::vector<std::uint32_t>& flags) {
    VuVertexArray a;
    for (std::size_t i = 0; i < flags.size(); ++i)
      a.Vertex(0.1f * static_cast<float>(i), 0.0f, 0.5f, flags[i]);
    return a;
  }
};

// Batches by the drawing-kick flags: the draws made for each kind of primitive.
TEST_F(VuDrawTest, BatchesFollowTheDrawingKicks) {
  using fixtures::NoKickFlags;
  // Type 5 is D3DPT_TRIANGLESTRIP, then two triangles, then the vertex size: nine 4-byte fields
  // make 36.
  const std::string strip2 = "DrawPrimitiveUP(5, 2, 36)";
  // Eight strip vertices with no-kicks at 0, 1, 4 and 5 split into two runs of four, two triangles
  // each. For points a no-kick drops the vertex itself: five with a no-kick at 2 leave two and
  // two. Incomplete primitives vanish: seven triangle-list vertices give two triangles, five
  // sprite vertices give two sprites, two strip vertices give no draw. Sprites are not merged;
  // each becomes a strip of its own.
  struct Row {
    Kind kind;
    std::vector<std::uint32_t> flags;
    std::vector<std::string> draws;
  } rows[] = {
      {kStrip, NoKickFlags(8, {0, 1, 4, 5}), {strip2, strip2}},
      {kStripAlpha, NoKickFlags(8, {0, 1, 4, 5}), {strip2, strip2}},
      {kStrip, NoKickFlags(2, {}), {}},
      {kPoints, NoKickFlags(5, {}), {"DrawPrimitiveUP(1, 5, 36)"}},
      {kPoints, NoKickFlags(5, {2}), {"DrawPrimitiveUP(1, 2, 36)", "DrawPrimitiveUP(1, 2, 36)"}},
      {kLines,
       NoKickFlags(6, {0, 2, 4}),
       {"DrawPrimitiveUP(2, 1, 36)", "DrawPrimitiveUP(2, 1, 36)", "DrawPrimitiveUP(2, 1, 36)"}},
      {kLineStrip, NoKickFlags(4, {}), {"DrawPrimitiveUP(3, 3, 36)"}},
      {kTriangles, NoKickFlags(7, {}), {"DrawPrimitiveUP(4, 2, 36)"}},
      {kSprites, NoKickFlags(4, {}), {strip2, strip2}},
      {kSprites, NoKickFlags(5, {}), {strip2, strip2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.flags.size());
    VuVertexArray a = Flagged(row.flags);
    // Drops the calls of the start-up and of the row before, so that calls[0] below is the first
    // call of this draw.
    TakeCalls();
    ASSERT_TRUE(Draw(row.kind, a, 3, 0));
    std::vector<std::string> calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    // The shader handle is known only at run time, so the expected text is built from table entry
    // 3, the type passed above, in the upper-case hex of the call record.
    EXPECT_EQ(
        calls[0], "SetVertexShader(0x" + [] {
          char hex[16];
          std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(CGraphic::m_Vertex.m_dwShaderTable[3]));
          return std::string(hex);
        }() + ")");
    // Mode 1 is D3DCULL_NONE, because the draw was made with cull 0.
    EXPECT_EQ(calls[1], "SetRenderState(D3DRS_CULLMODE, 1)");
    std::vector<std::string> draws;
    for (const std::string& c : calls)
      if (c.rfind("DrawPrimitiveUP", 0) == 0) draws.push_back(c);
    EXPECT_EQ(draws, row.draws);
  }
}

// With culling each batch takes its mode from the winding bit of its first vertex.
TEST_F(VuDrawTest, WindingBitChoosesTheCullMode) {
  // Two batches of four: vertex 0 carries the winding bit and gives mode 2 (D3DCULL_CW), vertex 4
  // lacks it and gives mode 3 (D3DCULL_CCW). Vertex 1 also lacks the bit, which shows that the
  // later vertices of a batch have no say.
  VuVertexArray a = Flagged({kNoKick | kWindingCw, kNoKick, 0, 0, kNoKick, kNoKick, 0, 0});
  ASSERT_TRUE(Draw(kStrip, a, 0, 1));
  EXPECT_EQ(
      TakeCalls("SetRenderState(D3DRS_CULLMODE"),
      (std::vector<std::string>{"SetRenderState(D3DRS_CULLMODE, 2)", "SetRenderState(D3DRS_CULLMODE, 3)"}));
}

// Drawn through the pass-through shader: a strip square, and a sprite from two corners.
TEST_F(VuDrawTest, StripsAndSpritesReachThePixels) {
  VuVertexArray square;
  // Zigzag order, left top, left bottom, right top, right bottom, so the strip's two triangles
  // fill the square. On the 640 x 480 screen it spans 160..480 x 120..360, and the pixels below
  // are taken just inside two opposite corners and just left of it.
  const float corners[4][2] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  for (auto& c : corners) square.Vertex(c[0], c[1]).Color(255, 0, 0, 128);
  ASSERT_TRUE(Draw(kStrip, square));
  EXPECT_EQ(Pixel(161, 121), 0xFF0000u);
  EXPECT_EQ(Pixel(478, 358), 0xFF0000u);
  EXPECT_EQ(Pixel(150, 121), 0x000000u);

  // Needed because the red square covers the sprite's surroundings: pixel (238, 181) would
  // otherwise read red instead of black.
  ClearTo(0x000000);
  VuVertexArray sprite;
  sprite.Vertex(-0.25f, 0.25f, 0.2f).Color(0, 0, 255, 128).Normal(1, 2, 3).TexCoord(0, 0);
  sprite.Vertex(0.25f, -0.25f, 0.4f).Color(0, 255, 0, 128).Normal(4, 5, 6).TexCoord(1, 1);
  ASSERT_TRUE(Draw(kSprites, sprite));
  // Screen 240..400 x 180..300, all in B's colour.
  EXPECT_EQ(Pixel(241, 181), 0x00FF00u);
  EXPECT_EQ(Pixel(398, 298), 0x00FF00u);
  EXPECT_EQ(Pixel(238, 181), 0x000000u);
  const VSVERTEX* vb = CGraphic::m_VB;
  // The two corners not given are mixed from the given ones: slot 1 takes x from the second vertex
  // and y from the first, slot 2 the other way round.
  EXPECT_EQ(vb[1].x, 0.25f);
  EXPECT_EQ(vb[1].y, 0.25f);
  EXPECT_EQ(vb[2].x, -0.25f);
  EXPECT_EQ(vb[2].y, -0.25f);
  // Depth, normal z and colour are not mixed; all four slots take them from the second vertex, so
  // the first vertex's blue appears nowhere.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vb[i].z, 0.4f);
    EXPECT_EQ(vb[i].nz, 6.0f);
    EXPECT_EQ(vb[i].diffuse, 0xFF00FF00u);
  }
  // Normal x, y and u, v follow the same mixing as the position: in slot 1, nx 4 and u 1 come from
  // the second vertex, ny 2 and v 0 from the first.
  EXPECT_EQ(vb[1].nx, 4.0f);
  EXPECT_EQ(vb[1].ny, 2.0f);
  EXPECT_EQ(vb[1].u, 1.0f);
  EXPECT_EQ(vb[1].v, 0.0f);
  EXPECT_EQ(vb[2].u, 0.0f);
  EXPECT_EQ(vb[2].v, 1.0f);
}

// A field whose input array is absent keeps what m_VB held from the previous draw; the alpha strip
// always writes its grey diffuse, and its coordinates only from the array.
TEST_F(VuDrawTest, FieldsWithoutAnArrayKeepWhatTheScratchHeld) {
  // Differs from each diffuse the rows expect to be written, so a kept value cannot be mistaken
  // for a written one.
  constexpr D3DCOLOR kHeld = 0x12345678;
  struct Row {
    const char* name;
    Kind kind;
    bool color;     // a colour array (255, 0, 0, 128)
    bool texCoord;  // a coordinate array (0.5, 0.125, alpha 64)
    D3DCOLOR diffuse;
    float u, v;
  } rows[] = {
      {"points, positions only", kPoints, false, false, kHeld, 0.25f, 0.75f},
      {"lines, positions only", kLines, false, false, kHeld, 0.25f, 0.75f},
      {"line strip, positions only", kLineStrip, false, false, kHeld, 0.25f, 0.75f},
      {"triangles, positions only", kTriangles, false, false, kHeld, 0.25f, 0.75f},
      {"strip, positions only", kStrip, false, false, kHeld, 0.25f, 0.75f},
      {"strip, colours only", kStrip, true, false, 0xFFFF0000, 0.25f, 0.75f},
      {"strip, coordinates only", kStrip, false, true, kHeld, 0.5f, 0.125f},
      {"sprites, positions only", kSprites, false, false, kHeld, 0.25f, 0.75f},
      {"sprites, colours only", kSprites, true, false, 0xFFFF0000, 0.25f, 0.75f},
      {"alpha strip without coordinates", kStripAlpha, false, false, 0xFF808080, 0.25f, 0.75f},
      {"alpha strip with coordinates", kStripAlpha, false, true, 0x80808080, 0.5f, 0.125f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Must be refilled for each row, since the draw before has overwritten the slots. The position
    // 9, 9, 9 has to disappear, while the normal 1, 2, 3 has to survive in each row because none
    // supplies normals.
    for (int k = 0; k < 4; ++k) CGraphic::m_VB[k] = {9, 9, 9, 1.0f, 2.0f, 3.0f, kHeld, 0.25f, 0.75f};
    VuVertexArray a;
    for (int i = 0; i < 4; ++i) {
      a.Vertex(0.1f * static_cast<float>(i), 0.2f, 0.5f);
      if (row.color) a.Color(255, 0, 0, 128);
      // The 64 reaches the diffuse only through the alpha strip, as 0x80; the plain strip with
      // coordinates still expects kHeld.
      if (row.texCoord) a.TexCoord(0.5f, 0.125f, 64);
    }
    ASSERT_TRUE(Draw(row.kind, a));
    // The triangle list fills slot 3 too, although four vertices make just one triangle. x is left
    // out of the checks because it differs from vertex to vertex.
    for (int k = 0; k < 4; ++k) {
      const VSVERTEX& v = CGraphic::m_VB[k];
      EXPECT_EQ(v.y, 0.2f) << k;
      EXPECT_EQ(v.z, 0.5f) << k;
      EXPECT_EQ(v.nx, 1.0f) << k;
      EXPECT_EQ(v.ny, 2.0f) << k;
      EXPECT_EQ(v.nz, 3.0f) << k;
      EXPECT_EQ(v.diffuse, row.diffuse) << k;
      EXPECT_EQ(v.u, row.u) << k;
      EXPECT_EQ(v.v, row.v) << k;
    }
  }
  // A sprite without coordinates keeps each slot's own u, v rather than mixing its corners'.
  const float held[4][2] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
  // Eight different values, so that a coordinate copied from another slot would show.
  for (int k = 0; k < 4; ++k) {
    CGraphic::m_VB[k].u = held[k][0];
    CGraphic::m_VB[k].v = held[k][1];
  }
  VuVertexArray sprite;
  sprite.Vertex(-0.25f, 0.25f).Normal(1, 2, 3).Vertex(0.25f, -0.25f).Normal(4, 5, 6);
  ASSERT_TRUE(Draw(kSprites, sprite));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(CGraphic::m_VB[k].u, held[k][0]) << k;
    EXPECT_EQ(CGraphic::m_VB[k].v, held[k][1]) << k;
  }
  // The normal array was supplied, so its x and y are still mixed while u and v stay untouched.
  EXPECT_EQ(CGraphic::m_VB[1].nx, 4.0f);
  EXPECT_EQ(CGraphic::m_VB[1].ny, 2.0f);
}

// Colours: alpha 0..128 scaled to 0..255, r, g, b truncated to their low 8 bits; values beyond
// the integer range saturate instead of reaching an undefined conversion.
TEST_F(VuDrawTest, ColourConversion) {
  const float huge = 1e20f, nan = std::numeric_limits<float>::quiet_NaN();
  // 300 is 0x12C and keeps 0x2C; alpha 64 becomes 127.5, rounded to 0x80, and alpha 200 stops at
  // 0xFF. Beyond the integer range, huge saturates to 0x7FFFFFFF (low byte FF), -huge to
  // 0x80000000 (00), and NaN gives 0. Negative alpha has no lower stop: -128 becomes -255, whose
  // low byte is 0x01.
  struct Row {
    VuVector color;
    D3DCOLOR diffuse;
  } rows[] = {{{300, 10, 20, 64}, 0x802C0A14},
              {{255, 255, 255, 128}, 0xFFFFFFFF},
              {{1.9f, 0, 0, 200}, 0xFF010000},
              {{huge, -huge, nan, huge}, 0xFFFF0000},
              {{-1, 0, 0, -128}, 0x01FF0000}};
  for (const Row& row : rows) {
    VuVertexArray a;
    for (int i = 0; i < 3; ++i) a.Vertex(0, 0).Color(row.color.x, row.color.y, row.color.z, row.color.w);
    ASSERT_TRUE(Draw(kStrip, a));
    EXPECT_EQ(CGraphic::m_VB[0].diffuse, row.diffuse) << std::hex << row.diffuse;
  }
  // The alpha strip: grey with the coordinate array's alpha; without it opaque grey.
  VuVertexArray alpha;
  for (int i = 0; i < 3; ++i) alpha.Vertex(0, 0).TexCoord(0.5f, 0.25f, 64);
  ASSERT_TRUE(Draw(kStripAlpha, alpha));
  EXPECT_EQ(CGraphic::m_VB[2].diffuse, 0x80808080u);
  EXPECT_EQ(CGraphic::m_VB[2].u, 0.5f);
  VuVertexArray plain = Flagged({0, 0, 0});
  ASSERT_TRUE(Draw(kStripAlpha, plain));
  EXPECT_EQ(CGraphic::m_VB[2].diffuse, 0xFF808080u);
}

// Projected strips: texture coordinates from the matrix; a triangle wholly past one edge of the
// texture range stops the batch, and the next batch opens with the two vertices before.
TEST_F(VuDrawTest, ProjectedStripSkipsTrianglesOutsideTheTexture) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  VuVertexArray a;
  // With the identity matrix u is x + 0.5 and v is y + 0.5. The first three vertices get u 1.1,
  // 1.2 and 1.3, all past 1, so their triangle is skipped. The fourth has u 0.5, so the next two
  // triangles are drawn from vertices 1 to 4. The fourth argument serves as alpha here: 64 gives
  // 0x80, 128 gives 0xFF.
  a.Vertex(0.6f, 0.0f, 0.5f, 64).Vertex(0.7f, 0.1f, 0.5f, 64).Vertex(0.8f, 0.0f, 0.5f, 64);
  a.Vertex(0.0f, 0.0f, 0.5f, 64).Vertex(0.0f, 0.2f, 0.5f, 128);
  ASSERT_TRUE(CGraphic::DrawStripProjected(a.Positions(), identity, a.Count(), 0, 0));
  EXPECT_EQ(TakeCalls("DrawPrimitiveUP"), std::vector<std::string>{"DrawPrimitiveUP(5, 2, 36)"});
  const VSVERTEX* vb = CGraphic::m_VB;
  EXPECT_EQ(vb[1].x, 0.7f);
  EXPECT_EQ(vb[2].x, 0.8f);
  EXPECT_EQ(vb[3].u, 0.5f);
  EXPECT_FLOAT_EQ(vb[4].v, 0.7f);
  EXPECT_EQ(vb[3].diffuse, 0x80808080u);
  EXPECT_EQ(vb[4].diffuse, 0xFF808080u);

  // A no-kick vertex also ends the batch.
  VuVertexArray b;
  // Triangle 0-1-2 is drawn, the no-kick on vertex 3 suppresses 1-2-3, and 2-3-4 is drawn as a
  // batch of its own.
  b.Vertex(0, 0).Vertex(0.1f, 0).Vertex(0, 0.1f).Vertex(0.1f, 0.1f, 0.5f, kNoKick).Vertex(0.2f, 0.2f);
  ASSERT_TRUE(CGraphic::DrawStripProjected(b.Positions(), identity, b.Count(), 0, 0));
  EXPECT_EQ(TakeCalls("DrawPrimitiveUP"),
            (std::vector<std::string>{"DrawPrimitiveUP(5, 1, 36)", "DrawPrimitiveUP(5, 1, 36)"}));
}

// The scratch array holds 1,820 vertices: a longer batch or projected strip is not drawn, with
// one line; shader types past the table are refused.
TEST_F(VuDrawTest, OversizedBatchesAndUnknownShadersAreRefused) {
  VuVertexArray longStrip = Flagged(std::vector<std::uint32_t>(1900, 0));
  // A batch that is too long is skipped, yet the call still returns true; the log line is the sign
  // of it.
  EXPECT_TRUE(Draw(kStrip, longStrip));
  EXPECT_TRUE(TakeCalls("DrawPrimitiveUP").empty());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CGraphic::DrawStrip: j = 1900 -> not drawn\n"});

  std::vector<std::uint32_t> flags(2000, 0);
  // The limit counts per batch, not per call: 2,000 vertices split at 1000 make two batches of
  // 1,000, each with 998 triangles.
  flags[1000] = flags[1001] = kNoKick;
  VuVertexArray twoBatches = Flagged(flags);
  EXPECT_TRUE(Draw(kStrip, twoBatches));
  EXPECT_EQ(TakeCalls("DrawPrimitiveUP"),
            (std::vector<std::string>{"DrawPrimitiveUP(5, 998, 36)", "DrawPrimitiveUP(5, 998, 36)"}));

  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // One vertex over the limit. Unlike DrawStrip, the projected strip reports this by returning
  // false.
  VuVertexArray projected = Flagged(std::vector<std::uint32_t>(1821, 0));
  EXPECT_FALSE(CGraphic::DrawStripProjected(projected.Positions(), identity, projected.Count(), 0, 0));
  EXPECT_EQ(TakeLog(),
            std::vector<std::string>{"CGraphic::DrawStripProjected: nCount = 1821 -> not drawn\n"});

  VuVertexArray small = Flagged({0, 0, 0});
  EXPECT_FALSE(Draw(kStrip, small, 17));
  // The type is unsigned, so all ones is a very large index and is logged as 4294967295, not -1.
  EXPECT_FALSE(Draw(kSprites, small, 0xFFFFFFFF));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"CGraphic::DrawStrip: nType = 17\n",
                                                 "CGraphic::DrawSprites: nType = 4294967295\n"}));
  EXPECT_TRUE(TakeCalls("DrawPrimitiveUP").empty());
}

}  // namespace
