// The round's step machine and frame: requests applied at the start of the next frame, the step
// counter's stop, vibration and the load job by step, the objects a frame updates, the exit request,
// the entry by the previous scene and the random warm-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Game/Camera/CamMotion.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Character/Character.h"
#include "Game/Course/Course.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Utillty/PadManager.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Form/TaskList.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"
#include "fixtures/CourseHole.h"

namespace {

class RoundSteps : public RoundTestEnv {};

TEST_F(RoundSteps, ARequestAppliesAtTheStartOfTheNextFrameAndTheLaterOneWins) {
  CGameMain& r = *round_;
  r.m_nStep = STEP_PRE_SHOT;
  r.m_nStepFrame = 37;
  r.RequestStep(STEP_SWING);
  r.RequestStep(STEP_FLIGHT);
  EXPECT_EQ(r.m_nStep, STEP_PRE_SHOT);
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStep, STEP_FLIGHT);
  EXPECT_EQ(r.m_nPrevStep, STEP_PRE_SHOT);
  EXPECT_EQ(r.m_nNextStep, -1);
  EXPECT_EQ(r.m_nStepFrame, 0);
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStepFrame, 1);
  // One diagnostic line per change.
  EXPECT_EQ(CountLines("round: step 13\n"), 1);
  EXPECT_EQ(CountLines("round: step"), 1);
}

TEST_F(RoundSteps, TheStepCounterStopsAt1024Or1025) {
  CGameMain& r = *round_;
  r.m_nStep = STEP_PRE_SHOT;
  r.m_nStepFrame = 0;
  for (int i = 0; i < 2000; ++i) r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStepFrame, 1024);
  g_nFrameStep = 2;
  r.m_nStepFrame = 1023;
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStepFrame, 1025);
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStepFrame, 1025);
  r.RequestStep(STEP_SWING);
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStepFrame, 0);
}

TEST_F(RoundSteps, VibrationFollowsTheAimingStepsAndTheBoards) {
  const struct {
    int step;
    int before, after;
  } cases[] = {
      {STEP_AIM, 0, 1},           {STEP_AIM_COM, 0, 1},     {STEP_AIM_VIEW_A, 0, 1}, {STEP_AIM_VIEW_B, 0, 1},
      {STEP_TRAINING_MENU, 1, 0}, {STEP_SCORE_BOARD, 1, 0}, {STEP_SWING, 0, 0},      {STEP_SWING, 1, 1},
  };
  for (const auto& c : cases) {
    round_->m_nStep = STEP_PRE_SHOT;
    SetPadVibration(c.before);
    round_->RequestStep(c.step);
    round_->ApplyStepRequest();
    EXPECT_EQ(GetPadVibration(), c.after) << c.step;
  }
}

TEST_F(RoundSteps, TheLoadJobRunsInTheLoadingStepsAndWhileAiming) {
  CGameMain& r = *round_;
  CJob* const job = &r.m_LoadJob;
  for (int step : {STEP_ROUND_START, STEP_NEXT_HOLE, STEP_HOLE_WAIT, STEP_ROUND_END, STEP_RESULT_LOAD}) {
    g_JobThread.SetJob(nullptr);
    r.m_nStep = step;
    r.ApplyStepRequest();
    EXPECT_EQ(g_JobThread.GetJob(), job) << step;
  }
  // Aiming: a finished job is taken back to idle, a busy one kept current, an idle one left alone.
  r.m_nStep = STEP_AIM;
  const struct {
    std::uint32_t state, after;
    bool current;
  } cases[] = {
      {JOB_FINISHED, JOB_IDLE, false}, {JOB_PREFETCH, JOB_PREFETCH, true}, {JOB_IDLE, JOB_IDLE, false}};
  for (const auto& c : cases) {
    g_JobThread.SetJob(nullptr);
    r.m_LoadJob.m_nState = c.state;
    r.ApplyStepRequest();
    EXPECT_EQ(r.m_LoadJob.m_nState, c.after) << c.state;
    EXPECT_EQ(g_JobThread.GetJob() == job, c.current) << c.state;
  }
  r.m_nStep = STEP_SWING;
  g_JobThread.SetJob(nullptr);
  r.m_LoadJob.m_nState = JOB_PREFETCH;
  r.ApplyStepRequest();
  EXPECT_EQ(g_JobThread.GetJob(), nullptr);
}

TEST_F(RoundSteps, TwoTicksUpdateTheHoleObjectsTwiceAndTheBallOnceAndALoadingStepNone) {
  CGameMain& r = *round_;
  auto* chara = GAME_NEW CCharacter;
  auto* club = GAME_NEW CountingClub;
  auto* course = GAME_NEW Course;
  auto* pin = GAME_NEW CountingPin;
  auto* tee = GAME_NEW CountingTee;
  auto* marker = GAME_NEW CountingCupMarker;
  auto* ball = GAME_NEW CountingBall;
  auto* fade = GAME_NEW ScreenFade;
  r.m_pChara = chara;
  r.m_pClub = club;
  r.m_pCourse = course;
  r.m_pPin = pin;
  r.m_pTee = tee;
  r.m_pCupMarker = marker;
  r.m_pBall = ball;
  r.m_pFade = fade;
  fade->Start(2, 30, 0, 0);

  r.m_nStep = STEP_PRE_SHOT;
  g_nFrameStep = 2;
  course->m_fSwayPhase = 0.0f;
  r.Update();  // a golfer without its model is passed over
  EXPECT_EQ(club->updates, 2);
  EXPECT_NEAR(course->m_fSwayPhase, 0.3f, 1e-5f);  // 0.15 a tick without wind
  EXPECT_EQ(pin->updates, 2);
  EXPECT_EQ(tee->updates, 2);
  EXPECT_EQ(marker->updates, 2);
  EXPECT_EQ(ball->updates, 1);
  EXPECT_EQ(fade->m_nFrame, 1);

  // While the hole loads only the fade runs.
  r.m_nStep = STEP_HOLE_WAIT;
  r.m_nStepFrame = 0;
  r.Update();
  EXPECT_EQ(club->updates + pin->updates + tee->updates + marker->updates, 8);
  EXPECT_NEAR(course->m_fSwayPhase, 0.3f, 1e-5f);
  EXPECT_EQ(ball->updates, 1);
  EXPECT_EQ(fade->m_nFrame, 2);

  r.m_pChara = nullptr;
  r.m_pClub = nullptr;
  r.m_pCourse = nullptr;
  r.m_pPin = nullptr;
  r.m_pTee = nullptr;
  r.m_pCupMarker = nullptr;
  r.m_pBall = nullptr;
  r.m_pFade = nullptr;
  delete chara;
  for (CPriorityNode* node :
       {static_cast<CPriorityNode*>(club), static_cast<CPriorityNode*>(pin), static_cast<CPriorityNode*>(tee),
        static_cast<CPriorityNode*>(marker), static_cast<CPriorityNode*>(ball)})
    delete node;
  delete course;
  delete fade;
}

// The round's frame runs the game's one task list once: every node once, in priority order (equal
// priorities as inserted), also past a node that leaves the list in its own update; the loading
// steps run none of it.
TEST_F(RoundSteps, AFrameRunsEveryTaskOnce) {
  struct Task : CPriorityNode {
    Task(std::vector<int>* order, int id, bool leave) : order(order), id(id), leave(leave) {}
    void Update() override {
      order->push_back(id);
      if (leave) CPriorityList::Unlink(this);
    }
    std::vector<int>* order;
    int id;
    bool leave;
  };
  std::vector<int> order;
  Task late(&order, 1, false), early(&order, 2, false), leaving(&order, 3, true), alsoLate(&order, 4, false);
  g_TaskList.Insert(&late, 9);
  g_TaskList.Insert(&early, 2);
  g_TaskList.Insert(&leaving, 5);
  g_TaskList.Insert(&alsoLate, 9);
  CGameMain& r = *round_;
  r.m_nStep = STEP_PRE_SHOT;
  g_nFrameStep = 2;  // two ticks of the hole objects, still one pass of the task list
  r.Update();
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
  order.clear();
  r.Update();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 4}));
  order.clear();
  r.m_nStep = STEP_HOLE_WAIT;
  r.m_nStepFrame = 0;
  r.Update();
  EXPECT_TRUE(order.empty());
  for (Task* t : {&late, &early, &alsoLate}) CPriorityList::Unlink(t);
  g_nFrameStep = 1;
}

// A ball that moves one unit down the fairway each frame, as a replayed shot does.
struct RollingBall : CBall {
  void Update() override { m_vPosition.z += 1.0f; }
};

// The course knows where the round's ball is: the round tells it when the ball is placed and after
// each of its steps, so aiming from a ball on the demo hole's fairway starts at the ball, a club's
// distance toward the pin, and not at the origin.
TEST_F(RoundSteps, AimingFromABallOnTheFairwayStartsAtTheBall) {
  fixtures::WriteCourseHole(home_.root() + "/work");
  CGameMain& r = *round_;
  auto* course = GAME_NEW Course;
  course->m_nCourse = 6;
  ASSERT_TRUE(course->Load());
  auto* ball = GAME_NEW RollingBall;
  r.m_pCourse = course;
  r.m_pBall = ball;
  const Vector4 fairway{30.0f, 0.0f, 90.0f, 1.0f};
  ball->SetPosition(fairway);
  r.m_nStep = STEP_PRE_SHOT;
  r.Update();
  const Vector4 at = course->GetBallPosition();
  EXPECT_FLOAT_EQ(at.x, fairway.x);
  EXPECT_FLOAT_EQ(at.z, fairway.z + 1.0f);

  SetRoundCourse(course);
  CRoundState& round = g_pGameState->m_Round;
  round.AimAtTarget();
  const float distance = round.GetClubDistance();
  ASSERT_GT(distance, 1.0f);
  const Vector4 pin = course->GetPinPosition();
  const float dx = round.m_vTarget.x - at.x, dz = round.m_vTarget.z - at.z;
  EXPECT_NEAR(std::hypot(dx, dz), distance, distance * 1e-3f);
  EXPECT_GT(dx * (pin.x - at.x) + dz * (pin.z - at.z), 0.0f);
  SetRoundCourse(nullptr);

  r.m_pCourse = nullptr;
  r.m_pBall = nullptr;
  delete ball;
  delete course;
}

TEST_F(RoundSteps, AChosenExitSceneRequestsTheLeavingStepEveryFrame) {
  CGameMain& r = *round_;
  r.m_nStep = STEP_PRE_SHOT;
  r.m_nSubStep = 7;
  r.Draw();
  EXPECT_EQ(r.m_nNextStep, -1);
  EXPECT_EQ(r.m_nSubStep, 7);
  r.m_nExitScene = SCENE_MAIN_MENU;
  r.Draw();
  EXPECT_EQ(r.m_nNextStep, STEP_EXIT);
  EXPECT_EQ(r.m_nSubStep, 0);
  // The first frame of aiming lets the picture go again.
  g_bSkipDraw = g_bFlipAlways = 1;
  r.m_nExitScene = -1;
  r.m_nStep = STEP_AIM;
  r.m_nStepFrame = 1;
  r.Draw();
  EXPECT_EQ(g_bSkipDraw, 1);
  r.m_nStepFrame = 0;
  r.Draw();
  EXPECT_EQ(g_bSkipDraw, 0);
  EXPECT_EQ(g_bFlipAlways, 0);
}

// The scene the round is entered from sets its background and fade colour: white and colour 1 from
// the story, black and colour 2 from any other; the round fades in over 30 frames from step 0.
TEST_F(RoundSteps, TheStoryEntersWhiteWithFadeColour1AndEveryOtherSceneBlackWith2) {
  struct Scene : CForm {
    void Update() override {}
  } story, logo;
  CGameSystem system;
  g_pGameSystem = &system;
  system.m_pScene[SCENE_SCENARIO] = &story;
  system.m_pScene[SCENE_CORP_LOGO] = &logo;
  const struct {
    CForm* previous;
    std::uint8_t bg;
    int colour;
  } cases[] = {{&story, 255, 1}, {&logo, 0, 2}, {nullptr, 0, 2}};
  for (const auto& c : cases) {
    round_->Init(c.previous);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g_HiG.m_BgColor[k], c.bg) << k;
    ASSERT_NE(round_->m_pFade, nullptr);
    EXPECT_EQ(round_->m_pFade->m_nColorIndex, c.colour);
    EXPECT_EQ(round_->m_pFade->m_nMode, ScreenFade::FADE_TO_CLEAR);
    EXPECT_EQ(round_->m_pFade->m_nLength, 30);
    EXPECT_EQ(round_->m_pFade->m_nFrame, 0);
    EXPECT_EQ(round_->m_nNextStep, STEP_ROUND_START);
    EXPECT_EQ(round_->m_nStepFrame, 0);
    EXPECT_EQ(g_JobThread.GetJob(), &round_->m_LoadJob);
    round_->Term(nullptr);
    EXPECT_EQ(g_JobThread.GetJob(), nullptr);
    EXPECT_EQ(round_->m_pFade, nullptr);
  }
  for (CForm*& scene : system.m_pScene) scene = nullptr;
  g_pGameSystem = nullptr;
}

// The pre-shot view: the course's own intro on course 6, the fly-over on every other course.
TEST(RoundPreShot, TheIntroOnCourseSixAndTheFlyOverElsewhere) {
  const struct {
    int course, camera;
  } cases[] = {{6, CAMERA_COURSE_INTRO}, {0, CAMERA_FLYOVER}, {5, CAMERA_FLYOVER}, {7, CAMERA_FLYOVER}};
  for (const auto& c : cases) EXPECT_EQ(GameMain_PreShotCamera(c.course), c.camera) << c.course;
}

// The pre-shot view runs for at least 15 frames and until the fly-over reports done (or the confirm
// button cuts it short); then the view behind the ball takes over and the player aims: with a
// controller in step 10, without one in step 11.
TEST_F(RoundSteps, ThePreShotViewHandsOverToTheViewBehindTheBallWhenItIsDone) {
  CGameMain& r = *round_;
  auto* mgr = GAME_NEW GameCameraMgr;
  r.m_pCameraMgr = mgr;
  CPlayerState& player = state_->m_Round.GetCurrentPlayer();
  struct {
    std::int16_t pad;
    bool done;
    std::int32_t button;
    int step;
  } const cases[] = {{0, true, -5, STEP_AIM}, {-1, true, -5, STEP_AIM_COM}, {0, false, 1, STEP_AIM}};
  for (const auto& c : cases) {
    player.m_sPad = c.pad;
    g_PadManager.pads[0].buttons[7] = c.button;
    mgr->SetCamera(CAMERA_FLYOVER);
    r.m_nStep = STEP_PRE_SHOT;
    r.m_nNextStep = -1;
    r.m_nSubStep = 7;
    mgr->GetCamera(CAMERA_FLYOVER)->SetDone(c.done);
    r.m_nStepFrame = 14;
    r.StepPreShot();
    EXPECT_EQ(r.m_nNextStep, -1);
    EXPECT_TRUE(mgr->IsCurrent(CAMERA_FLYOVER));
    r.m_nStepFrame = 15;
    r.StepPreShot();
    EXPECT_EQ(r.m_nNextStep, c.step);
    EXPECT_TRUE(mgr->IsCurrent(CAMERA_ADDRESS));
    if (c.step == STEP_AIM_COM) EXPECT_EQ(r.m_nSubStep, 0);
  }
  // Neither done nor confirmed: the view goes on.
  g_PadManager.pads[0].buttons[7] = -5;
  mgr->SetCamera(CAMERA_FLYOVER);
  r.m_nNextStep = -1;
  r.m_nStepFrame = 100;
  r.StepPreShot();
  EXPECT_EQ(r.m_nNextStep, -1);
  EXPECT_TRUE(mgr->IsCurrent(CAMERA_FLYOVER));
  r.m_pCameraMgr = nullptr;
  delete mgr;
}

// The hole-out reaction hands camera 34 the golfer's motion numbers, so the camera asks for the path
// of that motion ("c01_1MM_0.cam" for golfer 0's par or bogey), never the path of motions 0.
TEST_F(RoundSteps, TheHoleOutReactionCameraAsksForThePathOfTheGolfersMotion) {
  CGameMain& r = *round_;
  auto* mgr = GAME_NEW GameCameraMgr;
  auto* chara = GAME_NEW CCharacter;
  r.m_pCameraMgr = mgr;
  r.m_pChara = chara;
  const struct {
    int message;
    const char* path;
  } cases[] = {
      {HOLEOUT_PAR, "c01_102_0.cam"}, {HOLEOUT_BOGEY, "c01_103_0.cam"}, {HOLEOUT_BIRDIE, "c01_101_0.cam"}};
  for (const auto& c : cases) {
    mgr->SetCamera(CAMERA_ADDRESS);
    r.m_nShotMessage = c.message;
    r.m_nStep = STEP_HOLE_OUT_SHOW;
    r.m_nStepFrame = 90;
    r.m_nWork = 4;
    r.StepHoleOutShow();
    ASSERT_TRUE(mgr->IsCurrent(CAMERA_MOTION)) << c.message;
    EXPECT_STREQ(static_cast<CCamMotion*>(mgr->GetCamera(CAMERA_MOTION))->m_szPath, c.path) << c.message;
  }
  mgr->SetCamera(CAMERA_ADDRESS);
  r.m_pChara = nullptr;
  r.m_pCameraMgr = nullptr;
  delete chara;
  delete mgr;
}

int g_nRandCalls = 0;

// The clock's seconds byte is binary-coded decimal, taken as it stands: 0x30 (30 seconds) is 48
// rounds of one rand call and one step of every seed slot.
TEST(RoundRandom, TheSecondsByteCountsTheWarmUpRounds) {
  g_nRandCalls = 0;
  const GameRandSource previous = GameRandSetSource([] { return ++g_nRandCalls; });
  std::uint32_t before[kRandomSeedSlotCount];
  for (int s = 0; s < kRandomSeedSlotCount; ++s) before[s] = g_RandomSeedSlots[s] = 1000u + 7u * s;
  CGameMain::WarmUpRandom(0x30);
  GameRandSetSource(previous);
  EXPECT_EQ(g_nRandCalls, 48);
  for (int s = 0; s < kRandomSeedSlotCount; ++s) {
    std::uint32_t x = before[s];
    for (int i = 0; i < 48; ++i) x = x * 1103515245u + 12345u;
    EXPECT_EQ(g_RandomSeedSlots[s], x) << s;
  }
}

}  // namespace
