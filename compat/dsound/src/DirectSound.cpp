// The DirectSound object: buffer creation and duplication over the mixer, and the audio device that
// pulls the mix (SDL2).
#include <SDL.h>
#include <dsound.h>

#include <atomic>

#include "MixerState.h"
#include "SoundBuffer.h"
#include "dsound/Mixer.h"
#include "win32/comobject.h"

namespace dsound::detail {

namespace {

// Creates DirectSound objects and their buffers, and keeps one SDL output device open for all
// objects made outside manual mode. Such an object takes a device user through OpenDevice and
// gives it back in its destructor; the count lives in the shared mixer state. While the device
// runs, SDL calls back on its own thread and pulls the mix through MixFrames. CreateSoundBuffer
// fails until a cooperative level has been set; duplication has no such condition.
void AudioCallback(void*, Uint8* stream, int len) {
  // A frame is two 16-bit samples, so 4096 bytes are 1024 frames.
  MixFrames(reinterpret_cast<std::int16_t*>(stream), static_cast<std::uint32_t>(len) / 4);
}

HRESULT OpenDevice() {
  MixerState& mixer = Mixer();
  std::lock_guard<std::mutex> guard(mixer.lock);
  // The first user opens the device and later ones are only counted. Both failure paths put the
  // count back to 0, so the next call tries again.
  if (mixer.deviceUsers++ > 0) return DS_OK;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    mixer.deviceUsers = 0;
    return DSERR_NODRIVER;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kMixRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // The final 0 allows no format changes: SDL converts for the hardware, and the callback gets
  // 16-bit stereo at kMixRate whatever the device prefers.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.deviceUsers = 0;
    return DSERR_NODRIVER;
  }
  mixer.device = device;
  // SDL opens a device paused; no callback comes before this call.
  SDL_PauseAudioDevice(device, 0);
  return DS_OK;
}

void CloseDevice() {
  MixerState& mixer = Mixer();
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard<std::mutex> guard(mixer.lock);
    if (--mixer.deviceUsers > 0) return;
    device = mixer.device;
    mixer.device = 0;
  }
  // Closing waits for a running callback, which takes the mixer lock: not held here.
  if (device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

class DirectSound final : public win32::ComObject<IDirectSound8> {
 public:
  explicit DirectSound(bool ownsDevice) : ownsDevice_(ownsDevice) {}

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) override {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    if (!cooperative_) return DSERR_INVALIDCALL;
    SoundBuffer* made = nullptr;
    HRESULT hr = SoundBuffer::Create(desc, &made);
    if (SUCCEEDED(hr)) *buffer = made;
    return hr;
  }

  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override {
    // The cast below takes the original for a SoundBuffer, so a buffer of another implementation
    // must not be passed in.
    if (!original || !duplicate) return DSERR_INVALIDPARAM;
    *duplicate = static_cast<SoundBuffer*>(original)->Duplicate();
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
    cooperative_ = true;
    return DS_OK;
  }

 private:
  ~DirectSound() override {
    if (ownsDevice_) CloseDevice();
  }
  // Fixed at creation, so switching manual mode later cannot unbalance the count of device users.
  bool ownsDevice_;
  bool cooperative_ = false;
};

}  // namespace

}  // namespace dsound::detail

HRESULT DirectSoundCreate8(const GUID* device, LPDIRECTSOUND8* directSound, IUnknown* outer) {
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (device || outer) return DSERR_INVALIDPARAM;
  const bool manual = dsound::IsManualMode();
  if (!manual) {
    HRESULT hr = dsound::detail::OpenDevice();
    if (FAILED(hr)) return hr;
  }
  *directSound = new dsound::detail::DirectSound(!manual);
  return DS_OK;
}
