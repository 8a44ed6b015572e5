#pragma once
// A constant-force effect of one device, played through the backend's rumble.
#include "dinput.h"

namespace dinput::detail {

class Device;

class Effect final : public IDirectInputEffect {
 public:
  explicit Effect(Device* device);

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT SetParameters(LPCDIEFFECT effect, DWORD flags) override;
  HRESULT Start(DWORD iterations, DWORD flags) override;
  HRESULT Stop() override;

 private:
  ~Effect();
  LONG Strength() const;

  ULONG refs_ = 1;
  Device* device_;
  LONG magnitude_ = 0;
  DWORD gain_ = DI_FFNOMINALMAX;
  DWORD durationUs_ = INFINITE;
  bool playing_ = false;
};

}  // namespace dinput::detail
