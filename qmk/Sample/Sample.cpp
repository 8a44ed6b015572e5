/*
 * Plays a wave file through a DirectSound buffer, either filled once or used as a ring that is
 * refilled segment by segment. Create picks the form, SetLoopMode sets the notification events,
 * and Play rewinds before starting. While a stream runs, Refill writes the next segment and OnEnd
 * tells whether the sound goes on, has looped or has ended. Both Rewind and Refill go through
 * Fill, which continues from the wave's current read position, so their order matters. A sample
 * owns its clones and deletes them when it is released.
 */
#include "qmk/Sample/Sample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qmk/qmkBase/qmkDebug.h"

namespace {

// SetNotificationPositions, SetVolume, SetPan and SetFrequency each need their control flag at
// creation; DirectSound refuses the call on a buffer made without it.
constexpr DWORD kStreamFlags = DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME |
                               DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
static_assert(kStreamFlags == 0x101E8);
static_assert((kStreamFlags | DSBCAPS_STATIC) == 0x101EA);

// Assembles a little-endian value byte by byte, so the pointer needs no alignment.
DWORD U32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

CSample::ChannelStop g_pfnChannelStop = nullptr;

}  // namespace

void CSample::SetChannelStop(ChannelStop stop) { g_pfnChannelStop = stop; }

CSample::CSample(int group, LPDIRECTSOUND8 device)
    : CIntrusiveNode{nullptr, nullptr},
      m_pDS(device),
      m_pDSB(nullptr),
      m_dwBufferBytes(0),
      m_dwSegmentBytes(0),
      m_bLoop(FALSE),
      m_bStream(FALSE),
      m_nChannel(SoundGroupChannels(group)),
      m_dwWriteOffset(0),
      m_dwStartLoopPos(0),
      m_dwEndLoopPos(0),
      m_dwEndCount(0),
      m_dwEndTotal(0),
      m_nGroup(group) {}

CSample::~CSample() { Release(); }

void CSample::Release() {
  // Each clone is unlinked before its deletion, because the list's links live inside the clone
  // itself.
  while (m_Duplicates.GetFirst()) {
    auto* clone = static_cast<CSample*>(m_Duplicates.GetFirst());
    m_Duplicates.Remove(clone);
    delete clone;
  }
  // A channel number below the group's count means the sample is on a channel. The callback runs
  // while the buffer still exists.
  if (m_nChannel < SoundGroupChannels(m_nGroup) && g_pfnChannelStop) g_pfnChannelStop(m_nGroup, m_nChannel);
  if (m_pDSB) {
    m_pDSB->Release();
    m_pDSB = nullptr;
  }
  m_Wave.Close();
}

// Loop region from the sampler chunk, kept inside the sound data: a start at or past the end makes
// the refill read past its lock or loop for ever, so such a region counts as none.
void CSample::TakeLoopRegion() {
  m_dwStartLoopPos = m_dwEndLoopPos = 0;
  const BYTE* smpl = m_Wave.m_pSampler;
  // Offset 28 holds the number of loops, 44 and 48 the first loop's start and end in sample
  // frames. Multiplying by the block size gives bytes: frame 1000 at 4 bytes a frame is 4000. The
  // 64-bit arithmetic keeps large values from wrapping before they are clamped.
  if (!smpl || U32(smpl + 28) == 0) return;
  const std::uint64_t align = m_Wave.m_pwfx->nBlockAlign;
  if (align == 0) return;
  const std::uint64_t size = m_Wave.GetSize() / align * align;
  const std::uint64_t start = std::min<std::uint64_t>(U32(smpl + 44) * align, size);
  const std::uint64_t end = std::min<std::uint64_t>(U32(smpl + 48) * align, size);
  if (start >= end) return;
  m_dwStartLoopPos = DWORD(start);
  m_dwEndLoopPos = DWORD(end);
}

bool CSample::CreateBuffer(DWORD bytes, DWORD flags) {
  DSBUFFERDESC dsbd{};
  dsbd.dwSize = sizeof dsbd;
  dsbd.dwFlags = flags;
  dsbd.dwBufferBytes = bytes;
  dsbd.lpwfxFormat = m_Wave.m_pwfx;
  // The log names the device as the sound class's, whose device this is.
  if (!DXCHECK_TEXT(m_pDS->CreateSoundBuffer(&dsbd, &m_pDSB, NULL),
                    "CSound::m_pDS->CreateSoundBuffer(&dsbd, &m_pDSB, NULL)"))
    return false;
  m_dwBufferBytes = bytes;
  return true;
}

bool CSample::Create(HMODULE module, const char* name, int mode) {
  if (FAILED(m_Wave.Open(module, name, WAVEFILE_READ))) {
    AppLog("[ERROR] CSample::Create: m_Wave.Open(0x%08X, \"%s\", WAVEFILE_READ)\n",
           unsigned(reinterpret_cast<std::uintptr_t>(module)), name ? name : "");
    return false;
  }
  TakeLoopRegion();
  const WAVEFORMATEX& wfx = *m_Wave.m_pwfx;
  const DWORD align = wfx.nBlockAlign ? wfx.nBlockAlign : 1;
  // A sixteenth of three seconds, rounded down to whole blocks so that no segment splits a sample
  // frame. 88200 bytes per second with 2-byte blocks gives 16537, then 16536.
  m_dwSegmentBytes = (wfx.nAvgBytesPerSec * 3) / 16 / align * align;
  bool stream = mode == 1;
  // Sounds larger than the ring are streamed. Smaller ones with a loop end are streamed too, from
  // memory, so that Fill can write the loop region back to back; the rest become static.
  if (mode == 2) {
    if (m_Wave.GetSize() > m_dwSegmentBytes * kSegments) {
      stream = true;
    } else if (m_dwEndLoopPos != 0) {
      if (!DXCHECK(m_Wave.SetReadingFromMemory())) {
        m_Wave.Close();
        return false;
      }
      stream = true;
    }
  }
  m_bStream = stream;
  if (stream) {
    // A very low byte rate can round the segment down to zero, which would leave no ring to fill.
    if (m_dwSegmentBytes == 0 || !CreateBuffer(m_dwSegmentBytes * kSegments, kStreamFlags)) {
      m_Wave.Close();
      return false;
    }
    return true;
  }
  if (!CreateBuffer(m_Wave.GetSize(), kStreamFlags | DSBCAPS_STATIC) || !Fill(0, m_dwBufferBytes)) {
    m_Wave.Close();
    return false;
  }
  // The buffer now holds all the sound, so the file can go. Close keeps the format and size, which
  // SetNotifications still reads.
  m_Wave.Close();
  return true;
}

bool CSample::Fill(DWORD dwOffset, DWORD dwSize) {
  BYTE* pLock = nullptr;
  DWORD dwLockSize = 0;
  // Only the first of the two lock regions is requested, so the range must not wrap round the
  // buffer's end. Callers pass either the whole buffer or one aligned segment.
  if (!DXCHECK(m_pDSB->Lock(dwOffset, dwSize, (LPVOID*)&pLock, &dwLockSize, NULL, NULL, 0L))) return false;
  // 8-bit PCM is unsigned with its midpoint at 0x80; wider PCM is signed and rests at 0.
  const BYTE silence = m_Wave.m_pwfx->wBitsPerSample == 8 ? 0x80 : 0;
  DWORD dwReadSize = 0;
  bool ok = true;
  if (!m_bLoop) {
    ok = DXCHECK(m_Wave.Read(pLock, dwLockSize, &dwReadSize));
    // Past the end of the data the read returns less or nothing, and the remainder becomes silence
    // in place of old ring contents.
    if (ok && dwReadSize < dwLockSize) std::memset(pLock + dwReadSize, silence, dwLockSize - dwReadSize);
  } else {
    // The position never lies past the loop end here, so the shorter read stays within the lock.
    if (m_dwEndLoopPos != 0 && m_Wave.GetPos() > m_dwEndLoopPos)
      ok = DXCHECK(m_Wave.ResetFile(m_dwStartLoopPos));
    // Reads up to the loop end at most; the passes below fill the rest. With a region of 4000 to
    // 8000, position 6000 and a lock of 8000, the reads are 2000, then 4000, then 2000 bytes.
    if (ok && (m_dwEndLoopPos == 0 || m_Wave.GetPos() + dwLockSize <= m_dwEndLoopPos))
      ok = DXCHECK(m_Wave.Read(pLock, dwLockSize, &dwReadSize));
    else if (ok)
      ok = DXCHECK(m_Wave.Read(pLock, m_dwEndLoopPos - m_Wave.GetPos(), &dwReadSize));
    while (ok && dwReadSize < dwLockSize) {
      if (!DXCHECK(m_Wave.ResetFile(m_dwStartLoopPos))) {
        ok = false;
        break;
      }
      // One pass of the loop region at a time, so the next pass starts at its start again.
      DWORD dwReadSize2 = 0;
      DWORD want = dwLockSize - dwReadSize;
      if (m_dwEndLoopPos) want = std::min(want, m_dwEndLoopPos - m_dwStartLoopPos);
      if (!DXCHECK_TEXT(m_Wave.Read(pLock + dwReadSize, want, &dwReadSize2),
                        "m_Wave.Read(pLock + dwReadSize, dwLockSize - dwReadSize, &dwReadSize2)")) {
        ok = false;
        break;
      }
      if (dwReadSize2 == 0) {
        // Nothing left to loop over (empty or cut data): silence rather than spinning.
        std::memset(pLock + dwReadSize, silence, dwLockSize - dwReadSize);
        break;
      }
      dwReadSize += dwReadSize2;
    }
  }
  // Reached after a failed read as well, so the buffer is not left locked.
  if (!DXCHECK(m_pDSB->Unlock(pLock, dwLockSize, NULL, 0))) return false;
  return ok;
}

bool CSample::Rewind() {
  if (!m_pDSB) return false;
  if (m_bStream) {
    if (!DXCHECK(m_Wave.ResetFile())) return false;
    if (!Fill(0, m_dwBufferBytes)) return false;
    // The whole ring has just been filled, so the first segment is the next one to be replaced.
    // The end count restarts with it.
    m_dwWriteOffset = 0;
    m_dwEndCount = 0;
  }
  return DXCHECK(m_pDSB->SetCurrentPosition(0));
}

bool CSample::Refill() {
  if (!m_pDSB || !m_bStream) return false;
  if (!Fill(m_dwWriteOffset, m_dwSegmentBytes)) return false;
  // The ring is exactly 16 segments long, so the offset returns to 0 after the last one.
  m_dwWriteOffset = (m_dwWriteOffset + m_dwSegmentBytes) % m_dwBufferBytes;
  return true;
}

bool CSample::SetLoopMode(int mode, HANDLE refillEvent, HANDLE endEvent) {
  // The end position depends on the loop flag, so the notifications are set again after each
  // change. DirectSound accepts them only while the buffer is stopped.
  m_bLoop = mode == 1 || (mode == 2 && m_dwEndLoopPos != 0);
  return SetNotifications(refillEvent, endEvent);
}

bool CSample::SetNotifications(HANDLE refillEvent, HANDLE endEvent) {
  if (!m_pDSB) return false;
  DSBPOSITIONNOTIFY dsbpn[kSegments + 1];
  DWORD nNotifyCount = 0;
  bool hasEnd = true;
  DWORD endOffset = 0;
  const DWORD size = m_Wave.GetSize();
  if (!m_bLoop) {
    // The end is the last byte's offset within the ring, plus the number of times play passes that
    // offset before the real end. With a ring of 576000 and 1000000 bytes of sound, the total is 1
    // and the offset 423999.
    m_dwEndTotal = size ? (size - 1) / m_dwBufferBytes : 0;
    endOffset = size ? (size - 1) % m_dwBufferBytes : 0;
  } else if (m_dwEndLoopPos != 0) {
    m_dwEndTotal = m_dwEndLoopPos / m_dwBufferBytes;
    endOffset = m_dwEndLoopPos % m_dwBufferBytes;
  } else {
    hasEnd = false;
  }
  if (m_bStream) {
    const WORD align = m_Wave.m_pwfx->nBlockAlign;
    for (DWORD i = 0; i < kSegments; ++i) {
      const DWORD at = m_dwSegmentBytes * (i + 1) - 1;
      dsbpn[nNotifyCount++] = {at, refillEvent};
      // Moves the end one block back when it falls on a segment's last byte, so that the two
      // events get separate positions: 575999 becomes 575995 with 4-byte blocks.
      if (hasEnd && endOffset == at) endOffset -= align;
    }
  }
  if (hasEnd) dsbpn[nNotifyCount++] = {endOffset, endEvent};
  LPDIRECTSOUNDNOTIFY pDSN = nullptr;
  if (!DXCHECK(m_pDSB->QueryInterface(IID_IDirectSoundNotify, (VOID**)&pDSN))) return false;
  const bool ok = DXCHECK(pDSN->SetNotificationPositions(nNotifyCount, dsbpn));
  pDSN->Release();
  return ok;
}

// Meant to be called once per end event. A stream passes the end offset on every turn of the ring,
// so early events are only counted: with a total of 1, a stream that does not loop returns 1, then
// 3.
int CSample::OnEnd() {
  if (m_bLoop && !m_bStream) {
    if (!DXCHECK(m_pDSB->SetCurrentPosition(m_dwStartLoopPos))) return 0;
    return 2;
  }
  if (m_bLoop) {
    if (m_dwEndCount < m_dwEndTotal) {
      ++m_dwEndCount;
      return 1;
    }
    m_dwEndCount = 0;
    return 2;
  }
  if (!m_bStream || m_dwEndCount >= m_dwEndTotal) return 3;
  ++m_dwEndCount;
  return 1;
}

CSample* CSample::Duplicate() {
  LPDIRECTSOUNDBUFFER pDSB = nullptr;
  if (!DXCHECK_TEXT(m_pDS->DuplicateSoundBuffer(m_pDSB, &pDSB),
                    "CSound::m_pDS->DuplicateSoundBuffer(m_pDSB, &pDSB)"))
    return nullptr;
  auto* pSample = new CSample(m_nGroup, m_pDS);
  // Set before the wave is opened, so that deleting the clone on a later failure also releases the
  // duplicated buffer.
  pSample->m_pDSB = pDSB;
  pSample->m_dwBufferBytes = m_dwBufferBytes;
  pSample->m_dwSegmentBytes = m_dwSegmentBytes;
  pSample->m_dwStartLoopPos = m_dwStartLoopPos;
  pSample->m_dwEndLoopPos = m_dwEndLoopPos;
  pSample->m_bLoop = m_bLoop;
  pSample->m_bStream = m_bStream;
  if (FAILED(pSample->m_Wave.Open(nullptr, m_Wave.GetName(), WAVEFILE_READ))) {
    AppLog("[ERROR] CSample::Duplicate: m_Wave.Open(0x%08X, \"%s\", WAVEFILE_READ)\n", 0u, m_Wave.GetName());
    delete pSample;
    return nullptr;
  }
  // A static clone needs only the format and size. A streaming one keeps its own file open, and
  // with it its own read position.
  if (!pSample->m_bStream) pSample->m_Wave.Close();
  if (m_Wave.IsReadingFromMemory() && !DXCHECK(pSample->m_Wave.SetReadingFromMemory())) {
    delete pSample;
    return nullptr;
  }
  m_Duplicates.AddTail(pSample);
  return pSample;
}

// Prefers this sample, then an idle clone, then a new one; null means duplication failed. Nothing
// is reserved here: until the caller sets m_nChannel, another call can return the same instance.
CSample* CSample::GetFreeInstance() {
  const int groupSize = SoundGroupChannels(m_nGroup);
  if (m_nChannel >= groupSize) return this;
  for (CIntrusiveNode* n = m_Duplicates.GetFirst(); n; n = n->next) {
    auto* clone = static_cast<CSample*>(n);
    if (clone->m_nChannel >= groupSize) return clone;
  }
  return Duplicate();
}

bool CSample::Play() {
  if (!Rewind()) return false;
  // A stream always plays looping because its buffer is a ring; its end comes from OnEnd, not from
  // the buffer running out.
  return DXCHECK(m_pDSB->Play(0, 0, (m_bStream || m_bLoop) ? DSBPLAY_LOOPING : 0));
}

bool CSample::Stop() { return m_pDSB && DXCHECK(m_pDSB->Stop()); }

bool CSample::IsPlaying() {
  DWORD dwStatus = 0;
  if (!m_pDSB || !DXCHECK(m_pDSB->GetStatus(&dwStatus))) return false;
  return (dwStatus & DSBSTATUS_PLAYING) != 0;
}

LONG CSample::VolumeToDirectSound(int volume) {
  if (volume <= 0) return DSBVOLUME_MIN;
  if (volume >= 16383) return 0;
  // DirectSound counts in hundredths of a decibel, hence 2000 * log10. Volume 8192 is about half
  // amplitude and gives -602. Zero is handled above because its logarithm does not exist.
  const LONG v = LONG(2000.0 * std::log10(volume / 16383.0));
  return std::max<LONG>(v, DSBVOLUME_MIN);
}

LONG CSample::PanToDirectSound(int pan) {
  if (pan <= -16383) return DSBPAN_LEFT;
  if (pan >= 16383) return DSBPAN_RIGHT;
  if (pan == 0) return 0;
  // The value is how far the opposite side is turned down: pan 8192 gives 602, about 6 dB off the
  // left.
  double v =
      pan > 0 ? -2000.0 * std::log10((16383 - pan) / 16383.0) : 2000.0 * std::log10((16383 + pan) / 16383.0);
  return std::clamp<LONG>(LONG(v), DSBPAN_LEFT, DSBPAN_RIGHT);
}

// 4096 stands for 48000 Hz, so 2048 gives 24000.
DWORD CSample::PitchToFrequency(int pitch) { return DWORD(std::lround(48000.0 * pitch / 4096.0)); }

bool CSample::SetVolume(int volume) {
  LONG lVolume = VolumeToDirectSound(volume);
  return m_pDSB && DXCHECK(m_pDSB->SetVolume(lVolume));
}

bool CSample::SetPan(int pan) {
  LONG lPan = PanToDirectSound(pan);
  return m_pDSB && DXCHECK(m_pDSB->SetPan(lPan));
}

bool CSample::SetVolumePan(int left, int right) {
  const int volume = std::max(left, right);
  int pan;
  if (volume != 0 && left != right)
    pan = int(std::lround(double(right - left) * 16383.0 / volume));
  else
    pan = right - left;
  return SetVolume(volume) && SetPan(pan);
}

bool CSample::SetPitch(int pitch) { return SetFrequency(PitchToFrequency(pitch)); }

bool CSample::SetFrequency(DWORD frequency) {
  // Zero selects the buffer's own rate; other values are held between 100 and 100000.
  DWORD dwFreq = frequency == 0 ? DSBFREQUENCY_ORIGINAL : std::clamp<DWORD>(frequency, 100, 100000);
  return m_pDSB && DXCHECK(m_pDSB->SetFrequency(dwFreq));
}
