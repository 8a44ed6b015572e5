// The fused kernel's tested form (depth test and write, alpha test, fog) against the staged loops,
// and clears queued with the draws against clearing at once: the same 32 bits in every pixel.
#include <d3d8threads.h>

#include <limits>
#include <string>

#include "DeviceFixture.h"

namespace {

using d3d8seam::PixelPath;

// XYZRHW | DIFFUSE | SPECULAR | TEX1: the specular alpha carries the vertex fog.
struct FogVertex {
  float x, y, z, rhw;
  DWORD diffuse, specular;
  float u, v;
};
constexpr DWORD kFogFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

struct TestedStates {
  const char* name;
  DWORD zFunc;  // 0: no depth test
  bool zWrite;
  DWORD alphaFunc;  // 0: no alpha test
  DWORD alphaRef;
  bool fog, blend, linear, perspective, gouraud;
  bool textured;  // false: no texture bound, the stage reads white
  // The flat colour's alpha, and alpha from the diffuse colour alone: blended at 255 or 0 the
  // primitive is drawn without the blend or as depth only.
  DWORD flatAlpha = 0xE0;
  bool diffuseAlpha = false;
};

const TestedStates kStates[] = {
    // name, zFunc, zWrite, alphaFunc, alphaRef, fog, blend, linear, perspective, gouraud, textured
    {"GroundOfTheMixedFrame", D3DCMP_LESSEQUAL, true, D3DCMP_GREATEREQUAL, 2, true, false, true, true, false,
     true},
    {"DepthLessFoggedBlended", D3DCMP_LESS, true, 0, 0, true, true, false, true, true, true},
    {"DepthEqualNoWrite", D3DCMP_EQUAL, false, 0, 0, false, false, true, false, false, true},
    {"DepthGreaterAlphaLess", D3DCMP_GREATER, true, D3DCMP_LESS, 200, false, true, true, true, true, true},
    {"DepthNotEqualFogged", D3DCMP_NOTEQUAL, true, 0, 0, true, false, false, false, true, true},
    {"DepthGreaterEqualAlphaEqual", D3DCMP_GREATEREQUAL, true, D3DCMP_EQUAL, 0x80, false, false, false, true,
     false, true},
    {"DepthLessEqualAlphaLessEqual", D3DCMP_LESSEQUAL, true, D3DCMP_LESSEQUAL, 0x80, false, false, true, true,
     false, true},
    {"DepthAlwaysAlphaNotEqual", D3DCMP_ALWAYS, true, D3DCMP_NOTEQUAL, 0, true, true, true, false, false,
     true},
    {"DepthNeverDrawsNothing", D3DCMP_NEVER, true, 0, 0, false, false, true, true, true, true},
    {"AlphaGreaterOnlyFogged", 0, false, D3DCMP_GREATER, 0x40, true, false, true, true, true, true},
    {"AlphaLessEqualRefAbove255", 0, false, D3DCMP_LESSEQUAL, 0x1FF, false, true, false, false, false, true},
    {"AlphaNeverDrawsNothing", 0, false, D3DCMP_NEVER, 0, false, false, true, false, true, true},
    {"FogOnlyPerspective", 0, false, 0, 0, true, false, true, true, true, true},
    {"FogOnlyBlendedAffine", 0, false, 0, 0, true, true, false, false, false, true},
    {"UntexturedFoggedBlendedAlphaTested", D3DCMP_LESSEQUAL, false, D3DCMP_GREATEREQUAL, 0x10, true, true,
     true, true, false, false},
    {"UntexturedGouraudDepthWritten", D3DCMP_LESS, true, 0, 0, false, false, false, true, true, false},
    {"UntexturedPlainBlended", 0, false, 0, 0, false, true, true, false, true, false},
    {"UntexturedFlatPerspectiveDepthWritten", D3DCMP_LESS, true, 0, 0, false, false, false, true, false,
     false},
    {"UntexturedFlatFoggedAffineDepthWritten", D3DCMP_LESSEQUAL, true, 0, 0, true, false, false, false, false,
     false},
    {"UntexturedFlatPerspectiveBlendedAlphaTested", D3DCMP_LESSEQUAL, false, D3DCMP_GREATER, 0x10, false,
     true, false, true, false, false},
    {"UntexturedDepthAlwaysNoWrite", D3DCMP_ALWAYS, false, 0, 0, false, false, false, true, false, false},
    {"UntexturedDepthAlwaysWritten", D3DCMP_ALWAYS, true, 0, 0, true, false, false, false, false, false},
    {"UntexturedDepthAlwaysWrittenAlphaTested", D3DCMP_ALWAYS, true, D3DCMP_GREATER, 0x80, false, false,
     false, true, true, false},
    {"UntexturedBlendedAtFullAlpha", D3DCMP_LESSEQUAL, true, 0, 0, true, true, false, true, false, false,
     0xFF},
    {"UntexturedBlendedAtFullAlphaUntested", 0, false, 0, 0, false, true, false, false, false, false, 0xFF},
    {"UntexturedBlendedAtZeroAlphaWritesDepth", D3DCMP_LESS, true, D3DCMP_GREATEREQUAL, 0, true, true, false,
     true, false, false, 0x00},
    {"UntexturedBlendedAtZeroAlphaTestedAway", D3DCMP_LESS, true, D3DCMP_GREATER, 0, false, true, false, true,
     false, false, 0x00},
    {"UntexturedBlendedAtZeroAlphaNoDepthWrite", D3DCMP_LESS, false, 0, 0, true, true, false, false, false,
     false, 0x00},
    {"TexturedDiffuseAlphaBlendedAtFullAlpha", D3DCMP_LESSEQUAL, false, D3DCMP_GREATER, 0x80, false, true,
     true, true, false, true, 0xFF, true},
    {"TexturedDiffuseAlphaBlendedAtZeroAlpha", D3DCMP_GREATER, true, 0, 0, true, true, true, false, false,
     true, 0x00, true},
};

class TestedKernelTest : public DeviceFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Three layers: one that fills the depth buffer, the layer under test, and a probe that shows
  // through where the tested layer wrote (or left) depth. Spans start and end off the vector width
  // and cross the tiles' edges.
  std::vector<std::uint32_t> Draw3Layers(const TestedStates& s, PixelPath path, unsigned long long* fused) {
    Create(101, 75, D3DFMT_X8R8G8B8);
    d3d8seam::SetPixelPath(device, path);
    std::vector<std::uint32_t> texels(32 * 32);
    for (std::uint32_t i = 0; i < texels.size(); ++i)
      texels[i] = ((i * 7) & 0xFF) << 24 | (i * 0x01030507u & 0x00FFFFFFu);
    IDirect3DTexture8* tex = MakeTexture(32, 32, D3DFMT_A8R8G8B8, texels);
    device->SetVertexShader(kFogFvf);
    device->SetTexture(0, tex);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF3070B0u);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Texture times the diffuse colour (the default arguments), doubled in colour.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060u, 1.0f, 0);
    bool layer = false;  // drawing the layer under test
    auto tri = [&](float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2,
                   bool persp, bool gouraud) {
      const float w[3] = {1.0f, persp ? 0.3f : 1.0f, persp ? 0.6f : 1.0f};
      const DWORD flat = (layer ? s.flatAlpha : 0xE0u) << 24 | 0xC08040u;
      const DWORD c[3] = {flat, gouraud ? 0x60FF2080u : flat, gouraud ? 0xFF10F0A0u : flat};
      const DWORD fog[3] = {0xFF000000u, 0x10000000u, 0x90000000u};
      const FogVertex v[3] = {{x0, y0, z0, w[0], c[0], fog[0], -0.3f, 0.1f},
                              {x1, y1, z1, w[1], c[1], fog[1], 2.7f, 0.4f},
                              {x2, y2, z2, w[2], c[2], fog[2], 0.6f, 3.1f}};
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(FogVertex));
    };
    auto states = [&](bool depth, DWORD zFunc, bool zWrite, DWORD alphaFunc, DWORD ref, bool fog, bool blend,
                      bool linear) {
      device->SetRenderState(D3DRS_ZENABLE, depth);
      device->SetRenderState(D3DRS_ZFUNC, zFunc);
      device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
      device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaFunc != 0);
      device->SetRenderState(D3DRS_ALPHAFUNC, alphaFunc);
      device->SetRenderState(D3DRS_ALPHAREF, ref);
      device->SetRenderState(D3DRS_FOGENABLE, fog);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
      const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
      device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
      device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    };
    // The depth layer: a slope from near to far, and a flat patch at 0.5 for the equal tests.
    states(true, D3DCMP_ALWAYS, true, 0, 0, false, false, false);
    tri(-3.2f, 2.7f, 0.1f, 99.6f, 5.1f, 0.9f, 40.3f, 73.9f, 0.5f, false, true);
    tri(55.5f, 30.5f, 0.5f, 95.5f, 30.5f, 0.5f, 55.5f, 70.5f, 0.5f, false, false);
    // The layer under test.
    states(s.zFunc != 0, s.zFunc ? s.zFunc : D3DCMP_ALWAYS, s.zWrite, s.alphaFunc, s.alphaRef, s.fog, s.blend,
           s.linear);
    if (!s.textured) device->SetTexture(0, nullptr);
    if (s.diffuseAlpha) device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    layer = true;
    tri(1.3f, 70.2f, 0.0f, 97.7f, 60.4f, 1.0f, 20.1f, 0.6f, 0.7f, s.perspective, s.gouraud);
    tri(50.5f, 28.5f, 0.5f, 100.5f, 28.5f, 0.5f, 50.5f, 74.5f, 0.5f, s.perspective, s.gouraud);
    // A depth that is not a number compares unordered (only "not equal" and "always" pass).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tri(5.5f, 5.5f, nan, 40.5f, 9.5f, 0.5f, 12.5f, 30.5f, 0.5f, s.perspective, s.gouraud);
    layer = false;
    device->SetTexture(0, tex);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // The probe: drawn where its depth passes against what is stored now.
    states(true, D3DCMP_LESS, false, 0, 0, false, false, false);
    tri(0.5f, 37.5f, 0.45f, 100.5f, 37.5f, 0.65f, 0.5f, 50.5f, 0.55f, false, false);
    const auto out = Pixels();
    *fused = d3d8seam::FusedPixels(device);
    device->SetTexture(0, nullptr);
    tex->Release();
    return out;
  }
};

TEST_P(TestedKernelTest, TheTestedKernelDrawsTheStagedLoopsPixels) {
  const TestedStates& s = kStates[GetParam()];
  unsigned long long fused = 0;
  const auto staged = Draw3Layers(s, PixelPath::kStaged, &fused);
  EXPECT_EQ(fused, 0u);
  std::vector<PixelPath> paths = {PixelPath::kSse2};
  if (d3d8seam::CpuHasAvx2()) paths.push_back(PixelPath::kAvx2);
  if (d3d8seam::CpuHasAvx512()) paths.push_back(PixelPath::kAvx512);
  for (PixelPath path : paths) {
    const auto picture = Draw3Layers(s, path, &fused);
    EXPECT_GT(fused, 0u) << "the kernel drew nothing";
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < staged.size(); ++i)
      if (picture[i] != staged[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "path " << static_cast<int>(path) << ": first at (" << first % width << ", "
                          << first / width << ") " << std::hex << picture[first] << " against "
                          << staged[first];
  }
}

INSTANTIATE_TEST_SUITE_P(States, TestedKernelTest, ::testing::Range(0, static_cast<int>(std::size(kStates))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kStates[info.param].name);
                         });

// Clears between draws, queued and drawn tile by tile, against clearing at once: colour only,
// depth only, rectangles that overlap and cross tiles, on a 32-bit and a 16-bit target.
class QueuedClearTest : public DeviceFixture {
 protected:
  std::vector<std::uint32_t> Frame() {
    Plain2D();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0);
    Rect(3, 3, 140, 90, 0xFFFF0000u, 0.3f);
    const D3DRECT rects[] = {{10, 10, 70, 70}, {60, 5, 131, 66}, {-5, 80, 20, 200}};
    device->Clear(3, rects, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    Rect(0, 0, 100, 100, 0xFF0000FFu, 0.5f);  // behind the red, except where the depth is cleared
    const D3DRECT depthOnly = {40, 40, 129, 97};
    device->Clear(1, &depthOnly, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Rect(30, 30, 150, 100, 0xFFFFFF00u, 0.6f);
    D3DVIEWPORT8 vp = {65, 20, 50, 60, 0.0f, 1.0f};
    device->SetViewport(&vp);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 0.2f, 0);
    Rect(0, 0, 150, 100, 0xFFFF00FFu, 0.1f);
    Rect(0, 0, 150, 100, 0xFF00FFFFu, 0.3f);  // only outside the viewport's cleared depth
    return Pixels();
  }
};

TEST_F(QueuedClearTest, QueuedClearsShowThePicturesOfClearingAtOnce) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    Create(150, 100, format);
    d3d8seam::DrawInOrder(device, true);
    const auto inOrder = Frame();
    ASSERT_EQ(inOrder.size(), 150u * 100u);
    if (format == D3DFMT_X8R8G8B8) {
      // Each clear took effect between the draws around it.
      auto at = [&](int x, int y) { return inOrder[static_cast<std::size_t>(y) * 150 + x] & 0xFFFFFFu; };
      EXPECT_EQ(at(15, 15), 0x00FF00u);   // cleared colour, red's depth still in front of blue
      EXPECT_EQ(at(5, 95), 0x0000FFu);    // a clipped rectangle, then blue
      EXPECT_EQ(at(50, 50), 0xFFFF00u);   // the depth-only clear let yellow through
      EXPECT_EQ(at(135, 50), 0xFF0000u);  // outside every clear
      EXPECT_EQ(at(90, 50), 0xFF00FFu);   // the viewport's clear, then its nearer draw
    }
    for (int threads : {1, 4}) {
      Create(150, 100, format);
      d3d8threads::SetRasterThreads(device, threads);
      d3d8seam::WorkerForEveryTile(device, true);
      EXPECT_EQ(Frame(), inOrder) << "format " << format << ", " << threads << " threads";
    }
  }
}

}  // namespace
