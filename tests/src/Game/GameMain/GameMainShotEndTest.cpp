// From the swing to the end of the round on a round object that was made but not entered: the impact,
// the flight's messages and penalties, the stroke's counting, the instant replay and its guards, the
// scoring of every game mode, the turn order, and what a round's end writes into the save block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Game/Character/Character.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/Tournament.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/InpanePanes.h"
#include "Game/Result/ResultGet.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Form/Form.h"
#include "Lib/Form/TaskList.h"
#include "Lib/HiG/FrameCounter.h"
#include "MenuPads.h"
#include "RoundTestEnv.h"
#include "ShotRecord.h"

namespace {

// The button index the flight test presses on the pads to skip.
constexpr int kButtonSkip = 5;

// A plain CInpaneCore is enough for the result pane, since the tests just read m_nMessage back
// from it.
CInpaneCore* MakeResultPane() { return new CInpaneCore; }

// The scene switch the round asks for, counted.
struct CountingSwitcher : CFormSwitcher {
  // Kept as a list in order of arrival, so a repeated request shows up as a second entry when the
  // test compares the whole vector.
  std::vector<int> requests;
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override {
    requests.push_back(id);
    return id;
  }
  CForm* GetScene(int) override { return nullptr; }
};

// The common start is a single player in stroke play, at hole 0 of 18 holes of par 4. Tests change
// from there what they need, and the expected scores rest on that par, such as 12 strokes for
// giving up.
class ShotEnd : public RoundTestEnv {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines after it write into state_.
    RoundTestEnv::SetUp();
    for (HoleInfo& hole : state_->m_aHole) hole.m_ucPar = 4;
    Round().m_nPlayStyle = 0;
    Round().m_nGameMode = GAMEMODE_STROKE;
    Round().m_ucPlayerCount = 1;
    Round().SetFirstHole(0);
    Round().m_ucHoleCount = 18;
  }
  void TearDown() override {
    // The round holds a raw pointer to the display, so it is cleared before hud_ is destroyed.
    if (round_) round_->m_pInpaneMgr = nullptr;
    hud_.reset();
    // The pane maker, the task list and the mission records are global, so they are put back here
    // to keep one test from leaking into the next. The base tear-down runs last, after the last
    // use of round_.
    InpaneMakers_Set(PANE_RESULT, nullptr);
    g_TaskList.Clear();
    MasterData::ResetMissions();
    RoundTestEnv::TearDown();
  }
  CRoundState& Round() { return state_->m_Round; }
  CPlayerState& Player(int p) { return state_->m_aPlayer[p]; }
  // A head-up display whose result pane keeps the message it is given.
  int ResultMessage() {
    // The display is made on the first call, so tests that do not read a message run without one.
    // A test that uses hud_ directly must call this first, or hud_ is still null.
    if (!hud_) {
      // The maker is registered before the manager is built, so that the manager can find it.
      InpaneMakers_Set(PANE_RESULT, &MakeResultPane);
      hud_ = std::make_unique<CInpaneMgr>();
      round_->m_pInpaneMgr = hud_.get();
    }
    return hud_->GetPane(PANE_RESULT)->m_nMessage;
  }
  // Multi-play with `n` players.
  void Multi(int mode, int n) {
    Round().m_nPlayStyle = 1;
    Round().m_nGameMode = mode;
    Round().m_ucPlayerCount = static_cast<std::uint8_t>(n);
    // Sudden death keeps the number of players still in here, so it starts at the player count.
    Round().m_nSuddenDeathValue = n;
  }
  void Holed(int p, int strokes, int hole = 0) {
    // The strokes are kept per hole but the holed-out flag is one per player. A test that moves on
    // to another hole has to clear the flag itself if a player is still to be in play there.
    Player(p).m_asStrokes[hole] = static_cast<std::int16_t>(strokes);
    Player(p).m_ucHoledOut = 1;
  }

  // Owned by the fixture; the round just points to it.
  std::unique_ptr<CInpaneMgr> hud_;
};

// Club 13 gives one short pulse whatever the grade. The other clubs give two on different motors:
// the second lasts half as long for grades 0 to 2, as with 1000 and 500, and equally long for
// grades 3 and 4.
TEST(ShotValues, ImpactVibrationByClubAndGrade) {
  struct Case {
    int club, grade, count;
    PadRumble first, second;
  };
  const Case cases[] = {
      {13, 0, 1, {250.0f, 255, 1}, {}},
      {13, 4, 1, {250.0f, 255, 1}, {}},
      {0, 0, 2, {1000.0f, 100, 16}, {500.0f, 100, 1}},
      {5, 1, 2, {1200.0f, 140, 16}, {600.0f, 140, 1}},
      {5, 2, 2, {1600.0f, 180, 16}, {800.0f, 180, 1}},
      {5, 3, 2, {2000.0f, 255, 16}, {2000.0f, 255, 1}},
      {5, 4, 2, {2000.0f, 255, 16}, {2000.0f, 255, 1}},
  };
  for (const Case& c : cases) {
    PadRumble out[2] = {};
    ASSERT_EQ(GameMain_ImpactRumble(c.club, c.grade, out), c.count) << c.club << " " << c.grade;
    EXPECT_EQ(out[0].m_fTimeMs, c.first.m_fTimeMs);
    EXPECT_EQ(out[0].m_ucStrength, c.first.m_ucStrength);
    EXPECT_EQ(out[0].m_nMotor, c.first.m_nMotor);
    // Club 13 fills just the first entry, so the second is compared when two are reported.
    if (c.count == 2) {
      EXPECT_EQ(out[1].m_fTimeMs, c.second.m_fTimeMs);
      EXPECT_EQ(out[1].m_ucStrength, c.second.m_ucStrength);
      EXPECT_EQ(out[1].m_nMotor, c.second.m_nMotor);
    }
  }
}

TEST(ShotValues, HoleOutMessageByScore) {
  // Pairs of strokes and message on a par 4. The message follows the difference to par, except
  // that a hole in one has its own, 15.
  const int par4[][2] = {{1, 15}, {2, 7}, {3, 8}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 30}};
  for (const auto& [strokes, id] : par4) EXPECT_EQ(GameMain_ScoreMessage(strokes, 4), id) << strokes;
  // Three under par. It differs from the 7 that two strokes earn on a par 4, so par is taken into
  // account.
  EXPECT_EQ(GameMain_ScoreMessage(2, 5), 6);
}

// The match index counts from 0, so 69 is the seventieth. Golfer 7 comes even when the previous
// opponent was 7, which sets the rule against repeats aside for this match.
TEST(ShotValues, TheSeventiethSurvivalMatchIsAlwaysGolferSevenAtLevelSeven) {
  for (int previous : {0, 7, 8}) {
    // Starting at -1 makes an output that was not written fail the test.
    int golfer = -1, level = -1;
    GameMain_SurvivalOpponent(69, previous, &golfer, &level);
    EXPECT_EQ(golfer, 7);
    EXPECT_EQ(level, 7);
  }
  int golfer = -1, level = -1;
  GameMain_SurvivalOpponent(0, 0, &golfer, &level);
  EXPECT_NE(golfer, 0);  // never the previous opponent
  EXPECT_EQ(level, 0);
}

TEST_F(ShotEnd, TheGaugeCostByItemsGradeAndShotKind) {
  Player(0).SetGauge(100.0f);
  // The plain cost is 0.1. The gauge before the shot is stored as well, because an instant replay
  // puts it back.
  round_->ConsumeGauge();
  EXPECT_FLOAT_EQ(Player(0).GetGauge(), 99.9f);
  EXPECT_FLOAT_EQ(Player(0).m_fGaugeBefore, 100.0f);

  Player(0).SetGauge(50.0f);
  Player(0).m_asItem[0] = 28;
  Round().m_nAccuracyClass = 2;
  Round().m_nClubKind = 1;
  // Item 28, accuracy class 2 and club kind 1 together bring the cost to 50 - 48.98 = 1.02.
  round_->ConsumeGauge();
  EXPECT_NEAR(Player(0).GetGauge(), 48.98f, 1e-4f);

  Player(0).SetGauge(0.5f);  // never below 0
  Round().m_nAccuracyClass = 4;
  // The club item and kind are still those set above, and the cost exceeds the 0.5 left, so the
  // gauge stops at 0.
  round_->ConsumeGauge();
  EXPECT_EQ(Player(0).GetGauge(), 0.0f);
}

TEST_F(ShotEnd, APuttBarelyStruckHoldsTheGolferAtTheImpactAndTheBallCatchesUpWithTheSwing) {
  // The two powers lie on either side of the limit: 0.09 holds the golfer, while exactly 0.1 lets
  // the swing go on.
  for (float power : {0.09f, 0.1f}) {
    CCharacter golfer;
    CountingBall ball;
    round_->m_pChara = &golfer;
    round_->m_pBall = &ball;
    Round().m_nClubKind = 3;
    Round().m_nClub = 13;
    Round().m_Shot.m_fPowerRatio = power;
    // The end lies far behind the impact, so a held golfer is recognisable by the end being pulled
    // back to the impact frame.
    golfer.m_Frame.m_fEnd = 200.0f;
    golfer.m_Frame.m_nState = CFrameCounter::kPlaying;
    // The animation is already 3.7 frames past the impact when the round notices it. The ball is
    // advanced by the whole frames, 3, to catch up.
    golfer.m_Frame.m_fCurrent = golfer.GetImpactFrame(-1) + 3.7f;
    golfer.m_bImpact = 0;
    // No step uses -1, so an unchanged value means that the swing asked for no next step.
    round_->m_nNextStep = -1;
    round_->StepSwing();
    EXPECT_EQ(round_->m_nNextStep, -1);  // waits for the impact
    golfer.m_bImpact = 1;
    round_->StepSwing();
    EXPECT_EQ(round_->m_nNextStep, STEP_FLIGHT);
    const bool held = golfer.m_Frame.m_nState == CFrameCounter::kHeld;
    EXPECT_EQ(held, power < 0.1f) << power;
    if (held) {
      EXPECT_EQ(golfer.m_Frame.m_fEnd, golfer.GetImpactFrame(-1));
    }
    EXPECT_EQ(ball.updates, 3) << power;  // 3.7 frames past the impact
    // Golfer and ball are locals of this pass, so the round must not keep pointing at them.
    round_->m_pChara = nullptr;
    round_->m_pBall = nullptr;
  }
}

TEST_F(ShotEnd, APowerShotShowsItsMessageFromTick30UnlessTheFlightWasSkippedBefore) {
  MenuPads pads;
  for (bool skip : {false, true}) {
    CountingBall ball;
    // The path of 200 points runs straight ahead and is longer than the 60 frames played, so the
    // ball is still flying throughout.
    support::ShotRecord(ball).Path(200, [](int i) { return Vector4{0, 1, 0.5f * i, 1}; });
    ball.SetShot(Vector4{0, 0.1f, 0.5f, 1}, 0, 0, 0, false);
    round_->m_pBall = &ball;
    // Called for its side effect: it builds the display that the next line writes to.
    ResultMessage();
    hud_->SetResultMessage(-1);
    round_->m_bPowerShot = true;
    round_->m_bFlightSkipped = false;
    round_->m_nSubStep = 0;
    std::vector<int> shown;
    for (int frame = 1; frame <= 60; ++frame) {
      // The button is down in frame 10 alone, well before the message is due at tick 30.
      pads.Set(kButtonSkip, skip && frame == 10 ? 1 : -1);
      round_->StepFlight();
      shown.push_back(ResultMessage());
    }
    // Released so that the press cannot carry over into what follows.
    pads.ReleaseAll();
    if (skip) {
      EXPECT_TRUE(round_->m_bFlightSkipped);
      for (int m : shown) EXPECT_NE(m, 4);
    } else {
      // The list starts with frame 1 at index 0, so index 28 is tick 29.
      EXPECT_EQ(shown[28], -1);  // tick 29
      EXPECT_EQ(shown[29], 4);   // tick 30
      EXPECT_EQ(shown[59], 4);
    }
    round_->m_pBall = nullptr;
  }
}

TEST_F(ShotEnd, AtRestAStopInTheCupCancelsEveryPenaltyAndOutOfBoundsWithWaterCostsOneStroke) {
  CountingBall ball;
  round_->m_pBall = &ball;
  ball.m_nState = BALL_STOPPED;
  // Attribute 16 is the one treated as the cup. With it all three penalty flags set below must be
  // dropped, and no penalty message is chosen.
  ball.m_Info.m_nResultAttribute = 16;
  round_->m_bOutOfBounds = round_->m_bWaterHazard = round_->m_bUnplayable = true;
  round_->StepFlight();
  EXPECT_FALSE(round_->HasPenalty());
  EXPECT_EQ(round_->m_nShotMessage, -1);
  EXPECT_EQ(round_->m_nNextStep, STEP_BALL_STOP);
  // Coming to rest is also what permits the replay buttons.
  EXPECT_TRUE(round_->m_bReplayAllowed);

  // Attribute 5 is not the cup, so the flags now stand. Out of bounds and water are both set to
  // show that they do not add up.
  ball.m_Info.m_nResultAttribute = 5;
  round_->m_bOutOfBounds = round_->m_bWaterHazard = true;
  round_->m_bUnplayable = false;
  round_->StepFlight();
  EXPECT_EQ(round_->m_nShotMessage, 14);
  // Marks a stroke that is still to be booked. StepShotEnd adds it and clears the mark: 1 for the
  // stroke plus 1 for both flags together makes 2.
  Player(0).m_ucCounting = 1;
  round_->StepShotEnd();
  EXPECT_EQ(Player(0).m_asStrokes[0], 2);  // the stroke and one penalty
  EXPECT_EQ(Player(0).m_ucCounting, 0);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM_SETUP);
  round_->m_pBall = nullptr;
}

// Three times par 4 is 12, which replaces the 5 strokes instead of adding to them. Putts cannot
// exceed strokes, so 14 becomes 12 while 3 stays.
TEST_F(ShotEnd, GivingUpScoresThreeTimesParAndLowersThePuttsToIt) {
  for (int putts : {14, 3}) {
    Player(0).m_asStrokes[0] = 5;
    Player(0).m_asPutts[0] = static_cast<std::int16_t>(putts);
    // The first pass leaves the player holed out, so the flags are set back for the second.
    Player(0).m_ucHoledOut = 0;
    Player(0).m_ucCounting = 0;
    round_->m_bGiveUp = true;
    round_->StepShotEnd();
    EXPECT_EQ(Player(0).m_asStrokes[0], 12);
    EXPECT_EQ(Player(0).m_asPutts[0], putts > 12 ? 12 : putts);
    EXPECT_EQ(Player(0).m_ucHoledOut, 1);
    EXPECT_EQ(round_->m_nNextStep, STEP_HOLE_OUT);
  }
}

TEST_F(ShotEnd, SuddenDeathEliminatesTheHighestUnlessAllAreEqual) {
  Multi(GAMEMODE_SUDDENDEATH, 3);
  // A result of 1 means still in the game, and elimination turns it to -1.
  for (int p = 0; p < 3; ++p) Player(p).m_asResult[0] = 1;
  // With 4, 5 and 5 both players on the highest score go out, not just one, and 3 - 2 = 1 remains.
  Holed(0, 4), Holed(1, 5), Holed(2, 5);
  round_->ScoreHole();
  EXPECT_EQ(Player(0).m_asResult[0], 1);
  EXPECT_EQ(Player(1).m_asResult[0], -1);
  EXPECT_EQ(Player(2).m_asResult[0], -1);
  // An eliminated player's strokes are stored negated, which keeps the count while marking it.
  EXPECT_EQ(Player(1).m_asStrokes[0], -5);
  EXPECT_EQ(Round().m_nSuddenDeathValue, 1);

  // Everyone is brought back for a second hole with equal scores. The highest is then also the
  // lowest, and eliminating it would leave no player, so nobody goes out.
  for (int p = 0; p < 3; ++p) {
    Player(p).m_asResult[0] = 1;
    Holed(p, 5, 1);
  }
  Round().m_ucHole = 1;
  Round().m_nSuddenDeathValue = 3;
  round_->ScoreHole();
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Player(p).m_asResult[0], 1) << p;
  EXPECT_EQ(Round().m_nSuddenDeathValue, 3);
}

TEST_F(ShotEnd, SkinsCarryTheHalvedPotToTheWinnerAndDropItAfterTheLastHole) {
  Multi(GAMEMODE_SKINS, 3);
  // With three holes, hole 2 is the last one.
  Round().m_ucHoleCount = 3;
  Round().m_nSkinsPot = 100;
  // Hole 0 halved between two holed players the third cannot reach.
  Holed(0, 3), Holed(1, 3);
  // Three strokes without holing out means at least 4 in the end, which cannot match the 3. The
  // hole is therefore decided early, and the winner -1 stands for a halved hole.
  Player(2).m_asStrokes[0] = 3;
  EXPECT_TRUE(round_->IsHoleDecided());
  EXPECT_EQ(Round().m_nSkinsWinner, -1);
  round_->ScoreHole();
  // The halved hole leaves its 100 in the pot and the next hole adds 100.
  EXPECT_EQ(Round().m_nSkinsPot, 200);
  // Hole 1: one winner takes the pot.
  Round().m_ucHole = 1;
  Holed(0, 3, 1), Holed(1, 4, 1), Holed(2, 4, 1);
  EXPECT_TRUE(round_->IsHoleDecided());
  EXPECT_EQ(Round().m_nSkinsWinner, 0);
  round_->ScoreHole();
  // The winner gets the carried 200, and the pot starts again at 100 for the next hole.
  EXPECT_EQ(Player(0).m_nSkins, 200);
  EXPECT_EQ(Round().m_nSkinsPot, 100);
  // A player not holed who can still tie leaves it open.
  Round().m_ucHole = 2;
  // The flags from the earlier holes would otherwise count as holed out here too.
  for (int p = 0; p < 3; ++p) Player(p).m_ucHoledOut = 0;
  Holed(0, 3, 2);
  // With 2 strokes the player can still hole out in 3 and tie, so the hole stays open.
  Player(1).m_asStrokes[2] = 2;
  EXPECT_FALSE(round_->IsHoleDecided());
  // The last hole halved: the carry is dropped.
  Holed(1, 3, 2), Holed(2, 3, 2);
  // IsHoleDecided is not called again after the tie is set up, so the winner is set to none by
  // hand before scoring.
  Round().m_nSkinsWinner = -1;
  round_->ScoreHole();
  EXPECT_EQ(Round().m_nSkinsPot, 0);
}

TEST_F(ShotEnd, MatchStandingAndTheDecidedTest) {
  Multi(GAMEMODE_MATCH, 2);
  round_->m_nActivePlayer = 0;
  Holed(1, 4);
  // The standing looks one stroke ahead against the rival's 4: 3 + 1 equals it and gives 2, 2 + 1
  // beats it and gives 1, and 4 + 1 loses and gives 0.
  const int cases[][2] = {{3, 2}, {2, 1}, {4, 0}};  // own strokes before the stroke, standing
  for (const auto& [strokes, standing] : cases) {
    Player(0).m_asStrokes[0] = static_cast<std::int16_t>(strokes);
    round_->SetMatchStanding();
    EXPECT_EQ(Player(0).m_ucMatchStanding, standing) << strokes;
  }
  // A rival with 3 strokes who has not holed out needs at least 4, so holing the coming third
  // stroke wins.
  Player(1).m_ucHoledOut = 0;
  Player(1).m_asStrokes[0] = 3;
  Player(0).m_asStrokes[0] = 2;
  round_->SetMatchStanding();
  EXPECT_EQ(Player(0).m_ucMatchStanding, 1);

  // |a| > end - hole - 1.
  Round().m_ucHole = 15;
  // At hole 15 of 18 there are 18 - 15 - 1 = 2 holes left. A lead of 3 cannot be caught, while a
  // deficit of 2 still can.
  Player(0).m_sTotal = 3;
  EXPECT_TRUE(round_->IsMatchDecided(-1));
  Player(0).m_sTotal = -2;
  EXPECT_FALSE(round_->IsMatchDecided(-1));
  // In extra holes a difference of 2, which was not enough a moment ago, ends the match at the
  // same hole number.
  round_->m_bExtraHoles = true;
  Player(1).m_sTotal = 2;
  EXPECT_TRUE(round_->IsMatchDecided(-1));
}

// The aim set-up before every stroke gives the match modes the standing of the coming stroke, which
// decides the hole: with none a match hole is always halved.
TEST_F(ShotEnd, TheAimSetUpGivesTheComingStrokeItsMatchStanding) {
  struct Case {
    int style, mode, strokes, standing;
  };
  const Case cases[] = {
      {0, GAMEMODE_SURVIVAL, 3, 2}, {0, GAMEMODE_SURVIVAL, 2, 1}, {0, GAMEMODE_FINAL_TOURNAMENT, 3, 2},
      {1, GAMEMODE_MATCH, 2, 1},    {1, GAMEMODE_MATCH, 4, 0},    {1, GAMEMODE_STROKE, 2, 0},
  };
  for (const Case& c : cases) {
    Round().m_nPlayStyle = c.style;
    Round().m_nGameMode = c.mode;
    Round().m_ucPlayerCount = 2;
    Round().m_cCurPlayer = 0;
    round_->m_nActivePlayer = 0;
    Holed(1, 4);
    Player(0).m_asStrokes[0] = static_cast<std::int16_t>(c.strokes);
    Player(0).m_ucHoledOut = 0;
    // The old standing must be replaced: it becomes 2 or 0 where the coming stroke ties or loses,
    // and 0 in stroke play even though 2 strokes against 4 would win a match hole.
    Player(0).m_ucMatchStanding = 1;  // the last stroke's
    round_->StepAimSetup();
    EXPECT_EQ(Player(0).m_ucMatchStanding, c.standing) << c.mode << " " << c.strokes;
  }
}

TEST_F(ShotEnd, ALevelMatchAfterHole17ClearsTheScoresAndPlaysOnFromHole0) {
  Multi(GAMEMODE_MATCH, 2);
  Round().m_ucHole = 17;
  // Scores on holes other than the current one show that the whole card is cleared, for both
  // players and for strokes as well as putts.
  Player(0).m_asStrokes[3] = 5;
  Player(1).m_asPutts[4] = 2;
  // Neither player has been given a lead, so the match is level at the last hole and goes on
  // instead of ending.
  round_->StepHoleEnd();
  EXPECT_TRUE(round_->m_bExtraHoles);
  EXPECT_EQ(Round().m_ucHole, 0);
  EXPECT_EQ(round_->m_nNextStep, STEP_NEXT_HOLE);
  EXPECT_EQ(Player(0).m_asStrokes[3], 0);
  EXPECT_EQ(Player(1).m_asPutts[4], 0);
}

// At a four-some hole's end the team that played it passes the tee to its other member; the lower
// team score tees off next, and on equal scores the other team.
TEST_F(ShotEnd, AFoursomeHoleEndGivesTheTeeToTheLowerTeamAndOnEqualScoresToTheOther) {
  struct Case {
    int current, a, b, team;
  };
  // In the first two cases the scores are equal and the tee goes to the team that did not play. In
  // the third, team 0 played and has 5 against 4, so team 1 is next with its member 0, which is
  // player 1.
  const Case cases[] = {{0, 4, 4, 1}, {1, 4, 4, 0}, {0, 5, 4, 1}, {1, 3, 4, 0}};
  for (const Case& c : cases) {
    Multi(GAMEMODE_FOURSOME, 4);
    Round().m_ucHole = 2;
    const int members[2][2] = {{0, 2}, {1, 3}};
    for (int t = 0; t < 2; ++t)
      for (int m = 0; m < 2; ++m) Round().SetTeamPlayer(t, m, members[t][m]);
    Round().m_adwCurMember[0] = Round().m_adwCurMember[1] = 0;
    Round().m_dwCurTeam = static_cast<std::uint32_t>(c.current);
    Round().m_adwTeamHoleResult[0][2] = static_cast<std::uint32_t>(c.a);
    Round().m_adwTeamHoleResult[1][2] = static_cast<std::uint32_t>(c.b);
    round_->StepHoleEnd();
    // The team that played moves on to its other member for its next turn, and the other team
    // keeps its member.
    EXPECT_EQ(Round().m_adwCurMember[c.current], 1u) << c.current << " " << c.a << " " << c.b;
    EXPECT_EQ(Round().m_adwCurMember[c.current ^ 1], 0u);
    EXPECT_EQ(Round().m_dwCurTeam, static_cast<std::uint32_t>(c.team))
        << c.current << " " << c.a << " " << c.b;
    // A team that kept the tee would send its second member, as it has just passed the tee on; the
    // other team sends its first.
    EXPECT_EQ(Round().m_cCurPlayer, members[c.team][c.team == c.current ? 1 : 0]);
    EXPECT_EQ(round_->m_nNextStep, STEP_NEXT_HOLE);
  }
}

TEST_F(ShotEnd, TheNextPlayerIsTheNextOnTheTeeThenTheFarthestStrictlyAway) {
  Multi(GAMEMODE_STROKE, 3);
  Round().SetTurnOrder(-1);
  round_->m_nActivePlayer = 0;
  // Players 1 and 2 still have to tee off. Player 2 is much farther from the pin, so choosing
  // player 1 shows that the tee order outranks the distance.
  for (int p = 0; p < 3; ++p) Player(p).m_ucOnTee = 1;
  Player(0).m_ucOnTee = 0;
  Player(1).m_fPinDistance = 5.0f;
  Player(2).m_fPinDistance = 100.0f;
  EXPECT_TRUE(round_->ChooseNextPlayer(true));
  EXPECT_EQ(round_->m_nNextPlayer, 1);  // tee order first
  EXPECT_EQ(Round().m_ucTurnPos, 0);    // a peek keeps the order
  EXPECT_TRUE(round_->ChooseNextPlayer(false));
  EXPECT_EQ(Round().m_ucTurnPos, 1);
  // With nobody left on the tee the distance decides, and position 255 marks the tee order as
  // finished.
  for (int p = 0; p < 3; ++p) Player(p).m_ucOnTee = 0;
  EXPECT_TRUE(round_->ChooseNextPlayer(false));
  EXPECT_EQ(round_->m_nNextPlayer, 2);  // then the farthest
  EXPECT_EQ(Round().m_ucTurnPos, 255);
  // Player 0 is 3 away but is the one who just played. The others are at distance 0, which does
  // not count as away, so there is no next player.
  Player(1).m_fPinDistance = 0.0f;
  Player(2).m_fPinDistance = 0.0f;
  Player(0).m_fPinDistance = 3.0f;
  EXPECT_FALSE(round_->ChooseNextPlayer(false));  // nobody else strictly away from the cup
  EXPECT_EQ(round_->m_nNextPlayer, -1);
}

TEST_F(ShotEnd, TheReplayButtonsAreReadOnlyAtRest) {
  MenuPads pads;
  struct Case {
    int same, fresh, kind;
  };
  // Button 10 asks for replay kind 2 and button 6 for kind 1. When both are pressed kind 2 wins,
  // and with neither the kind stays 0.
  for (const Case& c : {Case{1, -1, 2}, Case{-1, 1, 1}, Case{1, 1, 2}, Case{-1, -1, 0}}) {
    pads.Set(10, c.same);
    pads.Set(6, c.fresh);
    Round().m_ucReplayKind = 0;
    round_->m_nNextStep = -1;
    round_->m_bReplayAllowed = false;
    // The buttons are already pressed here, so the refusal comes from m_bReplayAllowed alone.
    EXPECT_FALSE(round_->CheckReplayButton());  // during the flight
    round_->m_bReplayAllowed = true;
    EXPECT_EQ(round_->CheckReplayButton(), c.kind != 0);
    EXPECT_EQ(Round().m_ucReplayKind, c.kind);
    EXPECT_EQ(round_->m_nNextStep, c.kind ? STEP_REPLAY_SETUP : -1);
  }
}

TEST_F(ShotEnd, AReplayedWaterShotEndsAtItsDropPointWithoutAnotherStrokeAndTheSameGauge) {
  CountingBall ball;
  round_->m_pBall = &ball;
  const Vector4 tee{0, 0, 0, 1}, drop{1, 0, 40, 1};
  // The shot's record keeps where it was played from, and the replay set-up takes the ball back
  // there.
  ball.m_Info.Init(tee, Vector4{0, 0.1f, 0.5f, 1}, 0.0f, 1, Matrix4{});
  round_->m_DropPoint.m_vDrop = drop;
  Player(0).SetGauge(100.0f);
  Player(0).m_ucCounting = 1;
  // The gauge is spent before the shot ends, as in play. This also stores the 100 that the replay
  // returns to.
  round_->ConsumeGauge();
  round_->m_bWaterHazard = true;
  // Books the stroke and one penalty, which makes 2, and moves the ball from the tee to the drop
  // point.
  round_->StepShotEnd();
  EXPECT_EQ(Player(0).m_asStrokes[0], 2);
  EXPECT_EQ(Player(0).m_vBallPos.z, drop.z);
  const float after = Player(0).GetGauge();

  // The replay starts where the shot was played from, with the gauge before it.
  Round().m_ucReplayKind = 1;
  round_->StepReplaySetup();
  EXPECT_EQ(Player(0).m_vBallPos.z, tee.z);
  EXPECT_EQ(Player(0).GetGauge(), 100.0f);
  round_->StepReplayShot();
  EXPECT_EQ(round_->m_nNextStep, STEP_FLIGHT);
  // The replayed shot sets the gauge to the value it had after the original shot, so the cost is
  // not charged twice.
  EXPECT_EQ(Player(0).GetGauge(), after);
  // With a replay kind set, the shot's end moves the ball to the drop point again but books
  // nothing, and then clears the kind so that play goes on normally.
  round_->StepShotEnd();
  EXPECT_EQ(Player(0).m_asStrokes[0], 2);
  EXPECT_EQ(Player(0).m_vBallPos.z, drop.z);
  EXPECT_EQ(Round().m_ucReplayKind, 0);
  round_->m_pBall = nullptr;
}

TEST_F(ShotEnd, AReplayedHoleOutBooksAndScoresNothingAgain) {
  Multi(GAMEMODE_SKINS, 2);
  Round().m_nSkinsPot = 100;
  round_->m_nActivePlayer = 0;
  // Three strokes so far, with one still to be counted. It ties the rival's 4, so the hole is
  // halved and the pot grows from 100 to 200.
  Holed(0, 3);
  Holed(1, 4);
  Player(0).m_ucCounting = 1;
  // Club kind 3 makes the stroke count as a putt too.
  Round().m_nClubKind = 3;
  round_->StepShotEnd();
  EXPECT_EQ(Player(0).m_asStrokes[0], 4);
  round_->StepHoleOut();
  // Puts the wait far enough along for the step to finish in one call.
  round_->m_nStepFrame = 300;
  round_->StepHoleOutWait();
  EXPECT_EQ(round_->m_nNextStep, STEP_SCORE_BOARD);
  EXPECT_EQ(Round().m_nSkinsPot, 200);
  // The replay runs the shot's end, the hole out and its wait once more.
  Round().m_ucReplayKind = 2;
  round_->StepShotEnd();
  round_->StepHoleOut();
  round_->StepHoleOutWait();
  // Booking a second time would give 5 strokes, 2 putts and a pot of 300. m_bResultBooked, still
  // set, tells that the result has been entered.
  EXPECT_EQ(Player(0).m_asStrokes[0], 4);
  EXPECT_EQ(Player(0).m_asPutts[0], 1);
  EXPECT_EQ(Round().m_nSkinsPot, 200);
  EXPECT_TRUE(round_->m_bResultBooked);
}

TEST_F(ShotEnd, AcquisitionsAreCommittedOnce) {
  CSaveData& save = state_->m_SaveData;
  // An owned item has its bit at 170 plus its number, so item 5 starts out missing and item 6
  // owned.
  save.SetBit(170 + 5, 0);
  save.SetBit(170 + 6, 1);
  EXPECT_TRUE(round_->AddAcqItem(5));
  EXPECT_FALSE(round_->AddAcqItem(5));  // listed
  EXPECT_FALSE(round_->AddAcqItem(6));  // owned
  EXPECT_FALSE(round_->AddAcqItem(0));
  // AddAcqBit takes the save bit itself without an offset, and a negative one is refused.
  EXPECT_TRUE(round_->AddAcqBit(600));
  EXPECT_FALSE(round_->AddAcqBit(-1));
  round_->m_nAcqCourse = 4;
  round_->CommitAcquisitions();
  EXPECT_TRUE(save.TestBit(175));
  EXPECT_TRUE(save.TestBit(600));
  // The course's bit is 30 plus its number, here 30 + 4.
  EXPECT_TRUE(save.TestBit(34));
  EXPECT_EQ(round_->m_nAcqItems, 0);
  EXPECT_EQ(round_->m_nAcqCourse, -1);
  // The bit is cleared by hand, so it would come back if the second commit still had the item in
  // its list.
  save.SetBit(175, 0);
  round_->CommitAcquisitions();  // twice is harmless
  EXPECT_FALSE(save.TestBit(175));
}

TEST_F(ShotEnd, TheCourseRecordOverTwoRounds) {
  CourseRecord* record = state_->m_SaveData.GetRecord(0);
  *record = CourseRecord{};
  // The best drive falls in the first round, the best approach and putt in the second, so keeping
  // simply the first or the last value would fail.
  const float drives[2] = {250.0f, 230.0f}, nearest[2] = {4.0f, 2.5f}, putts[2] = {6.0f, 9.0f};
  const int totals[2] = {-1, 3};
  for (int r = 0; r < 2; ++r) {
    // The player's figures cover one round, so they start afresh while the course record carries
    // on.
    Player(0).ClearStats();
    CourseRecord stats{};
    stats.m_afStat[0] = drives[r];
    stats.m_afStat[1] = nearest[r];
    stats.m_afStat[2] = putts[r];
    stats.m_anStatSum[8] = 2;  // birdies
    Player(0).SetStats(stats);
    for (int h = 0; h < 18; ++h) {
      Player(0).m_asStrokes[h] = 4;
      // 13 holes of 2 putts and 5 of 1 make 31 a round. Over both rounds that is 62 putts on 36
      // holes, 1.7222 per hole, and the strokes are 2 * 18 * 4 = 144.
      Player(0).m_asPutts[h] = static_cast<std::int16_t>(h < 13 ? 2 : 1);  // 31 putts
    }
    Player(0).m_sTotal = static_cast<std::int16_t>(totals[r]);
    round_->UpdateCourseRecord();
  }
  EXPECT_EQ(record->m_nRounds, 2);
  EXPECT_EQ(record->m_nHoles, 36);
  EXPECT_EQ(record->m_nStrokes, 144);
  EXPECT_EQ(record->m_nPutts, 62);
  EXPECT_FLOAT_EQ(record->m_fPuttsPerHole, 1.7222222f);
  // The lower total is the better one. The sum -1 + 3 = 2 over two rounds gives the average of 1.
  EXPECT_EQ(record->m_nBestTotal, -1);
  EXPECT_EQ(record->m_nTotalSum, 2);
  EXPECT_FLOAT_EQ(record->m_fAverageTotal, 1.0f);
  EXPECT_EQ(record->m_afStat[0], 250.0f);  // the longest drive kept
  EXPECT_EQ(record->m_afStat[1], 2.5f);    // the nearest approach
  EXPECT_EQ(record->m_afStat[2], 9.0f);
  EXPECT_EQ(record->m_anStatSum[8], 4);
}

// The round's end hands what was won to the result screens' lists, and an under-par stroke round
// after one on the edition's other course opens course 6 with them.
TEST_F(ShotEnd, TheRoundEndListsWhatWasWonAndAnUnderParRoundAfterAnotherOpensCourseSix) {
  CSaveData& save = state_->m_SaveData;
  struct Case {
    int course, total, earlier;  // the earlier course with an under-par round, -1 none
    bool sixOpen;
    int acquired;
  };
  // Courses 0 and 4 open course 6 in either order. The other cases each lack one condition: no
  // earlier round, a total of level par instead of under it, or course 6 already open.
  const Case cases[] = {
      {4, -2, 0, false, 6}, {0, -2, -1, false, -1}, {0, -1, 4, false, 6},
      {4, 0, 0, false, -1}, {4, -2, 0, true, -1},
  };
  for (const Case& c : cases) {
    // The records are wiped for each case, so an under-par round booked in the case before cannot
    // count as the earlier one.
    for (int course = 0; course < 7; ++course) *save.GetRecord(course) = CourseRecord{};
    if (c.earlier >= 0) {
      save.GetRecord(c.earlier)->m_nRounds = 1;
      save.GetRecord(c.earlier)->m_nBestTotal = -3;
    }
    save.SetBit(30 + 6, c.sixOpen ? 1 : 0);
    Round().m_ucCourse = static_cast<std::uint8_t>(c.course);
    Round().m_ucHoleCount = 1;
    Player(0).ClearStats();
    Player(0).m_sTotal = static_cast<std::int16_t>(c.total);
    round_->m_nAcqCourse = -1;
    round_->m_nAcqItems = round_->m_nAcqBits = 0;
    // One item and one bit are listed to follow them into the result screens, where the bit turns
    // up in the character list.
    EXPECT_TRUE(round_->AddAcqItem(12));
    EXPECT_TRUE(round_->AddAcqBit(3));
    round_->m_nNextStep = -1;
    round_->StepRoundEnd();
    EXPECT_EQ(round_->m_nNextStep, STEP_RESULT_LOAD);
    EXPECT_EQ(round_->m_nAcqCourse, c.acquired) << c.course << " " << c.total << " " << c.earlier;
    EXPECT_EQ(g_ResultGetCourses[0], c.acquired);
    EXPECT_EQ(g_ResultGetItems[0], 12);
    EXPECT_EQ(g_ResultGetChars[0], 3);
    EXPECT_EQ(save.GetRecord(c.course)->m_nRounds, 1);  // the round booked into its course record
  }
}

TEST_F(ShotEnd, ACompletedMissionOpensTheNextAndMarksItsGroup) {
  CSaveData& save = state_->m_SaveData;
  Round().m_nPlayStyle = 0;
  Round().m_nGameMode = GAMEMODE_MISSION;
  struct Case {
    int mission;
    std::vector<int> bits;
  };
  for (const Case& c : {Case{16, {466, 470, 467}}, Case{19, {469, 441, 470}}}) {
    // The bits start cleared, so those found set afterwards come from this step. In both cases 450
    // plus the mission and 451 plus the mission are among them.
    save.SetAllUnlocks(0);
    Round().SetMission(c.mission);
    // A decided hole ends the chain, so the round leaves for the main menu instead of setting up
    // the next mission.
    round_->m_bHoleDecided = true;  // nothing set up after it
    round_->m_nExitScene = -1;
    round_->StepMissionNext();
    for (int bit : c.bits) EXPECT_TRUE(save.TestBit(bit)) << c.mission << " " << bit;
    EXPECT_EQ(round_->m_nExitScene, SCENE_MAIN_MENU);
  }
}

// A completed mission with the chain open plays the next on its own hole: its record's course,
// hole, weather, tee, cup, time limit and wind, or a drawn wind where the record leaves it open.
TEST_F(ShotEnd, TheNextMissionIsSetUpFromItsRecord) {
  struct Case {
    int mission, course, hole, weather, cup, tee, time, speed, degrees;
  };
  const Case cases[] = {{16, 2, 7, 3, 2, 1, 30000, 6, 270}, {19, 5, 12, 1, 1, -1, 0, -1, -1}};
  for (const Case& c : cases) {
    // The record after the current mission is edited in the shared master data, which TearDown
    // resets.
    MissionRecord* next = MasterData::EditMission(c.mission + 1);
    *next = MissionRecord{};
    next->m_nCourse = c.course;
    next->m_nHole = c.hole;
    // The weather is read from m_nZero, the cup from m_nKind and the wind from m_anMinusOne,
    // whatever the field names suggest.
    next->m_nZero = c.weather;
    next->m_nKind = c.cup;
    next->m_nTeeChoice = c.tee;
    next->m_nTimeLimit = c.time;
    next->m_anMinusOne[0] = c.speed;
    next->m_anMinusOne[1] = c.degrees;
    Round().m_nGameMode = GAMEMODE_MISSION;
    Round().SetMission(c.mission);
    // Variant, tee choice, gated value and tee flag get leftover values, so the checks can tell
    // what is replaced from what is kept.
    Round().m_ucCourseVariant = 1;
    Round().m_ucTeeChoice = 9;
    Round().SetGateFlag(1);
    Round().SetGatedValue(123);
    Player(0).m_ucOnTee = 0;
    round_->m_bHoleDecided = false;
    round_->m_nExitScene = -1;
    round_->m_nNextStep = -1;
    round_->StepMissionNext();
    EXPECT_EQ(Round().GetMissionId(), c.mission + 1);
    EXPECT_EQ(round_->m_nNextStep, STEP_NEXT_HOLE);
    EXPECT_EQ(round_->m_nExitScene, -1);
    EXPECT_EQ(Round().m_ucCourse, c.course);
    EXPECT_EQ(Round().m_ucHole, c.hole);
    EXPECT_EQ(Round().m_ucCourseVariant, 0);
    EXPECT_EQ(Round().GetGatedValue(), c.time);
    // A tee of -1 in the record means no choice, so the leftover 9 stays and the player is not put
    // on the tee.
    EXPECT_EQ(Round().m_ucTeeChoice, c.tee == -1 ? 9 : c.tee);
    EXPECT_EQ(Player(0).m_ucOnTee, c.tee == -1 ? 0 : 1);
    const HoleInfo& hole = state_->m_aHole[c.hole];
    EXPECT_EQ(hole.m_nWeather, c.weather);
    EXPECT_EQ(hole.m_ucPin, c.cup);
    // A drawn wind cannot be predicted here, so its limits are checked: speed up to 10, direction
    // between -pi and pi.
    if (c.speed == -1) {
      EXPECT_LE(hole.m_ucWindSpeed, 10);
      EXPECT_GE(hole.m_fWindDir, -3.1416f);
      EXPECT_LE(hole.m_fWindDir, 3.1416f);
    } else {
      EXPECT_EQ(hole.m_ucWindSpeed, c.speed);
      // 270 degrees is 4.712 in radians, and taking off a full turn of 6.283 leaves -1.5708.
      EXPECT_NEAR(hole.m_fWindDir, -1.5707964f, 1e-5f);  // 270 degrees wrapped
    }
  }
}

TEST_F(ShotEnd, TrainingStaysOnItsCourseAfterHole17WhenNoOtherIsOpen) {
  CSaveData& save = state_->m_SaveData;
  save.SetAllUnlocks(0);
  // Course n is open when bit 30 + n is set. With course 0 alone the search comes back to it, with
  // course 4 open it goes there, and from 4 it wraps round to 0.
  save.SetBit(30 + 0, 1);
  EXPECT_EQ(GameMain_NextTrainingCourse(0), 0);
  save.SetBit(30 + 4, 1);
  EXPECT_EQ(GameMain_NextTrainingCourse(0), 4);
  EXPECT_EQ(GameMain_NextTrainingCourse(4), 0);
}

TEST_F(ShotEnd, TheTrialsStrokePlayEndsAfterOneHoleForTheLogo) {
  // Two more holes are left, so leaving after hole 0 comes from the trial's limit and not from the
  // end of the round.
  Round().m_ucHoleCount = 3;
  round_->StepHoleEnd();
  EXPECT_EQ(round_->m_nExitScene, SCENE_CORP_LOGO);
  EXPECT_EQ(round_->m_nNextStep, -1);
}

TEST_F(ShotEnd, TheExitChangesTheSceneOnceAndGivesTheRivalItsItemsBack) {
  // The switcher is not handed to round_, yet the scene request made by StepExit has to arrive in
  // its list.
  CountingSwitcher switcher;
  Round().m_nGameMode = GAMEMODE_SURVIVAL;
  const std::int16_t own[4] = {3, 41, 72, 73};
  for (int k = 0; k < 4; ++k) {
    // In survival the rival's own items are put aside in m_SavedItems during the match. The 1s
    // stand for what it played with, and the exit must overwrite them.
    round_->m_SavedItems[k] = own[k];
    Player(1).m_asItem[k] = 1;
  }
  round_->m_nExitScene = SCENE_MAIN_MENU;
  round_->m_nSubStep = 0;
  EXPECT_TRUE(round_->AddAcqItem(9));
  // Several frames are run to show that the scene is asked for once and not again on each further
  // frame.
  for (int frame = 0; frame < 6; ++frame) round_->StepExit();
  EXPECT_EQ(switcher.requests, std::vector<int>{static_cast<int>(SCENE_MAIN_MENU)});
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Player(1).m_asItem[k], own[k]);
  // What was won but not yet committed is written to the save block on the way out.
  EXPECT_TRUE(state_->m_SaveData.TestBit(170 + 9));
}

// The player's own entrant, the last of the field, at a place.
void PlaceInField(CRoundState& round, int t, int place) {
  // The tournament is set first because the field size depends on it, and the size gives the index
  // of the last entrant, which is the player.
  round.m_ucTournament = static_cast<std::uint8_t>(t);
  round.m_aField[round.GetFieldSize() - 1].m_ucPlace = static_cast<std::uint8_t>(place);
}

TEST_F(ShotEnd, TournamentThirtyOpensCourseSixAtItsTargetPlace) {
  CSaveData& save = state_->m_SaveData;
  save.SetBit(30 + 6, 0);
  const int target = MasterData::GetTournamentQualifyPlaces(30);
  // The target place itself is enough here and one place lower is not. A better place opens
  // nothing when the course is already open.
  const struct {
    int place;
    bool open, opened;
  } cases[] = {{target, false, true}, {target + 1, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    save.SetBit(30 + 6, c.open ? 1 : 0);
    PlaceInField(Round(), 30, c.place);
    round_->m_nAcqCourse = -1;
    round_->CheckTournamentCourse();
    EXPECT_EQ(round_->m_nAcqCourse, c.opened ? 6 : -1) << c.place << " " << c.open;
  }
}

TEST_F(ShotEnd, AQualifierLeadsToItsFinalOnlyAboveItsTargetPlace) {
  Round().m_nGameMode = GAMEMODE_TOURNAMENT;
  const int target = MasterData::GetTournamentQualifyPlaces(3);
  CSaveData& save = state_->m_SaveData;
  save.SetBit(560, 0);
  // Finishing exactly on the target is not enough for the final, unlike the course opened by
  // tournament 30, so the round goes to the menu and bit 560 stays clear.
  PlaceInField(Round(), 3, target);
  round_->StepTournamentNext();
  EXPECT_EQ(round_->m_nExitScene, SCENE_MAIN_MENU);
  EXPECT_FALSE(save.TestBit(560));

  // The exit scene from the first attempt is cleared, so the one checked below comes from this
  // call.
  round_->m_nExitScene = -1;
  PlaceInField(Round(), 3, target - 1);
  round_->StepTournamentNext();
  EXPECT_TRUE(save.TestBit(560));
  EXPECT_EQ(Round().m_ucTournament, 4);
  EXPECT_EQ(round_->m_nExitScene, SCENE_GAME_MAIN);
}

// The qualifier's sixty ranked with the player among its best thirty: the other twenty-nine of them
// make the final's field.
TEST_F(ShotEnd, TheFinalIsPlayedAgainstTheQualifiersOfItsFirstRound) {
  Round().m_nGameMode = GAMEMODE_TOURNAMENT;
  Round().m_ucTournament = 3;
  Round().InitTournamentField(0);
  // The qualifier's last ranking: its opponents in entry order, the player thirteenth.
  std::vector<std::uint8_t> ranking;
  // The first 59 entrants are the opponents. The sixtieth is the player, who is left out here and
  // put in at index 12 as 0xFF.
  for (int i = 0; i < 59; ++i) ranking.push_back(Round().m_aField[i].m_ucOpponent);
  ranking.insert(ranking.begin() + 12, std::uint8_t{0xFF});
  std::copy(ranking.begin(), ranking.end(), g_aucTournamentRanking);
  // The place stored in the field has to agree with the ranking, where index 12 is place 13.
  PlaceInField(Round(), 3, 13);
  std::vector<int> qualifiers;
  // The best thirty include the player, so leaving out 0xFF gives 29 opponents.
  for (int i = 0; i < 30; ++i)
    if (ranking[i] != 0xFF) qualifiers.push_back(ranking[i]);
  // Both lists are sorted before comparing, because what matters is who is in the final and not
  // the order of entry.
  std::sort(qualifiers.begin(), qualifiers.end());

  round_->StepTournamentNext();
  ASSERT_EQ(Round().m_ucTournament, 4);
  // The loop below reads 29 entrants and then the thirtieth, so a field of another size stops the
  // test first.
  ASSERT_EQ(Round().GetFieldSize(), 30);
  std::vector<int> field;
  for (int i = 0; i < 29; ++i) field.push_back(Round().m_aField[i].m_ucOpponent);
  std::sort(field.begin(), field.end());
  EXPECT_EQ(field, qualifiers);
  EXPECT_EQ(Round().m_aField[29].m_ucOpponent, 0xFF);
}

}  // namespace
