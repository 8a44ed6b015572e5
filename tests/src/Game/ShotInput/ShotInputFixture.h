#pragma once
// A round record with one player on controller 0, the pads idle, the main heap ready and the log in a
// scratch folder; the stick of controller 0 set by hand, forward positive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Lib/Memory/MainHeap.h"
#include "MenuPads.h"
#include "ScratchFolder.h"
#include "qmk/qmkBase/qmkDebug.h"

class ShotInputFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    CRoundState& round = state_->m_Round;
    round.m_cCurPlayer = 0;
    round.m_ucPlayerCount = 1;
    round.m_nClub = 0;
    CPlayerState& p = Player();
    p.m_sPad = 0;
    p.m_sCharaId = 0;
    p.m_nAttribute = 1;
    p.m_fPinDistance = 300.0f;
    for (float& a : g_PadManager.pads[0].analog) a = 0.0f;
    logPath_ = (folder_.UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
    AppLogRestartForTest();
  }
  void TearDown() override { g_pGameState = nullptr; }

  CRoundState& Round() { return state_->m_Round; }
  CPlayerState& Player() { return state_->m_aPlayer[0]; }
  // Controller 0's first stick at (x, y), y forward.
  static void Stick(float x, float y) {
    g_PadManager.pads[0].analog[0] = x;
    g_PadManager.pads[0].analog[1] = -y;
  }

  MenuPads pads_;
  support::ScratchFolder folder_;
  std::string logPath_;
  std::unique_ptr<CGameState> state_;
};
