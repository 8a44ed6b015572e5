// One golfer's inverse kinematics per frame: the pose captured, the golfer placed and tilted on a
// sloped lie, the motion updated, the solve (shoulders, legs, feet) and the write-back to the bones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CharaIK/CharaIK.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/Memory/GameNew.h"
#include "ModelDrawEnv.h"
#include "fixtures/GolferModel.h"

namespace {

void BM_GolferSolvePerFrame(benchmark::State& state) {
  support::ModelDrawEnv env;
  if (!env.Start()) {
    state.SkipWithError(env.Failure().c_str());
    return;
  }
  env.WriteFile("c01.tm2", fixtures::GolferTexture(0));
  env.WriteFile("golfer.gom", fixtures::GolferModelFile(fixtures::HumanGolfer(), "c01.tm2"));
  auto* ik = GAME_NEW CCharaIK;
  if (!ik->LoadByName("golfer.gom")) {
    state.SkipWithError("golfer model");
    return;
  }
  env.Adopt(ik);
  // Ground rising 8 degrees across the stance, in cells of 0.2 over +-4 m.
  const int n = 42;
  std::vector<std::uint16_t> grid(n * n);
  CHeightMap ground;
  ground.m_min = Vector4{-4, -4, -4, 1};
  ground.m_max = Vector4{4, 4, 4, 1};
  ground.m_cellSize = 0.2f;
  ground.m_width = ground.m_depth = n;
  ground.m_base = -4.0f;
  ground.m_shift = 12;
  ground.m_grid = grid.data();
  ground.m_inImage = 1;
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix)
      grid[iz * n + ix] = ground.Encode(std::tan(8.0f * 3.14159265f / 180.0f) * (-4.0f + 0.2f * ix));
  MatUnit(*ik->GetMatrix());
  ik->SetParentMatrix(ik->GetMatrix());
  ik->UpdateMotion();
  ik->SetModelId(0);
  ik->SetHeightMap(&ground);
  ik->Init();
  ik->SetGrip(Vector4{-0.95f, 0, 0, 1}, 1);
  ik->SetMode(7);
  float facing = 0.0f;
  for (auto _ : state) {
    ik->CapturePose();
    ik->Update(Vector4{0.3f, 0.0f, 0.2f, 1}, facing);
    facing = facing > 3.0f ? -3.0f : facing + 0.01f;
    benchmark::DoNotOptimize(ik->GetMatrix());
  }
  state.counters["limited"] = ik->IsTiltLimited() ? 1 : 0;
}
BENCHMARK(BM_GolferSolvePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
