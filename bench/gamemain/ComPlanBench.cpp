// Time for a computer golfer of level 9 to plan its tee shot on the demo hole: the target choice's
// queries, up to 15 trajectory simulations and the final one, against the demo hole's ground with its
// fairway, rough, bunker and pond. The round wants it within a frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BallCourseStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/ComTargets.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/ShotLaunchMath.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "fixtures/CollisionFile.h"
#include "fixtures/CourseHole.h"

namespace {

using L = fixtures::CourseHoleLayout;

// The demo hole's ground answers the planner's queries (its trees are left out).
class StubWorld : public ComWorld {
 public:
  explicit StubWorld(BallCourseStub& course) : m_course(course) {}
  bool Ground(float x, float z, float top, float bottom, ComGroundHit* hit) override {
    CCollisionResult result;
    CollisionResult_Prepare(result);
    if (!m_course.TestFaces(CSegment{{x, top, z, 1.0f}, {x, bottom, z, 1.0f}}, result)) return false;
    hit->point = Vector4{result.m_contact.x, result.m_contact.y, result.m_contact.z, 1.0f};
    hit->attribute = static_cast<int>(result.m_attribute);
    return true;
  }
  bool Blocked(const Vector4& from, const Vector4& to) override {
    CCollisionResult result;
    CollisionResult_Prepare(result);
    return m_course.TestFaces(CSegment{from, to}, result);
  }

 private:
  BallCourseStub& m_course;
};

// The demo hole's route: from the pin back through its shot point to the tee, a point every 5 units.
std::vector<Vector4> Route() {
  const Vector4 legs[3] = {{L::kPinX[0], 0, L::kPinZ, 1},
                           {L::kShotPoint[0], L::kShotPoint[1], L::kShotPoint[2], 1},
                           {0, 0, L::kTeeZ, 1}};
  std::vector<Vector4> points;
  for (int leg = 0; leg < 2; ++leg) {
    const Vector4 a = legs[leg], b = legs[leg + 1];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    for (float t = 0.0f; t < length; t += 5.0f) {
      const float f = t / length;
      points.push_back(Vector4{a.x + (b.x - a.x) * f, 0.0f, a.z + (b.z - a.z) * f, 1.0f});
    }
  }
  return points;
}

void BM_PlanTeeShotLevel9(benchmark::State& state) {
  InitMemory();
  auto game = std::make_unique<CGameState>();
  g_pGameState = game.get();
  CRoundState& round = game->m_Round;
  round.m_ucCourse = 0;
  round.m_ucHole = 0;
  round.m_cCurPlayer = 0;
  game->m_aHole[0].m_ucPar = 4;
  game->m_aHole[0].m_ucWindSpeed = 0;
  CPlayerState& player = game->m_aPlayer[0];
  player.m_sPad = -1;
  player.m_sMinusOne = 9;
  player.m_sCharaId = 0;
  for (auto& item : player.m_asItem) item = 0;
  player.m_vBallPos = Vector4{0.0f, 0.021f, L::kTeeZ, 1.0f};
  player.m_nAttribute = 1;
  player.m_nLie = 0;
  player.m_ucOnTee = 1;
  MatUnit(player.m_mBall);
  const Vector4 cup{L::kPinX[0], 0.0f, L::kPinZ, 1.0f};
  player.m_fPinDistance = L::kPinZ - L::kTeeZ;

  BallCourseStub course(fixtures::BuildCollisionFile(fixtures::CourseGroundCollision(true)));
  course.modelY = -1000.0f;
  course.pin = cup;
  StubWorld world(course);
  GameMain_SetComWorld(&world);
  auto ball = std::make_unique<CBall>();
  ball->SetSeams(&course, nullptr, nullptr, nullptr);
  auto* main = new CGameMain;
  main->m_pBall = ball.get();
  const std::vector<Vector4> route = Route();
  GameMain_BuildComTargets(world, cup, route.data(), static_cast<int>(route.size()));

  std::uint32_t seed = 1;
  int tries = 0, simulations = 0;
  for (auto _ : state) {
    // Every plan from the tee with the club the set-up takes, from the next seed.
    round.SelectClubForDistance(player.m_fPinDistance);
    round.m_Shot.SetAimAngle(0.0f);
    ball->SetPosition(player.m_vBallPos);
    ball->m_Info.Init(player.m_vBallPos, Vector4{0, 0, 0, 1}, 0.0f, 1, player.m_mBall);
    g_RandomSeedSlots[kShotErrorSlot] = seed++;
    main->PlanComShot();
    main->RefineComShot();
    tries += main->m_pComPlan->m_nTries;
    ++simulations;
    benchmark::DoNotOptimize(ball->m_Info.m_vStop);
  }
  state.counters["refinements"] = static_cast<double>(tries) / std::max(simulations, 1);
  state.counters["stop_z"] = ball->m_Info.m_vStop.z;
  main->m_pBall = nullptr;
  delete main;
  GameMain_SetComWorld(nullptr);
  g_pGameState = nullptr;
}
BENCHMARK(BM_PlanTeeShotLevel9)->Unit(benchmark::kMillisecond);

}  // namespace
