// The sound services of a round: thin wrappers on the sequencer and the voice queue that keep the
// player's options.
#include "Game/Sound/RoundSoundServices.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Sound/RoundSoundRules.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Remembers the last track asked for even while music is off, so a later GameBgm_Play(-1) can
// start it. GameBgm_Stop leaves it alone; GameBgm_Forget clears it.
int g_nRememberedTrack = -1;
IRoundSoundListener* g_pListener = nullptr;
void (*g_pTrackApproach)(float) = nullptr;

CSeq* Seq() { return g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr; }

bool OptionOn(bool music) {
  if (!g_pGameState) return false;
  const SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  return (music ? options.m_ucMusic : options.m_ucSoundEffects) != 0;
}

// Whether a file of the data folder or its archives is there (never one of a memory pack).
bool FileThere(const char* name) {
  // Detaches the current memory pack so the open cannot find the name in there, and puts it back
  // afterwards because other loads may still depend on it.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  CFile file;
  const bool there = file.Open(name);
  if (there) file.Close();
  g_FileDevice.m_pCurPack = pack;
  return there;
}

bool SinglePlay() { return g_pGameState && g_pGameState->m_Round.m_nPlayStyle == 0; }

}  // namespace

void SetRoundSoundListener(IRoundSoundListener* listener) { g_pListener = listener; }

void GameSe_LoadBank(int slot, int argument) {
  char path[128];
  if (!GameSe_MakeBankPath(path, sizeof path, slot, argument)) return;
  // The listener hears of every valid bank request, even when no game system exists and nothing is
  // loaded.
  if (g_pListener) g_pListener->BankRead(slot, path);
  CSeq* seq = Seq();
  if (!seq) return;
  // From the top of the heap, away from the hole's data.
  const std::int32_t mode = SetHeapAllocMode(1);
  seq->LoadBank(slot, path);
  SetHeapAllocMode(mode);
  if (!seq->m_Data[slot].pSq) AppLog("round sound: bank \"%s\" is missing\n", path);
}

void GameSe_SetBank(int slot) {
  if (CSeq* seq = Seq()) seq->SetBank(slot);
}

void GameSe_UnsetBank(int slot) {
  if (CSeq* seq = Seq()) seq->UnsetBank(slot);
}

void GameSe_FreeBank(int slot) {
  if (CSeq* seq = Seq()) seq->FreeBank(slot);
}

void GameSe_StopBank(int slot) {
  if (CSeq* seq = Seq()) seq->StopBank(slot);
}

void GameSe_Play(int slot, int id, int mode) {
  // A negative id means no sound, so results such as SeSound's default id -1 can be passed in
  // unchecked.
  if (id < 0 || !OptionOn(false)) return;
  if (g_pListener) g_pListener->Played(slot, id, mode);
  if (CSeq* seq = Seq()) seq->Play(slot, id, mode);
}

void GameBgm_Play(int track) {
  // Stored before the option test, so a track requested with music off is still known when music
  // comes back on.
  if (track != -1) g_nRememberedTrack = track;
  if (!OptionOn(true)) return;
  if (g_nRememberedTrack < 0) return;
  char name[32];
  // The folder is the track number divided by ten: track 37 gives "VAG/03/037.wav". The name
  // serves only the check below; the queue takes the number.
  std::snprintf(name, sizeof name, "VAG/%02d/%03d.wav", g_nRememberedTrack / 10, g_nRememberedTrack);
  if (!FileThere(name)) AppLog("round sound: track \"%s\" is missing\n", name);
  // The old track stops before the new one is queued, and looping is switched back on. A caller
  // wanting a one-shot track must therefore clear the loop flag after this call, not before.
  VoiceQueueStop();
  VoiceStreamSetLoop(1);
  VoiceQueuePush(g_nRememberedTrack);
}

void GameBgm_Stop() {
  VoiceQueueStop();
  VoiceStreamSetLoop(1);
}

int GameBgm_GetRemembered() { return g_nRememberedTrack; }
void GameBgm_Forget() { g_nRememberedTrack = -1; }

bool VoiceStreamIsOneShotPlaying() { return IsVoicePlaying() && g_VoiceStream.m_bLoop[0] == 0; }

void VoiceStreamSetLoop(int flag) { SetVoiceStreamLoop(flag); }

void GameSe_ItemPane() { GameSe_Play(2, 5, 0); }

void GameVoice_Random() {
  // SinglePlay is tested first because it also proves g_pGameState is not null. The low random bit
  // picks sound 0 or 1.
  if (SinglePlay() && g_pGameState->m_Round.m_nGameMode == 6) GameSe_Play(13, GameRand() & 1, 0);
}

void GameVoice_TournamentResult(int tournament, int place) {
  const int base =
      round_sound::TournamentVoiceBase(tournament, place, MasterData::GetTournamentQualifyPlaces(tournament));
  // Each result has two neighbouring voices: base 4 plays 4 or 5. A base of -1 plays nothing.
  if (base >= 0) GameSe_Play(13, base + (GameRand() & 1), 0);
}

void SetTrackApproachHandler(void (*handler)(float)) { g_pTrackApproach = handler; }

void GameSe_TrackApproach(float value) {
  if (g_pTrackApproach) g_pTrackApproach(value);
}
