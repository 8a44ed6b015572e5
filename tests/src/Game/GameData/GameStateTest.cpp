/*
 * Checks the central game state: its hole table, the player records and the round record that ties
 * them together. Random draws come from scripted lists, and a check that nothing remains ties down
 * how many draws a call takes as well as its result. The records lean on each other: player
 * methods read the current hole, club and team from the round, and round methods read and change
 * the players' strokes. The tests therefore set both sides before a call. Much of the rest is
 * about limits, such as full counters, free slots and out-of-range values.
 */
#include "Game/GameData/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Game/GameData/MasterData.h"
#include "Game/GameData/RoundCourse.h"
#include "HoleEdit/EditCourseSet.h"
#include "GameRand.h"
#include "ScriptedRand.h"

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------------
// Construction

TEST(HoleInfoTest, ConstructorDrawsTheWeatherAndSetsDefaults) {
  // The script must be in place before the hole is built, because the constructor itself draws.
  ScriptedRand rand({7});
  HoleInfo hole;
  EXPECT_EQ(hole.m_nWeather, 3);  // 7 % 4
  EXPECT_EQ(hole.GetPar(), 4);
  EXPECT_EQ(hole.m_usLength, 300);
  EXPECT_EQ(hole.m_ucPin, 0);
  EXPECT_EQ(hole.m_ucWindSpeed, 0);
  EXPECT_EQ(hole.m_fWindDir, 0.0f);
}

TEST_F(GameStateTest, NewStateHoldsTheDefaults) {
  EXPECT_EQ(State().m_nLieColumn, 0);
  for (int h = 0; h < 18; ++h) {
    // The hole's own constructor draws a weather, but the finished state starts with fine weather
    // on all holes.
    EXPECT_EQ(State().m_aHole[h].m_nWeather, 0);
    // The default pars are those of course 0.
    EXPECT_EQ(State().m_aHole[h].GetPar(), MasterData::GetHolePar(0, h));
    EXPECT_EQ(State().m_aHole[h].m_usLength, 300);
  }
  for (const CPlayerState& p : State().m_aPlayer) {
    EXPECT_EQ(p.m_asItem[0], 1);
    EXPECT_EQ(p.m_asItem[1], 40);
    EXPECT_EQ(p.m_asItem[2], 0);
    EXPECT_EQ(p.m_asItem[3], 0);
    EXPECT_EQ(p.m_fGauge, 100.0f);
    EXPECT_EQ(p.m_fGaugeMax, 100.0f);
    EXPECT_EQ(p.m_ucCounting, 1);
    EXPECT_EQ(p.m_ucOnTee, 1);
    EXPECT_EQ(p.m_sMinusOne, -1);
    // Positions start as points with w = 1 and the ball matrices as the identity, so they can be
    // used in transforms before the first shot.
    EXPECT_EQ(p.m_vBallPos.w, 1.0f);
    EXPECT_EQ(p.m_mBall.m[3][3], 1.0f);
    EXPECT_EQ(p.m_mBall.m[0][1], 0.0f);
  }
  EXPECT_EQ(Round().m_ucPlayerCount, 1);
  EXPECT_EQ(Round().GetFirstHole(), 18);
  EXPECT_EQ(Round().m_nSkinsPot, 100);
  EXPECT_EQ(Round().GetEpisode(), 1);
  EXPECT_EQ(Round().m_nMovie, -1);
  EXPECT_FLOAT_EQ(Round().m_fGaugeSpeed, 0.018f);
  EXPECT_EQ(Round().m_adwTeamValue[0], 1u);
  EXPECT_EQ(Round().m_adwTeamValue[1], 1u);
  EXPECT_EQ(Round().m_amTeamBall[1].m[2][2], 1.0f);
  EXPECT_EQ(Round().m_nStrokeLogCount, 0);
  // An unused log entry reads 0xFF, which keeps it apart from a logged 0.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Round().GetStrokeLog(i), 0xFF) << i;
  EXPECT_EQ(State().m_pEditCourseSet, nullptr);
  const int card[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(State().m_anCardWord[i], card[i]);
}

TEST(GameStateConstruction, DrawsOneRandPerHole) {
  // Eighteen values, one for each hole; all must be used up by the construction.
  ScriptedRand rand({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1});
  auto state = std::make_unique<CGameState>();
  EXPECT_EQ(rand.Remaining(), 0u);
}

TEST_F(GameStateTest, InitHolesRedrawsAndResetsTheTable) {
  // Moves the fields away from their defaults first, so that a field the reset forgets is seen.
  for (HoleInfo& hole : State().m_aHole) {
    hole.m_ucPar = 3;
    hole.m_ucPin = 2;
    hole.m_ucWindSpeed = 7;
    hole.m_usLength = 123;
  }
  State().m_nLieColumn = 2;
  {
    // The scripted draws would all give weather 3. They are consumed, yet the weather reads 0
    // afterwards, so the table is cleared after the draws.
    ScriptedRand rand({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    State().InitHoles();
    EXPECT_EQ(rand.Remaining(), 0u);
  }
  EXPECT_EQ(State().m_nLieColumn, 0);
  for (int h = 0; h < 18; ++h) {
    const HoleInfo& hole = State().m_aHole[h];
    EXPECT_EQ(hole.m_nWeather, 0);
    EXPECT_EQ(hole.m_ucPin, 0);
    EXPECT_EQ(hole.m_ucWindSpeed, 0);
    EXPECT_EQ(hole.m_usLength, 300);
    EXPECT_EQ(hole.GetPar(), MasterData::GetHolePar(0, h));
  }
  EXPECT_EQ(State().GetRoundState(), &Round());
}

TEST_F(GameStateTest, ResetRestoresThePlayerRecord) {
  // Sets fields from all over the record, including the last byte of the statistics, so that a
  // partial reset shows.
  CPlayerState& p = State().m_aPlayer[2];
  p.m_sCharaId = 9;
  p.m_nLie = 8;
  p.m_fGauge = 3.0f;
  p.m_asItem[0] = 19;
  p.m_asStrokes[5] = 4;
  p.m_asResult[5] = -1;
  p.m_ucCounting = 0;
  p.m_ucOnTee = 0;
  p.m_sMinusOne = 5;
  p.m_nSkins = 200;
  p.m_aucStats[99] = 1;
  p.m_vShotEnd.x = 4.0f;
  p.SetRoundFlag(1);
  EXPECT_EQ(p.m_ucRoundFlag, 1);
  p.Reset();
  EXPECT_EQ(p.m_sCharaId, 0);
  EXPECT_EQ(p.m_nLie, 0);
  EXPECT_EQ(p.m_fGauge, 100.0f);
  EXPECT_EQ(p.m_asItem[0], 1);
  EXPECT_EQ(p.m_asStrokes[5], 0);
  EXPECT_EQ(p.m_asResult[5], 0);
  EXPECT_EQ(p.m_ucCounting, 1);
  EXPECT_EQ(p.m_ucOnTee, 1);
  EXPECT_EQ(p.m_sMinusOne, -1);
  EXPECT_EQ(p.m_nSkins, 0);
  EXPECT_EQ(p.m_aucStats[99], 0);
  EXPECT_EQ(p.m_vShotEnd.x, 0.0f);
  EXPECT_EQ(p.m_ucRoundFlag, 0);
  p.m_aucStats[0] = 5;
  // Clears the statistics on their own, without a full Reset.
  p.ClearStats();
  EXPECT_EQ(p.m_aucStats[0], 0);
  Round().SetFirstHole(9);
  EXPECT_EQ(Round().GetFirstHole(), 9);
}

TEST_F(GameStateTest, GameModeNames) {
  EXPECT_STREQ(GetGameModeName(GAMEMODE_STROKE), "ストローク");
  EXPECT_STREQ(GetGameModeName(GAMEMODE_REPLAY), "VTR再生");
  // A mode without a name gives a null pointer, so a caller has to check before printing.
  EXPECT_EQ(GetGameModeName(GAMEMODE_FINAL_TOURNAMENT), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Holes: pins, pars, weather and wind

TEST_F(GameStateTest, PinVariantsAndPars) {
  {
    // One draw per hole, reduced modulo 3 to a pin variant of 0, 1 or 2.
    ScriptedRand rand({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    State().SetPinVariants(1);
    for (int h = 0; h < 18; ++h) EXPECT_EQ(State().m_aHole[h].m_ucPin, h % 3);
  }
  State().SetPinVariants(2);  // anything but 1: all 0, no draw
  for (const HoleInfo& hole : State().m_aHole) EXPECT_EQ(hole.m_ucPin, 0);

  // Takes the pars of course 6 and leaves the rest of each hole alone to the extent checked here:
  // hole 17 is a par 5 and hole 1 a par 3.
  State().SetHolePars(6);
  EXPECT_EQ(State().m_aHole[17].GetPar(), 5);
  EXPECT_EQ(State().m_aHole[1].GetPar(), 3);
  Round().m_ucHole = 17;
  EXPECT_EQ(State().GetCurrentHoleInfo(), &State().m_aHole[17]);
}

// Replaces one row of the weather and wind table with round numbers, so that the cases can be
// followed by hand. The row has chances of 40, 30 and 20 for fine, cloudy and light rain, with
// rain on the remaining 10, wind speeds from 2 up to but not including 6, and directions from 0 to
// 180 degrees in tenths.
class HoleWindTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    m_row = MasterData::GetWeatherWind(2, 1, 0);
    // The row belongs to the shared master data, so the original is kept and put back in TearDown;
    // otherwise later tests would see the altered numbers.
    m_saved = *m_row;
    *m_row = WeatherWindRow{{40, 30, 20}, 0, 2, 6, 0, 1800};
  }
  void TearDown() override {
    *m_row = m_saved;
    GameStateTest::TearDown();
  }
  WeatherWindRow* m_row = nullptr;
  WeatherWindRow m_saved{};
};

TEST_F(HoleWindTest, FirstHoleDraw) {
  // Each script holds four draws: the roll, the amount taken off it, the wind speed and the
  // direction. The second is reduced before use, so 3 counts as 3 while 40 counts as 0.
  struct Case {
    std::initializer_list<int> rands;
    int table, weather, speed;
    float dir;
  } cases[] = {
      // r = 50 - 0: fine; speed 1 + 2 % 3; direction 900 tenths = 90 degrees.
      {{50, 0, 2, 900}, 0, 0, 3, kPi / 2},
      // r = 99 - 3 = 96: 96 - 90 = 6, 6 - 5 = 1, 1 - 5 < 1: light rain.
      {{99, 3, 0, 1799}, 0, 2, 1, 179.9f * 0.017453292f},
      // r = 95 - 0: 5, 0: cloudy (the loop stops when r drops below 1).
      {{95, 40, 3, 0}, 0, 1, 1, 0.0f},
      // table 1: 900 + 1800 tenths = 270 degrees, wrapped to -90.
      {{10, 0, 4, 900}, 1, 0, 1 + 4 % 4, -kPi / 2},
  };
  for (const Case& c : cases) {
    ScriptedRand rand(c.rands);
    // The first hole has no previous weather to follow, and its speeds come from 1 + draw % 3
    // here, or % 4 with table 1, not from the row changed in SetUp.
    State().DrawHoleWind(0, 0, c.table);
    const HoleInfo& hole = State().m_aHole[0];
    EXPECT_EQ(hole.m_nWeather, c.weather);
    EXPECT_EQ(hole.m_ucWindSpeed, c.speed);
    EXPECT_NEAR(hole.m_fWindDir, c.dir, 1e-5f);
    EXPECT_EQ(rand.Remaining(), 0u);
  }
}

// The roll picks a weather by the row's chances: below 40 fine, below 70 cloudy, below 90 light
// rain, else rain. A second draw then keeps it (1 or 2 in these cases) or makes it one step
// lighter (0 or 3). The result is finally held to within one step of the previous hole's weather,
// so a rolled rain after fine weather becomes cloudy.
TEST_F(HoleWindTest, LaterHolesMoveByAtMostOneStep) {
  struct Case {
    int previous;
    std::initializer_list<int> rands;
    int weather;
  } cases[] = {
      {0, {95, 1, 0, 0}, 1},  // rain drawn, kept, clamped to previous + 1
      {0, {95, 0, 0, 0}, 1},  // rain drawn, one step lighter, clamped
      {3, {10, 0, 0}, 2},     // fine drawn (no lighter step), clamped to previous - 1
      {1, {50, 2, 0, 0}, 1},  // cloudy drawn and kept
      {2, {50, 3, 0, 0}, 1},  // cloudy drawn, made fine, clamped to previous - 1
      {2, {80, 1, 0, 0}, 2},  // light rain drawn and kept
  };
  for (const Case& c : cases) {
    // Hole 0 is the previous hole for the draw on hole 1 below.
    State().m_aHole[0].m_nWeather = c.previous;
    ScriptedRand rand(c.rands);
    State().DrawHoleWind(2, 1, 0);
    EXPECT_EQ(State().m_aHole[1].m_nWeather, c.weather) << c.previous;
    // The case that rolls fine lists three values instead of four: no draw is spent on a lighter
    // step, and an extra one would shift the wind draws.
    EXPECT_EQ(rand.Remaining(), 0u);
  }
}

TEST_F(HoleWindTest, WindFromTheRowRanges) {
  // A roll of 0 is fine weather, so the next two draws go straight to the wind: speed 2 + 7 % 4 =
  // 5 and 1799 tenths of a degree.
  ScriptedRand rand({0, 7, 1799});
  State().m_aHole[0].m_nWeather = 0;
  State().DrawHoleWind(2, 1, 0);
  EXPECT_EQ(State().m_aHole[1].m_ucWindSpeed, 2 + 7 % 4);
  EXPECT_NEAR(State().m_aHole[1].m_fWindDir, 179.9f * 0.017453292f, 1e-5f);
}

TEST_F(GameStateTest, ClearWeatherAndWind) {
  // All holes are set, not just the current one, because both calls must reach the whole table.
  for (HoleInfo& hole : State().m_aHole) {
    hole.m_nWeather = 3;
    hole.m_fWindDir = 1.0f;
    hole.m_ucWindSpeed = 9;
  }
  State().ClearWeather();
  State().ClearWind();
  for (const HoleInfo& hole : State().m_aHole) {
    EXPECT_EQ(hole.m_nWeather, 0);
    EXPECT_EQ(hole.m_fWindDir, 0.0f);
    EXPECT_EQ(hole.m_ucWindSpeed, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Player records

TEST_F(GameStateTest, UpdateLieFollowsTheMappingTable) {
  struct Case {
    uint8_t onTee;
    int previous, attribute, lie;
  } cases[] = {
      {1, 5, 2, 0},                    // on the tee the lie is 0
      {0, 5, 2, 2},                    // green
      {0, 5, 0, 5},                    // no lie of its own: keep
      {0, 5, 18, 5},                   // pass-through attributes keep
      {0, 5, 36, 5},  {0, 5, 33, 20},  // the mapping table gives attribute 33 a lie
      {0, 5, 12, 20}, {0, 3, 51, 10}, {0, 3, 50, 14}, {0, 7, 60, 7},  // above the table: keep
      {0, 30, 0, 0},                                                  // a kept lie above 24 becomes 0
      {0, 24, 0, 24},
  };
  CPlayerState& p = State().m_aPlayer[0];
  for (const Case& c : cases) {
    p.m_ucOnTee = c.onTee;
    // The previous lie must be set before each call, since several cases expect it to be kept.
    p.m_nLie = c.previous;
    p.SetAttribute(c.attribute);
    p.UpdateLie();
    EXPECT_EQ(p.m_nLie, c.lie) << int(c.onTee) << " " << c.previous << " " << c.attribute;
  }
}

TEST_F(GameStateTest, GaugeRatio) {
  CPlayerState& p = State().m_aPlayer[1];
  EXPECT_FLOAT_EQ(p.GetGaugeRatio(), 1.0f);
  p.SetGauge(35.0f);
  EXPECT_FLOAT_EQ(p.GetGauge(), 35.0f);
  // The ratio is not a straight line over the gauge: from 0.5 at empty to 1.0 at full, a line
  // would give 0.675 at 35, not 0.75.
  EXPECT_FLOAT_EQ(p.GetGaugeRatio(), 0.75f);
  p.SetGauge(0.0f);
  EXPECT_FLOAT_EQ(p.GetGaugeRatio(), 0.5f);
}

TEST_F(GameStateTest, StrokesAndPutts) {
  CPlayerState& p = State().m_aPlayer[0];
  // The club kind held by the round decides whether a stroke is also a putt: kind 0 adds to the
  // strokes alone, kind 3 to both counts.
  Round().m_nClubKind = 0;
  p.AddStroke(3);
  EXPECT_EQ(p.m_asStrokes[3], 1);
  EXPECT_EQ(p.GetPutts(3), 0);
  Round().m_nClubKind = 3;
  p.AddStroke(3);
  EXPECT_EQ(p.m_asStrokes[3], 2);
  EXPECT_EQ(p.GetPutts(3), 1);

  // Both counters stop at 99 instead of running on.
  p.m_asStrokes[4] = 99;
  p.SetPutts(4, 99);
  p.AddStroke(4);
  EXPECT_EQ(p.m_asStrokes[4], 99);
  EXPECT_EQ(p.GetPutts(4), 99);

  // While the player is not counting, AddStroke changes neither counter.
  p.m_ucCounting = 0;
  p.AddStroke(3);
  EXPECT_EQ(p.m_asStrokes[3], 2);
  EXPECT_EQ(p.GetPutts(3), 1);
  p.m_ucCounting = 1;

  // Taking a stroke back looks at the ground instead of the club: with attribute 1 the putt count
  // stays, and with attribute 2, the green, a putt is taken back too.
  p.SetAttribute(1);
  p.RemoveStroke(3);
  EXPECT_EQ(p.m_asStrokes[3], 1);
  EXPECT_EQ(p.GetPutts(3), 1);
  p.SetAttribute(2);
  p.RemoveStroke(3);
  EXPECT_EQ(p.m_asStrokes[3], 0);
  EXPECT_EQ(p.GetPutts(3), 0);

  Round().m_ucHole = 4;
  EXPECT_EQ(p.GetCurrentHoleStrokes(), 99);
  p.ClearHoleScore(4);
  EXPECT_EQ(p.m_asStrokes[4], 0);
  EXPECT_EQ(p.GetPutts(4), 0);
  p.m_asStrokes[0] = 5;
  // ClearScores resets the total along with the strokes of the holes.
  p.m_sTotal = 9;
  p.ClearScores();
  EXPECT_EQ(p.m_asStrokes[0], 0);
  EXPECT_EQ(p.m_sTotal, 0);
}

TEST_F(GameStateTest, HoleScoreClass) {
  // Course 7 takes its pars from the edited courses, which allows a par 6. The test owns the set
  // and the state only holds a pointer to it.
  auto set = std::make_unique<EditCourseSet>();
  set->CreateCourses();
  set->m_pCourse[0]->m_aHole[0].m_nPar = 6;
  State().m_pEditCourseSet = set.get();

  // With d as par minus strokes, the classes from four over on follow 7 - d: 8 strokes on a par 4
  // give d = -4 and class 11. Better scores have classes of their own, and a hole in one is tested
  // before the distance to par. A set low flag moves eagle and birdie to the class below. Four
  // under par has no class and gives -1.
  struct Case {
    int course, hole, strokes;
    uint8_t low;
    int cls;
  } cases[] = {
      {0, 3, 1, 0, 0},                    // hole in one on a par 3 (d = 2 would give 3)
      {0, 0, 1, 0, 0},                    // hole in one on a par 4
      {0, 6, 2, 0, 1},                    // albatross on a par 5
      {0, 0, 2, 0, 3},  {0, 0, 2, 1, 2},  // eagle, and the lower class
      {0, 0, 3, 0, 5},  {0, 0, 3, 1, 4},  // birdie
      {0, 0, 4, 1, 6},  {0, 0, 5, 0, 7},  {0, 0, 6, 0, 8},
      {0, 0, 7, 0, 9},  {0, 0, 8, 0, 11}, {0, 0, 9, 0, 12},  // 7 - d
      {7, 0, 2, 0, -1},                                      // four under on a par 6
  };
  CPlayerState& p = State().m_aPlayer[0];
  for (const Case& c : cases) {
    Round().m_ucCourse = static_cast<uint8_t>(c.course);
    Round().m_ucHole = static_cast<uint8_t>(c.hole);
    p.m_asStrokes[c.hole] = static_cast<int16_t>(c.strokes);
    p.SetLowScoreClass(c.low);
    EXPECT_EQ(p.GetHoleScoreClass(), c.cls) << c.course << "/" << c.hole << " " << c.strokes;
  }
  // The pointer must be cleared before the set goes out of scope, since the state outlives this
  // test body.
  State().m_pEditCourseSet = nullptr;
}

TEST_F(GameStateTest, CountHoleResults) {
  CPlayerState& p = State().m_aPlayer[2];
  const int16_t results[18] = {1, 1, -1, 0, 1, 0, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  std::memcpy(p.m_asResult, results, sizeof(results));
  p.CountHoleResults();
  // The total is the sum of the hole results, including the last hole: five wins less two losses
  // make 3.
  EXPECT_EQ(p.m_sTotal, 3);
}

TEST_F(GameStateTest, HoledOutMarksTheCurrentTeamOnce) {
  // The team marked is the one whose turn it is, whichever player is holed out. The first mark
  // stands: the later value 5 reaches the player's record but not the team's.
  Round().m_dwCurTeam = 1;
  State().m_aPlayer[0].SetHoledOut(2);
  EXPECT_EQ(State().m_aPlayer[0].m_ucHoledOut, 2);
  EXPECT_EQ(Round().m_aucTeamHoled[1], 2);
  State().m_aPlayer[1].SetHoledOut(5);
  EXPECT_EQ(Round().m_aucTeamHoled[1], 2);  // already set
  EXPECT_EQ(Round().m_aucTeamHoled[0], 0);
}

TEST_F(GameStateTest, ShotStartAndPreviousShot) {
  CPlayerState& p = State().m_aPlayer[0];
  p.m_vBallPos = Vector4{3.0f, 0.0f, 4.0f, 1.0f};
  p.SetAttribute(7);
  p.m_dwAfterShotStart = 9;
  p.SaveShotStart();
  EXPECT_EQ(p.m_vShotStart.x, 3.0f);
  EXPECT_EQ(p.m_nShotStartAttribute, 7);
  // Saving the start also clears the word that belongs to the time after it.
  EXPECT_EQ(p.m_dwAfterShotStart, 0u);

  // The positions give whole distances: from the start (3, 0, 4) to the ball (6, 0, 8) is 5, and
  // from the ball to the third position, straight above it, is 12.
  p.m_vBallPos = Vector4{6.0f, 0.0f, 8.0f, 1.0f};
  p.m_vThirdPos = Vector4{6.0f, 12.0f, 8.0f, 1.0f};
  p.SetAttribute(2);
  p.m_nGoodShotRun = 4;
  Round().m_nClub = 11;
  Round().m_nClubKind = 0;
  Round().m_nAccuracyClass = 0;
  p.SavePreviousShot();
  EXPECT_FLOAT_EQ(p.m_fLastShotDistance, 5.0f);
  EXPECT_FLOAT_EQ(p.m_fPrevDistance, 12.0f);
  EXPECT_EQ(p.m_nShotEndAttribute, 2);
  EXPECT_EQ(p.m_nGoodShotRun, 5);
  EXPECT_EQ(p.m_adwClubClassShots[2], 1u);

  // The last row matters most: club kind 3 would end the run at 0, but with club set 2 the run is
  // left alone at 4. The other rows use set 1, where a putt or a deviation ends the run and a
  // clean shot adds one.
  struct Case {
    int club, kind, accuracy;
    int16_t clubSet;
    int run, shotClass;
  } cases[] = {
      {13, 3, 0, 1, 0, 3},  // a putt ends the run
      {0, 0, 2, 1, 0, 0},   // a deviation ends it
      {5, 1, 0, 1, 5, 1},   // grows
      {10, 3, 0, 2, 4, 1},  // the beginner set keeps no run
  };
  for (const Case& c : cases) {
    p.m_nGoodShotRun = 4;
    p.m_asItem[0] = c.clubSet;
    Round().m_nClub = c.club;
    Round().m_nClubKind = c.kind;
    Round().m_nAccuracyClass = c.accuracy;
    // Empties the class counters so that each case can expect exactly one shot. It leaves the run
    // alone, which is why the 4 set above still counts.
    p.ClearShotCounts();
    p.SavePreviousShot();
    EXPECT_EQ(p.m_nGoodShotRun, c.run) << c.club;
    EXPECT_EQ(p.m_adwClubClassShots[c.shotClass], 1u) << c.club;
  }
  p.ClearShotCounts();
  EXPECT_EQ(p.m_adwClubClassShots[1], 0u);
  EXPECT_EQ(p.m_fLastShotDistance, 0.0f);
}

TEST_F(GameStateTest, StoredPlayerRoundTripAndOffsets) {
  CPlayerState& p = State().m_aPlayer[3];
  p.m_sCharaId = 14;
  p.m_sPad = -1;
  p.m_nLie = 9;
  p.m_fGaugeMax = 80.0f;
  p.m_vBallPos = Vector4{1.5f, 2.5f, 3.5f, 1.0f};
  p.m_mBall.m[3][0] = 7.0f;
  p.m_adwHoleWord[17] = 0xA1A2A3A4u;
  p.m_dwCounterC = 0x11223344u;
  p.m_asStrokes[0] = 4;
  p.m_asPutts[17] = 2;
  p.m_sTotal = -5;
  p.m_asItem[3] = 88;
  p.m_fPinDistance = 12.25f;
  p.m_ucRoundFlag = 0x5A;
  p.m_nSkins = 300;
  p.m_asHoleValue[17] = 0x1357;
  p.m_dwLast = 0xCAFEF00Du;

  StoredPlayer stored;
  // Fills the record with a pattern first, so that a byte StoreTo leaves out does not pass for a
  // zero.
  std::memset(&stored, 0xEE, sizeof(stored));
  p.StoreTo(&stored);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&stored);
  // The readers copy bytes out by offset instead of using the struct's fields, so a moved field is
  // noticed; memcpy also avoids alignment trouble.
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  auto i16 = [&](size_t at) {
    int16_t v;
    std::memcpy(&v, bytes + at, 2);
    return v;
  };
  auto f32 = [&](size_t at) {
    float v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  EXPECT_EQ(i16(0), 14);
  EXPECT_EQ(i16(4), -1);
  EXPECT_EQ(i16(6), 0);  // reserved bytes are written as zero
  EXPECT_EQ(u32(8), 9u);
  EXPECT_EQ(f32(16), 80.0f);
  EXPECT_EQ(f32(28), 3.5f);
  // The matrix starts at byte 36, and element [3][0] comes after twelve floats, 48 bytes further
  // on. The array offsets below are built the same way: index 17 is 68 bytes in for words and 34
  // for halves.
  EXPECT_EQ(f32(36 + 48), 7.0f);
  EXPECT_EQ(u32(108 + 68), 0xA1A2A3A4u);
  EXPECT_EQ(u32(180), 0x11223344u);
  EXPECT_EQ(i16(184), 4);
  EXPECT_EQ(i16(256 + 34), 2);
  EXPECT_EQ(bytes[292], 1);
  EXPECT_EQ(i16(294), -5);
  EXPECT_EQ(i16(298), 1);
  EXPECT_EQ(i16(304), 88);
  EXPECT_EQ(i16(306), -1);
  EXPECT_EQ(bytes[308], 1);
  EXPECT_EQ(f32(312), 12.25f);
  EXPECT_EQ(bytes[322], 0x5A);
  EXPECT_EQ(u32(332), 300u);
  EXPECT_EQ(i16(336 + 34), 0x1357);
  EXPECT_EQ(u32(372), 0xCAFEF00Du);

  CPlayerState copy;
  copy.LoadFrom(&stored);
  StoredPlayer again;
  copy.StoreTo(&again);
  // Loading and storing again must give the same bytes. As the second record starts uninitialised,
  // this also needs StoreTo to write the reserved bytes.
  EXPECT_EQ(std::memcmp(&stored, &again, sizeof(stored)), 0);
  EXPECT_EQ(copy.m_vBallPos.y, 2.5f);
}

TEST_F(GameStateTest, ItemExperienceChoosesTableOrSlot) {
  // A stock id such as 3 keeps its experience in the save data's table, while id 14 uses a custom
  // golfer's own slot.
  State().SetItemExp(3, 1, 12);
  EXPECT_EQ(State().GetItemExp(3, 1), 12);
  EXPECT_EQ(Save().GetExp(3, 1), 12);

  State().SetItemExp(14, 1, 500);  // slot free: nothing
  EXPECT_EQ(State().GetItemExp(14, 1), 0);
  // Custom slot 1 is the one behind id 14. Once it is in use, the same write that was ignored
  // before takes effect.
  Save().GetCustomCharacter(1)->m_ucInUse = 1;
  State().SetItemExp(14, 1, 500);  // custom slots are not clamped
  EXPECT_EQ(State().GetItemExp(14, 1), 500);
  EXPECT_EQ(State().GetItemExp(17, 1), 0);
}

// ---------------------------------------------------------------------------------------------
// Round record

TEST_F(GameStateTest, TeamMembersAndNextPlayers) {
  CRoundState& r = Round();
  // The arguments are team, member and player: team 0 is made of players 0 and 2, team 1 of
  // players 1 and 3.
  r.SetTeamPlayer(0, 0, 0);
  r.SetTeamPlayer(0, 1, 2);
  r.SetTeamPlayer(1, 0, 1);
  r.SetTeamPlayer(1, 1, 3);
  EXPECT_EQ(r.GetTeamMember(0, 1), 2);
  EXPECT_TRUE(r.IsNotInTeam0(1));
  EXPECT_FALSE(r.IsNotInTeam0(2));

  r.m_dwCurTeam = 0;
  r.m_adwCurMember[0] = 1;
  r.m_adwCurMember[1] = 0;
  // A team of -1 stands for the current team, whose current member 1 is player 2.
  EXPECT_EQ(r.GetTeamPlayer(-1), 2);
  EXPECT_EQ(r.GetTeamPlayer(1), 1);
  EXPECT_EQ(r.GetTeamNextPlayer(0), 0);  // current team: the other member
  EXPECT_EQ(r.GetTeamNextPlayer(1), 1);  // other team: its current member
  // For the other team this gives the member after its current one, player 3, where
  // GetTeamNextPlayer(1) gave the current member itself.
  EXPECT_EQ(r.GetOtherTeamNextPlayer(), 3);

  // The value and the flag go to the current team alone, so both teams must have had their turn
  // before AreTeamFlagsSet is true.
  r.SetTeamValue(7);
  EXPECT_EQ(r.GetTeamValue(), 7u);
  EXPECT_EQ(r.m_adwTeamValue[1], 1u);
  r.SetTeamFlag(1);
  EXPECT_EQ(r.GetTeamFlag(), 1);
  EXPECT_FALSE(r.AreTeamFlagsSet());
  r.m_dwCurTeam = 1;
  r.SetTeamFlag(1);
  EXPECT_TRUE(r.AreTeamFlagsSet());
  r.ResetTeamFlags();
  EXPECT_FALSE(r.GetTeamFlag());
  // Resetting the flags also puts the team value back to 1, from the 7 set above.
  EXPECT_EQ(r.m_adwTeamValue[0], 1u);

  r.m_adwTeamScore[1] = 9;
  r.m_adwTeamHoleResult[1][17] = 4;
  r.ClearTeamScore(1);
  r.ClearTeamHoleResults(1);
  EXPECT_EQ(r.m_adwTeamScore[1], 0u);
  EXPECT_EQ(r.m_adwTeamHoleResult[1][17], 0u);

  r.SetTeamBall(1, 1, 2, 3, 1);
  // Leaves marks in the team word and the matrix to show that placing both balls clears the word
  // and restores the identity.
  r.m_adwTeamWord[0] = 5;
  r.m_amTeamBall[0].m[0][0] = 3.0f;
  r.SetTeamBalls(Vector4{4, 5, 6, 1}, Vector4{7, 8, 9, 1});
  EXPECT_EQ(r.m_avTeamBall[1].z, 9.0f);
  EXPECT_EQ(r.m_adwTeamWord[0], 0u);
  EXPECT_EQ(r.m_amTeamBall[0].m[0][0], 1.0f);
}

TEST_F(GameStateTest, SwitchTeam) {
  // No course registered: the pin stands at the origin.
  struct Case {
    uint8_t holed0, holed1;
    float dist0, dist1;
    uint32_t team, expected;
  } cases[] = {
      {1, 1, 1, 2, 0, 0},  // both holed: only the member flips
      {1, 0, 5, 1, 0, 1},  // current holed: the other plays
      {0, 1, 1, 5, 0, 0},  // other holed: the current stays
      {0, 0, 1, 5, 0, 1},  // team 1 farther
      {0, 0, 5, 1, 1, 0},  // team 0 farther
      {0, 0, 3, 3, 0, 1},  // equal: flips
      {0, 0, 3, 3, 1, 0},
  };
  for (const Case& c : cases) {
    CRoundState& r = Round();
    r.m_aucTeamHoled[0] = c.holed0;
    r.m_aucTeamHoled[1] = c.holed1;
    // The two balls lie along different axes, y for team 0 and x for team 1, so the rows also show
    // that height counts in the distance to the pin.
    r.SetTeamBalls(Vector4{0, c.dist0, 0, 1}, Vector4{c.dist1, 0, 0, 1});
    r.m_dwCurTeam = c.team;
    r.m_adwCurMember[c.team] = 0;
    r.SwitchTeam();
    // The team that has just played moves on to its other member in every row, even where it keeps
    // the turn. The case's team is used as the index because the current team may have changed.
    EXPECT_EQ(r.m_adwCurMember[c.team], 1u);
    EXPECT_EQ(r.m_dwCurTeam, c.expected)
        << int(c.holed0) << int(c.holed1) << " " << c.dist0 << " " << c.dist1;
  }
}

TEST_F(GameStateTest, ShareTeamStroke) {
  CRoundState& r = Round();
  r.SetTeamPlayer(1, 0, 3);
  r.SetTeamPlayer(1, 1, 1);
  r.m_dwCurTeam = 1;
  r.m_ucHole = 2;
  State().m_aPlayer[3].m_asStrokes[2] = 4;
  State().m_aPlayer[1].m_asStrokes[2] = 1;
  // Player 3 is not counting, yet its strokes still rise from 4 to 5 and player 1 is set to the
  // same number. It is player 1's flag, cleared further down, that keeps its strokes at 5 on the
  // second call.
  State().m_aPlayer[3].m_ucCounting = 0;
  r.ShareTeamStroke();
  EXPECT_EQ(State().m_aPlayer[3].m_asStrokes[2], 5);
  EXPECT_EQ(State().m_aPlayer[1].m_asStrokes[2], 5);
  State().m_aPlayer[1].m_ucCounting = 0;
  r.ShareTeamStroke();
  EXPECT_EQ(State().m_aPlayer[1].m_asStrokes[2], 5);
}

// Players go by their strokes on the given hole, fewest first, and hole -1 gives the plain order.
// With strokes 4, 3, 4, 3 a stable sort would give 1, 3, 0, 2; exchanging the first place with
// player 1 and the second with player 3 instead moves player 0 behind player 2.
TEST_F(GameStateTest, TurnOrder) {
  struct Case {
    int players, hole;
    int16_t strokes[4];
    uint8_t order[4];
  } cases[] = {
      {1, 0, {9, 0, 0, 0}, {0, 0, 0, 0}}, {4, -1, {5, 4, 3, 2}, {0, 1, 2, 3}},
      {4, 0, {5, 4, 3, 2}, {3, 2, 1, 0}}, {3, 0, {4, 3, 5, 0}, {1, 0, 2, 0}},
      {4, 0, {4, 3, 4, 3}, {1, 3, 2, 0}},  // the swap rule's order for ties
  };
  for (const Case& c : cases) {
    Round().m_ucPlayerCount = static_cast<uint8_t>(c.players);
    // Starts from a used turn position, which a new order has to set back to 0.
    Round().m_ucTurnPos = 2;
    std::memset(Round().m_aucTurnOrder, 0, 4);
    // Strokes are set for all four players even in smaller games; in the row of three the fourth
    // player's 0 must not bring it to the front.
    for (int p = 0; p < 4; ++p) State().m_aPlayer[p].m_asStrokes[0] = c.strokes[p];
    Round().SetTurnOrder(c.hole);
    EXPECT_EQ(Round().m_ucTurnPos, 0);
    for (int i = 0; i < c.players; ++i)
      EXPECT_EQ(Round().m_aucTurnOrder[i], c.order[i]) << c.players << " " << c.hole << " #" << i;
  }
}

TEST_F(GameStateTest, SkinsMissionGateStoryAndLog) {
  CRoundState& r = Round();
  r.AddHundred();
  r.AddHundred();
  EXPECT_EQ(r.m_nSkinsPot, 300);
  r.ResetHundred();
  EXPECT_EQ(r.m_nSkinsPot, 100);

  r.SetTryResult(3, 0x1FF);
  r.m_nMissionTries = 5;
  r.SetMissionState(2);
  EXPECT_EQ(r.m_anTryResult[3], 0xFF);  // the low byte, zero-extended
  EXPECT_TRUE(r.IsTryDone(3));
  // A new mission wipes the tries, the state and the single results of the one before.
  r.SetMission(42);
  EXPECT_EQ(r.GetMissionId(), 42);
  EXPECT_EQ(r.m_nMissionTries, 0);
  EXPECT_EQ(r.GetMissionState(), 0);
  EXPECT_FALSE(r.IsTryDone(3));
  // Only the low byte is kept, so 0x100 is stored as 0 and does not count as done.
  r.SetTryResult(0, 0x100);
  EXPECT_FALSE(r.IsTryDone(0));

  r.m_nGatedValue = 1;
  // With the gate flag at 0 a new value is dropped and the old one stays; after the flag is set
  // the same call goes through.
  r.SetGateFlag(0);
  r.SetGatedValue(5);
  EXPECT_EQ(r.GetGatedValue(), 1);
  r.SetGateFlag(1);
  r.SetGatedValue(5);
  EXPECT_EQ(r.GetGatedValue(), 5);

  r.SetEpisode(7);
  r.SetEpisodeResult(2);
  EXPECT_EQ(r.GetEpisode(), 7);
  EXPECT_EQ(r.GetEpisodeResult(), 2);

  r.AppendStrokeLog(3);
  // A logged 0 is a real entry and counts, unlike the 0xFF read from the unused entry 2.
  r.AppendStrokeLog(0);
  EXPECT_EQ(r.m_nStrokeLogCount, 2);
  EXPECT_EQ(r.GetStrokeLog(0), 3);
  EXPECT_EQ(r.GetStrokeLog(2), 0xFF);
  r.SetStrokeLog(999, 8);
  EXPECT_EQ(r.GetStrokeLog(999), 8);
  r.ClearStrokeLog();
  EXPECT_EQ(r.m_nStrokeLogCount, 0);
  EXPECT_EQ(r.GetStrokeLog(0), 0xFF);
}

TEST_F(GameStateTest, FullStrokeLogTakesNoMore) {
  CRoundState& r = Round();
  // The cast wraps the values at 256, which does no harm here because only the count is checked.
  for (int i = 0; i < 1000; ++i) r.AppendStrokeLog(static_cast<uint8_t>(i));
  EXPECT_EQ(r.m_nStrokeLogCount, 1000);
  r.AppendStrokeLog(1);
  EXPECT_EQ(r.m_nStrokeLogCount, 1000);
  r.m_nStrokeLogCount = 5000;  // as a damaged save could restore it
  r.AppendStrokeLog(1);
  EXPECT_EQ(r.m_nStrokeLogCount, 5000);
}

TEST_F(GameStateTest, AimAngleIsWrapped) {
  struct Case {
    // An angle a little outside -pi to pi is moved by one full turn. One far outside is not
    // reduced turn by turn: 60 less ten turns would leave about -2.83, but the result is 0.
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {kPi + 0.5f, -kPi + 0.5f}, {-kPi - 1.0f, kPi - 1.0f}, {60.0f, 0.0f}};
  for (const Case& c : cases) {
    Round().m_Shot.SetAimAngle(c.in);
    EXPECT_NEAR(Round().m_Shot.m_fAimAngle, c.out, 1e-5f) << c.in;
  }
}

}  // namespace
