// The voice queue and the calls on the one stream player.
#include "GameSystem/VoiceQueue.h"

#include "Game/GameData/GameState.h"

// Holds a ring of voice requests, written by the calls here and read by the voice thread, and
// passes loop, volume and end-of-stream calls to the one stream player. Equal read and write
// indices mean an empty ring.
CADPCMEx g_VoiceStream;
std::int32_t g_VoiceQueue[VOICE_QUEUE_SIZE];
std::int32_t g_nVoiceWrite = 0;
std::int32_t g_nVoiceRead = 0;
std::uint8_t g_bVoiceBusy = 0;

bool VoiceQueuePush(std::int32_t n) {
  g_VoiceQueue[g_nVoiceWrite] = n;
  g_nVoiceWrite = (g_nVoiceWrite + 1) % VOICE_QUEUE_SIZE;
  // The bit is set on queueing, not on playing: number 5 sets bit 705, number 47 none.
  if (n >= 0 && n < VOICE_HEARD_COUNT && g_pGameState)
    g_pGameState->m_SaveData.SetBit(VOICE_HEARD_FIRST_BIT + n, 1);
  return true;
}

void VoiceQueueStop() {
  g_VoiceQueue[g_nVoiceWrite] = VOICE_STOP;
  g_nVoiceWrite = (g_nVoiceWrite + 1) % VOICE_QUEUE_SIZE;
}

void PlayVoice(std::int32_t n) {
  if (!g_pGameState || !g_pGameState->m_SaveData.m_Options.m_ucMusic) return;
  // The stop goes in first so that the current stream ends before n starts.
  VoiceQueueStop();
  VoiceQueuePush(n);
}

std::uint8_t IsVoicePlaying() { return g_bVoiceBusy; }

void SetVoiceStreamLoop(std::int32_t flag) { g_VoiceStream.SetLoop(static_cast<std::uint8_t>(flag)); }

bool IsVoiceStreamEnded() { return g_VoiceStream.IsFinished(); }

void SetVoiceStreamVolume(std::int32_t percent) { g_VoiceStream.SetVolume(percent); }

void ResetVoiceQueue() {
  g_nVoiceWrite = g_nVoiceRead = 0;
  g_bVoiceBusy = 0;
}
