#pragma once
// Game-state fixture for the tests: one CGameState reached through g_pGameState, and a scripted rand.

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "Game/GameData/GameState.h"

// While alive, GameRand answers the queued values (and fails the test when it runs dry).
class ScriptedRand {
 public:
  explicit ScriptedRand(std::initializer_list<int> values);
  ~ScriptedRand();
  size_t Remaining() const;

 private:
  static int Next();
  static std::deque<int> s_values;
};

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
  }
  void TearDown() override { g_pGameState = nullptr; }

  CGameState& State() { return *m_state; }
  CRoundState& Round() { return m_state->m_Round; }
  CSaveData& Save() { return m_state->m_SaveData; }

  std::unique_ptr<CGameState> m_state;
};
