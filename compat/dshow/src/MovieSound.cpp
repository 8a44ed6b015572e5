#include "MovieSound.h"

#include <algorithm>
#include <cstring>

namespace dshow {

namespace {
constexpr DWORD kFrameBytes = 4;  // 16-bit stereo
constexpr DWORD kRingSeconds = 2;
}  // namespace

MovieSound::~MovieSound() {
  if (m_buffer) {
    m_buffer->Stop();
    m_buffer->Release();
  }
  if (m_device) m_device->Release();
}

bool MovieSound::Open(int rate) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_device) return m_buffer != nullptr;
  if (FAILED(DirectSoundCreate8(nullptr, &m_device, nullptr)) ||
      FAILED(m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL))) {
    return false;
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = kFrameBytes;
  format.nAvgBytesPerSec = format.nSamplesPerSec * kFrameBytes;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = format.nAvgBytesPerSec * kRingSeconds;
  desc.lpwfxFormat = &format;
  if (FAILED(m_device->CreateSoundBuffer(&desc, &m_buffer, nullptr))) return false;
  m_size = desc.dwBufferBytes;
  m_buffer->SetVolume(m_volume);
  if (m_playing) m_buffer->Play(0, 0, DSBPLAY_LOOPING);
  return true;
}

void MovieSound::Write(const std::int16_t* samples, int frames) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_buffer || frames <= 0) return;
  ServiceLocked();
  // A feed far ahead of the sound drops what does not fit rather than overwrite what still plays.
  const DWORD room = m_size - kFrameBytes - m_queued;
  const DWORD bytes = std::min(static_cast<DWORD>(frames) * kFrameBytes, room - room % kFrameBytes);
  if (bytes == 0) return;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  if (FAILED(m_buffer->Lock(m_write, bytes, &part1, &bytes1, &part2, &bytes2, 0))) return;
  std::memcpy(part1, samples, bytes1);
  if (part2) std::memcpy(part2, reinterpret_cast<const std::uint8_t*>(samples) + bytes1, bytes2);
  m_buffer->Unlock(part1, bytes1, part2, bytes2);
  m_write = (m_write + bytes) % m_size;
  m_queued += bytes;
}

void MovieSound::Service() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_buffer) ServiceLocked();
}

void MovieSound::ServiceLocked() {
  DWORD play = 0;
  if (FAILED(m_buffer->GetCurrentPosition(&play, nullptr))) return;
  const DWORD advanced = (play + m_size - m_played) % m_size;
  Clear(m_played, advanced);
  m_played = play;
  if (advanced >= m_queued) {
    // The sound ran dry: new frames start at the cursor.
    m_queued = 0;
    m_write = play;
  } else {
    m_queued -= advanced;
  }
}

void MovieSound::Clear(DWORD from, DWORD bytes) {
  if (bytes == 0) return;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  if (FAILED(m_buffer->Lock(from, bytes, &part1, &bytes1, &part2, &bytes2, 0))) return;
  std::memset(part1, 0, bytes1);
  if (part2) std::memset(part2, 0, bytes2);
  m_buffer->Unlock(part1, bytes1, part2, bytes2);
}

void MovieSound::SetPlaying(bool playing) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_playing = playing;
  if (!m_buffer) return;
  if (playing) {
    m_buffer->Play(0, 0, DSBPLAY_LOOPING);
  } else {
    m_buffer->Stop();
  }
}

void MovieSound::SetVolume(LONG volume) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_volume = volume;
  if (m_buffer) m_buffer->SetVolume(volume);
}

}  // namespace dshow
