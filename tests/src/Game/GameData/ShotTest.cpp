// Club distances and choice, the swing evaluation, spread, curve, spin, angles, aim and lie rates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameData/RoundCourse.h"
#include "ScriptedRand.h"

namespace {

// Pi / 180, for expected angles given in degrees; the round state keeps them in radians.
constexpr float kDegToRad = 0.017453292f;

// A course of planes and walls: rays hit ground of a fixed normal; lines to the blocked points are
// not clear.
class FakeCourse : public IRoundCourse {
 public:
  // Straight ahead along +z, which is aim angle 0. The distance the shot code compares is the
  // player's m_fPinDistance, which each test sets separately.
  Vector4 pin{0.0f, 0.0f, 400.0f, 1.0f};
  Vector4 ball{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<Vector4> points;
  std::vector<int> blocked;  // route points behind a wall
  bool ground = true;
  Vector4 normal{0.0f, 1.0f, 0.0f, 0.0f};
  // A log of the calls in order, so that tests can check which lines were asked for and at what
  // height.
  std::vector<std::pair<Vector4, Vector4>> rays, lines;

  Vector4 GetPinPosition() override { return pin; }
  Vector4 GetTeePosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  Vector4 GetBallPosition() override { return ball; }
  int GetPointCount() override { return static_cast<int>(points.size()); }
  Vector4 GetPoint(int i) override { return points[i]; }
  bool CastRay(const Vector4& from, const Vector4& to, Vector4* n) override {
    // Logged before the result is known, so a ray that misses is counted too. On a miss the
    // caller's normal stays unwritten.
    rays.emplace_back(from, to);
    if (ground) *n = normal;
    return ground;
  }
  bool IsLineClear(const Vector4& from, const Vector4& to) override {
    lines.emplace_back(from, to);
    for (int i : blocked) {
      // Height is left out of the comparison because the tested line ends above the route point.
      // The exact comparison works because x and z arrive unchanged.
      if (to.x == points[i].x && to.z == points[i].z) return false;
    }
    return true;
  }
  bool GetGroundHeight(const Vector4&, float*) override { return false; }
};

class ShotTest : public GameStateTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the game state that Player(), Save() and Round() refer to.
    GameStateTest::SetUp();
    CPlayerState& p = Player();
    p.m_sCharaId = 0;
    // Empties the item slots so that no club set or bonus enters the hand-computed numbers. A full
    // gauge and power ratio 1 likewise make the club's nominal distance the baseline.
    for (int16_t& item : p.m_asItem) item = 0;
    p.m_nLie = 1;
    p.m_nAttribute = 1;
    p.m_fGauge = 100.0f;
    p.m_fGaugeMax = 100.0f;
    p.m_fPinDistance = 400.0f;
    Save().m_Options.m_ucShotUnit = 1;  // metres
    Save().m_Options.m_ucPuttUnit = 1;
    Round().m_cCurPlayer = 0;
    Round().m_nClub = 0;
    Round().m_Shot.m_fPowerRatio = 1.0f;
  }
  void TearDown() override {
    // Tests register a FakeCourse that lives in the test body and is gone by now, so the pointer
    // must not stay registered for the next test.
    SetRoundCourse(nullptr);
    GameStateTest::TearDown();
  }
  CPlayerState& Player() { return State().m_aPlayer[0]; }
  void SetMastery(int item, int m) {
    // Mastery is derived from experience, so level m is reached by storing m times the item's
    // points per level. The check below fails if the item has fewer levels than that.
    State().SetItemExp(0, item, m * MasterData::GetItemExpPerLevel(item));
    ASSERT_EQ(Player().GetItemMastery(item), m);
  }
  // A seed of slot 2 whose next value modulo n is r.
  static uint32_t SeedForMiss(int n, int r) {
    // Tries seeds from 0 upwards on a local copy, so the real slots stay untouched. It needs 0 <=
    // r < n: with any other r no seed matches and the loop never ends.
    for (uint32_t seed = 0;; ++seed) {
      uint32_t s[10] = {};
      s[2] = seed;
      if (RandSlot(s, 2) % n == r) return seed;
    }
  }
};

// If one of these values changes, the failure shows here first and explains the failures of the
// numeric cases that rely on it.
TEST_F(ShotTest, TheGolferOfTheseCasesHasItsRecordValues) {
  // Golfer 0 without items on the fairway: the values the hand-computed cases below use.
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_POWER), 100);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_CONTROL), 85);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_TIMING), 105);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_SPIN), 60);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_TROUBLE), 105);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_CURVE_SKILL), 100);
  EXPECT_EQ(Player().CalcParamWithItems(PARAM_NATURAL_CURVE), 0);
}

// ---------------------------------------------------------------------------------------------
// Club distances

TEST_F(ShotTest, ClubDistancePerKindSubKindAndUnit) {
  // Gauge 35 of 100: ratio 0.5 of the 70 % mark, so g = 0.75. Club 0 carries 209.398 at power 100.
  Player().m_fGauge = 35.0f;
  // Kinds 0 and 1 and sub-kind 0 of kind 2 scale with the gauge, while the other ranges are fixed
  // lengths that the gauge does not change. The result is in metres, so a range of 60 on a yard
  // display is 60 x 0.9144 = 54.864. Kind 2 follows the shot unit and kind 3 the putt unit.
  struct Case {
    int kind, sub, shotUnit, puttUnit;
    float expected;
  } cases[] = {
      {0, 0, 1, 1, 209.398f * 0.75f},
      {0, 7, 0, 2, 209.398f * 0.75f},  // full shots ignore sub-kind and units
      {1, 0, 1, 1, 209.398f * 1.05f * 0.75f},
      {2, 0, 1, 1, 209.398f * 0.75f},
      {2, 0, 0, 1, 209.398f * 0.75f * 0.9144f},  // yards: sub-kind 0 too
      {2, 1, 1, 1, 60.0f},
      {2, 1, 0, 1, 54.864f},
      {2, 2, 1, 1, 40.0f},
      {2, 2, 0, 1, 36.576f},
      {2, 3, 1, 1, 20.0f},
      {2, 4, 1, 1, 0.0f},
      {3, 4, 1, 1, 40.0f},
      {3, 4, 1, 2, 36.576f},  // feet: x 3 x 0.3048
      {3, 5, 1, 1, 30.0f},
      {3, 6, 1, 1, 20.0f},
      {3, 7, 1, 1, 10.0f},
      {3, 8, 1, 1, 5.0f},
      {3, 8, 0, 2, 4.572f},
      {3, 3, 1, 1, 0.0f},
      {4, 0, 1, 1, 0.0f},
  };
  for (const Case& c : cases) {
    Round().m_nClubKind = c.kind;
    Round().m_nSubKind = c.sub;
    Save().m_Options.m_ucShotUnit = static_cast<uint8_t>(c.shotUnit);
    Save().m_Options.m_ucPuttUnit = static_cast<uint8_t>(c.puttUnit);
    EXPECT_NEAR(Round().GetClubDistance(), c.expected, 1e-3f)
        << c.kind << "/" << c.sub << " units " << c.shotUnit << c.puttUnit;
  }
  // The gauge is still at 35, so the 0.75 stays in the first two results. GetFullDistance leaves
  // out both the gauge and the 1.05 of kind 1.
  Round().m_nClubKind = 1;
  Round().m_Shot.m_fPowerRatio = 0.5f;
  EXPECT_NEAR(Round().GetPowerDistance(), 209.398f * 1.05f * 0.75f * 0.5f, 1e-3f);
  EXPECT_NEAR(Round().GetScaledClubDistance(2.0f), 209.398f * 1.05f * 0.75f * 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Round().GetFullDistance(), 209.398f);
  EXPECT_FLOAT_EQ(Round().GetClubBallSpeed(), 82.3f);
}

TEST_F(ShotTest, GaugeSpeedIsSlowerForAPutt) {
  Round().m_nClubKind = 0;
  EXPECT_FLOAT_EQ(Round().GetGaugeSpeed(), 0.018f);
  Round().m_nClubKind = 3;
  EXPECT_FLOAT_EQ(Round().GetGaugeSpeed(), 0.012f);
  // The getter also stores its result in the round, so the field holds the speed of the latest
  // call.
  EXPECT_FLOAT_EQ(Round().m_fGaugeSpeed, 0.012f);
  EXPECT_EQ(ReturnOne(), 1.0f);
}

TEST_F(ShotTest, ClubChoiceTakesTheShortestClubThatReaches) {
  // Full gauge, power 100: clubs 0-6 carry 209.4, 192.0, 182.0, 171.9, 163.7, 153.6, 144.5 ...
  struct Case {
    float d, pin;
    int shotUnit;
    int club, kind, sub;
  } cases[] = {
      {150.0f, 400.0f, 1, 5, 0, 4},  // club 6 is the first short of 150: club 5
      {500.0f, 400.0f, 1, 0, 0, 4},  // nothing reaches: the driver
      {1.0f, 400.0f, 1, 12, 0, 4},   // even the putter reaches: 12, never 13
      {60.0f, 59.0f, 1, 12, 2, 1},   // approach ranges by the pin distance
      {60.0f, 40.0f, 1, 12, 2, 1},  {60.0f, 39.9f, 1, 12, 2, 2}, {60.0f, 20.0f, 1, 12, 2, 2},
      {60.0f, 19.9f, 1, 12, 2, 3},  {60.0f, 55.0f, 0, 12, 0, 4},  // 55 m is 60.1 yards on a yard display
      {60.0f, 37.0f, 0, 12, 2, 1},                                // 40.5 yards
      {60.0f, 36.0f, 0, 12, 2, 2},                                // 39.4 yards
  };
  for (const Case& c : cases) {
    // The cases share one round. A full shot after an approach must therefore set kind 0 and
    // sub-kind 4 again and not keep the earlier values.
    Player().m_fPinDistance = c.pin;
    Save().m_Options.m_ucShotUnit = static_cast<uint8_t>(c.shotUnit);
    Round().SelectClubForDistance(c.d);
    EXPECT_EQ(Round().m_nClub, c.club) << c.d << " " << c.pin;
    EXPECT_EQ(Round().m_nClubKind, c.kind) << c.d << " " << c.pin;
    EXPECT_EQ(Round().m_nSubKind, c.sub) << c.d << " " << c.pin;
  }
}

TEST_F(ShotTest, ClubChoiceOnTheGreenTakesThePutterAndItsRange) {
  // The attribute decides here: the lie stays at 1 and the putter is still chosen.
  Player().m_nAttribute = 2;
  // The limits 30, 20 and 10 are counted in the displayed unit and belong to the longer range. The
  // same 5 m is sub-kind 7 in metres, but as 16.4 feet it lies between 10 and 20 and gives 6.
  struct Case {
    float d;
    int puttUnit;
    int sub;
  } cases[] = {
      {30.0f, 1, 4},
      {29.99f, 1, 5},
      {20.0f, 1, 5},
      {15.0f, 1, 6},
      {10.0f, 1, 6},
      {9.99f, 1, 7},
      {0.0f, 1, 7},
      {30.0f / 3.28084f, 2, 4},  // exactly 30 feet
      {9.99f / 3.28084f, 2, 7},
      {5.0f, 2, 6},  // 16.4 feet
  };
  for (const Case& c : cases) {
    Save().m_Options.m_ucPuttUnit = static_cast<uint8_t>(c.puttUnit);
    Round().SelectClubForDistance(c.d);
    EXPECT_EQ(Round().m_nClub, 13);
    EXPECT_EQ(Round().m_nClubKind, 3);
    EXPECT_EQ(Round().m_nSubKind, c.sub) << c.d << " unit " << c.puttUnit;
  }
}

// ---------------------------------------------------------------------------------------------
// Impact window, accuracy class and swing evaluation

TEST_F(ShotTest, ImpactWindowOfLieClubAndGolfer) {
  // The window is the golfer's timing times the table percentage of lie and club, cut to a whole
  // number at the end: 74.55 gives 74. The lower limit of 2 keeps later divisions by the window,
  // or by half of it, away from zero.
  struct Case {
    int chara, lie, club, expected;
  } cases[] = {
      {0, 1, 0, 74},   // 105 x 0.01 x 71 = 74.55
      {0, 0, 12, 88},  // 105 x 0.01 x 84 = 88.2
      {0, 7, 0, 34},   // 105 x 0.01 x 31 = 32.55, x 1.05 for the rough = 34.18
      {1, 7, 0, 11},   // timing 60 (rough 60): 18.6 x 0.6 = 11.16
      {0, 2, 5, 2},    // the green has no percentages: never below 2
      {0, 1, 13, 2},   // the putter has no column in the lie table
  };
  for (const Case& c : cases) {
    Player().m_sCharaId = static_cast<int16_t>(c.chara);
    Player().m_nLie = c.lie;
    Round().m_nClub = c.club;
    EXPECT_EQ(Round().GetLieClubPercent(), c.expected) << c.chara << " lie " << c.lie << " club " << c.club;
  }
}

TEST_F(ShotTest, AccuracyClassBoundaries) {
  ASSERT_EQ(Round().GetLieClubPercent(), 74);  // w / 3 = 24, w + w / 2 = 111
  // The deviation loses its sign and its fraction before it is compared. So 24.9 counts as 24 and
  // is still class 1, 74.5 counts as 74 and is class 2, and -111.9 counts as 111 and is class 3.
  const std::pair<float, int> cases[] = {
      {0.0f, 0},  {0.9f, 0},  {-0.9f, 0}, {1.0f, 1},   {24.9f, 1},   {-24.0f, 1}, {25.0f, 2},
      {74.0f, 2}, {74.5f, 2}, {75.0f, 3}, {111.0f, 3}, {-111.9f, 3}, {112.0f, 4}, {127.0f, 4},
  };
  for (const auto& [x, expected] : cases) {
    Round().m_Shot.m_afSwingC[0] = x;
    EXPECT_EQ(Round().GetAccuracyClass(), expected) << x;
  }
}

TEST_F(ShotTest, CleanSwingSetsTheSpreadFactorAndCutsThePowerToTheSwingHeight) {
  // w = 74: a deviation of 37 is clean, D = 37 / 74 + 1.
  Round().m_Shot.m_afSwingC[0] = -37.0f;
  Round().m_Shot.m_afSwingA[1] = -10.7f;
  // Both stick values are cut toward zero before they are subtracted: 49.9 becomes 49 and -10.7
  // becomes -10.
  Round().m_Shot.m_afSwingB[1] = 49.9f;  // 49 - (-10) = 59 stick units: 0.55
  Round().EvaluateSwing();
  EXPECT_EQ(Round().m_nAccuracyClass, 2);
  EXPECT_EQ(Round().m_nMissKind, 0);
  EXPECT_EQ(Round().m_nImpactDeviation, 37);
  EXPECT_FLOAT_EQ(Round().m_fSpreadFactorD, 1.5f);
  EXPECT_EQ(Round().m_fMissFactorC, 0.0f);
  EXPECT_EQ(Round().m_fMissAngleF, 0.0f);
  // The swing height is an upper limit on the power and not a factor. The 1.0 from SetUp drops to
  // 0.55, while 0.3 below is already lower and stays.
  EXPECT_NEAR(Round().m_Shot.m_fPowerRatio, 0.55f, 1e-6f);

  // A lower gauge power stays.
  Round().m_Shot.m_fPowerRatio = 0.3f;
  Round().EvaluateSwing();
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fPowerRatio, 0.3f);
}

TEST_F(ShotTest, SwingPastTheWindowLosesSpeedAndPullsAside) {
  // w = 74, w / 2 = 37: d = 90 gives C = 1 - clamp(0.8 + 16 x 0.1 / 37) and F = 16 x 0.3 + 1 = 5.8 -> 4.
  struct Case {
    float x;
    int kind;
    float c, fDeg;
  } cases[] = {
      {80.0f, 0, 1.0f - (0.8f + 0.6f / 37.0f), 2.8f},
      {90.0f, 0, 1.0f - (0.8f + 1.6f / 37.0f), 4.0f},
      {111.0f, 0, 1.0f - 0.9f, 4.0f},                   // 0.8 + 0.1 is the cap
      {80.0f, 2, 1.0f - (0.8f + 0.6f / 37.0f), 14.0f},  // approach: F x 5
  };
  for (const Case& c : cases) {
    Round().m_nClubKind = c.kind;
    Round().m_Shot.m_afSwingC[0] = c.x;
    // A full swing height, so the power ratio is not cut.
    Round().m_Shot.m_afSwingB[1] = 127.0f;
    Round().EvaluateSwing();
    EXPECT_EQ(Round().m_nMissKind, 0) << c.x;
    EXPECT_NEAR(Round().m_fMissFactorC, c.c, 1e-6f) << c.x;
    EXPECT_NEAR(Round().m_fMissAngleF, c.fDeg * kDegToRad, 1e-6f) << c.x;
    EXPECT_NEAR(Round().m_fSpreadFactorD, c.x / 74.0f + 1.0f, 1e-6f) << c.x;
    EXPECT_EQ(Round().m_fMissAngleA, 0.0f);
  }
}

TEST_F(ShotTest, FirstMissAfterStartIsKindOneFromSlotTwo) {
  // Fixes the draw: with seed 0 the result is the same on each run.
  g_RandomSeedSlots[2] = 0;               // as at program start
  Round().m_Shot.m_afSwingC[0] = 112.0f;  // w + w / 2 + 1: e = 1
  Round().m_Shot.m_afSwingB[1] = 127.0f;
  Round().EvaluateSwing();
  // The seed after a single draw. A second draw from slot 2 would leave another value and shift
  // the misses that follow.
  EXPECT_EQ(g_RandomSeedSlots[2], 12345u);
  EXPECT_EQ(Round().m_nAccuracyClass, 4);
  EXPECT_EQ(Round().m_nMissKind, 1);
  EXPECT_FLOAT_EQ(Round().m_fMissFactorC, 0.7f);
  EXPECT_FLOAT_EQ(Round().m_fMissFactorB, 0.5f);
  EXPECT_FLOAT_EQ(Round().m_fSpreadFactorD, 1.0f);
  EXPECT_FLOAT_EQ(Round().m_fMissAngleA, 2.0f * kDegToRad);
  EXPECT_EQ(Round().m_fMissAngleF, 0.0f);
  EXPECT_EQ(Round().m_fCurveFactorE, 0.0f);
  // The deviation is reported as entered, even though the spread factor is back at 1 for this kind
  // of miss.
  EXPECT_EQ(Round().m_nImpactDeviation, 112);
}

TEST_F(ShotTest, MissKindsByTheDrawAndTheClub) {
  // n is the modulus of the draw, 6 for clubs 0 and 2 and 5 for club 3, and r the remainder that
  // picks the kind. With club 0, 0 gives kind 1, 1 gives kind 2 and 2 gives kind 3. Kind 2 alone
  // has a curve factor: at full power (1 + 2) x 0.7 / 3 = 0.7 for club 0, and 0.55 for club 3.
  struct Case {
    int club, n, r, kind;
    float c, b, d, aDeg, fDeg, e;
  } cases[] = {
      // e = 1 beyond the window; power ratio 1.0.
      {0, 6, 1, 2, 1.0f - 0.8f, 0.0f, 1.5f, 0.0f, 5.3f, 3.0f * 0.7f * 0.33333334f},
      {3, 5, 1, 2, 1.0f - 0.8f, 0.0f, 1.5f, 0.0f, 5.3f,
       3.0f * ((1.0f - 3 * 0.071428575f) * 0.7f) * 0.33333334f},
      {0, 6, 2, 3, 0.6f, 0.4f, 1.0f, 0.0f, 23.0f, 0.0f},
      {3, 5, 4, 3, 0.6f, 0.4f, 1.0f, 0.0f, 23.0f, 0.0f},
      {2, 6, 5, 4, 1.0f - 0.9f, 0.2f, 0.3f, 85.0f, 0.0f, 0.0f},
      {0, 6, 0, 1, 0.7f, 0.5f, 1.0f, 2.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Round().m_nClub = c.club;
    // Set again for each case, because EvaluateSwing can lower the ratio and kind 2 computes its
    // curve from it.
    Round().m_Shot.m_fPowerRatio = 1.0f;
    Round().m_Shot.m_afSwingB[1] = 127.0f;
    // The window depends on the club, so the deviation is derived anew: one unit beyond w + w / 2
    // is the smallest that draws a miss. For club 0 that is 74 + 37 + 1 = 112.
    const int w = Round().GetLieClubPercent();
    Round().m_Shot.m_afSwingC[0] = static_cast<float>(w + w / 2 + 1);
    // Picks the seed whose next draw gives the wanted remainder. It must be in place before
    // EvaluateSwing, which takes that draw.
    g_RandomSeedSlots[2] = SeedForMiss(c.n, c.r);
    Round().EvaluateSwing();
    EXPECT_EQ(Round().m_nMissKind, c.kind) << c.club << " r " << c.r;
    EXPECT_NEAR(Round().m_fMissFactorC, c.c, 1e-6f) << c.club << " r " << c.r;
    EXPECT_FLOAT_EQ(Round().m_fMissFactorB, c.b);
    EXPECT_FLOAT_EQ(Round().m_fSpreadFactorD, c.d);
    EXPECT_NEAR(Round().m_fMissAngleA, c.aDeg * kDegToRad, 1e-6f);
    EXPECT_NEAR(Round().m_fMissAngleF, c.fDeg * kDegToRad, 1e-6f);
    EXPECT_NEAR(Round().m_fCurveFactorE, c.e, 1e-6f);
  }
  // Far past the window the losses reach their floors: e = 30.
  Round().m_nClub = 0;
  // The window of club 0 is 74, so the miss zone starts after 111. The side angle, 5.3 degrees at
  // e = 1, has grown to its limit of 8 here.
  Round().m_Shot.m_afSwingC[0] = 111.0f + 30.0f;
  g_RandomSeedSlots[2] = SeedForMiss(6, 1);
  Round().EvaluateSwing();
  EXPECT_NEAR(Round().m_fMissFactorC, 0.2f, 1e-6f);
  EXPECT_NEAR(Round().m_fMissAngleF, 8.0f * kDegToRad, 1e-6f);
}

TEST_F(ShotTest, IronsNeverDrawTheWoodMiss) {
  // A value of 5 modulo 6 is a wood's kind 4; for an iron the same value counts modulo 5.
  Round().m_nClub = 4;
  Round().m_Shot.m_afSwingC[0] = 127.0f;
  // The seed is not set back, so the 200 swings take successive draws instead of repeating one.
  for (int i = 0; i < 200; ++i) {
    Round().EvaluateSwing();
    EXPECT_NE(Round().m_nMissKind, 4);
    EXPECT_NE(Round().m_nMissKind, 0);
  }
}

TEST_F(ShotTest, PutterAndBeginnerSetSwingsAreAlwaysClean) {
  // A marker value: both evaluations below must leave it as it is, which shows that no random
  // number is consumed.
  g_RandomSeedSlots[2] = 77;
  Round().m_Shot.m_afSwingC[0] = 127.0f;
  Round().m_nClub = 13;
  Round().EvaluateSwing();
  // The class is still computed from the raw deviation, but for the putter it has no effect: the
  // deviation is reported as 0 and the spread factor as 1.
  EXPECT_EQ(Round().m_nAccuracyClass, 4);  // the putter's window is 2
  EXPECT_EQ(Round().m_nMissKind, 0);
  EXPECT_EQ(Round().m_fSpreadFactorD, 1.0f);
  EXPECT_EQ(Round().m_nImpactDeviation, 0);

  Round().m_nClub = 0;
  // With this item equipped the class itself is forced to 0, although the swing is still 127 off.
  Player().m_asItem[0] = 2;
  Round().EvaluateSwing();
  EXPECT_EQ(Round().m_nAccuracyClass, 0);
  EXPECT_EQ(Round().m_nMissKind, 0);
  EXPECT_EQ(Round().m_fMissFactorC, 0.0f);
  EXPECT_EQ(g_RandomSeedSlots[2], 77u);  // no draw
}

// ---------------------------------------------------------------------------------------------
// Spread, curve, spin and angles

TEST_F(ShotTest, SpreadBaseOfLieClubAndControl) {
  // Fairway: 0.0321141 x max(0.5, 0.95); club 0 full spread 150; control 85: 1.15.
  const float s = 0.0321141f * 0.95f;
  // The control factor is 2 - control / 100: 85 gives 1.15 and 80 gives 1.2, so less control
  // spreads more. Here the base is 1.15 x 1.5 x 0.0305084, about 0.0526.
  EXPECT_NEAR(Round().GetSpreadBase(), 1.15f * (150.0f * 0.01f * s), 1e-6f);
  // Changing the kind has two effects at once: another spread column (140 instead of 150) and
  // another control value. The check below pins the second one.
  Round().m_nClubKind = 2;  // the approach column; golfer 0 has control 80 on approaches
  ASSERT_EQ(Player().CalcParamWithItems(PARAM_CONTROL), 80);
  EXPECT_NEAR(Round().GetSpreadBase(), 1.2f * (140.0f * 0.01f * s), 1e-6f);
  Player().m_nLie = 5;  // lies 4-6 take the factor alone
  EXPECT_NEAR(Round().GetSpreadBase(), 1.2f * (140.0f * 0.01f * 0.0336849f), 1e-6f);
}

TEST_F(ShotTest, SpreadOfTheSwing) {
  // Taken once, since the swing and spin inputs changed below do not enter the base.
  const float base = Round().GetSpreadBase();
  Round().m_fSpreadFactorD = 1.5f;
  // The share is 0.5 x |deviation| / w + 0.2, so it rises from 0.2 in the middle to 0.7 at the
  // edge of the window. Top spin adds a factor of 1.3, back spin adds none.
  Round().m_Shot.m_afSwingC[0] = -37.0f;  // inside w = 74: 0.5 x 0.5 + 0.2
  EXPECT_NEAR(Round().GetSpread(), 0.45f * 1.5f * base, 1e-6f);
  Round().m_Shot.m_fTopSpin = 1.0f;
  EXPECT_NEAR(Round().GetSpread(), 0.45f * 1.3f * 1.5f * base, 1e-6f);
  Round().m_Shot.m_fTopSpin = -1.0f;
  Round().m_Shot.m_afSwingC[0] = 74.0f;  // at the window: 0.7
  EXPECT_NEAR(Round().GetSpread(), 0.7f * 1.5f * base, 1e-6f);
  Round().m_nClub = 13;
  EXPECT_EQ(Round().GetSpread(), 0.0f);
}

TEST_F(ShotTest, SpreadWithClubSetsEighteenAndTwentySeven) {
  Round().m_fSpreadFactorD = 1.0f;
  Round().m_Shot.m_afSwingC[0] = 10.0f;
  // This item removes the spread in class 0 and in no worse class: a slightly wider swing already
  // spreads again.
  Player().m_asItem[0] = 18;
  Round().m_nAccuracyClass = 0;
  EXPECT_EQ(Round().GetSpread(), 0.0f);
  Round().m_nAccuracyClass = 1;
  EXPECT_GT(Round().GetSpread(), 0.0f);

  Player().m_asItem[0] = 27;
  // At mastery 2 the factor is 0.9 - 2 x 0.05 = 0.8.
  SetMastery(27, 2);
  for (int club : {10, 11, 12}) {
    Round().m_nClub = club;
    // 60 m are about 65.6 yards and so outside the limit, while 54.8 m are about 59.9 yards and
    // just inside. Club 10 gets no reduction at either distance.
    Player().m_fPinDistance = 60.0f;
    const float far = Round().GetSpread();
    Player().m_fPinDistance = 54.8f;  // below 60 yards
    const float near = Round().GetSpread();
    if (club == 10)
      EXPECT_EQ(near, far);
    else
      EXPECT_NEAR(near, far * 0.8f, 1e-6f) << club;  // 0.9 - 2 x 0.05
  }
}

TEST_F(ShotTest, CurveOfSideSpinAndNaturalCurve) {
  // Input to one side bends the ball with the opposite sign. The curve falls with the club number:
  // club 7 keeps 1 - 7 / 14, half of 0.7. An approach with club 12 has 0.21 before the power
  // factor, more than the 0.1 that fall-off would leave. Classes 3 and 4 multiply the curve by
  // 1.2, which changes nothing when there is no curve.
  struct Case {
    int chara;
    float side;
    int kind, club, accuracy;
    float power, expected;
  } cases[] = {
      {0, -1.0f, 0, 0, 0, 1.0f, 0.7f},  // 100 x 0.7 x 0.01, (1 + 2) / 3
      {0, 1.0f, 0, 0, 0, 1.0f, -0.7f},
      {0, -1.0f, 0, 7, 0, 1.0f, 0.7f * (1.0f - 7 * 0.071428575f)},
      {0, -1.0f, 2, 12, 0, 0.5f, 2.5f * 0.21f * 0.33333334f},
      {0, -1.0f, 0, 0, 3, 1.0f, 0.84f},
      {0, -1.0f, 0, 0, 4, 1.0f, 0.84f},
      {0, 0.0f, 0, 0, 4, 1.0f, 0.0f},
      {1, 0.0f, 0, 0, 0, 1.0f, -0.2f},  // natural curve -2
  };
  for (const Case& c : cases) {
    Player().m_sCharaId = static_cast<int16_t>(c.chara);
    Round().m_Shot.m_fSideSpin = c.side;
    Round().m_nClubKind = c.kind;
    Round().m_nClub = c.club;
    Round().m_nAccuracyClass = c.accuracy;
    Round().m_Shot.m_fPowerRatio = c.power;
    EXPECT_NEAR(Round().CalcCurve(), c.expected, 1e-6f) << c.chara << " " << c.side << " " << c.club;
  }
  // Golfer 1 is still set and has a natural curve of -0.2, so the zero comes from the miss. Kind 2
  // carries its own curve in m_fCurveFactorE.
  Round().m_nMissKind = 2;
  EXPECT_EQ(Round().CalcCurve(), 0.0f);
  Round().m_nMissKind = 0;
  // Lie 2 is the green, where the natural curve is dropped too.
  Player().m_nLie = 2;
  EXPECT_EQ(Round().CalcCurve(), 0.0f);
}

TEST_F(ShotTest, SpinOfTheTopSpinInput) {
  // Club 12 spin 100, golfer spin 60, fairway spin 100 %.
  struct Case {
    float top;
    int kind, sub, miss;
    float power, expected;
  } cases[] = {
      {1.0f, 0, 0, 0, 1.0f, 0.6f},  {-1.0f, 0, 0, 0, 1.0f, -0.42f},
      {0.0f, 0, 0, 0, 1.0f, 0.0f},  {1.0f, 2, 0, 0, 0.5f, 0.5f},  // (0.5 + 2) / 3 -> 0.8333 x 0.6
      {1.0f, 2, 1, 0, 0.5f, 0.45f},                               // (0.5 + 1) x 0.5
      {1.0f, 2, 2, 0, 0.5f, 0.3f},  {1.0f, 2, 3, 0, 0.5f, 0.225f},
      {1.0f, 0, 0, 1, 1.0f, 0.0f},  {1.0f, 0, 0, 3, 1.0f, 0.3f},
  };
  Round().m_nClub = 12;
  for (const Case& c : cases) {
    Round().m_Shot.m_fTopSpin = c.top;
    Round().m_nClubKind = c.kind;
    Round().m_nSubKind = c.sub;
    Round().m_nMissKind = c.miss;
    Round().m_Shot.m_fPowerRatio = c.power;
    EXPECT_NEAR(Round().CalcSpin(), c.expected, 1e-5f) << c.top << " " << c.kind << "/" << c.sub;
  }
  // Golfer 1 (spin 120): 1.2 is held at 1.
  Player().m_sCharaId = 1;
  // Undoes what the last case left behind. Its power ratio was 1.0, so the full 1.2 arrives at the
  // limit.
  Round().m_nClubKind = 0;
  Round().m_nMissKind = 0;
  Round().m_Shot.m_fTopSpin = 1.0f;
  EXPECT_EQ(Round().CalcSpin(), 1.0f);
  Player().m_nLie = 2;
  EXPECT_EQ(Round().CalcSpin(), 0.0f);
}

TEST_F(ShotTest, LaunchAngleOfHeightClubAndSpin) {
  // Height 100, club 0 launch 0.097913; the spin 0.6 of a top-spin wood makes it 1.06 times steeper.
  EXPECT_NEAR(Round().GetLaunchAngle(), 0.097913f, 1e-7f);
  Round().m_nClub = 12;
  Round().m_Shot.m_fTopSpin = 1.0f;
  // The spin enters with a tenth of its value: 1 + 0.1 x 0.6 = 1.06.
  EXPECT_NEAR(Round().GetLaunchAngle(), 1.06f * 0.331613f, 1e-6f);
  Player().m_sCharaId = 14;  // a custom golfer reads record 0
  // Club and spin go back to the first case, so an equal angle shows that the two golfers share a
  // record.
  Round().m_nClub = 0;
  Round().m_Shot.m_fTopSpin = 0.0f;
  EXPECT_NEAR(Round().GetLaunchAngle(), 0.097913f, 1e-7f);
}

TEST_F(ShotTest, SideAngleOnATiltedPlane) {
  FakeCourse course;
  SetRoundCourse(&course);
  // Differs from course.ball, which stays at the origin, so the ray checks below show that the ray
  // starts from the player's own ball position.
  Player().m_vBallPos = Vector4{10.0f, 2.0f, 5.0f, 1.0f};
  const float tilt = 0.2f;
  course.normal = Vector4{std::sin(tilt), std::cos(tilt), 0.0f, 0.0f};  // falls toward -x
  Round().m_fMissAngleF = 0.01f;

  Round().m_Shot.m_fAimAngle = 0.0f;  // across the slope
  // Two ninths of the sideways tilt is added to the miss angle: 0.2 x 0.2222 + 0.01 = 0.0544.
  EXPECT_NEAR(Round().GetSideAngle(), tilt * 0.22222222f + 0.01f, 1e-6f);
  // One ray per call. It starts 0.05 above the ball, so that the ground under the ball is hit and
  // not missed from below, and ends 100 below it. The ASSERT guards the indexing that follows.
  ASSERT_EQ(course.rays.size(), 1u);
  EXPECT_FLOAT_EQ(course.rays[0].first.y, 2.05f);
  EXPECT_FLOAT_EQ(course.rays[0].second.y, -98.0f);
  EXPECT_EQ(course.rays[0].first.x, 10.0f);
  EXPECT_EQ(course.rays[0].second.z, 5.0f);

  Round().m_Shot.m_fAimAngle = 3.1415927f;  // the other way: the tilt changes sides
  EXPECT_NEAR(Round().GetSideAngle(), -tilt * 0.22222222f + 0.01f, 1e-6f);
  // The aim is now along x, the direction of the slope, so the tilt lies ahead of the ball and not
  // to its side.
  Round().m_Shot.m_fAimAngle = 1.5707964f;  // along the slope: no sideways tilt
  EXPECT_NEAR(Round().GetSideAngle(), 0.01f, 1e-6f);

  course.ground = false;  // nothing below: F alone
  EXPECT_FLOAT_EQ(Round().GetSideAngle(), 0.01f);
  // On the green even the miss angle is ignored.
  Player().m_nLie = 2;
  EXPECT_EQ(Round().GetSideAngle(), 0.0f);
}

TEST_F(ShotTest, SpinFlagsAndShotValues) {
  // One bit for each direction: side spin above 0 is 1 and below 0 is 2, top spin below 0 is 4 and
  // above 0 is 8. They combine, so side 1 with top -1 is 1 + 4 = 5.
  struct Case {
    float side, top;
    int flags;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {-1, 0, 2}, {0, -1, 4}, {0, 1, 8}, {1, -1, 5}, {-1, 1, 10}};
  for (const Case& c : cases) {
    Round().m_Shot.m_fSideSpin = c.side;
    Round().m_Shot.m_fTopSpin = c.top;
    EXPECT_EQ(Round().GetSpinInputFlags(), c.flags);
  }
  // Four different numbers, so a getter that reads the wrong field is noticed.
  Round().m_fMissFactorC = 0.3f;
  Round().m_fMissFactorB = 0.4f;
  Round().m_fCurveFactorE = 0.5f;
  Round().m_fMissAngleA = 0.6f;
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_SPEED_LOSS), 0.3f);
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_BACKSPIN_LOSS), 0.4f);
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_SIDE_SPIN), 0.5f);
  Player().m_nLie = 2;
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_SPEED_LOSS), 0.0f);
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_BACKSPIN_LOSS), 0.0f);
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_SIDE_SPIN), 0.0f);
  // The pitch of a miss is still returned on the green, where the three values before it are held
  // at zero.
  EXPECT_EQ(Round().GetShotValue(CRoundState::SHOTVALUE_MISS_PITCH), 0.6f);
}

// ---------------------------------------------------------------------------------------------
// Aim and target

TEST_F(ShotTest, TargetLiesAtTheClubDistanceAlongTheAim) {
  FakeCourse course;
  course.ball = Vector4{1.0f, 2.0f, 3.0f, 1.0f};
  SetRoundCourse(&course);
  // Setting the angle also recomputes the target: ball + distance x (sin, cos) in x and z, with
  // the ball's height kept. Angle 0 therefore moves the target along z alone.
  Round().m_Shot.SetAimAngle(0.0f);
  EXPECT_NEAR(Round().m_vTarget.x, 1.0f, 1e-4f);
  EXPECT_NEAR(Round().m_vTarget.z, 3.0f + 209.398f, 1e-3f);
  EXPECT_EQ(Round().m_vTarget.y, 2.0f);
  EXPECT_EQ(Round().m_vTarget.w, 1.0f);
  // A quarter turn plus one full turn ends at the quarter turn, which points along +x.
  Round().m_Shot.SetAimAngle(1.5707964f + 6.2831855f);  // wrapped once into -pi..pi
  EXPECT_NEAR(Round().m_Shot.m_fAimAngle, 1.5707964f, 1e-6f);
  EXPECT_NEAR(Round().m_vTarget.x, 1.0f + 209.398f, 1e-3f);
  EXPECT_NEAR(Round().m_vTarget.z, 3.0f, 1e-3f);

  // Without a course the player's ball is the start.
  SetRoundCourse(nullptr);
  Player().m_vBallPos = Vector4{-5.0f, 0.0f, 0.0f, 1.0f};
  // Moving the ball does not update the target by itself, so it is recomputed here. The aim is
  // still a quarter turn.
  Round().ComputeShot();
  EXPECT_NEAR(Round().m_vTarget.x, -5.0f + 209.398f, 1e-3f);
}

// The target of the aim lies on the line from the ball through p.
void ExpectTargetToward(const Vector4& ball, const Vector4& target, const Vector4& p) {
  // The cross product in the x-z plane is zero when both directions lie on one line. It can't tell
  // forward from backward, so the dot product must be positive as well.
  const float ax = target.x - ball.x, az = target.z - ball.z;
  const float bx = p.x - ball.x, bz = p.z - ball.z;
  EXPECT_NEAR(ax * bz - az * bx, 0.0f, 1e-2f) << "target off the line";
  EXPECT_GT(ax * bx + az * bz, 0.0f) << "target behind the ball";
}

TEST_F(ShotTest, AutoAimSkipsARoutePointBehindAWall) {
  FakeCourse course;
  course.ball = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  course.pin = Vector4{-50.0f, 0.0f, 380.0f, 1.0f};
  // Distances from the ball are about 155, 257, 197 and 100 against a reach of 209.4. Points are
  // tried in list order and the first one in reach and in sight is taken, so the closer point 3 is
  // not looked at.
  course.points = {Vector4{-40.0f, 1.0f, 150.0f, 1.0f},  // in reach, behind a wall
                   Vector4{60.0f, 0.0f, 250.0f, 1.0f},   // out of reach (club 0: 209.4)
                   Vector4{80.0f, 5.0f, 180.0f, 1.0f},   // in reach and in sight
                   Vector4{-10.0f, 0.0f, 100.0f, 1.0f}};
  course.blocked = {0};
  SetRoundCourse(&course);
  Round().AimAtTarget();
  ExpectTargetToward(course.ball, Round().m_vTarget, course.points[2]);
  // Exactly two lines: point 0, which is blocked, and point 2. The count must be right before the
  // entries are indexed.
  ASSERT_EQ(course.lines.size(), 2u);  // point 1 is never tested, point 3 not reached
  // Both ends are raised by 3: the ball from 0, point 0 from 1 to 4 and point 2 from 5 to 8. Small
  // bumps in the ground therefore do not count as walls.
  EXPECT_FLOAT_EQ(course.lines[0].first.y, 3.0f);
  EXPECT_FLOAT_EQ(course.lines[0].second.y, 4.0f);
  EXPECT_FLOAT_EQ(course.lines[1].second.y, 8.0f);

  // Every point blocked: the pin.
  course.blocked = {0, 2, 3};
  Round().AimAtTarget();
  ExpectTargetToward(course.ball, Round().m_vTarget, course.pin);

  // A club that reaches the pin aims at it without looking at the route.
  course.blocked.clear();
  // The log still holds the lines of the calls before, which would spoil the check for an empty
  // one.
  course.lines.clear();
  // This field decides whether the pin is in reach. The pin's position, about 383 away, gives only
  // the direction.
  Player().m_fPinDistance = 200.0f;
  Round().AimAtTarget();
  ExpectTargetToward(course.ball, Round().m_vTarget, course.pin);
  EXPECT_TRUE(course.lines.empty());
}

// ---------------------------------------------------------------------------------------------
// Lie rates

TEST_F(ShotTest, ItemLieBonusPerItemAndLie) {
  // Items 14, 46 and 83 get a bonus that depends on mastery; the others are tested without any
  // experience.
  SetMastery(14, 2);
  SetMastery(46, 1);
  SetMastery(83, 3);
  struct Case {
    // An item counts only on its own lies and gives 0 elsewhere. Bonuses of several items add up:
    // 12 + 10 + 18 = 40 on lie 7.
    std::vector<int16_t> items;
    int lie, expected;
  } cases[] = {
      {{14, 0, 0, 0}, 7, 12},  {{14, 0, 0, 0}, 16, 0},
      {{15, 0, 0, 0}, 16, 15}, {{24, 0, 0, 0}, 11, 10},
      {{25, 0, 0, 0}, 14, 15}, {{25, 0, 0, 0}, 10, 0},
      {{45, 0, 0, 0}, 8, 5},   {{46, 0, 0, 0}, 16, 18},
      {{83, 0, 0, 0}, 12, 16}, {{84, 0, 0, 0}, 9, 10},
      {{89, 0, 0, 0}, 7, 10},  {{89, 0, 0, 0}, 14, 10},
      {{89, 0, 0, 0}, 15, 0},  {{14, 89, 46, 0}, 7, 12 + 10 + 18},
      {{14, 15, 0, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    // Writes all four slots, so no item of the case before stays equipped.
    for (int i = 0; i < 4; ++i) Player().m_asItem[i] = c.items[i];
    Player().m_nLie = c.lie;
    EXPECT_EQ(State().GetItemLieBonus(), c.expected) << c.items[0] << " lie " << c.lie;
  }
}

TEST_F(ShotTest, LieRatesWithWeatherAndItems) {
  // An item bonus closes a share of the gap to 100. For golfer 1 on lie 7, the 85 drops to 81 in
  // weather 3, and item 14 adds 10 x 19 / 100, cut to 1. The 82 is then scaled by the golfer's
  // skill and cut again to 84.
  struct Case {
    int chara, lie, weather;
    int16_t item;
    int a, b;
  } cases[] = {
      {0, 1, 0, 0, 99, 100},
      {0, 1, 3, 0, 99, 100},    // rain-proof golfer: A stays 99; B 98 falls under A: A + 2, held at 100
      {1, 1, 2, 0, 97, 98},     // rain skill 60: A - 2, B - 2
      {1, 1, 3, 0, 95, 98},     // A - 4
      {0, 7, 0, 0, 86, 100},    // 85 x (105 + 200) / 300 = 86.4
      {1, 7, 3, 14, 84, 98},    // 81 + 10 x 19 / 100 = 82; x 310 / 300 = 84.7; B 98 + 0
      {0, 14, 0, 25, 59, 100},  // 50 + 15 x 50 / 100 = 57; x 305 / 300 = 57.95 ... see below
  };
  for (const Case& c : cases) {
    Player().m_sCharaId = static_cast<int16_t>(c.chara);
    Player().m_nLie = c.lie;
    Player().m_asItem[0] = c.item;
    // The weather is read from the current hole, not from the round, so it is set there for each
    // case.
    State().GetCurrentHoleInfo()->m_nWeather = c.weather;
    if (c.lie == 14) continue;  // computed separately below
    EXPECT_EQ(State().CalcLieRateA(), c.a) << c.chara << " lie " << c.lie << " weather " << c.weather;
    EXPECT_EQ(State().CalcLieRateB(), c.b) << c.chara << " lie " << c.lie << " weather " << c.weather;
  }
  // Sand grade 14 with item 25: 50 + truncate(15 x 50 / 100) = 57; (105 + 200) x 0.0033333334 x 57 = 57.95.
  Player().m_sCharaId = 0;
  Player().m_nLie = 14;
  Player().m_asItem[0] = 25;
  State().GetCurrentHoleInfo()->m_nWeather = 0;
  // The bonus is cut before the scaling and the result after it: 7.5 becomes 7, and 57.95 becomes
  // 57.
  EXPECT_EQ(State().CalcLieRateA(), 57);
  EXPECT_EQ(State().CalcLieRateB(), 100);
  // Golfer 12 (trouble 75): 85 x 275 / 300 = 77.9 on lie 7.
  Player().m_sCharaId = 12;
  Player().m_nLie = 7;
  Player().m_asItem[0] = 0;
  // A trouble value of 100 would leave the rate unchanged, since (100 + 200) / 300 = 1. At 75 the
  // factor is 0.917, so 85 falls to 77.
  EXPECT_EQ(State().CalcLieRateA(), 77);
  EXPECT_FLOAT_EQ(State().GetCurrentLieFactor(), 0.0490438f);
}

}  // namespace
