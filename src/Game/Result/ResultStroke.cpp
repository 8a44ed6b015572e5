// The stroke play result screen.
#include "Game/Result/ResultStroke.h"

#include <cstdio>
#include <cstdlib>

#include "Game/GameData/GameState.h"

int ResultStroke_Net(int player) {
  const CPlayerState& p = g_pGameState->m_aPlayer[player];
  // The handicap strokes are kept in the player record's after-total word.
  return p.m_sTotal - p.m_sAfterTotal;
}

void ResultStroke_NetText(int net, char* out, std::size_t size) {
  if (net < 0)
    std::snprintf(out, size, "－%d", std::abs(net));
  else if (net > 0)
    std::snprintf(out, size, "＋%d", net);
  else
    std::snprintf(out, size, "±%d", 0);
}

void CResultStroke::SecondLine(int player, char* out, std::size_t size) const {
  ResultStroke_NetText(ResultStroke_Net(player), out, size);
}

int CResultStroke::NextScreen() const {
  return g_pGameState->m_Round.m_nGameMode == GAMEMODE_STROKE ? RESULT_GET : RESULT_FINISHED;
}
