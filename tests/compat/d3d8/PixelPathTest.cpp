// The fused span kernel (four and eight pixels wide) against the staged loops: every scene of the
// side-by-side benchmark, and variants of its states that take the kernel's other branches, gives
// the same 32 bits in every pixel on every path.
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/d3d8/OurRenderer.h"
#include "bench/d3d8/PeerScenes.h"

namespace {

using d3d8seam::PixelPath;

// Draws each benchmark scene once per pixel path and compares the pictures word for word with the
// staged one. A Variant supplies the texture stage states laid over the renderer's own and says
// whether ScenesFor recolours the vertices; the test parameter is an index into kVariants. Each
// path gets a fresh renderer, on which the path and the states are set before the scene is drawn,
// and whose count of fused pixels shows afterwards which code did the work.
struct Variant {
  const char* name;
  std::function<void(IDirect3DDevice8*)> states;  // on top of the benchmark's own
  bool gouraud;                                   // every vertex a colour of its own
};

void Stage(IDirect3DDevice8* d, DWORD colorOp, DWORD c1, DWORD c2, DWORD alphaOp, DWORD a1, DWORD a2) {
  d->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, c1);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, c2);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, a1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, a2);
}

const Variant kVariants[] = {
    {"Benchmark", [](IDirect3DDevice8*) {}, false},
    {"GouraudClamped",
     [](IDirect3DDevice8* d) {
       d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
       d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
     },
     true},
    {"SelectTextureColourDiffuseAlpha",
     [](IDirect3DDevice8* d) {
       Stage(d, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
             D3DTA_DIFFUSE);
     },
     true},
    {"Modulate4xSwappedArguments",
     [](IDirect3DDevice8* d) {
       Stage(d, D3DTOP_MODULATE4X, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TEXTURE,
             D3DTA_DIFFUSE);
       d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
     },
     true},
    {"SameModulateForColourAndAlpha",
     [](IDirect3DDevice8* d) {
       // In stage 0 D3DTA_CURRENT stands for the diffuse colour, so colour and alpha both come to
       // texture times diffuse, though their arguments are written differently.
       Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE);
       d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
     },
     false},
};

class PixelPathTest : public ::testing::TestWithParam<int> {};

std::vector<peer::Scene> ScenesFor(const Variant& v) {
  auto scenes = peer::Scenes();
  // Colours step by 0x0369D035 per vertex, alpha included: vertex 0 gets 0x40000000, vertex 1 gets
  // 0x4369D035. The cast keeps the low 32 bits when the sum outgrows them, and the index starts
  // again with each pass.
  if (v.gouraud)
    for (auto& s : scenes)
      for (auto& p : s.passes)
        for (std::size_t i = 0; i < p.tris.size(); ++i)
          p.tris[i].diffuse = static_cast<std::uint32_t>(0x40000000u + i * 0x01234567u * 3u);
  return scenes;
}

TEST_P(PixelPathTest, EveryScenesPixelsAreTheSameOnEveryPath) {
  const Variant& variant = kVariants[GetParam()];
  // The staged path has to stay first, because pictures[0] is the reference for the comparison
  // below.
  std::vector<PixelPath> paths = {PixelPath::kStaged, PixelPath::kSse2};
  if (d3d8seam::CpuHasAvx2()) paths.push_back(PixelPath::kAvx2);
  if (d3d8seam::CpuHasAvx512()) paths.push_back(PixelPath::kAvx512);
  for (const peer::Scene& scene : ScenesFor(variant)) {
    std::vector<std::vector<std::uint32_t>> pictures;
    for (PixelPath path : paths) {
      peer::OurRenderer ours(1);
      d3d8seam::SetPixelPath(ours.Device(), path);
      variant.states(ours.Device());
      ours.Draw(scene);
      pictures.push_back(ours.Words());
      const unsigned long long fused = d3d8seam::FusedPixels(ours.Device());
      // Without these counts a fused path that fell back to the staged loops would pass the
      // comparison by matching itself.
      if (path == PixelPath::kStaged)
        EXPECT_EQ(fused, 0u) << scene.name;
      else  // the kernel really drew
        EXPECT_GT(fused, 20000u) << scene.name;
    }
    for (std::size_t k = 1; k < pictures.size(); ++k) {
      // The mismatch count is still 0 at the first difference, so only that index is kept; divided
      // by the picture's width it gives the row, and the remainder gives the column.
      std::size_t differ = 0, first = 0;
      for (std::size_t i = 0; i < pictures[0].size(); ++i)
        if (pictures[k][i] != pictures[0][i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << scene.name << " path " << k << ": first at (" << first % peer::kWidth << ", "
                            << first / peer::kWidth << ") " << std::hex << pictures[k][first] << " against "
                            << pictures[0][first];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, PixelPathTest, ::testing::Range(0, static_cast<int>(std::size(kVariants))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kVariants[info.param].name);
                         });

}  // namespace
