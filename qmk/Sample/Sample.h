#pragma once
// CSample: one sound in a DirectSound buffer, either whole (static) or as a three-second ring of 16
// segments refilled while it plays (stream). Clones share the sound data to play it on several
// channels at once.
#include <dsound.h>

#include "qmk/Thread/IntrusiveList.h"
#include "qmk/Sample/Wave.h"

class CSample : public CIntrusiveNode {
 public:
  explicit CSample(int group);
  virtual ~CSample();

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
