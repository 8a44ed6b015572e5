// Time to simulate and record a whole drive (flight, bounces and roll, every tick with its contact
// sub-steps) against a rolling fairway of 2,400 triangles in 40 parts, with wind.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BallCourseStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "fixtures/BallWorld.h"

namespace {

void BM_SimulateDrive(benchmark::State& state) {
  auto game = std::make_unique<CGameState>();
  g_pGameState = game.get();
  game->m_Round.m_cCurPlayer = 0;
  game->m_aHole[0].m_ucWindSpeed = 6;
  game->m_aHole[0].m_fWindDir = 2.0f;
  const auto ground =
      fixtures::BallWorld()
          .Terrain(
              -20.0f, -30.0f, 5.0f, 80, 15,
              [](float x, float z) { return 0.6f * std::sin(x * 0.05f) * std::cos(z * 0.07f); }, 1)
          .Bytes();
  BallCourseStub course(ground);
  course.modelY = -5.0f;
  course.pin = Vector4{330.0f, 0.0f, 0.0f, 1.0f};
  CBall ball;
  ball.SetSeams(&course, nullptr, nullptr, nullptr);
  const Vector4 tee{0.0f, 1.0f, 0.0f, 1.0f};
  const Vector4 launch{1.05f, 0.55f, 0.01f, 1.0f};
  int ticks = 0;
  for (auto _ : state) {
    ball.SetPosition(tee);
    ball.Simulate(launch, 0.16f, 0.0f, 0.1f);
    ticks = ball.m_Info.m_nTick;
    benchmark::DoNotOptimize(ball.m_Info.m_vStop);
  }
  state.counters["ticks"] = ticks;
  state.counters["stop_x"] = ball.m_Info.m_vStop.x;
  g_pGameState = nullptr;
}
BENCHMARK(BM_SimulateDrive)->Unit(benchmark::kMillisecond);

}  // namespace
