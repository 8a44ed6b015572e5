// Time to draw a scene of generated, textured, animated models through the whole road: the scene
// walk, the model objects' plug-ins and packet building, DMA channel 1, the VIF1 walker, the
// micro-program emulation and the software device, as one engine frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"

namespace {

constexpr int kColumns = 24, kRows = 8;  // grid cells of each model's strips

// A 32 x 32 texture of coloured checks.
fixtures::Bytes CheckTexture() {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(32, 32);
  fixtures::Bytes texels(4 * 32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t c = ((x / 4 + y / 4) & 1) ? 0x8040C0F0u : 0x80F06020u;
      std::memcpy(&texels[4 * (y * 32 + x)], &c, 4);
    }
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A textured panel of kRows strips of 2 * (kColumns + 1) vertices, swaying along x.
fixtures::Bytes PanelModel() {
  fixtures::ShapeDesc s;
  s.name = "shape_panel";
  s.flags = 0;  // unlit: the harness's scene has no light node
  fixtures::ShapeGeometryDesc geometry{"check.tm2", {}};
  for (int r = 0; r < kRows; ++r) {
    fixtures::ShapeGroupDesc strip;
    strip.prim = 0x14;
    strip.count = 2 * (kColumns + 1);
    for (int c = 0; c <= kColumns; ++c)
      for (int k = 0; k < 2; ++k) {
        const float x = -6.0f + 12.0f * c / kColumns, y = -2.0f + 4.0f * (r + k) / kRows;
        strip.positions.insert(strip.positions.end(), {x, y, 0.3f * ((c + r) % 3)});
        strip.st.insert(strip.st.end(),
                        {static_cast<float>(c) / kColumns, static_cast<float>(r + k) / kRows});
      }
    geometry.groups.push_back(strip);
  }
  s.geometries = {geometry};
  s.box = {-6, -2, 0, 6, 2, 0.6f};
  fixtures::AnimeTrackDesc sway{
      "track_panel", "shape_panel", 60, {0, 30, 60}, {{2, 0x200, {0, 0, 0, 2, 0, 0, 0, 0, 0}}}};
  return fixtures::MakeAnimatedShapeModel({s}, {"check.tm2"}, {sway}).model.image.Build();
}

// The scene of `count` panels in layers of 5 x 5, every panel at its own animation frame.
void BM_DrawModelScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  support::ModelDrawEnv env;
  if (!env.Start(2 * 1024 * 1024)) {
    state.SkipWithError(env.Failure().c_str());
    return;
  }
  fixtures::PackDirBuilder files;
  files.File("panel.gom", PanelModel()).File("check.tm2", CheckTexture());
  env.WritePack("panels.lza", files);
  if (!env.OpenPack("panels.lza")) {
    state.SkipWithError("pack");
    return;
  }
  std::vector<CModelNode*> nodes;
  for (int i = 0; i < count; ++i) {
    CModelNode* node = env.LoadModel("panel.gom");
    if (node == nullptr) {
      state.SkipWithError("load");
      return;
    }
    Matrix4* m = node->GetMatrix();
    m->m[3][0] = -26.0f + 13.0f * (i % 5);
    m->m[3][1] = -10.0f + 5.0f * (i / 5 % 5);
    m->m[3][2] = -8.0f * (i / 25);
    node->m_Frame.m_fCurrent = static_cast<float>(i % 60);
    nodes.push_back(node);
  }
  env.ClosePack();
  env.Camera().m_vEye.z = 60.0f;
  for (auto _ : state) {
    for (CModelNode* node : nodes) node->ApplyFrame();
    env.Clear(0);
    env.DrawFrame();
  }
  // Lit pixels of the last frame, as a check that the scene was drawn.
  state.counters["models"] = count;
  state.counters["vertices"] = static_cast<double>(count) * kRows * 2 * (kColumns + 1);
  state.counters["lit_pixels"] = env.CountNot(0);
  state.counters["errors"] = static_cast<double>(env.Errors().size());
}
BENCHMARK(BM_DrawModelScene)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
