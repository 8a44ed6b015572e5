// The golfer takes the address at its ball: the club group's motion, the feet on the ground around
// the ball, facing across the aim, and on the tee the tee-address motion of the long clubs.
#include "Game/Ball/Ball.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr int kPutter = 13;
// The tee-address motion of the woods, irons and wedges; the putter's address motion.
constexpr int kMotionTeeAddress = 8;
constexpr int kMotionPutt = 3;

}  // namespace

int GameMain_ClubGroup(int club) { return club <= 2 ? 0 : club <= 10 ? 1 : club <= 12 ? 2 : 3; }

bool GameMain_AddressFromFirstMotion(int stanceWord, int solverState, int club) {
  return stanceWord == 0 && solverState == 15 && club >= 3 && club <= 12;
}

void CGameMain::SettleGolferFeet(const Vector4& position) {
  if (!m_pChara || !m_pCourse) return;
  // The ground around the stance from the course model, then what stands in the golfer's way: the
  // course's own walls and banks, the trees and the out-of-bounds piles (twice their size).
  struct Query {
    CCollisionComponent* set;
    float scale, reach;
    bool fresh, blocker;
  };
  CModelNode* ground = m_pCourse->GetCourseModel();
  CCollisionComponent* course = ground ? ground->m_pCollision : nullptr;
  // Without the ground read anew the later queries would mark up the map of another stance.
  if (!course) return;
  const Query queries[] = {
      {course, 1.0f, 2.0f, true, false},
      {course, 1.0f, 0.9f, false, true},
      {m_pCourse->m_pTreeCollision, 1.0f, 1.2f, false, false},
      {m_pCourse->m_pOBPileCollision, 2.0f, 0.3f, false, false},
  };
  for (const Query& q : queries)
    if (q.set) m_pChara->BuildGroundMap(*q.set, position, q.scale, q.reach, q.fresh, q.blocker);
}

void CGameMain::PlaceGolferAtBall(bool withGround) {
  if (!m_pChara) return;
  const Vector4 p = m_pBall ? m_pBall->m_vPosition : g_pGameState->m_Round.GetCurrentPlayer().m_vBallPos;
  if (withGround) SettleGolferFeet(p);
  m_pChara->m_vStance = p;
  m_pChara->m_fFacingOffset = m_fAddressAngle;
  m_pChara->m_fFacing = WrapAngleRad(g_pGameState->m_Round.m_Shot.m_fAimAngle + m_fAddressAngle);
  m_pChara->CCharaIK::Update(p, m_pChara->m_fFacing);
}

void CGameMain::PoseGolferAtBall() {
  if (!m_pChara) return;
  CCharacter& golfer = *m_pChara;
  const CRoundState& round = g_pGameState->m_Round;
  const int g = GameMain_ClubGroup(round.m_nClub);
  golfer.ResetAction();
  golfer.m_nActionParam = 0;
  golfer.m_nActionWord2 = 0;
  // The last swing left its animation held at the end: the address plays from the first frame again,
  // or the next swing would never reach its impact.
  golfer.m_Frame.m_fCurrent = 0.0f;
  golfer.m_Frame.m_nState = CFrameCounter::kPlaying;
  golfer.m_nClubKind = g;
  golfer.SetMode(7);
  golfer.SetLegRecords(&m_LegRecords[m_nActivePlayer][0]);
  // The frame member is the golfer's stance word; the solver's state is its mode.
  if (!round.GetCurrentPlayer().m_ucOnTee &&
      GameMain_AddressFromFirstMotion(golfer.m_nFrame, golfer.GetMode(), round.m_nClub)) {
    golfer.SetMotion(0, 0);
    golfer.UpdatePose();
  }
  golfer.SetMotion(g, 0);
  golfer.UpdatePose();
  PlaceGolferAtBall(true);
  golfer.SetMode(7);
  golfer.ResetLookAngle();
  if (round.GetCurrentPlayer().m_ucOnTee) {
    if (round.m_nClub != kPutter) {
      golfer.SetMode(8);
      golfer.m_nActionWord2 = g;
      golfer.SetMotion(kMotionTeeAddress, 0);
      golfer.m_nAction = 4;
    } else {
      golfer.m_nActionWord2 = 0;
      golfer.SetMotion(kMotionPutt, 0);
      golfer.m_nAction = 5;
    }
  } else {
    golfer.m_nAction = 5;
  }
  golfer.ResetIdleTimer();
  golfer.m_Frame.m_nState = CFrameCounter::kPlaying;
}
