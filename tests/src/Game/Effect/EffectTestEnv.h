/*
 * Builds in SetUp the objects the effects work with and takes them down in TearDown. A derived
 * fixture calls this SetUp before making its effects and frees them before calling this TearDown.
 * Player gives the first player of the state made here, and LitCentroid measures the picture last
 * drawn.
 */
#pragma once
// The effect tests' world: the drawing harness, a game state, a ball and the round stub registered.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "EffectRoundStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Sprite/Texture.h"
#include "ModelDrawEnv.h"

class EffectTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    // The texture table outlives a single test, so only the first one creates it.
    if (Texture_GetTableCount() == 0) Texture_CreateTable(256);
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    ball.reset(GAME_NEW CBall);
    round = std::make_unique<EffectRoundStub>(&env.CameraNode());
    round->ball = ball.get();
  }
  void TearDown() override {
    round.reset();
    ball.reset();
    // The state itself is freed later, with the fixture, so the global pointer is cleared here.
    g_pGameState = nullptr;
  }
  CPlayerState& Player() { return state->m_aPlayer[0]; }
  // Mean position of the pixels that are not black; false when all are.
  bool LitCentroid(float* x, float* y, int* count = nullptr) {
    const std::vector<std::uint32_t> pixels = env.Pixels();
    double sx = 0, sy = 0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
      if (pixels[i] == 0) continue;
      // Pixels run row by row: the remainder is the column, the quotient the row.
      sx += i % support::ModelDrawEnv::kWidth;
      sy += i / support::ModelDrawEnv::kWidth;
      ++n;
    }
    if (count) *count = n;
    if (n == 0) return false;
    *x = static_cast<float>(sx / n);
    *y = static_cast<float>(sy / n);
    return true;
  }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<CBall> ball;
  std::unique_ptr<EffectRoundStub> round;
};
