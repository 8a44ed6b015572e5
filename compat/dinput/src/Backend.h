#pragma once
// Where device readings come from: SDL2, or the tests' script.
#include <cstdint>
#include <string>
#include <vector>

#include "dinput.h"

namespace dinput::detail {

struct DeviceDesc {
  std::uint32_t key = 0;  // the backend's own handle of the device
  GUID instance{};
  GUID product{};
  std::string name;
  int axes = 0, buttons = 0, povs = 0;
  bool forceFeedback = false;
  bool typeSpecificDynamic = true;
};

struct RawJoystick {
  LONG axes[8] = {};  // -32768..32767
  bool buttons[32] = {};
  DWORD povs[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

struct RawMouse {
  LONG dx = 0, dy = 0, dz = 0;
  bool buttons[4] = {};
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<DeviceDesc> Controllers() = 0;
  virtual bool Attached(std::uint32_t key) = 0;
  // False when the device has gone.
  virtual bool Open(std::uint32_t key) = 0;
  virtual void Close(std::uint32_t key) = 0;
  virtual bool ReadJoystick(std::uint32_t key, RawJoystick& out) = 0;
  virtual void ReadMouse(RawMouse& out) = 0;
  virtual void ReadKeyboard(BYTE keys[256]) = 0;
  // Magnitude 0..10000 (0 stops); duration in microseconds.
  virtual bool SetForce(std::uint32_t key, LONG magnitude, DWORD durationUs) = 0;
  // An exclusive mouse: relative movement only, no cursor; released gives the desktop's mouse back.
  virtual void CaptureMouse(bool /*captured*/) {}

  // Test hooks; the real backend fails nothing and records nothing.
  // The result a call of this name is made to give (S_OK: run it normally).
  virtual HRESULT Failure(const char* /*call*/) { return S_OK; }
  virtual void CooperativeLevelSet(const GUID& /*instance*/, DWORD /*flags*/) {}
  virtual void DeviceCountChanged(int /*delta*/) {}
};

// The scripted backend while a test holds one, else SDL's.
Backend& CurrentBackend();
void SetScriptedBackend(Backend* backend);

GUID MakeProductGuid(WORD vendor, WORD product);

// The window layer's key table by DirectInput key code (0x80 while down).
void KeyboardFromKeyTable(BYTE out[256]);

}  // namespace dinput::detail
