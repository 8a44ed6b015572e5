/*
 * Drives one voice stream: Init sets the channel volume and both file buffers, Start requests a
 * file, IsReady polls it, Play starts it and Stop releases it. The two halves of each pair move
 * together, and bits 0 and 1 of m_nStarted record that both are playing.
 */
#include "Lib/Sound/ADPCMEx.h"

#include <cstring>

#include "Lib/Sound/Sequence.h"
#include "qmk/console/SoundKernel.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {
constexpr int kVoiceVolume = 13106;
}

CADPCMEx::CADPCMEx()
    : m_nStream{-1, -1},
      m_StreamState{},
      m_bLoop{1, 1},
      m_nEnd{0, 0},
      m_nStarted(0),
      m_nClearMask(0),
      m_nStepMask{},
      m_nCommand(0),
      m_nArgument(0),
      m_nResult(0) {}

void CADPCMEx::Init() {
  SoundLock();
  SoundKernelSetPanVolume(3, 128, 127, 127);
  SoundUnlock();
  for (vagFileStream& f : m_File) f.InitBuffer(32 * 1024, 256 * 1024);
}

void CADPCMEx::set_stream() {
  if (m_nStream[0] != -1 || m_nStream[1] != -1) DebugPrintf("CADPCMEx::set_stream 多重Open\n");
  for (int i = 0; i < 2; ++i) {
    m_nStream[i] = i;
    // Each stream stores the voice's volume; the channel applies it, times the master volume, when
    // it starts playing.
    VoiceStreamSetVolume(kVoiceVolume, kVoiceVolume);
  }
}

bool CADPCMEx::Start(const char* name, int) {
  SoundLock();
  set_stream();
  SoundUnlock();
  VoiceStreamRequest(name);
  return true;
}

bool CADPCMEx::IsReady() { return VoiceStreamIsReady(); }

bool CADPCMEx::Play() {
  // Refused while either bit is set, so a second Play needs a successful Terminate or Stop first.
  if (m_nStarted & 3) return false;
  SoundLock();
  const bool ok = VoiceStreamStart(m_bLoop[0] != 0, &m_nEnd[0]);
  SoundUnlock();
  if (ok) m_nStarted |= 3;
  return ok;
}

bool CADPCMEx::Terminate() {
  // Nothing to stop counts as success, which lets Stop go on to release a stream that was
  // requested but never played.
  if ((m_nStarted & 3) != 3) return true;
  SoundLock();
  const bool ok = VoiceStreamStop();
  SoundUnlock();
  if (ok) m_nStarted &= ~3u;
  return ok;
}

bool CADPCMEx::Stop() {
  if (!Terminate()) return false;
  std::memset(m_StreamState, 0, sizeof m_StreamState);
  m_nStream[0] = m_nStream[1] = -1;
  SoundLock();
  VoiceStreamRelease();
  SoundUnlock();
  return true;
}

void CADPCMEx::SetLoop(int flag) { m_bLoop[0] = m_bLoop[1] = std::uint8_t(flag); }

bool CADPCMEx::IsFinished() { return !m_bLoop[0] && m_nEnd[0] != 0; }

void CADPCMEx::SetVolume(int volume) {
  // Maps percent to 0..127 in integers: 50 gives 6350 / 100 = 63.
  const int v = volume * 127 / 100;
  SoundLock();
  SoundKernelSetPanVolume(3, 128, std::int8_t(v), std::int8_t(v));
  SoundUnlock();
}
