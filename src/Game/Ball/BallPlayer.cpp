// The ball's reads of the game state.
#include "Game/Ball/BallPlayer.h"

CPlayerState* Ball_CurrentPlayer() {
  if (g_pGameState == nullptr) return nullptr;
  const int p = g_pGameState->m_Round.m_cCurPlayer;
  // Before the first turn is given the player index is not yet one of the four.
  return &g_pGameState->m_aPlayer[(p >= 0 && p < 4) ? p : 0];
}

int Ball_ItemMastery(int item) {
  const CPlayerState* player = Ball_CurrentPlayer();
  return player ? player->GetItemMastery(item) : 0;
}

int Ball_EquippedMastery(int slot) {
  const CPlayerState* player = Ball_CurrentPlayer();
  return player ? player->GetEquippedItemMastery(slot) : 0;
}

HoleInfo* Ball_HoleInfo() { return g_pGameState ? g_pGameState->GetCurrentHoleInfo() : nullptr; }
int Ball_CourseId() { return g_pGameState ? g_pGameState->m_Round.m_ucCourse : 0; }
int Ball_GameMode() { return g_pGameState ? g_pGameState->m_Round.m_nGameMode : 0; }
int Ball_ClubKind() { return g_pGameState ? g_pGameState->m_Round.m_nClubKind : 0; }
