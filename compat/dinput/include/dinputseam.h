#pragma once
// Test seam of the DirectInput substitute: while a ScriptedInput exists, devices come from the script
// instead of SDL. Tests plug in controllers with chosen capabilities, set their readings, unplug
// them, move the mouse and observe the forces sent.
#include <functional>
#include <string>
#include <vector>

#include "dinput.h"

namespace dinput {

struct ScriptedController {
  std::string name = "Scripted pad";
  WORD vendor = 0x1234;
  WORD product = 0x5678;
  int axes = 4;      // X, Y, Z, Rx, Ry, Rz, slider 0, slider 1 in that order (at most 8)
  int buttons = 12;  // at most 32
  int povs = 1;      // at most 4
  bool forceFeedback = false;
  bool typeSpecificDynamic = true;  // the constant force lists its parameters as changeable in play
};

class ScriptedInput {
 public:
  ScriptedInput();
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Returns the device's handle; devices enumerate in the order they were plugged.
  int Plug(const ScriptedController& controller);
  void Unplug(int device);
  // Raw axis readings run -32768..32767 (0 at rest).
  void SetAxis(int device, int axis, LONG raw);
  void SetButton(int device, int button, bool down);
  void SetPov(int device, int pov, DWORD hundredthsOfDegree);  // 0xFFFFFFFF centred
  // Called on the reading thread each time a controller's state is read, just before it is taken: a
  // script set here changes the readings in step with the reader's frames (an empty hook removes it).
  void OnControllerRead(std::function<void()> hook);
  // Every constant-force magnitude sent to the device, in order (a stop sends 0).
  std::vector<LONG> Forces(int device) const;

  // Mouse movement accumulates until the mouse state is read.
  void MoveMouse(LONG dx, LONG dy);
  void SetMouseButton(int button, bool down);
  // Keyboard device readings, by DirectInput key code.
  void SetKey(int code, bool down);

  GUID InstanceGuid(int device) const;
  GUID ProductGuid(int device) const;

  // Makes every later call of that name fail with hr ("DirectInput8Create", "EnumDevices",
  // "CreateDevice", "SetDataFormat", "SetCooperativeLevel", "SetProperty", "EnumObjects",
  // "EnumEffects", "CreateEffect", "GetCapabilities"); S_OK lets it run again.
  void FailCall(const char* call, HRESULT hr);
  // The last cooperative level given to a device of that instance (the system mouse and keyboard
  // by their GUIDs); 0 when none was given.
  DWORD CooperativeLevel(const GUID& instance) const;
  // True while an exclusive mouse is acquired (relative movement, no cursor).
  bool MouseCaptured() const;
  // Device objects created and not yet released.
  int LiveDevices() const;
};

// The product GUID of a vendor and product id, as EnumDevices reports it.
GUID ProductGuid(WORD vendor, WORD product);

}  // namespace dinput
