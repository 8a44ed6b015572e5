#pragma once
// A constant-force effect of one device, played through the backend's rumble.
#include "dinput.h"
#include "win32/comobject.h"

namespace dinput::detail {

class Device;

class Effect final : public win32::ComObject<IDirectInputEffect> {
 public:
  explicit Effect(Device* device);

  HRESULT SetParameters(LPCDIEFFECT effect, DWORD flags) override;
  HRESULT Start(DWORD iterations, DWORD flags) override;
  HRESULT Stop() override;

 private:
  ~Effect() override;
  LONG Strength() const;

  Device* device_;
  LONG magnitude_ = 0;
  DWORD gain_ = DI_FFNOMINALMAX;
  DWORD durationUs_ = INFINITE;
  bool playing_ = false;
};

}  // namespace dinput::detail
