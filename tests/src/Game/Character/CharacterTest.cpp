// The golfer on the course: motion names, impact frames, idle waits, the swing's impact, the input
// test of the round's steps, and the near-camera hiding on pixels.
#include "Game/Character/Character.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <tuple>

#include "Game/Character/CharacterRound.h"
#include "Game/GameData/GameState.h"
#include "GameRand.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "ModelDrawEnv.h"
#include "fixtures/GolferModel.h"

namespace {

// Scripted random numbers, used up from the front. A test must queue at least as many as the code
// draws, because front() on an empty deque is undefined.
std::deque<int> g_draws;
int NextDraw() {
  const int v = g_draws.front();
  g_draws.pop_front();
  return v;
}

// Answers the golfer's questions about the round from plain fields, so a test sets a step or a
// stick position directly.
class RoundStub : public ICharacterRound {
 public:
  int GetStep() override { return step; }
  bool HasController() override { return controller; }
  void GetStick(float* x, float* y) override { *x = sx, *y = sy; }
  bool IsComputerInputActive() override { return computer; }
  int step = 0;
  bool controller = false, computer = false;
  float sx = 0, sy = 0;
};

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    SetCharacterRound(&round_);
  }
  // Clears the globals while state_ and round_ still exist, so that none is left pointing into a
  // destroyed fixture. The random source is reset here too, so a test that sets it need not
  // restore it.
  void TearDown() override {
    SetCharacterRound(nullptr);
    GameRandSetSource(nullptr);
    g_pGameState = nullptr;
  }
  // Sets only the low byte of each word, which is enough for the values 0 and 1 while the high
  // bytes are still zero.
  void SetLook(int id, int body, int gender) {
    std::uint8_t* look = state_->m_SaveData.GetCustomLook(id);
    look[0] = static_cast<std::uint8_t>(body);
    look[2] = static_cast<std::uint8_t>(gender);
  }
  std::unique_ptr<CGameState> state_;
  RoundStub round_;
};

TEST_F(CharacterTest, MotionNamesFollowTheFileNumberSetAndVariant) {
  CCharacter golfer;
  golfer.m_nCharaId = 9;
  golfer.m_nMotionSet = 2;
  golfer.m_nVariant = 1;
  char name[32];
  // Character 9 uses file 10; set 2 and two-digit motion 10 join to 210, and the variant comes
  // last.
  EXPECT_STREQ(golfer.MakeMotionName(10, name), "c10_210_1.anl");
  // A custom golfer of body 1, gender 1 is model 16, file 17.
  SetLook(16, 1, 1);
  golfer.m_nCharaId = 16;
  EXPECT_EQ(golfer.GetModelId(), 16);
  EXPECT_EQ(golfer.GetFileNo(), 17);
  golfer.m_nMotionSet = 0;
  golfer.m_nVariant = 0;
  EXPECT_STREQ(golfer.MakeMotionName(2, name), "c17_002_0.anl");
  // Character 4 with club set 26: its swings and the putter's idle use variant 1.
  state_->m_Round.m_cCurPlayer = 0;
  state_->m_aPlayer[0].m_asItem[0] = 26;
  golfer.m_nCharaId = 4;
  // m_nVariant is still 0 here, so the 1 in the name comes from the character and club set, not
  // from the field. Motion 5, the iron's idle, keeps the field's 0.
  EXPECT_STREQ(golfer.MakeMotionName(2, name), "c05_002_1.anl");
  EXPECT_STREQ(golfer.MakeMotionName(7, name), "c05_007_1.anl");
  EXPECT_STREQ(golfer.MakeMotionName(5, name), "c05_005_0.anl");
  golfer.m_nMotionSet = 1;
  EXPECT_STREQ(golfer.MakeMotionName(2, name), "c05_102_0.anl") << "only motion set 0";
}

TEST_F(CharacterTest, ImpactFramesByModelAndClubKind) {
  CCharacter golfer;
  const struct {
    int chara, kind;
    float frame;
  } rows[] = {{7, 0, 71}, {12, 1, 41}, {12, 0, 51}, {0, 2, 52}, {15, 3, 0}, {0, 4, 0}, {0, -2, 0}};
  SetLook(15, 0, 0);  // custom 15 is model 13
  for (const auto& r : rows) {
    golfer.m_nCharaId = r.chara;
    // The kind 3 row is compared with 44 instead of its table value. Kinds 4 and -2 name no club
    // kind and give 0.
    EXPECT_EQ(golfer.GetImpactFrame(r.kind), r.kind == 3 ? 44.0f : r.frame) << r.chara << " " << r.kind;
  }
  state_->m_Round.m_cCurPlayer = 1;
  // Club set 27 gives character 4 the special frames as well. The set is read from the current
  // player's first item, so player 1 is made current and given it.
  state_->m_aPlayer[1].m_asItem[0] = 27;
  golfer.m_nCharaId = 4;
  const float set26[4] = {79, 88, 89, 49};
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(golfer.GetImpactFrame(kind), set26[kind]);
  // Kind -1 takes the motion number as the kind: motion 2 gives set26[2], which is 89, while
  // motion 9 is no swing and gives 0.
  golfer.m_nMotion = 2;
  EXPECT_EQ(golfer.GetImpactFrame(-1), 89.0f) << "kind -1: the current motion";
  golfer.m_nMotion = 9;
  EXPECT_EQ(golfer.GetImpactFrame(-1), 0.0f);
}

TEST_F(CharacterTest, IdleWaitsAreSixtyPlusTwoDrawsAndTheIdleMotionStartsOneFrameAfter) {
  GameRandSetSource(NextDraw);
  CCharacter golfer;
  // Each draw is reduced modulo 120 before it is added to 60. So 119 and 119 give 298, while 120
  // and 239 become 0 and 119 and give 179.
  for (const auto& [a, b, wait] :
       {std::tuple{0, 0, 60}, std::tuple{119, 119, 298}, std::tuple{120, 239, 179}}) {
    g_draws = {a, b};
    golfer.ResetIdleTimer();
    EXPECT_EQ(golfer.m_nIdleWait, wait);
    EXPECT_EQ(golfer.m_nIdleCount, 0);
  }
  // Settled at address with the iron: the idle motion starts when the count exceeds the wait.
  state_->m_Round.m_nClub = 5;
  golfer.m_nClubKind = 1;
  golfer.m_nMotion = 1;
  golfer.m_nAction = 5;
  // Two zero draws make the wait exactly 60, so 60 updates must leave the action alone and the
  // 61st must change it.
  g_draws = {0, 0};
  golfer.ResetIdleTimer();
  for (int frame = 1; frame <= 60; ++frame) {
    golfer.Update();
    ASSERT_EQ(golfer.m_nAction, 5) << frame;
  }
  // The order matters: 5 and 7 make the new wait 60 + 5 + 7 = 72, and the third draw picks variant
  // 1.
  g_draws = {5, 7, 1};  // the next wait, then the variant
  golfer.Update();
  EXPECT_EQ(golfer.m_nAction, 4) << "frame 61";
  EXPECT_EQ(golfer.m_nMotion, 5) << "the iron's idle motion";
  EXPECT_EQ(golfer.m_nVariant, 1);
  EXPECT_EQ(golfer.m_nIdleWait, 72);
}

TEST_F(CharacterTest, TheInputTestOfTheRoundsSteps) {
  CCharacter golfer;
  // The rows sit close to the limits. At step 16 a sideways stick of -0.71 counts, while -0.69
  // with 0.09 upright does not. Step 11 ignores power and stick but answers to computer input, and
  // steps 8, 20, 30 and 31 stay inactive even with strong input.
  const struct {
    int step;
    float power, sx, sy;
    bool flag, computer, active;
  } rows[] = {
      {9, 0.03f, 0, 0, false, false, true},   {10, 0.02f, 0, 0.11f, false, false, true},
      {16, 0, -0.71f, 0, false, false, true}, {16, 0, -0.69f, 0.09f, false, false, false},
      {9, 0, 0, 0, true, false, true},        {11, 0.5f, 0, 1, false, false, false},
      {11, 0, 0, 0, false, true, true},       {29, 0, 0, -0.2f, false, false, true},
      {30, 0.5f, -1, 0, true, false, false},  {8, 1, 1, 1, true, true, false},
      {31, 1, 1, 1, true, true, false},       {20, 1, 1, 1, true, true, false},
  };
  for (const auto& r : rows) {
    round_.step = r.step;
    round_.sx = r.sx;
    round_.sy = r.sy;
    round_.computer = r.computer;
    state_->m_Round.m_Shot.m_fPowerRatio = r.power;
    state_->m_Round.m_ucShotInputFlag = r.flag;
    EXPECT_EQ(golfer.IsInputActive(), r.active) << "step " << r.step;
  }
  // The last row left full power and the shot flag set, so the false result comes from there being
  // no round.
  SetCharacterRound(nullptr);
  EXPECT_FALSE(golfer.IsInputActive());
}

class CharacterDrawTest : public CharacterTest {
 protected:
  // The base fixture goes first, so the game state and round are installed before any golfer is
  // loaded. A failed ASSERT here makes the test framework skip the test body.
  void SetUp() override {
    CharacterTest::SetUp();
    ASSERT_TRUE(env.Start()) << env.Failure();
  }
  // Writes the texture and the model that names it, then loads a golfer ready to draw. Until Adopt
  // the golfer belongs to this method, which deletes it when loading fails and returns null;
  // callers must check for that and must not delete the result.
  CCharacter* Load() {
    env.WriteFile("c01.tm2", fixtures::GolferTexture(0));
    env.WriteFile("golfer.gom", fixtures::GolferModelFile(fixtures::HumanGolfer(), "c01.tm2"));
    auto* golfer = GAME_NEW CCharacter;
    if (!golfer->LoadByName("golfer.gom")) {
      delete golfer;
      return nullptr;
    }
    env.Adopt(golfer);
    golfer->SetModelId(0);
    golfer->SetHeightMap(nullptr);
    golfer->Init();
    golfer->UpdatePose();
    return golfer;
  }
  support::ModelDrawEnv env;
};

TEST_F(CharacterDrawTest, TheSwingReachesItsImpactFrameAndAPuttIsHeld) {
  CCharacter* golfer = Load();
  ASSERT_NE(golfer, nullptr);
  // Club 13 is the putter, matching swing motion 3. The end frame of 100 keeps the motion from
  // finishing near the impact.
  state_->m_Round.m_nClub = 13;
  golfer->m_nMotion = 3;
  golfer->m_nAction = 6;
  golfer->m_Frame.m_fEnd = 100.0f;
  // One frame short of the impact, so the update must leave the swing action at 6.
  golfer->m_Frame.m_fCurrent = 43.0f;
  golfer->Update();
  EXPECT_EQ(golfer->m_nAction, 6);
  EXPECT_EQ(golfer->GetMode(), 8);
  golfer->m_Frame.m_fCurrent = 44.0f;  // model 0's putter: 45 - 1
  golfer->Update();
  EXPECT_EQ(golfer->m_nAction, 7);
  EXPECT_EQ(golfer->m_bImpact, 1);
  EXPECT_TRUE(golfer->GetHold());
  // Reactions release the hold.
  golfer->m_nAction = 8;
  golfer->Update();
  EXPECT_FALSE(golfer->GetHold());
  EXPECT_EQ(golfer->m_nAction, 0);
}

TEST_F(CharacterDrawTest, ACameraWithinTwoMetresHidesTheGolfer) {
  CCharacter* golfer = Load();
  ASSERT_NE(golfer, nullptr);
  golfer->CModelNode::SetMode(0);  // never culled: only the hiding hides it
  // The camera looks at the golfer's origin from straight ahead along +z (its view matrix is built in
  // floats, so the eye at 2 m sits a hair to either side of the bound).
  const struct {
    float distance;
    bool drawn;
  } rows[] = {{1.9f, false}, {1.999f, false}, {2.001f, true}, {3.0f, true}};
  for (const auto& r : rows) {
    env.Camera().m_vEye = Vector4{0, 0, r.distance, 1};
    // The eye stays at height 0, so its distance from the golfer's origin is exactly r.distance.
    // Only the target is raised, to aim at the body.
    env.Camera().m_vTarget = Vector4{0, 0.8f, 0, 1};
    env.Clear(0);
    env.DrawFrame();
    // The picture was cleared to 0, so pixels with another value come from this frame. More than
    // 200 of them count as drawn.
    EXPECT_EQ(env.CountNot(0) > 200, r.drawn) << r.distance;
  }
  // With the hiding off the golfer is drawn however near.
  golfer->ShowClub(0);
  // At 1.5 m the golfer would be hidden by default, as the 1.9 m row shows.
  env.Camera().m_vEye = Vector4{0, 0, 1.5f, 1};
  env.Clear(0);
  env.DrawFrame();
  EXPECT_GT(env.CountNot(0), 200);
}

}  // namespace
