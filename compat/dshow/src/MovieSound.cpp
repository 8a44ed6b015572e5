/*
 * Streams sound through a looping ring. Write appends samples to a pending queue, then PumpLocked
 * measures how far the play cursor has moved, silences that stretch and copies in as much of the
 * queue as fits. One mutex guards ring and queue, and the Locked helpers expect the caller to hold
 * it.
 */
#include "MovieSound.h"

#include <algorithm>
#include <cstring>

namespace dshow {

MovieSound::~MovieSound() {
  if (m_pDSB) m_pDSB->Release();
  if (m_pDS) m_pDS->Release();
}

void MovieSound::Open(int rate) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_pDS || rate < DSBFREQUENCY_MIN || rate > DSBFREQUENCY_MAX) return;
  if (FAILED(DirectSoundCreate8(nullptr, &m_pDS, nullptr))) return;
  if (FAILED(m_pDS->SetCooperativeLevel(nullptr, DSSCL_NORMAL))) return;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = DWORD(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = DWORD(rate) * 4;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags =
      DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = RingBytes(rate);
  desc.lpwfxFormat = &format;
  if (FAILED(m_pDS->CreateSoundBuffer(&desc, &m_pDSB, nullptr))) return;
  m_rate = rate;
  m_volume = 0;
  m_ringBytes = desc.dwBufferBytes;
  // Play may have come before the buffer existed; its request was kept in m_playing and takes
  // effect here.
  if (m_playing) m_pDSB->Play(0, 0, DSBPLAY_LOOPING);
}

void MovieSound::Write(const std::int16_t* samples, int frames, int rate, LONG volume) {
  if (!samples || frames <= 0) return;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_pDSB) return;
  if (rate != m_rate) {
    if (FAILED(m_pDSB->SetFrequency(DWORD(rate)))) return;
    m_rate = rate;
  }
  // A refused volume leaves m_volume unchanged, so the next Write tries again.
  if (volume != m_volume && SUCCEEDED(m_pDSB->SetVolume(volume))) m_volume = volume;
  m_pending.insert(m_pending.end(), samples, samples + std::size_t(frames) * 2);
  PumpLocked();
}

void MovieSound::Pump() {
  std::lock_guard<std::mutex> hold(m_lock);
  PumpLocked();
}

void MovieSound::PumpLocked() {
  if (!m_pDSB) return;
  DWORD cursor = 0;
  if (FAILED(m_pDSB->GetCurrentPosition(&cursor, nullptr))) return;
  // Adding the ring size keeps the unsigned difference right across the wrap: in a ring of 176400
  // bytes, moving from 176000 to 400 gives 800. A full lap reads as 0, so pumps must come less
  // than one lap apart.
  const DWORD played = (cursor + m_ringBytes - m_lastCursor) % m_ringBytes;
  if (played) {
    SilenceLocked(m_lastCursor, played);
    m_lastCursor = cursor;
    if (played >= m_queued) {
      // Ran dry: the next sound goes where the cursor stands.
      m_queued = 0;
      m_write = cursor;
    } else {
      m_queued -= played;
    }
  }
  const std::size_t waiting = (m_pending.size() - m_pendingHead) * sizeof(std::int16_t);
  // Cut to whole 4-byte stereo frames so that left and right stay paired.
  const DWORD bytes = DWORD(std::min<std::size_t>(m_ringBytes - m_queued, waiting)) & ~3u;
  if (bytes == 0) return;
  LPVOID part1 = nullptr, part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  // On failure the samples stay pending, since the head and m_queued advance only after the copy.
  if (FAILED(m_pDSB->Lock(m_write, bytes, &part1, &bytes1, &part2, &bytes2, 0))) return;
  const auto* from = reinterpret_cast<const std::uint8_t*>(m_pending.data() + m_pendingHead);
  std::memcpy(part1, from, bytes1);
  if (part2) std::memcpy(part2, from + bytes1, bytes2);
  m_pDSB->Unlock(part1, bytes1, part2, bytes2);
  m_pendingHead += bytes / sizeof(std::int16_t);
  // Used samples are erased only once they fill half the queue, which keeps the shifting cheap: of
  // 1000 samples, nothing moves at head 400, but at 500 the rest shift down.
  if (m_pendingHead * 2 >= m_pending.size()) {
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(m_pendingHead));
    m_pendingHead = 0;
  }
  m_write = (m_write + bytes) % m_ringBytes;
  m_queued += bytes;
}

void MovieSound::SilenceLocked(DWORD from, DWORD bytes) {
  LPVOID part1 = nullptr, part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  if (FAILED(m_pDSB->Lock(from, bytes, &part1, &bytes1, &part2, &bytes2, 0))) return;
  std::memset(part1, 0, bytes1);
  if (part2) std::memset(part2, 0, bytes2);
  m_pDSB->Unlock(part1, bytes1, part2, bytes2);
}

void MovieSound::Play() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_playing = true;
  if (m_pDSB) m_pDSB->Play(0, 0, DSBPLAY_LOOPING);
}

void MovieSound::Pause() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_playing = false;
  if (m_pDSB) m_pDSB->Stop();
}

void MovieSound::End() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_pending.clear();
  m_pendingHead = 0;
  if (!m_pDSB) return;
  m_pDSB->Stop();
  SilenceLocked(0, m_ringBytes);
  // Both positions restart at the stopped cursor, so the next pump counts nothing as played and
  // writes there.
  m_pDSB->GetCurrentPosition(&m_lastCursor, nullptr);
  m_write = m_lastCursor;
  m_queued = 0;
}

}  // namespace dshow
