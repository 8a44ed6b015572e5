// The sudden-death result screen.
#include "Game/Result/ResultSuddenDeath.h"

#include "Game/GameData/GameState.h"

// Read from the live game state on every call; nothing is cached here.
std::int32_t CResultSuddenDeath::RankValue(int player) const {
  return g_pGameState->m_aPlayer[player].m_nPlayoffHoles;
}
