/*
 * Turns a constant-force effect into rumble strengths sent to its device. SetParameters stores
 * magnitude, gain and duration, Start sends the resulting Strength and sets playing_, and Stop or
 * the destructor sends 0. The device reference taken in the constructor is held until destruction.
 */
#include "Effect.h"

#include <cstdlib>

#include "Device.h"

namespace dinput::detail {

Effect::Effect(Device* device) : device_(device) { device_->AddRef(); }

Effect::~Effect() {
  if (playing_) device_->SendForce(0, 0);
  device_->Release();
}

// The motors cannot push a direction: the strength is the magnitude's size scaled by the gain.
LONG Effect::Strength() const {
  LONG m = std::abs(magnitude_);
  if (m > DI_FFNOMINALMAX) m = DI_FFNOMINALMAX;
  // With a nominal maximum of 10000, a magnitude of -8000 and a gain of 5000 give 8000 * 5000 /
  // 10000 = 4000.
  return static_cast<LONG>(static_cast<std::int64_t>(m) * gain_ / DI_FFNOMINALMAX);
}

HRESULT Effect::SetParameters(LPCDIEFFECT effect, DWORD flags) {
  if (!effect || effect->dwSize != sizeof(DIEFFECT)) return DIERR_INVALIDPARAM;
  if (flags & DIEP_TYPESPECIFICPARAMS) {
    if (!effect->lpvTypeSpecificParams || effect->cbTypeSpecificParams < sizeof(DICONSTANTFORCE))
      return DIERR_INVALIDPARAM;
    magnitude_ = static_cast<const DICONSTANTFORCE*>(effect->lpvTypeSpecificParams)->lMagnitude;
  }
  if (flags & DIEP_GAIN) gain_ = effect->dwGain > DI_FFNOMINALMAX ? DI_FFNOMINALMAX : effect->dwGain;
  if (flags & DIEP_DURATION) durationUs_ = effect->dwDuration;
  // Start sends the new strength itself, so returning here avoids a second send below.
  if (flags & DIEP_START) return Start(1, 0);
  // A playing effect takes its new strength at once.
  if (playing_ && (flags & (DIEP_TYPESPECIFICPARAMS | DIEP_GAIN)))
    return device_->SendForce(Strength(), durationUs_) ? DI_OK : DIERR_INPUTLOST;
  return DI_OK;
}

HRESULT Effect::Start(DWORD, DWORD) {
  if (!device_->SendForce(Strength(), durationUs_)) return DIERR_INPUTLOST;
  playing_ = true;
  return DI_OK;
}

HRESULT Effect::Stop() {
  playing_ = false;
  return device_->SendForce(0, 0) ? DI_OK : DIERR_INPUTLOST;
}

}  // namespace dinput::detail
