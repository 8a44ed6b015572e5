// PlaySe and the title flag.
#include "GameSystem/PlaySe.h"

#include "Game/GameData/GameState.h"
#include "GameSystem/GameSystem.h"

// Plays a sound effect through the sequencer, silently dropping it when the game system or game
// state does not exist.
std::uint8_t TitleScreenFlag = 0;

void PlaySe(int bank, int id) {
  if (!g_pGameSystem || !g_pGameState || !g_pGameState->m_SaveData.m_Options.m_ucSoundEffects) return;
  g_pGameSystem->m_Seq.Play(bank, id, 0);
}
