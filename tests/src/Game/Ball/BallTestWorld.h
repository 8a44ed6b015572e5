#pragma once
// The ball tests' set-up: a fresh game state (course 0, hole 0, player 0, no wind, fine weather),
// a course built from a ball world, the effect and round recorders, and the ball wired to them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BallCourseStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "fixtures/BallWorld.h"

inline Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
inline float Len(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class BallTest : public ::testing::Test {
 protected:
  BallTest() : m_state(std::make_unique<CGameState>()) {
    g_pGameState = m_state.get();
    Round().m_ucCourse = 0;
    Round().m_ucHole = 0;
    Round().m_cCurPlayer = 0;
    Player().m_sCharaId = 0;
    Round().m_nGameMode = 0;
    Hole().m_ucWindSpeed = 0;
    Hole().m_nWeather = 0;
    for (auto& item : Player().m_asItem) item = 0;
  }
  ~BallTest() override { g_pGameState = nullptr; }

  CRoundState& Round() { return m_state->m_Round; }
  HoleInfo& Hole() { return m_state->m_aHole[0]; }
  CPlayerState& Player() { return m_state->m_aPlayer[0]; }

  // Builds the course from a world and wires a new ball to it.
  CBall& Make(const fixtures::BallWorld& world) {
    course = std::make_unique<BallCourseStub>(world.Bytes());
    EXPECT_TRUE(course->Ok());
    course->modelY = -1000.0f;
    ball = std::make_unique<CBall>();
    ball->SetSeams(course.get(), nullptr, &effects, &round);
    return *ball;
  }

  // Puts the ball at rest at p and starts a recorded shot by hand (for tick-by-tick tests).
  void Start(const Vector4& p, const Vector4& v, float spin = 0.0f, float b = 0.0f, float side = 0.0f) {
    ball->SetPosition(p);
    ball->m_bPredicting = 0;
    ball->m_nLastAttribute = 1;
    ball->SetShot(v, spin, b, side, true);
  }

  // Simulates a whole shot from p.
  void Shoot(const Vector4& p, const Vector4& v, float spin = 0.0f, float b = 0.0f, float side = 0.0f) {
    ball->SetPosition(p);
    ball->Simulate(v, spin, b, side);
  }

  // Steps until the state is 4 or the limit; returns the ticks run.
  int RunToStop(int limit = 3000) {
    int n = 0;
    while (ball->m_nState != BALL_STOPPED && n < limit) {
      ball->Step();
      ++n;
    }
    return n;
  }

  std::unique_ptr<CGameState> m_state;
  std::unique_ptr<BallCourseStub> course;
  BallEffectsRecorder effects;
  BallRoundStub round;
  std::unique_ptr<CBall> ball;
};
