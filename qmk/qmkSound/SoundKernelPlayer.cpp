/*
 * Adapts the sound class to a table of plain functions that take a channel group as an argument.
 * Group 1 selects the effect call and any other value the stream call; range checks and locking
 * are left to CSound.
 */
#include "qmk/qmkSound/SoundKernelPlayer.h"

#include "qmk/qmkSound/Sound.h"

namespace {

constexpr int kEffects = 1;

bool LoadList(SoundSampleRecord* list, int group, int mode) {
  return CSound::LoadSampleList(list, group, mode);
}
bool RequestList(SoundSampleRecord* list, int group, int mode) {
  // Without a callback, completion shows only in the record states.
  return CSound::RequestSampleList(list, group, mode, nullptr, nullptr);
}
void UnloadList(SoundSampleRecord* list) { CSound::UnloadSampleList(list); }

// A record that is not loaded yields a null sample, so attaching it empties the channel and still
// succeeds if the stop does.
bool Attach(int group, int channel, const SoundSampleRecord& record, int loopMode) {
  CSample* sample = CSound::RecordSample(record);
  return group == kEffects ? CSound::EffectAttach(channel, sample, loopMode)
                           : CSound::StreamAttach(channel, sample, loopMode);
}
// Effects have no end flag: endFlag is ignored for them and not even cleared.
bool Play(int group, int channel, int* endFlag) {
  return group == kEffects ? CSound::EffectPlay(channel) : CSound::StreamPlay(channel, endFlag);
}
bool Stop(int group, int channel) {
  return group == kEffects ? CSound::EffectStop(channel) : CSound::StreamStop(channel);
}
bool IsPlaying(int group, int channel) {
  return group == kEffects ? CSound::EffectIsPlaying(channel) : CSound::StreamIsPlaying(channel);
}
bool SetVolume(int group, int channel, int left, int right) {
  return group == kEffects ? CSound::EffectSetVolume(channel, left, right)
                           : CSound::StreamSetVolume(channel, left, right);
}
bool SetEffectPan(int channel, int pan) {
  return CSound::WithEffectSample(channel, [pan](CSample* s) { return s->SetPan(pan); });
}
bool SetEffectNotePitch(int channel, int coarse, int fine) {
  return CSound::EffectSetNotePitch(channel, coarse, fine);
}
bool SetMasterVolume(int left, int right) { return CSound::SetMasterVolume(left, right); }

}  // namespace

// Initialized by position, so the order must match the fields of SoundKernelPlayer.
const SoundKernelPlayer kCSoundKernelPlayer{
    LoadList,  RequestList,  UnloadList,         Attach,         Play, Stop, IsPlaying,
    SetVolume, SetEffectPan, SetEffectNotePitch, SetMasterVolume};
