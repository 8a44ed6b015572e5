// The club house's sound effects and its sequencer banks.
#include "MainMenu/Main/MenuSound.h"

#include "Game/GameData/GameState.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sound/Sequence.h"

namespace {

CSeq* Seq() { return g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr; }

void ReleaseBank(CSeq& seq, int n) {
  seq.UnsetBank(n);
  seq.FreeBank(n);
}

}  // namespace

void MenuPlaySe(int bank, int id) {
  CSeq* seq = Seq();
  if (!seq || !g_pGameState || !g_pGameState->m_SaveData.m_Options.m_ucSoundEffects) return;
  seq->Stop(bank, id);
  seq->Play(bank, id, 0);
}

void MenuStopSe(int bank, int id) {
  if (CSeq* seq = Seq()) seq->Stop(bank, id);
}

void MenuLoadMessageSe() {
  CSeq* seq = Seq();
  if (!seq) return;
  // The bank lives as long as the scene: it is taken from the bottom of the heap.
  const std::int32_t mode = SetHeapAllocMode(0);
  seq->LoadBank(kMenuMessageSeBank, kMenuMessageSeFile);
  SetHeapAllocMode(mode);
  seq->SetBank(kMenuMessageSeBank);
}

void MenuReleaseMessageSe() {
  if (CSeq* seq = Seq()) ReleaseBank(*seq, kMenuMessageSeBank);
}

void MenuReleaseSeBanks() {
  CSeq* seq = Seq();
  if (!seq) return;
  for (int n = kMenuScreenSeBankFirst; n <= kMenuScreenSeBankLast; ++n) ReleaseBank(*seq, n);
}
