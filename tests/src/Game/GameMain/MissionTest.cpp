// Mission tries and the views aiming switches to: how a try is judged, what the tries make of the
// mission, the clock, and the steps that go back to the one they came from.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/Camera/GameCameraMgr.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/MissionRules.h"
#include "Lib/Utillty/PadManager.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "RoundTestEnv.h"

namespace {

// The other fields are zeroed, which leaves the mission without a required spin, a power or the
// input byte, so only the distance and the stop surface decide a try.
MissionRecord NearPin(float metres) {
  MissionRecord m{};
  m.m_fNearPin = metres;
  return m;
}

// A goal of 6.0 m gives a limit of 6.1 m: 6.09 is inside it and 6.11 outside. The exact limit is
// left out, since float rounding could tip it either way.
TEST(MissionRules, NearPinCountsUpToATenthBeyondItsDistance) {
  const MissionRecord m = NearPin(6.0f);
  MissionTryFacts f;
  f.distance = 6.09f;
  EXPECT_TRUE(GameMain_MissionTrySucceeds(m, f));
  f.distance = 6.11f;
  EXPECT_FALSE(GameMain_MissionTrySucceeds(m, f));
  // Holed always reaches the goal; without a near-pin distance nothing else does.
  f.stopSurface = 16;
  // The distance is still 6.11 here, so only surface 16 can make this try succeed.
  EXPECT_TRUE(GameMain_MissionTrySucceeds(NearPin(0.0f), f));
  f.stopSurface = 2;
  // A near-pin distance of zero means there is no distance goal. If the tenth were simply added to
  // it, the limit would be 0.1 m and a ball 0.01 m away would wrongly pass.
  f.distance = 0.01f;
  EXPECT_FALSE(GameMain_MissionTrySucceeds(NearPin(0.0f), f));
}

// Each ball lies 1 m from the cup with 5 m allowed, so the spin alone decides. A need of 1 or -1
// takes only the full input of the same sign, and a need of 0 lets a spin of 0.3 through.
TEST(MissionRules, ARequiredSpinCountsOnlyAtExactlyItsFullInput) {
  const struct {
    int needed;
    float spin;
    bool ok;
  } cases[] = {{1, 1.0f, true},   {1, 0.99f, false},  {1, -1.0f, false},
               {-1, -1.0f, true}, {-1, -0.9f, false}, {0, 0.3f, true}};
  for (const auto& c : cases) {
    MissionRecord m = NearPin(5.0f);
    m.m_nSpin = c.needed;
    MissionTryFacts f;
    f.distance = 1.0f;
    f.verticalSpin = c.spin;
    EXPECT_EQ(GameMain_MissionTrySucceeds(m, f), c.ok) << c.needed << " " << c.spin;
  }
}

TEST(MissionRules, AnInputMissionJudgesGradeSurfaceAndPower) {
  MissionRecord m{};
  m.m_ucFairway = 1;
  m.m_nPower = 70;
  const struct {
    int grade, surface;
    float power;
    bool clubSetTwo, ok;
  } cases[] = {{0, 4, 0.69f, false, false}, {0, 4, 0.70f, false, true}, {1, 4, 1.0f, false, false},
               {0, 7, 1.0f, false, false},  {0, 17, 1.0f, false, true}, {0, 2, 1.0f, true, false}};
  for (const auto& c : cases) {
    MissionTryFacts f;
    f.grade = c.grade;
    f.stopSurface = c.surface;
    f.power = c.power;
    f.clubSetTwo = c.clubSetTwo;
    EXPECT_EQ(GameMain_MissionTrySucceeds(m, f), c.ok) << c.grade << " " << c.surface << " " << c.power;
  }
}

TEST(MissionRules, OutOfBoundsOrWaterAlwaysFails) {
  MissionTryFacts f;
  f.stopSurface = 16;
  // The flag outranks the surface: 16 would otherwise count as holed, and 4 is a surface the input
  // mission accepts.
  f.outOrWater = true;
  EXPECT_FALSE(GameMain_MissionTrySucceeds(NearPin(6.0f), f));
  MissionRecord input{};
  input.m_ucFairway = 1;
  f.stopSurface = 4;
  EXPECT_FALSE(GameMain_MissionTrySucceeds(input, f));
}

// The arguments after the results are the tries made, the tries allowed and the successes needed.
// After 1, 0 with one try left, two in a row can no longer be reached, but two in total can.
TEST(MissionRules, TwoOfThreeWithTheConsecutiveByteFailsAtOnceAfterSuccessThenFailure) {
  const std::int32_t results[20] = {1, 0};
  EXPECT_EQ(GameMain_MissionOutcome(results, 2, 3, 2, true), MISSION_FAILED);
  EXPECT_EQ(GameMain_MissionOutcome(results, 2, 3, 2, false), MISSION_NEXT_TRY);
  const std::int32_t two[20] = {1, 0, 1};
  EXPECT_EQ(GameMain_MissionOutcome(two, 3, 3, 2, false), MISSION_CLEARED);
  EXPECT_EQ(GameMain_MissionOutcome(two, 3, 3, 2, true), MISSION_FAILED);
  // Only the first result counts as played here. Reading on to the 0 behind it would turn this
  // into a failure.
  EXPECT_EQ(GameMain_MissionOutcome(two, 1, 3, 2, true), MISSION_NEXT_TRY);
}

// The whole step is converted at once and then cut down: 1000/60 gives 16 and 2000/60 gives 33.
// Adding up single ticks would give 32 for two.
TEST(MissionRules, TheClockLoses16And33MillisecondsForOneAndTwoTicks) {
  EXPECT_EQ(GameMain_MissionClockMs(1), 16);
  EXPECT_EQ(GameMain_MissionClockMs(2), 33);
}

TEST(MissionRules, ReactionsByModelAndBit) {
  EXPECT_EQ(GameMain_MissionReaction(0, true, 1).voice, 8);
  EXPECT_EQ(GameMain_MissionReaction(1, false, 0).motion, 2);
  EXPECT_EQ(GameMain_MissionReaction(16, true, 1).motion, 0);
  EXPECT_EQ(GameMain_MissionReaction(11, true, 1).voice, 9);
}

// A display mode of -1 means that the game mode has no board to open.
TEST(AimRules, TheBoardButtonByGameMode) {
  const struct {
    int mode, disp;
  } cases[] = {{GAMEMODE_TOURNAMENT, 8}, {GAMEMODE_MISSION, 13}, {GAMEMODE_TRAINING, 11},
               {GAMEMODE_SURVIVAL, -1},  {GAMEMODE_REPLAY, -1},  {GAMEMODE_TESTPLAY, -1},
               {GAMEMODE_STROKE, 7},     {GAMEMODE_SKINS, 7},    {GAMEMODE_FINAL_TOURNAMENT, 7}};
  for (const auto& c : cases) EXPECT_EQ(GameMain_BoardDispMode(c.mode), c.disp) << c.mode;
}

// The mission record field by field, in the order the round reads them.
TEST(MissionRecordLayout, TheFieldsStandWhereTheRoundReadsThem) {
  // Fixed offsets make an inserted, resized or reordered field fail here instead of silently
  // shifting what the round reads from the fields behind it.
  EXPECT_EQ(offsetof(MissionRecord, m_nCourse), 0u);
  EXPECT_EQ(offsetof(MissionRecord, m_nHole), 4u);
  EXPECT_EQ(offsetof(MissionRecord, m_nOne), 8u);
  EXPECT_EQ(offsetof(MissionRecord, m_nTryMax), 12u);
  EXPECT_EQ(offsetof(MissionRecord, m_nTryNum), 16u);
  EXPECT_EQ(offsetof(MissionRecord, m_nKind), 20u);  // cup position
  EXPECT_EQ(offsetof(MissionRecord, m_nTimeLimit), 24u);
  EXPECT_EQ(offsetof(MissionRecord, m_nPower), 28u);
  EXPECT_EQ(offsetof(MissionRecord, m_nSpin), 32u);
  EXPECT_EQ(offsetof(MissionRecord, m_fNearPin), 36u);
  EXPECT_EQ(offsetof(MissionRecord, m_ucOne), 40u);
  EXPECT_EQ(offsetof(MissionRecord, m_ucConsecutive), 41u);
  EXPECT_EQ(offsetof(MissionRecord, m_ucFairway), 42u);  // the input byte
  EXPECT_EQ(offsetof(MissionRecord, m_nTeeChoice), 44u);
  EXPECT_EQ(offsetof(MissionRecord, m_anMinusOne), 76u);  // wind power, wind direction
  EXPECT_EQ(offsetof(MissionRecord, m_nZero), 72u);       // weather class
  EXPECT_EQ(offsetof(MissionRecord, m_afStart), 84u);
  const MissionRecord& first = *MasterData::GetMission(0);
  EXPECT_EQ(first.m_nOne, 1);
  EXPECT_EQ(first.m_ucOne, 1);
  EXPECT_GE(first.m_nTryMax, 1);
  // The outcome tests above pass result arrays of 20 entries, the same bound as this one.
  EXPECT_LE(first.m_nTryMax, 20);
}

// A mission round without a course, on a record the test can edit: three tries, two successes
// needed, a near pin of 6 m, no time limit and no consecutive byte. Tests change single fields
// through mission_ and then call the judging or a step directly.
class MissionRound : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    MasterData::ResetMissions();
    for (CPad& pad : g_PadManager.pads) {
      std::memset(pad.buttons, 0, sizeof pad.buttons);
      // A counter of -5 is a button that is up; tests set 1 for the frame in which it is pressed.
      for (auto& b : pad.buttons) b = -5;
      for (float& a : pad.analog) a = 0.0f;
    }
    CRoundState& round = state_->m_Round;
    round.m_nPlayStyle = 0;
    round.m_nGameMode = GAMEMODE_MISSION;
    round.SetMission(3);
    round.SetMissionState(0);
    round.GetCurrentPlayer().m_sPad = 0;
    // This points at the table's own entry, so a later write through it changes what the round's
    // next step reads. The resets in SetUp and TearDown keep such edits out of other tests.
    mission_ = MasterData::EditMission(3);
    *mission_ = MissionRecord{};
    mission_->m_nTryMax = 3;
    mission_->m_nTryNum = 2;
    mission_->m_fNearPin = 6.0f;
    hud_ = std::make_unique<CInpaneMgr>();
    // The round gets a plain pointer while the fixture keeps ownership, so TearDown has to detach
    // it before the display is destroyed.
    round_->m_pInpaneMgr = hud_.get();
  }
  void TearDown() override {
    // The round may not exist if the base set-up stopped early, hence the check.
    if (round_) round_->m_pInpaneMgr = nullptr;
    hud_.reset();
    MasterData::ResetMissions();
    for (CPad& pad : g_PadManager.pads)
      for (auto& b : pad.buttons) b = -5;
    // A step may have queued a load. The job is dropped and the round's state set to idle before
    // the base class takes the round apart.
    g_JobThread.SetJob(nullptr);
    if (round_) round_->m_LoadJob.m_nState = JOB_IDLE;
    RoundTestEnv::TearDown();
  }
  // The ball stops `metres` from the cup and the try is judged.
  void Judge(float metres) {
    // The ball is placed along x from the origin, which serves as the cup's position here.
    state_->m_Round.GetCurrentPlayer().m_vBallPos = Vector4{metres, 0.0f, 0.0f, 1.0f};
    // This marks the stop as a new shot. With the flag still set, JudgeMissionTry would count
    // nothing.
    round_->m_bResultBooked = false;
    round_->JudgeMissionTry();
  }
  MissionRecord* mission_ = nullptr;
  std::unique_ptr<CInpaneMgr> hud_;
};

TEST_F(MissionRound, ATryIsBookedOnceAndShownWithItsSign) {
  CGameMain& r = *round_;
  hud_->SetDispMode(13);
  Judge(6.05f);
  // The mission state is the number of tries booked, successes and failures alike; IsTryDone tells
  // whether a given try succeeded.
  EXPECT_EQ(state_->m_Round.GetMissionState(), 1);
  EXPECT_TRUE(state_->m_Round.IsTryDone(0));
  EXPECT_EQ(r.m_nShotMessage, 24);
  EXPECT_EQ(hud_->m_nDispMode, 3);
  // Judged again without a new shot: nothing more is counted.
  r.JudgeMissionTry();
  EXPECT_EQ(state_->m_Round.GetMissionState(), 1);
  Judge(7.0f);
  EXPECT_EQ(state_->m_Round.GetMissionState(), 2);
  EXPECT_FALSE(state_->m_Round.IsTryDone(1));
  EXPECT_EQ(r.m_nShotMessage, 23);
}

TEST_F(MissionRound, AWaterFailureKeepsTheDisplayMode) {
  hud_->SetDispMode(13);
  round_->m_bWaterHazard = true;
  // One metre is well within the 6 m goal, so the failure comes from the water alone.
  Judge(1.0f);
  EXPECT_FALSE(state_->m_Round.IsTryDone(0));
  EXPECT_EQ(round_->m_nShotMessage, 23);
  EXPECT_EQ(hud_->m_nDispMode, 13);
}

TEST_F(MissionRound, TheTryIsJudgedAfter450FramesAndFailsAtOnceWithTheConsecutiveByte) {
  CGameMain& r = *round_;
  mission_->m_ucConsecutive = 1;
  Judge(1.0f);
  Judge(9.0f);
  r.m_nStep = STEP_MISSION_TRY;
  r.m_nNextStep = -1;
  // Frame 450 still waits and 451 is the first that acts, so the comparison is strict.
  r.m_nStepFrame = 450;
  r.StepMissionTry();
  EXPECT_EQ(r.m_nNextStep, -1);
  r.m_nStepFrame = 451;
  r.StepMissionTry();
  EXPECT_EQ(r.m_nNextStep, STEP_MISSION_RETRY);
  EXPECT_EQ(r.m_nShotMessage, 28);
  // Without the byte the third try is played.
  mission_->m_ucConsecutive = 0;
  // The step frame stays at 451, so this call decides at once: one success and one remaining try
  // can still make the two needed.
  r.m_nNextStep = -1;
  r.StepMissionTry();
  EXPECT_EQ(r.m_nNextStep, STEP_AIM_SETUP);
  EXPECT_EQ(r.m_nShotMessage, -1);
}

TEST_F(MissionRound, TheTenthMissionOfAGroupEndsTheRoundTheFirstTimeOnly) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  round.SetMission(9);
  *MasterData::EditMission(9) = *mission_;
  // One success is enough, so a single judged try clears the mission. Index 9 is the tenth
  // mission, counting from 0.
  MasterData::EditMission(9)->m_nTryNum = 1;
  CSaveData& save = state_->m_SaveData;
  // The save data is kept between the passes, so the second one finds the bits already set and
  // goes to the mission end instead of the round end.
  for (int pass = 0; pass < 2; ++pass) {
    round.SetMission(9);
    round.SetMissionState(0);
    Judge(1.0f);
    r.m_nNextStep = -1;
    r.m_nStepFrame = 451;
    r.StepMissionTry();
    EXPECT_TRUE(save.TestBit(459));
    EXPECT_TRUE(save.TestBit(440));
    EXPECT_EQ(r.m_nNextStep, pass == 0 ? STEP_ROUND_END : STEP_MISSION_END) << pass;
  }
}

TEST_F(MissionRound, TheClockRunsOutWhileAimingAndFailsTheTryWithoutAShot) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  mission_->m_nTimeLimit = 40;
  round.m_ucGateFlag = 1;
  round.m_nGatedValue = 40;
  // Two ticks a frame cost 33 ms: the first call leaves 40 - 33 = 7. StepAim then ticks the clock
  // itself, and the remainder stops at 0 instead of going to -26.
  g_nFrameStep = 2;
  EXPECT_TRUE(r.TickMissionTime());
  EXPECT_EQ(round.m_nGatedValue, 7);
  r.m_nStep = STEP_AIM;
  r.m_nStepFrame = 10;
  r.m_nNextStep = -1;
  r.StepAim();
  EXPECT_EQ(round.m_nGatedValue, 0);
  EXPECT_EQ(r.m_nNextStep, STEP_MISSION_RETRY);
  EXPECT_EQ(r.m_nShotMessage, 28);
  // No shot was played, so no try is booked even though the mission has failed.
  EXPECT_EQ(round.GetMissionState(), 0);
  // Without a limit the clock never stops the try.
  mission_->m_nTimeLimit = 0;
  // The remaining time is still 0 here; a limit of 0 has to be recognised before the remainder is
  // looked at.
  EXPECT_TRUE(r.TickMissionTime());
}

// The mission round switched to stroke play, so the views are tested without the mission clock
// unless a test turns the mode back.
class ViewRound : public MissionRound {
 protected:
  void SetUp() override {
    MissionRound::SetUp();
    state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
    round_->m_nClubIndex = state_->m_Round.m_nClub;
  }
  // Runs a single frame of one step. The next step is cleared first, so what it holds afterwards
  // was requested by this frame.
  void Aim(int step) {
    round_->m_nStep = step;
    round_->m_nStepFrame = 10;
    round_->m_nNextStep = -1;
    if (step == STEP_AIM) round_->StepAim();
    if (step == STEP_AIM_VIEW_A) round_->StepAimViewA();
    if (step == STEP_AIM_VIEW_B) round_->StepAimViewB();
  }
};

TEST_F(ViewRound, TheStickOpensTheCourseViewAndLeavesItOnlyBeyondSevenTenths) {
  CPad& pad = g_PadManager.pads[0];
  pad.analog[3] = 0.7f;
  Aim(STEP_AIM);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM_VIEW_A);
  pad.analog[3] = 0.0f;
  // Stick values of 0.7 and 0.78 keep the view, while 0.9 and -0.95 leave it: the limit lies above
  // 0.78 and applies in both directions.
  const struct {
    float stick;
    int next;
  } cases[] = {{0.7f, -1}, {0.78f, -1}, {0.9f, STEP_AIM}, {-0.95f, STEP_AIM}};
  for (const auto& c : cases) {
    pad.analog[1] = c.stick;
    Aim(STEP_AIM_VIEW_A);
    EXPECT_EQ(round_->m_nNextStep, c.next) << c.stick;
  }
  pad.analog[1] = 0.0f;
  pad.buttons[7] = 1;
  Aim(STEP_AIM_VIEW_B);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM);
  pad.buttons[7] = -5;
  pad.buttons[11] = 1;
  Aim(STEP_AIM_VIEW_A);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM_VIEW_B);
  // Button 11 is still at its press count, yet the overhead view does not react to it, so one
  // press cannot run through two views.
  Aim(STEP_AIM_VIEW_B);
  EXPECT_EQ(round_->m_nNextStep, -1);
}

TEST_F(ViewRound, TheBoardButtonInAimingByMode) {
  g_PadManager.pads[0].buttons[14] = 1;
  const struct {
    int mode, disp;
  } cases[] = {{GAMEMODE_TOURNAMENT, 8}, {GAMEMODE_TRAINING, 11}, {GAMEMODE_SURVIVAL, -1},
               {GAMEMODE_REPLAY, -1},    {GAMEMODE_TESTPLAY, -1}, {GAMEMODE_STROKE, 7},
               {GAMEMODE_MISSION, 13}};
  for (const auto& c : cases) {
    state_->m_Round.m_nGameMode = c.mode;
    // Starting from mode 1 shows that a game mode without a board leaves the display untouched.
    hud_->SetDispMode(1);
    Aim(STEP_AIM);
    EXPECT_EQ(round_->m_nNextStep, c.disp < 0 ? -1 : STEP_BOARD_VIEW) << c.mode;
    EXPECT_EQ(hud_->m_nDispMode, c.disp < 0 ? 1 : c.disp) << c.mode;
  }
}

// A board opened from an aiming view holds the view still; every way back sets it going again, the
// mission's clock running out under the board too (the golfer's reaction and the retry are watched).
TEST_F(ViewRound, TheViewStandsStillUnderABoardAndMovesAgainOnTheWayBack) {
  CGameMain& r = *round_;
  auto* mgr = GAME_NEW GameCameraMgr;
  r.m_pCameraMgr = mgr;
  g_PadManager.pads[0].buttons[14] = 1;
  for (int step : {STEP_AIM_VIEW_A, STEP_AIM_VIEW_B}) {
    mgr->m_bUpdateCamera = 1;
    Aim(step);
    EXPECT_EQ(r.m_nNextStep, STEP_BOARD_VIEW) << step;
    EXPECT_EQ(mgr->m_bUpdateCamera, 0) << step;
    // The step is called directly, without the round's own step change, so the step to return to
    // is set by hand.
    r.m_nPrevStep = step;
    r.StepBoardView();
    EXPECT_EQ(r.m_nNextStep, step);
    EXPECT_EQ(mgr->m_bUpdateCamera, 1) << step;
  }
  g_PadManager.pads[0].buttons[14] = -5;
  mgr->m_bUpdateCamera = 0;
  r.m_nPrevStep = STEP_AIM_VIEW_A;
  r.StepSpareView();
  EXPECT_EQ(mgr->m_bUpdateCamera, 1);
  // The mission's clock runs out while its window stands over the view.
  CRoundState& round = state_->m_Round;
  round.m_nGameMode = GAMEMODE_MISSION;
  mission_->m_nTimeLimit = 1000;
  round.m_ucGateFlag = 1;
  // Even a single tick takes 16 ms, so 10 ms cannot outlast this frame. The previous step is still
  // the course view, which shows that the retry wins over the normal way back.
  round.m_nGatedValue = 10;
  mgr->m_bUpdateCamera = 0;
  r.m_nNextStep = -1;
  r.StepBoardView();
  EXPECT_EQ(r.m_nNextStep, STEP_MISSION_RETRY);
  EXPECT_EQ(mgr->m_bUpdateCamera, 1);
}

TEST_F(ViewRound, SpareMenuAndBoardStepsReturnToTheirStepWithItsDisplayMode) {
  CGameMain& r = *round_;
  const struct {
    int from, disp;
  } cases[] = {{STEP_AIM, 1}, {STEP_AIM_VIEW_A, 4}, {STEP_AIM_VIEW_B, 4}, {STEP_AIM_COM, 1}};
  for (const auto& c : cases) {
    for (int step : {STEP_SPARE_VIEW, STEP_BOARD_VIEW}) {
      r.m_nPrevStep = c.from;
      r.m_nStep = step;
      r.m_nNextStep = -1;
      // Mode 7 is none of the expected results, so the check proves that the step set the mode
      // itself: 1 for the aiming steps, 4 for the two views.
      hud_->SetDispMode(7);
      if (step == STEP_SPARE_VIEW)
        r.StepSpareView();
      else
        r.StepBoardView();
      EXPECT_EQ(r.m_nNextStep, c.from) << step;
      EXPECT_EQ(hud_->m_nDispMode, c.disp) << step << " from " << c.from;
    }
  }
  // The spare view gives the controller back only to the player's own aiming.
  r.m_nPrevStep = STEP_AIM_VIEW_A;
  r.StepSpareView();
  EXPECT_EQ(GetPadVibration(), 0);
  // Called after the course view left the value at 0, so the 1 can only come from this return to
  // aiming.
  r.m_nPrevStep = STEP_AIM;
  r.StepSpareView();
  EXPECT_EQ(GetPadVibration(), 1);
}

}  // namespace
