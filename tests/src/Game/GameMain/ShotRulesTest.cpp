// The rules of a shot from its set-up to the committed swing: the step after a hole's set-up, the
// four-some ball radii, the stick's dead zone and turning, the inputs' start, the grid spacing, the
// launch arithmetic and its random draws, and what the simulated flight settles in advance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/GameMain/ShotLaunchMath.h"
#include "Game/GameMain/ShotOutcomeRules.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"

namespace {

TEST(ShotSetupRules, AReplayGoesToTheAimSetUpAMissionToItsWindowEveryOtherRoundToThePreShotView) {
  const struct {
    int style, mode, step;
  } cases[] = {{0, GAMEMODE_REPLAY, STEP_AIM_SETUP}, {0, GAMEMODE_MISSION, STEP_MISSION_WINDOW},
               {0, GAMEMODE_STROKE, STEP_PRE_SHOT},  {0, GAMEMODE_TRAINING, STEP_PRE_SHOT},
               {1, GAMEMODE_REPLAY, STEP_PRE_SHOT},  {1, GAMEMODE_MISSION, STEP_PRE_SHOT},
               {1, GAMEMODE_FOURSOME, STEP_PRE_SHOT}};
  for (const auto& c : cases)
    EXPECT_EQ(GameMain_StepAfterShotSetup(c.style, c.mode), c.step) << c.style << c.mode;
}

TEST(ShotSetupRules, ADroppedBallDropsWithItsItemsRadius) {
  EXPECT_FLOAT_EQ(GameMain_DropBallRadius(0), 0.021f);
  EXPECT_FLOAT_EQ(GameMain_DropBallRadius(kBallItemGiant), 0.0418f);
  EXPECT_FLOAT_EQ(GameMain_DropBallRadius(kBallItemSmall), 0.01045f);
  EXPECT_EQ(kBallItemGiant, 59);
  EXPECT_EQ(kBallItemSmall, 60);
}

TEST(AimRules, TheStickTurnsTheAimByTheCubeOnlyBetweenATenthAndThreeTenths) {
  EXPECT_EQ(StickDeadZone(0.2890625f), 0.0f);
  EXPECT_EQ(StickDeadZone(-0.2890625f), 0.0f);
  EXPECT_NEAR(StickDeadZone(0.5f), 0.2967033f, 1e-6f);
  EXPECT_NEAR(StickDeadZone(-0.5f), -0.2967033f, 1e-6f);
  const float step = 0.017453292f;
  const struct {
    float v;
    int frames;
    float turn;
  } cases[] = {{0.1f, 1, 0.0f},
               {-0.1f, 1, 0.0f},
               {0.2f, 1, 0.2f * 0.2f * 0.2f * step},
               {-0.2f, 2, -0.2f * 0.2f * 0.2f * 2.0f * step},
               {0.3f, 1, 0.3f * 0.3f * 0.3f * step},
               {0.31f, 1, 0.0f},
               {-0.9f, 1, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GameMain_AimTurn(c.v, c.frames), c.turn) << c.v;
  // The stick pushed half way lands inside the turning band.
  EXPECT_NE(GameMain_AimTurn(StickDeadZone(0.5f), 1), 0.0f);
}

TEST(AimRules, AReplaySwingsFromFrame150AndTheComputerAfter150TicksWithAReadyPlan) {
  EXPECT_FALSE(GameMain_ReplayInputOn(149));
  EXPECT_TRUE(GameMain_ReplayInputOn(150));
  EXPECT_FALSE(GameMain_ComInputReady(149, true));
  EXPECT_FALSE(GameMain_ComInputReady(150, false));
  EXPECT_TRUE(GameMain_ComInputReady(150, true));
}

TEST(AimRules, TheGridIsSpacedInTheUnitsThePlayerReads) {
  const struct {
    int kind, sub, shotUnit, puttUnit;
    float spacing;
  } cases[] = {{2, 2, 0, 1, 3.6576f}, {2, 2, 1, 1, 4.0f}, {3, 3, 0, 2, 1.8288f}, {3, 3, 0, 1, 2.0f},
               {2, 1, 1, 1, 6.0f},    {2, 5, 1, 1, 3.0f}, {3, 7, 0, 1, 1.0f},    {2, 99, 1, 1, 6.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(GameMain_GridSpacing(c.kind, c.sub, c.shotUnit, c.puttUnit), c.spacing)
        << c.kind << c.sub;
}

TEST(AimRules, TheCentreMessageNamesThePuttOnTheGreen) {
  const struct {
    bool green;
    int strokes, par;
    bool match;
    int standing, message;
  } cases[] = {{false, 2, 4, false, 0, 0}, {true, 3, 4, false, 0, 1}, {true, 2, 4, false, 0, 4},
               {true, 1, 4, false, 0, 3},  {true, 1, 5, false, 0, 2}, {true, 5, 4, false, 0, 0},
               {true, 3, 4, true, 1, 5},   {false, 0, 4, true, 2, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(GameMain_PreShotMessage(c.green, c.strokes, c.par, c.match, c.standing), c.message)
        << c.strokes;
}

TEST(ShotLaunch, ThePutterKeepsThirteenPercentAndAnApproachNeverLaunchesBelowFlat) {
  EXPECT_FLOAT_EQ(ShotPowerFactor(true, 0.0f), 0.13f);
  EXPECT_FLOAT_EQ(ShotPowerFactor(true, 1.0f), 0.87f + 0.13f);
  EXPECT_FLOAT_EQ(ShotPowerFactor(false, 0.5f), 0.5f * 0.93f + 0.07f);
  // An approach whose angle comes out at 0 or below launches flat, and so without backspin.
  EXPECT_EQ(ShotLaunchAngle(-0.1f, 0.5f, 0.5f, 2), 0.0f);
  EXPECT_EQ(ShotLaunchAngle(0.0f, 0.5f, 0.5f, 2), 0.0f);
  EXPECT_EQ(ShotBackSpin(0.9f, ShotLaunchAngle(-0.1f, 0.9f, 0.9f, 2), 1.0f), 0.0f);
  // A short approach swing raises the angle by its own power share, full clubs by the swing ratio.
  EXPECT_FLOAT_EQ(ShotLaunchAngle(0.2f, 0.5f, 1.0f, 2), (0.5f * 1.21f + 1.0f) * 0.2f);
  EXPECT_FLOAT_EQ(ShotLaunchAngle(0.2f, 0.5f, 1.0f, 0), 0.2f);
  // Backspin grows with the power share from 0.8 up.
  EXPECT_FLOAT_EQ(ShotBackSpin(0.5f, 0.3f, 2.0f), std::sin(0.8f * 1.5707964f) * std::sin(0.3f) * 2.0f);
}

TEST(ShotLaunch, TheSlopeTiltsTheLaunchBetweenMinusFortyAndFiveDegrees) {
  const struct {
    float s, launch;
  } cases[] = {{0.1f, 0.04f}, {-0.5f, -0.3f}, {1.0f, 0.08726646f}, {-2.0f, -0.6981317f}, {0.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ShotSlopeClamp(c.s), c.launch) << c.s;
}

TEST(ShotLaunch, ThePredictionAimsWithinACentimetreOnTheGreenAndMakesFourAtMost) {
  EXPECT_FLOAT_EQ(ShotPredictTolerance(2), 0.01f);
  EXPECT_FLOAT_EQ(ShotPredictTolerance(0), 0.1f);
  EXPECT_FLOAT_EQ(ShotPredictTolerance(9), 0.1f);
  EXPECT_EQ(kShotPredictions, 4);
}

TEST(ShotOutcome, ADropMustBeDryLevelAndClearlyNearerTheCup) {
  EXPECT_TRUE(Outcome_DropSurfaceTaken(1, 1.0f));
  EXPECT_TRUE(Outcome_DropSurfaceTaken(8, 0.966f));
  EXPECT_FALSE(Outcome_DropSurfaceTaken(9, 1.0f));  // rough 3
  EXPECT_FALSE(Outcome_DropSurfaceTaken(0, 1.0f));
  EXPECT_FALSE(Outcome_DropSurfaceTaken(24, 1.0f));
  EXPECT_FALSE(Outcome_DropSurfaceTaken(2, 0.965f));
  const Vector4 cup{0, 0, 0, 1}, start{6, 0, 0, 1};
  EXPECT_TRUE(Outcome_DropNearer(cup, start, Vector4{3.9f, 0, 0, 1}));
  EXPECT_FALSE(Outcome_DropNearer(cup, start, Vector4{4, 0, 0, 1}));  // 36 - 16 = 20 exactly
  EXPECT_FALSE(Outcome_DropNearer(cup, start, Vector4{0, 0, 6, 1}));
}

TEST(ShotOutcome, TreesAndHazardsAreUnplayableTheCupBottomNeverAndTheRestIsTried) {
  bool decided = false;
  EXPECT_FALSE(Outcome_UnplayableSurface(17, &decided));
  EXPECT_TRUE(decided);
  for (int surface : {18, 20, 23, 25, 26, 28, 32, 34, 36, 40, 41, 51}) {
    EXPECT_TRUE(Outcome_UnplayableSurface(surface, &decided)) << surface;
    EXPECT_TRUE(decided) << surface;
  }
  for (int surface : {1, 2, 9, 24, 27, 33, 35}) {
    EXPECT_FALSE(Outcome_UnplayableSurface(surface, &decided)) << surface;
    EXPECT_FALSE(decided) << surface;
  }
}

TEST(ShotOutcome, APlayerGivesUpAtThreeTimesParAndALongPuttIsEightMetres) {
  const struct {
    int strokes;
    bool counted, penalty, flagged, giveUp;
  } cases[] = {{11, true, false, false, true}, {10, true, false, false, false},
               {10, true, true, false, true},  {9, true, true, false, false},
               {10, true, false, true, true},  {11, false, false, false, false},
               {12, false, false, false, true}};
  for (const auto& c : cases)
    EXPECT_EQ(Outcome_GiveUp(c.strokes, 4, c.counted, c.penalty, c.flagged), c.giveUp) << c.strokes;
  EXPECT_TRUE(Outcome_LongPutt(8.0f));
  EXPECT_FALSE(Outcome_LongPutt(7.99f));
}

class ShotRound : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    g_pGameState->m_Round.m_ucHole = 0;
    g_pGameState->m_aHole[0].m_ucPar = 4;
  }
  void TearDown() override {
    g_JobThread.SetJob(nullptr);
    // The drawing set-up calls this before the round exists.
    if (round_) round_->m_LoadJob.m_nState = JOB_IDLE;
    RoundTestEnv::TearDown();
  }
};

// The lie power takes the first draw of seed slot 0 and the direction error the second, nothing
// else draws: a replay that restores the slot lands the same ball.
TEST_F(ShotRound, TheShotErrorsDrawLiePowerThenDirectionFromSeedSlotZero) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  round.GetCurrentPlayer().m_sPad = 0;
  g_RandomSeedSlots[kShotErrorSlot] = 1;
  const std::uint32_t other = g_RandomSeedSlots[1];
  r.DrawShotErrors();
  // The generator's first two values from seed 1.
  EXPECT_FLOAT_EQ(r.m_fLiePower, ShotLieDraw(state_->CalcLieRateA(), state_->CalcLieRateB(), 16838));
  EXPECT_FLOAT_EQ(r.m_fDirError, ShotDirDraw(ShotDirErrorRange(round), 5758));
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot],
            1u * 1103515245u * 1103515245u + 12345u * 1103515245u + 12345u);
  EXPECT_EQ(g_RandomSeedSlots[1], other);
  // The draws span their ranges: A/100 .. B/100 and -e .. e.
  EXPECT_FLOAT_EQ(ShotLieDraw(40, 90, 0), 0.4f);
  EXPECT_NEAR(ShotLieDraw(40, 90, 32767), 0.9f, 1e-4f);
  EXPECT_FLOAT_EQ(ShotDirDraw(0.2f, 0), -0.1f);
  EXPECT_NEAR(ShotDirDraw(0.2f, 32767), 0.1f, 1e-5f);
  // A computer golfer's errors come from its plan: nothing is drawn.
  round.GetCurrentPlayer().m_sPad = -1;
  g_RandomSeedSlots[kShotErrorSlot] = 7;
  r.DrawShotErrors();
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot], 7u);
}

TEST_F(ShotRound, ThePutterLaunchesWithThirteenPercentOfItsSpeedAtNoPower) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  round.m_nClub = 13;
  round.m_nClubKind = 3;
  Vector4 velocity{};
  float spin = -1.0f;
  r.CalcLaunch(&velocity, &spin, 0.0f, true);
  const float a =
      round.GetLaunchAngle() * static_cast<float>(round.GetCurrentPlayer().CalcHeightParam()) * 0.01f;
  const float h = std::cos(a) * (round.GetClubBallSpeed() * 0.016666668f) * 0.13f;
  EXPECT_NEAR(std::hypot(velocity.x, velocity.z), h, h * 1e-5f + 1e-7f);
  EXPECT_EQ(velocity.w, 1.0f);
}

// Where the next player differs, the background job prefetches that player's golfer, animations,
// club set and effects; else it loads only the reaction voice.
TEST_F(ShotRound, TheOutcomePrefetchesTheNextPlayerOrOnlyTheReactionVoice) {
  CGameMain& r = *round_;
  std::unique_ptr<CBall> owned(GAME_NEW CBall);
  CBall& ball = *owned;
  r.m_pBall = &ball;
  // Two players, the second still on the tee: the turn order hands it the next shot.
  CRoundState& round = state_->m_Round;
  round.m_ucPlayerCount = 2;
  round.m_ucTurnPos = 0;
  round.m_aucTurnOrder[0] = 0;
  round.m_aucTurnOrder[1] = 1;
  state_->m_aPlayer[1].m_ucOnTee = 1;
  r.m_nActivePlayer = 0;
  r.PredictShotOutcome();
  ASSERT_EQ(r.m_LoadList.m_nCount, 5);
  const std::int16_t ids[] = {2, 6, 24, 34, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.m_LoadList.m_aEntry[i].m_sId, ids[i]) << i;
  EXPECT_EQ(r.m_LoadJob.m_nState, JOB_PREFETCH);
  EXPECT_EQ(r.m_nPrefetchPlayer, 1);
  EXPECT_EQ(r.m_nNextPlayer, 1);
  // Alone on the hole: nobody else to prefetch.
  round.m_ucPlayerCount = 1;
  r.m_LoadJob.m_nState = JOB_IDLE;
  r.PredictShotOutcome();
  EXPECT_EQ(r.m_LoadJob.m_nState, JOB_REACTION_VOICE);
  EXPECT_EQ(r.m_nNextPlayer, -1);
  g_JobThread.SetJob(nullptr);
  r.m_pBall = nullptr;
}

// A ball out of bounds gets no drop point even when it also went into water; a water ball whose
// drop search finds nothing keeps the record's earlier distance.
TEST_F(ShotRound, OutOfBoundsNeverDropsAndAWaterBallWithoutADropKeepsTheEarlierDistance) {
  CGameMain& r = *round_;
  std::unique_ptr<CBall> owned(GAME_NEW CBall);
  CBall& ball = *owned;
  r.m_pBall = &ball;
  ball.m_bInWater = 1;
  ASSERT_NE(ball.m_Info.Record(ball, false), nullptr);
  CPlayerState& player = state_->m_Round.GetCurrentPlayer();
  for (bool ob : {true, false}) {
    ball.m_Info.m_usResultFlags = ob ? BALLRESULT_OB : 0;
    r.m_pDropPoint->m_fDistance = 42.0f;
    r.m_pDropPoint->m_vDrop = Vector4{1, 2, 3, 1};
    player.m_fPinDistance = 100.0f;
    r.PredictShotOutcome();
    EXPECT_EQ(r.m_pDropPoint->m_vDrop.x, DropPoint::kNone) << ob;
    if (!ob) EXPECT_EQ(player.m_fPinDistance, 42.0f);
  }
  g_JobThread.SetJob(nullptr);
  r.m_pBall = nullptr;
}

// Giving up at three times par ends the player's hole, except in training and test play.
TEST_F(ShotRound, AGiveUpHolesThePlayerOutExceptInTrainingAndTestPlay) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  for (int mode : {GAMEMODE_STROKE, GAMEMODE_TRAINING, GAMEMODE_TESTPLAY}) {
    round.m_nPlayStyle = 0;
    round.m_nGameMode = mode;
    player.m_asStrokes[0] = 11;
    player.m_ucCounting = 1;
    player.m_ucHoledOut = 0;
    r.PredictShotOutcome();
    EXPECT_EQ(r.m_bGiveUp, mode == GAMEMODE_STROKE) << mode;
    EXPECT_EQ(player.m_ucHoledOut != 0, mode == GAMEMODE_STROKE) << mode;
  }
  g_JobThread.SetJob(nullptr);
}

// The swing hand-over holds the picture for exactly five frames, then simulates and predicts the
// shot once and asks for the swing step.
TEST_F(ShotRound, TheHandOverHoldsFiveFramesThenCommitsTheShotOnce) {
  CGameMain& r = *round_;
  std::unique_ptr<CBall> owned(GAME_NEW CBall);
  CBall& ball = *owned;
  r.m_pBall = &ball;
  CRoundState& round = state_->m_Round;
  round.GetCurrentPlayer().m_sPad = 0;
  round.m_ucShotInputFlag = 1;
  g_RandomSeedSlots[kShotErrorSlot] = 1;
  r.m_nStep = STEP_AIM;
  r.m_nStepFrame = 4;
  int held = 0;
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(r.m_nNextStep, -1) << frame;
    r.StepAim();
    held += g_bFlipAlways != 0 || r.m_nNextStep == STEP_SWING;
  }
  EXPECT_EQ(held, 5);
  EXPECT_EQ(r.m_nNextStep, STEP_SWING);
  EXPECT_EQ(g_bFlipAlways, 0);
  // One simulation: two draws from slot 0.
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot],
            1u * 1103515245u * 1103515245u + 12345u * 1103515245u + 12345u);
  EXPECT_EQ(r.m_LoadJob.m_nState, JOB_REACTION_VOICE);
  g_JobThread.SetJob(nullptr);
  r.m_pBall = nullptr;
}

// The committed shot is settled in advance except a mission's putt or off-centre shot, which is judged
// where it stops; in stroke play and tournaments a dead-centre shot that is no putt counts once.
TEST_F(ShotRound, TheHandOverPredictsAllButAMissionsPuttOrOffCentreShotAndCountsCentreImpacts) {
  CGameMain& r = *round_;
  std::unique_ptr<CBall> owned(GAME_NEW CBall);
  r.m_pBall = owned.get();
  CRoundState& round = state_->m_Round;
  round.GetCurrentPlayer().m_sPad = 0;
  const struct {
    int mode, kind, grade;
    bool predicted;
    int counted;
  } cases[] = {{GAMEMODE_STROKE, 0, 0, true, 1},   {GAMEMODE_STROKE, 3, 0, true, 0},
               {GAMEMODE_STROKE, 0, 1, true, 0},   {GAMEMODE_TOURNAMENT, 0, 0, true, 1},
               {GAMEMODE_TRAINING, 0, 0, true, 0}, {GAMEMODE_MISSION, 0, 0, true, 0},
               {GAMEMODE_MISSION, 0, 2, false, 0}, {GAMEMODE_MISSION, 3, 0, false, 0}};
  for (const auto& c : cases) {
    round.m_nPlayStyle = 0;
    round.m_nGameMode = c.mode;
    round.m_nClubKind = c.kind;
    round.m_nAccuracyClass = c.grade;
    round.m_nCentreImpacts = 0;
    round.m_ucShotInputFlag = 1;
    r.m_LoadJob.m_nState = JOB_IDLE;
    r.m_nStep = STEP_AIM;
    r.m_nNextStep = -1;
    r.m_nStepFrame = 4;
    for (int frame = 0; frame < 5; ++frame) r.StepAim();
    ASSERT_EQ(r.m_nNextStep, STEP_SWING) << c.mode;
    EXPECT_EQ(r.m_LoadJob.m_nState != JOB_IDLE, c.predicted) << c.mode << " " << c.kind << " " << c.grade;
    EXPECT_EQ(round.m_nCentreImpacts, c.counted) << c.mode << " " << c.kind << " " << c.grade;
    g_JobThread.SetJob(nullptr);
  }
  r.m_pBall = nullptr;
}

// Step 10 turns the aim by the stick's second value after the dead zone, cubed, each frame tick.
TEST_F(ShotRound, AimingTurnsByTheStickAndRemembersTheAngle) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  round.GetCurrentPlayer().m_sPad = 0;
  round.m_Shot.m_fAimAngle = 0.5f;
  r.m_nStep = STEP_AIM;
  r.m_nStepFrame = 10;
  r.m_nClubIndex = round.m_nClub;
  CPad& pad = g_PadManager.pads[0];
  for (float& a : pad.analog) a = 0.0f;
  pad.analog[2] = 0.5f;
  r.StepAim();
  const float v = StickDeadZone(0.5f);
  EXPECT_FLOAT_EQ(round.m_Shot.m_fAimAngle, 0.5f - v * v * v * 1.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(r.m_fAimAngle, round.m_Shot.m_fAimAngle);
  EXPECT_EQ(r.m_nNextStep, -1);
  // Beyond three tenths the aim stays: that deflection opens the course view.
  pad.analog[2] = 0.9f;
  const float before = round.m_Shot.m_fAimAngle;
  r.StepAim();
  EXPECT_FLOAT_EQ(round.m_Shot.m_fAimAngle, before);
  EXPECT_EQ(r.m_nNextStep, STEP_AIM_VIEW_A);
  pad.analog[2] = 0.0f;
}

// The computer golfer waits 150 frame ticks, and then for its plan, before its input is enabled.
TEST_F(ShotRound, TheComputerGolfersInputWaitsFor150TicksAndItsPlan) {
  CGameMain& r = *round_;
  auto* inputs = GAME_NEW CShotInputMgr;
  inputs->Init();
  r.m_pShotInputMgr = inputs;
  r.m_nStep = STEP_AIM_COM;
  r.m_nSubStep = 0;
  r.m_bComPlanReady = 1;
  int ticks = 0;
  while (!inputs->GetActive()->m_bEnabled && ticks < 400) {
    r.StepAimCom();
    ++ticks;
  }
  EXPECT_EQ(ticks, 151);
  inputs->GetActive()->SetEnabled(false);
  r.m_bComReleased = 0;
  r.m_bComPlanReady = 0;
  for (int i = 0; i < 10; ++i) r.StepAimCom();
  EXPECT_FALSE(inputs->GetActive()->m_bEnabled);
  r.m_bComPlanReady = 1;
  r.StepAimCom();
  EXPECT_TRUE(inputs->GetActive()->m_bEnabled);
  r.m_pShotInputMgr = nullptr;
  delete inputs;
}

// A course of flat strips across z: water from 5 to 20, rough 3 from 21 to 22.3, fairway elsewhere;
// the cup at the origin.
struct StripCourse : Course {
  StripCourse() { m_vPinPos = Vector4{0, 0, 0, 1}; }
  bool TestFaces(const CSegment& segment, CCollisionResult& result) override {
    const float z = segment.m_start.z;
    result.m_contact = Vector4{segment.m_start.x, 0.0f, z, 1.0f};
    result.m_normal = Vector4{0.0f, 1.0f, 0.0f, 0.0f};
    result.m_hasColour = 0;
    result.m_distance = 0.5f;
    result.m_attribute = z >= 5.0f && z <= 20.0f ? 24 : (z >= 21.0f && z <= 22.3f ? 9 : 4);
    return true;
  }
  bool IsOB(const Vector4&) override { return false; }
};

// A ball played from 60 m that stops in the water: the search along the flight closes in on the
// water's dry edge, steps 2 m away from the cup, refuses the rough 3 there and takes the fairway
// half a metre further out.
TEST_F(ShotRound, AWaterBallIsDroppedAtTheDryEdgeAwayFromTheCupPastRoughThree) {
  CGameMain& r = *round_;
  std::unique_ptr<StripCourse> course(GAME_NEW StripCourse);
  std::unique_ptr<CBall> ball(GAME_NEW CBall);
  r.m_pCourse = course.get();
  r.m_pBall = ball.get();
  ball->m_Info.m_vStart = Vector4{0, 0, 60, 1};
  ball->m_Info.m_nResultAttribute = 24;
  ball->m_bInWater = 1;
  ASSERT_NE(ball->m_Info.Record(*ball, false), nullptr);
  r.m_pDropPoint->m_vStop = Vector4{0, 0, 10, 1};
  r.PredictShotOutcome();
  const Vector4 drop = r.m_pDropPoint->m_vDrop;
  // The edge found at z = 20.009765625, then 2 m out (rough 3), then 0.5 m more.
  EXPECT_FLOAT_EQ(drop.z, 20.009765625f + 2.0f + 0.5f);
  EXPECT_FLOAT_EQ(drop.y, 0.001f);
  EXPECT_EQ(r.m_pDropPoint->m_nDropSurface, 4);
  EXPECT_FALSE(r.m_bUnplayable);
  EXPECT_FLOAT_EQ(state_->m_Round.GetCurrentPlayer().m_fPinDistance, drop.z);
  EXPECT_FLOAT_EQ(r.m_pDropPoint->m_fDistance, drop.z);

  // Played from the cup's side the dry edge lies toward the cup, and every probe away from it lands
  // in the water: no drop point after four.
  ball->m_Info.m_vStart = Vector4{0, 0, -60, 1};
  r.m_pDropPoint->m_vStop = Vector4{0, 0, 10, 1};
  r.FindDropPoint();
  EXPECT_EQ(r.m_pDropPoint->m_vDrop.x, DropPoint::kNone);
  // A spot not clearly nearer the cup than the shot's start is no drop either.
  ball->m_Info.m_vStart = Vector4{0, 0, 22.7f, 1};
  r.m_pDropPoint->m_vStop = Vector4{0, 0, 10, 1};
  r.FindDropPoint();
  EXPECT_EQ(r.m_pDropPoint->m_vDrop.x, DropPoint::kNone);
  g_JobThread.SetJob(nullptr);
  r.m_pBall = nullptr;
  r.m_pCourse = nullptr;
}

// The committed shot's launch from a fixed state and seed: the values a replay must reproduce bit
// for bit. A change here changes every recorded replay.
TEST_F(ShotRound, TheLaunchOfAFixedShotIsItsGoldenTrace) {
  CGameMain& r = *round_;
  std::unique_ptr<CBall> ball(GAME_NEW CBall);
  r.m_pBall = ball.get();
  CRoundState& round = state_->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  player.m_sPad = 0;
  player.m_vBallPos = Vector4{0, 0, 0, 1};
  round.m_nClub = 0;
  round.m_nClubKind = 0;
  round.m_nSubKind = 4;
  round.m_Shot.m_fPowerRatio = 1.0f;
  round.m_Shot.SetAimAngle(0.25f);
  g_RandomSeedSlots[kShotErrorSlot] = 12345;
  r.SimulateShot();
  EXPECT_EQ(r.m_vShotVelocity.x, 0x1.58ab48p-2f);
  EXPECT_EQ(r.m_vShotVelocity.y, 0x1.07e91ep-3f);
  EXPECT_EQ(r.m_vShotVelocity.z, 0x1.4fd7aap+0f);
  EXPECT_EQ(r.m_vShotVelocity.w, 1.0f);
  EXPECT_EQ(r.m_fShotBackSpin, 0x1.129c8cp-3f);
  EXPECT_EQ(r.m_fLiePower, 0x1.fe3c06p-1f);
  EXPECT_EQ(round.m_fLiePower, r.m_fLiePower);
  EXPECT_EQ(r.m_fDirError, 0.0f);
  // Two draws from slot 0, nothing else.
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot], 2802067423u);
  // The ball is back at its lie for the swing.
  EXPECT_EQ(ball->m_vPosition.x, 0.0f);
  EXPECT_EQ(ball->m_vPosition.z, 0.0f);
  r.m_pBall = nullptr;
}

// Level ground at one height everywhere.
struct LevelCourse : Course {
  float height = 0.0f;
  bool TestFaces(const CSegment& segment, CCollisionResult& result) override {
    result.m_contact = Vector4{segment.m_start.x, height, segment.m_start.z, 1.0f};
    result.m_normal = Vector4{0, 1, 0, 0};
    result.m_distance = 0.5f;
    return true;
  }
};

float Elevation(const Vector4& v) { return std::atan2(v.y, std::hypot(v.x, v.z)); }

// The ground half a metre behind the ball tilts a later stroke's launch, by 0.6 of a rise and 0.4 of
// a fall and never beyond -40 or 5 degrees; a first stroke and the putter launch as on the flat.
TEST_F(ShotRound, TheGroundBehindTheBallTiltsALaterStrokeWithinMinusFortyAndFiveDegrees) {
  CGameMain& r = *round_;
  std::unique_ptr<LevelCourse> course(GAME_NEW LevelCourse);
  r.m_pCourse = course.get();
  CRoundState& round = state_->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  player.m_vBallPos = Vector4{0, 0, 0, 1};
  round.m_nClubKind = 0;
  round.m_Shot.m_fPowerRatio = 1.0f;
  const struct {
    int club, strokes;
    float height, tilt;
  } cases[] = {{0, 1, -5.0f, 0.6981317f}, {0, 1, 1.0f, -0.08726646f},
               {0, 1, -0.021f, 0.0f},     {0, 0, -5.0f, 0.0f},
               {13, 1, -5.0f, 0.0f},      {5, 2, -0.2f, -ShotSlopeClamp(-std::atan2(0.179f, 0.5f))}};
  for (const auto& c : cases) {
    round.m_nClub = c.club;
    player.m_asStrokes[0] = static_cast<std::int16_t>(c.strokes);
    course->height = c.height;
    Vector4 flat{}, tilted{};
    float spin = 0.0f;
    r.CalcLaunch(&flat, &spin, 1.0f, false);
    r.CalcLaunch(&tilted, &spin, 1.0f, true);
    EXPECT_NEAR(Elevation(tilted) - Elevation(flat), c.tilt, 2e-6f) << c.club << " " << c.height;
  }
  r.m_pCourse = nullptr;
}

}  // namespace
