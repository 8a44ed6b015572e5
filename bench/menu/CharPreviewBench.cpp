// Time of one golfer preview load as the loader's job does it between two frames: the four colour
// packs of a stock golfer read from host files, pack 0 unpacked and the model set up from it with
// the chosen colour's textures (another pack unpacked), the standing animation read; then the swap of
// the next frame. The demo golfer's files (the simple figure) stand for a golfer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/Other/CharPreview.h"
#include "fixtures/CharaPreviewFiles.h"
#include "fixtures/DiskArchive.h"

namespace {

void BM_CharPreviewLoad(benchmark::State& state) {
  if (!GetMainHeap()) InitMemory();
  HiP_RegisterPlugins();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pelmo-preview-bench-" + std::to_string(getpid()));
  double bytes = 0;
  for (const auto& [path, data] : fixtures::CharaPreviewFiles(0)) {
    std::filesystem::create_directories((folder / path).parent_path());
    fixtures::WriteBytes(folder / path, data);
    bytes += static_cast<double>(data.size());
  }
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  CharPreview_Create();
  for (auto _ : state) {
    // Forgetting the shown golfer makes the same one a new request each round.
    g_pCharPreview->m_nCharacter = -1;
    CharPreview_Update(0, 1, true);
    CharPreview_LoadJob();
    CharPreview_Update(0, 1, true);
    benchmark::DoNotOptimize(g_pCharPreview->m_apSlot[0]);
  }
  CharPreview_Destroy();
  state.counters["file_bytes"] = bytes;
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CharPreviewLoad)->Unit(benchmark::kMillisecond);

}  // namespace
