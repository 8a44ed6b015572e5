// A rainy frame, the heaviest fill of a round: the demo hole drawn from its tee with the rain's three
// full-screen blended layers over it, through the scene, the packets, DMA, the micro-program
// emulation and the software device (640 x 480). The same frame without rain is measured beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "CourseRoundStub.h"
#include "EffectRoundStub.h"
#include "Game/Course/Course.h"
#include "Game/Effect/WeatherEffects.h"
#include "Game/GameData/GameState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/Texture.h"
#include "ModelDrawEnv.h"
#include "fixtures/CourseHole.h"
#include "fixtures/EffectFiles.h"

namespace {

void DrawHole(benchmark::State& state, bool rain) {
  support::ModelDrawEnv env;
  if (!env.Start(2 * 1024 * 1024)) {
    state.SkipWithError(env.Failure().c_str());
    return;
  }
  if (Texture_GetTableCount() == 0) Texture_CreateTable(256);
  auto game = std::make_unique<CGameState>();
  g_pGameState = game.get();
  fixtures::CourseHoleDesc desc;
  desc.lies = true;
  fixtures::WriteCourseHole(env.Folder(), desc);
  fixtures::WriteContactAndWeatherTextures(env.Folder());
  {
    CourseRoundStub courseRound(fixtures::CourseMainPack(), &env.CameraNode());
    EffectRoundStub effectRound(&env.CameraNode());
    Course course;
    course.m_nCourse = 6;
    if (!course.Load()) {
      state.SkipWithError("the demo hole did not load");
    } else {
      course.ApplyWeather(3);
      course.PlaceObjects();
      env.Camera().m_vEye = Vector4{0, 1.5f, -6, 1};
      env.Camera().m_vTarget = Vector4{0, 1, 40, 1};
      std::unique_ptr<CEFRain> layers;
      if (rain) {
        layers.reset(GAME_NEW CEFRain);
        layers->m_pParentNode = &env.CameraNode();
        layers->SetVisible(true);
      }
      for (auto _ : state) {
        course.Update();
        if (layers) layers->Step();
        env.Clear(0);
        env.DrawFrame();
      }
      state.counters["lit"] = env.CountNot(0);
    }
  }
  g_pGameState = nullptr;
  CLightNode::ForgetCurrent();
}

void BM_HoleFrame(benchmark::State& state) { DrawHole(state, false); }
void BM_RainyHoleFrame(benchmark::State& state) { DrawHole(state, true); }
BENCHMARK(BM_HoleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RainyHoleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
