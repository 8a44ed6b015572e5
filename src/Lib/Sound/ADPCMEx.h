#pragma once
// CADPCMEx: plays one WAV stream at a time (voices and music, "VAG/%02d/%03d.wav") through the sound
// kernel's voice stream on stream channel 24.
#include <cstdint>

#include "Lib/Sound/vagFileStream.h"

class CADPCMEx {
 public:
  CADPCMEx();

  void Init();
  bool Start(const char* name, int unused = 0);
  bool IsReady();
  bool Play();
  bool Terminate();
  bool Stop();
  void SetLoop(int flag);
  bool IsFinished();
  // 0..100.
  void SetVolume(int volume);

  std::int32_t m_nStream[2];
  std::uint32_t m_StreamState[2][4];
  std::uint8_t m_bLoop[2];
  std::int32_t m_nEnd[2];
  vagFileStream m_File[2];
  std::uint32_t m_nStarted;
  std::uint32_t m_nClearMask;
  std::uint32_t m_nStepMask[3];
  std::int32_t m_nCommand;
  std::int32_t m_nArgument;
  std::int32_t m_nResult;

 private:
  void set_stream();
};
