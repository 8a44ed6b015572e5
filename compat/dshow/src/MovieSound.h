#pragma once
// The movie's sound on the DirectSound substitute: one looping streaming buffer that the decoder
// fills ahead of the play cursor, playing while the graph runs.
#include <dsound.h>

#include <cstdint>
#include <mutex>

namespace dshow {

class MovieSound {
 public:
  MovieSound() = default;
  ~MovieSound();
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  // Makes the device and the buffer for 16-bit stereo at `rate`, on the thread that builds the graph
  // (the audio library keeps per-thread state that a streaming thread would leave behind). False:
  // no sound device, and the movie stays silent.
  bool Open(int rate);
  // Streaming thread: queues interleaved 16-bit stereo frames.
  void Write(const std::int16_t* samples, int frames);
  // Streaming thread, at least once per picture: clears what has been played, so a feed that ends
  // plays out into silence instead of going round the old sound again.
  void Service();
  void SetPlaying(bool playing);
  // Hundredths of a decibel, -10000 .. 0.
  void SetVolume(LONG volume);

 private:
  void ServiceLocked();
  void Clear(DWORD from, DWORD bytes);

  std::mutex m_lock;
  IDirectSound8* m_device = nullptr;
  IDirectSoundBuffer* m_buffer = nullptr;
  bool m_playing = false;
  LONG m_volume = 0;
  DWORD m_size = 0;        // bytes in the ring
  DWORD m_write = 0;       // where the next frames go
  DWORD m_played = 0;      // play cursor seen last
  DWORD m_queued = 0;      // bytes written and not played yet
};

}  // namespace dshow
