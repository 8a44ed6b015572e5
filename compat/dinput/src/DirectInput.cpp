/*
 * Provides the entry point that creates the DirectInput object, which in turn lists controllers
 * and opens devices. A caller normally goes from DirectInput8Create to EnumDevices and passes a
 * reported instance GUID to CreateDevice. The controller list is fetched from the backend on each
 * call, so nothing is cached between listing and opening.
 */
#include "Backend.h"
#include "dinput.h"
#include "win32/comobject.h"
#include "Device.h"

namespace dinput::detail {
namespace {

// The system mouse and keyboard are known by their well-known GUIDs.
DeviceDesc SystemDevice(const GUID& guid, const char* name) {
  DeviceDesc d;
  d.instance = d.product = guid;
  d.name = name;
  return d;
}

class DirectInput final : public win32::ComObject<IDirectInput8> {
 public:
  DirectInput() : ComObject(&IID_IDirectInput8) {}

  HRESULT CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN outer) override {
    if (!out || outer) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (HRESULT hr = CurrentBackend().Failure("CreateDevice"); FAILED(hr)) return hr;
    // The system devices are matched first and need no listing, so they open even with no
    // controller plugged in.
    if (instance == GUID_SysMouse) {
      *out = new Device(DeviceKind::kMouse, SystemDevice(GUID_SysMouse, "Mouse"));
      return DI_OK;
    }
    if (instance == GUID_SysKeyboard) {
      *out = new Device(DeviceKind::kKeyboard, SystemDevice(GUID_SysKeyboard, "Keyboard"));
      return DI_OK;
    }
    // Matches the instance GUID, not the product. A controller unplugged since it was listed is no
    // longer found and gives DIERR_DEVICENOTREG.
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
      // FillInstance leaves dwSize alone, so it is set here.
      info.dwSize = sizeof info;
      FillInstance(d, DeviceKind::kJoystick, info);
      // Stopping early still counts as success.
      if (callback(&info, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
};

}  // namespace
}  // namespace dinput::detail

HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  // The version must match exactly; older and newer values are both refused.
  if (outer || version != DIRECTINPUT_VERSION) return DIERR_INVALIDPARAM;
  // Both ids receive the same IDirectInput8 pointer.
  if (!(iid == IID_IDirectInput8) && !(iid == IID_IUnknown)) return DIERR_NOINTERFACE;
  if (HRESULT hr = dinput::detail::CurrentBackend().Failure("DirectInput8Create"); FAILED(hr)) return hr;
  *out = static_cast<IDirectInput8*>(new dinput::detail::DirectInput());
  return DI_OK;
}
