// The skins match result screen.
#include "Game/Result/ResultSkins.h"

#include <cstdio>

#include "Game/GameData/GameState.h"

// Supplies the ranking panels with each player's skins points, which serve both as rank value and
// second line.
std::int32_t CResultSkins::RankValue(int player) const { return g_pGameState->m_aPlayer[player].m_nSkins; }

void CResultSkins::SecondLine(int player, char* out, std::size_t size) const {
  std::snprintf(out, size, "%dPts.", RankValue(player));
}
