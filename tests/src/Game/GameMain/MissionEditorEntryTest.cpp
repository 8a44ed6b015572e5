// The mission editor's way in, with aiming built as a development build builds it: L3 in a mission's
// aiming opens the editor, whose EXIT comes back to aiming; other modes keep aiming.
#include <gtest/gtest.h>

#include "MissionRoundEnv.h"

namespace {

class MissionEditorEntry : public MissionRoundEnv {
 protected:
  void SetUp() override {
    SetUpMission(0);
    round_->m_nClubIndex = state_->m_Round.m_nClub;
  }
  // One frame of the step machine with `button` on its press frame, or none.
  void Frame(int button = -1) {
    HoldOnly(button);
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
