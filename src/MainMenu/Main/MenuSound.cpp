// The club house's sequencer banks.
#include "MainMenu/Main/MenuSound.h"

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
