// Game controllers: the search of the main dialog and the device kinds it decides.
#include "Devices.h"

#include <vector>

#include "ConfigDlg.h"
#include "ToolSettings.h"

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
  if (ctx->count >= ctx->maximum) return DIENUM_STOP;
  IDirectInputDevice8* dev = nullptr;
  if (FAILED(TraceDIResult(ctx->self->directInput->CreateDevice(instance->guidInstance, &dev, nullptr))))
    return DIENUM_CONTINUE;
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  const bool ok = SUCCEEDED(TraceDIResult(dev->GetCapabilities(&caps)));
  dev->Release();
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
  if (code == 0 || code == 1) return code;
  static const std::pair<HRESULT, const char*> kNames[] = {
      {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
      {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
      {DIERR_GENERIC, "DIERR_GENERIC"},
      {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
      {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
      {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
      {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
      {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
      {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND"},
      {DIERR_OUTOFMEMORY, "DIERR_OUTOFMEMORY"},
      {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
  };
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
  std::pair<GUID, bool> want{productGuid, false};
  TraceDIResult(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, FindProduct, &want, DIEDFL_ATTACHEDONLY));
  return want.second;
}

int CJoystickDevice::EnumControllers(ControllerEntry* list, int maximum) {
  if (!directInput) return 0;
  EnumContext ctx{this, list, maximum, 0};
  TraceDIResult(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectController, &ctx, DIEDFL_ATTACHEDONLY));
  return ctx.count;
}

int GetControllerKind(int i) {
  for (int k = 0; k < 2; ++k)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[k].guidProduct) return k;
  return 2;
}

bool IsDeviceKindAttached(int kind) {
  for (int i = 0; i < g_nControllers; ++i)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[kind].guidProduct) return true;
  return false;
}

bool HasForceFeedback(int kind) {
  for (int i = 0; i < g_nControllers; ++i)
    if (g_Controllers[i].instance.guidProduct == g_DeviceKinds[kind].guidProduct)
      return g_Controllers[i].caps.dwFFDriverVersion != 0;
  return false;
}

void CConfigDlg::SearchDevices() {
  CJoystickDevice joystick;
  if (!joystick.Create(GetSafeHwnd())) return;
  DeviceKindRecord& pad = g_DeviceKinds[1];
  pad.count = 0;
  if (IsZero(pad.guidProduct)) pad.guidProduct = g_ToolSettings.guidProduct;
  g_nControllers = joystick.EnumControllers(g_Controllers, kMaxControllers);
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
  int choice = GetCheckedRadioButton(1027, 1028);
  if (choice)
    choice -= 1027;
  else
    choice = g_nControllers > 0 && GetControllerKind(g_nControllers - 1) == 1 ? 1 : 0;
  if (choice == 1 && !IsDeviceKindAttached(1)) choice = 0;
  GetDlgItem(1027)->EnableWindow(TRUE);
  GetDlgItem(1028)->EnableWindow(pad.count != 0);
  SelectDeviceKind(choice);
  joystick.Release();
}
