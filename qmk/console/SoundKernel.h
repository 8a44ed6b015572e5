#pragma once
// The console's sound-kernel calls, answered on the sound class's channels: sequence and wave banks,
// their links, effect sequences played as chains of effect channels, the master volume, and the
// voice stream on stream channel 24.
#include <cstdint>

#include "qmk/console/SoundSampleRecord.h"

constexpr int SK_ERROR_BIND = -101;
constexpr int SK_ERROR_PLAY = -303;
constexpr int SK_STATUS_DONE = 260;
constexpr int SK_VOICE_CHANNEL = 24;

// The sound class as the kernel drives it: sample lists, and channels by group (0 streams, 1
// effects). CSound::Init registers it and CSound::Term clears it; without it nothing loads or sounds.
struct SoundKernelPlayer {
  bool (*loadList)(SoundSampleRecord* list, int group, int mode);
  bool (*requestList)(SoundSampleRecord* list, int group, int mode);
  void (*unloadList)(SoundSampleRecord* list);
  // Attaches the sample a loaded record holds (SoundRecordHoldsSample) to the channel.
  bool (*attach)(int group, int channel, const SoundSampleRecord& record, int loopMode);
  bool (*play)(int group, int channel, int* endFlag);
  bool (*stop)(int group, int channel);
  bool (*isPlaying)(int group, int channel);
  bool (*setVolume)(int group, int channel, int left, int right);
  bool (*setEffectPan)(int channel, int pan);
  bool (*setEffectNotePitch)(int channel, int coarse, int fine);
  bool (*setMasterVolume)(int left, int right);
};
// Null clears it.
void SoundKernelSetPlayer(const SoundKernelPlayer* player);

// True when the record is loaded and its handle still names a sample.
bool SoundRecordHoldsSample(const SoundSampleRecord& record);

int SoundKernelBindSeqBank(int command, int id, void* data, std::uint32_t size);
int SoundKernelReleaseSeqBank(int command, int id);
int SoundKernelBindWaveBank(int command, int id, void* list, std::uint32_t listSize, void* names,
                            std::uint32_t namesSize);
int SoundKernelReleaseWaveBank(int command, int id);
int sceSkSsPlaySESQ(int link, std::uint16_t command, int unused, int entry, int sequence = 0);
int SoundKernelSeqStatus(int link, std::uint16_t command, int unused, int handle);
int SoundKernelStopAll(int link, std::uint16_t attribute);
int SoundKernelSetPanVolume(int command, std::uint16_t attribute, std::int8_t left, std::int8_t right);

void VoiceStreamRequest(const char* name);
bool VoiceStreamIsReady();
bool VoiceStreamStart(bool loop, int* endFlag);
bool VoiceStreamStop();
void VoiceStreamRelease();
bool VoiceStreamSetVolume(int left, int right);

// Called by CSound::Init and CSound::Term: every table free; every bank header deleted.
void SoundKernelResetTables();
void SoundKernelDeleteHeaders();

// Inspection for tests: the effect channel of each record of a play chain, in order.
int SoundKernelChainChannels(int handle, int* channels, int capacity);
// Inspection for tests: the bank headers alive (sequence and wave).
int SoundKernelHeaderCount();
