#pragma once
// CSound: the sound processor of the console on DirectSound: the device, a silence buffer, 25 stream
// channels (group 0) and 32 effect channels (group 1) that play CSample objects, and five threads:
// one that loads sample lists on request, and per group one refill and one end thread.
#include <dsound.h>

#include <atomic>
#include <cstdint>

#include "qmk/Sample/Sample.h"
#include "qmk/Thread/IntrusiveList.h"
#include "qmk/console/SoundSampleRecord.h"

typedef void (*SoundListCallback)(SoundSampleRecord* list, void* argument);

struct SoundChannel {
  CSample* pSample;
  int nLeft;
  int nRight;
  int nPitch;
  int* pEndFlag;
  CRITICAL_SECTION cs;
};

class CSound {
 public:
  static constexpr int kStreamChannels = kSoundStreamChannels;
  static constexpr int kEffectChannels = kSoundEffectChannels;

  static bool Init(HWND window);
  static void Term();

  static bool RequestSampleList(SoundSampleRecord* list, int group, int mode, SoundListCallback callback,
                                void* argument);
  static bool LoadSampleList(SoundSampleRecord* list, int group, int mode);
  static void UnloadSampleList(SoundSampleRecord* list);
  // The loaded sample of a record, or null.
  static CSample* RecordSample(const SoundSampleRecord& record);
  // State of a record, read safely while the request thread may change it.
  static std::uint16_t RecordState(const SoundSampleRecord& record);

  static bool StreamAttach(int channel, CSample* sample, int loopMode);
  static bool StreamPlay(int channel, int* endFlag);
  static bool StreamStop(int channel);
  static bool StreamIsPlaying(int channel);
  static bool StreamSetVolume(int channel, int left, int right);
  static bool StreamSetPitch(int channel, int pitch);

  static bool EffectAttach(int channel, CSample* sample, int loopMode);
  static bool EffectPlay(int channel);
  static bool EffectStop(int channel);
  static bool EffectIsPlaying(int channel);
  static bool EffectSetVolume(int channel, int left, int right);
  static bool EffectSetNotePitch(int channel, int coarse, int fine);
  // Runs f(sample) under the effect channel's lock when a sample is attached.
  template <class F>
  static bool WithEffectSample(int channel, F f);

  static bool SetMasterVolume(int left, int right);

  static LPDIRECTSOUND8 m_pDS;
  static LPDIRECTSOUNDBUFFER m_pDSB;
  static SoundChannel m_Stream[kStreamChannels];
  static SoundChannel m_Effect[kEffectChannels];
  static HANDLE m_hStreamRefill[kStreamChannels];
  static HANDLE m_hStreamEnd[kStreamChannels];
  static HANDLE m_hEffectRefill[kEffectChannels];
  static HANDLE m_hEffectEnd[kEffectChannels];
  static int m_nMasterLeft;
  static int m_nMasterRight;
  static std::atomic<int> m_nActive[2];
  static CIntrusiveList m_SampleList;
  static HANDLE m_hThread[5];
  static DWORD m_dwThreadId[5];

 private:
  static bool Attach(int group, int channel, CSample* sample, int loopMode);
  static bool StopChannel(int group, int channel);
};

template <class F>
bool CSound::WithEffectSample(int channel, F f) {
  if (channel < 0 || channel >= kEffectChannels) return false;
  SoundChannel& c = m_Effect[channel];
  EnterCriticalSection(&c.cs);
  bool result = c.pSample ? f(c.pSample) : true;
  LeaveCriticalSection(&c.cs);
  return result;
}
