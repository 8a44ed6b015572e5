// Time of one golfer preview load as the loader's job does it between two frames: the four colour
// packs of a stock golfer read from host files, pack 0 unpacked and the model set up from it with
// the chosen colour's textures (another pack unpacked), the standing animation read; then the swap of
// the next frame. The demo golfer's files (the simple figure) stand for a golfer; the model harness
// gives the engine its drawing context and GS memory.
#include <benchmark/benchmark.h>

#include "Lib/Scene/CameraNode.h"
#include "MainMenu/Other/CharPreview.h"
#include "ModelDrawEnv.h"
#include "fixtures/CharaPreviewFiles.h"

namespace {

void BM_CharPreviewLoad(benchmark::State& state) {
  support::ModelDrawEnv env;
  if (!env.Start()) {
    state.SkipWithError(env.Failure().c_str());
    return;
  }
  double bytes = 0;
  for (const auto& [path, data] : fixtures::CharaPreviewFiles(0)) {
    env.WriteFile(path, data);
    bytes += static_cast<double>(data.size());
  }
  CharPreview_SetLayer(&env.CameraNode());
  CharPreview_Create();
  for (auto _ : state) {
    // Forgetting the shown golfer makes the same one a new request each round.
    g_pCharPreview->m_nCharacter = -1;
    CharPreview_Update(0, 1, true);
    CharPreview_LoadJob();
    CharPreview_Update(0, 1, true);
    benchmark::DoNotOptimize(g_pCharPreview->m_apSlot[0]);
  }
  if (g_pCharPreview->m_apSlot[g_pCharPreview->m_nCurrentSlot]->m_nCharacter != 0)
    state.SkipWithError("the golfer was not loaded");
  CharPreview_Destroy();
  CharPreview_SetLayer(nullptr);
  state.counters["file_bytes"] = bytes;
}
BENCHMARK(BM_CharPreviewLoad)->Unit(benchmark::kMillisecond);

}  // namespace
