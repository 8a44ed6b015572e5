// Fuzz target: the system save block. The input is the block (cut or padded to its size); every
// suspended-round slot is asked for, validated and, when the game would, resumed.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  std::memcpy(static_cast<void*>(&state->m_SaveData), data, std::min<std::size_t>(size, SAVE_DATA_SIZE));
  static const int kPairs[][2] = {{0, 6}, {0, 11}, {0, 0}, {0, 8}, {1, 0}, {1, 1},
                                  {1, 5}, {1, 2},  {1, 3}, {1, 4}, {0, 7}, {2, 0}};
  for (const auto& pair : kPairs) {
    CRoundState& round = state->m_Round;
    round.m_nPlayStyle = pair[0];
    round.m_nGameMode = pair[1];
    state->HasSuspendedRound(pair[0], pair[1]);
    if (state->IsSuspendedRoundValid() == 0) continue;
    round.m_ucResume = 1;
    state->ResumeSuspendedRound();
  }
  ReplayRecord::ClearScratch();
  g_pGameState = nullptr;
  return 0;
}
