// Fuzz target: the system save block. The input is the block (cut or padded to its size); every
// suspended-round slot is asked for, validated and, when the game would, resumed; every replay slot's
// ten shots (and one past them) are played through the replay input; every custom slot (and a stock
// id) goes through the growth model, the set-up screen's equipment rows and the star card's grid.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "Game/ShotInput/ShotInputVtr.h"
#include "Game/GameData/CharGrowth.h"
#include "MainMenu/OtherTask/StarScoreCard.h"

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
  for (int id : {13, 14, 15, 16, 3}) {
    CharGrowth growth;
    growth.Read(state->m_SaveData, id);
    for (int f = 0; f < 40; ++f) growth.CountUp(f, 0);
    for (int c = 0; c < CharGrowth::kColumns; ++c)
      for (int n = 0; n < 3; ++n) growth.ChangePoint(c, n != 1);
    GrowthShotValues plain{}, with{};
    growth.CalcParams(state->m_SaveData, state->m_aPlayer[0].m_asItem, &plain, &with, true);
    GrowthBar bars[3];
    for (int c = 0; c < CharGrowth::kColumns; ++c)
      Growth_ColumnBars(growth.m_anValue[c], growth.m_anShown[c], growth.m_anAdded[c], bars);
    char text[24];
    Growth_DistanceText(float(with.v[7]), state->m_SaveData.m_Options.m_ucShotUnit, text, sizeof text);
    GrowthQuad quads[25];
    Growth_PutGlyphString(GrowthValues, quads, 25, 0.0f, 0.0f, text, 0, 2, 1.0f, 256.0f, 32.0f);
    growth.Undo(state->m_SaveData);
    growth.Commit(state->m_SaveData, id % 2 == 0);
    state->m_Round.m_cCurPlayer = 0;
    state->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(id);
    const int shown = CStarScoreCard::ShownCharacter();
    for (int course = 0; course < 7; ++course)
      for (int hole = 0; hole < 18; ++hole)
        for (int k = 0; k < 4; ++k) state->m_SaveData.GetCustomGrid(shown, course, hole, k / 2, k % 2);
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
