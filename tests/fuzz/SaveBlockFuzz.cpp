// Fuzz target: the system save block. The input is the block (cut or padded to its size); every
// suspended-round slot is asked for, validated and, when the game would, resumed; every replay slot's
// ten shots (and one past them) are played through the replay input.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "Game/ShotInput/ShotInputVtr.h"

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
  // The replays are watched from a fresh round, with the game's own player, over the same block.
  auto watch = std::make_unique<CGameState>();
  std::memcpy(static_cast<void*>(&watch->m_SaveData), &state->m_SaveData, sizeof watch->m_SaveData);
  state.reset();
  g_pGameState = watch.get();
  CRoundState& round = watch->m_Round;
  round.m_cCurPlayer = 0;
  round.m_ucHole = 0;
  CShotInputVtr replay;
  for (int slot = 0; slot < SAVE_REPLAYS; ++slot) {
    round.m_nReplaySlot = slot;
    for (int n = 0; n <= REPLAY_SHOTS; ++n) {
      watch->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(n);
      replay.ResetState();
      replay.SetEnabled(true);
      replay.GetTurnSteps();
      for (int frame = 0; frame < 100 && !replay.m_bDone; ++frame) replay.Update();
      replay.ResetState();
      replay.GetGaugeSteps();
    }
  }
  ReplayRecord::ClearScratch();
  g_pGameState = nullptr;
  return 0;
}
