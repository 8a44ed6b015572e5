// Coverage, clipping, depth and interpolation of the rasterizer, checked on pixels.
#include <d3d8shader.h>

#include <cmath>

#include "DeviceFixture.h"
#include <d3d8threads.h>

namespace {

// Draws small shapes through the fixture's device, reads the target back and checks which pixels
// changed and to what colour. A typical test sets the plain 2D states, clears, adds the one state
// it is about, draws and then looks at single pixels or at CountColor over the whole picture.
// DepthFuncTest runs the same fixture over a table of depth comparisons. The last test compares
// two whole pictures instead, one drawn before and one after the rasterizer is given several
// threads.
class RasterTest : public DeviceFixture {};

// The top byte is masked off on both sides, so alpha or unused bits never affect the count.
int CountColor(const std::vector<std::uint32_t>& px, std::uint32_t c) {
  int n = 0;
  for (auto p : px) n += (p & 0xFFFFFF) == (c & 0xFFFFFF);
  return n;
}

TEST_F(RasterTest, FlatTriangleCoversPixelsByTheTopLeftRule) {
  Plain2D();
  ClearTo(0);
  // Vertices on pixel centres: top and left edges are drawn, the slanted right edge is not.
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1,
                 {{0, 0, 0, 1, 0xFFFFFFFF}, {4, 0, 0, 1, 0xFFFFFFFF}, {0, 4, 0, 1, 0xFFFFFFFF}}),
            D3D_OK);
  auto px = Pixels();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The slanted edge runs through the centres where x + y is 4, and those stay undrawn. Rows 0
      // to 3 therefore hold 4, 3, 2 and 1 pixels, the 10 counted below.
      bool inside = x + y < 4;
      EXPECT_EQ((px[y * width + x] & 0xFFFFFF) != 0, inside) << x << "," << y;
    }
  EXPECT_EQ(CountColor(px, 0xFFFFFF), 10);
}

TEST_F(RasterTest, TrianglesSharingEdgesLeaveNoCracksAndNoDoubleDrawnPixels) {
  Plain2D();
  ClearTo(0);
  // Adding source to target turns each pixel into a counter: with colour 0x010101 on black, one
  // draw leaves 1 in each channel and two draws leave 2.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // A convex polygon drawn as a fan around an inner point and as a fan from its first corner:
  // the two triangulations must colour exactly the same pixels, each exactly once.
  const float poly[][2] = {{3.3f, 1.7f},   {20.6f, 2.2f},  {29.1f, 12.75f},
                           {24.5f, 28.5f}, {6.25f, 27.1f}, {1.2f, 14.9f}};
  const int n = 6;
  std::vector<TLVertex> fan1 = {{13.37f, 15.11f, 0, 1, 0xFF010101}};
  // Running to i == n repeats the first corner and closes the fan: the inner point and 7 rim
  // vertices make 6 triangles.
  for (int i = 0; i <= n; ++i) fan1.push_back({poly[i % n][0], poly[i % n][1], 0, 1, 0xFF010101});
  ASSERT_EQ(Draw(D3DPT_TRIANGLEFAN, n, fan1), D3D_OK);
  auto first = Pixels();
  ClearTo(0);
  std::vector<TLVertex> fan2;
  for (int i = 0; i < n; ++i) fan2.push_back({poly[i][0], poly[i][1], 0, 1, 0xFF010101});
  ASSERT_EQ(Draw(D3DPT_TRIANGLEFAN, n - 2, fan2), D3D_OK);
  auto second = Pixels();
  int covered = 0;
  // A crack along an inner edge shows as a difference, since the two fans split the polygon along
  // different lines. The equality also carries the limit of one draw over to the second picture.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_LE(first[i] & 0xFF, 1u) << "double-drawn at " << i;
    EXPECT_EQ(first[i] & 0xFFFFFF, second[i] & 0xFFFFFF) << "pixel " << i % width << "," << i / width;
    covered += (first[i] & 0xFF) == 1;
  }
  // The polygon's area is about 594 pixels, so this floor only rules out two pictures that agree
  // because little or nothing was drawn.
  EXPECT_GT(covered, 400);
}

TEST_F(RasterTest, AdjacentRectanglesTileWithoutOverlap) {
  Plain2D();
  ClearTo(0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  ASSERT_EQ(Rect(0, 0, 16, 32, 0xFF010101), D3D_OK);
  ASSERT_EQ(Rect(16, 0, 32, 32, 0xFF010101), D3D_OK);
  auto px = Pixels();
  // Both kinds of error at the shared edge x = 16 lower this count: a gap leaves 0 and an overlap
  // leaves 0x020202, and neither equals 0x010101.
  EXPECT_EQ(CountColor(px, 0x010101), 32 * 32);
}

TEST_F(RasterTest, ViewportClipsPreTransformedTriangles) {
  Plain2D();
  ClearTo(0);
  // Origin (8, 4) and size 10 x 6 leave columns 8 to 17 and rows 4 to 9.
  D3DVIEWPORT8 vp = {8, 4, 10, 6, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
  ASSERT_EQ(Rect(-100, -100, 200, 200, 0xFFFFFFFF), D3D_OK);
  auto px = Pixels();
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x)
      EXPECT_EQ((px[y * width + x] & 0xFFFFFF) != 0, x >= 8 && x < 18 && y >= 4 && y < 10) << x << "," << y;
}

TEST_F(RasterTest, ViewportOutsideTheTargetIsRefused) {
  // The left edge at 20 plus the width of 20 ends at 40, beyond the 32 pixel wide target.
  D3DVIEWPORT8 vp = {20, 0, 20, 10, 0.0f, 1.0f};
  EXPECT_EQ(device->SetViewport(&vp), D3DERR_INVALIDCALL);
}

TEST_F(RasterTest, HugeCoordinatesAreClippedNotWrapped) {
  Plain2D();
  ClearTo(0);
  // The long edge lies on x + y = 2e7, so the whole target is inside the triangle. Products of
  // such coordinates reach about 1e15, far more than 32 bits hold.
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1,
                 {{-1e7f, -1e7f, 0, 1, 0xFFFFFFFF},
                  {3e7f, -1e7f, 0, 1, 0xFFFFFFFF},
                  {-1e7f, 3e7f, 0, 1, 0xFFFFFFFF}}),
            D3D_OK);
  EXPECT_EQ(CountColor(Pixels(), 0xFFFFFF), 32 * 32);
}

struct DepthCase {
  DWORD func;
  float z;
  bool drawn;
};
class DepthFuncTest : public RasterTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthFuncTest, ComparesAgainstTheStoredDepth) {
  Plain2D();
  ClearTo(0);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF0000FF, 0.5f), D3D_OK);
  // The comparison is changed only after the first rectangle has stored 0.5; set earlier, it would
  // decide whether that rectangle is drawn at all.
  device->SetRenderState(D3DRS_ZFUNC, GetParam().func);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF00FF00, GetParam().z), D3D_OK);
  EXPECT_EQ(Pixel(5, 5), GetParam().drawn ? 0x00FF00u : 0x0000FFu);
}
// NEVER gets the nearest depth and ALWAYS the farthest, where an ordinary less-or-equal test would
// give the opposite answer.
INSTANTIATE_TEST_SUITE_P(
    Funcs, DepthFuncTest,
    ::testing::Values(DepthCase{D3DCMP_LESSEQUAL, 0.5f, true}, DepthCase{D3DCMP_LESS, 0.5f, false},
                      DepthCase{D3DCMP_LESS, 0.25f, true}, DepthCase{D3DCMP_GREATER, 0.75f, true},
                      DepthCase{D3DCMP_GREATER, 0.25f, false}, DepthCase{D3DCMP_EQUAL, 0.5f, true},
                      DepthCase{D3DCMP_NOTEQUAL, 0.5f, false}, DepthCase{D3DCMP_NEVER, 0.0f, false},
                      DepthCase{D3DCMP_ALWAYS, 1.0f, true}));

TEST_F(RasterTest, DepthWritesCanBeSwitchedOff) {
  Plain2D();
  ClearTo(0);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF0000FF, 0.2f), D3D_OK);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFF00FF00, 0.4f), D3D_OK);  // depth still 1.0: passes, writes 0.4
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFFFF0000, 0.6f), D3D_OK);  // behind 0.4: rejected
  // Blue here would mean that the 0.2 was stored after all, red that the 0.4 was not.
  EXPECT_EQ(Pixel(3, 3), 0x00FF00u);
  // A depth clear of a rectangle lets the far quad through there only.
  D3DRECT r = {0, 0, 4, 4};
  // Only depth is cleared, and the rectangle's right and bottom edges are exclusive: (3, 3) is
  // reopened to the quad at 0.6, while (4, 4) keeps its 0.4.
  ASSERT_EQ(device->Clear(1, &r, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  ASSERT_EQ(Rect(0, 0, 32, 32, 0xFFFF0000, 0.6f), D3D_OK);
  EXPECT_EQ(Pixel(3, 3), 0xFF0000u);
  EXPECT_EQ(Pixel(4, 4), 0x00FF00u);
}

TEST_F(RasterTest, TextureCoordinatesArePerspectiveCorrect) {
  Plain2D();
  std::vector<std::uint32_t> texels(32);
  // Texel i is blue i * 8, at most 248, so a pixel's colour tells which texel it took.
  for (int i = 0; i < 32; ++i) texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 8);
  IDirect3DTexture8* t = MakeTexture(32, 1, D3DFMT_A8R8G8B8, texels);
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  ClearTo(0);
  // The right edge is four times as far away (rhw 0.25).
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2,
                 {{-0.5f, -0.5f, 0, 1.0f, 0xFFFFFFFF, 0, 0},
                  {31.5f, -0.5f, 0, 0.25f, 0xFFFFFFFF, 1, 0},
                  {-0.5f, 31.5f, 0, 1.0f, 0xFFFFFFFF, 0, 1},
                  {31.5f, 31.5f, 0, 0.25f, 0xFFFFFFFF, 1, 1}}),
            D3D_OK);
  int checked = 0;
  for (int x = 0; x < 32; ++x) {
    double t0 = (x + 0.5) / 32.0;
    // Interpolates u times rhw and rhw separately, then divides. At x = 16, t0 is 0.5156 and u
    // comes to about 6.73, so texel 6 and colour 48; plain linear interpolation would reach texel
    // 16.
    double u = (t0 * 0.25) / ((1 - t0) * 1.0 + t0 * 0.25) * 32.0;
    double frac = u - std::floor(u);
    // Close to a texel's border a tiny rounding difference may pick the neighbour, so those
    // columns are skipped; the count after the loop makes sure enough remain.
    if (frac < 0.05 || frac > 0.95) continue;
    EXPECT_EQ(Pixel(x, 7), static_cast<std::uint32_t>(std::floor(u)) * 8) << x;
    ++checked;
  }
  EXPECT_GT(checked, 20);
  t->Release();
}

TEST_F(RasterTest, GouraudColoursFollowTheVertices) {
  Plain2D();
  ClearTo(0);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2,
                 {{-0.5f, -0.5f, 0, 1, 0xFF000000},
                  {31.5f, -0.5f, 0, 1, 0xFFFF0000},
                  {-0.5f, 31.5f, 0, 1, 0xFF000000},
                  {31.5f, 31.5f, 0, 1, 0xFFFF0000}}),
            D3D_OK);
  for (int x : {0, 8, 16, 31}) {
    // The quad starts at -0.5, so the centre of pixel x lies x + 0.5 into its 32 pixels: red is
    // about 4 at x = 0 and 251 at x = 31.
    double expect = (x + 0.5) / 32.0 * 255.0;
    EXPECT_NEAR(static_cast<double>(Pixel(x, 5) >> 16), expect, 1.0) << x;
  }
  // Flat shading takes the colour of each triangle's first vertex.
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1,
                 {{0, 0, 0, 1, 0xFF123456}, {31, 0, 0, 1, 0xFFFFFFFF}, {0, 31, 0, 1, 0xFF000000}}),
            D3D_OK);
  EXPECT_EQ(Pixel(10, 10), 0x123456u);
}

TEST_F(RasterTest, LinesAndPointsHitPixelCentres) {
  Plain2D();
  ClearTo(0);
  ASSERT_EQ(Draw(D3DPT_LINELIST, 1, {{2, 5, 0, 1, 0xFFFFFFFF}, {10, 5, 0, 1, 0xFFFFFFFF}}), D3D_OK);
  ASSERT_EQ(Draw(D3DPT_POINTLIST, 1, {{3.4f, 7.6f, 0, 1, 0xFF00FF00}}), D3D_OK);
  auto px = Pixels();
  // Both end points are drawn here, columns 2 to 10. The point at (3.4, 7.6) goes to the nearest
  // centre, (3, 8).
  for (int x = 0; x < 32; ++x) EXPECT_EQ((px[5 * width + x] & 0xFFFFFF) != 0, x >= 2 && x <= 10) << x;
  EXPECT_EQ(px[8 * width + 3] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(CountColor(px, 0x00FF00), 1);
  // Without the last pixel a line stops one short.
  ClearTo(0);
  device->SetRenderState(D3DRS_LASTPIXEL, FALSE);
  ASSERT_EQ(Draw(D3DPT_LINESTRIP, 1, {{5, 2, 0, 1, 0xFFFFFFFF}, {5, 9, 0, 1, 0xFFFFFFFF}}), D3D_OK);
  // Rows 2 to 8 are drawn and the end point's row 9 is left out.
  EXPECT_EQ(CountColor(Pixels(), 0xFFFFFF), 7);
}

TEST_F(RasterTest, CullingFollowsTheScreenWinding) {
  struct Case {
    DWORD cull;
    // The mode names the winding that is removed, so D3DCULL_CCW keeps the clockwise triangle.
    bool clockwiseDrawn, counterDrawn;
  } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
  for (const Case& c : cases) {
    Plain2D();
    device->SetRenderState(D3DRS_CULLMODE, c.cull);
    ClearTo(0);
    // Clockwise on the screen (y grows downwards).
    Draw(D3DPT_TRIANGLELIST, 1,
         {{0, 0, 0, 1, 0xFFFFFFFF}, {16, 0, 0, 1, 0xFFFFFFFF}, {0, 16, 0, 1, 0xFFFFFFFF}});
    EXPECT_EQ(Pixel(2, 2) != 0, c.clockwiseDrawn) << c.cull;
    ClearTo(0);
    // The same triangle with its last two vertices exchanged, which reverses only the winding.
    Draw(D3DPT_TRIANGLELIST, 1,
         {{0, 0, 0, 1, 0xFFFFFFFF}, {0, 16, 0, 1, 0xFFFFFFFF}, {16, 0, 0, 1, 0xFFFFFFFF}});
    EXPECT_EQ(Pixel(2, 2) != 0, c.counterDrawn) << c.cull;
  }
}

TEST_F(RasterTest, ProcessedVerticesAreClippedAndMappedThroughTheViewport) {
  Plain2D();
  ClearTo(0);
  using PV = d3d8shader::ProcessedVertex;
  auto pv = [](float x, float y, float z, float w) {
    return PV{{x, y, z, w}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0}, 1};
  };
  // The clip-space square covers exactly the viewport.
  std::vector<PV> quad = {pv(-1, 1, 0.5f, 1), pv(1, 1, 0.5f, 1), pv(-1, -1, 0.5f, 1), pv(1, -1, 0.5f, 1)};
  ASSERT_EQ(d3d8shader::DrawProcessed(device, D3DPT_TRIANGLESTRIP, 2, quad.data()), D3D_OK);
  EXPECT_EQ(CountColor(Pixels(), 0xFFFFFF), 32 * 32);
  // A triangle crossing the near plane keeps only its part with z >= 0 (the top half here).
  ClearTo(0);
  // Depth falls from 1 at the top to -1 at the bottom and crosses 0 halfway down, so row 3 is kept
  // and row 28 is cut away.
  std::vector<PV> tri = {pv(-1, 1, 1, 1), pv(1, 1, 1, 1),   pv(-1, -1, -1, 1),
                         pv(1, 1, 1, 1),  pv(1, -1, -1, 1), pv(-1, -1, -1, 1)};
  ASSERT_EQ(d3d8shader::DrawProcessed(device, D3DPT_TRIANGLELIST, 2, tri.data()), D3D_OK);
  EXPECT_NE(Pixel(5, 3), 0u);
  EXPECT_EQ(Pixel(5, 28), 0u);
  // Behind the eye (w < 0) nothing is drawn.
  ClearTo(0);
  // Dividing by w = -1 would put these points at the viewport's corners with depth 0.5, so a
  // missing test of w would show as a drawn triangle.
  std::vector<PV> behind = {pv(-1, 1, -0.5f, -1), pv(1, 1, -0.5f, -1), pv(-1, -1, -0.5f, -1)};
  ASSERT_EQ(d3d8shader::DrawProcessed(device, D3DPT_TRIANGLELIST, 1, behind.data()), D3D_OK);
  EXPECT_EQ(CountColor(Pixels(), 0xFFFFFF), 0);
}

TEST_F(RasterTest, BandsOverThreadsGiveTheSamePicture) {
  // The lambda reads the device when it is called, so both runs use the one made by Create below,
  // and each sets its states and clears first.
  auto scene = [&] {
    Plain2D();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ClearTo(0x00202020);
    // The triangles overlap and are half transparent, so the result depends on their order;
    // threads that mixed up the order within a tile would change the picture.
    for (int i = 0; i < 8; ++i)
      Draw(D3DPT_TRIANGLELIST, 1,
           {{-50.0f + i * 13, -40.0f, 0, 1, 0x80FF0000u + static_cast<DWORD>(i * 0x1020)},
            {300.0f, 10.0f + i * 7, 0, 1, 0x8000FF00},
            {10.0f, 300.0f - i * 3, 0, 1, 0x800000FF}});
    return Pixels();
  };
  Create(256, 192, D3DFMT_X8R8G8B8);
  auto single = scene();
  // The thread count is raised only after the single picture has been taken, since that picture is
  // the reference.
  d3d8threads::SetRasterThreads(device, 4);
  d3d8seam::WorkerForEveryTile(device, true);
  auto banded = scene();
  EXPECT_EQ(single, banded);
}

}  // namespace
