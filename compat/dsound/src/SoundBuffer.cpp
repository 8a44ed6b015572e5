// Secondary buffers: creation, duplication, the buffer calls and the mixing of one buffer.
#include "SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MixerState.h"
#include "dsound/Mixer.h"

// Keeps the PCM bytes and play state of one sound and renders it into the mixer's stereo
// accumulator. Create and Duplicate put a buffer on the mixer's list, and MixFrames then calls Mix
// on it while it plays. Setters store their values under the mixer lock for the next pass; MixSpan
// moves the cursor, and Notify turns the distance moved into events. Mix, Notify, NotifyStop and
// UpdateGains need the lock already held, and since it is not recursive they must not call the
// methods that take it.
const IID IID_IDirectSoundNotify = {
    0xb0210783, 0x89cd, 0x11d0, {0xaf, 0x08, 0x00, 0xa0, 0xc9, 0x25, 0xcd, 0x16}};

namespace dsound::detail {

namespace {

bool ValidFormat(const WAVEFORMATEX& f) {
  // The block size must agree with channels and bits (2 * 16 / 8 = 4), because the frame count is
  // derived from it while Fetch steps by sample width and channels.
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// Hundredths of a decibel to a linear factor; the minimum is silence.
float Attenuation(LONG hundredths) {
  if (hundredths <= DSBVOLUME_MIN) return 0.0f;
  // -600 gives 10^-0.3, about 0.501.
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Sample pair (left, right) of frame i, on the 16-bit scale.
template <int Bits, int Channels>
inline void Fetch(const std::uint8_t* data, std::uint32_t i, float& l, float& r) {
  if constexpr (Bits == 16) {
    const std::int16_t* s = reinterpret_cast<const std::int16_t*>(data) + std::size_t(i) * Channels;
    l = s[0];
    r = Channels == 2 ? s[1] : s[0];
  } else {
    const std::uint8_t* s = data + std::size_t(i) * Channels;
    // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
    l = (int(s[0]) - 128) * 256.0f;
    r = Channels == 2 ? (int(s[1]) - 128) * 256.0f : l;
  }
}

// Linear interpolation between neighbouring frames while stepping at the buffer's rate. The cursor
// is a frame index and a phase in 1/48,000 of a frame, so the rate is exact over any length.
template <int Bits, int Channels>
void MixSpan(const std::uint8_t* data, std::uint32_t frames, bool loop, std::uint32_t rate, float gl,
             float gr, float* acc, std::uint32_t count, std::uint32_t& index, std::uint32_t& phase,
             std::uint64_t& wraps, bool& ended) {
  constexpr float kPhaseScale = 1.0f / float(kMixRate);
  std::uint32_t i = index, ph = phase;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t next = i + 1;
    // The last frame blends into frame 0 when looping; otherwise it is its own neighbour, so
    // nothing past the end is read.
    if (next >= frames) next = loop ? 0 : i;
    float l0, r0, l1, r1;
    Fetch<Bits, Channels>(data, i, l0, r0);
    Fetch<Bits, Channels>(data, next, l1, r1);
    const float frac = float(ph) * kPhaseScale;
    acc[2 * k] += (l0 + (l1 - l0) * frac) * gl;
    acc[2 * k + 1] += (r0 + (r1 - r0) * frac) * gr;
    ph += rate;
    // A rate above the mix rate can pass several frames per output frame: 96,000 steps two, while
    // 24,000 steps one every second time.
    while (ph >= kMixRate) {
      ph -= kMixRate;
      if (++i >= frames) {
        if (!loop) {
          ended = true;
          // The cursor is left at the end and the rest of acc untouched; Mix does the rewinding.
          index = frames;
          phase = 0;
          return;
        }
        i = 0;
        ++wraps;
      }
    }
  }
  index = i;
  phase = ph;
}

}  // namespace

// Members are initialised in their order in the class: data_ takes the parameter before bytes_
// asks its size, and frames_ needs bytes_.
SoundBuffer::SoundBuffer(std::shared_ptr<std::vector<std::uint8_t>> data, const WAVEFORMATEX& format,
                         DWORD flags)
    : data_(std::move(data)),
      format_(format),
      flags_(flags),
      bytes_(static_cast<DWORD>(data_->size())),
      frames_(bytes_ / format.nBlockAlign) {
  // Only the plain structure is copied, so the extra bytes that cbSize would announce are not
  // there.
  format_.cbSize = 0;
}

HRESULT SoundBuffer::Create(LPCDSBUFFERDESC desc, SoundBuffer** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || !desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
  if (!ValidFormat(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
      desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign)
    return DSERR_INVALIDPARAM;
  // Silence is the midpoint of the sample range, which for unsigned 8-bit samples is 0x80.
  const std::uint8_t silence = desc->lpwfxFormat->wBitsPerSample == 8 ? 0x80 : 0;
  auto data = std::make_shared<std::vector<std::uint8_t>>(desc->dwBufferBytes, silence);
  auto* buffer = new SoundBuffer(std::move(data), *desc->lpwfxFormat, desc->dwFlags);
  {
    // Registered only once fully built, as the audio thread may visit the list as soon as the lock
    // is free.
    std::lock_guard<std::mutex> guard(Mixer().lock);
    Mixer().buffers.push_back(buffer);
  }
  *out = buffer;
  return DS_OK;
}

// The copy shares the sound bytes, so writing through either buffer changes both. It starts
// stopped at frame 0 and without notification positions.
SoundBuffer* SoundBuffer::Duplicate() {
  auto* copy = new SoundBuffer(data_, format_, flags_);
  std::lock_guard<std::mutex> guard(Mixer().lock);
  copy->volume_ = volume_;
  copy->pan_ = pan_;
  copy->frequency_ = frequency_;
  // The gains are derived, not copied; without this the copy would play at full volume until its
  // next SetVolume or SetPan.
  copy->UpdateGains();
  Mixer().buffers.push_back(copy);
  return copy;
}

HRESULT SoundBuffer::QueryInterface(REFIID riid, void** ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = nullptr;
  if (riid == IID_IDirectSoundNotify) {
    if (!(flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
    AddRef();
    *ppvObj = static_cast<IDirectSoundNotify*>(this);
    return DS_OK;
  }
  return E_NOINTERFACE;
}

SoundBuffer::~SoundBuffer() {
  // The list holds plain pointers, so the lock makes destruction wait for a running mix. The last
  // reference must therefore not be dropped with the lock held.
  std::lock_guard<std::mutex> guard(Mixer().lock);
  auto& list = Mixer().buffers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
  std::lock_guard<std::mutex> guard(Mixer().lock);
  const DWORD play = index_ * format_.nBlockAlign;
  if (playCursor) *playCursor = play;
  // At 44,100 Hz in 16-bit stereo the lead is 661 frames or 2644 bytes, wrapped at the buffer's
  // end. A stopped buffer has both cursors at the same place.
  if (writeCursor) {
    // The mixer reads ahead by about 15 ms of the buffer's own rate.
    DWORD lead = playing_ ? (format_.nSamplesPerSec * 15 / 1000) * format_.nBlockAlign : 0;
    *writeCursor = (play + lead) % bytes_;
  }
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  *volume = volume_;
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  *pan = pan_;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(LPDWORD frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  *frequency = frequency_ ? frequency_ : format_.nSamplesPerSec;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  *status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                          LPDWORD bytes2, DWORD flags) {
  if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
  // GetCurrentPosition takes the mixer lock itself, so it must not be held here. The caller's
  // offset is replaced by the write cursor.
  if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = bytes_;
  if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return DSERR_INVALIDPARAM;
  std::uint8_t* base = data_->data();
  // A range past the end is split: 300 bytes at 900 of a 1000-byte buffer give 100 there and 200
  // at the start. A caller that passes no audio2 gets the first part alone.
  const DWORD first = std::min(bytes, bytes_ - offset);
  *audio1 = base + offset;
  *bytes1 = first;
  if (audio2) *audio2 = first < bytes ? base : nullptr;
  if (bytes2) *bytes2 = first < bytes && audio2 ? bytes - first : 0;
  return DS_OK;
}

// Nothing is copied back, since Lock hands out pointers into the sound bytes themselves. The call
// only checks that both parts lie inside the buffer; a null part must have length 0.
HRESULT SoundBuffer::Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) {
  const std::uint8_t* base = data_->data();
  auto inside = [&](LPVOID p, DWORD n) {
    if (!p) return n == 0;
    const auto* b = static_cast<const std::uint8_t*>(p);
    return b >= base && std::size_t(b - base) + n <= bytes_;
  };
  if (!inside(audio1, bytes1) || !inside(audio2, bytes2)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

// The cursor is not touched, so a stopped buffer resumes where it was, and on a playing one only
// the loop flag changes.
HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  std::lock_guard<std::mutex> guard(Mixer().lock);
  playing_ = true;
  looping_ = (flags & DSBPLAY_LOOPING) != 0;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD newPosition) {
  if (newPosition >= bytes_) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  // Rounded down to a whole frame: byte 10 with 4-byte frames is frame 2.
  index_ = newPosition / format_.nBlockAlign;
  phase_ = 0;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  volume_ = volume;
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  pan_ = pan;
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> guard(Mixer().lock);
  // DSBFREQUENCY_ORIGINAL is 0 and stored as such; Mix and GetFrequency read 0 as the format's own
  // rate.
  frequency_ = frequency;
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(Mixer().lock);
  // Stopping a stopped buffer sets no event. The cursor stays for the next Play.
  if (playing_) {
    playing_ = false;
    NotifyStop();
  }
  return DS_OK;
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  // Every entry is checked before any is stored, so a refused call leaves the earlier list in
  // place. A count of 0 clears it.
  for (DWORD i = 0; i < count; ++i) {
    if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= bytes_)
      return DSERR_INVALIDPARAM;
    if (!positions[i].hEventNotify) return DSERR_INVALIDPARAM;
  }
  std::lock_guard<std::mutex> guard(Mixer().lock);
  if (playing_) return DSERR_INVALIDCALL;
  notify_.assign(positions, positions + count);
  return DS_OK;
}

// Pan only lowers the opposite side: 600 scales the left by about 0.501 and leaves the right at
// the plain volume.
void SoundBuffer::UpdateGains() {
  const float volume = Attenuation(volume_);
  gainLeft_ = volume * Attenuation(pan_ > 0 ? -pan_ : 0);
  gainRight_ = volume * Attenuation(pan_ < 0 ? pan_ : 0);
}

// The range includes fromFrame and excludes toFrame, so a position on the border of two passes is
// signalled by the later one alone.
void SoundBuffer::Notify(std::uint32_t fromFrame, std::uint32_t toFrame, std::uint64_t advanced) {
  for (const DSBPOSITIONNOTIFY& n : notify_) {
    if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
    const std::uint32_t f = n.dwOffset / format_.nBlockAlign;
    bool passed;
    // Tested first, because after a full lap the two cursors no longer tell what was passed. In a
    // shorter wrap from 900 to 100 of 1000 frames, 950 and 50 are passed and 500 is not.
    if (advanced >= frames_)
      passed = true;
    else if (fromFrame <= toFrame)
      passed = f >= fromFrame && f < toFrame;
    else  // wrapped round the end once
      passed = f >= fromFrame || f < toFrame;
    if (passed) SetEvent(n.hEventNotify);
  }
}

void SoundBuffer::NotifyStop() {
  for (const DSBPOSITIONNOTIFY& n : notify_)
    if (n.dwOffset == DSBPN_OFFSETSTOP) SetEvent(n.hEventNotify);
}

void SoundBuffer::Mix(float* acc, std::uint32_t frames) {
  if (!playing_ || frames == 0) return;
  const DWORD rate = frequency_ ? frequency_ : format_.nSamplesPerSec;
  const std::uint32_t from = index_;
  std::uint64_t wraps = 0;
  bool ended = false;
  const std::uint8_t* data = data_->data();
  using Span = void (*)(const std::uint8_t*, std::uint32_t, bool, std::uint32_t, float, float, float*,
                        std::uint32_t, std::uint32_t&, std::uint32_t&, std::uint64_t&, bool&);
  // The sample layout is chosen once per pass, which keeps the format tests out of the loop over
  // frames.
  Span span = format_.wBitsPerSample == 16 ? (format_.nChannels == 2 ? MixSpan<16, 2> : MixSpan<16, 1>)
                                           : (format_.nChannels == 2 ? MixSpan<8, 2> : MixSpan<8, 1>);
  span(data, frames_, looping_, rate, gainLeft_, gainRight_, acc, frames, index_, phase_, wraps, ended);
  if (ended) {
    // Positions are signalled up to the end before the cursor is rewound, and stop events come
    // last. The rewind lets the next Play start from the beginning.
    Notify(from, frames_, frames_ - from);
    playing_ = false;
    index_ = 0;
    phase_ = 0;
    NotifyStop();
    return;
  }
  // From frame 900 of 1000 to frame 100 after one wrap is 1000 + 100 - 900 = 200.
  const std::uint64_t advanced = wraps * frames_ + index_ - from;
  // At a low rate a short pass may move only the phase; the current frame's position is then
  // signalled once the cursor leaves it.
  if (advanced > 0) Notify(from, index_, advanced);
}

}  // namespace dsound::detail
