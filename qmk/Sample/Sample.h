#pragma once
// CSample: one sound in a DirectSound buffer, either whole (static) or as a three-second ring of 16
// segments refilled while it plays (stream). Clones share the sound data to play it on several
// channels at once.
#include <dsound.h>

#include "qmk/Thread/IntrusiveList.h"
#include "qmk/Sample/Wave.h"

// Channels of the two sound groups (0 streams, 1 effects). A sample that plays on no channel holds
// its group's count as its channel number.
constexpr int kSoundStreamChannels = 25;
constexpr int kSoundEffectChannels = 32;
constexpr int SoundGroupChannels(int group) {
  return group == 1 ? kSoundEffectChannels : kSoundStreamChannels;
}

class CSample : public CIntrusiveNode {
 public:
  // The device the sample's buffers are made on is its owner's, given here and kept by clones.
  CSample(int group, LPDIRECTSOUND8 device);
  virtual ~CSample();

  // Takes the sample off the channel it plays on: the owner of the channels sets it (the sound class
  // at its Init, cleared at its Term); Release calls it for a sample still on a channel.
  using ChannelStop = bool (*)(int group, int channel);
  static void SetChannelStop(ChannelStop stop);

  // mode 0 static, 1 stream, 2 choose by size and loop.
  bool Create(HMODULE module, const char* name, int mode);
  CSample* Duplicate();
  CSample* GetFreeInstance();
  // mode 0 no loop, 1 loop, 2 loop only when the file has a loop end point.
  bool SetLoopMode(int mode, HANDLE refillEvent, HANDLE endEvent);
  bool SetNotifications(HANDLE refillEvent, HANDLE endEvent);
  bool Play();
  bool Stop();
  bool IsPlaying();
  bool Refill();
  // 1 keep going, 2 looped, 3 ended, 0 the play cursor could not be set.
  int OnEnd();
  bool SetVolume(int volume);
  bool SetPan(int pan);
  bool SetVolumePan(int left, int right);
  bool SetPitch(int pitch);
  bool SetFrequency(DWORD frequency);
  void Release();

  // DirectSound units of the console's values.
  static LONG VolumeToDirectSound(int volume);
  static LONG PanToDirectSound(int pan);
  static DWORD PitchToFrequency(int pitch);

  LPDIRECTSOUND8 m_pDS;
  LPDIRECTSOUNDBUFFER m_pDSB;
  DWORD m_dwBufferBytes;
  DWORD m_dwSegmentBytes;
  CWave m_Wave;
  BOOL m_bLoop;
  BOOL m_bStream;
  int m_nChannel;
  CIntrusiveList m_Duplicates;
  DWORD m_dwWriteOffset;
  DWORD m_dwStartLoopPos;
  DWORD m_dwEndLoopPos;
  DWORD m_dwEndCount;
  DWORD m_dwEndTotal;
  int m_nGroup;

  static constexpr DWORD kSegments = 16;

 private:
  bool Fill(DWORD offset, DWORD size);
  bool Rewind();
  void TakeLoopRegion();
  bool CreateBuffer(DWORD bytes, DWORD flags);
};
