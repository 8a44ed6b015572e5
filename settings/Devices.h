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
  // The first attached controller of the product, raw axis readings (the calibration wizard).
  bool OpenRaw(const GUID& productGuid);
  // The first attached controller of the product, delivered through the 44 offsets, axes 0-255.
  bool OpenMapped(const GUID& productGuid, const std::int32_t* offsets, HWND window);
  // Reads the state; new presses get 8 in the low nibble of their button byte.
  bool Poll();
  bool Reacquire();
  void SetObjectOffsets(const std::int32_t* offsets);
  void GetObjectOffsets(std::int32_t* offsets) const;
  // Sets the copied format again (after its offsets changed) and acquires.
  bool ApplyFormat();

  HWND owner = nullptr;
  IDirectInput8* directInput = nullptr;
  IDirectInputDevice8* device = nullptr;
  DIJOYSTATE state{};
  DIJOYSTATE previousState{};
  BOOL found = FALSE;
  GUID productGuid{};
  DIDATAFORMAT dataFormat{};
  DIOBJECTDATAFORMAT objects[44]{};
};

// 0 or 1 when listed controller i has that kind's product, else 2.
int GetControllerKind(int i);
bool IsDeviceKindAttached(int kind);
bool HasForceFeedback(int kind);
// Passes a DirectInput result on, naming a failure on the debugger output.
HRESULT TraceDIResult(HRESULT code);
