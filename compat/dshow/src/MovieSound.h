#pragma once
// A movie's sound through the DirectSound substitute: one looping streaming buffer of 16-bit stereo
// at the movie's rate, written ahead of its play cursor. Sound that does not fit yet waits in a
// queue, and played bytes are silenced so that a late refill never repeats old sound.
#include <dsound.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace dshow {

class MovieSound {
 public:
  MovieSound() = default;
  ~MovieSound();
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  // Opens the sound device and the ring for sound at this rate, on the thread that renders the
  // movie (the audio output belongs to a long-lived thread). Without a device the movie is silent.
  void Open(int rate);
  // Queues interleaved stereo frames at their rate with the graph's volume (hundredths of a
  // decibel). Without a sound device the sound is dropped.
  void Write(const std::int16_t* samples, int frames, int rate, LONG volume);
  // Moves queued sound into the ring as far as the play cursor allows.
  void Pump();
  // Starts or resumes looping play; Pause keeps the cursor.
  void Play();
  void Pause();
  // The movie is over: stops, drops the queue and silences the ring.
  void End();

  // Bytes of the ring: one second of sound.
  static DWORD RingBytes(int rate) { return DWORD(rate) * 4; }

 private:
  void PumpLocked();
  void SilenceLocked(DWORD from, DWORD bytes);

  std::mutex m_lock;
  LPDIRECTSOUND8 m_pDS = nullptr;
  LPDIRECTSOUNDBUFFER m_pDSB = nullptr;
  bool m_playing = false;
  int m_rate = 0;
  LONG m_volume = 0;
  DWORD m_ringBytes = 0;
  DWORD m_write = 0;       // where the next sound goes in the ring
  DWORD m_queued = 0;      // bytes in the ring not played yet
  DWORD m_lastCursor = 0;  // play cursor at the last pump
  std::vector<std::int16_t> m_pending;
  std::size_t m_pendingHead = 0;
};

}  // namespace dshow
