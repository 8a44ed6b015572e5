// The round's calls into the seams of its later parts: sound banks and the computer golfer's targets.
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"

// Passes the round's requests on to whichever sound and target objects are registered at that
// moment. The getter is asked again on each call and no pointer is kept here. When it returns null
// the request is silently dropped, so callers need no check of their own.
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
