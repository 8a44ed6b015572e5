#pragma once
// The controller object of the settings tool, the list of attached game controllers and the two
// device kinds (keyboard, game controller) that the main dialog offers.
#include <dinput.h>
#include <windows.h>

#include <cstdint>

struct DeviceKindRecord {
  std::int32_t count;
  GUID guidProduct;
};
// 0 keyboard (always one), 1 game controller.
extern DeviceKindRecord g_DeviceKinds[2];

struct ControllerEntry {
  DIDEVICEINSTANCEA instance;
  DIDEVCAPS caps;
};
inline constexpr int kMaxControllers = 9;
extern ControllerEntry g_Controllers[kMaxControllers];
extern int g_nControllers;

class CJoystickDevice {
 public:
  virtual ~CJoystickDevice() { Release(); }
  bool Create(HWND owner);
  void Release();
  bool IsAttached(const GUID& productGuid);
  // Attached controllers with at least 4 axes, 12 buttons and 1 point-of-view hat.
  int EnumControllers(ControllerEntry* list, int maximum);

  HWND owner = nullptr;
  IDirectInput8* directInput = nullptr;
  IDirectInputDevice8* device = nullptr;
};

// 0 or 1 when listed controller i has that kind's product, else 2.
int GetControllerKind(int i);
bool IsDeviceKindAttached(int kind);
bool HasForceFeedback(int kind);
// Passes a DirectInput result on, naming a failure on the debugger output.
HRESULT TraceDIResult(HRESULT code);
