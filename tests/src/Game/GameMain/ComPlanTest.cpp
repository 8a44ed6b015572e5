// The computer golfer: its strength, swing and power errors, how it judges a simulation, its target
// list and choice on small hand-made grounds, and one planned shot on a fixed world pinned as a
// golden trace (the draws of seed slot 0 in their order).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "BallCourseStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/ComShotPlan.h"
#include "Game/GameMain/ComTargets.h"
#include "Game/GameMain/ShotLaunchMath.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"
#include "fixtures/BallWorld.h"

namespace {

Vector4 P(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

TEST(ComPlanRules, TheLevelFollowsTheExpectedScoreTheCourseAndTheStrokesOnTheHole) {
  const struct {
    int base, total, strokes, holesPlayed, course;
    bool extra;
    int level;
  } cases[] = {
      {5, 0, 0, 5, 0, false, 6},   // expected -2 after holes 4-6: one behind
      {5, 2, 0, 5, 0, false, 7},   // more than three behind: two
      {5, -2, 0, 5, 0, false, 5},  // on its table
      {9, 10, 0, 0, 0, false, 9},  // behind its table, at the top already
      {0, -9, 0, 0, 0, false, 0},  // ahead stays at 0
      {3, 0, 3, 0, 0, false, 4},   // +1 for every three strokes on the hole
      {3, 0, 6, 0, 0, false, 5},   //
      {3, 0, 5, 0, 0, false, 4},   //
      {3, 0, 0, 0, 6, false, 4},   // course 6 before the first stroke
      {3, 0, 1, 0, 6, false, 3},   // not after it
      {5, 5, 0, 5, 0, true, 5},    // extra holes: no table
      {5, 5, 0, 17, 0, false, 7},  // the last section
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComPlan_Level(c.base, c.total, c.strokes, c.holesPlayed, c.course, c.extra), c.level)
        << c.base << " " << c.total << " " << c.strokes << " " << c.course;
  EXPECT_EQ(ComPlan_ExpectedScore(9, 5), -15);
  EXPECT_EQ(ComPlan_ExpectedScore(0, 3), 2);
}

TEST(ComPlanRules, TheSwingErrorStepsAreTruncatedInSinglePrecision) {
  // 32767 x 0.00061037019 - 10 is 10 in single precision (9 in double).
  EXPECT_FLOAT_EQ(ComPlan_SwingError(0, 32767, 32767), 0.06f * 10.0f);
  EXPECT_FLOAT_EQ(ComPlan_SwingError(0, 0, 32767), 0.0f);
  // From level 4 the smaller step, the second when both are as large.
  EXPECT_FLOAT_EQ(ComPlan_SwingError(4, 32767, 0), (0.06f - 0.02f) * -10.0f);
  EXPECT_FLOAT_EQ(ComPlan_SwingError(5, 16384, 32767), 0.0f);
  // Levels 8 and 9 a hundredth.
  EXPECT_FLOAT_EQ(ComPlan_SwingError(8, 32767, 32767), (0.06f - 0.04f) * 10.0f * 0.01f);
  EXPECT_FLOAT_EQ(ComPlan_SwingError(9, 32767, 32767), (0.06f - 0.045f) * 10.0f * 0.01f);
}

TEST(ComPlanRules, ThePowerErrorShrinksWithStrengthAndDistanceAndOnShortHoles) {
  const float full = 0.8f;  // two draws of 32767
  const struct {
    int level, kind;
    float distance;
    bool par3;
    int course;
    float error;
  } cases[] = {
      {0, 0, 30.0f, false, 0, 0.064f},
      {0, 1, 70.0f, false, 0, full * 0.16f * 0.7f},
      {0, 0, 150.0f, false, 0, full * 0.16f},
      {0, 0, 150.0f, true, 0, full * 0.16f * 0.1f},
      {0, 0, 150.0f, false, 6, full * 0.16f * 0.01f},
      {9, 0, 150.0f, false, 0, full * 0.02f},
      {8, 0, 150.0f, false, 0, full * 0.04f},
      {0, 3, 1.9f, false, 0, 0.0f},
      {0, 3, 5.0f, true, 6, full * 0.16f},
      {0, 3, 7.0f, false, 0, full * 0.16f * 1.2f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ComPlan_PowerError(c.level, 32767, 32767, c.kind, c.distance, c.par3, c.course), c.error,
                1e-6f)
        << c.level << " " << c.kind << " " << c.distance;
  EXPECT_NEAR(ComPlan_PowerError(0, 0, 0, 0, 150.0f, false, 0), -full * 0.16f, 1e-6f);
}

TEST(ComPlanRules, SimulationsAreJudgedBySurfaceAndNeverBadEarlyOrOnAPar3) {
  auto never = [] { return 1; };  // a draw that never divides
  auto always = [] { return 0; };
  EXPECT_EQ(ComPlan_JudgeSurface(3, 0, 150.0f, 10.0f, 0, always), COMSHOT_GOOD);
  EXPECT_EQ(ComPlan_JudgeSurface(3, 0, 150.0f, 10.0f, 0, never), COMSHOT_OPEN);
  EXPECT_EQ(ComPlan_JudgeSurface(3, 0, 150.0f, 25.0f, 0, always), COMSHOT_OPEN);
  EXPECT_EQ(ComPlan_JudgeSurface(2, 3, 4.0f, 0.25f, 0, always), COMSHOT_GOOD);
  EXPECT_EQ(ComPlan_JudgeSurface(11, 0, 150.0f, 1.0f, 0, always), COMSHOT_OPEN);
  EXPECT_EQ(ComPlan_JudgeSurface(17, 3, 4.0f, 0.0f, 0, always), COMSHOT_HOLED);
  EXPECT_EQ(ComPlan_JudgeSurface(24, 0, 150.0f, 1.0f, 0, always), COMSHOT_BAD);
  int draws = 0;
  ComPlan_JudgeSurface(24, 0, 150.0f, 1.0f, 0, [&] { return ++draws; });
  EXPECT_EQ(draws, 0);  // only the green and the fairways draw
  for (int tries = 0; tries < 3; ++tries) EXPECT_FALSE(ComPlan_CountsBad(COMSHOT_BAD, true, tries, false));
  EXPECT_TRUE(ComPlan_CountsBad(COMSHOT_BAD, false, 3, false));
  EXPECT_TRUE(ComPlan_CountsBad(COMSHOT_OPEN, true, 3, false));
  EXPECT_FALSE(ComPlan_CountsBad(COMSHOT_OPEN, false, 3, false));
  EXPECT_FALSE(ComPlan_CountsBad(COMSHOT_BAD, true, 7, true));
  // A tree: right, then left, then the shot is judged.
  float curve = 0.0f;
  EXPECT_TRUE(ComPlan_NextTreeCurve(&curve));
  EXPECT_EQ(curve, 1.0f);
  EXPECT_TRUE(ComPlan_NextTreeCurve(&curve));
  EXPECT_EQ(curve, -1.0f);
  EXPECT_FALSE(ComPlan_NextTreeCurve(&curve));
  EXPECT_EQ(curve, -1.0f);
}

TEST(ComPlanRules, LuckyHoleOutsAreKeptRarely) {
  // 1 in trunc(b) - 5 level + 200.
  EXPECT_EQ(ComPlan_HoleOutModulus(150.9f, 0), 350);
  EXPECT_EQ(ComPlan_HoleOutModulus(150.9f, 9), 305);
  // Putts: 11 - level two under par or better, else (10 - level) / 3, which is 0 at levels 8 and 9.
  EXPECT_EQ(ComPlan_PuttKeepModulus(1, 4, 3), 8);
  EXPECT_EQ(ComPlan_PuttKeepModulus(3, 4, 3), 2);
  EXPECT_EQ(ComPlan_PuttKeepModulus(3, 4, 9), 0);
  EXPECT_EQ(ComPlan_PuttKeepModulus(3, 4, 8), 0);
  EXPECT_TRUE(ComPlan_PuttKept(12345, 0));  // kept, nothing divided
  EXPECT_TRUE(ComPlan_PuttKept(16, 8));
  EXPECT_FALSE(ComPlan_PuttKept(17, 8));
  EXPECT_FLOAT_EQ(ComPlan_PowerFactor(0.8f, 0, false), 0.8f * 0.9f);
  EXPECT_FLOAT_EQ(ComPlan_PowerFactor(0.8f, 4, true), 0.8f * (4 * 0.005f + 0.95f));
}

// A hand-made ground: layers under each point, top first, and blocking segments.
struct Layer {
  float y;
  int attribute;
};
struct FakeWorld : ComWorld {
  std::function<std::vector<Layer>(float, float)> layers = [](float, float) {
    return std::vector<Layer>{{0.0f, 3}};
  };
  std::function<bool(const Vector4&, const Vector4&)> blocked = [](const Vector4&, const Vector4&) {
    return false;
  };
  std::vector<Vector4> queries;
  bool Ground(float x, float z, float top, float bottom, ComGroundHit* hit) override {
    queries.push_back(P(x, top, z));
    for (const Layer& l : layers(x, z))
      if (l.y <= top && l.y >= bottom) {
        hit->point = P(x, l.y, z);
        hit->attribute = l.attribute;
        return true;
      }
    return false;
  }
  bool Blocked(const Vector4& a, const Vector4& b) override { return blocked(a, b); }
};

TEST(ComTargets, TheListHoldsTheCupThenTheRoutePointsOnPlayableGround) {
  FakeWorld world;
  // By x: water, tree, tee, nothing, fairway, green, a bunker over a fairway 3 below, rough over a
  // fairway 40 below.
  world.layers = [](float x, float) -> std::vector<Layer> {
    switch (static_cast<int>(x)) {
      case 1:
        return {{0, 24}};
      case 2:
        return {{5, 18}, {0, 3}};
      case 3:
        return {{0, 1}};
      case 4:
        return {};
      case 5:
        return {{1, 3}};
      case 6:
        return {{2, 2}};
      case 7:
        return {{4, 11}, {1, 4}};
      default:
        return {{10, 7}, {-30, 4}};
    }
  };
  const Vector4 points[] = {P(1, 0, 10), P(2, 0, 20), P(3, 0, 30), P(4, 0, 40),
                            P(5, 0, 50), P(6, 0, 60), P(7, 0, 70), P(8, 0, 80)};
  auto list = std::make_unique<ComTargetList>();
  list->Build(world, P(0, 1, 100), points, 8);
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->At(0).attribute, kComCupAttribute);
  EXPECT_EQ(list->At(0).point.z, 100.0f);
  EXPECT_EQ(list->At(1).point.x, 5.0f);
  EXPECT_EQ(list->At(2).point.x, 6.0f);
  // The bunker's lower fairway is nearer the green's height 2: kept.
  EXPECT_EQ(list->At(3).attribute, 4);
  EXPECT_EQ(list->At(3).point.y, 1.0f);
  // The rough's lower fairway is farther from the height 1 kept last: the rough stays.
  EXPECT_EQ(list->At(4).attribute, 7);
  EXPECT_EQ(list->At(4).point.y, 10.0f);

  // At most 1,023 route points after the cup.
  std::vector<Vector4> many(1100, P(0, 0, 5));
  list->Build(world, P(0, 0, 0), many.data(), static_cast<int>(many.size()));
  EXPECT_EQ(list->Count(), ComTargetList::kCapacity);
}

// A straight hole down +z: the golfer at the origin, the cup 300 ahead, route points every so often.
class ComChoice : public ::testing::Test {
 protected:
  void Build(const std::vector<Vector4>& points) {
    list = std::make_unique<ComTargetList>();
    list->Build(world, P(0, 0, 300), points.data(), static_cast<int>(points.size()));
  }
  int Choose(ComTargetList::Shot shot) {
    Vector4 target;
    const int j = list->Choose(world, shot, &target);
    EXPECT_EQ(target.z, list->At(j).point.z);
    return j;
  }
  static ComTargetList::Shot Driver(float distance = 100.0f) {
    ComTargetList::Shot shot;
    shot.clubDistance = distance;  // reach 97.5 at level 0
    return shot;
  }
  FakeWorld world;
  std::unique_ptr<ComTargetList> list;
};

TEST_F(ComChoice, TheEntryAfterTheAcceptedOneIsTakenAndAWetLandingIsRefused) {
  Build({P(0, 0, 280), P(0, 0, 200), P(0, 0, 150), P(0, 0, 95), P(0, 0, 90), P(0, 0, 60), P(0, 0, 30)});
  // The first in reach is z 95 (entry 4); accepted, its next entry 5 (z 90) is taken.
  EXPECT_EQ(Choose(Driver()), 5);
  // With the cup in reach the search starts at the cup, which is accepted: entry 1 is taken.
  ComTargetList::Shot near = Driver();
  near.start = P(0, 0, 210);
  EXPECT_EQ(Choose(near), 1);
  // Water under the landing of z 95 (0.9 of the way, at 85.5): z 90 is accepted and z 60 taken.
  world.layers = [](float, float z) {
    return z > 84.0f && z < 87.0f ? std::vector<Layer>{{0, 24}} : std::vector<Layer>{{0, 3}};
  };
  EXPECT_EQ(Choose(Driver()), 6);
  // Thin water and sea likewise.
  for (int wet : {35, 45}) {
    world.layers = [wet](float, float z) {
      return z > 84.0f && z < 87.0f ? std::vector<Layer>{{0, wet}} : std::vector<Layer>{{0, 3}};
    };
    EXPECT_EQ(Choose(Driver()), 6) << wet;
  }
  // Nothing under the landing: refused as well.
  world.layers = [](float, float z) {
    return z > 84.0f && z < 87.0f ? std::vector<Layer>{} : std::vector<Layer>{{0, 3}};
  };
  EXPECT_EQ(Choose(Driver()), 6);
  // A blocked line of flight to z 95 likewise.
  world.layers = [](float, float) { return std::vector<Layer>{{0, 3}}; };
  world.blocked = [](const Vector4&, const Vector4& to) { return to.z > 85.0f && to.z < 86.0f; };
  EXPECT_EQ(Choose(Driver()), 6);
  // After an out-of-bounds shot the reach shrinks to 87.75: z 60 is the first in reach, z 30 taken.
  world.blocked = [](const Vector4&, const Vector4&) { return false; };
  ComTargetList::Shot shot = Driver();
  shot.lastShotFlag = true;
  EXPECT_EQ(Choose(shot), 7);
  // Approach and putter aim at the cup, whatever the reach.
  shot.clubKind = 2;
  EXPECT_EQ(Choose(shot), 0);
  shot.clubKind = 3;
  EXPECT_EQ(Choose(shot), 0);
  EXPECT_EQ(list->Chosen(), 0);
}

TEST_F(ComChoice, HighEntriesSteepSlopesAndTheListsEndAreRespected) {
  // z 60 lies 26 above: in reach (91.2 with its rise) but never chosen. z 50 behind it has the steep
  // bank of z 60 behind, and z 30 that bank too: the slope test stops at the last entry, taken then.
  world.layers = [](float, float z) { return std::vector<Layer>{{z == 60.0f ? 26.0f : 0.0f, 3}}; };
  Build({P(0, 0, 280), P(0, 0, 200), P(0, 0, 150), P(0, 26, 60), P(0, 0, 50), P(0, 0, 30)});
  ASSERT_EQ(list->At(4).point.y, 26.0f);
  EXPECT_EQ(Choose(Driver()), 6);
  // A steep bank behind every entry up to the last: the slope test stops at the last entry.
  std::vector<Vector4> bank;
  for (int i = 0; i < 8; ++i) bank.push_back(P(0, 40.0f - 5.0f * i, 90.0f - 2.0f * i));
  world.layers = [](float, float z) { return std::vector<Layer>{{40.0f - 5.0f * (90.0f - z) / 2.0f, 3}}; };
  Build(bank);
  ComTargetList::Shot shot = Driver();
  shot.start = P(0, 30, 0);
  const int j = Choose(shot);
  EXPECT_GE(j, 1);
  EXPECT_LT(j, list->Count());
}

TEST_F(ComChoice, AGreenOrFairwayJustAfterTheChoiceIsPreferredOffAPar3) {
  // Rough at z 95 and 90, fairway at z 85 within 15 of z 90.
  Build({P(0, 0, 280), P(0, 0, 200), P(0, 0, 150), P(0, 0, 95), P(0, 0, 90), P(0, 0, 85), P(0, 0, 30)});
  world.layers = [](float, float z) { return std::vector<Layer>{{0.0f, z > 86.0f && z < 100.0f ? 7 : 3}}; };
  Build({P(0, 0, 280), P(0, 0, 200), P(0, 0, 150), P(0, 0, 95), P(0, 0, 90), P(0, 0, 85), P(0, 0, 30)});
  EXPECT_EQ(Choose(Driver()), 6);
  ComTargetList::Shot par3 = Driver();
  par3.par = 3;
  EXPECT_EQ(Choose(par3), 5);
}

TEST_F(ComChoice, JitterMovesByMinusRToPlusRAndOnAPar3OnlyOntoTheGreen) {
  Build({});
  std::vector<int> draws = {0, 0, 32767, 32767};
  std::size_t next = 0;
  auto draw = [&] { return draws[next++ % draws.size()]; };
  Vector4 target = P(10, 0, 10);
  world.layers = [](float, float) { return std::vector<Layer>{{0.5f, 9}}; };  // nowhere to go
  EXPECT_FALSE(list->Jitter(world, 1.5f, 2, 4, &target, draw));
  ASSERT_EQ(world.queries.size(), 2u);
  EXPECT_FLOAT_EQ(world.queries[0].x, 8.5f);
  EXPECT_FLOAT_EQ(world.queries[0].z, 8.5f);
  EXPECT_FLOAT_EQ(world.queries[1].x, 11.5f);
  EXPECT_FLOAT_EQ(world.queries[1].z, 11.5f);
  EXPECT_FLOAT_EQ(world.queries[0].y, 2.0f);  // from 2 above the target
  EXPECT_EQ(target.x, 10.0f);
  world.layers = [](float, float) { return std::vector<Layer>{{0.5f, 4}}; };
  EXPECT_FALSE(list->Jitter(world, 1.5f, 2, 3, &target, draw));
  EXPECT_TRUE(list->Jitter(world, 1.5f, 2, 4, &target, draw));
  EXPECT_FLOAT_EQ(target.x, 8.5f);
  EXPECT_FLOAT_EQ(target.y, 0.5f);
  world.layers = [](float, float) { return std::vector<Layer>{{-6.0f, 2}}; };  // more than 5 below
  EXPECT_FALSE(list->Jitter(world, 1.5f, 2, 3, &target, draw));
  EXPECT_TRUE(ComTargets_JitterSurface(2, 3));
  EXPECT_FALSE(ComTargets_JitterSurface(3, 3));
  EXPECT_TRUE(ComTargets_JitterSurface(5, 4));
  EXPECT_FALSE(ComTargets_JitterSurface(6, 4));
}

// The round with a ball on a flat fairway of a ball world, no course: the plan's target is the cup.
class ComRound : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    CGameState& state = *state_;
    state.m_Round.m_ucHole = 0;
    state.m_Round.m_ucCourse = 0;
    state.m_Round.m_cCurPlayer = 0;
    state.m_aHole[0].m_ucPar = 4;
    state.m_aHole[0].m_ucWindSpeed = 0;
    CPlayerState& player = state.m_aPlayer[0];
    player.m_sPad = -1;
    player.m_sMinusOne = 9;
    player.m_sCharaId = 0;
    for (auto& item : player.m_asItem) item = 0;
    player.m_vBallPos = P(0, 0.021f, 0);
    player.m_nAttribute = 3;
    player.m_nLie = 1;
    MatUnit(player.m_mBall);
    course_ = std::make_unique<BallCourseStub>(fixtures::BallWorld().Floor(0.0f, 3).Bytes());
    course_->modelY = -1000.0f;
    ball_ = std::make_unique<CBall>();
    ball_->SetSeams(course_.get(), nullptr, nullptr, nullptr);
    round_->m_pBall = ball_.get();
    ball_->SetPosition(player.m_vBallPos);
    ball_->m_Info.Init(player.m_vBallPos, Vector4{0, 0, 0, 1}, 0.0f, 3, player.m_mBall);
  }
  void TearDown() override {
    // The drawing set-up calls this before the round exists.
    if (round_) round_->m_pBall = nullptr;
    g_JobThread.SetJob(nullptr);
    if (round_) round_->m_LoadJob.m_nState = JOB_IDLE;
    RoundTestEnv::TearDown();
  }
  // The cup `distance` down +z, the club chosen for it as the set-up chooses.
  void Hole(float distance) {
    CPlayerState& player = state_->m_aPlayer[0];
    player.m_fPinDistance = distance;
    FakeWorld flat;
    GameMain_BuildComTargets(flat, P(0, 0, distance), nullptr, 0);
    state_->m_Round.SelectClubForDistance(distance);
  }
  std::unique_ptr<BallCourseStub> course_;
  std::unique_ptr<CBall> ball_;
};

TEST_F(ComRound, TheClubIsTheFirstFromTheWedgeUpThatCarriesFurtherThanTheTarget) {
  CRoundState& round = state_->m_Round;
  for (float d : {20.0f, 90.0f, 140.0f, 400.0f}) {
    Hole(d);
    round.m_nClubKind = 0;
    Vector4 target;
    const float aim = round_->ChooseComTarget(200.0f, &target);
    EXPECT_EQ(target.z, d);
    EXPECT_NEAR(aim, 0.0f, 1e-6f);
    const int club = round.m_nClub;
    ASSERT_GE(club, 1);
    ASSERT_LE(club, 12);
    if (club != 1) EXPECT_GT(round.GetClubDistance(), d) << d;
    if (club < 12) {
      round.m_nClub = club + 1;
      EXPECT_LE(round.GetClubDistance(), d) << d;
    }
  }
  Hole(30.0f);
  round.m_nClubKind = 3;
  Vector4 target;
  EXPECT_NEAR(round_->ChooseComTarget(5.0f, &target), 0.0f, 1e-6f);
  EXPECT_EQ(round.m_nClub, 13);
  // Aimed along the heading from the ball: +x is a quarter turn.
  FakeWorld flat;
  GameMain_BuildComTargets(flat, P(50, 0, 0), nullptr, 0);
  EXPECT_NEAR(round_->ChooseComTarget(5.0f, &target), 1.5707964f, 1e-6f);
}

// Level 0 at 150 with a wood: the two draws of seed 650 (387, 1208) take 0.1218 off the power, those
// of seed 502 (31453, 32438) add 0.1216; the floor is 0.035 and nothing caps the sum at 1.0 here.
TEST_F(ComRound, ThePowerErrorLeavesAtLeastAFloorOfPower) {
  Hole(150.0f);
  const struct {
    std::uint32_t seed;
    float power, after;
  } cases[] = {
      {650, 0.05f, 0.035f},
      {650, 0.95f, 0.828230679f},
      {502, 0.05f, 0.171581835f},
      {502, 0.95f, 1.07158184f},
  };
  ComShotPlan& plan = *round_->m_pComPlan;
  plan.m_nLevel = 0;
  for (const auto& c : cases) {
    plan.m_fPower = c.power;
    g_RandomSeedSlots[kShotErrorSlot] = c.seed;
    round_->DrawComPowerError();
    EXPECT_FLOAT_EQ(plan.m_fPower, c.after) << c.seed << " " << c.power;
  }
}

// One planned shot of a level-9 golfer 150 down a flat fairway from a fixed seed: the plan, its
// tries and the draws it made are pinned. A change to the order of the draws changes the seed left.
TEST_F(ComRound, OnePlannedShotOnAFixedWorldFollowsItsGoldenTrace) {
  Hole(150.0f);
  g_RandomSeedSlots[kShotErrorSlot] = 12345;
  round_->PlanComShot();
  const ComShotPlan plan0 = *round_->m_pComPlan;
  round_->RefineComShot();
  const ComShotPlan& plan = *round_->m_pComPlan;
  const CRoundState& round = state_->m_Round;
  // Level 9 (one behind its table, at the top): eight simulations refined the plan, the ninth stopped
  // on the fairway near enough to be accepted.
  EXPECT_EQ(plan.m_nLevel, 9);
  EXPECT_EQ(plan.m_nTryLimit, 14);
  EXPECT_EQ(plan.m_nTries, 8);
  EXPECT_EQ(round.m_nClub, 4);
  EXPECT_EQ(round.m_nClubKind, 0);
  EXPECT_FLOAT_EQ(plan.m_fLieDraw, 0.996749759f);
  EXPECT_FLOAT_EQ(plan.m_fDirError, -0.00289739389f);
  EXPECT_FLOAT_EQ(plan.m_afSwingError[0], -0.000450000021f);
  EXPECT_FLOAT_EQ(plan0.m_fPower, 0.976441681f);
  EXPECT_FLOAT_EQ(plan.m_fPower, 0.947722077f);
  EXPECT_EQ(plan.m_fAim, 0.0f);
  EXPECT_EQ(plan.m_fCurve, 0.0f);
  EXPECT_NEAR(ball_->m_Info.m_vStop.x, -0.442422658f, 1e-3f);
  EXPECT_NEAR(ball_->m_Info.m_vStop.z, 152.696396f, 1e-3f);
  // Swing (2), lie, direction, one draw per fairway stop of the nine simulations, power error (2).
  std::uint32_t seed = 12345;
  for (int i = 0; i < 2 + 1 + 1 + 9 + 2; ++i) seed = seed * 1103515245u + 12345u;
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot], seed);
  EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot], 1695770928u);
  // The commit's simulation flies with the lie draw itself.
  EXPECT_EQ(plan.m_fPowerFactor, plan.m_fLieDraw);
  EXPECT_EQ(round_->m_fLiePower, plan.m_fLieDraw);
  EXPECT_EQ(round.m_fLiePower, plan.m_fLieDraw);
  EXPECT_FLOAT_EQ(plan0.m_fPowerFactor, plan.m_fLieDraw * (9 * 0.01f + 0.9f));
  EXPECT_EQ(plan.m_nTryLimit, plan.m_nLevel + 5);
  EXPECT_LE(plan.m_nTries, plan.m_nTryLimit);
  EXPECT_TRUE(round_->IsComPlanReady());
}

}  // namespace

namespace {

// Seed slot 0 after n draws from `seed`.
std::uint32_t After(std::uint32_t seed, int n) {
  for (int i = 0; i < n; ++i) seed = seed * 1103515245u + 12345u;
  return seed;
}

// On an all-fairway world every simulation draws once: swing (2), lie, direction, one per simulation
// (tries + 1), and the power error (2) unless the golfer's last shot went out of bounds or into water.
TEST_F(ComRound, AfterAnOutOfBoundsShotNoPowerErrorIsDrawn) {
  Hole(150.0f);
  for (bool out : {false, true}) {
    round_->ClearComFlags();
    round_->m_pComPlan->m_abLastShot[0][0] = out ? 1 : 0;
    g_RandomSeedSlots[kShotErrorSlot] = 99;
    round_->PlanComShot();
    round_->RefineComShot();
    const int tries = round_->m_pComPlan->m_nTries;
    EXPECT_EQ(g_RandomSeedSlots[kShotErrorSlot], After(99, 4 + tries + 1 + (out ? 0 : 2))) << out;
  }
}

// A course with more route points than the list has room for: the cup and 1,023 points, the rest
// left out with one line in the log.
TEST_F(ComRound, RoutePointsBeyondTheListsRoomAreLeftOutWithOneLogLine) {
  FakeWorld flat;
  std::vector<Vector4> points(1030, P(0, 0, 50));
  GameMain_BuildComTargets(flat, P(0, 0, 100), points.data(), static_cast<int>(points.size()));
  EXPECT_EQ(GameMain_ComTargetList().Count(), ComTargetList::kCapacity);
  EXPECT_EQ(CountLines("round: 7 route points left out of the computer's targets\n"), 1) << Log();
}

// Cups round the golfer on the flat fairway: every planned shot comes to rest nearer the cup than it
// started, on the cup's side of the line it was hit along.
TEST_F(ComRound, APlannedShotFliesTowardACupOnAnySide) {
  const struct {
    float x, z;
  } cups[] = {{0, 150}, {80, 120}, {-80, 120}, {120, 0}, {-120, 0}, {90, -90}, {-60, -130}};
  for (const auto& c : cups) {
    CPlayerState& player = state_->m_aPlayer[0];
    const float d = std::hypot(c.x, c.z);
    player.m_fPinDistance = d;
    FakeWorld flat;
    GameMain_BuildComTargets(flat, P(c.x, 0, c.z), nullptr, 0);
    state_->m_Round.SelectClubForDistance(d);
    state_->m_Round.m_Shot.SetAimAngle(0.0f);
    ball_->SetPosition(player.m_vBallPos);
    ball_->m_Info.Init(player.m_vBallPos, Vector4{0, 0, 0, 1}, 0.0f, 3, player.m_mBall);
    g_RandomSeedSlots[kShotErrorSlot] = 777;
    round_->PlanComShot();
    round_->RefineComShot();
    const Vector4 stop = ball_->m_Info.m_vStop;
    const float left = std::hypot(c.x - stop.x, c.z - stop.z);
    EXPECT_LT(left, 0.25f * d) << c.x << ", " << c.z << ": rests at " << stop.x << ", " << stop.z;
    EXPECT_GT(stop.x * c.x + stop.z * c.z, 0.0f) << c.x << ", " << c.z;
  }
}

// The planned shot's final simulation is the one played: the swing's hand-over does not simulate the
// computer's shot again from what its input left on screen (a gauge one step past the plan, the aim
// and the spin inputs it turned), which would land the ball elsewhere.
TEST_F(ComRound, TheHandOverPlaysThePlannedOutcomeNotTheOnScreenInput) {
  Hole(150.0f);
  g_RandomSeedSlots[kShotErrorSlot] = 4242;
  round_->PlanComputerShot();
  const Vector4 planned = ball_->m_Info.m_vStop;
  const Vector4 velocity = round_->m_vShotVelocity;
  ASSERT_GT(planned.z, 100.0f);
  CRoundState& round = state_->m_Round;
  round.m_Shot.m_fPowerRatio = std::min(round.m_Shot.m_fPowerRatio + 0.018f, 1.0f);
  round.m_Shot.SetAimAngle(round.m_Shot.m_fAimAngle + 0.3f);
  round.m_Shot.m_fSideSpin = round.m_Shot.m_fTopSpin = 1.0f;
  bool handed = false;
  for (int frame = 0; frame < 5 && !handed; ++frame) handed = round_->HandOverSwing(true);
  ASSERT_TRUE(handed);
  EXPECT_EQ(ball_->m_Info.m_vStop.x, planned.x);
  EXPECT_EQ(ball_->m_Info.m_vStop.z, planned.z);
  EXPECT_EQ(round_->m_vShotVelocity.x, velocity.x);
  EXPECT_EQ(round_->m_vShotVelocity.z, velocity.z);
}

// A fixture hole with water between the ball and the cup: fairway up to 100 down the hole and a water
// hazard from there on, the cup at 160, route points at 120 (in the water), 60 and 30. The plan first
// takes the point at 120; its flights into the water are met by the plan's hazard test and count as
// bad from the fourth on, and after the second the plan gives that target up for the next one, short
// of the water, and plays to it.
TEST_F(ComRound, WaterBetweenBallAndTargetMakesThePlanGiveTheTargetUpForTheNext) {
  course_ = std::make_unique<BallCourseStub>(fixtures::BallWorld()
                                                 .Floor(0.0f, 3, -400.0f, -400.0f, 400.0f, 100.0f)
                                                 .Floor(0.0f, 24, -400.0f, 100.0f, 400.0f, 400.0f)
                                                 .Bytes());
  course_->modelY = -1000.0f;
  ball_->SetSeams(course_.get(), nullptr, nullptr, nullptr);
  FakeWorld dry;
  GameMain_SetComWorld(&dry);
  const Vector4 points[] = {P(0, 0, 120), P(0, 0, 60), P(0, 0, 30)};
  GameMain_BuildComTargets(dry, P(0, 0, 160), points, 3);
  state_->m_aPlayer[0].m_fPinDistance = 160.0f;
  state_->m_Round.SelectClubForDistance(160.0f);
  g_RandomSeedSlots[kShotErrorSlot] = 2024;
  round_->PlanComShot();
  ASSERT_EQ(GameMain_ComTargetList().Chosen(), 1);
  round_->RefineComShot();
  GameMain_SetComWorld(nullptr);
  EXPECT_EQ(GameMain_ComTargetList().Chosen(), 2);
  EXPECT_NEAR(round_->m_pComPlan->m_vTarget.z, 60.0f, 1.5f);
  // The real shot stays short of the water.
  EXPECT_LT(ball_->m_Info.m_vStop.z, 100.0f);
  EXPECT_EQ(ball_->m_Info.m_usResultFlags & BALLRESULT_WATER, 0);
}

// On the edit course a plan is made ready even when no facing keeps the golfer's legs in their limits
// (here: no golfer at all), so the computer's aiming does not wait for ever.
TEST_F(ComRound, OnTheEditCourseThePlanIsReadyWithItsFirstAim) {
  Hole(150.0f);
  state_->m_Round.m_ucCourse = 7;
  round_->m_bComPlanReady = 0;
  round_->PlanComShot();
  EXPECT_TRUE(round_->IsComPlanReady());
  EXPECT_NEAR(round_->m_pComPlan->m_fAim, 0.0f, 1e-6f);
  round_->RefineComShot();
  EXPECT_TRUE(round_->IsComPlanReady());
}

}  // namespace
