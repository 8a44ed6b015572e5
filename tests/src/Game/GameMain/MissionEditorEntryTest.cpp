// The mission editor's way in, with aiming built as a development build builds it: L3 in a mission's
// aiming opens the editor, whose EXIT comes back to aiming; other modes keep aiming.
#include <gtest/gtest.h>

#include "Game/GameData/MasterData.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "RoundTestEnv.h"

namespace {

class MissionEditorEntry : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    MasterData::ResetMissions();
    ReleasePads();
    CRoundState& round = state_->m_Round;
    round.m_nPlayStyle = 0;
    round.m_nGameMode = GAMEMODE_MISSION;
    round.SetMission(0);
    round.GetCurrentPlayer().m_sPad = 0;
    round_->m_nClubIndex = round.m_nClub;
  }
  void TearDown() override {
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
  // One frame of the step machine with `button` on its press frame, or none.
  void Frame(int button = -1) {
    ReleasePads();
    if (button >= 0) g_PadManager.pads[0].buttons[button] = 1;
    round_->ApplyStepRequest();
    round_->m_nStepFrame = 10;  // past aiming's first frames
    round_->ExecStep();
  }
};

TEST_F(MissionEditorEntry, L3InAMissionsAimingOpensTheEditorAndExitReturnsToAiming) {
  CGameMain& r = *round_;
  r.m_nStep = STEP_AIM;
  r.m_nNextStep = -1;
  Frame(PAD_L3);
  EXPECT_EQ(r.m_nNextStep, STEP_EDIT_MISSION);
  EXPECT_EQ(r.m_nEditReturnStep, STEP_AIM);
  Frame();
  EXPECT_EQ(r.m_nStep, STEP_EDIT_MISSION);
  Frame(PAD_UP);  // round to EXIT
  Frame(PAD_CIRCLE);
  EXPECT_EQ(r.m_nNextStep, STEP_AIM);
  Frame();
  EXPECT_EQ(r.m_nStep, STEP_AIM);
  EXPECT_EQ(r.m_nEditReturnStep, -1);
}

TEST_F(MissionEditorEntry, OtherModesKeepAimingOnL3) {
  CGameMain& r = *round_;
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  r.m_nStep = STEP_AIM;
  r.m_nNextStep = -1;
  Frame(PAD_L3);
  EXPECT_EQ(r.m_nNextStep, -1);
  EXPECT_EQ(r.m_nEditReturnStep, -1);
}

}  // namespace
