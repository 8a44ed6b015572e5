#pragma once
// One secondary buffer of the software mixer. Play state, cursor and parameters are guarded by the
// mixer's lock; the sound bytes are shared with duplicates and written through Lock without it.
#include <dsound.h>

#include "win32/comobject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace dsound::detail {

class SoundBuffer final : public win32::ComObject<IDirectSoundBuffer, IDirectSoundNotify> {
 public:
  // Checks the description; DS_OK and the new buffer (reference count 1, registered with the mixer).
  static HRESULT Create(LPCDSBUFFERDESC desc, SoundBuffer** out);
  SoundBuffer* Duplicate();

  // Only the notify interface is asked of a buffer, and it answers only with position notification
  // among its capabilities.
  HRESULT QueryInterface(REFIID riid, void** ppvObj) override;

  HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT GetPan(LONG* pan) override;
  HRESULT GetFrequency(LPDWORD frequency) override;
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
               DWORD flags) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD newPosition) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT Stop() override;
  HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;

  HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

  bool playing() const { return playing_; }
  // Adds the next frames of this buffer to acc (stereo, 48 kHz), advancing the cursor and setting
  // the events of the positions passed. Mixer lock held.
  void Mix(float* acc, std::uint32_t frames);

 private:
  SoundBuffer(std::shared_ptr<std::vector<std::uint8_t>> data, const WAVEFORMATEX& format, DWORD flags);
  // Leaves the mixer's list.
  ~SoundBuffer() override;
  void UpdateGains();
  void Notify(std::uint32_t fromFrame, std::uint32_t toFrame, std::uint64_t advanced);
  void NotifyStop();

  std::shared_ptr<std::vector<std::uint8_t>> data_;
  WAVEFORMATEX format_;
  DWORD flags_;
  DWORD bytes_;
  std::uint32_t frames_;
  // Play cursor: frame index and phase in 1/48,000 of a frame.
  std::uint32_t index_ = 0;
  std::uint32_t phase_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  LONG volume_ = 0;
  LONG pan_ = 0;
  DWORD frequency_ = 0;
  float gainLeft_ = 1.0f;
  float gainRight_ = 1.0f;
  std::vector<DSBPOSITIONNOTIFY> notify_;
};

}  // namespace dsound::detail
