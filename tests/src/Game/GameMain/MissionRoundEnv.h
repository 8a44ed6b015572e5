#pragma once
// A round in a mission with controller 0 as its golfer's pad, every button up unless a test holds
// one; the mission records and the load job are given back after each test.
#include <gtest/gtest.h>

#include "Game/GameData/MasterData.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "RoundTestEnv.h"

class MissionRoundEnv : public RoundTestEnv {
 protected:
  void SetUpMission(int mission) {
    RoundTestEnv::SetUp();
    MasterData::ResetMissions();
    ReleasePads();
    CRoundState& round = state_->m_Round;
    round.m_nPlayStyle = 0;
    round.m_nGameMode = GAMEMODE_MISSION;
    round.SetMission(mission);
    round.GetCurrentPlayer().m_sPad = 0;
  }
  void TearDown() override {
    MasterData::ResetMissions();
    ReleasePads();
    g_JobThread.SetJob(nullptr);
    if (round_) round_->m_LoadJob.m_nState = JOB_IDLE;
    RoundTestEnv::TearDown();
  }
  static void ReleasePads() {
    for (CPad& pad : g_PadManager.pads) {
      for (auto& b : pad.buttons) b = -5;
      for (float& a : pad.analog) a = 0.0f;
    }
  }
  // Every button up but `button`, on its press frame (counter 1) when one is given.
  static void HoldOnly(int button) {
    ReleasePads();
    if (button >= 0) g_PadManager.pads[0].buttons[button] = 1;
  }
};
