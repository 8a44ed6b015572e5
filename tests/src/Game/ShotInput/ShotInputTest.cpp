// The stick kind's gauge and gesture, its club, spin and shot-kind buttons, the computer golfer's
// turn and gauge, and the manager's one kind in the task list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/ShotInput/ShotInputCpu.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Lib/Form/TaskList.h"
#include "ShotInputFixture.h"

namespace {

class StickInput : public ShotInputFixture {
 protected:
  void SetUp() override {
    ShotInputFixture::SetUp();
    input_.Reset();
    input_.SetEnabled(true);
    Frame(0.0f, 0.0f);  // centred once: armed
  }
  void Frame(float x, float y) {
    Stick(x, y);
    input_.Update();
  }
  // Held back for n frames.
  void Back(int n) {
    for (int i = 0; i < n; ++i) Frame(0.0f, -1.0f);
  }

  CShotInput input_;
};

struct GestureCase {
  float a[2], b[2], c[2];
  float angle;
};

TEST_F(StickInput, TheGestureAngleOfTheThreePointsSetsTheDoneByteAndEvaluatesTheSwing) {
  const GestureCase cases[] = {
      {{0, -127}, {20, 127}, {20, 50}, 0.1561975f},
      {{0, -127}, {0, 127}, {-30, -10}, 0.2319682f},
      {{10, -127}, {-20, 127}, {-20, 100}, -0.2347755f},
  };
  for (const GestureCase& g : cases) {
    Round().m_ucShotInputFlag = 0;
    Round().m_nAccuracyClass = 99;
    for (int i = 0; i < 2; ++i) {
      input_.m_afA[i] = g.a[i];
      input_.m_afB[i] = g.b[i];
      input_.m_afC[i] = g.c[i];
    }
    input_.EvaluateGesture();
    EXPECT_NEAR(input_.m_fGestureAngle, g.angle, 1e-6f);
    EXPECT_FLOAT_EQ(Round().m_Shot.m_fGestureAngle, input_.m_fGestureAngle);
    EXPECT_EQ(Round().m_ucShotInputFlag, 1);
    EXPECT_NE(Round().m_nAccuracyClass, 99);
  }
}

TEST_F(StickInput, HeldBackTheGaugeRisesFallsCancelsAtZeroAndResetsThirtyFramesLater) {
  Back(1);
  EXPECT_FLOAT_EQ(input_.m_fPower, 0.018f);
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fPowerRatio, 0.018f);
  EXPECT_FLOAT_EQ(input_.m_afA[1], -127.0f);
  int frames = 1;
  while (!input_.m_bFalling && frames < 100) {
    Back(1);
    ++frames;
  }
  EXPECT_EQ(frames, 56);
  EXPECT_FLOAT_EQ(input_.m_fPower, 1.0f);
  Back(1);
  EXPECT_NEAR(input_.m_fPower, 1.0f - 0.018f, 1e-6f);
  while (!input_.m_bCancelled && frames < 200) {
    Back(1);
    ++frames;
  }
  ASSERT_TRUE(input_.m_bCancelled);
  EXPECT_EQ(input_.m_fPower, 0.0f);
  Back(29);
  EXPECT_TRUE(input_.m_bCancelled);
  Back(1);
  EXPECT_FALSE(input_.m_bCancelled);
  EXPECT_EQ(input_.m_afA[1], 0.0f);
  EXPECT_EQ(input_.m_afB[1], -127.0f);
  EXPECT_FALSE(input_.m_bDone);
}

TEST_F(StickInput, TheForwardSwingKeepsThePowerWhenFullWithinFiveFramesElseResetsOrEnds) {
  struct Case {
    const char* what;
    std::vector<float> forward;
    bool done;
    bool keeps;
  };
  const Case cases[] = {
      {"full at the fifth frame", {0.4f, 0.6f, 0.7f, 0.8f, 1.0f}, true, true},
      {"too slow", {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}, false, false},
      {"pulled back", {0.8f, 0.5f}, false, false},
      {"dropped below 42", {0.8f, 0.2f}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input_.Reset();
    Frame(0.0f, 0.0f);
    Back(20);
    const float power = input_.m_fPower;
    ASSERT_NEAR(power, 0.36f, 1e-5f);
    for (float y : c.forward) Frame(0.0f, y);
    EXPECT_EQ(input_.m_bDone != 0, c.done);
    EXPECT_EQ(Round().m_ucShotInputFlag != 0, c.done);
    if (c.keeps)
      EXPECT_FLOAT_EQ(input_.m_fPower, power);
    else
      EXPECT_EQ(input_.m_fPower, 0.0f);
  }
}

TEST_F(StickInput, StickValuesBelowTheFloorReadZeroAndPointsAreTruncated) {
  const struct {
    float v;
    float point;
  } cases[] = {{0.14f, 0.0f}, {0.15f, 19.0f}, {-0.15f, -19.0f}, {1.0f, 127.0f}};
  for (const auto& c : cases) {
    input_.Reset();
    input_.m_bArmed = 1;
    Frame(c.v, 0.0f);
    EXPECT_EQ(input_.m_afS[0], c.point) << c.v;
  }
}

TEST_F(StickInput, TheStickAloneDoesNothingUntilCentredAndNothingWhenDisabled) {
  input_.Reset();
  Back(3);
  EXPECT_EQ(input_.m_fPower, 0.0f);
  Frame(0.0f, 0.0f);
  Back(1);
  EXPECT_FLOAT_EQ(input_.m_fPower, 0.018f);
  input_.SetEnabled(false);
  Back(3);
  EXPECT_FLOAT_EQ(input_.m_fPower, 0.018f);
}

TEST_F(StickInput, OnTheGreenThePutterItsPuttKindByPinDistanceAndNoSpin) {
  Player().m_nAttribute = 2;
  const struct {
    float distance;
    int subKind;
  } cases[] = {{35.0f, 4}, {30.0f, 4}, {25.0f, 5}, {10.0f, 6}, {9.9f, 7}};
  for (const auto& c : cases) {
    Round().m_nClub = 3;
    Round().m_nClubKind = 0;
    Round().m_nSubKind = 0;
    Round().m_Shot.m_fSideSpin = 0.5f;
    Player().m_fPinDistance = c.distance;
    g_PadManager.pads[0].analog[4] = 1.0f;  // spin button held
    Frame(0.0f, 0.0f);
    EXPECT_EQ(Round().m_nClub, 13);
    EXPECT_EQ(Round().m_nClubKind, 3);
    EXPECT_EQ(Round().m_nSubKind, c.subKind) << c.distance;
    EXPECT_EQ(Round().m_Shot.m_fSideSpin, 0.0f);
    EXPECT_EQ(Round().m_Shot.m_fTopSpin, 0.0f);
  }
  // Off the green again the saved kind comes back.
  Player().m_nAttribute = 1;
  Round().m_nClub = 5;
  Frame(0.0f, 0.0f);
  EXPECT_EQ(Round().m_nClubKind, 0);
}

TEST_F(StickInput, DirectionButtonsAddSpinAndLetItGoBack) {
  g_PadManager.pads[0].analog[4] = 0.5f;  // right
  Frame(0.0f, 0.0f);
  Frame(0.0f, 0.0f);
  Frame(0.0f, 0.0f);
  EXPECT_EQ(Round().m_Shot.m_fSideSpin, 1.0f);
  g_PadManager.pads[0].analog[4] = 0.0f;
  g_PadManager.pads[0].analog[6] = 0.25f;  // up: backspin
  Frame(0.0f, 0.0f);
  EXPECT_EQ(Round().m_Shot.m_fSideSpin, 0.0f);
  EXPECT_EQ(Round().m_Shot.m_fTopSpin, -0.25f);
}

class ComputerInput : public ShotInputFixture {
 protected:
  void SetUp() override {
    ShotInputFixture::SetUp();
    input_.ResetState();
    input_.SetEnabled(true);
  }
  CShotInputCpu input_;
};

TEST_F(ComputerInput, TurnsHalfADegreeAFrameThenSnapsAndOnlyThenRunsTheGauge) {
  const float spin[2] = {0.0f, 0.0f};
  input_.SetTarget(spin, 0.1f, 0.1f, 0);
  input_.Update();
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fAimAngle, 0.008726646f);
  EXPECT_EQ(input_.m_fPower, 0.0f);
  for (int i = 1; i < 11; ++i) input_.Update();
  EXPECT_NEAR(Round().m_Shot.m_fAimAngle, 11 * 0.008726646f, 1e-6f);
  EXPECT_FALSE(input_.IsAimAtTarget());
  EXPECT_EQ(input_.m_fPower, 0.0f);
  input_.Update();  // 0.0040 left: snaps, then the first gauge step
  EXPECT_TRUE(input_.IsAimAtTarget());
  EXPECT_FLOAT_EQ(input_.m_fPower, 0.018f);
  int frames = 0;
  while (!input_.m_bDone && frames < 50) {
    input_.Update();
    ++frames;
  }
  // Six steps pass 0.1; the next frame swings forward and ends the gesture.
  EXPECT_EQ(frames, 6);
  EXPECT_NEAR(input_.m_fPower, 0.108f, 1e-6f);
  EXPECT_EQ(Round().m_ucShotInputFlag, 1);
  EXPECT_EQ(input_.m_afA[1], -127.0f);
  EXPECT_EQ(input_.m_afB[1], 127.0f);
}

TEST_F(ComputerInput, TheGaugeStepIgnoresTheFrameStepAndAZeroTargetKeepsPowerZero) {
  const float spin[2] = {0.5f, 0.0f};
  input_.SetTarget(spin, 0.0f, 0.0f, 0);
  input_.Update();
  EXPECT_EQ(input_.m_fPower, 0.0f);
  EXPECT_EQ(Round().m_Shot.m_fSideSpin, 0.5f);
  Round().m_Shot.m_fTopSpin = 0.2f;
  input_.Update();
  EXPECT_NEAR(Round().m_Shot.m_fTopSpin, 0.05f, 1e-6f);
  input_.ClearTarget();
  EXPECT_FALSE(input_.m_bEnabled);
}

TEST(ShotInputMgr, KeepsExactlyTheCurrentKindInTheTaskList) {
  if (!GetMainHeap()) InitMemory();
  auto inList = [](const CShotInput* input) {
    for (const CPriorityNode* n = g_TaskList.GetFirst(); n && n != g_TaskList.GetEnd(); n = n->m_pNext)
      if (n == input) return true;
    return false;
  };
  {
    CShotInputMgr mgr;
    EXPECT_EQ(CShotInputMgr::GetCurrent(), &mgr);
    ASSERT_EQ(mgr.GetActive()->GetKind(), CShotInputMgr::KIND_STICK);
    EXPECT_TRUE(inList(mgr.GetActive()));
    for (int kind : {2, 1, 1, 0, 7}) {
      mgr.SelectInput(kind);
      const int expected = kind == 7 ? 0 : kind;
      EXPECT_EQ(mgr.GetActive()->GetKind(), expected);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(inList(mgr.GetInput(k)), k == expected) << kind << " " << k;
    }
  }
  EXPECT_EQ(CShotInputMgr::GetCurrent(), nullptr);
  EXPECT_EQ(g_TaskList.GetFirst(), g_TaskList.GetEnd());
}

}  // namespace
