// Time of building an edited hole for a round: the varied hole (every kind, a pond with an island,
// rolling heights) turned into its terrain, water and water-scroll images and its collision; and of
// the editor's rebuild after a one-cell paint, which copies the unchanged blocks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/command/HoleEditCommand.h"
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
    HoleEditCollision collision;
    std::uint8_t* col =
        collision.Build(terrain.m_pData, terrain.m_uSize, water.m_pData, water.m_uSize, *record);
    benchmark::DoNotOptimize(col);
    delete[] col;
    for (const ModelImage& image : {terrain, water, anime})
      if (image.m_pData) MemFree(image.m_pData);
  }
  record->Detach();
  DeleteWorkGrid(grid);
}
BENCHMARK(BuildVariedHole)->Unit(benchmark::kMillisecond);

// The editor's build (lit, no cup) after one cell is painted, fresh or copying the unchanged blocks
// of the build before the paint.
void RebuildAfterPaint(benchmark::State& state, bool reuse) {
  if (!GetMainHeap()) InitMemory();
  auto record = std::make_unique<HoleEditData>();
  std::memcpy(static_cast<void*>(record.get()), fixtures::EditHole::Varied().Bytes().data(),
              sizeof(HoleEditData));
  WorkCell* grid = NewWorkGrid();
  record->Expand(grid);
  record->AttachWork(grid);
  record->AnalyseRegions();
  const Vector4 light{0.3f, -1.0f, 0.4f, 1.0f};
  HoleEditMakeGeom first;
  const ModelImage before = first.Build(*record, false, 0, &light);
  const auto counts = first.LastBlockTriangles();
  WorkCell* previous = NewWorkGrid();
  std::memcpy(static_cast<void*>(previous), grid, sizeof(WorkCell) * GRID_CELLS);
  HoleEditCommandPaint({-100, 0, -260, 1}, {-100, 0, -260, 1}, SURFACE_BANKER, true).Exec(*record);
  for (auto _ : state) {
    HoleEditMakeGeom geom;
    if (reuse) geom.UsePrevious(before, previous, &counts);
    const ModelImage terrain = geom.Build(*record, false, 0, &light);
    benchmark::DoNotOptimize(terrain.m_pData);
    if (terrain.m_pData) MemFree(terrain.m_pData);
  }
  MemFree(before.m_pData);
  DeleteWorkGrid(previous);
  record->Detach();
  DeleteWorkGrid(grid);
}
void RebuildAfterPaintFresh(benchmark::State& state) { RebuildAfterPaint(state, false); }
void RebuildAfterPaintReusing(benchmark::State& state) { RebuildAfterPaint(state, true); }
BENCHMARK(RebuildAfterPaintFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildAfterPaintReusing)->Unit(benchmark::kMillisecond);

}  // namespace
