// The round's calls into the seams of its later parts: sound banks, the computer golfer's targets
// and the choice of the next player.
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"

void CGameMain::RequestBank(int bank, int value) {
  if (IRoundSound* sound = GetRoundSound()) sound->RequestBank(bank, value);
}

void CGameMain::BindRequestedBanks() {
  if (IRoundSound* sound = GetRoundSound()) sound->BindRequestedBanks();
}

void CGameMain::LoadRequestedBanks() {
  if (IRoundSound* sound = GetRoundSound()) sound->LoadRequestedBanks();
}

void CGameMain::FreeRequestedBanks() {
  if (IRoundSound* sound = GetRoundSound()) sound->FreeRequestedBanks();
}

void CGameMain::ReleaseBank(int bank) {
  if (IRoundSound* sound = GetRoundSound()) sound->ReleaseBank(bank);
}

void CGameMain::ClearComFlags() {
  if (IComTargets* targets = GetComTargets()) targets->ClearComFlags();
}

void CGameMain::BuildComTargets() {
  if (IComTargets* targets = GetComTargets()) targets->BuildComTargets();
}

bool CGameMain::ChooseNextPlayer(bool peek) {
  INextPlayer* choice = GetNextPlayerChoice();
  const int next = choice ? choice->ChooseNextPlayer(peek) : -1;
  if (next < 0 || next >= kPlayers || next == m_nActivePlayer) {
    m_nNextPlayer = -1;
    return false;
  }
  m_nNextPlayer = next;
  return true;
}
