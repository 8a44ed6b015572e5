// Stand-in golfer preparation: the golfer at its ball at address.
#include "Game/GameMain/StandIn/GolferAddress.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Character/Character.h"
#include "Game/Club/Club.h"
#include "Game/GameData/GameState.h"

// Puts the golfer at the ball's position in the address motion, turned a quarter circle from the
// aim, with the club in hand. Without a golfer, ball or game state it does nothing; ground and
// club are optional.
void StandIn_GolferAtAddress(CCharacter* chara, CBall* ball, CClub* club, CModelNode* ground,
                             CHeightMap* legRecord) {
  if (!chara || !ball || !g_pGameState) return;
  const Vector4 at = ball->m_vPosition;
  chara->SetLegRecords(legRecord);
  if (ground && ground->m_pCollision)
    chara->BuildGroundMap(*ground->m_pCollision, at, at.y - 10.0f, at.y + 10.0f);
  const int number = g_pGameState->m_Round.m_nClub;
  const int group = number <= 2 ? 0 : number <= 10 ? 1 : number <= 12 ? 2 : 3;
  chara->ResetAction();
  chara->m_nAction = 5;
  chara->m_nClubKind = group;
  chara->SetMotion(group, 0);
  chara->UpdatePose();
  if (club) {
    club->SetHolder(chara);
    chara->m_pClub = club;
    club->Select(true);
  }
  chara->SetMode(7);
  chara->m_vStance = at;
  chara->m_fFacingOffset = -1.5707964f;
  // The remainder brings the angle back to within half a turn either way: an aim of -3.0 gives
  // -4.57, which becomes about 1.71.
  chara->m_fFacing = std::remainder(g_pGameState->m_Round.m_Shot.m_fAimAngle - 1.5707964f, 6.2831853f);
  chara->CCharaIK::Update(at, chara->m_fFacing);
  chara->ResetIdleTimer();
}
