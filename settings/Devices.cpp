// Game controllers: the search of the main dialog and the device kinds it decides.
#include "Devices.h"

#include <vector>

#include "ConfigDlg.h"
#include "ToolSettings.h"

// Finds the attached game controllers through DirectInput, keeps the suitable ones in
// g_Controllers and decides which product stands for the game-controller kind. SearchDevices
// drives this: it fills the list, settles g_DeviceKinds[1] and then sets the radio buttons of the
// main dialog. The kind queries answer from that list, so they are as fresh as the last search.
// CJoystickDevice opens a product for reading: OpenRaw needs a successful Create before it,
// OpenMapped does that itself, and Poll needs an open device.
DeviceKindRecord g_DeviceKinds[2] = {{1, {}}, {0, {}}};
ControllerEntry g_Controllers[kMaxControllers];
int g_nControllers = 0;

namespace {

bool IsZero(const GUID& g) { return g == GUID{}; }

struct EnumContext {
  CJoystickDevice* self;
  ControllerEntry* list;
  int maximum;
  int count;
};

BOOL CALLBACK CollectController(LPCDIDEVICEINSTANCEA instance, LPVOID ref) {
  auto* ctx = static_cast<EnumContext*>(ref);
  // Checked before anything is opened: at count == maximum the next write would land past the end
  // of the list.
  if (ctx->count >= ctx->maximum) return DIENUM_STOP;
  IDirectInputDevice8* dev = nullptr;
  // The enumeration delivers names and GUIDs but no capabilities, so the device is opened briefly
  // to ask for them. One that can't be opened is skipped and the search goes on.
  if (FAILED(TraceDIResult(ctx->self->directInput->CreateDevice(instance->guidInstance, &dev, nullptr))))
    return DIENUM_CONTINUE;
  DIDEVCAPS caps{};
  // DirectInput requires dwSize to be set before GetCapabilities.
  caps.dwSize = sizeof caps;
  const bool ok = SUCCEEDED(TraceDIResult(dev->GetCapabilities(&caps)));
  dev->Release();
  // A pad with 4 axes, 12 buttons and a hat is listed; one with 2 axes and 10 buttons is left out
  // and takes no slot.
  if (ok && caps.dwAxes >= 4 && caps.dwButtons >= 12 && caps.dwPOVs >= 1) {
    ctx->list[ctx->count].instance = *instance;
    ctx->list[ctx->count].caps = caps;
    ++ctx->count;
  }
  return DIENUM_CONTINUE;
}

BOOL CALLBACK FindProduct(LPCDIDEVICEINSTANCEA instance, LPVOID ref) {
  auto* want = static_cast<std::pair<GUID, bool>*>(ref);
  if (instance->guidProduct == want->first) {
    want->second = true;
    return DIENUM_STOP;
  }
  return DIENUM_CONTINUE;
}

}  // namespace

HRESULT TraceDIResult(HRESULT code) {
  // S_OK and S_FALSE pass without a trace; other codes, successes included, are written to the
  // debugger output.
  if (code == 0 || code == 1) return code;
  // In this order: where several names share a code, the first one is written.
  static const std::pair<HRESULT, const char*> kNames[] = {
      {DI_BUFFEROVERFLOW, "DI_BUFFEROVERFLOW"},
      {DI_DOWNLOADSKIPPED, "DI_DOWNLOADSKIPPED"},
      {DI_EFFECTRESTARTED, "DI_EFFECTRESTARTED"},
      {DI_NOEFFECT, "DI_NOEFFECT"},
      {DI_NOTATTACHED, "DI_NOTATTACHED"},
      {DI_POLLEDDEVICE, "DI_POLLEDDEVICE"},
      {DI_PROPNOEFFECT, "DI_PROPNOEFFECT"},
      {DI_TRUNCATED, "DI_TRUNCATED"},
      {DI_TRUNCATEDANDRESTARTED, "DI_TRUNCATEDANDRESTARTED"},
      {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
      {DIERR_ALREADYINITIALIZED, "DIERR_ALREADYINITIALIZED"},
      {DIERR_BADDRIVERVER, "DIERR_BADDRIVERVER"},
      {DIERR_BETADIRECTINPUTVERSION, "DIERR_BETADIRECTINPUTVERSION"},
      {DIERR_DEVICEFULL, "DIERR_DEVICEFULL"},
      {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
      {DIERR_EFFECTPLAYING, "DIERR_EFFECTPLAYING"},
      {DIERR_HASEFFECTS, "DIERR_HASEFFECTS"},
      {DIERR_GENERIC, "DIERR_GENERIC"},
      {DIERR_HANDLEEXISTS, "DIERR_HANDLEEXISTS"},
      {DIERR_INCOMPLETEEFFECT, "DIERR_INCOMPLETEEFFECT"},
      {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
      {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
      {DIERR_MOREDATA, "DIERR_MOREDATA"},
      {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION"},
      {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
      {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
      {DIERR_NOTBUFFERED, "DIERR_NOTBUFFERED"},
      {DIERR_NOTDOWNLOADED, "DIERR_NOTDOWNLOADED"},
      {DIERR_NOTEXCLUSIVEACQUIRED, "DIERR_NOTEXCLUSIVEACQUIRED"},
      {DIERR_NOTFOUND, "DIERR_NOTFOUND"},
      {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
      {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND"},
      {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
      {DIERR_OTHERAPPHASPRIO, "DIERR_OTHERAPPHASPRIO"},
      {DIERR_OUTOFMEMORY, "DIERR_OUTOFMEMORY"},
      {DIERR_READONLY, "DIERR_READONLY"},
      {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
      {E_PENDING, "E_PENDING"},
  };
  // Stays in place for a code that the table doesn't hold.
  const char* name = "DirectInput UNKNOWN ERROR!!";
  for (auto& [value, text] : kNames)
    if (value == code) {
      name = text;
      break;
    }
  OutputDebugStringA(name);
  OutputDebugStringA("\n");
  return code;
}

bool CJoystickDevice::Create(HWND window) {
  owner = window;
  return SUCCEEDED(TraceDIResult(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A,
                                                    reinterpret_cast<void**>(&directInput), nullptr)));
}

void CJoystickDevice::Release() {
  // The device goes before the interface that created it, and is unacquired before its release.
  // Both pointers are nulled, so a second call, such as the one from the destructor after an
  // explicit Release, does nothing.
  if (device) {
    device->Unacquire();
    device->Release();
    device = nullptr;
  }
  if (directInput) {
    directInput->Release();
    directInput = nullptr;
  }
}

bool CJoystickDevice::IsAttached(const GUID& productGuid) {
  if (!directInput) return false;
  // The pair carries the wanted product into the callback and the answer back out; a failed
  // enumeration leaves it false.
  std::pair<GUID, bool> want{productGuid, false};
  TraceDIResult(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, FindProduct, &want, DIEDFL_ATTACHEDONLY));
  return want.second;
}

int CJoystickDevice::EnumControllers(ControllerEntry* list, int maximum) {
  if (!directInput) return 0;
  // The callback gets this object because it needs directInput to open each candidate.
  EnumContext ctx{this, list, maximum, 0};
  TraceDIResult(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectController, &ctx, DIEDFL_ATTACHEDONLY));
  return ctx.count;
}

namespace {

// Instances of a product, in DirectInput's order.
BOOL CALLBACK CollectInstances(LPCDIDEVICEINSTANCEA instance, LPVOID ref) {
  auto* want = static_cast<std::pair<GUID, std::vector<GUID>>*>(ref);
  if (instance->guidProduct == want->first) want->second.push_back(instance->guidInstance);
  return DIENUM_CONTINUE;
}

std::vector<GUID> InstancesOf(IDirectInput8* di, const GUID& product) {
  std::pair<GUID, std::vector<GUID>> want{product, {}};
  TraceDIResult(di->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectInstances, &want, DIEDFL_ATTACHEDONLY));
  return want.second;
}

}  // namespace

// Tries the attached instances of the product in turn and keeps the first that passes every step.
// With two equal controllers, one that refuses a step doesn't hide the other.
bool CJoystickDevice::OpenRaw(const GUID& product) {
  if (!directInput) return false;
  productGuid = product;
  for (const GUID& instance : InstancesOf(directInput, product)) {
    IDirectInputDevice8* dev = nullptr;
    if (FAILED(TraceDIResult(directInput->CreateDevice(instance, &dev, nullptr)))) continue;
    DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPCALIBRATIONMODE_RAW};
    // The order matters: format, cooperative level and calibration mode must be set while the
    // device is unacquired, so Acquire comes last. The first failing step ends the chain and the
    // device is released below.
    if (SUCCEEDED(TraceDIResult(dev->SetDataFormat(&c_dfDIJoystick))) &&
        SUCCEEDED(TraceDIResult(dev->SetCooperativeLevel(owner, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) &&
        SUCCEEDED(TraceDIResult(dev->SetProperty(DIPROP_CALIBRATIONMODE, &mode.diph))) &&
        SUCCEEDED(TraceDIResult(dev->Acquire()))) {
      device = dev;
      return true;
    }
    dev->Release();
  }
  return false;
}

void CJoystickDevice::SetObjectOffsets(const std::int32_t* offsets) {
  // Reads exactly 44 values, so the caller's array must hold at least that many.
  for (int i = 0; i < 44; ++i) objects[i].dwOfs = static_cast<DWORD>(offsets[i]);
}

void CJoystickDevice::GetObjectOffsets(std::int32_t* offsets) const {
  for (int i = 0; i < 44; ++i) offsets[i] = static_cast<std::int32_t>(objects[i].dwOfs);
}

bool CJoystickDevice::ApplyFormat() {
  if (!device) return false;
  // SetDataFormat is refused on an acquired device. If the new format fails, the device is left
  // unacquired.
  device->Unacquire();
  if (FAILED(TraceDIResult(device->SetDataFormat(&dataFormat)))) return false;
  return SUCCEEDED(TraceDIResult(device->Acquire()));
}

bool CJoystickDevice::OpenMapped(const GUID& product, const std::int32_t* offsets, HWND window) {
  // Drops whatever was open, since Create and CreateDevice overwrite the pointers. Unlike OpenRaw,
  // only the first instance of the product is tried.
  Release();
  if (!Create(window)) return false;
  productGuid = product;
  std::vector<GUID> instances = InstancesOf(directInput, product);
  if (instances.empty() || FAILED(TraceDIResult(directInput->CreateDevice(instances[0], &device, nullptr)))) {
    device = nullptr;
    return false;
  }
  // Works on a copy whose object array is this object's own, so changing offsets doesn't touch the
  // shared c_dfDIJoystick. The offsets are written after the copy loop, which would otherwise
  // overwrite them.
  dataFormat = c_dfDIJoystick;
  for (DWORD i = 0; i < 44 && i < c_dfDIJoystick.dwNumObjs; ++i) objects[i] = c_dfDIJoystick.rgodf[i];
  dataFormat.rgodf = objects;
  SetObjectOffsets(offsets);
  // Has the driver scale its axes to 0-255; a property like this must be set before Acquire.
  DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0, 255};
  if (FAILED(TraceDIResult(device->SetDataFormat(&dataFormat))) ||
      FAILED(TraceDIResult(device->SetCooperativeLevel(owner, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) ||
      FAILED(TraceDIResult(device->SetProperty(DIPROP_RANGE, &range.diph))) ||
      FAILED(TraceDIResult(device->Acquire()))) {
    device->Release();
    device = nullptr;
    return false;
  }
  return true;
}

bool CJoystickDevice::Reacquire() { return device && SUCCEEDED(TraceDIResult(device->Acquire())); }

bool CJoystickDevice::Poll() {
  if (!device) return false;
  // Taken before reading, so presses can be told from buttons held since the last call.
  previousState = state;
  HRESULT hr;
  for (;;) {
    device->Poll();
    hr = TraceDIResult(device->GetDeviceState(sizeof state, &state));
    // Lost or unacquired input is acquired again and read once more. When that fails too, hr still
    // holds the error and Poll returns false.
    if (hr != DIERR_INPUTLOST && hr != DIERR_NOTACQUIRED) break;
    if (!Reacquire()) break;
  }
  if (FAILED(hr)) return false;
  for (int i = 0; i < 32; ++i) {
    // The low nibble is masked off because it may still hold the 8 from the last call. A button
    // reading 0x80 after 0x00 becomes 0x88; held on the next call, it is 0x80 again.
    const bool down = (state.rgbButtons[i] & 0xF0) != 0;
    const bool was = (previousState.rgbButtons[i] & 0xF0) != 0;
    state.rgbButtons[i] = static_cast<BYTE>((state.rgbButtons[i] & 0xF0) | (down && !was ? 8 : 0));
  }
  return true;
}

int GetControllerKind(int i) {
  // The lower kind wins if both held the same product; 2 is one past the last valid kind.
  for (int k = 0; k < 2; ++k)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[k].guidProduct) return k;
  return 2;
}

bool IsDeviceKindAttached(int kind) {
  for (int i = 0; i < g_nControllers; ++i)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[kind].guidProduct) return true;
  return false;
}

// The first listed controller of the kind decides; a force feedback driver version of 0 means it
// has none.
bool HasForceFeedback(int kind) {
  for (int i = 0; i < g_nControllers; ++i)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[kind].guidProduct)
      return g_Controllers[i].caps.dwFFDriverVersion != 0;
  return false;
}

void CConfigDlg::SearchDevices() {
  CJoystickDevice joystick;
  // On failure the old list, kinds and buttons stay as they were.
  if (!joystick.Create(GetSafeHwnd())) return;
  DeviceKindRecord& pad = g_DeviceKinds[1];
  pad.count = 0;
  // The saved product fills in only when none has been chosen yet, so a choice made in this run
  // survives a new search.
  if (IsZero(pad.guidProduct)) pad.guidProduct = g_ToolSettings.guidProduct;
  g_nControllers = joystick.EnumControllers(g_Controllers, kMaxControllers);
  // Example: the chosen product is gone and two unknown ones, A and B, are listed. A becomes the
  // game controller; for B, A now counts as attached, so the choice stays and only the count
  // rises, to 2.
  for (int i = 0; i < g_nControllers; ++i) {
    const int kind = GetControllerKind(i);
    if (kind < 2) {
      ++g_DeviceKinds[kind].count;
      continue;
    }
    // An unknown product becomes the game controller when none is chosen or the chosen one is gone.
    if (IsZero(pad.guidProduct) || !IsDeviceKindAttached(1))
      pad.guidProduct = g_Controllers[i].instance.guidProduct;
    ++pad.count;
  }
  // Gives 0 when neither button is checked; then the kind of the last listed controller decides.
  // Otherwise 1027 becomes kind 0 and 1028 kind 1.
  int choice = GetCheckedRadioButton(1027, 1028);
  if (choice)
    choice -= 1027;
  else
    choice = g_nControllers > 0 && GetControllerKind(g_nControllers - 1) == 1 ? 1 : 0;
  // A checked game controller that has been unplugged falls back to the keyboard.
  if (choice == 1 && !IsDeviceKindAttached(1)) choice = 0;
  GetDlgItem(1027)->EnableWindow(TRUE);
  GetDlgItem(1028)->EnableWindow(pad.count != 0);
  SelectDeviceKind(choice);
  joystick.Release();
}
