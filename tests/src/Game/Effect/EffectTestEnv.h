#pragma once
// The effect tests' world: the drawing harness, a game state, a ball and the round stub registered.
#include <gtest/gtest.h>

#include <memory>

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
    g_pGameState = nullptr;
  }
  CPlayerState& Player() { return state->m_aPlayer[0]; }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<CBall> ball;
  std::unique_ptr<EffectRoundStub> round;
};
