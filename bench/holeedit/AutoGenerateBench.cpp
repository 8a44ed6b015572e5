// Time of one automatic generation of a whole hole, from the cleared ground to the region analysis
// and the height normalisation, with its trees placed (no scene: the objects have no models).
#include <benchmark/benchmark.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/DeferredDelete.h"

namespace {

void Generate(benchmark::State& state, std::int32_t par, std::int32_t pond) {
  if (!GetMainHeap()) InitMemory();
  auto game = std::make_unique<CGameState>();
  g_pGameState = game.get();
  auto* set = new EditCourseSet;
  game->m_pEditCourseSet = set;
  set->CreateCourses();
  set->m_pWork = NewWorkGrid();
  set->m_pUndo = NewWorkGrid();
  HoleEditData& hole = *set->GetCurrentHole();
  hole.m_nPar = par;
  hole.m_bCreated = 1;
  hole.AttachWork(set->m_pWork);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    HoleEditCommandAutoGene(1, pond, 1, 0, seed++).Exec(hole);
    benchmark::DoNotOptimize(set->m_pWork[31 + 62 * 80].m_uWord);
    CDeferredDeleteList::Get()->Update();
  }
  delete set;
  for (int frame = 0; frame < 5; ++frame) CDeferredDeleteList::Get()->Update();
  g_pGameState = nullptr;
}

void BM_AutoGenerateParFour(benchmark::State& state) { Generate(state, 4, 1); }
void BM_AutoGenerateParFiveWithPond(benchmark::State& state) { Generate(state, 5, 2); }

}  // namespace

BENCHMARK(BM_AutoGenerateParFour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoGenerateParFiveWithPond)->Unit(benchmark::kMillisecond);
