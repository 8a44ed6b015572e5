// Time of building an edited hole's model images for a round: the varied hole (every kind, a pond
// with an island, rolling heights) turned into its terrain, water and water-scroll images.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/EditCourse.h"

namespace {

void BuildVariedHole(benchmark::State& state) {
  if (!GetMainHeap()) InitMemory();
  auto record = std::make_unique<HoleEditData>();
  std::memcpy(static_cast<void*>(record.get()), fixtures::EditHole::Varied().Bytes().data(),
              sizeof(HoleEditData));
  WorkCell* grid = NewWorkGrid();
  record->Expand(grid);
  record->AttachWork(grid);
  record->AnalyseRegions();
  const Vector4 light{0.3f, -1.0f, 0.4f, 1.0f};
  for (auto _ : state) {
    HoleEditMakeGeom geom;
    const ModelImage terrain = geom.Build(*record, true, 0, &light);
    const ModelImage water = geom.BuildWater(*record, true);
    const ModelImage anime = geom.BuildUvAnime();
    benchmark::DoNotOptimize(terrain.m_pData);
    for (const ModelImage& image : {terrain, water, anime})
      if (image.m_pData) MemFree(image.m_pData);
  }
  record->Detach();
  DeleteWorkGrid(grid);
}
BENCHMARK(BuildVariedHole)->Unit(benchmark::kMillisecond);

}  // namespace
