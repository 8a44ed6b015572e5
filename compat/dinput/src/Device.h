#pragma once
// One DirectInput device: a game controller, the system mouse or the keyboard.
#include <cstdint>
#include <vector>

#include "Backend.h"
#include "dinput.h"
#include "win32/comobject.h"

namespace dinput::detail {

enum class DeviceKind { kJoystick, kMouse, kKeyboard };

// The instance record of a device, as EnumDevices and GetDeviceInfo report it.
void FillInstance(const DeviceDesc& desc, DeviceKind kind, DIDEVICEINSTANCEA& info);

class Device final : public win32::ComObject<IDirectInputDevice8> {
 public:
  Device(DeviceKind kind, const DeviceDesc& desc);

  HRESULT GetCapabilities(DIDEVCAPS* caps) override;
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD flags) override;
  HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, LPVOID data) override;
  HRESULT SetDataFormat(LPCDIDATAFORMAT format) override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override;
  HRESULT CreateEffect(REFGUID effect, LPCDIEFFECT params, LPDIRECTINPUTEFFECT* out,
                       LPUNKNOWN outer) override;
  HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID ref, DWORD effectType) override;
  HRESULT Poll() override;

  // For the device's effects: false once the device has gone.
  bool SendForce(LONG magnitude, DWORD durationUs);
  bool Gone();

 private:
  ~Device() override;
  // Where one object of the data format comes from.
  enum class Source { kAxis, kPov, kButton, kKey };
  struct Mapping {
    Source source;
    int index;
    DWORD offset;
  };
  struct AxisSetting {
    LONG min = 0, max = 65535;
    bool raw = false;
  };
  LONG AxisValue(int axis, LONG raw) const;
  // A foreground device is usable only while its window is the active one.
  bool InForeground() const;
  // Drops the acquisition (the window lost the foreground or the device went).
  void Lose();
  bool ExclusiveMouse() const;
  int AxisCount() const;
  int ButtonCount() const;
  int PovCount() const;

  DeviceKind kind_;
  DeviceDesc desc_;
  bool open_ = false;
  bool acquired_ = false;
  bool formatSet_ = false;
  HWND window_ = nullptr;
  DWORD level_ = 0;
  DWORD dataSize_ = 0;
  std::vector<Mapping> mappings_;
  AxisSetting axes_[8];
};

}  // namespace dinput::detail
