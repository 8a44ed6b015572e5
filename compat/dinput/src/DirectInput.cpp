#include <cstdio>
#include <cstring>

#include "Backend.h"
#include "Device.h"

namespace dinput::detail {
namespace {

DeviceDesc MouseDesc() {
  DeviceDesc d;
  d.instance = GUID_SysMouse;
  d.product = GUID_SysMouse;
  d.name = "Mouse";
  return d;
}

DeviceDesc KeyboardDesc() {
  DeviceDesc d;
  d.instance = GUID_SysKeyboard;
  d.product = GUID_SysKeyboard;
  d.name = "Keyboard";
  return d;
}

class DirectInput final : public IDirectInput8 {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectInput8) {
      AddRef();
      *out = static_cast<IDirectInput8*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN outer) override {
    if (!out || outer) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (HRESULT hr = CurrentBackend().Failure("CreateDevice"); FAILED(hr)) return hr;
    if (instance == GUID_SysMouse) {
      *out = new Device(DeviceKind::kMouse, MouseDesc());
      return DI_OK;
    }
    if (instance == GUID_SysKeyboard) {
      *out = new Device(DeviceKind::kKeyboard, KeyboardDesc());
      return DI_OK;
    }
    for (const DeviceDesc& d : CurrentBackend().Controllers()) {
      if (d.instance == instance) {
        *out = new Device(DeviceKind::kJoystick, d);
        return DI_OK;
      }
    }
    return DIERR_DEVICENOTREG;
  }

  // Only game controllers are listed by class; the system mouse and keyboard are opened by their
  // well-known GUIDs. The backend lists attached devices only, so the attached-only flag is met.
  HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD flags) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (HRESULT hr = CurrentBackend().Failure("EnumDevices"); FAILED(hr)) return hr;
    if (devClass != DI8DEVCLASS_GAMECTRL && devClass != DI8DEVCLASS_ALL) return DI_OK;
    for (const DeviceDesc& d : CurrentBackend().Controllers()) {
      if ((flags & DIEDFL_FORCEFEEDBACK) && !d.forceFeedback) continue;
      DIDEVICEINSTANCEA info{};
      info.dwSize = sizeof info;
      info.guidInstance = d.instance;
      info.guidProduct = d.product;
      info.dwDevType = DI8DEVTYPE_GAMEPAD;
      std::snprintf(info.tszInstanceName, sizeof info.tszInstanceName, "%s", d.name.c_str());
      std::snprintf(info.tszProductName, sizeof info.tszProductName, "%s", d.name.c_str());
      if (callback(&info, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

 private:
  ULONG refs_ = 1;
};

}  // namespace
}  // namespace dinput::detail

HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (outer || version != DIRECTINPUT_VERSION) return DIERR_INVALIDPARAM;
  if (!(iid == IID_IDirectInput8) && !(iid == IID_IUnknown)) return DIERR_NOINTERFACE;
  if (HRESULT hr = dinput::detail::CurrentBackend().Failure("DirectInput8Create"); FAILED(hr)) return hr;
  *out = static_cast<IDirectInput8*>(new dinput::detail::DirectInput());
  return DI_OK;
}
