// The round's effects: the manager the round makes, filled by the load list's effect entries with
// the course effects and the current player's ball and club effects, and answered from the round.
#include <gtest/gtest.h>

#include "Game/Character/Character.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/Effect/EffectRound.h"
#include "Game/GameMain/GameMainEffects.h"
#include "Lib/Effect/EFBaseCore.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Scene/CameraNode.h"
#include "RoundTestEnv.h"

namespace {

class RoundEffects : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    HiP_RegisterPlugins();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    round_->m_pCameraNodes[0] = GAME_NEW CCameraNode;
    round_->m_pEffectMgr = GAME_NEW CEffectMgr;
    GameMain_RegisterEffects(round_.get());
  }
  void TearDown() override {
    if (!round_) return RoundTestEnv::TearDown();
    GameMain_UnregisterEffects(round_.get());
    delete round_->m_pEffectMgr;
    round_->m_pEffectMgr = nullptr;
    delete round_->m_pCameraNodes[0];
    round_->m_pCameraNodes[0] = nullptr;
    RoundTestEnv::TearDown();
  }
  void RunList(std::initializer_list<int> ids) {
    round_->ClearLoadList();
    for (int id : ids) round_->AddLoad(static_cast<std::int16_t>(id));
    round_->AddLoad(LOAD_END);
    round_->m_LoadJob.m_nState = JOB_RUN_LIST;
    round_->JobExec();
  }
  int Type(int slot) const {
    const CEFBaseCore* effect = round_->m_pEffectMgr->GetSlot(slot);
    return effect ? effect->m_nTypeId : -1;
  }
};

TEST_F(RoundEffects, TheLoadListFillsTheSlotsWithTheCourseAndThePlayersEffects) {
  state_->m_aPlayer[0].m_asItem[0] = 22;  // a club set with the glacier
  state_->m_aPlayer[0].m_asItem[1] = 48;  // the fire ball
  RunList({LOAD_EFFECTS, LOAD_EQUIP_EFFECTS});
  EXPECT_FALSE(round_->m_bLoadFailed) << Log();
  const int expected[EFSLOT_COUNT] = {33, 34, 35, 37, 0, 1, 2, 3, 4, 5, 30, 16, 38, 8, 39, 41};
  for (int slot = 0; slot < EFSLOT_COUNT; ++slot) EXPECT_EQ(Type(slot), expected[slot]) << slot;
  // The effects hang under the round's world pass.
  EXPECT_EQ(round_->m_pEffectMgr->GetSlot(EFSLOT_BALL_LINE)->GetParent(), round_->m_pCameraNodes[0]);

  // Another player's equipment replaces the club and ball effects.
  state_->m_aPlayer[0].m_asItem[0] = 1;
  state_->m_aPlayer[0].m_asItem[1] = 45;
  RunList({LOAD_EQUIP_EFFECTS});
  for (int slot : {EFSLOT_CLUB, EFSLOT_BALL, EFSLOT_FIRE_CIRCLE}) EXPECT_EQ(Type(slot), -1) << slot;
  EXPECT_EQ(Type(EFSLOT_BALL_LINE), 8);
}

TEST_F(RoundEffects, TheEffectsReadTheRoundsStepBallAndWorldPass) {
  IEffectRound* seam = GetEffectRound();
  ASSERT_NE(seam, nullptr);
  round_->m_nStep = STEP_AIM;
  EXPECT_EQ(seam->GetStep(), STEP_AIM);
  EXPECT_EQ(seam->GetEffectParent(), round_->m_pCameraNodes[0]);
  EXPECT_EQ(seam->GetBall(), nullptr);
  EXPECT_EQ(seam->GetGolferAction(), -1);
  EXPECT_FALSE(seam->IsGolferPastImpact());
  GameMain_UnregisterEffects(round_.get());
  EXPECT_EQ(GetEffectRound(), nullptr);
}

// The club effects' anchor is the golfer's club-link point carried by its model matrix, not the
// golfer's own position.
TEST_F(RoundEffects, TheClubHeadIsTheGolfersClubLinkPosition) {
  IEffectRound* seam = GetEffectRound();
  ASSERT_NE(seam, nullptr);
  Vector4 at{};
  EXPECT_FALSE(seam->GetClubLinkPosition(&at));

  CCharacter golfer;
  Matrix4& m = *golfer.GetMatrix();
  MatUnit(m);
  // Turned a quarter about y, standing at (10, 2, -4).
  m.m[0][0] = 0.0f;
  m.m[0][2] = -1.0f;
  m.m[2][0] = 1.0f;
  m.m[2][2] = 0.0f;
  m.m[3][0] = 10.0f;
  m.m[3][1] = 2.0f;
  m.m[3][2] = -4.0f;
  golfer.m_vClubLink = Vector4{0.3f, 0.0f, 0.7f, 1.0f};
  round_->m_pChara = &golfer;
  ASSERT_TRUE(seam->GetClubLinkPosition(&at));
  round_->m_pChara = nullptr;
  const Vector4 expected = golfer.GetClubLinkPosition();
  EXPECT_NEAR(at.x, 10.7f, 1e-5f);
  EXPECT_NEAR(at.y, 2.0f, 1e-5f);
  EXPECT_NEAR(at.z, -4.3f, 1e-5f);
  EXPECT_NEAR(at.x, expected.x, 1e-6f);
  EXPECT_NEAR(at.z, expected.z, 1e-6f);
}

}  // namespace
