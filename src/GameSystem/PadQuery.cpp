// Pad queries, stick dead zone and the hidden unlock sequence.
#include "GameSystem/PadQuery.h"

#include "Game/GameData/GameState.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/Utillty/PadManager.h"

// Turns the pad manager's held-frame counters into button queries, key repeat and a timed button
// sequence. Most queries first ask GetCurrentPadIndex for the current player's pad and search all
// pads when it answers -1. The unlock check instead reads the first pad and keeps its progress in
// the two globals here, so it has to be called once per frame for its time window to hold.
std::int32_t g_nUnlockStep = 0;
std::int32_t g_nUnlockTimer = 0;

namespace {

constexpr int kPadCount = 8;
constexpr float kDeadZone = 0.2890625f;
constexpr float kDeadZoneGain = 1.4065934f;  // 1 / (1 - 0.2890625)
// Button numbers in the order they must be pressed.
constexpr int kUnlockSequence[kUnlockSequenceLength] = {3, 9, 3, 9, 5, 7, 13, 8};
constexpr int kUnlockSeBank = 1;
constexpr int kUnlockSe = 12;
constexpr int kTournamentCount = 42;

bool ValidButton(int button) { return button >= 0 && button < PAD_QUERY_BUTTON_COUNT; }

// Every valid mode fires on the press frame, count 0, and then repeats. Mode 0 fires at 18, 20 and
// so on to 30, then on each frame from 32. Mode 1 fires at 12, 16, 20; mode 2 does the same but on
// each frame from 64; mode 3 fires at 16, 24, 32. Negative counts, a button that is up, never
// fire.
bool RepeatFires(std::int32_t c, int mode) {
  if (c < 0 || mode < 0 || mode > 3) return false;
  if (c == 0) return true;
  switch (mode) {
    case 0:
      return (c > 16 && c % 2 == 0) || c >= 32;
    case 1:
      return c > 8 && c % 4 == 0;
    case 2:
      return c >= 64 || (c > 8 && c % 4 == 0);
    case 3:
      return c > 8 && c % 8 == 0;
    default:
      return false;
  }
}

}  // namespace

// Checks the state, the player number and the pad number in turn, so a result of 0 or more is a
// valid index into the pads.
int GetCurrentPadIndex() {
  const CGameState* state = g_pGameState;
  if (!state) return -1;
  const int player = state->m_Round.m_cCurPlayer;
  if (player < 0 || player >= 4) return -1;
  const int pad = state->m_aPlayer[player].m_sPad;
  return pad >= 0 && pad < kPadCount ? pad : -1;
}

std::int32_t GetPadButtonFrames(int button) {
  if (!ValidButton(button)) return 0;
  const int pad = GetCurrentPadIndex();
  if (pad >= 0) return PadHeldFrames(g_PadManager.pads[pad], button);
  for (const CPad& p : g_PadManager.pads)
    if (PadHeldFrames(p, button) > 0) return PadHeldFrames(p, button);
  return 0;
}

bool PadRepeatTest(const CPad* pad, int button, int delay, int interval) {
  if (!pad || !ValidButton(button)) return false;
  const std::int32_t c = PadHeldFrames(*pad, button);
  // Delay and interval are powers of two: with 3 and 2 the test passes at 0, then at 12, 16, 20.
  // Negative counts fail the comparison below.
  if (c == 0) return true;
  return c > (1 << delay) && c % (1 << interval) == 0;
}

bool GetPadTrigger(int button, int mode) {
  if (!ValidButton(button)) return false;
  const int pad = GetCurrentPadIndex();
  if (pad >= 0) return RepeatFires(PadHeldFrames(g_PadManager.pads[pad], button), mode);
  for (const CPad& p : g_PadManager.pads)
    if (RepeatFires(PadHeldFrames(p, button), mode)) return true;
  return false;
}

bool GetPadTrigger0(int button) { return GetPadTrigger(button, 0); }
bool GetPadTrigger1(int button) { return GetPadTrigger(button, 1); }
bool GetPadTrigger2(int button) { return GetPadTrigger(button, 2); }
bool GetPadTrigger3(int button) { return GetPadTrigger(button, 3); }

CPad* GetCurrentPadRecord() {
  const int pad = GetCurrentPadIndex();
  if (pad >= 0) return &g_PadManager.pads[pad];
  for (CPad& p : g_PadManager.pads)
    if (p.IsConnected()) return &p;
  return nullptr;
}

void AddPadRequest(float timeMs, std::uint8_t strength, std::int32_t motor) {
  const int pad = GetCurrentPadIndex();
  if (pad >= 0) g_PadManager.pads[pad].RequestVibration(timeMs, strength, motor);
}

std::int32_t GetAnyPadButtonFrames(int button) {
  if (!ValidButton(button)) return 0;
  // Unlike GetPadButtonFrames this accepts a count of 0, so a pad on its press frame wins over a
  // later pad held longer.
  for (const CPad& p : g_PadManager.pads)
    if (PadHeldFrames(p, button) >= 0) return PadHeldFrames(p, button);
  return 0;
}

float StickDeadZone(float x) {
  if (x > -kDeadZone && x < kDeadZone) return 0.0f;
  // Subtracting the edge first avoids a jump there: 0.5 gives 0.2109375 * 1.4065934, about 0.297,
  // and 1 gives 1.
  return x > 0.0f ? (x - kDeadZone) * kDeadZoneGain : (x + kDeadZone) * kDeadZoneGain;
}

void ResetUnlockSequence() {
  g_nUnlockStep = 0;
  g_nUnlockTimer = 0;
}

void UnlockEverything() {
  if (!g_pGameState) return;
  CSaveData& save = g_pGameState->m_SaveData;
  save.SetAllUnlocks(1);
  for (int t = 0; t < kTournamentCount; ++t) {
    save.SetBestPlace(t, 1);
    CSaveData::SetTournamentFlag(t, 1);
  }
  CSaveData::SetFlag689(1);
  CSaveData::SetFlag800(1);
  for (int n = 0; n < VOICE_HEARD_COUNT; ++n) save.SetBit(VOICE_HEARD_FIRST_BIT + n, 1);
}

bool CheckUnlockSequence() {
  // A match sets the timer to 45, so the next button still counts 45 frames later; one frame after
  // that the sequence starts over. A wrong button does not reset the step.
  if (--g_nUnlockTimer < 0) {
    g_nUnlockTimer = 0;
    g_nUnlockStep = 0;
  }
  // Only the frame after the press counts, so a held button counts once.
  if (g_PadManager.pads[0].buttons[kUnlockSequence[g_nUnlockStep]] == 1) {
    ++g_nUnlockStep;
    g_nUnlockTimer = kUnlockWindowFrames;
  }
  if (g_nUnlockStep < kUnlockSequenceLength) return false;
  if (g_pGameSystem && g_pGameState && g_pGameState->m_SaveData.m_Options.m_ucSoundEffects)
    g_pGameSystem->m_Seq.Play(kUnlockSeBank, kUnlockSe);
  // Back to 0 before the next call, which would otherwise index past the eight entries.
  g_nUnlockStep = 0;
  UnlockEverything();
  return true;
}
