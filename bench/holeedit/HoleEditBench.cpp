// Time of the region analysis of a whole hole, which runs after every surface edit: a varied hole
// (every kind, a pond with an island, rolling heights) and a chequer of fairway and rough (every
// cell a region of its own, the worst case), each with and without its out-of-bounds areas.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "CourseEdit/hep/hep.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/EditCourse.h"

namespace {

// The record with a work grid expanded and attached; the grid is expanded again before each pass so
// that every analysis starts from the same cells.
bool EnsureHeap() {
  if (!GetMainHeap()) InitMemory();
  return true;
}

struct Hole {
  explicit Hole(const fixtures::EditHole& bytes)
      : heap(EnsureHeap()), record(std::make_unique<HoleEditData>()), grid(NewWorkGrid()) {
    std::memcpy(static_cast<void*>(record.get()), bytes.Bytes().data(), sizeof(HoleEditData));
    record->AttachWork(grid);
  }
  ~Hole() {
    record->Detach();
    DeleteWorkGrid(grid);
  }
  bool heap;
  std::unique_ptr<HoleEditData> record;
  WorkCell* grid;
};

void Analyse(benchmark::State& state, const fixtures::EditHole& bytes) {
  Hole hole(bytes);
  for (auto _ : state) {
    hole.record->Expand(hole.grid);
    hole.record->AnalyseRegions();
    benchmark::DoNotOptimize(hole.grid[31 + 62 * 80].m_uWord);
  }
}

void BM_AnalyseVaried(benchmark::State& state) { Analyse(state, fixtures::EditHole::Varied()); }
void BM_AnalyseChequer(benchmark::State& state) {
  Analyse(state, fixtures::EditHole::Chequer(fixtures::EditHole::kFairway, fixtures::EditHole::kRough));
}
// Every other cell a pond: 4,524 ponds that might hold islands.
void BM_AnalyseChequerOfPonds(benchmark::State& state) {
  Analyse(state, fixtures::EditHole::Chequer(fixtures::EditHole::kBarepond, fixtures::EditHole::kGreen));
}

// One paint of a 3 x 3 rectangle as the editor queues it: the paint, then the whole analysis.
void BM_PaintAndAnalyseVaried(benchmark::State& state) {
  Hole hole(fixtures::EditHole::Varied());
  hole.record->Expand(hole.grid);
  bool green = false;
  for (auto _ : state) {
    green = !green;
    HoleEditCommandPaint({-4, 0, 0, 1}, {4, 0, 8, 1}, green ? SURFACE_GREEN : SURFACE_FAIRWAY, true)
        .Exec(*hole.record);
    benchmark::DoNotOptimize(hole.grid[31 + 62 * 80].m_uWord);
  }
}

void BM_OBAreasChequerHardRough(benchmark::State& state) {
  Hole hole(fixtures::EditHole::Chequer(fixtures::EditHole::kHardRough, fixtures::EditHole::kRough));
  hole.record->Expand(hole.grid);
  for (auto _ : state) {
    CHep hep;
    hole.record->BuildOBAreas(hep);
    benchmark::DoNotOptimize(hep.m_OBList.GetCount());
    hep.Release();
  }
}

}  // namespace

BENCHMARK(BM_AnalyseVaried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseChequer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseChequerOfPonds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAndAnalyseVaried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OBAreasChequerHardRough)->Unit(benchmark::kMillisecond);
