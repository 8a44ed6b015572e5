#pragma once
// The voice queue: voices and music as streamed files, requested by number ("VAG/%02d/%03d.wav",
// folder = number / 10) or as a stop, in a ring of 8 that the voice thread empties.
#include <cstdint>

#include "Lib/Sound/ADPCMEx.h"

constexpr int VOICE_QUEUE_SIZE = 8;
constexpr std::int32_t VOICE_STOP = -1;
// Numbers 0-46 mark the heard-voice bits 700-746 of the save block when queued.
constexpr int VOICE_HEARD_FIRST_BIT = 700;
constexpr int VOICE_HEARD_COUNT = 47;

// The one stream player.
extern CADPCMEx g_VoiceStream;
extern std::int32_t g_VoiceQueue[VOICE_QUEUE_SIZE];
extern std::int32_t g_nVoiceWrite;
extern std::int32_t g_nVoiceRead;
// Set while the voice thread runs its step.
extern std::uint8_t g_bVoiceBusy;

// No overflow test: an eighth unread request makes the ring read as empty. Always true.
bool VoiceQueuePush(std::int32_t n);
void VoiceQueueStop();
// Stop, then the number; only while the music option of the save block is on.
void PlayVoice(std::int32_t n);
std::uint8_t IsVoicePlaying();
void SetVoiceStreamLoop(std::int32_t flag);
bool IsVoiceStreamEnded();
void SetVoiceStreamVolume(std::int32_t percent);
// The ring back to empty (a new run in the same process, as in tests).
void ResetVoiceQueue();
